/*
 * Supplies the default behaviour of a screen and guards its use of the display and the sound,
 * either of which may be null. Render calls the derived screen's Draw between BeginFrame and
 * EndFrame, and draws nothing when the frame cannot begin.
 */
#include "game/shell/screen.h"

#include "game/render/display.h"
#include "game/shell/help_overlay.h"
#include "game/shell/screen_stack.h"
#include "game/shell/shell_context.h"
#include "game/sound/sound_system.h"

namespace kradin {

bool Screen::Render() {
    if (!BeginFrame()) {
        return false;
    }
    DrawBackgroundGrid();
    Draw();
    return EndFrame();
}

GameCommand Screen::MouseMoved(int, int, int, int) {
    return GameCommand::None;
}

void Screen::HandlePointer(const PointerEvent&) {}

bool Screen::BeginFrame() {
    return shell_.display != nullptr && shell_.display->BeginFrame();
}

bool Screen::EndFrame(bool keep) {
    // Drawn last, while the frame is still open, so the help lies over the screen's own contents.
    if (shell_.helpShown) {
        DrawHelp(shell_);
    }
    return shell_.display != nullptr && shell_.display->EndFrame(keep);
}

bool Screen::DrawBackgroundGrid() {
    return shell_.display != nullptr && shell_.display->DrawBackgroundGrid();
}

void Screen::AdvanceClock(bool paused) {
    // The play clock stands still while the help is read.
    shell_.clock.AdvanceClock(paused || shell_.helpShown);
}

void Screen::PlayEffect(int effect) {
    if (shell_.sound != nullptr) {
        shell_.sound->PlayEffect(effect);
    }
}

} // namespace kradin
