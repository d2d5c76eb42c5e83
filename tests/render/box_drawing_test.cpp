#include "game/puzzle/box_shell.h"
#include "game/puzzle/geometry.h"
#include "game/render/puzzle_renderer.h"
#include "platform/image/image.h"
#include "tests/support/offscreen_display.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <numeric>

namespace kradin {
namespace {

constexpr std::uint32_t vertexFormat = gpu::Xyz | gpu::Diffuse | gpu::Tex1;

// A picture of its own for every side: a tint, a checkerboard and a gradient, so that a square
// drawn with the wrong picture, the wrong tile or in the wrong place shows.
Picture SidePicture(int side) {
    constexpr int size = 64;
    Picture picture{size, size, false, std::vector<std::uint8_t>(size * size * 4, 255)};
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            std::uint8_t* pixel = &picture.pixels[static_cast<std::size_t>(y * size + x) * 4];
            const bool dark = ((x / 8) + (y / 8)) % 2 == 0;
            pixel[0] = static_cast<std::uint8_t>((side * 40 + x * 2) % 256);
            pixel[1] = static_cast<std::uint8_t>(dark ? 40 : 200);
            pixel[2] = static_cast<std::uint8_t>((side * 90 + y * 3) % 256);
        }
    }
    return picture;
}

struct View {
    float yaw;
    float pitch;
    float roll;
    int zoomSteps; // in when positive, out when negative
};

// The renderer draws only the squares facing the eye, in its own order. Drawn against every
// square of every block in block order, the picture must be the same.
class BoxDrawingTest : public test::OffscreenDisplayTest {
protected:
    BoxDrawingTest() {
        width = 800;
        height = 600;
    }

    void TearDown() override {
        referenceBuffers = {};
        referenceTextures = {};
        renderer = PuzzleRenderer{};
        OffscreenDisplayTest::TearDown();
    }

    void Load(int boxWidth, int boxHeight, int boxDepth, std::int32_t space) {
        ASSERT_TRUE(shell.Create(boxWidth, boxHeight, boxDepth, space));
        geometry.Build(shell);
        squares.Build(shell, geometry);
        positions.resize(static_cast<std::size_t>(shell.blockCount()));
        std::iota(positions.begin(), positions.end(), 0);
        std::array<std::vector<std::uint8_t>, SideCount> records;
        gpu::Device& device = display->device();
        for (int side = 0; side < SideCount; ++side) {
            const Picture picture = SidePicture(side);
            records[side] = *EncodePng(picture);
            referenceTextures[side] = device.CreateTexture(picture);
            referenceBuffers[side] = device.CreateVertexBuffer(
                vertexFormat, static_cast<std::size_t>(geometry.blockCount()) * squareVertices);
        }
        const Outcome<> textures = renderer.CreateTextures(device, records);
        ASSERT_TRUE(textures) << textures.message();
        const Outcome<> buffers = renderer.CreateBuffers(device, shell, geometry);
        ASSERT_TRUE(buffers) << buffers.message();
        ASSERT_TRUE(renderer.UploadPosition(shell, geometry));
        UploadReference();
    }

    void UploadReference() {
        for (int side = 0; side < SideCount; ++side) {
            const auto& vertices = squares.side(side);
            std::memcpy(referenceBuffers[side]->data().data(), vertices.data(),
                        vertices.size() * sizeof(PuzzleVertex));
            referenceBuffers[side]->UploadAll();
        }
    }

    // Moves the space to another block's place, in both ways of drawing.
    void Swap(std::int32_t moved) {
        const std::int32_t space = shell.spaceBlock();
        const BlockMove move{moved, positions[moved], positions[space]};
        std::swap(positions[moved], positions[space]);
        squares.ApplySlide(space, moved);
        renderer.ShowSlides(space, {&move, 1});
        UploadReference();
    }

