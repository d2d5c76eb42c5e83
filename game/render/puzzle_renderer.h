#pragma once

#include "game/puzzle/box_shell.h"
#include "game/puzzle/geometry.h"
#include "game/puzzle/view_orientation.h"
#include "game/render/box_marks.h"
#include "game/render/box_vertices.h"
#include "game/render/display.h"
#include "game/render/square_order.h"
#include "platform/font/font.h"
#include "platform/gpu/device.h"
#include "platform/i18n/translation.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace kradin {

inline constexpr const char* cannotCreatePuzzleTexture = N_("Error: Cannot create puzzle texture!");
inline constexpr const char* cannotCreateHintBuffer =
    N_("Error: Failed to create puzzle hint vertex buffer!");
inline constexpr const char* cannotCreatePuzzleBuffer =
    N_("Error: Failed to create puzzle vertex buffer!");
inline constexpr const char* lockVertexBufferMessage =
    N_("Error: Failed to lock puzzle vertex buffer!");

// A block drawn away from its place by an offset in the box's coordinates: a slide on its way.
struct MovingBlock {
    std::int32_t block = -1;
    Vec3 offset;
};

// The loaded puzzle to draw: the box's squares and the space's pulse, and on the GPU the six side
// pictures as textures, a vertex buffer per side kept equal to the squares' arrays, and the hint
// box's buffer; and the drawing of the box from them. One is made whole for each puzzle before it
// replaces the one in use.
class PuzzleRenderer {
public:
    // The six side pictures, as stored in a puzzle file in side order, as textures; refused when
    // one cannot be decoded or made a texture.
    Outcome<> CreateTextures(gpu::Device& device,
                             const std::array<std::vector<std::uint8_t>, SideCount>& sidePictures);
    // Replaces one side's texture by a decoded picture; false, with the old one kept, when the
    // picture cannot be made a texture.
    bool SetSidePicture(gpu::Device& device, int side, const Picture& picture);
    // The squares of the solved box, the hint box's buffer, filled, and empty side buffers and
    // index lists of the box's size; the space's pulse goes on from `pulse`.
    Outcome<> CreateBuffers(gpu::Device& device, const BoxShell& solvedShell,
                            const PuzzleGeometry& geometry, SpacePulse pulse = {});

    // Puts the blocks' squares where the shell holds the blocks, copies them all to the side
    // buffers and orders them (at the start of play); refused with lockVertexBufferMessage when a
    // buffer cannot take them.
    Outcome<> UploadPosition(const BoxShell& shell, const PuzzleGeometry& geometry);
    // Shows the slides the model has made, in the order it made them: each moved block's squares
    // and the space's change places, in the buffers and in the order. A failure only shows next
    // frame.
    void ShowSlides(std::int32_t spaceBlock, std::span<const BlockMove> moves);
    // One step of the space's pulse, on its squares.
    void PulseSpace(std::int32_t spaceBlock);

    const BoxVertices& vertices() const { return vertices_; }
    // The order the squares are drawn in, once play has started.
    const std::optional<SquareOrder>& order() const { return order_; }
    SpacePulse pulse() const { return pulse_; }

    // The box seen as `view` shows it, in the skin's box viewport: the squares of every block
    // but the space that face the eye, the sides' own layers first, the moving blocks where they
    // are on their way, then, when shown, the space translucent with its pulsing alpha. In a
    // part of a frame (Display::part) only the squares that reach into the part are sent, in the
    // same order, so that the part's pixels come out as the whole frame's.
    void DrawBox(Display& display, const BoxView& view, std::int32_t spaceBlock, bool showSpace,
                 std::span<const MovingBlock> moving = {});
    // The same in the device's current viewport and projection.
    void DrawBoxInViewport(gpu::Device& device, const BoxView& view, std::int32_t spaceBlock,
                           bool showSpace, std::span<const MovingBlock> moving = {});
    // The solved box with the six whole pictures, turned as the player has turned the puzzle.
    void DrawHintBox(Display& display, const BoxView& view);

