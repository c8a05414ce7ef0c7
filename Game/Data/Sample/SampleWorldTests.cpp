// The sample world's description is written into a bundle by the data tool with the game assembly
// and opened by the player headless: the session starts from the scene's prefabs, the templates and
// definitions arrive as the scene's data, and data the session cannot start from is refused where it
// enters.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Testing/ProgramRun.h"
#include "Testing/TemporaryFolder.h"

namespace sampleworldtests
{
using SampleRun = ProgramRun;

class SampleWorldTest : public testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_Folder.Create("sampleworld")); }

    SampleRun Run(const std::vector<std::string>& arguments) { return RunProgram(arguments, m_Folder.GetPath()); }

    SampleRun WriteAndPlay(const std::string& description)
    {
        const std::string bundle = m_Folder.GetPath() + "/bundle";
        const SampleRun written =
            Run({VANTO_DATA_PROGRAM, "--assembly-dir", VANTO_GAME_ASSEMBLY_DIR, description, bundle});
        EXPECT_EQ(0, written.exitCode) << written.err;
        EXPECT_TRUE(std::ifstream(bundle + "/Data/Managed/Game.so").good());
        return Run({VANTO_PLAYER_PROGRAM, bundle, "--frames", "5", "--seed", "5"});
    }

    TemporaryFolder m_Folder;
};

TEST_F(SampleWorldTest, SampleBundleIsWrittenAndOpensHeadless)
{
    const SampleRun played = WriteAndPlay(VANTO_SAMPLE_WORLD_DESCRIPTION);
    EXPECT_EQ(0, played.exitCode) << played.err;
    EXPECT_EQ("", played.err);
    EXPECT_NE(std::string::npos, played.out.find("vanto: the generator is seeded with 5\n"));
    EXPECT_NE(std::string::npos, played.out.find("vanto: loaded Assets/Scenes/Sample.vanto with 2 root game objects\n"))
        << played.out;
    EXPECT_EQ(std::string::npos, played.out.find("NationModuleTemplates")) << "every sample template is valid";
    // The scene flow's instance lets the session start; the session builds its managers from the
    // sample scenario and the scene flow starts a new game with it. Both survive scene loads, so the
    // scene keeps its prefabs and its camera.
    EXPECT_NE(std::string::npos, played.out.find("GameSession \"Session\": started with scenario \"sample\"\n"))
        << played.out;
    EXPECT_NE(std::string::npos,
              played.out.find("GameSession \"Session\": a new game of scenario \"sample\" is prepared\n"))
        << played.out;
    EXPECT_EQ(std::string::npos, played.out.find("refused")) << played.out;
    EXPECT_NE(std::string::npos, played.out.find("vanto: ran 5 frames"));
}

TEST_F(SampleWorldTest, TemplateKindOutOfRangeInTheDataIsRefusedWhenTheSceneLoads)
{
    std::string description = ReadWholeFile(VANTO_SAMPLE_WORLD_DESCRIPTION);
    const size_t kind = description.find("\"kind\": 28,");
    ASSERT_NE(std::string::npos, kind);
    description.replace(kind, 11, "\"kind\": 40,");
    const std::string path = m_Folder.GetPath() + "/damaged.json";
    std::ofstream(path) << description;

    const SampleRun played = WriteAndPlay(path);
    EXPECT_EQ(0, played.exitCode) << played.err;
    EXPECT_NE(std::string::npos,
              played.out.find("NationModuleTemplates \"Module Templates\": template 27: kind 40 is not a module kind "
                              "(0..28); the template is ignored"))
        << played.out;
}
TEST_F(SampleWorldTest, ASpeedTableWithoutASpeedRefusesTheStartAndThePlayerGoesOn)
{
    std::string description = ReadWholeFile(VANTO_SAMPLE_WORLD_DESCRIPTION);
    const size_t speeds = description.find("\"speeds\": [");
    const size_t end = description.find("]", speeds);
    ASSERT_NE(std::string::npos, speeds);
    description.replace(speeds, end + 1 - speeds, "\"speeds\": [ { \"name\": \"pause\", \"factor\": 1.0 } ]");
    const std::string path = m_Folder.GetPath() + "/nospeed.json";
    std::ofstream(path) << description;

    const SampleRun played = WriteAndPlay(path);
    EXPECT_EQ(0, played.exitCode) << played.err;
    EXPECT_NE(std::string::npos,
              played.out.find("GameClock \"Session\": speeds: needs the pause (entry 0) and at least one speed, "
                              "has 1 entries"))
        << played.out;
    EXPECT_NE(std::string::npos,
              played.out.find("GameSession \"Session\": the start is refused (1 problem in the scene data)"));
    EXPECT_EQ(std::string::npos, played.out.find("started with scenario"));
    EXPECT_NE(std::string::npos, played.out.find("vanto: ran 5 frames"));
}
TEST_F(SampleWorldTest, AListOfReferencesNamingNoObjectIsRefusedByTheDataTool)
{
    std::string description = ReadWholeFile(VANTO_SAMPLE_WORLD_DESCRIPTION);
    const std::string named = "\"gameObject\": \"Sample Scenario\"";
    const size_t reference = description.find(named);
    ASSERT_NE(std::string::npos, reference);
    description.replace(reference, named.size(), "\"gameObject\": \"Nowhere\"");
    const std::string path = m_Folder.GetPath() + "/unnamed.json";
    std::ofstream(path) << description;

    const SampleRun written =
        Run({VANTO_DATA_PROGRAM, "--assembly-dir", VANTO_GAME_ASSEMBLY_DIR, path, m_Folder.GetPath() + "/bundle"});
    EXPECT_NE(0, written.exitCode);
    EXPECT_NE(std::string::npos,
              written.err.find("field \"scenarioPrefabs\" of script Game.GameSession names no game object \"Nowhere\""))
        << written.err;
}
} // namespace sampleworldtests
