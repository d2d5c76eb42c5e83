/*
 * Lets the player choose a puzzle and a difficulty, shows the details or a picture of the puzzle,
 * and starts the game. Keys, wheel, clicks and hovering work on the same list_ and
 * context.difficulty; the best time's text is kept between drawings and worked out again when
 * either of them is moved. Clicks on a puzzle, the difficulty or the statistics become commands
 * for HandleCommand. The right column has two arrangements, with and without previews, and hit
 * testing has to follow the one drawn.
 */
#include "game/menus/puzzle_select_screen.h"

#include "formats/field_text.h"
#include "game/menus/game_code_screen.h"
#include "game/play/play_session.h"
#include "game/play/saved_game.h"
#include "game/render/display.h"
#include "game/render/interface.h"
#include "game/shell/screen_stack.h"
#include "game/sound/sound_system.h"
#include "platform/font/font.h"
#include "platform/i18n/translation.h"

#include <algorithm>
#include <utility>

namespace kradin {

namespace {

// The difficulties run from 0 to 3, and StepDifficulty goes round them.
constexpr int difficultyCount = 4;
// The chosen puzzle's details stand in the right column's rows.
constexpr RectId nameRect = RectId::RightListRow;
constexpr RectId difficultyRect = RectId::RightListRow + 1;
constexpr RectId sizeRect = RectId::RightListRow + 2;
constexpr RectId bestTimeRect = RectId::RightListRow + 3;
constexpr RectId statisticsRect = RectId::RightListRow + 4;
// With previews: the name and size in the first row, the box in the next two, then the
// difficulty, then the best time with the saved game.
constexpr RectId previewTopRect = RectId::RightListRow + 1;
constexpr RectId previewBottomRect = RectId::RightListRow + 2;
constexpr RectId previewDifficultyRect = RectId::RightListRow + 3;
constexpr RectId previewRecordRect = RectId::RightListRow + 4;

Difficulty StepDifficulty(Difficulty difficulty, int step) {
    // The count is added first because the remainder of a negative number is negative in C++. From
    // 0, a step of -1 gives 3 % 4 = 3; from 3, a step of 1 gives 8 % 4 = 0.
    const int next = (static_cast<int>(difficulty) + step + difficultyCount) % difficultyCount;
    return static_cast<Difficulty>(next);
}

} // namespace

void PuzzleSelectScreen::RefreshBestTime() {
    const PuzzleCatalogue& catalogue = context.catalogue;
    // An empty catalogue has no header to look up, so the text is made from -1 and not from a
    // stored time.
    if (list_.selected >= catalogue.puzzleCount()) {
        bestTimeText_ = BestTimeText(-1);
        return;
    }
    const PuzzleHeader& header =
        catalogue.catalogueHeaders[static_cast<std::size_t>(list_.selected)];
    // Times are looked up by puzzle and difficulty together, so a change of either makes the text
    // out of date.
    bestTimeText_ =
        BestTimeText(BestSeconds(context.bestTimes, PuzzleIdText(header), context.difficulty));
}

void PuzzleSelectScreen::HandleCommand(GameCommand command) {
    // Set when another screen may have changed the times or the difficulty. The text is brought up
    // to date at the next command before that command acts, even if it is None.
    if (bestTimeStale_) {
        RefreshBestTime();
        bestTimeStale_ = false;
    }
    const int last = context.catalogue.puzzleCount() - 1;
    // Moves and difficulty steps break out to the shared refresh and slide sound below; the other
    // cases return, having dealt with their own sound.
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
        // This is the context's own difficulty, which also selects the save file, the best time
        // and the statistics.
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
    case GameCommand::ShowStatistics:
        owner.Push(ScreenId::Statistics);
        PlayEffect(SfxMenuOpen);
        return;
    case GameCommand::EnterGameCode:
        // The game the code starts may change the difficulty and the best time shown.
        bestTimeStale_ = true;
        OpenGameCodeEntry(owner, context);
        PlayEffect(SfxConfirm);
        return;
    default:
        PlayEffect(SfxError);
        return;
    }
    RefreshBestTime();
    PlayEffect(SfxMenuSlide);
}

std::optional<int> PuzzleSelectScreen::PuzzleAt(int x, int y) const {
    if (context.ui == nullptr) {
        return std::nullopt;
    }
    const auto row =
        RectAt(context.ui->layout(), RectId::LeftListRow, ScrollingList::visibleRows, x, y);
    // A short catalogue leaves rows empty: with 3 puzzles and top 0, rows 3 and 4 match nothing.
    // With top 6 in a longer one, row 2 is puzzle 8.
    if (!row || list_.top + *row >= context.catalogue.puzzleCount()) {
        return std::nullopt;
    }
    return list_.top + *row;
}

