#pragma once

// The objectives and program screens' tests over the played sample: its two objectives (the manager's
// limit raised to three so that slots stay empty), optionally the sample content pack applied, the HUD
// built over the game, and the screen driver tapping through the real event system.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "Game/Data/ContentPacks/SampleContentPack.h"
#include "Game/Data/LiveGameTestSupport.h"
#include "Game/Data/ScenarioDefinition.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Session/DebugOptions.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/Model/Time/GameClock.h"
#include "Game/Rules/Content/ContentPack.h"
#include "Game/Rules/Objectives/ObjectiveManager.h"
#include "Game/UI/Foundation/PanelManager.h"
#include "Game/UI/Foundation/ScreenTestSupport.h"
#include "Game/UI/Hud/HudBuilder.h"
#include "Game/UI/Items/ItemTreeBuilder.h"
#include "Game/UI/Testing/ScreenDriver.h"
#include "ScriptingAPI/Core/GameObject.h"

namespace objectivestestsupport
{
class ObjectivesSampleTest : public screentestsupport::ScreenTest
{
protected:
    static constexpr double kFrameSeconds = 0.02;
    static constexpr int32_t kWidth = 1024;
    static constexpr int32_t kHeight = 768;
    static constexpr int32_t kMaxActive = 3;

    void SetUp() override
    {
        ScreenTest::SetUp();
        m_Screen.SetScreenSize(kWidth, kHeight);
        m_Driver =
            std::make_unique<Game::Testing::ScreenDriver>([this] { Frame(kFrameSeconds); }, *m_Input, kWidth, kHeight);
    }

    void TearDown() override
    {
        m_Hud.Destroy();
        m_Game.Stop();
        m_Driver.reset();
        // The options and the pack survive the scene as they survive a scene load: the next test starts
        // without them.
        if (Game::DebugOptions* options = Game::DebugOptions::GetInstance())
            VantoEngine::Object::DestroyImmediate(options->get_gameObject());
        if (Game::ContentPack* pack = Game::ContentPack::GetInstance())
            VantoEngine::Object::DestroyImmediate(pack->get_gameObject());
        Game::DebugOptions::SetMask(0);
        ScreenTest::TearDown();
    }

    // The sample (with `programs` programs of `tasks` tasks when programs > 0) in play with its clock
    // still, then the HUD; `beforeHud` runs between them.
    void StartSample(int32_t programs = 0, int32_t tasks = 0, const std::function<void()>& beforeHud = {})
    {
        std::string description = livegametestsupport::SampleDescription();
        if (programs > 0)
        {
            std::string error;
            description = samplecontentpack::WithContentPack(description, programs, tasks, error);
            ASSERT_EQ("", error);
        }
        ASSERT_EQ("",
                  m_Game.Start(description, livegametestsupport::SampleFolder(), 7, [this] { Frame(kFrameSeconds); }));
        Session()->GetClock()->SetSpeed(0);
        ASSERT_NE(nullptr, Game::Authoring::BuildItemTreePages(*Session()->GetCurrentScenario()));
        ASSERT_NE(nullptr, Objectives());
        Objectives()->maxActive = kMaxActive;
        if (beforeHud)
            beforeHud();
        m_Hud = Game::Authoring::HudBuilder::Build();
        m_Hud.Activate();
        m_Driver->Frames(2);
    }

    // Days played as the day driver plays them, a frame after each for the screens.
    void PlayDays(int32_t days)
    {
        for (int32_t day = 0; day < days; ++day)
        {
            m_Game.PlayDays(1);
            m_Driver->Frame();
        }
    }

    Game::GameSession* Session() const { return m_Game.GetSession(); }
    Game::Nation* Player() const { return Session()->GetPlayerNation(); }
    Game::GameClock* Clock() const { return Session()->GetClock(); }
    static Game::ObjectiveManager* Objectives() { return Game::ObjectiveManager::GetCurrent(); }
    Game::PanelManager* Panels() const { return m_Hud.panels; }
    static bool Active(VantoEngine::GameObject* object) { return object != nullptr && object->get_activeSelf(); }
    // Waits up to `frames` for the condition, failing the test with `what` when it never holds.
    void Until(const std::function<bool()>& condition, const char* what, int frames = 100)
    {
        ASSERT_TRUE(m_Driver->RunUntil(condition, frames, what));
    }

    livegametestsupport::LiveGame m_Game;
    Game::Authoring::HudObjects m_Hud;
    std::unique_ptr<Game::Testing::ScreenDriver> m_Driver;
};
} // namespace objectivestestsupport
