// The real game run in this process under the current DISPLAY, from its game folder, driven
// through its message loop with SDL key events as a player drives it.
//
//   kradin_play_bench pictures DIR       writes six 1024 x 1024 pictures for a bench puzzle
//   kradin_play_bench latency FOLDER     key to frame on the folder's puzzle (16 x 16 x 16)
//   kradin_play_bench memory FOLDER      resident memory at the main menu, while playing the
//                                        folder's puzzle and over 10,000 slides
//   kradin_play_bench rate FOLDER WxH    frames a second while the folder's puzzle is in play in
//                                        a W x H window, paced and unpaced
//   kradin_play_bench desktop-rate FOLDER WxH   the same in a desktop window of W x H, drawn at
//                                        its own size in the 4:3 of 800 x 600
//   kradin_play_bench idle FOLDER WxH    the share of a core the whole process takes while the
//                                        folder's puzzle is in play with nothing pressed
//
// The folder holds the game's data and one puzzle (bench/play_bench.sh makes it). Each figure is
// printed as a BUDGET line for scripts/bench.sh; KRADIN_BENCH_QUICK=1 asks for a short run.

#include "formats/config_file.h"
#include "game/app/game_screens.h"
#include "game/app/game_start.h"
#include "game/shell/message_loop.h"
#include "game/sound/sound_system.h"
#include "platform/image/image.h"
#include "platform/window/window.h"

#include <SDL.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace kradin {
namespace {

using Clock = std::chrono::steady_clock;

double Milliseconds(Clock::duration duration) {
    return std::chrono::duration<double, std::milli>(duration).count();
}

bool QuickRun() {
    const char* quick = std::getenv("KRADIN_BENCH_QUICK");
    return quick != nullptr && std::strcmp(quick, "1") == 0;
}

double Median(std::vector<double> values) {
    if (values.empty()) {
        return 0.0;
    }
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 != 0 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

void PrintBudget(const char* name, double figure, double baseline, const char* unit,
                 double allowed) {
    std::printf("BUDGET\t%s\t%.3f\t%.3f\t%s\t%g\n", name, figure, baseline, unit, allowed);
}

// A field of /proc/self/status in MiB (VmRSS, VmHWM).
double StatusMebibytes(const std::string& field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(field + ":", 0) == 0) {
            return std::stod(line.substr(field.size() + 1)) / 1024.0;
        }
    }
    return 0.0;
}

// The peak of the resident memory starts again from what is resident now; false where the
// kernel cannot.
bool ResetPeakMemory() {
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
    clear.flush();
    return static_cast<bool>(clear);
}

// The frames the gameplay screen draws: when each ended, how long it took, and the move count it
// showed.
struct FrameLog {
    std::vector<double> drawMilliseconds;
    Clock::time_point lastCommand;
    Clock::time_point lastEnd;
    std::int32_t lastMoves = 0;
    int count = 0;
};

// The gameplay screen as the game makes it, its frames logged.
class LoggedScreen final : public Screen {
public:
    LoggedScreen(ScreenStack& ownerStack, GameContext& context, std::unique_ptr<Screen> screen,
                 FrameLog& log)
        : Screen(ownerStack, context), context_(context), screen_(std::move(screen)), log_(log) {}

    void HandleCommand(GameCommand command) override {
        if (command != GameCommand::None) {
            log_.lastCommand = Clock::now();
        }
        screen_->HandleCommand(command);
    }
    bool Render() override {
        const Clock::time_point start = Clock::now();
        const bool shown = screen_->Render();
        log_.lastEnd = Clock::now();
        log_.drawMilliseconds.push_back(Milliseconds(log_.lastEnd - start));
        log_.lastMoves = context_.puzzle.moveCount;
        ++log_.count;
        return shown;
    }
    GameCommand MouseMoved(int centreX, int centreY, int x, int y) override {
        return screen_->MouseMoved(centreX, centreY, x, y);
    }
    void Draw() override { screen_->Draw(); }
    bool PictureMoves() const override { return screen_->PictureMoves(); }

private:
    GameContext& context_;
    std::unique_ptr<Screen> screen_;
    FrameLog& log_;
};

