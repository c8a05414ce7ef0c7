#pragma once

// A world description (the sample's or a generated one) played in the test's own process, as the
// headless player plays its bundle: the data tool's writer makes the description's scene live (the
// game objects with their scripts' fields, no drawing components), the scene wakes, the session starts,
// the scene flow's new game of its scenario is prepared and the headless player's stand-in for the
// nation choice starts it; then days pass through the day driver.

#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "Game/Data/SceneFlow.h"
#include "Game/Data/Text/TextTableTestSupport.h"
#include "Game/Data/WorldDescriptionWriter.h"
#include "Game/Data/WorldGenerator.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/Model/Time/DayDriver.h"
#include "Game/Model/Time/GameClock.h"
#include "Runtime/Platform/ScreenManager.h"
#include "Testing/LogCapture.h"
#include "Testing/ProgramRun.h"
#include "Testing/ScopedEnvironment.h"
#include "Testing/TemporaryFolder.h"
#include "Tools/DataTool/BundleWriter.h"

namespace describedgametestsupport
{
// The sample's description, and its folder (the text files it names).
inline std::string SampleDescription()
{
    return ReadWholeFile(VANTO_SAMPLE_WORLD_DESCRIPTION);
}
inline std::string SampleFolder()
{
    return std::filesystem::path(VANTO_SAMPLE_WORLD_DESCRIPTION).parent_path().string();
}

// The sample's description with a generated world of `nations` nations of `provinces` provinces each;
// empty (a test failure reported) for arguments the generator refuses.
inline std::string GeneratedDescription(int32_t nations, int32_t provinces, uint32_t seed)
{
    Game::WorldDescription world;
    std::string description;
    std::string error;
    EXPECT_TRUE(Game::WorldGenerator::Generate(seed, nations, provinces, world));
    EXPECT_TRUE(Game::WorldDescriptionWriter::Write(SampleDescription(), world, description, error)) << error;
    return description;
}

// The hash lines the player prints for `days` days (one every `every` days, and day 0) of the bundle
// vanto-data writes from the sample's description with `toolOptions`, under seed 7 and the job workers.
inline std::vector<std::string> PlayerHashes(const std::vector<std::string>& toolOptions, int32_t days, int32_t every,
                                             const char* workers, std::string& error)
{
    TemporaryFolder folder;
    if (!folder.Create("describedgame"))
    {
        error = "no temporary folder";
        return {};
    }
    ScopedEnvironment config("XDG_CONFIG_HOME");
    config.Set(folder.GetPath().c_str());
    ScopedEnvironment saves("VANTO_SAVE_FOLDER");
    saves.Set((folder.GetPath() + "/saves").c_str());
    const std::string bundle = folder.GetPath() + "/bundle";
    std::vector<std::string> tool = {VANTO_DATA_PROGRAM, "--assembly-dir", VANTO_GAME_ASSEMBLY_DIR};
    tool.insert(tool.end(), toolOptions.begin(), toolOptions.end());
    tool.insert(tool.end(), {VANTO_SAMPLE_WORLD_DESCRIPTION, bundle});
    const ProgramRun written = RunProgram(tool, folder.GetPath());
    if (written.exitCode != 0)
    {
        error = written.err;
        return {};
    }
    const ProgramRun played = RunProgram({VANTO_PLAYER_PROGRAM, bundle, "--seed", "7", "--job-workers", workers,
                                          "--step", "0.5", "--frames", std::to_string(days + 1000), "--", "--days",
                                          std::to_string(days), "--hash-every", std::to_string(every)},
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

class DescribedGameTest : public texttabletestsupport::TextTableEngineTest
{
protected:
    // The session's start-up sets the screen's sleep time-out: the player has a screen manager.
    void SetUp() override
    {
        TextTableEngineTest::SetUp();
        m_SavedScreen = GetScreenManagerPtr();
        SetScreenManager(&m_Screen);
    }

    void TearDown() override
    {
        m_Driver.reset();
        m_Scene.reset();
        TextTableEngineTest::TearDown();
        SetScreenManager(m_SavedScreen);
    }

    // The description (its text files under `folder`) played up to the start of its new game, the
    // engine's generator seeded with `seed` first as `vanto --seed` seeds it. Empty, or the reason no
    // game started.
    std::string StartGame(const std::string& description, const std::string& folder, int32_t seed)
    {
        gametestsupport::SeedEngineRandom(seed);
        BundleWriter writer;
        writer.SetDescriptionFolder(folder);
        std::string error;
        m_Scene.emplace();
        if (!writer.ParseDescription(description, error) || !writer.BuildLiveScene(*m_Scene, error))
            return "the description: " + error;
        m_Scene->Activate();
        // The first frames: the scene's Start messages, the session's start-up.
        for (int frame = 0; frame < kDescribedGameStartFrames && !IsStartedUp(); ++frame)
            Frame();
        m_Session = Game::GameSession::GetCurrent();
        if (!IsStartedUp())
            return "the session did not start";
        // The scene flow's answer to its game scene, then the headless player's start of the new game.
        Game::SceneFlow* flow = Game::SceneFlow::GetInstance();
        if (flow == nullptr)
            return "the scene has no scene flow";
        scriptrt::String* scenario = flow->pendingScenario;
        flow->pendingScenario = nullptr;
        m_Session->PrepareForScene(Game::SceneFlow::kEnterNewGame, nullptr, scenario);
        if (m_Session->GetGameState() != Game::GameSession::kStatePreparing)
            return "no new game was prepared";
        if (!Game::Nation::IsAlive(m_Session->GetPlayerNation()))
            return "the new game has no player's nation";
        m_Session->StartPlay(false);
        if (m_Session->GetGameState() != Game::GameSession::kStatePlaying)
            return "the new game did not start";
        m_Driver.emplace(*m_Session->GetClock());
        return "";
    }

    void PlayDays(int32_t days)
    {
        for (int32_t day = 0; day < days; ++day)
            m_Driver->AdvanceDay();
    }

    uint64_t Hash() const { return Game::DayDriver::ComputeStateHash(*m_Session); }

    static constexpr int kDescribedGameStartFrames = 20;

    Game::GameSession* m_Session = nullptr;
    std::optional<Game::DayDriver> m_Driver;

private:
    bool IsStartedUp() const
    {
        const Game::GameSession* session = Game::GameSession::GetCurrent();
        return session != nullptr && session->IsStartUpComplete();
    }

    std::optional<LiveScene> m_Scene;
    ScreenManager m_Screen;
    ScreenManager* m_SavedScreen = nullptr;
};
} // namespace describedgametestsupport
