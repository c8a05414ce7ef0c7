#pragma once

// The war tests' world with the HUD built over it: the UI library's classes, canvases and input beside
// the war world, a session in play on the war clock with the second nation as the player's, and the
// screen driver over the built screens.

#include <gtest/gtest.h>

#include <memory>

#include "Game/Diplomacy/Wars/WarTestSupport.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/Rules/Map/MapCameraController.h"
#include "Game/UI/ActionRing/MapActionButton.h"
#include "Game/UI/ActionRing/MapActionMenu.h"
#include "Game/UI/Foundation/PanelManager.h"
#include "Game/UI/Hud/HudBuilder.h"
#include "Game/UI/Testing/ScreenDriver.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Platform/ShellScreenManager.h"
#include "Runtime/UI/Canvas.h"
#include "Runtime/UI/CanvasModule.h"
#include "Runtime/UI/CanvasRenderer.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "UILibrary/Core/CanvasRebuildRegistry.h"
#include "UILibrary/Graphics/Graphic.h"
#include "UILibrary/Graphics/Image.h"
#include "UILibrary/Masking/StencilMaterialCache.h"
#include "UILibrary/UIAssembly.h"

namespace warhudtestsupport
{
constexpr int32_t kWidth = 1024;
constexpr int32_t kHeight = 768;

// The war world of the war tests with the UI library's classes, canvases and input beside it.
class WarHudTest : public wartests::WarTest
{
protected:
    WarHudTest() { m_LibraryAssembly = VantoEngine::UI::kUIAssembly; }

    void SetUp() override
    {
        WarTest::SetUp();
        ::RectTransform::InitializeClass();
        ::UI::Canvas::InitializeClass();
        ::UI::CanvasRenderer::InitializeClass();
        ::UI::CanvasGroup::InitializeClass();
        GetMessageHandler().ResolveCallbacks();
        ::UI::RegisterCanvasModule();
        ClearRebuildQueues();
        m_Input = std::make_unique<InputManager>(kMemTest);
        SetManagerByIndex(ManagerContext::kInputManager, m_Input.get());
        m_SavedScreen = GetScreenManagerPtr();
        m_Screen.SetScreenSize(kWidth, kHeight);
        SetScreenManager(&m_Screen);
        m_Driver = std::make_unique<Game::Testing::ScreenDriver>([this] { Frame(0.02); }, *m_Input, kWidth, kHeight);
    }

    void TearDown() override
    {
        m_Hud.Destroy();
        if (VantoEngine::IsAlive(m_SessionHolder))
            VantoEngine::Object::DestroyImmediate(m_SessionHolder);
        m_Driver.reset();
        ClearRebuildQueues();
        VantoEngine::UI::StencilMaterialCache::ClearAll();
        for (VantoEngine::Object* made :
             {static_cast<VantoEngine::Object*>(VantoEngine::UI::Graphic::s_WorkerMesh),
              static_cast<VantoEngine::Object*>(VantoEngine::UI::Graphic::s_DefaultUIMaterial),
              static_cast<VantoEngine::Object*>(VantoEngine::UI::Image::s_AlphaSplitMaterial)})
            if (VantoEngine::IsAlive(made))
                VantoEngine::Object::DestroyImmediate(made);
        WarTest::TearDown();
        ::RectTransform::CleanupClass();
        ::UI::UnregisterCanvasModule();
        ::UI::Canvas::CleanupClass();
        SetManagerByIndex(ManagerContext::kInputManager, nullptr);
        m_Input.reset();
        SetScreenManager(m_SavedScreen);
    }

    static void ClearRebuildQueues()
    {
        if (VantoEngine::UI::CanvasRebuildRegistry* registry = VantoEngine::UI::CanvasRebuildRegistry::s_Instance)
        {
            registry->m_LayoutQueue->Clear();
            registry->m_GraphicQueue->Clear();
        }
    }

    // Two nations, the second the player's, a session in play on the war clock (running), the HUD awake.
    void StartWorldWithHud()
    {
        MakeWarWorld(2);
        StartHudOnWorld();
    }