GameCommand PuzzleSelectScreen::DifficultyStepAt(int x, int y) const {
    if (context.ui == nullptr) {
        return GameCommand::None;
    }
    const LayoutRect& box = context.ui->layout().rects[static_cast<std::size_t>(DifficultyRect())];
    if (!box.Contains(x, y)) {
        return GameCommand::None;
    }
    // Doubling x compares it with the middle without a division: in a box from 100 to 301, x = 200
    // steps left (400 < 401) and x = 201 steps right.
    return 2 * x < box.left + box.right ? GameCommand::MoveLeft : GameCommand::MoveRight;
}

void PuzzleSelectScreen::HandlePointer(const PointerEvent& event) {
    const int last = context.catalogue.puzzleCount() - 1;
    if (event.kind == PointerEvent::Kind::Wheel) {
        // Positive wheel steps go up the list, while Scroll counts downwards, hence the sign.
        // Unlike the keys, the wheel stops at the ends, and there it makes no sound.
        if (list_.Scroll(-event.wheelSteps, last)) {
            RefreshBestTime();
            PlayEffect(SfxMenuSlide);
        }
        return;
    }
    // The interface is tested here because the statistics line and the scroll arrows below use its
    // layout without asking again.
    if (context.ui == nullptr || event.kind != PointerEvent::Kind::Click) {
        return;
    }
    if (const auto puzzle = PuzzleAt(event.x, event.y)) {
        // The row is selected first, since Confirm starts whatever list_ has selected.
        list_.selected = *puzzle;
        HandleCommand(GameCommand::Confirm);
        return;
    }
    if (const GameCommand step = DifficultyStepAt(event.x, event.y); step != GameCommand::None) {
        HandleCommand(step);
        return;
    }
    if (OnStatisticsLine(event.x, event.y)) {
        HandleCommand(GameCommand::ShowStatistics);
        return;
    }
    const int arrow = ScrollArrowAt(context.ui->layout(), QuadId::LeftArrowUp,
                                    QuadId::LeftArrowDown, list_, last, event.x, event.y);
    // A click on neither arrow gives 0, for which ScrollWindow answers false, so nothing is
    // refreshed or sounded.
    if (list_.ScrollWindow(arrow, last)) {
        RefreshBestTime();
        PlayEffect(SfxMenuSlide);
    }
}

bool PuzzleSelectScreen::PointerHovered(int x, int y) {
    if (!HoverSelects(PuzzleAt(x, y), list_.selected)) {
        return false;
    }
    // Hovering changes the selection as the keys do, so the best time has to follow it here too.
    RefreshBestTime();
    PlayEffect(SfxMenuSlide);
    return true;
}

void PuzzleSelectScreen::StartSelectedPuzzle() {
    // The second test keeps the index below inside the catalogue, which may be empty.
    if (context.display == nullptr || list_.selected >= context.catalogue.puzzleCount()) {
        return;
    }
    const std::string& fileName =
        context.catalogue.catalogueNames[static_cast<std::size_t>(list_.selected)];
    // The puzzle has to be in the context before HasSavedGame and StartNewGame are called, as the
    // context is all they are given.
    if (const Outcome<> loaded = LoadCataloguePuzzle(context, fileName); !loaded) {
        owner.PushMessage(loaded.message());
        return;
    }
    // Done only after the puzzle has loaded, so one that cannot be opened leaves the remembered
    // difficulty as it was.
    RememberDifficulty();
    // With a saved game the prompt takes over and does the continuing or the shuffling; otherwise
    // the game is shuffled and shown at once.
    if (HasSavedGame(context)) {
        owner.Push(ScreenId::ContinuePrompt);
    } else if (const Outcome<> started = StartNewGame(context); started) {
        owner.Push(ScreenId::Gameplay);
    } else {
        owner.PushMessage(started.message());
    }
    // The game may bring a new best time, so the text is worked out again at the first command
    // after it.
    bestTimeStale_ = true;
}

void PuzzleSelectScreen::RememberDifficulty() {
    Preferences& preferences = context.preferences;
    const int played = static_cast<int>(context.difficulty);
    // A difficulty that is already remembered costs no reading or writing of the file.
    if (!preferences.rememberDifficulty || preferences.lastDifficulty == played) {
        return;
    }
    // Kept only as a convenience: a folder that cannot be written just starts at it no longer.
    PreferencesFile file = PreferencesFile::Read(context.gameFolder);
    // One value is set in the file as just read, so the other settings are not written from the
    // copy in memory.
    file.SetLastDifficulty(played);
    // The copy in memory changes only when the file did, so a failed write is tried again at the
    // next start.
    if (file.Write(context.gameFolder)) {
        preferences.lastDifficulty = played;
    }
}

