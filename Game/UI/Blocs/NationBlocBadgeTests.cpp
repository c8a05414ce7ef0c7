// The player's bloc badge on the HUD over the bloc world: only the no-bloc text without a bloc; the
// leader's role for the leader of two and the member's for the leader of one; the player-leader marker
// on the player's own badge only; five members' flags, then three with two asleep, not destroyed; the
// rename button opens the rename window; the bloc's name shown as it is; the leader's charge for its
// members negated beside the name, 0 for a member, hidden with the name without a bloc.

#include <gtest/gtest.h>

#include <string>

#include "Game/Model/Nations/NationStateSet.h"
#include "Game/Modules/TreasuryModule.h"
#include "Game/UI/Blocs/BlocChargeLabel.h"
#include "Game/UI/Blocs/BlocEditWindow.h"
#include "Game/UI/Blocs/BlocScreenTestSupport.h"
#include "Game/UI/Blocs/NationBlocBadge.h"
#include "Game/UI/Foundation/ScreenTestSupport.h"
#include "Game/UI/Nation/NationFlagButton.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "UILibrary/Graphics/Text.h"

namespace nationblocbadgetests
{
using screentestsupport::Utf8;

class NationBlocBadgeTest : public blocscreentestsupport::BlocScreenTest
{
protected:
    static constexpr const char* kPath = "HudCanvas/BlocBadge";