    // Every block's six squares in block order, the space left out, then the space translucent.
    void DrawEverySquare() {
        gpu::Device& device = display->device();
        device.SetTransform(gpu::TransformKind::World, boxView.world);
        device.SetTransform(gpu::TransformKind::View, CameraMatrix(boxView));
        const std::int32_t space = shell.spaceBlock();
        const int count = geometry.blockCount();
        device.SetViewport(display->skin().boxViewport);
        for (int side = 0; side < SideCount; ++side) {
            device.SetTexture(referenceTextures[side].get());
            device.SetStreamSource(referenceBuffers[side].get());
            device.DrawPrimitive(gpu::PrimitiveType::TriangleList, 0, 2 * space);
            device.DrawPrimitive(gpu::PrimitiveType::TriangleList, squareVertices * (space + 1),
                                 2 * (count - space - 1));
        }
        device.SetAlphaBlendEnable(true);
        device.SetAlphaOp(gpu::AlphaOp::BlendDiffuseAlpha);
        for (int side = 0; side < SideCount; ++side) {
            device.SetTexture(referenceTextures[side].get());
            device.SetStreamSource(referenceBuffers[side].get());
            device.DrawPrimitive(gpu::PrimitiveType::TriangleList, squareVertices * space, 2);
        }
        device.SetAlphaBlendEnable(false);
        device.SetAlphaOp(gpu::AlphaOp::SelectArg1);
        device.SetViewport(display->skin().fullViewport);
    }

    template <typename Draw> Picture Frame(Draw draw) {
        display->BeginFrame();
        draw();
        Picture picture = display->device().CaptureBackBuffer();
        display->EndFrame();
        return picture;
    }

    void Look(const View& view) {
        boxView.world = MatrixRotationYawPitchRoll(view.yaw, view.pitch, view.roll);
        for (int step = 0; step < view.zoomSteps; ++step) {
            StepZoom(boxView, true);
        }
        for (int step = 0; step > view.zoomSteps; --step) {
            StepZoom(boxView, false);
        }
    }

    // Pixels of the box's viewport that differ by more than 2 levels (where texture sampling or
    // a depth tie goes the other way), and how many the first picture covers at all.
    struct Difference {
        int differing = 0;
        int covered = 0;
        int area = 0;
    };
    Difference Compare(const Picture& expected, const Picture& drawn) const {
        const gpu::Viewport box = display->skin().boxViewport;
        Difference result;
        result.area = box.width * box.height;
        for (int y = box.y; y < box.y + box.height; ++y) {
            for (int x = box.x; x < box.x + box.width; ++x) {
                const std::size_t at = static_cast<std::size_t>(y * width + x) * 4;
                int difference = 0;
                int sum = 0;
                for (int channel = 0; channel < 3; ++channel) {
                    difference = std::max(difference, std::abs(expected.pixels[at + channel] -
                                                               drawn.pixels[at + channel]));
                    sum += expected.pixels[at + channel];
                }
                result.differing += difference > 2 ? 1 : 0;
                result.covered += sum > 0 ? 1 : 0;
            }
        }
        return result;
    }

    // Compares both ways of drawing the box at every view: at most 0.05 % of the box's pixels
    // may differ, and the box must cover some of its viewport.
    void ExpectSamePictures(const std::vector<View>& views) {
        for (const View& view : views) {
            SCOPED_TRACE(testing::Message() << "yaw " << view.yaw << " pitch " << view.pitch
                                            << " roll " << view.roll << " zoom " << view.zoomSteps);
            const BoxView unzoomed = boxView;
            Look(view);
            const Picture expected = Frame([&] { DrawEverySquare(); });
            const Picture drawn =
                Frame([&] { renderer.DrawBox(*display, boxView, shell.spaceBlock(), true); });
            const Difference difference = Compare(expected, drawn);
            EXPECT_LE(difference.differing, difference.area / 2000);
            EXPECT_GT(difference.covered, difference.area / 100);
            boxView.cameraEye = unzoomed.cameraEye;
            boxView.cameraTarget = unzoomed.cameraTarget;
        }
    }

