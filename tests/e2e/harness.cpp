/*
 * Starts the game as a child process, drives its window with X command line tools and reads the
 * outcome back from screen captures. A test makes a game folder, starts a GameProcess in it, waits
 * for the window and then sends keys or pointer moves. GameDriver keeps no state: its steps are
 * shell commands sent through RunCommand. GameProcess adds the child's process id and exit code,
 * which Running collects for WaitForExit and the destructor. Captures are judged by colour
 * distance at pixels of a layout rectangle or a grid.
 */
#include "tests/e2e/harness.h"

#include "formats/puzzle_file.h"
#include "game/render/skin_parameters.h"

#include <array>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace kradin::e2e {

namespace {

Picture SolidPicture(int size, std::uint32_t rgb) {
    Picture picture;
    picture.width = size;
    picture.height = size;
    picture.pixels.resize(static_cast<std::size_t>(size) * size * 4);
    for (std::size_t i = 0; i < picture.pixels.size(); i += 4) {
        picture.pixels[i] = static_cast<std::uint8_t>(rgb >> 16);
        picture.pixels[i + 1] = static_cast<std::uint8_t>(rgb >> 8);
        picture.pixels[i + 2] = static_cast<std::uint8_t>(rgb);
        picture.pixels[i + 3] = 255;
    }
    return picture;
}

// Asks once more after the deadline, so a condition that came true during the last sleep still
// counts and a timeout of zero still asks once.
template <typename Condition>
bool WaitUntil(Condition condition, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < deadline) {
        if (condition()) {
            return true;
        }
        std::this_thread::sleep_for(50ms);
    }
    return condition();
}

std::string Trim(std::string text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) {
        text.pop_back();
    }
    return text;
}

bool IsViewable(const std::string& windowId) {
    return Trim(RunCommand("xwininfo -id " + windowId + " 2>/dev/null | grep -c IsViewable")) ==
           "1";
}

constexpr const char* gameWindowTitle = "Kradin for Windows";

// Says which named windows the display holds, so that a window that never came can be told from
// one that came hidden or under another's name.
void ReportWindowsOnTheDisplay(const std::string& awaited) {
    std::fprintf(stderr, "no viewable \"%s\" window; the display holds:\n%s", awaited.c_str(),
                 RunCommand("xwininfo -root -tree 2>/dev/null | grep -F '\": ('").c_str());
}

} // namespace

bool DisplayAvailable() {
    const char* display = std::getenv("DISPLAY");
    return display != nullptr && *display != '\0' && std::system("xdpyinfo >/dev/null 2>&1") == 0;
}

// Blocks until the command ends and drops its exit status: a failed command, or a shell that
// cannot be started, shows only as missing output.
std::string RunCommand(const std::string& command) {
    std::string output;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return output;
    }
    std::array<char, 4096> buffer;
    std::size_t got;
    while ((got = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0) {
        output.append(buffer.data(), got);
    }
    pclose(pipe);
    return output;
}

namespace {

// Indexed by side, and searched for again by SamplePuzzlePixels. The closest two, 0x3050D0 and
// 0x30C0C0, differ by 0 + 112 + 16 = 128.
constexpr std::uint32_t sampleColours[SideCount] = {0xD03030, 0x30A040, 0x3050D0,
                                                    0xE0C020, 0xA040C0, 0x30C0C0};

} // namespace

void WriteSamplePuzzle(const std::filesystem::path& path, const std::string& name) {
    std::array<std::vector<std::uint8_t>, SideCount> sides;
    for (int side = 0; side < SideCount; ++side) {
        sides[static_cast<std::size_t>(side)] = *EncodePng(SolidPicture(128, sampleColours[side]));
    }
    PuzzleInfo info;
    info.name = name;
    info.puzzleId = std::string(32, '1');
    info.resolutionWidth = info.resolutionHeight = info.resolutionDepth = 128;
    static_cast<void>(WritePuzzleFile(path, info, sides));
}

const std::filesystem::path& BundledGameFolder() {
    // A function's static is set up once, so the script runs on the first call in a process. If it
    // fails, the path is still returned, and files missing there make the copies in MakeGameFolder
    // throw.
    static const std::filesystem::path folder = [] {
        const std::filesystem::path path = std::filesystem::path(KRADIN_BINARY_DIR) / "e2e-game";
        const std::string command = "KRADIN_BUILD_DIR='" + std::string(KRADIN_BINARY_DIR) + "' '" +
                                    KRADIN_SOURCE_DIR + "/scripts/make-game-folder.sh' '" +
                                    path.string() + "' >/dev/null";
        if (std::system(command.c_str()) != 0) {
            std::fprintf(stderr, "could not make the game folder %s\n", path.c_str());
        }
        return path;
    }();
    return folder;
}

