// The computer rule of kind 13 in a generated new game of four nations with the bloc scoring (n1, the
// player's, leads "pact" with n0; n2 and n3 stand outside): n2 founds its leadership unless the bloc
// limit is reached or another leader courts it, invites the nations most attracted to it within its
// slots and the economy's cap, passes over its enemies, prunes records that no longer hold, and keeps
// one candidate per other nation as nations come and go.

#include <gtest/gtest.h>

#include "Game/Data/Keys.h"
#include "Game/Diplomacy/Blocs/BlocScoring.h"
#include "Game/Model/Nations/NationDefinition.h"
#include "Game/Model/Nations/NationStateSet.h"
#include "Game/Model/Session/GameSessionTestSupport.h"
#include "Game/Modules/BlocCandidate.h"
#include "Game/Modules/BlocLeadership.h"
#include "Game/Modules/EconomyModule.h"
#include "Game/Modules/IntValueModule.h"
#include "Game/Rules/Computer/BlocBuildingBehaviour.h"
#include "Game/Rules/Computer/NationController.h"
#include "Game/Rules/Computer/NationRuleFactory.h"
#include "Game/Rules/Computer/NationRuleState.h"

namespace blocbuildingbehaviourtests
{
using Game::BlocBuildingBehaviour;
using Game::BlocLeadership;
using scriptrt::StringNew;

class BlocBuildingBehaviourTest : public gamesessiontests::SaveGameSessionTest
{
protected:
    void SetUp() override
    {
        SaveGameSessionTest::SetUp();
        m_WithScoring = true;
        session = PlayNewGame(0);
        registry = session->GetWorldRegistry();
        scoring = session->GetBlocScoring();
        ASSERT_NE(nullptr, scoring);
        scoring->candidateCost = 0;
    }

    Game::Nation* N(const char* key) const { return registry->FindNationByName(StringNew(key)); }
    static BlocLeadership* Leadership(const Game::Nation* nation) { return BlocLeadership::OfNation(nation); }

    // A rule of the factory's making for the nation, acting every day.
    BlocBuildingBehaviour* RuleFor(Game::Nation* nation)
    {
        auto* controller = static_cast<Game::NationController*>(
            MakeBehaviour(Game::NationController::StaticClass(), "Controller").GetInstance());
        controller->SetNation(nation);
        auto* rule =
            static_cast<BlocBuildingBehaviour*>(Game::NationRuleFactory::Create(BlocBuildingBehaviour::kKind, nullptr));
        EXPECT_NE(nullptr, rule);
        rule->period = 1;
        rule->Init(controller);
        return rule;
    }

    // The nation drawn toward n2's leadership with `attraction` of its whole (1 + attraction).
    void Attract(const char* key, float attraction, int32_t economy)
    {
        Game::Nation* nation = N(key);
        Leadership(nation)->ClearAttractions();
        Leadership(nation)->SetAttraction(Leadership(nation), 1.0f);
        Leadership(nation)->SetAttraction(Leadership(N("n2")), attraction);
        Game::EconomyModule::Of(nation->GetStateSet()->GetEconomyModule())->SetValue(economy);
    }

    std::vector<std::string> Members(const Game::Nation* nation) const
    {
        std::vector<std::string> keys;
        for (const Game::BlocCandidate* record : Leadership(nation)->GetMembers())
            keys.push_back(scriptrt::StringToUTF8(record->GetNation()->GetDefinition()->key));
        return keys;
    }

