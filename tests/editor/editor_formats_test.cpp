/*
 * Checks which picture formats the editor lists and reads with the author tools off and on, and
 * what it stores once it has read them. Files are made on the spot from plain colours, given to
 * the sides through the file dialog or the clipboard, and saved as one puzzle. Reading that puzzle
 * back shows that each side holds a PNG record of the right colour, whatever format it came in.
 */
#include "editor/editor_ids.h"
#include "formats/puzzle_file.h"

#include "tests/editor/window_harness.h"
#include "tests/image/modern_fixtures.h"
#include "tests/support/puzzle_fixtures.h"
#include "tests/support/scratch_folder.h"

#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/menu.h>

#include <array>
#include <cstdlib>
#include <string>

namespace kradin::test {
namespace {

// wxWidgets reads such a string as pairs of shown text and pattern, parted by bars. The tests
// compare the whole string, so the order of the extensions counts too.
constexpr const char* classicFilter =
    "Image Files (*.bmp;*.gif;*.jpg;*.png)|*.bmp;*.gif;*.jpg;*.png|All Files (*.*)|*.*";
constexpr const char* modernFilter =
    "Image Files (*.bmp;*.gif;*.jpg;*.jpeg;*.png;*.webp;*.tif;*.tiff;*.heic;*.heif;*.avif)|"
    "*.bmp;*.gif;*.jpg;*.jpeg;*.png;*.webp;*.tif;*.tiff;*.heic;*.heif;*.avif|All Files (*.*)|*.*";

// One file of each modern format, each a plain colour of its own.
struct ModernFile {
    PuzzleSide side;
    // The extension decides which encoder WriteModernFile uses.
    const char* name;
    std::array<int, 3> colour;
};
// The colours differ by 160 in at least one channel, far beyond what Near lets pass, so a picture
// on the wrong side is noticed.
constexpr std::array<ModernFile, 4> modernFiles{{
    {SideFront, "web.webp", {200, 40, 40}},
    {SideRight, "scan.tif", {40, 200, 40}},
    {SideBack, "phone.heic", {40, 40, 200}},
    {SideLeft, "web.avif", {200, 200, 40}},
}};

std::filesystem::path WriteModernFile(const ScratchFolder& folder, const ModernFile& file) {
    const Picture picture = SolidPicture(48, 32, static_cast<std::uint8_t>(file.colour[0]),
                                         static_cast<std::uint8_t>(file.colour[1]),
                                         static_cast<std::uint8_t>(file.colour[2]));
    const std::string name = file.name;
    // Goes by the ending of the name; a name with none of the three endings tested is written as
    // AV1.
    const Bytes bytes = name.ends_with(".webp")   ? MakeWebp(picture, true)
                        : name.ends_with(".tif")  ? MakeTiff(picture, {})
                        : name.ends_with(".heic") ? MakeHeif(picture, HeifCodec::Hevc)
                                                  : MakeHeif(picture, HeifCodec::Av1);
    WriteBytes(folder.path() / name, bytes);
    return folder.path() / name;
}

// Allows 12 either way per channel, as lossy formats do not give colours back exactly: for 200,
// anything from 188 to 212 passes. The fourth byte is not looked at.
bool Near(const std::uint8_t* pixel, const std::array<int, 3>& colour) {
    for (std::size_t channel = 0; channel < 3; ++channel) {
        if (std::abs(pixel[channel] - colour[channel]) > 12) {
            return false;
        }
    }
    return true;
}

using EditorFormats = EditorWindowTest;

// The author tools stay off here, so a WebP file has to be refused with exactly one message and
// leave the side empty.
TEST_F(EditorFormats, ClassicEditorListsAndReadsOnlyTheClassicFormats) {
    ScratchFolder folder;
    const auto webp = WriteModernFile(folder, modernFiles[0]);
    StartEditor();
    AssignPicture(SideFront, webp);
    EXPECT_EQ(fileDialogs_.back().wildcard, classicFilter);
    EXPECT_EQ(messages_, (std::vector<ShownMessage>{
                             {"Error loading image file!\nNot a BMP, GIF, JPEG or PNG image.",
                              MessageIcon::Error}}));
    EXPECT_FALSE(editor_->document().pictures[SideFront].has_value());
}

TEST_F(EditorFormats, ModernFormatsAreListedReadAndSavedAsPngRecords) {
    ScratchFolder folder;
    StartEditor();
    // Settings > Author Tools, as the desktop's menu picks it: the check, then the command.
    editor_->GetMenuBar()->Check(menuAuthorTools, true);
    wxCommandEvent pick(wxEVT_MENU, menuAuthorTools);
    pick.SetEventObject(editor_);
    editor_->GetEventHandler()->ProcessEvent(pick);
    for (const ModernFile& file : modernFiles) {
        SCOPED_TRACE(file.name);
        AssignPicture(file.side, WriteModernFile(folder, file));
        EXPECT_EQ(fileDialogs_.back().wildcard, modernFilter);
        ASSERT_TRUE(messages_.empty()) << messages_[0].text;
        const auto& picture = editor_->document().pictures[file.side];
        ASSERT_TRUE(picture.has_value());
        EXPECT_EQ(picture->width, 48);
        EXPECT_TRUE(Near(picture->pixels.data(), file.colour));
    }

    // A WebP copied from a browser, which offers it in its own format.
    const Picture copied = SolidPicture(20, 10, 250, 120, 0);
    const Bytes webp = MakeWebp(copied, true);
    auto* data = new wxCustomDataObject(wxDataFormat(wxString("image/webp")));
    // SetData copies the bytes into the data object, and the clipboard becomes the owner of that
    // object when it accepts it, so nothing is deleted here.
    data->SetData(webp.size(), webp.data());
    ASSERT_TRUE(wxTheClipboard->Open());
    ASSERT_TRUE(wxTheClipboard->SetData(data));
    wxTheClipboard->Close();
    // Counted before the click, so that the wait sees the dialog this click opens and not an
    // earlier one. The click is there to make Top the side the paste goes to.
    const std::size_t asked = fileDialogs_.size();
    Click(firstSideButton + static_cast<int>(SideTop));
    ASSERT_TRUE(WaitUntil([&] { return fileDialogs_.size() > asked; }));
    PressKey('V', wxMOD_CONTROL);
    ASSERT_TRUE(messages_.empty()) << messages_[0].text;
    ASSERT_TRUE(editor_->document().pictures[SideTop].has_value());
    EXPECT_EQ(editor_->document().pictures[SideTop]->pixels, copied.pixels);
    // The last side without a picture gets one, so all six are filled before the save.
    AssignPicture(SideBottom, WriteModernFile(folder, modernFiles[0]));

    // The puzzle stores PNG records, whatever the pictures came as.
    answers_.push_back(folder.path() / "modern.kdp");
    PressKey('S', wxMOD_CONTROL);
    ASSERT_TRUE(messages_.empty()) << messages_[0].text;
    const PuzzleReadResult read = ReadPuzzleForEditor(folder.path() / "modern.kdp");
    ASSERT_TRUE(read) << read.message();
    for (const ModernFile& file : modernFiles) {
        SCOPED_TRACE(file.name);
        const auto& record = read->sidePictures[static_cast<std::size_t>(file.side)];
        // Makes sure there are eight bytes before the next line copies them; they are the
        // signature every PNG file starts with.
        ASSERT_GE(record.size(), 8u);
        EXPECT_EQ(Bytes(record.begin(), record.begin() + 8),
                  (Bytes{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'}));
        const PictureResult stored = DecodePicture(record);
        ASSERT_TRUE(stored) << stored.message();
        // Half way through the buffer is the start of the middle row, well away from the first
        // pixel checked earlier.
        EXPECT_TRUE(Near(stored->pixels.data() + stored->pixels.size() / 2, file.colour));
    }
}

} // namespace
} // namespace kradin::test