    Game::NationBlocBadge* Badge() const
    {
        VantoEngine::GameObject* holder = Game::Testing::ScreenDriver::Find(kPath);
        return holder != nullptr ? holder->GetComponent<Game::NationBlocBadge>() : nullptr;
    }
    // The test's frames run only the behaviours listed.
    void UpdateBadgeEachFrame() { m_Updated.push_back(static_cast<NovaBehaviour*>(Badge()->GetNativePtr())); }
    static bool Active(VantoEngine::Component* component)
    {
        return component != nullptr && component->get_gameObject()->get_activeInHierarchy();
    }
    static bool Active(VantoEngine::GameObject* object) { return object != nullptr && object->get_activeInHierarchy(); }
    Game::BlocChargeLabel* Charge() const
    {
        VantoEngine::GameObject* holder =
            Game::Testing::ScreenDriver::Find((std::string(kPath) + "/Name/BlocCharge").c_str());
        return holder != nullptr ? holder->GetComponent<Game::BlocChargeLabel>() : nullptr;
    }
    void UpdateChargeEachFrame() { m_Updated.push_back(static_cast<NovaBehaviour*>(Charge()->GetNativePtr())); }
    int32_t ActiveFlags() const
    {
        int32_t active = 0;
        for (int32_t i = 0; i < Badge()->memberIcons->Count(); ++i)
            active += Active((*Badge()->memberIcons)[i]) ? 1 : 0;
        return active;
    }
};

TEST_F(NationBlocBadgeTest, WithoutABlocOnlyTheNoBlocTextShows)
{
    StartBlocWorld(2, false);
    UpdateBadgeEachFrame();
    ASSERT_NE(nullptr, Badge());
    m_Driver->Frames(1);
    EXPECT_TRUE(Active(Badge()->noBlocObject));
    EXPECT_FALSE(Active(Badge()->roleLabel));
    EXPECT_FALSE(Active(Badge()->label));
    EXPECT_FALSE(Active(Badge()->playerLeaderMarker));
    EXPECT_FALSE(Active(Badge()->memberIconParent->get_gameObject()));
}

TEST_F(NationBlocBadgeTest, TheLeaderOfTwoIsLeaderWithTheMarkerAndTheLeaderOfOneIsAMember)
{
    StartBlocWorld();
    UpdateBadgeEachFrame(); // the player n1 leads n0
    bloc->SetName(scriptrt::StringNew("A{0} %s"));
    m_Driver->Frames(1);
    EXPECT_FALSE(Active(Badge()->noBlocObject));
    EXPECT_EQ(Utf8(Badge()->leaderRoleText), Utf8(Badge()->roleLabel->get_text()));
    EXPECT_TRUE(Active(Badge()->playerLeaderMarker));
    EXPECT_EQ("A{0} %s", Utf8(Badge()->label->get_text())) << "the name is never a format";
    EXPECT_EQ(2, ActiveFlags());
    bloc->RemoveMember(N(0), false); // the bloc keeps its leader alone
    m_Driver->Frames(1);
    ASSERT_EQ(bloc, N(1)->GetBloc());
    EXPECT_EQ(Utf8(Badge()->memberRoleText), Utf8(Badge()->roleLabel->get_text()))
        << "a bloc of one has no leader to show";
    EXPECT_FALSE(Active(Badge()->playerLeaderMarker));
}

TEST_F(NationBlocBadgeTest, TheMarkerNeverShowsOnAnotherLeadersBadge)
{
    StartBlocWorld(3, false);
    UpdateBadgeEachFrame();
    Game::Bloc* other = MakeBloc({2, 0});
    other->AddMember(N(1), true);
    Badge()->usePlayerNation = false; // the badge follows the focused nation
    AddMapCamera(N(2));
    m_Driver->Frames(1);
    EXPECT_EQ(Utf8(Badge()->leaderRoleText), Utf8(Badge()->roleLabel->get_text()));
    EXPECT_FALSE(Active(Badge()->playerLeaderMarker)) << "n2 leads, but n2 is not the player";
}

TEST_F(NationBlocBadgeTest, FiveMembersShowFiveFlagsAndAfterTwoLeaveTheExtraFlagsSleep)
{
    StartBlocWorld(5, false);
    UpdateBadgeEachFrame();
    Game::Bloc* five = MakeBloc({1, 0, 2, 3, 4});
    m_Driver->Frames(1);
    ASSERT_EQ(5, Badge()->memberIcons->Count());
    EXPECT_EQ(5, ActiveFlags());
    for (int32_t j = 0; j < 5; ++j)
        EXPECT_EQ(five->GetMembers()[static_cast<size_t>(j)], (*Badge()->memberIcons)[j]->nation) << j;
    Game::NationFlagButton* fifth = (*Badge()->memberIcons)[4];
    blocs->LeaveBloc(N(3), five, true);
    blocs->LeaveBloc(N(4), five, true);
    m_Driver->Frames(1);
    ASSERT_EQ(5, Badge()->memberIcons->Count()) << "none destroyed";
    EXPECT_EQ(3, ActiveFlags());
    EXPECT_TRUE(VantoEngine::IsAlive(fifth));
    EXPECT_FALSE(Active(fifth));
}

TEST_F(NationBlocBadgeTest, TheLeadersChargeForItsMembersShowsNegatedAndAMemberShowsNone)
{
    StartBlocWorld(3, false);
    UpdateBadgeEachFrame();
    ASSERT_NE(nullptr, Charge());
    UpdateChargeEachFrame();
    m_Driver->Frames(1);
    EXPECT_FALSE(Active(Charge())) << "no bloc: hidden with the name";

    bloc = MakeBloc({1, 0, 2}); // the player n1 leads n0 and n2
    blocs->leaderIncomeFactor = 0.01f;
    Game::IntValueModule::Of(N(0)->GetStateSet()->GetEconomyModule())->Value = 1000;
    Game::IntValueModule::Of(N(2)->GetStateSet()->GetEconomyModule())->Value = 600;
    Game::TreasuryModule::Of(N(1)->GetStateSet()->GetTreasury())->paymentRate = 0.25f;
    m_Driver->Frames(1);
    ASSERT_TRUE(Active(Charge()));
    // sum 16, RoundToInt(16 x 0.25) = 4 more.
    EXPECT_EQ("-20", Utf8(Charge()->label->get_text()));

    Charge()->usePlayerNation = false; // the label follows the focused nation, a member
    AddMapCamera(N(0));
    m_Driver->Frames(1);
    EXPECT_EQ("0", Utf8(Charge()->label->get_text()));
}

TEST_F(NationBlocBadgeTest, TheRenameButtonOpensTheRenameWindowOverThePlayersBloc)
{
    StartBlocWorld();
    UpdateBadgeEachFrame();
    m_Driver->Frames(1);
    m_Driver->Tap((std::string(kPath) + "/Rename").c_str());
    m_Driver->Frames(1);
    EXPECT_TRUE(m_Hud.panels->GetBlocEditWindow()->IsShown());
}
} // namespace nationblocbadgetests
