/*
 * Runs the menu over a paused game: a command is offered first to the view, then to the menu, and
 * what neither takes gets the error sound. The items are listed anew from the preferences at each
 * use, so selected_ is an index into a list that may shrink while the options are open, and
 * commands and drawing clamp it first. The solver's result is cached by position and serves both
 * the hint text and the Solve item, which hands its slides to the game through
 * context.solutionToPlay.
 */
#include "game/menus/pause_menu_screen.h"

#include "formats/field_text.h"
#include "game/menus/menu_rules.h"
#include "game/play/play_help.h"
#include "game/play/play_session.h"
#include "game/render/display.h"
#include "game/render/interface.h"
#include "game/render/puzzle_renderer.h"
#include "game/shell/screen_stack.h"
#include "game/sound/sound_system.h"
#include "platform/font/font.h"
#include "platform/i18n/translation.h"

#include <algorithm>
#include <array>
#include <string>

namespace kradin {

namespace {

// Indexed by the value of PauseItem, so the texts must keep the order of that enumeration. They
// stand here untranslated, and ItemText translates them when they are drawn.
constexpr std::array<const char*, 5> pauseItemTexts = {N_("Options"), N_("Save/Exit"), N_("Return"),
                                                       N_("Solve"), N_("Restart")};
// Return is the last item only when neither Solve nor Restart is shown; Draw uses this to
// recognise the menu of three.
constexpr int returnItem = 2;

const char* ItemText(PauseItem item) {
    return Translate(pauseItemTexts[static_cast<std::size_t>(item)]);
}

} // namespace

// The first three items keep the indices 0 to 2, but Restart is at 3 without hints and at 4 with
// them. A selection must therefore be looked up in this list and not cast to PauseItem.
std::vector<PauseItem> PauseMenuScreen::Items() const {
    std::vector<PauseItem> items = {PauseItem::Options, PauseItem::SaveExit, PauseItem::Return};
    if (context.preferences.hints) {
        items.push_back(PauseItem::Solve);
    }
    if (context.preferences.gameCodes && context.puzzle.seed) {
        items.push_back(PauseItem::Restart);
    }
    return items;
}

int PauseMenuScreen::LastItem() const {
    return static_cast<int>(Items().size()) - 1;
}

// A refusal is cached like a solution, so a position the solver turned down is not tried again.
// The reference points into the cache, which a call for another position overwrites.
const Result<std::vector<SolverSlide>, SolveRefusal>& PauseMenuScreen::Solution() {
    std::vector<std::int32_t> position;
    context.puzzle.shell.Serialize(position);
    // The space is part of the key, so the same arrangement with another space block is solved
    // anew.
    position.push_back(context.puzzle.shell.spaceBlock());
    if (!solution_ || position != solvedPosition_) {
        solution_ = SolveBox(context.puzzle.shell);
        solvedPosition_ = std::move(position);
    }
    return *solution_;
}

void PauseMenuScreen::HandleCommand(GameCommand command) {
    // The view comes first, so the menu sees only the commands that do not turn or zoom the box.
    if (ChangeView(command) || command == GameCommand::None) {
        return;
    }
    if (!Act(command)) {
        PlayEffect(SfxError);
    }
}

bool PauseMenuScreen::Act(GameCommand command) {
    // The pause key leaves the pause menu as Cancel does.
    if (command == GameCommand::PauseMenu) {
        command = GameCommand::Cancel;
    }
    // The options may have been changed since the selection was last on one of their items.
    selected_ = std::min(selected_, LastItem());
    const MenuAnswer answer = AnswerMenuCommand(selected_, LastItem(), command);
    // The refusal goes back to HandleCommand, which plays the error effect; sounding the answer
    // here too would play it twice.
    if (answer == MenuAnswer::Refused) {
        return false;
    }
    if (answer == MenuAnswer::Confirmed) {
        Confirm();
    } else if (answer == MenuAnswer::Cancelled) {
        owner.Pop();
    }
    PlayEffect(MenuAnswerEffect(answer));
    return true;
}

std::optional<int> PauseMenuScreen::ItemAt(int x, int y) const {
    if (context.ui == nullptr) {
        return std::nullopt;
    }
    // Draw asks for the same rows with the same count, so the places that can be clicked match the
    // rows drawn.
    const std::vector<LayoutRect> rows = MenuPanelRows(context.ui->layout(), LastItem() + 1);
    for (std::size_t item = 0; item < rows.size(); ++item) {
        if (rows[item].Contains(x, y)) {
            return static_cast<int>(item);
        }
    }
    return std::nullopt;
}

void PauseMenuScreen::Clicked(int x, int y) {
    if (const auto item = ItemAt(x, y)) {
        // Selected before the command is sent, because Confirm acts on selected_.
        selected_ = *item;
        HandleCommand(GameCommand::Confirm);
    }
}

bool PauseMenuScreen::PointerHovered(int x, int y) {
    if (!HoverSelects(ItemAt(x, y), selected_)) {
        return false;
    }
    PlayEffect(SfxMenuSlide);
    return true;
}

void PauseMenuScreen::Confirm() {
    // Act has clamped selected_ just before this call, which keeps the index inside the list.
    switch (Items()[static_cast<std::size_t>(selected_)]) {
    case PauseItem::Options:
        owner.Push(ScreenId::OptionsMenu);
        break;
    case PauseItem::SaveExit:
        owner.Push(ScreenId::SaveExitPrompt);
        break;
    case PauseItem::Solve:
        // The gameplay screen plays it from its next tick; a position that cannot be solved
        // stays paused.
        if (const auto& solution = Solution(); solution) {
            // The slides are copied, so the cache keeps its own for the next time this position is
            // shown.
            context.solutionToPlay = *solution;
            owner.Pop();
        } else {
            // Drops a solution left from before, so that going back to the game does not play it.
            context.solutionToPlay.reset();
        }
        break;
    case PauseItem::Restart:
        if (const Outcome<> restarted = RestartGame(context); restarted) {
            owner.Pop();
        } else {
            // The pause menu stays below the message, so the player can still choose another item.
            owner.PushMessage(restarted.message());
        }
        break;
    case PauseItem::Return:
        owner.Pop();
        break;
    }
}

void PauseMenuScreen::DrawScene() {
    PuzzleRenderer* renderer = context.puzzleRenderer;
    // This option governs the box alone; the solver's text and the Solve item depend on
    // preferences.hints.
    if (renderer != nullptr && context.config.options.showHint != 0) {
        renderer->DrawHintBox(*context.display, context.view);
    }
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
    ui->BeginInterfacePass();
    DrawMovesPanel(*ui);
    ui->DrawLayoutText(font, Translate("(Paused)\n") + ClockText(context.clock.gameSeconds),
                       RectId::Time, centred, colour);
    const std::vector<PauseItem> items = Items();
    const int lastItem = static_cast<int>(items.size()) - 1;
    // Clamped here as well, because the menu may be drawn after a change of options and before the
    // next command; an old index could reach past the end of rows.
    selected_ = std::min(selected_, lastItem);
    const std::vector<LayoutRect> rows = MenuPanelRows(ui->layout(), lastItem + 1);
    for (QuadId quad : {QuadId::InfoPanelAlternative, QuadId::MenuPanelAlternative}) {
        ui->DrawSkinQuad(quad);
    }
    // The menu of three has a button quad of its own for each row. A longer one has its rows
    // placed by MenuPanelRows, so the first button is drawn in the selected row's rectangle
    // instead.
    if (lastItem == returnItem) {
        ui->DrawSkinQuad(QuadId::MenuButton + selected_);
    } else {
        ui->DrawSkinQuadIn(QuadId::MenuButton, rows[static_cast<std::size_t>(selected_)]);
    }
    for (QuadId quad : {QuadId::Caption, QuadId::Title}) {
        ui->DrawSkinQuad(quad);
    }
    for (int item = 0; item <= lastItem; ++item) {
        const LayoutRect& row = rows[static_cast<std::size_t>(item)];
        display.DrawText(font, ItemText(items[static_cast<std::size_t>(item)]),
                         {row.left, row.top, row.right, row.bottom}, centred,
                         ui->ItemColour(item == selected_));
    }
    DrawBestTimeAndDifficulty(*ui);
    const PuzzleHeader& header = context.puzzle.currentHeader;
    const std::string description(FieldText(header.description));
    if (context.preferences.hints) {
        DrawHintTexts(*ui, description);
    } else {
        ui->DrawLayoutText(font, description, RectId::Caption, centred | TextWordBreak, colour);
    }
    // Even with game codes on there may be no code for this game, and then the name takes the
    // whole title bar.
    const std::optional<std::string> code =
        context.preferences.gameCodes ? CurrentGameCode(context) : std::nullopt;
    if (!code) {
        ui->DrawLayoutText(display.largeFont(), FieldText(header.name), RectId::Title,
                           centred | TextWordBreak, colour);
    } else {
        // The title bar shares itself: the name above, the game's code below it.
        const LayoutRect& title = ui->layout().rects[static_cast<std::size_t>(RectId::Title)];
        // Three fifths go to the name: a bar from 500 to 600 splits at 560. Multiplying before
        // dividing keeps the integer division from losing the fraction.
        const int split = title.top + (title.bottom - title.top) * 3 / 5;
        display.DrawText(display.largeFont(), FieldText(header.name),
                         {title.left, title.top, title.right, split}, centred | TextWordBreak,
                         colour);
        display.DrawText(font, Translate("Game code ") + *code,
                         {title.left, split, title.right, title.bottom}, centred, colour);
    }
    ui->EndInterfacePass();
}

void PauseMenuScreen::DrawHintTexts(Interface& ui, const std::string& description) {
    Display& display = *context.display;
    const LayoutRect& caption = ui.layout().rects[static_cast<std::size_t>(RectId::Caption)];
    // The description ends and the account begins on this line: a caption from 400 to 460 is
    // halved at 430.
    const int middle = (caption.top + caption.bottom) / 2;
    const unsigned centred = TextCenter | TextVCenter;
    const std::uint32_t colour = display.skin().textColour;
    // The description keeps the caption's upper half; the solver's account takes the lower, on
    // one line.
    display.DrawText(display.smallFont(), description,
                     {caption.left, caption.top, caption.right, middle}, centred | TextWordBreak,
                     colour);
    const BoxShell& shell = context.puzzle.shell;
    // Solution() is asked for at each drawing; the cache spares the solver while the position
    // stays the same.
    const std::string account = BlocksInPlaceText(BlocksInPlace(shell), shell.blockCount() - 1) +
                                "     " + MovesToSolveText(Solution());
    display.DrawText(display.smallFont(), account,
                     {caption.left, middle, caption.right, caption.bottom}, centred, colour);
}

} // namespace kradin
