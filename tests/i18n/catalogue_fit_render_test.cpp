/*
 * Draws the game's screens offscreen, in the original texts and in each language of the build, and
 * checks that every text drawn fits the rectangle it was given. An observer on the display adds
 * each text to `drawn`; CheckFrame empties that list, renders the top of the screen stack and
 * measures what arrived, while `checked` gathers the texts of a whole pass. CheckEveryScreen walks
 * the stack through the screens and leaves some of them on it, so the stack has to be emptied
 * before another pass. A second test chooses the language through the preferences file instead.
 */
#include "formats/game_folder.h"
#include "game/app/game_screens.h"
#include "game/app/game_start.h"
#include "game/play/catalogue.h"
#include "game/play/game_context.h"
#include "game/play/play_session.h"
#include "game/play/saved_game.h"
#include "game/render/display.h"
#include "game/render/interface.h"
#include "game/render/puzzle_renderer.h"
#include "game/shell/help_overlay.h"
#include "platform/i18n/translation.h"
#include "platform/image/image.h"
#include "tests/i18n/catalogue_text.h"
#include "tests/support/message_shown.h"
#include "tests/support/offscreen_display.h"
#include "tests/support/puzzle_fixtures.h"

#include <gtest/gtest.h>

#include <ctime>
#include <fstream>
#include <set>

namespace kradin {
namespace {

// What one frame drew, each text with its rectangle.
struct DrawnText {
    // Borrowed from the drawing call, so an entry is good only while that font lives; the text is
    // a copy.
    Font* font;
    std::string text;
    TextRect rect;
    unsigned format;
};

// The game at 800 x 600 with the title font the game folder gets, every screen drawn in each
// catalogue and every text measured by the game's own layout against its rectangle.
class CatalogueFitTest : public test::OffscreenDisplayTest {
protected:
    void SetUp() override {
        // Set ahead of the base SetUp, after which the display is already in use.
        width = 800;
        height = 600;
        // The game folder as the game makes it: its skin, its bundled puzzles, its title font.
        ASSERT_TRUE(CompleteGameFolder(KRADIN_BUILD_DATA_DIR, KRADIN_TITLE_FONT, folder.path()));
        OffscreenDisplayTest::SetUp();
        // The base can skip the test. The body then does not run but TearDown still does, with
        // `ui` still null.
        if (IsSkipped()) {
            return;
        }
        // Another font has other widths, so measuring with a substitute would say nothing about
        // the game's own texts.
        ASSERT_FALSE(display->largeFont().IsSubstitute());
        ui = Interface::Build(*display, LoadInterfacePictures(folder.path()));
        context.gameFolder = folder.path();
        context.config = DefaultConfig();
        context.display = display.get();
        context.ui = ui.get();
        context.puzzleRenderer = &renderer;
        // A time source that stands at 0 and a fixed calendar time keep the frames the same from
        // run to run.
        context.clock.Start(1000, [] { return std::int64_t{0}; });
        context.calendarTime = [] { return std::time_t{1700000011}; };
        // Every option that adds a text to a screen.
        context.preferences.help = true;
        context.preferences.hints = true;
        context.preferences.statistics = true;
        context.preferences.gameCodes = true;
        // Has to come before BuildCatalogue, which reads the folder: the puzzle list and the later
        // load of cube.kdp need this file.
        WritePuzzle();
        CatalogueResult catalogue = BuildCatalogue(folder.path());
        ASSERT_TRUE(catalogue) << catalogue.message();
        context.catalogue = std::move(*catalogue);
        display->ObserveTexts(
            [this](Font& font, std::string_view text, const TextRect& rect, unsigned format) {
                drawn.push_back({&font, std::string(text), rect, format});
            });
    }

    // The language is shared by the whole process, so it goes back to the original texts for the
    // tests that follow. The renderer and the interface are let go before the base TearDown,
    // because the interface was built on the base's display.
    void TearDown() override {
        StartTranslation("", test::BuildLocaleFolder());
        renderer = PuzzleRenderer{};
        ui.reset();
        OffscreenDisplayTest::TearDown();
    }

    void WritePuzzle() {
        std::array<std::vector<std::uint8_t>, SideCount> records = test::PlainSideRecords();
        PuzzleInfo info;
        info.puzzleId = std::string(32, '5');
        info.name = "Cube";
        ASSERT_TRUE(WritePuzzleFile(folder / puzzleFolderName / "cube.kdp", info, records));
    }

    // Draws the top screen (with the help over it when `help`) and checks each text it drew.
    void CheckFrame(const std::string& where, bool help = false) {
        drawn.clear();
        stack.RenderTop();
        if (help) {
            DrawHelp(context);
        }
        // Without this a screen that drew nothing would pass, as the loop below would have nothing
        // to measure.
        EXPECT_FALSE(drawn.empty()) << where;
        for (const DrawnText& text : drawn) {
            const int rectWidth = text.rect.right - text.rect.left;
            const int rectHeight = text.rect.bottom - text.rect.top;
            // Measured with the font, rectangle and format of the drawing call itself. A rectangle
            // from 100 to 300 leaves 200 pixels, and a text exactly 200 wide still fits.
            const TextExtent extent = MeasureText(*text.font, text.text, text.rect, text.format);
            EXPECT_LE(extent.width, rectWidth) << where << ": \"" << text.text << "\" too wide";
            EXPECT_LE(extent.height, rectHeight) << where << ": \"" << text.text << "\" too high";
            checked.insert(text.text);
        }
    }

