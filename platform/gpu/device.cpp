#include "platform/gpu/device.h"

#include "platform/window/window.h"

#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string>

namespace kradin::gpu {

namespace {

// These three numbers must match the layout(location) values in the vertex shader, since nothing
// looks the attributes up by name.
constexpr GLuint positionAttribute = 0;
constexpr GLuint diffuseAttribute = 1;
constexpr GLuint texCoordAttribute = 2;

// The fixed-function pipeline of the original, as far as the game uses it. Pre-transformed
// vertices are pixels from the back buffer's top left; transformed ones go through
// world x view x projection. Both kinds of vertex are moved half a pixel so that pixel centres
// lie on whole coordinates, and depth in [0, 1] is mapped onto OpenGL's [-1, 1]. The picture's
// down is OpenGL's down in the window (uDown -1) and its up in a private buffer kept top row
// first (uDown 1), which is drawn upside down into a window of another size.
constexpr const char* vertexShaderSource = R"(#version 330 core
layout(location = 0) in vec4 aPosition;
layout(location = 1) in vec4 aDiffuse;
layout(location = 2) in vec2 aTexCoord;
uniform mat4 uWorldViewProjection;
uniform bool uPretransformed;
uniform vec4 uViewport; // x, y, width, height in pixels
uniform float uDown;
out vec4 vDiffuse;
out vec2 vTexCoord;
void main() {
    vec4 clip;
    if (uPretransformed) {
        clip = vec4((aPosition.xy - uViewport.xy) / uViewport.zw * 2.0 - 1.0, aPosition.z, 1.0);
        clip.y *= uDown;
    } else {
        clip = uWorldViewProjection * vec4(aPosition.xyz, 1.0);
        clip.y *= -uDown;
    }
    // The original's pixel centres lie on whole coordinates, OpenGL's half a pixel on. Its fill
    // rule takes left edges as OpenGL does, and top edges where OpenGL takes bottom ones: in
    // the window, which runs upwards, a sixty-fourth of a pixel upwards settles the ties its way.
    const float tieBreak = 1.0 / 64.0;
    vec2 shift = vec2(1.0, uDown > 0.0 ? 1.0 : -1.0 + 2.0 * tieBreak);
    clip.xy += shift * clip.w / uViewport.zw;
    clip.z = clip.z * 2.0 - clip.w;
    gl_Position = clip;
    vDiffuse = aDiffuse;
    vTexCoord = aTexCoord;
}
)";

// The texture stage's settings are made constants of the program (STAGE_*, defined before this
// source), one program for each combination a draw uses: the driver then runs only the stage's
// own arithmetic for every pixel, with no choices to make.
constexpr const char* fragmentShaderSource = R"(
in vec4 vDiffuse;
in vec2 vTexCoord;
uniform sampler2D uTexture;
out vec4 fragColour;
void main() {
    // A stage without a texture reads opaque white.
#if STAGE_HAS_TEXTURE
    vec4 texel = texture(uTexture, vTexCoord);
#else
    const vec4 texel = vec4(1.0);
#endif
#if STAGE_ARG1_DIFFUSE
    vec3 arg1 = vDiffuse.rgb;
#else
    vec3 arg1 = texel.rgb;
#endif
#if STAGE_SELECT_ARG1
    vec3 colour = arg1;
#else
    vec3 colour = arg1 * vDiffuse.rgb;
#endif
#if STAGE_BLEND_DIFFUSE_ALPHA
    float alpha = texel.a * vDiffuse.a + vDiffuse.a * (1.0 - vDiffuse.a);
#else
    float alpha = texel.a;
#endif
    fragColour = vec4(colour, alpha);
}
)";

Result<GLuint> CompileShader(GLenum type, const std::string& source) {
    const GLuint shader = glCreateShader(type);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        char log[1024] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        glDeleteShader(shader);
        return Failure{Fault::Unavailable, std::string("shader: ") + log};
    }
    return shader;
}

// The fragment source with the stage's settings of variant `stage` (the bits of StageBits).
std::string FragmentSource(unsigned stage) {
    std::string source = "#version 330 core\n";
    const char* names[] = {"STAGE_HAS_TEXTURE", "STAGE_ARG1_DIFFUSE", "STAGE_SELECT_ARG1",
                           "STAGE_BLEND_DIFFUSE_ALPHA"};
    for (unsigned bit = 0; bit < 4; ++bit) {
        source +=
            std::string("#define ") + names[bit] + ((stage >> bit & 1u) != 0 ? " 1\n" : " 0\n");
    }
    return source + fragmentShaderSource;
}

