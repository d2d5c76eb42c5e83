#include "tests/e2e/harness.h"
#include "tests/support/scratch_folder.h"

#include <gtest/gtest.h>

namespace kradin::e2e {
namespace {

// Pixels of the box viewport (the left 600 x 600 at 800 x 600) in the sample puzzle's colours.
int BoxPixels(const Picture& screen) {
    const std::uint32_t colours[] = {0xD03030, 0x30A040, 0x3050D0, 0xE0C020, 0xA040C0, 0x30C0C0};
    int count = 0;
    for (int y = 0; y < 600; y += 4) {
        for (int x = 0; x < 600; x += 4) {
            const std::uint32_t pixel = PixelAt(screen, x, y);
            for (std::uint32_t colour : colours) {
                int distance = 0;
                for (int shift : {0, 8, 16}) {
                    distance += std::abs(static_cast<int>((pixel >> shift) & 0xFF) -
                                         static_cast<int>((colour >> shift) & 0xFF));
                }
                count += distance < 40;
            }
        }
    }
    return count;
}

TEST(PlayEndToEnd, APuzzleIsPlayedSavedAndOfferedToContinue) {
    if (!DisplayAvailable()) {
        GTEST_SKIP() << noDisplayMessage;
    }
    test::ScratchFolder folder;
    MakeGameFolder(folder.path(), {});
    GameProcess game(folder.path());
    ASSERT_TRUE(game.WaitForWindow());
    game.Key("Return"); // Select Puzzle
    game.Key("Return"); // the only puzzle, at Easy
    const Picture playing =
        game.WaitForScreen([](const Picture& screen) { return BoxPixels(screen) > 2000; });
    EXPECT_GT(BoxPixels(playing), 2000) << "the box is drawn";
    game.Key("Tab");         // pause
    game.Key("Down Return"); // Save/Exit
    game.Key("Return");      // Save and Exit
    const auto save = folder / "Saves" / "puzzle0.sve";
    ASSERT_TRUE(std::filesystem::exists(save));
    EXPECT_EQ(std::filesystem::file_size(save), 49u + 4u * 26u);
    EXPECT_TRUE(game.Running());

    // Back on the list: choosing the puzzle again offers the saved game; "Yes" plays it.
    game.Key("Return");
    game.Key("Return");
    EXPECT_GT(BoxPixels(game.WaitForScreen(
                  [](const Picture& screen) { return BoxPixels(screen) > 2000; })),
              2000);
    // Both menus remember their place: Save/Exit, then down to Exit Without Saving.
    game.Key("Tab Return Down Return");
    game.Key("Escape Escape Return"); // list, main menu, Exit
    EXPECT_EQ(game.WaitForExit(), 0);
    EXPECT_TRUE(std::filesystem::exists(save)) << "leaving without saving keeps the save";
}

} // namespace
} // namespace kradin::e2e