void PushKey(SDL_Scancode scancode) {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.state = SDL_PRESSED;
    event.key.keysym.scancode = scancode;
    event.key.keysym.sym = SDL_GetKeyFromScancode(scancode);
    SDL_PushEvent(&event);
}

bool EventsQueued() {
    SDL_PumpEvents();
    return SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT) == SDL_TRUE;
}

// The game as main starts it, up to its first frame on the main menu, with the loop to step.
class RunningGame {
public:
    explicit RunningGame(const std::string& folder) {
        context_.gameFolder = folder;
        auto pictures = ReadInterfacePicturesAside(context_.gameFolder);
        if (!LoadGameFiles(context_)) {
            return;
        }
        const ScreenStack::ScreenFactory makeScreen = GameScreens(context_);
        stack_ = std::make_unique<ScreenStack>([&](ScreenId id, ScreenStack& owner) {
            std::unique_ptr<Screen> screen = makeScreen(id, owner);
            if (id != ScreenId::Gameplay) {
                return screen;
            }
            return std::unique_ptr<Screen>(
                std::make_unique<LoggedScreen>(owner, context_, std::move(screen), frames));
        });
        auto window = OpenGameWindow(context_.config, context_.preferences,
                                     PreferencesFile::Read(context_.gameFolder).Place());
        if (!window) {
            std::cerr << "no window: " << window.message() << '\n';
            return;
        }
        window_ = std::move(*window);
        sound_ = std::make_unique<SoundSystem>(context_.config);
        sound_->Start(context_.gameFolder);
        context_.sound = sound_.get();
        auto graphics = Graphics::Create(*window_, context_, std::move(pictures));
        if (!graphics) {
            std::cerr << "no device: " << graphics.message() << '\n';
            return;
        }
        graphics_ = std::move(*graphics);
        window_->Show();
        stack_->RenderTop();
        loop_ =
            std::make_unique<MessageLoop>(*window_, *stack_, context_, MakeFramePacer(*window_));
        loop_->CentrePointer();
    }
    ~RunningGame() {
        loop_.reset();
        graphics_.reset();
        window_.reset();
        context_.sound = nullptr;
        if (sound_) {
            sound_->Shutdown();
        }
    }

    bool Started() const { return loop_ != nullptr; }
    GameContext& context() { return context_; }

    void Step() { loop_->Step(); }
    // The loop from now on keeps to `pacer`.
    void Pace(FramePacer pacer) {
        loop_ = std::make_unique<MessageLoop>(*window_, *stack_, context_, std::move(pacer));
    }
    FramePacer GamePacer() const { return MakeFramePacer(*window_); }
    // Steps until `done` holds; false when it has not after `steps` steps.
    template <typename Done> bool StepUntil(Done done, int steps) {
        for (int step = 0; step < steps && !done(); ++step) {
            Step();
        }
        return done();
    }
    // Steps through what is queued and then the frame it brings.
    void StepThroughQueue() {
        while (EventsQueued()) {
            Step();
        }
        const int drawn = frames.count;
        StepUntil([&] { return frames.count > drawn; }, 1000);
    }
    // From the main menu to play: Select Puzzle, then the first puzzle of the list.
    bool StartPlay() {
        PushKey(SDL_SCANCODE_RETURN);
        if (!StepUntil([&] { return stack_->TopScreen() == ScreenId::PuzzleSelect; }, 1000)) {
            return false;
        }
        PushKey(SDL_SCANCODE_RETURN);
        return StepUntil([&] { return frames.count > 0; }, 1000);
    }

    FrameLog frames;

private:
    GameContext context_;
    std::unique_ptr<ScreenStack> stack_;
    std::unique_ptr<GameWindow> window_;
    std::unique_ptr<SoundSystem> sound_;
    std::unique_ptr<Graphics> graphics_;
    std::unique_ptr<MessageLoop> loop_;
};