    // Every row of a settings page, scrolled through.
    void CheckRows(const std::string& where, int rows) {
        // Each row is drawn before the move, so 5 rows give 5 frames; the state after the last
        // move is not drawn.
        for (int row = 0; row < rows; ++row) {
            CheckFrame(where + " row " + std::to_string(row));
            stack.Dispatch(GameCommand::MoveDown);
        }
    }

    // Expects an empty stack and ends with the main menu, puzzle list, play and completion screens
    // still on it. A failed ASSERT leaves only this method, not the test that called it.
    void CheckEveryScreen() {
        stack.Push(ScreenId::MainMenu);
        CheckFrame("main menu");
        CheckFrame("help", true);
        stack.Push(ScreenId::OptionsMenu);
        CheckFrame("options");
        stack.Push(ScreenId::GameSettings);
        CheckRows("game settings", 5);
        stack.Pop();
        stack.Push(ScreenId::ControllerSettings);
        CheckRows("controller settings", 16);
        stack.Pop();
        stack.Push(ScreenId::SoundSettings);
        CheckRows("sound settings", 2);
        stack.Pop();
        stack.Pop();
        stack.Push(ScreenId::Credits);
        CheckFrame("credits");
        stack.Pop();
        stack.Push(ScreenId::PuzzleSelect);
        // Draws the list first and moves right afterwards, so the list as it opens is measured
        // too.
        for (int difficulty = 0; difficulty < 4; ++difficulty) {
            CheckFrame("puzzle list");
            stack.Dispatch(GameCommand::MoveRight);
        }
        stack.Push(ScreenId::ContinuePrompt);
        CheckFrame("continue prompt");
        stack.Pop();
        stack.Push(ScreenId::Statistics);
        CheckFrame("statistics");
        stack.Pop();
        stack.Push(ScreenId::GameCode);
        CheckFrame("game code");
        stack.Pop();
        // The play screen needs a loaded puzzle and a started game, so both come before its push.
        ASSERT_TRUE(LoadCataloguePuzzle(context, "cube.kdp"));
        ASSERT_TRUE(StartNewGame(context));
        stack.Push(ScreenId::Gameplay);
        CheckFrame("play");
        stack.Push(ScreenId::PauseMenu);
        CheckFrame("pause");
        stack.Push(ScreenId::SaveExitPrompt);
        CheckFrame("save and exit");
        // These two pops take off the prompt and the pause menu, so that completion comes up over
        // the play screen.
        stack.Pop();
        stack.Pop();
        stack.Push(ScreenId::Completion);
        CheckFrame("completion");
        for (const char* message : {noPuzzlesMessage, unreadableHeaderMessage, damagedPuzzleFile}) {
            stack.PushMessage(message);
            CheckFrame("message");
            stack.Pop();
        }
    }

    // `context` holds plain pointers to the renderer and the interface, which this fixture owns.
    PuzzleRenderer renderer;
    std::unique_ptr<Interface> ui;
    GameContext context;
    // Built from `context`, so it has to stay declared after it: members are initialized in the
    // order of their declaration.
    ScreenStack stack{GameScreens(context)};
    std::vector<DrawnText> drawn;
    std::set<std::string> checked;
};

TEST_F(CatalogueFitTest, EveryTextOfEveryScreenFitsItsRectangleInEveryLanguage) {
    // The original texts first: what fits there is what a translation must match.
    CheckEveryScreen();
    const std::set<std::string> original = checked;
    ASSERT_TRUE(original.count("Select Puzzle")) << "the screens drew their texts";
    for (const std::string& language : test::Languages()) {
        SCOPED_TRACE(language);
        StartTranslation(language, test::BuildLocaleFolder(), westernCodeset);
        // A language without a catalogue falls back to the original texts, which would fit and
        // prove nothing about the translation.
        ASSERT_EQ(TranslationLanguage(), language);
        // Clears what the pass before left, so that every screen is pushed anew under the new
        // language.
        while (stack.TopScreen() != ScreenId::None) {
            stack.Pop();
        }
        checked.clear();
        CheckEveryScreen();
        EXPECT_FALSE(checked.count("Select Puzzle")) << "the screens drew translated texts";
    }
}

// The language comes from kradin.ini in the game folder, as the game loads its files.
TEST_F(CatalogueFitTest, KradinIniChoosesTheLanguageTheScreensShow) {
    // Pushes the menu anew for each call and pops it again, so the texts follow the current
    // language and the stack stays as it was.
    const auto mainMenuTexts = [this] {
        drawn.clear();
        stack.Push(ScreenId::MainMenu);
        stack.RenderTop();
        stack.Pop();
        std::set<std::string> texts;
        for (const DrawnText& text : drawn) {
            texts.insert(text.text);
        }
        return texts;
    };
    ASSERT_TRUE(LoadGameFiles(context));
    EXPECT_TRUE(mainMenuTexts().count("Select Puzzle"));

    // The temporary stream closes the file at the end of this statement, before LoadGameFiles
    // reads it.
    std::ofstream(folder / preferencesFileName) << "language = de\n";
    ASSERT_TRUE(LoadGameFiles(context));
    const std::set<std::string> german = mainMenuTexts();
    // The byte E4 is "ä" in Windows-1252; the escape ends there because h is not a hex digit.
    EXPECT_TRUE(german.count("Puzzle w\xE4hlen")) << "in the code page the game's fonts draw";
    EXPECT_TRUE(german.count("Beenden"));
    EXPECT_FALSE(german.count("Select Puzzle"));
}

} // namespace
} // namespace kradin
