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
#include "game/render/display.h"
#include "game/render/puzzle_renderer.h"
#include "game/render/square_order.h"
#include "platform/image/image.h"
#include "platform/window/window.h"

#include <SDL.h>
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace kradin {
namespace {

struct Settings {
    int rounds;       // alternate game and bare runs, the median taken
    double blockTime; // seconds of frames per run
    std::string only; // the figures whose name holds this
};

Settings ChooseSettings(const char* only) {
    const char* quick = std::getenv("KRADIN_BENCH_QUICK");
    const bool short_run = quick != nullptr && std::string(quick) == "1";
    return {short_run ? 1 : 7, short_run ? 0.0 : 0.3, only != nullptr ? only : ""};
}

// Six pictures of noise, each with its own tint, as PNG records.
std::array<std::vector<std::uint8_t>, SideCount> SideRecords() {
    std::array<std::vector<std::uint8_t>, SideCount> records;
    std::mt19937 random(7);
    for (int side = 0; side < SideCount; ++side) {
        Picture picture{512, 512, false, std::vector<std::uint8_t>(512 * 512 * 4, 255)};
        for (std::size_t i = 0; i < picture.pixels.size(); i += 4) {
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

GLuint Link(const char* vertex, const char* fragment) {
    const GLuint program = glCreateProgram();
    const GLuint v = Compile(GL_VERTEX_SHADER, vertex);
    const GLuint f = Compile(GL_FRAGMENT_SHADER, fragment);
    glAttachShader(program, v);
    glAttachShader(program, f);
    glLinkProgram(program);
    glDeleteShader(v);
    glDeleteShader(f);
    return program;
}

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

constexpr const char* boxFragmentShader = R"(#version 330 core
in vec4 vColour;
in vec2 vTexCoord;
uniform sampler2D uTexture;
out vec4 colour;
void main() {
    colour = texture(uTexture, vTexCoord) * vColour;
}
)";

constexpr const char* gridVertexShader = R"(#version 330 core
layout(location = 0) in vec2 aPosition;
void main() {
    gl_Position = vec4(aPosition, 0.0, 1.0);
}
)";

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
    BareRenderer(int width, int height, const Skin& skin) : width_(width), height_(height) {
        window_ = SDL_CreateWindow("bare", 0, 0, width, height, SDL_WINDOW_OPENGL);
        context_ = SDL_GL_CreateContext(window_);
        SDL_GL_SetSwapInterval(0);
        boxProgram_ = Link(boxVertexShader, boxFragmentShader);
        gridProgram_ = Link(gridVertexShader, gridFragmentShader);
        matrixUniform_ = glGetUniformLocation(boxProgram_, "uMatrix");
        box_ = skin.boxViewport;
        std::vector<float> lines;
        for (const GridVertex& vertex : BuildBackgroundGrid(width, height)) {
            lines.push_back((vertex.x + 0.5f) / static_cast<float>(width) * 2.0f - 1.0f);
            lines.push_back(1.0f - (vertex.y + 0.5f) / static_cast<float>(height) * 2.0f);
        }
        gridVertices_ = static_cast<GLsizei>(lines.size() / 2);
        glGenVertexArrays(1, &gridArray_);
        glBindVertexArray(gridArray_);
        glGenBuffers(1, &gridBuffer_);
        glBindBuffer(GL_ARRAY_BUFFER, gridBuffer_);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(lines.size() * sizeof(float)),
                     lines.data(), GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
        glFrontFace(GL_CW);
        glCullFace(GL_BACK);
        glEnable(GL_CULL_FACE);
        glDepthFunc(GL_LEQUAL);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    }

    ~BareRenderer() {
        MakeCurrent();
        ReleaseBox();
        glDeleteBuffers(1, &gridBuffer_);
        glDeleteVertexArrays(1, &gridArray_);
        glDeleteProgram(boxProgram_);
        glDeleteProgram(gridProgram_);
        SDL_GL_DeleteContext(context_);
        SDL_DestroyWindow(window_);
    }

    void MakeCurrent() { SDL_GL_MakeCurrent(window_, context_); }

    void LoadBox(const std::array<std::vector<std::uint8_t>, SideCount>& records,
                 const PuzzleGeometry& geometry, const BoxVertices& squares,
                 const std::vector<std::int32_t>& stateVector, std::int32_t spaceBlock) {
        ReleaseBox();
        order_ = std::make_unique<SquareOrder>(geometry, stateVector);
        spaceBlock_ = spaceBlock;
        for (int side = 0; side < SideCount; ++side) {
            const Picture picture = *DecodePicture(records[side]);
            glGenTextures(1, &textures_[side]);
            glBindTexture(GL_TEXTURE_2D, textures_[side]);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, picture.width, picture.height, 0, GL_RGBA,
                         GL_UNSIGNED_BYTE, picture.pixels.data());
            glGenVertexArrays(1, &arrays_[side]);
            glBindVertexArray(arrays_[side]);
            glGenBuffers(2, buffers_[side].data());
            const auto& vertices = squares.side(side);
            glBindBuffer(GL_ARRAY_BUFFER, buffers_[side][0]);
            glBufferData(GL_ARRAY_BUFFER,
                         static_cast<GLsizeiptr>(vertices.size() * sizeof(PuzzleVertex)),
                         vertices.data(), GL_STATIC_DRAW);
            const auto stride = static_cast<GLsizei>(sizeof(PuzzleVertex));
            glEnableVertexAttribArray(0);
            glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
            glEnableVertexAttribArray(1);
            glVertexAttribPointer(1, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                                  reinterpret_cast<const void*>(12));
            glEnableVertexAttribArray(2);
            glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                                  reinterpret_cast<const void*>(16));
            const auto& indices = order_->indices(side);
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers_[side][1]);
            glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                         static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint16_t)),
                         indices.data(), GL_STATIC_DRAW);
        }
        glBindVertexArray(0);
    }

    void ReleaseBox() {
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

    void Frame(const Matrix& world, const Matrix& view, const Matrix& projection, bool withBox) {
        glViewport(0, 0, width_, height_);
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glDisable(GL_DEPTH_TEST);
        glUseProgram(gridProgram_);
        glBindVertexArray(gridArray_);
        glDrawArrays(GL_LINES, 0, gridVertices_);
        if (withBox && order_) {
            DrawBox(world, view, projection);
        }
        SDL_GL_SwapWindow(window_);
    }

    void Finish() { glFinish(); }

private:
    void DrawBox(const Matrix& world, const Matrix& view, const Matrix& projection) {
        glViewport(box_.x, height_ - box_.y - box_.height, box_.width, box_.height);
        glEnable(GL_DEPTH_TEST);
        glUseProgram(boxProgram_);
        const Matrix worldView = MatrixMultiply(world, view);
        const Matrix all = MatrixMultiply(worldView, projection);
        glUniformMatrix4fv(matrixUniform_, 1, GL_FALSE, &all.m[0][0]);
        const auto runs = order_->Facing(PointMappedToOrigin(worldView));
        for (const SlotRun FacingRuns::*pass : {&FacingRuns::outward, &FacingRuns::inner}) {
            for (int side = 0; side < SideCount; ++side) {
                const SlotRun run = runs[side].*pass;
                if (run.empty()) {
                    continue;
                }
                glBindTexture(GL_TEXTURE_2D, textures_[side]);
                glBindVertexArray(arrays_[side]);
                const std::int32_t space = order_->SlotOfBlock(side, spaceBlock_);
                const auto draw = [](std::int32_t first, std::int32_t end) {
                    if (end > first) {
                        glDrawElements(GL_TRIANGLES, (end - first) * squareVertices,
                                       GL_UNSIGNED_SHORT,
                                       reinterpret_cast<const void*>(
                                           static_cast<std::size_t>(first * squareVertices * 2)));
                    }
                };
                if (space >= run.first && space < run.end) {
                    draw(run.first, space);
                    draw(space + 1, run.end);
                } else {
                    draw(run.first, run.end);
                }
            }
        }
        glEnable(GL_BLEND);
        for (int side = 0; side < SideCount; ++side) {
            glBindTexture(GL_TEXTURE_2D, textures_[side]);
            glBindVertexArray(arrays_[side]);
            glDrawArrays(GL_TRIANGLES, spaceBlock_ * squareVertices, squareVertices);
        }
        glDisable(GL_BLEND);
    }

    int width_;
    int height_;
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    GLuint boxProgram_ = 0;
    GLuint gridProgram_ = 0;
    GLint matrixUniform_ = -1;
    gpu::Viewport box_;
    GLuint gridArray_ = 0;
    GLuint gridBuffer_ = 0;
    GLsizei gridVertices_ = 0;
    std::unique_ptr<SquareOrder> order_;
    std::int32_t spaceBlock_ = 0;
    std::array<GLuint, SideCount> textures_{};
    std::array<GLuint, SideCount> arrays_{};
    std::array<std::array<GLuint, 2>, SideCount> buffers_{};
};

