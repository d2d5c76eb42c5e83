/*
 * Tests how the game's guide is found and opened: the search for a program along a path, the
 * choice of a viewer's command line, the start of that viewer, and the place of the HTML copy.
 * Scratch folders stand in for the folders of a search path, and small files named yelp or
 * xdg-open for the viewers, so the outcome follows from which files a test puts there. The first
 * two tests look at returned values; the OpenGuide tests go on to start a process.
 */
#include "platform/help/guide.h"

#include "tests/support/fake_viewers.h"
#include "tests/support/scratch_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

namespace kradin {
namespace {

namespace fs = std::filesystem;

// The stream is a temporary, so the file is written and closed before its mode changes. The mode
// is what makes it count as a program here: the owner may read, write and execute it.
void WriteExecutable(const fs::path& file) {
    std::ofstream(file) << "#!/bin/sh\n";
    fs::permissions(file, fs::perms::owner_all);
}

TEST(FindProgram, TakesTheFirstExecutableFileAlongThePath) {
    test::ScratchFolder scratch;
    for (const char* folder : {"a", "b", "c", "d"}) {
        fs::create_directory(scratch / folder);
    }
    // The right name without an execute bit, since a stream creates plain files without one.
    std::ofstream(scratch / "a" / "yelp") << "not executable\n";
    fs::create_directory(scratch / "b" / "yelp"); // a folder, not a program
    WriteExecutable(scratch / "c" / "yelp");
    WriteExecutable(scratch / "d" / "yelp");
    const std::string a = (scratch / "a").string(), b = (scratch / "b").string(),
                      c = (scratch / "c").string(), d = (scratch / "d").string();
    struct Case {
        std::string path;
        fs::path found;
    };
    // In the first case a has only a plain file and b only a folder, so the search goes on to c
    // and stops before d. The second puts d first and gets d, so the order of the path decides.
    // Empty entries, as in "::", must neither match nor end in an error.
    const Case cases[] = {
        {a + ":" + b + ":" + c + ":" + d, scratch / "c" / "yelp"},
        {d + ":" + c, scratch / "d" / "yelp"},
        {a + ":" + b, {}},
        {"", {}},
        {"::" + a + ":", {}},
    };
    for (const Case& each : cases) {
        EXPECT_EQ(FindProgram("yelp", each.path), each.found) << each.path;
    }
}

TEST(GuideCommand, PicksTheHelpBrowserElseTheHtmlCopyInAWebBrowser) {
    test::ScratchFolder scratch;
    const fs::path index = scratch / "index.html";
    std::ofstream(index) << "<html></html>\n";
    for (const char* folder : {"both", "web", "none"}) {
        fs::create_directory(scratch / folder);
    }
    WriteExecutable(scratch / "both" / "yelp");
    WriteExecutable(scratch / "both" / "xdg-open");
    WriteExecutable(scratch / "web" / "xdg-open");
    const std::string both = (scratch / "both").string(), web = (scratch / "web").string();

    // Both programs are in this folder, so the answer shows that yelp is preferred to xdg-open.
    Result<std::vector<std::string>> browser = GuideCommand(both, index);
    ASSERT_TRUE(browser.ok());
    EXPECT_EQ(*browser,
              (std::vector<std::string>{(scratch / "both" / "yelp").string(), "help:kradin"}));
    // Without the help browser the pages need not be installed: the HTML copy is enough.
    Result<std::vector<std::string>> webOnly = GuideCommand(web, index);
    ASSERT_TRUE(webOnly.ok());
    EXPECT_EQ(*webOnly,
              (std::vector<std::string>{(scratch / "web" / "xdg-open").string(), index.string()}));

    // The copy's path stands on a line of its own, so that the game's message screen, which
    // breaks lines only where the text does, shows it whole.
    const auto lines = [](const std::string& text) {
        // Keeps empty lines and whatever follows the last break: "a\nb" gives "a" and "b", and
        // "a\n" gives "a" and an empty string.
        std::vector<std::string> split;
        std::size_t start = 0;
        for (std::size_t end; (end = text.find('\n', start)) != std::string::npos;
             start = end + 1) {
            split.push_back(text.substr(start, end - start));
        }
        split.push_back(text.substr(start));
        return split;
    };
    const auto onItsOwnLine = [&](const std::string& text, const fs::path& path) {
        const std::vector<std::string> split = lines(text);
        return std::find(split.begin(), split.end(), path.string()) != split.end();
    };
    // Never written, so xdg-open is found but has nothing to show.
    const fs::path gone = scratch / "gone.html";
    const Result<std::vector<std::string>> noCopy = GuideCommand(web, gone);
    ASSERT_FALSE(noCopy.ok());
    EXPECT_EQ(noCopy.kind(), Fault::Unavailable);
    EXPECT_TRUE(onItsOwnLine(noCopy.message(), gone)) << noCopy.message();
    const Result<std::vector<std::string>> noViewer =
        GuideCommand((scratch / "none").string(), index);
    ASSERT_FALSE(noViewer.ok());
    EXPECT_NE(noViewer.message().find("Install yelp"), std::string::npos) << noViewer.message();
    EXPECT_TRUE(onItsOwnLine(noViewer.message(), index)) << noViewer.message();
    // The path may be as long as it likes, but every other line has to stay within 40 bytes.
    for (const std::string& line : lines(noViewer.message())) {
        EXPECT_TRUE(line == index.string() || line.size() <= 40) << line;
    }
}

TEST(OpenGuide, StartsTheChosenViewerWithItsArgumentsAsTheyAre) {
    test::ScratchFolder scratch;
    // A name a shell would split and expand reaches the viewer as one argument.
    const fs::path index = scratch / "a guide; $(touch boom)" / "index.html";
    fs::create_directories(index.parent_path());
    std::ofstream(index) << "<html></html>\n";
    {
        test::FakeViewers viewers({"yelp", "xdg-open"});
        ASSERT_TRUE(OpenGuide(index).ok());
        EXPECT_EQ(viewers.WaitForRecord(), (std::vector<std::string>{"yelp", "help:kradin"}));
    }
    {
        test::FakeViewers viewers({"xdg-open"});
        ASSERT_TRUE(OpenGuide(index).ok());
        EXPECT_EQ(viewers.WaitForRecord(), (std::vector<std::string>{"xdg-open", index.string()}));
    }
    // A shell would have run the folder's name as a command and left this file in the working
    // directory, which is where the relative name looks.
    EXPECT_FALSE(fs::exists("boom"));
    {
        // The HTML copy exists at this point, so the refusal can only come from the lack of a
        // viewer.
        test::FakeViewers viewers({});
        const Outcome<> opened = OpenGuide(index);
        EXPECT_FALSE(opened.ok());
        EXPECT_FALSE(opened.message().empty());
    }
}

TEST(OpenGuide, ReportsAViewerThatCannotBeStarted) {
    test::FakeViewers viewers({});
    // Executable by its mode, but no program the system can run.
    std::ofstream(viewers.folder() / "yelp") << "\x7f"
                                                "ELF garbage";
    fs::permissions(viewers.folder() / "yelp", fs::perms::owner_all);
    // The index is not written here, yet the message has to be about starting yelp and not about a
    // missing copy.
    const Outcome<> opened = OpenGuide(viewers.folder() / "index.html");
    ASSERT_FALSE(opened.ok());
    EXPECT_NE(opened.message().find("Cannot start"), std::string::npos) << opened.message();
}

TEST(GuideIndexBeside, FindsTheHtmlCopyTheBuildMakesFromEveryProgramsFolder) {
    // The build tree's programs find the copy as installed ones do.
    for (const char* program : {"game", "editor", "tool"}) {
        const fs::path index = GuideIndexBeside(fs::path(KRADIN_BINARY_DIR) / program);
        EXPECT_TRUE(fs::is_regular_file(index)) << index;
        EXPECT_TRUE(fs::is_regular_file(index.parent_path() / "play.html")) << index;
    }
}

} // namespace
} // namespace kradin
