#include "game/render/display.h"

#include "platform/window/window.h"

namespace kradin {

namespace {

constexpr float fieldOfView = 0.7853982f;
constexpr float nearPlane = 0.1f;
constexpr float firstFarPlane = 10.0f;
// After the device comes back, the original set a farther plane; the picture stays the same.
constexpr float restoredFarPlane = 200.0f;
constexpr float nearestEyeZ = -3.0f;
constexpr float farthestEyeZ = -9.0f;
// The grid lies behind every interface quad.
constexpr float gridDepth = 0.9999f;

void AddLine(std::vector<GridVertex>& grid, float x0, float y0, float x1, float y1) {
    grid.push_back({x0, y0, gridDepth, 1.0f, gridColour});
    grid.push_back({x1, y1, gridDepth, 1.0f, gridColour});
}

} // namespace

std::vector<GridVertex> BuildBackgroundGrid(int width, int height) {
    std::vector<GridVertex> grid;
    const int columns = width / gridSpacing;
    const int rows = height / gridSpacing;
    grid.reserve(static_cast<std::size_t>(2 * (columns + rows) + 4));
    for (int j = 0; j <= columns; ++j) {
        const auto x = static_cast<float>(gridSpacing * j);
        AddLine(grid, x, 0.0f, x, static_cast<float>(height));
    }
    for (int k = 0; k <= rows; ++k) {
        const auto y = static_cast<float>(gridSpacing * k);
        AddLine(grid, 0.0f, y, static_cast<float>(width), y);
    }
    return grid;
}

std::unique_ptr<Display> Display::Create(GameWindow& window, const Skin& skin, std::string& error) {
    std::unique_ptr<Display> display(new Display());
    display->device_ = gpu::Device::Create(window, error);
    if (!display->device_) {
        return nullptr;
    }
    display->skin_ = skin;
    display->grid_ = BuildBackgroundGrid(window.width(), window.height());
    display->SetFixedStates();
    display->SetProjection(firstFarPlane);
    display->SetView();
    return display;
}

void Display::SetFixedStates() {
    device_->SetZEnable(true);
    device_->SetCullCounterClockwise(true);
}

void Display::SetProjection(float farPlane) {
    const SkinRect& box = skin_.parameters.boxViewport;
    const float aspect = box.w / box.h * skin_.parameters.aspect;
    device_->SetTransform(gpu::TransformKind::Projection,
                          MatrixPerspectiveFovLH(fieldOfView, aspect, nearPlane, farPlane));
}

void Display::SetView() {
    device_->SetTransform(gpu::TransformKind::View,
                          MatrixLookAtLH(cameraEye, cameraTarget, cameraUp));
}

void Display::RestoreRenderState() {
    SetFixedStates();
    SetProjection(restoredFarPlane);
    SetView();
}

bool Display::BeginFrame() {
    device_->Clear(0xFF000000, 1.0f);
    return device_->BeginScene();
}

bool Display::EndFrame() {
    device_->EndScene();
    device_->Present();
    return true;
}

bool Display::DrawBackgroundGrid() {
    // The lines take their own colour, untextured.
    device_->SetColorArg1(gpu::ColorArg::Diffuse);
    device_->SetColorOp(gpu::ColorOp::SelectArg1);
    device_->DrawPrimitiveUp(gpu::PrimitiveType::LineList, static_cast<int>(grid_.size() / 2),
                             grid_.data(), gpu::XyzRhw | gpu::Diffuse);
    device_->SetColorOp(gpu::ColorOp::Modulate);
    device_->SetColorArg1(gpu::ColorArg::Texture);
    return true;
}

void Display::ZoomIn() {
    if (cameraEye.z < nearestEyeZ) {
        cameraEye.z += 1.0f;
        cameraTarget.z += 1.0f;
        SetView();
    }
}

void Display::ZoomOut() {
    if (cameraEye.z > farthestEyeZ) {
        cameraEye.z -= 1.0f;
        cameraTarget.z -= 1.0f;
        SetView();
    }
}

} // namespace kradin
