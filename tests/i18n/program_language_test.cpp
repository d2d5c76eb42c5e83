#include "tests/support/scratch_folder.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <string>

namespace kradin {
namespace {

// Where a program looks for kradin.ini: KradinWin and KradinTool in the folder they start in,
// the editor and kradin-puzzle in the player's game folder.
enum class Looks { Working, PlayerFolder };

struct Program {
    const char* path; // in the build tree
    const char* words;
    Looks looks;
    const char* german; // a text of its answer in German
};

constexpr std::array<Program, 4> programs = {{
    {"game/KradinWin", "--help", Looks::Working, "Spielt Kradin, das Schiebe-Bilderpuzzle"},
    {"tool/KradinTool", "--help", Looks::Working, "Bearbeitet die Einstellungen des Spiels"},
    {"editor/KradinEditor", "--help", Looks::PlayerFolder, "Erstellt und bearbeitet Kradin"},
    {"cli/kradin-puzzle", "bogus", Looks::PlayerFolder, "unbekannter Befehl bogus"},
}};

// What the program writes on both its outputs, started in `working` with `environment`.
std::string Answer(const Program& program, const std::filesystem::path& working,
                   const std::string& environment) {
    const std::string command = "cd '" + working.string() + "' && env -i " + environment + " '" +
                                KRADIN_BINARY_DIR + "/" + program.path + "' " + program.words +
                                " 2>&1";
    std::string answer;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return answer;
    }
    std::array<char, 4096> chunk{};
    while (const std::size_t got = std::fread(chunk.data(), 1, chunk.size(), pipe)) {
        answer.append(chunk.data(), got);
    }
    pclose(pipe);
    return answer;
}

TEST(ProgramLanguage, EveryProgramSpeaksTheLanguageOfKradinIniAndEnglishWithoutIt) {
    for (const Program& program : programs) {
        SCOPED_TRACE(program.path);
        test::ScratchFolder folder;
        const auto data = folder / "data";
        const auto working = folder / "working";
        std::filesystem::create_directories(data / "kradin");
        std::filesystem::create_directories(working);
        const std::string home = "HOME='" + folder.path().string() + "' XDG_DATA_HOME='" +
                                 data.string() + "' PATH=/usr/bin:/bin";
        const std::string english = Answer(program, working, home + " LANG=C");
        ASSERT_NE(english.find("--help"), std::string::npos) << english;

        // The desktop's locale alone changes nothing.
        EXPECT_EQ(Answer(program, working, home + " LANG=de_DE.UTF-8 LANGUAGE=de"), english);

        const auto ini =
            (program.looks == Looks::Working ? working : data / "kradin") / "kradin.ini";
        std::ofstream(ini) << "language = de\n";
        const std::string german = Answer(program, working, home + " LANG=C");
        EXPECT_NE(german.find(program.german), std::string::npos) << german;

        std::ofstream(ini) << "language = auto\n";
        EXPECT_EQ(Answer(program, working, home + " LANG=C"), english);
        EXPECT_EQ(Answer(program, working, home + " LANG=de_DE.UTF-8"), german);
    }
}

} // namespace
} // namespace kradin
