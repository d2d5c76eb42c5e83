#pragma once

#include "platform/gpu/device.h"

#include <cstdint>
#include <filesystem>

namespace kradin {

// A rectangle as fractions of the window: x and w of its width, y and h of its height.
struct SkinRect {
    float x;
    float y;
    float w;
    float h;
};

// The look of the game screens, the exact 144-byte image of skin.cfg.
struct SkinParameters {
    std::int32_t smallFontHeight;
    std::int32_t largeFontHeight;
    float reserved;
    float textRed;
    float textGreen;
    float textBlue;
    float highlightRed;
    float highlightGreen;
    float highlightBlue;
    float aspect;
    SkinRect boxViewport;
    SkinRect statusPanel;
    SkinRect infoPanel;
    SkinRect menuPanel;
    SkinRect captionBar;
    SkinRect titleBar;
    float buttonMarginX;
    float buttonMarginY;
};

inline constexpr const char* skinFileName = "skin.cfg";

// The skin as the game uses it: the parameters with the font heights and aspect filled in for
// the window, and the values derived from them.
struct Skin {
    SkinParameters parameters;
    std::uint32_t textColour;
    std::uint32_t highlightColour;
    gpu::Viewport boxViewport;
    gpu::Viewport fullViewport;
};

// The built-in skin, with the three fields computed at start left zero.
SkinParameters DefaultSkinParameters();

// A colour component 0..1 as a byte: 255 from 1 up, 0 from 0 down, rounded between.
int Level(float component);

// Reads skin.cfg from `folder`, or writes the built-in skin there when it is missing, and
// derives the values for a window of width x height. A file shorter than 144 bytes leaves the
// rest zero. A value that would break drawing (not a number, infinite, a negative size) takes
// the built-in value of its field instead.
Skin LoadSkin(const std::filesystem::path& folder, int width, int height);

// The derived values for parameters as read, without touching any file.
Skin DeriveSkin(const SkinParameters& parameters, int width, int height);

} // namespace kradin
