// A monkey run of the real game: the game as its program sets it up, in this process, on a real
// window under the X server, driven by random key presses (bound and unbound) and mouse motion
// through SDL's event queue, one message loop step at a time. The walk leans towards what a
// player does on each screen, so that it loads puzzles, starts, saves, continues and completes
// games, and changes settings and key bindings. After every command the screen stack, the model
// and the files on disk are checked against the game in memory.
//
// KRADIN_MONKEY_SEED and KRADIN_MONKEY_COMMANDS choose the seed and the length of a run; the
// seed is printed at the start and with every failure.
#include "formats/config_file.h"
#include "formats/preferences_file.h"
#include "game/app/game_screens.h"
#include "game/app/game_start.h"
#include "game/menus/menu_screens.h"
#include "game/play/best_times.h"
#include "game/play/play_session.h"
#include "game/play/saved_game.h"
#include "game/puzzle/view_orientation.h"
#include "game/render/puzzle_renderer.h"
#include "game/shell/message_loop.h"
#include "game/sound/sound_system.h"
#include "platform/input/keys.h"
#include "platform/random/random.h"
#include "platform/window/window.h"
#include "tests/e2e/harness.h"
#include "tests/support/puzzle_fixtures.h"
#include "tests/support/scratch_folder.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <iostream>
#include <map>
#include <memory>
#include <numeric>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace kradin {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;
using Random = std::mt19937_64;

std::uint64_t NumberFromEnvironment(const char* name, std::uint64_t otherwise) {
    const char* text = std::getenv(name);
    return text != nullptr && *text != '\0' ? std::strtoull(text, nullptr, 10) : otherwise;
}

std::optional<Bytes> FileBytes(const fs::path& path) {
    if (!fs::is_regular_file(path)) {
        return std::nullopt;
    }
    return test::ReadBytes(path);
}

// How often the walk reached each thing worth reaching.
struct Tally {
    std::map<std::string, int> counts;
    void Count(const std::string& what) { ++counts[what]; }
    std::string Text() const {
        std::ostringstream text;
        for (const auto& [what, count] : counts) {
            text << "  " << what << ": " << count << '\n';
        }
        return text.str();
    }
};

// The game as its program runs it: the game files, the screens, the window, the sound and the
// graphics, made and released in the program's order.
class RunningGame {
public:
    ~RunningGame() {
        loop_.reset();
        graphics_.reset();
        window_.reset();
        context.sound = nullptr;
        if (sound_) {
            sound_->Shutdown();
        }
    }

    // Starts in the working folder, the game folder; the reason when it cannot.
    std::string Start(std::time_t calendarTime) {
        context.calendarTime = [calendarTime] { return calendarTime; };
        std::future<InterfacePictures> pictures = ReadInterfacePicturesAside(context.gameFolder);
        if (!LoadGameFiles(context)) {
            return "the game files could not be loaded";
        }
        stack = std::make_unique<ScreenStack>(GameScreens(context));
        auto opened = OpenGameWindow(context.config);
        if (!opened) {
            return opened.message();
        }
        window_ = std::move(*opened);
        sound_ = std::make_unique<SoundSystem>(context.config);
        sound_->Start(context.gameFolder);
        context.sound = sound_.get();
        auto graphics = Graphics::Create(*window_, context, std::move(pictures));
        if (!graphics) {
            return graphics.message();
        }
        graphics_ = std::move(*graphics);
        window_->Show();
        stack->RenderTop();
        loop_ = std::make_unique<MessageLoop>(*window_, *stack, context, MakeFramePacer(*window_));
        loop_->CentrePointer();
        return {};
    }

