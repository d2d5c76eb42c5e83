/*
 * Checks an installed tree from outside, as a desktop would use it. The tests run the platform's
 * validators and the installed programs through RunShell, and read key files with DesktopGroup.
 * They then compare what those files name (programs, icons, the puzzle type) with what lies under
 * the install prefix. Files the tests make themselves go into a ScratchFolder.
 */
#include "platform/icon/app_icon.h"
#include "platform/image/image.h"
#include "tests/desktop/desktop_support.h"
#include "tests/support/scratch_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

namespace kradin::desktop {
namespace {

namespace fs = std::filesystem;
using test::ReadBytes;
using test::ScratchFolder;

// The metainfo must list each of these, and each must be installed, have a manual page and answer
// --help and --version.
const std::vector<std::string> programs = {"kradin", "kradin-editor", "kradin-settings",
                                           "kradin-puzzle"};
// The entries, the metainfo, the thumbnailer and the type lookup must all agree on this one
// string.
constexpr const char* puzzleType = "application/x-kradin-puzzle";

// The program a desktop Exec line starts.
std::string ProgramOf(const std::string& exec) {
    // Without a space, find gives npos and substr returns the whole line, so "kradin" and
    // "kradin-editor %f" both work.
    return exec.substr(0, exec.find(' '));
}

TEST(Install, DesktopEntriesPassTheValidatorAndStartWhatIsInstalled) {
    const fs::path applications = installedShare / "applications";
    const fs::path game = applications / (std::string(appId) + ".desktop");
    const fs::path editor = applications / (std::string(appId) + ".Editor.desktop");
    for (const fs::path& entry : {game, editor}) {
        SCOPED_TRACE(entry.filename().string());
        // The exit code alone is not enough: the validator can print warnings or hints and still
        // succeed, so the output must be empty too.
        const CommandRun validated = RunShell("desktop-file-validate " + Quoted(entry));
        EXPECT_EQ(validated.exitCode, 0);
        EXPECT_EQ(validated.output, "") << "errors, warnings and hints alike";
        const auto keys = DesktopGroup(entry, "Desktop Entry");
        // at() throws on a missing key, which fails the test instead of comparing with an empty
        // string.
        EXPECT_TRUE(fs::exists(installedPrefix / "bin" / ProgramOf(keys.at("Exec"))));
        EXPECT_EQ(keys.at("Icon"), appId);
    }
    EXPECT_EQ(ProgramOf(DesktopGroup(game, "Desktop Entry").at("Exec")), "kradin");
    EXPECT_EQ(DesktopGroup(game, "Desktop Action Settings").at("Exec"), "kradin-settings");
    const auto editorKeys = DesktopGroup(editor, "Desktop Entry");
    EXPECT_EQ(editorKeys.at("Exec"), "kradin-editor %f") << "opens the file it is given";
    // MimeType is a list whose entries end in a semicolon, hence the one added here.
    EXPECT_EQ(editorKeys.at("MimeType"), std::string(puzzleType) + ";");
}

TEST(Install, MetainfoPassesAppstreamValidationAndNamesWhatIsInstalled) {
    const fs::path metainfo = installedShare / "metainfo" / (std::string(appId) + ".metainfo.xml");
    const CommandRun validated = RunShell("appstreamcli validate --no-net " + Quoted(metainfo));
    EXPECT_EQ(validated.exitCode, 0) << validated.output;
    // Errors and warnings are looked for by their line prefixes. Lesser remarks are let through,
    // unlike with the desktop entries, where the output must be empty.
    EXPECT_EQ(validated.output.find("E: "), std::string::npos) << validated.output;
    EXPECT_EQ(validated.output.find("W: "), std::string::npos) << validated.output;

    const auto bytes = ReadBytes(metainfo);
    const std::string text(bytes.begin(), bytes.end());
    EXPECT_NE(text.find("<id>" + std::string(appId) + "</id>"), std::string::npos);
    const std::regex launchable("<launchable type=\"desktop-id\">([^<]+)</launchable>");
    std::smatch found;
    // found[1] is read next and holds the desktop file's name only after a match, so the test
    // stops here without one.
    ASSERT_TRUE(std::regex_search(text, found, launchable));
    EXPECT_TRUE(fs::exists(installedShare / "applications" / found[1].str()));
    for (const std::string& program : programs) {
        EXPECT_NE(text.find("<binary>" + program + "</binary>"), std::string::npos) << program;
        EXPECT_TRUE(fs::exists(installedPrefix / "bin" / program)) << program;
    }
    EXPECT_NE(text.find("<mediatype>" + std::string(puzzleType) + "</mediatype>"),
              std::string::npos);
}

TEST(Install, ThePuzzleFileTypeIsKnownByItsNameAndByItsContent) {
    // The desktop as if the install were the system's: its share/ searched before /usr/share.
    ScratchFolder scratch;
    // An empty data home keeps types and defaults from the user's own account out of the lookup.
    fs::create_directories(scratch / "home");
    // These assignments precede a command on the same shell line and hold for that command alone.
    // The trailing space separates them from it.
    const std::string environment = "XDG_DATA_HOME=" + Quoted(scratch / "home") +
                                    " XDG_DATA_DIRS=" + Quoted(installedShare) + ":/usr/share ";
    // This has to run before the gio queries, which read the database it builds. It writes into
    // the installed mime folder, not into the scratch folder.
    const CommandRun updated =
        RunShell(environment + "update-mime-database " + Quoted(installedShare / "mime"));
    ASSERT_EQ(updated.exitCode, 0) << updated.output;
    EXPECT_EQ(updated.output, "") << "the definition is well formed";

    const fs::path bundled = installedData / "Puzzles" / "01-six-sides.kdp";
    // The same bytes under two names: "renamed" has no extension, so only its content can give the
    // type away. The space in the other name also depends on Quoted.
    fs::copy_file(bundled, scratch / "Six Sides.kdp");
    fs::copy_file(bundled, scratch / "renamed");
    for (const char* file : {"Six Sides.kdp", "renamed"}) {
        SCOPED_TRACE(file);
        const CommandRun type =
            RunShell(environment + "gio info -a standard::content-type " + Quoted(scratch / file));
        EXPECT_EQ(type.exitCode, 0) << type.output;
        // The newline closes the match, so a longer type that merely begins with this one does not
        // pass.
        EXPECT_NE(type.output.find(std::string("standard::content-type: ") + puzzleType + "\n"),
                  std::string::npos)
            << type.output;
    }
}

TEST(Install, TheIconsAreTheWindowsIconAtEverySize) {
    const fs::path hicolor = installedShare / "icons" / "hicolor";
    for (const int size : {16, 24, 32, 48, 64, 128, 256}) {
        SCOPED_TRACE(size);
        const std::string folder = std::to_string(size) + "x" + std::to_string(size);
        const PictureResult icon =
            DecodePictureFile(hicolor / folder / "apps" / (std::string(appId) + ".png"));
        ASSERT_TRUE(icon) << icon.error();
        EXPECT_EQ(icon->width, size);
        EXPECT_EQ(icon->height, size);
        // Compared inside EXPECT_TRUE, so that a mismatch does not print two whole pixel buffers.
        EXPECT_TRUE(icon->pixels == AppIcon(size).pixels);
    }
    const auto svg = ReadBytes(hicolor / "scalable" / "apps" / (std::string(appId) + ".svg"));
    // The scalable icon must match byte for byte, line ends and spacing included.
    EXPECT_EQ(std::string(svg.begin(), svg.end()), ScalableAppIcon());
}

TEST(Install, TheThumbnailerDrawsAPuzzleAtTheAskedSizeAndRefusesATruncatedOne) {
    const fs::path thumbnailer =
        installedShare / "thumbnailers" / (std::string(appId) + ".thumbnailer");
    const auto keys = DesktopGroup(thumbnailer, "Thumbnailer Entry");
    EXPECT_EQ(keys.at("MimeType"), std::string(puzzleType) + ";");
    EXPECT_TRUE(fs::exists(installedPrefix / "bin" / keys.at("TryExec")));

    ScratchFolder scratch;
    const fs::path bundled = installedData / "Puzzles" / "08-mandelbrot.kdp";
    const auto whole = ReadBytes(bundled);
    // The first half of a real puzzle: the start of the file is genuine, so the refusal has to
    // come from the data that is cut off.
    test::WriteBytes(scratch / "truncated.kdp",
                     std::vector<std::uint8_t>(whole.begin(), whole.begin() + whole.size() / 2));
    // The command line as a file manager makes it from the Exec key.
    const auto command = [&](const fs::path& input, const fs::path& output) {
        // The installed bin folder goes in front, so a bare program name in Exec finds the
        // installed build before any other. $PATH stands outside the single quotes because the
        // shell must expand it.
        std::string line =
            "PATH=" + Quoted(installedPrefix / "bin") + ":\"$PATH\" " + keys.at("Exec");
        // The size is filled in before the paths, so a %s inside a path is left alone.
        line = std::regex_replace(line, std::regex("%s"), "128");
        line = std::regex_replace(line, std::regex("%i"), Quoted(input));
        return std::regex_replace(line, std::regex("%o"), Quoted(output));
    };

    const CommandRun drawn = RunShell(command(bundled, scratch / "good.png"));
    // Decoding the picture makes sense only after a successful run, and the command's output
    // explains a failure.
    ASSERT_EQ(drawn.exitCode, 0) << drawn.output;
    const PictureResult thumbnail = DecodePictureFile(scratch / "good.png");
    ASSERT_TRUE(thumbnail) << thumbnail.error();
    EXPECT_EQ(thumbnail->width, 128);
    EXPECT_EQ(thumbnail->height, 128);

    const CommandRun refused = RunShell(command(scratch / "truncated.kdp", scratch / "bad.png"));
    // A puzzle that can't be drawn ends with 1, apart from the 2 for a wrong option. No picture
    // may be left behind, not even a partial one.
    EXPECT_EQ(refused.exitCode, 1) << refused.output;
    EXPECT_FALSE(fs::exists(scratch / "bad.png"));
}

TEST(Install, EveryProgramHasItsManualAndAnswersHelpAndVersionWithoutADisplay) {
    for (const std::string& program : programs) {
        SCOPED_TRACE(program);
        const fs::path manual = installedShare / "man" / "man6" / (program + ".6.gz");
        ASSERT_TRUE(fs::exists(manual));
        const CommandRun formatted =
            RunShell("MANWIDTH=80 man --warnings -l " + Quoted(manual) + " 2>&1 >/dev/null");
        EXPECT_EQ(formatted.output, "") << "the page formats without a warning";

        // Both display variables are removed, so a program that opened a display before reading
        // its arguments would fail here even when the tests run inside a desktop session.
        const std::string start =
            "env -u DISPLAY -u WAYLAND_DISPLAY " + Quoted(installedPrefix / "bin" / program);
        const CommandRun help = RunShell(start + " --help");
        EXPECT_EQ(help.exitCode, 0) << help.output;
        EXPECT_EQ(help.output.rfind("Usage:", 0), 0u) << help.output;
        EXPECT_NE(help.output.find(program), std::string::npos) << help.output;
        const CommandRun version = RunShell(start + " --version");
        EXPECT_EQ(version.exitCode, 0);
        // The whole output is compared, so each program must give its own name and the version of
        // this build, and nothing more.
        EXPECT_EQ(version.output, program + " (Kradin) " + KRADIN_VERSION + "\n");
        const CommandRun wrong = RunShell(start + " --no-such-option");
        EXPECT_EQ(wrong.exitCode, 2) << wrong.output;
        // The complaint is found whichever stream it is written to, since RunShell joins the two.
        EXPECT_NE(wrong.output.find("--no-such-option"), std::string::npos) << wrong.output;
    }
    EXPECT_TRUE(fs::exists(installedShare / "doc" / "kradin" / "copyright"));
}

} // namespace
} // namespace kradin::desktop
