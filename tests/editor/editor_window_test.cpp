/*
 * Drives a live editor window with keys, menu picks, button clicks and dialog steps, then checks
 * what it shows, what it reports and what it writes to disk. A test makes its input files in a
 * scratch folder, queues the paths that coming file dialogs will return in answers_, acts through
 * the fixture's helpers, and reads the results from fileDialogs_, messages_, the document and the
 * previews. Those two records grow for the whole of a test, so an expected count depends on the
 * steps before it. Saved puzzles are checked either as raw header bytes or by reading and decoding
 * them again with the small helpers at the top.
 */
#include "editor/editor_ids.h"
#include "formats/puzzle_file.h"
#include "platform/icon/app_icon.h"

#include "tests/editor/window_harness.h"
#include "tests/image/fixtures.h"
#include "tests/support/bytes.h"
#include "tests/support/fake_viewers.h"
#include "tests/support/puzzle_fixtures.h"
#include "tests/support/scratch_folder.h"

#include <wx/checkbox.h>
#include <wx/dialog.h>
#include <wx/filedlg.h>
#include <wx/iconbndl.h>
#include <wx/menu.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>
#include <wx/timer.h>
#include <wx/utils.h>

#include <memory>

namespace kradin::test {
namespace {

constexpr const char* newerVersionText =
    "Error: Puzzle file was created with a newer version of the editor and cannot be edited!";
constexpr const char* noImageText = "Error: At least one side does not have an image assigned!";

using EditorWindow = EditorWindowTest;

// The picture stored for a side in a saved puzzle file.
Picture StoredPicture(const std::filesystem::path& path, PuzzleSide side) {
    // Goes through the editor's own reader, so a file that the editor could not open again fails
    // here. The helper returns a value, which rules out the ASSERT macros, as they leave a
    // function with a plain return.
    PuzzleReadResult read = ReadPuzzleForEditor(path);
    EXPECT_TRUE(read.ok()) << read.message();
    PictureResult decoded = DecodePicture(read->sidePictures[static_cast<std::size_t>(side)]);
    // A picture that cannot be decoded is recorded as a failure and comes back as an empty
    // Picture, so callers that go on to look at pixels check the size first or rely on a file they
    // know to be whole.
    EXPECT_TRUE(decoded) << decoded.message();
    return decoded ? *decoded : Picture{};
}

// Pixels lie row after row, four bytes each, with no padding; the fourth byte, alpha, is left out
// of the result. With a width of 512, the pixel at (100, 256) starts at byte (256 * 512 + 100) * 4
// = 524688. Nothing checks x and y, so they must lie inside the picture.
std::array<int, 3> PixelAt(const Picture& picture, int x, int y) {
    const std::uint8_t* pixel =
        &picture.pixels[(static_cast<std::size_t>(y) * picture.width + x) * 4];
    return {pixel[0], pixel[1], pixel[2]};
}

// Gives the same red, green, blue triple as PixelAt, so both kinds of picture compare against the
// same literals. The whole bitmap is converted on each call, and it must be a valid one.
std::array<int, 3> PreviewPixel(const wxBitmap& preview, int x, int y) {
    const wxImage image = preview.ConvertToImage();
    return {image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y)};
}

// Pictures for all six sides, Front 1000 x 500: its left half red, its right half blue.
std::array<std::filesystem::path, SideCount> SideImageFiles(const ScratchFolder& folder) {
    Picture front = SolidPicture(1000, 500, 255, 0, 0);
    for (int y = 0; y < 500; ++y) {
        for (int x = 500; x < 1000; ++x) {
            std::uint8_t* pixel = &front.pixels[(static_cast<std::size_t>(y) * 1000 + x) * 4];
            // Red goes from 255 to 0 and blue from 0 to 255; green is 0 in both halves and alpha
            // stays as it was.
            pixel[0] = 0;
            pixel[2] = 255;
        }
    }
    // The index of a file is the number of its side, which lets the tests loop over sides and
    // files together.
    std::array<std::filesystem::path, SideCount> files;
    files[0] = WritePngFile(folder / "front.png", front);
    for (int side = 1; side < SideCount; ++side) {
        const auto name = std::string(SideName(static_cast<PuzzleSide>(side))) + ".png";
        // The red value tells the sides apart: side * 40 gives 40 for side 1 and 200 for side 5,
        // which still fits a byte. The refused-picture test relies on 40 for Right and 160 for
        // Top.
        files[static_cast<std::size_t>(side)] = WritePngFile(
            folder / name, SolidPicture(300, 300, static_cast<std::uint8_t>(side * 40), 160, 60));
    }
    return files;
}

TEST_F(EditorWindow, StartsOnANewPuzzleAndAsksWhereToSaveIt) {
    StartEditor();
    for (const int box : {widthBox, heightBox, depthBox}) {
        EXPECT_EQ(BoxText(box), "2");
    }
    for (int side = 0; side < SideCount; ++side) {
        EXPECT_FALSE(Preview(static_cast<PuzzleSide>(side)).IsOk()) << side;
    }

    PressKey(WXK_ESCAPE);
    // The pointer is tested first because it turns null once the window is destroyed; the end of
    // this test waits for just that.
    EXPECT_TRUE(editor_ && editor_->IsShown()) << "Esc closed the editor";

    PressKey('S', wxMOD_CONTROL);
    ASSERT_EQ(fileDialogs_.size(), 1u) << "Ctrl+S on a new puzzle asks for a name, once";
    // No answer was queued, so the dialog yields no file name. That must count as a cancel: no
    // message, and the document stays unnamed.
    EXPECT_EQ(fileDialogs_[0].kind, FileDialogKind::Save);
    EXPECT_EQ(fileDialogs_[0].wildcard, "Kradin Puzzle Files (*.kdp)|*.kdp|All Files (*.*)|*.*");
    EXPECT_TRUE(messages_.empty());
    EXPECT_TRUE(editor_->document().fileName.empty());

    // The close box ends the editor at once, unsaved work or not.
    editor_->Close();
    // A top-level wxWidgets window is not deleted inside Close but later, from the event loop, so
    // the test has to wait for the pointer to clear.
    EXPECT_TRUE(WaitUntil([this] { return !editor_; }));
}

// The game, the editor and the tool show one icon.
TEST_F(EditorWindow, ShowsTheProgramsIcon) {
    StartEditor();
    const wxIconBundle icons = editor_->GetIcons();
    for (const int size : appIconSizes) {
        SCOPED_TRACE(size);
        // Without a fallback the bundle gives only an icon of exactly this size. Otherwise a
        // missing size could be covered up by another one.
        const wxIcon icon = icons.GetIcon(wxSize(size, size), wxIconBundle::FALLBACK_NONE);
        ASSERT_TRUE(icon.IsOk());
        const wxImage shown = wxBitmap(icon).ConvertToImage();
        ASSERT_TRUE(shown.HasAlpha());
        const Picture expected = AppIcon(size);
        ASSERT_EQ(shown.GetWidth(), expected.width);
        ASSERT_EQ(shown.GetHeight(), expected.height);
        // Differences are counted and judged once per size, so a wrong icon gives one failure
        // rather than one for each pixel.
        int differing = 0;
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) {
                const std::uint8_t* pixel =
                    &expected.pixels[(static_cast<std::size_t>(y) * size + x) * 4];
                // Alpha must match everywhere, but colour counts only where the pixel is not fully
                // transparent: hidden colour cannot be seen and need not survive the conversion to
                // an icon.
                differing += shown.GetAlpha(x, y) != pixel[3] ||
                             (pixel[3] != 0 &&
                              (shown.GetRed(x, y) != pixel[0] || shown.GetGreen(x, y) != pixel[1] ||
                               shown.GetBlue(x, y) != pixel[2]));
            }
        }
        EXPECT_EQ(differing, 0);
    }
}

