/*
 * Drives a running editor window through its menu commands, keys and modal dialogs, then judges
 * the outcome by the document, the title, the previews and the puzzle files it saved. One fixture
 * starts with no author setting on disk; the other writes the setting in SetUp, so it has to be
 * there before a test calls StartEditor. Dialog steps are handed over ahead of the action that
 * opens the dialog, because a modal dialog holds that action up until it closes. Saved puzzles are
 * read back and decoded, so what is compared is the stored pixels and not the editor's own idea of
 * them.
 */
#include "editor/editor_ids.h"
#include "editor/recent_files.h"

#include "editor/place_picture_dlg.h"
#include "editor/save_changes_dlg.h"

#include "tests/editor/window_harness.h"
#include "tests/support/puzzle_fixtures.h"
#include "tests/support/scratch_folder.h"

#include <wx/checkbox.h>
#include <wx/dialog.h>
#include <wx/menu.h>
#include <wx/radiobut.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include <filesystem>

namespace kradin::test {
namespace {

using AuthorTools = EditorWindowTest;

// ProcessEvent runs the handler before it returns, so callers can check the editor's state on the
// very next line without waiting.
void PickAuthorTools(wxFrame& editor, bool on) {
    // As the desktop's menu does: the check toggles, then the command arrives.
    editor.GetMenuBar()->Check(menuAuthorTools, on);
    wxCommandEvent pick(wxEVT_MENU, menuAuthorTools);
    pick.SetEventObject(&editor);
    editor.GetEventHandler()->ProcessEvent(pick);
}

// A recent list is put on disk first, so that switching the tools on has something to lose: the
// flag and the list are read back through the same class, and writing one must keep the other.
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
    // The settings were written without touching the flag, so the editor has to start with the
    // tools off even though a settings file is there.
    EXPECT_FALSE(item->IsChecked());
    EXPECT_FALSE(editor_->authorTools());

    PickAuthorTools(*editor_, true);
    EXPECT_TRUE(editor_->authorTools());
    const RecentFiles written = RecentFiles::Read(folder);
    EXPECT_TRUE(written.AuthorTools());
    // The list in memory was filled before the editor started; equality shows the editor carried
    // the old path over when it wrote the flag.
    EXPECT_EQ(written.Paths(), recent.Paths());

    // The next editor starts with them on; turned off, they stay off.
    editor_->Destroy();
    // wxWidgets puts off deleting a destroyed frame, so the second editor is started only once
    // editor_ tests false.
    ASSERT_TRUE(WaitUntil([this] { return !editor_; }));
    StartEditor();
    EXPECT_TRUE(editor_->authorTools());
    EXPECT_TRUE(editor_->GetMenuBar()->IsChecked(menuAuthorTools));
    PickAuthorTools(*editor_, false);
    EXPECT_FALSE(editor_->authorTools());
    // Read again from disk: switching off has to be written as well, not just applied to the open
    // window.
    EXPECT_FALSE(RecentFiles::Read(folder).AuthorTools());
}

// Columns of three colours across the picture: red, green, blue, each a third of its width.
Picture ThreeColumns(int width, int height) {
    // Starting from black means one channel per pixel is left to set; the fourth byte stays as
    // SolidPicture made it.
    Picture picture = SolidPicture(width, height, 0, 0, 0);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Rows lie one after another at four bytes a pixel. The cast comes before the
            // multiplication so that the whole offset is worked out in std::size_t.
            std::uint8_t* pixel = &picture.pixels[(static_cast<std::size_t>(y) * width + x) * 4];
            // Integer division picks the channel. With a width of 300, x = 99 gives 297 / 300 = 0
            // for red, x = 100 gives 1 for green and x = 299 gives 897 / 300 = 2 for blue, so the
            // index stays within the three colours.
            pixel[x * 3 / width] = 255;
        }
    }
    return picture;
}

// Fine detail that a picture fitted small and enlarged again loses.
Picture Detailed(int size) {
    Picture picture = SolidPicture(size, size, 0, 0, 0);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            std::uint8_t* pixel = &picture.pixels[(static_cast<std::size_t>(y) * size + x) * 4];
            // Red flips between 0 and 255 every two columns and every three rows: at y = 0, x = 0
            // and 1 give 0 and x = 2 and 3 give 255, and from y = 3 the same columns swap.
            // Shrinking would blend such small cells.
            pixel[0] = static_cast<std::uint8_t>(((x / 2 + y / 3) % 2) * 255);
            // Green climbs by one per column and starts again at 0 after 255, so a picture 1024
            // wide holds four such ramps.
            pixel[1] = static_cast<std::uint8_t>(x % 256);
        }
    }
    return picture;
}

