#pragma once

#include "game/render/skin_parameters.h"
#include "platform/gpu/device.h"
#include "platform/math/matrix.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kradin {

class GameWindow;

// A pre-transformed, coloured vertex of the background grid.
struct GridVertex {
    float x;
    float y;
    float z;
    float rhw;
    std::uint32_t colour;
};
static_assert(sizeof(GridVertex) == 20);

inline constexpr std::uint32_t gridColour = 0xFF8F0000;
inline constexpr int gridSpacing = 60;

// The background grid of a width x height window: a line every 60 pixels each way.
std::vector<GridVertex> BuildBackgroundGrid(int width, int height);

// The drawing device with what every frame relies on: the camera, the box's world matrix, the
// fixed states and the background grid.
class Display {
public:
    // Creates the device for the window with the skin's viewport; on failure `error` says why.
    static std::unique_ptr<Display> Create(GameWindow& window, const Skin& skin,
                                           std::string& error);

    gpu::Device& device() { return *device_; }
    const Skin& skin() const { return skin_; }

    // Clears the back buffer and opens the frame.
    bool BeginFrame();
    // Closes the frame and shows it.
    bool EndFrame();
    bool DrawBackgroundGrid();
    // The fixed states, the projection and the view from the current camera.
    void RestoreRenderState();

    // The zoom rule of the box screens: the eye and target move together along z, one unit a
    // step, the eye staying between -9 and -3.
    void ZoomIn();
    void ZoomOut();

    Matrix worldMatrix = MatrixIdentity();
    Vec3 cameraEye{0.0f, 0.0f, -4.0f};
    Vec3 cameraTarget{0.0f, 0.0f, 0.0f};
    const Vec3 cameraUp{0.0f, 1.0f, 0.0f};

private:
    Display() = default;
    void SetFixedStates();
    void SetProjection(float farPlane);
    void SetView();

    std::unique_ptr<gpu::Device> device_;
    Skin skin_{};
    std::vector<GridVertex> grid_;
};

} // namespace kradin
