/*
 * Checks a replay against a puzzle and gives the verdict as an exit code and one line of text. The
 * replay is read first, then the puzzle's header, and the first failure ends the command with its
 * reason on `err`.
 */
#include "cli/verify_command.h"

#include "cli/puzzle_tool.h"
#include "formats/puzzle_file.h"
#include "formats/replay_file.h"
#include "game/puzzle/game_code.h"

namespace kradin {

int RunVerify(const ParsedCommandLine& parsed, std::ostream& out, std::ostream& err) {
    const std::string& replayPath = parsed.operands[0];
    const std::string& puzzlePath = parsed.operands[1];
    const Result<Replay> replay = ReadReplayFile(replayPath);
    if (!replay) {
        err << "kradin-puzzle: " << replayPath << ": " << replay.message() << "\n";
        return toolFailure;
    }
    const PuzzleReadResult puzzle = ReadPuzzleHeaderForGame(puzzlePath);
    if (!puzzle) {
        err << "kradin-puzzle: " << puzzlePath << ": " << puzzle.message() << "\n";
        return toolFailure;
    }
    if (const Outcome<ReplayRefusal> checked = CheckReplay(*replay, puzzle->header); !checked) {
        err << "kradin-puzzle: " << replayPath << ": " << checked.message() << "\n";
        return toolFailure;
    }
    // An aided replay is as valid as an unaided one; the word only tells them apart, and the exit
    // code is the same.
    out << "valid: " << replay->slides.size() << " slides, "
        << (replay->Unaided() ? "unaided" : "aided") << "\n";
    return toolSuccess;
}

} // namespace kradin
