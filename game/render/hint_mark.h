#pragma once

#include "game/puzzle/box_shell.h"
#include "game/puzzle/geometry.h"
#include "game/puzzle/view_orientation.h"

#include <cstdint>
#include <vector>

namespace kradin {

class Display;

// A vertex of the hint's mark: a position in the box's coordinates and a colour.
struct HintMarkVertex {
    float x;
    float y;
    float z;
    std::uint32_t colour;
};
static_assert(sizeof(HintMarkVertex) == 16);

inline constexpr std::uint32_t hintMarkColour = 0xFFFFD800;

// The mark of a hint, as triangles lying just outside the side's picture: an outline round the
// block that the slide of the space on `side` moves, and an arrow on it pointing to the cell it
// moves to. None when the space is not on that side or cannot go that way.
std::vector<HintMarkVertex> HintMarkTriangles(const BoxShell& shell, const PuzzleGeometry& geometry,
                                              int side, SlideDirection direction);

// The hint shown on the box: its mark, made once when the hint is shown, drawn over the box drawn
// last in every frame, turned and zoomed as `view` shows the box, in the skin's box viewport; the
// box hides what of it lies behind.
class HintMark {
public:
    void Show(const BoxShell& shell, const PuzzleGeometry& geometry, int side,
              SlideDirection direction) {
        triangles_ = HintMarkTriangles(shell, geometry, side, direction);
    }
    void Clear() { triangles_.clear(); }
    void Draw(Display& display, const BoxView& view) const;

private:
    std::vector<HintMarkVertex> triangles_;
};

} // namespace kradin
