/*
 * Checks command line handling at two levels against one sample program. ParseCommandLine is run
 * over a table of argument lists and must give either the options and operands or an exact problem
 * text. AnswerCommandLine is run through AnswerFor, which swaps string streams in for the standard
 * ones, so exit code, output and error text can be compared together. ProgramName is checked by
 * itself, including the name it falls back to on a null path.
 */
#include "platform/command_line/command_line.h"

#include <gtest/gtest.h>

#include <array>
#include <sstream>

namespace kradin {
namespace {

// The middle field names the value an option takes. nullptr there makes it a plain switch, which
// is why --prepare=1 is refused below.
constexpr std::array<ProgramOption, 4> options = {{
    {"--folder", "DIR", "play in DIR"},
    {"--prepare", nullptr, "only prepare"},
    helpOption,
    versionOption,
}};

// The 1 is the operand limit: a.kdp alone would pass, and b.kdp after it is unexpected.
const ProgramCommandLine program = {"kradin", "[FILE]", 1, "Plays.", options};

// When problem is set, options and operands are not compared, so bad lines leave them empty.
struct ParseCase {
    std::vector<std::string> args;
    std::map<std::string, std::string> options; // what a good line gives
    std::vector<std::string> operands;
    std::string problem; // what a bad line is refused for; empty when it is good
};

TEST(CommandLine, ParsesOptionsAndOperandsAndRefusesWhatTheProgramDoesNotTake) {
    // The value starts after the first equals sign, so --folder=/x=y gives /x=y. An empty value
    // (--folder=) is accepted, while a missing one is refused. A lone dash is an operand, and
    // after -- even --help is one.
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
            // An assertion, not an expectation: error() may be read only once the parse is known
            // to have failed.
            ASSERT_FALSE(parsed);
            EXPECT_EQ(parsed.error(), test.problem);
            continue;
        }
        ASSERT_TRUE(parsed) << parsed.error();
        EXPECT_EQ(parsed->options, test.options);
        EXPECT_EQ(parsed->operands, test.operands);
    }
}

struct Answer {
    int code = -1; // -1: the program goes on
    std::string out;
    std::string err;
};

Answer AnswerFor(const std::vector<std::string>& args) {
    std::ostringstream out;
    std::ostringstream err;
    // A good line carries no exit code, so -1 stands in for it. Zero would not do, since help and
    // version end with 0.
    const auto parsed = AnswerCommandLine(args, program, out, err);
    return {parsed ? -1 : parsed.error(), out.str(), err.str()};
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
    // rfind from position 0 is a starts-with test, which leaves the version number open.
    EXPECT_EQ(version.out.rfind("kradin (Kradin) ", 0), 0u) << version.out;

    // The mistake wins although --help comes first, and no help text is printed beside it.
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