TEST_F(EditorWindow, MenusAndShortcutsAreThoseOfTheEditor) {
    StartEditor();
    wxMenuBar* bar = editor_->GetMenuBar();
    // The editor's own menus, in their order, with "About" last; the menus beyond them follow.
    ASSERT_EQ(bar->GetMenuCount(), 6u);
    EXPECT_EQ(bar->GetMenuLabel(0), "&File");
    EXPECT_EQ(bar->GetMenuLabel(1), "&Settings");
    EXPECT_EQ(bar->GetMenuLabel(2), "&About");
    EXPECT_EQ(bar->GetMenuLabel(3), "&Edit");
    EXPECT_EQ(bar->GetMenuLabel(4), "&View");
    EXPECT_EQ(bar->GetMenuLabel(5), "&Help");
    const std::pair<int, const char*> items[] = {
        {menuFileNew, "&New\tCtrl+N"},
        {menuFileOpen, "&Open\tCtrl+O"},
        {menuFileSave, "&Save\tCtrl+S"},
        {menuFileSaveAs, "Save &As\tCtrl+A"},
        {menuExit, "Exit\tAlt+F4"},
        {menuSetDimensions, "Set &Dimensions\tCtrl+D"},
        {menuSetInformation, "Set &Information\tCtrl+I"},
    };
    // Items are looked up by command id, so the check does not depend on their place in a menu.
    // The part of a label after the tab is the shortcut the menu displays.
    for (const auto& [id, label] : items) {
        wxMenuItem* item = bar->FindItem(id);
        ASSERT_NE(item, nullptr) << label;
        EXPECT_EQ(item->GetItemLabel(), label);
    }

    // Each shortcut runs its command exactly once, although the menu shows the same keys.
    PressKey('O', wxMOD_CONTROL);
    PressKey('A', wxMOD_CONTROL);
    // Two key presses must give exactly two dialogs. If both the menu and another handler acted on
    // the same key, there would be more.
    ASSERT_EQ(fileDialogs_.size(), 2u);
    EXPECT_EQ(fileDialogs_[0].kind, FileDialogKind::Open);
    EXPECT_EQ(fileDialogs_[1].kind, FileDialogKind::Save);

    // Counted because the expectations inside the lambda prove nothing if it never runs; one run
    // from F1 and one from the menu make 2.
    int aboutShown = 0;
    const auto about = [&](wxDialog& dialog) {
        EXPECT_EQ(dialog.GetTitle(), "About Kradin Editor");
        ++aboutShown;
    };
    // The action that opens the dialog comes last, as a lambda, because the steps have to be in
    // place by the time the dialog is up.
    WithDialog({Inspect(about), ClickControl(wxID_OK)}, [this] { PressKey(WXK_F1); });
    WithDialog({Inspect(about), ClickControl(wxID_OK)}, [this] { PickMenu(menuAbout); });
    EXPECT_EQ(aboutShown, 2);
}

TEST_F(EditorWindow, HelpUserGuideOpensTheGuideAndF1DoesSoOnceAuthorToolsAreOn) {
    StartEditor();
    wxMenuBar* bar = editor_->GetMenuBar();
    {
        // Each set of viewers lives in its own block, so it is gone before the next block puts
        // another in its place.
        const FakeViewers viewers({"yelp"});
        PickMenu(menuGuide);
        // The record holds the program name followed by its argument. It is waited for, since the
        // viewer may not have run yet when the menu command returns.
        EXPECT_EQ(viewers.WaitForRecord(), (std::vector<std::string>{"yelp", "help:kradin"}));
    }
    // Off, F1 stays About, as the editor's menus show.
    EXPECT_EQ(bar->FindItem(menuGuide)->GetItemLabel(), "User &Guide");
    // Check only sets the mark and sends no command event, so the command has to follow for the
    // editor to act on the new state.
    editor_->GetMenuBar()->Check(menuAuthorTools, true);
    PickMenu(menuAuthorTools);
    ASSERT_TRUE(editor_->authorTools());
    // The shortcut text joins the label only now, so the menu shows F1 at the guide while the key
    // really leads there.
    EXPECT_EQ(bar->FindItem(menuGuide)->GetItemLabel(), "User &Guide\tF1");
    {
        const FakeViewers viewers({"yelp"});
        PressKey(WXK_F1);
        EXPECT_EQ(viewers.WaitForRecord(), (std::vector<std::string>{"yelp", "help:kradin"}));
        EXPECT_TRUE(messages_.empty()) << "F1 is no longer About";
    }
    {
        const FakeViewers none({});
        PickMenu(menuGuide);
        // With no viewer to start, the command must report one error rather than fail silently.
        // The size is asserted first because the next line indexes the list.
        ASSERT_EQ(messages_.size(), 1u);
        EXPECT_EQ(messages_[0].icon, MessageIcon::Error);
    }
    // Leaves author tools off, as the test found them.
    editor_->GetMenuBar()->Check(menuAuthorTools, false);
    PickMenu(menuAuthorTools);
}

