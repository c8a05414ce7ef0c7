// The HUD's bloc button over a played sample game whose player leads a bloc: a tap opens the bloc window
// only where the button's availability filter allows the game's current scenario.

#include <gtest/gtest.h>

#include "Game/Data/AvailabilityFilter.h"
#include "Game/Data/LiveGameTestSupport.h"
#include "Game/Data/ScenarioDefinition.h"
#include "Game/Diplomacy/Blocs/Bloc.h"
#include "Game/UI/Blocs/BlocScreenButtons.h"
#include "Game/UI/Foundation/PanelManager.h"
#include "Game/UI/Testing/HudTestSupport.h"
#include "Game/UI/Testing/ScreenDriver.h"
#include "ScriptingAPI/Core/GameObject.h"

namespace blocbuttonavailabilitytests
{
// Button() and the taps share this path, so the filter a case sets belongs to the very button it
// taps.
constexpr const char* kBlocButton = "HudCanvas/BlocButton";

// Starts a sample game, makes the player the leader of a new bloc, and only then builds the HUD,
// whose first frames therefore already see a leading player.
class BlocButtonAvailabilityTest : public hudtestsupport::HudTest
{
protected:
    void SetUp() override
    {
        HudTest::SetUp();
        ASSERT_EQ("", m_Game.Start(livegametestsupport::SampleDescription(), livegametestsupport::SampleFolder(), 7,
                                   [this] { Frame(kFrameSeconds); }));
        m_Session = m_Game.GetSession();
        m_Session->GetClock()->SetSpeed(1);
        Game::Bloc* bloc = Game::Bloc::New(m_Session->GetBlocManager());
        bloc->AssignLeader(m_Session->GetPlayerNation());
        m_Hud = Game::Authoring::HudBuilder::Build();
        m_Hud.Activate();
        Driver().Frames(2);
    }

    void TearDown() override
    {
        // The HUD goes before the game whose state it shows, the reverse of the order in SetUp.
        m_Hud.Destroy();
        m_Game.Stop();
        HudTest::TearDown();
    }

    Game::BlocScreenButtons* Button() const
    {
        return Game::Testing::ScreenDriver::Find(kBlocButton)->GetComponent<Game::BlocScreenButtons>();
    }

    livegametestsupport::LiveGame m_Game;
};

TEST_F(BlocButtonAvailabilityTest, TheBlocWindowOpensOnlyWhereTheButtonsFilterAllowsTheCurrentScenario)
{
    Game::GameWindowBase* window = Panels()->GetBlocWindow();
    Game::ScenarioDefinition* current = m_Session->GetCurrentScenario();
    ASSERT_NE(nullptr, current);
    // An ASSERT, since the next line dereferences the filter.
    ASSERT_NE(nullptr, Button()->availability) << "the built button carries its filter";
    EXPECT_FALSE(Button()->availability->IsEnabled()) << "built, it allows every scenario";

    Game::AvailabilityFilter* listing = Game::AvailabilityFilter::New();
    listing->enabled = true;
    listing->scenarios = scriptrt::List<Game::ScenarioDefinition*>::New();
    listing->scenarios->Add(current);
    // Enabled with an empty list, this filter allows no scenario, unlike a null or disabled
    // filter, which allows them all.
    Game::AvailabilityFilter* others = Game::AvailabilityFilter::New();
    others->enabled = true;
    others->scenarios = scriptrt::List<Game::ScenarioDefinition*>::New();
    struct Case
    {
        const char* what;
        Game::AvailabilityFilter* filter;
        bool opens;
    };
    // The table reads the built filter before the loop starts to replace it, so the first case
    // puts back the button's own filter.
    for (const Case& c :
         {Case{"the built filter", Button()->availability, true}, Case{"no filter", nullptr, true},
          Case{"a filter listing the scenario", listing, true}, Case{"a filter listing no scenario", others, false}})
    {
        SCOPED_TRACE(c.what);
        // Each case starts from a hidden window; otherwise the last one, which expects no opening,
        // would find the window still open from the case before.
        window->Hide();
        Driver().Frames(2);
        Button()->availability = c.filter;
        Driver().Tap(kBlocButton);
        Driver().Frames(2);
        EXPECT_EQ(c.opens, window->IsShown());
    }
}
} // namespace blocbuttonavailabilitytests
