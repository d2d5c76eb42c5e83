#include "platform/image/box_thumbnail.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>

namespace kradin {
namespace {

using Colour = std::array<std::uint8_t, 3>;

constexpr Colour red = {220, 30, 30};
constexpr Colour yellow = {230, 220, 20};
constexpr Colour green = {30, 200, 40};
constexpr Colour magenta = {200, 30, 200};
constexpr Colour blue = {30, 40, 220};
constexpr Colour cyan = {30, 210, 210};

Picture Drawn(const Picture& front, const Picture& right, const Picture& top, int width, int height,
              int depth, int size) {
    BoxThumbnail thumbnail(width, height, depth, size);
    thumbnail.SetPicture(BoxThumbnail::Front, front);
    thumbnail.SetPicture(BoxThumbnail::Right, right);
    thumbnail.SetPicture(BoxThumbnail::Top, top);
    return thumbnail.Draw();
}

// A picture in two halves, side by side or one above the other.
Picture Halves(int width, int height, const Colour& first, const Colour& second, bool sideBySide) {
    Picture picture;
    picture.width = width;
    picture.height = height;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const bool inFirst = sideBySide ? x < width / 2 : y < height / 2;
            const Colour& colour = inFirst ? first : second;
            picture.pixels.insert(picture.pixels.end(), {colour[0], colour[1], colour[2], 255});
        }
    }
    return picture;
}

struct Spread {
    int count = 0;
    double x = 0; // centre of the pixels found
    double y = 0;
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
};

std::uint8_t Alpha(const Picture& picture, int x, int y) {
    return picture.pixels[(static_cast<std::size_t>(y) * picture.width + x) * 4 + 3];
}

// Where the opaque pixels of a hue lie: a colour of the pictures, shaded by its face's light.
Spread Find(const Picture& picture, const Colour& colour) {
    Spread spread;
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            const std::uint8_t* pixel =
                picture.pixels.data() + (static_cast<std::size_t>(y) * picture.width + x) * 4;
            bool match = pixel[3] == 255;
            for (std::size_t channel = 0; channel < 3 && match; ++channel) {
                // The same hue, at a light between 0.7 and 1.
                const double light = static_cast<double>(pixel[channel]) / colour[channel];
                match = light > 0.7 && light < 1.02;
            }
            if (match) {
                ++spread.count;
                spread.x += x;
                spread.y += y;
                spread.left = std::min(spread.left, x);
                spread.right = std::max(spread.right, x);
                spread.top = std::min(spread.top, y);
                spread.bottom = std::max(spread.bottom, y);
            }
        }
    }
    if (spread.count > 0) {
        spread.x /= spread.count;
        spread.y /= spread.count;
    }
    return spread;
}

TEST(BoxThumbnail, ShowsFrontRightAndTopUprightAsThePuzzleLaysThem) {
    // Front: red left, yellow right. Right: green at the front edge, magenta at the back.
    // Top: blue at the back, cyan at the front.
    const Picture front = Halves(300, 200, red, yellow, true);
    const Picture right = Halves(100, 200, green, magenta, true);
    const Picture top = Halves(300, 100, blue, cyan, false);
    const Picture thumbnail = Drawn(front, right, top, 6, 4, 2, 128);
    ASSERT_EQ(thumbnail.width, 128);
    ASSERT_EQ(thumbnail.height, 128);
    EXPECT_TRUE(thumbnail.hasAlpha);

    const Spread redSeen = Find(thumbnail, red);
    const Spread yellowSeen = Find(thumbnail, yellow);
    const Spread greenSeen = Find(thumbnail, green);
    const Spread magentaSeen = Find(thumbnail, magenta);
    const Spread blueSeen = Find(thumbnail, blue);
    const Spread cyanSeen = Find(thumbnail, cyan);
    for (const Spread* seen :
         {&redSeen, &yellowSeen, &greenSeen, &magentaSeen, &blueSeen, &cyanSeen}) {
        EXPECT_GT(seen->count, 100);
    }
    // Unmirrored from outside: the front reads left to right, the right side goes away from
    // the front, and the top's near half meets the front.
    EXPECT_LT(redSeen.x, yellowSeen.x);
    EXPECT_LT(yellowSeen.x, greenSeen.x);
    EXPECT_LT(greenSeen.x, magentaSeen.x);
    EXPECT_LT(blueSeen.y, cyanSeen.y);
    EXPECT_LT(cyanSeen.y, redSeen.y);
    // Seen from above the right: the front lowest, the top above, the right side beside.
    EXPECT_LT(blueSeen.y, magentaSeen.y);
}

TEST(BoxThumbnail, FitsTheBoxOnAClearGroundWithSoftEdges) {
    const Picture side = Halves(64, 64, red, red, true);
    struct Case {
        int width, height, depth;
        bool tall;
    };
    for (const Case& box : {Case{16, 2, 2, false}, Case{2, 16, 2, true}}) {
        SCOPED_TRACE(std::to_string(box.width) + "x" + std::to_string(box.height));
        const Picture thumbnail = Drawn(side, side, side, box.width, box.height, box.depth, 96);
        int left = 96, right = -1, top = 96, bottom = -1, soft = 0;
        for (int y = 0; y < 96; ++y) {
            for (int x = 0; x < 96; ++x) {
                const std::uint8_t alpha = Alpha(thumbnail, x, y);
                soft += alpha > 0 && alpha < 255;
                if (alpha > 0) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
            }
        }
        // The longer way fills the thumbnail but for a thin margin, and is centred.
        const int across = right - left + 1;
        const int down = bottom - top + 1;
        EXPECT_GE(std::max(across, down), 86);
        EXPECT_LE(std::max(across, down), 94);
        EXPECT_EQ(box.tall, down > across);
        EXPECT_NEAR(left + right, 95, 2);
        EXPECT_NEAR(top + bottom, 95, 2);
        EXPECT_EQ(Alpha(thumbnail, 0, 0), 0);
        EXPECT_EQ(Alpha(thumbnail, 95, 95), 0);
        // Edges are blended into the ground, not cut.
        EXPECT_GT(soft, 40);
    }
}

TEST(BoxThumbnail, SeeThroughPicturesStaySeeThrough) {
    Picture clear = Halves(32, 32, red, red, true);
    for (std::size_t at = 3; at < clear.pixels.size(); at += 4) {
        clear.pixels[at] = 0;
    }
    const Picture thumbnail = Drawn(clear, clear, clear, 3, 3, 3, 48);
    for (int y = 0; y < 48; ++y) {
        for (int x = 0; x < 48; ++x) {
            ASSERT_EQ(Alpha(thumbnail, x, y), 0) << x << ", " << y;
        }
    }
}

} // namespace
} // namespace kradin
