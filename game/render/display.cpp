/*
 * Owns the drawing device and the resources frames share: fonts with their atlas textures, the
 * background grid and the projection. Create builds them and Resize replaces them for a new window
 * size. A frame is drawn either whole, between BeginFrame and EndFrame, or in rectangles, with
 * BeginPart for each and EndParts to show them; PartsRedrawable says whether the second way is
 * open. Text passes from DrawText to DrawTexts, which lays it out, brings the atlas texture up to
 * date, gathers the glyph quads in one shared vertex buffer and draws them together.
 */
#include "game/render/display.h"

#include "platform/window/window.h"

#include <algorithm>
#include <cstring>

namespace kradin {

namespace {

// In radians: a quarter of pi, or 45 degrees.
constexpr float fieldOfView = 0.7853982f;
constexpr float nearPlane = 0.1f;
constexpr float firstFarPlane = 10.0f;
// The grid lies behind every interface quad.
constexpr float gridDepth = 0.9999f;

// Each line is two vertices of its own, which is why DrawGridLines halves the vertex count.
void AddLine(std::vector<GridVertex>& grid, float x0, float y0, float x1, float y1) {
    grid.push_back({x0, y0, gridDepth, 1.0f, gridColour});
    grid.push_back({x1, y1, gridDepth, 1.0f, gridColour});
}

// Tile numbers stay legible down to a small window: at least 11 pixels.
int TileFontHeight(int windowHeight) {
    // The product is taken before the division, which would otherwise give zero. A height of 600
    // gives 15; below 424 the result would drop to 10 or less and the minimum of 11 takes over.
    return std::max(11, windowHeight * 26 / 1000);
}

} // namespace

// Lines start at the left and top edges, and what remains past the last one is left open: 800 x
// 600 gives 14 upright lines, the last at x = 780, and 11 level ones, the last at y = 600.
std::vector<GridVertex> BuildBackgroundGrid(int width, int height) {
    std::vector<GridVertex> grid;
    const int columns = width / gridSpacing;
    const int rows = height / gridSpacing;
    // Both loops include their end, so there are columns + 1 and rows + 1 lines: the 4 stands for
    // the vertices of the two extra lines.
    grid.reserve(static_cast<std::size_t>(2 * (columns + rows) + 4));
    for (int j = 0; j <= columns; ++j) {
        const auto x = static_cast<float>(gridSpacing * j);
        AddLine(grid, x, 0.0f, x, static_cast<float>(height));
    }
    for (int k = 0; k <= rows; ++k) {
        const auto y = static_cast<float>(gridSpacing * k);
        AddLine(grid, 0.0f, y, static_cast<float>(width), y);
    }
    return grid;
}

void DrawGridLines(gpu::Device& device, std::span<const GridVertex> grid,
                   gpu::VertexBuffer* buffer) {
    // Selecting the diffuse colour alone keeps a texture left bound from tinting the lines. The
    // end of the function sets modulation by the texture again as a fixed choice, not as whatever
    // the caller had.
    device.SetColorArg1(gpu::ColorArg::Diffuse);
    device.SetColorOp(gpu::ColorOp::SelectArg1);
    const auto lines = static_cast<int>(grid.size() / 2);
    if (buffer != nullptr) {
        device.SetStreamSource(buffer);
        device.DrawPrimitive(gpu::PrimitiveType::LineList, 0, lines);
    } else {
        device.DrawPrimitiveUp(gpu::PrimitiveType::LineList, lines, grid.data(), gridFormat);
    }
    device.SetColorOp(gpu::ColorOp::Modulate);
    device.SetColorArg1(gpu::ColorArg::Texture);
}

// Uses the same constants as SetProjection with the first far plane, so equal aspects give equal
// matrices; a change to one must be made in the other.
Matrix BoxProjection(float aspect) {
    return MatrixPerspectiveFovLH(fieldOfView, aspect, nearPlane, firstFarPlane);
}

// The order of the heights fixes the slots that largeFont, smallFont and tileFont index as 0, 1
// and 2. Nothing in the display changes here, so a failure at any height loses only the fonts
// loaded in this call.
Result<std::vector<Font>> Display::LoadFonts(const Skin& skin, int windowHeight) const {
    std::vector<Font> fonts;
    for (const int height : {skin.parameters.largeFontHeight, skin.parameters.smallFontHeight,
                             TileFontHeight(windowHeight)}) {
        FontResult font = Font::Load(fontFile_, SubstituteFacePath, height);
        if (!font) {
            return font.failure();
        }
        fonts.push_back(std::move(*font));
    }
    return fonts;
}

void Display::MakeGrid(int width, int height) {
    if (gridBuffer_) {
        device_->Release(std::move(gridBuffer_));
    }
    // The lines stay in memory beside the GPU copy, since DrawGridLines draws from them when there
    // is no buffer.
    grid_ = BuildBackgroundGrid(width, height);
    gridBuffer_ = device_->CreateVertexBuffer(gridFormat, grid_.size());
    if (gridBuffer_) {
        std::memcpy(gridBuffer_->data().data(), grid_.data(), grid_.size() * sizeof(GridVertex));
        // A buffer whose upload failed is given up, so that drawing takes the lines from memory
        // instead.
        if (!gridBuffer_->UploadAll()) {
            device_->Release(std::move(gridBuffer_));
        }
    }
}

Result<std::unique_ptr<Display>> Display::Create(GameWindow& window, const Skin& skin,
                                                 const std::filesystem::path& gameFolder) {
    std::unique_ptr<Display> display(new Display());
    auto device = gpu::Device::Create(window);
    if (!device) {
        return device.failure();
    }
    display->device_ = std::move(*device);
    // Must be set before LoadFonts reads it, and is kept for the reloads in Resize.
    display->fontFile_ = gameFolder / titleFontFileName;
    auto fonts = display->LoadFonts(skin, window.height());
    if (!fonts) {
        return fonts.failure();
    }
    for (Font& font : *fonts) {
        // No atlas texture yet: AtlasTexture makes it when a text in this font is first drawn.
        display->fonts_.push_back({std::move(font), nullptr, 0});
    }
    // SetProjection takes the box viewport and aspect from the stored skin, so the skin has to be
    // in place first.
    display->skin_ = skin;
    display->MakeGrid(window.width(), window.height());
    display->SetFixedStates();
    display->SetProjection(firstFarPlane);
    return display;
}

Outcome<> Display::Resize(GameWindow& window, const Skin& skin) {
    // The two steps that can fail, loading the fonts and resizing the device, come before any
    // member is replaced; a failure in either returns with the old fonts, skin and grid still in
    // use.
    auto fonts = LoadFonts(skin, window.height());
    if (!fonts) {
        return fonts.failure();
    }
    if (Outcome<> resized = device_->Resize(window.width(), window.height()); !resized) {
        return resized;
    }
    for (std::size_t i = 0; i < fonts_.size(); ++i) {
        // The texture shows the old font's glyphs, so it goes with that font; the null left in the
        // slot has a new one made at the next text.
        if (fonts_[i].atlas) {
            device_->Release(std::move(fonts_[i].atlas));
        }
        fonts_[i] = {std::move((*fonts)[i]), nullptr, 0};
    }
    // Kept layouts hold quads cut from the old fonts' atlases and cannot serve the new ones.
    textLayouts_ = TextLayoutCache();
    skin_ = skin;
    MakeGrid(window.width(), window.height());
    SetProjection(firstFarPlane);
    OweWholeFrame();
    return Done{};
}

void Display::SetFixedStates() {
    device_->SetZEnable(true);
    device_->SetCullCounterClockwise(true);
}

// The viewport's own ratio is scaled by the skin's aspect: w 0.75, h 0.5 and an aspect of 1.6 give
// 2.4. The matrix is stored as well as sent, so that projection() returns what the device was
// given.
void Display::SetProjection(float farPlane) {
    const SkinRect& box = skin_.parameters.boxViewport;
    const float aspect = box.w / box.h * skin_.parameters.aspect;
    projection_ = MatrixPerspectiveFovLH(fieldOfView, aspect, nearPlane, farPlane);
    device_->SetTransform(gpu::TransformKind::Projection, projection_);
}

bool Display::BeginFrame() {
    // Depth is cleared to the farthest value, 1, which leaves the grid at 0.9999 just in front of
    // it.
    device_->Clear(0xFF000000, 1.0f);
    return device_->BeginScene();
}

bool Display::EndFrame(bool keep) {
    device_->EndScene();
    if (keep) {
        device_->PresentKept();
    } else {
        device_->Present();
    }
    // A whole frame has now been drawn, which settles the debt and leaves no list of parts.
    // Whether the next frame may be drawn in parts then rests with the device's KeepsLastFrame.
    wholeFrameOwed_ = false;
    lastParts_.clear();
    return true;
}

bool Display::PartsRedrawable() const {
    return !wholeFrameOwed_ && device_->KeepsLastFrame();
}

void Display::BeginPart(const gpu::Viewport& part) {
    part_ = part;
    // Clipping comes before the clear, which would otherwise wipe the rest of the kept frame.
    device_->ClipTo(&part);
    device_->Clear(0xFF000000, 1.0f);
    device_->BeginScene();
}

// Leaves wholeFrameOwed_ alone: a whole frame asked for while parts were being drawn is still
// owed. The rectangles are copied, as the span belongs to the caller.
void Display::EndParts(std::span<const gpu::Viewport> parts) {
    part_.reset();
    device_->ClipTo(nullptr);
    device_->EndScene();
    device_->PresentParts(parts);
    lastParts_.assign(parts.begin(), parts.end());
}

namespace {

std::int64_t Area(const gpu::Viewport& part) {
    // Widened before multiplying, so that large sides cannot overflow an int.
    return static_cast<std::int64_t>(part.width) * part.height;
}

} // namespace

// Two 10 x 10 squares with a gap of 10 between them have a union of 30 x 10 = 300 pixels, within
// twice their 200, and are joined; with a gap of 30 the union is 500 and both come back. Thin
// strips that cross can come back as two overlapping rectangles. When both are empty the result is
// the empty `a`, not an empty list.
std::vector<gpu::Viewport> JoinParts(const gpu::Viewport& a, const gpu::Viewport& b) {
    if (Area(b) <= 0) {
        return {a};
    }
    if (Area(a) <= 0) {
        return {b};
    }
    const int left = std::min(a.x, b.x);
    const int top = std::min(a.y, b.y);
    const gpu::Viewport both{left, top, std::max(a.x + a.width, b.x + b.width) - left,
                             std::max(a.y + a.height, b.y + b.height) - top};
    if (Area(both) <= 2 * (Area(a) + Area(b))) {
        return {both};
    }
    return {a, b};
}

bool Display::DrawBackgroundGrid() {
    DrawGridLines(*device_, grid_, gridBuffer_.get());
    return true;
}

Display::~Display() = default;

namespace {

// A pre-transformed, coloured, textured vertex of a glyph.
struct TextVertex {
    float x;
    float y;
    float z;
    float rhw;
    std::uint32_t colour;
    float u;
    float v;
};
static_assert(sizeof(TextVertex) == 28);
// The flags must describe TextVertex field by field: position with rhw, colour, then one pair of
// texture coordinates.
constexpr std::uint32_t textFormat = gpu::XyzRhw | gpu::Diffuse | gpu::Tex1;

// The atlas as a white picture whose alpha is the glyphs' coverage, to be tinted by the colour.
Picture CoveragePicture(const GlyphAtlas& atlas) {
    Picture picture;
    picture.width = atlas.Width();
    // An atlas with no glyphs yet may have no rows, and the picture is kept at least one row high.
    picture.height = std::max(1, atlas.Height());
    picture.hasAlpha = true;
    picture.pixels.assign(static_cast<std::size_t>(picture.width) * picture.height * 4, 255);
    // The atlas has one byte a pixel and the picture four. Only the fourth, the alpha, is
    // replaced, so the colour bytes keep the 255 they were filled with.
    for (std::size_t i = 0; i < atlas.Pixels().size(); ++i) {
        picture.pixels[i * 4 + 3] = atlas.Pixels()[i];
    }
    return picture;
}

} // namespace

// The version tells whether glyphs were added since the last upload, so an unchanged atlas costs
// nothing. If the texture cannot be made the result is null, and the next call tries again because
// the slot is still empty.
gpu::Texture* Display::AtlasTexture(FontSlot& slot) {
    const GlyphAtlas& atlas = slot.font.Atlas();
    if (!slot.atlas) {
        slot.atlas = device_->CreateTexture(CoveragePicture(atlas));
    } else if (slot.atlasVersion != atlas.Version()) {
        device_->UpdateTexture(*slot.atlas, CoveragePicture(atlas));
    }
    slot.atlasVersion = atlas.Version();
    return slot.atlas.get();
}

// Fonts are matched by Id, not by address. A font that is not one of the display's own gives null,
// and DrawTexts then draws nothing.
Display::FontSlot* Display::SlotOf(const Font& font) {
    for (FontSlot& candidate : fonts_) {
        if (candidate.font.Id() == font.Id()) {
            return &candidate;
        }
    }
    return nullptr;
}

// Appends to what earlier texts left, at six vertices or 168 bytes a glyph. Texture coordinates
// are divided by the atlas's size, so the texture must already have its final one: in an atlas 256
// wide, a glyph from 64 to 80 runs from 0.25 to 0.3125.
void Display::AddGlyphs(const std::vector<GlyphQuad>& quads, const gpu::Texture& atlas,
                        std::uint32_t colour) {
    const float atlasWidth = static_cast<float>(atlas.width());
    const float atlasHeight = static_cast<float>(atlas.height());
    const std::size_t first = textVertices_.size();
    textVertices_.resize(first + quads.size() * 6 * sizeof(TextVertex));
    // Taken after the resize, which may move the bytes elsewhere.
    auto* vertex = reinterpret_cast<TextVertex*>(textVertices_.data() + first);
    for (const GlyphQuad& quad : quads) {
        // Half a pixel back, so that each texel lands on one pixel's centre.
        const float left = static_cast<float>(quad.screen.left) - 0.5f;
        const float top = static_cast<float>(quad.screen.top) - 0.5f;
        const float right = static_cast<float>(quad.screen.right) - 0.5f;
        const float bottom = static_cast<float>(quad.screen.bottom) - 0.5f;
        const float u0 = static_cast<float>(quad.atlas.left) / atlasWidth;
        const float v0 = static_cast<float>(quad.atlas.top) / atlasHeight;
        const float u1 = static_cast<float>(quad.atlas.right) / atlasWidth;
        const float v1 = static_cast<float>(quad.atlas.bottom) / atlasHeight;
        const TextVertex corners[6] = {
            {left, top, 0.0f, 1.0f, colour, u0, v0},     {right, top, 0.0f, 1.0f, colour, u1, v0},
            {right, bottom, 0.0f, 1.0f, colour, u1, v1}, {left, top, 0.0f, 1.0f, colour, u0, v0},
            {right, bottom, 0.0f, 1.0f, colour, u1, v1}, {left, bottom, 0.0f, 1.0f, colour, u0, v1},
        };
        std::memcpy(vertex, corners, sizeof corners);
        vertex += 6;
    }
}

void Display::DrawGlyphs(const gpu::Texture& atlas) {
    const auto triangles = static_cast<int>(textVertices_.size() / (3 * sizeof(TextVertex)));
    // Texts without visible glyphs end here, before any device state is touched.
    if (triangles == 0) {
        return;
    }
    // Has to be taken before the first state is changed, so that RestoreState can undo them all.
    const gpu::Device::StateSnapshot saved = device_->SaveState();
    device_->SetAlphaBlendEnable(true);
    device_->SetZEnable(false);
    device_->SetCullCounterClockwise(false);
    device_->SetColorOp(gpu::ColorOp::Modulate);
    device_->SetColorArg1(gpu::ColorArg::Texture);
    // The atlas is white, so modulating gives the vertex colour; alpha comes from the texture's
    // coverage alone, and the alpha of the text's colour plays no part.
    device_->SetAlphaOp(gpu::AlphaOp::SelectArg1);
    device_->SetTexture(&atlas);
    device_->DrawPrimitiveUp(gpu::PrimitiveType::TriangleList, triangles, textVertices_.data(),
                             textFormat);
    device_->RestoreState(saved);
}

void Display::DrawRectangle(const gpu::Texture* texture, const TextRect& rect,
                            std::uint32_t colour) {
    const auto left = static_cast<float>(rect.left) - 0.5f;
    const auto top = static_cast<float>(rect.top) - 0.5f;
    const auto right = static_cast<float>(rect.right) - 0.5f;
    const auto bottom = static_cast<float>(rect.bottom) - 0.5f;
    // Two triangles with texture coordinates from 0 to 1, so the whole picture is stretched over
    // the rectangle whatever its own size.
    const TextVertex corners[6] = {
        {left, top, 0.0f, 1.0f, colour, 0.0f, 0.0f},
        {right, top, 0.0f, 1.0f, colour, 1.0f, 0.0f},
        {right, bottom, 0.0f, 1.0f, colour, 1.0f, 1.0f},
        {left, top, 0.0f, 1.0f, colour, 0.0f, 0.0f},
        {right, bottom, 0.0f, 1.0f, colour, 1.0f, 1.0f},
        {left, bottom, 0.0f, 1.0f, colour, 0.0f, 1.0f},
    };
    const gpu::Device::StateSnapshot saved = device_->SaveState();
    device_->SetAlphaBlendEnable(true);
    device_->SetZEnable(false);
    device_->SetCullCounterClockwise(false);
    device_->SetColorOp(gpu::ColorOp::Modulate);
    device_->SetColorArg1(gpu::ColorArg::Texture);
    // Blending by the vertex alpha a covers a(2 - a) with no texture; a picture keeps its own.
    device_->SetAlphaOp(texture != nullptr ? gpu::AlphaOp::SelectArg1
                                           : gpu::AlphaOp::BlendDiffuseAlpha);
    device_->SetTexture(texture);
    device_->DrawPrimitiveUp(gpu::PrimitiveType::TriangleList, 2, corners, textFormat);
    device_->RestoreState(saved);
}

// A batch of one; the span points at a local, which is enough because DrawTexts has finished with
// it on return.
void Display::DrawText(Font& font, std::string_view text, const TextRect& rect, unsigned format,
                       std::uint32_t colour) {
    const PlacedText placed{text, rect, colour};
    DrawTexts(font, {&placed, 1}, format);
}

void Display::DrawTexts(Font& font, std::span<const PlacedText> texts, unsigned format) {
    FontSlot* slot = SlotOf(font);
    if (slot == nullptr) {
        return;
    }
    // Laying the texts out renders any glyph they lack into the atlas, which may grow: the atlas
    // is made ready once they all are in it, and their quads are taken against its final size.
    for (const PlacedText& text : texts) {
        textLayouts_.Layout(font, text.text, text.rect, format);
        if (textObserver_) {
            textObserver_(font, text.text, text.rect, format);
        }
    }
    const gpu::Texture* atlas = AtlasTexture(*slot);
    if (atlas == nullptr) {
        return;
    }
    // Emptied for this batch only, so the buffer's memory is used again from one call to the next.
    textVertices_.clear();
    for (const PlacedText& text : texts) {
        // Colour travels in the vertices, so texts of different colours still share the single
        // draw that follows.
        AddGlyphs(textLayouts_.Layout(font, text.text, text.rect, format), *atlas, text.colour);
    }
    DrawGlyphs(*atlas);
}

} // namespace kradin