// Gives the colour without the fourth byte. The caller keeps x and y inside the picture, which is
// why several tests assert the width before they sample.
std::array<int, 3> PixelAt(const Picture& picture, int x, int y) {
    const std::uint8_t* pixel =
        &picture.pixels[(static_cast<std::size_t>(y) * picture.width + x) * 4];
    return {pixel[0], pixel[1], pixel[2]};
}

// Reads the puzzle back from disk and decodes one side. It returns a value, so it cannot use the
// ASSERT macros, which need a void function; a failure is recorded with EXPECT and an empty
// picture is returned, which a following check of the width then stops at.
Picture StoredPicture(const std::filesystem::path& path, PuzzleSide side) {
    PuzzleReadResult read = ReadPuzzleForEditor(path);
    EXPECT_TRUE(read.ok()) << read.message();
    if (!read.ok()) {
        return {};
    }
    PictureResult decoded = DecodePicture(read->sidePictures[static_cast<std::size_t>(side)]);
    EXPECT_TRUE(decoded) << decoded.message();
    return decoded ? *decoded : Picture{};
}

// Starts each test with the setting already on disk, so the editor comes up with the author tools
// on and no menu pick is needed. Its helpers work on whatever editor the test has started, and
// they leave their PNG files and puzzles in one scratch folder.
class AuthorToolsOn : public EditorWindowTest {
protected:
    void SetUp() override {
        EditorWindowTest::SetUp();
        RecentFiles settings;
        settings.SetAuthorTools(true);
        std::filesystem::create_directories(settings_ / "kradin");
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs with the
        // tools off by mistake.
        ASSERT_TRUE(settings.Write(settings_ / "kradin"));
    }

    // Every side given a picture; Front gets `front`.
    void AssignPictures(const Picture& front) {
        AssignPicture(SideFront, WritePngFile(images_ / "front.png", front));
        // Index 0 is Front, which has its picture already. The others get red values 40 apart,
        // side 1 with 40 and side 2 with 80, so pictures that land on the wrong side can be told
        // apart.
        for (int side = 1; side < SideCount; ++side) {
            const auto name = std::string(SideName(static_cast<PuzzleSide>(side))) + ".png";
            AssignPicture(
                static_cast<PuzzleSide>(side),
                WritePngFile(images_ / name,
                             SolidPicture(40, 40, static_cast<std::uint8_t>(side * 40), 160, 60)));
        }
        // The streamed text is evaluated only when the assertion fails, and then messages_ has at
        // least one entry to show.
        ASSERT_TRUE(messages_.empty()) << messages_[0].text;
    }

    // The radio buttons are numbered by size from an offset, so SetDimensions(2, 16) clicks
    // widthButtonOffset + 2 and heightButtonOffset + 16. Each click is followed by a wait for the
    // button's state, so that OK is not pressed before the choice has arrived. The depth is left
    // as it stood.
    void SetDimensions(int width, int height) {
        const auto checked = [](wxWindow& button) {
            return static_cast<wxRadioButton&>(button).GetValue();
        };
        WithDialog(
            {
                ClickControl(widthButtonOffset + width),
                WaitForControl(widthButtonOffset + width, checked),
                ClickControl(heightButtonOffset + height),
                WaitForControl(heightButtonOffset + height, checked),
                ClickControl(wxID_OK),
            },
            [this] { PickMenu(menuSetDimensions); });
    }

    // Types one number into both resolution boxes. The default name is the one a new puzzle
    // carries, as the undo test shows, so a call that gives just a resolution leaves the name as
    // it was.
    void SetInformation(int resolution, const std::string& name = "UserPuzzle") {
        // The inner lambda keeps its own copy of the text, because it is called later, while the
        // dialog is open, when the argument of textIs is long gone.
        const auto textIs = [](const std::string& text) {
            return
                [text](wxWindow& box) { return static_cast<wxTextCtrl&>(box).GetValue() == text; };
        };
        const std::string typed = std::to_string(resolution);
        WithDialog(
            {
                TypeInto(nameBox, name),
                WaitForControl(nameBox, textIs(name)),
                TypeInto(resolutionWidthBox, typed),
                WaitForControl(resolutionWidthBox, textIs(typed)),
                TypeInto(resolutionHeightBox, typed),
                WaitForControl(resolutionHeightBox, textIs(typed)),
                ClickControl(wxID_OK),
            },
            [this] { PickMenu(menuSetInformation); });
    }

