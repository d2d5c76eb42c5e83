/*
 * Turns the box by changing its world matrix, works out from that matrix which sides face the
 * viewer and the top, and translates movement commands into slides of the facing side's grid. New
 * turns are multiplied on after the present matrix, so they act about the viewer's axes, not the
 * box's own. Once the matrix has changed, the two sides must be found anew, as TurnView does,
 * because CommandToSlide goes by that pair and does not look at the matrix. The starting and step
 * orientations come from tables indexed by side number.
 */
#include "game/puzzle/view_orientation.h"

namespace kradin {
namespace {

constexpr float QuarterTurn = 1.5707964f;
constexpr float HalfTurn = 3.1415927f;
// The eye is on the negative z axis, so the nearer limit is the larger number.
constexpr float nearestEyeZ = -3.0f;
constexpr float farthestEyeZ = -9.0f;

// With turns false the angles are ignored and ApplyTurn leaves the matrix exactly as it was.
struct Turn {
    bool turns;
    float yaw;
    float pitch;
    float roll;
};

constexpr Turn NoTurn{false, 0.0f, 0.0f, 0.0f};
// A pair that cannot face the viewer squarely; only the first turn is made.
constexpr Turn Never = NoTurn;
constexpr Turn Yaw(float angle) {
    return {true, angle, 0.0f, 0.0f};
}
constexpr Turn Pitch(float angle) {
    return {true, 0.0f, angle, 0.0f};
}
constexpr Turn Roll(float angle) {
    return {true, 0.0f, 0.0f, angle};
}

struct InitialOrientation {
    Turn turn;
    int upSide;
};

// By the side that holds the space when play starts.
constexpr std::array<InitialOrientation, SideCount> InitialOrientations = {{
    {NoTurn, SideTop},
    {Yaw(QuarterTurn), SideTop},
    {Yaw(HalfTurn), SideTop},
    {Yaw(-QuarterTurn), SideTop},
    {Pitch(-QuarterTurn), SideBack},
    {Pitch(QuarterTurn), SideFront},
}};

// The step orientations: the first turn brings the up side to the top, the second, chosen by
// the up side and the facing side, turns the facing side to the viewer.
constexpr std::array<Turn, SideCount> StepFirstTurn = {{
    Pitch(QuarterTurn),
    Roll(QuarterTurn),
    Pitch(-QuarterTurn),
    Roll(-QuarterTurn),
    NoTurn,
    Roll(HalfTurn),
}};

// Rows are the up side, columns the facing side. The turns made here are all yaws, which spin the
// box about the vertical axis and so keep the up side where StepFirstTurn put it.
constexpr std::array<std::array<Turn, SideCount>, SideCount> StepSecondTurn = {{
    // Facing: Front, Right, Back, Left, Top, Bottom
    {Never, Yaw(QuarterTurn), Never, Yaw(-QuarterTurn), Yaw(HalfTurn), NoTurn},  // Front up
    {NoTurn, Never, Yaw(HalfTurn), Never, Yaw(-QuarterTurn), Yaw(QuarterTurn)},  // Right up
    {Never, Yaw(QuarterTurn), Never, Yaw(-QuarterTurn), NoTurn, Yaw(HalfTurn)},  // Back up
    {NoTurn, Never, Yaw(HalfTurn), Never, Yaw(QuarterTurn), Yaw(-QuarterTurn)},  // Left up
    {NoTurn, Yaw(QuarterTurn), Yaw(HalfTurn), Yaw(-QuarterTurn), Never, Never},  // Top up
    {NoTurn, Yaw(-QuarterTurn), Yaw(-HalfTurn), Yaw(QuarterTurn), Never, Never}, // Bottom up
}};

// Remappings of a movement command number (MoveUp, MoveDown, MoveLeft, MoveRight).
constexpr std::array<int, 4> Flip = {1, 0, 3, 2};
// Used when the right or left side faces with the front or back up: up becomes left, down right,
// left down and right up. WhenRolled is the inverse.
constexpr std::array<int, 4> WhenSideways = {2, 3, 1, 0};
constexpr std::array<int, 4> WhenRolled = {3, 2, 0, 1};

bool ValidSide(int side) {
    return side >= 0 && side < SideCount;
}

void ApplyTurn(Matrix& world, const Turn& turn) {
    if (turn.turns) {
        world = MatrixMultiply(world, MatrixRotationYawPitchRoll(turn.yaw, turn.pitch, turn.roll));
    }
}

// The side whose normal points most along direction, skipping one side; a later side must be
// strictly better to win.
int MostAlong(const std::array<Vec3, SideCount>& normals, const Vec3& direction, int skipped) {
    int best = -1;
    float bestDot = 0.0f;
    for (int side = 0; side < SideCount; ++side) {
        if (side == skipped) {
            continue;
        }
        const float dot = Vec3Dot(normals[side], direction);
        // The test on best admits the first candidate even when its dot product is negative.
        if (best < 0 || dot > bestDot) {
            best = side;
            bestDot = dot;
        }
    }
    return best;
}

} // namespace

void UpdateViewSides(ViewSides& view, const Matrix& world, const Vec3& cameraEye,
                     const Vec3& cameraTarget, const Vec3& cameraUp) {
    const Vec3 towardsViewer = Vec3Subtract(cameraEye, cameraTarget);
    std::array<Vec3, SideCount> normals;
    for (int side = 0; side < SideCount; ++side) {
        normals[side] = Vec3TransformCoord(FaceNormals[side], world);
    }
    view.frontSide = MostAlong(normals, towardsViewer, -1);
    const int up = MostAlong(normals, cameraUp, -1);
    // One side can lead in both directions: with the front normal at (0, 0.71, -0.71) and the top
    // normal at (0, 0.71, 0.71), the front wins the view and, by its lower number, the tie for up.
    // Searching again without it keeps the two sides different.
    view.upSide = up != view.frontSide ? up : MostAlong(normals, cameraUp, view.frontSide);
}

Matrix CameraMatrix(const BoxView& view) {
    return MatrixLookAtLH(view.cameraEye, view.cameraTarget, boxCameraUp);
}

Matrix WorldViewMatrix(const BoxView& view) {
    return MatrixMultiply(view.world, CameraMatrix(view));
}

void TurnView(BoxView& view, const Matrix& turn) {
    view.world = MatrixMultiply(view.world, turn);
    UpdateViewSides(view, view.world, view.cameraEye, view.cameraTarget, boxCameraUp);
}

bool StepZoom(BoxView& view, bool in) {
    const bool canMove = in ? view.cameraEye.z < nearestEyeZ : view.cameraEye.z > farthestEyeZ;
    if (canMove) {
        const float step = in ? 1.0f : -1.0f;
        // Eye and target shift together, so the viewing direction is unchanged and the sides need
        // no update. Whole steps from the starting -4 land exactly on both limits.
        view.cameraEye.z += step;
        view.cameraTarget.z += step;
    }
    return canMove;
}

BoxTurn FreeRotationTurn(int dx, int dy, float scaleX, float scaleY, bool flipX, bool flipY) {
    // With scaleX = 2 / 800, a dx of 200 gives 0.5 x HalfTurn, a quarter turn.
    BoxTurn turn{static_cast<float>(dx) * scaleX * HalfTurn,
                 static_cast<float>(dy) * scaleY * HalfTurn};
    if (flipX) {
        turn.yaw = -turn.yaw;
    }
    if (flipY) {
        turn.pitch = -turn.pitch;
    }
    return turn;
}

void SetInitialOrientation(ViewSides& view, Matrix& world) {
    if (!ValidSide(view.frontSide)) {
        return;
    }
    const InitialOrientation& initial = InitialOrientations[view.frontSide];
    ApplyTurn(world, initial.turn);
    view.upSide = initial.upSide;
}

std::optional<SlideDirection> CommandToSlide(GameCommand command, int frontSide, int upSide,
                                             bool moveSpace) {
    // The casts and tables need the move commands and SlideDirection to share one numbering, 0 to
    // 3 for up, down, left, right.
    int d = static_cast<int>(command);
    if (d < 0 || d > static_cast<int>(GameCommand::MoveRight)) {
        return std::nullopt;
    }
    const bool frontSideways = frontSide == SideRight || frontSide == SideLeft;
    if (upSide == SideFront || upSide == SideBack) {
        if (frontSideways) {
            d = WhenSideways[d];
            if (frontSide == SideLeft) {
                d = Flip[d];
            }
        } else if (frontSide == SideTop) {
            d = Flip[d];
        }
        // Example: back up, left side facing, MoveUp: WhenSideways gives 2, the left side's flip
        // 3, and this flip 2, SpaceLeft, as that picture's left edge is now at the top.
        if (upSide == SideBack) {
            d = Flip[d];
        }
    }
    if (upSide == SideRight || upSide == SideLeft) {
        if (!frontSideways) {
            d = WhenRolled[d];
            if (frontSide == SideBack) {
                d = Flip[d];
            }
        }
        if (upSide == SideLeft) {
            d = Flip[d];
        }
    }
    if (upSide == SideBottom) {
        d = Flip[d];
    }
    // A block moves against the space, so moving a block up means sending the space down.
    if (!moveSpace) {
        d = Flip[d];
    }
    return static_cast<SlideDirection>(d);
}

Matrix SnapToStepOrientation(int upSide, int frontSide) {
    Matrix world = MatrixIdentity();
    if (!ValidSide(upSide) || !ValidSide(frontSide)) {
        return world;
    }
    ApplyTurn(world, StepFirstTurn[upSide]);
    ApplyTurn(world, StepSecondTurn[upSide][frontSide]);
    return world;
}

} // namespace kradin