TEST_F(EditorWindow, NewPuzzleIsSavedWithTheStartValuesAndFittedPictures) {
    ScratchFolder folder;
    const auto images = SideImageFiles(folder);
    StartEditor();
    for (int side = 0; side < SideCount; ++side) {
        AssignPicture(static_cast<PuzzleSide>(side), images[static_cast<std::size_t>(side)]);
    }
    // The text after << is evaluated only when the assertion fails, so messages_[0] is not touched
    // while the list is empty. The same pattern is used in later tests.
    ASSERT_TRUE(messages_.empty()) << messages_[0].text;
    // Picking a picture goes through the recorded file dialogs too, so entry 0 is the first
    // picture dialog and not a puzzle dialog.
    EXPECT_EQ(fileDialogs_[0].wildcard,
              "Image Files (*.bmp;*.gif;*.jpg;*.png)|*.bmp;*.gif;*.jpg;*.png|All Files (*.*)|*.*");

    // The wide picture is squeezed whole into the square preview.
    const wxBitmap preview = Preview(SideFront);
    ASSERT_TRUE(preview.IsOk());
    EXPECT_EQ(preview.GetSize(), wxSize(144, 144));
    // The colour border at x = 500 of 1000 lands at 500 * 144 / 1000 = 72 in the preview. Columns
    // 5 and 138 are far enough from it and from the edges not to catch blended pixels, and both
    // colours being there shows that nothing was cropped.
    EXPECT_EQ(PreviewPixel(preview, 5, 72), (std::array<int, 3>{255, 0, 0}));
    EXPECT_EQ(PreviewPixel(preview, 138, 72), (std::array<int, 3>{0, 0, 255}));

    // Save on a new puzzle is Save As; a name without a dot gets ".kdp".
    answers_.push_back(folder / "cube");
    PressKey('S', wxMOD_CONTROL);
    const auto saved = folder / "cube.kdp";
    ASSERT_TRUE(std::filesystem::exists(saved));
    // Comparing the whole list also proves that this is the only message so far.
    EXPECT_EQ(messages_, (std::vector<ShownMessage>{{"No extension", MessageIcon::None}}));
    EXPECT_EQ(editor_->document().fileName, saved);

    const Bytes bytes = ReadBytes(saved);
    // Must hold before the fixed offsets below are read, or a short file would be read past its
    // end.
    ASSERT_GE(bytes.size(), puzzleHeaderSize);
    // The file starts with the version number. The byte at offset 4 is the Compatible flag, which
    // a saved puzzle holds as 0.
    EXPECT_EQ(Int32At(bytes, 0), 2);
    EXPECT_EQ(Bytes(bytes.begin() + 4, bytes.begin() + 12), (Bytes{0, 1, 0, 0, 1, 1, 1, 1}));
    // The name starts at byte 12 and is read up to its zero byte, so a missing terminator would
    // show as extra characters.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&bytes[12])), "UserPuzzle");
    // The cube counts stand here in the order width, height, depth, four bytes each.
    for (const std::size_t offset : {128u, 132u, 136u}) {
        EXPECT_EQ(Int32At(bytes, offset), 2);
    }
    // The three resolutions follow in the same order; 512 is the start value of each.
    for (const std::size_t offset : {140u, 144u, 148u}) {
        EXPECT_EQ(Int32At(bytes, offset), 512);
    }
    // The 1000 x 500 picture is stored at the puzzle's resolution, not at its own size. Its colour
    // border moves to 512 / 2 = 256, so columns 100 and 400 lie well inside the red and the blue
    // half.
    const Picture front = StoredPicture(saved, SideFront);
    ASSERT_EQ(front.width, 512);
    ASSERT_EQ(front.height, 512);
    EXPECT_EQ(PixelAt(front, 100, 256), (std::array<int, 3>{255, 0, 0}));
    EXPECT_EQ(PixelAt(front, 400, 256), (std::array<int, 3>{0, 0, 255}));

    // A second Save writes back to the same file without asking.
    const std::size_t asked = fileDialogs_.size();
    // With the file gone, finding it again afterwards proves that Save wrote it, which an
    // unchanged file could not show.
    std::filesystem::remove(saved);
    PressKey('S', wxMOD_CONTROL);
    EXPECT_EQ(fileDialogs_.size(), asked);
    EXPECT_TRUE(std::filesystem::exists(saved));

    // Save As takes any name with a dot as it is.
    answers_.push_back(folder / "cube.txt");
    PressKey('A', wxMOD_CONTROL);
    EXPECT_TRUE(std::filesystem::exists(folder / "cube.txt"));
    // Still the one message from the first save: a name that has a dot brings no remark about its
    // extension.
    EXPECT_EQ(messages_.size(), 1u);

    // New forgets the file and the pictures, so Save asks again, then finds no pictures.
    PressKey('N', wxMOD_CONTROL);
    EXPECT_FALSE(Preview(SideFront).IsOk());
    EXPECT_EQ(BoxText(widthBox), "2");
    // The answer gets Save past its dialog, so the missing pictures are what stops it. The last
    // check makes sure that no partial file is left behind.
    answers_.push_back(folder / "again.kdp");
    PressKey('S', wxMOD_CONTROL);
    EXPECT_EQ(fileDialogs_.back().kind, FileDialogKind::Save);
    EXPECT_EQ(messages_.back(), (ShownMessage{noImageText, MessageIcon::Error}));
    EXPECT_FALSE(std::filesystem::exists(folder / "again.kdp"));
}

