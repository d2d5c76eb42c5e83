#include "game/app/game_screens.h"
#include "game/play/game_context.h"
#include "game/play/play_session.h"
#include "game/render/display.h"
#include "game/render/interface.h"
#include "game/render/puzzle_renderer.h"
#include "platform/window/window.h"
#include "tests/support/scratch_folder.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace kradin {
namespace {

constexpr int width = 320;
constexpr int height = 240;
// The space's pulse comes back to where it was after this many frames.
constexpr int pulseFrames = 200;

// A skin whose every pixel differs from its neighbours, partly see-through, so that a panel
// redrawn in part shows a seam wherever what lies under it was not drawn again the same.
void WriteSkin(const std::filesystem::path& folder) {
    constexpr int size = 256;
    Picture skin{size, size, false, std::vector<std::uint8_t>(size * size * 4)};
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            std::uint8_t* p = &skin.pixels[static_cast<std::size_t>(y * size + x) * 4];
            p[0] = static_cast<std::uint8_t>(x * 7 + y);
            p[1] = static_cast<std::uint8_t>(y * 5);
            p[2] = static_cast<std::uint8_t>((x + y) * 3);
            p[3] = static_cast<std::uint8_t>(96 + (x + y) % 160);
        }
    }
    const PngResult png = EncodePng(skin);
    ASSERT_TRUE(png);
    for (const char* name : {skinPictureFileName, logoPictureFileName}) {
        std::ofstream(folder / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(png->data()),
                   static_cast<std::streamsize>(png->size()));
    }
}

bool Overlap(const gpu::Viewport& part, const LayoutRect& rect) {
    return part.x < rect.right && rect.left < part.x + part.width && part.y < rect.bottom &&
           rect.top < part.y + part.height;
}

// Play left alone in a real X window: where the window keeps the last frame, frames are drawn in
// the space's rectangle alone, and in the clock's as well when it ticks, and each must equal the
// whole frame of the same moment.
class IdleRedrawTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (std::getenv("DISPLAY") == nullptr) {
            GTEST_SKIP() << "no X display";
        }
        setenv("SDL_VIDEODRIVER", "x11", 1);
        auto madeWindow = GameWindow::Create({.width = width, .height = height, .vsync = false});
        if (!madeWindow) {
            GTEST_SKIP() << "no window: " << madeWindow.message();
        }
        window = std::move(*madeWindow);
        if (!window->CanShowPart()) {
            GTEST_SKIP() << "this display cannot show part of a frame";
        }
        window->Show();
        auto madeDisplay = Display::Create(
            *window, DeriveSkin(DefaultSkinParameters(), width, height), folder.path());
        ASSERT_TRUE(madeDisplay) << madeDisplay.message();
        display = std::move(*madeDisplay);
        WriteSkin(folder.path());
        ui = Interface::Build(*display, LoadInterfacePictures(folder.path()));
        context.gameFolder = folder.path();
        context.config = DefaultConfig();
        context.display = display.get();
        context.ui = ui.get();
        context.clock.Start(1000, [this] { return milliseconds; });
        BoxShell& shell = context.puzzle.shell;
        // The space inside the facing side, where its pulse shows.
        std::int32_t space = 0;
        while (shell.Create(4, 4, 4, space) && shell.FindSpace(SideFront) != 5) {
            ++space;
        }
        ASSERT_EQ(shell.FindSpace(SideFront), 5);
        context.puzzle.geometry.Build(shell);
        // Each side in its own colours, so that the space's pulse shows against what lies behind.
        std::array<std::vector<std::uint8_t>, SideCount> pictures;
        for (int side = 0; side < SideCount; ++side) {
            Picture picture{64, 64, false, std::vector<std::uint8_t>(64 * 64 * 4, 255)};
            for (std::size_t i = 0; i < picture.pixels.size(); i += 4) {
                picture.pixels[i] = static_cast<std::uint8_t>(side * 40 + i % 97);
                picture.pixels[i + 1] = static_cast<std::uint8_t>(i / 64 % 251);
            }
            pictures[static_cast<std::size_t>(side)] = *EncodePng(picture);
        }
        const Outcome<> textures = renderer.CreateTextures(display->device(), pictures);
        ASSERT_TRUE(textures) << textures.message();
        const Outcome<> made =
            renderer.CreateBuffers(display->device(), shell, context.puzzle.geometry);
        ASSERT_TRUE(made) << made.message();
        context.puzzleRenderer = &renderer;
        ASSERT_TRUE(PreparePlay(context, true));
        stack.Push(ScreenId::PuzzleSelect);
        stack.Push(ScreenId::Gameplay);
    }

    void TearDown() override {
        renderer = PuzzleRenderer{};
        ui.reset();
        display.reset();
        window.reset();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    // One frame of play a sixtieth of a second on, drawn whole when asked, as it stands after.
    Picture Frame(bool whole) {
        milliseconds += 17;
        if (whole) {
            display->OweWholeFrame();
        }
        stack.RenderTop();
        stack.Dispatch(GameCommand::None);
        return display->device().CaptureBackBuffer();
    }

    test::ScratchFolder folder;
    std::unique_ptr<GameWindow> window;
    std::unique_ptr<Display> display;
    std::unique_ptr<Interface> ui;
    GameContext context;
    PuzzleRenderer renderer;
    ScreenStack stack{GameScreens(context)};
    std::int64_t milliseconds = 0;
};

