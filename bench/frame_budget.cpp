// Frame times of the game against a bare OpenGL 3.3 program drawing the same picture in the same
// run: the play frame (grid, then the box with six 512 x 512 pictures, the same camera and turn)
// at 3^3, 8^3 and 16^3, two window sizes and two zooms, and the empty frame (clear, grid,
// present). At 16^3 the play frame with a slide's block moving is measured against the same
// frame with every block still, which it may exceed by a tenth; and the 16^3 play frame with the
// marks that help to see the box (the space's outline and arrows, the tile numbers) keeps the
// play frame's budget. The bare program draws the same
// squares, those facing the eye, with one plain shader, buffers made once and no state of its own
// to keep. Prints BUDGET lines for scripts/bench.sh; KRADIN_BENCH_QUICK=1 makes it a short run.
// Usage: kradin_frame_budget [TEXT]   only the figures whose name holds TEXT

#include "formats/puzzle_file.h"
#include "game/play/play_session.h"
#include "game/puzzle/loaded_puzzle.h"
#include "game/render/box_marks.h"
#include "game/render/display.h"
#include "game/render/hint_mark.h"
#include "game/render/interface.h"
#include "game/render/layout.h"
#include "game/render/puzzle_renderer.h"
#include "game/render/square_order.h"
#include "platform/image/image.h"
#include "platform/window/window.h"

#include <SDL.h>
// This has to stand before the OpenGL headers: with it glext.h declares the newer functions, such
// as glCreateShader, as plain prototypes to link against, and no loader is needed.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace kradin {
namespace {

// One set of these is chosen at the start and passed unchanged to every comparison.
struct Settings {
    int rounds;       // alternate game and bare runs, the median taken
    double blockTime; // seconds of frames per run
    std::string only; // the figures whose name holds this
};

// A quick run has one round and a block time of 0, which TimeFrames turns into its least count of
// two frames. An empty `only` is found in every name, so without an argument nothing is filtered
// out.
Settings ChooseSettings(const char* only) {
    const char* quick = std::getenv("KRADIN_BENCH_QUICK");
    const bool short_run = quick != nullptr && std::string(quick) == "1";
    return {short_run ? 1 : 7, short_run ? 0.0 : 0.3, only != nullptr ? only : ""};
}

// Six pictures of noise, each with its own tint, as PNG records.
std::array<std::vector<std::uint8_t>, SideCount> SideRecords() {
    std::array<std::vector<std::uint8_t>, SideCount> records;
    // The fixed seed gives the same noise, and so the same pictures, on every run.
    std::mt19937 random(7);
    for (int side = 0; side < SideCount; ++side) {
        // The bytes start at 255 and the loop below writes three of every four, so alpha stays
        // opaque.
        Picture picture{512, 512, false, std::vector<std::uint8_t>(512 * 512 * 4, 255)};
        for (std::size_t i = 0; i < picture.pixels.size(); i += 4) {
            // The sums stay within a byte: for the last side, 5, red reaches at most 127 + 100 =
            // 227, and blue is 255 - 150 = 105.
            picture.pixels[i] = static_cast<std::uint8_t>(random() % 128 + side * 20);
            picture.pixels[i + 1] = static_cast<std::uint8_t>(random() % 256);
            picture.pixels[i + 2] = static_cast<std::uint8_t>(255 - side * 30);
        }
        records[side] = *EncodePng(picture);
    }
    return records;
}

GLuint Compile(GLenum type, const char* source) {
    const GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    return shader;
}

// Builds a program from two shader sources. The caller owns the program name that comes back and
// deletes it; the shaders need no further care.
GLuint Link(const char* vertex, const char* fragment) {
    const GLuint program = glCreateProgram();
    const GLuint v = Compile(GL_VERTEX_SHADER, vertex);
    const GLuint f = Compile(GL_FRAGMENT_SHADER, fragment);
    glAttachShader(program, v);
    glAttachShader(program, f);
    glLinkProgram(program);
    // Deleting a shader that is still attached only marks it: OpenGL frees it when the program
    // itself is deleted.
    glDeleteShader(v);
    glDeleteShader(f);
    return program;
}

// The game's projection gives depths from 0 to w, while OpenGL clips from -w to w, so z is
// stretched: 0 becomes -w, w / 2 becomes 0 and w stays w. Without this half of the depth range
// would go unused.
constexpr const char* boxVertexShader = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColour;
layout(location = 2) in vec2 aTexCoord;
uniform mat4 uMatrix;
out vec4 vColour;
out vec2 vTexCoord;
void main() {
    vec4 clip = uMatrix * vec4(aPosition, 1.0);
    clip.z = clip.z * 2.0 - clip.w;
    gl_Position = clip;
    vColour = aColour;
    vTexCoord = aTexCoord;
}
)";

// The overlay program uses this shader too: a white vertex colour leaves the picture as it is, and
// the colour's alpha scales the picture's alpha.
constexpr const char* boxFragmentShader = R"(#version 330 core
in vec4 vColour;
in vec2 vTexCoord;
uniform sampler2D uTexture;
out vec4 colour;
void main() {
    colour = texture(uTexture, vTexCoord) * vColour;
}
)";

// Positions arrive already in OpenGL's -1 to 1 coordinates, worked out once in LoadOverlay, so no
// matrix is needed per frame.
constexpr const char* overlayVertexShader = R"(#version 330 core
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec4 aColour;
layout(location = 2) in vec2 aTexCoord;
out vec4 vColour;
out vec2 vTexCoord;
void main() {
    gl_Position = vec4(aPosition, 0.0, 1.0);
    vColour = aColour;
    vTexCoord = aTexCoord;
}
)";

// A corner of a quad over the box (a panel or a glyph) in window pixels from the top left.
struct OverlayVertex {
    // The field order is what SetVertexLayout expects with two coordinates: position at byte 0,
    // colour at 8, texture coordinates at 12, 20 bytes in all. LoadOverlay turns x and y of its
    // own copy from pixels to clip coordinates.
    float x;
    float y;
    // Written as 0xAARRGGBB; on a little-endian machine the bytes lie as blue, green, red, alpha,
    // the order GL_BGRA reads.
    std::uint32_t colour;
    float u;
    float v;
};

// The pictures and quads the lean program draws over the box: the panels from the skin, then the
// glyphs from their atlas, each in one draw.
struct Overlay {
    // Both lists hold plain triangles, three vertices each, with texture coordinates from 0 to 1
    // in the picture named just before the list.
    Picture panelPicture;
    std::vector<OverlayVertex> panels;
    Picture glyphPicture;
    std::vector<OverlayVertex> glyphs;
};

// Like the overlay's, the grid's points are turned to clip coordinates once, in the constructor.
constexpr const char* gridVertexShader = R"(#version 330 core
layout(location = 0) in vec2 aPosition;
void main() {
    gl_Position = vec4(aPosition, 0.0, 1.0);
}
)";

// One constant colour for the lines: a red of 0.561, about 143 of 255, fully opaque.
constexpr const char* gridFragmentShader = R"(#version 330 core
out vec4 colour;
void main() {
    colour = vec4(0.561, 0.0, 0.0, 1.0);
}
)";

