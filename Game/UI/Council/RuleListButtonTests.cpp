#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Game/Rules/Council/Resolution.h"
#include "Game/Rules/Council/ResolutionManager.h"
#include "Game/Rules/Map/MapModeController.h"
#include "Game/UI/Council/CouncilWindow.h"
#include "Game/UI/Council/RuleListButton.h"
#include "Game/UI/Testing/HudTestSupport.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "UILibrary/Graphics/Text.h"

namespace
{
constexpr const char* kCouncilButton = "HudCanvas/CouncilButton";
constexpr const char* kCouncilIndicator = "HudCanvas/CouncilButton/Indicator";
constexpr const char* kCouncilClose = "MainCanvas(Clone)/CouncilWindow/Root/Panel/Close";

// The HUD over a session with a council (awake, so that it is the current one) and the days held still;
// the council button's indicator runs every frame.
class RuleListButtonTest : public hudtestsupport::HudTest
{
protected:
    void BeforeHudBuilt() override
    {
        VantoEngine::GameObject* holder = Keep(VantoEngine::GameObject::New(scriptrt::StringNew("Council")));
        m_Council = holder->AddComponent<Game::ResolutionManager>();
    }

    void StartCouncilHud()
    {
        StartHud();
        Clock()->SetSpeed(0);
        ASSERT_EQ(m_Council, Game::RuleListButton::GetRuleListManager());
        ASSERT_NE(nullptr, Window());
        ASSERT_NE(nullptr, Indicator());
        // It takes part in every frame, as the player's update pass runs it.
        m_Updated.push_back(static_cast<NovaBehaviour*>(Indicator()->GetNativePtr()));
    }

    Game::CouncilWindow* Window() const { return dynamic_cast<Game::CouncilWindow*>(Panels()->GetRuleListPanel()); }

    Game::RuleListIndicator* Indicator() const
    {
        VantoEngine::GameObject* holder = Game::Testing::ScreenDriver::Find(kCouncilIndicator);
        return holder != nullptr ? holder->GetComponent<Game::RuleListIndicator>() : nullptr;
    }

    void InForce(const char* name)
    {
        Game::Resolution* resolution = Game::ResolutionDefinition::New(name)->CreateResolution();
        m_Council->InForce.push_back(resolution);
    }

    std::vector<std::string> Rows() const
    {
        std::vector<std::string> names;
        for (int32_t i = 0; i < Window()->GetRowCount(); ++i)
            names.push_back(screentestsupport::Utf8(Window()->GetRow(i)->get_text()));
        return names;
    }

    Game::ResolutionManager* m_Council = nullptr;
};

// News pulses the indicator until the button is tapped: the news is then seen and the window shows; a
// window opened another way stops the pulse while the news stays, and closing it brings the pulse back.
TEST_F(RuleListButtonTest, TheIndicatorPulsesWhileTheCouncilHasNewsAndItsWindowIsDown)
{
    StartCouncilHud();
    m_Driver->Frames(2);
    EXPECT_FALSE(Indicator()->IsBlinking()) << "no news";
    m_Council->SetNews(true);
    m_Driver->Frames(2);
    EXPECT_TRUE(Indicator()->IsBlinking());

    // The council's notice opens the window through its hook: the pulse stops, the news is still unseen.
    ASSERT_NE(nullptr, Game::ResolutionManager::Screens.openCouncilPanel);
    Game::ResolutionManager::Screens.openCouncilPanel();
    m_Driver->Frames(2);
    ASSERT_TRUE(Window()->IsShown());
    EXPECT_FALSE(Indicator()->IsBlinking());
    EXPECT_TRUE(m_Council->HasNews());
    m_Driver->Tap(kCouncilClose);
    m_Driver->Frames(2);
    ASSERT_FALSE(Window()->IsShown());
    EXPECT_TRUE(Indicator()->IsBlinking());

    m_Driver->Tap(kCouncilButton);
    m_Driver->Frames(2);
    EXPECT_TRUE(Window()->IsShown());
    EXPECT_FALSE(m_Council->HasNews());
    EXPECT_FALSE(Indicator()->IsBlinking());
    m_Driver->Tap(kCouncilClose);
    m_Driver->Frames(2);
    EXPECT_FALSE(Indicator()->IsBlinking()) << "the news was seen";
}

// While the map picks provinces the button does nothing: the news stays and no window opens.
TEST_F(RuleListButtonTest, TheButtonDoesNothingWhileTheMapPicksProvinces)
{
    StartCouncilHud();
    Game::MapModeController* map = Game::MapModeController::New(nullptr);
    struct PlainModeAfter
    {
        Game::MapModeController* map;
        ~PlainModeAfter() { map->SetMode(Game::MapModeController::Political); }
    } restore{map};
    map->SetMode(Game::MapModeController::ProvincePick);
    m_Council->SetNews(true);
    m_Driver->Tap(kCouncilButton);
    m_Driver->Frames(2);
    EXPECT_FALSE(Window()->IsShown());
    EXPECT_TRUE(m_Council->HasNews());
    map->SetMode(Game::MapModeController::Political);
    m_Driver->Tap(kCouncilButton);
    EXPECT_TRUE(Window()->IsShown());
    EXPECT_FALSE(m_Council->HasNews());
}

// The window names the resolutions in force as it shows, and says so when there are none.
TEST_F(RuleListButtonTest, TheWindowListsTheResolutionsInForceByNameEachTimeItShows)
{
    StartCouncilHud();
    m_Driver->Tap(kCouncilButton);
    ASSERT_TRUE(Window()->IsShown());
    EXPECT_TRUE(Rows().empty());
    EXPECT_TRUE(Window()->noneLine->get_activeSelf());
    m_Driver->Frames(2);
    m_Driver->Tap(kCouncilClose);

    InForce("Open seas");
    InForce("Grain tariff");
    m_Driver->Frames(2);
    m_Driver->Tap(kCouncilButton);
    ASSERT_TRUE(Window()->IsShown());
    EXPECT_EQ((std::vector<std::string>{"Open seas", "Grain tariff"}), Rows());
    EXPECT_FALSE(Window()->noneLine->get_activeSelf());
    m_Driver->Frames(2);
    m_Driver->Tap(kCouncilClose);

    // Shown again after a repeal: the rows of the last showing are gone.
    m_Council->InForce.erase(m_Council->InForce.begin());
    m_Driver->Frames(2);
    m_Driver->Tap(kCouncilButton);
    EXPECT_EQ((std::vector<std::string>{"Grain tariff"}), Rows());
}
} // namespace
