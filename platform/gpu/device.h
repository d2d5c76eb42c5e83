#pragma once

#include "platform/image/image.h"
#include "platform/math/matrix.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace kradin {

class GameWindow;

namespace gpu {

// Vertex layouts in the original's flexible-vertex-format order: position (x, y, z, or
// pre-transformed x, y in pixels, z, rhw), then the diffuse colour (32-bit ARGB), then one pair of
// texture coordinates. A layout without a colour draws in opaque white.
enum VertexFormat : std::uint32_t {
    Xyz = 1u << 0,
    XyzRhw = 1u << 1,
    Diffuse = 1u << 2,
    Tex1 = 1u << 3,
};
std::size_t VertexStride(std::uint32_t format);

enum class PrimitiveType { TriangleList, LineList };
enum class TransformKind { World, View, Projection };

// Where colour comes from at the single texture stage: the stage multiplies its first argument
// by the vertex colour, or takes the first argument as it is.
enum class ColorArg { Texture, Diffuse };
enum class ColorOp { Modulate, SelectArg1 };
// Alpha: the texture's alpha, or the texture's alpha blended by the vertex alpha
// (texture x diffuse alpha + diffuse alpha x (1 - diffuse alpha)).
enum class AlphaOp { SelectArg1, BlendDiffuseAlpha };

// A rectangle of the back buffer in pixels from its top left, and its depth range.
struct Viewport {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    float minZ = 0.0f;
    float maxZ = 1.0f;
    bool operator==(const Viewport&) const = default;
};

class Texture {
public:
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;
    int width() const { return width_; }
    int height() const { return height_; }

private:
    friend class Device;
    Texture() = default;
    unsigned name_ = 0;
    int width_ = 0;
    int height_ = 0;
};

// A managed vertex buffer: the array in memory stays the source of truth and ranges of it are
// copied to the GPU when they change.
class VertexBuffer {
public:
    ~VertexBuffer();
    VertexBuffer(const VertexBuffer&) = delete;
    VertexBuffer& operator=(const VertexBuffer&) = delete;

    std::uint32_t format() const { return format_; }
    std::size_t vertexCount() const { return data_.size() / VertexStride(format_); }
    std::span<std::byte> data() { return data_; }
    // Copies a range of the array, in bytes, to the GPU; false when the range lies outside the
    // array or the driver refused the copy.
    bool Upload(std::size_t offset, std::size_t size);
    bool UploadAll() { return Upload(0, data_.size()); }

private:
    friend class Device;
    VertexBuffer() = default;
    std::uint32_t format_ = 0;
    std::vector<std::byte> data_;
    unsigned buffer_ = 0;
    unsigned vertexArray_ = 0;
};

// A managed list of 16-bit vertex indices, kept like a vertex buffer: the array in memory is the
// source of truth and changed ranges are copied to the GPU.
class IndexBuffer {
public:
    ~IndexBuffer();
    IndexBuffer(const IndexBuffer&) = delete;
    IndexBuffer& operator=(const IndexBuffer&) = delete;

    std::span<std::uint16_t> data() { return data_; }
    // Copies a range of the array, in indices, to the GPU; false when the range lies outside
    // the array or the driver refused the copy.
    bool Upload(std::size_t first, std::size_t count);

private:
    friend class Device;
    IndexBuffer() = default;
    std::vector<std::uint16_t> data_;
    unsigned buffer_ = 0;
};

// The drawing device: a back buffer of the window's size, the three transforms, one texture
// stage and the few render states the game uses, with the original's conventions (left-handed
// row-vector matrices, depth in [0, 1], pixel centres on whole coordinates, clockwise front faces
// with counter-clockwise ones culled).
class Device {
public:
    // The device for the window, or why it cannot be made.
    static Result<std::unique_ptr<Device>> Create(GameWindow& window);
    // A device drawing straight into the window of the OpenGL 3.3 core context that is current
    // on this thread, whose drawable is width x height pixels; that window's owner shows what is
    // drawn (Present leaves it to it) and keeps the context current while the device is used.
    static Result<std::unique_ptr<Device>> CreateForCurrentContext(int width, int height);
    // The back buffer takes a new size: the current context's window took it (a device made for
    // a current context), or the game window's drawing did (drawn straight into the window where
    // it fits at its own size, else into a private buffer scaled to fit). The reason when the
    // private buffer cannot be made.
    Outcome<> Resize(int width, int height);
    ~Device();
    Device(const Device&) = delete;
    Device& operator=(const Device&) = delete;

    void SetTransform(TransformKind kind, const Matrix& matrix);
    const Matrix& GetTransform(TransformKind kind) const;
    void SetViewport(const Viewport& viewport);

    // Clears the viewport's rectangle of the back buffer and its depth.
    void Clear(std::uint32_t argb, float depth);
    bool BeginScene();
    void EndScene();
    // Shows the back buffer in the window, scaled to fit with black bars where shapes differ;
    // nothing for a device made for a current context.
    void Present();
    // Shows the whole back buffer as Present does, but so that the back buffer keeps the frame
    // where the window allows it (KeepsLastFrame), to be drawn on again in part.
    void PresentKept();
    // Shows the given rectangles of a back buffer that kept the last frame, drawn on since.
    void PresentParts(std::span<const Viewport> parts);
    // Whether the back buffer still holds the frame last shown, so that drawing part of it
    // again and showing that part gives the whole new frame.
    bool KeepsLastFrame() const { return frameKept_; }
    // Draws and clears only inside `clip` (back-buffer pixels; its depth range unused) until
    // ClipTo(nullptr).
    void ClipTo(const Viewport* clip);

