#pragma once

#include "platform/i18n/translation.h"
#include "platform/result/result.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <vector>

namespace kradin {

// The exit code of every program given a command line it does not take.
inline constexpr int usageExitCode = 2;

// An option a program takes: a flag ("--help") or one with a value ("--folder DIR").
struct ProgramOption {
    const char* name;
    const char* valueName; // nullptr for a flag
    const char* help;
};

// What a program is called with, and the words its usage shows.
struct ProgramCommandLine {
    std::string program;  // as the user typed it, without its folder
    const char* operands; // the operands in the usage line, as "[PUZZLE.kdp]"; "" for none
    std::size_t maxOperands;
    const char* summary; // what the program does, one line
    std::span<const ProgramOption> options;
};

// Every program takes these two.
inline constexpr ProgramOption helpOption = {"--help", nullptr, N_("print this help and exit")};
inline constexpr ProgramOption versionOption = {"--version", nullptr,
                                                N_("print the version and exit")};

struct ParsedCommandLine {
    std::map<std::string, std::string> options; // a flag maps to ""
    std::vector<std::string> operands;

    bool Has(const std::string& name) const { return options.count(name) != 0; }
    std::optional<std::string> Value(const std::string& name) const;
};

// How a line of words is read: the options taken and how many operands. The defaults are the
// way every program reads its own line; a subcommand of a program may read its words otherwise.
struct WordRules {
    std::span<const ProgramOption> options;
    std::size_t minOperands = 0;
    std::size_t maxOperands = SIZE_MAX;
    // False: "--" is a word like any other that starts with a dash, an unknown option.
    bool doubleDashEndsOptions = true;
    // True: a flag given again is taken as given once.
    bool flagsRepeat = false;
    // False: every word is an operand, those that start with a dash too (a file may be named so).
    bool readsOptions = true;
};

enum class WordFault {
    UnknownOption,
    GivenTwice,
    NeedsValue,
    FlagGivenValue,
    TooFewOperands,
    TooManyOperands,
};

// Why a line of words was refused, for a caller that puts it in its own words.
struct WordRefusal {
    WordFault fault = WordFault::UnknownOption;
    std::string word;                // the option, or the first operand too many
    const char* valueName = nullptr; // what NeedsValue's option takes
};

// Reads words: options as "--name value" or "--name=value", the rest operands. An option's
// value may start with a dash. Refuses an unknown option, one given twice, a value missing or
// given to a flag, then fewer or more operands than the rules take. A refusal's message is in
// the words every program uses: "unknown option --bogus".
Result<ParsedCommandLine, WordRefusal> ReadWords(const std::vector<std::string>& args,
                                                 const WordRules& rules);

// Reads the words after the program's name as ReadWords does with the program's options and at
// most its operands, the other rules as they default ("--" ends the options), and gives why a
// line is refused in the words ReadWords gives.
Result<ParsedCommandLine> ParseCommandLine(const std::vector<std::string>& args,
                                           const ProgramCommandLine& program);

// The words of a program whose first word names what it is to do ("kradin-puzzle pack ..."):
// that subcommand and the words after it, which it reads by its own rules. Nothing when no
// word is given.
struct SubcommandWords {
    std::string name;
    std::vector<std::string> rest;
};
std::optional<SubcommandWords> SplitSubcommand(const std::vector<std::string>& args);

// An option's value as a whole number, written in full in decimal (a minus sign allowed);
// nothing for any other text, or one too large for an int.
std::optional<int> WholeNumber(const std::string& text);

// The program's name from the path it was started by.
std::string ProgramName(const char* argv0);

// The words after the program's name.
std::vector<std::string> Arguments(int argc, const char* const* argv);

std::string UsageText(const ProgramCommandLine& program);
// "kradin-puzzle (Kradin) 0.1": the program's name and the version of the whole.
std::string VersionText(const std::string& program);

// Says on `err` what is wrong with the command line and where help is, as every program does;
// gives the exit code for it.
int ReportUsageError(const ProgramCommandLine& program, const std::string& error,
                     std::ostream& err);

// Parses the command line and answers --help and --version, or a command line that is not one,
// the same way in every program. Gives the parsed line when the program goes on, or how it has
// already answered, whose exit code ExitCodeOf gives.
enum class CommandLineEnd { Answered, Refused };
int ExitCodeOf(CommandLineEnd end);
Result<ParsedCommandLine, CommandLineEnd> AnswerCommandLine(const std::vector<std::string>& args,
                                                            const ProgramCommandLine& program,
                                                            std::ostream& out, std::ostream& err);

} // namespace kradin
