#include "editor/editor_ids.h"
#include "editor/recent_files.h"

#include "tests/editor/window_harness.h"
#include "tests/support/scratch_folder.h"

#include <wx/menu.h>

#include <filesystem>

namespace kradin::test {
namespace {

using AuthorTools = EditorWindowTest;

void PickAuthorTools(wxFrame& editor, bool on) {
    // As the desktop's menu does: the check toggles, then the command arrives.
    editor.GetMenuBar()->Check(menuAuthorTools, on);
    wxCommandEvent pick(wxEVT_MENU, menuAuthorTools);
    pick.SetEventObject(&editor);
    editor.GetEventHandler()->ProcessEvent(pick);
}

TEST_F(AuthorTools, OffUntilChosenThenRememberedWithTheRecentPuzzles) {
    const std::filesystem::path folder = settings_ / "kradin";
    std::filesystem::create_directories(folder);
    RecentFiles recent;
    recent.Add("/puzzles/cube.kdp");
    ASSERT_TRUE(recent.Write(folder));

    StartEditor();
    wxMenuItem* item = editor_->GetMenuBar()->FindItem(menuAuthorTools);
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(item->IsCheckable());
    EXPECT_EQ(item->GetItemLabel(), "&Author Tools");
    EXPECT_FALSE(item->IsChecked());
    EXPECT_FALSE(editor_->authorTools());

    PickAuthorTools(*editor_, true);
    EXPECT_TRUE(editor_->authorTools());
    const RecentFiles written = RecentFiles::Read(folder);
    EXPECT_TRUE(written.AuthorTools());
    EXPECT_EQ(written.Paths(), recent.Paths());

    // The next editor starts with them on; turned off, they stay off.
    editor_->Destroy();
    ASSERT_TRUE(WaitUntil([this] { return !editor_; }));
    StartEditor();
    EXPECT_TRUE(editor_->authorTools());
    EXPECT_TRUE(editor_->GetMenuBar()->IsChecked(menuAuthorTools));
    PickAuthorTools(*editor_, false);
    EXPECT_FALSE(editor_->authorTools());
    EXPECT_FALSE(RecentFiles::Read(folder).AuthorTools());
}

} // namespace
} // namespace kradin::test
