#pragma once

#include "platform/image/image.h"

#include <array>
#include <string>

namespace kradin {

// The sizes a desktop asks a window's icon in.
inline constexpr std::array<int, 3> appIconSizes = {16, 32, 48};

// The icon of the game, the editor and the tool: a picture cut into sliding tiles with one tile
// missing, on a transparent ground, `size` pixels square.
Picture AppIcon(int size);

// The same icon as an SVG document, drawn as AppIcon(256) is, for desktops that scale it.
std::string ScalableAppIcon();

} // namespace kradin
