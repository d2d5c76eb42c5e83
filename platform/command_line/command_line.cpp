/*
 * Turns a program's arguments into options and operands, and answers the command lines that need
 * no further work. AnswerCommandLine runs ParseCommandLine, reports a refusal on the error stream,
 * and prints the help or version text when asked. An exit code travels as the failure side of the
 * Result, so a failure of 0 means the program has already answered successfully.
 */
#include "platform/command_line/command_line.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace kradin {

namespace {

// Gives a pointer into the program's own option table, or null when the name is not listed there.
const ProgramOption* FindOption(const ProgramCommandLine& program, const std::string& name) {
    const auto found =
        std::find_if(program.options.begin(), program.options.end(),
                     [&](const ProgramOption& option) { return name == option.name; });
    return found == program.options.end() ? nullptr : &*found;
}

// A lone "-" counts as an operand, while "-5" counts as an option and is refused unless the
// program lists it.
bool IsOption(const std::string& word) {
    return word.size() > 1 && word[0] == '-';
}

} // namespace

std::optional<std::string> ParsedCommandLine::Value(const std::string& name) const {
    const auto found = options.find(name);
    if (found == options.end()) {
        return std::nullopt;
    }
    return found->second;
}

Result<ParsedCommandLine> ParseCommandLine(const std::vector<std::string>& args,
                                           const ProgramCommandLine& program) {
    ParsedCommandLine parsed;
    bool optionsEnded = false;
    for (std::size_t at = 0; at < args.size(); ++at) {
        const std::string& word = args[at];
        if (optionsEnded || !IsOption(word)) {
            parsed.operands.push_back(word);
            continue;
        }
        // Reached only while options are still being read, so a second "--" is an ordinary
        // operand.
        if (word == "--") {
            optionsEnded = true;
            continue;
        }
        // Splits at the first "=" only: "--name=a=b" gives the value "a=b". Without one, find
        // returns npos and substr keeps the whole word.
        const std::size_t equals = word.find('=');
        const std::string name = word.substr(0, equals);
        const ProgramOption* option = FindOption(program, name);
        if (option == nullptr) {
            return Failure("unknown option " + name);
        }
        if (parsed.Has(name)) {
            return Failure(name + " is given twice");
        }
        if (option->valueName == nullptr) {
            if (equals != std::string::npos) {
                return Failure(name + " takes no value");
            }
            parsed.options[name] = "";
        } else if (equals != std::string::npos) {
            parsed.options[name] = word.substr(equals + 1);
        } else if (at + 1 < args.size()) {
            // The next word is taken whatever it looks like, so "--folder --help" stores "--help"
            // as the folder. Advancing the index keeps it from being parsed again.
            parsed.options[name] = args[++at];
        } else {
            return Failure(name + " needs a value (" + option->valueName + ")");
        }
    }
    // Counted after the loop, so a bad option is reported before a surplus operand. With a maximum
    // of 1, operands[1] is the first one too many.
    if (parsed.operands.size() > program.maxOperands) {
        return Failure("unexpected argument " + parsed.operands[program.maxOperands]);
    }
    return parsed;
}

std::string ProgramName(const char* argv0) {
    if (argv0 == nullptr || *argv0 == '\0') {
        return "kradin";
    }
    const char* slash = std::strrchr(argv0, '/');
    return slash == nullptr ? argv0 : slash + 1;
}

std::vector<std::string> Arguments(int argc, const char* const* argv) {
    // An argc of 0 is possible, and argv + 1 would then lie beyond argv + argc.
    return argc > 1 ? std::vector<std::string>(argv + 1, argv + argc) : std::vector<std::string>();
}

std::string UsageText(const ProgramCommandLine& program) {
    std::string text = "Usage: " + program.program + " [OPTION]...";
    if (*program.operands != '\0') {
        text += std::string(" ") + program.operands;
    }
    text += std::string("\n") + program.summary + "\n\nOptions:\n";
    for (const ProgramOption& option : program.options) {
        std::string left = std::string("  ") + option.name;
        if (option.valueName != nullptr) {
            left += std::string(" ") + option.valueName;
        }
        // Help starts at column 18, or two spaces after a longer left part: "  --help" is padded
        // from 8 to 18 characters, while 20 characters grow to 22.
        left.resize(std::max<std::size_t>(left.size() + 2, 18), ' ');
        text += left + option.help + "\n";
    }
    return text;
}

std::string VersionText(const std::string& program) {
    return program + " (Kradin) " + KRADIN_VERSION + "\n";
}

int ReportUsageError(const ProgramCommandLine& program, const std::string& error,
                     std::ostream& err) {
    err << program.program << ": " << error << "\n"
        << "Try '" << program.program << " --help' for more information.\n";
    return usageExitCode;
}

Result<ParsedCommandLine, int> AnswerCommandLine(const std::vector<std::string>& args,
                                                 const ProgramCommandLine& program,
                                                 std::ostream& out, std::ostream& err) {
    Result<ParsedCommandLine> parsed = ParseCommandLine(args, program);
    if (!parsed) {
        return Failure(ReportUsageError(program, parsed.error(), err));
    }
    // Help is looked at before version, so it wins when both are given. Both must be in the
    // program's option table, or parsing has already refused them as unknown.
    if (parsed->Has(helpOption.name)) {
        out << UsageText(program);
        return Failure(0);
    }
    if (parsed->Has(versionOption.name)) {
        out << VersionText(program.program);
        return Failure(0);
    }
    return std::move(*parsed);
}

} // namespace kradin