void MakeGameFolder(const std::filesystem::path& folder, const GameFolderOptions& options) {
    namespace fs = std::filesystem;
    const fs::path& data = BundledGameFolder();
    fs::create_directories(folder / "Puzzles");
    fs::create_directories(folder / "Saves");
    for (const char* file : {"skin.png", "logo.png", "k-title.ttf"}) {
        fs::copy_file(data / file, folder / file, fs::copy_options::overwrite_existing);
    }
    // There is no overwrite option here, unlike above, so sound files already in the folder make
    // this throw: it expects a fresh folder.
    fs::copy(data / "Sounds", folder / "Sounds", fs::copy_options::recursive);
    if (options.bundledPuzzles) {
        // As this build made them: the shared game folder keeps those it was first given.
        fs::copy(fs::path(KRADIN_BUILD_DATA_DIR) / "Puzzles", folder / "Puzzles",
                 fs::copy_options::recursive);
    }
    // Bundled puzzles replace the samples whatever puzzleCount says. Tests rely on the numbering
    // from zero, with puzzle0.kdp as the first file.
    for (int i = 0; i < options.puzzleCount && !options.bundledPuzzles; ++i) {
        WriteSamplePuzzle(folder / "Puzzles" / ("puzzle" + std::to_string(i) + ".kdp"),
                          "Puzzle " + std::to_string(i));
    }
    GameConfig config = DefaultConfig();
    config.options.screenWidth = options.width;
    config.options.screenHeight = options.height;
    config.media.fullScreen = options.fullScreen ? 1 : 0;
    config.media.playSound = options.playSound ? 1 : 0;
    const auto bytes = EncodeConfig(config);
    std::ofstream(folder / "config.ini", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

GameProcess::GameProcess(const std::filesystem::path& gameFolder,
                         const std::vector<std::string>& environment)
    : GameProcess(GameLaunch{std::filesystem::path(KRADIN_BINARY_DIR) / "game" / "KradinWin",
                             {},
                             gameFolder,
                             environment}) {}

// A failed start is not reported here: pid_ ends as -1, so Running gives false and WaitForExit
// returns nullopt at once.
GameProcess::GameProcess(const GameLaunch& launch) {
    // The first setting of a name wins: the test's own, then the quiet defaults, then ours.
    std::vector<std::string> variables = launch.environment;
    // Tests run without a sound card; the game must not wait for one.
    variables.emplace_back("SDL_AUDIODRIVER=dummy");
    for (char** variable = environ; *variable != nullptr; ++variable) {
        variables.emplace_back(*variable);
    }
    std::vector<char*> envp;
    // Pointers are taken only once the list is complete, since a growing vector moves its strings
    // and would leave them dangling.
    for (std::string& variable : variables) {
        envp.push_back(variable.data());
    }
    envp.push_back(nullptr);

    std::vector<std::string> words = {launch.program.string()};
    words.insert(words.end(), launch.args.begin(), launch.args.end());
    std::vector<char*> argv;
    for (std::string& word : words) {
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);
    const std::string folder = launch.workingFolder.string();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // KradinWin works in the folder it is started in.
    posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    // A group of its own, so that what the game starts goes with it: SDL shows a message box
    // from a child process, which would otherwise outlive a failed test and hold its output.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    // Group 0 means a new group numbered after the child's own process id, which lets the
    // destructor signal the whole group with -pid_.
    posix_spawnattr_setpgroup(&attributes, 0);
    if (posix_spawn(&pid_, argv[0], &actions, &attributes, argv.data(), envp.data()) != 0) {
        pid_ = -1;
    }
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
}

// The group is killed even when the game has ended by itself, as a child it started may still run.
// The wait then collects the game, so that it does not linger as a zombie.
GameProcess::~GameProcess() {
    if (pid_ < 0) {
        return;
    }
    kill(-pid_, SIGKILL);
    if (Running()) {
        WaitForExit(5s);
    }
}

// More than a query: the call that finds the game ended also collects its status into exitCode_. A
// child can be collected only once, so from then on the stored code answers and waitpid is not
// called.
bool GameProcess::Running() {
    if (pid_ < 0 || exitCode_) {
        return false;
    }
    int status = 0;
    const pid_t done = waitpid(pid_, &status, WNOHANG);
    if (done == pid_) {
        // A death by signal is told as shells do, as 128 plus its number: SIGTERM (15) gives 143,
        // SIGKILL (9) gives 137.
        exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        return false;
    }
    return true;
}

// The quotes around the title are part of the match, so longer names that contain it are left out.
// Of several matches the first listed is taken; its id stays the hexadecimal text xwininfo prints.
std::optional<std::string> GameDriver::WaitForWindowNamed(const std::string& title,
                                                          std::chrono::milliseconds timeout) {
    std::string id;
    WaitUntil(
        [&] {
            // xwininfo sees every top-level window, message boxes included.
            id = Trim(RunCommand("xwininfo -root -tree 2>/dev/null | grep -F '\"" + title +
                                 "\": (' | head -n 1 | awk '{print $1}'"));
            return !id.empty();
        },
        timeout);
    if (id.empty()) {
        return std::nullopt;
    }
    return id;
}

bool GameDriver::WaitForWindow(std::chrono::milliseconds timeout) {
    return WaitForWindowTitled(gameWindowTitle, timeout);
}

// Waits for the name, then for the window to be viewable, then for the focus, each with the full
// timeout. Only the first two decide the result; a focus that never comes still gives true.
bool GameDriver::WaitForWindowTitled(const std::string& title, std::chrono::milliseconds timeout) {
    const std::optional<std::string> id = WaitForWindowNamed(title, timeout);
    // The window has its name from the start but is shown only once the game can draw; keys
    // pressed before that reach no window.
    if (!id || !WaitUntil([&] { return IsViewable(*id); }, timeout)) {
        ReportWindowsOnTheDisplay(title);
        return false;
    }
    // Keys go where the focus is, which may come a little after the window shows.
    const unsigned long window = std::stoul(*id, nullptr, 16);
    WaitUntil(
        [&] {
            const std::string focus = Trim(RunCommand("xdotool getwindowfocus 2>/dev/null"));
            return !focus.empty() && std::stoul(focus) == window;
        },
        timeout);
    // Let the first frames reach the screen.
    std::this_thread::sleep_for(500ms);
    return true;
}

// The names reach xdotool as separate arguments, so "Return Return" is two presses. The pause
// gives the game time to act before the next step.
void GameDriver::Key(const std::string& keys) {
    RunCommand("xdotool key --delay 60 " + keys + " 2>/dev/null");
    std::this_thread::sleep_for(200ms);
}

void GameDriver::MoveMouse(int x, int y) {
    RunCommand("xdotool mousemove " + std::to_string(x) + " " + std::to_string(y) + " 2>/dev/null");
    std::this_thread::sleep_for(200ms);
}

void GameDriver::Click(int x, int y) {
    RunCommand("xdotool mousemove " + std::to_string(x) + " " + std::to_string(y) +
               " click 1 2>/dev/null");
    std::this_thread::sleep_for(200ms);
}

void GameDriver::RightClick(int x, int y) {
    RunCommand("xdotool mousemove " + std::to_string(x) + " " + std::to_string(y) +
               " click 3 2>/dev/null");
    std::this_thread::sleep_for(200ms);
}

// One xdotool command carries the whole drag, so the button stays down between the moves.
void GameDriver::Drag(int fromX, int fromY, int toX, int toY) {
    constexpr int steps = 10;
    std::string command =
        "xdotool mousemove " + std::to_string(fromX) + " " + std::to_string(fromY) + " mousedown 1";
    // Multiplying before dividing makes the last step land exactly on the target: from 100 to 125
    // the steps give 102, 105, 107 and finally 125.
    for (int step = 1; step <= steps; ++step) {
        command += " sleep 0.03 mousemove " + std::to_string(fromX + (toX - fromX) * step / steps) +
                   " " + std::to_string(fromY + (toY - fromY) * step / steps);
    }
    RunCommand(command + " mouseup 1 2>/dev/null");
    std::this_thread::sleep_for(200ms);
}

void GameDriver::Wheel(int notches) {
    // X numbers the wheel's buttons 4 (away from the user) and 5 (towards).
    const int button = notches > 0 ? 4 : 5;
    RunCommand("xdotool click --repeat " + std::to_string(std::abs(notches)) + " --delay 60 " +
               std::to_string(button) + " 2>/dev/null");
    std::this_thread::sleep_for(200ms);
}

// When the capture fails or cannot be decoded, the result is a default Picture and no error is
// raised.
Picture GameDriver::CaptureScreen() {
    const std::string png = RunCommand("import -silent -window root png:- 2>/dev/null");
    PictureResult decoded = DecodePicture(png.data(), png.size());
    return decoded ? std::move(*decoded) : Picture{};
}

// Signals the game alone, not its group, and does not wait; WaitForExit tells whether it ended.
void GameProcess::Terminate() {
    if (Running()) {
        kill(pid_, SIGTERM);
    }
}

// After a timeout the game is killed and given 5 s to be collected. This call returns nullopt even
// so, but a later one would return the stored code, 137 after the kill.
std::optional<int> GameProcess::WaitForExit(std::chrono::milliseconds timeout) {
    if (!WaitUntil([this] { return !Running(); }, timeout)) {
        kill(pid_, SIGKILL);
        WaitUntil([this] { return !Running(); }, 5s);
        return std::nullopt;
    }
    return exitCode_;
}

bool DismissMessageBox(GameDriver& game, const std::string& windowId) {
    for (int attempt = 0; attempt < 10; ++attempt) {
        // Without a window manager nothing gives the box the focus: the test does, as a click
        // would.
        RunCommand("xdotool windowfocus " + windowId + " 2>/dev/null");
        RunCommand("xdotool key Return 2>/dev/null");
        // A box still there is found at once and tried again; once it is gone the lookup runs out
        // its 300 ms. Comparing ids keeps a second box titled "Error" from passing for this one.
        if (game.WaitForWindowNamed("Error", 300ms) != windowId) {
            return true;
        }
    }
    return false;
}

std::uint32_t PixelAt(const Picture& picture, int x, int y) {
    if (x < 0 || y < 0 || x >= picture.width || y >= picture.height) {
        // No 0xRRGGBB colour has the top byte set, so direct comparison can tell a point outside
        // the picture. ColourDistance ignores that byte and takes it for white.
        return 0xFFFFFFFF;
    }
    // Four bytes a pixel, row after row: in a picture 800 wide, (5, 2) starts at (2 * 800 + 5) * 4
    // = 6420.
    const std::uint8_t* pixel =
        picture.pixels.data() + (static_cast<std::size_t>(y) * picture.width + x) * 4;
    return static_cast<std::uint32_t>(pixel[0]) << 16 | static_cast<std::uint32_t>(pixel[1]) << 8 |
           pixel[2];
}

int ColourDistance(std::uint32_t a, std::uint32_t b) {
    int distance = 0;
    for (int shift : {0, 8, 16}) {
        distance +=
            std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF));
    }
    return distance;
}

