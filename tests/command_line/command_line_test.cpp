/*
 * Checks how a command line becomes options and operands or a refusal, and what the user is told
 * in each case. Two tables drive the larger tests: one goes through ParseCommandLine with a whole
 * program's description, the other through ReadWords with rules chosen row by row, and each row
 * ends in either a refusal or a parsed result. Smaller tests cover splitting off a subcommand,
 * reading whole numbers and naming the program. AnswerFor puts string streams in place of the
 * terminal, so that exit code, output and error text can be compared exactly.
 */
#include "platform/command_line/command_line.h"

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <sstream>
#include <utility>

namespace kradin {
namespace {

// A null value name makes an option a flag: --prepare refuses =1, while --folder takes the next
// word or the text after the equals sign. The help test expects the options in this order.
constexpr std::array<ProgramOption, 4> options = {{
    {"--folder", "DIR", "play in DIR"},
    {"--prepare", nullptr, "only prepare"},
    helpOption,
    versionOption,
}};

// The 1 is the operand limit: a.kdp is taken and b.kdp after it is refused.
const ProgramCommandLine program = {"kradin", "[FILE]", 1, "Plays.", options};

// A row is compared on its problem or on its options and operands, not on both. A flag that was
// given stands in options with an empty value, just as --folder= does.
struct ParseCase {
    std::vector<std::string> args;
    std::map<std::string, std::string> options; // what a good line gives
    std::vector<std::string> operands;
    std::string problem; // what a bad line is refused for; empty when it is good
};

TEST(CommandLine, ParsesOptionsAndOperandsAndRefusesWhatTheProgramDoesNotTake) {
    // Several rows fix an edge: --folder=/x=y splits at the first equals sign only and gives /x=y,
    // a lone - is an operand, and after -- even --help is one.
    const std::vector<ParseCase> cases = {
        {{}, {}, {}, ""},
        {{"--folder", "/tmp/a b", "--prepare"},
         {{"--folder", "/tmp/a b"}, {"--prepare", ""}},
         {},
         ""},
        {{"--folder=/x=y"}, {{"--folder", "/x=y"}}, {}, ""},
        {{"--folder="}, {{"--folder", ""}}, {}, ""},
        {{"puzzle.kdp"}, {}, {"puzzle.kdp"}, ""},
        {{"-"}, {}, {"-"}, ""},
        {{"--", "--help"}, {}, {"--help"}, ""},
        {{"--bogus"}, {}, {}, "unknown option --bogus"},
        {{"-x"}, {}, {}, "unknown option -x"},
        {{"--folder"}, {}, {}, "--folder needs a value (DIR)"},
        {{"--prepare=1"}, {}, {}, "--prepare takes no value"},
        {{"--prepare", "--prepare"}, {}, {}, "--prepare is given twice"},
        {{"a.kdp", "b.kdp"}, {}, {}, "unexpected argument b.kdp"},
    };
    for (const ParseCase& test : cases) {
        std::string line;
        for (const std::string& arg : test.args) {
            line += " " + arg;
        }
        SCOPED_TRACE(line);
        const Result<ParsedCommandLine> parsed = ParseCommandLine(test.args, program);
        if (!test.problem.empty()) {
            // Leaves the whole test when a bad line is accepted, because message() is read next.
            ASSERT_FALSE(parsed);
            EXPECT_EQ(parsed.message(), test.problem);
            continue;
        }
        ASSERT_TRUE(parsed) << parsed.message();
        EXPECT_EQ(parsed->options, test.options);
        EXPECT_EQ(parsed->operands, test.operands);
    }
}

// A program whose first word names a subcommand: the subcommand reads its own words, by rules
// that may differ from the program's.
constexpr std::array<ProgramOption, 2> packOptions = {{
    {"--size", "WxHxD", "the box"},
    {"--stable-id", nullptr, "an identity from the content"},
}};

// A row with a refusal is compared on its fault, word and value name, and on its text only when
// described is not empty.
struct WordsCase {
    WordRules rules;
    std::vector<std::string> args;
    std::map<std::string, std::string> options;
    std::vector<std::string> operands;
    std::optional<WordRefusal> refusal; // what a bad line is refused for
    std::string described;              // and how every program says it
};

TEST(CommandLine, ReadsASubcommandsWordsByItsOwnRules) {
    // Keeps the default rules: -- ends the options and a repeated flag is refused.
    const WordRules shared = {.options = packOptions};
    // Here -- is an unknown option and a repeated flag counts once, but a repeated option with a
    // value is still refused, as the row with two --size words shows.
    const WordRules strict = {.options = packOptions,
                              .minOperands = 1,
                              .maxOperands = 2,
                              .doubleDashEndsOptions = false,
                              .flagsRepeat = true};
    // With readsOptions off, words that begin with a dash are operands, yet the operand limit
    // still holds.
    const WordRules filesOnly = {.options = {}, .maxOperands = 1, .readsOptions = false};
    using enum WordFault;
    // The row --bogus a b c breaks two rules, and the unknown option is the one reported. In a b c
    // d the word named is c, the first past the limit of two. The value -2x2x2 is taken in spite
    // of its dash because it follows --size.
    const std::vector<WordsCase> cases = {
        {shared, {"--size", "-2x2x2", "a"}, {{"--size", "-2x2x2"}}, {"a"}, {}, ""},
        {shared, {"--", "--size"}, {}, {"--size"}, {}, ""},
        {shared,
         {"--stable-id", "--stable-id"},
         {},
         {},
         WordRefusal{GivenTwice, "--stable-id"},
         "--stable-id is given twice"},
        {strict, {"--stable-id", "--stable-id", "a"}, {{"--stable-id", ""}}, {"a"}, {}, ""},
        {strict,
         {"--size", "2x2x2", "--size=3x3x3", "a"},
         {},
         {},
         WordRefusal{GivenTwice, "--size"},
         "--size is given twice"},
        {strict, {"--", "a"}, {}, {}, WordRefusal{UnknownOption, "--"}, "unknown option --"},
        {strict,
         {"a", "--size"},
         {},
         {},
         WordRefusal{NeedsValue, "--size", "WxHxD"},
         "--size needs a value (WxHxD)"},
        {strict,
         {"--stable-id=yes", "a"},
         {},
         {},
         WordRefusal{FlagGivenValue, "--stable-id"},
         "--stable-id takes no value"},
        {strict,
         {"--stable-id"},
         {},
         {},
         WordRefusal{TooFewOperands, ""},
         "an argument is missing"},
        {strict,
         {"a", "b", "c", "d"},
         {},
         {},
         WordRefusal{TooManyOperands, "c"},
         "unexpected argument c"},
        {strict, {"--bogus", "a", "b", "c"}, {}, {}, WordRefusal{UnknownOption, "--bogus"}, ""},
        {filesOnly, {"-x.kdp"}, {}, {"-x.kdp"}, {}, ""},
        {filesOnly, {"--size"}, {}, {"--size"}, {}, ""},
        {filesOnly, {"a", "b"}, {}, {}, WordRefusal{TooManyOperands, "b"}, "unexpected argument b"},
    };
    for (const WordsCase& test : cases) {
        std::string line;
        for (const std::string& arg : test.args) {
            line += " " + arg;
        }
        SCOPED_TRACE(line);
        const auto parsed = ReadWords(test.args, test.rules);
        if (test.refusal) {
            ASSERT_FALSE(parsed);
            EXPECT_EQ(parsed.kind().fault, test.refusal->fault);
            EXPECT_EQ(parsed.kind().word, test.refusal->word);
            // Compares the characters, not the pointers; two nulls also count as equal.
            EXPECT_STREQ(parsed.kind().valueName, test.refusal->valueName);
            if (!test.described.empty()) {
                EXPECT_EQ(parsed.message(), test.described);
            }
            continue;
        }
        ASSERT_TRUE(parsed) << parsed.message();
        EXPECT_EQ(parsed->options, test.options);
        EXPECT_EQ(parsed->operands, test.operands);
    }
}

TEST(CommandLine, SplitsTheSubcommandFromItsWords) {
    EXPECT_FALSE(SplitSubcommand({}));
    const auto alone = SplitSubcommand({"check"});
    ASSERT_TRUE(alone);
    EXPECT_EQ(alone->name, "check");
    EXPECT_TRUE(alone->rest.empty());
    // The first word is the name whatever it looks like, so --version is not read as an option
    // here.
    const auto words = SplitSubcommand({"--version", "pack", "--size"});
    ASSERT_TRUE(words);
    EXPECT_EQ(words->name, "--version");
    EXPECT_EQ(words->rest, (std::vector<std::string>{"pack", "--size"}));
}

TEST(CommandLine, TakesAWholeNumberWrittenInFull) {
    // Leading zeros do not mean octal, so 007 is 7. 2147483647 is the largest 32-bit int, and one
    // more is refused instead of wrapping round.
    const std::vector<std::pair<std::string, std::optional<int>>> cases = {
        {"256", 256},
        {"0", 0},
        {"-5", -5},
        {"007", 7},
        {"", std::nullopt},
        {"+5", std::nullopt},
        {"64px", std::nullopt},
        {" 64", std::nullopt},
        {"64 ", std::nullopt},
        {"2147483647", 2147483647},
        {"2147483648", std::nullopt},
        {"0x10", std::nullopt},
        {"1e3", std::nullopt},
    };
    for (const auto& [text, number] : cases) {
        EXPECT_EQ(WholeNumber(text), number) << "'" << text << "'";
    }
}

struct Answer {
    int code = -1; // -1: the program goes on
    std::string out;
    std::string err;
};

// A parsed line gives -1; otherwise the kind of the refusal, which covers help and version as well
// as mistakes, gives the exit code.
Answer AnswerFor(const std::vector<std::string>& args) {
    std::ostringstream out;
    std::ostringstream err;
    const auto parsed = AnswerCommandLine(args, program, out, err);
    return {parsed ? -1 : ExitCodeOf(parsed.kind()), out.str(), err.str()};
}

TEST(CommandLine, AnswersHelpVersionAndMistakesBeforeTheProgramStarts) {
    const Answer help = AnswerFor({"--prepare", "--help"});
    EXPECT_EQ(help.code, 0);
    EXPECT_EQ(help.err, "");
    EXPECT_EQ(help.out, "Usage: kradin [OPTION]... [FILE]\n"
                        "Plays.\n"
                        "\n"
                        "Options:\n"
                        "  --folder DIR    play in DIR\n"
                        "  --prepare       only prepare\n"
                        "  --help          print this help and exit\n"
                        "  --version       print the version and exit\n");

    const Answer version = AnswerFor({"--version"});
    EXPECT_EQ(version.code, 0);
    // Searching backwards from position 0 tests only the start, so the version number itself is
    // left open.
    EXPECT_EQ(version.out.rfind("kradin (Kradin) ", 0), 0u) << version.out;

    // A mistake after --help outweighs it: no help is printed, and the exit code is that of wrong
    // usage.
    const Answer mistake = AnswerFor({"--help", "--bogus"});
    EXPECT_EQ(mistake.code, usageExitCode);
    EXPECT_EQ(mistake.out, "");
    EXPECT_EQ(mistake.err, "kradin: unknown option --bogus\n"
                           "Try 'kradin --help' for more information.\n");

    EXPECT_EQ(AnswerFor({"--folder", "x"}).code, -1);
}

TEST(CommandLine, NamesTheProgramWithoutItsFolder) {
    EXPECT_EQ(ProgramName("/usr/bin/kradin-settings"), "kradin-settings");
    EXPECT_EQ(ProgramName("KradinWin"), "KradinWin");
    EXPECT_EQ(ProgramName(nullptr), "kradin");
}

} // namespace
} // namespace kradin
