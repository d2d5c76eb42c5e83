/*
 * Paints square game sides in three designs, one call per side. Each public painter takes a
 * request with a side, a size and a font, shades a background pixel by pixel, and then lays
 * lettering, pips or shapes over it. Later painting covers earlier painting, so the order of the
 * steps in a painter decides what stays visible. The side's numeric value is the link between a
 * request and its artwork: it indexes the colour tables directly, so the order of the table rows
 * has to follow the order of the enumeration. Nothing is kept between calls; the tables are
 * constant.
 */
#include "assets/effects.h"
#include "assets/noise.h"
#include "assets/themes.h"

#include <array>
#include <cmath>
#include <numbers>
#include <string>

namespace kradin::assets {
namespace {

// The result is used as an unchecked array index, so the six sides must have the values 0 to 5.
int SideIndex(PuzzleSide side) {
    return static_cast<int>(side);
}

// Lettering in a warm white with a dark outline and a soft shadow.
TextStyle BoldLettering(const Rgba& outline, double size) {
    TextStyle style;
    style.fill = {Hex(0xFFFDF6), Hex(0xF4E6D2)};
    style.outline = outline;
    // The line grows with the size but stays at least 2 wide: size 200 gives 7, while size 40
    // would give 1.4 and is raised to 2.
    style.outlineWidth = std::max(2.0, 0.035 * size);
    style.shadow = Hex(0x000000, 0.45);
    style.shadowOffset = {0.02 * size, 0.03 * size};
    // The cast drops the fraction, so sizes below 50 would give a blur of 0; the lower bound keeps
    // it at 1.
    style.shadowBlur = std::max(1, static_cast<int>(0.02 * size));
    return style;
}

// ---- Six Sides: a bold colour and the side's own name ------------------------------------

struct SideColours {
    const char* word;
    std::uint32_t light;
    std::uint32_t dark;
};

// Row n belongs to the side whose enumeration value is n, so reordering the rows moves both name
// and colours to other sides.
constexpr std::array<SideColours, 6> sixSides = {{
    {"FRONT", 0xF0553C, 0x7A1422},
    {"RIGHT", 0x3C8CF0, 0x142A7A},
    {"BACK", 0x4CC25A, 0x145A2A},
    {"LEFT", 0xF5A02C, 0x7A3A0C},
    {"TOP", 0xF2D43A, 0x8A6A0C},
    {"BOTTOM", 0xA65CE0, 0x3A146E},
}};

} // namespace

Picture PaintSixSides(const SideRequest& request) {
    const SideColours& colours = sixSides[SideIndex(request.side)];
    const Rgba light = Hex(colours.light);
    const Rgba dark = Hex(colours.dark);
    const double w = request.width;
    const double h = request.height;
    Canvas canvas(request.width, request.height);
    ShadePixels(canvas, [&](double x, double y) {
        // A glow from above the centre, fine diagonal stripes and a light inner frame.
        const double r = std::hypot(x / w - 0.5, y / h - 0.42) / 0.75;
        // The glow's centre lies at 42 percent of the height. At the bottom corners r is about
        // 1.02, so they are fully dark, while the top corners stop at about 0.87.
        Rgba colour = Mix(light, dark, SmoothStep(0.0, 1.0, r));
        // Points with equal x + y share a value, which makes the stripes diagonal. With a width of
        // 100 the pattern repeats every 8 units, and the first 4 are lightened.
        const double stripe = std::fmod(x + y, 0.08 * w) < 0.04 * w ? 1.0 : 0.0;
        colour = Mix(colour, Hex(0xFFFFFF), 0.05 * stripe);
        // The absolute distance to the box outline, less half a line width, is negative just in a
        // band around that outline. This turns a filled box into a frame 0.012 of the width thick.
        const double frame =
            std::abs(SdRoundedBox({x, y}, {0.5 * w, 0.5 * h}, {0.44 * w, 0.44 * h}, 0.06 * w)) -
            0.006 * w;
        return Mix(colour, Hex(0xFFF4E0), 0.75 * EdgeCoverage(frame));
    });
    // Fitting to a box rather than a fixed size lets "BOTTOM" stay within the width and "TOP"
    // within the height.
    const TextMask word = request.font.RenderToFit(colours.word, static_cast<int>(0.8 * w),
                                                   static_cast<int>(0.3 * h), 4);
    // The outline is the side's own dark colour taken 40 percent towards black, so it still stands
    // out where the background is darkest.
    StampTextCentred(canvas, word, 0.5 * w, 0.5 * h, BoldLettering(Mix(dark, Hex(0), 0.4), w));
    return canvas.ToPicture(false);
}

namespace {

// ---- Lucky Dice: die faces, opposite sides adding up to seven ------------------------------

struct DieFace {
    // Selects the pip layout and is also printed as the large digit, so the two agree.
    int number;
    std::uint32_t tint;
    std::uint32_t pip;
};

// Rows follow the side index, and opposite sides sit at 0 and 2, 1 and 3, 4 and 5. The sums are 1
// + 6, 3 + 4 and 2 + 5; swapping single rows would break the rule of seven.
constexpr std::array<DieFace, 6> dieFaces = {{
    {1, 0xFBE9E4, 0xC8202C},
    {3, 0xE6F1FB, 0x1E5AB4},
    {6, 0xE8F6E6, 0x1E7A34},
    {4, 0xF3E8FA, 0x6A2CA8},
    {2, 0xFFF6DC, 0xD0800C},
    {5, 0xE2F6F4, 0x0C7A78},
}};

// Pip positions on the three by three grid of a die face, as (column, row).
std::vector<std::pair<int, int>> PipCells(int number) {
    // Six has no case of its own: it is the default, so a number outside 1 to 5 also gets six
    // pips.
    switch (number) {
    case 1:
        return {{1, 1}};
    case 2:
        return {{0, 0}, {2, 2}};
    case 3:
        return {{0, 0}, {1, 1}, {2, 2}};
    case 4:
        return {{0, 0}, {2, 0}, {0, 2}, {2, 2}};
    case 5:
        return {{0, 0}, {2, 0}, {1, 1}, {0, 2}, {2, 2}};
    default:
        return {{0, 0}, {0, 1}, {0, 2}, {2, 0}, {2, 1}, {2, 2}};
    }
}

} // namespace

Picture PaintLuckyDice(const SideRequest& request) {
    const DieFace& face = dieFaces[SideIndex(request.side)];
    const double w = request.width;
    const double h = request.height;
    const Rgba tint = Hex(face.tint);
    const Rgba pip = Hex(face.pip);
    Canvas canvas(request.width, request.height);
    ShadePixels(canvas, [&](double x, double y) {
        // Ivory with a rounded bevel towards the edges and a faint tiled grain.
        const double edge =
            -SdRoundedBox({x, y}, {0.5 * w, 0.5 * h}, {0.5 * w, 0.5 * h}, 0.12 * w) / (0.06 * w);
        // The signed distance is negated, so edge is 0 on the rounded border and 1 at 0.06 of the
        // width inside it. The bevel therefore rises from the rim to the flat middle.
        const double bevel = SmoothStep(0.0, 1.0, edge);
        Rgba colour = Mix(Mix(tint, Hex(0x000000), 0.25), tint, bevel);
        // Taking off 0.5 centres the noise. For noise from 0 to 1 the mixing amount below runs
        // from 0 to 0.08, so it does not go negative.
        const double grain = FractalNoise(x / w * 10.0, y / h * 10.0, 3, 7) - 0.5;
        colour = Mix(colour, Hex(0x806040), 0.08 * grain + 0.04);
        // The highlight fades from the top to nothing at the bottom, and the bevel factor keeps it
        // off the dark rim.
        return Mix(colour, Hex(0xFFFFFF), 0.25 * (1.0 - y / h) * bevel);
    });

    // The number, large and pale, behind the pips, so every block shows a different part.
    TextStyle watermark;
    // The low alpha lets the grain show through the digit and keeps it weaker than the opaque
    // pips, which are painted later.
    watermark.fill = {WithAlpha(pip, 0.16), WithAlpha(pip, 0.24)};
    const TextMask digit = request.font.RenderToFit(
        std::to_string(face.number), static_cast<int>(0.7 * w), static_cast<int>(0.8 * h));
    StampTextCentred(canvas, digit, 0.5 * w, 0.5 * h, watermark);

    const double radius = 0.105 * w;
    for (const auto& [column, row] : PipCells(face.number)) {
        // Adding a half moves from the cell's corner to its middle: with a width of 300, columns
        // 0, 1 and 2 give 50, 150 and 250.
        const Vec2 centre{(column + 0.5) * w / 3.0, (row + 0.5) * h / 3.0};
        // Scans a box around the pip with 3 pixels to spare. There is no clipping in this loop; on
        // a square canvas at least 65 pixels wide the outermost boxes lie inside it.
        for (int y = static_cast<int>(centre.y - radius - 3); y <= centre.y + radius + 3; ++y) {
            for (int x = static_cast<int>(centre.x - radius - 3); x <= centre.x + radius + 3; ++x) {
                const Vec2 p{x + 0.5, y + 0.5};
                // A dimple: darker rim, lit on its lower right, with a shadow above left.
                const double d = SdCircle(p, centre, radius);
                const double dx = (p.x - centre.x) / radius;
                const double dy = (p.y - centre.y) / radius;
                // The sum divided by the root of two is the position along the diagonal to the
                // lower right, from -1 to 1 within the pip, so light runs from 0.05 to 0.95.
                const double light = Clamp01(0.5 + 0.45 * (dx + dy) / std::sqrt(2.0));
                const Rgba colour = Mix(Mix(pip, Hex(0x000000), 0.45), pip, light);
                // The shadow goes first so the pip can cover it. It reaches about 1.165 radii to
                // the upper left but 0.995 to the lower right, which leaves a crescent on one
                // side.
                canvas.Paint(
                    x, y, Hex(0x000000, 0.18),
                    EdgeCoverage(SdCircle(p, {centre.x - 0.06 * radius, centre.y - 0.06 * radius},
                                          radius * 1.08)));
                canvas.Paint(x, y, colour, EdgeCoverage(d));
            }
        }
    }
    return canvas.ToPicture(false);
}

namespace {

// ---- Tall Tower: sixteen floors, each labelled, on every wall --------------------------------

struct TowerWall {
    std::uint32_t bottom;
    std::uint32_t top;
    std::uint32_t outline;
};

// Indexed by the wall number, 0 to 3. The roof and the foundation bring their own colours and have
// no row here.
constexpr std::array<TowerWall, 4> towerWalls = {{
    {0xF2A65A, 0x3C6AC8, 0x2A1A40},
    {0x2CA88A, 0x0C3A5A, 0x062A2A},
    {0xE8503C, 0x6A1A5A, 0x3A0A1A},
    {0x8A6AE0, 0x1A1A4A, 0x10102A},
}};

const char* const romanNumerals[16] = {"I",  "II", "III", "IV",  "V",    "VI",  "VII", "VIII",
                                       "IX", "X",  "XI",  "XII", "XIII", "XIV", "XV",  "XVI"};

// The label of floor f (0 at the bottom) on wall w: numbers, letters, Roman numerals; the fourth
// wall carries shapes instead.
std::string FloorLabel(int wall, int floor) {
    // Expects floors 0 to 15: floor 15 gives "16", "P" or "XVI". Wall 3 does not get here, because
    // PaintTowerWall draws its shapes first and skips the label.
    switch (wall) {
    case 0:
        return std::to_string(floor + 1);
    case 1:
        return std::string(1, static_cast<char>('A' + floor));
    default:
        return romanNumerals[floor];
    }
}

// One of sixteen shapes: four outlines in four colours.
void PaintFloorShape(Canvas& canvas, int floor, Vec2 centre, double size) {
    constexpr std::uint32_t colours[4] = {0xFFD24A, 0x5AE0F0, 0xFF7AA8, 0x9AF06A};
    // Remainder and quotient together make each floor's pair of colour and shape unique: floor 6
    // takes colour 2 and kind 1, a rounded square.
    const Rgba colour = Hex(colours[floor % 4]);
    const int kind = floor / 4;
    // Gives a signed distance in pixels, negative inside, so the same edge smoothing serves all
    // four kinds.
    const auto shape = [&](Vec2 p) {
        const double dx = p.x - centre.x;
        const double dy = p.y - centre.y;
        switch (kind) {
        case 0:
            return std::hypot(dx, dy) - size;
        case 1:
            return SdRoundedBox(p, centre, {0.85 * size, 0.85 * size}, 0.15 * size);
        case 2: {
            // The y axis points down, so the corner with the smaller y is the tip at the top.
            const std::array<Vec2, 3> triangle = {Vec2{centre.x, centre.y - size},
                                                  Vec2{centre.x + size, centre.y + 0.8 * size},
                                                  Vec2{centre.x - size, centre.y + 0.8 * size}};
            return SdPolygon(p, triangle);
        }
        default:
            // Dividing by the root of two turns the sum of the offsets into the distance at right
            // angles to the slanted edge, matching the scale of the other kinds.
            return (std::abs(dx) + std::abs(dy) - 1.15 * size) / std::sqrt(2.0);
        }
    };
    // The diamond is the widest kind at 1.15 sizes, so 1.6 sizes plus 3 pixels leaves room for the
    // dark border and the soft edge.
    const int reach = static_cast<int>(size * 1.6) + 3;
    for (int y = static_cast<int>(centre.y) - reach; y <= static_cast<int>(centre.y) + reach; ++y) {
        for (int x = static_cast<int>(centre.x) - reach; x <= static_cast<int>(centre.x) + reach;
             ++x) {
            // The scanned box can be taller than a floor. With floors of 32 pixels the reach is 20
            // but the centre is 16 from the canvas edge, so the top and bottom floors need this
            // test.
            if (x < 0 || y < 0 || x >= canvas.Width() || y >= canvas.Height()) {
                continue;
            }
            const double d = shape({x + 0.5, y + 0.5});
            // A dark copy grown by 0.08 of the size goes down first; the part the coloured shape
            // leaves uncovered becomes its border.
            canvas.Paint(x, y, Hex(0x10081A, 0.85), EdgeCoverage(d - 0.08 * size));
            canvas.Paint(x, y, colour, EdgeCoverage(d));
        }
    }
}

Picture PaintTowerWall(const SideRequest& request, int wall) {
    const TowerWall& colours = towerWalls[wall];
    const double w = request.width;
    const double h = request.height;
    const double floorHeight = h / 16.0;
    Canvas canvas(request.width, request.height);
    ShadePixels(canvas, [&](double x, double y) {
        Rgba colour = Mix(Hex(colours.top), Hex(colours.bottom), y / h);
        // Stone courses: a light line at the top of each floor, a dark one under it.
        const double within = std::fmod(y, floorHeight);
        // The first two pixels of a floor, counted from its upper edge, are darkened and the next
        // two are lightened.
        if (within < 2.0) {
            colour = Mix(colour, Hex(0x000000), 0.35);
        } else if (within < 4.0) {
            colour = Mix(colour, Hex(0xFFFFFF), 0.18);
        }
        // Pillars at both edges.
        const double pillar = std::min(x, w - x) / (0.08 * w);
        // The value is 0 at either side edge and 1 at 0.08 of the width inwards, so the darkening
        // fades from 0.3 to nothing.
        if (pillar < 1.0) {
            colour = Mix(colour, Hex(0x000000), 0.3 * (1.0 - pillar));
        }
        return colour;
    });
    for (int floor = 0; floor < 16; ++floor) {
        // Floors count upwards while y counts downwards: with a height of 512, floor 0 is centred
        // at 496 and floor 15 at 16.
        const double centreY = h - (floor + 0.5) * floorHeight;
        if (wall == 3) {
            PaintFloorShape(canvas, floor, {0.5 * w, centreY}, 0.34 * floorHeight);
            continue;
        }
        const TextMask label =
            request.font.RenderToFit(FloorLabel(wall, floor), static_cast<int>(0.8 * w),
                                     static_cast<int>(0.62 * floorHeight));
        // The last argument scales the outline and shadow, not the text. Floors of 32 pixels give
        // 80, hence an outline of 2.8.
        StampTextCentred(canvas, label, 0.5 * w, centreY,
                         BoldLettering(Hex(colours.outline), floorHeight * 2.5));
    }
    return canvas.ToPicture(false);
}

// The roof: a golden compass star on a slate ring.
Picture PaintTowerRoof(const SideRequest& request) {
    const double w = request.width;
    const double h = request.height;
    const Vec2 centre{0.5 * w, 0.5 * h};
    const double step = std::numbers::pi / 8.0;
    // Sixteen corners: long points on the main directions, short ones between, and the
    // notches in between the points.
    std::array<Vec2, 16> star;
    for (int k = 0; k < 16; ++k) {
        // Odd corners are notches, multiples of four are long points and the rest are short ones.
        // The quarter turn taken off below makes corner 0 point straight up.
        const double radius = k % 2 == 1 ? 0.12 : (k % 4 == 0 ? 0.82 : 0.5);
        const double angle = k * step - 0.5 * std::numbers::pi;
        star[k] = {centre.x + radius * 0.5 * w * std::cos(angle),
                   centre.y + radius * 0.5 * h * std::sin(angle)};
    }
    Canvas canvas(request.width, request.height);
    ShadePixels(
        canvas,
        [&](double x, double y) {
            const double dx = x - centre.x;
            const double dy = y - centre.y;
            const double r = std::hypot(dx / (0.5 * w), dy / (0.5 * h));
            Rgba colour = Mix(Hex(0x3A4A6A), Hex(0x141A2A), r);
            // Subtracting 2 from the distance to radius 0.9 leaves a ring about 4 pixels wide.
            colour = Mix(colour, Hex(0xC8B07A), EdgeCoverage(std::abs(r - 0.9) * 0.5 * w - 2.0));
            // Each point has a lit half and a shaded half.
            const double turned =
                std::atan2(dy, dx) + 0.5 * std::numbers::pi + 4.0 * std::numbers::pi;
            // Counts sectors of 22.5 degrees clockwise from straight up. The two extra full turns
            // keep the angle positive and add 32 sectors, so odd and even stay the same. Just
            // right of the top point the count is 32, lit; just left it is 31, shaded.
            const bool lit = static_cast<int>(std::floor(turned / step)) % 2 == 0;
            const Rgba gold = lit ? Hex(0xF8D25A) : Hex(0xB07818);
            return Mix(colour, gold, EdgeCoverage(SdPolygon({x, y}, star)));
        },
        3);
    return canvas.ToPicture(false);
}

// The foundation: brickwork with a cornerstone.
Picture PaintTowerFoundation(const SideRequest& request) {
    const double w = request.width;
    const double h = request.height;
    const double brickW = w / 4.0;
    const double brickH = h / 8.0;
    Canvas canvas(request.width, request.height);
    ShadePixels(canvas, [&](double x, double y) {
        const int row = static_cast<int>(y / brickH);
        // Odd rows move by half a brick so the joints do not line up. With bricks 64 wide, row 1
        // has its first joint at x = 32.
        const double shifted = x + (row % 2) * 0.5 * brickW;
        const int column = static_cast<int>(shifted / brickW);
        const double bx = std::fmod(shifted, brickW);
        const double by = std::fmod(y, brickH);
        // The joints take the first two pixels at the left and top of each brick, so neighbours
        // share one joint.
        if (bx < 2.0 || by < 2.0) {
            return Hex(0xC8BCA8);
        }
        // Hashing the brick's column and row, not the pixel, gives a whole brick one shade and
        // repeats it on each run.
        const double shade = HashUnit(column, row, 0, 11);
        return Mix(Hex(0xA0402A), Hex(0x6A2418), shade);
    });
    const TextMask stone =
        request.font.RenderToFit("K", static_cast<int>(0.5 * w), static_cast<int>(0.5 * h));
    StampTextCentred(canvas, stone, 0.5 * w, 0.5 * h, BoldLettering(Hex(0x2A0A06), w * 1.5));
    return canvas.ToPicture(false);
}

} // namespace

// Roof and foundation are picked off first, and the remaining sides use their index as the wall
// number. This needs the four walls to have the values 0 to 3, the range of towerWalls.
Picture PaintTallTower(const SideRequest& request) {
    switch (request.side) {
    case SideTop:
        return PaintTowerRoof(request);
    case SideBottom:
        return PaintTowerFoundation(request);
    default:
        return PaintTowerWall(request, SideIndex(request.side));
    }
}

} // namespace kradin::assets
