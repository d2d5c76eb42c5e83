#include "game/app/game_start.h"
#include "tests/e2e/harness.h"
#include "tests/e2e/play_steps.h"
#include "tests/support/bytes.h"
#include "tests/support/scratch_folder.h"

#include <SDL.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>

namespace kradin::e2e {
namespace {

// A virtual controller of the standard layout exists only in the process that plugs it in, so
// the game runs here, its real start and loop on this thread, while a second thread plays: keys
// through the X server as in every end-to-end test, buttons on the virtual controller.
class PadGame {
public:
    explicit PadGame(const std::string& preferences) {
        MakeGameFolder(folder.path(), {});
        if (!preferences.empty()) {
            test::WriteBytes(folder / "kradin.ini", {preferences.begin(), preferences.end()});
        }
    }

    // Runs the game in its folder until `play` has played and closed its window. The game is
    // told of controllers in any case; whether it opens them is its own choice.
    void Run(const std::function<void(SDL_Joystick* pad)>& play) {
        const std::filesystem::path testFolder = std::filesystem::current_path();
        std::filesystem::current_path(folder.path());
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
        std::thread player([&] {
            // Plugged in once the game plays: the game hears of it as of any controller plugged
            // in while it runs.
            GameDriver screen;
            if (screen.WaitForWindow()) {
                SDL_Joystick* pad = PlugIn();
                play(pad);
                // Pulled out while the game still runs.
                SDL_JoystickClose(pad);
                SDL_JoystickDetachVirtual(padIndex_);
                std::this_thread::sleep_for(300ms);
            }
            SDL_Event quit{};
            quit.type = SDL_QUIT;
            SDL_PushEvent(&quit);
        });
        RunGame();
        player.join();
        SDL_Quit();
        std::filesystem::current_path(testFolder);
    }

    // Presses a button of the controller and lets it go.
    static void Press(SDL_Joystick* pad, SDL_GameControllerButton button) {
        SDL_JoystickSetVirtualButton(pad, button, SDL_PRESSED);
        std::this_thread::sleep_for(100ms);
        SDL_JoystickSetVirtualButton(pad, button, SDL_RELEASED);
        std::this_thread::sleep_for(300ms);
    }

    std::filesystem::path save() const { return folder / "Saves" / "puzzle0.sve"; }

    test::ScratchFolder folder;

private:
    SDL_Joystick* PlugIn() {
        SDL_VirtualJoystickDesc desc{};
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        desc.name = "Virtual pad";
        padIndex_ = SDL_JoystickAttachVirtualEx(&desc);
        SDL_Joystick* pad = SDL_JoystickOpen(padIndex_);
        std::this_thread::sleep_for(300ms);
        return pad;
    }

    int padIndex_ = -1;
};

// Starts a game from the mid-game position: a new game saved for the puzzle's identity, its
// save rewritten, and continued.
bool ContinueMidGame(GameDriver& screen, const std::filesystem::path& save) {
    screen.Key("Return Return"); // Select Puzzle, the only puzzle at Easy
    if (!ShowsBox(screen.WaitForScreen(ShowsBox))) {
        return false;
    }
    SaveAndExit(screen);
    return WriteMidGameSave(save);
}

TEST(GamepadEndToEnd, APluggedInControllerPlaysMenusAndSlides) {
    if (!DisplayAvailable()) {
        GTEST_SKIP() << noDisplayMessage;
    }
    PadGame game("");
    SavedPosition start;
    SavedPosition played;
    game.Run([&](SDL_Joystick* pad) {
        GameDriver screen;
        if (!ContinueMidGame(screen, game.save())) {
            return;
        }
        start = ReadPosition(game.save());
        PadGame::Press(pad, SDL_CONTROLLER_BUTTON_A); // the puzzle
        PadGame::Press(pad, SDL_CONTROLLER_BUTTON_A); // Yes, continue
        screen.WaitForScreen(ShowsBox);
        PadGame::Press(pad, SDL_CONTROLLER_BUTTON_DPAD_UP);
        PadGame::Press(pad, SDL_CONTROLLER_BUTTON_START); // pause, on Save/Exit as last time
        PadGame::Press(pad, SDL_CONTROLLER_BUTTON_DPAD_DOWN);
        PadGame::Press(pad, SDL_CONTROLLER_BUTTON_DPAD_UP); // back on Save/Exit
        PadGame::Press(pad, SDL_CONTROLLER_BUTTON_A);
        PadGame::Press(pad, SDL_CONTROLLER_BUTTON_A); // Save and Exit
        played = ReadPosition(game.save());
    });
    ASSERT_EQ(start.moves, 0) << "the game was not reached";
    EXPECT_EQ(played.moves, 1) << "the D-pad slid a block, and the menus took the pad";
    EXPECT_NE(played.blocks, start.blocks);
}

TEST(GamepadEndToEnd, WithGamepadOffAControllerDoesNothing) {
    if (!DisplayAvailable()) {
        GTEST_SKIP() << noDisplayMessage;
    }
    PadGame game("gamepad = off\n");
    SavedPosition start;
    SavedPosition played;
    game.Run([&](SDL_Joystick* pad) {
        GameDriver screen;
        if (!ContinueMidGame(screen, game.save())) {
            return;
        }
        start = ReadPosition(game.save());
        screen.Key("Return Return"); // the puzzle, Yes
        screen.WaitForScreen(ShowsBox);
        PadGame::Press(pad, SDL_CONTROLLER_BUTTON_DPAD_UP);
        SaveAndExitAgain(screen);
        played = ReadPosition(game.save());
    });
    ASSERT_EQ(start.moves, 0) << "the game was not reached";
    EXPECT_EQ(played, start) << "the D-pad slid nothing";
}

} // namespace
} // namespace kradin::e2e
