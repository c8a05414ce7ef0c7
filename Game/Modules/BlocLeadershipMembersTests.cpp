// A bloc leadership's own life: founding and dissolution, slots and their cooldowns, member records and
// the level that trims them, member levels that decay, the candidates' shares and zero-value notice,
// the score breakdowns, the scoring's lists, and the saved form relinked across nations.

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <utility>
#include <vector>

#include "Game/Diplomacy/Blocs/BlocManager.h"
#include "Game/Diplomacy/Blocs/BlocScoreBreakdown.h"
#include "Game/Diplomacy/Blocs/BlocScoring.h"
#include "Game/Diplomacy/DiplomacyTestSupport.h"
#include "Game/Model/Base/BinaryStream.h"
#include "Game/Model/Nations/NationStateSet.h"
#include "Game/Modules/BlocCandidate.h"
#include "Game/Modules/BlocLeadership.h"
#include "Game/Modules/EconomyModule.h"
#include "Game/Modules/ModuleSession.h"
#include "Game/Modules/PrimaryModule.h"
#include "Game/Modules/TreasuryModule.h"
#include "Game/Rules/Notifications/Notification.h"
#include "Game/Rules/Notifications/NotificationManager.h"
#include "Game/Rules/Ranking/WorldCycleManager.h"

namespace blocleadershipmembers
{
using diplomacytestsupport::DiplomacyWorldTest;
using Game::BlocCandidate;
using Game::BlocLeadership;
using Game::Nation;

// Counts calls of the founding-sound hook. It lives outside the fixture, so its value would carry
// over from one test to the next if SetUp did not zero it.
int s_FoundingSounds = 0;

// Five nations, n0 the player's only where a test says so. Economies 4000, 3000, 2000, 1000, 500; every
// nation holds 1000 points; a member costs 100.
class BlocLeadershipMembersTest : public DiplomacyWorldTest
{
protected:
    // The module world is installed only after the cycle, notifications and bloc manager exist,
    // because it holds plain pointers to them. The scoring comes last and is reached through its
    // own object, not through that world.
    void SetUp() override
    {
        DiplomacyWorldTest::SetUp();
        MakeWorld(5);
        cycle = static_cast<Game::WorldCycleManager*>(
            MakeBehaviour(Game::WorldCycleManager::StaticClass(), "Cycle").GetInstance());
        NovaBehaviour& noticesNative = Make(Game::NotificationManager::StaticClass(), true, "Notifications");
        notifications = static_cast<Game::NotificationManager*>(noticesNative.GetInstance());
        blocs = MakeBlocManager();
        // Half of a member's share-weighted economy counts as its contribution, so a leader with
        // an economy of 4000 drawn wholly to itself brings 2000.
        blocs->contributionFactor = 0.5f;
        Game::SetSessionlessModuleWorld(
            {nullptr, cycle, registry, nullptr, nullptr, relations, blocs, nullptr, nullptr, 0, notifications});
        NovaBehaviour& native = Make(Game::BlocScoring::StaticClass(), false, "Scoring");
        native.GetGameObject().Activate();
        scoring = static_cast<Game::BlocScoring*>(native.GetInstance());
        const int32_t economies[] = {4000, 3000, 2000, 1000, 500};
        // The economies fall with the index, so n0 is the richest and n4 the poorest. Tests about
        // ranking rely on that order, and the total is 10500.
        for (int32_t i = 0; i < 5; ++i)
        {
            Economy(N(i))->Value = economies[i];
            Points(N(i))->Value = 1000;
        }
        s_FoundingSounds = 0;
        // The hook is static and outlives the fixture, which is why TearDown has to put null back.
        Game::BlocManager::Screens.playFoundingSound = [] { ++s_FoundingSounds; };
    }

    // The hook and the module world are both global. They are cleared before the base class tears
    // the world down, so that nothing global still points at this test's objects.
    void TearDown() override
    {
        Game::BlocManager::Screens.playFoundingSound = nullptr;
        Game::SetSessionlessModuleWorld({});
        DiplomacyWorldTest::TearDown();
    }

    static BlocLeadership* L(Nation* nation) { return BlocLeadership::OfNation(nation); }
    static Game::EconomyModule* Economy(Nation* nation)
    {
        return Game::EconomyModule::Of(nation->GetStateSet()->GetEconomyModule());
    }
    static Game::PrimaryModule* Points(Nation* nation) { return Game::PrimaryModule::Of(nation->GetPrimaryModule()); }
    // Tests compare this count before and after a step, since founding and adding members may
    // already have posted something.
    size_t Reports() { return notifications->GetList(Game::kNotificationReport).size(); }
    size_t Alerts() { return notifications->GetList(Game::kNotificationAlert).size(); }