    Game::GameSession* session = nullptr;
    Game::WorldRegistry* registry = nullptr;
    Game::BlocScoring* scoring = nullptr;
};

TEST_F(BlocBuildingBehaviourTest, ANationFoundsItsLeadershipUnlessTheLimitIsReachedOrItIsCourted)
{
    BlocBuildingBehaviour* rule = RuleFor(N("n2"));
    EXPECT_EQ(Game::Keys::kBlocBuildingRuleName, scriptrt::StringToUTF8(rule->GetName()));
    const size_t leaderships = scoring->GetLeaderships().size();
    scoring->activationCost = 0; // n2 holds no points: founding is about the limit and the courting here
    scoring->blocLimit = static_cast<int32_t>(leaderships);
    rule->Tick();
    EXPECT_FALSE(Leadership(N("n2"))->IsActive()) << "the limit reached";
    scoring->blocLimit = -1;
    Leadership(N("n3"))->BeginLeading(true);
    Leadership(N("n3"))->AddMember(N("n2"));
    ASSERT_FALSE(Leadership(N("n2"))->GetMemberships().empty());
    rule->Tick();
    EXPECT_FALSE(Leadership(N("n2"))->IsActive()) << "courted by n3";
    Leadership(N("n3"))->RemoveMember(N("n2"), true);
    {
        LogCapture quiet;
        rule->Tick();
    }
    EXPECT_TRUE(Leadership(N("n2"))->IsActive());
    EXPECT_EQ(std::vector<std::string>{"n2"}, Members(N("n2")));
    EXPECT_EQ(leaderships + 2, scoring->GetLeaderships().size()) << "n3's and n2's";
}

// n3 brings 0.5 x (3 / 4) x 800 = 300, n0 0.5 x (1 / 2) x 400 = 100; the player's n1 is drawn to
// nothing. With room for everyone both come in, the richer first; an enemy stays out; the economy's
// cap of one invitation lets only the best in.
TEST_F(BlocBuildingBehaviourTest, TheMostAttractedNationsAreInvitedWithinTheSlotsAndTheEconomysCap)
{
    BlocBuildingBehaviour* rule = RuleFor(N("n2"));
    Leadership(N("n2"))->BeginLeading(true);
    Attract("n3", 3.0f, 800);
    Attract("n0", 1.0f, 400);
    Attract("n1", 0.0f, 1000);
    EXPECT_EQ(300, scoring->GetBuildingScore(N("n3"), Leadership(N("n2"))));
    EXPECT_EQ(100, scoring->GetBuildingScore(N("n0"), Leadership(N("n2"))));
    Game::IntValueModule* points = Game::IntValueModule::Of(N("n2")->GetPrimaryModule());
    points->SetValue(50);
    scoring->economyDivisor = 50;
    rule->InviteMembers();
    EXPECT_EQ((std::vector<std::string>{"n2", "n3"}), Members(N("n2"))) << "50 points / 50: one invitation";
    ASSERT_EQ(3u, rule->GetCandidates().size());
    EXPECT_EQ(N("n3"), rule->GetCandidates()[0].nation);
    EXPECT_EQ(300, rule->GetCandidates()[0].score);
    Leadership(N("n2"))->RemoveMember(N("n3"), true);
    N("n2")->GetEnemies().push_back(N("n3"));
    scoring->economyDivisor = 0;
    // The departure rescored the world: n0's attraction again.
    Attract("n0", 1.0f, 400);
    rule->InviteMembers();
    EXPECT_EQ((std::vector<std::string>{"n2", "n0"}), Members(N("n2"))) << "the enemy passed over";
    N("n2")->GetEnemies().clear();
    // A member's arrival rescored the world: the attraction again.
    Attract("n3", 3.0f, 800);
    rule->InviteMembers();
    EXPECT_EQ(3u, Members(N("n2")).size()) << "n3 joins; n1 brings nothing";
    EXPECT_EQ(nullptr, Leadership(N("n2"))->FindCandidate(N("n1")));
}

// Equal scores keep the order the last invitation sorted: n3 (300) went before n0 (100), so with both
// at 100 the rule that carried on invites n3. A rule a load makes, given the saved state, does the same.
TEST_F(BlocBuildingBehaviourTest, ARestoredRuleBreaksEqualScoresAsTheRuleThatCarriedOn)
{
    BlocBuildingBehaviour* carriedOn = RuleFor(N("n2"));
    Leadership(N("n2"))->BeginLeading(true);
    Attract("n3", 3.0f, 800);
    Attract("n0", 1.0f, 400);
    Attract("n1", 0.0f, 1000);
    Game::IntValueModule::Of(N("n2")->GetPrimaryModule())->SetValue(50);
    scoring->economyDivisor = 50; // one invitation
    carriedOn->InviteMembers();
    ASSERT_EQ((std::vector<std::string>{"n2", "n3"}), Members(N("n2")));
    Leadership(N("n2"))->RemoveMember(N("n3"), true);
    Attract("n3", 1.0f, 400);
    Attract("n0", 1.0f, 400);
    ASSERT_EQ(scoring->GetBuildingScore(N("n0"), Leadership(N("n2"))),
              scoring->GetBuildingScore(N("n3"), Leadership(N("n2"))));

    Game::NationRuleState* state = Game::NationRuleState::New(BlocBuildingBehaviour::kKind);
    carriedOn->SaveState(*state);
    BlocBuildingBehaviour* loaded = RuleFor(N("n2"));
    loaded->RestoreState(*state);
    loaded->InviteMembers();
    EXPECT_EQ((std::vector<std::string>{"n2", "n3"}), Members(N("n2"))) << "the tie as the carried-on rule breaks it";
    // The same world for the rule that carried on: the arrival rescored the attractions.
    Leadership(N("n2"))->RemoveMember(N("n3"), true);
    Attract("n3", 1.0f, 400);
    Attract("n0", 1.0f, 400);
    carriedOn->InviteMembers();
    EXPECT_EQ((std::vector<std::string>{"n2", "n3"}), Members(N("n2")));
}

TEST_F(BlocBuildingBehaviourTest, AFullLeadershipInvitesNobodyAndALeaderIsNeverInvited)
{
    BlocBuildingBehaviour* rule = RuleFor(N("n2"));
    Leadership(N("n2"))->BeginLeading(true);
    Attract("n3", 3.0f, 800);
    Attract("n0", 1.0f, 400);
    scoring->extraCandidateSlots = 0;
    rule->InviteMembers();
    EXPECT_EQ(std::vector<std::string>{"n2"}, Members(N("n2"))) << "one slot, the leader's";
    EXPECT_EQ(0, rule->GetCandidates()[0].score) << "not even scored";
    scoring->extraCandidateSlots = 3;
    Leadership(N("n2"))->SetLevel(0);
    Leadership(N("n3"))->BeginLeading(true);
    // n3's new leadership rescored the world: n0's attraction again.
    Attract("n0", 1.0f, 400);
    rule->InviteMembers();
    EXPECT_EQ((std::vector<std::string>{"n2", "n0"}), Members(N("n2"))) << "n3 leads its own";
}

// A record holds while its score is above 0 and its nation neither leads nor partners the leadership;
// the leader's own record always holds.
TEST_F(BlocBuildingBehaviourTest, TheReviewPrunesRecordsThatNoLongerHold)
{
    BlocBuildingBehaviour* rule = RuleFor(N("n2"));
    Leadership(N("n2"))->BeginLeading(true);
    Leadership(N("n2"))->AddMember(N("n3"));
    Leadership(N("n2"))->AddMember(N("n0"));
    Leadership(N("n2"))->FindCandidate(N("n3"))->SetScore(2.0f);
    Leadership(N("n2"))->FindCandidate(N("n0"))->SetScore(0.0f);
    rule->ReviewCandidates();
    EXPECT_EQ((std::vector<std::string>{"n2", "n3"}), Members(N("n2")));
    Leadership(N("n3"))->BeginLeading(true);
    rule->ReviewCandidates();
    EXPECT_EQ(std::vector<std::string>{"n2"}, Members(N("n2"))) << "n3 now leads";
}

TEST_F(BlocBuildingBehaviourTest, OneCandidatePerOtherNationAsNationsComeAndGo)
{
    BlocBuildingBehaviour* rule = RuleFor(N("n2"));
    ASSERT_EQ(3u, rule->GetCandidates().size());
    for (const Game::BlocBuildingCandidate& entry : rule->GetCandidates())
    {
        EXPECT_NE(N("n2"), entry.nation);
        EXPECT_EQ(0, entry.score);
    }
    Game::Nation* gone = N("n0");
    rule->OnNationRemoved(gone);
    EXPECT_EQ(2u, rule->GetCandidates().size());
    rule->OnNationRemoved(gone);
    EXPECT_EQ(2u, rule->GetCandidates().size()) << "no entry left to remove";
    Game::Nation* extra = MakeNation("extra");
    registry->NationCreated.Raise(extra);
    ASSERT_EQ(3u, rule->GetCandidates().size()) << "heard from the registry";
    EXPECT_EQ(extra, rule->GetCandidates()[2].nation);
}
} // namespace blocbuildingbehaviourtests