    // The session and the HUD over a war world already made.
    void StartHudOnWorld()
    {
        N(1)->SetIsPlayer(true);
        m_SessionHolder = VantoEngine::GameObject::New(scriptrt::StringNew("Session"));
        m_SessionHolder->SetActive(false); // its start-up would start a game
        auto* session = m_SessionHolder->AddComponent<Game::GameSession>();
        session->clock = warClock;
        session->MakeCurrent();
        session->SetPlayerNation(N(1));
        session->SetGameState(Game::GameSession::kStatePlaying);
        warClock->SetSpeed(1);
        // The war manager's frame step serves its link queue.
        m_Updated.push_back(warsBehaviour);
        BeforeHudBuilt();
        m_Hud = Game::Authoring::HudBuilder::Build();
        m_Hud.Activate();
        m_Driver->Frames(2);
    }

    // What a fixture gives the session before the HUD wakes over it.
    virtual void BeforeHudBuilt() {}

    // A map camera in the session, its selection on the nation's first province: the map's clicks are
    // its province events.
    Game::MapCameraController* AddMapCamera(Game::Nation* focus)
    {
        auto* camera = static_cast<Game::MapCameraController*>(
            MakeBehaviour(Game::MapCameraController::StaticClass(), "Camera").GetInstance());
        camera->selectedView = focus->GetProvinceViews()[0];
        camera->focusedNation = focus;
        Game::GameSession::GetCurrent()->SetMapCamera(camera);
        return camera;
    }

    // The war's front started and fought past its mobilisation.
    wartests::WarFront* FightingLink(wartests::War* war)
    {
        wartests::WarFront* front = war->CreateLink(0);
        front->Start();
        while (front->GetState() == wartests::FrontState::Mobilising)
            NextDay();
        EXPECT_EQ(wartests::FrontState::Fighting, front->GetState());
        return front;
    }

    std::unique_ptr<InputManager> m_Input;
    ShellScreenManager m_Screen;
    ScreenManager* m_SavedScreen = nullptr;
    std::unique_ptr<Game::Testing::ScreenDriver> m_Driver;
    Game::Authoring::HudObjects m_Hud;
    VantoEngine::GameObject* m_SessionHolder = nullptr;
};

// The HUD over the war world with a map camera focused on the first nation (its first province the one the
// player clicked), the second the player's; the nation ring and its buttons step with the world's frames.
class NationRingHudTest : public WarHudTest
{
protected:
    void StartWithFocus(int32_t nations = 2)
    {
        MakeWarWorld(nations);
        StartHudOnWorld();
        session = Game::GameSession::GetCurrent();
        session->SetWarManager(wars);
        session->SetBlocManager(blocs);
        m_Camera = AddMapCamera(N(0));
        Game::MapActionMenu* ring = NationRing();
        m_Updated.push_back(static_cast<NovaBehaviour*>(ring->GetNativePtr()));
        for (int32_t i = 0; i < ring->buttons->Count(); ++i)
            m_Updated.push_back(static_cast<NovaBehaviour*>((*ring->buttons)[i]->GetNativePtr()));
        m_Driver->Frames(2);
    }

    Game::MapActionMenu* NationRing() const { return m_Hud.panels->GetNationRing(); }
    // The ring's button of that class, none if it has none.
    template <class Button> Button* Find() const
    {
        for (int32_t i = 0; i < NationRing()->buttons->Count(); ++i)
            if (auto* button = dynamic_cast<Button*>((*NationRing()->buttons)[i]))
                return button;
        return nullptr;
    }
    // The ring opened afresh over the focus, and frames for its buttons to refresh.
    void Reopen()
    {
        NationRing()->HideAll();
        m_Input->mousePosition = Vector2f(400.0f, 400.0f);
        m_Hud.panels->ShowNationContextMenu(true);
        m_Driver->Frames(3);
    }

    Game::GameSession* session = nullptr;
    Game::MapCameraController* m_Camera = nullptr;
};
} // namespace warhudtestsupport