    Game::WorldCycleManager* cycle = nullptr;
    Game::NotificationManager* notifications = nullptr;
    Game::BlocManager* blocs = nullptr;
    Game::BlocScoring* scoring = nullptr;
};

// A refused founding has to leave three things alone: the active flag, the points and the
// scoring's list. The same holds for founding a leadership that is already active.
TEST_F(BlocLeadershipMembersTest, FoundingWithAMissingRequirementOrWhenActiveChangesNothing)
{
    scoring->requirementKeys = scriptrt::List<scriptrt::String*>::New();
    // No nation here meets this key, so the founding stops before the 30 points are taken.
    scoring->requirementKeys->Add(scriptrt::StringNew("item.missing"));
    scoring->activationCost = 30;
    L(N(1))->Found(false, true);
    EXPECT_FALSE(L(N(1))->IsActive());
    EXPECT_EQ(1000, Points(N(1))->Value);
    EXPECT_TRUE(scoring->GetLeaderships().empty());

    // An emptied list asks for nothing, so the same call now succeeds and pays: 1000 - 30 = 970.
    scoring->requirementKeys->Clear();
    L(N(1))->Found(false, true);
    ASSERT_TRUE(L(N(1))->IsActive());
    EXPECT_EQ(970, Points(N(1))->Value);
    // Taken after the successful founding, so the report which that founding may post is not
    // mistaken for one from the repeated call.
    const size_t reports = Reports();
    L(N(1))->Found(false, true);
    EXPECT_EQ(970, Points(N(1))->Value) << "already active";
    EXPECT_EQ(reports, Reports());
    EXPECT_EQ(1u, scoring->GetLeaderships().size());
}

// The leader is a member of its own leadership and fills a slot like any other, but without the
// 100 points a member costs.
TEST_F(BlocLeadershipMembersTest, ASetUpFoundingTakesTheLeadersSlotFreeAndPostsNothing)
{
    L(N(0))->Found(true, false);
    ASSERT_TRUE(L(N(0))->IsActive());
    ASSERT_EQ(1u, L(N(0))->GetMembers().size());
    BlocCandidate* own = L(N(0))->GetMembers().front();
    EXPECT_EQ(N(0), own->GetNation());
    EXPECT_EQ(own, own->GetSlot()->candidate) << "record and slot point to each other";
    EXPECT_EQ(1000, Points(N(0))->Value) << "the leader adds itself free";
    EXPECT_EQ(scoring->GetLeaderships(), Game::GameList<BlocLeadership*>{L(N(0))});
    EXPECT_EQ(0u, Reports());
    EXPECT_EQ(0u, Alerts());
    // The leader's own slot plus the extra slots of the scoring's defaults. The level is still 0
    // and adds none.
    EXPECT_EQ(4, L(N(0))->GetSlotCount());
}

// Both foundings post a report. The sound belongs to the player's founding alone, and the timed
// popup to the computer's. The counts run on through the test, so the second founding is read as a
// difference from the first.
TEST_F(BlocLeadershipMembersTest, APlayerFoundingSoundsAndAComputerFoundingAlsoPostsAPopupWithACameraButton)
{
    N(0)->SetIsPlayer(true);
    L(N(0))->SetActive(true);
    EXPECT_EQ(1, s_FoundingSounds);
    EXPECT_EQ(1u, Reports());
    EXPECT_EQ(0u, Alerts());

    // n2 is not the player: the sound count stays at 1, the reports go from 1 to 2 and the first
    // alert appears.
    L(N(2))->SetActive(true);
    EXPECT_EQ(1, s_FoundingSounds);
    EXPECT_EQ(2u, Reports());
    ASSERT_EQ(1u, Alerts());
    const Game::Notification* popup = notifications->GetList(Game::kNotificationAlert).front();
    ASSERT_NE(nullptr, popup->GetPopup());
    EXPECT_NE(nullptr, popup->GetPopup()->callback) << "the button looks at the founder's capital";
    EXPECT_TRUE(popup->IsTimed());
}

// Dissolving has to undo both directions of each membership: the leadership's member list and the
// member nation's own list of memberships.
TEST_F(BlocLeadershipMembersTest, DissolvingRemovesEveryMemberSilentlyAndUnregisters)
{
    L(N(0))->Found(true, false);
    ASSERT_NE(nullptr, L(N(0))->AddMember(N(1)));
    ASSERT_NE(nullptr, L(N(0))->AddMember(N(2)));
    // Two paid members at 100 each, 1000 - 200 = 800. The leader's own entry was free.
    EXPECT_EQ(800, Points(N(0))->Value);
    EXPECT_EQ(1u, L(N(1))->GetMemberships().size());
    // A silent end leaves no cooldown, unlike RemoveMember with false, which puts 7 days on the
    // slot.
    L(N(0))->Dissolve(true);
    EXPECT_FALSE(L(N(0))->IsActive());
    EXPECT_TRUE(L(N(0))->GetMembers().empty());
    EXPECT_TRUE(L(N(1))->GetMemberships().empty());
    EXPECT_TRUE(L(N(2))->GetMemberships().empty());
    for (const Game::CandidateSlot* slot : L(N(0))->GetSlots())
        EXPECT_TRUE(slot->IsFree()) << "no cooldown after a silent removal";
    EXPECT_TRUE(scoring->GetLeaderships().empty());
    EXPECT_EQ(0, L(N(0))->GetTotal());
}

// A slot is free at -1 (never used) and at 0 (cooled down), and taken while its cooldown is
// positive. The day counts down positive values only, so the two free states stay distinct.
TEST_F(BlocLeadershipMembersTest, ARemovedMembersSlotCoolsDownAndTheDayLowersOnlyPositiveCooldowns)
{
    L(N(0))->Found(true, false);
    ASSERT_NE(nullptr, L(N(0))->AddMember(N(1)));
    // The slot is fetched while n1 is still a member, since the way to it leads through the
    // member's record.
    Game::CandidateSlot* slot = L(N(0))->FindCandidate(N(1))->GetSlot();
    L(N(0))->RemoveMember(N(1), false);
    EXPECT_EQ(7, slot->cooldown);
    EXPECT_FALSE(slot->IsFree());
    Game::CandidateSlot* zero = Game::CandidateSlot::New(0);
    Game::CandidateSlot* fresh = Game::CandidateSlot::New();
    EXPECT_TRUE(zero->IsFree());
    EXPECT_TRUE(fresh->IsFree());
    // Six days take the cooldown from 7 to 1, the last value at which the slot is still blocked.
    // The seventh brings it to 0, and the eighth shows that it does not run on to -1.
    for (int32_t day = 0; day < 6; ++day)
        L(N(0))->OnDay();
    EXPECT_EQ(1, slot->cooldown);
    L(N(0))->OnDay();
    L(N(0))->OnDay();
    EXPECT_EQ(0, slot->cooldown) << "stops at 0";
    EXPECT_TRUE(slot->IsFree());
    // Slots that never lost a member have been through the same eight days. If the day lowered
    // every value, they would now stand at -9 and the count would be 0.
    int32_t minusOne = 0;
    for (const Game::CandidateSlot* each : L(N(0))->GetSlots())
        minusOne += each->cooldown == -1 ? 1 : 0;
    EXPECT_GT(minusOne, 0) << "a new slot keeps -1";
}

// Two separate reasons refuse an addition, no free slot and too few points. Either way AddMember
// returns null and the points stay whole.
TEST_F(BlocLeadershipMembersTest, OneSlotHoldsOnlyTheLeaderAndAnAdditionThatCannotBeMadeCostsNothing)
{
    // With no extra slots and level 0 the count is 1, and the leader's own record already fills
    // it.
    scoring->extraCandidateSlots = 0;
    L(N(0))->Found(true, false);
    EXPECT_EQ(1, L(N(0))->GetSlotCount());
    EXPECT_EQ(nullptr, L(N(0))->AddMember(N(1)));
    EXPECT_EQ(1000, Points(N(0))->Value);

    scoring->extraCandidateSlots = 3;
    L(N(0))->TrimEmptySlots();
    // One point short of the 100 a member costs. The 99 must still be there afterwards, as no part
    // payment is taken.
    Points(N(0))->Value = 99;
    EXPECT_EQ(nullptr, L(N(0))->AddMember(N(1))) << "not enough points";
    EXPECT_EQ(99, Points(N(0))->Value);
}

// n0 is made the poorest: a lower level drops the poorest members other than the leader, and their slots.
TEST_F(BlocLeadershipMembersTest, LoweringTheLevelRemovesThePoorestNonLeadersAndTheirSlots)
{
    // Without extra slots the count is one plus the level, so level 3 gives 4 slots: the leader
    // and exactly three members.
    scoring->extraCandidateSlots = 0;
    L(N(0))->Found(true, false);
    L(N(0))->SetLevel(3);
    ASSERT_EQ(4, L(N(0))->GetSlotCount());
    // With an economy of 10 the leader would be the first to go if the trim looked at wealth
    // alone. This is what puts the leader's exemption to the test.
    Economy(N(0))->Value = 10;
    for (int32_t i : {1, 2, 3})
        ASSERT_NE(nullptr, L(N(0))->AddMember(N(i))) << i;
    // Level 1 leaves 2 slots for 4 members, so two have to go: n3 with 1000 and n2 with 2000. n1
    // with 3000 stays beside the leader.
    L(N(0))->SetLevel(1);
    std::vector<Nation*> kept;
    for (const BlocCandidate* record : L(N(0))->GetMembers())
        kept.push_back(record->GetNation());
    // The order counts too. The leader joined first but now stands last, because the members are
    // sorted by economy, 3000 before 10.
    EXPECT_EQ((std::vector<Nation*>{N(1), N(0)}), kept) << "the richest first, the leader never dropped";
    EXPECT_EQ(2u, L(N(0))->GetSlots().size());
    // The removed nations must forget the membership as well, or they would still list a
    // leadership that no longer holds them.
    EXPECT_TRUE(L(N(2))->GetMemberships().empty());
    EXPECT_TRUE(L(N(3))->GetMemberships().empty());
    for (const Game::CandidateSlot* slot : L(N(0))->GetSlots())
        EXPECT_NE(nullptr, slot->candidate);
}

// A member's level runs from 0 to 2. Setting it starts a countdown of 30 days, and the level can
// fall only once that countdown is used up.
TEST_F(BlocLeadershipMembersTest, ACandidatesLevelClampsAndDecaysAfterItsCountdownOnlyWithDecayOn)
{
    L(N(0))->Found(true, false);
    BlocCandidate* record = L(N(0))->AddMember(N(1));
    ASSERT_NE(nullptr, record);
    record->SetLevel(5);
    EXPECT_EQ(2, record->GetLevel());
    EXPECT_EQ(30, record->GetCountdown()) << "a fresh countdown";
    record->SetLevel(-1);
    EXPECT_EQ(0, record->GetLevel());
    EXPECT_TRUE(record->CanRaiseLevel());
    record->SetLevel(1);
    // The maximum is 2, so the offer ends at level 1 already, while RaiseMemberLevel itself still
    // goes on to 2.
    EXPECT_FALSE(record->CanRaiseLevel()) << "the screen offers raising below the maximum less one";

    struct Case
    {
        bool decay;
        int32_t countdown;
        int32_t days;
        int32_t level;
    };
    // With decay on, a countdown of 0 drops the level on the first day. A countdown of 3 is spent
    // by three days, and the fourth day drops the level. With decay off, ten days change nothing.
    for (const Case& c : {Case{true, 0, 1, 0}, Case{true, 3, 3, 1}, Case{true, 3, 4, 0}, Case{false, 0, 10, 1}})
    {
        scoring->candidateLevelDecay = c.decay;
        record->SetLevel(1);
        // Set after the level, because SetLevel starts a fresh countdown of 30 and would overwrite
        // the case's value.
        record->SetCountdown(c.countdown);
        for (int32_t day = 0; day < c.days; ++day)
            L(N(0))->OnDay();
        EXPECT_EQ(c.level, record->GetLevel()) << c.decay << " " << c.countdown << " " << c.days;
    }
    // The upper limit comes from the leadership. A record without one has no maximum to clamp to,
    // so 5 stays 5.
    BlocCandidate* loose = BlocCandidate::New();
    loose->SetLevel(5);
    EXPECT_EQ(5, loose->GetLevel()) << "without a leadership only negatives are cut";
}

// Raising past the maximum must neither change the level nor take points.
TEST_F(BlocLeadershipMembersTest, RaisingAMemberLevelPaysAndStopsAtTheMaximum)
{
    scoring->levelUpCost = 10;
    L(N(0))->Found(true, false);
    ASSERT_NE(nullptr, L(N(0))->AddMember(N(1)));
    // Read after AddMember, so the 100 points for the member are not counted among the costs of
    // the levels.
    const int32_t before = Points(N(0))->Value;
    // Four attempts, of which two take effect: level 0 to 1 to 2 for 10 points each. The other two
    // meet the maximum and cost nothing, which leaves before - 20.
    for (int32_t i = 0; i < 4; ++i)
        L(N(0))->RaiseMemberLevel(N(1), true);
    EXPECT_EQ(2, L(N(0))->FindCandidate(N(1))->GetLevel());
    EXPECT_EQ(before - 20, Points(N(0))->Value);
    L(N(0))->LowerMemberLevel(N(1), true);
    EXPECT_EQ(1, L(N(0))->FindCandidate(N(1))->GetLevel());
}

// The player's leadership warns once each time a foreign member stops bringing anything; its own
// record never warns.
TEST_F(BlocLeadershipMembersTest, TheZeroValueNoticeIsPostedOnceAndNeverForTheOwnersRecord)
{
    N(0)->SetIsPlayer(true);
    L(N(0))->Found(true, false);
    BlocCandidate* foreign = L(N(0))->AddMember(N(1));
    ASSERT_NE(nullptr, foreign);
    BlocCandidate* own = L(N(0))->FindCandidate(N(0));
    // The baseline is taken after founding and adding, so only alerts caused by reading the
    // attracted values count from here on.
    const size_t alerts = Alerts();
    // A factor of 0 turns the attracted value of both records to 0, whatever their scores are.
    scoring->attractedValueFactor = 0.0f;
    // Reading the value is what posts the notice, so this getter has a side effect. The owner's
    // record is read first to show that its 0 raises no alert.
    EXPECT_EQ(0, own->GetAttractedValue());
    EXPECT_EQ(alerts, Alerts());
    EXPECT_EQ(0, foreign->GetAttractedValue());
    EXPECT_EQ(alerts + 1, Alerts());
    EXPECT_EQ(0, foreign->GetAttractedValue());
    EXPECT_EQ(alerts + 1, Alerts()) << "an armed notice is left alone";
    EXPECT_FALSE(foreign->GetZeroNotice()->IsExpired());
    // The value needs a factor, an attraction toward n0 and a score, all above 0. Once it is
    // positive the notice expires, and a later fall to 0 can warn again.
    scoring->attractedValueFactor = 1.0f;
    L(N(1))->SetAttraction(L(N(0)), 1.0f);
    foreign->SetScore(1.0f);
    EXPECT_GT(foreign->GetAttractedValue(), 0);
    EXPECT_TRUE(foreign->GetZeroNotice()->IsExpired());
}

// n0 leads nothing and no scores were computed, so there is no breakdown to read from. The record
// has to start from zeros instead of following a null breakdown.
TEST_F(BlocLeadershipMembersTest, ACandidateWithoutABreakdownStartsWithScoreAndShareZero)
{
    BlocCandidate* record = BlocCandidate::New(N(3), L(N(0)));
    EXPECT_EQ(0.0f, record->GetScore());
    EXPECT_EQ(0.0f, record->GetShare());
    EXPECT_EQ(0.0f, record->GetWorldFraction());
}

// A nation's attraction is split over the active leaderships. The shares of its breakdowns add up
// to 1 when it is drawn anywhere, and are all 0 otherwise, so no sum of 0 is ever divided by.
TEST_F(BlocLeadershipMembersTest, ANationsBreakdownSharesSumToOneOrAreAllZeroWithoutAttraction)
{
    L(N(0))->Found(true, false);
    L(N(2))->Found(true, false);
    scoring->Recompute();
    // Adds up one nation's shares over every leader it holds a breakdown for.
    const auto shareSum = [&](int32_t nation)
    {
        float sum = 0.0f;
        for (const auto& [leader, breakdown] : L(N(nation))->GetBreakdowns())
            sum += breakdown->GetShareSum();
        return sum;
    };
    // n0 and n2 draw themselves and score 0 (clamped) toward each other: a nation with a positive sum
    // splits it whole, and a clamped score holds no share.
    for (int32_t i = 0; i < 5; ++i)
    {
        // The tolerance covers float rounding in the division. The zero case is compared exactly,
        // since nothing is divided there.
        if (L(N(i))->GetScoreSum() > 0.0f)
            EXPECT_NEAR(1.0f, shareSum(i), 1e-5f) << i;
        else
            EXPECT_EQ(0.0f, shareSum(i)) << i;
    }
    // One breakdown per active leadership, the clamped one included: n0 keeps its entry toward n2
    // although the share in it is 0.
    EXPECT_EQ(2, L(N(0))->GetBreakdowns().Count());
    EXPECT_EQ(0.0f, L(N(0))->FindBreakdown(L(N(2)))->GetShareSum());
    // A multiplier of 0 wipes out every score, so after the second Recompute all five nations take
    // the zero path. Shares left over from the first pass would show up here.
    scoring->scoreMultiplier = 0.0f;
    scoring->Recompute();
    for (int32_t i = 0; i < 5; ++i)
    {
        EXPECT_EQ(0.0f, L(N(i))->GetScoreSum()) << i;
        EXPECT_EQ(0.0f, shareSum(i)) << i;
    }
}

// The divisor never goes below 1. Weights of 0 and -2 leave 3 as it is, and so does 0.5, which
// would otherwise double it to 6. A weight of 6 divides as usual: 3 / 6 = 0.5.
TEST_F(BlocLeadershipMembersTest, AWeightOfZeroOrBelowNormalisesByOne)
{
    Game::BlocScoreBreakdown* breakdown = Game::BlocScoreBreakdown::New(N(0), L(N(0)));
    // The only component set, so the total equals the distance and both normalising calls can
    // expect the same numbers.
    breakdown->distanceComponent = 3.0f;
    struct Case
    {
        float weight;
        float normalised;
    };
    for (const Case& c : {Case{0.0f, 3.0f}, Case{-2.0f, 3.0f}, Case{0.5f, 3.0f}, Case{6.0f, 0.5f}})
    {
        EXPECT_EQ(c.normalised, breakdown->NormaliseDistance(c.weight)) << c.weight;
        EXPECT_EQ(c.normalised, breakdown->NormaliseTotal(c.weight)) << c.weight;
    }
    // The components alone give no shares. Without an attraction the result is 0 and each share
    // stays at 0 instead of becoming 0 / 0.
    EXPECT_EQ(0.0f, breakdown->ComputeShares()) << "no attraction: no division";
    for (int32_t i = 0; i < Game::BlocScoreBreakdown::kShareCount; ++i)
        EXPECT_EQ(0.0f, breakdown->GetShare(i));
}

// ScoreCandidate returns the clamped score and also fills the breakdown it is given, where the
// separate components and the raw sum can be read.
TEST_F(BlocLeadershipMembersTest, SelfScoresAndTheOwnLeadershipPenaltyWithDefaultSettings)
{
    L(N(0))->Found(true, false);
    L(N(2))->Found(true, false);
    Game::BlocScoreBreakdown* self = Game::BlocScoreBreakdown::New(N(0), L(N(0)));
    // Self and civilisation points; the empty curves add 0; n0 leads no bloc here.
    EXPECT_EQ(2.0f, scoring->ScoreCandidate(N(0), L(N(0)), self));
    EXPECT_EQ(0.0f, self->leaderComponent);
    EXPECT_EQ(1.0f, self->ownBlocComponent);
    Game::BlocScoreBreakdown* other = Game::BlocScoreBreakdown::New(N(2), L(N(0)));
    // The penalty of -100 outweighs the other components, so the returned score stops at 0 while
    // rawSum keeps the negative value.
    EXPECT_EQ(0.0f, scoring->ScoreCandidate(N(2), L(N(0)), other)) << "an active leader scores -100 elsewhere";
    EXPECT_EQ(-100.0f, other->leaderComponent);
    EXPECT_LT(other->rawSum, 0.0f);
}

// Breakdowns exist per active leadership. With none, Recompute has to run through without creating
// any, and every score sum is 0.
TEST_F(BlocLeadershipMembersTest, NoActiveLeadershipLeavesEveryShareZero)
{
    scoring->Recompute();
    for (int32_t i = 0; i < 5; ++i)
    {
        EXPECT_EQ(0.0f, L(N(i))->GetScoreSum()) << i;
        EXPECT_EQ(0, L(N(i))->GetBreakdowns().Count()) << i;
    }
}

// While initial leaders are named, founding the first leadership does not set off the first
// computation. Without such names, the first founding does so itself.
TEST_F(BlocLeadershipMembersTest, TheFirstLeadershipRecomputesOnlyWithoutInitialLeaders)
{
    scoring->initialLeaders = scriptrt::List<scriptrt::String*>::New();
    // The name matches no nation. It is enough that the list is not empty.
    scoring->initialLeaders->Add(scriptrt::StringNew("nobody"));
    L(N(0))->Found(true, false);
    EXPECT_TRUE(scoring->IsFirstRecompute());
    // Ending n0's leadership empties the scoring's list again, so that n1's founding counts as the
    // first one.
    L(N(0))->Dissolve(true);
    scoring->initialLeaders->Clear();
    L(N(1))->Found(true, false);
    EXPECT_FALSE(scoring->IsFirstRecompute());
    // 4000 + 3000 + 2000 + 1000 + 500. The total is filled in by the computation, so it also
    // proves that one ran.
    EXPECT_EQ(10500, scoring->GetTotalEconomy());
}

// The leaderships come out in the order of the names, n3 before n1, and the unknown name between
// them does not end the loop.
TEST_F(BlocLeadershipMembersTest, InitialLeadersAreFoundedFreeAndAMissingNameIsSkipped)
{
    scoring->initialLeaders = scriptrt::List<scriptrt::String*>::New();
    scoring->initialLeaders->Add(scriptrt::StringNew("n3"));
    scoring->initialLeaders->Add(scriptrt::StringNew("nobody"));
    scoring->initialLeaders->Add(scriptrt::StringNew("n1"));
    // High enough to be noticed: a paid founding would leave n3 with 500 points instead of 1000.
    scoring->activationCost = 500;
    scoring->StartLeaderships(false);
    EXPECT_EQ((Game::GameList<BlocLeadership*>{L(N(3)), L(N(1))}), scoring->GetLeaderships());
    EXPECT_EQ(1000, Points(N(3))->Value);
    EXPECT_EQ(0u, Reports());
}

// Two leaderships with members: every module's saved form read back into the same nations and relinked
// writes the same bytes, with the same members in the same slots.
TEST_F(BlocLeadershipMembersTest, TwoLeadershipsWithMembersSaveLoadAndSaveToTheSameBytes)
{
    // The setup covers each kind of saved state: members in two leaderships, one nation in both, a
    // cooling slot, a member level, a partner and a raised level.
    L(N(0))->Found(true, false);
    L(N(3))->Found(true, false);
    ASSERT_NE(nullptr, L(N(0))->AddMember(N(1)));
    ASSERT_NE(nullptr, L(N(0))->AddMember(N(2)));
    ASSERT_NE(nullptr, L(N(3))->AddMember(N(4)));
    L(N(0))->RemoveMember(N(2), false); // a slot cooling down
    // n4 now belongs to both leaderships. It takes the last free slot, since n2's old one is still
    // cooling down.
    ASSERT_NE(nullptr, L(N(0))->AddMember(N(4)));
    L(N(0))->FindCandidate(N(1))->SetLevel(2);
    L(N(3))->AddPartner(L(N(0)));
    L(N(0))->SetLevel(1);
    L(N(0))->SetStrengthBonus(0.5f);

    // One byte vector per nation, so the two passes can be compared as a whole.
    const auto saveAll = [&]
    {
        std::vector<std::vector<uint8_t>> all;
        for (int32_t i = 0; i < 5; ++i)
        {
            Game::BinaryWriter writer;
            L(N(i))->WriteBinary(writer);
            all.emplace_back(writer.Bytes().begin(), writer.Bytes().end());
        }
        return all;
    };
    const std::vector<std::vector<uint8_t>> saved = saveAll();
    // All five are read before any relinking, because members and partners point to other nations
    // whose modules have to be read first.
    for (int32_t i = 0; i < 5; ++i)
    {
        Game::BinaryReader reader(saved[static_cast<size_t>(i)]);
        L(N(i))->ReadBinary(reader);
        ASSERT_FALSE(reader.Failed()) << i;
    }
    EXPECT_EQ(saved, saveAll()) << "read but not yet relinked";
    // Turns the saved references back into pointers and rebuilds each nation's memberships, which
    // is why n4 has two of them again.
    BlocLeadership::RelinkAll(registry->GetNations());
    EXPECT_EQ(saved, saveAll());
    // The leader, n1 and n4. n2 was removed before saving and must not return.
    EXPECT_EQ(3u, L(N(0))->GetMembers().size());
    EXPECT_EQ(2, L(N(0))->FindCandidate(N(1))->GetLevel());
    EXPECT_EQ(2u, L(N(4))->GetMemberships().size());
    EXPECT_TRUE(L(N(3))->IsPartner(L(N(0))));
    EXPECT_EQ(0.0f, L(N(0))->strengthBonus) << "the strength bonus is not saved";
}

// The leadership's one-number lists: each slot is saved as its cooldown and each partner as its nation's
// index, four bytes an entry.
TEST_F(BlocLeadershipMembersTest, ASlotAndAPartnerEachTakeFourBytesOfTheSavedForm)
{
    L(N(0))->Found(true, false);
    L(N(3))->Found(true, false);
    // Measures the saved form by writing it anew, so each difference below comes from the one
    // change made in between.
    const auto size = [&]
    {
        Game::BinaryWriter writer;
        L(N(0))->WriteBinary(writer);
        return writer.Bytes().size();
    };
    // The baseline is taken with both leaderships founded. From here on a level adds one slot and
    // a partner adds one entry: 4 bytes, then 8 in all.
    const size_t founded = size();
    const size_t slots = L(N(0))->GetSlots().size();
    L(N(0))->SetLevel(1);
    ASSERT_EQ(slots + 1, L(N(0))->GetSlots().size());
    EXPECT_EQ(founded + 4, size()) << "one more slot";
    L(N(0))->AddPartner(L(N(3)));
    ASSERT_TRUE(L(N(0))->IsPartner(L(N(3))));
    EXPECT_EQ(founded + 8, size()) << "and one partner";
}

// Cuts the form at every length short of the whole. A count near the cut then promises more
// entries than there are bytes, and the read must fail instead of running past the end.
TEST_F(BlocLeadershipMembersTest, ASavedFormWithACountBeyondItsBytesFailsTheRead)
{
    L(N(0))->Found(true, false);
    Game::BinaryWriter writer;
    L(N(0))->WriteBinary(writer);
    std::vector<uint8_t> bytes(writer.Bytes().begin(), writer.Bytes().end());
    for (size_t cut = 0; cut < bytes.size(); ++cut)
    {
        // A new module for each cut, so nothing from an earlier failed read can influence the
        // next.
        BlocLeadership* read = BlocLeadership::New(BlocLeadership::kKind, nullptr);
        Game::BinaryReader reader(std::span<const uint8_t>(bytes.data(), cut));
        read->ReadBinary(reader);
        EXPECT_TRUE(reader.Failed()) << cut;
    }
}

// Ends its target once, the first time it is told.
struct BlocLeadershipMembersDissolver : Game::BlocLeadershipListener
{
    void OnLeadershipChanged(BlocLeadership*) override
    {
        // The target is emptied before Dissolve runs. If ending it brings another call to this
        // listener, that call finds null and does nothing.
        if (BlocLeadership* ending = std::exchange(target, nullptr))
            ending->Dissolve(true);
    }

