#pragma once

#include "game/app/command_line.h"
#include "game/play/game_context.h"
#include "game/render/interface.h"
#include "game/render/puzzle_renderer.h"
#include "game/shell/frame_pacer.h"
#include "platform/result/result.h"

#include <filesystem>
#include <future>
#include <memory>
#include <optional>

namespace kradin {

class Display;
class GameWindow;

// The steps of the game's start-up, shared by the game's main and by the benchmarks that run the
// real game in their own process.

// The settings, best times, skin and puzzle list every run starts from, and the play clock.
// False when there is no puzzle to offer, after saying so.
bool LoadGameFiles(GameContext& context);

// The game window the settings ask for: the classic one, or with window = desktop a desktop
// window of the configured shape at its remembered place. It waits for the display unless
// KRADIN_VSYNC=0.
Result<std::unique_ptr<GameWindow>> OpenGameWindow(const GameConfig& config,
                                                   const Preferences& preferences = {},
                                                   const std::optional<WindowPlace>& place = {});

// Frames at the display's refresh, or as fast as they are drawn when the wait is off.
FramePacer MakeFramePacer(const GameWindow& window);

// Starts reading the interface's pictures on a thread of their own, so that decoding them does
// not hold up the start: they are needed only once the device exists.
std::future<InterfacePictures> ReadInterfacePicturesAside(const std::filesystem::path& gameFolder);

// Everything drawn with the device: the display with its fonts, the interface and the puzzle's
// drawing. The screens reach them through the context while they live; they are released in
// the shutdown's order, the puzzle's textures, the hint box's buffer, the interface's pictures
// and buffer, the puzzle's side buffers, and then the device.
class Graphics {
public:
    // The device for the window and what it draws, with the interface's pictures once they are
    // read; the reason when there is no device. A desktop window's skin is first derived for the
    // window's own size.
    static Result<std::unique_ptr<Graphics>> Create(GameWindow& window, GameContext& context,
                                                    std::future<InterfacePictures> pictures);
    ~Graphics();
    Graphics(const Graphics&) = delete;
    Graphics& operator=(const Graphics&) = delete;

private:
    explicit Graphics(GameContext& context);

    GameContext& context_;
    std::unique_ptr<Display> display_;
    std::unique_ptr<Interface> ui_;
    PuzzleRenderer puzzle_;
};

// The whole game in the current folder, from its files to its last frame: main's work, run by
// the tests that drive the game in their own process. The game controllers are heard unless
// kradin.ini says gamepad = off. With `play`, the game starts in play on that puzzle and ends
// when that game is left. The exit code: 0, or 1 when there was no display to show the window on.
int RunGame(const std::optional<PlayRequest>& play = std::nullopt);

} // namespace kradin