    // Steps the loop through every queued event, then through one frame when one is due.
    LoopState StepUntilIdle() {
        LoopState state = LoopState::Running;
        while (state == LoopState::Running) {
            SDL_PumpEvents();
            SDL_Event next;
            if (SDL_PeepEvents(&next, 1, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) != 1) {
                if (loop_->FrameWanted()) {
                    state = loop_->Step();
                }
                break;
            }
            // Losing the focus makes the loop wait for the next event: there is to be one.
            if (next.type == SDL_WINDOWEVENT && next.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                SDL_Event wake{};
                wake.type = SDL_USEREVENT;
                SDL_PushEvent(&wake);
            }
            state = loop_->Step();
        }
        return state;
    }

    int width() const { return window_->width(); }
    int height() const { return window_->height(); }

    GameContext context;
    std::unique_ptr<ScreenStack> stack;

private:
    std::unique_ptr<GameWindow> window_;
    std::unique_ptr<SoundSystem> sound_;
    std::unique_ptr<Graphics> graphics_;
    std::unique_ptr<MessageLoop> loop_;
};

// The scancode that gives each virtual key the game knows, and every such scancode.
struct Keyboard {
    std::map<int, SDL_Scancode> byVirtualKey;
    std::vector<SDL_Scancode> known;

    Keyboard() {
        for (int code = 0; code < SDL_NUM_SCANCODES; ++code) {
            const auto scancode = static_cast<SDL_Scancode>(code);
            if (const auto press =
                    KeyPressFromSdl(scancode, SDL_GetKeyFromScancode(scancode), true, false)) {
                byVirtualKey.emplace(press->virtualKey, scancode);
                known.push_back(scancode);
            }
        }
    }
};

void PushKey(SDL_Scancode scancode, bool repeat) {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.state = SDL_PRESSED;
    event.key.repeat = repeat ? 1 : 0;
    event.key.keysym.scancode = scancode;
    event.key.keysym.sym = SDL_GetKeyFromScancode(scancode);
    event.key.keysym.mod = KMOD_NUM;
    SDL_PushEvent(&event);
    event.type = SDL_KEYUP;
    event.key.state = SDL_RELEASED;
    SDL_PushEvent(&event);
}

void PushMouseMotion(int x, int y) {
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.x = x;
    event.motion.y = y;
    SDL_PushEvent(&event);
}

// A command drawn with the given weights, one per command from MoveUp to ZoomOut.
GameCommand DrawCommand(Random& random, std::initializer_list<int> weights) {
    std::discrete_distribution<int> pick(weights.begin(), weights.end());
    return static_cast<GameCommand>(pick(random));
}

// What a player tends to do on each screen.
GameCommand PlayerCommand(Random& random, ScreenId top) {
    //                         Up  Dn  Lt  Rt  RU  RD  RL  RR  Ok  Esc Tab  +   -
    switch (top) {
    case ScreenId::MainMenu:
        return DrawCommand(random, {20, 30, 2, 2, 1, 1, 1, 1, 35, 3, 1, 1, 1});
    case ScreenId::PuzzleSelect:
        return DrawCommand(random, {15, 20, 8, 8, 1, 1, 1, 1, 40, 6, 1, 1, 1});
    case ScreenId::Gameplay:
        return DrawCommand(random, {15, 15, 15, 15, 5, 5, 5, 5, 2, 2, 5, 2, 2});
    case ScreenId::PauseMenu:
    case ScreenId::SaveExitPrompt:
    case ScreenId::ContinuePrompt:
        return DrawCommand(random, {20, 25, 2, 2, 1, 1, 1, 1, 40, 8, 3, 1, 1});
    case ScreenId::OptionsMenu:
        return DrawCommand(random, {20, 25, 2, 2, 1, 1, 1, 1, 40, 25, 3, 1, 1});
    case ScreenId::GameSettings:
    case ScreenId::ControllerSettings:
    case ScreenId::SoundSettings:
        return DrawCommand(random, {15, 35, 10, 10, 1, 1, 1, 1, 30, 6, 1, 1, 1});
    default:
        return DrawCommand(random, {5, 5, 5, 5, 1, 1, 1, 1, 10, 10, 5, 1, 1});
    }
}

