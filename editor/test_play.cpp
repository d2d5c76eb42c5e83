/*
 * Writes a copy of the puzzle to a temporary file and starts the game on it as a separate process.
 * WriteTrialPuzzle comes first, and its path goes to PlayTrialPuzzle, which then answers for
 * removing the file: at once when the start fails, otherwise through the process object when the
 * game ends. The editor does not wait for the game.
 */
#include "editor/test_play.h"

#include "formats/game_folder.h"
#include "platform/i18n/translation.h"

#include <wx/process.h>
#include <wx/utils.h>

#include <array>
#include <cstdlib>
#include <ctime>
#include <unistd.h>

namespace kradin {

namespace {

namespace fs = std::filesystem;

// A status that cannot be read counts as no program. One execute bit is enough, whoever it belongs
// to, so the start itself can still be refused.
bool IsProgram(const fs::path& path) {
    std::error_code code;
    const fs::file_status status = fs::status(path, code);
    const fs::perms anyExec =
        fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec;
    return !code && fs::is_regular_file(status) &&
           (status.permissions() & anyExec) != fs::perms::none;
}

// Removes the trial puzzle once the game that plays it has ended.
class TrialGame : public wxProcess {
public:
    explicit TrialGame(fs::path puzzle) : puzzle_(std::move(puzzle)) {}

    // The exit code is ignored: the file goes however the game ended. The object was made with new
    // and nothing else holds it by now, so it deletes itself last.
    void OnTerminate(int, int) override {
        std::error_code code;
        fs::remove(puzzle_, code);
        delete this;
    }

private:
    fs::path puzzle_;
};

} // namespace

std::optional<fs::path> FindGameProgram(const fs::path& editorProgram) {
    const fs::path folder = editorProgram.parent_path();
    // For an editor at build/editor/tool the tries are build/editor/kradin, then
    // build/game/KradinWin.
    const std::array<fs::path, 2> candidates = {folder / "kradin",
                                                folder.parent_path() / "game" / "KradinWin"};
    for (const fs::path& candidate : candidates) {
        if (IsProgram(candidate)) {
            return candidate;
        }
    }
    return std::nullopt;
}

Result<fs::path> WriteTrialPuzzle(const PuzzleDocument& document, EntropySource& entropy) {
    const char* tmp = std::getenv("TMPDIR");
    const fs::path folder = tmp != nullptr && *tmp != '\0' ? fs::path(tmp) : fs::path("/tmp");
    std::string name = (folder / "kradin-play-XXXXXX.kdp").string();
    // The 4 is the length of ".kdp", which mkstemps leaves alone while it fills in the X's inside
    // `name` itself. The file now exists, so every later failure must remove it.
    const int made = mkstemps(name.data(), 4);
    if (made < 0) {
        return Failure{Fault::CannotOpen, cannotSavePuzzleMessage};
    }
    close(made);
    // The writer gets a copy, so whatever it changes, such as the puzzle's id, never reaches the
    // caller's document.
    PuzzleDocument trial = document;
    if (Outcome<> written =
            WritePuzzleDocument(trial, name, NewPuzzleId(std::time(nullptr), entropy));
        !written) {
        std::error_code code;
        fs::remove(name, code);
        return written.failure();
    }
    return fs::path(name);
}

std::vector<std::string> TrialCommandLine(const fs::path& game, const fs::path& puzzle,
                                          const fs::path& gameFolder) {
    return {game.string(),  "--folder", gameFolder.string(), "--play", puzzle.string(),
            "--difficulty", "easy"};
}

namespace {

// Starts the game on the puzzle; the process id, or why it cannot start.
Result<long> StartTrialGame(const fs::path& editorProgram, const fs::path& puzzle) {
    const auto game = FindGameProgram(editorProgram);
    if (!game) {
        return Failure{Fault::Unavailable, Translate(noGameProgramMessage)};
    }
    const auto folder = PlayerGameFolder();
    if (!folder) {
        return Failure{folder.kind(), Translate("Error: ") + folder.message()};
    }
    const std::vector<std::string> words = TrialCommandLine(*game, puzzle, *folder);
    // These pointers borrow from `words`, which must stay unchanged until wxExecute has returned.
    // The closing null marks the end of the list.
    std::vector<const char*> argv;
    for (const std::string& word : words) {
        argv.push_back(word.c_str());
    }
    argv.push_back(nullptr);
    auto* process = new TrialGame(puzzle);
    // No shell: every word reaches the game as it is.
    const long pid = wxExecute(argv.data(), wxEXEC_ASYNC, process);
    // Without a started game OnTerminate will not run, so the object is deleted here. The file is
    // left to PlayTrialPuzzle.
    if (pid <= 0) {
        delete process;
        return Failure{Fault::Unavailable, Translate(cannotStartGameMessage)};
    }
    return pid;
}

} // namespace

Result<long> PlayTrialPuzzle(const fs::path& editorProgram, const fs::path& puzzle) {
    Result<long> started = StartTrialGame(editorProgram, puzzle);
    if (!started) {
        std::error_code code;
        fs::remove(puzzle, code);
    }
    return started;
}

} // namespace kradin
