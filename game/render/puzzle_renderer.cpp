/*
 * Draws the puzzle box, its hint box and the marks and numbers over it. CreateBuffers builds the
 * squares and empties the drawing order, and UploadPosition must then fill both from a position
 * before DrawSquares draws anything. After that ShowSlides and PulseSpace change single squares,
 * in memory first and then in the buffers. Vertices lie in block order and stay there, while each
 * side's indices lie in the slot order that order_ keeps, so a slide rewrites a few indices and no
 * whole buffer. When only a part of the window is redrawn, cached screen bounds decide which
 * squares are sent.
 */
#include "game/render/puzzle_renderer.h"

#include "formats/puzzle_file.h"
#include "game/render/display.h"
#include "platform/image/image.h"
#include "platform/image/parallel_jobs.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <optional>
#include <utility>

namespace kradin {

namespace {

constexpr std::uint32_t puzzleVertexFormat = gpu::Xyz | gpu::Diffuse | gpu::Tex1;
// Block b's square starts at byte b * squareBytes in each side's vertex buffer, wherever the block
// stands in the box.
constexpr std::size_t squareBytes = sizeof(PuzzleVertex) * squareVertices;

bool CopyVertices(gpu::VertexBuffer* buffer, const PuzzleVertex* vertices, std::size_t offset,
                  std::size_t bytes) {
    // Offset and length are in bytes. A missing buffer or a range past its end is refused before
    // anything is written, and only the changed range is uploaded.
    if (buffer == nullptr || offset + bytes > buffer->data().size()) {
        return false;
    }
    std::memcpy(buffer->data().data() + offset, reinterpret_cast<const std::byte*>(vertices),
                bytes);
    return buffer->Upload(offset, bytes);
}

bool CopyIndices(gpu::IndexBuffer* buffer, const std::vector<std::uint16_t>& indices,
                 std::size_t first, std::size_t count) {
    // The list and the buffer have the same layout, so `first` is the place in both, and both
    // lengths are checked against it.
    if (buffer == nullptr || first + count > buffer->data().size() ||
        first + count > indices.size()) {
        return false;
    }
    std::copy_n(indices.begin() + static_cast<std::ptrdiff_t>(first), count,
                buffer->data().begin() + static_cast<std::ptrdiff_t>(first));
    return buffer->Upload(first, count);
}

// The tile numbers: white on green for a tile in its own cell, else yellow on black.
constexpr std::uint32_t numberBacking = 0xB0000000;
constexpr std::uint32_t numberBackingAtHome = 0xC0187A2C;
constexpr std::uint32_t numberColour = 0xFFFFE040;
constexpr std::uint32_t numberColourAtHome = 0xFFFFFFFF;
// An arrow needs this many pixels of cell to be told apart.
constexpr float smallestArrowCell = 8.0f;

// The bounds, the space marks and the tile numbers are all projected with this product of the
// matrices the box is drawn with, so that they land on the drawn squares.
Matrix BoxWorldViewProjection(const Display& display, const BoxView& view) {
    return MatrixMultiply(WorldViewMatrix(view), display.projection());
}

// Tells the device the box's turn and the camera of the frame.
void SetBoxTransforms(gpu::Device& device, const BoxView& view) {
    device.SetTransform(gpu::TransformKind::World, view.world);
    device.SetTransform(gpu::TransformKind::View, CameraMatrix(view));
}

} // namespace

Outcome<> PuzzleRenderer::CreateTextures(
    gpu::Device& device, const std::array<std::vector<std::uint8_t>, SideCount>& sidePictures) {
    // The pictures decode over the cores, this thread among them while it waits; it alone may
    // touch the device, and makes each texture as soon as its picture is ready.
    std::array<std::optional<PictureResult>, SideCount> pictures;
    // Each job writes only its own element, so no lock is needed. The array is declared before the
    // jobs and so is destroyed after them.
    ParallelJobs decoding(SideCount, [&](std::size_t side) {
        pictures[side].emplace(DecodePictureAtMost(sidePictures[side], maxSidePicturePixels));
    });
    for (std::size_t side = 0; side < SideCount; ++side) {
        decoding.Wait(side);
        const PictureResult& picture = *pictures[side];
        // The first side that fails ends the work; the sides before it already have their new
        // textures.
        if (!picture || !SetSidePicture(device, static_cast<int>(side), *picture)) {
            return Failure{Fault::Unavailable, cannotCreatePuzzleTexture};
        }
        // Frees the decoded pixels as soon as the texture has them, so that the pictures do not
        // pile up until the last side is done.
        pictures[side].reset();
    }
    return Done{};
}

bool PuzzleRenderer::SetSidePicture(gpu::Device& device, int side, const Picture& picture) {
    // The new texture is made before the old one is given up, so a failure leaves the side with
    // the picture it had.
    std::unique_ptr<gpu::Texture> texture = device.CreateTexture(picture);
    if (!texture) {
        return false;
    }
    device.Release(
        std::exchange(sideTextures_[static_cast<std::size_t>(side)], std::move(texture)));
    return true;
}

Outcome<> PuzzleRenderer::CreateBuffers(gpu::Device& device, const BoxShell& solvedShell,
                                        const PuzzleGeometry& geometry, SpacePulse pulse) {
    ReleaseHintBuffer(device);
    ReleaseSideBuffers(device);
    // Everything below reads from vertices_: the hint box, the number of blocks and, later, the
    // squares that UploadPosition copies.
    vertices_.Build(solvedShell, geometry);
    pulse_ = pulse;
    const auto& hint = vertices_.hintBox();
    hintVertexBuffer_ = device.CreateVertexBuffer(puzzleVertexFormat, hint.size());
    if (!CopyVertices(hintVertexBuffer_.get(), hint.data(), 0, sizeof hint)) {
        return Failure{Fault::Unavailable, cannotCreateHintBuffer};
    }
    blockCount_ = vertices_.blockCount();
    // The old order belongs to the old blocks. Without one DrawSquares draws nothing, so the still
    // unfilled buffers are not shown before UploadPosition has run.
    order_.reset();
    boundsFound_ = false;
    // One count serves all three buffers of a side, as an index list holds one index for each
    // vertex.
    const auto vertexCount = static_cast<std::size_t>(blockCount_) * squareVertices;
    for (int side = 0; side < SideCount; ++side) {
        auto& vertices = sideVertexBuffers_[static_cast<std::size_t>(side)];
        auto& indices = sideIndexBuffers_[static_cast<std::size_t>(side)];
        auto& partIndices = partIndexBuffers_[static_cast<std::size_t>(side)];
        vertices = device.CreateVertexBuffer(puzzleVertexFormat, vertexCount);
        // Each buffer is asked for only when the one before it was made, so testing the last one
        // covers all three.
        indices = vertices ? device.CreateIndexBuffer(vertexCount) : nullptr;
        partIndices = indices ? device.CreateIndexBuffer(vertexCount) : nullptr;
        if (!partIndices) {
            return Failure{Fault::Unavailable, cannotCreatePuzzleBuffer};
        }
    }
    return Done{};
}

Outcome<> PuzzleRenderer::UploadPosition(const BoxShell& shell, const PuzzleGeometry& geometry) {
    const Failure<> notCopied{Fault::Unavailable, lockVertexBufferMessage};
    // The buffers were sized for blockCount_ blocks, so a position of another size is refused
    // before anything changes.
    if (shell.blockCount() != blockCount_ || geometry.blockCount() != blockCount_) {
        return notCopied;
    }
    std::vector<std::int32_t> stateVector;
    shell.Serialize(stateVector);
    // The serialized state feeds both the squares' vertices and the drawing order, which keeps the
    // two in agreement.
    vertices_.Arrange(stateVector);
    order_.emplace(geometry, stateVector);
    boundsFound_ = false;
    bool copied = true;
    for (int side = 0; side < SideCount; ++side) {
        const auto& vertices = vertices_.side(side);
        // With &= the copy still runs after an earlier one failed, so all sides are tried and one
        // result tells whether every copy worked.
        copied &= CopyVertices(sideVertexBuffers_[static_cast<std::size_t>(side)].get(),
                               vertices.data(), 0, vertices.size() * sizeof(PuzzleVertex));
        const auto& indices = order_->indices(side);
        copied &= CopyIndices(sideIndexBuffers_[static_cast<std::size_t>(side)].get(), indices, 0,
                              indices.size());
    }
    if (!copied) {
        // Some buffers may now hold the new position and others the old; dropping the order keeps
        // DrawSquares from drawing the mixture.
        order_.reset();
        return notCopied;
    }
    return Done{};
}

void PuzzleRenderer::ShowSlides(std::int32_t spaceBlock, std::span<const BlockMove> moves) {
    // A slide moves squares, so bounds found earlier no longer hold; an empty list of moves leaves
    // them valid.
    boundsFound_ = boundsFound_ && moves.empty();
    for (const BlockMove& move : moves) {
        // The vertices must change first, since UploadSquare copies from them. If block 7 slides
        // from position 12 to 13, the space's square goes to 12 and block 7's to 13.
        vertices_.ApplySlide(spaceBlock, move.block);
        UploadSquare(spaceBlock, move.from);
        UploadSquare(move.block, move.to);
    }
}

void PuzzleRenderer::PulseSpace(std::int32_t spaceBlock) {
    pulse_.Step();
    vertices_.SetSquareColour(spaceBlock, pulse_.Colour());
    // PositionOf is asked only when there is an order and the block is in range. Otherwise -1 lets
    // UploadSquare send the new colour without touching the order. The square does not move, so
    // the bounds stay valid.
    const bool placed = order_ && spaceBlock >= 0 && spaceBlock < blockCount_;
    UploadSquare(spaceBlock, placed ? order_->PositionOf(spaceBlock) : -1);
}

void PuzzleRenderer::UploadSquare(std::int32_t block, std::int32_t position) {
    if (block < 0 || block >= vertices_.blockCount()) {
        return;
    }
    for (int side = 0; side < SideCount; ++side) {
        // The square's place depends on the block number alone, so the same offset serves before
        // and after a slide.
        const PuzzleVertex* square = &vertices_.side(side)[block * squareVertices];
        CopyVertices(sideVertexBuffers_[static_cast<std::size_t>(side)].get(), square,
                     static_cast<std::size_t>(block) * squareBytes, squareBytes);
    }
    // A position of -1 leaves the order as it is.
    if (!order_ || vertices_.blockCount() != blockCount_ || position < 0 ||
        position >= blockCount_ || !order_->Place(block, position)) {
        return;
    }
    // Once the block is placed, its slot may differ from side to side, so each side's slot is
    // looked up and just that square's indices are sent.
    for (int side = 0; side < SideCount; ++side) {
        const auto first =
            static_cast<std::size_t>(order_->SlotOfBlock(side, block)) * squareVertices;
        CopyIndices(sideIndexBuffers_[static_cast<std::size_t>(side)].get(), order_->indices(side),
                    first, squareVertices);
    }
}

// Draws the run in pieces between the slots left out, which must be in rising order. For slots 10
// to 19 without 12 and 15 it draws 10 and 11, then 13 and 14, then 16 to 19: 4, 4 and 8 triangles.
// Slots outside the run, and a slot listed twice, change nothing, as they fail the range test.
void PuzzleRenderer::DrawRun(gpu::Device& device, SlotRun run,
                             std::span<const std::int32_t> leftOut) {
    std::int32_t first = run.first;
    for (const std::int32_t slot : leftOut) {
        if (slot >= first && slot < run.end) {
            device.DrawIndexedPrimitive(gpu::PrimitiveType::TriangleList, first * squareVertices,
                                        2 * (slot - first));
            first = slot + 1;
        }
    }
    device.DrawIndexedPrimitive(gpu::PrimitiveType::TriangleList, first * squareVertices,
                                2 * (run.end - first));
}

void PuzzleRenderer::DrawMovingBlock(gpu::Device& device, const Matrix& world,
                                     const MovingBlock& moving) {
    // The shift is applied before the world matrix, so the offset is along the box's own axes and
    // turns with the box.
    device.SetTransform(gpu::TransformKind::World,
                        MatrixMultiply(MatrixTranslation(moving.offset), world));
    for (int side = 0; side < SideCount; ++side) {
        device.SetTexture(sideTextures_[static_cast<std::size_t>(side)].get());
        device.SetStreamSource(sideVertexBuffers_[static_cast<std::size_t>(side)].get());
        // Drawn straight from the vertex buffer, where the block number gives the start; no index
        // list is needed for a single square.
        device.DrawPrimitive(gpu::PrimitiveType::TriangleList, squareVertices * moving.block, 2);
    }
    // Put back because DrawSquares sets the world matrix once for everything it draws after this.
    device.SetTransform(gpu::TransformKind::World, world);
}

void PuzzleRenderer::DrawBox(Display& display, const BoxView& view, std::int32_t spaceBlock,
                             bool showSpace, std::span<const MovingBlock> moving) {
    gpu::Device& device = display.device();
    const gpu::Viewport& box = display.skin().boxViewport;
    device.SetViewport(box);
    const std::optional<gpu::Viewport>& part = display.part();
    if (part && order_) {
        // Must come before DrawSquares, whose partial drawing compares these bounds with the part.
        // Drawing the whole box does not read them, so they are not brought up to date then.
        FindSquareBounds(BoxWorldViewProjection(display, view), box);
    }
    DrawSquares(device, view, spaceBlock, showSpace, moving, part ? &*part : nullptr);
    device.SetViewport(display.skin().fullViewport);
}

// The caller's viewport stays as it is, and the box is drawn whole, without screen bounds.
void PuzzleRenderer::DrawBoxInViewport(gpu::Device& device, const BoxView& view,
                                       std::int32_t spaceBlock, bool showSpace,
                                       std::span<const MovingBlock> moving) {
    DrawSquares(device, view, spaceBlock, showSpace, moving, nullptr);
}

bool PuzzleRenderer::ScreenBounds::Meets(const gpu::Viewport& part) const {
    // A pixel's worth round the square, for the pixels whose centres its edges just take in.
    return left - 1.0f < static_cast<float>(part.x + part.width) &&
           right + 1.0f > static_cast<float>(part.x) &&
           top - 1.0f < static_cast<float>(part.y + part.height) &&
           bottom + 1.0f > static_cast<float>(part.y);
}

void PuzzleRenderer::FindSquareBounds(const Matrix& worldViewProjection, const gpu::Viewport& box) {
    // The bounds hold for one matrix, one viewport and one arrangement of squares. Comparing the
    // matrix by bytes can at worst cause a needless new calculation, as when 0.0 becomes -0.0.
    if (boundsFound_ && boundsBox_ == box &&
        std::memcmp(&boundsTransform_, &worldViewProjection, sizeof(Matrix)) == 0) {
        return;
    }
    constexpr float everywhere = 1e30f;
    const auto& m = worldViewProjection.m;
    const auto x0 = static_cast<float>(box.x);
    const auto y0 = static_cast<float>(box.y);
    const auto halfWidth = static_cast<float>(box.width) / 2.0f;
    const auto halfHeight = static_cast<float>(box.height) / 2.0f;
    for (int side = 0; side < SideCount; ++side) {
        const std::vector<PuzzleVertex>& vertices = vertices_.side(side);
        auto& bounds = squareBounds_[static_cast<std::size_t>(side)];
        // Starting with the edges turned inside out lets the first corner set all four of them
        // through min and max.
        bounds.assign(vertices.size() / squareVertices,
                      {everywhere, everywhere, -everywhere, -everywhere});
        for (std::size_t v = 0; v < vertices.size(); ++v) {
            const PuzzleVertex& p = vertices[v];
            ScreenBounds& square = bounds[v / squareVertices];
            // Points are row vectors, so w comes from the matrix's last column; x and y below are
            // divided by it to give the perspective.
            const float w = p.x * m[0][3] + p.y * m[1][3] + p.z * m[2][3] + m[3][3];
            if (w <= 0.0f) {
                // Behind the eye: the clipping decides, so the square is sent wherever it is.
                square = {-everywhere, -everywhere, everywhere, everywhere};
                continue;
            }
            const float x = (p.x * m[0][0] + p.y * m[1][0] + p.z * m[2][0] + m[3][0]) / w;
            const float y = (p.x * m[0][1] + p.y * m[1][1] + p.z * m[2][1] + m[3][1]) / w;
            // Maps -1..1 to the box's pixels, with y turned over: in a box from 50, 300 high, y =
            // 0.5 gives 50 + 0.5 * 150 = 125.
            const float screenX = x0 + (x + 1.0f) * halfWidth;
            const float screenY = y0 + (1.0f - y) * halfHeight;
            square.left = std::min(square.left, screenX);
            square.right = std::max(square.right, screenX);
            square.top = std::min(square.top, screenY);
            square.bottom = std::max(square.bottom, screenY);
        }
    }
    boundsTransform_ = worldViewProjection;
    boundsBox_ = box;
    boundsFound_ = true;
}

// Appends the run's squares that meet the part to the side's own short index list and draws just
// those. `first` is where the list is filled to; it comes from the caller and moves on after a
// draw, so that the next pass writes behind the indices already drawn from.
void PuzzleRenderer::DrawRunInPart(gpu::Device& device, int side, SlotRun run,
                                   std::span<const std::int32_t> leftOut, const gpu::Viewport& part,
                                   std::size_t& first) {
    gpu::IndexBuffer* list = partIndexBuffers_[static_cast<std::size_t>(side)].get();
    const auto& bounds = squareBounds_[static_cast<std::size_t>(side)];
    const std::vector<std::uint16_t>& indices = order_->indices(side);
    if (list == nullptr) {
        return;
    }
    const std::span<std::uint16_t> listed = list->data();
    std::size_t end = first;
    for (std::int32_t slot = run.first; slot < run.end; ++slot) {
        const std::size_t at = static_cast<std::size_t>(slot) * squareVertices;
        // Vertices lie in block order, so any index of a square tells its block: with six vertices
        // a square, index 44 belongs to block 7.
        const std::size_t block = indices[at] / squareVertices;
        // A block without bounds is kept rather than dropped. The search needs leftOut sorted, and
        // the last test keeps the list within its buffer.
        if ((block < bounds.size() && !bounds[block].Meets(part)) ||
            std::binary_search(leftOut.begin(), leftOut.end(), slot) ||
            end + squareVertices > listed.size()) {
            continue;
        }
        std::copy_n(indices.begin() + static_cast<std::ptrdiff_t>(at), squareVertices,
                    listed.begin() + static_cast<std::ptrdiff_t>(end));
        end += squareVertices;
    }
    // With nothing to draw, or a failed upload, `first` stays put and the next pass uses the same
    // room again.
    if (end == first || !list->Upload(first, end - first)) {
        return;
    }
    // Takes the place of the side's full index list, which DrawSquares set before the call.
    device.SetIndices(list);
    device.DrawIndexedPrimitive(gpu::PrimitiveType::TriangleList, static_cast<int>(first),
                                static_cast<int>((end - first) / 3));
    first = end;
}

void PuzzleRenderer::DrawSquares(gpu::Device& device, const BoxView& view, std::int32_t spaceBlock,
                                 bool showSpace, std::span<const MovingBlock> moving,
                                 const gpu::Viewport* part) {
    if (!order_ || spaceBlock < 0 || spaceBlock >= blockCount_) {
        return;
    }
    onTheirWay_.clear();
    // Keeps the moving blocks whose numbers fit the buffers. The space is dropped here because it
    // has its own drawing at the end.
    std::copy_if(moving.begin(), moving.end(), std::back_inserter(onTheirWay_),
                 [this, spaceBlock](const MovingBlock& block) {
                     return block.block >= 0 && block.block < blockCount_ &&
                            block.block != spaceBlock;
                 });
    SetBoxTransforms(device, view);
    // The eye is the origin of view space, so the point mapped there is the eye in the box's
    // coordinates; from it the order tells which slots of each side face the viewer.
    const auto runs = order_->Facing(PointMappedToOrigin(WorldViewMatrix(view)));
    // Where each side's part index list is filled to: the passes list their slots one after
    // the other.
    std::array<std::size_t, SideCount> partListed{};
    // The sides' own layers hide most of what lies behind them: drawn first, the depth test
    // then spares the rest most of its work.
    for (const SlotRun FacingRuns::*pass : {&FacingRuns::outward, &FacingRuns::inner}) {
        for (int side = 0; side < SideCount; ++side) {
            const SlotRun run = runs[static_cast<std::size_t>(side)].*pass;
            if (run.empty()) {
                continue;
            }
            device.SetTexture(sideTextures_[static_cast<std::size_t>(side)].get());
            device.SetStreamSource(sideVertexBuffers_[static_cast<std::size_t>(side)].get());
            device.SetIndices(sideIndexBuffers_[static_cast<std::size_t>(side)].get());
            // The space's slot is left out even when showSpace is false, which leaves the hole
            // open. Moving blocks are left out too, since they are drawn away from their resting
            // places below.
            leftOut_.assign(1, order_->SlotOfBlock(side, spaceBlock));
            for (const MovingBlock& block : onTheirWay_) {
                leftOut_.push_back(order_->SlotOfBlock(side, block.block));
            }
            // Both DrawRun and DrawRunInPart rely on rising order, and slot order need not follow
            // block order.
            std::sort(leftOut_.begin(), leftOut_.end());
            if (part != nullptr) {
                DrawRunInPart(device, side, run, leftOut_, *part,
                              partListed[static_cast<std::size_t>(side)]);
            } else {
                DrawRun(device, run, leftOut_);
            }
        }
    }
    // Drawn whole even when only a part is redrawn, because the bounds describe the squares at
    // rest and not on their way.
    for (const MovingBlock& block : onTheirWay_) {
        DrawMovingBlock(device, view.world, block);
    }
    if (showSpace) {
        // The missing block's tiles, translucent with the space's own alpha.
        device.SetAlphaBlendEnable(true);
        device.SetAlphaOp(gpu::AlphaOp::BlendDiffuseAlpha);
        // Comes last so that the translucent tiles blend with the blocks already drawn behind
        // them.
        for (int side = 0; side < SideCount; ++side) {
            device.SetTexture(sideTextures_[static_cast<std::size_t>(side)].get());
            device.SetStreamSource(sideVertexBuffers_[static_cast<std::size_t>(side)].get());
            device.DrawPrimitive(gpu::PrimitiveType::TriangleList, squareVertices * spaceBlock, 2);
        }
        device.SetAlphaBlendEnable(false);
    }
}

void PuzzleRenderer::DrawHintBox(Display& display, const BoxView& view) {
    gpu::Device& device = display.device();
    SetBoxTransforms(device, view);
    device.SetViewport(display.skin().boxViewport);
    // One buffer holds a square for each side, in side order, so only the texture and the start
    // vertex change in the loop. No drawing order is needed, so this works before UploadPosition.
    device.SetStreamSource(hintVertexBuffer_.get());
    for (int side = 0; side < SideCount; ++side) {
        device.SetTexture(sideTextures_[static_cast<std::size_t>(side)].get());
        device.DrawPrimitive(gpu::PrimitiveType::TriangleList, squareVertices * side, 2);
    }
    device.SetViewport(display.skin().fullViewport);
}

void PuzzleRenderer::DrawSpaceMarker(Display& display, const BoxView& view, const BoxShell& shell,
                                     const PuzzleGeometry& geometry, bool moveSpace) {
    if (!order_ || shell.blockCount() != blockCount_ || geometry.blockCount() != blockCount_) {
        return;
    }
    const Matrix worldViewProjection = BoxWorldViewProjection(display, view);
    const gpu::Viewport& box = display.skin().boxViewport;
    marks_.clear();
    for (int side = 0; side < SideCount; ++side) {
        // A negative answer means that this side does not show the space, so it gets no outline.
        const int space = shell.FindSpace(side);
        if (space < 0) {
            continue;
        }
        const CellOnScreen cell =
            ProjectCell(shell, geometry, side, space, worldViewProjection, box);
        if (!cell.Facing()) {
            continue;
        }
        // At least two pixels wide, so that the smallest cells still show it.
        const float width = std::clamp(cell.Size() * 0.08f, 2.0f, 5.0f);
        // The border goes in before the mark so that the mark lies over it and 1.5 pixels show
        // round it. A cell of 50 pixels gives a width of 4, one of 20 is raised to 2 and one of
        // 100 is held at 5.
        AddOutline(marks_, cell, width + 1.5f, width / 2.0f + 1.5f, markBorderColour);
        AddOutline(marks_, cell, width, width / 2.0f, markColour);
    }
    // Arrows belong to the facing side alone, unlike the outlines, since the movement keys act on
    // that side.
    for (const KeyArrow& arrow : SpaceKeyArrows(shell, view, moveSpace)) {
        const CellOnScreen cell =
            ProjectCell(shell, geometry, view.frontSide, arrow.cell, worldViewProjection, box);
        if (cell.Facing() && cell.Size() >= smallestArrowCell) {
            // The same arrow is added twice, the larger one first, so that its edge frames the
            // smaller one.
            AddArrow(marks_, cell, arrow.direction, 1.3f, markBorderColour);
            AddArrow(marks_, cell, arrow.direction, 1.0f, markColour);
        }
    }
    DrawMarks(display.device(), marks_);
}

void PuzzleRenderer::DrawTileNumbers(Display& display, const BoxView& view, const BoxShell& shell,
                                     const PuzzleGeometry& geometry) {
    if (!order_ || shell.blockCount() != blockCount_ || geometry.blockCount() != blockCount_) {
        return;
    }
    const Matrix worldViewProjection = BoxWorldViewProjection(display, view);
    const gpu::Viewport& box = display.skin().boxViewport;
    Font& font = display.tileFont();
    FindTileNumbers(shell, view.frontSide, tileNumbers_);
    marks_.clear();
    numberTexts_.clear();
    placedNumbers_.clear();
    for (const TileNumber& number : tileNumbers_) {
        // Text k belongs to tile number k; the loop below relies on both lists keeping the same
        // order.
        numberTexts_.push_back(std::to_string(number.number));
    }
    for (std::size_t k = 0; k < tileNumbers_.size(); ++k) {
        const TileNumber& number = tileNumbers_[k];
        const CellOnScreen cell =
            ProjectCell(shell, geometry, view.frontSide, number.cell, worldViewProjection, box);
        const TextExtent extent =
            MeasureText(font, numberTexts_[k], {0, 0, box.width, box.height}, TextSingleLine);
        // Two pixels of backing beside the digits and one above and below.
        const int width = extent.width + 4;
        const int height = font.Height() + 2;
        // The label may take at most nine tenths of the cell: in a cell of 30 pixels, digits 24
        // wide make a label of 28, which is over 27 and is left out.
        if (!cell.Facing() || static_cast<float>(std::max(width, height)) > 0.9f * cell.Size()) {
            continue;
        }
        const ScreenPoint centre = cell.Centre();
        // Rounded to whole pixels once, so that the backing and the digits share one rectangle:
        // centre 100.4 and width 28 give 86 to 114.
        const int left = static_cast<int>(std::lround(centre.x)) - width / 2;
        const int top = static_cast<int>(std::lround(centre.y)) - height / 2;
        AddRectangle(marks_, static_cast<float>(left), static_cast<float>(top),
                     static_cast<float>(left + width), static_cast<float>(top + height),
                     number.atHome ? numberBackingAtHome : numberBacking);
        placedNumbers_.push_back({numberTexts_[k],
                                  {left, top, left + width, top + height},
                                  number.atHome ? numberColourAtHome : numberColour});
    }
    // All backings are drawn before any digits, so that no backing covers a number.
    DrawMarks(display.device(), marks_);
    display.DrawTexts(font, placedNumbers_, TextCenter | TextVCenter | TextSingleLine);
}

void PuzzleRenderer::Release(gpu::Device& device) {
    ReleaseTextures(device);
    ReleaseHintBuffer(device);
    ReleaseSideBuffers(device);
    // Without an order and with a count of 0, the box is not drawn and UploadPosition refuses any
    // position with blocks until CreateBuffers has run again.
    order_.reset();
    blockCount_ = 0;
}

void PuzzleRenderer::ReleaseTextures(gpu::Device& device) {
    for (auto& texture : sideTextures_) {
        // Ownership passes to the device with the move, as for the buffers below.
        device.Release(std::move(texture));
    }
}

void PuzzleRenderer::ReleaseHintBuffer(gpu::Device& device) {
    device.Release(std::move(hintVertexBuffer_));
}

// CreateBuffers calls this too, so that the buffers of the puzzle before go back to the device
// before new ones are made.
void PuzzleRenderer::ReleaseSideBuffers(gpu::Device& device) {
    for (auto& buffer : partIndexBuffers_) {
        device.Release(std::move(buffer));
    }
    for (auto& buffer : sideIndexBuffers_) {
        device.Release(std::move(buffer));
    }
    for (auto& buffer : sideVertexBuffers_) {
        device.Release(std::move(buffer));
    }
}

} // namespace kradin
