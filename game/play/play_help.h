#pragma once

#include "game/puzzle/solver.h"
#include "platform/result/result.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kradin {

// A saved game the solver helped is marked by a small text file beside it, so that the saved
// game keeps its bytes and a continued game still keeps no best time.
inline constexpr const char* helpMarkExtension = ".help";
inline constexpr int helpMarkVersion = 1;

// The mark of the saved game at `savePath`: its name with ".help" added.
std::filesystem::path HelpMarkPath(const std::filesystem::path& savePath);

// What the mark holds: a comment for whoever opens it, the version and the help.
std::string HelpMarkText();

// Whether a mark says its game was helped. Read forgivingly, as `key = value` lines in any
// case, with comments, blanks and CRs: a mark exists only for a helped game, so any mark that
// does not say `help = none` (a later version's, a damaged one) counts as helped.
bool HelpMarkSaysHelped(std::string_view text);

// Whether the saved game at `savePath` is marked as helped; false when no mark can be read.
bool SavedGameWasHelped(const std::filesystem::path& savePath);
// Marks the saved game as helped; a failure keeps the old mark, if any, and is the save's
// failure (saveCreateError).
Outcome<> MarkSavedGameHelped(const std::filesystem::path& savePath);
// Removes the mark; a missing one is no error.
void ForgetHelpMark(const std::filesystem::path& savePath);

// The pause menu's account of the position, with hints on.
std::string BlocksInPlaceText(int inPlace, int blocks);
// The solver's length; an unsolvable position says so.
std::string MovesToSolveText(const Result<std::vector<SolverSlide>, SolveRefusal>& solution);

// A solution played as slides a person can follow: one every followablePace, faster for long
// solutions so that the whole never takes more than longestSolve. The first slide comes at once.
class SolutionPlayback {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr std::chrono::milliseconds followablePace{250};
    static constexpr std::chrono::seconds longestSolve{110};

    void Start(std::vector<SolverSlide> slides, Clock::time_point now);
    void Stop();
    bool Running() const { return next_ < slides_.size(); }
    // The time between two slides of the running solution.
    Clock::duration interval() const { return interval_; }
    // The slides whose time has come by `now` and were not given before, in order.
    std::span<const SolverSlide> Due(Clock::time_point now);

private:
    std::vector<SolverSlide> slides_;
    std::size_t next_ = 0;
    Clock::time_point start_;
    Clock::duration interval_{};
};

} // namespace kradin
