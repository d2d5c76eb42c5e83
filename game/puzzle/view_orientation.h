#pragma once

#include "game/puzzle/box_shell.h"
#include "game/puzzle/commands.h"
#include "platform/math/matrix.h"

#include <array>
#include <optional>

namespace kradin {

// Outward unit normals of the sides, in side order; the camera sits on the negative z axis
// looking along +z.
inline constexpr std::array<Vec3, SideCount> FaceNormals = {{
    {0.0f, 0.0f, -1.0f},
    {1.0f, 0.0f, 0.0f},
    {0.0f, 0.0f, 1.0f},
    {-1.0f, 0.0f, 0.0f},
    {0.0f, 1.0f, 0.0f},
    {0.0f, -1.0f, 0.0f},
}};

// The side that faces the viewer most directly and the other side nearest the top of the view.
struct ViewSides {
    int frontSide = SideFront;
    int upSide = SideTop;
};

// The box as the player sees it, a value of the play state: the sides facing the viewer and the
// top, the turn of the box (its world matrix), and the camera, which the zoom moves. Commands
// change it; the renderer and the pick read it, and the device is told it when a frame is drawn.
struct BoxView : ViewSides {
    Matrix world = MatrixIdentity();
    Vec3 cameraEye{0.0f, 0.0f, -4.0f};
    Vec3 cameraTarget{0.0f, 0.0f, 0.0f};
};

inline constexpr Vec3 boxCameraUp{0.0f, 1.0f, 0.0f};

// The camera's view matrix, and the box's world matrix followed by it.
Matrix CameraMatrix(const BoxView& view);
Matrix WorldViewMatrix(const BoxView& view);

// Turns the box by `turn` after its present turn (world x turn), and finds the sides anew.
void TurnView(BoxView& view, const Matrix& turn);

// The zoom rule of the box screens: the eye and target move together along z, one unit a step,
// the eye staying between -9 and -3. False when the eye is already at that end.
bool StepZoom(BoxView& view, bool in);

// Recomputes both sides from the box's world matrix (a pure rotation) and the camera. Ties go
// to the lower side number.
void UpdateViewSides(ViewSides& view, const Matrix& world, const Vec3& cameraEye,
                     const Vec3& cameraTarget, const Vec3& cameraUp);

// The turn of the box for one step of free rotation: yaw and pitch in radians for a pointer that
// moved (dx, dy) pixels (positive: left and up), each axis flipped on request. With scales of
// 2 / width and 2 / height, a move across the whole window is a full turn.
struct BoxTurn {
    float yaw;
    float pitch;
};
BoxTurn FreeRotationTurn(int dx, int dy, float scaleX, float scaleY, bool flipX, bool flipY);

// Turns world (just set to the identity by the caller) so that frontSide faces the viewer with
// its picture upright, and sets upSide to match.
void SetInitialOrientation(ViewSides& view, Matrix& world);

// The slide of frontSide's grid that moves the space (moveSpace) or the block next to it in
// the direction of a movement command as seen on the screen; nothing for other commands.
std::optional<SlideDirection> CommandToSlide(GameCommand command, int frontSide, int upSide,
                                             bool moveSpace);

// The axis-aligned world matrix with upSide at the top and frontSide facing the viewer. A pair
// that no squarely facing box shows (a side opposite or equal to the other) only brings upSide
// to the top; sides outside 0..5 give the identity.
Matrix SnapToStepOrientation(int upSide, int frontSide);

} // namespace kradin
