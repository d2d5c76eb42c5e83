#include "game/menus/message_screen.h"

#include "game/play/game_context.h"
#include "game/render/display.h"
#include "game/shell/screen_stack.h"
#include "game/sound/sound_system.h"

namespace kradin {

void MessageScreen::HandleCommand(GameCommand command) {
    if (command != GameCommand::None) {
        owner.Pop();
        PlayEffect(SfxCancel);
    }
}

void MessageScreen::HandlePointer(const PointerEvent& event) {
    if (event.kind == PointerEvent::Kind::Click) {
        HandleCommand(GameCommand::Confirm);
    }
}

bool MessageScreen::Render() {
    if (!BeginFrame()) {
        return false;
    }
    Display& display = *context.display;
    const gpu::Viewport& full = display.skin().fullViewport;
    display.DrawText(display.smallFont(), message_, {0, 0, full.width, full.height},
                     TextCenter | TextVCenter, display.skin().textColour);
    return EndFrame();
}

} // namespace kradin
