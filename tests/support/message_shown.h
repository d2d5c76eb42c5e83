#pragma once

#include "game/menus/message_screen.h"
#include "game/shell/screen_stack.h"

#include <string>

namespace kradin::test {

// The text the message screen was last handed: what the player is or was last told.
inline const std::string& MessageShown(ScreenStack& stack) {
    return static_cast<const MessageScreen&>(stack.screen(ScreenId::Message)).message();
}

} // namespace kradin::test
