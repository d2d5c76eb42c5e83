/*
 * Checks an installed copy of the build the way a Linux desktop meets it: desktop entries,
 * metainfo, icons, file type, thumbnailer, manuals, guide and the hardening of the programs. The
 * tests read files under installedShare and compare them with the project's sources, with pictures
 * and text drawn by the program's own code, or with what tools such as appstreamcli, gio, man and
 * readelf report through RunShell. The install must be in place before they run, and so must those
 * tools. Scratch folders take the files a test writes, except for the MIME database, which is
 * built inside the install itself.
 */
#include "formats/preferences_file.h"
#include "platform/help/guide.h"
#include "platform/icon/app_icon.h"
#include "platform/image/image.h"
#include "tests/desktop/desktop_support.h"
#include "tests/support/scratch_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace kradin::desktop {
namespace {

namespace fs = std::filesystem;
using test::ReadBytes;
using test::ScratchFolder;

// The tests for the metainfo, the manuals and the hardening loop over this list, so a program
// added here needs a binary element, a dated manual page and the hardening marks as well.
const std::vector<std::string> programs = {"kradin", "kradin-editor", "kradin-settings",
                                           "kradin-puzzle"};
// The editor's desktop entry, the metainfo, the thumbnailer and the MIME definition must all agree
// on this type.
constexpr const char* puzzleType = "application/x-kradin-puzzle";
const std::string puzzleIcon = std::string(appId) + "-puzzle";
// Where the metainfo says its screenshots are published: data/screenshots of the project.
const std::string screenshotsAddress = "https://kradin.github.io/Kradin/screenshots/";

// The bytes become characters unchanged, which the exact comparisons of licence and SVG text rely
// on.
std::string TextOf(const fs::path& file) {
    const auto bytes = ReadBytes(file);
    return std::string(bytes.begin(), bytes.end());
}

// Built from installedShare, which the header defines earlier in the same translation unit, so
// that it is initialised by the time this runs.
const fs::path metainfoFile = installedShare / "metainfo" / (std::string(appId) + ".metainfo.xml");

// The date of the top entry of the package's changelog, as YYYY-MM-DD.
std::string ReleaseDate() {
    const std::string changelog = TextOf(sourceFolder / "data" / "debian" / "changelog");
    std::smatch signature;
    // An entry closes with a line that begins with two dashes and has two blanks before its date.
    // The search stops at the first such line, which belongs to the top entry.
    EXPECT_TRUE(std::regex_search(changelog, signature, std::regex("\n -- [^\n]*>  ([^\n]+)")));
    // The day is taken in UTC, so the time zone of the machine does not matter: an entry signed at
    // 01:00 +0200 gives the day before.
    const CommandRun date = RunShell("date -u -d " + Quoted(signature[1].str()) + " +%F");
    EXPECT_EQ(date.exitCode, 0) << date.output;
    return date.output.substr(0, date.output.find('\n'));
}

// The program a desktop Exec line starts.
std::string ProgramOf(const std::string& exec) {
    // Without a blank, find gives npos and substr returns the whole line, so a bare program name
    // works too.
    return exec.substr(0, exec.find(' '));
}

TEST(Install, DesktopEntriesPassTheValidatorAndStartWhatIsInstalled) {
    const fs::path applications = installedShare / "applications";
    const fs::path game = applications / (std::string(appId) + ".desktop");
    const fs::path editor = applications / (std::string(appId) + ".Editor.desktop");
    for (const fs::path& entry : {game, editor}) {
        SCOPED_TRACE(entry.filename().string());
        const CommandRun validated = RunShell("desktop-file-validate " + Quoted(entry));
        EXPECT_EQ(validated.exitCode, 0);
        EXPECT_EQ(validated.output, "") << "errors, warnings and hints alike";
        // A missing key makes at() throw, which fails the test instead of comparing against an
        // empty value.
        const auto keys = DesktopGroup(entry, "Desktop Entry");
        EXPECT_TRUE(fs::exists(installedPrefix / "bin" / ProgramOf(keys.at("Exec"))));
        EXPECT_EQ(keys.at("Icon"), appId);
    }
    EXPECT_EQ(ProgramOf(DesktopGroup(game, "Desktop Entry").at("Exec")), "kradin");
    EXPECT_EQ(DesktopGroup(game, "Desktop Action Settings").at("Exec"), "kradin-settings");
    const auto editorKeys = DesktopGroup(editor, "Desktop Entry");
    EXPECT_EQ(editorKeys.at("Exec"), "kradin-editor %f") << "opens the file it is given";
    // The semicolon closes each entry of the list, even a single one, so it is part of the
    // expected text.
    EXPECT_EQ(editorKeys.at("MimeType"), std::string(puzzleType) + ";");
}

TEST(Install, MetainfoPassesBothAppstreamValidatorsAndNamesWhatIsInstalled) {
    // --no-net keeps the validator from fetching the published screenshots, and --pedantic makes
    // it print the smallest hints, which the loop below goes through.
    const CommandRun validated =
        RunShell("appstreamcli validate --pedantic --strict --no-net " + Quoted(metainfoFile));
    EXPECT_EQ(validated.exitCode, 0) << validated.output;
    // The one hint left: the application's ID, which names the desktop entries and icons that
    // players' desktops already know, has capitals.
    std::istringstream issues(validated.output);
    for (std::string line; std::getline(issues, line);) {
        // An issue line starts with the letter of its level: error, warning, info or pedantic.
        // Other lines are layout or summary and are passed over.
        if (std::regex_search(line, std::regex("^[EWIP]: "))) {
            EXPECT_NE(line.find("cid-contains-uppercase-letter"), std::string::npos) << line;
        }
    }
    const CommandRun relaxed =
        RunShell("appstream-util validate-relax --nonet " + Quoted(metainfoFile));
    EXPECT_EQ(relaxed.exitCode, 0) << relaxed.output;
    EXPECT_NE(relaxed.output.find(": OK"), std::string::npos) << relaxed.output;

    const std::string text = TextOf(metainfoFile);
    EXPECT_NE(text.find("<id>" + std::string(appId) + "</id>"), std::string::npos);
    const std::regex launchable("<launchable type=\"desktop-id\">([^<]+)</launchable>");
    std::smatch found;
    ASSERT_TRUE(std::regex_search(text, found, launchable));
    // The launchable element holds the file name of a desktop entry, ending included, so it can be
    // looked up as it stands.
    EXPECT_TRUE(fs::exists(installedShare / "applications" / found[1].str()));
    for (const std::string& program : programs) {
        EXPECT_NE(text.find("<binary>" + program + "</binary>"), std::string::npos) << program;
        EXPECT_TRUE(fs::exists(installedPrefix / "bin" / program)) << program;
    }
    EXPECT_NE(text.find("<mediatype>" + std::string(puzzleType) + "</mediatype>"),
              std::string::npos);
}

TEST(Install, TheMetainfoScreenshotsAreTheKeptPicturesAtTheSizesItGives) {
    const std::string text = TextOf(metainfoFile);
    // Groups 1 and 2 are the width and height as written, group 3 is the file name after the
    // address. An image element written in another form does not match and is not counted in
    // shown.
    const std::regex image("<image type=\"source\" width=\"([0-9]+)\" height=\"([0-9]+)\">" +
                           screenshotsAddress + "([^<]+)</image>");
    int shown = 0;
    for (auto at = std::sregex_iterator(text.begin(), text.end(), image);
         at != std::sregex_iterator(); ++at, ++shown) {
        const std::string name = (*at)[3].str();
        SCOPED_TRACE(name);
        // The picture comes from the project's own folder, so a name in the metainfo that has no
        // kept file fails here without any download.
        const PictureResult picture =
            DecodePictureFile(sourceFolder / "data" / "screenshots" / name);
        ASSERT_TRUE(picture) << picture.message();
        EXPECT_EQ(picture->width, std::stoi((*at)[1].str()));
        EXPECT_EQ(picture->height, std::stoi((*at)[2].str()));
    }
    EXPECT_GE(shown, 3) << "software centres show three to five";
    EXPECT_LE(shown, 5) << "software centres show three to five";
    std::smatch first;
    // The blank or bracket after the word keeps the enclosing screenshots element from matching
    // first.
    ASSERT_TRUE(std::regex_search(text, first, std::regex("<screenshot[ >][^>]*>")));
    EXPECT_EQ(first.str(), "<screenshot type=\"default\">") << "the first is the default one";
}

TEST(Install, TheLicenceIsMitInTheLicenseFileTheCopyrightAndTheMetainfo) {
    EXPECT_NE(TextOf(metainfoFile).find("<project_license>MIT</project_license>"),
              std::string::npos);
    const std::string licence = TextOf(sourceFolder / "LICENSE");
    EXPECT_EQ(licence.rfind("MIT License\n\nCopyright (c) 2026-2027 The Kradin developers\n", 0),
              0u);
    const auto permissionStart = licence.find("Permission is hereby granted");
    // The 10 is the length of the searched text with its newline, so the last line is kept whole;
    // the text rebuilt below ends in a newline too.
    const auto permissionEnd = licence.find("SOFTWARE.\n", permissionStart) + 10;
    const std::string permission = licence.substr(permissionStart, permissionEnd - permissionStart);

    // Debian's copyright file, which names the MIT licence Expat, holds the same text.
    const std::string copyright = TextOf(installedShare / "doc" / "kradin" / "copyright");
    EXPECT_NE(copyright.find("Files: *\nCopyright: 2026-2027 The Kradin developers\n"
                             "License: Expat\n"),
              std::string::npos)
        << copyright;
    const std::string stanzaStart = "\nLicense: Expat\n";
    // The paragraph for all files has the same License line. Asking for a blank right after that
    // line finds the stanza where the licence text itself follows, indented.
    const auto stanza = copyright.find(stanzaStart + " ", copyright.find("Files: *"));
    ASSERT_NE(stanza, std::string::npos) << copyright;
    std::string text;
    std::istringstream lines(copyright.substr(stanza + stanzaStart.size()));
    // The text runs on while lines begin with a blank; the first other line, or the end of the
    // file, closes it.
    for (std::string line; std::getline(lines, line) && line.rfind(' ', 0) == 0;) {
        // Debian's format indents the text by one blank and writes an empty line as a lone dot.
        // Undoing both turns " Permission" into "Permission" and " ." into an empty line.
        text += (line == " ." ? "" : line.substr(1)) + "\n";
    }
    EXPECT_EQ(text, permission);
}

TEST(Install, ManualsAndMetainfoCarryTheChangelogsReleaseNotTheBuildDay) {
    const std::string date = ReleaseDate();
    const std::string changelog = TextOf(sourceFolder / "data" / "debian" / "changelog");
    // The closing bracket belongs to the comparison, so that a version 1.2 would not pass for
    // 1.20.
    EXPECT_EQ(changelog.rfind("kradin (" + std::string(KRADIN_VERSION) + ") ", 0), 0u);
    const std::string text = TextOf(metainfoFile);
    const auto release = text.find("<release ");
    ASSERT_NE(release, std::string::npos);
    // The searched tag start is 9 characters long, so a match at release + 9 sits directly behind
    // the first one. The same attributes in a later release element would be found further on and
    // fail.
    EXPECT_EQ(
        text.find("version=\"" + std::string(KRADIN_VERSION) + "\" date=\"" + date + "\"", release),
        release + 9)
        << "the newest release comes first";
    for (const std::string& program : programs) {
        SCOPED_TRACE(program);
        const fs::path manual = installedShare / "man" / "man6" / (program + ".6.gz");
        // Reads the page's source, not the formatted page: its .TH line holds the date in quotes.
        const CommandRun header = RunShell("zcat " + Quoted(manual) + " | grep '^\\.TH '");
        EXPECT_NE(header.output.find("\"" + date + "\""), std::string::npos) << header.output;
    }
}

TEST(Install, ThePuzzleFileTypeIsKnownByItsNameAndByItsContent) {
    // The desktop as if the install were the system's: its share/ searched before /usr/share.
    ScratchFolder scratch;
    fs::create_directories(scratch / "home");
    // XDG_DATA_HOME points at an empty folder, so file types and icons set up for the person who
    // runs the test cannot decide the result.
    const std::string environment = "XDG_DATA_HOME=" + Quoted(scratch / "home") +
                                    " XDG_DATA_DIRS=" + Quoted(installedShare) + ":/usr/share ";
    // gio learns the type from this database, so it has to be built before the calls below.
    const CommandRun updated =
        RunShell(environment + "update-mime-database " + Quoted(installedShare / "mime"));
    ASSERT_EQ(updated.exitCode, 0) << updated.output;
    EXPECT_EQ(updated.output, "") << "the definition is well formed";

    const fs::path bundled = installedData / "Puzzles" / "01-six-sides.kdp";
    fs::copy_file(bundled, scratch / "Six Sides.kdp");
    // This copy has lost the .kdp ending, so only its content can tell the type.
    fs::copy_file(bundled, scratch / "renamed");
    for (const char* file : {"Six Sides.kdp", "renamed"}) {
        SCOPED_TRACE(file);
        const CommandRun type =
            RunShell(environment + "gio info -a standard::content-type " + Quoted(scratch / file));
        EXPECT_EQ(type.exitCode, 0) << type.output;
        // The newline closes the value, so a longer type that starts the same way does not pass.
        EXPECT_NE(type.output.find(std::string("standard::content-type: ") + puzzleType + "\n"),
                  std::string::npos)
            << type.output;
    }
    const CommandRun icon =
        RunShell(environment + "gio info -a standard::icon " + Quoted(scratch / "Six Sides.kdp"));
    // gio lists the icon names in order of preference with commas between them; the puzzle's own
    // icon must come first.
    EXPECT_NE(icon.output.find("standard::icon: " + puzzleIcon + ","), std::string::npos)
        << icon.output;
}

TEST(Install, TheIconsAreTheWindowsIconAtEverySize) {
    const fs::path hicolor = installedShare / "icons" / "hicolor";
    for (const int size : {16, 24, 32, 48, 64, 128, 256}) {
        SCOPED_TRACE(size);
        const std::string folder = std::to_string(size) + "x" + std::to_string(size);
        const PictureResult icon =
            DecodePictureFile(hicolor / folder / "apps" / (std::string(appId) + ".png"));
        ASSERT_TRUE(icon) << icon.message();
        EXPECT_EQ(icon->width, size);
        EXPECT_EQ(icon->height, size);
        // Compares decoded pixels, so the PNG compression may differ. Comparing inside EXPECT_TRUE
        // keeps a failure from printing whole pixel arrays.
        EXPECT_TRUE(icon->pixels == AppIcon(size).pixels);
    }
    const auto svg = ReadBytes(hicolor / "scalable" / "apps" / (std::string(appId) + ".svg"));
    EXPECT_EQ(std::string(svg.begin(), svg.end()), ScalableAppIcon());
}

TEST(Install, ThePuzzleFileHasItsIconAtEverySize) {
    const fs::path hicolor = installedShare / "icons" / "hicolor";
    for (const int size : {16, 24, 32, 48, 64, 128, 256}) {
        SCOPED_TRACE(size);
        const std::string folder = std::to_string(size) + "x" + std::to_string(size);
        // Icons of file types belong in the theme's mimetypes folder, not in apps, under the name
        // that gio gives for the type.
        const PictureResult icon =
            DecodePictureFile(hicolor / folder / "mimetypes" / (puzzleIcon + ".png"));
        ASSERT_TRUE(icon) << icon.message();
        EXPECT_TRUE(icon->pixels == PuzzleFileIcon(size).pixels);
    }
    EXPECT_EQ(TextOf(hicolor / "scalable" / "mimetypes" / (puzzleIcon + ".svg")),
              ScalablePuzzleFileIcon());
}

TEST(Install, TheThumbnailerNamesTheInstalledProgramAndDrawsWithoutItOnPath) {
    const fs::path thumbnailer =
        installedShare / "thumbnailers" / (std::string(appId) + ".thumbnailer");
    const auto keys = DesktopGroup(thumbnailer, "Thumbnailer Entry");
    EXPECT_EQ(keys.at("MimeType"), std::string(puzzleType) + ";");
    // The full path of the installed program, as the installed system sees it.
    const fs::path program =
        "/" / (installedPrefix / "bin" / "kradin-puzzle").lexically_relative(installRoot);
    // With an install root of /tmp/root, /tmp/root/usr/bin/kradin-puzzle becomes
    // /usr/bin/kradin-puzzle: the staging folder must not show in the file.
    EXPECT_EQ(keys.at("TryExec"), program.string());
    EXPECT_EQ(ProgramOf(keys.at("Exec")), program.string());

    ScratchFolder scratch;
    const fs::path bundled = installedData / "Puzzles" / "08-mandelbrot.kdp";
    const auto whole = ReadBytes(bundled);
    // Half of a real puzzle still begins correctly and then breaks off, so it differs from a good
    // one only in what is lost at the end.
    test::WriteBytes(scratch / "truncated.kdp",
                     std::vector<std::uint8_t>(whole.begin(), whole.begin() + whole.size() / 2));
    // The command line as a file manager makes it from the Exec key, with a PATH that lacks the
    // programs' folder; the program is the one under the install's root.
    const auto command = [&](const fs::path& input, const fs::path& output) {
        // The Exec value begins with a slash, so it joins the quoted root into one shell word, the
        // path of the staged program.
        std::string line = "PATH=/nowhere " + Quoted(installRoot) + keys.at("Exec");
        // In a thumbnailer entry %s stands for the size in pixels, %i for the input file and %o
        // for the picture to write.
        line = std::regex_replace(line, std::regex("%s"), "128");
        line = std::regex_replace(line, std::regex("%i"), Quoted(input));
        return std::regex_replace(line, std::regex("%o"), Quoted(output));
    };

    const CommandRun drawn = RunShell(command(bundled, scratch / "good.png"));
    ASSERT_EQ(drawn.exitCode, 0) << drawn.output;
    const PictureResult thumbnail = DecodePictureFile(scratch / "good.png");
    ASSERT_TRUE(thumbnail) << thumbnail.message();
    // The 128 put in for %s comes back as both sides of the picture.
    EXPECT_EQ(thumbnail->width, 128);
    EXPECT_EQ(thumbnail->height, 128);

    const CommandRun refused = RunShell(command(scratch / "truncated.kdp", scratch / "bad.png"));
    EXPECT_EQ(refused.exitCode, 1) << refused.output;
    // A refused puzzle must leave no output file at all, not even an empty one.
    EXPECT_FALSE(fs::exists(scratch / "bad.png"));
}

TEST(Install, EveryProgramHasItsManualAndAnswersHelpAndVersionWithoutADisplay) {
    for (const std::string& program : programs) {
        SCOPED_TRACE(program);
        const fs::path manual = installedShare / "man" / "man6" / (program + ".6.gz");
        ASSERT_TRUE(fs::exists(manual));
        // The order of the redirections matters: standard error first goes where the output went,
        // then the page itself is thrown away. The other way round both would be lost and no
        // warning could show.
        const CommandRun formatted =
            RunShell("MANWIDTH=80 man --warnings -l " + Quoted(manual) + " 2>&1 >/dev/null");
        EXPECT_EQ(formatted.output, "") << "the page formats without a warning";

        // With both display variables removed, a program that needed a window before answering
        // would fail here.
        const std::string start =
            "env -u DISPLAY -u WAYLAND_DISPLAY " + Quoted(installedPrefix / "bin" / program);
        const CommandRun help = RunShell(start + " --help");
        EXPECT_EQ(help.exitCode, 0) << help.output;
        EXPECT_EQ(help.output.rfind("Usage:", 0), 0u) << help.output;
        EXPECT_NE(help.output.find(program), std::string::npos) << help.output;
        const CommandRun version = RunShell(start + " --version");
        EXPECT_EQ(version.exitCode, 0);
        EXPECT_EQ(version.output, program + " (Kradin) " + KRADIN_VERSION + "\n");
        const CommandRun wrong = RunShell(start + " --no-such-option");
        EXPECT_EQ(wrong.exitCode, 2) << wrong.output;
        EXPECT_NE(wrong.output.find("--no-such-option"), std::string::npos) << wrong.output;
    }
    EXPECT_TRUE(fs::exists(installedShare / "doc" / "kradin" / "copyright"));
}

TEST(Install, TheGamesManualCoversEveryPreferenceAndWhatDiffersFromTheOriginal) {
    const fs::path manual = installedShare / "man" / "man6" / "kradin.6.gz";
    // col -b strips the overstriking that man may use for bold, and the wide page keeps the
    // searched phrases from being broken across lines.
    const CommandRun page = RunShell("MANWIDTH=200 man -l " + Quoted(manual) + " | col -b");
    ASSERT_EQ(page.exitCode, 0) << page.output;
    // Every key that the programs write to kradin.ini.
    PreferencesFile written = PreferencesFile::Parse({});
    // The keys come from the writer itself, so a preference added there fails this test until the
    // manual describes it.
    written.Set(Preferences{});
    std::istringstream lines(written.Text());
    for (std::string line; std::getline(lines, line);) {
        const std::string key = line.substr(0, line.find(" = "));
        // The seven blanks are the page's text indent, so a key has to open a line of its own; a
        // mention in running text is not enough.
        EXPECT_NE(page.output.find("       " + key + " = "), std::string::npos) << key;
    }
    for (const char* said : {"Ctrl+Z", "Ctrl+Y", "Ctrl+Shift+Z", "Use Recommended Settings",
                             "Without kradin.ini the game differs from the original only"}) {
        EXPECT_NE(page.output.find(said), std::string::npos) << said;
    }
    const CommandRun settings =
        RunShell("MANWIDTH=200 man -l " +
                 Quoted(installedShare / "man" / "man6" / "kradin-settings.6.gz") + " | col -b");
    for (const char* said : {"More settings", "Use Recommended Settings"}) {
        EXPECT_NE(settings.output.find(said), std::string::npos) << said;
    }
}

// What lintian's hardening checks look for, read from each installed program: a position
// independent program, relocations made read-only and bound at start (full RELRO), the stack
// protector, and fortified C library calls.
TEST(Install, TheGuideIsInstalledForTheHelpBrowserAndAsHtmlWhereTheProgramsLook) {
    const fs::path pages = installedShare / "help" / "C" / "kradin";
    const fs::path html = installedShare / "doc" / "kradin" / "guide";
    int count = 0;
    for (const auto& entry : fs::directory_iterator(sourceFolder / "help" / "C")) {
        const fs::path name = entry.path().filename();
        SCOPED_TRACE(name.string());
        // The help browser's pages must equal the sources byte for byte, while the HTML copy is
        // only checked to exist under the same name.
        EXPECT_EQ(ReadBytes(pages / name), ReadBytes(entry.path()));
        EXPECT_TRUE(fs::is_regular_file(html / fs::path(name).replace_extension(".html")));
        ++count;
    }
    // An empty help folder would run the loop zero times and check nothing.
    EXPECT_GT(count, 0);
    // The installed programs look for the HTML copy beside their own folder.
    for (const char* program : {"kradin", "kradin-editor", "kradin-settings"}) {
        const fs::path installed = fs::canonical(installedPrefix / "bin" / program);
        // weakly_canonical accepts a path that does not exist, so a wrong guide location shows up
        // as an unequal path and not as an exception.
        EXPECT_EQ(fs::weakly_canonical(GuideIndexBeside(installed.parent_path())),
                  fs::canonical(html / "index.html"))
            << program;
    }
}

TEST(Install, EveryProgramIsBuiltWithDebiansHardening) {
    if (!KRADIN_HARDENED) {
        GTEST_SKIP() << "a build without KRADIN_HARDENING (the sanitizers' build)";
    }
    for (const std::string& program : programs) {
        SCOPED_TRACE(program);
        const std::string file = Quoted(installedPrefix / "bin" / program);
        const CommandRun header = RunShell("readelf -hW " + file);
        // DYN is the ELF type of a position independent program; one linked to a fixed address
        // shows EXEC.
        EXPECT_TRUE(std::regex_search(header.output, std::regex("Type: +DYN"))) << header.output;
        EXPECT_NE(RunShell("readelf -lW " + file).output.find("GNU_RELRO"), std::string::npos);
        const CommandRun dynamic = RunShell("readelf -dW " + file);
        // RELRO alone leaves the lazily bound entries writable after the start. BIND_NOW resolves
        // them at load time, so that they can be made read-only as well.
        EXPECT_TRUE(std::regex_search(dynamic.output, std::regex("\\(FLAGS\\) +BIND_NOW")))
            << dynamic.output;
        const CommandRun symbols = RunShell("readelf --dyn-syms -W " + file);
        // Functions with a protected stack call this symbol when the check fails, so it shows
        // among the program's dynamic symbols.
        EXPECT_NE(symbols.output.find(" __stack_chk_fail@"), std::string::npos);
        // Matches names such as __memcpy_chk@. The stack protector's symbol does not count,
        // because _fail stands between its _chk and the @. One fortified call is enough.
        EXPECT_TRUE(std::regex_search(symbols.output, std::regex(" __[a-z]+_chk@")))
            << "no fortified call";
    }
}

} // namespace
} // namespace kradin::desktop
