#pragma once

// A pixel test of the built HUD at the theme's reference size, drawn by the engine on OpenGL ES (Mesa
// headless; the tests skip without a context): a current session in play whose clock runs at normal
// speed, the HUD built and started over it, and the driver that taps through the real event system.

#include <memory>
#include <vector>

#include "Game/Model/Base/GameList.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/Model/Time/GameClock.h"
#include "Game/Model/Time/TimeGroup.h"
#include "Game/Modules/ShownNationInfo.h"
#include "Game/UI/Authoring/Theme.h"
#include "Game/UI/Foundation/GameWindowBase.h"
#include "Game/UI/Hud/HudBuilder.h"
#include "Game/UI/Testing/ScreenDriver.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Objects/ManagerTable.h"
#include "UILibrary/UIAssembly.h"
#include "UILibrary/UILibraryPixelTestSupport.h"

namespace Game::Testing
{
class HudPixelTest : public uilibrarytests::UIPixelTest
{
protected:
    static constexpr int kWidth = static_cast<int>(Authoring::Theme::kReferenceWidth);
    static constexpr int kHeight = static_cast<int>(Authoring::Theme::kReferenceHeight);

    // At the reference size, or a smaller frame for a widget.
    HudPixelTest(int width = kWidth, int height = kHeight)
        : UIPixelTest("Game.dll", width, height, VantoEngine::UI::kUIAssembly), m_Width(width), m_Height(height)
    {
    }

    void SetUp() override
    {
        UIPixelTest::SetUp();
        m_Input = std::make_unique<InputManager>(kMemTest);
        SetManagerByIndex(ManagerContext::kInputManager, m_Input.get());
    }

    void TearDown() override
    {
        // A test may list HUD behaviours for its frames; the base's last frame must not step them gone.
        m_Updated.clear();
        m_Hud.Destroy();
        for (auto it = m_Objects.rbegin(); it != m_Objects.rend(); ++it)
            if (VantoEngine::IsAlive(*it))
                VantoEngine::Object::DestroyImmediate(*it);
        m_Driver.reset();
        UIPixelTest::TearDown();
        SetManagerByIndex(ManagerContext::kInputManager, nullptr);
        m_Input.reset();
    }

    // An inactive object the test destroys at its end.
    VantoEngine::GameObject* Keep(const char* name)
    {
        VantoEngine::GameObject* made = VantoEngine::GameObject::New(scriptrt::StringNew(name));
        made->SetActive(false);
        m_Objects.push_back(made);
        return made;
    }

    // A current session in play whose clock runs at normal speed.
    GameSession* StartSession()
    {
        auto* group = Keep("Group")->AddComponent<TimeGroup>();
        group->id = GameWindowBase::kTimeGroupId;
        VantoEngine::GameObject* clockObject = Keep("Clock");
        auto* clock = clockObject->AddComponent<GameClock>();
        clock->groupPrefabs = scriptrt::List<TimeGroup*>::New();
        clock->groupPrefabs->Add(group);
        clock->speeds = scriptrt::List<SpeedEntry*>::New();
        for (const char* name : {"Paused", "Normal", "Fast"})
            clock->speeds->Add(SpeedEntry::New(name, 1.0f));
        clockObject->SetActive(true);
        clock->SetSpeed(1);
        auto* session = Keep("Session")->AddComponent<GameSession>();
        session->clock = clock;
        session->MakeCurrent();
        session->SetGameState(GameSession::kStatePlaying);
        m_Clock = clock;
        return session;
    }

    // StartSession's session with a player nation, shown as the selected nation.
    Nation* StartSessionWithPlayer()
    {
        GameSession* session = StartSession();
        VantoEngine::GameObject* nationObject = Keep("Player");
        auto* player = nationObject->AddComponent<Nation>();
        nationObject->SetActive(true);
        session->SetPlayerNation(player);
        session->selectedNation = Keep("Shown")->AddComponent<ShownNationInfo>();
        return player;
    }

    // The HUD built and started over the current session, two frames in.
    void BuildHud()
    {
        m_Hud = Authoring::HudBuilder::Build();
        m_Hud.Activate();
        m_Driver = std::make_unique<ScreenDriver>([this] { Frame(0.02); }, *m_Input, m_Width, m_Height);
        m_Driver->Frames(2);
    }

    void StartHud()
    {
        StartSession();
        BuildHud();
    }

    int m_Width;
    int m_Height;
    std::unique_ptr<InputManager> m_Input;
    std::unique_ptr<ScreenDriver> m_Driver;
    Authoring::HudObjects m_Hud;
    GameClock* m_Clock = nullptr;
    // On the collected heap, as the screens' fixture keeps its objects.
    Game::GameList<VantoEngine::GameObject*> m_Objects;
};
} // namespace Game::Testing
