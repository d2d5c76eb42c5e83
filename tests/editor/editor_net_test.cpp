/*
 * Checks the six side buttons of the editor window, laid out as an unfolded box, and the ways a
 * picture or puzzle reaches them besides the file dialog: dropping, pasting and the recent list.
 * The fixture reads captions, tooltips and menu labels from the live window and plays the part of
 * the desktop for drops and the clipboard. A paste goes to the side last clicked, so tests select
 * a side before they press the key. Several outcomes arrive after the triggering call has
 * returned, and those are waited for.
 */
#include "editor/editor_ids.h"
#include "editor/recent_files.h"
#include "platform/wx/template_layout.h"

#include "tests/editor/window_harness.h"
#include "tests/support/bytes.h"
#include "tests/support/puzzle_fixtures.h"

#include <wx/button.h>
#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/dialog.h>
#include <wx/dnd.h>
#include <wx/image.h>
#include <wx/menu.h>
#include <wx/panel.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>
#include <wx/tooltip.h>

namespace kradin::test {
namespace {

constexpr const char* imageLoadText =
    "Error loading image file!\nNot a BMP, GIF, JPEG or PNG image.";

class EditorNet : public EditorWindowTest {
protected:
    // The buttons' ids follow the order of the sides from firstSideButton on. The editor must have
    // been started, as the result is dereferenced directly.
    wxButton& SideButton(PuzzleSide side) const {
        return *static_cast<wxButton*>(
            editor_->FindWindow(firstSideButton + static_cast<int>(side)));
    }
    std::string Caption(PuzzleSide side) const { return SideButton(side).GetLabel().ToStdString(); }
    // A button without a tooltip gives an empty string, so tests can compare both cases the same
    // way.
    std::string ToolTip(PuzzleSide side) const {
        const wxToolTip* tip = SideButton(side).GetToolTip();
        return tip == nullptr ? std::string() : tip->GetTip().ToStdString();
    }
    // The drop as the desktop hands it over, once the pointer is released over `target`.
    bool Drop(wxWindow& target, const std::filesystem::path& file) {
        auto* drop = dynamic_cast<wxFileDropTarget*>(target.GetDropTarget());
        EXPECT_NE(drop, nullptr) << "the window takes no dropped files";
        // The function returns a value, so ASSERT cannot be used; it records the failure above and
        // leaves before using the null pointer.
        if (drop == nullptr) {
            return false;
        }
        wxArrayString files;
        files.Add(file.string());
        // Calls the drop target directly with a fixed point, so no real dragging takes place. The
        // result tells whether the window accepted the files.
        const bool taken = drop->OnDropFiles(10, 10, files);
        Settle();
        return taken;
    }
    // The clipboard takes ownership of the data it accepts, which is why callers pass a freshly
    // created object and do not delete it.
    void PutOnClipboard(wxDataObject* data) {
        ASSERT_TRUE(wxTheClipboard->Open());
        ASSERT_TRUE(wxTheClipboard->SetData(data));
        wxTheClipboard->Close();
    }
    // The side a paste goes to is the one last clicked: the file dialog it opens is cancelled.
    void SelectSide(PuzzleSide side) {
        // Taken before the click, so the wait ends with the dialog from this click even if others
        // were shown before.
        const std::size_t asked = fileDialogs_.size();
        Click(firstSideButton + static_cast<int>(side));
        ASSERT_TRUE(WaitUntil([&] { return fileDialogs_.size() > asked; }));
        ParkPointer();
    }
    std::vector<std::string> RecentLabels() const {
        wxMenuItem* recent = editor_->GetMenuBar()->FindItem(firstRecentFile - 0);
        std::vector<std::string> labels;
        // Tries every id set aside for recent files and skips those with no item, so the length of
        // the result is the number of puzzles listed.
        for (int id = firstRecentFile; id <= lastRecentFile; ++id) {
            if (wxMenuItem* item = editor_->GetMenuBar()->FindItem(id)) {
                labels.push_back(item->GetItemLabel().ToStdString());
            }
        }
        (void)recent;
        return labels;
    }
};

const auto checked = [](wxWindow& button) {
    return static_cast<wxRadioButton&>(button).GetValue();
};

TEST_F(EditorNet, CaptionsNameEachSideAndFollowDimensionsAndResolutions) {
    ScratchFolder folder;
    const auto front = WritePngFile(folder / "front.png", SolidPicture(1000, 500, 200, 10, 10));
    StartEditor();
    const std::pair<PuzzleSide, const char*> start[] = {
        {SideFront, "Front 512 x 512"}, {SideRight, "Right 512 x 512"},
        {SideBack, "Back 512 x 512"},   {SideLeft, "Left 512 x 512"},
        {SideTop, "Top 512 x 512"},     {SideBottom, "Bottom 512 x 512"},
    };
    for (const auto& [side, name] : start) {
        // A caption has the stored size on its first line and the blocks on its second; the hint
        // follows after an empty line while the side has no picture.
        EXPECT_EQ(Caption(side),
                  std::string(name) + "\n2 x 2 blocks\n\nNo picture:\nclick or drop one");
        EXPECT_EQ(ToolTip(side), "");
    }

    // The captions leave every button where the window's template puts it.
    const TemplateLayout layout(editor_->FindWindow(firstSideButton)->GetParent());
    // Positions in the template's own units, which layout turns into those of the window. Cells
    // are 102 wide and 96 high and touch each other: 12 + 102 = 114 across, 12 + 96 = 108 down.
    const std::pair<PuzzleSide, wxPoint> cells[] = {
        {SideFront, {12, 108}}, {SideRight, {114, 108}}, {SideBack, {216, 108}},
        {SideLeft, {318, 108}}, {SideTop, {12, 12}},     {SideBottom, {12, 204}},
    };
    for (const auto& [side, cell] : cells) {
        EXPECT_EQ(SideButton(side).GetRect(),
                  wxRect(layout.Point(cell.x, cell.y), layout.Size(102, 96)))
            << SideName(side);
    }

    WithDialog(
        {
            ClickControl(widthButtonOffset + 5),
            WaitForControl(widthButtonOffset + 5, checked),
            ClickControl(depthButtonOffset + 3),
            WaitForControl(depthButtonOffset + 3, checked),
            ClickControl(wxID_OK),
        },
        [this] { PressKey('D', wxMOD_CONTROL); });
    // With width 5, depth 3 and height still 2, Front shows width by height, Right depth by height
    // and Top width by depth. The 29 characters are 16 for the first line and 13 for the second,
    // line breaks included; Top's shorter name makes it 27.
    EXPECT_EQ(Caption(SideFront).substr(0, 29), "Front 512 x 512\n5 x 2 blocks\n");
    EXPECT_EQ(Caption(SideRight).substr(0, 29), "Right 512 x 512\n3 x 2 blocks\n");
    EXPECT_EQ(Caption(SideTop).substr(0, 27), "Top 512 x 512\n5 x 3 blocks\n");

    const auto textIs = [](const std::string& text) {
        return [text](wxWindow& box) { return static_cast<wxTextCtrl&>(box).GetValue() == text; };
    };
    WithDialog(
        {
            TypeInto(resolutionHeightBox, "256"),
            WaitForControl(resolutionHeightBox, textIs("256")),
            ClickControl(wxID_OK),
        },
        [this] { PressKey('I', wxMOD_CONTROL); });
    // The height resolution reaches the upright sides only: Right drops to 256, while Bottom,
    // which spans width and depth, stays at 512 x 512.
    EXPECT_EQ(Caption(SideRight).substr(0, 16), "Right 512 x 256\n");
    EXPECT_EQ(Caption(SideBottom).substr(0, 17), "Bottom 512 x 512\n");

    // A side with a picture drops the hint and tells where its picture came from.
    AssignPicture(SideFront, front);
    ASSERT_TRUE(messages_.empty()) << messages_[0].text;
    // The caption keeps to the size the side is stored at; the picture's own 1000 x 500 appears in
    // the tooltip.
    EXPECT_EQ(Caption(SideFront), "Front 512 x 256\n5 x 2 blocks");
    EXPECT_EQ(ToolTip(SideFront), "front.png, 1000 x 500 pixels");
    PressKey('N', wxMOD_CONTROL);
    EXPECT_EQ(Caption(SideFront),
              "Front 512 x 512\n2 x 2 blocks\n\nNo picture:\nclick or drop one");
    EXPECT_EQ(ToolTip(SideFront), "");
}

TEST_F(EditorNet, DroppedFilesAreTakenAsIfChosenInTheOpenDialog) {
    ScratchFolder folder;
    const auto left = WritePngFile(folder / "left.png", SolidPicture(300, 200, 0, 250, 0));
    // Named as a PNG but holding plain text, so the refusal has to come from the content and not
    // from the extension.
    WriteBytes(folder / "notes.png", Bytes{'j', 'u', 's', 't', ' ', 't', 'e', 'x', 't'});
    PuzzleInfo stored = NewPuzzleInfo();
    stored.width = 6;
    WriteFlatPuzzle(folder / "six.kdp", stored, SidePictures(64, 64));
    StartEditor();

    // An accepted drop may be carried out after the call returns, so the picture is waited for
    // before it is examined.
    EXPECT_TRUE(Drop(SideButton(SideLeft), left));
    ASSERT_TRUE(WaitUntil([&] { return editor_->document().pictures[SideLeft].has_value(); }));
    EXPECT_EQ(editor_->document().pictures[SideLeft]->width, 300);
    ASSERT_TRUE(Preview(SideLeft).IsOk());
    EXPECT_EQ(Caption(SideLeft), "Left 512 x 512\n2 x 2 blocks");
    EXPECT_EQ(ToolTip(SideLeft), "left.png, 300 x 200 pixels");
    EXPECT_TRUE(fileDialogs_.empty());
    EXPECT_TRUE(messages_.empty());

    // What does not decode is reported as from the dialog, and the side keeps its picture.
    EXPECT_TRUE(Drop(SideButton(SideLeft), folder / "notes.png"));
    ASSERT_TRUE(WaitUntil([&] { return !messages_.empty(); }));
    EXPECT_EQ(messages_, (std::vector<ShownMessage>{{imageLoadText, MessageIcon::Error}}));
    ASSERT_TRUE(editor_->document().pictures[SideLeft].has_value());
    EXPECT_EQ(editor_->document().pictures[SideLeft]->width, 300);
    EXPECT_EQ(ToolTip(SideLeft), "left.png, 300 x 200 pixels");

    // Outside the net, a puzzle opens; a picture is refused there.
    wxWindow& window = *SideButton(SideFront).GetParent();
    // The return value is false for the picture, which tells the desktop that nothing was taken,
    // and true for the puzzle.
    EXPECT_FALSE(Drop(window, left));
    EXPECT_TRUE(Drop(window, folder / "six.kdp"));
    ASSERT_TRUE(WaitUntil([&] { return BoxText(widthBox) == "6"; }));
    EXPECT_EQ(editor_->document().fileName, folder / "six.kdp");
    EXPECT_EQ(ToolTip(SideBack), "Stored in six.kdp, 64 x 64 pixels");
    // Still the one message from notes.png: the picture refused outside the net is turned away
    // without a message.
    EXPECT_EQ(messages_.size(), 1u);
}

TEST_F(EditorNet, PasteGivesTheClipboardsPictureToTheSideLastClicked) {
    ScratchFolder folder;
    const auto copied = WritePngFile(folder / "copied.png", SolidPicture(20, 10, 0, 0, 250));
    StartEditor();
    // Copied as another program copies: the picture is offered as PNG, which wx encodes with its
    // handler.
    if (wxImage::FindHandler(wxBITMAP_TYPE_PNG) == nullptr) {
        // Guarded by the lookup, as another test in the same process may have added the handler
        // already. wxImage owns it from here on.
        wxImage::AddHandler(new wxPNGHandler);
    }
    wxImage image(40, 30);
    image.SetRGB(wxRect(0, 0, 40, 30), 250, 120, 0);

    SelectSide(SideLeft);
    // A bitmap in memory has no file name, so the tooltip expected below says it was pasted.
    PutOnClipboard(new wxBitmapDataObject(wxBitmap(image)));
    PressKey('V', wxMOD_CONTROL);
    ASSERT_TRUE(messages_.empty()) << messages_[0].text;
    const auto& left = editor_->document().pictures[SideLeft];
    ASSERT_TRUE(left.has_value()) << "Ctrl+V pasted nothing into the side last clicked";
    EXPECT_EQ(left->width, 40);
    EXPECT_EQ(left->height, 30);
    EXPECT_EQ((std::array<int, 3>{left->pixels[0], left->pixels[1], left->pixels[2]}),
              (std::array<int, 3>{250, 120, 0}));
    EXPECT_TRUE(Preview(SideLeft).IsOk());
    EXPECT_EQ(ToolTip(SideLeft), "Pasted from the clipboard, 40 x 30 pixels");

    // A file copied in a file manager is taken as the file; Edit > Paste does what Ctrl+V does.
    SelectSide(SideTop);
    // The clipboard carries a path and no pixels here; the tooltip then names the file, just as
    // after choosing it in the dialog.
    auto* files = new wxFileDataObject;
    files->AddFile(copied.string());
    PutOnClipboard(files);
    PickMenu(menuEditPaste);
    ASSERT_TRUE(editor_->document().pictures[SideTop].has_value());
    EXPECT_EQ(editor_->document().pictures[SideTop]->width, 20);
    EXPECT_EQ(ToolTip(SideTop), "copied.png, 20 x 10 pixels");

    PutOnClipboard(new wxTextDataObject("just text"));
    PressKey('V', wxMOD_CONTROL);
    EXPECT_EQ(messages_, (std::vector<ShownMessage>{
                             {"Error: The clipboard holds no picture!", MessageIcon::Error}}));
    // A clipboard without a picture gives one error and leaves the side as it was.
    EXPECT_EQ(editor_->document().pictures[SideTop]->width, 20);
}

TEST_F(EditorNet, RecentPuzzlesAreKeptAcrossStartsAndOpenedFromFileRecent) {
    ScratchFolder folder;
    PuzzleInfo stored = NewPuzzleInfo();
    stored.width = 3;
    WriteFlatPuzzle(folder / "a.kdp", stored, SidePictures(64, 64));
    StartEditor();
    // Recent is found by its place in the first menu, so an item added above it moves the
    // position. The pointer belongs to this editor and is not used after the editor is destroyed.
    wxMenuItem* recent = editor_->GetMenuBar()->GetMenu(0)->FindItemByPosition(4);
    ASSERT_TRUE(recent->IsSubMenu());
    EXPECT_EQ(recent->GetItemLabel(), "&Recent");
    EXPECT_FALSE(recent->IsEnabled()) << "nothing opened yet";

    // Opening a.kdp and then saving under the name b.kdp puts both on the list, the latest first,
    // so b.kdp is number 1.
    answers_.push_back(folder / "a.kdp");
    PressKey('O', wxMOD_CONTROL);
    answers_.push_back(folder / "b.kdp");
    PressKey('A', wxMOD_CONTROL);
    ASSERT_TRUE(messages_.empty()) << messages_[0].text;
    const std::string a = (folder / "a.kdp").string();
    const std::string b = (folder / "b.kdp").string();
    EXPECT_EQ(RecentLabels(), (std::vector<std::string>{"&1 " + b, "&2 " + a}));
    EXPECT_TRUE(recent->IsEnabled());

    // The next start finds the list in the editor's settings folder.
    editor_->Destroy();
    ASSERT_TRUE(WaitUntil([this] { return !editor_; }));
    // Read from disk between the two editors, which shows that the list was written and did not
    // merely live on in memory.
    EXPECT_EQ(RecentFiles::Read(settings_ / "kradin").Paths().size(), 2u);
    StartEditor();
    EXPECT_EQ(RecentLabels(), (std::vector<std::string>{"&1 " + b, "&2 " + a}));
    // The second entry is a.kdp, the one with width 3. Opening it moves it to the top, which makes
    // b.kdp the second entry for the next pick.
    PickMenu(firstRecentFile + 1);
    EXPECT_EQ(BoxText(widthBox), "3");
    EXPECT_EQ(editor_->document().fileName, folder / "a.kdp");
    EXPECT_EQ(RecentLabels(), (std::vector<std::string>{"&1 " + a, "&2 " + b}));

    // A puzzle gone since is reported as by Open and leaves the list.
    std::filesystem::remove(folder / "b.kdp");
    PickMenu(firstRecentFile + 1);
    EXPECT_EQ(messages_,
              (std::vector<ShownMessage>{{"Error: Cannot open puzzle file!", MessageIcon::Error}}));
    EXPECT_EQ(RecentLabels(), (std::vector<std::string>{"&1 " + a}));
    EXPECT_EQ(RecentFiles::Read(settings_ / "kradin").Paths().size(), 1u);
    // The failed open must not disturb the puzzle already loaded.
    EXPECT_EQ(editor_->document().fileName, folder / "a.kdp");
}

} // namespace
} // namespace kradin::test
