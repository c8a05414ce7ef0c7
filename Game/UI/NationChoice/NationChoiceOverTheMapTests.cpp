// The nation choice over the sample's map, played by scripts/play from a first launch: the map shows
// through the choice and a tap on a province, through the player's whole input road, picks its nation.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "Testing/ProgramRun.h"
#include "Testing/TemporaryFolder.h"

namespace
{
// p26 (Bramblewick), in the screen's middle beside the choice's list, is the Ferro Dominion's; the list's first
// nation, focused when the choice opens, is Aster, whose briefing toggles the panel beside the list shows.
constexpr const char* kScript = R"(wait-shown TitleCanvas/LanguageWindow(Clone)/Root/Panel/Languages/English 600
tap TitleCanvas/LanguageWindow(Clone)/Root/Panel/Languages/English
wait-shown TitleCanvas/MainPanel/NewGame 300
tap TitleCanvas/MainPanel/NewGame
wait-shown MainCanvas(Clone)/FirstSetWindows/NationChoiceWindow(Clone)/Root/Panel/Nations/Rows/aster 1200
wait-shown MainCanvas(Clone)/FirstSetWindows/NationChoiceWindow(Clone)/Root/Panel/BriefingPanel/Content/Toggles/BriefingToggle(Clone) 300
wait-frames 30
tap "Scene Flow/Map(Clone)/View p26"
wait-frames 30
tap MainCanvas(Clone)/FirstSetWindows/NationChoiceWindow(Clone)/Root/Panel/Play
wait-shown MainCanvas(Clone)/PopupWindow/Root/Panel/Options/First 300
tap MainCanvas(Clone)/PopupWindow/Root/Panel/Options/First
wait-day 1 1200
)";

TEST(NationChoiceOverTheMapTest, ATapOnAProvinceOfTheMapPicksItsNationForPlay)
{
    TemporaryFolder folder;
    ASSERT_TRUE(folder.Create("choiceovermap"));
    const std::filesystem::path repository =
        std::filesystem::path(VANTO_SAMPLE_WORLD_DESCRIPTION).parent_path().parent_path().parent_path().parent_path();
    const std::string build = std::filesystem::path(VANTO_GAME_ASSEMBLY_DIR).parent_path().string();
    const std::string script = folder.GetPath() + "/script.txt";
    std::ofstream(script) << kScript;
    const ProgramRun played =
        RunProgram({"/usr/bin/env", "VANTO_PLAY_BUILD=" + build, "HOME=" + folder.GetPath(),
                    "XDG_CONFIG_HOME=" + folder.GetPath() + "/config", "XDG_DATA_HOME=" + folder.GetPath() + "/data",
                    "VANTO_SAVE_FOLDER=" + folder.GetPath() + "/saves", (repository / "scripts/play").string(),
                    "--headless", "--step", "0.02", "--seed", "7", "--input-script", script},
                   folder.GetPath());
    ASSERT_EQ(0, played.exitCode) << played.out << played.err;
    const std::string log = played.out + played.err;
    EXPECT_NE(std::string::npos, log.find("gameStart: nation=ferro ")) << log;
}
} // namespace
