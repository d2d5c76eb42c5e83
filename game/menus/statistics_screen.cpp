/*
 * Lists the statistics records, latest played first, and can start the replay of the selected
 * record's best game. Ordered builds the sorted view afresh whenever rows are needed, and list_
 * holds places in that order rather than records. Drawing and pointer hits both take their
 * rectangles from RowRect, so what is seen and what is hit agree. Confirm, the key hint and the
 * replay all depend on SelectedBestGame, which looks for the file on disk each time.
 */
#include "game/menus/statistics_screen.h"

#include "game/play/best_times.h"
#include "game/play/play_session.h"
#include "game/play/replay_screen.h"
#include "game/play/statistics.h"
#include "game/render/display.h"
#include "game/render/interface.h"
#include "game/shell/screen_stack.h"
#include "game/sound/sound_system.h"
#include "platform/i18n/translation.h"

#include <algorithm>

namespace kradin {

namespace {

// The window in sixteenths: the title above the rows, the keys below them.
constexpr int titleSixteenths = 2;
constexpr int footSixteenths = 2;
constexpr int sideSixteenths = 1;

} // namespace

// The text has two lines, and translations must keep the line break: Draw looks it up to place the
// selection mark, and the insert throws when there is none. They must also keep the order of the
// %s places, which are filled from the list in turn. A record without a name shows its puzzle id.
std::string StatisticsRowText(const PuzzleStatistics& record) {
    const std::string name = record.name.empty() ? record.puzzleId : record.name;
    const std::string difficulty = Translate(DifficultyName(record.difficulty));
    const std::string started = std::to_string(record.started);
    const std::string finished = std::to_string(record.finished);
    const std::string unaided = std::to_string(record.unaided);
    const std::string played = TimeText(record.secondsPlayed);
    if (record.unaided == 0) {
        return Filled(Translate("%s, %s\nPlayed %s, solved %s, %s without help\nTime played %s, "
                                "last played %s"),
                      {name, difficulty, started, finished, unaided, played, record.lastPlayed});
    }
    // The best time and the fewest moves only once a game was won without help.
    return Filled(Translate("%s, %s\nPlayed %s, solved %s, %s without help, best %s, fewest moves "
                            "%s\nTime played %s, last played %s"),
                  {name, difficulty, started, finished, unaided, ShortTimeText(record.bestSeconds),
                   std::to_string(record.fewestMoves), played, record.lastPlayed});
}

// The pointers lead into context.statistics.records, so the result must not be kept across a
// change to that table.
std::vector<const PuzzleStatistics*> StatisticsScreen::Ordered() const {
    std::vector<const PuzzleStatistics*> rows;
    for (const PuzzleStatistics& record : context.statistics.records) {
        rows.push_back(&record);
    }
    // Days are written YYYY-MM-DD, so their text sorts as they follow one another; the
    // records of one day keep the table's order.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const auto* a, const auto* b) { return a->lastPlayed > b->lastPlayed; });
    return rows;
}

std::string StatisticsScreen::RowText(int row) const {
    const auto rows = Ordered();
    return row >= 0 && row < static_cast<int>(rows.size())
               ? StatisticsRowText(*rows[static_cast<std::size_t>(row)])
               : std::string();
}

void StatisticsScreen::HandleCommand(GameCommand command) {
    const int last = RowCount() - 1;
    switch (command) {
    case GameCommand::None:
        return;
    case GameCommand::MoveUp:
    case GameCommand::MoveDown:
        // With no records last is -1, and the list is not asked to move; the sound is played all
        // the same.
        if (last >= 0) {
            command == GameCommand::MoveUp ? list_.MoveUp(last) : list_.MoveDown(last);
        }
        PlayEffect(SfxMenuSlide);
        return;
    case GameCommand::Confirm:
        // Confirm has two meanings: it plays the best game when there is one for the selected row,
        // and otherwise leaves the screen as Cancel does.
        if (WatchesBestGame()) {
            WatchBestGame();
            return;
        }
        owner.Pop();
        PlayEffect(SfxCancel);
        return;
    case GameCommand::Cancel:
        owner.Pop();
        PlayEffect(SfxCancel);
        return;
    default:
        PlayEffect(SfxError);
        return;
    }
}

std::optional<std::filesystem::path> StatisticsScreen::SelectedBestGame() const {
    const auto rows = Ordered();
    // The selection is checked against the current rows, as the list may be empty or shorter than
    // the place it holds.
    if (!context.preferences.replays || list_.selected < 0 ||
        list_.selected >= static_cast<int>(rows.size())) {
        return std::nullopt;
    }
    const PuzzleStatistics& record = *rows[static_cast<std::size_t>(list_.selected)];
    std::filesystem::path best =
        BestReplayPath(context.gameFolder, record.puzzleId, record.difficulty);
    // With the error_code form, a failed look at the disk counts as no best game instead of
    // throwing.
    std::error_code error;
    if (!std::filesystem::is_regular_file(best, error)) {
        return std::nullopt;
    }
    return best;
}

bool StatisticsScreen::WatchesBestGame() const {
    return SelectedBestGame().has_value();
}

void StatisticsScreen::WatchBestGame() {
    const std::optional<std::filesystem::path> best = SelectedBestGame();
    // The file is looked up a second time after the check in HandleCommand, and may have gone in
    // between; then nothing happens.
    if (!best) {
        return;
    }
    if (const Outcome<> watched = WatchReplay(context, owner, *best); !watched) {
        owner.PushMessage(watched.message());
        PlayEffect(SfxError);
        return;
    }
    PlayEffect(SfxConfirm);
}

TextRect StatisticsScreen::RowRect(int visibleRow) const {
    const gpu::Viewport& window = context.display->skin().fullViewport;
    const int width = static_cast<int>(window.width);
    const int height = static_cast<int>(window.height);
    const int top = height * titleSixteenths / 16;
    // Whole-number division can leave a few pixels unused above the foot. At a height of 768 with
    // five rows, the title takes 96, the rows share 576 and get 115 each, so the last ends at 671
    // and the foot starts at 672.
    const int rowHeight =
        (height * (16 - titleSixteenths - footSixteenths) / 16) / ScrollingList::visibleRows;
    return {width * sideSixteenths / 16, top + visibleRow * rowHeight,
            width - width * sideSixteenths / 16, top + (visibleRow + 1) * rowHeight};
}

std::optional<int> StatisticsScreen::RowAt(int x, int y) const {
    if (context.display == nullptr) {
        return std::nullopt;
    }
    for (int row = 0; row < ScrollingList::visibleRows && list_.top + row < RowCount(); ++row) {
        const TextRect rect = RowRect(row);
        // Right and bottom edges are left out, so the edge shared by two rows belongs to the lower
        // one alone and no point hits both.
        if (x >= rect.left && x < rect.right && y >= rect.top && y < rect.bottom) {
            return list_.top + row;
        }
    }
    return std::nullopt;
}

void StatisticsScreen::HandlePointer(const PointerEvent& event) {
    if (event.kind == PointerEvent::Kind::Wheel) {
        // The count is checked first so that the list is never given a last row of -1. The sign is
        // turned round: a wheelSteps of 1 scrolls by -1.
        if (RowCount() > 0 && list_.Scroll(-event.wheelSteps, RowCount() - 1)) {
            PlayEffect(SfxMenuSlide);
        }
    }
}

bool StatisticsScreen::PointerHovered(int x, int y) {
    if (!HoverSelects(RowAt(x, y), list_.selected)) {
        return false;
    }
    PlayEffect(SfxMenuSlide);
    return true;
}

void StatisticsScreen::Draw() {
    Interface* ui = context.ui;
    if (ui == nullptr) {
        return;
    }
    Display& display = *context.display;
    Font& font = display.smallFont();
    const gpu::Viewport& window = display.skin().fullViewport;
    const int width = static_cast<int>(window.width);
    const int height = static_cast<int>(window.height);
    const unsigned centred = TextCenter | TextVCenter;
    const std::uint32_t text = display.skin().textColour;
    const auto rows = Ordered();
    ui->BeginInterfacePass();
    display.DrawText(font, Translate("Statistics"), {0, 0, width, height * titleSixteenths / 16},
                     centred, text);
    // The notice is centred in the whole window; the row loop below then stops at its first step.
    if (rows.empty()) {
        display.DrawText(font, Translate("No puzzle played yet"), {0, 0, width, height}, centred,
                         text);
    }
    for (int row = 0; row < ScrollingList::visibleRows; ++row) {
        const int index = list_.top + row;
        if (index >= static_cast<int>(rows.size())) {
            break;
        }
        // The skin's highlight is for text over a selection bar; here the row is marked.
        std::string shown = StatisticsRowText(*rows[static_cast<std::size_t>(index)]);
        if (index == list_.selected) {
            // The closing mark goes before the line break, so both marks frame the first line:
            // "Name, Easy" becomes "> Name, Easy <" and the lines below stay as they were.
            shown = "> " + shown.insert(shown.find('\n'), " <");
        }
        display.DrawText(font, shown, RowRect(row), centred, text);
    }
    // Asking the same question as Confirm keeps the hint in step with what the key will do.
    std::string foot = WatchesBestGame()
                           ? Translate("Up, Down: scroll   Enter: watch the best game   Esc: back")
                           : Translate("Up, Down: scroll   Esc: back");
    if (!rows.empty()) {
        // Places are counted from 1 for the reader: with top 5, five visible rows and 12 records
        // this reads "6-10 of 12". The minimum keeps the second number from passing the record
        // count on a short list.
        const int shownLast = std::min(list_.top + ScrollingList::visibleRows, RowCount());
        foot = std::to_string(list_.top + 1) + "-" + std::to_string(shownLast) + Translate(" of ") +
               std::to_string(rows.size()) + "   " + foot;
    }
    display.DrawText(font, foot, {0, height - height * footSixteenths / 16, width, height}, centred,
                     text);
    ui->EndInterfacePass();
}

} // namespace kradin
