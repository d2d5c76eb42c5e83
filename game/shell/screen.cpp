#include "game/shell/screen.h"

#include "game/render/display.h"
#include "game/shell/game_context.h"
#include "game/shell/screen_stack.h"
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

bool Screen::BeginFrame() {
    return context.display != nullptr && context.display->BeginFrame();
}

bool Screen::EndFrame() {
    return context.display != nullptr && context.display->EndFrame();
}

bool Screen::DrawBackgroundGrid() {
    return context.display != nullptr && context.display->DrawBackgroundGrid();
}

void Screen::RestoreRenderState() {
    if (context.display != nullptr) {
        context.display->RestoreRenderState();
    }
}

void Screen::AdvanceClock(bool paused) {
    context.clock.AdvanceClock(paused);
}

void Screen::PlayEffect(int effect) {
    if (context.sound != nullptr) {
        context.sound->PlayEffect(effect);
    }
}

} // namespace kradin
