// The sample world played in the test's own process: it starts and plays as the player plays its
// bundle.

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "Game/Data/DescribedGameTestSupport.h"
#include "Game/Model/Session/HeadlessPlay.h"
#include "Testing/ProgramRun.h"
#include "Testing/ScopedEnvironment.h"
#include "Testing/TemporaryFolder.h"

namespace samplegametests
{
std::string SampleGameFolder()
{
    return std::filesystem::path(VANTO_SAMPLE_WORLD_DESCRIPTION).parent_path().string();
}

// The hash lines the player prints for `days` days of the bundle written from the description.
std::vector<std::string> SampleGamePlayerHashes(const std::string& description, int32_t seed, int32_t days,
                                                std::string& error)
{
    TemporaryFolder folder;
    if (!folder.Create("samplegame"))
    {
        error = "no temporary folder";
        return {};
    }
    ScopedEnvironment config("XDG_CONFIG_HOME");
    config.Set(folder.GetPath().c_str());
    ScopedEnvironment saves("VANTO_SAVE_FOLDER");
    saves.Set((folder.GetPath() + "/saves").c_str());
    const std::string bundle = folder.GetPath() + "/bundle";
    const ProgramRun written = RunProgram(
        {VANTO_DATA_PROGRAM, "--assembly-dir", VANTO_GAME_ASSEMBLY_DIR, description, bundle}, folder.GetPath());
    if (written.exitCode != 0)
    {
        error = written.err;
        return {};
    }
    const ProgramRun played =
        RunProgram({VANTO_PLAYER_PROGRAM, bundle, "--seed", std::to_string(seed), "--step", "0.5", "--frames",
                    std::to_string(days + 1000), "--", "--days", std::to_string(days)},
                   folder.GetPath());
    std::vector<std::string> hashes;
    std::istringstream lines(played.out);
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("day ", 0) == 0)
            hashes.push_back(line);
    if (played.exitCode != 0)
        error = played.err;
    return hashes;
}

using SampleGameTest = describedgametestsupport::DescribedGameTest;

TEST_F(SampleGameTest, TheSamplePlayedInProcessHashesAsThePlayersBundleDoesDayByDay)
{
    std::string error;
    const std::vector<std::string> player = SampleGamePlayerHashes(VANTO_SAMPLE_WORLD_DESCRIPTION, 7, 20, error);
    ASSERT_EQ("", error);
    ASSERT_EQ(21u, player.size());
    LogCapture quiet;
    ASSERT_EQ("", StartGame(ReadWholeFile(VANTO_SAMPLE_WORLD_DESCRIPTION), SampleGameFolder(), 7));
    EXPECT_EQ(player[0], Game::HeadlessPlay::FormatHashLine(0, Hash())) << "the game as it starts";
    for (int32_t day = 1; day <= 20; ++day)
    {
        PlayDays(1);
        EXPECT_EQ(player[static_cast<size_t>(day)], Game::HeadlessPlay::FormatHashLine(day, Hash()));
    }
}
} // namespace samplegametests
