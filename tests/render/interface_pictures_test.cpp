/*
 * Writes a real skin picture and a broken logo into a scratch folder, then checks the colour-keyed
 * pixels and that one picture's failure leaves the other loaded.
 */
#include "game/render/interface.h"

#include "tests/support/scratch_folder.h"

#include <gtest/gtest.h>

namespace kradin {
namespace {

TEST(InterfacePictures, ReadWithTheColourKeyAndEachFailureKeptApart) {
    test::ScratchFolder folder;
    // Transparent white becomes transparent black; any other pixel stays, white with a little
    // opacity included.
    const std::vector<std::uint8_t> pixels = {255, 255, 255, 0, 255, 255, 255, 1,
                                              10,  20,  30,  0, 40,  50,  60,  255};
    test::WriteBytes(folder / skinPictureFileName, *EncodePng({2, 2, true, pixels}));
    // The file exists but holds no PNG data, so this covers failed decoding, while the removal
    // below covers a missing file.
    test::WriteBytes(folder / logoPictureFileName, {'n', 'o', 't', ' ', 'p', 'n', 'g'});

    const InterfacePictures pictures = LoadInterfacePictures(folder.path());
    ASSERT_TRUE(pictures.skin);
    const std::vector<std::uint8_t> keyed = {0,  0,  0,  0, 255, 255, 255, 1,
                                             10, 20, 30, 0, 40,  50,  60,  255};
    EXPECT_EQ(pictures.skin->pixels, keyed);
    EXPECT_FALSE(pictures.logo);

    // Loading again must give an empty skin rather than the earlier picture.
    std::filesystem::remove(folder / skinPictureFileName);
    EXPECT_FALSE(LoadInterfacePictures(folder.path()).skin);
}

} // namespace
} // namespace kradin
