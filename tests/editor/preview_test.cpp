#include "editor/editor_ids.h"
#include "editor/recent_files.h"

#include "tests/editor/window_harness.h"
#include "tests/support/puzzle_fixtures.h"
#include "tests/support/scratch_folder.h"

#include <wx/dialog.h>
#include <wx/radiobut.h>
#include <wx/uiaction.h>

namespace kradin::test {
namespace {

using EditorPreview = EditorWindowTest;

// What the screen shows at a point of the preview's canvas, given from its centre.
std::optional<ScreenColour> PreviewColour(wxPoint fromCentre) {
    wxWindow* canvas = wxWindow::FindWindowById(previewCanvas);
    if (canvas == nullptr) {
        return std::nullopt;
    }
    const wxRect shown = canvas->GetScreenRect();
    const wxPoint at = shown.GetPosition() + shown.GetSize() / 2 + fromCentre;
    return ScreenPixel(at.x, at.y);
}

constexpr ScreenColour black{0, 0, 0};
constexpr ScreenColour red{255, 0, 0};
constexpr ScreenColour blue{0, 0, 255};
// A little off the centre, on the Front side's top right cube whatever the box's size: the
// centre itself may lie in a gap between cubes.
const wxPoint onFront(6, -6);
// High above the centre: on Front while the box is as high as it is wide.
const wxPoint highOnFront(20, -80);

TEST_F(EditorPreview, ShowsTheFrontPictureAtOnceAndFollowsPicturesAndDimensions) {
    ScratchFolder folder;
    const auto redFile = WritePngFile(folder / "red.png", SolidPicture(64, 64, 255, 0, 0));
    const auto blueFile = WritePngFile(folder / "blue.png", SolidPicture(64, 64, 0, 0, 255));
    StartEditor();
    PickMenu(menuPreview);
    ASSERT_TRUE(WaitUntil([] {
        wxWindow* canvas = wxWindow::FindWindowById(previewCanvas);
        return canvas != nullptr && canvas->IsShownOnScreen();
    }));
    EXPECT_TRUE(WaitUntil([] { return Near(PreviewColour(onFront), black); }))
        << "a side without a picture is black: " << PreviewColour(onFront).value_or(ScreenColour{});

    AssignPicture(SideFront, redFile.string());
    EXPECT_TRUE(WaitUntil([] { return Near(PreviewColour(onFront), red); }))
        << PreviewColour(onFront).value_or(ScreenColour{});
    AssignPicture(SideFront, blueFile.string());
    EXPECT_TRUE(WaitUntil([] { return Near(PreviewColour(onFront), blue); }))
        << PreviewColour(onFront).value_or(ScreenColour{});
    EXPECT_TRUE(Near(PreviewColour(highOnFront), blue));

    // 16 wide and 2 high, the box is a flat bar: high above its middle the background shows.
    WithDialog(
        {
            ClickControl(lastWidthButton),
            WaitForControl(
                lastWidthButton,
                [](wxWindow& button) { return static_cast<wxRadioButton&>(button).GetValue(); }),
            ClickControl(wxID_OK),
        },
        [this] { PickMenu(menuSetDimensions); });
    EXPECT_TRUE(WaitUntil([] { return !Near(PreviewColour(highOnFront), blue); }))
        << PreviewColour(highOnFront).value_or(ScreenColour{});
    EXPECT_TRUE(Near(PreviewColour(onFront), blue));

    // New takes every picture away.
    PickMenu(menuFileNew);
    EXPECT_TRUE(WaitUntil([] { return Near(PreviewColour(onFront), black); }))
        << PreviewColour(onFront).value_or(ScreenColour{});
}

TEST_F(EditorPreview, FollowsAPictureBeingPlacedAndGoesBackOnCancel) {
    std::filesystem::create_directories(settings_ / "kradin");
    RecentFiles settings;
    settings.SetAuthorTools(true);
    ASSERT_TRUE(settings.Write(settings_ / "kradin"));
    // Red, green and blue thirds across: stretched over Front, the middle shows green.
    ScratchFolder folder;
    Picture thirds = SolidPicture(900, 300, 255, 0, 0);
    for (std::size_t at = 0; at < thirds.pixels.size(); at += 4) {
        const std::size_t third = (at / 4) % 900 / 300;
        thirds.pixels[at] = third == 0 ? 255 : 0;
        thirds.pixels[at + 1] = third == 1 ? 255 : 0;
        thirds.pixels[at + 2] = third == 2 ? 255 : 0;
    }
    StartEditor();
    AssignPicture(SideFront, WritePngFile(folder / "thirds.png", thirds).string());
    PickMenu(menuPreview);
    constexpr ScreenColour green{0, 255, 0};
    EXPECT_TRUE(WaitUntil([] { return Near(PreviewColour(onFront), green); }))
        << PreviewColour(onFront).value_or(ScreenColour{});

    // The frame filled, then moved right over the blue third: the preview shows it while the
    // dialog is still open.
    const auto shows = [](ScreenColour colour) {
        return [colour](wxDialog&) { return Near(PreviewColour(onFront), colour); };
    };
    WithDialog(
        {
            ClickControl(placeFill),
            [](wxDialog& dialog) {
                dialog.FindWindow(placeCanvas)->SetFocus();
                for (int press = 0; press < 4; ++press) {
                    wxUIActionSimulator().Char(WXK_RIGHT, wxMOD_SHIFT);
                }
                return true;
            },
            shows(blue),
            ClickControl(wxID_CANCEL),
        },
        [this] { PickMenu(menuPlacePicture); });
    EXPECT_TRUE(WaitUntil([] { return Near(PreviewColour(onFront), green); }))
        << PreviewColour(onFront).value_or(ScreenColour{});
}

} // namespace
} // namespace kradin::test