    // Place Picture on the side last clicked, with the dialog's `button`, then OK.
    void Place(int button) {
        WithDialog({ClickControl(button), ClickControl(wxID_OK)},
                   [this] { PressKey('P', wxMOD_CONTROL); });
    }

    void SaveAs(const std::filesystem::path& path) {
        // The path has to be queued before the key is pressed, since the file dialog opened by the
        // key takes its answer from there.
        answers_.push_back(path);
        PressKey('A', wxMOD_CONTROL);
        ASSERT_TRUE(messages_.empty()) << messages_[0].text;
    }

    // Answers the change question with `answer`, once it names the puzzle as `name`.
    ModalScript::Step Answer(int answer, const std::string& name) {
        // The step copies answer and name, as it runs after this function has returned. It counts
        // the question when the dialog turns up, so questions_ tells how often the editor asked.
        return [answer, name, this](wxDialog& dialog) {
            ++questions_;
            EXPECT_NE(dynamic_cast<CSaveChangesDlg*>(&dialog), nullptr);
            EXPECT_NE(dialog.FindWindow(wxID_SAVE), nullptr);
            EXPECT_NE(dialog.FindWindow(wxID_NO), nullptr);
            EXPECT_NE(dialog.FindWindow(wxID_CANCEL), nullptr);
            // The lookup goes by the full label, so the puzzle's name and the second sentence must
            // both match. When no window has that label the cast passes the null on and the check
            // below reports it.
            const auto* text = dynamic_cast<wxStaticText*>(dialog.FindWindowByLabel(
                SaveChangesQuestion(name) + "\nYour changes are lost if you do not save them."));
            EXPECT_NE(text, nullptr) << name;
            // Builds the click step and runs it on this dialog at once; its result becomes the
            // result of the whole step.
            return ClickControl(answer)(dialog);
        };
    }

    ScratchFolder images_;
    // Adds up over one test; GoogleTest makes a new fixture object for each, so it starts at 0
    // again.
    int questions_ = 0;
};

TEST_F(AuthorToolsOn, FillOnATallSideSavesTheCentreOfThePictureAndShowsItAtOnce) {
    StartEditor();
    ASSERT_TRUE(editor_->authorTools());
    // A front 2 wide and 16 high is eight times as high as it is wide. Filling it from a 300 x 300
    // picture takes a strip 300 / 8 = 37.5 wide from the centre, about 131 to 169, which lies
    // wholly within the green third from 100 to 199.
    SetDimensions(2, 16);
    AssignPictures(ThreeColumns(300, 300));
    Click(firstSideButton);
    // The click asks for a file, which is not given: the side keeps its picture.
    Place(placeFill);
    // The placement is optional, so its presence is asserted before the next line looks inside.
    ASSERT_TRUE(editor_->document().placements[SideFront]);
    EXPECT_EQ(editor_->document().placements[SideFront]->fit, PlacementFit::Fill);
    // The button shows the middle third alone, stretched across.
    const wxImage shown = Preview(SideFront).ConvertToImage();
    for (const int x : {2, 72, 141}) {
        EXPECT_EQ(shown.GetRed(x, 72), 0) << x;
        EXPECT_GT(shown.GetGreen(x, 72), 240) << x;
        EXPECT_EQ(shown.GetBlue(x, 72), 0) << x;
    }

    SaveAs(images_ / "tall.kdp");
    const Picture front = StoredPicture(images_ / "tall.kdp", SideFront);
    // The stored side is square whatever the shape of the box. Asserting the width also keeps the
    // samples up to 511 inside the picture if reading failed.
    ASSERT_EQ(front.width, 512);
    for (const int x : {0, 255, 511}) {
        for (const int y : {0, 511}) {
            EXPECT_EQ(PixelAt(front, x, y), (std::array<int, 3>{0, 255, 0})) << x << ", " << y;
        }
    }
    // The original is kept: Fit puts the whole picture back, stretched as the original editor
    // does.
    Place(placeFit);
    SaveAs(images_ / "fit.kdp");
    const Picture fitted = StoredPicture(images_ / "fit.kdp", SideFront);
    // Column 10 of 512 comes from about column 6 of the 300, in the red third, and column 500 from
    // about column 293, in the blue one. After Fill both were green.
    EXPECT_EQ(PixelAt(fitted, 10, 10), (std::array<int, 3>{255, 0, 0}));
    EXPECT_EQ(PixelAt(fitted, 500, 10), (std::array<int, 3>{0, 0, 255}));
}