Result<GLuint> LinkProgram(unsigned stage) {
    const Result<GLuint> vertex = CompileShader(GL_VERTEX_SHADER, vertexShaderSource);
    const Result<GLuint> fragment = CompileShader(GL_FRAGMENT_SHADER, FragmentSource(stage));
    if (!fragment) {
        return fragment.failure();
    }
    if (!vertex) {
        return vertex.failure();
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, *vertex);
    glAttachShader(program, *fragment);
    glLinkProgram(program);
    glDeleteShader(*vertex);
    glDeleteShader(*fragment);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        char log[1024] = {};
        glGetProgramInfoLog(program, sizeof log, nullptr, log);
        glDeleteProgram(program);
        return Failure{Fault::Unavailable, std::string("program: ") + log};
    }
    return program;
}

// With a buffer bound, OpenGL reads these pointer parameters as byte offsets into it.
const void* Offset(std::size_t bytes) {
    return reinterpret_cast<const void*>(bytes);
}

// Points the attributes of the bound vertex array at the bound buffer, from `base` on.
void DescribeLayout(std::uint32_t format, std::size_t base) {
    // Fields are packed in the order position, colour, texture coordinates. With XyzRhw, Diffuse
    // and Tex1 they start at bytes 0, 16 and 20 of a 28-byte vertex. VertexStride must add up the
    // same sizes.
    const auto stride = static_cast<GLsizei>(VertexStride(format));
    std::size_t offset = base;
    const GLint positionSize = (format & XyzRhw) != 0 ? 4 : 3;
    glEnableVertexAttribArray(positionAttribute);
    glVertexAttribPointer(positionAttribute, positionSize, GL_FLOAT, GL_FALSE, stride,
                          Offset(offset));
    offset += sizeof(float) * static_cast<std::size_t>(positionSize);
    if ((format & Diffuse) != 0) {
        // ARGB in a little-endian word is B, G, R, A in memory.
        glEnableVertexAttribArray(diffuseAttribute);
        // GL_BGRA as the component count swaps red and blue on reading, and OpenGL accepts it only
        // with normalised values, so bytes 0 to 255 arrive as 0 to 1.
        glVertexAttribPointer(diffuseAttribute, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                              Offset(offset));
        offset += 4;
    } else {
        // The stream array is reused for different formats, so an attribute left on by the last
        // one has to be switched off. The shader then reads the constant value that ApplyDrawState
        // sets.
        glDisableVertexAttribArray(diffuseAttribute);
    }
    if ((format & Tex1) != 0) {
        glEnableVertexAttribArray(texCoordAttribute);
        glVertexAttribPointer(texCoordAttribute, 2, GL_FLOAT, GL_FALSE, stride, Offset(offset));
    } else {
        glDisableVertexAttribArray(texCoordAttribute);
    }
}

GLenum GlPrimitive(PrimitiveType type) {
    return type == PrimitiveType::LineList ? GL_LINES : GL_TRIANGLES;
}

// Primitives are separate, sharing no vertices as strips would: 4 triangles take 12 vertices, 4
// lines take 8.
GLsizei VerticesOf(PrimitiveType type, int primitiveCount) {
    return type == PrimitiveType::LineList ? 2 * primitiveCount : 3 * primitiveCount;
}

} // namespace

// Bytes from one vertex to the next. Position takes 16 with XyzRhw and 12 without, a colour adds 4
// and texture coordinates 8, so a plain position with Tex1 takes 20. Buffer sizes and attribute
// offsets both rest on this.
std::size_t VertexStride(std::uint32_t format) {
    std::size_t stride = (format & XyzRhw) != 0 ? 16 : 12;
    if ((format & Diffuse) != 0) {
        stride += 4;
    }
    if ((format & Tex1) != 0) {
        stride += 8;
    }
    return stride;
}

Texture::~Texture() {
    if (name_ != 0) {
        glDeleteTextures(1, &name_);
    }
}

VertexBuffer::~VertexBuffer() {
    if (vertexArray_ != 0) {
        glDeleteVertexArrays(1, &vertexArray_);
    }
    if (buffer_ != 0) {
        glDeleteBuffers(1, &buffer_);
    }
}

