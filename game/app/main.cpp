#include "game/app/command_line.h"
#include "game/app/game_screens.h"
#include "game/app/game_start.h"
#include "game/shell/message_loop.h"
#include "game/sound/sound_system.h"
#include "platform/window/message_box.h"
#include "platform/window/window.h"

#include <SDL.h>

#include <cstdlib>
#include <cstring>
#include <iostream>

namespace kradin {
namespace {

// Benchmarks time the start-up by a game that leaves, as if its window were closed, once its
// first frame is shown.
bool LeaveAfterFirstFrame() {
    const char* leave = std::getenv("KRADIN_FIRST_FRAME_ONLY");
    return leave != nullptr && std::strcmp(leave, "1") == 0;
}

// Runs the game in the window until the player leaves it. The graphics go before the window;
// without a device there is nothing to play on, which the player is told.
void PlayInWindow(GameContext& context, ScreenStack& stack, GameWindow* window, std::string error,
                  std::future<InterfacePictures> pictures, const std::optional<PlayRequest>& play) {
    std::unique_ptr<Graphics> graphics;
    if (window != nullptr) {
        auto made = Graphics::Create(*window, context, std::move(pictures));
        if (made) {
            graphics = std::move(*made);
        } else {
            error = made.error();
        }
    }
    if (!graphics) {
        std::cerr << "KradinWin: cannot draw: " << error << '\n';
        ShowMessageBox("Error: CreateDevice()", "Initialization Error", MessageBoxIcon::None);
        return;
    }
    if (play) {
        StartStraightInPlay(context, stack, *play);
    }
    window->Show();
    stack.RenderTop();
    if (!LeaveAfterFirstFrame()) {
        MessageLoop loop(*window, stack, context, MakeFramePacer(*window));
        loop.Run();
    }
}

int RunGame(const std::optional<PlayRequest>& play) {
    GameContext context;
    std::future<InterfacePictures> pictures = ReadInterfacePicturesAside(context.gameFolder);
    if (!LoadGameFiles(context)) {
        return 0;
    }
    ScreenStack stack(GameScreens(context));

    auto opened = OpenGameWindow(context.config);
    std::unique_ptr<GameWindow> window = opened ? std::move(*opened) : nullptr;
    SoundSystem sound(context.config);
    sound.Start(context.gameFolder);
    context.sound = &sound;
    PlayInWindow(context, stack, window.get(), opened.error(), std::move(pictures), play);
    window.reset();
    context.sound = nullptr;
    sound.Shutdown();
    return 0;
}

} // namespace
} // namespace kradin

// KradinWin plays in the folder it is started in; kradin, the game as installed, in the player's
// game folder.
#ifdef KRADIN_PLAYER_FOLDER_START
constexpr kradin::StartFolder bareStart = kradin::StartFolder::Player;
#else
constexpr kradin::StartFolder bareStart = kradin::StartFolder::Working;
#endif

int main(int argc, char** argv) {
    std::optional<kradin::PlayRequest> play;
    if (const auto exitCode = kradin::EnterGameFolder(argc, argv, bareStart, play)) {
        return *exitCode;
    }
    const int code = kradin::RunGame(play);
    SDL_Quit();
    return code;
}