// The arrows are only marks: DifficultyStepAt takes the whole half of the box on either side and
// not just the sign.
void PuzzleSelectScreen::DrawDifficultyArrows() {
    if (context.preferences.mouse != MouseMode::Point) {
        return;
    }
    const LayoutRect& box = context.ui->layout().rects[static_cast<std::size_t>(DifficultyRect())];
    // On the second line, a quarter of the box in from either side: clear of the longest name.
    const int quarter = (box.right - box.left) / 4;
    // In a box from 100 to 300 the quarter is 50 and this is 12, so the arrows are centred on 150
    // and 250 in rectangles 24 wide.
    const int halfArrow = quarter / 4;
    const int leftMiddle = box.left + quarter;
    const int rightMiddle = box.right - quarter;
    // The line break before each sign leaves an empty first line, which puts the sign level with
    // the difficulty's name below its heading.
    const std::pair<const char*, TextRect> arrows[] = {
        {"\n<", {leftMiddle - halfArrow, box.top, leftMiddle + halfArrow, box.bottom}},
        {"\n>", {rightMiddle - halfArrow, box.top, rightMiddle + halfArrow, box.bottom}},
    };
    Display& display = *context.display;
    for (const auto& [arrow, rect] : arrows) {
        display.DrawText(display.smallFont(), arrow, rect, TextCenter | TextVCenter,
                         display.skin().textColour);
    }
}

// `between` is handed on to StatisticsLine. Draw passes a line break; DrawPreview, which adds a
// line about the saved game, keeps the default.
std::string PuzzleSelectScreen::StatisticsText(std::string_view between) const {
    const PuzzleCatalogue& catalogue = context.catalogue;
    if (list_.selected >= catalogue.puzzleCount()) {
        return StatisticsLine(nullptr);
    }
    const PuzzleHeader& header =
        catalogue.catalogueHeaders[static_cast<std::size_t>(list_.selected)];
    return StatisticsLine(
        FindStatistics(context.statistics, PuzzleIdText(header), context.difficulty), between);
}

// This must name the row in which the figures are drawn, as clicks on them are tested against it.
RectId PuzzleSelectScreen::StatisticsRect() const {
    return Previewing() ? previewRecordRect : statisticsRect;
}

bool PuzzleSelectScreen::OnStatisticsLine(int x, int y) const {
    // With statistics off the row does not answer clicks. The interface is taken as present, which
    // HandlePointer has checked.
    return context.preferences.statistics &&
           context.ui->layout().rects[static_cast<std::size_t>(StatisticsRect())].Contains(x, y);
}

// Both the arrows and the clicks on them take their box from here, so they stay together when
// previews are turned on or off.
RectId PuzzleSelectScreen::DifficultyRect() const {
    return Previewing() ? previewDifficultyRect : difficultyRect;
}

// The selection must lie inside the catalogue; Draw makes sure that it is not empty before a
// preview is asked for.
std::filesystem::path PuzzleSelectScreen::SelectedFile() const {
    return context.gameFolder / puzzleFolderName /
           context.catalogue.catalogueNames[static_cast<std::size_t>(list_.selected)];
}

void PuzzleSelectScreen::ShowSelectedPreview(const LayoutRect& room) {
    // The preview is square, so the shorter side decides: a room of 300 by 240 gives 240.
    const int side = std::min(room.right - room.left, room.bottom - room.top);
    // Made when first needed, with the side of the room at that time; later calls keep that object
    // and centre by its own size.
    if (!previews_) {
        previews_ = std::make_unique<PuzzlePreviews>(side);
    }
    const std::filesystem::path file = SelectedFile();
    const PuzzlePreviews::Preview preview = previews_->Find(file);
    // Without a picture the room stays empty, and what was shown last remains noted for the
    // comparison below.
    if (preview.picture == nullptr) {
        return;
    }
    // The picture is handed to the interface only when another file is selected or the stamp of
    // the same file differs; otherwise the one already set is drawn again.
    if (file != shownFile_ || !(preview.stamp == shownStamp_)) {
        context.ui->SetShownPicture(*preview.picture);
        shownFile_ = file;
        shownStamp_ = preview.stamp;
    }
    // Centres the square: in a room from 100 to 400, a size of 240 starts at (500 - 240) / 2 = 130
    // and ends at 370.
    const int left = (room.left + room.right - previews_->size()) / 2;
    const int top = (room.top + room.bottom - previews_->size()) / 2;
    context.ui->DrawShownPicture({left, top, left + previews_->size(), top + previews_->size()});
}