// Sends a byte range of data_, the copy in main memory, to the OpenGL buffer. An offset at or past
// the end fails; a range running over the end is shortened, so 50 bytes from offset 80 of 100
// become 20.
bool VertexBuffer::Upload(std::size_t offset, std::size_t size) {
    if (offset >= data_.size()) {
        return false;
    }
    // The check above keeps this subtraction from wrapping, and comparing with the remainder
    // avoids adding offset and size, which could overflow.
    size = std::min(size, data_.size() - offset);
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(offset), static_cast<GLsizeiptr>(size),
                    data_.data() + offset);
    return glGetError() == GL_NO_ERROR;
}

IndexBuffer::~IndexBuffer() {
    if (buffer_ != 0) {
        glDeleteBuffers(1, &buffer_);
    }
}

// Works as the vertex upload does, but first and count are in indices; they become bytes, two for
// each, only in the OpenGL call.
bool IndexBuffer::Upload(std::size_t first, std::size_t count) {
    if (first >= data_.size()) {
        return false;
    }
    count = std::min(count, data_.size() - first);
    // The element array binding belongs to whichever vertex array is bound, so uploading through
    // this neutral target cannot change a vertex array's indices.
    glBindBuffer(GL_COPY_WRITE_BUFFER, buffer_);
    glBufferSubData(GL_COPY_WRITE_BUFFER, static_cast<GLintptr>(first * sizeof(std::uint16_t)),
                    static_cast<GLsizeiptr>(count * sizeof(std::uint16_t)), data_.data() + first);
    return glGetError() == GL_NO_ERROR;
}

Result<std::unique_ptr<Device>> Device::Create(GameWindow& window) {
    std::unique_ptr<Device> device(new Device());
    device->window_ = &window;
    device->width_ = window.width();
    device->height_ = window.height();
    if (Outcome<> initialised = device->Initialise(); !initialised) {
        return initialised.failure();
    }
    return device;
}

Result<std::unique_ptr<Device>> Device::CreateForCurrentContext(int width, int height) {
    std::unique_ptr<Device> device(new Device());
    device->width_ = width;
    device->height_ = height;
    if (Outcome<> initialised = device->Initialise(); !initialised) {
        return initialised.failure();
    }
    return device;
}

Outcome<> Device::Resize(int width, int height) {
    const bool sizeChanged = width != width_ || height != height_;
    frameKept_ = false;
    width_ = width;
    height_ = height;
    if (window_ != nullptr) {
        if (sizeChanged) {
            FreePrivateBuffer();
        }
        if (Outcome<> placed = PlaceInWindow(); !placed) {
            return placed;
        }
    }
    SetViewport({0, 0, width_, height_, 0.0f, 1.0f});
    return Done{};
}

Outcome<> Device::PlaceInWindow() {
    // A back buffer the window shows at its own size, bars or none, is drawn into directly; only
    // one scaled to fit needs a private buffer to scale from.
    const GameWindow::Placement placement = window_->BackBufferPlacement();
    direct_ = placement.width == width_ && placement.height == height_;
    originX_ = direct_ ? placement.x : 0;
    originY_ = direct_ ? placement.y : 0;
    if (direct_) {
        FreePrivateBuffer();
    } else if (framebuffer_ == 0) {
        if (Outcome<> made = MakePrivateBuffer(); !made) {
            return made;
        }
    }
    // The faces the original keeps are clockwise on the screen; in a buffer kept top row first
    // the same triangles wind the other way.
    glFrontFace(direct_ ? GL_CW : GL_CCW);
    return Done{};
}

Outcome<> Device::Initialise() {
    // The programs of the grid, the interface's quads and the texts, which every screen draws,
    // are made now; the others when first drawn with.
    for (const unsigned stage :
         {StageOf(false, ColorOp::SelectArg1, ColorArg::Diffuse, AlphaOp::SelectArg1),
          StageOf(true, ColorOp::Modulate, ColorArg::Texture, AlphaOp::BlendDiffuseAlpha),
          StageOf(true, ColorOp::Modulate, ColorArg::Texture, AlphaOp::SelectArg1)}) {
        if (Outcome<> made = MakeProgram(stage); !made) {
            return made;
        }
    }
    if (window_ != nullptr) {
        if (Outcome<> placed = PlaceInWindow(); !placed) {
            return placed;
        }
    }

    glGenBuffers(1, &streamBuffer_);
    glGenVertexArrays(1, &streamArray_);
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTextureSide_);

    for (Matrix& transform : transforms_) {
        transform = MatrixIdentity();
    }
    glEnable(GL_SCISSOR_TEST);
    glDepthFunc(GL_LEQUAL);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glFrontFace(direct_ ? GL_CW : GL_CCW); // as PlaceInWindow says, also for a current context
    glCullFace(GL_BACK);
    SetViewport({0, 0, width_, height_, 0.0f, 1.0f});
    SetZEnable(true);
    SetCullCounterClockwise(true);
    SetAlphaBlendEnable(false);
    if (glGetError() != GL_NO_ERROR) {
        return Failure{Fault::Unavailable, "OpenGL reported an error"};
    }
    return Done{};
}

