#include "game/puzzle/view_orientation.h"

#include "cubelet_model.h"

#include <gtest/gtest.h>

#include <cmath>

namespace kradin {
namespace {

constexpr float QuarterTurn = 1.5707964f;
// The view runs along +z, so the side facing the viewer is the one whose outward normal, once
// turned by the world matrix, points most towards -z.
constexpr Vec3 Eye{0, 0, -4};
constexpr Vec3 Target{0, 0, 0};
constexpr Vec3 Up{0, 1, 0};
// Indexed by the side constants, so the order must stay theirs. The same numbers decide ties,
// where the lower one wins.
const char* const SideNames[] = {"Front", "Right", "Back", "Left", "Top", "Bottom"};

ViewSides ViewOf(const Matrix& world) {
    ViewSides view;
    UpdateViewSides(view, world, Eye, Target, Up);
    return view;
}

// Also indexed by side number: entry 0, for Front, holds Back. Changing the numbering means
// reordering this table too.
constexpr int OppositeSide[] = {SideBack, SideLeft, SideFront, SideRight, SideBottom, SideTop};

// Entry by entry, so that a zero of either sign counts as the same.
bool SameMatrix(const Matrix& a, const Matrix& b) {
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            if (a.m[row][column] != b.m[row][column]) {
                return false;
            }
        }
    }
    return true;
}

// Both sides must lie in 0 to 5, because they index SideNames for the failure messages.
void ExpectView(const Matrix& world, int front, int up) {
    const ViewSides view = ViewOf(world);
    EXPECT_EQ(view.frontSide, front) << SideNames[front] << " should face the viewer";
    EXPECT_EQ(view.upSide, up) << SideNames[up] << " should be up";
}

TEST(PuzzleView, UpdateViewSidesFindsTheFacingAndTheUpperSide) {
    ExpectView(MatrixIdentity(), SideFront, SideTop);
    // A quarter yaw takes Right's normal from (1, 0, 0) to (0, 0, -1), straight at the eye, and
    // leaves the y axis alone, so Top stays up.
    ExpectView(MatrixRotationYawPitchRoll(QuarterTurn, 0, 0), SideRight, SideTop);
    // The negative pitch takes Top's normal (0, 1, 0) to (0, 0, -1) and Back's (0, 0, 1) to (0, 1,
    // 0).
    ExpectView(MatrixRotationYawPitchRoll(0, -QuarterTurn, 0), SideTop, SideBack);
    // Zooming moves eye and target together; the view vector, and so the sides, stay.
    ViewSides zoomed;
    UpdateViewSides(zoomed, MatrixRotationYawPitchRoll(QuarterTurn, 0, 0), {0, 0, -8}, {0, 0, -4},
                    Up);
    EXPECT_EQ(zoomed.frontSide, SideRight);
    // A slant where the facing side (Back) also points most upwards: the upper side is then
    // the best of the other five (Bottom).
    ExpectView(MatrixRotationYawPitchRoll(-3.1415927f, -0.7853982f, -2.8797932f), SideBack,
               SideBottom);
}

TEST(PuzzleView, UpdateViewSidesGivesTiesToTheLowerSide) {
    // One float fills all four entries, so the tied sides score exactly the same. A sine and
    // cosine computed separately could differ in the last bit and settle the tie by rounding.
    const float h = std::sqrt(0.5f);
    // Turned an eighth about y: Front and Right face the viewer equally.
    Matrix yawed = MatrixIdentity();
    yawed.m[0][0] = h;
    yawed.m[0][2] = -h;
    yawed.m[2][0] = h;
    yawed.m[2][2] = h;
    // Right's normal becomes (h, 0, -h) and Front's (-h, 0, -h): equal in z, so number 0 beats
    // number 1.
    ExpectView(yawed, SideFront, SideTop);
    // Rolled an eighth: Right and Top point up equally.
    Matrix rolled = MatrixIdentity();
    rolled.m[0][0] = h;
    rolled.m[0][1] = h;
    rolled.m[1][0] = -h;
    rolled.m[1][1] = h;
    // Right and Top both get y = h, and Right has the lower number, 1 against 4.
    ExpectView(rolled, SideFront, SideRight);
}