    // A texture of the picture; null when the picture is larger than the driver's textures.
    std::unique_ptr<Texture> CreateTexture(const Picture& picture);
    // Replaces a texture's pictures, at the picture's size; a picture it cannot hold changes
    // nothing.
    void UpdateTexture(Texture& texture, const Picture& picture);
    // A buffer of vertexCount zeroed vertices; null when the driver cannot make it.
    std::unique_ptr<VertexBuffer> CreateVertexBuffer(std::uint32_t format, std::size_t vertexCount);

    // A list of indexCount zeroed indices; null when the driver cannot make it.
    std::unique_ptr<IndexBuffer> CreateIndexBuffer(std::size_t indexCount);
    // Frees what the device made. The device first forgets it where it holds it as its current
    // texture, stream or index list, which the next draw would otherwise use.
    void Release(std::unique_ptr<Texture> texture);
    void Release(std::unique_ptr<VertexBuffer> buffer);
    void Release(std::unique_ptr<IndexBuffer> buffer);

    void SetTexture(const Texture* texture);
    void SetStreamSource(VertexBuffer* buffer);
    void SetIndices(IndexBuffer* buffer);
    void DrawPrimitive(PrimitiveType type, int startVertex, int primitiveCount);
    // Draws the stream's vertices named by the indices from startIndex on.
    void DrawIndexedPrimitive(PrimitiveType type, int startIndex, int primitiveCount);
    // Draws vertices straight from memory in the given format.
    void DrawPrimitiveUp(PrimitiveType type, int primitiveCount, const void* vertices,
                         std::uint32_t format);

    void SetAlphaBlendEnable(bool enable);
    void SetZEnable(bool enable);
    void SetCullCounterClockwise(bool enable);
    void SetColorOp(ColorOp op);
    void SetColorArg1(ColorArg arg);
    void SetAlphaOp(AlphaOp op);

    // The render states a drawing helper changes and puts back afterwards.
    struct StateSnapshot {
        bool alphaBlend;
        bool zEnable;
        bool cullCounterClockwise;
        ColorOp colorOp;
        ColorArg colorArg1;
        AlphaOp alphaOp;
        const Texture* texture;
    };
    StateSnapshot SaveState() const;
    void RestoreState(const StateSnapshot& state);

    // The back buffer as it stands, top row first.
    Picture CaptureBackBuffer();

private:
    Device() = default;
    Outcome<> Initialise();
    Outcome<> MakePrivateBuffer();
    void FreePrivateBuffer();
    // Chooses where the back buffer is drawn for the window as it is now.
    Outcome<> PlaceInWindow();
    // Draws the private buffer into the window, scaled into its placement, with black bars.
    void DrawPrivateBufferInWindow();
    // A whole picture no larger than the driver's textures; a larger one would leave an empty
    // texture that draws black.
    bool CanHold(const Picture& picture) const;
    // Sets what a draw in the vertex format needs; false when its program cannot be made.
    bool ApplyDrawState(std::uint32_t format);
    // The scissor: the viewport, within the clip when there is one.
    void ApplyScissor();

    // A program of the texture stage's settings, with its uniforms and the values last sent to
    // them (none known until its first draw).
    struct Program {
        unsigned name = 0;
        int worldViewProjection = -1;
        int pretransformed = -1;
        int viewport = -1;
        int down = -1;
        bool known = false;
        Matrix matrix{};
        int pretransformedValue = 0;
        float downValue = 0.0f;
        Viewport viewportValue;
    };
    static constexpr int stageCount = 16;
    static unsigned StageOf(bool texture, ColorOp colorOp, ColorArg colorArg1, AlphaOp alphaOp);
    Outcome<> MakeProgram(unsigned stage);
    // The stage's program in use, made first if need be; null when it cannot be made.
    Program* UseProgram(unsigned stage);

    GameWindow* window_ = nullptr;
    int width_ = 0;
    int height_ = 0;
    // Drawing goes straight to the window (framebuffer 0) unless it needs a private buffer.
    bool direct_ = true;
    // Where a back buffer drawn straight into the window lies in it, from its bottom left: away
    // from the corner when black bars lie beside it.
    int originX_ = 0;
    int originY_ = 0;
    int maxTextureSide_ = 0;
    unsigned framebuffer_ = 0;
    unsigned colourTexture_ = 0;
    unsigned depthBuffer_ = 0;
    std::array<Program, stageCount> programs_{};
    unsigned streamBuffer_ = 0;
    unsigned streamArray_ = 0;
    Matrix transforms_[3];
    Viewport viewport_;
    std::optional<Viewport> clip_;
    bool frameKept_ = false;
    const Texture* texture_ = nullptr;
    VertexBuffer* stream_ = nullptr;
    IndexBuffer* indices_ = nullptr;
    bool alphaBlend_ = false;
    bool zEnable_ = true;
    bool cullCounterClockwise_ = true;
    ColorOp colorOp_ = ColorOp::Modulate;
    ColorArg colorArg1_ = ColorArg::Texture;
    AlphaOp alphaOp_ = AlphaOp::SelectArg1;
};

} // namespace gpu
} // namespace kradin
