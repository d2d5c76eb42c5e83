#include "game/menus/puzzle_select_screen.h"

#include "game/play/play_session.h"
#include "game/play/saved_game.h"
#include "game/render/display.h"
#include "game/render/interface.h"
#include "game/shell/game_context.h"
#include "game/shell/screen_stack.h"
#include "game/sound/sound_system.h"
#include "platform/font/font.h"

#include <array>
#include <cstring>
#include <ctime>

namespace kradin {

namespace {

constexpr int difficultyCount = 4;
constexpr int firstRowQuad = 4;
constexpr int arrowUpQuad = 9;
constexpr int arrowDownQuad = 10;
constexpr int firstRowRect = 4;
constexpr int nameRect = 12;
constexpr int difficultyRect = 13;
constexpr int sizeRect = 14;
constexpr int bestTimeRect = 15;

// A header's name as far as its field goes, whatever the file held.
std::string HeaderName(const PuzzleHeader& header) {
    return std::string(header.name, strnlen(header.name, sizeof header.name));
}

Difficulty StepDifficulty(Difficulty difficulty, int step) {
    const int next = (static_cast<int>(difficulty) + step + difficultyCount) % difficultyCount;
    return static_cast<Difficulty>(next);
}

} // namespace

void PuzzleSelectScreen::RefreshBestTime() {
    const PuzzleCatalogue& catalogue = context.catalogue;
    if (list_.selected >= catalogue.puzzleCount()) {
        bestTimeText_ = BestTimeText(-1);
        return;
    }
    const PuzzleHeader& header =
        catalogue.catalogueHeaders[static_cast<std::size_t>(list_.selected)];
    bestTimeText_ =
        BestTimeText(BestSeconds(context.bestTimes, PuzzleIdText(header), context.difficulty));
}

void PuzzleSelectScreen::HandleCommand(GameCommand command) {
    if (bestTimeStale_) {
        RefreshBestTime();
        bestTimeStale_ = false;
    }
    const int last = context.catalogue.puzzleCount() - 1;
    switch (command) {
    case GameCommand::None:
        return;
    case GameCommand::MoveUp:
        list_.MoveUp(last);
        break;
    case GameCommand::MoveDown:
        list_.MoveDown(last);
        break;
    case GameCommand::MoveLeft:
        context.difficulty = StepDifficulty(context.difficulty, -1);
        break;
    case GameCommand::MoveRight:
        context.difficulty = StepDifficulty(context.difficulty, 1);
        break;
    case GameCommand::Confirm:
        PlayEffect(SfxConfirm);
        StartSelectedPuzzle();
        return;
    case GameCommand::Cancel:
        owner.Pop();
        PlayEffect(SfxCancel);
        return;
    default:
        PlayEffect(SfxError);
        return;
    }
    RefreshBestTime();
    PlayEffect(SfxMenuSlide);
}

void PuzzleSelectScreen::StartSelectedPuzzle() {
    if (context.display == nullptr || list_.selected >= context.catalogue.puzzleCount()) {
        return;
    }
    const std::string& fileName =
        context.catalogue.catalogueNames[static_cast<std::size_t>(list_.selected)];
    LoadedPuzzle& puzzle = context.puzzle;
    if (!LoadPuzzle(context.display->device(), context.gameFolder / puzzleFolderName / fileName,
                    fileName, context.random, puzzle, context.messageText)) {
        owner.Push(ScreenId::Message);
        return;
    }
    puzzle.bestSeconds =
        BestSeconds(context.bestTimes, PuzzleIdText(puzzle.currentHeader), context.difficulty);
    if (SavedGameExists(SaveFilePath(context.gameFolder, fileName, context.difficulty))) {
        owner.Push(ScreenId::ContinuePrompt);
    } else {
        ShuffleNewGame(puzzle.shell, context.difficulty, context.random, std::time(nullptr),
                       puzzle.stateVector);
        owner.Push(PreparePlay(context, true) ? ScreenId::Gameplay : ScreenId::Message);
    }
    bestTimeStale_ = true;
}

void PuzzleSelectScreen::Draw() {
    Interface* ui = context.ui;
    const PuzzleCatalogue& catalogue = context.catalogue;
    if (ui == nullptr || catalogue.puzzleCount() == 0) {
        return;
    }
    Font& font = context.display->smallFont();
    const unsigned centred = TextCenter | TextVCenter;
    const std::uint32_t text = context.display->skin().textColour;
    ui->BeginInterfacePass();
    ui->DrawSkinQuad(firstRowQuad + list_.selected - list_.top);
    if (list_.top > 0) {
        ui->DrawSkinQuad(arrowUpQuad);
    }
    if (list_.top + ScrollingList::visibleRows < catalogue.puzzleCount()) {
        ui->DrawSkinQuad(arrowDownQuad);
    }
    for (int row = 0; row < ScrollingList::visibleRows; ++row) {
        const int index = list_.top + row;
        if (index >= catalogue.puzzleCount()) {
            break;
        }
        ui->DrawLayoutText(font,
                           HeaderName(catalogue.catalogueHeaders[static_cast<std::size_t>(index)]),
                           firstRowRect + row, centred, ui->ItemColour(index == list_.selected));
    }
    const PuzzleHeader& header =
        catalogue.catalogueHeaders[static_cast<std::size_t>(list_.selected)];
    ui->DrawLayoutText(font, HeaderName(header), nameRect, centred, text);
    ui->DrawLayoutText(font, std::string("Difficulty\n") + DifficultyName(context.difficulty),
                       difficultyRect, centred, text);
    ui->DrawLayoutText(font,
                       "Size\n" + std::to_string(header.width) + " x " +
                           std::to_string(header.height) + " x " + std::to_string(header.depth),
                       sizeRect, centred, text);
    ui->DrawLayoutText(font, bestTimeText_, bestTimeRect, centred, text);
    ui->EndInterfacePass();
}

} // namespace kradin
