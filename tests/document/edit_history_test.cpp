#include "document/edit_history.h"

#include "tests/image/fixtures.h"

#include <gtest/gtest.h>

#include <string>

namespace kradin {
namespace {

using History = EditHistory<std::string>;

Picture Solid(std::uint8_t red, int size = 4) {
    return test::MakePicture(
        size, size,
        [&] {
            std::vector<std::uint8_t> rgba;
            for (int i = 0; i < size * size; ++i) {
                rgba.insert(rgba.end(), {red, 0, 0, 255});
            }
            return rgba;
        }(),
        false);
}

std::uint8_t RedOf(const PuzzleDocument& document, PuzzleSide side) {
    const auto& picture = document.pictures[static_cast<std::size_t>(side)];
    return picture ? picture->pixels[0] : 0;
}

// Gives a side a picture as the editor does: the old one moves into the history first.
void Assign(History& history, PuzzleDocument& document, PuzzleSide side, std::uint8_t red,
            std::string& note, const std::string& newNote) {
    auto& picture = document.pictures[static_cast<std::size_t>(side)];
    history.Record(document, {{side, std::move(picture)}}, note);
    picture = Solid(red);
    note = newNote;
}

TEST(EditHistory, UndoAndRedoEveryKindOfChangeBackToTheStart) {
    PuzzleDocument document;
    document.info = NewPuzzleInfo();
    History history;
    history.Clear();
    std::string note = "start";
    EXPECT_FALSE(history.Changed());
    EXPECT_FALSE(history.Undo(document, note));

    Assign(history, document, SideFront, 10, note, "front.png");
    history.Record(document, {}, note);
    document.info.width = 7;
    history.Record(document, {}, note);
    document.info.name = "Cat";
    document.info.resolutionHeight = 256;
    history.Record(document, {}, note);
    document.placements[SideFront] = PicturePlacement{PlacementFit::Fill, {}, 1, false, {}};
    Assign(history, document, SideFront, 20, note, "pasted");
    EXPECT_TRUE(history.Changed());

    // Each undo gives back the step before, the sides it changed named.
    EXPECT_EQ(history.Undo(document, note), (std::vector<PuzzleSide>{SideFront}));
    EXPECT_EQ(RedOf(document, SideFront), 10);
    EXPECT_EQ(note, "front.png");
    EXPECT_TRUE(document.placements[SideFront]);
    EXPECT_EQ(history.Undo(document, note), (std::vector<PuzzleSide>{}));
    EXPECT_FALSE(document.placements[SideFront]);
    EXPECT_EQ(history.Undo(document, note), (std::vector<PuzzleSide>{}));
    EXPECT_EQ(document.info.name, "UserPuzzle");
    EXPECT_EQ(document.info.resolutionHeight, 512);
    EXPECT_EQ(history.Undo(document, note), (std::vector<PuzzleSide>{}));
    EXPECT_EQ(document.info.width, 2);
    EXPECT_EQ(history.Undo(document, note), (std::vector<PuzzleSide>{SideFront}));
    EXPECT_FALSE(document.pictures[SideFront]);
    EXPECT_EQ(note, "start");
    EXPECT_FALSE(history.Undo(document, note));
    EXPECT_FALSE(history.Changed());

    // Redo brings every change back, in order.
    while (history.Redo(document, note)) {
    }
    EXPECT_EQ(RedOf(document, SideFront), 20);
    EXPECT_EQ(document.info.width, 7);
    EXPECT_EQ(document.info.name, "Cat");
    EXPECT_TRUE(document.placements[SideFront]);
    EXPECT_EQ(note, "pasted");
    // Pictures move and are never copied: the history holds only the one the latest step
    // replaced.
    EXPECT_EQ(history.HeldBytes(), Solid(10).pixels.size());
}

TEST(EditHistory, ChangeMarkFollowsTheSavedStateAndANewChangeLosesRedo) {
    PuzzleDocument document;
    History history;
    history.Clear();
    std::string note;
    Assign(history, document, SideTop, 1, note, "");
    Assign(history, document, SideTop, 2, note, "");
    history.MarkSaved();
    document.info.puzzleId = "saved id";
    EXPECT_FALSE(history.Changed());
    ASSERT_TRUE(history.Undo(document, note));
    EXPECT_TRUE(history.Changed());
    // Undo keeps the identity of the latest save.
    EXPECT_EQ(document.info.puzzleId, "saved id");
    ASSERT_TRUE(history.Redo(document, note));
    EXPECT_FALSE(history.Changed());

    ASSERT_TRUE(history.Undo(document, note));
    Assign(history, document, SideTop, 3, note, "");
    EXPECT_FALSE(history.CanRedo());
    // The saved state is out of reach now: no undo or redo makes the puzzle unchanged.
    while (history.Undo(document, note)) {
        EXPECT_TRUE(history.Changed());
    }
    EXPECT_EQ(RedOf(document, SideTop), 0);
    history.Clear();
    EXPECT_FALSE(history.Changed());
    EXPECT_FALSE(history.CanUndo());
}

TEST(EditHistory, KeepsTheLatestHundredStepsAndBoundsThePicturesItHolds) {
    PuzzleDocument document;
    History history;
    history.Clear();
    std::string note;
    for (int step = 1; step <= 130; ++step) {
        Assign(history, document, SideFront, static_cast<std::uint8_t>(step), note, "");
    }
    EXPECT_EQ(history.UndoSteps(), History::maxSteps);
    while (history.Undo(document, note)) {
    }
    // The oldest steps went: undo stops at the picture of step 30.
    EXPECT_EQ(RedOf(document, SideFront), 30);
    EXPECT_TRUE(history.Changed());

    // Within a bound of ten pictures' bytes, the history keeps what fits, the latest always.
    const std::size_t pictureBytes = Solid(0, 64).pixels.size();
    History bounded(10 * pictureBytes + 1);
    bounded.Clear();
    PuzzleDocument big;
    for (int step = 1; step <= 20; ++step) {
        bounded.Record(big, {{SideFront, std::move(big.pictures[SideFront])}}, note);
        big.pictures[SideFront] = Solid(static_cast<std::uint8_t>(step), 64);
        EXPECT_LE(bounded.HeldBytes(), 10 * pictureBytes + 1);
    }
    // The first step replaced no picture, and went with the others beyond the bound.
    EXPECT_EQ(bounded.UndoSteps(), 10u);
    History tight(1);
    tight.Clear();
    tight.Record(big, {{SideFront, std::move(big.pictures[SideFront])}}, note);
    big.pictures[SideFront] = Solid(1, 64);
    tight.Record(big, {{SideFront, std::move(big.pictures[SideFront])}}, note);
    EXPECT_EQ(tight.UndoSteps(), 1u);
}

} // namespace
} // namespace kradin
