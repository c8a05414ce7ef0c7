#pragma once

// The screens' tests over the built HUD: a current session in play (its clock with a pause and two
// speeds, optionally a third), the HUD and its windows built and awake, and the screen driver over
// them.

#include <memory>

#include "Game/Model/Time/GameClock.h"
#include "Game/UI/Foundation/PanelManager.h"
#include "Game/UI/Foundation/ScreenTestSupport.h"
#include "Game/UI/Foundation/WindowQueue.h"
#include "Game/UI/Hud/HudBuilder.h"
#include "Game/UI/Hud/TimeControlBar.h"
#include "Game/UI/Popups/PopupWindow.h"
#include "Game/UI/Testing/ScreenDriver.h"

namespace hudtestsupport
{
class HudTest : public screentestsupport::ScreenTest
{
protected:
    static constexpr double kFrameSeconds = 0.02;
    // The screen at the canvases' reference resolution: one canvas unit a pixel.
    static constexpr int32_t kHudWidth = 1024;
    static constexpr int32_t kHudHeight = 768;

    void SetUp() override
    {
        ScreenTest::SetUp();
        m_Screen.SetScreenSize(kHudWidth, kHudHeight);
        m_Driver = std::make_unique<Game::Testing::ScreenDriver>([this] { Frame(kFrameSeconds); }, *m_Input, kHudWidth,
                                                                 kHudHeight);
    }

    void TearDown() override
    {
        m_Hud.Destroy();
        m_Driver.reset();
        ScreenTest::TearDown();
    }

    // The session in play, then the HUD built, woken and through its start.
    void StartHud(bool mouse = false, int speedCount = 3)
    {
        m_Session = Session(mouse);
        Game::GameClock* clock = m_Session->GetClock();
        clock->speeds = scriptrt::List<Game::SpeedEntry*>::New();
        const char* names[] = {"Paused", "Normal", "Fast", "Faster"};
        for (int i = 0; i < speedCount; ++i)
            clock->speeds->Add(Game::SpeedEntry::New(names[i], 1.0f / static_cast<float>(i + 1)));
        clock->SetSpeed(1);
        m_Session->SetGameState(Game::GameSession::kStatePlaying);
        BeforeHudBuilt();
        m_Hud = Game::Authoring::HudBuilder::Build();
        m_Hud.Activate();
        m_Driver->Frames(2);
    }

    // What a fixture gives the session before the HUD wakes over it.
    virtual void BeforeHudBuilt() {}

    Game::PanelManager* Panels() const { return m_Hud.panels; }
    Game::WindowQueue* Queue() const { return m_Hud.panels->GetWindowQueue(); }
    Game::PopupWindow* Popup() const { return m_Hud.panels->GetPopupWindow(); }
    Game::TimeControlBar* Bar() const { return m_Hud.timeBar; }
    Game::GameClock* Clock() const { return m_Session->GetClock(); }
    Game::Testing::ScreenDriver& Driver() { return *m_Driver; }

    Game::GameSession* m_Session = nullptr;
    Game::Authoring::HudObjects m_Hud;
    std::unique_ptr<Game::Testing::ScreenDriver> m_Driver;
};
} // namespace hudtestsupport
