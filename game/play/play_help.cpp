/*
 * Keeps the record that a saved game was helped, words the pause menu's account of the position
 * and paces a solution played back to the player. The mark is a text file beside the save, written
 * and read here, and its mere presence weighs towards helped. SolutionPlayback holds the slides
 * and a position in them: Start sets the pace, and Due hands out what has come due since the last
 * call.
 */
#include "game/play/play_help.h"

#include "formats/file_io.h"
#include "game/play/saved_game.h"
#include "platform/i18n/translation.h"

#include <algorithm>
#include <cctype>

namespace kradin {

namespace {

// A mark is a few lines; a longer file is read no further than this.
constexpr std::size_t maxHelpMarkBytes = 4096;

std::string_view Trimmed(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    while (!text.empty() && blank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && blank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

bool SameWord(std::string_view a, std::string_view b) {
    // The casts matter: tolower is undefined for a negative value, which a plain char can hold for
    // bytes above 127.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

} // namespace

std::filesystem::path HelpMarkPath(const std::filesystem::path& savePath) {
    std::filesystem::path mark = savePath;
    // Appending keeps the save's own extension, so "game.sav" gives "game.sav.help"; replacing the
    // extension could make two saves share one mark.
    mark += helpMarkExtension;
    return mark;
}

std::string HelpMarkText() {
    return "# Kradin: the saved game beside this file was played with the solver's help.\n"
           "version = " +
           std::to_string(helpMarkVersion) + "\nhelp = used\n";
}

// Starts from helped, so an empty or garbled mark counts as helped, and the last help line
// decides. "Help = NONE # x" with a CR loses its comment, splits at the equals sign and trims to
// "Help" and "NONE", which gives false.
bool HelpMarkSaysHelped(std::string_view text) {
    bool helped = true;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // A last line without a newline takes all the remaining text, which ends the loop.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        line = line.substr(0, line.find('#'));
        const std::size_t equals = line.find('=');
        if (equals == std::string_view::npos) {
            continue;
        }
        if (SameWord(Trimmed(line.substr(0, equals)), "help")) {
            helped = !SameWord(Trimmed(line.substr(equals + 1)), "none");
        }
    }
    return helped;
}

bool SavedGameWasHelped(const std::filesystem::path& savePath) {
    const auto bytes = ReadFileBytes(HelpMarkPath(savePath), maxHelpMarkBytes);
    if (!bytes) {
        return false;
    }
    return HelpMarkSaysHelped(
        std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
}

Outcome<> MarkSavedGameHelped(const std::filesystem::path& savePath) {
    const std::string text = HelpMarkText();
    if (!WriteFileReplacing(HelpMarkPath(savePath),
                            reinterpret_cast<const std::uint8_t*>(text.data()), text.size())) {
        return Failure{Fault::CannotWrite, saveCreateError};
    }
    return Done{};
}

void ForgetHelpMark(const std::filesystem::path& savePath) {
    // With an error code the removal does not throw, whether the file is missing or cannot be
    // deleted.
    std::error_code ignored;
    std::filesystem::remove(HelpMarkPath(savePath), ignored);
}

std::string BlocksInPlaceText(int inPlace, int blocks) {
    return Filled(Translate("Blocks in place: %s of %s"),
                  {std::to_string(inPlace), std::to_string(blocks)});
}

std::string MovesToSolveText(const Result<std::vector<SolverSlide>, SolveRefusal>& solution) {
    if (solution) {
        return Translate("Moves to solve: about ") + std::to_string(solution->size());
    }
    // The solver refuses a position that is already solved, but to the player that is a length of
    // 0 and not an unsolvable box.
    if (solution.kind() == SolveRefusal::Solved) {
        return std::string(Translate("Moves to solve: about ")) + "0";
    }
    return Translate("Moves to solve: none, it cannot be solved");
}

void SolutionPlayback::Start(std::vector<SolverSlide> slides, Clock::time_point now) {
    slides_ = std::move(slides);
    next_ = 0;
    start_ = now;
    interval_ = followablePace;
    if (slides_.size() > 1) {
        // The first slide comes at once, so n slides have n - 1 gaps; a single slide has none and
        // must not reach this division. With 441 slides, 110 s / 440 is just the usual 250 ms, and
        // with 881 it drops to 125 ms.
        const Clock::duration paced =
            std::chrono::duration_cast<Clock::duration>(Clock::duration(longestSolve)) /
            static_cast<std::int64_t>(slides_.size() - 1);
        interval_ = std::min<Clock::duration>(interval_, paced);
    }
}

void SolutionPlayback::Stop() {
    slides_.clear();
    next_ = 0;
}

std::span<const SolverSlide> SolutionPlayback::Due(Clock::time_point now) {
    if (!Running() || now < start_) {
        return {};
    }
    const auto elapsed = now - start_;
    // One more than the elapsed steps is due, since the first slide falls at time zero. At 250 ms
    // a call after 600 ms gives 2 steps and 3 slides due; if one was given before, the second and
    // third are returned. The lower bound of one tick prevents a division by zero.
    const auto steps = static_cast<std::size_t>(elapsed / std::max(interval_, Clock::duration(1)));
    const std::size_t due = std::min(slides_.size(), steps + 1);
    if (due <= next_) {
        return {};
    }
    // The span points into slides_ and is valid until the next Start or Stop.
    const std::span<const SolverSlide> slides(slides_.data() + next_, due - next_);
    next_ = due;
    return slides;
}

} // namespace kradin
