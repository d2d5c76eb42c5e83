#include "editor/held_text.h"

#include <gtest/gtest.h>

namespace kradin {
namespace {

// Texts stored by the Windows editor are in the Western code page, not UTF-8 or Latin-1.
TEST(EditorText, PuzzleTextsAreWesternCodePageBytes) {
    const std::string stored = "Caf\xE9 \x80"
                               "5 \x93q\x94";
    const wxString shown = L"Café €5 \u201Cq\u201D";
    EXPECT_EQ(DisplayText(stored), shown);
    const Result<std::string> held = HeldText(shown);
    ASSERT_TRUE(held) << held.message();
    EXPECT_EQ(*held, stored);
}

// What the code page cannot hold is refused, the first such character named, as kradin-puzzle
// names it; nothing is turned into a question mark.
TEST(EditorText, ACharacterTheCodePageCannotHoldIsRefusedByName) {
    const Result<std::string> held = HeldText(L"x\u0101\u4E2D");
    ASSERT_FALSE(held);
    EXPECT_EQ(held.message(),
              "the character \"\u0101\" (U+0101) is not one of the Western code page "
              "(Windows-1252) that puzzle texts are stored in");
    const Result<std::string> beyondTheBasicPlane = HeldText(wxString::FromUTF8("\U0001F600"));
    ASSERT_FALSE(beyondTheBasicPlane);
    EXPECT_NE(beyondTheBasicPlane.message().find("(U+1F600)"), std::string::npos)
        << beyondTheBasicPlane.message();
}

} // namespace
} // namespace kradin