// Puts the model one slide away from solved, through the play session, and gives the command
// that makes the slide; nothing when no command of the view does.
std::optional<GameCommand> OneSlideFromSolved(GameContext& context, Random& random) {
    LoadedPuzzle& puzzle = context.puzzle;
    BoxShell solved = puzzle.shell;
    std::vector<std::int32_t> home(static_cast<std::size_t>(solved.blockCount()));
    std::iota(home.begin(), home.end(), 0);
    if (!solved.Restore(home, puzzle.spaceBlock())) {
        return std::nullopt;
    }
    CrtRandom pick;
    pick.Seed(static_cast<std::uint32_t>(random()));
    const int side = solved.PickSpaceSide(pick);
    if (side < 0 || !solved.Slide(side, static_cast<SlideDirection>(random() % 4))) {
        return std::nullopt;
    }
    std::vector<std::int32_t> position;
    solved.Serialize(position);
    if (!puzzle.shell.Restore(position, puzzle.spaceBlock()) || !PreparePlay(context, false)) {
        return std::nullopt;
    }
    for (int command = 0; command < 4; ++command) {
        const auto move = static_cast<GameCommand>(command);
        const auto direction = CommandToSlide(move, context.view.frontSide, context.view.upSide,
                                              context.config.options.moveSpace != 0);
        BoxShell trial = puzzle.shell;
        PlayFlags flags;
        if (direction && trial.Slide(context.view.frontSide, *direction) &&
            trial.ExamineAllSides(flags)) {
            return move;
        }
    }
    return std::nullopt;
}

// Pushes the events of one command: mostly the key bound to a command a player would give on
// this screen, else any key (bound or not, auto-repeating or not) or mouse motion. Gives the
// command pressed, None for the others.
GameCommand PushCommand(RunningGame& game, const Keyboard& keyboard, Random& random, Tally& tally) {
    GameContext& context = game.context;
    const ScreenId top = game.stack->TopScreen();
    const int draw = static_cast<int>(random() % 100);
    if (draw < 8) {
        PushMouseMotion(static_cast<int>(random() % static_cast<unsigned>(game.width())),
                        static_cast<int>(random() % static_cast<unsigned>(game.height())));
        tally.Count("mouse motion");
        return GameCommand::None;
    }
    if (draw < 12 || context.keyCaptureActive) {
        PushKey(keyboard.known[random() % keyboard.known.size()], draw % 2 == 0);
        tally.Count("any key");
        return GameCommand::None;
    }
    if (draw < 13) {
        PushKey(static_cast<SDL_Scancode>(random() % SDL_NUM_SCANCODES), false);
        tally.Count("any scancode");
        return GameCommand::None;
    }
    GameCommand command = PlayerCommand(random, top);
    if (top == ScreenId::Gameplay && draw < 16) {
        if (const auto finishing = OneSlideFromSolved(context, random)) {
            command = *finishing;
            tally.Count("slide to solved");
        }
    }
    // Mostly to the puzzles; leaving the game, which ends the run's game and starts another,
    // now and then.
    const auto& mainMenu = static_cast<MainMenuScreen&>(game.stack->screen(ScreenId::MainMenu));
    if (top == ScreenId::MainMenu && random() % 2 == 0) {
        command = mainMenu.selected() == 0 ? GameCommand::Confirm : GameCommand::MoveUp;
    }
    if (top == ScreenId::MainMenu && command == GameCommand::Confirm && mainMenu.selected() == 3 &&
        random() % 4 != 0) {
        command = GameCommand::MoveUp;
    }
    const int virtualKey = context.config.controls.keys[static_cast<int>(command)].keyCode;
    const auto key = keyboard.byVirtualKey.find(virtualKey);
    if (key == keyboard.byVirtualKey.end()) {
        tally.Count("command with no key");
        return GameCommand::None;
    }
    PushKey(key->second, false);
    return command;
}

