// The title played by scripts/play from a first launch, through the player's whole input road: a double
// click on a language and Escape on the title's windows, each followed by a tap that only lands when
// nothing is left over the button column.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "Testing/ProgramRun.h"
#include "Testing/TemporaryFolder.h"

namespace
{
ProgramRun PlayTitleScript(const char* name, const std::string& steps)
{
    TemporaryFolder folder;
    EXPECT_TRUE(folder.Create(name));
    const std::filesystem::path repository =
        std::filesystem::path(VANTO_SAMPLE_WORLD_DESCRIPTION).parent_path().parent_path().parent_path().parent_path();
    const std::string build = std::filesystem::path(VANTO_GAME_ASSEMBLY_DIR).parent_path().string();
    const std::string script = folder.GetPath() + "/script.txt";
    std::ofstream(script) << steps;
    return RunProgram({"/usr/bin/env", "VANTO_PLAY_BUILD=" + build, "HOME=" + folder.GetPath(),
                       "XDG_CONFIG_HOME=" + folder.GetPath() + "/config", "XDG_DATA_HOME=" + folder.GetPath() + "/data",
                       "VANTO_SAVE_FOLDER=" + folder.GetPath() + "/saves", (repository / "scripts/play").string(),
                       "--headless", "--step", "0.02", "--seed", "7", "--input-script", script},
                      folder.GetPath());
}

// German reloads the title in German: the old title shows no New game that its scene would take away in
// the middle of a tap, and the first tap on the reloaded one, on the frame it shows or the next, starts.
class TitleLanguageReloadTest : public testing::TestWithParam<int>
{
};

TEST_P(TitleLanguageReloadTest, TheFirstTapOnNewGameAfterPickingGermanStartsTheGame)
{
    const std::string pause = GetParam() > 0 ? "wait-frames " + std::to_string(GetParam()) + "\n" : "";
    const ProgramRun played = PlayTitleScript(
        "titlegerman", "wait-shown TitleCanvas/LanguageWindow(Clone)/Root/Panel/Languages/Deutsch 600\n"
                       "tap TitleCanvas/LanguageWindow(Clone)/Root/Panel/Languages/Deutsch\n"
                       "wait-shown TitleCanvas/MainPanel/NewGame 300\n" +
                           pause +
                           "tap TitleCanvas/MainPanel/NewGame\n"
                           "wait-shown MainCanvas(Clone)/FirstSetWindows/NationChoiceWindow(Clone)/Root/"
                           "Panel/Nations/Rows/aster 1200\n");
    EXPECT_EQ(0, played.exitCode) << played.out << played.err;
}

INSTANTIATE_TEST_SUITE_P(FramesAfterItShows, TitleLanguageReloadTest, testing::Values(0, 1));

// The window hides on the first click; the second, counted a double click, must not press the Options
// button it uncovers, which would leave the options over New game.
TEST(TitleScriptedInputTest, ADoubleClickOnALanguageOpensNothingUnderIt)
{
    const ProgramRun played = PlayTitleScript(
        "titledoubleclick", R"(wait-shown TitleCanvas/LanguageWindow(Clone)/Root/Panel/Languages/English 600
double-tap TitleCanvas/LanguageWindow(Clone)/Root/Panel/Languages/English
wait-shown TitleCanvas/MainPanel/NewGame 300
tap TitleCanvas/MainPanel/NewGame
wait-shown MainCanvas(Clone)/FirstSetWindows/NationChoiceWindow(Clone)/Root/Panel/Nations/Rows/aster 1200
)");
    EXPECT_EQ(0, played.exitCode) << played.out << played.err;
}

// At the very first start the scene flow covers the world with its loading screen from its first frame,
// and the title's first choice is taken through the cover's fade.
TEST(TitleScriptedInputTest, TheFirstStartCoversTheWorldAndTheTitleTakesTapsThroughTheFade)
{
    const ProgramRun played = PlayTitleScript("titlefirstfade", R"(wait-shown "Scene Flow/LoadingScreen(Clone)/Cover" 1
wait-shown TitleCanvas/LanguageWindow(Clone)/Root/Panel/Languages/English 600
tap TitleCanvas/LanguageWindow(Clone)/Root/Panel/Languages/English
wait-shown TitleCanvas/MainPanel/NewGame 300
)");
    EXPECT_EQ(0, played.exitCode) << played.out << played.err;
}

TEST(TitleScriptedInputTest, EscapeClosesTheOptionsAndTheNotice)
{
    const ProgramRun played =
        PlayTitleScript("titleescape", R"(wait-shown TitleCanvas/LanguageWindow(Clone)/Root/Panel/Languages/English 600
tap TitleCanvas/LanguageWindow(Clone)/Root/Panel/Languages/English
wait-shown TitleCanvas/MainPanel/Options 300
tap TitleCanvas/MainPanel/Options
wait-shown TitleCanvas/OptionsWindow(Clone)/Root/Panel/Close 100
key Escape
wait-frames 10
tap TitleCanvas/MainPanel/Notice
wait-shown TitleCanvas/NoticeWindow(Clone)/Root/Panel/Dismiss 100
key Escape
wait-frames 10
tap TitleCanvas/MainPanel/NewGame
wait-shown MainCanvas(Clone)/FirstSetWindows/NationChoiceWindow(Clone)/Root/Panel/Nations/Rows/aster 1200
)");
    EXPECT_EQ(0, played.exitCode) << played.out << played.err;
}
// The credits open from their title button over the column and close by their own button, after which
// the column takes taps again.
TEST(TitleScriptedInputTest, TheCreditsOpenFromTheTitleAndCloseByTheirButton)
{
    const ProgramRun played =
        PlayTitleScript("titlecredits", R"(wait-shown TitleCanvas/LanguageWindow(Clone)/Root/Panel/Languages/English 600
tap TitleCanvas/LanguageWindow(Clone)/Root/Panel/Languages/English
wait-shown TitleCanvas/MainPanel/Credits 300
tap TitleCanvas/MainPanel/Credits
wait-shown TitleCanvas/CreditsWindow/Root/Panel/Close 100
wait-frames 30
tap TitleCanvas/CreditsWindow/Root/Panel/Close
wait-frames 10
tap TitleCanvas/MainPanel/NewGame
wait-shown MainCanvas(Clone)/FirstSetWindows/NationChoiceWindow(Clone)/Root/Panel/Nations/Rows/aster 1200
)");
    EXPECT_EQ(0, played.exitCode) << played.out << played.err;
}
} // namespace