// Saving small must not replace the picture the editor holds. If it kept the 256 version, the
// second save would enlarge that one and the fine pattern would be gone.
TEST_F(AuthorToolsOn, SaveAgainAtAHigherResolutionIsAsSharpAsAFirstSaveThere) {
    const Picture detailed = Detailed(1024);
    StartEditor();
    AssignPictures(detailed);
    SetInformation(256);
    SaveAs(images_ / "small.kdp");
    // Proves that the first save really did shrink the picture; without that the comparison at
    // 1024 would show nothing.
    ASSERT_EQ(StoredPicture(images_ / "small.kdp", SideFront).width, 256);
    SetInformation(1024);
    SaveAs(images_ / "again.kdp");
    // Held as given, so the save at 1024 stores the very picture.
    const Picture again = StoredPicture(images_ / "again.kdp", SideFront);
    ASSERT_EQ(again.width, 1024);
    // Compares the whole buffers byte for byte. That can hold because a 1024 picture on a 1024
    // side needs no scaling and PNG keeps pixels exactly.
    EXPECT_EQ(again.pixels, detailed.pixels);
}

TEST_F(AuthorToolsOn, TitleMarksAChangeAndSettingItAsideAsksFirst) {
    StartEditor();
    EXPECT_EQ(editor_->GetTitle(), "Untitled - Kradin Editor");
    AssignPicture(SideTop, WritePngFile(images_ / "top.png", SolidPicture(8, 8, 200, 0, 0)));
    EXPECT_EQ(editor_->GetTitle(), "*Untitled - Kradin Editor");

    // Cancel keeps everything: after New, Exit, the close box.
    const std::function<void()> setAside[] = {
        [this] { PressKey('N', wxMOD_CONTROL); },
        [this] { PickMenu(menuExit); },
        [this] { editor_->Close(); },
    };
    // Three different ways of leaving the puzzle have to lead to the same question. The window is
    // asserted to be alive after each, since two of them would close it if Cancel were not heeded.
    for (const auto& act : setAside) {
        WithDialog({Answer(wxID_CANCEL, "Untitled")}, act);
        ASSERT_TRUE(editor_);
        EXPECT_TRUE(editor_->document().pictures[SideTop]);
        EXPECT_EQ(editor_->GetTitle(), "*Untitled - Kradin Editor");
    }
    EXPECT_EQ(questions_, 3);

    // Discard lets New go on.
    WithDialog({Answer(wxID_NO, "Untitled")}, [this] { PickMenu(menuFileNew); });
    EXPECT_FALSE(editor_->document().pictures[SideTop]);
    EXPECT_EQ(editor_->GetTitle(), "Untitled - Kradin Editor");
    // Nothing changed: New asks nothing.
    PickMenu(menuFileNew);
    // Three cancelled questions and one discard make four; the New on an unchanged puzzle must not
    // add a fifth.
    EXPECT_EQ(questions_, 4);

    // Save saves, then the window closes.
    AssignPictures(SolidPicture(8, 8, 0, 0, 200));
    SaveAs(images_ / "cube.kdp");
    EXPECT_EQ(editor_->GetTitle(), "cube.kdp - Kradin Editor");
    AssignPicture(SideTop, images_ / "top.png");
    EXPECT_EQ(editor_->GetTitle(), "*cube.kdp - Kradin Editor");
    // No path is queued in answers_ this time: the puzzle got its file name from the earlier save,
    // so Save writes there again. The file is read only after the window has gone.
    WithDialog({Answer(wxID_SAVE, "cube.kdp")}, [this] { editor_->Close(); });
    ASSERT_TRUE(WaitUntil([this] { return !editor_; }));
    EXPECT_EQ(PixelAt(StoredPicture(images_ / "cube.kdp", SideTop), 0, 0),
              (std::array<int, 3>{206, 0, 0}));
}