// While the game runs its stack is never empty and never fills, so no push is dropped.
std::string StackProblem(const ScreenStack& stack) {
    if (stack.Depth() < 1 || stack.Depth() >= ScreenStack::capacity) {
        return "the screen stack holds " + std::to_string(stack.Depth()) + " screens";
    }
    if (stack.TopScreen() == ScreenId::None) {
        return "the screen stack has no top";
    }
    return {};
}

// The position is a permutation of the blocks, every cell of the shell agrees with it, and the
// space is where the model says: in the cells of its own cubelet, and drawn there.
std::string ModelProblem(const GameContext& context) {
    const LoadedPuzzle& puzzle = context.puzzle;
    const BoxShell& shell = puzzle.shell;
    const std::int32_t blocks = shell.blockCount();
    if (blocks == 0) {
        return {};
    }
    std::vector<std::int32_t> position;
    shell.Serialize(position);
    std::vector<std::int32_t> sorted = position;
    std::sort(sorted.begin(), sorted.end());
    std::vector<std::int32_t> all(static_cast<std::size_t>(blocks));
    std::iota(all.begin(), all.end(), 0);
    if (sorted != all) {
        return "the position is not a permutation of the blocks";
    }
    const std::int32_t space = shell.spaceBlock();
    if (space < 0 || space >= blocks) {
        return "the space block " + std::to_string(space) + " is not a block";
    }
    // Each cubelet of the shell shows one block in every cell it has.
    std::map<std::int32_t, Cubelet> cubeletOf;
    int spaceCells = 0;
    for (int side = 0; side < SideCount; ++side) {
        const SideGrid& grid = shell.grid(side);
        for (int row = 0; row < grid.rows; ++row) {
            for (int column = 0; column < grid.columns; ++column) {
                const std::int32_t block =
                    grid.cells[static_cast<std::size_t>(row * grid.columns + column)];
                const Cubelet cubelet = shell.CellCubelet(side, row, column);
                const auto [known, added] = cubeletOf.emplace(block, cubelet);
                if (!added && !(known->second == cubelet)) {
                    return "block " + std::to_string(block) + " is in two cubelets";
                }
                spaceCells += block == space ? 1 : 0;
            }
        }
        const int found = shell.FindSpace(side);
        const bool holds = std::count(grid.cells.begin(), grid.cells.end(), space) > 0;
        if ((found != -1) != holds) {
            return "side " + std::to_string(side) + " finds the space where it is not";
        }
    }
    if (static_cast<std::int32_t>(cubeletOf.size()) != blocks || spaceCells == 0) {
        return "the shell does not show every block once";
    }
    // Before play starts on a loaded puzzle the renderer has no order to check.
    const PuzzleRenderer* renderer = context.puzzleRenderer;
    if (renderer == nullptr || !renderer->order()) {
        return {};
    }
    const SquareOrder& order = *renderer->order();
    for (std::int32_t home = 0; home < blocks; ++home) {
        const std::int32_t drawn =
            order.indices(SideFront)[order.SlotOf(SideFront, home) * squareVertices] /
            squareVertices;
        if (drawn != position[static_cast<std::size_t>(home)]) {
            return "the drawing shows block " + std::to_string(drawn) + " at home position " +
                   std::to_string(home) + " where the model has " +
                   std::to_string(position[static_cast<std::size_t>(home)]);
        }
    }
    return {};
}

// What the game's files held when last looked at; a change is a write, which must read back as
// the game holds it.
class FileWatch {
public:
    explicit FileWatch(const fs::path& folder) : folder_(folder) {}

