#pragma once

// A world description (the sample's or a generated one) played in the test's own process, as the
// headless player plays its bundle: the data tool's writer makes the description's scene live (the
// game objects with their scripts' fields, no drawing components), the scene wakes, the session starts,
// the scene flow's new game of its scenario is prepared and the headless player's stand-in for the
// nation choice starts it; then days pass through the day driver.

#include <optional>
#include <string>

#include "Game/Data/SceneFlow.h"
#include "Game/Data/Text/TextTableTestSupport.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/Model/Time/DayDriver.h"
#include "Game/Model/Time/GameClock.h"
#include "Runtime/Platform/ScreenManager.h"
#include "Testing/LogCapture.h"
#include "Tools/DataTool/BundleWriter.h"

namespace describedgametestsupport
{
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
