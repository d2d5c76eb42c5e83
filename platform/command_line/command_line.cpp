/*
 * Turns a program's argument strings into options and operands, and answers help, version and
 * mistaken lines alike for every caller. ReadWords does the reading under a set of rules,
 * ParseCommandLine runs it with a program's options and keeps only the message of a refusal, and
 * AnswerCommandLine adds the printing. Nothing here ends the process: a line already answered
 * comes back as a Failure, whose end ExitCodeOf turns into an exit code.
 */
#include "platform/command_line/command_line.h"
#include "platform/i18n/translation.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <utility>

namespace kradin {

namespace {

// The match is exact, with no shortened names. The pointer leads into the caller's options, so it
// is good only as long as they are.
const ProgramOption* FindOption(std::span<const ProgramOption> options, const std::string& name) {
    const auto found =
        std::find_if(options.begin(), options.end(),
                     [&](const ProgramOption& option) { return name == option.name; });
    return found == options.end() ? nullptr : &*found;
}

// A lone "-" is an operand. "-5" counts as an option, so a negative number has to be an option's
// value or come where options are no longer read.
bool IsOption(const std::string& word) {
    return word.size() > 1 && word[0] == '-';
}

// A refusal in the words every program uses: "unknown option --bogus".
std::string DescribeRefusal(const WordRefusal& refusal) {
    switch (refusal.fault) {
    case WordFault::UnknownOption:
        return Translate("unknown option ") + refusal.word;
    case WordFault::GivenTwice:
        return refusal.word + Translate(" is given twice");
    case WordFault::NeedsValue:
        // valueName must not be null here; ReadWords gives this fault only for options that have
        // one.
        return refusal.word + Translate(" needs a value (") + refusal.valueName + ")";
    case WordFault::FlagGivenValue:
        return refusal.word + Translate(" takes no value");
    case WordFault::TooFewOperands:
        return Translate("an argument is missing");
    case WordFault::TooManyOperands:
        return Translate("unexpected argument ") + refusal.word;
    }
    return "";
}

} // namespace

// Returns a copy. A flag that was given yields "", while an option that was not given yields
// nothing.
std::optional<std::string> ParsedCommandLine::Value(const std::string& name) const {
    const auto found = options.find(name);
    if (found == options.end()) {
        return std::nullopt;
    }
    return found->second;
}

Result<ParsedCommandLine, WordRefusal> ReadWords(const std::vector<std::string>& args,
                                                 const WordRules& rules) {
    const auto refuse = [](WordFault fault, const std::string& word,
                           const char* valueName = nullptr) {
        const WordRefusal refusal{fault, word, valueName};
        return Failure{refusal, DescribeRefusal(refusal)};
    };
    ParsedCommandLine parsed;
    // Starting as ended makes every word an operand, "--" included.
    bool optionsEnded = !rules.readsOptions;
    for (std::size_t at = 0; at < args.size(); ++at) {
        const std::string& word = args[at];
        // Tested before "--", so a second "--" after the one that ended the options is kept as an
        // operand.
        if (optionsEnded || !IsOption(word)) {
            parsed.operands.push_back(word);
            continue;
        }
        if (word == "--" && rules.doubleDashEndsOptions) {
            optionsEnded = true;
            continue;
        }
        const std::size_t equals = word.find('=');
        // Only the first '=' splits: "--folder=a=b" names "--folder" with the value "a=b". Without
        // one, `equals` is npos and substr takes the whole word.
        const std::string name = word.substr(0, equals);
        const ProgramOption* option = FindOption(rules.options, name);
        if (option == nullptr) {
            return refuse(WordFault::UnknownOption, name);
        }
        const bool isFlag = option->valueName == nullptr;
        if (parsed.Has(name) && !(isFlag && rules.flagsRepeat)) {
            return refuse(WordFault::GivenTwice, name);
        }
        if (isFlag) {
            if (equals != std::string::npos) {
                return refuse(WordFault::FlagGivenValue, name);
            }
            parsed.options[name] = "";
        } else if (equals != std::string::npos) {
            // "--folder=" stores an empty value and is not refused as missing one.
            parsed.options[name] = word.substr(equals + 1);
        } else if (at + 1 < args.size()) {
            // Takes the next word whatever it looks like and steps over it: "--folder --help"
            // makes "--help" the folder.
            parsed.options[name] = args[++at];
        } else {
            return refuse(WordFault::NeedsValue, name, option->valueName);
        }
    }
    // Operands are counted after all words are read, so a faulty option is reported before a wrong
    // count.
    if (parsed.operands.size() < rules.minOperands) {
        return refuse(WordFault::TooFewOperands, "");
    }
    if (parsed.operands.size() > rules.maxOperands) {
        // The limit is also the index of the first operand too many: with a limit of 1 and
        // operands a, b, it names b.
        return refuse(WordFault::TooManyOperands, parsed.operands[rules.maxOperands]);
    }
    return parsed;
}

Result<ParsedCommandLine> ParseCommandLine(const std::vector<std::string>& args,
                                           const ProgramCommandLine& program) {
    // minOperands keeps its default of 0, so a missing operand is not refused here; a program that
    // needs one checks for itself.
    Result<ParsedCommandLine, WordRefusal> parsed =
        ReadWords(args, {.options = program.options, .maxOperands = program.maxOperands});
    if (!parsed) {
        return Failure{Fault::Refused, parsed.message()};
    }
    return std::move(*parsed);
}

std::optional<SubcommandWords> SplitSubcommand(const std::vector<std::string>& args) {
    if (args.empty()) {
        return std::nullopt;
    }
    return SubcommandWords{args.front(), std::vector<std::string>(args.begin() + 1, args.end())};
}

// from_chars skips no spaces and takes no '+'. It stops at the first character that is no digit,
// so "12px" leaves `next` short of `end` and is refused; empty text is an error.
std::optional<int> WholeNumber(const std::string& text) {
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [next, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc() || next != end) {
        return std::nullopt;
    }
    return value;
}

std::string ProgramName(const char* argv0) {
    if (argv0 == nullptr || *argv0 == '\0') {
        return "kradin";
    }
    const char* slash = std::strrchr(argv0, '/');
    return slash == nullptr ? argv0 : slash + 1;
}

// An argc of 0 would put argv + 1 past argv + argc, hence the test.
std::vector<std::string> Arguments(int argc, const char* const* argv) {
    return argc > 1 ? std::vector<std::string>(argv + 1, argv + argc) : std::vector<std::string>();
}

std::string UsageText(const ProgramCommandLine& program) {
    std::string text = Translate("Usage: ") + program.program + Translate(" [OPTION]...");
    if (*program.operands != '\0') {
        text += std::string(" ") + program.operands;
    }
    text += std::string("\n") + Translate(program.summary) + "\n\n" + Translate("Options:") + "\n";
    for (const ProgramOption& option : program.options) {
        std::string left = std::string("  ") + option.name;
        if (option.valueName != nullptr) {
            left += std::string(" ") + option.valueName;
        }
        // Help texts line up at column 18: "  --help" is padded from 8 to 18 characters. A longer
        // left part keeps two spaces, so 20 becomes 22.
        left.resize(std::max<std::size_t>(left.size() + 2, 18), ' ');
        text += left + Translate(option.help) + "\n";
    }
    return text;
}

std::string VersionText(const std::string& program) {
    return program + " (Kradin) " + KRADIN_VERSION + "\n";
}

int ReportUsageError(const ProgramCommandLine& program, const std::string& error,
                     std::ostream& err) {
    err << program.program << ": " << error << "\n"
        << Translate("Try '") << program.program << Translate(" --help' for more information.")
        << "\n";
    return usageExitCode;
}

int ExitCodeOf(CommandLineEnd end) {
    return end == CommandLineEnd::Refused ? usageExitCode : 0;
}

Result<ParsedCommandLine, CommandLineEnd> AnswerCommandLine(const std::vector<std::string>& args,
                                                            const ProgramCommandLine& program,
                                                            std::ostream& out, std::ostream& err) {
    // The whole line is parsed first, so "--help --bogus" is refused and prints no help.
    // program.options has to list helpOption and versionOption, or they are refused as unknown.
    Result<ParsedCommandLine> parsed = ParseCommandLine(args, program);
    if (!parsed) {
        ReportUsageError(program, parsed.message(), err);
        return Failure{CommandLineEnd::Refused, parsed.message()};
    }
    if (parsed->Has(helpOption.name)) {
        out << UsageText(program);
        // A Failure here only means that the program should not go on; Answered gives exit code 0.
        return Failure{CommandLineEnd::Answered, std::string()};
    }
    if (parsed->Has(versionOption.name)) {
        out << VersionText(program.program);
        return Failure{CommandLineEnd::Answered, std::string()};
    }
    return std::move(*parsed);
}

} // namespace kradin