    std::string Check(const GameContext& context, Tally& tally) {
        std::string problem = CheckConfig(context, tally);
        if (problem.empty()) {
            problem = CheckSave(context, tally);
        }
        if (problem.empty()) {
            problem = CheckBestTimes(context, tally);
        }
        return problem;
    }

private:
    std::string CheckConfig(const GameContext& context, Tally& tally) {
        const auto bytes = FileBytes(folder_ / configFileName);
        if (!bytes || bytes->size() != configFileSize) {
            return "config.ini is not a whole settings record";
        }
        if (*bytes == config_) {
            return {};
        }
        const auto held = EncodeConfig(context.config);
        if (!std::equal(held.begin(), held.end(), bytes->begin(), bytes->end())) {
            return "config.ini does not hold the settings the game plays with";
        }
        const auto parsed = EncodeConfig(ParseConfig(*bytes));
        if (!std::equal(parsed.begin(), parsed.end(), bytes->begin(), bytes->end())) {
            return "config.ini does not read back as written";
        }
        if (!config_.empty()) {
            GameConfig withOldKeys = context.config;
            withOldKeys.controls = ParseConfig(config_).controls;
            const bool rebound = EncodeConfig(withOldKeys) != EncodeConfig(context.config);
            tally.Count(rebound ? "key bindings saved" : "settings saved");
        }
        config_ = *bytes;
        return {};
    }

    std::string CheckSave(const GameContext& context, Tally& tally) {
        const LoadedPuzzle& puzzle = context.puzzle;
        if (puzzle.currentFileName.empty()) {
            return {};
        }
        const fs::path path = SaveFilePath(folder_, puzzle.currentFileName, context.difficulty);
        const auto bytes = FileBytes(path);
        auto& seen = saves_[path];
        if (bytes == seen) {
            return {};
        }
        seen = bytes;
        if (!bytes) {
            tally.Count("saved game forgotten");
            return {};
        }
        tally.Count("game saved");
        const SavedGameParse parsed =
            ParseSavedGame(bytes->data(), bytes->size(), puzzle.shell.blockCount());
        if (!parsed) {
            return std::string("the saved game does not read back: ") + parsed.message();
        }
        const SavedGame held = SnapshotGame(puzzle.currentHeader, puzzle.shell, puzzle.moveCount,
                                            context.clock.gameSeconds);
        if (parsed->puzzleId != held.puzzleId || parsed->spaceBlock != held.spaceBlock ||
            parsed->moveCount != held.moveCount || parsed->gameSeconds != held.gameSeconds ||
            parsed->stateVector != held.stateVector) {
            return "the saved game is not the game in memory";
        }
        return {};
    }

    std::string CheckBestTimes(const GameContext& context, Tally& tally) {
        const auto bytes = FileBytes(folder_ / "scores.kds");
        if (bytes == scores_) {
            return {};
        }
        scores_ = bytes;
        tally.Count("best times written");
        if (!bytes || *bytes != EncodeBestTimes(context.bestTimes)) {
            return "scores.kds does not hold the game's best times";
        }
        return {};
    }

    fs::path folder_;
    Bytes config_;
    std::map<fs::path, std::optional<Bytes>> saves_;
    std::optional<Bytes> scores_;
};

// A small game folder: two 2x2x2 puzzles, which shuffle in a few slides, a 3x3x3 one, and one
// whose pictures are cut off, which the list offers and the loading refuses. Slides animate.
void MakeMonkeyFolder(const fs::path& folder) {
    e2e::MakeGameFolder(folder, {.width = 400, .height = 300, .puzzleCount = 1});
    const auto pictures = test::SidePictures(128, 128);
    for (const char* name : {"tiny-a", "tiny-b", "cut"}) {
        PuzzleInfo info;
        info.name = name;
        info.puzzleId = std::string(32 - std::strlen(name), 'm') + name;
        info.width = info.height = info.depth = 2;
        info.resolutionWidth = info.resolutionHeight = info.resolutionDepth = 128;
        test::WriteFlatPuzzle(folder / "Puzzles" / (std::string(name) + ".kdp"), info, pictures);
    }
    const fs::path cut = folder / "Puzzles" / "cut.kdp";
    fs::resize_file(cut, fs::file_size(cut) / 2);
    const std::string preferences = "slide_animation_ms = 40\n";
    test::WriteBytes(folder / preferencesFileName, Bytes(preferences.begin(), preferences.end()));
}

