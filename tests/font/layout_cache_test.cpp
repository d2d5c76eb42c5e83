/*
 * Checks that a text layout cache hands back a stored layout without allocating, and drops the
 * oldest one when it is full. The global operator new is replaced by one that counts, and the
 * tests compare the count before and after a call to tell a hit from a fresh layout.
 */
#include "platform/font/font.h"
#include "tests/font/faces.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <new>
#include <string>

// Counts every allocation of this test program, so that the tests can tell whether drawing a
// cached text allocates.
namespace {
// Runs on for the whole program and is not reset, so a test has to take a reading just before the
// call it measures.
std::size_t allocationCount = 0;
}

// malloc(0) may return null, which would look like a failure here, so an empty request asks for
// one byte.
void* operator new(std::size_t size) {
    ++allocationCount;
    if (void* memory = std::malloc(size == 0 ? 1 : size)) {
        return memory;
    }
    throw std::bad_alloc();
}

// Memory from the operator new above comes from malloc, so both forms of delete have to give it
// back with free.
void operator delete(void* memory) noexcept {
    std::free(memory);
}
void operator delete(void* memory, std::size_t) noexcept {
    std::free(memory);
}

namespace kradin {
namespace {

class FontLayoutCache : public ::testing::Test {
protected:
    Font font = test::LoadFace(test::TitleFace, 30);
    const TextRect item{250, 320, 550, 400};
    const unsigned menuFormat = TextCenter | TextVCenter;
};

TEST_F(FontLayoutCache, DrawingTheSameTextAgainReusesItsLayout) {
    TextLayoutCache cache;
    // Longer than a short string held in place, so that copying it would allocate.
    const std::string_view text = "Controller Settings";
    const auto& first = cache.Layout(font, text, item, menuFormat);
    EXPECT_EQ(first, LayoutText(font, text, item, menuFormat));

    // The buffer differs, so a hit has to come from comparing characters and not addresses.
    const std::string sameText(text); // another buffer with the same text
    const std::size_t before = allocationCount;
    const auto& again = cache.Layout(font, sameText, item, menuFormat);
    EXPECT_EQ(allocationCount, before);
    EXPECT_EQ(&again, &first);
    EXPECT_EQ(cache.Size(), 1u);

    // Four calls, each differing from the first layout in one part of the key; the first rectangle
    // has the same size and is only moved up by 80. With the layout already held that makes five.
    Font other = test::LoadFace(test::TitleFace, 23);
    cache.Layout(font, text, {250, 240, 550, 320}, menuFormat);
    cache.Layout(font, text, item, TextVCenter);
    cache.Layout(font, "Options", item, menuFormat);
    cache.Layout(other, text, item, menuFormat);
    EXPECT_EQ(cache.Size(), 5u) << "rectangle, format, text and font each make a layout";
}

TEST_F(FontLayoutCache, TheOldestLayoutGoesWhenFull) {
    TextLayoutCache cache(2);
    cache.Layout(font, "One", item, menuFormat);
    cache.Layout(font, "Two", item, menuFormat);
    // The third layout exceeds the capacity of two, so "One" goes and "Two" and "Three" stay.
    cache.Layout(font, "Three", item, menuFormat);
    EXPECT_EQ(cache.Size(), 2u);

    std::size_t before = allocationCount;
    cache.Layout(font, "Two", item, menuFormat);
    EXPECT_EQ(allocationCount, before) << "kept";
    before = allocationCount;
    EXPECT_EQ(cache.Layout(font, "One", item, menuFormat),
              LayoutText(font, "One", item, menuFormat));
    EXPECT_GT(allocationCount, before) << "laid out again";
    EXPECT_EQ(cache.Size(), 2u);
}

} // namespace
} // namespace kradin
