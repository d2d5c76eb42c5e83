/*
 * Lays out the emblem's three visible faces as pairs of edge vectors, with y pointing down, and
 * hands their tiles to the callback.
 */
#include "assets/cube_tiles.h"

#include <cmath>
#include <iterator>

namespace kradin::assets {

void ForEachCubeTile(
    double size,
    const std::function<void(std::size_t face, const CubeFace& axes, int i, int j)>& tile) {
    const double across = size * std::cos(std::acos(-1.0) / 6.0);
    const CubeFace faces[] = {
        {{-across, -0.5 * size}, {across, -0.5 * size}},
        {{-across, -0.5 * size}, {0.0, size}},
        {{across, -0.5 * size}, {0.0, size}},
    };
    for (std::size_t face = 0; face < std::size(faces); ++face) {
        for (int i = 0; i < 3; ++i) {
            for (int j = 0; j < 3; ++j) {
                if (face == 2 && i == 1 && j == 2) {
                    continue; // the space
                }
                // The axes live in a local array, so the callback must copy them to keep them.
                tile(face, faces[face], i, j);
            }
        }
    }
}

} // namespace kradin::assets