    BoxShell shell;
    BoxView boxView;
    PuzzleGeometry geometry;
    // The squares drawn every one, and where each block stands.
    BoxVertices squares;
    std::vector<std::int32_t> positions;
    PuzzleRenderer renderer;
    std::array<std::unique_ptr<gpu::Texture>, SideCount> referenceTextures;
    std::array<std::unique_ptr<gpu::VertexBuffer>, SideCount> referenceBuffers;
};

// Straight on, turned to show three sides, slanted free turns, from behind and below, side on,
// and nearly straight on from close by, where the gaps show the most of the squares between.
const std::vector<View> views = {
    {0.0f, 0.0f, 0.0f, 0},    {0.5f, 0.4f, 0.0f, 0},       {2.6f, -0.9f, 0.3f, 1},
    {-1.2f, 2.0f, -0.7f, -5}, {1.5707964f, 0.0f, 0.0f, 1}, {0.05f, 0.02f, 0.0f, 1},
    {3.3f, 0.7f, 1.9f, -2},   {-0.3f, -1.3f, 0.4f, 0},
};

TEST_F(BoxDrawingTest, LargestBoxLooksTheSameWithOnlyTheSquaresFacingTheEye) {
    // The space at the middle of Front, its hole showing the squares behind it.
    Load(16, 16, 16, 8 * 16 + 7);
    ExpectSamePictures(views);
}

TEST_F(BoxDrawingTest, SlidBlocksAreDrawnWhereTheyNowStand) {
    // An uneven box, the space exchanged with blocks all over it, near and on far sides, so
    // that blocks stand in other layers than their own.
    Load(4, 7, 3, 13);
    for (const std::int32_t moved : {14, 10, 2, 30, 45, 5, 70, 52, 61, 33}) {
        Swap(moved);
    }
    ExpectSamePictures(views);
}

} // namespace
} // namespace kradin

namespace kradin {
namespace {

TEST_F(BoxDrawingTest, ABlockOnItsWayIsDrawnWhereItIsNotWhereTheModelPutsIt) {
    Load(4, 7, 3, 13);
    Look({0.4f, 0.3f, 0.0f, 1});
    const std::int32_t space = shell.spaceBlock();
    const std::int32_t moved = 14; // beside the space on Front
    const Picture before = Frame([&] { renderer.DrawBox(*display, boxView, space, false); });
    Swap(moved);
    const Picture slid = Frame([&] { renderer.DrawBox(*display, boxView, space, false); });
    // Drawn back at its old place, the slide has not happened yet; half way, it is in neither.
    const Vec3 back = geometry.Offset(positions[moved], positions[space]);
    const Vec3 half{back.x / 2, back.y / 2, back.z / 2};
    const MovingBlock startingOut{moved, back};
    const MovingBlock betweenCells{moved, half};
    const Picture atStart = Frame([&] {
        renderer.DrawBox(*display, boxView, space, false, {&startingOut, 1});
    });
    const Picture halfWay = Frame([&] {
        renderer.DrawBox(*display, boxView, space, false, {&betweenCells, 1});
    });
    const Difference start = Compare(before, atStart);
    EXPECT_LE(start.differing, start.area / 2000);
    EXPECT_GT(Compare(before, slid).differing, 100);
    EXPECT_GT(Compare(before, halfWay).differing, 100);
    EXPECT_GT(Compare(slid, halfWay).differing, 100);
}

} // namespace
} // namespace kradin