Outcome<> Device::MakePrivateBuffer() {
    // The colour is a texture, so that presenting draws it into the window as a textured
    // rectangle with the one program every frame uses: a scaled blit would make the driver
    // build a second pipeline when the first frame is shown, which costs more than that frame.
    glGenTextures(1, &colourTexture_);
    glBindTexture(GL_TEXTURE_2D, colourTexture_);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width_, height_, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 nullptr);
    glGenRenderbuffers(1, &depthBuffer_);
    glBindRenderbuffer(GL_RENDERBUFFER, depthBuffer_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width_, height_);
    glGenFramebuffers(1, &framebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colourTexture_, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthBuffer_);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        return Failure{Fault::Unavailable, "the back buffer cannot be made"};
    }
    return Done{};
}

void Device::FreePrivateBuffer() {
    if (framebuffer_ != 0) {
        glDeleteFramebuffers(1, &framebuffer_);
    }
    if (depthBuffer_ != 0) {
        glDeleteRenderbuffers(1, &depthBuffer_);
    }
    if (colourTexture_ != 0) {
        glDeleteTextures(1, &colourTexture_);
    }
    framebuffer_ = depthBuffer_ = colourTexture_ = 0;
}

Device::~Device() {
    if (streamArray_ != 0) {
        glDeleteVertexArrays(1, &streamArray_);
    }
    if (streamBuffer_ != 0) {
        glDeleteBuffers(1, &streamBuffer_);
    }
    FreePrivateBuffer();
    for (const Program& program : programs_) {
        if (program.name != 0) {
            glDeleteProgram(program.name);
        }
    }
}

// The enum's value is the slot number, and ApplyDrawState multiplies slots 0, 1 and 2 in that
// order, so the enumerators cannot be reordered freely. The matrix takes effect at the next draw.
void Device::SetTransform(TransformKind kind, const Matrix& matrix) {
    transforms_[static_cast<int>(kind)] = matrix;
}

const Matrix& Device::GetTransform(TransformKind kind) const {
    return transforms_[static_cast<int>(kind)];
}

void Device::SetViewport(const Viewport& viewport) {
    viewport_ = viewport;
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    // The window counts rows from the bottom, the private buffer from the top.
    const int x = originX_ + viewport.x;
    const int y = direct_ ? originY_ + height_ - viewport.y - viewport.height : viewport.y;
    glViewport(x, y, viewport.width, viewport.height);
    ApplyScissor();
    glDepthRange(viewport.minZ, viewport.maxZ);
}

void Device::ApplyScissor() {
    int left = viewport_.x;
    int top = viewport_.y;
    int right = viewport_.x + viewport_.width;
    int bottom = viewport_.y + viewport_.height;
    if (clip_) {
        left = std::max(left, clip_->x);
        top = std::max(top, clip_->y);
        right = std::max(left, std::min(right, clip_->x + clip_->width));
        bottom = std::max(top, std::min(bottom, clip_->y + clip_->height));
    }
    // The window counts rows from the bottom, the private buffer from the top.
    const int y = direct_ ? originY_ + height_ - bottom : top;
    glScissor(originX_ + left, y, right - left, bottom - top);
}

void Device::ClipTo(const Viewport* clip) {
    clip_ = clip != nullptr ? std::optional<Viewport>(*clip) : std::nullopt;
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    ApplyScissor();
}

void Device::Clear(std::uint32_t argb, float depth) {
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    const auto channel = [argb](int shift) {
        return static_cast<float>((argb >> shift) & 0xFF) / 255.0f;
    };
    glClearColor(channel(16), channel(8), channel(0), channel(24));
    glClearDepth(depth);
    glDepthMask(GL_TRUE);
    // A clear of the whole buffer needs no scissor, and the driver clears faster without.
    const bool whole = !clip_ && viewport_.x == 0 && viewport_.y == 0 &&
                       viewport_.width == width_ && viewport_.height == height_;
    if (whole) {
        glDisable(GL_SCISSOR_TEST);
    }
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (whole) {
        glEnable(GL_SCISSOR_TEST);
    }
}

