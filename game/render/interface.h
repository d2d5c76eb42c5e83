#pragma once

#include "game/render/display.h"
#include "game/render/layout.h"
#include "platform/gpu/device.h"
#include "platform/image/image.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

namespace kradin {

class Font;

inline constexpr const char* skinPictureFileName = "skin.png";
inline constexpr const char* logoPictureFileName = "logo.png";

// The skin and logo pictures as the interface shows them, or why one could not be read.
struct InterfacePictures {
    PictureResult skin;
    PictureResult logo;
};

// Reads skin.png and logo.png from `gameFolder`, colour key applied. It needs no display, so the
// pictures can be read while the window and the device are being made.
InterfacePictures LoadInterfacePictures(const std::filesystem::path& gameFolder);

// The two-dimensional interface every screen draws over the grid and the box: the skin and logo
// pictures, the quads of the layout in one vertex buffer, and the texts in the layout's
// rectangles.
class Interface {
public:
    // Makes the skin and logo textures (a picture that could not be loaded is reported in a
    // message box and its quads draw without it), computes the layout for the display's window
    // and fills the interface vertex buffer.
    static std::unique_ptr<Interface> Build(Display& display, const InterfacePictures& pictures);

    const ScreenLayout& layout() const { return layout_; }
    // Computes the layout again for the display's window, after it took a new size, and puts
    // its quads into the vertex buffer.
    void Relayout();

    // Skin picture, interface vertices, blending by the skin's alpha.
    void BeginInterfacePass();
    void DrawSkinQuad(QuadId quad);
    // Quads of the skin in one draw, over everything drawn so far, in the pass's blending; for
    // quads that do not overlap one another, which may then be drawn in any order.
    void DrawSkinQuads(std::span<const QuadId> quads);
    // The skin's picture of a quad stretched over another rectangle (a menu's bar on a row the
    // layout does not hold).
    void DrawSkinQuadIn(QuadId quad, const LayoutRect& rect);
    // The logo picture in its quad; quads drawn after it in the same pass would show the logo.
    void DrawLogo();
    void DrawLayoutText(Font& font, std::string_view text, RectId rect, unsigned format,
                        std::uint32_t colour);
    // A text placed in a rectangle of the layout, to be drawn with others in one draw.
    Display::PlacedText LayoutText(std::string_view text, RectId rect, std::uint32_t colour) const;
    // A picture a screen shows beside the skin's (the puzzle list's preview of a puzzle): set
    // replaces the one before, draw puts it into a rectangle of the window as it is.
    void SetShownPicture(const Picture& picture);
    void DrawShownPicture(const LayoutRect& rect);
    // The side map's mark of the side facing the player, a yellow frame round its cell, and the
    // side's name under the map; over everything, outside the pass.
    void DrawSideLabel(int side);
    // The text colour of an item: the highlight colour when selected.
    std::uint32_t ItemColour(bool selected) const;
    void EndInterfacePass();

private:
    explicit Interface(Display& display) : display_(display) {}

    Display& display_;
    ScreenLayout layout_;
    std::unique_ptr<gpu::Texture> skinTexture_;
    std::unique_ptr<gpu::Texture> logoTexture_;
    std::unique_ptr<gpu::Texture> shownTexture_;
    std::unique_ptr<gpu::VertexBuffer> vertexBuffer_;
    std::vector<InterfaceVertex> batch_;
};

} // namespace kradin
