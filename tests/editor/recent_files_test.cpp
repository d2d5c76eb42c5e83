/*
 * Pins down the text format, the ordering and the on-disk behaviour of the editor's settings: the
 * recent puzzle paths and the author tools switch. Parsing cases go in as raw text through
 * FromText, and the resulting list or flag is compared. Where a settings object is changed by
 * hand, its own Text() is parsed again, which holds writer and reader to one format. The disk case
 * does the same through Write and Read in a scratch folder.
 */
#include "editor/recent_files.h"
#include "tests/support/scratch_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string_view>

namespace kradin {
namespace {

using Paths = std::vector<std::filesystem::path>;

// The explicit length carries a NUL inside the text through to Parse instead of ending the text
// there.
RecentFiles FromText(std::string_view text) {
    return RecentFiles::Parse({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
}

TEST(RecentFiles, TakesOnlyAbsolutePathsOfRecentLinesOnceEachFiveAtMost) {
    // An array rather than a pointer, so that sizeof counts past the NUL. The escapes end where
    // meant, since b is no octal digit and the dot no hex digit.
    constexpr char withNul[] = "recent = /a\0b\nrecent = /\xff.kdp";
    struct Case {
        std::string_view text;
        Paths expected;
    };
    const Case cases[] = {
        {"", {}},
        {"recent = /a.kdp\nrecent = /b b.kdp \n", {"/a.kdp", "/b b.kdp "}},
        // Comments, other keys, no '=', relative paths, CRLF and spacing round the key.
        {"# mine\r\nrecent=/a.kdp\r\nrecent = b.kdp\r\nwidth = 3\r\nrecent /c.kdp\r\n"
         "  recent  =\t/d.kdp\r\nrecent =\r\n",
         {"/a.kdp", "/d.kdp"}},
        // A later mention of a path is an older one.
        {"recent = /a.kdp\nrecent = /b.kdp\nrecent = /a.kdp\n", {"/a.kdp", "/b.kdp"}},
        {"recent = /1\nrecent = /2\nrecent = /3\nrecent = /4\nrecent = /5\nrecent = /6\n",
         {"/1", "/2", "/3", "/4", "/5"}},
        // No end of line, and bytes that are no text.
        {std::string_view(withNul, sizeof withNul - 1), {"/\xff.kdp"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FromText(c.text).Paths(), c.expected) << c.text;
    }
}

TEST(RecentFiles, LatestFirstAndTheOldestGoesBeyondFive) {
    RecentFiles recent;
    for (const char* path : {"/1", "/2", "/3", "/4", "/5", "/6"}) {
        recent.Add(path);
    }
    // Six were added and five are kept, so /1 is gone.
    EXPECT_EQ(recent.Paths(), (Paths{"/6", "/5", "/4", "/3", "/2"}));
    // A path already held moves to the front: 6 5 4 3 2 becomes 4 6 5 3 2. The next two are
    // refused, a line break being what ends an entry in the text. Removing /5 then leaves four,
    // and /7, which is not held, changes nothing.
    recent.Add("/4");
    recent.Add("relative.kdp");
    recent.Add("/line\nbreak.kdp");
    recent.Remove("/5");
    recent.Remove("/7");
    EXPECT_EQ(recent.Paths(), (Paths{"/4", "/6", "/3", "/2"}));
    EXPECT_EQ(FromText(recent.Text()).Paths(), recent.Paths());
}

TEST(RecentFiles, WrittenIntoAFolderItMakesAndReadBack) {
    test::ScratchFolder scratch;
    const auto folder = scratch / "config/kradin";
    // Nothing has made the folder yet; reading it gives an empty list, not an error.
    EXPECT_TRUE(RecentFiles::Read(folder).Paths().empty());

    RecentFiles recent;
    recent.Add("/puzzles/cube.kdp");
    ASSERT_TRUE(recent.Write(folder));
    EXPECT_EQ(RecentFiles::Read(folder).Paths(), recent.Paths());

    // A folder where the file should be: nothing is read, and nothing can be written.
    std::filesystem::remove(folder / editorSettingsFileName);
    std::filesystem::create_directory(folder / editorSettingsFileName);
    EXPECT_TRUE(RecentFiles::Read(folder).Paths().empty());
    EXPECT_FALSE(recent.Write(folder));
}

TEST(RecentFiles, AuthorToolsAreOffUnlessSetAndWrittenOnlyOnceSet) {
    struct Case {
        std::string_view text;
        bool on;
    };
    const Case cases[] = {
        {"", false},
        {"author_tools = on\n", true},
        {" author_tools=on \r\n", true},
        {"author_tools = on\nauthor_tools = off\n", false},
        // Anything but on or off changes nothing.
        {"author_tools = on\nauthor_tools = yes\n", true},
        {"author_tools = 1\n", false},
        {"recent = /a.kdp\nauthor_tools = on", true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FromText(c.text).AuthorTools(), c.on) << c.text;
    }

    // A file that never had the setting keeps its bytes; once chosen, off is written as well.
    RecentFiles recent = FromText("recent = /a.kdp\n");
    const std::string before = recent.Text();
    EXPECT_EQ(before.find("author_tools"), std::string::npos);
    // Both rounds use the same object, so the second one turns on into off and shows that the
    // recent path survives each change.
    for (const bool on : {true, false}) {
        recent.SetAuthorTools(on);
        const RecentFiles reread = FromText(recent.Text());
        EXPECT_EQ(reread.AuthorTools(), on);
        EXPECT_EQ(reread.Paths(), recent.Paths());
        EXPECT_NE(recent.Text().find(on ? "author_tools = on\n" : "author_tools = off\n"),
                  std::string::npos);
    }
}

TEST(RecentFiles, SettingsFolderFollowsXdgConfigHome) {
    EXPECT_EQ(EditorSettingsFolder("/cfg", "/home/a"), std::filesystem::path("/cfg/kradin"));
    // A relative first argument counts as unset, and the home folder's .config is used instead.
    EXPECT_EQ(EditorSettingsFolder("relative", "/home/a"),
              std::filesystem::path("/home/a/.config/kradin"));
    EXPECT_EQ(EditorSettingsFolder(nullptr, "/home/a"),
              std::filesystem::path("/home/a/.config/kradin"));
    // Without a usable folder from either argument there is no answer at all, rather than a path
    // relative to wherever the editor runs.
    EXPECT_EQ(EditorSettingsFolder(nullptr, nullptr), std::nullopt);
    EXPECT_EQ(EditorSettingsFolder("", "home"), std::nullopt);
}

} // namespace
} // namespace kradin
