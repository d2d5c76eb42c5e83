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
    EXPECT_EQ(HeldText(shown), stored);
    // What the code page cannot hold is kept as a question mark, one per character.
    EXPECT_EQ(HeldText(L"\u0101\u4E2Dx"), "??x");
}

} // namespace
} // namespace kradin
