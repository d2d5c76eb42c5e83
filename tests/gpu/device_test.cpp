/*
 * Draws small scenes with the graphics device and checks single pixels of the captured frame. For
 * each test the fixture opens a 200 by 100 window off screen with a Device on it, and skips the
 * test where either cannot be made. A drawing test clears, sets transforms, viewport or texture,
 * draws vertices straight from memory and reads the captured picture through Pixel. Settings stay
 * on a device for later draws, but a fresh device keeps them from passing between tests. The last
 * test puts a Display on the window instead.
 */
#include "game/render/display.h"
#include "platform/gpu/device.h"
#include "platform/window/window.h"

#include <SDL.h>

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>

namespace kradin {
namespace {

using gpu::Device;

// Renders off screen through Mesa, with no display at all.
class DeviceTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Has to come before the window is made, because SDL picks its video driver when the video
        // subsystem starts.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        auto madeWindow = GameWindow::Create({.width = 200, .height = 100, .vsync = false});
        if (!madeWindow) {
            // Leaves SetUp and passes over the test body; TearDown still runs, with the pointers
            // empty.
            GTEST_SKIP() << "no off-screen window: " << madeWindow.message();
        }
        window = std::move(*madeWindow);
        auto madeDevice = Device::Create(*window);
        if (!madeDevice) {
            GTEST_SKIP() << "no off-screen OpenGL 3.3: " << madeDevice.message();
        }
        device = std::move(*madeDevice);
    }
    void TearDown() override {
        // The device was created on the window, so it goes first.
        device.reset();
        window.reset();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    // Gives 0xRRGGBB from a picture of four bytes per pixel, with row 0 at the top. Alpha is
    // dropped, so a black clear compares equal to 0. The position is not checked: x has to stay
    // below the width and y below the height.
    std::uint32_t Pixel(const Picture& picture, int x, int y) {
        const std::uint8_t* p =
            picture.pixels.data() + (static_cast<std::size_t>(y) * picture.width + x) * 4;
        return static_cast<std::uint32_t>(p[0]) << 16 | static_cast<std::uint32_t>(p[1]) << 8 |
               p[2];
    }

    std::unique_ptr<GameWindow> window;
    std::unique_ptr<Device> device;
};

// The layout for gpu::XyzRhw | gpu::Diffuse, with positions already in window pixels.
// DrawPrimitiveUp is given the flags but no stride, so the order and size of the fields have to
// agree with the flags.
struct ColouredVertex {
    float x, y, z, rhw;
    std::uint32_t colour;
};

TEST_F(DeviceTest, PretransformedTrianglesLandOnWholePixelsAndCounterClockwiseOnesAreCulled) {
    device->Clear(0xFF000000, 1.0f);
    // A clockwise quad on screen, (10, 10)-(50, 30): drawn.
    const ColouredVertex clockwise[6] = {
        {10, 10, 0.5f, 1, 0xFFFF0000}, {50, 10, 0.5f, 1, 0xFFFF0000}, {50, 30, 0.5f, 1, 0xFFFF0000},
        {10, 10, 0.5f, 1, 0xFFFF0000}, {50, 30, 0.5f, 1, 0xFFFF0000}, {10, 30, 0.5f, 1, 0xFFFF0000},
    };
    // The same quad wound the other way at (100, 10): culled.
    const ColouredVertex counter[6] = {
        {100, 10, 0.5f, 1, 0xFF00FF00}, {100, 30, 0.5f, 1, 0xFF00FF00},
        {140, 30, 0.5f, 1, 0xFF00FF00}, {100, 10, 0.5f, 1, 0xFF00FF00},
        {140, 30, 0.5f, 1, 0xFF00FF00}, {140, 10, 0.5f, 1, 0xFF00FF00},
    };
    device->DrawPrimitiveUp(gpu::PrimitiveType::TriangleList, 2, clockwise,
                            gpu::XyzRhw | gpu::Diffuse);
    device->DrawPrimitiveUp(gpu::PrimitiveType::TriangleList, 2, counter,
                            gpu::XyzRhw | gpu::Diffuse);
    const Picture frame = device->CaptureBackBuffer();
    // The left and top edges belong to the quad, the right and bottom ones do not: x runs from 10
    // to 49 and y from 10 to 29, so (50, 20) and (30, 30) stay black.
    EXPECT_EQ(Pixel(frame, 10, 10), 0xFF0000u);
    EXPECT_EQ(Pixel(frame, 49, 29), 0xFF0000u);
    EXPECT_EQ(Pixel(frame, 50, 20), 0u);
    EXPECT_EQ(Pixel(frame, 30, 30), 0u);
    EXPECT_EQ(Pixel(frame, 9, 20), 0u);
    EXPECT_EQ(Pixel(frame, 120, 20), 0u) << "counter-clockwise on screen is culled";
}

TEST_F(DeviceTest, BoxGeometryFacingTheCameraIsDrawnThroughTheOriginalsMatrices) {
    // A square at z = 0 seen from (0, 0, -4), wound clockwise as the camera sees it.
    struct Vertex {
        float x, y, z;
        std::uint32_t colour;
    };
    const std::uint32_t blue = 0xFF0000FF;
    const Vertex front[6] = {{-1, 1, 0, blue}, {1, 1, 0, blue},  {1, -1, 0, blue},
                             {-1, 1, 0, blue}, {1, -1, 0, blue}, {-1, -1, 0, blue}};
    // The same corners in the opposite order, drawn after the blue square; the centre has to stay
    // blue.
    const Vertex back[6] = {{-1, 1, 0, 0xFFFFFF00},  {1, -1, 0, 0xFFFFFF00},
                            {1, 1, 0, 0xFFFFFF00},   {-1, 1, 0, 0xFFFFFF00},
                            {-1, -1, 0, 0xFFFFFF00}, {1, -1, 0, 0xFFFFFF00}};
    device->SetTransform(gpu::TransformKind::View,
                         MatrixLookAtLH({0, 0, -4}, {0, 0, 0}, {0, 1, 0}));
    // A 45 degree view with the window's aspect, 200 / 100 = 2. At distance 4 half the view height
    // is 4 * tan(22.5 degrees), about 1.66, so the square reaches some 30 pixels from the centre:
    // (100, 50) is inside it and (5, 5) outside.
    device->SetTransform(gpu::TransformKind::Projection,
                         MatrixPerspectiveFovLH(0.7853982f, 2.0f, 0.1f, 10.0f));
    device->Clear(0xFF000000, 1.0f);
    device->DrawPrimitiveUp(gpu::PrimitiveType::TriangleList, 2, front, gpu::Xyz | gpu::Diffuse);
    device->DrawPrimitiveUp(gpu::PrimitiveType::TriangleList, 2, back, gpu::Xyz | gpu::Diffuse);
    Picture frame = device->CaptureBackBuffer();
    EXPECT_EQ(Pixel(frame, 100, 50), 0x0000FFu);
    EXPECT_EQ(Pixel(frame, 5, 5), 0u);

    // Turned by a yaw of a quarter, the square is seen edge on and nothing is left.
    device->SetTransform(gpu::TransformKind::World, MatrixRotationYawPitchRoll(1.5707964f, 0, 0));
    // Without this clear the blue of the first draw would still be at the centre.
    device->Clear(0xFF000000, 1.0f);
    device->DrawPrimitiveUp(gpu::PrimitiveType::TriangleList, 2, front, gpu::Xyz | gpu::Diffuse);
    frame = device->CaptureBackBuffer();
    EXPECT_EQ(Pixel(frame, 100, 50), 0u);
}

TEST_F(DeviceTest, ViewportLimitsClearingAndDrawing) {
    device->Clear(0xFF102030, 1.0f);
    // The viewport covers columns 50 to 149 and rows 20 to 79. The next Clear blackens only this
    // part and leaves 0x102030 around it.
    device->SetViewport({50, 20, 100, 60, 0.0f, 1.0f});
    device->Clear(0xFF000000, 1.0f);
    // Positions count from the window's corner, so without the viewport the line would cross the
    // full width.
    const ColouredVertex line[2] = {{0, 50, 0.5f, 1, 0xFFFFFFFF}, {200, 50, 0.5f, 1, 0xFFFFFFFF}};
    device->DrawPrimitiveUp(gpu::PrimitiveType::LineList, 1, line, gpu::XyzRhw | gpu::Diffuse);
    const Picture frame = device->CaptureBackBuffer();
    EXPECT_EQ(Pixel(frame, 10, 10), 0x102030u);
    EXPECT_EQ(Pixel(frame, 60, 30), 0u);
    EXPECT_EQ(Pixel(frame, 100, 50), 0xFFFFFFu);
    EXPECT_EQ(Pixel(frame, 20, 50), 0x102030u) << "the line stops at the viewport";
}

// Draws of one program in a row, each with its own vertex kind, transforms and viewport: each
// lands where its own settings put it, though the program keeps what the draw before sent it.
TEST_F(DeviceTest, DrawsInARowWithOneProgramEachTakeTheirOwnViewportAndTransforms) {
    struct Vertex {
        float x, y, z;
        std::uint32_t colour;
    };
    const auto square = [](std::uint32_t colour) {
        return std::array<Vertex, 6>{{{-1, 1, 0, colour},
                                      {1, 1, 0, colour},
                                      {1, -1, 0, colour},
                                      {-1, 1, 0, colour},
                                      {1, -1, 0, colour},
                                      {-1, -1, 0, colour}}};
    };
    const auto quad = [](float left, float top, float right, float bottom, std::uint32_t colour) {
        return std::array<ColouredVertex, 6>{{{left, top, 0.5f, 1, colour},
                                              {right, top, 0.5f, 1, colour},
                                              {right, bottom, 0.5f, 1, colour},
                                              {left, top, 0.5f, 1, colour},
                                              {right, bottom, 0.5f, 1, colour},
                                              {left, bottom, 0.5f, 1, colour}}};
    };
    device->SetTransform(gpu::TransformKind::View,
                         MatrixLookAtLH({0, 0, -4}, {0, 0, 0}, {0, 1, 0}));
    device->SetTransform(gpu::TransformKind::Projection,
                         MatrixPerspectiveFovLH(0.7853982f, 2.0f, 0.1f, 10.0f));
    device->Clear(0xFF000000, 1.0f);
    const auto red = quad(10, 10, 50, 30, 0xFFFF0000);
    device->DrawPrimitiveUp(gpu::PrimitiveType::TriangleList, 2, red.data(),
                            gpu::XyzRhw | gpu::Diffuse);
    const auto blue = square(0xFF0000FF);
    device->DrawPrimitiveUp(gpu::PrimitiveType::TriangleList, 2, blue.data(),
                            gpu::Xyz | gpu::Diffuse);
    // In the right half the same pixels of the back buffer are named by the same coordinates.
    device->SetViewport({100, 0, 100, 100, 0.0f, 1.0f});
    // If the viewport's corner were added to pretransformed positions, this quad would start at
    // 160 + 100 = 260, outside the window.
    const auto green = quad(160, 5, 190, 15, 0xFF00FF00);
    device->DrawPrimitiveUp(gpu::PrimitiveType::TriangleList, 2, green.data(),
                            gpu::XyzRhw | gpu::Diffuse);
    // Turned a quarter, the square is edge on: nothing of it is drawn.
    device->SetTransform(gpu::TransformKind::World, MatrixRotationYawPitchRoll(1.5707964f, 0, 0));
    const auto yellow = square(0xFFFFFF00);
    device->DrawPrimitiveUp(gpu::PrimitiveType::TriangleList, 2, yellow.data(),
                            gpu::Xyz | gpu::Diffuse);
    const Picture frame = device->CaptureBackBuffer();
    EXPECT_EQ(Pixel(frame, 10, 10), 0xFF0000u);
    EXPECT_EQ(Pixel(frame, 100, 50), 0x0000FFu) << "the square seen face on, in the whole window";
    EXPECT_EQ(Pixel(frame, 160, 5), 0x00FF00u);
    EXPECT_EQ(Pixel(frame, 189, 14), 0x00FF00u);
    EXPECT_EQ(Pixel(frame, 155, 10), 0u);
    // 100 + 100 / 2 = 150 is the viewport's centre, where yellow would show if the program still
    // used the unturned transform.
    EXPECT_EQ(Pixel(frame, 150, 50), 0u) << "the turned square drew nothing";
}

TEST_F(DeviceTest, TexturesAreTintedByTheVertexColourAndBlendedByTheirAlpha) {
    Picture picture;
    picture.width = 2;
    picture.height = 2;
    picture.hasAlpha = true;
    // Top row opaque white, bottom row half-transparent white.
    picture.pixels = {255, 255, 255, 255, 255, 255, 255, 255,
                      255, 255, 255, 128, 255, 255, 255, 128};
    const auto texture = device->CreateTexture(picture);
    ASSERT_TRUE(texture);
    struct Vertex {
        float x, y, z, rhw;
        std::uint32_t colour;
        float u, v;
    };
    // Red 255, green 128, blue 0; multiplied by white texels it stays 0xFF8000.
    const std::uint32_t tint = 0xFFFF8000;
    // Sampled at the texel centres of the top and the bottom row.
    const Vertex quad[6] = {
        {0, 0, 0.5f, 1, tint, 0.25f, 0.25f},    {200, 0, 0.5f, 1, tint, 0.75f, 0.25f},
        {200, 50, 0.5f, 1, tint, 0.75f, 0.25f}, {0, 0, 0.5f, 1, tint, 0.25f, 0.25f},
        {200, 50, 0.5f, 1, tint, 0.75f, 0.25f}, {0, 50, 0.5f, 1, tint, 0.25f, 0.25f}};
    Vertex lower[6];
    for (int i = 0; i < 6; ++i) {
        // The lower quad is the same one 50 rows down, with v moved to 0.75. In a texture two
        // texels high the centres are at 0.5 / 2 = 0.25 and 1.5 / 2 = 0.75. As v is constant
        // within a quad, filtering cannot mix the two rows.
        lower[i] = quad[i];
        lower[i].y += 50;
        lower[i].v = 0.75f;
    }
    device->Clear(0xFF000000, 1.0f);
    device->SetTexture(texture.get());
    device->SetAlphaBlendEnable(true);
    device->DrawPrimitiveUp(gpu::PrimitiveType::TriangleList, 2, quad,
                            gpu::XyzRhw | gpu::Diffuse | gpu::Tex1);
    device->DrawPrimitiveUp(gpu::PrimitiveType::TriangleList, 2, lower,
                            gpu::XyzRhw | gpu::Diffuse | gpu::Tex1);
    const Picture frame = device->CaptureBackBuffer();
    EXPECT_EQ(Pixel(frame, 100, 25), 0xFF8000u);
    const std::uint32_t blended = Pixel(frame, 100, 75);
    // Alpha 128 / 255 is about 0.5, so over black 255 becomes 128 and 128 becomes 64. The two
    // steps either way allow for rounding.
    EXPECT_NEAR(static_cast<int>(blended >> 16), 128, 2);
    EXPECT_NEAR(static_cast<int>((blended >> 8) & 0xFF), 64, 2);
}

TEST_F(DeviceTest, PictureLargerThanTheDriversTexturesMakesNoTexture) {
    // Wider than any driver's textures, yet a picture the decoder accepts.
    Picture wide;
    // A single row keeps the picture down to 400000 bytes.
    wide.width = 100000;
    wide.height = 1;
    wide.pixels.assign(static_cast<std::size_t>(wide.width) * 4, 255);
    EXPECT_FALSE(device->CreateTexture(wide));
}

TEST_F(DeviceTest, DisplayWritesCentredTextWithTheTitleFont) {
    // Display brings its own device for this window, so the fixture's is given up first.
    device.reset();
    Skin skin = DeriveSkin(DefaultSkinParameters(), 200, 100);
    auto made = Display::Create(*window, skin, "/nonexistent");
    ASSERT_TRUE(made) << made.message();
    std::unique_ptr<Display> display = std::move(*made);
    display->BeginFrame();
    display->DrawText(display->largeFont(), "HI", {0, 0, 200, 100}, TextCenter | TextVCenter,
                      0xFFFFFFFF);
    const Picture frame = display->device().CaptureBackBuffer();
    // The bounds start inside out: with no lit pixel, right stays below left and the ASSERT_GE
    // stops the test.
    int left = 200, right = -1, top = 100, bottom = -1;
    for (int y = 0; y < 100; ++y) {
        for (int x = 0; x < 200; ++x) {
            // The text is white, so the blue byte is enough; faint pixels at the edges of the
            // letters are left out.
            if ((Pixel(frame, x, y) & 0xFF) > 128) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    ASSERT_GE(right, left) << "no text drawn";
    // The centre of the lit area has to be near the window's, (100, 50); letter shapes need not
    // fill their line evenly, hence the tolerance.
    EXPECT_NEAR((left + right) / 2.0, 100.0, 3.0);
    EXPECT_NEAR((top + bottom) / 2.0, 50.0, 4.0);
}

} // namespace
} // namespace kradin