// Photograph-like pictures: smooth colour fields with a little noise, each side its own.
int WritePictures(const std::string& folder) {
    constexpr int side = 1024;
    const char* names[] = {"front", "right", "back", "left", "top", "bottom"};
    std::minstd_rand noise(7);
    for (int index = 0; index < 6; ++index) {
        Picture picture{side, side, false, std::vector<std::uint8_t>(side * side * 4, 255)};
        for (int y = 0; y < side; ++y) {
            for (int x = 0; x < side; ++x) {
                std::uint8_t* pixel = &picture.pixels[static_cast<std::size_t>(y * side + x) * 4];
                const int grain = static_cast<int>(noise() % 16);
                pixel[0] = static_cast<std::uint8_t>((x / 4 + index * 40 + grain) & 0xFF);
                pixel[1] = static_cast<std::uint8_t>((y / 4 + grain) & 0xFF);
                pixel[2] = static_cast<std::uint8_t>(((x ^ y) / 8 + index * 20) & 0xFF);
            }
        }
        const auto png = EncodePng(picture);
        std::ofstream file(folder + "/" + names[index] + ".png", std::ios::binary);
        if (!png || !file.write(reinterpret_cast<const char*>(png->data()),
                                static_cast<std::streamsize>(png->size()))) {
            std::cerr << "cannot write the pictures into " << folder << '\n';
            return 1;
        }
    }
    return 0;
}

// From a movement key's event to the end of the frame that shows the moved block. Each key comes
// 1 ms after a frame, while the loop waits for the next refresh, from a thread of its own as a
// key comes from the X server; the frame's own drawing time, measured in the same run, is the
// baseline.
int MeasureKeyToFrame(RunningGame& game) {
    const int samples = QuickRun() ? 8 : 60;
    GameContext& context = game.context();
    // The first frames of play make what drawing needs; the frame time is that of the others.
    const int warmUp = game.frames.count + 10;
    game.StepUntil([&] { return game.frames.count >= warmUp; }, 1000);
    game.frames.drawMilliseconds.clear();
    std::vector<double> latencies;
    std::vector<double> pickups;
    std::vector<double> slideFrames;
    SDL_Scancode key = SDL_SCANCODE_LEFT;
    for (int attempt = 0; attempt < samples * 3 && static_cast<int>(latencies.size()) < samples;
         ++attempt) {
        const int drawn = game.frames.count;
        game.StepUntil([&] { return game.frames.count > drawn; }, 1000);
        const std::int32_t moves = context.puzzle.moveCount;
        std::atomic<Clock::rep> pushed{0};
        std::thread player([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            pushed = Clock::now().time_since_epoch().count();
            PushKey(key);
        });
        // The key, then the frame after it; a slide the box refuses shows nothing.
        game.StepUntil([&] { return pushed != 0 && !EventsQueued(); }, 1000);
        const bool slid = context.puzzle.moveCount != moves;
        if (slid && game.StepUntil([&] { return game.frames.lastMoves != moves; }, 1000)) {
            const Clock::time_point start{Clock::duration{pushed.load()}};
            latencies.push_back(Milliseconds(game.frames.lastEnd - start));
            pickups.push_back(Milliseconds(game.frames.lastCommand - start));
            slideFrames.push_back(game.frames.drawMilliseconds.back());
        }
        player.join();
        key = key == SDL_SCANCODE_LEFT ? SDL_SCANCODE_RIGHT : SDL_SCANCODE_LEFT;
    }
    if (latencies.empty()) {
        std::cerr << "no key moved a block\n";
        return 1;
    }
    const double latency = Median(latencies);
    const double frame = Median(game.frames.drawMilliseconds);
    std::printf("key to frame: median %.2f ms over %zu keys, of which %.2f ms until the key is "
                "handled and %.2f ms drawing its frame; a frame is drawn in %.2f ms (median "
                "of %zu)\n",
                latency, latencies.size(), Median(pickups), Median(slideFrames), frame,
                game.frames.drawMilliseconds.size());
    PrintBudget("play: key to frame, 16^3 (baseline: one frame + 1 ms)", latency, frame + 1.0, "ms",
                1);
    return 0;
}

