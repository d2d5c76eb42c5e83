#pragma once

#include "formats/file_io.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kradin {

// The player's preferences beyond the original settings, in a text file of their own beside
// config.ini, which keeps its bytes.
inline constexpr const char* preferencesFileName = "kradin.ini";

enum class MouseMode {
    Turn,  // the mouse turns the box, its pointer hidden and re-centred
    Point, // the pointer is shown; a click slides, a drag turns, the wheel zooms
};

inline constexpr int maxSlideAnimationMs = 300;

enum class WindowMode {
    Classic, // the one borderless window of the configured size, or the full screen
    Desktop, // a window of the desktop: titled, movable, resizable, drawn at its own size
};

struct Preferences {
    MouseMode mouse = MouseMode::Turn;
    int slideAnimationMs = 0; // 0: a slide is a jump
    bool gamepad = true;
    // Ctrl+Z and Ctrl+Y (or Ctrl+Shift+Z) take play back and make it again.
    bool undo = true;
    // F1 shows what every key, the mouse and the controller do.
    bool help = false;
    // The puzzle list shows the selected puzzle's box, its description and its saved game.
    bool previews = false;
    // The puzzle list starts with the difficulty last played (lastDifficulty), not Easy.
    bool rememberDifficulty = false;
    int lastDifficulty = 0; // 0 Easy .. 3 Impossible; written by the game when a game starts
    // A desktop window in place of the original's one window.
    WindowMode window = WindowMode::Classic;
    // A bright outline round the space, and arrows on the blocks beside it for the keys that move
    // them.
    bool spaceMarker = false;
    // The side map marks and names the side facing the player.
    bool sideLabels = false;
    // The tile numbers key shows or hides each tile's home cell number on the facing side.
    bool tileNumbers = false;
    // That key, by its name as the controls settings name keys, as the hint key is.
    std::string tileNumbersKey = "N";
    // The solver helps: a key shows the next slide and makes it, the pause menu tells how far
    // the game is from solved and can solve it. A game it helped keeps no best time.
    bool hints = false;
    // The key that shows and makes the hint, by its name as the controls settings name keys.
    std::string hintKey = "H";
    // Every puzzle's games counted in statistics.txt and shown on the puzzle list, the completion
    // screen and the statistics screen.
    bool statistics = false;
    // Every new game has a code (puzzle, difficulty and seed) shown on the pause screen, which
    // Select Puzzle and the command line take to play that shuffle again; the pause menu
    // restarts the same shuffle.
    bool gameCodes = false;
    // Every finished game is kept in Replays/, with the best unaided one of each puzzle and
    // difficulty, to be watched and checked.
    bool replays = false;
    // The language of every text the programs show: empty for the original English texts,
    // "auto" for the desktop's, or a catalogue's code ("de").
    std::string language = "";
    bool operator==(const Preferences&) const = default;
};

// Where a desktop window was and how large, in the desktop's coordinates.
struct WindowPlace {
    int width = 0;
    int height = 0;
    int x = 0;
    int y = 0;
    bool operator==(const WindowPlace&) const = default;
};

inline constexpr int minWindowWidth = 640;
inline constexpr int minWindowHeight = 480;
inline constexpr int maxWindowSide = 16384;

// kradin.ini as `key = value` lines; `#` starts a comment, on a line of its own or after a
// value. Reading never fails: a missing key or a value that is not one of the key's own gives
// that key's default. Rewriting keeps every line it does not set (comments, blank lines, keys it
// does not know) as it was, in its place, and the comment after a value it sets.
class PreferencesFile {
public:
    static PreferencesFile Parse(std::span<const std::uint8_t> bytes);
    // The file in the folder; an empty one when it is missing or unreadable.
    static PreferencesFile Read(const std::filesystem::path& folder);

    Preferences Values() const;
    // Sets every key to the given value: its lines get the new value (the last of them counts
    // when read) and a key the file lacks is added at the end (the window key only when it is
    // set away from its default).
    void Set(const Preferences& preferences);
    // Sets one key as Set does, to a value in the file's own words ("point", "120", "on").
    void Set(std::string_view key, std::string_view value);
    // Sets last_difficulty alone, as the game does when a game starts.
    void SetLastDifficulty(int difficulty);
    std::string Text() const;
    // The desktop window's last place, as `window_place = WIDTHxHEIGHT+X+Y` (X and Y may be
    // negative: `+-20`); nothing when the file has none or its value is not a place a window can
    // take.
    std::optional<WindowPlace> Place() const;
    void SetPlace(const WindowPlace& place);
    // Replaces the folder's kradin.ini safely; false when it cannot be written (the old file
    // is then untouched).
    Outcome<WriteFileError> Write(const std::filesystem::path& folder) const;

private:
    std::vector<std::string> lines_;
};

} // namespace kradin