bool Device::BeginScene() {
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    return true;
}

// Nothing is collected during a scene: each draw call has already gone to OpenGL.
void Device::EndScene() {}

void Device::PresentKept() {
    if (window_ == nullptr || !direct_ || !window_->CanShowPart()) {
        Present();
        return;
    }
    const GameWindow::Placement placement = window_->BackBufferPlacement();
    window_->ShowPart(0, 0, placement.drawableWidth, placement.drawableHeight);
    frameKept_ = true;
}

void Device::PresentParts(std::span<const Viewport> parts) {
    if (window_ == nullptr || !direct_) {
        // The private buffer kept the frame; it is shown whole, scaled.
        Present();
        return;
    }
    for (const Viewport& part : parts) {
        window_->ShowPart(originX_ + part.x, originY_ + height_ - part.y - part.height, part.width,
                          part.height);
    }
}

void Device::Present() {
    if (window_ == nullptr) {
        return;
    }
    if (!direct_) {
        DrawPrivateBufferInWindow();
    }
    window_->SwapBuffers();
    // A swap leaves the window's back buffer undefined; the private buffer keeps its frame.
    frameKept_ = !direct_;
    if (!direct_) {
        // Back to the private buffer's viewport and the render states the game set.
        glEnable(GL_SCISSOR_TEST);
        SetViewport(viewport_);
        SetAlphaBlendEnable(alphaBlend_);
        SetZEnable(zEnable_);
        SetCullCounterClockwise(cullCounterClockwise_);
    }
}

void Device::DrawPrivateBufferInWindow() {
    const GameWindow::Placement placement = window_->BackBufferPlacement();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glViewport(0, 0, placement.drawableWidth, placement.drawableHeight);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);

    // The private buffer's first row is the top of the picture, as the window's top is the
    // rectangle's. The program moves pre-transformed vertices half a pixel on (and a
    // sixty-fourth back upwards in the window), which the corners take back so that the
    // rectangle covers exactly the placement's pixels.
    struct Corner {
        float x, y, z, rhw, u, v;
    };
    const float left = static_cast<float>(placement.x) - 0.5f;
    const float right = left + static_cast<float>(placement.width);
    const float top =
        static_cast<float>(placement.drawableHeight - placement.y - placement.height) - 0.5f +
        1.0f / 64.0f;
    const float bottom = top + static_cast<float>(placement.height);
    const Corner corners[6] = {{left, top, 0, 1, 0, 0},     {right, top, 0, 1, 1, 0},
                               {left, bottom, 0, 1, 0, 1},  {right, top, 0, 1, 1, 0},
                               {right, bottom, 0, 1, 1, 1}, {left, bottom, 0, 1, 0, 1}};
    // The texts' program, made at the start, with white for the colour it multiplies by: the
    // texels come through unchanged, and the first frame needs no program of its own for this.
    Program* program =
        UseProgram(StageOf(true, ColorOp::Modulate, ColorArg::Texture, AlphaOp::SelectArg1));
    if (program == nullptr) {
        return;
    }
    glVertexAttrib4f(diffuseAttribute, 1.0f, 1.0f, 1.0f, 1.0f);
    glUniform1i(program->pretransformed, 1);
    glUniform1f(program->down, -1.0f);
    glUniform4f(program->viewport, 0.0f, 0.0f, static_cast<float>(placement.drawableWidth),
                static_cast<float>(placement.drawableHeight));
    // The uniforms now hold the window's values, not those of the last draw.
    program->known = false;
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, colourTexture_);
    glBindVertexArray(streamArray_);
    glBindBuffer(GL_ARRAY_BUFFER, streamBuffer_);
    glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STREAM_DRAW);
    DescribeLayout(XyzRhw | Tex1, 0);
    glDrawArrays(GL_TRIANGLES, 0, 6);
    glBindVertexArray(0);
}

namespace {

// Four bytes for each pixel without padding, so 2 x 3 pixels need 24 bytes. The sides are checked
// first, because a negative one would turn into a huge size.
bool PictureIsWhole(const Picture& picture) {
    return picture.width > 0 && picture.height > 0 &&
           picture.pixels.size() == static_cast<std::size_t>(picture.width) * picture.height * 4;
}

// Fills the texture currently bound, so the caller binds it first. glTexImage2D allocates the
// storage anew, which lets UpdateTexture change a texture's size.
void UploadPicture(const Picture& picture) {
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, picture.width, picture.height, 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, picture.pixels.data());
    // Sampling filters linearly within the top level only, so no smaller levels are made: they
    // would never be read, and cost time at every load and memory for every picture.
}

} // namespace