// Draws inside the pass that Draw has begun and will end, and relies on Draw's tests for an
// interface and at least one puzzle.
void PuzzleSelectScreen::DrawPreview() {
    Interface& ui = *context.ui;
    const ScreenLayout& layout = ui.layout();
    Font& font = context.display->smallFont();
    const unsigned centred = TextCenter | TextVCenter;
    const std::uint32_t text = context.display->skin().textColour;
    const PuzzleHeader& header =
        context.catalogue.catalogueHeaders[static_cast<std::size_t>(list_.selected)];
    ui.DrawLayoutText(font,
                      std::string(FieldText(header.name)) + "\n" + std::to_string(header.width) +
                          " x " + std::to_string(header.height) + " x " +
                          std::to_string(header.depth),
                      nameRect, centred, text);
    const LayoutRect& top = layout.rects[static_cast<std::size_t>(previewTopRect)];
    const LayoutRect& bottom = layout.rects[static_cast<std::size_t>(previewBottomRect)];
    // One room is made of two rows, from the top of the first to the bottom of the second, with
    // any gap between them included.
    ShowSelectedPreview({top.left, top.top, top.right, bottom.bottom});
    ui.DrawLayoutText(font,
                      std::string(Translate("Difficulty\n")) +
                          Translate(DifficultyName(context.difficulty)),
                      previewDifficultyRect, centred, text);
    DrawDifficultyArrows();
    // "Best Time" and the time on one line (or, with statistics, the figures), the saved game on
    // the next.
    std::string record = bestTimeText_;
    // This changes a copy, because the arrangement without previews draws bestTimeText_ with its
    // line breaks.
    std::replace(record.begin(), record.end(), '\n', ' ');
    if (context.preferences.statistics) {
        record = StatisticsText();
    }
    // On trial the file is not looked for and the text says there is no saved game. Otherwise the
    // path depends on the difficulty too, so a step of the difficulty can change the answer.
    const bool saved =
        !context.onTrial &&
        SavedGameExists(
            SaveFilePath(context.gameFolder,
                         context.catalogue.catalogueNames[static_cast<std::size_t>(list_.selected)],
                         context.difficulty));
    record += saved ? Translate("\nA saved game waits") : Translate("\nNo saved game");
    ui.DrawLayoutText(font, record, previewRecordRect, centred | TextWordBreak, text);
    // The description below both columns, under the list's arrow.
    const LayoutRect arrow = QuadRect(layout, static_cast<int>(QuadId::LeftArrowDown));
    const LayoutRect& firstRow = layout.rects[static_cast<std::size_t>(RectId::LeftListRow)];
    // The description may use all the height left below the list, from the list's left edge to the
    // right edge of the details.
    const int windowBottom = context.display->skin().fullViewport.height;
    context.display->DrawText(font, FieldText(header.description),
                              {firstRow.left, arrow.bottom,
                               layout.rects[static_cast<std::size_t>(nameRect)].right,
                               windowBottom},
                              centred | TextWordBreak, text);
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
    // The bars belong to the rows of the window and not to the puzzles: with top 4 and puzzle 7
    // selected, the offset is 3. ScrollingList keeps it between 0 and 4.
    ui->DrawSkinQuad(QuadId::LeftListBar + (list_.selected - list_.top));
    if (list_.MoreAbove()) {
        ui->DrawSkinQuad(QuadId::LeftArrowUp);
    }
    if (list_.MoreBelow(catalogue.puzzleCount() - 1)) {
        ui->DrawSkinQuad(QuadId::LeftArrowDown);
    }
    for (int row = 0; row < ScrollingList::visibleRows; ++row) {
        const int index = list_.top + row;
        // A catalogue shorter than the window ends the list early, and its other rows stay blank.
        if (index >= catalogue.puzzleCount()) {
            break;
        }
        ui->DrawLayoutText(
            font, FieldText(catalogue.catalogueHeaders[static_cast<std::size_t>(index)].name),
            RectId::LeftListRow + row, centred, ui->ItemColour(index == list_.selected));
    }
    // This branch returns early, so it has to end the interface pass itself.
    if (Previewing()) {
        DrawPreview();
        ui->EndInterfacePass();
        return;
    }
    const PuzzleHeader& header =
        catalogue.catalogueHeaders[static_cast<std::size_t>(list_.selected)];
    ui->DrawLayoutText(font, FieldText(header.name), nameRect, centred, text);
    ui->DrawLayoutText(font,
                       std::string(Translate("Difficulty\n")) +
                           Translate(DifficultyName(context.difficulty)),
                       difficultyRect, centred, text);
    DrawDifficultyArrows();
    ui->DrawLayoutText(font,
                       Translate("Size\n") + std::to_string(header.width) + " x " +
                           std::to_string(header.height) + " x " + std::to_string(header.depth),
                       sizeRect, centred, text);
    // The kept text is drawn as it is; no best time is looked up while drawing.
    ui->DrawLayoutText(font, bestTimeText_, bestTimeRect, centred, text);
    if (context.preferences.statistics) {
        // The figures of the games won unaided on a line of their own.
        ui->DrawLayoutText(font, StatisticsText("\n") + Translate("\nF2: every puzzle"),
                           statisticsRect, centred | TextWordBreak, text);
    }
    ui->EndInterfacePass();
}

} // namespace kradin