namespace kradin {
namespace {

// The editor's preview sets a side's picture anew while the device still holds the old texture
// as its current one from the last frame; the next frame's background grid must not bind it.
// Under AddressSanitizer a texture freed behind the device's back is found at that draw.
TEST_F(BoxDrawingTest, PicturesReplacedAfterAFrameAreForgottenByTheDevice) {
    Load(3, 3, 3, 0);
    gpu::Device& device = display->device();
    Frame([&] {
        display->DrawBackgroundGrid();
        renderer.DrawBox(*display, boxView, shell.spaceBlock(), true);
    });
    ASSERT_NE(device.SaveState().texture, nullptr) << "a side's texture is current";

    const Picture red{1, 1, false, {255, 0, 0, 255}};
    const Picture blue{1, 1, false, {0, 0, 255, 255}};
    for (const Picture* picture : {&red, &blue}) {
        for (int side = 0; side < SideCount; ++side) {
            ASSERT_TRUE(renderer.SetSidePicture(device, side, *picture));
        }
        EXPECT_EQ(device.SaveState().texture, nullptr);
        const Picture shown = Frame([&] {
            display->DrawBackgroundGrid();
            renderer.DrawBox(*display, boxView, shell.spaceBlock(), true);
        });
        const gpu::Viewport box = display->skin().boxViewport;
        const std::uint8_t* middle =
            &shown.pixels[static_cast<std::size_t>((box.y + box.height / 2) * width + box.x +
                                                   box.width / 2 + 8) *
                          4];
        EXPECT_EQ(middle[0], picture->pixels[0]);
        EXPECT_EQ(middle[2], picture->pixels[2]);
    }

    // So does a renderer given up for another puzzle's.
    renderer.Release(device);
    EXPECT_EQ(device.SaveState().texture, nullptr);
    Frame([&] { display->DrawBackgroundGrid(); });
}

TEST_F(BoxDrawingTest, TheBoxIsDrawnAsItsViewShowsItWhateverTheDeviceHeld) {
    // The view is the play state's: the device is told it by the drawing, never asked for it.
    Load(4, 7, 3, 13);
    Look({0.4f, 0.3f, 0.0f, 1});
    const MovingBlock halfWay{14, geometry.Offset(positions[14], positions[13])};
    const auto draw = [&] {
        renderer.DrawBox(*display, boxView, shell.spaceBlock(), true, {&halfWay, 1});
    };
    const Picture first = Frame(draw);
    gpu::Device& device = display->device();
    device.SetTransform(gpu::TransformKind::World, MatrixRotationYawPitchRoll(2.0f, 1.0f, 0.5f));
    device.SetTransform(gpu::TransformKind::View, MatrixIdentity());
    const Picture again = Frame(draw);
    EXPECT_EQ(Compare(first, again).differing, 0);
    EXPECT_GT(Compare(first, Frame([&] {
                          Look({1.0f, 0.3f, 0.0f, 0});
                          draw();
                      }))
                  .differing,
              100)
        << "a view turned otherwise draws otherwise";
}

TEST_F(BoxDrawingTest, EveryBlockOfASlideIsDrawnOnItsWay) {
    Load(4, 7, 3, 13);
    Look({0.4f, 0.3f, 0.0f, 1});
    const std::int32_t space = shell.spaceBlock();
    const Picture before = Frame([&] { renderer.DrawBox(*display, boxView, space, false); });
    // A click two blocks from the space along Front's row: the nearer block slides into the
    // space, then the farther one into the nearer one's cell.
    Swap(14);
    Swap(15);
    const std::vector<MovingBlock> both = {{14, geometry.Offset(positions[14], positions[15])},
                                           {15, geometry.Offset(positions[15], positions[space])}};
    const Picture atStart = Frame([&] { renderer.DrawBox(*display, boxView, space, false, both); });
    const Picture lastOnly = Frame([&] {
        renderer.DrawBox(*display, boxView, space, false, {&both[1], 1});
    });
    const Difference start = Compare(before, atStart);
    EXPECT_LE(start.differing, start.area / 2000) << "both blocks still where they were";
    EXPECT_GT(Compare(before, lastOnly).differing, 100);
}

} // namespace
} // namespace kradin