// Makes five changes of different kinds, takes them back one key press at a time in reverse order,
// then redoes all five. One dialog confirmed with OK has to count as one step, however many values
// it altered.
TEST_F(AuthorToolsOn, UndoAndRedoEveryKindOfChangeBackToTheStart) {
    StartEditor();
    AssignPicture(SideFront, WritePngFile(images_ / "red.png", ThreeColumns(90, 90)));
    SetDimensions(3, 4);
    SetInformation(256, "Cat");
    // Place works on the side last clicked, so Front is chosen first.
    Click(firstSideButton);
    Place(placeInside);
    AssignPicture(SideFront, WritePngFile(images_ / "blue.png", SolidPicture(9, 9, 0, 0, 255)));
    ASSERT_TRUE(messages_.empty()) << messages_[0].text;

    // The lambda fetches the picture anew at each call and info refers into the document, so both
    // show the state after the latest undo or redo.
    const auto front = [this] { return editor_->document().pictures[SideFront]; };
    const auto& info = editor_->document().info;
    PressKey('Z', wxMOD_CONTROL);
    // The first undo takes back the blue picture: the width goes from 9 to the 90 of the red one,
    // and the placement made on that one is there.
    EXPECT_EQ(front()->width, 90);
    EXPECT_TRUE(editor_->document().placements[SideFront]);
    PressKey('Z', wxMOD_CONTROL);
    EXPECT_FALSE(editor_->document().placements[SideFront]);
    PressKey('Z', wxMOD_CONTROL);
    // Name and resolution were set in one dialog, so a single undo restores both.
    EXPECT_EQ(info.name, "UserPuzzle");
    EXPECT_EQ(info.resolutionWidth, 512);
    PressKey('Z', wxMOD_CONTROL);
    EXPECT_EQ(BoxText(widthBox), "2");
    EXPECT_EQ(BoxText(heightBox), "2");
    PressKey('Z', wxMOD_CONTROL);
    EXPECT_FALSE(front());
    EXPECT_FALSE(Preview(SideFront).IsOk() && Preview(SideFront).GetWidth() > 1);
    // Undoing everything brings back the unmarked title, so the puzzle counts as unchanged again
    // and not as changed ten times.
    EXPECT_EQ(editor_->GetTitle(), "Untitled - Kradin Editor");
    EXPECT_FALSE(editor_->GetMenuBar()->IsEnabled(menuUndo));

    // Five redos for the five changes; afterwards the last values stand and Redo has nothing left
    // to offer.
    for (int step = 0; step < 5; ++step) {
        PressKey('Y', wxMOD_CONTROL);
    }
    EXPECT_EQ(front()->width, 9);
    EXPECT_EQ(info.width, 3);
    EXPECT_EQ(info.name, "Cat");
    EXPECT_EQ(info.resolutionHeight, 256);
    EXPECT_EQ(editor_->GetTitle(), "*Untitled - Kradin Editor");
    EXPECT_FALSE(editor_->GetMenuBar()->IsEnabled(menuRedo));
}

// The Place Picture dialog open on top.
CPlacePictureDlg& PlaceDialog(wxDialog& dialog) {
    // A cast to a reference throws std::bad_cast if another kind of dialog is on top, so a step
    // cannot go on with the wrong one.
    return dynamic_cast<CPlacePictureDlg&>(dialog);
}

