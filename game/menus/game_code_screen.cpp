/*
 * Collects a game code key by key and starts its game. OpenGameCodeEntry turns raw keys on before
 * it pushes the screen, HandleCommand edits the text, and Escape, Enter or a click goes through
 * Leave, which turns raw keys off again. A way out that skipped Leave would leave the next screen
 * without commands.
 */
#include "game/menus/game_code_screen.h"

#include "game/play/play_session.h"
#include "game/render/display.h"
#include "game/shell/screen_stack.h"
#include "game/sound/sound_system.h"
#include "platform/font/font.h"
#include "platform/i18n/translation.h"

namespace kradin {

namespace {

// A code with its dashes is 16 characters; a little room for a stray one.
constexpr std::size_t maxTyped = 24;

// The character a key types into a code, or 0.
char TypedCharacter(int virtualKey) {
    // Letter and digit keys have their ASCII character as key code; Shift is not looked at, so
    // letters are capitals.
    if ((virtualKey >= 'A' && virtualKey <= 'Z') || (virtualKey >= '0' && virtualKey <= '9')) {
        return static_cast<char>(virtualKey);
    }
    return virtualKey == vk::OemMinus ? '-' : '\0';
}

} // namespace

void OpenGameCodeEntry(ScreenStack& stack, GameContext& context) {
    context.keyCaptureActive = true;
    stack.Push(ScreenId::GameCode);
}

void GameCodeScreen::HandleCommand(GameCommand command) {
    if (command != GameCommand::RawKey) {
        return;
    }
    const int key = context.lastKeyMessage.virtualKey & 0xFFFF;
    if (key == vk::Escape) {
        Leave();
        PlayEffect(SfxCancel);
    } else if (key == vk::Return) {
        PlayEffect(SfxConfirm);
        Start();
    } else if (key == vk::Back && !typed_.empty()) {
        typed_.pop_back();
        PlayEffect(SfxMenuSlide);
    } else if (const char c = TypedCharacter(key); c != '\0' && typed_.size() < maxTyped) {
        typed_ += c;
        PlayEffect(SfxMenuSlide);
    } else {
        // Also reached by a 25th character and by Backspace with nothing typed.
        PlayEffect(SfxError);
    }
}

void GameCodeScreen::HandlePointer(const PointerEvent& event) {
    if (event.kind == PointerEvent::Kind::Click) {
        Leave();
        PlayEffect(SfxCancel);
    }
}

void GameCodeScreen::Leave() {
    context.keyCaptureActive = false;
    typed_.clear();
    owner.Pop();
}

void GameCodeScreen::Start() {
    // Parsed before Leave, which empties typed_.
    const std::optional<GameCode> code = ParseGameCode(typed_);
    // Leaving first puts the game or the message on the list instead of on this screen.
    Leave();
    if (!code) {
        owner.PushMessage(
            Translate("That is not a game code.\nA code reads like 3KQ0ZB-M-0TNG1P4."));
        return;
    }
    if (const Outcome<> started = StartGameFromCode(context, *code); started) {
        owner.Push(ScreenId::Gameplay);
    } else {
        owner.PushMessage(started.message());
    }
}

void GameCodeScreen::Draw() {
    Display& display = *context.display;
    const gpu::Viewport& full = display.skin().fullViewport;
    // The typed text is joined on after translation, with an underscore as cursor: 3KQ reads 3KQ_.
    display.DrawText(display.smallFont(),
                     Translate("Type a game code, then press Enter (Esc: back)\n\n") + typed_ + "_",
                     {0, 0, full.width, full.height}, TextCenter | TextVCenter,
                     display.skin().textColour);
}

} // namespace kradin
