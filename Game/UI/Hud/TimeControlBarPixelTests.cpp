// The built HUD at 1024 x 768 drawn by the engine on OpenGL ES (Mesa headless): the selected speed
// toggle's centre shows the theme's on colour and an unselected one its off colour, and a tap on the
// fast toggle through the screen driver swaps them. The test skips without an OpenGL ES context.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "Game/Model/Session/GameSession.h"
#include "Game/Model/Time/GameClock.h"
#include "Game/Model/Time/TimeGroup.h"
#include "Game/UI/Authoring/HudBuilder.h"
#include "Game/UI/Authoring/Theme.h"
#include "Game/UI/Foundation/GameWindowBase.h"
#include "Game/UI/Testing/ScreenDriver.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Objects/ManagerTable.h"
#include "UILibrary/UIAssembly.h"
#include "UILibrary/UILibraryPixelTestSupport.h"

namespace timecontrolbarpixeltests
{
namespace Theme = Game::Authoring::Theme;
using uilibrarytests::OpaquePixel;
using uilibrarytests::PixelRGB;

constexpr int kWidth = static_cast<int>(Theme::kReferenceWidth);
constexpr int kHeight = static_cast<int>(Theme::kReferenceHeight);

class TimeControlBarPixelTest : public uilibrarytests::UIPixelTest
{
protected:
    TimeControlBarPixelTest() : UIPixelTest("Game.dll", kWidth, kHeight, VantoEngine::UI::kUIAssembly) {}

    void SetUp() override
    {
        UIPixelTest::SetUp();
        m_Input = std::make_unique<InputManager>(kMemTest);
        SetManagerByIndex(ManagerContext::kInputManager, m_Input.get());
    }

    void TearDown() override
    {
        m_Hud.Destroy();
        for (auto it = m_Objects.rbegin(); it != m_Objects.rend(); ++it)
            if (VantoEngine::IsAlive(*it))
                VantoEngine::Object::DestroyImmediate(*it);
        m_Driver.reset();
        UIPixelTest::TearDown();
        SetManagerByIndex(ManagerContext::kInputManager, nullptr);
        m_Input.reset();
    }

    VantoEngine::GameObject* Keep(const char* name)
    {
        VantoEngine::GameObject* made = VantoEngine::GameObject::New(scriptrt::StringNew(name));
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
        clock->SetSpeed(1);
        auto* session = Keep("Session")->AddComponent<Game::GameSession>();
        session->clock = clock;
        session->MakeCurrent();
        session->SetGameState(Game::GameSession::kStatePlaying);
        m_Clock = clock;
        m_Hud = Game::Authoring::HudBuilder::Build();
        m_Hud.Activate();
        m_Driver = std::make_unique<Game::Testing::ScreenDriver>([this] { Frame(0.02); }, *m_Input, kWidth, kHeight);
        m_Driver->Frames(2);
    }

    void ExpectToggle(int index, VantoEngine::Color colour, const char* what)
    {
        const VantoEngine::Rect rect = Theme::SpeedToggleRect(index);
        ExpectPixel(static_cast<int>(rect.get_center().x), static_cast<int>(rect.get_center().y), OpaquePixel(colour),
                    2, what);
    }

    std::unique_ptr<InputManager> m_Input;
    std::unique_ptr<Game::Testing::ScreenDriver> m_Driver;
    Game::Authoring::HudObjects m_Hud;
    Game::GameClock* m_Clock = nullptr;
    std::vector<VantoEngine::GameObject*> m_Objects;
};

TEST_F(TimeControlBarPixelTest, TheSelectedSpeedShowsTheOnColourAndATapOnFastSwapsThem)
{
    VANTO_START_UI_PIXEL_DEVICE();
    StartHud();
    Draw();
    ExpectToggle(1, Theme::kToggleOnColour, "normal, the clock's speed, is on");
    ExpectToggle(2, Theme::kToggleOffColour, "fast is off");
    ExpectToggle(0, Theme::kToggleOffColour, "pause is off");

    m_Driver->Tap("HudCanvas/TimeBar/Fast");
    ASSERT_EQ(2, m_Clock->GetSpeedIndex());
    Draw();
    ExpectToggle(2, Theme::kToggleOnColour, "fast after the tap");
    ExpectToggle(1, Theme::kToggleOffColour, "normal after the tap");
}
} // namespace timecontrolbarpixeltests
