#include "game/render/puzzle_renderer.h"

#include "game/render/display.h"
#include "platform/image/image.h"
#include "platform/image/parallel_jobs.h"

#include <cstring>
#include <optional>

namespace kradin {

namespace {

constexpr std::uint32_t puzzleVertexFormat = gpu::Xyz | gpu::Diffuse | gpu::Tex1;
constexpr std::size_t squareBytes = sizeof(PuzzleVertex) * squareVertices;

bool CopyVertices(gpu::VertexBuffer* buffer, const PuzzleVertex* vertices, std::size_t offset,
                  std::size_t bytes) {
    if (buffer == nullptr || offset + bytes > buffer->data().size()) {
        return false;
    }
    std::memcpy(buffer->data().data() + offset, reinterpret_cast<const std::byte*>(vertices),
                bytes);
    return buffer->Upload(offset, bytes);
}

} // namespace

bool PuzzleRenderer::CreateTextures(
    gpu::Device& device, const std::array<std::vector<std::uint8_t>, SideCount>& sidePictures,
    std::string& messageText) {
    // The pictures decode over the cores, this thread among them while it waits; it alone may
    // touch the device, and makes each texture as soon as its picture is ready.
    std::array<std::optional<PictureResult>, SideCount> pictures;
    ParallelJobs decoding(SideCount, [&](std::size_t side) {
        pictures[side].emplace(DecodePicture(sidePictures[side]));
    });
    for (std::size_t side = 0; side < SideCount; ++side) {
        decoding.Wait(side);
        const PictureResult& picture = *pictures[side];
        auto& texture = sideTextures_[side];
        texture = picture ? device.CreateTexture(*picture) : nullptr;
        if (!texture) {
            messageText = cannotCreatePuzzleTexture;
            return false;
        }
        pictures[side].reset();
    }
    return true;
}

bool PuzzleRenderer::CreateBuffers(gpu::Device& device, const PuzzleGeometry& geometry,
                                   std::string& messageText) {
    const auto& hint = geometry.hintBox();
    hintVertexBuffer_ = device.CreateVertexBuffer(puzzleVertexFormat, hint.size());
    if (!CopyVertices(hintVertexBuffer_.get(), hint.data(), 0, sizeof hint)) {
        messageText = cannotCreateHintBuffer;
        return false;
    }
    blockCount_ = geometry.blockCount();
    for (auto& buffer : sideVertexBuffers_) {
        buffer = device.CreateVertexBuffer(puzzleVertexFormat,
                                           static_cast<std::size_t>(blockCount_) * squareVertices);
        if (!buffer) {
            messageText = cannotCreatePuzzleBuffer;
            return false;
        }
    }
    return true;
}

bool PuzzleRenderer::UploadGeometry(const PuzzleGeometry& geometry) {
    if (geometry.blockCount() != blockCount_) {
        return false;
    }
    bool copied = true;
    for (int side = 0; side < SideCount; ++side) {
        const auto& vertices = geometry.side(side);
        copied &= CopyVertices(sideVertexBuffers_[static_cast<std::size_t>(side)].get(),
                               vertices.data(), 0, vertices.size() * sizeof(PuzzleVertex));
    }
    return copied;
}

void PuzzleRenderer::UploadSquare(const PuzzleGeometry& geometry, std::int32_t block) {
    if (block < 0 || block >= geometry.blockCount()) {
        return;
    }
    for (int side = 0; side < SideCount; ++side) {
        const PuzzleVertex* square = &geometry.side(side)[block * squareVertices];
        CopyVertices(sideVertexBuffers_[static_cast<std::size_t>(side)].get(), square,
                     static_cast<std::size_t>(block) * squareBytes, squareBytes);
    }
}

void PuzzleRenderer::DrawBox(Display& display, std::int32_t spaceBlock, bool showSpace) {
    gpu::Device& device = display.device();
    device.SetViewport(display.skin().boxViewport);
    for (int side = 0; side < SideCount; ++side) {
        device.SetTexture(sideTextures_[static_cast<std::size_t>(side)].get());
        device.SetStreamSource(sideVertexBuffers_[static_cast<std::size_t>(side)].get());
        device.DrawPrimitive(gpu::PrimitiveType::TriangleList, 0, 2 * spaceBlock);
        device.DrawPrimitive(gpu::PrimitiveType::TriangleList, squareVertices * (spaceBlock + 1),
                             2 * (blockCount_ - spaceBlock - 1));
    }
    if (showSpace) {
        // The missing block's tiles, translucent with the space's own alpha.
        device.SetAlphaBlendEnable(true);
        device.SetAlphaOp(gpu::AlphaOp::BlendDiffuseAlpha);
        for (int side = 0; side < SideCount; ++side) {
            device.SetTexture(sideTextures_[static_cast<std::size_t>(side)].get());
            device.SetStreamSource(sideVertexBuffers_[static_cast<std::size_t>(side)].get());
            device.DrawPrimitive(gpu::PrimitiveType::TriangleList, squareVertices * spaceBlock, 2);
        }
        device.SetAlphaBlendEnable(false);
    }
    device.SetViewport(display.skin().fullViewport);
}

void PuzzleRenderer::DrawHintBox(Display& display) {
    gpu::Device& device = display.device();
    device.SetViewport(display.skin().boxViewport);
    device.SetStreamSource(hintVertexBuffer_.get());
    for (int side = 0; side < SideCount; ++side) {
        device.SetTexture(sideTextures_[static_cast<std::size_t>(side)].get());
        device.DrawPrimitive(gpu::PrimitiveType::TriangleList, squareVertices * side, 2);
    }
    device.SetViewport(display.skin().fullViewport);
}

void PuzzleRenderer::ReleaseTextures() {
    for (auto& texture : sideTextures_) {
        texture.reset();
    }
}

void PuzzleRenderer::ReleaseHintBuffer() {
    hintVertexBuffer_.reset();
}

void PuzzleRenderer::ReleaseSideBuffers() {
    for (auto& buffer : sideVertexBuffers_) {
        buffer.reset();
    }
}

} // namespace kradin