TEST_F(EditorWindow, NewLeavesEverySideButtonBlankOnTheScreen) {
    ScratchFolder folder;
    const auto images = SideImageFiles(folder);
    StartEditor();
    // Left of the centre: inside the red half of the Front picture, away from any focus frame.
    const wxPoint spot(-30, 0);
    // Reads the same spot on all six buttons from the screen itself, so it catches a button whose
    // preview is cleared but which was never repainted.
    const auto faces = [&] {
        std::array<std::optional<ScreenColour>, SideCount> colours;
        for (int side = 0; side < SideCount; ++side) {
            colours[side] = FaceColour(static_cast<PuzzleSide>(side), spot);
        }
        return colours;
    };
    // The blank colours are measured before any picture is set, because the desktop theme decides
    // how an empty button looks and no fixed colour would hold.
    const auto blank = faces();
    ASSERT_TRUE(blank[SideFront]) << "the screen cannot be read";

    for (int side = 0; side < SideCount; ++side) {
        AssignPicture(static_cast<PuzzleSide>(side), images[static_cast<std::size_t>(side)]);
    }
    // A button under the pointer may be drawn highlighted, which would change the colour read from
    // it.
    ParkPointer();
    EXPECT_TRUE(WaitUntil([&] {
        const auto shown = faces();
        for (int side = 0; side < SideCount; ++side) {
            // One side that still looks blank keeps the wait going, so it ends only when all six
            // have changed.
            if (shown[side] == blank[side]) {
                return false;
            }
        }
        return true;
    })) << "the buttons never showed their pictures";
    // The preview is 144 wide with its centre at 72, so 30 to the left is column 42, inside the
    // red half.
    EXPECT_EQ(FaceColour(SideFront, spot), (ScreenColour{255, 0, 0}));

    PressKey('N', wxMOD_CONTROL);
    // The result is left unused on purpose: after a timeout the loop below still runs and names
    // each side that kept its picture.
    WaitUntil([&] { return faces() == blank; });
    const auto shown = faces();
    for (int side = 0; side < SideCount; ++side) {
        EXPECT_EQ(shown[side], blank[side]) << SideName(static_cast<PuzzleSide>(side));
        EXPECT_FALSE(Preview(static_cast<PuzzleSide>(side)).IsOk()) << side;
    }
}

// A picture that is refused is reported with why, and costs the author nothing: the side keeps
// its picture and its preview, and the puzzle still saves.
TEST_F(EditorWindow, RefusedPictureIsReportedWithWhyAndTheSideKeepsItsPicture) {
    ScratchFolder folder;
    const auto images = SideImageFiles(folder);
    // The name passes the picture filter, so only the content can give the file away.
    WriteBytes(folder / "notes.png", Bytes{'j', 'u', 's', 't', ' ', 't', 'e', 'x', 't'});
    // A photograph cut off part way through its pixels.
    Bytes rgb;
    for (int i = 0; i < 64 * 64 * 3; ++i) {
        // Varied bytes keep the JPEG from shrinking to almost nothing, so the cut falls among its
        // pixel data. The values repeat only after 251 steps; i = 7, for example, gives 259 % 251
        // = 8.
        rgb.push_back(static_cast<std::uint8_t>(i * 37 % 251));
    }
    const Bytes photo = StbJpeg(64, 64, rgb);
    // The first three quarters keep the headers, so the decoder starts normally and then runs out
    // of data: of 4000 bytes, 3000 would remain.
    WriteBytes(folder / "cut.jpg", Bytes(photo.begin(), photo.begin() + static_cast<std::ptrdiff_t>(
                                                                            photo.size() * 3 / 4)));
    StartEditor();
    for (int side = 0; side < SideCount; ++side) {
        AssignPicture(static_cast<PuzzleSide>(side), images[static_cast<std::size_t>(side)]);
    }
    // Taken after the good pictures are assigned and before the refusals, so it is the caption
    // that belongs to the picture to be kept.
    const wxString rightCaption =
        editor_->FindWindow(firstSideButton + static_cast<int>(SideRight))->GetLabel();
    AssignPicture(SideRight, folder / "notes.png");
    AssignPicture(SideTop, folder / "cut.jpg");
    EXPECT_EQ(
        messages_,
        (std::vector<ShownMessage>{
            {"Error loading image file!\nNot a BMP, GIF, JPEG or PNG image.", MessageIcon::Error},
            {"Error loading image file!\nCannot decode image: image data ends early.",
             MessageIcon::Error}}));
    // Right keeps the picture chosen before (red 40), its preview (kept at 5 bits: 41) and caption.
    ASSERT_TRUE(editor_->document().pictures[SideRight].has_value());
    // The document holds the picture with its exact colours; only the preview and the saved file
    // are reduced to 5 bits.
    EXPECT_EQ(PixelAt(*editor_->document().pictures[SideRight], 0, 0)[0], 40);
    ASSERT_TRUE(Preview(SideRight).IsOk());
    // 40 becomes 40 >> 3 = 5 in 5 bits, and widening that again gives (5 << 3) | (5 >> 2) = 41.
    EXPECT_EQ(PreviewPixel(Preview(SideRight), 70, 70)[0], 41);
    EXPECT_EQ(editor_->FindWindow(firstSideButton + static_cast<int>(SideRight))->GetLabel(),
              rightCaption);
    ASSERT_TRUE(editor_->document().pictures[SideTop].has_value());
    EXPECT_EQ(PixelAt(*editor_->document().pictures[SideTop], 0, 0)[0], 160);

    answers_.push_back(folder / "cube.kdp");
    PressKey('S', wxMOD_CONTROL);
    // The count stays at the two refusals, so the save itself had nothing to report.
    EXPECT_EQ(messages_.size(), 2u) << messages_.back().text;
    // The saved picture has gone through the same 5-bit reduction as the preview, hence 41 and not
    // the 40 in the document.
    EXPECT_EQ(PixelAt(StoredPicture(folder / "cube.kdp", SideRight), 0, 0)[0], 41);
}

// A portrait photograph from a phone, stored on its side, is taken upright, as every viewer
// shows it.
TEST_F(EditorWindow, PhotographIsTakenUprightAsItsExifSays) {
    ScratchFolder folder;
    WriteBytes(folder / "portrait.jpg", TurnedPhotograph());
    StartEditor();
    AssignPicture(SideFront, folder / "portrait.jpg");
    ASSERT_TRUE(messages_.empty()) << messages_[0].text;
    const auto& front = editor_->document().pictures[SideFront];
    ASSERT_TRUE(front.has_value());
    // Higher than wide means that the turn was applied on loading, so the document, the preview
    // and later saves share one upright picture.
    EXPECT_EQ(front->width, 256);
    EXPECT_EQ(front->height, 512);
    // JPEG is lossy, so the colour is tested against wide limits and not for an exact value.
    const auto isBlue = [](const std::array<int, 3>& rgb) {
        return rgb[0] < 60 && rgb[1] < 60 && rgb[2] > 200;
    };
    EXPECT_TRUE(isBlue(PixelAt(*front, 0, 0)));
    // The preview is checked on its own, as it is a separate, scaled copy.
    EXPECT_TRUE(isBlue(PreviewPixel(Preview(SideFront), 10, 10)));
}