TEST_F(AuthorToolsOn, PlacePictureTurnsMirrorsAndMovesItsFrameByTheKeys) {
    StartEditor();
    // Red, green and blue thirds across a wide picture, on a square side.
    AssignPictures(ThreeColumns(300, 100));
    Click(firstSideButton);
    WithDialog({ClickControl(placeMirror), ClickControl(placeInside), ClickControl(wxID_OK)},
               [this] { PressKey('P', wxMOD_CONTROL); });
    SaveAs(images_ / "mirrored.kdp");
    // The whole picture between bars above and below it, blue now on the left.
    Picture front = StoredPicture(images_ / "mirrored.kdp", SideFront);
    // A 300 x 100 picture fitted inside 512 x 512 becomes 512 wide and about 171 high, from row
    // 171 to row 341. Row 20 is therefore in the black bar, and row 256 in the picture.
    EXPECT_EQ(PixelAt(front, 256, 20), (std::array<int, 3>{0, 0, 0}));
    EXPECT_EQ(PixelAt(front, 50, 256), (std::array<int, 3>{0, 0, 255}));
    EXPECT_EQ(PixelAt(front, 460, 256), (std::array<int, 3>{255, 0, 0}));

    // A quarter turn clockwise of what the author sees: its left column, blue, goes on top.
    Click(firstSideButton);
    // The turn builds on the mirrored placement confirmed before. The picture is now 100 x 300, so
    // the bars move to the left and right: column 20 is black, while column 256 runs from blue at
    // the top to red at the bottom.
    WithDialog({ClickControl(placeTurnRight), ClickControl(wxID_OK)},
               [this] { PressKey('P', wxMOD_CONTROL); });
    SaveAs(images_ / "turned.kdp");
    front = StoredPicture(images_ / "turned.kdp", SideFront);
    EXPECT_EQ(PixelAt(front, 256, 20), (std::array<int, 3>{0, 0, 255}));
    EXPECT_EQ(PixelAt(front, 256, 490), (std::array<int, 3>{255, 0, 0}));
    EXPECT_EQ(PixelAt(front, 20, 256), (std::array<int, 3>{0, 0, 0}));

    // The keys move and resize the frame; Cancel keeps the placement there was.
    const auto key = [](int code) {
        // The simulated key goes to whichever window has the focus, so the canvas is given it
        // first.
        return [code](wxDialog& dialog) {
            dialog.FindWindow(placeCanvas)->SetFocus();
            wxUIActionSimulator().Char(code);
            return true;
        };
    };
    const auto frameIs = [](PlacementFrame expected) {
        // Compares by value and yields false while the frame differs, which puts a check of the
        // outcome between one key and the next.
        return [expected](wxDialog& dialog) { return PlaceDialog(dialog).Frame() == expected; };
    };
    Click(firstSideButton);
    // Copied before the dialog opens, so the comparison after Cancel is with the old placement and
    // not with the document's current one.
    const PicturePlacement kept = *editor_->document().placements[SideFront];
    // Turned, the picture is 100 x 300, so a square Fill frame is 100 on a side and starts (300 -
    // 100) / 2 = 100 down. The down key adds 2 to that. The plus key grows both sides from 100 to
    // 105 and moves the corner back by 2, which keeps the centre in place to within half a pixel;
    // the frame may reach past the picture's edge, as the -2 shows.
    WithDialog(
        {
            ClickControl(placeFill),
            frameIs({0, 100, 100, 100}),
            key(WXK_DOWN),
            frameIs({0, 102, 100, 100}),
            key('+'),
            frameIs({-2, 100, 105, 105}),
            Inspect([](wxDialog& dialog) {
                // Moving the frame by hand turns the Fill chosen at the start into a frame of its
                // own.
                EXPECT_EQ(PlaceDialog(dialog).placement().fit, PlacementFit::Frame);
            }),
            ClickControl(wxID_CANCEL),
        },
        [this] { PressKey('P', wxMOD_CONTROL); });
    EXPECT_EQ(editor_->document().placements[SideFront], kept);
}

// Red the column over 8, green the row over 2: every pixel of a 2048 x 512 panorama its own.
Picture Panorama() {
    Picture picture = SolidPicture(2048, 512, 0, 0, 0);
    for (int y = 0; y < 512; ++y) {
        for (int x = 0; x < 2048; ++x) {
            std::uint8_t* pixel = &picture.pixels[(static_cast<std::size_t>(y) * 2048 + x) * 4];
            pixel[0] = static_cast<std::uint8_t>(x / 8);
            pixel[1] = static_cast<std::uint8_t>(y / 2);
            // Blue goes through 0, 30 and so on to 180 and starts over every seven columns, so
            // neighbours differ even where x / 8 is the same and a shift by one column shows. No
            // channel passes 255: 2047 / 8 and 511 / 2 both give 255.
            pixel[2] = static_cast<std::uint8_t>(x % 7 * 30);
        }
    }
    return picture;
}