bool Device::CanHold(const Picture& picture) const {
    return PictureIsWhole(picture) && picture.width <= maxTextureSide_ &&
           picture.height <= maxTextureSide_;
}

// Returns null when the pixel data does not match the stated size or a side is beyond the driver's
// limit. The check comes before any OpenGL name is made, since UpdateTexture itself reports
// nothing.
std::unique_ptr<Texture> Device::CreateTexture(const Picture& picture) {
    if (!CanHold(picture)) {
        return nullptr;
    }
    std::unique_ptr<Texture> texture(new Texture());
    glGenTextures(1, &texture->name_);
    glBindTexture(GL_TEXTURE_2D, texture->name_);
    // OpenGL's default minifying filter expects smaller levels; with only the top level present,
    // the texture would be incomplete and not sample properly.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Coordinates outside 0 to 1 tile the picture, unlike those of the private buffer.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    UpdateTexture(*texture, picture);
    return texture;
}

// A picture that cannot be held leaves the texture's old size and pixels in place.
void Device::UpdateTexture(Texture& texture, const Picture& picture) {
    if (!CanHold(picture)) {
        return;
    }
    texture.width_ = picture.width;
    texture.height_ = picture.height;
    glBindTexture(GL_TEXTURE_2D, texture.name_);
    UploadPicture(picture);
}

// Makes a zero-filled buffer whose main memory copy Upload later sends from. Its own vertex array
// records the layout once, so drawing has only to bind that array.
std::unique_ptr<VertexBuffer> Device::CreateVertexBuffer(std::uint32_t format,
                                                         std::size_t vertexCount) {
    std::unique_ptr<VertexBuffer> buffer(new VertexBuffer());
    buffer->format_ = format;
    buffer->data_.assign(vertexCount * VertexStride(format), std::byte{0});
    // Errors of earlier calls must not count against this buffer.
    while (glGetError() != GL_NO_ERROR) {
    }
    glGenBuffers(1, &buffer->buffer_);
    glGenVertexArrays(1, &buffer->vertexArray_);
    glBindVertexArray(buffer->vertexArray_);
    // Each attribute pointer captures the buffer bound at the time it is set, so this has to come
    // before DescribeLayout.
    glBindBuffer(GL_ARRAY_BUFFER, buffer->buffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(buffer->data_.size()),
                 buffer->data_.data(), GL_STATIC_DRAW);
    DescribeLayout(format, 0);
    // Unbound so that later attribute changes cannot reach this buffer's array.
    glBindVertexArray(0);
    // The driver could not make the buffer (out of memory): the caller reports it.
    if (glGetError() != GL_NO_ERROR) {
        // Returning destroys the half-made buffer, whose destructor deletes both names.
        return nullptr;
    }
    return buffer;
}

std::unique_ptr<IndexBuffer> Device::CreateIndexBuffer(std::size_t indexCount) {
    std::unique_ptr<IndexBuffer> buffer(new IndexBuffer());
    buffer->data_.assign(indexCount, 0);
    // glGetError hands back one recorded error at a time, so it is asked until none is left; what
    // remains at the end then comes from this buffer.
    while (glGetError() != GL_NO_ERROR) {
    }
    glGenBuffers(1, &buffer->buffer_);
    glBindBuffer(GL_COPY_WRITE_BUFFER, buffer->buffer_);
    glBufferData(GL_COPY_WRITE_BUFFER,
                 static_cast<GLsizeiptr>(buffer->data_.size() * sizeof(std::uint16_t)),
                 buffer->data_.data(), GL_STATIC_DRAW);
    if (glGetError() != GL_NO_ERROR) {
        return nullptr;
    }
    return buffer;
}

void Device::Release(std::unique_ptr<Texture> texture) {
    if (texture_ == texture.get()) {
        texture_ = nullptr;
    }
}

void Device::Release(std::unique_ptr<VertexBuffer> buffer) {
    if (stream_ == buffer.get()) {
        stream_ = nullptr;
    }
}

void Device::Release(std::unique_ptr<IndexBuffer> buffer) {
    if (indices_ == buffer.get()) {
        indices_ = nullptr;
    }
}

