// The small utilities of the bloc leadership screens over the HUD's world (four nations, the player the
// second): the shortcut to the integration window, the list that follows the world registry's nations
// and orders them by the value the player's leadership draws from them, and the screens' settings.

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "Game/Data/LiveGameTestSupport.h"
#include "Game/Diplomacy/Blocs/BlocScoring.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/Model/Session/GameSessionTestSupport.h"
#include "Game/Model/World/WorldRegistry.h"
#include "Game/Modules/BlocLeadership.h"
#include "Game/UI/Authoring/ScreenObjects.h"
#include "Game/UI/Blocs/BlocScreenTestSupport.h"
#include "Game/UI/Blocs/LeadershipListFollower.h"
#include "Game/UI/Blocs/LeadershipPanelShortcut.h"
#include "Game/UI/Blocs/LeadershipViewSettings.h"
#include "Game/UI/Foundation/PanelManager.h"
#include "Game/UI/Testing/HudTestSupport.h"
#include "Game/UI/Testing/ScreenDriver.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Object.h"

namespace leadershipscreenutilitiestests
{
using Game::LeadershipListFollower;
using Game::LeadershipValueEntry;

// Compares addresses, so a nation made anew by a load counts as a different one from its
// predecessor.
bool Lists(const LeadershipListFollower* follower, const Game::Nation* nation)
{
    for (const LeadershipValueEntry& entry : follower->GetEntries())
        if (entry.nation == nation)
            return true;
    return false;
}

// Fixture with four nations and leadership scoring switched on. The scoring component is activated
// before its instance is taken and set up, and the tests reach it through the scoring field to
// recompute values.
class LeadershipScreenUtilitiesTest : public blocscreentestsupport::BlocScreenTest
{
protected:
    void SetUp() override
    {
        BlocScreenTest::SetUp();
        StartBlocWorld(4, false);
        NovaBehaviour& native = Make(Game::BlocScoring::StaticClass(), false, "Scoring");
        native.GetGameObject().Activate();
        scoring = static_cast<Game::BlocScoring*>(native.GetInstance());
        scoring->leadershipEnabled = true;
        scoring->attractedValueFactor = 1.0f;
        // The follower's Start looks for its registry on the current session; without this line it
        // would find none, subscribe to nothing and stay empty.
        Game::GameSession::GetCurrent()->SetWorldRegistry(registry);
    }

    // A follower on an object of the HUD, started by the frame.
    LeadershipListFollower* AddFollower()
    {
        VantoEngine::GameObject* object =
            Game::Authoring::RectObject("Follower", Game::Testing::ScreenDriver::Find("HudCanvas")->get_transform());
        auto* follower = object->AddComponent<LeadershipListFollower>();
        // The entries are filled by Start, which runs in this frame and not in AddComponent, so a
        // caller gets a follower that already lists the nations.
        m_Driver->Frames(1);
        return follower;
    }