// The box straight on, and turned so that the hole of the space shows the walls of the blocks
// round it and the edges of two sides meet near it: the squares of several sides overlap in the
// space's rectangle, each of which a part must draw as the whole frame does.
struct Turn {
    const char* name;
    float yaw;
    float pitch;
};
constexpr Turn turns[] = {{"StraightOn", 0.0f, 0.0f}, {"Turned", 0.55f, 0.4f}};

class IdleRedrawViewTest : public IdleRedrawTest, public ::testing::WithParamInterface<Turn> {};

INSTANTIATE_TEST_SUITE_P(Views, IdleRedrawViewTest, ::testing::ValuesIn(turns),
                         [](const auto& view) { return std::string(view.param.name); });

TEST_P(IdleRedrawViewTest, FramesDrawnInPartEqualWholeOnesOverAPulseAndClockTicks) {
    TurnView(context.view, MatrixRotationYawPitchRoll(GetParam().yaw, GetParam().pitch, 0.0f));
    ASSERT_EQ(context.puzzle.shell.FindSpace(context.view.frontSide), 5);
    std::vector<Picture> whole;
    for (int frame = 0; frame < pulseFrames; ++frame) {
        whole.push_back(Frame(true));
    }
    // The pulse is back where it started; the clock is put back too, so that each frame shows
    // what the whole one of its moment showed.
    std::string clockShown = ClockText(context.clock.gameSeconds);
    context.clock.gameSeconds = 0.0f;
    const LayoutRect& clock = ui->layout().rects[static_cast<std::size_t>(RectId::Time)];
    int ticks = 0;
    for (int frame = 0; frame < pulseFrames; ++frame) {
        const Picture part = Frame(false);
        const std::span<const gpu::Viewport> parts = display->lastParts();
        ASSERT_FALSE(parts.empty()) << "frame " << frame << " drawn whole";
        const bool ticked = std::exchange(clockShown, ClockText(context.clock.gameSeconds)) !=
                            ClockText(context.clock.gameSeconds);
        ticks += ticked ? 1 : 0;
        // The clock's rectangle only when its text changed: the other frames are the space's.
        EXPECT_EQ(std::ranges::any_of(parts, [&](const auto& p) { return Overlap(p, clock); }),
                  ticked)
            << "frame " << frame;
        ASSERT_EQ(part.pixels, whole[static_cast<std::size_t>(frame)].pixels)
            << "frame " << frame << (ticked ? ", the clock ticked" : "");
    }
    // Put back to 0:00 from 0:03, then 0:01, 0:02 and 0:03 again over 3.4 s.
    EXPECT_EQ(ticks, 4);
}

TEST_F(IdleRedrawTest, AChangeTheDrawingDoesNotSeeBringsAWholeFrame) {
    Frame(false);
    Frame(false);
    ASSERT_TRUE(display->PartsRedrawable());
    display->OweWholeFrame();
    EXPECT_FALSE(display->PartsRedrawable());
    Frame(false);
    EXPECT_TRUE(display->PartsRedrawable());
}

} // namespace
} // namespace kradin