// A large picture is decoded and fitted off the window's thread: meanwhile the busy cursor is on
// and the window repaints what needs it.
TEST_F(EditorWindow, LargePictureLoadsWhileTheWindowRepaintsUnderTheBusyCursor) {
    ScratchFolder folder;
    // Twelve million pixels keep the load busy long enough for several timer ticks to fall within
    // it.
    const auto large = WritePngFile(folder / "large.png", SolidPicture(4000, 3000, 10, 200, 30));
    StartEditor();
    wxWindow* net = editor_->FindWindow(firstSideButton)->GetParent();
    // The handler stays bound to the window, which can outlive this function and still repaint.
    // Sharing ownership of the counter keeps it valid until then.
    auto paintedWhileBusy = std::make_shared<int>(0);
    net->Bind(wxEVT_PAINT, [paintedWhileBusy](wxPaintEvent& event) {
        *paintedWhileBusy += wxIsBusy() ? 1 : 0;
        // Passes the event on, so the window's own painting still happens.
        event.Skip();
    });
    // The net is damaged every few milliseconds, as when another window passes over it.
    wxTimer damage;
    // Refresh only marks the window as damaged. The paint event arrives when the event loop runs,
    // so a load that blocked the loop would leave the counter at 0.
    damage.Bind(wxEVT_TIMER, [net](wxTimerEvent&) { net->Refresh(); });
    damage.Start(5);
    AssignPicture(SideFront, large);
    damage.Stop();

    EXPECT_GT(*paintedWhileBusy, 0) << "the window was not repainted under the busy cursor";
    // AssignPicture comes back once the load is over, so the busy cursor must be off again by now.
    EXPECT_FALSE(wxIsBusy());
    ASSERT_TRUE(messages_.empty()) << messages_[0].text;
    ASSERT_TRUE(editor_->document().pictures[0]);
    // The document keeps the picture at its full size; fitting it to the preview does not shrink
    // it.
    EXPECT_EQ(editor_->document().pictures[0]->width, 4000);
    EXPECT_TRUE(Preview(SideFront).IsOk());
}

// The close box pressed while a picture loads: the window stays until the picture is in, then
// closes without a question.
TEST_F(EditorWindow, CloseDuringALoadWaitsForTheLoadToEnd) {
    ScratchFolder folder;
    const auto large = WritePngFile(folder / "large.png", SolidPicture(4000, 3000, 10, 200, 30));
    StartEditor();
    bool asked = false;
    int ticksShownAfterwards = 0;
    int ticksHiddenAfterwards = 0;
    wxTimer closeBox;
    closeBox.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        // Ticks before and after the load are ignored, so the close box is pressed, and the window
        // watched, only while a picture is loading.
        if (!wxIsBusy()) {
            return;
        }
        // The first tick during the load presses the close box; each later one notes whether the
        // window is still there.
        if (!asked) {
            asked = true;
            editor_->Close();
            return;
        }
        // The pointer is tested before use, so a window destroyed too early counts as hidden
        // instead of crashing the test.
        ++(editor_ && editor_->IsShown() ? ticksShownAfterwards : ticksHiddenAfterwards);
    });
    bool closedWithThePicture = false;
    // Runs at each close event and overwrites the value, so what remains describes the last one,
    // the close that really ends the window. Skip hands the event on to the editor, which decides
    // whether to close.
    editor_->Bind(wxEVT_CLOSE_WINDOW, [&](wxCloseEvent& event) {
        closedWithThePicture = editor_->document().pictures[0].has_value();
        event.Skip();
    });
    closeBox.Start(5);
    AssignPicture(SideFront, large);
    closeBox.Stop();

    // A load that ended before the first busy tick would make the checks below say nothing, so
    // this case fails with its own text.
    ASSERT_TRUE(asked) << "the load was over before the close box could be pressed";
    EXPECT_GT(ticksShownAfterwards, 0);
    EXPECT_EQ(ticksHiddenAfterwards, 0);
    // Close is not called again: the request made during the load has to be remembered and carried
    // out afterwards.
    EXPECT_TRUE(WaitUntil([this] { return !editor_; }));
    EXPECT_TRUE(closedWithThePicture);
}

// A puzzle whose stored picture cannot be decoded opens all the same, and the author is told
// which side came without its picture: its preview is black, the others show theirs.
TEST_F(EditorWindow, PuzzleOpensNamingTheSideWhosePictureCannotBeRead) {
    ScratchFolder folder;
    const auto pictures = SidePictures(64, 64);
    std::array<Bytes, SideCount> records;
    for (int side = 0; side < SideCount; ++side) {
        records[static_cast<std::size_t>(side)] = PngOf(pictures[static_cast<std::size_t>(side)]);
    }
    // Half of the PNG keeps its start, so it is still recognised as a picture and fails only while
    // its pixels are being decoded.
    records[SideBack].resize(records[SideBack].size() / 2);
    PuzzleInfo stored = NewPuzzleInfo();
    // Differs from the start value of 2, so the width box shows that the puzzle was really taken
    // over.
    stored.width = 3;
    const Outcome<> written = WritePuzzleFile(folder / "damaged.kdp", stored, records);
    ASSERT_TRUE(written) << written.message();

    StartEditor();
    answers_.push_back(folder / "damaged.kdp");
    PressKey('O', wxMOD_CONTROL);
    EXPECT_EQ(messages_,
              (std::vector<ShownMessage>{{"Error: Cannot read the picture of the Back side!\n"
                                          "Back: cannot decode image: image data ends early",
                                          MessageIcon::Error}}));
    EXPECT_EQ(BoxText(widthBox), "3");
    EXPECT_EQ(editor_->document().fileName, folder / "damaged.kdp");
    // The document has no picture for Back, yet its preview is a valid black bitmap. That differs
    // from a side on a new puzzle, which has no preview at all.
    EXPECT_FALSE(editor_->document().pictures[SideBack].has_value());
    ASSERT_TRUE(Preview(SideBack).IsOk());
    EXPECT_EQ(PreviewPixel(Preview(SideBack), 70, 70), (std::array<int, 3>{0, 0, 0}));
    for (const PuzzleSide side : {SideFront, SideRight, SideLeft, SideTop, SideBottom}) {
        EXPECT_TRUE(editor_->document().pictures[side].has_value()) << SideName(side);
        EXPECT_NE(PreviewPixel(Preview(side), 70, 70), (std::array<int, 3>{0, 0, 0}))
            << SideName(side);
    }
}

