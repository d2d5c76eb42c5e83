#include "game/puzzle/loaded_puzzle.h"

#include "game/render/display.h"
#include "platform/image/image.h"

#include <cstring>

namespace kradin {

namespace {

constexpr std::uint32_t puzzleVertexFormat = gpu::Xyz | gpu::Diffuse | gpu::Tex1;
constexpr std::size_t squareBytes = sizeof(PuzzleVertex) * squareVertices;

void CopyVertices(gpu::VertexBuffer* buffer, const PuzzleVertex* vertices, std::size_t offset,
                  std::size_t bytes) {
    // A puzzle that is not on the GPU (the model alone, in tests) has nothing to copy to.
    if (buffer == nullptr || offset + bytes > buffer->data().size()) {
        return;
    }
    std::memcpy(buffer->data().data() + offset, reinterpret_cast<const std::byte*>(vertices),
                bytes);
    buffer->Upload(offset, bytes);
}

} // namespace

bool LoadPuzzle(gpu::Device& device, const std::filesystem::path& path, const std::string& fileName,
                RandomSource& random, LoadedPuzzle& puzzle, std::string& messageText) {
    puzzle.moveCount = 0;
    const PuzzleReadResult read = ReadPuzzleForGame(path);
    if (read.error == PuzzleReadError::CannotOpen) {
        messageText = cannotOpenPuzzleFile;
        return false;
    }
    if (!read.ok()) {
        messageText = damagedPuzzleFile;
        return false;
    }
    puzzle.currentFileName = fileName;
    puzzle.currentHeader = read.file.header;
    for (int side = 0; side < SideCount; ++side) {
        auto& texture = puzzle.sideTextures[static_cast<std::size_t>(side)];
        texture.reset();
        const PictureResult picture =
            DecodePicture(read.file.sidePictures[static_cast<std::size_t>(side)]);
        if (picture) {
            texture = device.CreateTexture(*picture.picture);
        }
        if (!texture) {
            messageText = cannotCreatePuzzleTexture;
            return false;
        }
    }
    const PuzzleHeader& header = puzzle.currentHeader;
    const std::int32_t blockCount = header.blockCount;
    puzzle.stateVector.resize(static_cast<std::size_t>(blockCount));
    for (std::int32_t block = 0; block < blockCount; ++block) {
        puzzle.stateVector[static_cast<std::size_t>(block)] = block;
    }
    const std::int32_t space = random.Next() % blockCount;
    puzzle.shell.Create(header.width, header.height, header.depth, space);
    puzzle.geometry.Build(puzzle.shell);
    puzzle.hintVertexBuffer =
        device.CreateVertexBuffer(puzzleVertexFormat, puzzle.geometry.hintBox().size());
    CopyVertices(puzzle.hintVertexBuffer.get(), puzzle.geometry.hintBox().data(), 0,
                 sizeof(puzzle.geometry.hintBox()));
    for (auto& buffer : puzzle.sideVertexBuffers) {
        buffer = device.CreateVertexBuffer(puzzleVertexFormat,
                                           static_cast<std::size_t>(blockCount) * squareVertices);
    }
    return true;
}

void UploadGeometry(LoadedPuzzle& puzzle) {
    for (int side = 0; side < SideCount; ++side) {
        const auto& vertices = puzzle.geometry.side(side);
        CopyVertices(puzzle.sideVertexBuffers[static_cast<std::size_t>(side)].get(),
                     vertices.data(), 0, vertices.size() * sizeof(PuzzleVertex));
    }
}

void UploadSquare(LoadedPuzzle& puzzle, std::int32_t block) {
    if (block < 0 || block >= puzzle.geometry.blockCount()) {
        return;
    }
    for (int side = 0; side < SideCount; ++side) {
        const PuzzleVertex* square = &puzzle.geometry.side(side)[block * squareVertices];
        CopyVertices(puzzle.sideVertexBuffers[static_cast<std::size_t>(side)].get(), square,
                     static_cast<std::size_t>(block) * squareBytes, squareBytes);
    }
}

void DrawBox(Display& display, LoadedPuzzle& puzzle, bool showSpace) {
    gpu::Device& device = display.device();
    const std::int32_t space = puzzle.spaceBlock();
    const std::int32_t blockCount = puzzle.geometry.blockCount();
    device.SetViewport(display.skin().boxViewport);
    for (int side = 0; side < SideCount; ++side) {
        device.SetTexture(puzzle.sideTextures[static_cast<std::size_t>(side)].get());
        device.SetStreamSource(puzzle.sideVertexBuffers[static_cast<std::size_t>(side)].get());
        device.DrawPrimitive(gpu::PrimitiveType::TriangleList, 0, 2 * space);
        device.DrawPrimitive(gpu::PrimitiveType::TriangleList, squareVertices * (space + 1),
                             2 * (blockCount - space - 1));
    }
    if (showSpace) {
        // The missing block's tiles, translucent with the space's own alpha.
        device.SetAlphaBlendEnable(true);
        device.SetAlphaOp(gpu::AlphaOp::BlendDiffuseAlpha);
        for (int side = 0; side < SideCount; ++side) {
            device.SetTexture(puzzle.sideTextures[static_cast<std::size_t>(side)].get());
            device.SetStreamSource(puzzle.sideVertexBuffers[static_cast<std::size_t>(side)].get());
            device.DrawPrimitive(gpu::PrimitiveType::TriangleList, squareVertices * space, 2);
        }
        device.SetAlphaBlendEnable(false);
    }
    device.SetViewport(display.skin().fullViewport);
}

void DrawHintBox(Display& display, LoadedPuzzle& puzzle) {
    gpu::Device& device = display.device();
    device.SetViewport(display.skin().boxViewport);
    device.SetStreamSource(puzzle.hintVertexBuffer.get());
    for (int side = 0; side < SideCount; ++side) {
        device.SetTexture(puzzle.sideTextures[static_cast<std::size_t>(side)].get());
        device.DrawPrimitive(gpu::PrimitiveType::TriangleList, squareVertices * side, 2);
    }
    device.SetViewport(display.skin().fullViewport);
}

} // namespace kradin
