/*
 * Turns the skin and logo pictures into textures and draws the flat parts of the screens: skin
 * quads, texts, a shown picture and the side label. Build computes the layout and copies its
 * vertices into a vertex buffer, while the layout keeps its own copy in memory. DrawSkinQuad draws
 * from the buffer; DrawSkinQuads and DrawSkinQuadIn take their vertices from the layout and work
 * without it. All three rely on the texture and blending set by BeginInterfacePass, so they belong
 * between it and EndInterfacePass. After the window changes size, Relayout must run before
 * anything is placed by the layout again.
 */
#include "game/render/interface.h"

#include "formats/puzzle_file.h"
#include "game/render/box_marks.h"
#include "game/render/display.h"
#include "platform/font/font.h"
#include "platform/i18n/translation.h"
#include "platform/window/message_box.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

namespace kradin {

namespace {

// Pixels of exactly this colour, transparent white, are made transparent black as they load,
// as the original's picture loader did with its colour key.
constexpr std::uint32_t colourKey = 0x00FFFFFF;

// The bytes of a pixel are red, green, blue, alpha, and are put together as alpha, red, green,
// blue to compare with the key. FF FF FF 00 matches and is cleared; opaque white, FF FF FF FF, is
// kept.
void ApplyColourKey(Picture& picture) {
    // Testing i + 3 rather than size - 3 keeps an empty picture from wrapping the unsigned size
    // round, and leaves an incomplete last pixel alone.
    for (std::size_t i = 0; i + 3 < picture.pixels.size(); i += 4) {
        std::uint8_t* p = &picture.pixels[i];
        const std::uint32_t argb =
            std::uint32_t{p[3]} << 24 | std::uint32_t{p[0]} << 16 | std::uint32_t{p[1]} << 8 | p[2];
        if (argb == colourKey) {
            std::memset(p, 0, 4);
        }
    }
}

// A failed result is returned as it came, without a message, so that reading needs no window;
// MakeInterfaceTexture reports the failure later.
PictureResult ReadInterfacePicture(const std::filesystem::path& path) {
    PictureResult picture = DecodePictureFile(path);
    if (picture) {
        ApplyColourKey(*picture);
    }
    return picture;
}

// One message covers both failures, a picture that was not read and a texture the device did not
// make. Either way the result is null and the caller carries on.
std::unique_ptr<gpu::Texture>
MakeInterfaceTexture(gpu::Device& device, const PictureResult& picture, const char* failure) {
    std::unique_ptr<gpu::Texture> texture;
    if (picture) {
        texture = device.CreateTexture(*picture);
    }
    if (!texture) {
        ShowMessageBox(failure, N_("Error"), MessageBoxIcon::Error);
    }
    return texture;
}

// A band of a colour just inside a rectangle's edges.
void DrawFrame(gpu::Device& device, const LayoutRect& rect, int thickness, std::uint32_t colour) {
    const auto left = static_cast<float>(rect.left);
    const auto top = static_cast<float>(rect.top);
    const auto right = static_cast<float>(rect.right);
    const auto bottom = static_cast<float>(rect.bottom);
    const auto band = static_cast<float>(thickness);
    std::vector<MarkVertex> triangles;
    AddRectangle(triangles, left, top, right, top + band, colour);
    AddRectangle(triangles, left, bottom - band, right, bottom, colour);
    AddRectangle(triangles, left, top + band, left + band, bottom - band, colour);
    AddRectangle(triangles, right - band, top + band, right, bottom - band, colour);
    DrawMarks(device, triangles);
}

} // namespace

InterfacePictures LoadInterfacePictures(const std::filesystem::path& gameFolder) {
    return {ReadInterfacePicture(gameFolder / skinPictureFileName),
            ReadInterfacePicture(gameFolder / logoPictureFileName)};
}

std::unique_ptr<Interface> Interface::Build(Display& display, const InterfacePictures& pictures) {
    // The constructor is private, so std::make_unique could not call it.
    std::unique_ptr<Interface> ui(new Interface(display));
    gpu::Device& device = display.device();
    ui->skinTexture_ =
        MakeInterfaceTexture(device, pictures.skin, N_("Error: Failed to load skin.png file!"));
    ui->logoTexture_ =
        MakeInterfaceTexture(device, pictures.logo, N_("Error: Failed to load logo.png file!"));
    const gpu::Viewport& full = display.skin().fullViewport;
    // The layout has to exist before the buffer, whose size and contents are taken from its
    // vertices.
    ui->layout_ = ComputeLayout(full.width, full.height, display.skin().parameters);
    ui->vertexBuffer_ =
        device.CreateVertexBuffer(gpu::XyzRhw | gpu::Tex1, ui->layout_.vertices.size());
    // Without its buffer the interface draws no quads; the game still runs.
    if (!ui->vertexBuffer_) {
        ShowMessageBox(N_("Failed skin creation"), N_("Error"), MessageBoxIcon::None);
        return ui;
    }
    // Here sizeof must give the bytes of all the vertices, which holds for a fixed-size array; a
    // std::vector would give only the size of its own object.
    std::memcpy(ui->vertexBuffer_->data().data(), ui->layout_.vertices.data(),
                sizeof ui->layout_.vertices);
    if (!ui->vertexBuffer_->UploadAll()) {
        ShowMessageBox(N_("Failed lock"), N_("Error"), MessageBoxIcon::None);
        // Dropping the buffer makes the null checks in DrawSkinQuad and Relayout treat a failed
        // upload like a buffer that was never made.
        ui->vertexBuffer_.reset();
    }
    return ui;
}

void Interface::Relayout() {
    const gpu::Viewport& full = display_.skin().fullViewport;
    // Computed even when there is no buffer, because the texts, the side label and the quads drawn
    // from memory read layout_ directly.
    layout_ = ComputeLayout(full.width, full.height, display_.skin().parameters);
    if (!vertexBuffer_) {
        return;
    }
    std::memcpy(vertexBuffer_->data().data(), layout_.vertices.data(), sizeof layout_.vertices);
    // A copy the driver refused leaves the quads where they were; the next size tries again.
    static_cast<void>(vertexBuffer_->UploadAll());
}

// The quad methods do not set this state themselves. The buffer may be null here, in which case
// DrawSkinQuad draws nothing.
void Interface::BeginInterfacePass() {
    gpu::Device& device = display_.device();
    device.SetTexture(skinTexture_.get());
    device.SetAlphaBlendEnable(true);
    device.SetAlphaOp(gpu::AlphaOp::BlendDiffuseAlpha);
    device.SetStreamSource(vertexBuffer_.get());
}

void Interface::DrawSkinQuad(QuadId quad) {
    const int index = static_cast<int>(quad);
    if (index < 0 || index >= skinQuadCount || !vertexBuffer_) {
        return;
    }
    // Each quad takes six vertices in a row, two triangles of three, so quad 4 starts at vertex
    // 24. The buffer is the one BeginInterfacePass set as the stream.
    display_.device().DrawPrimitive(gpu::PrimitiveType::TriangleList, index * verticesPerQuad, 2);
}

void Interface::DrawSkinQuads(std::span<const QuadId> quads) {
    // The batch is a member so that clearing it keeps its storage for the next call. Ids out of
    // range are left out and the rest are still drawn.
    batch_.clear();
    for (const QuadId quad : quads) {
        const int index = static_cast<int>(quad);
        if (index >= 0 && index < skinQuadCount) {
            const auto first = layout_.vertices.begin() + index * verticesPerQuad;
            batch_.insert(batch_.end(), first, first + verticesPerQuad);
        }
    }
    gpu::Device& device = display_.device();
    // Nothing drawn later in the frame is hidden by the panels, so their depth need not be
    // tested or kept: each pixel is blended once and no depth is read or written.
    const gpu::Device::StateSnapshot saved = device.SaveState();
    device.SetZEnable(false);
    device.DrawPrimitiveUp(gpu::PrimitiveType::TriangleList, static_cast<int>(batch_.size() / 3),
                           batch_.data(), gpu::XyzRhw | gpu::Tex1);
    device.RestoreState(saved);
}

// Moves a copy of the quad's vertices and keeps their texture coordinates and depth; the layout
// itself is not changed. The texture is whichever one is bound at the time.
void Interface::DrawSkinQuadIn(QuadId quad, const LayoutRect& rect) {
    const int index = static_cast<int>(quad);
    if (index < 0 || index >= skinQuadCount) {
        return;
    }
    std::array<InterfaceVertex, verticesPerQuad> corners;
    const InterfaceVertex* from =
        &layout_.vertices[static_cast<std::size_t>(index * verticesPerQuad)];
    const LayoutRect was = QuadRect(layout_, index);
    for (int i = 0; i < verticesPerQuad; ++i) {
        InterfaceVertex v = from[i];
        // A corner is known by where it stood: on a quad from x 100 to 200 moved to 10 to 50, the
        // corners at 100 go to 10 and the others to 50. Layout vertices hold whole pixels, so the
        // cast back to int compares exactly.
        v.x = static_cast<float>(static_cast<int>(v.x) == was.left ? rect.left : rect.right);
        v.y = static_cast<float>(static_cast<int>(v.y) == was.top ? rect.top : rect.bottom);
        corners[static_cast<std::size_t>(i)] = v;
    }
    display_.device().DrawPrimitiveUp(gpu::PrimitiveType::TriangleList, 2, corners.data(),
                                      gpu::XyzRhw | gpu::Tex1);
}

// Changes only the texture; the blending and the vertex buffer must already be set by
// BeginInterfacePass.
void Interface::DrawLogo() {
    display_.device().SetTexture(logoTexture_.get());
    DrawSkinQuad(QuadId::Logo);
}

void Interface::DrawLayoutText(Font& font, std::string_view text, RectId rect, unsigned format,
                               std::uint32_t colour) {
    const int index = static_cast<int>(rect);
    if (index < 0 || index >= layoutRectCount) {
        return;
    }
    const LayoutRect& r = layout_.rects[static_cast<std::size_t>(index)];
    display_.DrawText(font, text, {r.left, r.top, r.right, r.bottom}, format, colour);
}

// Unlike DrawLayoutText this does not test the index, so `rect` must be one of the layout's
// rectangles.
Display::PlacedText Interface::LayoutText(std::string_view text, RectId rect,
                                          std::uint32_t colour) const {
    const LayoutRect& r = layout_.rects[static_cast<std::size_t>(rect)];
    return {text, {r.left, r.top, r.right, r.bottom}, colour};
}

void Interface::SetShownPicture(const Picture& picture) {
    gpu::Device& device = display_.device();
    // A picture of the same size is copied into the existing texture, which saves making a new one
    // each time the shown picture changes.
    if (shownTexture_ && shownTexture_->width() == picture.width &&
        shownTexture_->height() == picture.height) {
        device.UpdateTexture(*shownTexture_, picture);
        return;
    }
    device.Release(std::move(shownTexture_));
    // If the device makes no texture, the pointer is null and DrawShownPicture draws nothing until
    // a later picture succeeds.
    shownTexture_ = device.CreateTexture(picture);
}

void Interface::DrawShownPicture(const LayoutRect& rect) {
    if (shownTexture_) {
        display_.DrawRectangle(shownTexture_.get(), {rect.left, rect.top, rect.right, rect.bottom},
                               0xFFFFFFFF);
    }
}

void Interface::DrawSideLabel(int side) {
    if (side < 0 || side >= SideCount) {
        return;
    }
    const LayoutRect& cell = layout_.rects[static_cast<std::size_t>(RectId::SideMapCell + side)];
    // The frame grows with the cell but is at least 2 pixels thick: a cell 60 high gets 60 / 12 =
    // 5, one 20 high would get 1 and is raised to 2.
    DrawFrame(display_.device(), cell, std::max(2, (cell.bottom - cell.top) / 12), markColour);
    // The name goes under the map, in the fifth of the panel the map leaves free.
    const LayoutRect& panel = layout_.rects[static_cast<std::size_t>(RectId::InfoPanel)];
    const LayoutRect& lowest =
        layout_.rects[static_cast<std::size_t>(RectId::SideMapCell + SideBottom)];
    display_.DrawText(display_.smallFont(), SideName(static_cast<PuzzleSide>(side)),
                      {panel.left, lowest.bottom, panel.right, panel.bottom},
                      TextCenter | TextVCenter | TextSingleLine, display_.skin().textColour);
}

std::uint32_t Interface::ItemColour(bool selected) const {
    return selected ? display_.skin().highlightColour : display_.skin().textColour;
}

// Only the blending is switched off. The texture, alpha operation and stream stay as the pass left
// them, so later drawing has to set what it needs.
void Interface::EndInterfacePass() {
    display_.device().SetAlphaBlendEnable(false);
}

} // namespace kradin
