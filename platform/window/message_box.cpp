#include "platform/window/message_box.h"
#include "platform/i18n/translation.h"

#include <SDL.h>

#include <cstdio>
#include <utility>

namespace kradin {

namespace {

MessageBoxHandler& CurrentHandler() {
    static MessageBoxHandler handler;
    return handler;
}

Uint32 SdlFlags(MessageBoxIcon icon) {
    switch (icon) {
    case MessageBoxIcon::Error:
        return SDL_MESSAGEBOX_ERROR;
    case MessageBoxIcon::Information:
        return SDL_MESSAGEBOX_INFORMATION;
    case MessageBoxIcon::None:
        break;
    }
    return 0;
}

} // namespace

void ShowMessageBox(const std::string& untranslated, const std::string& title,
                    MessageBoxIcon icon) {
    // Every box's words are in the catalogue; a text made with a name in it is translated where
    // it is made and comes through unchanged.
    const std::string text = DesktopText(Translate(untranslated.c_str()));
    const std::string caption = DesktopText(Translate(title.c_str()));
    if (CurrentHandler()) {
        CurrentHandler()(text, caption, icon);
        return;
    }
    // Owned by the game window when there is one, as the original's boxes were. SDL shows the
    // box from a forked process, which now and then fails while the game's other threads (the
    // sound mixer) are busy; a second try shows it.
    SDL_Window* owner = SDL_GL_GetCurrentWindow();
    constexpr int attempts = 3;
    for (int attempt = 0; attempt < attempts; ++attempt) {
        if (SDL_ShowSimpleMessageBox(SdlFlags(icon), caption.c_str(), text.c_str(), owner) == 0) {
            return;
        }
    }
    // No display to show it on: the text must still reach the player somewhere.
    std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
}

MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler) {
    return std::exchange(CurrentHandler(), std::move(handler));
}

} // namespace kradin