TEST_F(EditorWindow, NewerVersionIsRefusedAndChangesNothing) {
    ScratchFolder folder;
    PuzzleInfo compatible = NewPuzzleInfo();
    // Both files claim version 3. Only the Compatible flag separates the one that opens from the
    // one that is refused.
    compatible.versionNumber = 3;
    compatible.compatible = true;
    // Three different values, so boxes filled in the wrong order would be noticed.
    compatible.width = 4;
    compatible.height = 5;
    compatible.depth = 6;
    WriteFlatPuzzle(folder / "compatible.kdp", compatible, SidePictures(64, 64));
    PuzzleInfo newer = NewPuzzleInfo();
    newer.versionNumber = 3;
    newer.name = "Newer";
    WriteFlatPuzzle(folder / "newer.kdp", newer, SidePictures(64, 64));

    StartEditor();
    answers_.push_back(folder / "compatible.kdp");
    PressKey('O', wxMOD_CONTROL);
    ASSERT_TRUE(messages_.empty()) << messages_[0].text;
    EXPECT_EQ(BoxText(widthBox), "4");
    EXPECT_EQ(BoxText(heightBox), "5");
    EXPECT_EQ(BoxText(depthBox), "6");

    answers_.push_back(folder / "newer.kdp");
    PressKey('O', wxMOD_CONTROL);
    EXPECT_EQ(messages_, (std::vector<ShownMessage>{{newerVersionText, MessageIcon::Error}}));
    EXPECT_EQ(BoxText(widthBox), "4");
    // The refused file carries the name "Newer" and other dimensions, so any part of it that
    // slipped into the document would show here or in the width box.
    EXPECT_EQ(editor_->document().info.name, "UserPuzzle");
    EXPECT_EQ(editor_->document().fileName, folder / "compatible.kdp");
    for (int side = 0; side < SideCount; ++side) {
        EXPECT_TRUE(editor_->document().pictures[static_cast<std::size_t>(side)]) << side;
        EXPECT_TRUE(Preview(static_cast<PuzzleSide>(side)).IsOk()) << "preview " << side;
    }

    // The work is whole: Save writes it back to its file, as version 2, not "Compatible".
    PressKey('S', wxMOD_CONTROL);
    // Still only the refusal, so Save raised no message and, with its file name kept, had no
    // reason to ask.
    EXPECT_EQ(messages_.size(), 1u);
    const Bytes bytes = ReadBytes(folder / "compatible.kdp");
    // The file was opened as version 3 with the flag set, so both values must have been rewritten
    // and not copied through. Offset 128 holds the width.
    EXPECT_EQ(Int32At(bytes, 0), 2);
    EXPECT_EQ(bytes[4], 0);
    EXPECT_EQ(Int32At(bytes, 128), 4);
}

TEST_F(EditorWindow, ResolutionOutsideTheAuthorsRangeIsClampedAtOpenSoTheSaveSucceeds) {
    ScratchFolder folder;
    PuzzleInfo stored = NewPuzzleInfo();
    // Only the width is out of range; the height keeps its start value, so the test also shows
    // that a good value is left alone.
    stored.resolutionWidth = 20000;
    const auto path = folder / "wide.kdp";
    WriteFlatPuzzle(path, stored, SidePictures(64, 64));

    StartEditor(path.string());
    PressKey('S', wxMOD_CONTROL);
    EXPECT_TRUE(messages_.empty()) << messages_[0].text;
    const Bytes bytes = ReadBytes(path);
    // Offset 140 holds the resolution width: 20000 is held to the upper limit, 1024.
    EXPECT_EQ(Int32At(bytes, 140), 1024);
    const Picture front = StoredPicture(path, SideFront);
    // The 64 x 64 pictures are fitted to the corrected resolution, so the header and the stored
    // pictures agree.
    EXPECT_EQ(front.width, 1024);
    EXPECT_EQ(front.height, 512);
}

TEST_F(EditorWindow, LegacyStorageIsOpenedAndSavedInTheFlatForm) {
    ScratchFolder folder;
    PuzzleInfo stored = NewPuzzleInfo();
    stored.name = "Old Box";
    // The counts and the resolutions below all differ among themselves, so swapped axes cannot
    // pass unseen.
    stored.width = 4;
    stored.height = 3;
    stored.depth = 2;
    stored.resolutionWidth = 256;
    stored.resolutionHeight = 128;
    stored.resolutionDepth = 192;
    const auto path = folder / "old.kdp";
    WriteCompoundFile(path, LegacyStreams(stored, SidePictures(300, 200)));

    StartEditor();
    answers_.push_back(path);
    PressKey('O', wxMOD_CONTROL);
    ASSERT_TRUE(messages_.empty()) << messages_[0].text;
    EXPECT_EQ(BoxText(widthBox), "4");
    EXPECT_EQ(BoxText(heightBox), "3");
    EXPECT_EQ(BoxText(depthBox), "2");
    // Opening keeps the stored picture at its own 300 x 200; it is fitted to the puzzle's
    // resolution only at the save.
    EXPECT_EQ(editor_->document().pictures[0]->width, 300);
    EXPECT_TRUE(Preview(SideBottom).IsOk());

    PressKey('S', wxMOD_CONTROL);
    ASSERT_TRUE(messages_.empty()) << messages_[0].text;
    // Read with the game's reader this time, so the converted file is shown to work for playing as
    // well as for editing.
    PuzzleReadResult read = ReadPuzzleForGame(path);
    ASSERT_TRUE(read.ok()) << read.message();
    EXPECT_EQ(InfoFromHeader(read->header).name, "Old Box");
    const Picture right = StoredPicture(path, SideRight);
    // A Right picture spans depth by height, here 192 x 128, while the Top picture below spans
    // width by depth, 256 x 192.
    EXPECT_EQ(right.width, 192);
    EXPECT_EQ(right.height, 128);
    const Picture top = StoredPicture(path, SideTop);
    EXPECT_EQ(top.width, 256);
    EXPECT_EQ(top.height, 192);
}