// Leaves each column at its first match. Gaps between letters count, as only the outermost columns
// matter: matches at 110 and 149 give 40, and no match gives 0.
int InkWidth(const Picture& screen, const LayoutRect& rect, std::uint32_t colour) {
    int first = -1;
    int last = -1;
    for (int x = rect.left; x < rect.right; ++x) {
        for (int y = rect.top; y < rect.bottom; ++y) {
            if (ColourDistance(PixelAt(screen, x, y), colour) < 60) {
                first = first < 0 ? x : first;
                last = x;
                break;
            }
        }
    }
    return first < 0 ? 0 : last - first + 1;
}

int SamplePuzzlePixels(const Picture& screen) {
    int count = 0;
    for (int y = 0; y < 600; y += 4) {
        for (int x = 0; x < 600; x += 4) {
            const std::uint32_t pixel = PixelAt(screen, x, y);
            for (std::uint32_t colour : sampleColours) {
                // A sample adds 1 at most: the colours are at least 128 apart, so no pixel lies
                // within 40 of two.
                count += ColourDistance(pixel, colour) < 40;
            }
        }
    }
    return count;
}

// Fits only a window of 800 x 600, the default of GameFolderOptions. Tests use the result as
// screen pixels, which takes the window to stand at the screen's top left corner.
LayoutRect RectOf(RectId rect) {
    const ScreenLayout layout = ComputeLayout(800, 600, DefaultSkinParameters());
    return layout.rects[static_cast<std::size_t>(rect)];
}

std::pair<int, int> MiddleOf(RectId rect) {
    const LayoutRect r = RectOf(rect);
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

} // namespace kradin::e2e