    Game::BlocScoring* scoring = nullptr;
};

// Opens twice to take both paths of Open: the toggle of a hidden window, then the early return for
// a shown one. The first ASSERT matters, since a window shown from the beginning would take the
// early return both times.
TEST_F(LeadershipScreenUtilitiesTest, TheShortcutShowsAHiddenLeadershipScreenAndLeavesAShownOneShown)
{
    Game::GameWindowBase* window = m_Hud.panels->GetIntegrationWindow();
    ASSERT_FALSE(window->IsShown());
    EXPECT_TRUE(Game::LeadershipPanelShortcut::Open());
    m_Driver->Frames(2);
    EXPECT_TRUE(window->IsShown());
    EXPECT_TRUE(Game::LeadershipPanelShortcut::Open()) << "shown";
    m_Driver->Frames(2);
    EXPECT_TRUE(window->IsShown()) << "a second use does not toggle it away";
}

TEST_F(LeadershipScreenUtilitiesTest, TheFollowerListsTheWorldsNationsAndFollowsTheRegistryUntilDestroyed)
{
    // Other parts of the HUD may listen as well, so the state before the follower is remembered
    // and compared at the end, instead of expecting no listeners.
    const bool othersCreated = registry->NationCreated.HasListeners();
    const bool othersRemoved = registry->NationRemoved.HasListeners();
    LeadershipListFollower* follower = AddFollower();
    ASSERT_EQ(4u, follower->GetEntries().size()) << "started by the frame";
    Game::Nation* gone = N(3);
    // The removal reaches the follower through NationRemoved, with no Refresh in between: 4
    // entries become 3.
    registry->RemoveNation(gone);
    EXPECT_FALSE(Lists(follower, gone));
    EXPECT_EQ(3u, follower->GetEntries().size());
    // Raised by hand, so the entry can have come from the follower's handler and not from a
    // refresh. The count goes from 3 to 4, and the second raise leaves it at 4.
    registry->NationCreated.Raise(gone);
    EXPECT_TRUE(Lists(follower, gone));
    registry->NationCreated.Raise(gone);
    EXPECT_EQ(4u, follower->GetEntries().size()) << "a nation is listed once";

    VantoEngine::Object::DestroyImmediate(follower->get_gameObject());
    // No frame runs after DestroyImmediate, so OnDestroy must already have unsubscribed; a handler
    // left behind would be called on the destroyed follower here.
    registry->NationCreated.Raise(N(0));
    registry->NationRemoved.Raise(N(0));
    EXPECT_EQ(othersCreated, registry->NationCreated.HasListeners()) << "a destroyed list no longer listens";
    EXPECT_EQ(othersRemoved, registry->NationRemoved.HasListeners());
}

// Refreshes twice: once before the player's leadership leads, when N(0) keeps its first place, and
// once after, when the player's N(1) has to move ahead of it.
TEST_F(LeadershipScreenUtilitiesTest, TheFollowersRefreshOrdersTheNationsByThePlayersLeadershipValue)
{
    LeadershipListFollower* follower = AddFollower();
    follower->Refresh();
    EXPECT_EQ(N(0), follower->GetEntries()[0].nation) << "without a leadership's values the order stays";

    Game::BlocLeadership* leadership = Game::BlocLeadership::OfNation(N(1));
    // Refresh sorts by the leadership that LeadershipViewSettings returns, so the one prepared
    // here must be that same object.
    ASSERT_EQ(leadership, Game::LeadershipViewSettings::GetPlayerLeadership());
    leadership->BeginLeading(true);
    // Recompute stands between BeginLeading and Refresh so that the sort sees values worked out
    // with the leadership leading.
    scoring->Recompute();
    follower->Refresh();
    const Game::GameList<LeadershipValueEntry>& entries = follower->GetEntries();
    EXPECT_EQ(N(1), entries[0].nation) << "the leader draws the most from itself";
    EXPECT_GT(entries[0].value, 0);
    // Compares neighbours from index 1, so four entries give three checks; equal values may stand
    // side by side.
    for (size_t i = 1; i < entries.size(); ++i)
        EXPECT_GE(entries[i - 1].value, entries[i].value) << i;
}

// Reads the settings straight after AddComponent, with no frame run, so the defaults must be in
// place by then.
TEST_F(LeadershipScreenUtilitiesTest, TheSettingsStartWithTheirCaptionShareStepWholeShareAndNoNations)
{
    VantoEngine::GameObject* object =
        Game::Authoring::RectObject("Settings", Game::Testing::ScreenDriver::Find("HudCanvas")->get_transform());
    auto* settings = object->AddComponent<Game::LeadershipViewSettings>();
    EXPECT_STREQ(Game::LeadershipViewSettings::kCaption, scriptrt::StringToUTF8(settings->GetCaption()).c_str());
    EXPECT_EQ(2.0f, settings->GetShareStep());
    EXPECT_EQ(100.0f, settings->GetFullShare());
    ASSERT_NE(nullptr, settings->GetShownNations());
    EXPECT_EQ(0, settings->GetShownNations()->Count());
    // 37.5 is exact in binary floating point, so the exact comparison holds as long as the two
    // conversions undo each other without loss.
    EXPECT_EQ(37.5f, Game::LeadershipViewSettings::FromShownShare(Game::LeadershipViewSettings::ToShownShare(37.5f)));
    EXPECT_EQ("Value -3", scriptrt::StringToUTF8(Game::LeadershipViewValue::New(-3)->ToText()));
}

// Over the played sample: a load makes the world's nations anew without the registry's two events, so
// the follower takes the registry's nations up again at its next refresh.
class LeadershipFollowerPlayTest : public hudtestsupport::HudTest
{
protected:
    // The game starts before the HUD is built, so the HUD comes up over a running session; a
    // failed start ends the set-up before that.
    void SetUp() override
    {
        HudTest::SetUp();
        ASSERT_EQ("", m_Game.Start(livegametestsupport::SampleDescription(), livegametestsupport::SampleFolder(), 7,
                                   [this] { Frame(kFrameSeconds); }));
        m_Hud = Game::Authoring::HudBuilder::Build();
        m_Hud.Activate();
        Driver().Frames(2);
    }

    // Undoes SetUp in reverse: the HUD goes before the game it shows, and the base fixture comes
    // last.
    void TearDown() override
    {
        m_Hud.Destroy();
        m_Game.Stop();
        HudTest::TearDown();
    }

    livegametestsupport::LiveGame m_Game;
};

TEST_F(LeadershipFollowerPlayTest, AfterALoadTheListHoldsTheLoadedNationsAndNoneOfTheOldOnes)
{
    Game::GameSession* session = m_Game.GetSession();
    VantoEngine::GameObject* object =
        Game::Authoring::RectObject("Follower", Game::Testing::ScreenDriver::Find("HudCanvas")->get_transform());
    auto* follower = object->AddComponent<LeadershipListFollower>();
    Driver().Frames(1);
    // A copy and not a reference, because the load changes the registry's own list. The old
    // pointers are kept for comparing addresses and are not followed after the load.
    const Game::GameList<Game::Nation*> before = session->GetWorldRegistry()->GetNations();
    ASSERT_FALSE(before.empty());
    ASSERT_EQ(before.size(), follower->GetEntries().size());

    const std::vector<uint8_t> saved = gamesessiontests::SessionTestSave(*session);
    ASSERT_EQ("", gamesessiontests::SessionTestLoad(*session, saved));
    Driver().Frames(2);
    // TakeUpRegistry runs inside this call: it drops the entries whose nations are no longer
    // listed, then appends the loaded ones.
    follower->Refresh();

    const Game::GameList<Game::Nation*>& loaded = session->GetWorldRegistry()->GetNations();
    // Shows that the load really replaced the nations; had it kept them, the old entries would
    // pass the checks below without any work by the follower.
    ASSERT_NE(before.front(), loaded.front()) << "the load made the nations anew";
    EXPECT_EQ(loaded.size(), follower->GetEntries().size());
    // Checked in both directions: no entry may point outside the loaded nations, and no loaded
    // nation may lack an entry.
    for (const LeadershipValueEntry& entry : follower->GetEntries())
        EXPECT_TRUE(std::find(loaded.begin(), loaded.end(), entry.nation) != loaded.end()) << "a loaded nation";
    for (Game::Nation* nation : loaded)
        EXPECT_TRUE(Lists(follower, nation));
}
} // namespace leadershipscreenutilitiestests