TEST_F(EditorWindow, OpensThePuzzleNamedOnTheCommandLine) {
    ScratchFolder folder;
    PuzzleInfo stored = NewPuzzleInfo();
    stored.width = 7;
    const auto path = folder / "named.kdp";
    WriteFlatPuzzle(path, stored, SidePictures(512, 512));

    StartEditor(path.string());
    EXPECT_TRUE(messages_.empty());
    EXPECT_EQ(BoxText(widthBox), "7");
    EXPECT_TRUE(Preview(SideFront).IsOk());
    // As the file is removed first, its return shows that Save wrote to the path given at the
    // start, and the empty dialog list shows that it did not ask.
    std::filesystem::remove(path);
    PressKey('S', wxMOD_CONTROL);
    EXPECT_TRUE(fileDialogs_.empty());
    EXPECT_TRUE(std::filesystem::exists(path));
}

TEST_F(EditorWindow, StartsOnANewPuzzleWhenTheNamedFileCannotBeRead) {
    ScratchFolder folder;
    StartEditor((folder / "missing.kdp").string());
    EXPECT_EQ(messages_,
              (std::vector<ShownMessage>{{"Error: Cannot open puzzle file!", MessageIcon::Error}}));
    EXPECT_EQ(BoxText(widthBox), "2");
    EXPECT_EQ(editor_->document().info.name, "UserPuzzle");
    // The missing path is not kept as the document's file, so the puzzle is a new one in every
    // respect and not one tied to a name that failed.
    EXPECT_TRUE(editor_->document().fileName.empty());
}

TEST_F(EditorWindow, SetDimensionsTakesThePickedButtonsOnlyOnOK) {
    StartEditor();
    // The cast is unchecked, so this may be given radio buttons only.
    const auto checked = [](wxWindow& button) {
        return static_cast<wxRadioButton&>(button).GetValue();
    };
    WithDialog(
        {
            Inspect([&](wxDialog& dialog) {
                // The first button of each row stands for 2, the smallest count. A button's id is
                // its row's offset plus its count, so widthButtonOffset + 5 is the button for 5.
                for (const int two : {firstWidthButton, firstHeightButton, firstDepthButton}) {
                    EXPECT_TRUE(checked(*dialog.FindWindow(two))) << two;
                }
            }),
            ClickControl(widthButtonOffset + 5),
            WaitForControl(widthButtonOffset + 5, checked),
            ClickControl(heightButtonOffset + 7),
            WaitForControl(heightButtonOffset + 7, checked),
            ClickControl(wxID_OK),
        },
        [this] { PressKey('D', wxMOD_CONTROL); });
    // Width and height follow the picked buttons; depth was not touched and keeps its 2.
    EXPECT_EQ(BoxText(widthBox), "5");
    EXPECT_EQ(BoxText(heightBox), "7");
    EXPECT_EQ(BoxText(depthBox), "2");

    WithDialog(
        {
            Inspect([&](wxDialog& dialog) {
                EXPECT_TRUE(checked(*dialog.FindWindow(widthButtonOffset + 5)));
            }),
            ClickControl(widthButtonOffset + 9),
            WaitForControl(widthButtonOffset + 9, checked),
            ClickControl(wxID_CANCEL),
        },
        [this] { PickMenu(menuSetDimensions); });
    // 9 was checked when Cancel was pressed, so neither the box nor the document may have moved
    // from 5.
    EXPECT_EQ(BoxText(widthBox), "5");
    EXPECT_EQ(editor_->document().info.width, 5);

    // A width from a file outside 2..16 checks no button, and stays unless one is picked.
    ScratchFolder folder;
    PuzzleInfo stored = NewPuzzleInfo();
    // Unlike a resolution, a count out of range is not clamped when the file is opened.
    stored.width = 20;
    WriteFlatPuzzle(folder / "wide.kdp", stored, SidePictures(8, 8));
    answers_.push_back(folder / "wide.kdp");
    PressKey('O', wxMOD_CONTROL);
    ASSERT_EQ(BoxText(widthBox), "20");
    WithDialog(
        {
            Inspect([&](wxDialog& dialog) {
                for (int id = firstWidthButton; id <= lastWidthButton; ++id) {
                    EXPECT_FALSE(checked(*dialog.FindWindow(id))) << id;
                }
            }),
            ClickControl(heightButtonOffset + 3),
            WaitForControl(heightButtonOffset + 3, checked),
            ClickControl(wxID_OK),
        },
        [this] { PickMenu(menuSetDimensions); });
    // OK with no width button checked must leave 20 in place while it still takes the picked
    // height.
    EXPECT_EQ(BoxText(widthBox), "20");
    EXPECT_EQ(BoxText(heightBox), "3");
}