TEST(PuzzleView, SetInitialOrientationTurnsTheSpaceSideUpright) {
    // Top and Bottom cannot have Top up while facing the viewer, so they take Back and Front
    // instead.
    const int expectedUp[] = {SideTop, SideTop, SideTop, SideTop, SideBack, SideFront};
    for (int side = 0; side < SideCount; ++side) {
        SCOPED_TRACE(SideNames[side]);
        // Starting with Bottom up, which no entry of expectedUp holds, shows that the call really
        // writes upSide.
        ViewSides view{side, SideBottom};
        Matrix world = MatrixIdentity();
        SetInitialOrientation(view, world);
        EXPECT_EQ(view.frontSide, side);
        EXPECT_EQ(view.upSide, expectedUp[side]);
        // Recomputes the sides from the matrix, so the pair stored in the view must agree with the
        // turn that was made.
        ExpectView(world, side, expectedUp[side]);
    }
    // Bottom: a pitch of +pi/2 exactly.
    ViewSides view{SideBottom, SideTop};
    Matrix world = MatrixIdentity();
    SetInitialOrientation(view, world);
    EXPECT_TRUE(SameMatrix(world, MatrixRotationYawPitchRoll(0, QuarterTurn, 0)));
    // Front leaves the matrix as it is.
    ViewSides front{SideFront, SideLeft};
    // A matrix other than the identity is needed here, since resetting to the identity would
    // otherwise go unnoticed.
    Matrix untouched = MatrixRotationYawPitchRoll(0.5f, 0, 0);
    const Matrix before = untouched;
    SetInitialOrientation(front, untouched);
    EXPECT_EQ(front.upSide, SideTop);
    EXPECT_TRUE(SameMatrix(before, untouched));
}

TEST(PuzzleView, SnapToStepOrientationShowsTheGivenSides) {
    for (int up = 0; up < SideCount; ++up) {
        for (int front = 0; front < SideCount; ++front) {
            SCOPED_TRACE(testing::Message()
                         << "up " << SideNames[up] << ", facing " << SideNames[front]);
            const Matrix world = SnapToStepOrientation(up, front);
            for (const auto& row : world.m) {
                for (float value : row) {
                    // The product is zero only when the entry is 0, 1 or -1, so this demands whole
                    // quarter turns; an entry of 0.5 would give -0.25.
                    EXPECT_NEAR(std::fabs(value) * (std::fabs(value) - 1.0f), 0.0f, 1e-6f);
                }
            }
            // A pair that cannot face the viewer squarely still brings the up side to the top.
            const ViewSides view = ViewOf(world);
            EXPECT_EQ(view.upSide, up);
            // For each up side two of the six fronts are impossible, itself and its opposite,
            // which leaves 24 of the 36 pairs to check for the front.
            if (front != up && front != OppositeSide[up]) {
                EXPECT_EQ(view.frontSide, front);
            }
        }
    }
    EXPECT_TRUE(SameMatrix(SnapToStepOrientation(SideTop, SideFront), MatrixIdentity()));
    // Numbers outside 0 to 5 fall back to the identity.
    EXPECT_TRUE(SameMatrix(SnapToStepOrientation(7, -1), MatrixIdentity()));
}

// The 24 squarely facing orientations with the space moving (moveSpace 1).
struct CommandRow {
    int front;
    int up;
    SlideDirection slides[4]; // MoveUp, MoveDown, MoveLeft, MoveRight
};

