/*
 * Turns the program's arguments into a start: the folder the game works in and, if asked for, a
 * puzzle or replay to open at once. The language is set first, then the options are parsed and
 * their combinations checked, and only then is the folder made or completed, so a refused command
 * line leaves no new folder behind. Paths in the request are made absolute before the process
 * moves into the game folder, because a relative one would afterwards point somewhere else.
 */
#include "game/app/command_line.h"

#include "formats/game_folder.h"
#include "formats/preferences_file.h"
#include "platform/command_line/command_line.h"
#include "platform/i18n/translation.h"
#include "platform/window/message_box.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <filesystem>
#include <iostream>
#include <system_error>

namespace kradin {

namespace {

constexpr int cannotMakeFolderExitCode = 1;

// A null second field marks an option without a value. The names are repeated as plain strings
// where the values are asked for below, so a renamed option must be changed in both places.
constexpr std::array<ProgramOption, 8> gameOptions = {{
    {"--folder", "DIR", N_("play in DIR, made and completed with the game's files when needed")},
    {"--prepare", nullptr, N_("only make or complete the game folder, then exit")},
    {"--play", "FILE", N_("play the puzzle FILE at once; leaving that game ends the program")},
    {"--difficulty", "LEVEL",
     N_("shuffle the --play puzzle at LEVEL: easy (default), medium, hard "
        "or impossible")},
    {"--seed", "N", N_("shuffle the --play puzzle from the seed N (0 to 4294967295)")},
    {"--replay", "FILE", N_("watch the kept game FILE at once; leaving it ends the program")},
    helpOption,
    versionOption,
}};

struct DifficultyWord {
    const char* word;
    Difficulty difficulty;
};
// Words are matched exactly, so "Hard" is refused. The help text above and the refusal in
// PlayRequestOf list the same words and must follow a change here.
constexpr std::array<DifficultyWord, 4> difficultyWords = {{
    {"easy", Difficulty::Easy},
    {"medium", Difficulty::Medium},
    {"hard", Difficulty::Hard},
    {"impossible", Difficulty::Impossible},
}};

// A path made absolute while the folder it was named from is still the working one.
std::filesystem::path Absolute(const std::string& path) {
    std::error_code code;
    const std::filesystem::path absolute = std::filesystem::absolute(path, code);
    // An empty name, or one that cannot be made absolute, is passed on as given, so this step
    // never refuses a path itself.
    return code || path.empty() ? std::filesystem::path(path) : absolute;
}

// The puzzle to play or the replay to watch at once, if any.
Result<std::optional<PlayRequest>> PlayRequestOf(const ParsedCommandLine& parsed) {
    const auto puzzle = parsed.Value("--play");
    if (const auto replay = parsed.Value("--replay")) {
        if (puzzle) {
            return Failure{Fault::Refused, "--replay and --play are given together"};
        }
        PlayRequest request;
        request.replay = Absolute(*replay);
        return std::optional<PlayRequest>(request);
    }
    const auto level = parsed.Value("--difficulty");
    const auto seed = parsed.Value("--seed");
    if (!puzzle) {
        if (level || seed) {
            return Failure{Fault::Refused, std::string(level ? "--difficulty" : "--seed") +
                                               " is given with --play only"};
        }
        // Success with nothing to play, which the caller must tell apart from a Failure: the game
        // then starts without a request.
        return std::optional<PlayRequest>();
    }
    PlayRequest request;
    request.puzzle = Absolute(*puzzle);
    if (level) {
        const auto* found =
            std::find_if(difficultyWords.begin(), difficultyWords.end(),
                         [&](const DifficultyWord& entry) { return *level == entry.word; });
        if (found == difficultyWords.end()) {
            return Failure{Fault::Refused,
                           "--difficulty takes easy, medium, hard or impossible, not '" + *level +
                               "'"};
        }
        request.difficulty = found->difficulty;
    }
    if (seed) {
        std::uint32_t value = 0;
        const auto [end, error] = std::from_chars(seed->data(), seed->data() + seed->size(), value);
        // from_chars stops at the first character it cannot use, so "12x" gives 12 without an
        // error and only the end check refuses it. 4294967296 does not fit the 32 bits and sets
        // the error, and "-1" is no number for an unsigned value.
        if (seed->empty() || error != std::errc{} || end != seed->data() + seed->size()) {
            return Failure{Fault::Refused,
                           "--seed takes a whole number from 0 to 4294967295, not '" + *seed + "'"};
        }
        request.seed = value;
    }
    return std::optional<PlayRequest>(request);
}

// Makes and completes the game folder from the game's data beside the program, and enters it.
Outcome<> PrepareFolder(const std::filesystem::path& folder) {
    // Completing comes before entering, so a relative folder is still resolved from where the
    // program was started, and the folder exists when it is entered.
    if (Outcome<> completed = CompleteGameFolder(DataBesideProgram(KRADIN_DATA_FROM_PROGRAM),
                                                 KRADIN_TITLE_FONT, folder);
        !completed) {
        return completed;
    }
    std::error_code code;
    std::filesystem::current_path(folder, code);
    if (code) {
        return Failure{Fault::CannotOpen,
                       "cannot work in " + folder.string() + ": " + code.message()};
    }
    return Done{};
}

} // namespace

// Returns the exit code to end with, or nothing when the game should go on; the working folder is
// then the one to play in. `play` is set once the arguments are accepted, so it may hold a request
// even when the folder then fails and an exit code is returned.
std::optional<int> EnterGameFolder(int argc, char** argv, StartFolder bare,
                                   std::optional<PlayRequest>& play) {
    // The command line's own texts are in the language of the folder the game plays in unnamed.
    if (const auto start = BareGameFolder(bare)) {
        StartTranslationFor(PreferencesFile::Read(*start).Values().language);
    }
    const ProgramCommandLine program = {
        ProgramName(argv[0]), "", 0,
        N_("Plays Kradin, the sliding-block picture puzzle, in its game folder."), gameOptions};
    const auto parsed = AnswerCommandLine(Arguments(argc, argv), program, std::cout, std::cerr);
    if (!parsed) {
        return ExitCodeOf(parsed.kind());
    }
    auto request = PlayRequestOf(*parsed);
    if (!request) {
        return ReportUsageError(program, request.message(), std::cerr);
    }
    play = *request;
    const bool prepareOnly = parsed->Has("--prepare");
    // None: the folder the game is started in, played in as it is.
    const auto folder = ChooseGameFolder(parsed->Value("--folder"), bare);
    // `folder` has three states: a failure, a success without a path, and a success with one. The
    // second goes straight on to the game here, with nothing made or completed.
    if (folder && !*folder && !prepareOnly) {
        return std::nullopt;
    }
    std::string error = folder ? std::string() : folder.message();
    if (folder) {
        // Without a path this is reached only under --prepare, and "." then completes the folder
        // the program was started in.
        const Outcome<> prepared = PrepareFolder(folder->value_or("."));
        if (prepared) {
            return prepareOnly ? std::optional<int>(0) : std::nullopt;
        }
        error = prepared.message();
    }
    std::cerr << program.program << ": " << error << "\n";
    // A --prepare run reports on the error stream alone and opens no window.
    if (!prepareOnly) {
        ShowMessageBox(Translate("Error: cannot make the game folder: ") + error, N_("Error"),
                       MessageBoxIcon::Error);
    }
    return cannotMakeFolderExitCode;
}

} // namespace kradin