TEST_F(EditorWindow, SetInformationClampsEveryResolutionAndLimitsTheTexts) {
    StartEditor();
    const auto textIs = [](const std::string& text) {
        // The text is captured by value, because the returned check runs later, when the argument
        // may be gone.
        return [text](wxWindow& box) { return static_cast<wxTextCtrl&>(box).GetValue() == text; };
    };
    // The texts typed into the three boxes, and the values the document must hold after OK.
    struct Case {
        std::string width, height, depth;
        int heldWidth, heldHeight, heldDepth;
    };
    // The limits are 128 and 1024. Across the cases each box gets a value below the range and one
    // above it, such as 50 held at 128 and 2000 at 1024; 700 and 333 pass unchanged, and so does
    // 1024, the limit itself.
    const Case cases[] = {{"2000", "50", "700", 1024, 128, 700},
                          {"100", "1024", "3000", 128, 1024, 1024},
                          {"333", "4000", "20", 333, 1024, 128}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width + " " + c.height + " " + c.depth);
        // Each text is awaited before the next step, since typed keys arrive through the event
        // loop and OK could otherwise come before them.
        WithDialog(
            {
                TypeInto(resolutionWidthBox, c.width),
                WaitForControl(resolutionWidthBox, textIs(c.width)),
                TypeInto(resolutionHeightBox, c.height),
                WaitForControl(resolutionHeightBox, textIs(c.height)),
                TypeInto(resolutionDepthBox, c.depth),
                WaitForControl(resolutionDepthBox, textIs(c.depth)),
                ClickControl(wxID_OK),
            },
            [this] { PressKey('I', wxMOD_CONTROL); });
        const PuzzleInfo& info = editor_->document().info;
        EXPECT_EQ(info.resolutionWidth, c.heldWidth);
        EXPECT_EQ(info.resolutionHeight, c.heldHeight);
        EXPECT_EQ(info.resolutionDepth, c.heldDepth);
    }

    // The name box refuses a seventeenth character; Cancel keeps everything as it was; the
    // version flags are shown, never changed.
    const std::string typed = "abcdefghijklmnopqrstu";
    WithDialog(
        {
            Inspect([](wxDialog& dialog) {
                auto& compatible = static_cast<wxCheckBox&>(*dialog.FindWindow(firstFlagBox));
                EXPECT_TRUE(compatible.GetValue());
                EXPECT_FALSE(compatible.IsEnabled());
            }),
            TypeInto(nameBox, typed),
            WaitForControl(nameBox, textIs(typed.substr(0, 16))),
            TypeInto(resolutionWidthBox, "256"),
            WaitForControl(resolutionWidthBox, textIs("256")),
            ClickControl(wxID_CANCEL),
        },
        [this] { PickMenu(menuSetInformation); });
    EXPECT_EQ(editor_->document().info.name, "UserPuzzle");
    // 333 is what the last case above left behind; the 256 typed before Cancel must be gone.
    EXPECT_EQ(editor_->document().info.resolutionWidth, 333);

    // A resolution box left empty is refused with the usual prompt and keeps its old value.
    WithDialog(
        {
            TypeInto(nameBox, typed),
            WaitForControl(nameBox, textIs(typed.substr(0, 16))),
            TypeInto(resolutionWidthBox, ""),
            WaitForControl(resolutionWidthBox, textIs("")),
            ClickControl(wxID_OK),
        },
        [this] { PickMenu(menuSetInformation); });
    // This is the first message of the test: neither the clamping nor the cut name is reported.
    EXPECT_EQ(messages_,
              (std::vector<ShownMessage>{{"Please enter an integer.", MessageIcon::Warning}}));
    EXPECT_EQ(editor_->document().info.resolutionWidth, 333);
    // The empty box costs only its own value. The name typed in the same dialog is still taken,
    // cut to its first 16 characters, "abcdefghijklmnop".
    EXPECT_EQ(editor_->document().info.name, typed.substr(0, 16));
    EXPECT_TRUE(editor_->document().info.compatible);
}

// Puzzle texts are stored in the Western code page: a character it has no byte for is refused,
// named, and the dialog stays open for the text to be mended; what it can store is kept.
TEST_F(EditorWindow, SetInformationRefusesACharacterThePuzzleCannotStore) {
    StartEditor();
    const auto textIs = [](const wxString& text) {
        return [text](wxWindow& box) { return static_cast<wxTextCtrl&>(box).GetValue() == text; };
    };
    // U+8336 has no place in Windows-1252, while the accented e and the euro sign in the other
    // text do, so only the name may be refused.
    const wxString tea = wxString::FromUTF8("Tea \u8336");
    const wxString cafe = wxString::FromUTF8("Caf\u00e9 \u20ac5");
    // Starts as false, so the check further down also fails if the inspecting step never runs.
    bool stayedOpen = false;
    WithDialog(
        {
            PasteInto(nameBox, tea),
            WaitForControl(nameBox, textIs(tea)),
            PasteInto(descriptionBox, cafe),
            WaitForControl(descriptionBox, textIs(cafe)),
            ClickControl(wxID_OK),
            Inspect([&](wxDialog& dialog) {
                stayedOpen = dialog.IsShown();
                // The focus must be in the box with the refused text, ready for it to be
                // corrected.
                EXPECT_EQ(wxWindow::FindFocus(), dialog.FindWindow(nameBox));
            }),
            TypeInto(nameBox, "Tea"),
            WaitForControl(nameBox, textIs("Tea")),
            ClickControl(wxID_OK),
        },
        [this] { PressKey('I', wxMOD_CONTROL); });
    EXPECT_TRUE(stayedOpen);
    // One message in all: the description is accepted, and the second OK goes through without a
    // word.
    EXPECT_EQ(messages_, (std::vector<ShownMessage>{
                             {"Error: In the puzzle name, the character \"\u8336\" (U+8336) is not "
                              "one of the Western code page (Windows-1252) that puzzle texts are "
                              "stored in!",
                              MessageIcon::Error}}));
    EXPECT_EQ(editor_->document().info.name, "Tea");
    // The document holds code page bytes: E9 for the accented e, 80 for the euro sign. The literal
    // is split because a hex escape takes in every hex digit after it, so the 5 would otherwise
    // become part of the escape.
    EXPECT_EQ(editor_->document().info.description, "Caf\xE9 \x80"
                                                    "5");
}

// The desktop's own file dialog, shown for real: it offers the puzzle filters, and a cancel
// changes nothing.
TEST_F(EditorWindow, OpenShowsTheDesktopFileDialogWithThePuzzleFilters) {
    StartEditor();
    // From here the editor's file dialogs appear on screen instead of being answered from the
    // queue, so this test works on the dialog itself.
    UseDesktopFileDialogs();
    wxString wildcard;
    WithDialog(
        {
            Inspect([&](wxDialog& dialog) {
                auto* files = dynamic_cast<wxFileDialog*>(&dialog);
                // A failed ASSERT leaves only this lambda, not the test. The wildcard then stays
                // empty, and the comparison after the dialog fails as well.
                ASSERT_NE(files, nullptr) << "the dialog shown is not a file dialog";
                wildcard = files->GetWildcard();
                // Index 0 is the first filter, so the dialog starts out listing puzzle files and
                // not all files.
                EXPECT_EQ(files->GetFilterIndex(), 0);
            }),
            EndWith(wxID_CANCEL),
        },
        [this] { PressKey('O', wxMOD_CONTROL); });
    EXPECT_EQ(wildcard, "Kradin Puzzle Files (*.kdp)|*.kdp|All Files (*.*)|*.*");
    EXPECT_TRUE(messages_.empty());
    EXPECT_EQ(BoxText(widthBox), "2");
}

} // namespace
} // namespace kradin::test
