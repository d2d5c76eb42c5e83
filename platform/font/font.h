#pragma once

#include "platform/result/result.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace kradin {

// The face the system puts in place of a title font file that is missing or unreadable.
inline constexpr const char* SubstituteFacePath =
    "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

// DrawText format flags, with their Windows values, as the game passes them.
inline constexpr unsigned TextCenter = 0x1;
inline constexpr unsigned TextVCenter = 0x4;
inline constexpr unsigned TextWordBreak = 0x10;
inline constexpr unsigned TextSingleLine = 0x20;

// A rectangle in pixels; right and bottom are exclusive.
struct TextRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    friend bool operator==(const TextRect&, const TextRect&) = default;
};

// One glyph to draw: where on the screen, and which pixels of the atlas, in atlas pixels. Both
// rectangles have the same size, so the atlas maps one to one onto screen pixels.
struct GlyphQuad {
    TextRect screen;
    TextRect atlas;
    friend bool operator==(const GlyphQuad&, const GlyphQuad&) = default;
};

struct TextExtent {
    int width = 0;
    int height = 0;
    friend bool operator==(const TextExtent&, const TextExtent&) = default;
};

// A glyph as rendered for one character code.
struct Glyph {
    unsigned index = 0; // the face's glyph index, for kerning
    int advance = 0;    // pixels from this pen position to the next
    int left = 0;       // bitmap's left edge, right of the pen position
    int top = 0;        // bitmap's top row, above the baseline
    int width = 0;      // bitmap size; zero for blank glyphs such as the space
    int height = 0;
    int atlasX = 0; // bitmap's top left in the atlas
    int atlasY = 0;
};

// One single-channel picture holding every rendered glyph of a font (8-bit coverage, rows from
// the top, no padding between rows). Glyphs never move once placed; the atlas grows downwards
// when full, so atlas rectangles handed out earlier stay valid. Version changes whenever pixels
// or size change, so a renderer knows when to upload the picture again.
class GlyphAtlas {
public:
    explicit GlyphAtlas(int width);

    int Width() const { return width_; }
    int Height() const { return height_; }
    const std::vector<std::uint8_t>& Pixels() const { return pixels_; }
    std::uint64_t Version() const { return version_; }

    // Copies a width x height coverage bitmap (rows pitch bytes apart) into a free place and
    // returns that place's top-left corner. Bitmaps wider than the atlas are cut at its width.
    std::array<int, 2> Insert(int width, int height, const std::uint8_t* rows, int pitch);

private:
    int width_;
    int height_ = 0;
    std::vector<std::uint8_t> pixels_;
    std::uint64_t version_ = 0;
    int shelfX_ = 0; // next free column on the current shelf
    int shelfY_ = 0; // top of the current shelf
    int shelfHeight_ = 0;
};

class Font;
using FontResult = Result<Font>;

// A face at one size, as a Windows logical font of that height would give it: a positive height
// is the cell height (ascent plus descent), a negative one the em height. Printable ASCII is
// rendered when the font is loaded; bytes 128..255 (Windows-1252) are rendered when first met.
class Font {
public:
    // Opens faceFile, or substituteFile when faceFile cannot be used.
    static FontResult Load(const std::filesystem::path& faceFile,
                           const std::filesystem::path& substituteFile, int height);

    Font(Font&&) noexcept;
    Font& operator=(Font&&) noexcept;
    ~Font();

    // Names this font for the whole run: no two loaded fonts share it, and a moved font keeps it.
    std::uint64_t Id() const;
    const std::string& FamilyName() const;
    bool IsSubstitute() const;

    int Height() const; // the cell height, which is also the line height
    int Ascent() const; // cell rows above the baseline
    int Descent() const;
    // Whether the face has a kerning table; kerning held only in GPOS is not applied.
    bool HasKerning() const;

    const Glyph& GlyphFor(unsigned char code);
    // Pixels to add between two glyphs drawn side by side.
    int Kerning(const Glyph& left, const Glyph& right) const;

    const GlyphAtlas& Atlas() const;

private:
    struct Face;
    explicit Font(std::unique_ptr<Face> face);
    std::unique_ptr<Face> face_;
};

// The glyphs of text drawn into rect with the given format, laid out as DrawText lays them out:
// lines broken at '\n' (a '\r' is never drawn) unless TextSingleLine, and with TextWordBreak also
// between words where a line would be wider than rect; each line left aligned or, with
// TextCenter, centred; the block of lines from the top or, with TextVCenter, centred, single line
// or not. A block taller than rect is centred on its lines up to the first one reaching below
// rect, so that its beginning shows. Glyphs are cut to rect.
std::vector<GlyphQuad> LayoutText(Font& font, std::string_view text, const TextRect& rect,
                                  unsigned format);

// The lines of text laid out in rect with format, all of them, whether they fit in the rectangle
// or not. Line breaks and the spaces where words were broken are left out; a '\r' inside a line
// stays, though it is not drawn.
std::vector<std::string_view> BreakTextLines(Font& font, std::string_view text,
                                             const TextRect& rect, unsigned format);

// The size of text laid out in rect with format, without cutting: the widest line and the
// height of all lines.
TextExtent MeasureText(Font& font, std::string_view text, const TextRect& rect, unsigned format);

// Layouts of the texts drawn recently, so that a text drawn every frame is laid out once and
// then drawn without allocating. The oldest layout goes when the cache is full.
class TextLayoutCache {
public:
    static constexpr std::size_t DefaultCapacity = 512;
    explicit TextLayoutCache(std::size_t capacity = DefaultCapacity);

    // The returned quads stay valid until the next call.
    const std::vector<GlyphQuad>& Layout(Font& font, std::string_view text, const TextRect& rect,
                                         unsigned format);
    std::size_t Size() const { return layouts_.size(); }

private:
    struct Key {
        std::uint64_t font;
        std::string text;
        TextRect rect;
        unsigned format;
    };
    struct KeyView {
        std::uint64_t font;
        std::string_view text;
        TextRect rect;
        unsigned format;
    };
    struct KeyHash {
        using is_transparent = void;
        std::size_t operator()(const KeyView& key) const;
        std::size_t operator()(const Key& key) const;
    };
    struct KeyEqual {
        using is_transparent = void;
        bool operator()(const KeyView& a, const KeyView& b) const;
        bool operator()(const Key& a, const KeyView& b) const;
        bool operator()(const KeyView& a, const Key& b) const;
        bool operator()(const Key& a, const Key& b) const;
    };
    static KeyView View(const Key& key) { return {key.font, key.text, key.rect, key.format}; }

    std::size_t capacity_;
    std::unordered_map<Key, std::vector<GlyphQuad>, KeyHash, KeyEqual> layouts_;
    std::deque<const Key*> order_; // oldest first
};

} // namespace kradin