// Keeps only the pointer: the texture must stay alive while it is set, as each draw reads its
// name. Null makes the shader use opaque white.
void Device::SetTexture(const Texture* texture) {
    texture_ = texture;
}

// The buffer is not owned either, and must live as long as draws use it. Its format and vertex
// array are read at draw time.
void Device::SetStreamSource(VertexBuffer* buffer) {
    stream_ = buffer;
}

unsigned Device::StageOf(bool texture, ColorOp colorOp, ColorArg colorArg1, AlphaOp alphaOp) {
    return (texture ? 1u : 0u) | (colorArg1 == ColorArg::Diffuse ? 2u : 0u) |
           (colorOp == ColorOp::SelectArg1 ? 4u : 0u) |
           (alphaOp == AlphaOp::BlendDiffuseAlpha ? 8u : 0u);
}

Outcome<> Device::MakeProgram(unsigned stage) {
    const Result<GLuint> linked = LinkProgram(stage);
    if (!linked) {
        return linked.failure();
    }
    Program& program = programs_[stage];
    program = Program{};
    program.name = *linked;
    program.worldViewProjection = glGetUniformLocation(program.name, "uWorldViewProjection");
    program.pretransformed = glGetUniformLocation(program.name, "uPretransformed");
    program.viewport = glGetUniformLocation(program.name, "uViewport");
    program.down = glGetUniformLocation(program.name, "uDown");
    glUseProgram(program.name);
    glUniform1i(glGetUniformLocation(program.name, "uTexture"), 0);
    return Done{};
}

Device::Program* Device::UseProgram(unsigned stage) {
    if (programs_[stage].name == 0 && !MakeProgram(stage)) {
        return nullptr;
    }
    glUseProgram(programs_[stage].name);
    return &programs_[stage];
}

bool Device::ApplyDrawState(std::uint32_t format) {
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    Program* program = UseProgram(StageOf(texture_ != nullptr, colorOp_, colorArg1_, alphaOp_));
    if (program == nullptr) {
        return false;
    }
    const Matrix worldView = MatrixMultiply(transforms_[0], transforms_[1]);
    const Matrix worldViewProjection = MatrixMultiply(worldView, transforms_[2]);
    const int pretransformed = (format & XyzRhw) != 0 ? 1 : 0;
    const float down = direct_ ? -1.0f : 1.0f;
    // Only what changed since the program's last draw is sent: each upload makes the driver
    // prepare the program's constants again.
    const bool known = program->known;
    if (!known || std::memcmp(&program->matrix, &worldViewProjection, sizeof(Matrix)) != 0) {
        // Row-major data read as column-major is the transpose, so matrix x vector in the
        // shader gives the row vector x matrix of the original.
        glUniformMatrix4fv(program->worldViewProjection, 1, GL_FALSE, &worldViewProjection.m[0][0]);
        program->matrix = worldViewProjection;
    }
    if (!known || program->pretransformedValue != pretransformed) {
        glUniform1i(program->pretransformed, pretransformed);
        program->pretransformedValue = pretransformed;
    }
    if (!known || program->downValue != down) {
        glUniform1f(program->down, down);
        program->downValue = down;
    }
    if (!known || !(program->viewportValue == viewport_)) {
        glUniform4f(program->viewport, static_cast<float>(viewport_.x),
                    static_cast<float>(viewport_.y), static_cast<float>(viewport_.width),
                    static_cast<float>(viewport_.height));
        program->viewportValue = viewport_;
    }
    program->known = true;
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture_ != nullptr ? texture_->name_ : 0);
    // A layout without a colour draws in opaque white.
    glVertexAttrib4f(diffuseAttribute, 1.0f, 1.0f, 1.0f, 1.0f);
    glVertexAttrib2f(texCoordAttribute, 0.0f, 0.0f);
    return true;
}

void Device::SetIndices(IndexBuffer* buffer) {
    indices_ = buffer;
}

void Device::DrawIndexedPrimitive(PrimitiveType type, int startIndex, int primitiveCount) {
    if (stream_ == nullptr || indices_ == nullptr || primitiveCount <= 0 || startIndex < 0) {
        return;
    }
    const GLsizei count = VerticesOf(type, primitiveCount);
    if (static_cast<std::size_t>(startIndex) + static_cast<std::size_t>(count) >
        indices_->data_.size()) {
        return;
    }
    if (!ApplyDrawState(stream_->format_)) {
        return;
    }
    glBindVertexArray(stream_->vertexArray_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices_->buffer_);
    glDrawElements(GlPrimitive(type), count, GL_UNSIGNED_SHORT,
                   Offset(static_cast<std::size_t>(startIndex) * sizeof(std::uint16_t)));
    glBindVertexArray(0);
}