    BlocLeadership* target = nullptr;
};

// Unsubscribes `drop` the first time it is told.
struct BlocLeadershipMembersScoresListener : Game::BlocScoringListener
{
    void OnBlocScoresChanged() override
    {
        ++told;
        // The pointer is cleared first, so a second call would not unsubscribe again. `told` is
        // raised before this and counts that second call too.
        if (Game::BlocScoringListener* gone = std::exchange(drop, nullptr))
            scoring->Subscribe(gone, false);
    }

    Game::BlocScoring* scoring = nullptr;
    Game::BlocScoringListener* drop = nullptr;
    int told = 0;
};

// n3's leadership is walked first; its listener ends n0's, which sat before it in the list.
TEST_F(BlocLeadershipMembersTest, ALeadershipEndedByAListenerDuringTheRecomputeLeavesTheOthersPaidOnce)
{
    L(N(0))->Found(true, false);
    L(N(3))->Found(true, false);
    ASSERT_NE(nullptr, L(N(3))->AddMember(N(4)));
    // A first computation settles the total and pays once, so the cash read below is a steady
    // starting point.
    scoring->Recompute();
    Game::TreasuryModule* cash = Game::TreasuryModule::Of(N(3)->GetStateSet()->GetTreasury());
    const int32_t before = cash->Value;
    const int32_t total = L(N(3))->GetTotal();
    // With a total of 0, being paid once or twice would look the same.
    ASSERT_GT(total, 0);
    BlocLeadershipMembersDissolver dissolver;
    dissolver.target = L(N(0));
    L(N(3))->SetListener(&dissolver, true);
    // When n0 leaves the list, n3 moves from index 1 to index 0, where a walk toward the front
    // could meet it again. A second payment would show as before + 2 * total.
    scoring->Recompute();
    // The dissolver is a local object, so the leadership has to let go of it before the test ends.
    L(N(3))->SetListener(&dissolver, false);
    EXPECT_FALSE(L(N(0))->IsActive());
    EXPECT_EQ(before + total, cash->Value) << "paid once";
    // Only n3's total is left in the sum. The ended leadership adds nothing.
    EXPECT_EQ(total, scoring->GetTotalLeadershipScore());
}

// The later subscriber is told first. It removes the earlier one, which must then not be told, and
// its own move to the front of the list must not get it told twice.
TEST_F(BlocLeadershipMembersTest, AListenerThatUnsubscribesAnEarlierOneWhileToldIsToldOnce)
{
    BlocLeadershipMembersScoresListener first;
    BlocLeadershipMembersScoresListener last;
    last.scoring = scoring;
    last.drop = &first;
    scoring->Subscribe(&first, true);
    scoring->Subscribe(&last, true);
    scoring->NotifyListeners();
    // Only `last` is still subscribed, as `first` was taken out during the notification. Both are
    // locals and must not stay in the scoring's list.
    scoring->Subscribe(&last, false);
    EXPECT_EQ(1, last.told);
    EXPECT_EQ(0, first.told) << "unsubscribed before its turn";
}

// A partner whose nation left the world has no index to be saved by: it is no partner any more.
TEST_F(BlocLeadershipMembersTest, ALeadershipWhosePartnerLeftTheWorldSavesLoadsAndSavesTheSameBytes)
{
    L(N(0))->Found(true, false);
    L(N(3))->Found(true, false);
    L(N(3))->AddPartner(L(N(0)));
    ASSERT_NE(nullptr, L(N(3))->AddMember(N(4)));
    // Taken before the removal, so the question afterwards is about the very same leadership.
    BlocLeadership* gone = L(N(0));
    registry->RemoveNation(N(0));
    EXPECT_FALSE(L(N(3))->IsPartner(gone));
    Game::BinaryWriter writer;
    L(N(3))->WriteBinary(writer);
    const std::vector<uint8_t> first(writer.Bytes().begin(), writer.Bytes().end());
    Game::BinaryReader reader(first);
    L(N(3))->ReadBinary(reader);
    ASSERT_FALSE(reader.Failed());
    // Relinks against the nations that are left. The second save equals the first only if no trace
    // of the lost partner was written.
    BlocLeadership::RelinkAll(registry->GetNations());
    Game::BinaryWriter again;
    L(N(3))->WriteBinary(again);
    EXPECT_EQ(first, std::vector<uint8_t>(again.Bytes().begin(), again.Bytes().end()));
}

// A level that no slot list of the save backs would make up billions of slots at the next refresh.
TEST_F(BlocLeadershipMembersTest, ASavedLevelAboveItsSlotCountFailsTheRead)
{
    L(N(0))->Found(true, false);
    // The base class part is written alone to learn its length, which tells where the leadership's
    // own fields begin.
    Game::BinaryWriter base;
    L(N(0))->NationModule::WriteBinary(base);
    const size_t levelAt = base.Bytes().size() + 1; // after the base values and the active flag
    // The founded leadership has 4 slots, so a level of 4 is still accepted, while 5 and the
    // largest integer fail the read.
    for (const int32_t level : {4, 5, std::numeric_limits<int32_t>::max()})
    {
        Game::BinaryWriter writer;
        L(N(0))->WriteBinary(writer);
        std::vector<uint8_t> bytes(writer.Bytes().begin(), writer.Bytes().end());
        // The level is overwritten in place. The length and all the other fields stay valid, so a
        // failure can only come from the level.
        std::memcpy(bytes.data() + levelAt, &level, sizeof level);
        BlocLeadership* read = BlocLeadership::New(BlocLeadership::kKind, nullptr);
        Game::BinaryReader reader(bytes);
        read->ReadBinary(reader);
        EXPECT_EQ(level > L(N(0))->GetSlotCount(), reader.Failed()) << level;
    }
}

// Both members are due to lose a level on the same day. The first drop tells the listener, which
// ends the leadership in the middle of the walk, and the second member must then be passed over.
TEST_F(BlocLeadershipMembersTest, ALeadershipDissolvedDuringTheDayPostsNoDropForTheMembersItLost)
{
    N(0)->SetIsPlayer(true);
    L(N(0))->Found(true, false);
    scoring->candidateLevelDecay = true;
    for (const int32_t i : {1, 2})
    {
        BlocCandidate* record = L(N(0))->AddMember(N(i));
        ASSERT_NE(nullptr, record);
        record->SetLevel(1);
        // After SetLevel, which would put the countdown back to 30. At 0 the level falls on the
        // next day.
        record->SetCountdown(0);
    }
    BlocLeadershipMembersDissolver dissolver;
    dissolver.target = L(N(0));
    L(N(0))->SetListener(&dissolver, true);
    // Counted after the setup. Without a stop after the dissolution, the day would add two reports
    // instead of one.
    const size_t reports = Reports();
    L(N(0))->OnDay();
    L(N(0))->SetListener(&dissolver, false);
    EXPECT_FALSE(L(N(0))->IsActive());
    EXPECT_EQ(reports + 1, Reports()) << "only the member whose level dropped before the end";
}

// A scenario's bloc leader leads (and is listed) before the save is read; the save has it ended.
TEST_F(BlocLeadershipMembersTest, ALeadershipRestoredInactiveLeavesTheScoringsList)
{
    // Saved before n0 has ever led, so these bytes describe an inactive leadership.
    Game::BinaryWriter writer;
    L(N(0))->WriteBinary(writer);
    const std::vector<uint8_t> inactive(writer.Bytes().begin(), writer.Bytes().end());
    L(N(0))->BeginLeading(true);
    ASSERT_EQ(1u, scoring->GetLeaderships().size());
    Game::BinaryReader reader(inactive);
    L(N(0))->ReadBinary(reader);
    ASSERT_FALSE(reader.Failed());
    // The active flag comes from the bytes, but the scoring's list is not part of them. After
    // relinking, the two have to agree again.
    BlocLeadership::RelinkAll(registry->GetNations());
    EXPECT_FALSE(L(N(0))->IsActive());
    EXPECT_TRUE(scoring->GetLeaderships().empty());
}

// The map picks without any window: a second toggle takes a nation out, the capacity refuses one more,
// confirm adds the picks once, cancel drops them.
TEST_F(BlocLeadershipMembersTest, MapPicksToggleUpToTheCapacityAndCommitOnce)
{
    scoring->extraCandidateSlots = 4; // five slots beside the leader's own
    Points(N(0))->Value = 400;        // four picks' worth at 100 each
    L(N(0))->Found(true, false);
    ASSERT_EQ(4, L(N(0))->GetSelectionCapacity());

    L(N(0))->ToggleSelection(N(1));
    L(N(0))->ToggleSelection(N(1));
    EXPECT_EQ(0, L(N(0))->GetSelectionCount()) << "toggled twice: no pick";

    // The capacity follows the points, 300 / 100 = 3. The loop offers four nations, and n4 comes
    // last and is turned away.
    Points(N(0))->Value = 300;
    for (int32_t i = 1; i < 5; ++i)
        L(N(0))->ToggleSelection(N(i));
    EXPECT_EQ(3, L(N(0))->GetSelectionCount()) << "a fourth pick past a capacity of three is refused";
    EXPECT_FALSE(L(N(0))->IsInvited(N(4)));

    L(N(0))->ConfirmSelection();
    EXPECT_EQ(4u, L(N(0))->GetMembers().size()) << "the leader and the three picks";
    EXPECT_EQ(0, L(N(0))->GetSelectionCount());
    L(N(0))->ConfirmSelection();
    EXPECT_EQ(4u, L(N(0))->GetMembers().size()) << "a second commit adds nothing";

    // The three picks used up the 300 points. New ones are needed, or the capacity would be 0 and
    // the next pick refused.
    Points(N(0))->Value = 300;
    L(N(0))->ToggleSelection(N(4));
    ASSERT_EQ(1, L(N(0))->GetSelectionCount());
    // Cancelling empties the picks without adding anyone, so n4 has no record afterwards.
    L(N(0))->CancelSelection();
    EXPECT_EQ(0, L(N(0))->GetSelectionCount());
    EXPECT_EQ(nullptr, L(N(0))->FindCandidate(N(4)));
}

// What the integration window reads of a leadership: the upkeep only while active, the level cost
// against the points, and the economic weight of its members' scores.
TEST_F(BlocLeadershipMembersTest, UpkeepLevelCostAndEconomicWeightFollowTheLeadership)
{
    // The fee is set before the founding, to show that an inactive leadership owes nothing even
    // when a fee exists.
    blocs->leadershipFee = 7;
    EXPECT_EQ(0, L(N(0))->GetUpkeep()) << "inactive";
    EXPECT_EQ(0.0f, L(N(0))->GetEconomicWeight());
    L(N(0))->Found(true, false);
    L(N(0))->AddMember(N(1));
    EXPECT_EQ(7, L(N(0))->GetUpkeep());
    // Fills in the members' scores and the total economy. The weight is the first divided by the
    // second.
    scoring->Recompute();
    float scores = 0.0f;
    for (const BlocCandidate* member : L(N(0))->GetMembers())
        scores += member->GetScore();
    ASSERT_GT(scoring->GetTotalEconomy(), 0);
    EXPECT_FLOAT_EQ(scores / static_cast<float>(scoring->GetTotalEconomy()), L(N(0))->GetEconomicWeight());

    scoring->levelUpCost = 5;
    // Tries both sides of the limit: 4 points are too few for a cost of 5, and exactly 5 are
    // enough.
    Points(N(0))->Value = 4;
    EXPECT_FALSE(L(N(0))->CanAffordLevel());
    Points(N(0))->Value = 5;
    EXPECT_TRUE(L(N(0))->CanAffordLevel());
    L(N(0))->Dissolve(true);
    EXPECT_EQ(0, L(N(0))->GetUpkeep());
}
} // namespace blocleadershipmembers
