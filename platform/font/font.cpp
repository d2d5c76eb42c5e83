/*
 * Opens a font face with FreeType, sizes it to a pixel height and renders its glyphs into an
 * atlas. Font::Load tries the wanted file, then the substitute, and renders printable ASCII at
 * once; GlyphFor renders other codes when they are first asked for. All state sits in the Face
 * behind face_, so moving a Font leaves its glyphs and atlas where they are, and a moved-from Font
 * must not be queried. GlyphFor changes that state without a lock, so one font must not be used
 * from two threads at once.
 */
#include "platform/font/font.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <atomic>
#include <bitset>
#include <cmath>

namespace kradin {

namespace {

// Windows-1252 puts these characters at 0x80..0x9F; its five unassigned codes stay as they are.
constexpr std::array<char32_t, 32> Windows1252High{
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// 0x80 becomes 0x20AC, the euro sign. Codes outside 0x80..0x9F, such as 0xE9, have the same number
// in Unicode.
char32_t ToUnicode(unsigned char code) {
    return code >= 0x80 && code < 0xA0 ? Windows1252High[code - 0x80] : char32_t{code};
}

constexpr unsigned char FirstPrintable = 32;
constexpr unsigned char LastPrintable = 126;

// FreeType's 26.6 positions count 64 to a pixel. Adding 32 first rounds to the nearest, halves
// upwards: 96 (1.5 pixels) gives 2, and -96 gives -1.
int RoundPixels(FT_Pos pos26dot6) {
    return static_cast<int>((pos26dot6 + 32) >> 6);
}

// Ascent and descent in font units as Windows measures the cell: from the OS/2 table's Windows
// metrics when the face has them, from the horizontal header otherwise.
struct CellUnits {
    int ascent;
    int descent;
};

// Both values count away from the baseline, so the header's descender, negative below it, is
// negated. FreeType marks an absent OS/2 table with version 0xFFFF.
CellUnits MeasureCellUnits(FT_Face face) {
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    if (os2 != nullptr && os2->version != 0xFFFF && os2->usWinAscent + os2->usWinDescent > 0) {
        return {os2->usWinAscent, os2->usWinDescent};
    }
    return {face->ascender, -face->descender};
}

// Doubles from 256 until twelve cell heights fit: a height of 16 stays at 256, while 30 needs 360
// and gets 512.
int AtlasWidthFor(int cellHeight) {
    int width = 256;
    while (width < 12 * cellHeight) {
        width *= 2;
    }
    return width;
}

std::uint64_t NextFontId() {
    static std::atomic<std::uint64_t> next{1};
    return next++;
}

} // namespace

struct Font::Face {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    std::uint64_t id = NextFontId();
    std::string family;
    bool substitute = false;
    int height = 0;
    int ascent = 0;
    int descent = 0;
    std::array<Glyph, 256> glyphs{};
    std::bitset<256> rendered;
    GlyphAtlas atlas{1};

    Face() = default;
    Face(const Face&) = delete;
    Face& operator=(const Face&) = delete;
    // The face goes first, because FT_Done_FreeType also destroys the faces of its library. The
    // null tests cover an Open that failed halfway.
    ~Face() {
        if (face != nullptr) {
            FT_Done_Face(face);
        }
        if (library != nullptr) {
            FT_Done_FreeType(library);
        }
    }

    static Result<std::unique_ptr<Face>> Open(const std::filesystem::path& file, int height);

    // A positive height sizes ascent plus descent, a negative one the em. With 2048 units per em,
    // ascent 1900 and descent 500, a height of 20 gives 17.07 pixels per em, ascent 16 and descent
    // 4; -20 gives 20 pixels per em, ascent 19, descent 5 and height 24.
    bool SetHeight(int logicalHeight) {
        const CellUnits units = MeasureCellUnits(face);
        const int cellUnits = units.ascent + units.descent;
        if (cellUnits <= 0) {
            return false;
        }
        const double unitsPerEm = face->units_per_EM;
        const double pixelsPerEm = logicalHeight > 0
                                       ? double(logicalHeight) * unitsPerEm / cellUnits
                                       : -double(logicalHeight);
        const auto charSize = static_cast<FT_F26Dot6>(std::lround(pixelsPerEm * 64.0));
        // At 72 dots per inch a point is one pixel, so charSize is in 64ths of a pixel.
        if (FT_Set_Char_Size(face, 0, charSize, 72, 72) != 0) {
            return false;
        }
        if (logicalHeight > 0) {
            height = logicalHeight;
            ascent =
                static_cast<int>(std::lround(double(logicalHeight) * units.ascent / cellUnits));
            // Taken as the remainder, so that the two parts add up to exactly the height asked
            // for.
            descent = height - ascent;
        } else {
            ascent = static_cast<int>(std::lround(units.ascent * pixelsPerEm / unitsPerEm));
            descent = static_cast<int>(std::lround(units.descent * pixelsPerEm / unitsPerEm));
            height = ascent + descent;
        }
        return true;
    }