// The bare program: its own window and context, the grid in a buffer made once, the box's six
// vertex arrays and index lists made once and drawn with one shader.
class BareRenderer {
public:
    // Creating the context also makes it current, so the OpenGL calls here reach this window's
    // context, and it is still current afterwards. A caller that goes on with the game's window
    // has to make that one current again.
    BareRenderer(int width, int height, const Skin& skin) : width_(width), height_(height) {
        window_ = SDL_CreateWindow("bare", 0, 0, width, height, SDL_WINDOW_OPENGL);
        context_ = SDL_GL_CreateContext(window_);
        // With an interval of 0 a swap does not wait for the screen's refresh, which would
        // otherwise hide the cost of a frame. The game's windows are made without vsync to match.
        SDL_GL_SetSwapInterval(0);
        boxProgram_ = Link(boxVertexShader, boxFragmentShader);
        gridProgram_ = Link(gridVertexShader, gridFragmentShader);
        overlayProgram_ = Link(overlayVertexShader, boxFragmentShader);
        matrixUniform_ = glGetUniformLocation(boxProgram_, "uMatrix");
        box_ = skin.boxViewport;
        std::vector<float> lines;
        for (const GridVertex& vertex : BuildBackgroundGrid(width, height)) {
            // The half moves a point to the middle of its pixel, and y is turned over because
            // OpenGL counts upwards. At a width of 800, x = 0 gives 1 / 800 - 1 = -0.99875 and x =
            // 799 gives 0.99875.
            lines.push_back((vertex.x + 0.5f) / static_cast<float>(width) * 2.0f - 1.0f);
            lines.push_back(1.0f - (vertex.y + 0.5f) / static_cast<float>(height) * 2.0f);
        }
        // Two floats make one vertex.
        gridVertices_ = static_cast<GLsizei>(lines.size() / 2);
        glGenVertexArrays(1, &gridArray_);
        glBindVertexArray(gridArray_);
        glGenBuffers(1, &gridBuffer_);
        glBindBuffer(GL_ARRAY_BUFFER, gridBuffer_);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(lines.size() * sizeof(float)),
                     lines.data(), GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        // A stride of 0 means tightly packed. The call ties the attribute to the buffer bound at
        // this moment, so the buffer is bound before it.
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
        // Squares that face the eye are wound clockwise on the screen, the opposite of OpenGL's
        // default. With the default the culling below would drop the visible squares and keep the
        // hidden ones.
        glFrontFace(GL_CW);
        glCullFace(GL_BACK);
        glEnable(GL_CULL_FACE);
        // These functions belong to the context and are set once; the frames only switch the depth
        // test and blending on and off.
        glDepthFunc(GL_LEQUAL);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    }

    ~BareRenderer() {
        // OpenGL deletes names in whatever context is current, and the two programs' contexts may
        // use the same numbers. Without this switch the deletes could hit the game's objects.
        MakeCurrent();
        // Both releases do nothing when their part was already released, so calling them earlier
        // by hand does no harm.
        ReleaseBox();
        ReleaseOverlay();
        glDeleteBuffers(1, &gridBuffer_);
        glDeleteVertexArrays(1, &gridArray_);
        glDeleteProgram(boxProgram_);
        glDeleteProgram(gridProgram_);
        glDeleteProgram(overlayProgram_);
        // The context goes before the window it was made for, and after the deletes that need it.
        SDL_GL_DeleteContext(context_);
        SDL_DestroyWindow(window_);
    }

    // The methods that load, release, draw or wait do not switch contexts themselves, so this
    // comes first whenever the game's window was used in between.
    void MakeCurrent() { SDL_GL_MakeCurrent(window_, context_); }

    // A picture into the texture, filtered linearly.
    static void UploadTexture(GLuint texture, const Picture& picture) {
        glBindTexture(GL_TEXTURE_2D, texture);
        // OpenGL's default shrinking filter wants mipmaps. With just level 0 uploaded the texture
        // would count as incomplete and not show its picture, so this line is needed for more than
        // looks.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        // Reads width x height x 4 bytes from the picture. The texture stays bound afterwards.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, picture.width, picture.height, 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, picture.pixels.data());
    }

