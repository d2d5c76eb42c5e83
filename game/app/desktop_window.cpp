#include "game/app/desktop_window.h"

#include "formats/western_text.h"
#include "game/play/play_session.h"
#include "game/render/display.h"
#include "game/render/interface.h"
#include "game/shell/screen_stack.h"
#include "platform/i18n/translation.h"
#include "platform/window/message_box.h"
#include "platform/window/window.h"

#include <cstring>
#include <iostream>

namespace kradin {

std::string DesktopTitle(const std::string& puzzleName, bool inPlay) {
    return inPlay ? std::string(desktopWindowTitle) + " - " + Utf8FromWestern(puzzleName)
                  : std::string(desktopWindowTitle);
}

DesktopWindow::DesktopWindow(GameContext& context, const ScreenStack& stack)
    : context_(context), stack_(stack) {}

void DesktopWindow::DrawingAreaChanged() {
    GameWindow& window = *context_.window;
    window.FitDrawing();
    context_.skin = DeriveSkin(context_.skin.parameters, window.width(), window.height());
    if (const Outcome<> resized = context_.display->Resize(window, context_.skin); !resized) {
        // The picture stays at its last size, scaled to the window.
        std::cerr << "KradinWin: cannot draw at " << window.width() << "x" << window.height()
                  << ": " << resized.message() << '\n';
        return;
    }
    context_.ui->Relayout();
}

void DesktopWindow::ScreensChanged() {
    const char* name = context_.puzzle.currentHeader.name;
    context_.window->SetTitle(
        DesktopTitle(std::string(name, ::strnlen(name, sizeof context_.puzzle.currentHeader.name)),
                     stack_.Holds(ScreenId::Gameplay)));
}

void DesktopWindow::SaveGameInPlay() {
    // A completed game has no saved game to keep: its own was removed as it completed.
    if (!stack_.Holds(ScreenId::Gameplay) || stack_.Holds(ScreenId::Completion)) {
        return;
    }
    if (const Outcome<> saved = SaveGame(context_); !saved) {
        ShowMessageBox(saved.message(), N_("Error"), MessageBoxIcon::Error);
    }
    CountSittingLeft(context_);
}

void DesktopWindow::RememberPlace() {
    const WindowArea area = context_.window->WindowedArea();
    const WindowPlace place{area.width, area.height, area.x, area.y};
    PreferencesFile file = PreferencesFile::Read(context_.gameFolder);
    if (file.Place() == place) {
        return;
    }
    file.SetPlace(place);
    // A place that cannot be kept costs the player nothing but the window's next position.
    static_cast<void>(file.Write(context_.gameFolder));
}

} // namespace kradin
