#include "game/menus/message_screen.h"

#include "game/play/game_context.h"
#include "game/render/display.h"
#include "game/shell/screen_stack.h"
#include "game/sound/sound_system.h"
#include "platform/i18n/translation.h"

namespace kradin {

void MessageScreen::HandleCommand(GameCommand command) {
    // None is no key press, and must not dismiss the message.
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
    // A message the game gives in fixed words is in the catalogue; one made of a name is
    // translated where it is made.
    display.DrawText(display.smallFont(), Translate(message_.c_str()),
                     {0, 0, full.width, full.height}, TextCenter | TextVCenter,
                     display.skin().textColour);
    return EndFrame();
}

} // namespace kradin
