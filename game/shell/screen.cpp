#include "game/shell/screen.h"

#include "game/render/display.h"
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

bool Screen::EndFrame() {
    return shell_.display != nullptr && shell_.display->EndFrame();
}

bool Screen::DrawBackgroundGrid() {
    return shell_.display != nullptr && shell_.display->DrawBackgroundGrid();
}

void Screen::AdvanceClock(bool paused) {
    shell_.clock.AdvanceClock(paused);
}

void Screen::PlayEffect(int effect) {
    if (shell_.sound != nullptr) {
        shell_.sound->PlayEffect(effect);
    }
}

} // namespace kradin