    // The bound vertex array's layout: a position of `coordinates` floats, a BGRA colour, then
    // two texture coordinates, packed in vertices of `size` bytes.
    static void SetVertexLayout(std::size_t size, int coordinates) {
        const auto stride = static_cast<GLsizei>(size);
        // With three coordinates the colour lies at byte 12 and the texture coordinates at 16;
        // with two, at 8 and 12. The vertex buffer must be bound before the call, as the
        // attributes remember it.
        const std::size_t colour = sizeof(float) * static_cast<std::size_t>(coordinates);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, coordinates, GL_FLOAT, GL_FALSE, stride, nullptr);
        glEnableVertexAttribArray(1);
        // GL_BGRA in place of a count reads four bytes in blue, green, red, alpha order. OpenGL
        // accepts it only with normalised values, hence GL_TRUE, which maps 0 to 255 onto 0 to 1.
        glVertexAttribPointer(1, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                              reinterpret_cast<const void*>(colour));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(colour + 4));
    }

    // Replaces the box: each side gets a texture, a vertex array, a buffer of vertices and a
    // buffer of indices. The squares come from the game's renderer and the index order from the
    // state vector, so they must belong to the same puzzle and position. This program's context
    // must be current.
    void LoadBox(const std::array<std::vector<std::uint8_t>, SideCount>& records,
                 const PuzzleGeometry& geometry, const BoxVertices& squares,
                 const std::vector<std::int32_t>& stateVector, std::int32_t spaceBlock) {
        ReleaseBox();
        // From here on the box counts as loaded: ReleaseBox and Frame test this pointer.
        order_ = std::make_unique<SquareOrder>(geometry, stateVector);
        spaceBlock_ = spaceBlock;
        for (int side = 0; side < SideCount; ++side) {
            glGenTextures(1, &textures_[side]);
            UploadTexture(textures_[side], *DecodePicture(records[side]));
            glGenVertexArrays(1, &arrays_[side]);
            glBindVertexArray(arrays_[side]);
            glGenBuffers(2, buffers_[side].data());
            const auto& vertices = squares.side(side);
            glBindBuffer(GL_ARRAY_BUFFER, buffers_[side][0]);
            glBufferData(GL_ARRAY_BUFFER,
                         static_cast<GLsizeiptr>(vertices.size() * sizeof(PuzzleVertex)),
                         vertices.data(), GL_STATIC_DRAW);
            // The puzzle's vertex starts with three floats of position, so colour and texture
            // coordinates follow at bytes 12 and 16.
            SetVertexLayout(sizeof(PuzzleVertex), 3);
            const auto& indices = order_->indices(side);
            // The index buffer's binding is stored in the bound vertex array, so drawing later
            // needs just the array. It has to be bound while this side's array is.
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers_[side][1]);
            glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                         static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint16_t)),
                         indices.data(), GL_STATIC_DRAW);
        }
        // Left bound, the last side's array would take up the next index buffer or attribute set
        // by other code.
        glBindVertexArray(0);
    }

    // The panels and glyphs, in one buffer, their pixels turned to the window's coordinates.
    void LoadOverlay(const Overlay& overlay) {
        // The old overlay is dropped first, so loading a new one for each view does not pile up
        // textures and buffers.
        ReleaseOverlay();
        // Panels first, glyphs after them: DrawOverlay finds the first glyph vertex at the number
        // of panel vertices.
        std::vector<OverlayVertex> vertices = overlay.panels;
        vertices.insert(vertices.end(), overlay.glyphs.begin(), overlay.glyphs.end());
        for (OverlayVertex& vertex : vertices) {
            // No half pixel is added as for the grid, since a quad's corners lie on pixel borders,
            // not in pixel middles. At a width of 800, x = 0 gives -1, 400 gives 0 and 800 gives
            // 1.
            vertex.x = vertex.x / static_cast<float>(width_) * 2.0f - 1.0f;
            vertex.y = 1.0f - vertex.y / static_cast<float>(height_) * 2.0f;
        }
        panelVertices_ = static_cast<GLsizei>(overlay.panels.size());
        glyphVertices_ = static_cast<GLsizei>(overlay.glyphs.size());
        glGenTextures(2, overlayTextures_.data());
        // The order fixes the texture numbers: 0 for the panels, 1 for the glyphs.
        const Picture* pictures[2] = {&overlay.panelPicture, &overlay.glyphPicture};
        for (int i = 0; i < 2; ++i) {
            UploadTexture(overlayTextures_[static_cast<std::size_t>(i)], *pictures[i]);
        }
        glGenVertexArrays(1, &overlayArray_);
        glBindVertexArray(overlayArray_);
        glGenBuffers(1, &overlayBuffer_);
        glBindBuffer(GL_ARRAY_BUFFER, overlayBuffer_);
        glBufferData(GL_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(vertices.size() * sizeof(OverlayVertex)),
                     vertices.data(), GL_STATIC_DRAW);
        SetVertexLayout(sizeof(OverlayVertex), 2);
        glBindVertexArray(0);
    }

    void ReleaseOverlay() {
        // A vertex array name of 0 stands for no overlay loaded; OpenGL does not hand out 0 as a
        // name.
        if (overlayArray_ == 0) {
            return;
        }
        glDeleteTextures(2, overlayTextures_.data());
        glDeleteBuffers(1, &overlayBuffer_);
        glDeleteVertexArrays(1, &overlayArray_);
        // Marks the overlay as gone, so that a second release returns at once and Frame skips it.
        overlayArray_ = 0;
    }

    void ReleaseBox() {
        // The order object doubles as the mark that a box is loaded, as it is made at the start of
        // LoadBox and dropped at the end here.
        if (!order_) {
            return;
        }
        for (int side = 0; side < SideCount; ++side) {
            glDeleteTextures(1, &textures_[side]);
            glDeleteBuffers(2, buffers_[side].data());
            glDeleteVertexArrays(1, &arrays_[side]);
        }
        order_.reset();
    }

    // Draws one frame back to front, grid, box, overlay, and presents it. Asking for a box or an
    // overlay that is not loaded simply leaves it out. The matrices are used for the box alone, so
    // empty ones will do without it.
    void Frame(const Matrix& world, const Matrix& view, const Matrix& projection, bool withBox,
               bool withOverlay = false) {
        // DrawBox narrows the viewport to the box's area, so the frame sets it back to the whole
        // window.
        glViewport(0, 0, width_, height_);
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        // With the test off nothing is written to the depth buffer either, so the grid cannot hide
        // part of the box.
        glDisable(GL_DEPTH_TEST);
        glUseProgram(gridProgram_);
        glBindVertexArray(gridArray_);
        glDrawArrays(GL_LINES, 0, gridVertices_);
        if (withBox && order_) {
            DrawBox(world, view, projection);
        }
        if (withOverlay && overlayArray_ != 0) {
            DrawOverlay();
        }
        SDL_GL_SwapWindow(window_);
    }

    // Blocks until the current context has carried out what it was given, so a timed run includes
    // the drawing itself and not just the queuing.
    void Finish() { glFinish(); }

private:
    void DrawOverlay() {
        // After a box the viewport still covers the box's area alone, while the overlay's
        // coordinates are for the whole window.
        glViewport(0, 0, width_, height_);
        glDisable(GL_DEPTH_TEST);
        // Glyph edges and backings have partial alpha, so they are mixed with the picture below;
        // this is why the overlay comes after the box.
        glEnable(GL_BLEND);
        glUseProgram(overlayProgram_);
        glBindVertexArray(overlayArray_);
        glBindTexture(GL_TEXTURE_2D, overlayTextures_[0]);
        glDrawArrays(GL_TRIANGLES, 0, panelVertices_);
        glBindTexture(GL_TEXTURE_2D, overlayTextures_[1]);
        // The glyphs follow the panels in the same buffer, so the panel count is also the first
        // glyph vertex.
        glDrawArrays(GL_TRIANGLES, panelVertices_, glyphVertices_);
        glDisable(GL_BLEND);
    }

    // Draws the opaque squares that face the eye, outward ones first, then the space's block with
    // blending. The depth test settles what hides what among the opaque squares.
    void DrawBox(const Matrix& world, const Matrix& view, const Matrix& projection) {
        // The skin counts y from the top and OpenGL from the bottom. In a window 600 high, a box
        // at y = 20 and 500 high starts at 600 - 20 - 500 = 80.
        glViewport(box_.x, height_ - box_.y - box_.height, box_.width, box_.height);
        glEnable(GL_DEPTH_TEST);
        glUseProgram(boxProgram_);
        const Matrix worldView = MatrixMultiply(world, view);
        const Matrix all = MatrixMultiply(worldView, projection);
        // The matrices multiply from the left, world first, as for row vectors. Passing them
        // untransposed makes OpenGL read the rows as columns, so the shader's matrix times vector
        // gives the same result.
        glUniformMatrix4fv(matrixUniform_, 1, GL_FALSE, &all.m[0][0]);
        // The point that world and view together send to the origin is the eye, in the box's own
        // coordinates. Each side gets back the runs of slots whose squares face it.
        const auto runs = order_->Facing(PointMappedToOrigin(worldView));
        // The loop walks over two members of the run record: the outward squares of all sides,
        // then the inner ones, so that inner squares behind outward ones fail the depth test
        // instead of being painted over.
        for (const SlotRun FacingRuns::*pass : {&FacingRuns::outward, &FacingRuns::inner}) {
            for (int side = 0; side < SideCount; ++side) {
                const SlotRun run = runs[side].*pass;
                if (run.empty()) {
                    continue;
                }
                glBindTexture(GL_TEXTURE_2D, textures_[side]);
                glBindVertexArray(arrays_[side]);
                // The space's block is left out of the opaque passes, as it is blended in at the
                // end.
                const std::int32_t space = order_->SlotOfBlock(side, spaceBlock_);
                // Draws the slots from first up to but not including end; an empty range draws
                // nothing. The last factor 2 is the size in bytes of a 16-bit index, since OpenGL
                // wants the start as a byte offset.
                const auto draw = [](std::int32_t first, std::int32_t end) {
                    if (end > first) {
                        glDrawElements(GL_TRIANGLES, (end - first) * squareVertices,
                                       GL_UNSIGNED_SHORT,
                                       reinterpret_cast<const void*>(
                                           static_cast<std::size_t>(first * squareVertices * 2)));
                    }
                };
                // The run is split around the space: for slots 0 to 9 with the space in 4, it
                // draws 0 up to 4 and 5 up to 9. With the space in the first slot the first part
                // is empty.
                if (space >= run.first && space < run.end) {
                    draw(run.first, space);
                    draw(space + 1, run.end);
                } else {
                    draw(run.first, run.end);
                }
            }
        }
        // Blending needs the colours behind to be there already, so the space's block comes after
        // the opaque squares.
        glEnable(GL_BLEND);
        for (int side = 0; side < SideCount; ++side) {
            glBindTexture(GL_TEXTURE_2D, textures_[side]);
            glBindVertexArray(arrays_[side]);
            // Without the index list, the vertices lie in block order, so the block's number gives
            // its place directly. Face culling still drops the squares turned away.
            glDrawArrays(GL_TRIANGLES, spaceBlock_ * squareVertices, squareVertices);
        }
        glDisable(GL_BLEND);
    }

    // Size of the window in pixels, used for the viewport and to turn pixel positions to clip
    // coordinates.
    int width_;
    int height_;
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    GLuint boxProgram_ = 0;
    GLuint gridProgram_ = 0;
    GLint matrixUniform_ = -1;
    // In window pixels with y from the top, as the skin gives it.
    gpu::Viewport box_;
    GLuint gridArray_ = 0;
    GLuint gridBuffer_ = 0;
    GLsizei gridVertices_ = 0;
    // The slot order of the squares on each side; empty while no box is loaded.
    std::unique_ptr<SquareOrder> order_;
    std::int32_t spaceBlock_ = 0;
    std::array<GLuint, SideCount> textures_{};
    std::array<GLuint, SideCount> arrays_{};
    // For each side, the vertex buffer at 0 and the index buffer at 1.
    std::array<std::array<GLuint, 2>, SideCount> buffers_{};
    GLuint overlayProgram_ = 0;
    GLuint overlayArray_ = 0;
    GLuint overlayBuffer_ = 0;
    std::array<GLuint, 2> overlayTextures_{};
    // The number of panel vertices, and so also the place of the first glyph vertex in the shared
    // buffer.
    GLsizei panelVertices_ = 0;
    GLsizei glyphVertices_ = 0;
};