void Device::DrawPrimitive(PrimitiveType type, int startVertex, int primitiveCount) {
    if (stream_ == nullptr || primitiveCount <= 0 || startVertex < 0) {
        return;
    }
    const GLsizei count = VerticesOf(type, primitiveCount);
    if (static_cast<std::size_t>(startVertex) + static_cast<std::size_t>(count) >
        stream_->vertexCount()) {
        return;
    }
    if (!ApplyDrawState(stream_->format_)) {
        return;
    }
    glBindVertexArray(stream_->vertexArray_);
    glDrawArrays(GlPrimitive(type), startVertex, count);
    glBindVertexArray(0);
}

void Device::DrawPrimitiveUp(PrimitiveType type, int primitiveCount, const void* vertices,
                             std::uint32_t format) {
    if (primitiveCount <= 0 || vertices == nullptr) {
        return;
    }
    const GLsizei count = VerticesOf(type, primitiveCount);
    if (!ApplyDrawState(format)) {
        return;
    }
    glBindVertexArray(streamArray_);
    glBindBuffer(GL_ARRAY_BUFFER, streamBuffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(VertexStride(format) * count), vertices,
                 GL_STREAM_DRAW);
    DescribeLayout(format, 0);
    glDrawArrays(GlPrimitive(type), 0, count);
    glBindVertexArray(0);
}

void Device::SetAlphaBlendEnable(bool enable) {
    alphaBlend_ = enable;
    enable ? glEnable(GL_BLEND) : glDisable(GL_BLEND);
}

// With the depth test off OpenGL writes no depth either, so such draws leave no trace in the depth
// buffer.
void Device::SetZEnable(bool enable) {
    zEnable_ = enable;
    enable ? glEnable(GL_DEPTH_TEST) : glDisable(GL_DEPTH_TEST);
}

// Only switches culling on or off; which side is dropped was settled in Initialise.
void Device::SetCullCounterClockwise(bool enable) {
    cullCounterClockwise_ = enable;
    enable ? glEnable(GL_CULL_FACE) : glDisable(GL_CULL_FACE);
}

// The values must stand in the order of StateSnapshot's members. Transforms, viewport, stream and
// indices are not part of the snapshot, and the texture is saved as a bare pointer.
Device::StateSnapshot Device::SaveState() const {
    return {alphaBlend_, zEnable_, cullCounterClockwise_, colorOp_, colorArg1_, alphaOp_, texture_};
}

// The first three go through setters because OpenGL holds them as well; the others are read at the
// next draw, so storing them is enough. The saved texture must still exist by then.
void Device::RestoreState(const StateSnapshot& state) {
    SetAlphaBlendEnable(state.alphaBlend);
    SetZEnable(state.zEnable);
    SetCullCounterClockwise(state.cullCounterClockwise);
    colorOp_ = state.colorOp;
    colorArg1_ = state.colorArg1;
    alphaOp_ = state.alphaOp;
    texture_ = state.texture;
}

void Device::SetColorOp(ColorOp op) {
    colorOp_ = op;
}
void Device::SetColorArg1(ColorArg arg) {
    colorArg1_ = arg;
}
void Device::SetAlphaOp(AlphaOp op) {
    alphaOp_ = op;
}

Picture Device::CaptureBackBuffer() {
    Picture picture;
    picture.width = width_;
    picture.height = height_;
    picture.pixels.resize(static_cast<std::size_t>(width_) * height_ * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(originX_, originY_, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE,
                 picture.pixels.data());
    if (direct_) {
        // The window's rows run from the bottom: turned over to put the top row first.
        const std::size_t rowBytes = static_cast<std::size_t>(width_) * 4;
        for (int top = 0, bottom = height_ - 1; top < bottom; ++top, --bottom) {
            std::swap_ranges(
                picture.pixels.begin() + static_cast<std::ptrdiff_t>(top * rowBytes),
                picture.pixels.begin() + static_cast<std::ptrdiff_t>((top + 1) * rowBytes),
                picture.pixels.begin() + static_cast<std::ptrdiff_t>(bottom * rowBytes));
        }
    }
    return picture;
}

} // namespace kradin::gpu
