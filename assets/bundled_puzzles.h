#pragma once

#include "assets/themes.h"

#include <array>

namespace kradin::assets {

// A puzzle that comes with the game: its file, the texts the player sees, its box and picture
// sizes, and the theme that paints its six sides.
struct BundledPuzzle {
    const char* fileName;    // in Puzzles/; the catalogue lists files by name, so smallest first
    const char* name;        // at most 16 characters
    const char* description; // at most 64 characters
    int width, height, depth;
    int resolutionWidth, resolutionHeight, resolutionDepth;
    ThemePainter paint;
};

extern const std::array<BundledPuzzle, 8> bundledPuzzles;

} // namespace kradin::assets
