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

// The icon of a puzzle file: a sheet with its top right corner folded, carrying the programs'
// icon, `size` pixels square.
Picture PuzzleFileIcon(int size);

// The puzzle file's icon as an SVG document, drawn as PuzzleFileIcon(256) is.
std::string ScalablePuzzleFileIcon();

} // namespace kradin