    void Render(unsigned char code) {
        Glyph& glyph = glyphs[code];
        glyph.index = FT_Get_Char_Index(face, ToUnicode(code));
        // Light hinting keeps stems sharp on the pixel rows without distorting the shapes.
        const FT_Int32 flags = FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT | FT_LOAD_NO_BITMAP;
        // The glyph then keeps a zero advance and size, and GlyphFor still marks it rendered, so
        // it is not tried again.
        if (FT_Load_Glyph(face, glyph.index, flags) != 0) {
            return;
        }
        const FT_GlyphSlot slot = face->glyph;
        const FT_Bitmap& bitmap = slot->bitmap;
        glyph.advance = RoundPixels(slot->advance.x);
        glyph.left = slot->bitmap_left;
        glyph.top = slot->bitmap_top;
        // A blank glyph such as the space keeps its advance but has no size, so it moves the pen
        // and draws nothing.
        if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY || bitmap.width == 0 || bitmap.rows == 0) {
            return;
        }
        glyph.width = static_cast<int>(bitmap.width);
        glyph.height = static_cast<int>(bitmap.rows);
        // The bitmap belongs to the glyph slot, which the next FT_Load_Glyph overwrites, so its
        // pixels are copied now.
        const auto [x, y] = atlas.Insert(glyph.width, glyph.height, bitmap.buffer, bitmap.pitch);
        glyph.atlasX = x;
        glyph.atlasY = y;
        // Insert cuts a bitmap wider than the atlas; the glyph is narrowed to match, so its
        // rectangle stays inside.
        glyph.width = std::min(glyph.width, atlas.Width() - x);
    }
};

Result<std::unique_ptr<Font::Face>> Font::Face::Open(const std::filesystem::path& file,
                                                     int height) {
    // Owned from the start, so every early return below releases whatever FreeType has opened.
    auto face = std::make_unique<Face>();
    if (FT_Init_FreeType(&face->library) != 0) {
        return Failure{Fault::Unavailable, "FreeType cannot start"};
    }
    if (FT_New_Face(face->library, file.c_str(), 0, &face->face) != 0) {
        return Failure{Fault::CannotOpen, "cannot open " + file.string()};
    }
    if (!FT_IS_SCALABLE(face->face) || FT_Select_Charmap(face->face, FT_ENCODING_UNICODE) != 0) {
        return Failure{Fault::Damaged,
                       file.string() + " is not a scalable face with a Unicode character map"};
    }
    if (!face->SetHeight(height)) {
        return Failure{Fault::Refused, "cannot size " + file.string() + " to " +
                                           std::to_string(height) + " pixels"};
    }
    face->family = face->face->family_name != nullptr ? face->face->family_name : "";
    // Has to come before the first Render, since replacing the atlas drops its pixels.
    face->atlas = GlyphAtlas(AtlasWidthFor(face->height));
    return face;
}

FontResult Font::Load(const std::filesystem::path& faceFile,
                      const std::filesystem::path& substituteFile, int height) {
    if (height == 0) {
        return Failure{Fault::Refused, "Cannot load a font of height 0"};
    }
    Result<std::unique_ptr<Face>> face = Face::Open(faceFile, height);
    if (!face) {
        // Any failure of the first file leads here, one in sizing too. If both fail, the kind is
        // the substitute's and the message gives both reasons.
        Result<std::unique_ptr<Face>> substitute = Face::Open(substituteFile, height);
        if (!substitute) {
            return Failure{substitute.kind(),
                           "Cannot load a font: " + face.message() + "; " + substitute.message()};
        }
        (*substitute)->substitute = true;
        face = std::move(substitute);
    }
    Font font(std::move(*face));
    for (int code = FirstPrintable; code <= LastPrintable; ++code) {
        font.GlyphFor(static_cast<unsigned char>(code));
    }
    return font;
}

Font::Font(std::unique_ptr<Face> face) : face_(std::move(face)) {}
// Defaulted here, where Face is complete, as unique_ptr needs in order to delete it.
Font::Font(Font&&) noexcept = default;
Font& Font::operator=(Font&&) noexcept = default;
Font::~Font() = default;

std::uint64_t Font::Id() const {
    return face_->id;
}
const std::string& Font::FamilyName() const {
    return face_->family;
}
bool Font::IsSubstitute() const {
    return face_->substitute;
}
int Font::Height() const {
    return face_->height;
}
int Font::Ascent() const {
    return face_->ascent;
}
int Font::Descent() const {
    return face_->descent;
}
bool Font::HasKerning() const {
    return FT_HAS_KERNING(face_->face);
}
const GlyphAtlas& Font::Atlas() const {
    return face_->atlas;
}

// The reference points into a fixed array, so it stays good while further glyphs are rendered;
// LayoutText's walk holds the previous glyph across calls.
const Glyph& Font::GlyphFor(unsigned char code) {
    if (!face_->rendered[code]) {
        face_->Render(code);
        face_->rendered.set(code);
    }
    return face_->glyphs[code];
}

// Index 0 is the face's missing glyph, which is not kerned. A failed lookup also counts as no
// kerning.
int Font::Kerning(const Glyph& left, const Glyph& right) const {
    if (!HasKerning() || left.index == 0 || right.index == 0) {
        return 0;
    }
    FT_Vector delta{};
    if (FT_Get_Kerning(face_->face, left.index, right.index, FT_KERNING_DEFAULT, &delta) != 0) {
        return 0;
    }
    return RoundPixels(delta.x);
}

} // namespace kradin
