#pragma once

#include "platform/result/result.h"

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
inline constexpr ProgramOption helpOption = {"--help", nullptr, "print this help and exit"};
inline constexpr ProgramOption versionOption = {"--version", nullptr, "print the version and exit"};

struct ParsedCommandLine {
    std::map<std::string, std::string> options; // a flag maps to ""
    std::vector<std::string> operands;

    bool Has(const std::string& name) const { return options.count(name) != 0; }
    std::optional<std::string> Value(const std::string& name) const;
};

// Reads the words after the program's name: options as "--name value" or "--name=value", the
// rest operands; "--" ends the options. Refuses an unknown option, one given twice, a value
// missing or given to a flag, and more operands than the program takes.
Result<ParsedCommandLine> ParseCommandLine(const std::vector<std::string>& args,
                                           const ProgramCommandLine& program);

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
// the same way in every program. Gives the parsed line when the program goes on, or the exit
// code when it has already answered.
Result<ParsedCommandLine, int> AnswerCommandLine(const std::vector<std::string>& args,
                                                 const ProgramCommandLine& program,
                                                 std::ostream& out, std::ostream& err);

} // namespace kradin