// Processor time of the whole process (every llvmpipe thread included), in seconds.
double ProcessorSeconds() {
    timespec time{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &time);
    return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_nsec) * 1e-9;
}

// The steady clock is not moved by changes of the system time. Its zero is arbitrary, so just
// differences between two readings mean something.
double Seconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// The processor figure can be larger than the wall figure when several threads draw at once.
struct FrameTime {
    double wall;      // milliseconds per frame
    double processor; // processor milliseconds per frame, all threads
};

// Time per frame over a run of frames long enough to last `blockTime`.
FrameTime TimeFrames(const std::function<void()>& frame, const std::function<void()>& finish,
                     double blockTime) {
    // A first frame is drawn outside the clock, so one-time work such as shader preparation does
    // not count.
    frame();
    finish();
    const double start = Seconds();
    frame();
    frame();
    finish();
    // Two frames, waited for, give a rough time per frame, from which the length of the real run
    // is chosen.
    const double estimate = (Seconds() - start) / 2.0;
    // With a block time of 0.3 s and frames of 2 ms this makes about 150 frames. The floor of 0.1
    // ms holds the count to about 3000 and avoids dividing by zero; a block time of 0 gives two
    // frames.
    const int frames = std::max(2, static_cast<int>(blockTime / std::max(estimate, 1e-4)));
    const double begin = Seconds();
    const double beginProcessor = ProcessorSeconds();
    for (int i = 0; i < frames; ++i) {
        frame();
    }
    // Waiting before the clocks are read brings the frames still queued into the measured time.
    finish();
    return {(Seconds() - begin) * 1000.0 / frames,
            (ProcessorSeconds() - beginProcessor) * 1000.0 / frames};
}

// Sorts its own copy. Seven values give the fourth smallest; an even count gives the upper of the
// middle two. The list must hold at least one value.
double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// One line of fields parted by tabs: the name, the measured time, the baseline's, the unit and the
// allowed ratio, where 1.10 means a tenth more than the baseline. The ratio is printed here, not
// tested.
void PrintBudget(const std::string& name, double game, double bare, double allowed) {
    std::printf("BUDGET\t%s\t%.3f\t%.3f\tms\t%.2f\n", name.c_str(), game, bare, allowed);
    // Flushed at once, so a figure is out before the next, possibly long, measurement starts.
    std::fflush(stdout);
}

// A way of drawing frames: its context made current, one frame, and the wait for the GPU.
struct FrameSource {
    // Called once before a timed run, not before each frame, so a frame has to leave its own
    // context current.
    std::function<void()> makeCurrent;
    std::function<void()> frame;
    std::function<void()> finish;
};

// Frames of `ours` and of the `baseline`, alternately, the median of each. The processor time per
// frame goes to the standard error as well: on a busy machine it shows the work better than the
// clock.
// The medians of a comparison, in milliseconds per frame.
struct Comparison {
    // The zeros also stand for a comparison the filter left out, which callers can tell by a time
    // of 0.
    double game = 0.0;
    double baseline = 0.0;
    double gameProcessor = 0.0;
    double baselineProcessor = 0.0;
};

Comparison Compare(const std::string& name, double allowed, const Settings& settings,
                   const FrameSource& ours, const FrameSource& baseline, bool byProcessor = false) {
    // A figure not asked for is passed over before a single frame is drawn.
    if (name.find(settings.only) == std::string::npos) {
        return {};
    }
    std::vector<double> game;
    std::vector<double> reference;
    std::vector<double> gameProcessor;
    std::vector<double> referenceProcessor;
    // Taking turns spreads slow changes, such as a machine warming up or another program starting,
    // over both sides; the median then drops single bad rounds.
    for (int round = 0; round < settings.rounds; ++round) {
        ours.makeCurrent();
        const FrameTime first = TimeFrames(ours.frame, ours.finish, settings.blockTime);
        baseline.makeCurrent();
        const FrameTime second = TimeFrames(baseline.frame, baseline.finish, settings.blockTime);
        game.push_back(first.wall);
        gameProcessor.push_back(first.processor);
        reference.push_back(second.wall);
        referenceProcessor.push_back(second.processor);
    }
    const Comparison medians{Median(game), Median(reference), Median(gameProcessor),
                             Median(referenceProcessor)};
    std::fprintf(stderr, "%-40s processor ms per frame: %.3f, baseline %.3f\n", name.c_str(),
                 medians.gameProcessor, medians.baselineProcessor);
    // The budget is judged on one kind of time for both sides, wall or processor, while the line
    // on the standard error shows the processor times in either case.
    PrintBudget(name, byProcessor ? medians.gameProcessor : medians.game,
                byProcessor ? medians.baselineProcessor : medians.baseline, allowed);
    return medians;
}