// Resident memory: at the main menu, its peak while the puzzle is loaded and played, and what
// 10,000 slides add, each ten slides followed by a frame.
int MeasureMemory(RunningGame& game) {
    const int slides = QuickRun() ? 300 : 10000;
    // The main menu's first frame is drawn: what the game holds there.
    const double menu = StatusMebibytes("VmRSS");
    const double startPeak = StatusMebibytes("VmHWM");
    if (!ResetPeakMemory()) {
        std::cerr << "the peak cannot be reset: it counts from the start\n";
    }
    if (!game.StartPlay()) {
        std::cerr << "the puzzle did not come to play\n";
        return 1;
    }
    game.StepUntil([] { return false; }, 10);
    GameContext& context = game.context();
    const double playing = StatusMebibytes("VmRSS");
    const std::int32_t firstMoves = context.puzzle.moveCount;
    std::minstd_rand random(11);
    const SDL_Scancode keys[] = {SDL_SCANCODE_LEFT, SDL_SCANCODE_RIGHT, SDL_SCANCODE_UP,
                                 SDL_SCANCODE_DOWN};
    while (context.puzzle.moveCount - firstMoves < slides) {
        for (int key = 0; key < 10; ++key) {
            PushKey(keys[random() % 4]);
        }
        game.StepThroughQueue();
    }
    const double afterSlides = StatusMebibytes("VmRSS");
    const double peak = StatusMebibytes("VmHWM");
    std::printf("resident MiB: start-up peak %.1f, main menu %.1f, playing %.1f, peak from the "
                "menu on %.1f, after %d slides %.1f\n",
                startPeak, menu, playing, peak, slides, afterSlides);
    PrintBudget("memory: peak playing 16^3, six 1024^2 pictures, over the menu", peak - menu, 64,
                "MiB", 1);
    PrintBudget("memory: growth over 10,000 slides", afterSlides - playing, 1, "MiB", 1);
    return 0;
}

// Frames a second the gameplay screen draws while the loop steps for `seconds`, counted between
// the ends of the first and the last frame.
double FramesPerSecond(RunningGame& game, double seconds) {
    const int before = game.frames.count;
    game.StepUntil([&] { return game.frames.count > before; }, 1000);
    const int first = game.frames.count;
    const Clock::time_point start = game.frames.lastEnd;
    const auto until =
        start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    while (Clock::now() < until) {
        game.Step();
    }
    const double elapsed = Milliseconds(game.frames.lastEnd - start) / 1000.0;
    return elapsed > 0 ? (game.frames.count - first) / elapsed : 0.0;
}

// Writes the settings of a window of the given size into the game folder.
bool WriteWindowSize(const std::string& folder, const std::string& size) {
    int width = 0;
    int height = 0;
    if (std::sscanf(size.c_str(), "%dx%d", &width, &height) != 2) {
        std::cerr << "not a size: " << size << '\n';
        return false;
    }
    GameConfig config = DefaultConfig();
    GameConfig edited = config;
    edited.options.screenWidth = width;
    edited.options.screenHeight = height;
    edited.media.fullScreen = 0;
    if (const Outcome<> saved =
            SaveConfig(std::filesystem::path(folder) / configFileName, config, edited);
        !saved) {
        std::cerr << saved.message() << '\n';
        return false;
    }
    return true;
}

// Frames a second while a game is in play, its space pulsing, with the game's own pacing and
// with none, alternately in a few rounds; the paced rate is to come within 5 % of the refresh
// rate or of the unpaced rate, whichever is lower. Compared as the time between frames.
int MeasureRate(RunningGame& game, const std::string& size) {
    const int rounds = QuickRun() ? 1 : 3;
    const double seconds = QuickRun() ? 0.3 : 3.0;
    if (!game.StartPlay()) {
        std::cerr << "the puzzle did not come to play\n";
        return 1;
    }
    const int refreshRate = game.GamePacer().RefreshRate();
    FramesPerSecond(game, seconds / 3); // the first frames of play make what drawing needs
    std::vector<double> paced;
    std::vector<double> unpaced;
    for (int round = 0; round < rounds; ++round) {
        game.Pace(game.GamePacer());
        paced.push_back(FramesPerSecond(game, seconds));
        game.Pace(FramePacer::Unpaced());
        unpaced.push_back(FramesPerSecond(game, seconds));
    }
    const double pacedRate = Median(paced);
    const double unpacedRate = Median(unpaced);
    std::printf("frames a second in play at %s: paced %.1f, unpaced %.1f, refresh %d (medians of "
                "%d rounds of %.1f s)\n",
                size.c_str(), pacedRate, unpacedRate, refreshRate, rounds, seconds);
    const double reachable =
        refreshRate > 0 ? std::min<double>(refreshRate, unpacedRate) : unpacedRate;
    const std::string name =
        "play: paced frame interval, 16^3 at " + size + " (baseline: refresh or unpaced, slower)";
    PrintBudget(name.c_str(), 1000.0 / pacedRate, 1000.0 / reachable, "ms", 1 / 0.95);
    return 0;
}