// Cuts out a strip of full height, row by row, in the same layout as the pixels of a picture that
// wide, so the two can be compared directly. x + width must not pass the picture's width.
std::vector<std::uint8_t> Columns(const Picture& picture, int x, int width) {
    std::vector<std::uint8_t> pixels;
    for (int row = 0; row < picture.height; ++row) {
        const auto* start =
            &picture.pixels[(static_cast<std::size_t>(row) * picture.width + x) * 4];
        pixels.insert(pixels.end(), start, start + static_cast<std::size_t>(width) * 4);
    }
    return pixels;
}

TEST_F(AuthorToolsOn, PanoramaSplitOverFourSidesGivesThemSideBySideWithoutASeam) {
    const Picture panorama = Panorama();
    StartEditor();
    // A width of 5 does not suit square quarters, so following the shape has a visible change to
    // make.
    SetDimensions(5, 4);
    AssignPictures(SolidPicture(8, 8, 9, 9, 9));
    const auto top = editor_->document().pictures[SideTop];
    // The split asks for its file before its own dialog opens, so the answer is queued ahead of
    // the menu pick.
    answers_.push_back(WritePngFile(images_ / "harbour.png", panorama));
    const auto checked = [](wxWindow& box) { return static_cast<wxCheckBox&>(box).GetValue(); };
    WithDialog(
        {
            Inspect([](wxDialog& dialog) {
                // Looked at before anything is clicked: the panorama split has to be the choice
                // the dialog opens with.
                EXPECT_TRUE(
                    static_cast<wxRadioButton&>(*dialog.FindWindow(splitPanorama)).GetValue());
            }),
            ClickControl(splitFollowShape),
            WaitForControl(splitFollowShape, checked),
            ClickControl(wxID_OK),
        },
        [this] { PickMenu(menuSplitPicture); });
    ASSERT_TRUE(messages_.empty()) << messages_[0].text;
    // Each quarter is square: the box becomes as wide and deep as it is high.
    EXPECT_EQ(BoxText(widthBox), "4");
    EXPECT_EQ(BoxText(depthBox), "4");
    // Top takes no part in a split over four sides and must keep its picture pixel for pixel.
    EXPECT_EQ(editor_->document().pictures[SideTop]->pixels, top->pixels);

    SaveAs(images_ / "harbour.kdp");
    // The order in which the quarters go round the box, left to right: column 2, for instance,
    // starts at 2 * 512 = 1024 and belongs to Back.
    const PuzzleSide round[] = {SideFront, SideRight, SideBack, SideLeft};
    for (int column = 0; column < 4; ++column) {
        const Picture side = StoredPicture(images_ / "harbour.kdp", round[column]);
        ASSERT_EQ(side.width, 512);
        // Each quarter is 512 x 512, the size stored, so nothing is scaled and a seam or an offset
        // of one pixel would break the equality.
        EXPECT_EQ(side.pixels, Columns(panorama, column * 512, 512)) << SideName(round[column]);
    }
    // One step undoes the whole split.
    PressKey('Z', wxMOD_CONTROL);
    EXPECT_EQ(BoxText(widthBox), "5");
    // The 40 wide picture from AssignPictures is back together with the old width, so sizes and
    // pictures were undone as one.
    EXPECT_EQ(editor_->document().pictures[SideRight]->width, 40);
}

TEST_F(AuthorTools, OffTheEditorAsksNothingKeepsItsTitleAndHasNoAuthorCommands) {
    StartEditor();
    ScratchFolder images;
    AssignPicture(SideTop, WritePngFile(images / "top.png", SolidPicture(8, 8, 200, 0, 0)));
    EXPECT_EQ(editor_->GetTitle(), "Kradin Editor");
    // The items must be absent from the menus, not merely greyed out.
    for (const int id : {menuUndo, menuRedo, menuPlacePicture, menuSplitPicture}) {
        EXPECT_EQ(editor_->GetMenuBar()->FindItem(id), nullptr) << id;
    }
    // With the tools off Ctrl+Z must leave the picture alone, and Ctrl+N below clears it at once,
    // with no dialog step prepared to answer a question.
    PressKey('Z', wxMOD_CONTROL);
    EXPECT_TRUE(editor_->document().pictures[SideTop]);
    PressKey('N', wxMOD_CONTROL);
    EXPECT_FALSE(editor_->document().pictures[SideTop]);
}

} // namespace
} // namespace kradin::test