// The game's frames against the bare program's.
void Compare(const std::string& name, double allowed, const Settings& settings, GameWindow& window,
             const std::function<void()>& gameFrame, BareRenderer& bare,
             const std::function<void()>& bareFrame) {
    // The bare program is the baseline, and the budget goes by wall time, as byProcessor is left
    // at its default.
    Compare(name, allowed, settings, {[&] { window.MakeCurrent(); }, gameFrame, [] { glFinish(); }},
            {[&] { bare.MakeCurrent(); }, bareFrame, [&] { bare.Finish(); }});
}

// The play frame while a slide's block moves against the same frame with every block still, at
// the zoom and turn set: the slide shows the block between its two cells, half way.
void CompareSlideFrame(const std::string& name, const Settings& settings, GameWindow& window,
                       Display& display, const BoxView& view, LoadedPuzzle& puzzle,
                       PuzzleRenderer& renderer) {
    // Looks for the first side on which the space lies; FindSpace gives -1 for a side without it.
    int side = 0;
    while (side < SideCount && puzzle.shell.FindSpace(side) == -1) {
        ++side;
    }
    std::optional<BlockMove> moved;
    // Tries the four directions and stops at the first slide that can be made. The slide changes
    // the shell itself, and ShowSlides then brings the renderer's squares in line with it.
    for (int direction = 0; direction < 4 && !moved; ++direction) {
        moved = puzzle.shell.Slide(side, static_cast<SlideDirection>(direction));
    }
    renderer.ShowSlides(puzzle.spaceBlock(), {&*moved, 1});
    // The block already stands in its new cell, so its picture is moved back towards the old one;
    // half of that way puts it midway between the two cells.
    const Vec3 back = puzzle.geometry.Offset(moved->to, moved->from);
    const MovingBlock halfWay{moved->block, {back.x * 0.5f, back.y * 0.5f, back.z * 0.5f}};
    const auto frame = [&](const MovingBlock& moving) {
        // The moving block is copied into the returned function because the parameter ends with
        // this call. The other captures are references to objects that outlive the comparison.
        return [&display, &view, &renderer, &puzzle, moving] {
            display.BeginFrame();
            display.DrawBackgroundGrid();
            renderer.DrawBox(display, view, puzzle.spaceBlock(), true, {&moving, 1});
            display.EndFrame();
        };
    };
    const auto current = [&] { window.MakeCurrent(); };
    const auto finish = [] { glFinish(); };
    Compare(name, 1.1, settings, {current, frame(halfWay), finish},
            {current, frame(MovingBlock{}), finish});
}

// The game's data folder beside this program in the build: the skin and logo pictures.
std::filesystem::path DataFolder() {
    // Follows Linux's link to the running program, so the folder does not depend on the working
    // directory. If the link cannot be read, read_symlink throws.
    return std::filesystem::read_symlink("/proc/self/exe").parent_path() / ".." / "share" /
           "kradin";
}

// What the play frame shows beyond the box, both programs alike.
struct PlayScene {
    // The scene borrows these four, which must outlive it, and owns the hint alone.
    Display& display;
    Interface& ui;
    PuzzleRenderer& renderer;
    LoadedPuzzle& puzzle;
    HintMark hint;
};

constexpr unsigned panelTextFormat = TextCenter | TextVCenter;
// The texts stand still, so both programs lay out the same glyphs in every frame.
const std::string movesText = "Moves\n0";
const std::string timeText = "Time\n" + ClockText(0.0f);

bool SideWhole(const LoadedPuzzle& puzzle, int side) {
    return puzzle.flags.sideWhole[static_cast<std::size_t>(side)] != 0;
}

// The game's play frame, drawn as its gameplay screen draws it: the grid, the box, with the aids
// the tile numbers, the space's marks and a hint, then the panels, the side's label and the
// texts.
void DrawGamePlayFrame(PlayScene& scene, const BoxView& view, bool aids) {
    Display& display = scene.display;
    LoadedPuzzle& puzzle = scene.puzzle;
    Interface& ui = scene.ui;
    display.BeginFrame();
    display.DrawBackgroundGrid();
    scene.renderer.PulseSpace(puzzle.spaceBlock());
    scene.renderer.DrawBox(display, view, puzzle.spaceBlock(), true);
    if (aids) {
        scene.renderer.DrawTileNumbers(display, view, puzzle.shell, puzzle.geometry);
        scene.renderer.DrawSpaceMarker(display, view, puzzle.shell, puzzle.geometry, false);
        scene.hint.Draw(display, view);
    }
    // Three fixed panels, then one mark per side, gathered in one array so that a single call
    // draws them.
    std::array<QuadId, 3 + SideCount> panels{QuadId::StatusPanel, QuadId::InfoPanel,
                                             QuadId::MenuPanel};
    for (int side = 0; side < SideCount; ++side) {
        panels[static_cast<std::size_t>(3 + side)] =
            QuadId::SideMark + (2 * side + (SideWhole(puzzle, side) ? 0 : 1));
    }
    ui.BeginInterfacePass();
    ui.DrawSkinQuads(panels);
    ui.EndInterfacePass();
    if (aids) {
        ui.DrawSideLabel(view.frontSide);
    }
    const std::uint32_t colour = display.skin().textColour;
    // Laid out anew in each frame, so this work counts in the game's time; the lean program's text
    // is laid out once, beforehand.
    const Display::PlacedText texts[] = {ui.LayoutText(movesText, RectId::Moves, colour),
                                         ui.LayoutText(timeText, RectId::Time, colour)};
    display.DrawTexts(display.smallFont(), texts, panelTextFormat);
    display.EndFrame();
}

// A hint on the facing side: the first way the space can go there.
void ShowSomeHint(PlayScene& scene, int side) {
    const LoadedPuzzle& puzzle = scene.puzzle;
    for (int direction = 0; direction < 4; ++direction) {
        const auto way = static_cast<SlideDirection>(direction);
        // No triangles means there is nothing to mark that way, so the next one is tried. If all
        // four are empty, the hint is left as it was.
        if (!HintMarkTriangles(puzzle.shell, puzzle.geometry, side, way).empty()) {
            scene.hint.Show(puzzle.shell, puzzle.geometry, side, way);
            return;
        }
    }
}

// Adds a rectangle as two triangles, six vertices, with (u0, v0) at the top left and (u1, v1) at
// the bottom right.
void AddQuad(std::vector<OverlayVertex>& quads, const TextRect& screen, std::uint32_t colour,
             float u0, float v0, float u1, float v1) {
    const auto l = static_cast<float>(screen.left);
    const auto t = static_cast<float>(screen.top);
    const auto r = static_cast<float>(screen.right);
    const auto b = static_cast<float>(screen.bottom);
    // Both triangles run clockwise on the screen, which the bare program takes as the front; the
    // other way round its face culling would drop them.
    for (const OverlayVertex& corner :
         {OverlayVertex{l, t, colour, u0, v0}, OverlayVertex{r, t, colour, u1, v0},
          OverlayVertex{r, b, colour, u1, v1}, OverlayVertex{l, t, colour, u0, v0},
          OverlayVertex{r, b, colour, u1, v1}, OverlayVertex{l, b, colour, u0, v1}}) {
        quads.push_back(corner);
    }
}

