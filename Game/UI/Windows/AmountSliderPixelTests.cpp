// The built unit amount window at 1024 x 768 drawn by the engine on OpenGL ES (Mesa headless): opened
// half way through its range, the slider's fill covers the left half of its track and the track shows
// beyond it. The test skips without an OpenGL ES context.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "Game/Model/Session/GameSession.h"
#include "Game/Model/Time/GameClock.h"
#include "Game/Model/Time/TimeGroup.h"
#include "Game/UI/Authoring/HudBuilder.h"
#include "Game/UI/Authoring/Theme.h"
#include "Game/UI/Foundation/GameWindowBase.h"
#include "Game/UI/Foundation/PanelManager.h"
#include "Game/UI/Testing/ScreenDriver.h"
#include "Game/UI/Windows/UnitAmountWindow.h"
#include "Game/UI/Windows/UnitDeploymentPanel.h"
#include "Game/UI/Windows/WarNoticeWindow.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Objects/ManagerTable.h"
#include "UILibrary/Controls/Slider.h"
#include "UILibrary/UIAssembly.h"
#include "UILibrary/UILibraryPixelTestSupport.h"

namespace amountsliderpixeltests
{
namespace Theme = Game::Authoring::Theme;
using uilibrarytests::OpaquePixel;

constexpr int kWidth = static_cast<int>(Theme::kReferenceWidth);
constexpr int kHeight = static_cast<int>(Theme::kReferenceHeight);

// The fixture builds a whole HUD around a session and clock it makes itself. SetUp readies only
// the input manager; a test calls StartHud once its graphics device is up.
class AmountSliderPixelTest : public uilibrarytests::UIPixelTest
{
protected:
    AmountSliderPixelTest() : UIPixelTest("Game.dll", kWidth, kHeight, VantoEngine::UI::kUIAssembly) {}

    void SetUp() override
    {
        UIPixelTest::SetUp();
        m_Input = std::make_unique<InputManager>(kMemTest);
        // The table keeps a raw pointer while m_Input owns the manager, so TearDown has to clear
        // the slot before freeing it.
        SetManagerByIndex(ManagerContext::kInputManager, m_Input.get());
    }

    void TearDown() override
    {
        // The HUD goes first, while the session and clock it was built on still exist.
        m_Hud.Destroy();
        // Last made goes first, so the session is destroyed before the clock it points to, and the
        // clock before its group. Objects that are already dead are skipped.
        for (auto it = m_Objects.rbegin(); it != m_Objects.rend(); ++it)
            if (VantoEngine::IsAlive(*it))
                VantoEngine::Object::DestroyImmediate(*it);
        // The driver was built on *m_Input and on a callback that captures this fixture, so it
        // goes before either is torn down.
        m_Driver.reset();
        UIPixelTest::TearDown();
        SetManagerByIndex(ManagerContext::kInputManager, nullptr);
        m_Input.reset();
    }

    VantoEngine::GameObject* Keep(const char* name)
    {
        VantoEngine::GameObject* made = VantoEngine::GameObject::New(scriptrt::StringNew(name));
        // Objects start inactive so that components can be given their fields first: StartHud
        // activates the clock only after its groups and speeds are filled in.
        made->SetActive(false);
        m_Objects.push_back(made);
        return made;
    }

    // A current session in play whose clock runs at normal speed, then the HUD built and started.
    void StartHud()
    {
        VantoEngine::GameObject* groupObject = Keep("Group");
        auto* group = groupObject->AddComponent<Game::TimeGroup>();
        group->id = Game::GameWindowBase::kTimeGroupId;
        VantoEngine::GameObject* clockObject = Keep("Clock");
        auto* clock = clockObject->AddComponent<Game::GameClock>();
        clock->groupPrefabs = scriptrt::List<Game::TimeGroup*>::New();
        clock->groupPrefabs->Add(group);
        clock->speeds = scriptrt::List<Game::SpeedEntry*>::New();
        for (const char* name : {"Paused", "Normal", "Fast"})
            clock->speeds->Add(Game::SpeedEntry::New(name, 1.0f));
        clockObject->SetActive(true);
        // Speeds are chosen by index into the list above, so 1 is "Normal".
        clock->SetSpeed(1);
        auto* session = Keep("Session")->AddComponent<Game::GameSession>();
        session->clock = clock;
        // The clock is already attached when the session becomes current, and both are ready
        // before the HUD is built.
        session->MakeCurrent();
        session->SetGameState(Game::GameSession::kStatePlaying);
        m_Clock = clock;
        m_Hud = Game::Authoring::HudBuilder::Build();
        m_Hud.Activate();
        m_Driver = std::make_unique<Game::Testing::ScreenDriver>([this] { Frame(0.02); }, *m_Input, kWidth, kHeight);
        m_Driver->Frames(2);
    }

    // A point of the slider's track, `share` of its width from the left, at its middle height.
    void ExpectTrack(float share, VantoEngine::Color colour, const char* what)
    {
        // The track's rectangle is relative to the window, so the two origins are added. With
        // share 0.5, x is the window's left plus the track's left plus half the track's width.
        const VantoEngine::Rect window = Theme::AmountDialogRect();
        const VantoEngine::Rect track = Theme::AmountSliderRect();
        const float x = window.get_x() + track.get_x() + share * track.get_width();
        const float y = window.get_y() + track.get_y() + track.get_height() / 2.0f;
        ExpectPixel(static_cast<int>(x), static_cast<int>(y), OpaquePixel(colour), 2, what);
    }

    std::unique_ptr<InputManager> m_Input;
    std::unique_ptr<Game::Testing::ScreenDriver> m_Driver;
    Game::Authoring::HudObjects m_Hud;
    // Not owned: the clock lives on the "Clock" object in m_Objects.
    Game::GameClock* m_Clock = nullptr;
    std::vector<VantoEngine::GameObject*> m_Objects;
};

TEST_F(AmountSliderPixelTest, HalfWayThroughTheRangeTheFillCoversTheLeftHalfOfTheTrack)
{
    // Comes before StartHud, so that without a context no HUD is built.
    VANTO_START_UI_PIXEL_DEVICE();
    StartHud();
    auto* notice = dynamic_cast<Game::WarNoticeWindow*>(m_Hud.panels->GetWarNoticeWindow());
    ASSERT_NE(nullptr, notice);
    Game::UnitAmountWindow* window = notice->deploymentPanel->amountWindow;
    // Amount 6 in the range 2 to 10 gives (6 - 2) / (10 - 2) = 0.5. The non-zero minimum matters:
    // a slider that ignored it would stand at 6 / 10 = 0.6.
    window->Open(nullptr, 6, 2, 10, 0, false);
    // Checked before drawing, so a wrong slider value is told apart from a right value drawn
    // wrongly.
    ASSERT_FLOAT_EQ(0.5f, window->slider->get_value());
    m_Driver->Frames(1);
    Draw();
    ExpectTrack(0.1f, Theme::kSliderFillColour, "the fill near the track's start");
    // The samples at 0.47 and 0.53 bracket the fill's edge, leaving 3% of the track's width on
    // either side for rounding to whole pixels.
    ExpectTrack(0.47f, Theme::kSliderFillColour, "the fill just before the half");
    ExpectTrack(0.53f, Theme::kSliderTrackColour, "the track just after the half");
    ExpectTrack(0.9f, Theme::kSliderTrackColour, "the track near its end");
}
} // namespace amountsliderpixeltests
