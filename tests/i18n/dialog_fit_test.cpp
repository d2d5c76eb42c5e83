// The editor's and the tool's windows opened in every language of the build: each label, check
// box and radio button is at least as large as wx says it needs, and each button holds its text,
// so that no translation is cut off.
#include "editor/about_dlg.h"
#include "editor/editor_dlg.h"
#include "editor/place_picture_dlg.h"
#include "editor/save_changes_dlg.h"
#include "editor/set_dimensions_dlg.h"
#include "editor/set_info_dlg.h"
#include "editor/split_picture_dlg.h"
#include "platform/wx/translated.h"
#include "tests/i18n/catalogue_text.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/wx_start.h"
#include "tool/config_tool_dialog.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/control.h>
#include <wx/radiobut.h>
#include <wx/stattext.h>
#include <wx/utils.h>

#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace kradin {
namespace {

bool WxStarted() {
    return test::StartWxOnce("dialog_fit_tests");
}

void Settle() {
    for (int round = 0; round < 10; ++round) {
        wxTheApp->ProcessPendingEvents();
        wxYield();
        wxMilliSleep(10);
    }
}

// A GTK push button asks for the theme's padding on top of its text, padding the fixed templates
// never gave it, in English too; what a person reads is the text, so a button is measured by its
// label (without the mnemonic's "&") and a little air around it.
const wxSize buttonTextMargin(8, 4);

// What `control` needs so that its text shows whole, or nothing for a control without text.
std::optional<wxSize> NeededSize(const wxWindow& control) {
    if (dynamic_cast<const wxButton*>(&control) != nullptr) {
        return control.GetTextExtent(wxControl::RemoveMnemonics(control.GetLabel())) +
               buttonTextMargin;
    }
    if (dynamic_cast<const wxStaticText*>(&control) != nullptr ||
        dynamic_cast<const wxCheckBox*>(&control) != nullptr ||
        dynamic_cast<const wxRadioButton*>(&control) != nullptr) {
        return control.GetBestSize();
    }
    return std::nullopt;
}

// Every shown control of `window` and its children whose text needs more room than it has, as
// "label: needs W x H, has W x H".
void CollectClipped(const wxWindow& window, std::vector<std::string>& clipped) {
    for (const wxWindow* child : window.GetChildren()) {
        if (!child->IsShown()) {
            continue;
        }
        const std::optional<wxSize> needed = NeededSize(*child);
        const wxSize size = child->GetSize();
        if (needed && (needed->x > size.x || needed->y > size.y)) {
            clipped.push_back(child->GetLabel().utf8_string() + ": needs " +
                              std::to_string(needed->x) + " x " + std::to_string(needed->y) +
                              ", has " + std::to_string(size.x) + " x " + std::to_string(size.y));
        }
        CollectClipped(*child, clipped);
    }
}

std::vector<std::string> ClippedControls(wxWindow& window) {
    window.Show();
    Settle();
    std::vector<std::string> clipped;
    CollectClipped(window, clipped);
    return clipped;
}

const test::ScratchFolder& ConfigFolder() {
    static const test::ScratchFolder folder;
    return folder;
}

Picture SmallPicture() {
    Picture picture;
    picture.width = 4;
    picture.height = 2;
    picture.pixels.assign(4 * 2 * 3, 0x80);
    return picture;
}

struct Window {
    const char* name;
    std::function<wxWindow*()> open;
};

// Every dialog of the editor and the tool, and the editor's own window, whose net of sides is a
// fixed layout too.
const std::vector<Window>& Windows() {
    static const Picture picture = SmallPicture();
    static const std::vector<Window> windows = {
        {"the editor's window",
         [] {
             auto* editor = new CEditorDlg;
             editor->InitDialog();
             return editor;
         }},
        {"Set Dimensions", [] { return new CSetDimensionsDlg(nullptr); }},
        {"Puzzle Info", [] { return new CSetInfoDlg(nullptr); }},
        {"Split Picture", [] { return new CSplitPictureDlg(nullptr, "panorama.png"); }},
        {"Place Picture",
         [] {
             return new CPlacePictureDlg(nullptr, "Front", picture, PixelSize{2, 2},
                                         PicturePlacement{}, [](const PicturePlacement&) {});
         }},
        {"Save Changes", [] { return new CSaveChangesDlg(nullptr, "Castle"); }},
        {"About", [] { return new CAboutDlg(nullptr); }},
        {"the settings tool",
         [] { return new CConfigToolDlg(nullptr, ConfigFolder().path() / "config.ini"); }},
    };
    return windows;
}

class DialogFitTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!WxStarted()) {
            GTEST_SKIP() << "no X display: run the tests through scripts/test.sh";
        }
        setenv("XDG_CONFIG_HOME", ConfigFolder().path().c_str(), 1);
    }
};

TEST_F(DialogFitTest, EveryTextFitsItsControlInEveryLanguage) {
    std::vector<std::string> languages = {""};
    for (const std::string& language : test::Languages()) {
        languages.push_back(language);
    }
    for (const std::string& language : languages) {
        StartWxTranslation(language);
        ASSERT_EQ(TranslationLanguage(), language);
        for (const Window& entry : Windows()) {
            SCOPED_TRACE(std::string(entry.name) + " in " +
                         (language.empty() ? std::string("English") : language));
            wxWindow* window = entry.open();
            EXPECT_EQ(ClippedControls(*window), std::vector<std::string>{});
            window->Destroy();
            Settle();
        }
    }
}

// The check finds a label cut off: the tool's fixed layout does not grow a check box whose text
// became longer.
TEST_F(DialogFitTest, ALabelLongerThanItsControlIsFound) {
    StartWxTranslation("");
    auto* dialog = new CConfigToolDlg(nullptr, ConfigFolder().path() / "config.ini");
    wxCheckBox* box = nullptr;
    std::function<void(wxWindow&)> find = [&](wxWindow& window) {
        for (wxWindow* child : window.GetChildren()) {
            if (box == nullptr) {
                box = dynamic_cast<wxCheckBox*>(child);
                find(*child);
            }
        }
    };
    find(*dialog);
    ASSERT_NE(box, nullptr);
    const wxString label = "A label far longer than any the template leaves room for in its row";
    box->SetLabel(label);
    const std::vector<std::string> clipped = ClippedControls(*dialog);
    dialog->Destroy();
    Settle();
    ASSERT_EQ(clipped.size(), 1u);
    EXPECT_EQ(clipped[0].rfind(label.utf8_string() + ": needs ", 0), 0u) << clipped[0];
}

} // namespace
} // namespace kradin
