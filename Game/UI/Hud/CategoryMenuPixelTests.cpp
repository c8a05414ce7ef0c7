// The built HUD at 1024 x 768 drawn by the engine on OpenGL ES (Mesa headless): the category tab row at
// the rectangles the theme computes, the tab tapped through the screen driver in its selected colour and
// the others in the tab colour. The test skips without an OpenGL ES context.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "Game/Model/Session/GameSession.h"
#include "Game/Model/Time/GameClock.h"
#include "Game/Model/Time/TimeGroup.h"
#include "Game/UI/Authoring/HudBuilder.h"
#include "Game/UI/Authoring/Theme.h"
#include "Game/UI/Foundation/GameWindowBase.h"
#include "Game/UI/Hud/CategoryMenu.h"
#include "Game/UI/Hud/CategoryTabButton.h"
#include "Game/UI/Testing/ScreenDriver.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Objects/ManagerTable.h"
#include "UILibrary/UIAssembly.h"
#include "UILibrary/UILibraryPixelTestSupport.h"

namespace categorymenupixeltests
{
namespace Theme = Game::Authoring::Theme;
using uilibrarytests::PixelRGB;

constexpr int kWidth = static_cast<int>(Theme::kReferenceWidth);
constexpr int kHeight = static_cast<int>(Theme::kReferenceHeight);

PixelRGB Opaque(VantoEngine::Color colour)
{
    auto channel = [](float value) { return static_cast<int>(value * 255.0f + 0.5f); };
    return {channel(colour.r), channel(colour.g), channel(colour.b)};
}

class CategoryMenuPixelTest : public uilibrarytests::UIPixelTest
{
protected:
    CategoryMenuPixelTest() : UIPixelTest("Game.dll", kWidth, kHeight, VantoEngine::UI::kUIAssembly) {}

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

    // A point of tab i clear of its icon (the icon sits at its left end).
    void ExpectTab(int index, VantoEngine::Color colour, const char* what)
    {
        const VantoEngine::Rect rect = Theme::CategoryTabRect(index);
        ExpectPixel(static_cast<int>(rect.get_xMax() - 10.0f), static_cast<int>(rect.get_center().y), Opaque(colour), 2,
                    what);
    }

    std::unique_ptr<InputManager> m_Input;
    std::unique_ptr<Game::Testing::ScreenDriver> m_Driver;
    Game::Authoring::HudObjects m_Hud;
    Game::GameClock* m_Clock = nullptr;
    std::vector<VantoEngine::GameObject*> m_Objects;
};

TEST_F(CategoryMenuPixelTest, TheTappedTabShowsTheSelectedColourAtItsRectangle)
{
    VANTO_START_UI_PIXEL_DEVICE();
    StartHud();
    Draw();
    for (int i = 0; i < 3; ++i)
        ExpectTab(i, Theme::kCategoryTabColour, "no tab selected");
    Game::CategoryTabButton* diplomacy = (*m_Hud.categoryMenu->GetTabButtons())[1];
    const VantoEngine::Rect rect = Theme::CategoryTabRect(1);
    const VantoEngine::Vector2 centre = Game::Testing::ScreenDriver::ScreenCentre(diplomacy->get_gameObject());
    EXPECT_NEAR(rect.get_center().x, centre.x, 1.0f) << "the row lays the tab out at its rectangle";
    EXPECT_NEAR(rect.get_center().y, centre.y, 1.0f);
    m_Driver->Tap(diplomacy->get_gameObject());
    ASSERT_EQ(diplomacy, m_Hud.categoryMenu->GetSelectedTab());
    Draw();
    ExpectTab(1, Theme::kCategoryTabSelectedColour, "the tapped tab");
    ExpectTab(0, Theme::kCategoryTabColour, "the default tab, not selected");
    ExpectTab(2, Theme::kCategoryTabColour, "the last tab");
}
} // namespace categorymenupixeltests