using enum SlideDirection;
// Six facing sides with four possible upper sides each. With Right up on Front, the grid's
// rightward direction points up the screen, hence SpaceRight for MoveUp.
constexpr CommandRow CommandTable[] = {
    {SideFront, SideRight, {SpaceRight, SpaceLeft, SpaceUp, SpaceDown}},
    {SideFront, SideLeft, {SpaceLeft, SpaceRight, SpaceDown, SpaceUp}},
    {SideFront, SideTop, {SpaceUp, SpaceDown, SpaceLeft, SpaceRight}},
    {SideFront, SideBottom, {SpaceDown, SpaceUp, SpaceRight, SpaceLeft}},
    {SideRight, SideFront, {SpaceLeft, SpaceRight, SpaceDown, SpaceUp}},
    {SideRight, SideBack, {SpaceRight, SpaceLeft, SpaceUp, SpaceDown}},
    {SideRight, SideTop, {SpaceUp, SpaceDown, SpaceLeft, SpaceRight}},
    {SideRight, SideBottom, {SpaceDown, SpaceUp, SpaceRight, SpaceLeft}},
    {SideBack, SideRight, {SpaceLeft, SpaceRight, SpaceDown, SpaceUp}},
    {SideBack, SideLeft, {SpaceRight, SpaceLeft, SpaceUp, SpaceDown}},
    {SideBack, SideTop, {SpaceUp, SpaceDown, SpaceLeft, SpaceRight}},
    {SideBack, SideBottom, {SpaceDown, SpaceUp, SpaceRight, SpaceLeft}},
    {SideLeft, SideFront, {SpaceRight, SpaceLeft, SpaceUp, SpaceDown}},
    {SideLeft, SideBack, {SpaceLeft, SpaceRight, SpaceDown, SpaceUp}},
    {SideLeft, SideTop, {SpaceUp, SpaceDown, SpaceLeft, SpaceRight}},
    {SideLeft, SideBottom, {SpaceDown, SpaceUp, SpaceRight, SpaceLeft}},
    {SideTop, SideFront, {SpaceDown, SpaceUp, SpaceRight, SpaceLeft}},
    {SideTop, SideRight, {SpaceRight, SpaceLeft, SpaceUp, SpaceDown}},
    {SideTop, SideBack, {SpaceUp, SpaceDown, SpaceLeft, SpaceRight}},
    {SideTop, SideLeft, {SpaceLeft, SpaceRight, SpaceDown, SpaceUp}},
    {SideBottom, SideFront, {SpaceUp, SpaceDown, SpaceLeft, SpaceRight}},
    {SideBottom, SideRight, {SpaceRight, SpaceLeft, SpaceUp, SpaceDown}},
    {SideBottom, SideBack, {SpaceDown, SpaceUp, SpaceRight, SpaceLeft}},
    {SideBottom, SideLeft, {SpaceLeft, SpaceRight, SpaceDown, SpaceUp}},
};

// Indexed by the enum's value, so it relies on SpaceUp, SpaceDown, SpaceLeft and SpaceRight being
// 0 to 3 in that order.
SlideDirection Opposite(SlideDirection d) {
    constexpr SlideDirection opposite[] = {SpaceDown, SpaceUp, SpaceRight, SpaceLeft};
    return opposite[static_cast<int>(d)];
}

TEST(PuzzleView, CommandToSlideFollowsTheOrientationTable) {
    for (const CommandRow& row : CommandTable) {
        for (int command = 0; command < 4; ++command) {
            SCOPED_TRACE(testing::Message() << SideNames[row.front] << " facing, "
                                            << SideNames[row.up] << " up, command " << command);
            // The cast needs commands 0 to 3 to match the order of the slides column.
            const auto c = static_cast<GameCommand>(command);
            EXPECT_EQ(CommandToSlide(c, row.front, row.up, true), row.slides[command]);
            // With moveSpace false the command steers the block, and the space goes the opposite
            // way.
            EXPECT_EQ(CommandToSlide(c, row.front, row.up, false), Opposite(row.slides[command]));
        }
    }
    // Pairs outside the table (after a free turn) still give a slide; other commands none.
    EXPECT_EQ(CommandToSlide(GameCommand::MoveUp, SideFront, SideBack, true), SpaceDown);
    for (int command = 4; command <= 14; ++command) {
        EXPECT_EQ(CommandToSlide(static_cast<GameCommand>(command), SideFront, SideTop, true),
                  std::nullopt);
    }
}

