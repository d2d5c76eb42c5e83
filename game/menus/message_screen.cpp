#include "game/menus/message_screen.h"

#include "game/shell/screen_stack.h"
#include "game/sound/sound_system.h"

namespace kradin {

void MessageScreen::HandleCommand(GameCommand command) {
    if (command != GameCommand::None) {
        owner.Pop();
        PlayEffect(SfxCancel);
    }
}

bool MessageScreen::Render() {
    if (!BeginFrame()) {
        return false;
    }
    return EndFrame();
}

} // namespace kradin