// The lean program's own glyph picture: the atlas's coverage as alpha over white, and one more
// row wholly opaque for the untextured shapes.
Picture GlyphPicture(const GlyphAtlas& atlas) {
    // An empty atlas still counts as one row, so the picture is at least two rows high; an atlas
    // of 256 rows gives 257.
    Picture picture{atlas.Width(), std::max(1, atlas.Height()) + 1, true, {}};
    picture.pixels.assign(static_cast<std::size_t>(picture.width) * picture.height * 4, 255);
    // The atlas holds one coverage byte per pixel at the same width, so pixel i goes to alpha byte
    // 4i + 3. The extra last row lies beyond the atlas's pixels and keeps its 255.
    for (std::size_t i = 0; i < atlas.Pixels().size(); ++i) {
        picture.pixels[i * 4 + 3] = atlas.Pixels()[i];
    }
    return picture;
}

// The pictures and quads over the box in the lean program: the same panels from the skin, the
// same texts and, with the aids, the tile numbers with their backing, the space's outline and the
// side's label, laid out by the game's own layout and font code but drawn with nothing of its
// device.
Overlay LeanOverlay(const Picture& skinPicture, const Skin& skin, int width, int height,
                    Display& display, PlayScene& scene, const BoxView& view, bool aids) {
    Overlay overlay;
    overlay.panelPicture = skinPicture;
    // The same layout code as the game's places the panels, so both programs cover the same
    // pixels.
    const ScreenLayout layout = ComputeLayout(width, height, skin.parameters);
    std::vector<int> quads = {static_cast<int>(QuadId::StatusPanel),
                              static_cast<int>(QuadId::InfoPanel)};
    for (int side = 0; side < SideCount; ++side) {
        quads.push_back(static_cast<int>(QuadId::SideMark) + 2 * side +
                        (SideWhole(scene.puzzle, side) ? 0 : 1));
    }
    quads.push_back(static_cast<int>(QuadId::MenuPanel));
    for (const int quad : quads) {
        for (int i = 0; i < verticesPerQuad; ++i) {
            // Six vertices per quad lie one after another, so quad 2 starts at vertex 12.
            const InterfaceVertex& v = layout.vertices[static_cast<std::size_t>(quad * 6 + i)];
            // White, so that the skin's picture shows unchanged.
            overlay.panels.push_back({v.x, v.y, 0xFFFFFFFF, v.u, v.v});
        }
    }
    // One piece of text still to be laid out. It is kept until the end because the list is gone
    // through twice: first to fill the atlases, then to make the quads. The font is borrowed from
    // the display.
    struct Text {
        Font* font;
        std::string text;
        TextRect rect;
        unsigned format;
        std::uint32_t colour;
    };
    const auto rectOf = [&](RectId id) {
        const LayoutRect& r = layout.rects[static_cast<std::size_t>(id)];
        return TextRect{r.left, r.top, r.right, r.bottom};
    };
    std::vector<Text> texts = {
        {&display.smallFont(), movesText, rectOf(RectId::Moves), panelTextFormat, skin.textColour},
        {&display.smallFont(), timeText, rectOf(RectId::Time), panelTextFormat, skin.textColour}};
    std::vector<MarkVertex> shapes;
    if (aids) {
        const LoadedPuzzle& puzzle = scene.puzzle;
        // World, camera and projection in one matrix, to find where the cells fall on the screen.
        const Matrix all =
            MatrixMultiply(MatrixMultiply(view.world, CameraMatrix(view)), display.projection());
        const gpu::Viewport& box = skin.boxViewport;
        std::vector<TileNumber> numbers;
        FindTileNumbers(puzzle.shell, view.frontSide, numbers);
        Font& tileFont = display.tileFont();
        for (const TileNumber& number : numbers) {
            const CellOnScreen cell =
                ProjectCell(puzzle.shell, puzzle.geometry, view.frontSide, number.cell, all, box);
            const std::string digits = std::to_string(number.number);
            // The backing is 4 pixels wider and 2 higher than the digits, a margin of 2 at the
            // sides and 1 above and below.
            const int w =
                MeasureText(tileFont, digits, {0, 0, box.width, box.height}, TextSingleLine).width +
                4;
            const int h = tileFont.Height() + 2;
            // A number is left out when its cell is turned away or too small for it: a cell of
            // size 20 takes a backing of at most 18 pixels in its longer direction.
            if (!cell.Facing() || static_cast<float>(std::max(w, h)) > 0.9f * cell.Size()) {
                continue;
            }
            const int left = static_cast<int>(std::lround(cell.Centre().x)) - w / 2;
            const int top = static_cast<int>(std::lround(cell.Centre().y)) - h / 2;
            // Black at alpha 176 of 255, so the picture shows through a little behind the digits.
            AddRectangle(shapes, static_cast<float>(left), static_cast<float>(top),
                         static_cast<float>(left + w), static_cast<float>(top + h), 0xB0000000);
            texts.push_back({&tileFont,
                             digits,
                             {left, top, left + w, top + h},
                             TextCenter | TextVCenter | TextSingleLine,
                             0xFFFFE040});
        }
        const int space = puzzle.shell.FindSpace(view.frontSide);
        // A negative result means the space is not on the facing side, and then there is nothing
        // to outline.
        if (space >= 0) {
            const CellOnScreen cell =
                ProjectCell(puzzle.shell, puzzle.geometry, view.frontSide, space, all, box);
            AddOutline(shapes, cell, 4.0f, 2.0f, markColour);
        }
        const LayoutRect& mapCell =
            layout.rects[static_cast<std::size_t>(RectId::SideMapCell + view.frontSide)];
        // The corners go round from the top left, clockwise, and the outline marks the facing
        // side's cell in the small map.
        AddOutline(shapes,
                   {{ScreenPoint{static_cast<float>(mapCell.left), static_cast<float>(mapCell.top)},
                     {static_cast<float>(mapCell.right), static_cast<float>(mapCell.top)},
                     {static_cast<float>(mapCell.right), static_cast<float>(mapCell.bottom)},
                     {static_cast<float>(mapCell.left), static_cast<float>(mapCell.bottom)}}},
                   2.0f, 0.0f, markColour);
        const LayoutRect& panel = layout.rects[static_cast<std::size_t>(RectId::InfoPanel)];
        const LayoutRect& lowest =
            layout.rects[static_cast<std::size_t>(RectId::SideMapCell + SideBottom)];
        // The label fills what is left of the info panel below the bottom side's map cell.
        texts.push_back({&display.smallFont(),
                         SideName(static_cast<PuzzleSide>(view.frontSide)),
                         {panel.left, lowest.bottom, panel.right, panel.bottom},
                         TextCenter | TextVCenter | TextSingleLine,
                         skin.textColour});
    }
    // The tile font's glyphs go into the small font's picture beside it: one texture for both.
    Font& small = display.smallFont();
    // The quads of this first pass are thrown away. It is run for the glyphs it brings into the
    // fonts' atlases, so that the picture taken next has them and the texture coordinates are
    // divided by its final size.
    for (const Text& text : texts) {
        LayoutText(*text.font, text.text, text.rect, text.format);
    }
    const GlyphAtlas& smallAtlas = small.Atlas();
    overlay.glyphPicture = GlyphPicture(smallAtlas);
    const auto pictureWidth = static_cast<float>(overlay.glyphPicture.width);
    const auto pictureHeight = static_cast<float>(overlay.glyphPicture.height);
    // The middle of the extra opaque row: in a picture 257 high, 256.5 / 257. Linear filtering
    // reads that row alone there, so shapes get their plain colour.
    const float solidV = (pictureHeight - 0.5f) / pictureHeight;
    // The shapes go in before the texts, so the backings lie under their digits in the single
    // draw.
    for (std::size_t i = 0; i + 2 < shapes.size(); i += 3) {
        for (std::size_t k = i; k < i + 3; ++k) {
            overlay.glyphs.push_back({shapes[k].x, shapes[k].y, shapes[k].colour, 0.5f, solidV});
        }
    }
    for (const Text& text : texts) {
        for (const GlyphQuad& quad : LayoutText(*text.font, text.text, text.rect, text.format)) {
            // Glyphs of the tile font are drawn from the small font's picture at its own place:
            // the same pixels filled and blended, which is what is measured.
            AddQuad(overlay.glyphs, quad.screen, text.colour,
                    static_cast<float>(quad.atlas.left) / pictureWidth,
                    static_cast<float>(quad.atlas.top) / pictureHeight,
                    static_cast<float>(quad.atlas.right) / pictureWidth,
                    static_cast<float>(quad.atlas.bottom) / pictureHeight);
        }
    }
    return overlay;
}