const char* ScreenName(ScreenId id) {
    static constexpr const char* names[screenCount] = {
        "MainMenu",       "OptionsMenu",    "GameSettings", "ControllerSettings", "Credits",
        "PuzzleSelect",   "Gameplay",       "PauseMenu",    "Completion",         "SoundSettings",
        "SaveExitPrompt", "ContinuePrompt", "Message",      "Statistics"};
    return id == ScreenId::None ? "no screen" : names[static_cast<int>(id)];
}

// The transitions that mean the walk reached something: a puzzle loaded, a game started or
// continued, a completion, a message.
void CountTransition(ScreenId before, ScreenId after, GameCommand given, int promptItem,
                     Tally& tally) {
    if (before == after) {
        return;
    }
    if (before == ScreenId::PuzzleSelect && given == GameCommand::Confirm) {
        tally.Count(after == ScreenId::Message ? "puzzle load refused" : "puzzle loaded");
    }
    if (after == ScreenId::Gameplay && before == ScreenId::PuzzleSelect) {
        tally.Count("new game");
    }
    if (after == ScreenId::Gameplay && before == ScreenId::ContinuePrompt) {
        tally.Count(promptItem == 0 ? "saved game continued" : "new game");
    }
    if (after == ScreenId::Completion) {
        tally.Count("puzzle completed");
    }
    if (after == ScreenId::Message) {
        tally.Count("message shown");
    }
}

TEST(MonkeyRun, KeepsTheGameWholeThroughRandomCommands) {
    if (!e2e::DisplayAvailable()) {
        GTEST_SKIP() << e2e::noDisplayMessage;
    }
    const std::uint64_t seed = NumberFromEnvironment("KRADIN_MONKEY_SEED", std::random_device{}());
    const std::uint64_t commands = NumberFromEnvironment("KRADIN_MONKEY_COMMANDS", 3000);
    const std::string replay = "KRADIN_MONKEY_SEED=" + std::to_string(seed);
    std::cerr << "monkey run: " << replay << ", " << commands << " commands\n";
    SCOPED_TRACE(replay);
    Random random(seed);

    setenv("KRADIN_VSYNC", "0", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    test::ScratchFolder folder;
    MakeMonkeyFolder(folder.path());
    const fs::path working = fs::current_path();
    fs::current_path(folder.path());

    Tally tally;
    FileWatch files(".");
    std::optional<Keyboard> keyboard;
    std::uint64_t done = 0;
    while (done < commands) {
        RunningGame game;
        const std::string failed = game.Start(static_cast<std::time_t>(random() % 2000000000));
        ASSERT_EQ(failed, "") << "the game did not start";
        tally.Count("game started");
        if (!keyboard) {
            keyboard.emplace();
        }
        ASSERT_EQ(files.Check(game.context, tally), "") << "at the start";
        LoopState state = LoopState::Running;
        while (done < commands && state == LoopState::Running) {
            const ScreenId before = game.stack->TopScreen();
            const int promptItem =
                static_cast<ContinuePromptScreen&>(game.stack->screen(ScreenId::ContinuePrompt))
                    .selected();
            const GameCommand given = PushCommand(game, *keyboard, random, tally);
            state = game.StepUntilIdle();
            ++done;
            if (state != LoopState::Running) {
                tally.Count("game left");
                break;
            }
            const std::string where = "command " + std::to_string(done) + " on screen " +
                                      std::to_string(static_cast<int>(before));
            CountTransition(before, game.stack->TopScreen(), given, promptItem, tally);
            tally.Count(std::string("commands on ") + ScreenName(before));
            ASSERT_EQ(StackProblem(*game.stack), "") << where;
            ASSERT_EQ(ModelProblem(game.context), "") << where;
            ASSERT_EQ(files.Check(game.context, tally), "") << where;
        }
    }
    fs::current_path(working);
    std::cerr << "monkey run: " << done << " commands, " << replay << ", reached:\n"
              << tally.Text();
}

} // namespace
} // namespace kradin
