#pragma once

// A world description (the sample's or a generated one) played in the running engine as the headless
// player plays its bundle, for the tests and the benchmarks: the data tool's writer makes the
// description's scene live (the game objects with their scripts' fields, no drawing components), the
// scene wakes as a loaded scene wakes, frames pass until the session has started, the scene flow's new
// game of its scenario is prepared, the headless player's stand-in for the nation choice starts it, and
// then days pass through the day driver. The engine must run frames (its time and delayed-call managers
// in place); the caller gives one frame.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>

#include "Game/Data/ScenarioDefinition.h"
#include "Game/Data/SceneFlow.h"
#include "Game/Data/WorldDescriptionWriter.h"
#include "Game/Data/WorldGenerator.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/Model/Time/DayDriver.h"
#include "Game/Model/Time/GameClock.h"
#include "ScriptingAPI/Math/Random.h"
#include "Testing/ProgramRun.h"
#include "Tools/DataTool/BundleWriter.h"

namespace livegametestsupport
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

// The current session's first scenario made its tutorial (the sample has none), for the screens that offer one.
inline void MarkFirstScenarioAsTutorial()
{
    const Game::GameSession* session = Game::GameSession::GetCurrent();
    ASSERT_NE(nullptr, session);
    scriptrt::TypedArray<Game::ScenarioDefinition*>* scenarios = session->GetScenarios();
    ASSERT_TRUE(scenarios != nullptr && scenarios->Length() > 0);
    (*scenarios)[0]->tutorial = true;
}

// The sample's description with a generated world; empty, with the reason in `error`, when the
// generator refuses the arguments.
inline std::string GeneratedDescription(int32_t nations, int32_t provinces, uint32_t seed, std::string& error)
{
    Game::WorldDescription world;
    std::string description;
    if (!Game::WorldGenerator::Generate(seed, nations, provinces, world))
        error = "the generator refuses " + std::to_string(nations) + " x " + std::to_string(provinces);
    else if (!Game::WorldDescriptionWriter::Write(SampleDescription(), world, description, error))
        description.clear();
    return description;
}

class LiveGame
{
public:
    static constexpr int kStartFrames = 20;

    LiveGame() = default;
    LiveGame(const LiveGame&) = delete;
    LiveGame& operator=(const LiveGame&) = delete;
    ~LiveGame() { Stop(); }

    // The description (its text files under `folder`) played up to the start of its new game, the
    // engine's generator seeded with `seed` first as `vanto --seed` seeds it. Empty, or the reason no
    // game started.
    std::string Start(const std::string& description, const std::string& folder, int32_t seed,
                      const std::function<void()>& frame)
    {
        VantoEngine::Random::InitState(seed);
        m_Frame = frame;
        BundleWriter writer;
        writer.SetDescriptionFolder(folder);
        std::string error;
        m_Scene.emplace();
        if (!writer.ParseDescription(description, error) || !writer.BuildLiveScene(*m_Scene, error))
            return "the description: " + error;
        m_Scene->Activate();
        // The first frames: the scene's Start messages, the session's start-up.
        for (int i = 0; i < kStartFrames && !IsStartedUp(); ++i)
            frame();
        m_Session = Game::GameSession::GetCurrent();
        if (!IsStartedUp())
            return "the session did not start";
        // The scene flow's answer to its game scene, then the headless player's start of the new game.
        Game::SceneFlow* flow = Game::SceneFlow::GetInstance();
        if (flow == nullptr)
            return "the scene has no scene flow";
        scriptrt::String* scenario = flow->pendingScenario;
        flow->pendingScenario = nullptr;
        m_NewGameDraws = VantoEngine::Random::get_state();
        return StartNewGame(scenario);
    }

    // The game left for the title, then the title's New game of the current scenario played from the
    // generator's state `draws` (a new game's hash depends on nothing else). Empty, or the reason no
    // game started.
    std::string StartNewGameFromTitle(const VantoEngine::Random::State& draws)
    {
        m_Session->PrepareForScene(Game::SceneFlow::kEnterMenu, nullptr, nullptr);
        m_Frame();
        VantoEngine::Random::set_state(draws);
        return StartNewGame(nullptr, true);
    }

    // The generator's state as the first new game was prepared.
    const VantoEngine::Random::State& GetNewGameDraws() const { return m_NewGameDraws; }

    // The scene and everything it made destroyed.
    void Stop()
    {
        m_Driver.reset();
        m_Scene.reset();
        m_Session = nullptr;
    }

    void PlayDays(int32_t days)
    {
        for (int32_t day = 0; day < days; ++day)
        {
            // As the player plays it: a day held in the frame of a load comes in the next frame.
            if (!m_Driver->AdvanceDay())
            {
                m_Frame();
                // Benchmarks share this helper, so a failure is an exception rather than a test assertion.
                if (!m_Driver->AdvanceDay())
                    throw std::runtime_error("the day after the frame of the load was not played");
            }
        }
    }

    uint64_t Hash() const { return Game::DayDriver::ComputeStateHash(*m_Session); }
    Game::GameSession* GetSession() const { return m_Session; }

private:
    // After a game, the new one's objects start in the frames the nation choice stays up; a first new
    // game's started with the session.
    std::string StartNewGame(scriptrt::String* scenario, bool afterAGame = false)
    {
        m_Session->PrepareForScene(Game::SceneFlow::kEnterNewGame, nullptr, scenario);
        if (m_Session->GetGameState() != Game::GameSession::kStatePreparing)
            return "no new game was prepared";
        if (afterAGame)
            m_Frame();
        if (!Game::Nation::IsAlive(m_Session->GetPlayerNation()))
            return "the new game has no player's nation";
        m_Session->StartPlayAs(m_Session->GetPlayerNation());
        if (m_Session->GetGameState() != Game::GameSession::kStatePlaying)
            return "the new game did not start";
        m_Driver.emplace(*m_Session->GetClock());
        return "";
    }

    static bool IsStartedUp()
    {
        const Game::GameSession* session = Game::GameSession::GetCurrent();
        return session != nullptr && session->IsStartUpComplete();
    }

    std::optional<LiveScene> m_Scene;
    Game::GameSession* m_Session = nullptr;
    std::optional<Game::DayDriver> m_Driver;
    std::function<void()> m_Frame;
    VantoEngine::Random::State m_NewGameDraws{};
};
} // namespace livegametestsupport