// Loads a cubes^3 puzzle of the six pictures into the game's device, or says why it cannot.
Outcome<> LoadBenchPuzzle(gpu::Device& device, int cubes,
                          const std::array<std::vector<std::uint8_t>, SideCount>& records,
                          LoadedPuzzle& puzzle, PuzzleRenderer& renderer) {
    // Writes the file, loads it and uploads the position, each step only if the one before it
    // worked, so the outcome returned is that of the first failure. The caller must have the
    // game's context current.
    PuzzleInfo info;
    info.width = info.height = info.depth = cubes;
    const std::string path = "/tmp/kradin-frame-budget-" + std::to_string(cubes) + ".kdp";
    CrtRandom random;
    Outcome<> ready = WritePuzzleFile(path, info, records);
    if (ready) {
        ready = LoadPuzzle(device, path, "bench.kdp", random, puzzle, renderer);
    }
    if (ready) {
        ready = renderer.UploadPosition(puzzle.shell, puzzle.geometry);
    }
    return ready;
}

// The whole play frame, the box with the panels and texts, of the game against the lean program
// drawing the same picture, by the processor time of the whole process per frame. On a screen
// of 2560 x 1440 or larger the large windows are measured too (at 16^3), with the frames a
// second the game reaches.
int RunWholeFrames(const Settings& settings,
                   const std::array<std::vector<std::uint8_t>, SideCount>& records) {
    // Returns 0 when done and 1 when something needed could not be had, which becomes the
    // program's exit status.
    SDL_Rect screen{};
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0 || SDL_GetDisplayBounds(0, &screen) != 0) {
        std::fprintf(stderr, "no screen: %s\n", SDL_GetError());
        return 1;
    }
    const InterfacePictures pictures = LoadInterfacePictures(DataFolder());
    if (!pictures.skin) {
        std::fprintf(stderr, "no skin picture: %s\n", pictures.skin.message().c_str());
        return 1;
    }
    const std::pair<int, int> sizes[] = {
        {800, 600}, {1024, 768}, {1920, 1080}, {2560, 1440}, {3840, 2160}};
    for (const auto& [width, height] : sizes) {
        const bool large = width > 1920;
        // Sizes larger than the screen in either direction are passed over.
        if (width > screen.w || height > screen.h) {
            continue;
        }
        const std::string size = std::to_string(width) + "x" + std::to_string(height);
        // Neither window nor puzzles are made for a size no figure asked for is drawn at.
        const bool asked =
            settings.only.empty() || (settings.only.find("whole") != std::string::npos &&
                                      (settings.only.find('x') == std::string::npos ||
                                       settings.only.find(size) != std::string::npos));
        if (!asked) {
            continue;
        }
        auto madeWindow = GameWindow::Create({.width = width, .height = height, .vsync = false});
        if (!madeWindow) {
            std::fprintf(stderr, "no window: %s\n", madeWindow.message().c_str());
            return 1;
        }
        GameWindow& window = **madeWindow;
        const Skin skin = DeriveSkin(DefaultSkinParameters(), width, height);
        auto madeDisplay = Display::Create(window, skin, DataFolder());
        if (!madeDisplay) {
            std::fprintf(stderr, "no display: %s\n", madeDisplay.message().c_str());
            return 1;
        }
        Display& display = **madeDisplay;
        std::unique_ptr<Interface> ui = Interface::Build(display, pictures);
        BareRenderer lean(width, height, skin);
        // Large windows are measured with the 16^3 box alone, smaller ones with all three.
        for (const int cubes : large ? std::vector<int>{16} : std::vector<int>{3, 8, 16}) {
            // Making the lean program, or the last round of this loop, left the other context
            // current; the puzzle has to be loaded into the game's.
            window.MakeCurrent();
            LoadedPuzzle puzzle;
            PuzzleRenderer renderer;
            if (Outcome<> ready =
                    LoadBenchPuzzle(display.device(), cubes, records, puzzle, renderer);
                !ready) {
                std::fprintf(stderr, "cannot load the %d^3 puzzle: %s\n", cubes,
                             ready.message().c_str());
                return 1;
            }
            PlayScene scene{display, *ui, renderer, puzzle, {}};
            BoxView boxView;
            boxView.world = MatrixRotationYawPitchRoll(0.5f, 0.4f, 0.2f);
            ShowSomeHint(scene, boxView.frontSide);
            lean.MakeCurrent();
            std::vector<std::int32_t> stateVector;
            // The lean program gets the position in this form to work out its own order of
            // squares.
            puzzle.shell.Serialize(stateVector);
            lean.LoadBox(records, puzzle.geometry, renderer.vertices(), stateVector,
                         puzzle.spaceBlock());
            for (const bool zoomedIn : {false, true}) {
                if (zoomedIn) {
                    // The view is kept between the rounds, so this is one step in from the start
                    // zoom.
                    StepZoom(boxView, true);
                }
                for (const bool aids :
                     large ? std::vector<bool>{false} : std::vector<bool>{false, true}) {
                    // The overlay is laid out with the game's fonts and display, so the game's
                    // context is made current for it, and the lean one for the upload.
                    window.MakeCurrent();
                    const Overlay overlay = LeanOverlay(*pictures.skin, skin, width, height,
                                                        display, scene, boxView, aids);
                    lean.MakeCurrent();
                    lean.LoadOverlay(overlay);
                    const Matrix view = CameraMatrix(boxView);
                    const Matrix projection = display.projection();
                    const std::string name = "whole play frame " + std::to_string(cubes) + "^3, " +
                                             size + (large ? " desktop" : "") +
                                             (zoomedIn ? ", zoomed in" : ", start zoom") +
                                             (aids ? ", aids on" : ", aids off");
                    // The last argument puts processor time in the budget line, limited to a tenth
                    // above the lean program's.
                    const Comparison medians = Compare(
                        name, 1.1, settings,
                        {[&] { window.MakeCurrent(); },
                         [&] { DrawGamePlayFrame(scene, boxView, aids); }, [] { glFinish(); }},
                        {[&] { lean.MakeCurrent(); },
                         [&] { lean.Frame(boxView.world, view, projection, true, true); },
                         [&] { lean.Finish(); }},
                        true);
                    // A median of 0 marks a figure the filter left out, which would divide by
                    // zero. The rate comes from wall time, not processor time: 4 ms a frame gives
                    // 250 frames a second.
                    if (cubes == 16 && medians.game > 0.0) {
                        std::printf("frames a second, %s: game %.1f, lean program %.1f\n",
                                    name.c_str(), 1000.0 / medians.game, 1000.0 / medians.baseline);
                    }
                }
            }
            // Each program's objects are released with its own context current, before the next
            // puzzle is loaded.
            window.MakeCurrent();
            renderer.Release(display.device());
            lean.MakeCurrent();
            lean.ReleaseBox();
            lean.ReleaseOverlay();
        }
        window.MakeCurrent();
    }
    return 0;
}

