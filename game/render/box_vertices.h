#pragma once

#include "game/puzzle/box_shell.h"
#include "game/puzzle/geometry.h"

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace kradin {

// A vertex of the box: position, colour (ARGB) and texture coordinates into one side picture.
struct PuzzleVertex {
    float x;
    float y;
    float z;
    std::uint32_t colour;
    float u;
    float v;
};
static_assert(sizeof(PuzzleVertex) == 24);

inline constexpr int squareVertices = 6;
inline constexpr std::uint32_t opaqueWhite = 0xFFFFFFFF;
// The space's colour right after a slide.
inline constexpr std::uint32_t slidSpaceColour = 0xBFFFFFFF;

// The space's alpha in hundredths and which way it is going; it runs on from game to game.
struct SpacePulse {
    int value = 100;
    bool rising = false;

    // One step: the alpha runs from 1 to 0 and back over 200 frames.
    void Step();
    // White with the pulse's alpha.
    std::uint32_t Colour() const;
};

// The box's squares to draw: for every side picture, an array holding each block's square that
// faces that side (block b's square is vertices 6b..6b+5), and the hint box showing the six
// whole pictures. A slide exchanges two blocks' squares; nothing is ever rebuilt during play.
class BoxVertices {
public:
    // Every block at its home cube with the tiles of its home sides, and the hint box.
    void Build(const BoxShell& solvedShell, const PuzzleGeometry& geometry);
    // Puts block stateVector[k] where home position k's square is, for every k; the arrays must
    // hold the home layout (just built).
    void Arrange(std::span<const std::int32_t> stateVector);
    // The moved block takes the space's place and the space the moved block's; the space shows
    // translucent.
    void ApplySlide(std::int32_t spaceBlock, std::int32_t movedBlock);
    // Every square of the block in one colour.
    void SetSquareColour(std::int32_t block, std::uint32_t colour);

    std::int32_t blockCount() const { return blockCount_; }
    const std::vector<PuzzleVertex>& side(int side) const { return sides_[side]; }
    const std::array<PuzzleVertex, 6 * squareVertices>& hintBox() const { return hint_; }

private:
    std::array<std::vector<PuzzleVertex>, SideCount> sides_;
    std::array<PuzzleVertex, 6 * squareVertices> hint_{};
    std::int32_t blockCount_ = 0;
};

} // namespace kradin