// The space moves on the screen the way the command points, checked by turning the grid's row
// and column directions with the step orientation's matrix.
TEST(PuzzleView, CommandToSlideMovesTheSpaceThatWayOnTheScreen) {
    // Three cells each way give every side a centre cell (1, 1) with a neighbour in all four
    // directions, so no step leaves the side.
    const test::Dims d{3, 3, 3};
    // Screen directions in command order, with y up and x to the right.
    const Vec3 screen[] = {{0, 1, 0}, {0, -1, 0}, {-1, 0, 0}, {1, 0, 0}};
    auto along = [&](int side, int r, int c) {
        const Cubelet a = test::CubeletOfCell(d, side, 1, 1);
        const Cubelet b = test::CubeletOfCell(d, side, 1 + r, 1 + c);
        return Vec3{static_cast<float>(b.x - a.x), static_cast<float>(b.y - a.y),
                    static_cast<float>(b.z - a.z)};
    };
    for (const CommandRow& row : CommandTable) {
        const Matrix world = SnapToStepOrientation(row.up, row.front);
        // Must follow SlideDirection's order, because the slide's value picks the entry below.
        const Vec3 moves[] = {along(row.front, -1, 0), along(row.front, 1, 0),
                              along(row.front, 0, -1), along(row.front, 0, 1)};
        for (int command = 0; command < 4; ++command) {
            SCOPED_TRACE(testing::Message() << SideNames[row.front] << " facing, "
                                            << SideNames[row.up] << " up, command " << command);
            const auto slide =
                CommandToSlide(static_cast<GameCommand>(command), row.front, row.up, true);
            // Stops the test before an empty optional would be dereferenced.
            ASSERT_TRUE(slide.has_value());
            // The step is transformed as a point, which works as a direction because the matrix
            // only turns about the origin. For Front with Right up, MoveUp gives SpaceRight, entry
            // 3, and its (1, 0, 0) turns to (0, 1, 0).
            const Vec3 seen = Vec3TransformCoord(moves[static_cast<int>(*slide)], world);
            EXPECT_NEAR(seen.x, screen[command].x, 1e-5f);
            EXPECT_NEAR(seen.y, screen[command].y, 1e-5f);
            EXPECT_NEAR(seen.z, 0.0f, 1e-5f);
        }
    }
}

} // namespace
} // namespace kradin

namespace kradin {
namespace {

TEST(PuzzleView, ATurnGoesAfterTheBoxsTurnAndFindsTheSidesAnew) {
    // A tenth of a half turn twice then a quarter, each after the last: Right faces the viewer
    // only once the turns add up past the diagonal, and the world is their product in order.
    const Matrix tenth = MatrixRotationYawPitchRoll(0.31415927f, 0, 0);
    BoxView view;
    TurnView(view, tenth);
    EXPECT_EQ(view.frontSide, SideFront);
    TurnView(view, tenth);
    TurnView(view, tenth);
    EXPECT_EQ(view.frontSide, SideRight);
    EXPECT_EQ(view.upSide, SideTop);
    EXPECT_TRUE(SameMatrix(view.world, MatrixMultiply(MatrixMultiply(tenth, tenth), tenth)));
    // Tipped back a quarter from there, about the screen's axis: Top comes to the front, and
    // Left, nearer the back than Back itself after the yaw, goes up.
    TurnView(view, MatrixRotationYawPitchRoll(0, -QuarterTurn, 0));
    EXPECT_EQ(view.frontSide, SideTop);
    EXPECT_EQ(view.upSide, SideLeft);
}

TEST(PuzzleView, TheZoomMovesEyeAndTargetTogetherBetweenItsEnds) {
    // From the start, in works once and out five times; the camera never turns.
    BoxView view;
    EXPECT_TRUE(StepZoom(view, true));
    EXPECT_FALSE(StepZoom(view, true));
    EXPECT_EQ(view.cameraEye.z, -3.0f);
    EXPECT_EQ(view.cameraTarget.z, 1.0f);
    int outs = 0;
    while (StepZoom(view, false)) {
        ++outs;
    }
    EXPECT_EQ(outs, 6);
    EXPECT_EQ(view.cameraEye.z, -9.0f);
    EXPECT_EQ(view.cameraTarget.z, -5.0f);
    EXPECT_TRUE(SameMatrix(CameraMatrix(view), MatrixLookAtLH({0, 0, -9}, {0, 0, -5}, Up)));
    EXPECT_TRUE(SameMatrix(WorldViewMatrix(view), CameraMatrix(view)));
}

} // namespace
} // namespace kradin