// The CPU time of the whole process, every thread (llvmpipe's among them), in seconds, as
// /proc/PID/stat shows it from outside.
double ProcessCpuSeconds() {
    std::ifstream stat("/proc/self/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    // The fields after the command's name, which ends with the last ')': utime and stime are
    // the 12th and 13th of them.
    std::istringstream fields(text.substr(text.rfind(')') + 2));
    std::string field;
    double ticks = 0.0;
    for (int index = 0; index < 13 && fields >> field; ++index) {
        if (index >= 11) {
            ticks += std::stod(field);
        }
    }
    return ticks / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// A game in play left alone, its space pulsing and its clock running, with the game's own
// pacing: the CPU time of the process per second of wall time, over about 10 s.
int MeasureIdle(RunningGame& game, const std::string& size) {
    const double seconds = QuickRun() ? 1.0 : 10.0;
    if (!game.StartPlay()) {
        std::cerr << "the puzzle did not come to play\n";
        return 1;
    }
    game.Pace(game.GamePacer());
    // The first second of play makes what drawing needs and settles the picture.
    const auto settle = Clock::now() + std::chrono::seconds(1);
    while (Clock::now() < settle) {
        game.Step();
    }
    const int frames = game.frames.count;
    const double cpuBefore = ProcessCpuSeconds();
    const Clock::time_point start = Clock::now();
    const auto until =
        start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    while (Clock::now() < until) {
        game.Step();
    }
    const double wall = Milliseconds(Clock::now() - start) / 1000.0;
    const double share = (ProcessCpuSeconds() - cpuBefore) / wall;
    std::printf("idle in play at %s: %.1f %% of a core, %.1f frames a second (over %.1f s)\n",
                size.c_str(), 100.0 * share, (game.frames.count - frames) / wall, wall);
    const std::string name = "play: idle CPU share of a core, 16^3 at " + size + " (limit)";
    PrintBudget(name.c_str(), share, 0.05, "core", 1);
    return 0;
}

// Asks for a desktop window of the given size over the default 800 x 600: drawn at its own size,
// 4:3, with bars beside it.
bool WriteDesktopWindow(const std::string& folder, const std::string& size) {
    if (!WriteWindowSize(folder, "800x600")) {
        return false;
    }
    PreferencesFile preferences = PreferencesFile::Read(folder);
    preferences.Set("window", "desktop");
    preferences.Set("window_place", size + "+0+0");
    return preferences.Write(folder).ok();
}

int Run(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    const bool rate = mode == "rate" || mode == "desktop-rate" || mode == "idle";
    if (argc != (rate ? 4 : 3)) {
        std::cerr << "usage: " << argv[0]
                  << " pictures DIR | latency FOLDER | memory FOLDER | rate FOLDER WxH"
                     " | desktop-rate FOLDER WxH | idle FOLDER WxH\n";
        return 2;
    }
    if (mode == "pictures") {
        return WritePictures(argv[2]);
    }
    if ((mode == "rate" || mode == "idle") && !WriteWindowSize(argv[2], argv[3])) {
        return 1;
    }
    if (mode == "desktop-rate" && !WriteDesktopWindow(argv[2], argv[3])) {
        return 1;
    }
    RunningGame game(argv[2]);
    if (!game.Started()) {
        return 1;
    }
    if (mode == "latency") {
        if (!game.StartPlay()) {
            std::cerr << "the puzzle did not come to play\n";
            return 1;
        }
        return MeasureKeyToFrame(game);
    }
    if (mode == "memory") {
        return MeasureMemory(game);
    }
    if (mode == "idle") {
        return MeasureIdle(game, argv[3]);
    }
    if (rate) {
        return MeasureRate(game, mode == "rate" ? argv[3] : std::string(argv[3]) + " desktop");
    }
    std::cerr << "unknown mode " << mode << '\n';
    return 2;
}

} // namespace
} // namespace kradin

int main(int argc, char** argv) {
    const int code = kradin::Run(argc, argv);
    SDL_Quit();
    return code;
}
