#pragma once

// A pixel test over the played sample at the theme's reference size, drawn by the engine on OpenGL ES
// (Mesa headless; a test starts its device with VANTO_START_UI_PIXEL_DEVICE and skips without one): the
// live game, the HUD built over it, and the driver that taps through the real event system on a fixed
// frame step.

#include <memory>
#include <string>

#include "Game/Data/LiveGameTestSupport.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/Model/Time/GameClock.h"
#include "Game/UI/Authoring/Theme.h"
#include "Game/UI/Hud/HudBuilder.h"
#include "Game/UI/Testing/ScreenDriver.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Objects/ManagerTable.h"
#include "UILibrary/UIAssembly.h"
#include "UILibrary/UILibraryPixelTestSupport.h"

namespace Game::Testing
{
class SamplePixelTest : public uilibrarytests::UIPixelTest
{
protected:
    static constexpr int kWidth = static_cast<int>(Authoring::Theme::kReferenceWidth);
    static constexpr int kHeight = static_cast<int>(Authoring::Theme::kReferenceHeight);
    static constexpr double kFrameSeconds = 0.02;

    SamplePixelTest() : UIPixelTest("Game.dll", kWidth, kHeight, VantoEngine::UI::kUIAssembly) {}

    void SetUp() override
    {
        UIPixelTest::SetUp();
        m_Input = std::make_unique<InputManager>(kMemTest);
        SetManagerByIndex(ManagerContext::kInputManager, m_Input.get());
        m_Driver = std::make_unique<ScreenDriver>([this] { Frame(kFrameSeconds); }, *m_Input, kWidth, kHeight);
    }

    void TearDown() override
    {
        m_Hud.Destroy();
        m_Game.Stop();
        m_Driver.reset();
        UIPixelTest::TearDown();
        SetManagerByIndex(ManagerContext::kInputManager, nullptr);
        m_Input.reset();
    }

    // The sample started on seed 7, stepping a frame at a time; "" or why it could not start.
    std::string StartSample()
    {
        return m_Game.Start(livegametestsupport::SampleDescription(), livegametestsupport::SampleFolder(), 7,
                            [this] { Frame(kFrameSeconds); });
    }

    // The sample started with its clock paused, then the HUD built and through its start; "" or why the
    // sample could not start.
    std::string StartPausedSampleWithHud()
    {
        const std::string why = StartSample();
        if (!why.empty())
            return why;
        m_Game.GetSession()->GetClock()->SetSpeed(0);
        m_Hud = Authoring::HudBuilder::Build();
        m_Hud.Activate();
        m_Driver->Frames(2);
        return "";
    }

    std::unique_ptr<InputManager> m_Input;
    std::unique_ptr<ScreenDriver> m_Driver;
    livegametestsupport::LiveGame m_Game;
    Authoring::HudObjects m_Hud;
};
} // namespace Game::Testing