    // Over the box the frame has drawn: a bright outline round the space on each side that
    // shows it to the eye, and on the facing side an arrow on each block beside it that a
    // movement key moves, pointing as that key does.
    void DrawSpaceMarker(Display& display, const BoxView& view, const BoxShell& shell,
                         const PuzzleGeometry& geometry, bool moveSpace);
    // On each tile of the facing side the number of the cell it belongs in, on a backing that
    // is green when the tile is there; none where a cell is too small to carry its number.
    void DrawTileNumbers(Display& display, const BoxView& view, const BoxShell& shell,
                         const PuzzleGeometry& geometry);

    // Everything on the GPU is released through the device that made it, so that the device
    // forgets what it held as current. The shutdown releases the textures, then the hint buffer,
    // and the side buffers last; Release frees them all, before the renderer is replaced.
    void Release(gpu::Device& device);
    void ReleaseTextures(gpu::Device& device);
    void ReleaseHintBuffer(gpu::Device& device);
    void ReleaseSideBuffers(gpu::Device& device);

private:
    // Copies one block's squares, and the slots of the position it stands at, to the buffers.
    void UploadSquare(std::int32_t block, std::int32_t position);
    // A square's extent on the screen, in back-buffer pixels.
    struct ScreenBounds {
        float left = 0.0f;
        float top = 0.0f;
        float right = 0.0f;
        float bottom = 0.0f;
        bool Meets(const gpu::Viewport& part) const;
    };
    // The squares reaching into `part`, if any: sent only they, else every one.
    void DrawSquares(gpu::Device& device, const BoxView& view, std::int32_t spaceBlock,
                     bool showSpace, std::span<const MovingBlock> moving,
                     const gpu::Viewport* part);
    // Every block's square of every side through world x view x projection in the box viewport,
    // unless they were found for these already.
    void FindSquareBounds(const Matrix& worldViewProjection, const gpu::Viewport& box);
    // Draws a run of the current side's slots, leaving out the given ones, in rising order.
    static void DrawRun(gpu::Device& device, SlotRun run, std::span<const std::int32_t> leftOut);
    // The same for the slots whose squares reach into `part`, listed from `first` on in the
    // side's part index list; moves `first` past them.
    void DrawRunInPart(gpu::Device& device, int side, SlotRun run,
                       std::span<const std::int32_t> leftOut, const gpu::Viewport& part,
                       std::size_t& first);
    void DrawMovingBlock(gpu::Device& device, const Matrix& world, const MovingBlock& moving);

    std::array<std::unique_ptr<gpu::Texture>, SideCount> sideTextures_;
    std::array<std::unique_ptr<gpu::VertexBuffer>, SideCount> sideVertexBuffers_;
    std::array<std::unique_ptr<gpu::IndexBuffer>, SideCount> sideIndexBuffers_;
    // Each side's slots of a part of a frame, listed again from its order.
    std::array<std::unique_ptr<gpu::IndexBuffer>, SideCount> partIndexBuffers_;
    // Each side's squares' bounds by block, valid for boundsTransform_ in boundsBox_ until the
    // squares move.
    std::array<std::vector<ScreenBounds>, SideCount> squareBounds_;
    Matrix boundsTransform_;
    gpu::Viewport boundsBox_{};
    bool boundsFound_ = false;
    BoxVertices vertices_;
    SpacePulse pulse_;
    std::optional<SquareOrder> order_;
    std::unique_ptr<gpu::VertexBuffer> hintVertexBuffer_;
    std::int32_t blockCount_ = 0;
    // The frame's blocks on their way, and the slots of a side left out of its runs (theirs and
    // the space's), kept to spare allocations each frame.
    std::vector<MovingBlock> onTheirWay_;
    std::vector<std::int32_t> leftOut_;
    // The frame's marks over the box, kept for the same reason.
    std::vector<MarkVertex> marks_;
    std::vector<TileNumber> tileNumbers_;
    std::vector<std::string> numberTexts_;
    std::vector<Display::PlacedText> placedNumbers_;
};

} // namespace kradin