// Runs the whole frames first, then the box and empty frames at two window sizes. The first
// failure ends the run with its status.
int Run(const char* only) {
    const Settings settings = ChooseSettings(only);
    // The six pictures are made once and serve every puzzle, in the game and in the bare program.
    const auto records = SideRecords();
    // The whole frame first: it is what a player sees.
    if (const int failed = RunWholeFrames(settings, records); failed != 0) {
        return failed;
    }
    for (const auto& [width, height] : {std::pair{800, 600}, std::pair{1024, 768}}) {
        auto madeWindow = GameWindow::Create({.width = width, .height = height, .vsync = false});
        if (!madeWindow) {
            std::fprintf(stderr, "no window: %s\n", madeWindow.message().c_str());
            return 1;
        }
        GameWindow& window = **madeWindow;
        const Skin skin = DeriveSkin(DefaultSkinParameters(), width, height);
        auto madeDisplay = Display::Create(window, skin, ".");
        if (!madeDisplay) {
            std::fprintf(stderr, "no display: %s\n", madeDisplay.message().c_str());
            return 1;
        }
        Display& display = **madeDisplay;
        gpu::Device& device = display.device();
        BareRenderer bare(width, height, skin);
        const std::string size = std::to_string(width) + "x" + std::to_string(height);

        // The empty frame is allowed 1.3 times the bare program's time. The bare frame gets empty
        // matrices, as it draws no box here.
        Compare(
            "empty frame, " + size, 1.3, settings, window,
            [&] {
                display.BeginFrame();
                display.DrawBackgroundGrid();
                display.EndFrame();
            },
            bare, [&] { bare.Frame({}, {}, {}, false); });

        for (const int cubes : {3, 8, 16}) {
            window.MakeCurrent();
            LoadedPuzzle puzzle;
            PuzzleRenderer renderer;
            const Outcome<> ready = LoadBenchPuzzle(device, cubes, records, puzzle, renderer);
            if (!ready) {
                std::fprintf(stderr, "cannot load the %d^3 puzzle: %s\n", cubes,
                             ready.message().c_str());
                return 1;
            }
            BoxView boxView;
            boxView.world = MatrixRotationYawPitchRoll(0.5f, 0.4f, 0.2f);
            // LoadBox creates its textures and buffers in whichever context is current, so the
            // switch comes first.
            bare.MakeCurrent();
            std::vector<std::int32_t> stateVector;
            puzzle.shell.Serialize(stateVector);
            bare.LoadBox(records, puzzle.geometry, renderer.vertices(), stateVector,
                         puzzle.spaceBlock());
            for (const bool zoomedIn : {false, true}) {
                // The comparisons before this may have left the bare program's context current.
                window.MakeCurrent();
                if (zoomedIn) {
                    StepZoom(boxView, true);
                }
                const Matrix view = CameraMatrix(boxView);
                const Matrix& projection = display.projection();
                // Both sides use the same turn, camera and projection, so they draw the same
                // squares; the game may take a quarter more time.
                Compare(
                    "play frame " + std::to_string(cubes) + "^3, " + size +
                        (zoomedIn ? ", zoomed in" : ", start zoom"),
                    1.25, settings, window,
                    [&] {
                        display.BeginFrame();
                        display.DrawBackgroundGrid();
                        renderer.DrawBox(display, boxView, puzzle.spaceBlock(), true);
                        display.EndFrame();
                    },
                    bare, [&] { bare.Frame(boxView.world, view, projection, true); });
                if (cubes == 16) {
                    // The marks over the box, all on: the space's outline and arrows and every
                    // tile's number, the box facing squarely so that zoomed in every tile of the
                    // facing side carries its number.
                    BoxView square = boxView;
                    square.world = MatrixIdentity();
                    // The bare program draws the box at the same turn but no marks, so what the
                    // marks cost has to fit in the play frame's allowance of a quarter.
                    Compare(
                        "play frame 16^3 with the box's marks, " + size +
                            (zoomedIn ? ", zoomed in" : ", start zoom"),
                        1.25, settings, window,
                        [&] {
                            display.BeginFrame();
                            display.DrawBackgroundGrid();
                            renderer.DrawBox(display, square, puzzle.spaceBlock(), true);
                            renderer.DrawTileNumbers(display, square, puzzle.shell,
                                                     puzzle.geometry);
                            renderer.DrawSpaceMarker(display, square, puzzle.shell, puzzle.geometry,
                                                     false);
                            display.EndFrame();
                        },
                        bare, [&] { bare.Frame(square.world, view, projection, true); });
                    CompareSlideFrame("slide frame 16^3, " + size +
                                          (zoomedIn ? ", zoomed in" : ", start zoom") +
                                          ": a block moving vs still",
                                      settings, window, display, boxView, puzzle, renderer);
                }
            }
            // The game's renderer is cleared under its own context and the bare box under the
            // other, since OpenGL's names are good only in the context that made them.
            window.MakeCurrent();
            renderer = PuzzleRenderer{};
            bare.MakeCurrent();
            bare.ReleaseBox();
        }
        window.MakeCurrent();
    }
    SDL_Quit();
    return 0;
}

} // namespace
} // namespace kradin

// The first argument is the filter; without one a null pointer is passed, which ChooseSettings
// turns into an empty text.
int main(int argc, char** argv) {
    return kradin::Run(argc > 1 ? argv[1] : nullptr);
}