// Processor time of the whole process (every llvmpipe thread included), in seconds.
double ProcessorSeconds() {
    timespec time{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &time);
    return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_nsec) * 1e-9;
}

double Seconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

struct FrameTime {
    double wall;      // milliseconds per frame
    double processor; // processor milliseconds per frame, all threads
};

// Time per frame over a run of frames long enough to last `blockTime`.
FrameTime TimeFrames(const std::function<void()>& frame, const std::function<void()>& finish,
                     double blockTime) {
    frame();
    finish();
    const double start = Seconds();
    frame();
    frame();
    finish();
    const double estimate = (Seconds() - start) / 2.0;
    const int frames = std::max(2, static_cast<int>(blockTime / std::max(estimate, 1e-4)));
    const double begin = Seconds();
    const double beginProcessor = ProcessorSeconds();
    for (int i = 0; i < frames; ++i) {
        frame();
    }
    finish();
    return {(Seconds() - begin) * 1000.0 / frames,
            (ProcessorSeconds() - beginProcessor) * 1000.0 / frames};
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void PrintBudget(const std::string& name, double game, double bare, double allowed) {
    std::printf("BUDGET\t%s\t%.3f\t%.3f\tms\t%.2f\n", name.c_str(), game, bare, allowed);
    std::fflush(stdout);
}

// A way of drawing frames: its context made current, one frame, and the wait for the GPU.
struct FrameSource {
    std::function<void()> makeCurrent;
    std::function<void()> frame;
    std::function<void()> finish;
};

// Frames of `ours` and of the `baseline`, alternately, the median of each. The processor time per
// frame goes to the standard error as well: on a busy machine it shows the work better than the
// clock.
void Compare(const std::string& name, double allowed, const Settings& settings,
             const FrameSource& ours, const FrameSource& baseline) {
    if (name.find(settings.only) == std::string::npos) {
        return;
    }
    std::vector<double> game;
    std::vector<double> reference;
    std::vector<double> gameProcessor;
    std::vector<double> referenceProcessor;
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
    std::fprintf(stderr, "%-40s processor ms per frame: %.3f, baseline %.3f\n", name.c_str(),
                 Median(gameProcessor), Median(referenceProcessor));
    PrintBudget(name, Median(game), Median(reference), allowed);
}

// The game's frames against the bare program's.
void Compare(const std::string& name, double allowed, const Settings& settings, GameWindow& window,
             const std::function<void()>& gameFrame, BareRenderer& bare,
             const std::function<void()>& bareFrame) {
    Compare(name, allowed, settings, {[&] { window.MakeCurrent(); }, gameFrame, [] { glFinish(); }},
            {[&] { bare.MakeCurrent(); }, bareFrame, [&] { bare.Finish(); }});
}

// The play frame while a slide's block moves against the same frame with every block still, at
// the zoom and turn set: the slide shows the block between its two cells, half way.
void CompareSlideFrame(const std::string& name, const Settings& settings, GameWindow& window,
                       Display& display, const BoxView& view, LoadedPuzzle& puzzle,
                       PuzzleRenderer& renderer) {
    int side = 0;
    while (side < SideCount && puzzle.shell.FindSpace(side) == -1) {
        ++side;
    }
    std::optional<BlockMove> moved;
    for (int direction = 0; direction < 4 && !moved; ++direction) {
        moved = puzzle.shell.Slide(side, static_cast<SlideDirection>(direction));
    }
    renderer.ShowSlides(puzzle.spaceBlock(), {&*moved, 1});
    const Vec3 back = puzzle.geometry.Offset(moved->to, moved->from);
    const MovingBlock halfWay{moved->block, {back.x * 0.5f, back.y * 0.5f, back.z * 0.5f}};
    const auto frame = [&](const MovingBlock& moving) {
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

int Run(const char* only) {
    const Settings settings = ChooseSettings(only);
    const auto records = SideRecords();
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
            PuzzleInfo info;
            info.width = info.height = info.depth = cubes;
            const std::string path = "/tmp/kradin-frame-budget-" + std::to_string(cubes) + ".kdp";
            LoadedPuzzle puzzle;
            PuzzleRenderer renderer;
            CrtRandom random;
            Outcome<> ready = WritePuzzleFile(path, info, records);
            if (ready) {
                ready = LoadPuzzle(device, path, "bench.kdp", random, puzzle, renderer);
            }
            if (ready) {
                ready = renderer.UploadPosition(puzzle.shell, puzzle.geometry);
            }
            if (!ready) {
                std::fprintf(stderr, "cannot load the %d^3 puzzle: %s\n", cubes,
                             ready.message().c_str());
                return 1;
            }
            BoxView boxView;
            boxView.world = MatrixRotationYawPitchRoll(0.5f, 0.4f, 0.2f);
            bare.MakeCurrent();
            std::vector<std::int32_t> stateVector;
            puzzle.shell.Serialize(stateVector);
            bare.LoadBox(records, puzzle.geometry, renderer.vertices(), stateVector,
                         puzzle.spaceBlock());
            for (const bool zoomedIn : {false, true}) {
                window.MakeCurrent();
                if (zoomedIn) {
                    StepZoom(boxView, true);
                }
                const Matrix view = CameraMatrix(boxView);
                const Matrix& projection = display.projection();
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

int main(int argc, char** argv) {
    return kradin::Run(argc > 1 ? argv[1] : nullptr);
}
