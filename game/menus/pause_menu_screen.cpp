#include "game/menus/pause_menu_screen.h"

#include "game/menus/menu_rules.h"
#include "game/play/play_session.h"
#include "game/render/display.h"
#include "game/render/interface.h"
#include "game/shell/game_context.h"
#include "game/shell/screen_stack.h"
#include "game/sound/sound_system.h"
#include "platform/font/font.h"

#include <array>
#include <cstring>
#include <string>

namespace kradin {

namespace {

constexpr std::array<const char*, 3> pauseItems = {"Options", "Save/Exit", "Return"};
constexpr int lastItem = 2;
constexpr int statusPanelQuad = 21;
constexpr int infoPanelQuad = 24;
constexpr int menuPanelQuad = 25;
constexpr int firstButtonQuad = 26;
constexpr int captionQuad = 29;
constexpr int titleQuad = 43;
constexpr int movesRect = 18;
constexpr int timeRect = 19;
constexpr int bestTimeRect = 24;
constexpr int difficultyRect = 25;
constexpr int firstButtonRect = 26;
constexpr int captionRect = 29;
constexpr int titleRect = 37;

std::string FieldString(const char* field, std::size_t size) {
    return std::string(field, strnlen(field, size));
}

} // namespace

void PauseMenuScreen::HandleCommand(GameCommand command) {
    command = view_.Filter(command);
    switch (command) {
    case GameCommand::None:
        return;
    case GameCommand::MoveUp:
    case GameCommand::MoveDown:
        selected_ = NavigateMenu(selected_, lastItem, command);
        PlayEffect(SfxMenuSlide);
        return;
    case GameCommand::RotateUp:
    case GameCommand::RotateDown:
    case GameCommand::RotateLeft:
    case GameCommand::RotateRight:
        view_.Rotate(context, command, [this] { Render(); });
        return;
    case GameCommand::Confirm:
        Confirm();
        PlayEffect(SfxConfirm);
        return;
    case GameCommand::Cancel:
    case GameCommand::PauseMenu:
        owner.Pop();
        PlayEffect(SfxCancel);
        return;
    case GameCommand::ZoomIn:
    case GameCommand::ZoomOut:
        view_.Zoom(context, command);
        return;
    default:
        PlayEffect(SfxError);
        return;
    }
}

void PauseMenuScreen::Confirm() {
    switch (selected_) {
    case 0:
        owner.Push(ScreenId::OptionsMenu);
        break;
    case 1:
        owner.Push(ScreenId::SaveExitPrompt);
        break;
    default:
        owner.Pop();
        break;
    }
}

bool PauseMenuScreen::Render() {
    AdvanceClock(true);
    if (!BeginFrame()) {
        return false;
    }
    DrawBackgroundGrid();
    if (context.config.options.showHint != 0) {
        DrawHintBox(*context.display, context.puzzle);
    }
    Draw();
    return EndFrame();
}

GameCommand PauseMenuScreen::MouseMoved(int centreX, int centreY, int x, int y) {
    return view_.MouseMoved(context, centreX, centreY, x, y);
}

void PauseMenuScreen::Draw() {
    Interface* ui = context.ui;
    if (ui == nullptr) {
        return;
    }
    Display& display = *context.display;
    Font& font = display.smallFont();
    const unsigned centred = TextCenter | TextVCenter;
    const std::uint32_t colour = display.skin().textColour;
    const LoadedPuzzle& puzzle = context.puzzle;
    ui->BeginInterfacePass();
    ui->DrawSkinQuad(statusPanelQuad);
    ui->DrawLayoutText(font, "Moves\n" + std::to_string(puzzle.moveCount), movesRect, centred,
                       colour);
    ui->DrawLayoutText(font, "(Paused)\n" + ClockText(context.clock.gameSeconds), timeRect, centred,
                       colour);
    for (int quad :
         {infoPanelQuad, menuPanelQuad, firstButtonQuad + selected_, captionQuad, titleQuad}) {
        ui->DrawSkinQuad(quad);
    }
    for (int item = 0; item <= lastItem; ++item) {
        ui->DrawLayoutText(font, pauseItems[static_cast<std::size_t>(item)], firstButtonRect + item,
                           centred, ui->ItemColour(item == selected_));
    }
    ui->DrawLayoutText(font, BestTimeText(puzzle.bestSeconds), bestTimeRect, centred, colour);
    ui->DrawLayoutText(font, std::string("Difficulty\n") + DifficultyName(context.difficulty),
                       difficultyRect, centred, colour);
    const PuzzleHeader& header = puzzle.currentHeader;
    ui->DrawLayoutText(font, FieldString(header.description, sizeof header.description),
                       captionRect, centred | TextWordBreak, colour);
    ui->DrawLayoutText(display.largeFont(), FieldString(header.name, sizeof header.name), titleRect,
                       centred | TextWordBreak, colour);
    ui->EndInterfacePass();
}

} // namespace kradin
