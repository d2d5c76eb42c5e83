#include "assets/bundled_puzzles.h"

namespace kradin::assets {

// Resolutions keep every block's picture about square: 128 pixels a block on the small boxes,
// 64 on the tall tower and the 8 x 8 x 8, 32 on the largest.
const std::array<BundledPuzzle, 8> bundledPuzzles = {{
    {"01-six-sides.kdp", "Six Sides", "A first box: six colours, six names, eight blocks", 2, 2, 2,
     512, 512, 512, PaintSixSides},
    {"02-lucky-dice.kdp", "Lucky Dice", "A die of 26 blocks: pips and numbers tell the sides", 3, 3,
     3, 512, 512, 512, PaintLuckyDice},
    {"03-patchwork.kdp", "Patchwork", "Checks, rings, stripes, dots, zigzags and tartan", 4, 3, 2,
     512, 384, 256, PaintPatchwork},
    {"04-julia-garden.kdp", "Julia Garden", "Six Julia sets, each blooming in its own colours", 4,
     4, 4, 512, 512, 512, PaintJuliaGarden},
    {"05-four-seasons.kdp", "Four Seasons",
     "One valley all year round, the sky above, a pond below", 5, 4, 3, 640, 512, 384,
     PaintFourSeasons},
    {"06-tall-tower.kdp", "Tall Tower", "Sixteen floors: count, spell and climb back into order", 2,
     16, 2, 128, 1024, 128, PaintTallTower},
    {"07-solar-system.kdp", "Solar System", "The Sun, the Moon and four planets among the stars", 8,
     8, 8, 512, 512, 512, PaintSolarSystem},
    {"08-mandelbrot.kdp", "Mandelbrot", "Six journeys into the Mandelbrot set", 16, 16, 16, 512,
     512, 512, PaintMandelbrot},
}};

} // namespace kradin::assets
