#pragma once

#include "game/render/skin_parameters.h"
#include "platform/font/font.h"
#include "platform/gpu/device.h"
#include "platform/math/matrix.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kradin {

class GameWindow;

// A pre-transformed, coloured vertex of the background grid.
struct GridVertex {
    float x;
    float y;
    float z;
    float rhw;
    std::uint32_t colour;
};
static_assert(sizeof(GridVertex) == 20);
inline constexpr std::uint32_t gridFormat = gpu::XyzRhw | gpu::Diffuse;

inline constexpr std::uint32_t gridColour = 0xFF8F0000;
inline constexpr int gridSpacing = 60;

// The background grid of a width x height window: a line every 60 pixels each way.
std::vector<GridVertex> BuildBackgroundGrid(int width, int height);
// Draws the grid's lines in their own colour, untextured: from `buffer` when there is one (it
// holds the same lines), else from memory.
void DrawGridLines(gpu::Device& device, std::span<const GridVertex> grid,
                   gpu::VertexBuffer* buffer);

// The perspective the box is seen in, for a box viewport `aspect` times as wide as it is high,
// with the far plane of the device's creation.
Matrix BoxProjection(float aspect);

inline constexpr const char* titleFontFileName = "k-title.ttf";

// The drawing device with what every frame relies on: the projection, the fixed states, the
// background grid and the two title fonts. The camera and the box's turn are the play state's,
// handed to the device by the box's drawing.
class Display {
public:
    // Creates the device for the window, with the skin's font heights and viewport and the title
    // font from `gameFolder` (a substitute face when it is missing), or says why it cannot.
    static Result<std::unique_ptr<Display>> Create(GameWindow& window, const Skin& skin,
                                                   const std::filesystem::path& gameFolder);
    ~Display();

    // The window's back buffer took a new size, and the skin was derived for it: the device, the
    // grid, the fonts and the projection are made again for that size, so that text and lines
    // stay sharp. The reason when that cannot be done; the display then stays as it was.
    Outcome<> Resize(GameWindow& window, const Skin& skin);

    gpu::Device& device() { return *device_; }
    const Skin& skin() const { return skin_; }

    // Clears the back buffer and opens the frame.
    bool BeginFrame();
    // Closes the frame and shows it; with `keep`, so that the next frame may be drawn in part
    // where the window allows it (a frame like the one before, that is likely to stay so).
    bool EndFrame(bool keep = false);

    // Whether the frame last shown is still in the back buffer and nothing outside the drawing
    // has spoilt it since (OweWholeFrame): a frame that differs from it only inside a few
    // rectangles may then be drawn in those alone (BeginPart, EndParts).
    bool PartsRedrawable() const;
    // Something the drawing does not see changed the picture (an expose, a new size, another
    // screen): the next frame is drawn whole.
    void OweWholeFrame() { wholeFrameOwed_ = true; }
    // Opens the drawing of one part of the frame: everything drawn until the next BeginPart or
    // EndParts lands inside `part` (back-buffer pixels) alone, which is cleared first.
    void BeginPart(const gpu::Viewport& part);
    // Closes the parts drawn and shows them.
    void EndParts(std::span<const gpu::Viewport> parts);
    // The part being drawn now, between BeginPart and EndParts; none in a whole frame.
    const std::optional<gpu::Viewport>& part() const { return part_; }
    // The rectangles the last frame was drawn in alone; none when it was drawn whole.
    std::span<const gpu::Viewport> lastParts() const { return lastParts_; }
    bool DrawBackgroundGrid();

    Font& largeFont() { return fonts_[0].font; }
    Font& smallFont() { return fonts_[1].font; }
    // The title face small enough to number the tiles of a box.
    Font& tileFont() { return fonts_[2].font; }
    // Writes text into a rectangle as the original's fonts did (DrawText formats), in an ARGB
    // colour, with the font's own states: blended, over everything, states put back afterwards.
    void DrawText(Font& font, std::string_view text, const TextRect& rect, unsigned format,
                  std::uint32_t colour);
    // Many texts of one font and format in one draw.
    struct PlacedText {
        std::string_view text;
        TextRect rect;
        std::uint32_t colour;
    };
    void DrawTexts(Font& font, std::span<const PlacedText> texts, unsigned format);

    // A rectangle over everything drawn so far, blended: a picture's texture tinted by an ARGB
    // colour (opaque white shows it as it is), or without a texture the colour alone, its alpha
    // the share it covers.
    void DrawRectangle(const gpu::Texture* texture, const TextRect& rect, std::uint32_t colour);

    // The perspective the box is drawn in, as the device was told it.
    const Matrix& projection() const { return projection_; }

    // Is told every text drawn, where and how: a test of a catalogue checks that each one fits
    // its rectangle.
    using TextObserver =
        std::function<void(Font& font, std::string_view text, const TextRect& rect, unsigned)>;
    void ObserveTexts(TextObserver observer) { textObserver_ = std::move(observer); }

private:
    Display() = default;
    void SetFixedStates();
    void SetProjection(float farPlane);
    // The title fonts at the skin's heights and the tile numbers' font for the window's height,
    // or why they cannot be made.
    Result<std::vector<Font>> LoadFonts(const Skin& skin, int windowHeight) const;
    void MakeGrid(int width, int height);

    // A font with its glyph atlas as a texture, uploaded again whenever the atlas changes.
    struct FontSlot {
        Font font;
        std::unique_ptr<gpu::Texture> atlas;
        std::uint64_t atlasVersion = 0;
    };
    gpu::Texture* AtlasTexture(FontSlot& slot);
    FontSlot* SlotOf(const Font& font);
    // The glyphs' quads added to the text vertices, and the text vertices drawn.
    void AddGlyphs(const std::vector<GlyphQuad>& quads, const gpu::Texture& atlas,
                   std::uint32_t colour);
    void DrawGlyphs(const gpu::Texture& atlas);

    std::unique_ptr<gpu::Device> device_;
    std::filesystem::path fontFile_;
    Skin skin_{};
    Matrix projection_ = MatrixIdentity();
    std::vector<GridVertex> grid_;
    // The grid's lines on the GPU, copied once; drawn from memory if the driver had no room.
    std::unique_ptr<gpu::VertexBuffer> gridBuffer_;
    std::vector<FontSlot> fonts_;
    TextLayoutCache textLayouts_;
    TextObserver textObserver_;
    std::vector<std::byte> textVertices_;
    bool wholeFrameOwed_ = true;
    std::vector<gpu::Viewport> lastParts_;
    std::optional<gpu::Viewport> part_;
};

// The rectangles a frame is drawn in when what changed lies in `a` and in `b`: their union alone
// where it covers at most twice their pixels, as a second pass of the whole drawing would cost
// more than the pixels between; else both. An empty rectangle adds nothing.
std::vector<gpu::Viewport> JoinParts(const gpu::Viewport& a, const gpu::Viewport& b);

} // namespace kradin
