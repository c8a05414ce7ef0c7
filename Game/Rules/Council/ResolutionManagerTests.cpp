// The council: elections and terms, support and proposals, the daily re-vote and conclusion, the vote
// scores of computer-led members, lobbying, and what happens to open votes when the council changes.

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "Game/Diplomacy/Events/EventTargetSelector.h"
#include "Game/Diplomacy/Events/RunningEvent.h"
#include "Game/Diplomacy/Events/ScenarioEventDefinition.h"
#include "Game/Diplomacy/Events/ScenarioEventDriver.h"
#include "Game/Diplomacy/Events/ScenarioEventManager.h"
#include "Game/GameTestSupport.h"
#include "Game/Model/Base/BinaryStream.h"
#include "Game/Model/Base/StateHash.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Nations/NationDefinition.h"
#include "Game/Model/Nations/NationStateSet.h"
#include "Game/Model/World/WorldRegistry.h"
#include "Game/Modules/EconomicTierModule.h"
#include "Game/Modules/IntValueModule.h"
#include "Game/Rules/Council/ReservedResolutionEffects.h"
#include "Game/Rules/Council/ResolutionEffects.h"
#include "Game/Rules/Council/ResolutionManager.h"
#include "Game/Rules/Council/ResolutionManagerSaveData.h"
#include "Game/Rules/Notifications/Notification.h"
#include "Game/Rules/Ranking/RankingTestInputs.h"
#include "Game/Rules/Ranking/WorldCycleManager.h"
#include "Game/Rules/Stages/NationStageTable.h"
#include "ScriptingAPI/Animation/AnimationCurve.h"
#include "ScriptingAPI/Math/Random.h"
#include "Testing/LogCapture.h"

namespace resolutionmanagertests
{
using Game::Nation;
using Game::Resolution;
using Game::ResolutionDefinition;
using Game::ResolutionManager;
using Game::VoteScoring;
using Game::WorldCycleManager;
using Ranking = gametestsupport::RankingTestInputs;

// Runs a live council under test: SetUp makes a ranking manager and a ResolutionManager, the
// helpers add nations whose given economies decide the ranking, and a call of OnDay runs one cycle
// of elections, votes and countdowns. The tests then read the council's lists, countdowns and
// notice counters directly. A council has no members until an election has run, so a test that
// proposes something first adds nations and calls OnDay or restarts the term. No clock runs, so
// today counts as day 0. The fixtures further down derive from this one and add enacting, screen
// hooks, proposal chances and saving.
class ResolutionManagerTest : public gametestsupport::GameEngineTest
{
protected:
    // Holds the ranking inputs for the length of a test. The tests themselves reach them through
    // static members of the type: Add for a new nation, economies to change its strength later,
    // index for its place among equals.
    Ranking m_RankingInputs;

    // The base fixture is set up first because both managers are made through its helpers. Nothing
    // is elected here: a test can still change the seat count or remove nations before its first
    // OnDay.
    void SetUp() override
    {
        GameEngineTest::SetUp();
        ranking =
            static_cast<WorldCycleManager*>(MakeBehaviour(WorldCycleManager::StaticClass(), "Cycle").GetInstance());
        manager =
            static_cast<ResolutionManager*>(MakeBehaviour(ResolutionManager::StaticClass(), "Council").GetInstance());
        // What Start sets: computer-led members first try to propose a full interval after the start.
        manager->ProposalCountdown = manager->ProposalInterval;
    }

    // Nations ranked by the given economies, larger first.
    std::vector<Nation*> AddNations(int count)
    {
        std::vector<Nation*> made;
        for (int i = 0; i < count; ++i)
        {
            const std::string name = "N" + std::to_string(i);
            Nation* nation = MakeNation(name.c_str());
            // Economies fall by one per nation, 1000 for the first, 999 for the second, so a
            // nation's position in the returned vector is also its rank. Tests rely on that: with
            // five seats, positions 0 to 4 are elected and position 5 just misses.
            Ranking::Add(nation, 1000.0f - static_cast<float>(i));
            // Enough for a proposal at the default costs of 200 and 5, so a refusal in a test
            // comes from the rule it checks and not from a lack of means.
            SetMoney(nation, 1000, 100);
            made.push_back(nation);
        }
        return made;
    }

    // The treasury hangs on the nation's state set and the primary value on the nation itself, so
    // the two are written through different modules. The treasury comes first in the argument
    // list; swapping the numbers would compile and quietly change what a proposal can cost.
    static void SetMoney(Nation* nation, int32_t treasury, int32_t primary)
    {
        Game::IntValueModule::Of(nation->GetStateSet()->GetTreasury())->SetValue(treasury);
        Game::IntValueModule::Of(nation->GetPrimaryModule())->SetValue(primary);
    }
    static int32_t Treasury(Nation* nation)
    {
        return Game::IntValueModule::Of(nation->GetStateSet()->GetTreasury())->GetValue();
    }
    static int32_t Primary(Nation* nation) { return Game::IntValueModule::Of(nation->GetPrimaryModule())->GetValue(); }

    // Makes a definition of its own on each call, so two resolutions with the same key still have
    // separate scoring, and weights set for one do not move the votes on the other. The definition
    // is not added to the manager's list, which matters for saving and for computer-led proposals
    // but not for Propose.
    Resolution* NewResolution(Nation* proposer, const char* key = "kind", float required = 50.0f)
    {
        ResolutionDefinition* definition = ResolutionDefinition::New(key);
        // Set on the definition before CreateResolution, so that the new resolution is made from a
        // kind that already has it. Tests that want another threshold later write the resolution's
        // own field.
        definition->RequiredSupport = required;
        Resolution* resolution = definition->CreateResolution();
        resolution->Proposer = proposer;
        return resolution;
    }

    // A scoring under which every computer-led member of category 0 supports new resolutions.
    static void MakeFriendly(Resolution* resolution)
    {
        // Only the attitude to proposals is raised. Repeal votes read another list,
        // repealAttitude, so a resolution made friendly here still gets no support for its repeal.
        VoteScoring::SetWeight(resolution->GetScoring()->proposalAttitude, 0, 10.0f);
    }

    WorldCycleManager* ranking = nullptr;
    ResolutionManager* manager = nullptr;
};

// The second-ranked nation is out of play, so its seat passes down the ranking: with five seats
// the council is ranks 0, 2, 3, 4 and 5, and ranks 6 and 7 stay out. A first election fills an
// empty council and is no news for the player, so both notice counters stay at 0.
TEST_F(ResolutionManagerTest, TheFirstDayElectsTheTopRankedUsableNationsWithoutNotice)
{
    std::vector<Nation*> nations = AddNations(8);
    // Removed before the first election but still listed in the ranking, which makes the council
    // skip it while it walks down the ranks.
    nations[1]->MarkRemoved();
    manager->OnDay();
    EXPECT_EQ(std::vector<Nation*>({nations[0], nations[2], nations[3], nations[4], nations[5]}),
              std::vector<Nation*>(manager->Members.begin(), manager->Members.end()));
    EXPECT_EQ(0, manager->MembershipNotices);
    EXPECT_EQ(0, manager->TermNotices);
    EXPECT_EQ(100, manager->TermDaysLeft);
    EXPECT_EQ(100, manager->TermEndDay); // no clock: day 0
    // Each elected member gets a cooldown entry at once, with the count matching the seats.
    // Leaving the council takes the entry away again.
    EXPECT_EQ(5u, manager->Cooldowns.size());
}

// The election itself sets the term to 100 days. The next hundred cycles count it down from 100 to
// 0 without electing, and the cycle that finds it at 0 holds the election, which makes the 101st
// after the first.
TEST_F(ResolutionManagerTest, TheNextElectionComesOneHundredAndOneDaysLater)
{
    std::vector<Nation*> nations = AddNations(6);
    // Static, so the listener below can count without capturing anything. It keeps its value when
    // the test is run again in the same process, hence the reset on the next line.
    static int elections = 0;
    elections = 0;
    manager->MembersChanged.Add(nullptr, [](scriptrt::ManagedObject*) { ++elections; });
    manager->OnDay();
    EXPECT_EQ(1, elections);
    // Changed right after the election: the ranking is read when a council is elected and not in
    // between, so the new leader has to wait out the term.
    Ranking::economies[nations[5]] = 5000.0f; // now first
    for (int day = 0; day < 100; ++day)
        manager->OnDay();
    EXPECT_FALSE(manager->IsMember(nations[5]));
    EXPECT_EQ(0, manager->TermDaysLeft);
    EXPECT_EQ(1, elections);
    manager->OnDay();
    EXPECT_EQ(2, elections);
    EXPECT_TRUE(manager->IsMember(nations[5]));
    EXPECT_FALSE(manager->IsMember(nations[4]));
    // The first election was silent, so this single notice belongs to the second one.
    EXPECT_EQ(1, manager->TermNotices);
    EXPECT_EQ(2, manager->MembershipNotices); // one joined, one left
}

// The player ranks sixth of six with five seats and is left out by an ordinary election. The
// restart with the guarantee keeps the first four ranks and gives the fifth seat, which nations[4]
// held, to the player.
TEST_F(ResolutionManagerTest, RestartWithThePlayerSixthGivesThePlayerTheLastSeat)
{
    std::vector<Nation*> nations = AddNations(6);
    nations[5]->SetIsPlayer(true);
    manager->OnDay();
    ASSERT_FALSE(manager->IsMember(nations[5]));
    // Static and without an argument for the council: it works on the one the fixture has made.
    ResolutionManager::RestartTermWithPlayer();
    ASSERT_EQ(5u, manager->Members.size());
    EXPECT_EQ(nations[5], manager->Members.back());
    EXPECT_FALSE(manager->IsMember(nations[4]));
    // One notice for the player joining and one for nations[4] leaving. The popup counted on the
    // next line concerns the player's own arrival and comes on top of them.
    EXPECT_EQ(2, manager->MembershipNotices);
    EXPECT_EQ(1, manager->PlayerJoinedPopups);
    EXPECT_EQ(100, manager->TermDaysLeft);
}

// Support is the share of current members among the yes votes, not the share of recorded votes.
// The yes list and the member list can therefore disagree, and the percentage has to follow the
// members.
TEST_F(ResolutionManagerTest, SupportCountsCurrentMembersOnly)
{
    Resolution* resolution = NewResolution(nullptr);
    // With no members there is no number to divide by, and the answer is 0 rather than an
    // undefined share.
    EXPECT_EQ(0.0f, manager->GetSupportPercent(resolution)); // empty council
    std::vector<Nation*> nations = AddNations(3);
    // Has to be set before OnDay, because the election reads the seat count at that moment. A
    // later change takes effect with the next election.
    manager->SeatCount = 3;
    manager->OnDay();
    resolution->VoteDaysLeft = 5;
    resolution->AddYesVote(nations[0]);
    resolution->AddYesVote(nations[1]);
    // Two of three members: 2 / 3 is 66.67 percent. That is enough for a required 50 and too
    // little for a required 70, as the next checks show.
    EXPECT_NEAR(66.67f, manager->GetSupportPercent(resolution), 0.01f);
    resolution->RequiredSupport = 50.0f;
    EXPECT_TRUE(resolution->HasPassed());
    resolution->RequiredSupport = 70.0f;
    EXPECT_FALSE(resolution->HasPassed());
    // This vote was not opened through Propose, so the council does not know it and leaves its yes
    // list alone. nations[1] stays on the list but no longer counts, on either side of the
    // division: one yes among two members gives 50 percent.
    manager->RemoveMember(nations[1]);
    EXPECT_TRUE(resolution->HasVotedYes(nations[1]));
    EXPECT_NEAR(50.0f, manager->GetSupportPercent(resolution), 0.01f);
}

// With five seats a yes is worth 20 percent. Two make 40 and miss the required 50, three make 60
// and pass; no number of votes gives exactly half.
TEST_F(ResolutionManagerTest, FiveSeatsNeedThreeYesVotesForHalf)
{
    std::vector<Nation*> nations = AddNations(5);
    manager->OnDay();
    Resolution* resolution = NewResolution(nullptr);
    resolution->VoteDaysLeft = 5;
    for (int i = 0; i < 2; ++i)
        resolution->AddYesVote(nations[i]);
    EXPECT_FALSE(resolution->HasPassed());
    resolution->AddYesVote(nations[2]);
    EXPECT_NEAR(60.0f, manager->GetSupportPercent(resolution), 0.01f);
    EXPECT_TRUE(resolution->HasPassed());
}

TEST_F(ResolutionManagerTest, ProposingPaysDefaultCostsEvenBelowTheTreasury)
{
    std::vector<Nation*> nations = AddNations(5);
    manager->OnDay();
    // The treasury is below the cost of 200, the primary value above its cost of 5. A short
    // treasury does not stop a proposal; a short primary value does, as the test after this one
    // shows.
    SetMoney(nations[0], 150, 7);
    Resolution* resolution = NewResolution(nations[0]);
    manager->Propose(resolution, false);
    EXPECT_EQ(0, Treasury(nations[0])); // 150 - 200, held at the module's floor
    EXPECT_EQ(2, Primary(nations[0]));
    // Open votes are found by their sponsor, which for a new resolution is its proposer. A member
    // has at most one open vote at a time.
    EXPECT_EQ(resolution, manager->GetOpenVote(nations[0]));
    EXPECT_EQ(10, resolution->VoteDaysLeft);
    EXPECT_TRUE(manager->HasNewVote);
    // The proposer is entered as a yes without being asked for a score; here the weights are all
    // 0, so its own score would not have won its vote.
    EXPECT_TRUE(resolution->HasVotedYes(nations[0]));

    SetMoney(nations[1], 1000, 100);
    Resolution* second = NewResolution(nations[1]);
    manager->Propose(second, false);
    EXPECT_EQ(800, Treasury(nations[1]));
    EXPECT_EQ(95, Primary(nations[1]));
}

// Three reasons for a refusal are tried: a primary value one below the cost of 5, a proposer
// without a seat, and too little of the term left. In each the refusal has to come before the
// payment, or the nation would lose money for a vote that does not exist.
TEST_F(ResolutionManagerTest, RefusedProposalsPayNothingAndOpenNoVote)
{
    std::vector<Nation*> nations = AddNations(6);
    manager->OnDay();
    struct Case
    {
        const char* name;
        int proposer;
        int32_t primary;
    };
    // Nation 0 holds a seat but has only 4 of the 5 primary it needs. Nation 5 has the means but
    // ranks sixth, behind the five seats.
    for (const Case& c : {Case{"primary value below the cost", 0, 4}, Case{"not a member", 5, 100}})
    {
        SetMoney(nations[c.proposer], 1000, c.primary);
        Resolution* resolution = NewResolution(nations[c.proposer]);
        manager->Propose(resolution, false);
        EXPECT_EQ(1000, Treasury(nations[c.proposer])) << c.name;
        EXPECT_EQ(c.primary, Primary(nations[c.proposer])) << c.name;
        EXPECT_FALSE(manager->HasOpenVote(nations[c.proposer])) << c.name;
    }
    // CanPropose false once the term has no room for a whole vote.
    manager->TermDaysLeft = manager->VoteDuration;
    EXPECT_FALSE(manager->CanPropose(nations[1]));
    manager->Propose(NewResolution(nations[1]), false);
    EXPECT_EQ(1000, Treasury(nations[1]));
    // Checked once at the end, so it covers all the refusals above: none of them marked a new
    // vote.
    EXPECT_FALSE(manager->HasNewVote);
}

// Propose sets ten days left. Ten cycles count them down to 0 with the vote still open, and the
// eleventh finds none left and concludes it. A test that wants a result therefore runs the
// duration plus one cycle.
TEST_F(ResolutionManagerTest, AVoteOfTenDaysConcludesOnTheEleventhCycle)
{
    std::vector<Nation*> nations = AddNations(5);
    manager->OnDay();
    Resolution* resolution = NewResolution(nations[0]);
    // Without it the sponsor's own yes would be 1 of 5, or 20 percent, and the vote would fail
    // instead of coming into force.
    MakeFriendly(resolution);
    manager->Propose(resolution, false);
    for (int cycle = 1; cycle <= 10; ++cycle)
    {
        manager->OnDay();
        ASSERT_TRUE(manager->HasOpenVote(nations[0])) << cycle;
    }
    manager->OnDay();
    EXPECT_FALSE(manager->HasOpenVote(nations[0]));
    ASSERT_EQ(1u, manager->InForce.size());
    EXPECT_EQ(resolution, manager->InForce[0]);
    // The sponsor's cooldown starts with the conclusion and still has its full length on that day,
    // as the members' cooldowns were not counted down after it.
    EXPECT_EQ(10, manager->GetCooldown(nations[0]));
}

// Runs two repeal votes on one resolution. A failed one must leave the resolution in force and
// clear the flag, since a flag left set would bar the second; a passed one takes the resolution
// out of force.
TEST_F(ResolutionManagerTest, RepealVotesClearTheFlagOnFailureAndRemoveOnPassing)
{
    std::vector<Nation*> nations = AddNations(5);
    manager->OnDay();
    Resolution* resolution = NewResolution(nations[0]);
    // Put into force by hand, without a vote. Propose accepts a repeal only for a resolution on
    // this list.
    manager->InForce.push_back(resolution);
    // All scores 0: nobody but the sponsor supports the repeal; it fails.
    resolution->RepealSponsor = nations[1];
    manager->Propose(resolution, true);
    ASSERT_TRUE(resolution->IsRepealVote);
    for (int cycle = 0; cycle < 11; ++cycle)
        manager->OnDay();
    // One yes of five is 20 percent against the required 50. The resolution object itself carried
    // the vote, so the flag is the thing that would show a vote that did not end properly.
    EXPECT_FALSE(resolution->IsRepealVote);
    EXPECT_EQ(1u, manager->InForce.size());

    VoteScoring::SetWeight(resolution->GetScoring()->repealAttitude, 0, 10.0f);
    // Another member calls the second vote, because nations[1] has only just ended its own and is
    // on its cooldown.
    resolution->RepealSponsor = nations[2];
    manager->Propose(resolution, true);
    for (int cycle = 0; cycle < 11; ++cycle)
        manager->OnDay();
    EXPECT_TRUE(manager->InForce.empty());
}

// Withdrawing ends the vote without a result. For a repeal that means three separate things: the
// open vote goes, the flag on the resolution is cleared, and the resolution stays in force because
// it is the same object that was voted on.
TEST_F(ResolutionManagerTest, WithdrawingARepealLeavesTheResolutionInForce)
{
    std::vector<Nation*> nations = AddNations(5);
    manager->OnDay();
    Resolution* resolution = NewResolution(nations[0]);
    manager->InForce.push_back(resolution);
    resolution->RepealSponsor = nations[1];
    manager->Propose(resolution, true);
    manager->Withdraw(nations[1], resolution);
    EXPECT_FALSE(manager->HasOpenVote(nations[1]));
    EXPECT_FALSE(resolution->IsRepealVote);
    EXPECT_EQ(1u, manager->InForce.size());
    // A withdrawal costs the sponsor the same ten-day wait as a concluded vote, so it is no way to
    // try again at once.
    EXPECT_EQ(10, manager->GetCooldown(nations[1]));
}

// Builds the score up one term at a time: attitude, then affinity by the voter's category, then
// the bonus for chosen targets. Earlier weights are set back to 0 where they would blur the next
// number.
TEST_F(ResolutionManagerTest, ScoresFollowTheListsTheCurvesAndTheBlocRule)
{
    std::vector<Nation*> nations = AddNations(3);
    Resolution* resolution = NewResolution(nations[0]);
    VoteScoring* scoring = resolution->GetScoring();
    // With all weights 0 the score is 0, and a score of 0 is not a yes. That is why resolutions
    // from NewResolution get no support but the sponsor's unless a test adds some.
    EXPECT_EQ(0.0f, scoring->Score(nations[1], *resolution));
    EXPECT_FALSE(scoring->WillVoteYes(nations[1], *resolution));

    // Weights round up: 2.3 counts 3, -2.7 counts -2.
    VoteScoring::SetWeight(scoring->proposalAttitude, 0, 2.3f);
    EXPECT_EQ(3.0f, scoring->Score(nations[1], *resolution));
    VoteScoring::SetWeight(scoring->proposalAttitude, 0, -2.7f);
    EXPECT_EQ(-2.0f, scoring->Score(nations[1], *resolution));
    // Cleared so that the affinity checks below see the affinity alone.
    VoteScoring::SetWeight(scoring->proposalAttitude, 0, 0.0f);

    // A voter of another category reads the (empty) shared affinity list.
    Game::NationStage* stage = Game::NationStage::New(1);
    // A nation without such a record counts as category 0. Category 5 lies beyond the categories
    // that have a list of their own, so the weight given to the category 0 list below does not
    // reach this voter.
    stage->category = 5;
    nations[1]->SetIndexedRecord(stage);
    VoteScoring::SetWeight(scoring->affinityForCategory0, 0, 4.0f);
    EXPECT_EQ(0.0f, scoring->Score(nations[1], *resolution));
    // nations[2] is still in category 0 and reads the list with the weight of 4, for the same
    // resolution and the same proposer.
    EXPECT_EQ(4.0f, scoring->Score(nations[2], *resolution));

    // Being a chosen target adds the target bonus, with reasons for the non-zero terms only.
    resolution->ChosenTargets = true;
    resolution->Candidates.push_back(nations[2]);
    // The affinity of 4 and a target bonus of 5 make 9. Explain returns the same kind of total as
    // Score and records a reason for each term that counts; the attitude is 0 by now, which leaves
    // two.
    EXPECT_EQ(9.0f, scoring->Explain(nations[2], *resolution));
    EXPECT_EQ(2u, scoring->reasons.size());
    EXPECT_FALSE(VoteScoring::HasSingleTarget(*resolution));
    // The single-target rule needs the limit switched on, a maximum of 1 and exactly one
    // candidate. One candidate alone is not enough, as the check before this shows, and a second
    // candidate breaks it again.
    resolution->LimitTargets = true;
    resolution->MaxTargets = 1;
    EXPECT_TRUE(VoteScoring::HasSingleTarget(*resolution));
    resolution->Candidates.push_back(nations[1]);
    EXPECT_FALSE(VoteScoring::HasSingleTarget(*resolution));
}

// Votes of computer-led members are not final: each day their scores are taken again and a member
// that falls below the threshold loses its yes. The sponsor's vote and the player's are not scored
// away.
TEST_F(ResolutionManagerTest, MembersDropTheirYesBelowTheThresholdButSponsorsAndThePlayerKeepTheirs)
{
    std::vector<Nation*> nations = AddNations(5);
    nations[4]->SetIsPlayer(true);
    manager->OnDay();
    Resolution* resolution = NewResolution(nations[0]);
    MakeFriendly(resolution);
    manager->Propose(resolution, false);
    resolution->AddYesVote(nations[4]); // the player's own vote
    // The sponsor, the three other computer-led members won by the weight of 10, and the player
    // added by hand. Propose does not vote for the player, whose nation has the same weights as
    // the others.
    EXPECT_EQ(5u, resolution->YesVotes.size());
    // Takes away the reason the three members had. Nothing happens until the next cycle, which
    // compares their scores again and removes nations 1, 2 and 3; the remaining two keep their
    // order in the list.
    VoteScoring::SetWeight(resolution->GetScoring()->proposalAttitude, 0, 0.0f);
    manager->OnDay();
    EXPECT_EQ(std::vector<Nation*>({nations[0], nations[4]}),
              std::vector<Nation*>(resolution->YesVotes.begin(), resolution->YesVotes.end()));
}

// Lobbying costs the player 20 primary and 100 treasury for each member that has not said yes.
// Each of those members then has an even chance of being won, which adds 10 to its score for this
// kind.
TEST_F(ResolutionManagerTest, LobbyingPaysPerUndecidedMemberAndWaitsForItsCooldown)
{
    std::vector<Nation*> nations = AddNations(4);
    nations[3]->SetIsPlayer(true);
    // All four nations sit, the player last. Without friendly weights the player's yes is the
    // single one, so the other three are undecided.
    manager->SeatCount = 4;
    manager->OnDay();
    Resolution* resolution = NewResolution(nations[3]);
    manager->Propose(resolution, false);
    ASSERT_TRUE(manager->HasOpenVote(nations[3]));
    // Refilled after the proposal, which has already taken 200 and 5, so that the amounts below
    // show the lobbying costs alone: 100 - 3 * 20 is 40 and 1000 - 3 * 100 is 700.
    SetMoney(nations[3], 1000, 100);
    ASSERT_EQ(3, resolution->CountUndecided());
    EXPECT_EQ(60, resolution->GetLobbyPrimaryCost());
    EXPECT_EQ(300, resolution->GetLobbyTreasuryCost());
    // The same seed is set again after the lobbying, so the test can repeat the draws and work out
    // who was won instead of fixing the outcome in advance.
    gametestsupport::SeedEngineRandom(11);
    EXPECT_TRUE(resolution->Lobby());
    EXPECT_EQ(40, Primary(nations[3]));
    EXPECT_EQ(700, Treasury(nations[3]));
    EXPECT_EQ(100, manager->LobbyCooldown);
    // Each undecided member won with its own draw of the seeded generator, in member order.
    gametestsupport::SeedEngineRandom(11);
    for (int i = 0; i < 3; ++i)
    {
        // One draw for each undecided member, taken in the order of the seats. A further draw
        // inside Lobby, or another order, would shift the sequence and put the bonuses on the
        // wrong members.
        const bool won = VantoEngine::Random::Range(0.0f, 1.0f) <= 0.5f;
        EXPECT_EQ(won ? 10.0f : 0.0f, resolution->GetScoring()->LobbyScore(nations[i])) << i;
    }
    EXPECT_FALSE(resolution->Lobby()); // within the cooldown
    EXPECT_EQ(40, Primary(nations[3]));

    // A second success for the same kind: bonus 20, step 10.
    resolution->GetScoring()->AddLobbyBonus(nations[0]);
    resolution->GetScoring()->AddLobbyBonus(nations[0]);
    const Game::LobbyBonus* bonus = resolution->GetScoring()->FindLobbyBonus(nations[0]);
    ASSERT_NE(nullptr, bonus);
    EXPECT_LE(20.0f, bonus->bonus);
    EXPECT_EQ(10.0f, bonus->step);
}

// When nobody is left to win, lobbying must be refused. The price is a multiple of the undecided
// count, so a negative count would otherwise turn the payment into income.
TEST_F(ResolutionManagerTest, LobbyingARepealEveryoneSupportsIsRefusedAndNeverPaysThePlayer)
{
    std::vector<Nation*> nations = AddNations(3);
    nations[2]->SetIsPlayer(true);
    manager->SeatCount = 3;
    manager->OnDay();
    Resolution* resolution = NewResolution(nations[0]);
    manager->InForce.push_back(resolution);
    VoteScoring::SetWeight(resolution->GetScoring()->repealAttitude, 0, 10.0f);
    resolution->RepealSponsor = nations[2];
    manager->Propose(resolution, true);
    // The player sponsors the repeal and the two other members support it through the repeal
    // weight of 10, so all three seats have said yes.
    ASSERT_EQ(0, resolution->CountUndecided());
    // A former member's yes vote would take the count below zero.
    Nation* former = MakeNation("Former");
    // Written straight into the list to get a yes from a nation without a seat. Three members less
    // four votes gives -1; unclamped, the price would be -20 primary and -100 treasury.
    resolution->YesVotes.push_back(former);
    EXPECT_EQ(-1, resolution->CountUndecided());
    EXPECT_EQ(0, resolution->GetLobbyPrimaryCost());
    EXPECT_EQ(0, resolution->GetLobbyTreasuryCost());
    SetMoney(nations[2], 500, 50);
    EXPECT_FALSE(resolution->CanPlayerLobby());
    EXPECT_FALSE(resolution->Lobby());
    EXPECT_EQ(500, Treasury(nations[2]));
    EXPECT_EQ(50, Primary(nations[2]));
    // A refused attempt starts no cooldown, so the player can lobby as soon as there is somebody
    // to win.
    EXPECT_EQ(0, manager->LobbyCooldown);
}

// An election in the middle of open votes sorts them by sponsor. A sponsor that keeps its seat has
// its vote started afresh with all its days, a sponsor that loses its seat loses the vote.
TEST_F(ResolutionManagerTest, ElectionsRestartVotesOfReElectedSponsorsAndDropTheOthers)
{
    std::vector<Nation*> nations = AddNations(6);
    manager->OnDay();
    Resolution* own = NewResolution(nations[0], "own");
    manager->Propose(own, false);
    // Well below the ten days of a new vote, so that a restart can be told apart from a vote that
    // simply ran on.
    own->VoteDaysLeft = 3;
    Resolution* repealed = NewResolution(nations[1], "repealed");
    manager->InForce.push_back(repealed);
    // nations[4] holds the fifth seat, the one that goes when nations[5] moves to the top of the
    // ranking.
    repealed->RepealSponsor = nations[4];
    manager->Propose(repealed, true);
    ASSERT_TRUE(repealed->IsRepealVote);

    Ranking::economies[nations[5]] = 5000.0f; // nations[4] loses its seat
    ResolutionManager::RestartTerm();
    EXPECT_FALSE(manager->IsMember(nations[4]));
    EXPECT_EQ(own, manager->GetOpenVote(nations[0]));
    EXPECT_EQ(10, own->VoteDaysLeft);
    // The restart empties the yes list and enters the sponsor again. No other member has a score
    // for it, so the sponsor stands alone.
    EXPECT_EQ(std::vector<Nation*>({nations[0]}), std::vector<Nation*>(own->YesVotes.begin(), own->YesVotes.end()));
    EXPECT_FALSE(manager->HasOpenVote(nations[4]));
    // The dropped repeal vote's resolution stays in force with its repeal flag still set.
    EXPECT_TRUE(repealed->IsRepealVote);
    EXPECT_EQ(1u, manager->InForce.size());
}

// A resolution keeps the vote it is put to: proposing it again, as a repeal with another sponsor
// written over the running one's or as a new resolution while it is in force, changes neither its
// vote nor its sponsor; a repeal of what is not in force opens nothing.
TEST_F(ResolutionManagerTest, AResolutionAlreadyPutToTheVoteIsNotProposedAgain)
{
    std::vector<Nation*> nations = AddNations(5);
    manager->OnDay();
    Resolution* repealed = NewResolution(nations[1], "repealed");
    manager->InForce.push_back(repealed);
    repealed->RepealSponsor = nations[2];
    manager->Propose(repealed, true);
    ASSERT_EQ(repealed, manager->GetOpenVote(nations[2]));
    // Moved off the starting value of ten, so that a restarted vote would show in the checks
    // below.
    repealed->VoteDaysLeft = 4;
    repealed->RepealSponsor = nations[3];
    manager->Propose(repealed, true);
    // The field was overwritten just before the call. Propose puts back the sponsor the open vote
    // is listed under, because the two must agree for the vote to be found, withdrawn or concluded
    // for the right member.
    EXPECT_EQ(nations[2], repealed->RepealSponsor) << "the running vote's sponsor";
    EXPECT_EQ(repealed, manager->GetOpenVote(nations[2]));
    EXPECT_FALSE(manager->HasOpenVote(nations[3]));
    EXPECT_EQ(4, repealed->VoteDaysLeft);
    // Asks for the same resolution as a new proposal. That would make nations[1], its proposer,
    // the sponsor, while the object is in use by the repeal vote; the call changes nothing.
    manager->Propose(repealed, false);
    EXPECT_FALSE(manager->HasOpenVote(nations[1]));
    EXPECT_TRUE(repealed->IsRepealVote);
    EXPECT_EQ(4, repealed->VoteDaysLeft);

    Resolution* proposed = NewResolution(nations[0], "proposed");
    proposed->RepealSponsor = nations[4];
    manager->Propose(proposed, true);
    EXPECT_FALSE(manager->HasOpenVote(nations[4])) << "only a resolution in force is repealed";
    EXPECT_FALSE(proposed->IsRepealVote);
}

// A cooldown saved below zero, which no game writes, is refused: it would never count down to 0 and
// would keep its member from proposing until the next election. A negative setting starts no cooldown.
TEST_F(ResolutionManagerTest, ACooldownBelowZeroIsRefusedWhenReadAndNeverStarted)
{
    std::vector<Nation*> nations = AddNations(5);
    manager->OnDay();
    Game::BinaryWriter writer;
    manager->Save(writer);
    std::vector<uint8_t> bytes(writer.Bytes().begin(), writer.Bytes().end());
    // Reads the untouched bytes first. Without this, the refusals further down could come from a
    // record that does not load at all and would prove nothing about the negative values.
    ASSERT_NE(nullptr,
              [&]
              {
                  Game::BinaryReader reader(bytes);
                  return Game::ResolutionManagerSaveData::FromReader(reader);
              }());
    // The last member's cooldown, just before the lobby cooldown.
    const int32_t negative = -3;
    // The record ends with the member cooldowns and then the lobby cooldown, four bytes each. The
    // last member's value therefore starts eight bytes before the end and the lobby cooldown four
    // bytes before it.
    std::memcpy(bytes.data() + bytes.size() - 8, &negative, sizeof(negative));
    Game::BinaryReader reader(bytes);
    EXPECT_EQ(nullptr, Game::ResolutionManagerSaveData::FromReader(reader));
    std::memcpy(bytes.data() + bytes.size() - 4, &negative, sizeof(negative));
    // Puts the member's cooldown back to 0, so that the lobby cooldown is the one negative value
    // left and has to be refused for its own sake.
    std::memset(bytes.data() + bytes.size() - 8, 0, 4);
    Game::BinaryReader lobby(bytes);
    EXPECT_EQ(nullptr, Game::ResolutionManagerSaveData::FromReader(lobby));

    // The setting is negative here, not the saved value. Withdraw would start a cooldown of -5; it
    // stays at 0 instead, and the sponsor may propose again at once.
    manager->ProposalCooldownDays = -5;
    Resolution* resolution = NewResolution(nations[0], "resolution");
    manager->Propose(resolution, false);
    manager->Withdraw(nations[0], resolution);
    EXPECT_EQ(0, manager->GetCooldown(nations[0]));
    EXPECT_TRUE(manager->CanPropose(nations[0]));
}

// Changes one part of the council at a time and expects another hash after each: the election, an
// open vote, a cooldown. A part left out of the hash would let two differing games pass as equal.
TEST_F(ResolutionManagerTest, TheStateHashFollowsMembersVotesCooldownsAndTheTerm)
{
    std::vector<Nation*> nations = AddNations(5);
    auto hashOf = [this]()
    {
        // A new hash for each call, so the value depends on the council's present state and not on
        // earlier calls.
        Game::StateHash hash;
        manager->AddToStateHash(hash);
        return hash.Value();
    };
    const auto empty = hashOf();
    manager->OnDay();
    const auto elected = hashOf();
    EXPECT_NE(empty, elected);
    manager->Propose(NewResolution(nations[0]), false);
    const auto voting = hashOf();
    EXPECT_NE(elected, voting);
    manager->StartCooldown(nations[1]);
    EXPECT_NE(voting, hashOf());
}
} // namespace resolutionmanagertests

namespace resolutionmanagertests
{
// Walks through the council's lookups with two kinds: trade, with one resolution in force, and
// embargo, with two open votes that both name nations[4].
TEST_F(ResolutionManagerTest, QueriesOfKindsSponsorsAndNamedNations)
{
    std::vector<Nation*> nations = AddNations(5);
    manager->OnDay();
    ResolutionDefinition* trade = ResolutionDefinition::New("trade");
    ResolutionDefinition* embargo = ResolutionDefinition::New("embargo");
    embargo->ChosenTargets = true;
    manager->Definitions->Add(trade);
    manager->Definitions->Add(embargo);
    // The lookup makes the list of available definitions the first time it is needed. A kind added
    // to Definitions after that is not in the list, so the third one does not raise the count to
    // 3.
    EXPECT_EQ(embargo, manager->FindDefinition(scriptrt::StringNew("embargo")));
    manager->Definitions->Add(ResolutionDefinition::New("late"));
    EXPECT_EQ(2u, manager->GetAvailableDefinitions().size()); // built once

    Resolution* inForce = trade->CreateResolution();
    inForce->Proposer = nations[0];
    manager->InForce.push_back(inForce);
    EXPECT_TRUE(manager->IsKindInForce(trade));
    // nations[0] already has a resolution of this kind in force, so it may not propose the kind
    // again. For nations[1] the same kind is still open: being in force for one proposer does not
    // bar the others.
    EXPECT_FALSE(manager->CanProposeKind(nations[0], trade, 5));
    EXPECT_TRUE(manager->CanProposeKind(nations[1], trade, 5));

    for (Nation* proposer : {nations[1], nations[2]})
    {
        Resolution* vote = embargo->CreateResolution();
        vote->Proposer = proposer;
        vote->Candidates.push_back(nations[4]);
        manager->Propose(vote, false);
    }
    // Both open votes name nations[4] and each adds it, so the result is a list with repeats and
    // not a set. Callers that count nations have to allow for that.
    EXPECT_EQ(2u, manager->GetNamedNations(scriptrt::StringNew("embargo")).size()); // listed twice
    EXPECT_TRUE(manager->IsKindInUse(embargo));
    // An open vote on a new resolution is not in force, so there is nothing to repeal yet.
    EXPECT_FALSE(manager->CanStartRepeal(manager->GetOpenVote(nations[1])));
    EXPECT_EQ(1u, manager->GetSponsored(nations[1], nullptr).size());
    // A null nation is a legal question here and simply has no cooldown and no open vote.
    EXPECT_EQ(0, manager->GetCooldown(nullptr));
    EXPECT_FALSE(manager->HasOpenVote(nullptr));
}

// A restart of the term on the last day of a re-elected sponsor's vote (no days left) still gives the
// restarted vote the sponsor's own yes.
TEST_F(ResolutionManagerTest, ARestartOnAVotesLastDayKeepsTheSponsorsOwnYes)
{
    std::vector<Nation*> nations = AddNations(5);
    nations[0]->SetIsPlayer(true);
    manager->OnDay();
    Resolution* own = NewResolution(nations[0], "own");
    manager->Propose(own, false);
    // Stands for the moment after the last counted day, when the vote is still open but has no
    // days left. The restart must give it its ten days before it enters the sponsor's yes, or the
    // vote would run on without one.
    own->VoteDaysLeft = 0; // concludes on the next cycle
    ResolutionManager::RestartTerm();
    EXPECT_EQ(own, manager->GetOpenVote(nations[0]));
    EXPECT_EQ(10, own->VoteDaysLeft);
    EXPECT_TRUE(own->HasVotedYes(nations[0]));
    // One yes of five seats is 20 percent. Without the sponsor's vote this would be 0.
    EXPECT_FLOAT_EQ(20.0f, manager->GetSupportPercent(own));
}

// Removed nations are never elected, not even through the player guarantee.
TEST_F(ResolutionManagerTest, TheGuaranteeDoesNotSeatARemovedPlayer)
{
    std::vector<Nation*> nations = AddNations(6);
    nations[5]->SetIsPlayer(true);
    // Out of play and ranked sixth. The guarantee alone would put this nation in the place of
    // nations[4]; the check for usable nations has to come first.
    nations[5]->MarkRemoved();
    ResolutionManager::RestartTermWithPlayer();
    EXPECT_EQ(std::vector<Nation*>({nations[0], nations[1], nations[2], nations[3], nations[4]}),
              std::vector<Nation*>(manager->Members.begin(), manager->Members.end()));
}

// Fewer usable nations than seats give a smaller council whose shares follow its size; the guarantee
// then replaces the last member only when the player is missing.
TEST_F(ResolutionManagerTest, FewerUsableNationsThanSeatsGiveASmallerCouncil)
{
    // Two of the three are usable, with five seats to fill. The council is then two strong and a
    // yes is worth 50 percent, not 20.
    std::vector<Nation*> nations = AddNations(3);
    nations[1]->MarkRemoved();
    nations[2]->SetIsPlayer(true);
    manager->OnDay();
    ASSERT_EQ(std::vector<Nation*>({nations[0], nations[2]}),
              std::vector<Nation*>(manager->Members.begin(), manager->Members.end()));
    // The player already sits, so the guarantee replaces nobody. Membership is the same before and
    // after, and therefore no notice is given.
    ResolutionManager::RestartTermWithPlayer();
    EXPECT_EQ(2u, manager->Members.size());
    EXPECT_EQ(0, manager->MembershipNotices);
    Resolution* resolution = NewResolution(nations[0]);
    manager->Propose(resolution, false);
    EXPECT_FLOAT_EQ(50.0f, manager->GetSupportPercent(resolution));
    // Half the council meets a required 50 exactly, and that counts as passed: the comparison
    // includes the threshold.
    EXPECT_TRUE(resolution->HasPassed());
}

// A member may take back only its own vote: another member's withdrawal leaves the vote open, its
// repeal flag set and every cooldown as it was; the sponsor's own withdrawal ends it.
TEST_F(ResolutionManagerTest, OnlyTheVotesSponsorWithdrawsIt)
{
    std::vector<Nation*> nations = AddNations(5);
    manager->OnDay();
    Resolution* repealed = NewResolution(nations[3], "repealed");
    manager->InForce.push_back(repealed);
    repealed->RepealSponsor = nations[1];
    manager->Propose(repealed, true);
    Resolution* proposal = NewResolution(nations[2], "proposal");
    manager->Propose(proposal, false);
    ASSERT_TRUE(manager->HasOpenVote(nations[1]));
    ASSERT_TRUE(manager->HasOpenVote(nations[2]));

    struct Case
    {
        Nation* by;
        Resolution* vote;
    };
    // The repealed resolution's own proposer is not the repeal vote's party; a member of no vote is none.
    for (const Case& c : {Case{nations[3], repealed}, Case{nations[0], repealed}, Case{nations[1], proposal},
                          Case{nations[0], proposal}})
    {
        manager->Withdraw(c.by, c.vote);
        EXPECT_EQ(2u, manager->OpenVotes.size()) << c.vote->Key;
        // The nation that tried gets no cooldown either. An attempt on a vote that is not its own
        // has no side effect on it.
        EXPECT_EQ(0, manager->GetCooldown(c.by));
    }
    EXPECT_TRUE(repealed->IsRepealVote);

    // nations[2] does sponsor an open vote, just not this one. A check that merely asked whether
    // the nation has some open vote would let this through and end the wrong vote.
    manager->Withdraw(nations[2], repealed); // its own vote is another one
    EXPECT_TRUE(manager->HasOpenVote(nations[1]));
    manager->Withdraw(nations[1], repealed);
    EXPECT_FALSE(manager->HasOpenVote(nations[1]));
    EXPECT_FALSE(repealed->IsRepealVote);
    EXPECT_EQ(10, manager->GetCooldown(nations[1]));
    manager->Withdraw(nations[2], proposal);
    EXPECT_TRUE(manager->OpenVotes.empty());
}

// The change event comes with every change of the lists the screens show (the election, a vote opened,
// ended or withdrawn, a resolution leaving force) and not on a day that changes none of them; a removed
// listener hears nothing more.
TEST_F(ResolutionManagerTest, TheChangeEventFollowsTheMembersVotesAndResolutionsInForce)
{
    std::vector<Nation*> nations = AddNations(5);
    static int changes = 0;
    changes = 0;
    // Captures nothing, so it turns into a plain function pointer. The same function has to be
    // given to AddChangedListener and RemoveChangedListener for the removal to find it.
    const auto count = [](scriptrt::ManagedObject*) { ++changes; };
    manager->AddChangedListener(nullptr, count);
    manager->OnDay();
    EXPECT_EQ(1, changes) << "the first election";

    Resolution* resolution = NewResolution(nations[0], "timed");
    MakeFriendly(resolution);
    resolution->HasDuration = true;
    resolution->DaysLeft = 2;
    // Makes the affected nations the candidates themselves, with no filtered list of their own.
    // nations[4] stays in play, so the resolution ends by its days and not because its nations are
    // gone.
    resolution->AffectedIsCandidates = true;
    resolution->Candidates.push_back(nations[4]);
    manager->Propose(resolution, false);
    EXPECT_EQ(2, changes) << "a vote opened";
    manager->Propose(NewResolution(nations[0], "second"), false);
    EXPECT_EQ(2, changes) << "refused: the sponsor's vote is open";

    int days = 0;
    // The limit on the days keeps the test from hanging if the vote should not end. The counter
    // runs on into the next loop, whose limit of 40 covers both.
    while (manager->HasOpenVote(nations[0]) && days < 20)
    {
        manager->OnDay();
        ++days;
    }
    ASSERT_EQ(1u, manager->InForce.size());
    // The end of the vote and the entry into force fall into one cycle and are told as one change,
    // not two. The quiet days of the voting before it add nothing.
    EXPECT_EQ(3, changes) << "the vote ended, the resolution in force";
    while (!manager->InForce.empty() && days < 40)
    {
        manager->OnDay();
        ++days;
    }
    // Counting down the days of a resolution is not a change for the listeners; its removal from
    // the list is.
    EXPECT_EQ(4, changes) << "its days ran out";

    Resolution* other = NewResolution(nations[1], "other");
    manager->Propose(other, false);
    EXPECT_EQ(5, changes);
    manager->Withdraw(nations[2], other);
    EXPECT_EQ(5, changes) << "not its vote";
    manager->Withdraw(nations[1], other);
    EXPECT_EQ(6, changes);

    manager->RemoveChangedListener(nullptr, count);
    manager->Propose(NewResolution(nations[2], "unheard"), false);
    EXPECT_EQ(6, changes);
}

// A member leaving play while its own vote is open withdraws it (repeal flag cleared) and its yes votes
// on the other open votes are dropped; its cooldown goes with it, as a saved game could not keep it.
TEST_F(ResolutionManagerTest, AMemberLeavingWithItsVoteOpenWithdrawsItAndLosesItsYesVotes)
{
    std::vector<Nation*> nations = AddNations(5);
    manager->OnDay();
    Resolution* repealed = NewResolution(nations[3], "repealed");
    manager->InForce.push_back(repealed);
    repealed->RepealSponsor = nations[1];
    manager->Propose(repealed, true);
    Resolution* other = NewResolution(nations[2], "other");
    manager->Propose(other, false);
    // Gives the leaving member a yes on somebody else's vote, beside the repeal vote it sponsors.
    // The two are cleaned up separately, so both are needed here.
    other->AddYesVote(nations[1]);
    ASSERT_TRUE(manager->HasOpenVote(nations[1]));

    manager->RemoveMember(nations[1]);
    EXPECT_FALSE(manager->IsMember(nations[1]));
    EXPECT_FALSE(manager->HasOpenVote(nations[1]));
    EXPECT_FALSE(repealed->IsRepealVote);
    EXPECT_EQ(1u, manager->InForce.size());
    // A sponsor's withdrawal normally starts a ten-day cooldown, but here the member's entry
    // disappears with its seat. That is why the list holds four entries afterwards and the lookup
    // gives 0.
    EXPECT_EQ(0, manager->GetCooldown(nations[1]));
    EXPECT_EQ(4u, manager->Cooldowns.size());
    EXPECT_FALSE(other->HasVotedYes(nations[1]));
    // Two of five had said yes. With nations[1] gone from both the votes and the seats it is one
    // of four, or 25 percent.
    EXPECT_FLOAT_EQ(25.0f, manager->GetSupportPercent(other));
    // One more cycle than the eleven a ten-day vote takes, so the other vote has surely concluded.
    // With 25 of the required 50 percent it fails, and the resolution whose repeal was withdrawn
    // is still the only one in force.
    for (int day = 0; day < 12; ++day)
        manager->OnDay();
    EXPECT_FALSE(manager->HasOpenVote(nations[2]));
    EXPECT_EQ(1u, manager->InForce.size()); // the other failed with a quarter of the seats
}
} // namespace resolutionmanagertests

namespace resolutionmanagertests
{
// A concluded vote can start two scenario events for its sponsor, one for the supporters and one
// for the opponents, each named by a key. This test gives the manager a known key and an unknown
// one and checks that exactly one event runs.
TEST_F(ResolutionManagerTest, AConcludedVoteStartsTheSupportersAndOpponentsEventsForItsSponsor)
{
    std::vector<Nation*> nations = AddNations(5);
    manager->OnDay();
    auto* driver = static_cast<Game::ScenarioEventDriver*>(
        MakeBehaviour(Game::ScenarioEventDriver::StaticClass(), "Driver").GetInstance());
    auto* events = static_cast<Game::ScenarioEventManager*>(
        MakeBehaviour(Game::ScenarioEventManager::StaticClass(), "Events").GetInstance());
    // The event manager works through its driver, so the link has to be there before Initialize is
    // called.
    events->scenarioDriver = driver;
    // Both chances at 0 keep events from the random pools out of the way; whatever runs afterwards
    // was started by the vote.
    events->poolChance = 0;
    events->poolCChance = 0;
    Game::ScenarioEventDefinition* supporters = Game::ScenarioEventDefinition::New();
    supporters->eventKey = scriptrt::StringNew("vote.supporters");
    supporters->AddStage(Game::EventStage::New());
    events->ownEvents->Add(supporters);
    // Called after the definition has been added, so that the manager knows the key when the vote
    // asks for it.
    events->Initialize();
    manager->SupportersEventName = scriptrt::StringNew("vote.supporters");
    manager->OpponentsEventName = scriptrt::StringNew("vote.unknown"); // no definition: nothing
    Resolution* resolution = NewResolution(nations[0]);
    resolution->VoteDaysLeft = 1;
    resolution->AddYesVote(nations[0]);
    resolution->AddYesVote(nations[2]);
    resolution->AddYesVote(nations[3]);
    // Concludes the vote directly, without Propose and the days in between. Three of five say yes,
    // 60 percent against the required 50.
    manager->ConcludeVote(resolution);
    ASSERT_EQ(1u, events->GetRunningEvents().size());
    Game::RunningEvent* running = events->GetRunningEvents()[0];
    EXPECT_EQ(nations[0], running->nation);
    // The targets are the supporters without the sponsor: nations[0] voted yes too but is the
    // nation the event happens to. The other two keep the order of their votes.
    ASSERT_EQ(2, running->targets->Count());
    EXPECT_EQ(nations[2], (*running->targets)[0]->nation);
    EXPECT_EQ(nations[3], (*running->targets)[1]->nation);
    // The running event must not write into the definition, which serves as the pattern for later
    // events of the same key.
    EXPECT_NE(supporters, running->definition) << "a copy runs";
}
} // namespace resolutionmanagertests

// Resolutions in force, computer-led proposals, repeals, announcements and the saved record.
namespace resolutionmanagertests
{
using Game::GameList;
using Game::ResolutionEffect;

// An effect that records what it was applied to and reverted from.
class CountingEffect final : public Game::ResolutionEffect
{
    SCRIPTRT_MANAGED_CLASS(CountingEffect)
public:
    static CountingEffect* New(int32_t kind = 1)
    {
        auto* effect = static_cast<CountingEffect*>(scriptrt::ObjectNew(StaticClass()));
        effect->EffectKind = kind;
        return effect;
    }
    void ApplyTo(GameList<Nation*>& nations) override { applied.insert(applied.end(), nations.begin(), nations.end()); }
    void RevertFrom(GameList<Nation*>& nations) override
    {
        reverted.insert(reverted.end(), nations.begin(), nations.end());
    }
    GameList<Nation*> applied;
    GameList<Nation*> reverted;
};

// Passes the nations whose stage index is in its set.
class StageSetFilter final : public Game::ResolutionTargetFilter
{
    // Pairs with the SCRIPTRT_CLASS line below, which gives the class its name and its base.
    // ObjectNew makes the object from StaticClass, so the settings are written into fields after
    // that instead of through a constructor.
    SCRIPTRT_MANAGED_CLASS(StageSetFilter)
public:
    static StageSetFilter* New(int32_t stage)
    {
        auto* filter = static_cast<StageSetFilter*>(scriptrt::ObjectNew(StaticClass()));
        filter->Threshold = stage;
        return filter;
    }
    // Compares the nation's tier index for equality with the inherited Threshold, so one filter
    // stands for one index. The nation takes part again or drops out as soon as its index changes
    // and it is rechecked.
    bool Passes(const Nation* nation) const override { return nation->GetTierIndex() == Threshold; }
};

// Copies a game list into a standard vector, so that it can be compared with an expected list
// written in place. The order is kept, and with it the comparison also checks order.
std::vector<Nation*> AsVector(const GameList<Nation*>& list)
{
    return std::vector<Nation*>(list.begin(), list.end());
}

// Adds a way to have a resolution in force without a vote. Nobody is elected, charged or put on a
// cooldown by it, so the tests on effects and expiry work without a council where they do not need
// one.
class CouncilInForceTest : public ResolutionManagerTest
{
protected:
    // A passed resolution of `definition` proposed by `proposer`, naming `candidates`, enacted and in force.
    Resolution* Enacted(ResolutionDefinition* definition, Nation* proposer, const std::vector<Nation*>& candidates)
    {
        Resolution* resolution = definition->CreateResolution();
        resolution->Proposer = proposer;
        for (Nation* nation : candidates)
            resolution->Candidates.push_back(nation);
        // The proposer and the candidates have to be in place first, because Enact works out the
        // affected nations from them and applies the effects at once. Entry into InForce comes
        // last, as it does not enact anything by itself.
        resolution->Enact();
        manager->InForce.push_back(resolution);
        return resolution;
    }
};

// Without filters the affected list and the candidate list are one and the same. A nation reverted
// from such a resolution therefore disappears from both, while the other two stay affected.
TEST_F(CouncilInForceTest, WithoutFiltersTheCandidatesAreAffectedAndARevertLeavesBoth)
{
    std::vector<Nation*> nations = AddNations(4);
    ResolutionDefinition* definition = ResolutionDefinition::New("open");
    CountingEffect* effect = CountingEffect::New();
    definition->Effects->Add(effect);
    Resolution* resolution = Enacted(definition, nations[0], {nations[1], nations[2], nations[3]});
    EXPECT_EQ(AsVector(resolution->Candidates), AsVector(resolution->Affected()));
    EXPECT_EQ(std::vector<Nation*>({nations[1], nations[2], nations[3]}), AsVector(effect->applied));
    EXPECT_TRUE(effect->Applied);
    EXPECT_EQ(nations[0], effect->Owner);

    GameList<Nation*> single{nations[2]};
    resolution->Revert(single, true, false);
    // The effect is reverted from the one nation that was passed in and not from all that it was
    // applied to.
    EXPECT_EQ(std::vector<Nation*>({nations[2]}), AsVector(effect->reverted));
    EXPECT_EQ(std::vector<Nation*>({nations[1], nations[3]}), AsVector(resolution->Candidates));
    EXPECT_FALSE(resolution->Affects(nations[2]));
    EXPECT_TRUE(effect->Applied); // not cleared without clear-applied
    EXPECT_FALSE(resolution->HasDuration);
}

// Both filters select nations 0, 1 and 2 by tier 1. Their results are joined, and each nation
// enters the affected list once, in the order of the candidates.
TEST_F(CouncilInForceTest, TwoFiltersTargetingOneNationAffectItOnceAndAnExcludedProposerNever)
{
    std::vector<Nation*> nations = AddNations(4);
    nations[1]->SetTierIndex(1);
    nations[2]->SetTierIndex(1);
    nations[0]->SetTierIndex(1);
    ResolutionDefinition* definition = ResolutionDefinition::New("group");
    // nations[0] would pass both filters but is the proposer, which this setting takes out before
    // the filters run.
    definition->IncludesProposer = false;
    auto* byStage = Game::GroupTargetFilter::New();
    byStage->Threshold = 1;
    definition->TargetFilters->Add(byStage);
    definition->TargetFilters->Add(StageSetFilter::New(1));
    Resolution* resolution = Enacted(definition, nations[0], {nations[0], nations[1], nations[2], nations[3]});
    EXPECT_EQ(std::vector<Nation*>({nations[1], nations[2]}), AsVector(resolution->Affected()));
    // With filters the resolution keeps an affected list of its own, apart from the candidates.
    EXPECT_FALSE(resolution->AffectedIsCandidates);
    // The proposer left the candidates and a recheck of it does nothing.
    resolution->Recheck(nations[0]);
    EXPECT_FALSE(resolution->Affects(nations[0]));
}

// The affected nations of a filtered resolution are not fixed when it is enacted. When a nation's
// tier changes, its recheck compares it with the filters again and applies or reverts the effects
// for that nation alone.
TEST_F(CouncilInForceTest, AStageChangeMakesANationJoinOrLeaveByItsRecheck)
{
    std::vector<Nation*> nations = AddNations(3);
    ResolutionDefinition* definition = ResolutionDefinition::New("stage");
    CountingEffect* effect = CountingEffect::New();
    definition->Effects->Add(effect);
    definition->TargetFilters->Add(StageSetFilter::New(2));
    nations[1]->SetTierIndex(2);
    Resolution* resolution = Enacted(definition, nations[0], {nations[0], nations[1], nations[2]});
    ASSERT_EQ(std::vector<Nation*>({nations[1]}), AsVector(resolution->Affected()));

    nations[2]->SetTierIndex(2); // joins: the nation's own recheck reaches the council
    EXPECT_TRUE(resolution->Affects(nations[2]));
    // nations[1] is listed once although the resolution's nations changed: joining applies the
    // effect to the newcomer and not again to those already affected.
    EXPECT_EQ(std::vector<Nation*>({nations[1], nations[2]}), AsVector(effect->applied));
    nations[1]->SetTierIndex(0); // leaves
    EXPECT_FALSE(resolution->Affects(nations[1]));
    EXPECT_EQ(std::vector<Nation*>({nations[1]}), AsVector(effect->reverted));
    EXPECT_FALSE(resolution->HasDuration); // still active

    // Chosen targets are never rechecked.
    ResolutionDefinition* chosen = ResolutionDefinition::New("chosen");
    // A kind with chosen targets names its nations one by one. The filter is added all the same,
    // to show that nations[2] stays affected after it no longer passes it.
    chosen->ChosenTargets = true;
    chosen->TargetFilters->Add(StageSetFilter::New(2));
    Resolution* named = Enacted(chosen, nations[0], {nations[2]});
    nations[2]->SetTierIndex(0);
    EXPECT_TRUE(named->Affects(nations[2]));
}

// A marking effect gives each affected nation a notice for as long as the resolution is in force.
// Three nations are affected and two notices made, because the proposer is not told about its own
// resolution.
TEST_F(CouncilInForceTest, MarkingResolutionsNotifyEveryMarkedNationButTheProposerUntilTheyExpire)
{
    std::vector<Nation*> nations = AddNations(3);
    ResolutionDefinition* definition = ResolutionDefinition::New("mark");
    definition->HasDuration = true;
    definition->Duration = 2;
    definition->Effects->Add(ResolutionManager::CreateEffect(ResolutionEffect::kMarkingKind));
    // Fills in what the definition derives from its effects, among it HasMarkingEffect. It has to
    // run after the effect has been added.
    definition->ResolveTexts();
    ASSERT_TRUE(definition->HasMarkingEffect);
    Resolution* resolution = Enacted(definition, nations[0], {nations[0], nations[1], nations[2]});
    ASSERT_EQ(2u, resolution->Notifications.size());
    EXPECT_EQ(nations[1], resolution->Notifications[0]->GetNation());
    EXPECT_EQ(24, resolution->Notifications[0]->GetTypeId());
    EXPECT_TRUE(manager->IsMarked(nations[1]));
    // The mark is tied to the proposer of the resolution: nations[0] marked nations[1], nations[2]
    // did not.
    EXPECT_TRUE(manager->IsMarkedBy(nations[1], nations[0]));
    EXPECT_FALSE(manager->IsMarkedBy(nations[1], nations[2]));
    EXPECT_EQ(1u, manager->GetInForceWithEffect(ResolutionEffect::kMarkingKind).size());
    // Kept aside because the resolution empties its list of notices when it ends. The notice
    // itself must by then be expired, or it would stay on the screen.
    Game::Notification* first = resolution->Notifications[0];

    // Duration 2: counted down on two cycles, removed on the third.
    manager->TickInForce();
    manager->TickInForce();
    EXPECT_EQ(1u, manager->InForce.size());
    EXPECT_EQ(0, resolution->DaysLeft);
    manager->TickInForce();
    EXPECT_TRUE(manager->InForce.empty());
    EXPECT_TRUE(first->IsExpired());
    EXPECT_TRUE(resolution->Notifications.empty());
    EXPECT_FALSE(manager->IsMarked(nations[1]));
}

// A marked nation's notice stays up while its nation is in play and its resolution runs, and is done
// as soon as either ends.
TEST_F(CouncilInForceTest, AMarkingNoticeIsDoneOnceItsNationLeavesOrItsResolutionRunsOut)
{
    const struct
    {
        const char* what;
        bool removeNation;
        bool runOut;
        bool withoutResolution;
        bool done;
    } cases[] = {
        {"both running", false, false, false, false},
        {"the nation removed", true, false, false, true},
        {"the resolution run out", false, true, false, true},
        {"no resolution", false, false, true, true},
    };
    // Each turn adds nations and a resolution of its own, so a nation removed or a duration used
    // up in one case does not touch the next.
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        std::vector<Nation*> nations = AddNations(3);
        ResolutionDefinition* definition = ResolutionDefinition::New("mark");
        definition->HasDuration = true;
        definition->Duration = 5;
        definition->Effects->Add(ResolutionManager::CreateEffect(ResolutionEffect::kMarkingKind));
        Resolution* resolution = Enacted(definition, nations[0], {nations[1], nations[2]});
        // Made by hand, beside the notices that Enact may have made, so that the case without a
        // resolution can be tried as well.
        auto* notice = Game::ResolutionNotification::New(nations[1], c.withoutResolution ? nullptr : resolution);
        EXPECT_EQ(0, notice->GetKind());
        EXPECT_EQ(0, notice->GetCategory());
        EXPECT_EQ(24, notice->GetTypeId());
        EXPECT_EQ(nations[1], notice->GetNation());
        if (c.removeNation)
            nations[1]->MarkRemoved();
        if (c.runOut)
            resolution->DaysLeft = 0;
        // The notice looks at its nation and its resolution when it is updated. Changing either
        // one does not mark it done before that.
        notice->Update();
        EXPECT_EQ(c.done, notice->IsDone());
    }
}

// A resolution ends when its days run out or when none of its affected nations is left in play.
// The second rule is about nations that were there and have gone, so a resolution that affected
// nobody from the start is not ended by it.
TEST_F(CouncilInForceTest, ExpiryFollowsWhoIsStillInPlay)
{
    std::vector<Nation*> nations = AddNations(3);
    ResolutionDefinition* lasting = ResolutionDefinition::New("lasting");
    lasting->HasDuration = true;
    lasting->Duration = 50;
    Resolution* gone = Enacted(lasting, nations[0], {nations[1], nations[2]});
    ResolutionDefinition* nobody = ResolutionDefinition::New("nobody");
    nobody->HasDuration = true;
    nobody->Duration = 0;
    // No candidates and a duration of 0. Both could be taken for a reason to end at once, yet it
    // is still in force after all the ticks below.
    Resolution* empty = Enacted(nobody, nations[0], {});
    nations[1]->MarkRemoved();
    manager->TickInForce();
    // One of the two nations has left, the other keeps the resolution alive, so this tick just
    // takes a day off the 50.
    EXPECT_EQ(49, gone->DaysLeft);
    nations[2]->MarkRemoved();
    manager->TickInForce(); // every affected nation left: expired whatever the duration
    EXPECT_EQ(std::vector<Resolution*>({empty}),
              std::vector<Resolution*>(manager->InForce.begin(), manager->InForce.end()));
    for (int day = 0; day < 5; ++day)
        manager->TickInForce(); // an empty affected list never expires
    EXPECT_EQ(1u, manager->InForce.size());
}

TEST_F(CouncilInForceTest, APassedVoteEnactsAndAPassedRepealRevertsItsEffects)
{
    std::vector<Nation*> nations = AddNations(3);
    manager->SeatCount = 3;
    // With a duration of 1 a vote concludes on the second cycle: the first counts 1 down to 0, the
    // second finds no days left. That is why the calls of OnDay come in pairs here.
    manager->VoteDuration = 1;
    manager->OnDay();
    ResolutionDefinition* definition = ResolutionDefinition::New("tax");
    CountingEffect* effect = CountingEffect::New();
    definition->Effects->Add(effect);
    // Set on the definition's scoring, which the resolutions made from it use. One weight carries
    // the proposal, the other the repeal.
    VoteScoring::SetWeight(definition->GetScoring()->proposalAttitude, 0, 10.0f);
    VoteScoring::SetWeight(definition->GetScoring()->repealAttitude, 0, 10.0f);
    Resolution* resolution = definition->CreateResolution();
    resolution->Proposer = nations[0];
    resolution->Candidates.push_back(nations[1]);
    manager->Propose(resolution, false);
    manager->OnDay();
    manager->OnDay();
    ASSERT_EQ(1u, manager->InForce.size());
    EXPECT_EQ(std::vector<Nation*>({nations[1]}), AsVector(effect->applied));

    for (int day = 0; day < manager->ProposalCooldownDays; ++day)
        manager->OnDay();
    // ProposeRepeal takes the sponsor as an argument, enters it in the resolution and opens the
    // vote. Its result tells whether the vote was opened.
    ASSERT_TRUE(manager->ProposeRepeal(resolution, nations[1]));
    manager->OnDay();
    manager->OnDay();
    EXPECT_TRUE(manager->InForce.empty());
    // The passed repeal reverts the effect from the nation it was applied to, once, and clears the
    // mark that it is applied.
    EXPECT_EQ(std::vector<Nation*>({nations[1]}), AsVector(effect->reverted));
    EXPECT_FALSE(effect->Applied);
}

// With a limit the strength filter puts the strongest nations first and then cuts: 30, 30 and 20
// give nations 1, 3 and 2. Equal strengths keep their original order, and a limit of 0 or less
// leaves nobody.
TEST_F(CouncilInForceTest, LimitedFiltersCutTheirResult)
{
    std::vector<Nation*> nations = AddNations(4);
    const int32_t strengths[] = {5, 30, 20, 30};
    for (int i = 0; i < 4; ++i)
        Game::IntValueModule::Of(nations[static_cast<size_t>(i)]->GetKind4Module())->SetValue(strengths[i]);
    auto* strength = Game::StrengthTargetFilter::New();
    strength->Threshold = 10;
    GameList<Nation*> all(nations.begin(), nations.end());
    struct Case
    {
        int32_t limit;
        std::vector<Nation*> expected;
    };
    const Case cases[] = {
        {5, {nations[1], nations[3], nations[2]}},
        {3, {nations[1], nations[3], nations[2]}},
        {2, {nations[1], nations[3]}},
        {0, {}},
        {-1, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, AsVector(strength->FilterLimited(all, c.limit))) << c.limit;
    // Without a limit the same three nations come back in the order they were given. The nation
    // with strength 5 is below the threshold of 10 and is missing either way.
    EXPECT_EQ(std::vector<Nation*>({nations[1], nations[2], nations[3]}), AsVector(strength->Filter(all)));
    EXPECT_TRUE(strength->Filter(GameList<Nation*>()).empty());

    // The limit applies through GetTargets unless the filter ignores it.
    ResolutionDefinition* definition = ResolutionDefinition::New("strong");
    definition->LimitTargets = true;
    definition->MaxTargets = 1;
    definition->TargetFilters->Add(strength);
    Resolution* resolution = Enacted(definition, nations[0], nations);
    EXPECT_EQ(std::vector<Nation*>({nations[1]}), AsVector(resolution->Affected()));
    // The filter is the same object that the resolution uses, so the change reaches it, but the
    // affected list was worked out by Enact and does not follow by itself. ComputeAffected runs
    // the filters again.
    strength->IgnoresLimit = true;
    resolution->ComputeAffected();
    EXPECT_EQ(3u, resolution->Affected().size());

    // Kinds: 0 to 2 filters, 0 and 2 effects here; others none.
    EXPECT_EQ(0, ResolutionManager::CreateTargetFilter(0)->FilterKind);
    EXPECT_EQ(2, ResolutionManager::CreateTargetFilter(2)->FilterKind);
    EXPECT_EQ(nullptr, ResolutionManager::CreateTargetFilter(3));
    EXPECT_EQ(nullptr, ResolutionManager::CreateEffect(8));
    // The effect of kind 0 does nothing to the nations and empties the list it is handed. The
    // second call gets an already empty list, which has to be harmless.
    GameList<Nation*> twice(nations.begin(), nations.end());
    Game::ResolutionEffect* empty = ResolutionManager::CreateEffect(0);
    empty->RevertFrom(twice);
    empty->RevertFrom(twice);
    EXPECT_TRUE(twice.empty());
}
// Gives the class the name and the base under which StaticClass and ObjectNew know it. The
// registered name differs from the C++ one.
SCRIPTRT_CLASS(CountingEffect, "GameTests.dll", "GameTests", "CouncilCountingEffect", Game::ResolutionEffect) {}
SCRIPTRT_CLASS(StageSetFilter, "GameTests.dll", "GameTests", "CouncilStageSetFilter", Game::ResolutionTargetFilter) {}
} // namespace resolutionmanagertests

namespace resolutionmanagertests
{
// What the screens' hooks were called with.
struct ScreenCalls
{
    std::vector<std::string> messages;
    std::vector<int32_t> styles;
    std::vector<int32_t> icons;
    int councilPanels = 0;
    std::vector<Resolution*> lobbyPanels;
};
// Global, because the hooks installed below capture nothing and have no other place to write to.
ScreenCalls s_ScreenCalls;

class CouncilScreensTest : public ResolutionManagerTest
{
protected:
    // The record is emptied first, since it outlives the single test and would still hold the
    // calls of the one before.
    void SetUp() override
    {
        ResolutionManagerTest::SetUp();
        s_ScreenCalls = ScreenCalls();
        // The first argument of the hook is not recorded; the tests look at the message, the style
        // and the icon.
        ResolutionManager::Screens.showMessage =
            [](scriptrt::String*, scriptrt::String* message, int32_t style, int32_t icon)
        {
            s_ScreenCalls.messages.push_back(scriptrt::StringToUTF8(message));
            s_ScreenCalls.styles.push_back(style);
            s_ScreenCalls.icons.push_back(icon);
        };
        ResolutionManager::Screens.openCouncilPanel = [] { ++s_ScreenCalls.councilPanels; };
        ResolutionManager::Screens.openLobbyPanel = [](Resolution* r) { s_ScreenCalls.lobbyPanels.push_back(r); };
    }
    // Screens is a static member of the council, so hooks left in place would go on recording
    // during tests of other fixtures. A default-made CouncilScreens takes them out before the base
    // fixture is torn down.
    void TearDown() override
    {
        ResolutionManager::Screens = Game::CouncilScreens();
        ResolutionManagerTest::TearDown();
    }
};

TEST_F(CouncilScreensTest, ANewVoteOfAnotherNationIsAnnouncedAsAPopupNotificationThatOpensTheCouncil)
{
    std::vector<Nation*> nations = AddNations(5);
    nations[4]->SetIsPlayer(true);
    manager->OnDay();
    // Used as the text itself with two places to fill: the proposer's name first, the resolution's
    // name second.
    manager->ProposedTextKey = scriptrt::StringNew("{0} proposes {1}");
    Game::NationDefinition* definition = Game::NationDefinition::New();
    definition->displayName = scriptrt::StringNew("First Realm");
    nations[0]->SetDefinition(definition);
    Resolution* resolution = NewResolution(nations[0], "trade");
    resolution->Name = scriptrt::StringNew("Trade");
    manager->Propose(resolution, false);
    ASSERT_EQ(1, manager->PopupNotices);
    Game::Notification* notice = manager->LastPopupNotice;
    // The notice is kept by the manager as the last one it gave out. The player is nations[4], so
    // a proposal by nations[0] is news to it.
    ASSERT_NE(nullptr, notice);
    EXPECT_EQ(0, notice->GetKind());
    EXPECT_EQ(5, notice->GetCategory());
    EXPECT_EQ(29, notice->GetTypeId());
    EXPECT_TRUE(notice->IsTimed());
    ASSERT_NE(nullptr, notice->GetPopup());
    EXPECT_EQ(16, notice->GetPopup()->style);
    // The proposer as the player reads it, without the index the logs add.
    EXPECT_EQ("First Realm proposes Trade", scriptrt::StringToUTF8(notice->GetPopup()->text));
    // Its popup's button, which the opened notice puts before the player, opens the council.
    notice->GetPopup()->RunConfirm();
    EXPECT_EQ(1, s_ScreenCalls.councilPanels);
    EXPECT_TRUE(notice->IsExpired()) << "answered, the notice is done";

    // The player's own vote is not announced to it; a refused proposal announces nothing.
    Resolution* own = NewResolution(nations[4], "own");
    manager->Propose(own, false);
    EXPECT_TRUE(manager->HasOpenVote(nations[4]));
    // nations[0] still has its first vote open, which is why this proposal is refused. The count
    // of notices stays at 1 for both the player's own vote and this one.
    Resolution* refused = NewResolution(nations[0], "again");
    manager->Propose(refused, false);
    EXPECT_EQ(1, manager->PopupNotices);

    // Without a council panel the notification opens nothing.
    ResolutionManager::Screens.openCouncilPanel = nullptr;
    // The hook may be missing. Activate reports that nothing was opened instead of calling it.
    EXPECT_FALSE(notice->Activate());
}

// The result of a vote on the player's own resolution is shown at once through showMessage.
// Results that concern others go into the list of notices as a popup to be opened later, and no
// case does both.
TEST_F(CouncilScreensTest, ResultsReachThePlayerAtOnceOnlyForItsOwnResolutions)
{
    std::vector<Nation*> nations = AddNations(3);
    nations[2]->SetIsPlayer(true);
    manager->SeatCount = 3;
    manager->OnDay();
    manager->PassedTextKey = scriptrt::StringNew("passed {0}");
    manager->FailedTextKey = scriptrt::StringNew("failed {0}");
    manager->RepealedTextKey = scriptrt::StringNew("repealed {0}");
    struct Case
    {
        bool playerProposes;
        bool friendly;
        const char* message; // empty: no popup shown at once
        int32_t style;
    };
    const Case cases[] = {
        {true, true, "passed K", 43},
        {true, false, "failed K", 45},
        {false, true, "", 43},
        {false, false, "", 45},
    };
    for (const Case& c : cases)
    {
        s_ScreenCalls = ScreenCalls();
        // Taken fresh for each case, since the counter keeps growing over the loop.
        const int32_t before = manager->PopupNotices;
        Resolution* resolution = NewResolution(c.playerProposes ? nations[2] : nations[0], "K");
        resolution->Name = scriptrt::StringNew("K");
        if (c.friendly)
            MakeFriendly(resolution);
        // Sets up an open vote by hand, so that Propose does not add a notice of its own.
        // UpdateVotes brings in the members with a friendly score: all three seats when the player
        // proposes, two of three, or 66.7 percent, when nations[0] does. Unfriendly cases stay at
        // 33.3 percent and fail.
        resolution->VoteDaysLeft = 1;
        resolution->YesVotes.push_back(resolution->Proposer);
        manager->UpdateVotes(resolution);
        manager->ConcludeVote(resolution);
        if (*c.message != '\0')
        {
            ASSERT_EQ(1u, s_ScreenCalls.messages.size()) << c.message;
            EXPECT_EQ(c.message, s_ScreenCalls.messages[0]);
            EXPECT_EQ(c.style, s_ScreenCalls.styles[0]);
            EXPECT_EQ(static_cast<int32_t>(c.friendly ? Game::CouncilIcon::Passed : Game::CouncilIcon::Failed),
                      s_ScreenCalls.icons[0]);
            EXPECT_EQ(before, manager->PopupNotices);
        }
        else
        {
            EXPECT_TRUE(s_ScreenCalls.messages.empty());
            ASSERT_EQ(before + 1, manager->PopupNotices);
            EXPECT_EQ(c.style, manager->LastPopupNotice->GetPopup()->style);
        }
    }
    // A repeal of the player's resolution by another member still reaches the player at once.
    s_ScreenCalls = ScreenCalls();
    // The first case passed and was the player's, so it stands at the front of the list. The
    // message goes by who proposed the resolution and not by who calls its repeal, which is
    // nations[0] here.
    Resolution* inForce = manager->InForce.front();
    ASSERT_EQ(nations[2], inForce->Proposer);
    VoteScoring::SetWeight(inForce->GetScoring()->repealAttitude, 0, 10.0f);
    inForce->IsRepealVote = true;
    inForce->RepealSponsor = nations[0];
    inForce->VoteDaysLeft = 1;
    manager->UpdateVotes(inForce);
    // Both computer-led members support the repeal, which is at least two of three seats and
    // passes.
    manager->ConcludeVote(inForce);
    ASSERT_EQ(1u, s_ScreenCalls.messages.size());
    EXPECT_EQ("repealed K", s_ScreenCalls.messages[0]);
}

// Two different hooks are at work: joining the council shows a message, a successful lobbying
// opens the lobby panel with the resolution it was about.
TEST_F(CouncilScreensTest, LobbyingShowsItsResultAndTheMembershipPopupGoesToThePopupWindow)
{
    std::vector<Nation*> nations = AddNations(6);
    nations[5]->SetIsPlayer(true);
    manager->OnDay();
    ResolutionManager::RestartTermWithPlayer();
    ASSERT_EQ(1u, s_ScreenCalls.messages.size()); // joined
    Resolution* resolution = NewResolution(nations[5]);
    manager->Propose(resolution, false);
    // After the proposal the player has 800 in its treasury and 95 primary. Four undecided members
    // cost 400 and 80, so the first attempt can be paid; the second is stopped by the cooldown
    // before anything opens.
    ASSERT_TRUE(resolution->Lobby());
    EXPECT_EQ(std::vector<Resolution*>({resolution}), s_ScreenCalls.lobbyPanels);
    EXPECT_FALSE(resolution->Lobby()); // cooldown: no second panel
    EXPECT_EQ(1u, s_ScreenCalls.lobbyPanels.size());
}

// Tries to start a second repeal in three ways, through ProposeRepeal, by writing the sponsor and
// calling Propose, and through a computer-led member. While a repeal vote is open, each has to
// leave the vote, its sponsor and the treasury as they are.
TEST_F(ResolutionManagerTest, ASecondRepealOfAResolutionUnderARepealVoteIsRefused)
{
    std::vector<Nation*> nations = AddNations(3);
    manager->SeatCount = 3;
    manager->OnDay();
    Resolution* resolution = NewResolution(nations[0], "tax");
    manager->InForce.push_back(resolution);
    ASSERT_TRUE(manager->ProposeRepeal(resolution, nations[1]));
    EXPECT_FALSE(manager->CanStartRepeal(resolution));

    // The screen's entry and a direct call are both refused: nothing paid, the vote keeps its sponsor.
    const int32_t treasury = Treasury(nations[2]);
    EXPECT_FALSE(manager->ProposeRepeal(resolution, nations[2]));
    EXPECT_EQ(nations[1], resolution->RepealSponsor);
    // Does by hand what ProposeRepeal does before it opens a vote, to reach Propose past the check
    // in front of it.
    resolution->RepealSponsor = nations[2];
    manager->Propose(resolution, true);
    resolution->RepealSponsor = nations[1];
    EXPECT_EQ(treasury, Treasury(nations[2]));
    EXPECT_FALSE(manager->HasOpenVote(nations[2]));
    ASSERT_EQ(1u, manager->OpenVotes.size());

    // A computer-led member that always calls repeals skips it while the vote is open.
    for (int32_t i = 0; i < 4; ++i)
        VoteScoring::SetWeight(resolution->Chances->repealChances, i, 1.0f);
    EXPECT_FALSE(manager->TryProposeRepeal(nations[2]));

    // The open repeal fails; the resolution stays in force once.
    for (int day = 0; day <= manager->VoteDuration; ++day)
        manager->OnDay();
    EXPECT_FALSE(resolution->IsRepealVote);
    // The vote ran on the very object that is in force. Entering it again when the vote ends would
    // have doubled it.
    EXPECT_EQ(1, std::count(manager->InForce.begin(), manager->InForce.end(), resolution));
    // With the flag cleared a repeal may be called again.
    EXPECT_TRUE(manager->CanStartRepeal(resolution));
}

// For the proposals that computer-led members make by themselves. TickProposals counts down to an
// attempt and then asks the members in order; the chance tables of the kinds in Definitions decide
// whether one of them acts.
class CouncilProposalsTest : public ResolutionManagerTest
{
protected:
    // A kind every member of every category proposes (or repeals) whenever it is asked.
    ResolutionDefinition* CertainKind(const char* key, bool repeal)
    {
        ResolutionDefinition* definition = ResolutionDefinition::New(key);
        // One of the two tables is filled with certainty and the other left as it is, so a kind
        // made here is either proposed or repealed, not both.
        Game::CategoryWeights* chances =
            repeal ? definition->Chances->repealChances : definition->Chances->proposalChances;
        for (int32_t i = 0; i < chances->Count(); ++i)
            (*chances)[i]->weight = 1.0f;
        // Computer-led members choose among the manager's definitions, so a kind that is missing
        // from this list would not be considered.
        manager->Definitions->Add(definition);
        return definition;
    }
};

// An attempt lets one member act and then starts the countdown again. The order for each member is
// repeal first, new kind second, and both are ruled out while they would repeat something already
// running.
TEST_F(CouncilProposalsTest, ARepealIsTriedBeforeANewKindAndAKindInUseIsNeverProposed)
{
    std::vector<Nation*> nations = AddNations(5);
    manager->OnDay();
    // A flat curve at 1: whatever support is expected, the proposal goes ahead. It takes the
    // forecast out of the test.
    manager->ProposalSupportCurve = VantoEngine::AnimationCurve::Linear(0.0f, 1.0f, 1.0f, 1.0f);
    ResolutionDefinition* repealable = CertainKind("old", true);
    CertainKind("new", false);
    Resolution* inForce = repealable->CreateResolution();
    inForce->Proposer = nations[4];
    manager->InForce.push_back(inForce);

    // The first member calls the repeal, before trying the new kind.
    manager->ProposalCountdown = 0;
    manager->TickProposals();
    EXPECT_EQ(manager->ProposalInterval, manager->ProposalCountdown);
    ASSERT_EQ(1u, manager->OpenVotes.size());
    // The first member in order. It calls the repeal although the new kind would have been just as
    // certain.
    EXPECT_EQ(nations[0], manager->OpenVotes[0].sponsor);
    EXPECT_TRUE(inForce->IsRepealVote);

    // The next member may not repeal it again and proposes the new kind.
    manager->ProposalCountdown = 0;
    // nations[0] already has a vote open and may not open another. nations[1] finds the old kind
    // under repeal and turns to the new one.
    manager->TickProposals();
    ASSERT_EQ(2u, manager->OpenVotes.size());
    EXPECT_EQ(nations[1], manager->OpenVotes[1].sponsor);
    EXPECT_TRUE(scriptrt::StringEquals(manager->OpenVotes[1].resolution->Key, scriptrt::StringNew("new")));
    // A resolution that a computer-led member proposes for a kind without chosen targets carries
    // no candidates while it is put to the vote.
    EXPECT_TRUE(manager->OpenVotes[1].resolution->Candidates.empty());

    // Both kinds in use: nobody else proposes.
    manager->ProposalCountdown = 0;
    manager->TickProposals();
    EXPECT_EQ(2u, manager->OpenVotes.size());
}

// Before a computer-led member proposes a new kind it works out the share of seats likely to say
// yes and reads its chance of going ahead from a curve. The test finds that share by placing a
// steep curve on either side of it.
TEST_F(CouncilProposalsTest, TheSupportCurveDecidesWhetherANewKindGoesAhead)
{
    std::vector<Nation*> nations = AddNations(5);
    nations[4]->SetIsPlayer(true);
    manager->OnDay();
    ResolutionDefinition* definition = CertainKind("kind", false);
    // Two computer-led supporters of five seats (the player counts as a seat, never as a supporter): 0.4.
    for (Nation* supporter : {nations[0], nations[1], nations[4]})
        definition->GetScoring()->lobbyNations.push_back(supporter);
    // The two lists belong together by position, one bonus with its step for each nation entered
    // above. A bonus of 10 is enough to make a computer-led member a supporter.
    definition->GetScoring()->lobbyBonuses.assign(3, {10.0f, 10.0f});
    Resolution* probe = definition->CreateResolution();
    probe->Proposer = nations[0];
    // Rises from 0 at 0.39 to 1 at 0.4, so a share of 0.4 goes ahead with certainty. A share
    // counted lower, such as 0.2 for one supporter, would not.
    manager->ProposalSupportCurve = VantoEngine::AnimationCurve::Linear(0.39f, 0.0f, 0.4f, 1.0f);
    EXPECT_TRUE(manager->ExpectsToPass(probe));
    // The same rise moved up by a hundredth: 0.4 now gives a chance of 0. If the player were
    // counted as a supporter the share would be 0.6 and this would go ahead.
    manager->ProposalSupportCurve = VantoEngine::AnimationCurve::Linear(0.4f, 0.0f, 0.41f, 1.0f);
    gametestsupport::SeedEngineRandom(3);
    EXPECT_FALSE(manager->ExpectsToPass(probe));

    // An empty curve: nothing proposed (a draw of exactly 0 aside).
    manager->ProposalSupportCurve = VantoEngine::AnimationCurve::New();
    manager->ProposalCountdown = 0;
    manager->TickProposals();
    EXPECT_TRUE(manager->OpenVotes.empty());
}

TEST_F(CouncilProposalsTest, WithDefaultSettingsEveryAttemptFallsOnATermsLastDay)
{
    std::vector<Nation*> nations = AddNations(5);
    manager->ProposalSupportCurve = VantoEngine::AnimationCurve::Linear(0.0f, 1.0f, 1.0f, 1.0f);
    CertainKind("kind", false);
    // Elections fall on cycles 1, 102, 203 and 304, so this covers three whole terms and part of a
    // fourth. An attempt on a term's last day finds no room for a ten-day vote, and the certain
    // chance and the flat curve do not help.
    for (int day = 0; day < 350; ++day)
        manager->OnDay();
    EXPECT_TRUE(manager->OpenVotes.empty());
    EXPECT_TRUE(manager->InForce.empty());

    // Another interval lets them: the first attempt is the (interval + 1)-th cycle.
    manager->ProposalInterval = 30;
    manager->ProposalCountdown = 30;
    for (int day = 0; day < 30; ++day)
        manager->OnDay();
    EXPECT_TRUE(manager->OpenVotes.empty());
    // The cycle after the countdown has reached 0 makes the attempt. It is cycle 381, 77 after the
    // last election, so 23 days of the term are left and the vote fits in.
    manager->OnDay();
    EXPECT_EQ(1u, manager->OpenVotes.size());
}
} // namespace resolutionmanagertests

namespace resolutionmanagertests
{
// Saved records name nations by key, and the registry turns the keys back into nations on loading.
// The tests here therefore register their nations, and a test that edits a record can use the
// position in the vector as the key.
class CouncilSaveTest : public ResolutionManagerTest
{
protected:
    void SetUp() override
    {
        ResolutionManagerTest::SetUp();
        // Made before a nation is added and handed to each LoadSaveData call, so the saved council
        // and the loaded one refer to the same nation objects.
        registry = Game::WorldRegistry::New();
    }

    std::vector<Nation*> Registered(int count)
    {
        std::vector<Nation*> nations = AddNations(count);
        for (Nation* nation : nations)
            registry->AddNation(nation, nullptr);
        return nations;
    }

    // The manager's record written, read back whole and loaded into a second manager with the same kinds.
    ResolutionManager* RoundTrip(std::vector<uint8_t>* bytesOut = nullptr)
    {
        Game::BinaryWriter writer;
        manager->Save(writer);
        std::vector<uint8_t> bytes(writer.Bytes().begin(), writer.Bytes().end());
        if (bytesOut != nullptr)
            *bytesOut = bytes;
        Game::BinaryReader reader(bytes);
        Game::ResolutionManagerSaveData* data = Game::ResolutionManagerSaveData::FromReader(reader);
        // Only an EXPECT, since the helper returns a value and an ASSERT needs a function that
        // returns nothing. The check for null before the load keeps a failed read from crashing
        // the test.
        EXPECT_NE(nullptr, data);
        // Nothing may be left over: a reader that stops early would throw off whatever is saved
        // behind this record.
        EXPECT_EQ(0u, reader.Remaining());
        auto* loaded = static_cast<ResolutionManager*>(
            MakeBehaviour(ResolutionManager::StaticClass(), "LoadedCouncil").GetInstance());
        // Both councils get the same definition objects, and with them the same scoring and
        // effects. Anything that the load applied or added a second time would show in these
        // shared objects.
        for (int32_t i = 0; i < manager->Definitions->Count(); ++i)
            loaded->Definitions->Add((*manager->Definitions)[i]);
        if (data != nullptr)
            loaded->LoadSaveData(*data, registry);
        return loaded;
    }

    Game::WorldRegistry* registry = nullptr;
};

// Builds a council with a bit of everything: a timed resolution with two nations, an open vote, a
// cooldown and a lobby cooldown. Then it compares field by field, and at the end byte by byte.
TEST_F(CouncilSaveTest, ACouncilWithAResolutionInForceAndAnOpenVoteComesBackTheSame)
{
    std::vector<Nation*> nations = Registered(4);
    manager->SeatCount = 2;
    manager->OnDay();
    // The second cycle takes a day off the term, so the saved value differs from that of a newly
    // elected council.
    manager->OnDay();
    ResolutionDefinition* tax = ResolutionDefinition::New("tax");
    CountingEffect* effect = CountingEffect::New();
    tax->Effects->Add(effect);
    ResolutionDefinition* trade = ResolutionDefinition::New("trade");
    manager->Definitions->Add(tax);
    manager->Definitions->Add(trade);

    Resolution* inForce = tax->CreateResolution();
    inForce->Proposer = nations[1];
    inForce->Candidates.push_back(nations[2]);
    inForce->Candidates.push_back(nations[3]);
    inForce->HasDuration = true;
    inForce->DaysLeft = 17;
    inForce->Enact();
    manager->InForce.push_back(inForce);
    Resolution* vote = trade->CreateResolution();
    vote->Proposer = nations[0];
    manager->Propose(vote, false);
    ASSERT_TRUE(manager->HasOpenVote(nations[0]));
    vote->AddYesVote(nations[1]);
    manager->OnDay();
    // Started after the last cycle, like the lobby cooldown below, so the record holds the full,
    // uncounted values.
    manager->StartCooldown(nations[1]);
    manager->LobbyCooldown = 33;
    // The effect is shared between both councils. A load that enacted the resolution again would
    // make this list longer.
    const size_t appliedBefore = effect->applied.size();

    std::vector<uint8_t> bytes;
    ResolutionManager* loaded = RoundTrip(&bytes);
    EXPECT_EQ(std::vector<Nation*>(manager->Members.begin(), manager->Members.end()),
              std::vector<Nation*>(loaded->Members.begin(), loaded->Members.end()));
    EXPECT_EQ(manager->TermDaysLeft, loaded->TermDaysLeft);
    EXPECT_EQ(loaded->TermDaysLeft, loaded->TermEndDay); // no clock: today is day 0
    EXPECT_EQ(manager->ProposalCountdown, loaded->ProposalCountdown);
    EXPECT_EQ(33, loaded->LobbyCooldown);
    EXPECT_EQ(manager->ProposalCooldownDays, loaded->GetCooldown(nations[1]));
    ASSERT_EQ(1u, loaded->InForce.size());
    const Resolution* back = loaded->InForce[0];
    EXPECT_EQ(nations[1], back->Proposer);
    EXPECT_EQ(16, back->DaysLeft); // one day counted since it came into force
    EXPECT_EQ(std::vector<Nation*>({nations[2], nations[3]}), AsVector(back->Affected()));
    EXPECT_EQ(appliedBefore, effect->applied.size()); // not applied again
    EXPECT_TRUE(effect->Applied);
    ASSERT_TRUE(loaded->HasOpenVote(nations[0]));
    const Resolution* open = loaded->GetOpenVote(nations[0]);
    EXPECT_EQ(vote->VoteDaysLeft, open->VoteDaysLeft);
    EXPECT_EQ(AsVector(vote->YesVotes), AsVector(open->YesVotes));

    // Saving the loaded council gives the same bytes.
    Game::BinaryWriter again;
    loaded->Save(again);
    EXPECT_EQ(bytes, std::vector<uint8_t>(again.Bytes().begin(), again.Bytes().end()));
}

// A repeal vote belongs to a resolution that is already in force, and the record holds the two in
// separate lists. After the load they must be one object again.
TEST_F(CouncilSaveTest, AnOpenRepealVoteRunsOnItsResolutionInForceAgain)
{
    std::vector<Nation*> nations = Registered(3);
    manager->SeatCount = 3;
    manager->OnDay();
    ResolutionDefinition* tax = ResolutionDefinition::New("tax");
    manager->Definitions->Add(tax);
    Resolution* inForce = tax->CreateResolution();
    inForce->Proposer = nations[0];
    manager->InForce.push_back(inForce);
    ASSERT_TRUE(manager->ProposeRepeal(inForce, nations[2]));

    ResolutionManager* loaded = RoundTrip();
    ASSERT_EQ(1u, loaded->InForce.size());
    Resolution* back = loaded->InForce[0];
    // Compares pointers, not contents. With a copy in the open vote, a passed repeal would end the
    // copy and leave the real resolution in force.
    EXPECT_EQ(back, loaded->GetOpenVote(nations[2]));
    EXPECT_TRUE(back->IsRepealVote);
    EXPECT_EQ(nations[2], back->RepealSponsor);
    EXPECT_FALSE(loaded->CanStartRepeal(back));
    EXPECT_TRUE(back->HasVotedYes(nations[2]));
}

TEST_F(CouncilSaveTest, KeysAndKindsThatNoLongerResolveAreDroppedAndTheLastKindsBonusesWin)
{
    std::vector<Nation*> nations = Registered(3);
    manager->SeatCount = 3;
    manager->OnDay();
    ResolutionDefinition* tax = ResolutionDefinition::New("tax");
    ResolutionDefinition* gone = ResolutionDefinition::New("gone");
    manager->Definitions->Add(tax);
    // Two resolutions of the same kind, so two saved records write to the same scoring when they
    // are loaded. Their order decides what is left in it.
    for (int i = 0; i < 2; ++i)
    {
        Resolution* resolution = tax->CreateResolution();
        resolution->Proposer = nations[static_cast<size_t>(i)];
        manager->InForce.push_back(resolution);
    }
    // Its kind is not in the manager's definitions. It is written with the others, but a council
    // that does not offer the kind cannot make it again.
    Resolution* orphan = gone->CreateResolution();
    orphan->Proposer = nations[0];
    manager->InForce.push_back(orphan);
    tax->GetScoring()->AddLobbyBonus(nations[2]);

    // Bonuses are written per resolution from the shared scoring; change the second record's by hand.
    Game::BinaryWriter writer;
    manager->Save(writer);
    std::vector<uint8_t> bytes(writer.Bytes().begin(), writer.Bytes().end());
    Game::BinaryReader reader(bytes);
    Game::ResolutionManagerSaveData* data = Game::ResolutionManagerSaveData::FromReader(reader);
    ASSERT_NE(nullptr, data);
    ASSERT_EQ(3u, data->loadedInForce.size());
    // Each entry is a nation key and a bonus. The first record gives nation 2 a bonus, the second
    // gives nation 1 another and names a key 99 that belongs to nobody.
    data->loadedInForce[0]->lobbyBonuses = {{2, 10.0f}};
    data->loadedInForce[1]->lobbyBonuses = {{1, 30.0f}, {99, 5.0f}};
    data->loadedInForce[1]->affectedKeys = {0, 77};
    // A fourth member key beside the three real ones; it must not become an empty seat.
    data->memberKeys.push_back(55);

    auto* loaded =
        static_cast<ResolutionManager*>(MakeBehaviour(ResolutionManager::StaticClass(), "Loaded").GetInstance());
    loaded->Definitions->Add(tax);
    // The scoring is shared with the council that was saved and still holds the bonus added above.
    // Cleared, so that what is found after the load came from the record.
    tax->GetScoring()->lobbyNations.clear();
    tax->GetScoring()->lobbyBonuses.clear();
    // Has to exist before the load, since it collects the warnings written while it is alive.
    LogCapture log;
    loaded->LoadSaveData(*data, registry);
    // Each dropped reference is named with the record and what held it.
    for (const char* warning :
         {"record 5 (ResolutionManager): nation key 55 names no nation; dropped from the members",
          "record 5 (ResolutionManager): nation key 77 names no nation; dropped from the affected nations of "
          "resolution \"tax\"",
          "record 5 (ResolutionManager): nation key 99 names no nation; dropped from the lobby bonuses of resolution "
          "\"tax\""})
        EXPECT_EQ(1u, log.CountOf(warning)) << warning;
    EXPECT_EQ(3u, log.Count()) << "a proposer of none (-1) is no reference";
    EXPECT_EQ(3u, loaded->Members.size());
    ASSERT_EQ(2u, loaded->InForce.size()); // the kind "gone" is not offered
    EXPECT_EQ(std::vector<Nation*>({nations[0]}), AsVector(loaded->InForce[1]->Affected()));
    // The bonus from the first record is gone: loading a record replaces the bonuses of its kind
    // instead of adding to them, and the second record came last.
    EXPECT_EQ(0.0f, tax->GetScoring()->LobbyScore(nations[2]));
    EXPECT_EQ(30.0f, tax->GetScoring()->LobbyScore(nations[1]));
    ASSERT_NE(nullptr, tax->GetScoring()->FindLobbyBonus(nations[1]));
    // The record stores a bonus without its step, so a loaded bonus has a step of 0 even where the
    // saved one had grown.
    EXPECT_EQ(0.0f, tax->GetScoring()->FindLobbyBonus(nations[1])->step);
}

// A main nation's key is its index, a rebel's is 10000 plus its index, and -1 stands for no
// nation. The offset keeps a rebel and a main nation with the same index apart in a saved record.
TEST_F(CouncilSaveTest, NationKeysNameRebelsAboveTenThousand)
{
    std::vector<Nation*> nations = Registered(8);
    EXPECT_EQ(7, ResolutionManager::GetNationKey(nations[7]));
    EXPECT_EQ(-1, ResolutionManager::GetNationKey(nullptr));
    EXPECT_EQ(nations[7], ResolutionManager::FindNationByKey(7, registry));
    Nation* rebel = MakeNation("Rebel");
    rebel->SetIsRebel(true);
    for (const int32_t index : {0, 7})
    {
        rebel->SetIndex(index);
        EXPECT_EQ(10000 + index, ResolutionManager::GetNationKey(rebel));
    }
    // A rebel key never names the main nation of the same index.
    EXPECT_EQ(nullptr, ResolutionManager::FindNationByKey(10007, registry));
    // The key written for a null nation leads back to null, so an empty reference stays empty
    // through a save.
    EXPECT_EQ(nullptr, ResolutionManager::FindNationByKey(-1, registry));
}

TEST_F(CouncilSaveTest, ACutOrSwollenRecordIsRefusedWhole)
{
    std::vector<Nation*> nations = Registered(3);
    manager->SeatCount = 3;
    manager->OnDay();
    ResolutionDefinition* tax = ResolutionDefinition::New("tax");
    Resolution* vote = tax->CreateResolution();
    vote->Proposer = nations[0];
    manager->Propose(vote, false);
    Game::BinaryWriter writer;
    manager->Save(writer);
    const std::vector<uint8_t> bytes(writer.Bytes().begin(), writer.Bytes().end());
    // Tries each shorter length, including none at all. However far the reader gets, the outcome
    // must be null and a failed reader, never a council with half its fields.
    for (size_t cut = 0; cut < bytes.size(); ++cut)
    {
        Game::BinaryReader reader(std::span<const uint8_t>(bytes.data(), cut));
        EXPECT_EQ(nullptr, Game::ResolutionManagerSaveData::FromReader(reader)) << cut;
        EXPECT_TRUE(reader.Failed()) << cut;
    }
    // A member count far beyond the bytes fails at once instead of reserving for it.
    std::vector<uint8_t> swollen = bytes;
    // The member count starts at byte 8, lowest byte first, so these four bytes make 0x7fffffff,
    // or 2147483647 members. The record has far too few bytes behind it for that, which the reader
    // has to notice before it makes room for them.
    swollen[8] = 0xff;
    swollen[9] = 0xff;
    swollen[10] = 0xff;
    swollen[11] = 0x7f;
    Game::BinaryReader reader(swollen);
    EXPECT_EQ(nullptr, Game::ResolutionManagerSaveData::FromReader(reader));
}
} // namespace resolutionmanagertests

// Saved councils whose repeal votes, lost nations and start order make the load go astray, and effects
// that share the list they revert.
namespace resolutionmanagertests
{
// The effect of kind 0 empties the list it is given to revert. If the effects of a resolution
// shared one list, the one after it would find nothing to revert, so each has to get the nations
// anew.
TEST_F(CouncilInForceTest, AnEffectAfterTheEmptyEffectIsRevertedFromEveryNationItWasAppliedTo)
{
    std::vector<Nation*> nations = AddNations(4);
    struct Case
    {
        const char* what;
        bool filtered;
        bool byRecheck; // one nation leaves through its recheck instead of a repeal
    };
    const Case cases[] = {
        {"repeal, candidates affected", false, false},
        {"repeal, filtered", true, false},
        {"a nation leaving its filter", true, true},
    };
    for (const Case& c : cases)
    {
        // The last case moves a nation to another tier. Setting all of them back makes each case
        // start with nations that pass the filter for index 0.
        for (Nation* nation : nations)
            nation->SetTierIndex(0);
        ResolutionDefinition* definition = ResolutionDefinition::New(c.what);
        // The order matters here: the emptying effect has to come before the counting one for the
        // test to show anything.
        definition->Effects->Add(ResolutionManager::CreateEffect(0));
        CountingEffect* counting = CountingEffect::New();
        definition->Effects->Add(counting);
        if (c.filtered)
            definition->TargetFilters->Add(StageSetFilter::New(0));
        Resolution* resolution = Enacted(definition, nations[0], {nations[1], nations[2], nations[3]});
        ASSERT_EQ(std::vector<Nation*>({nations[1], nations[2], nations[3]}), AsVector(counting->applied)) << c.what;
        std::vector<Nation*> expected{nations[1], nations[2], nations[3]};
        if (c.byRecheck)
        {
            // Leaving the filter reverts this nation alone, through the recheck that the tier
            // change sets off. The two others stay affected.
            nations[2]->SetTierIndex(1);
            expected = {nations[2]};
            EXPECT_EQ(std::vector<Nation*>({nations[1], nations[3]}), AsVector(resolution->Affected())) << c.what;
        }
        else
        {
            resolution->RevertAll();
            EXPECT_TRUE(resolution->Affected().empty()) << c.what;
        }
        EXPECT_EQ(expected, AsVector(counting->reverted)) << c.what;
        // Takes the resolution out of force before the next case changes tiers, as a filtered one
        // would otherwise be rechecked along with the new one.
        manager->InForce.clear();
    }
}

TEST_F(CouncilSaveTest, ACouncilThatStartsAfterItsLoadKeepsTheSavedProposalCountdown)
{
    Registered(3);
    manager->SeatCount = 3;
    manager->OnDay();
    // A value that a new council would not arrive at by itself, so a countdown that was started
    // afresh can be recognized.
    manager->ProposalCountdown = 37;
    // A load makes the council afresh and fills it at once; the engine starts it on the next frame.
    ResolutionManager* loaded = RoundTrip();
    ASSERT_EQ(37, loaded->ProposalCountdown);
    auto* fresh =
        static_cast<ResolutionManager*>(MakeBehaviour(ResolutionManager::StaticClass(), "FreshCouncil").GetInstance());
    // Start copies the interval into the countdown. The unloaded council is there to prove that
    // Start did run in this frame; otherwise an unchanged 37 in the loaded one would say nothing.
    fresh->ProposalInterval = 12;
    Frame();
    ASSERT_EQ(12, fresh->ProposalCountdown) << "a council that was not loaded starts its countdown";
    EXPECT_EQ(37, loaded->ProposalCountdown);
}

TEST_F(CouncilSaveTest, AnOpenRepealVoteComesBackOnTheResolutionItRepealsThroughTwoRoundTrips)
{
    std::vector<Nation*> nations = Registered(4);
    manager->SeatCount = 3;
    manager->OnDay();
    ResolutionDefinition* sanction = ResolutionDefinition::New("sanction");
    sanction->ChosenTargets = true;
    manager->Definitions->Add(sanction);
    // Two resolutions of one kind by one proposer, naming different nations; the second is under repeal.
    std::vector<Resolution*> made;
    // Kind and proposer are the same for both, so an open repeal vote cannot be matched by those
    // two alone. The nations they name are the difference: nations[3] for the first, nations[2]
    // for the second.
    for (Nation* target : {nations[3], nations[2]})
    {
        Resolution* resolution = sanction->CreateResolution();
        resolution->Proposer = nations[0];
        resolution->Candidates.push_back(target);
        resolution->Enact();
        manager->InForce.push_back(resolution);
        made.push_back(resolution);
    }
    // Repeals the second one, because a match that simply took the first fitting resolution would
    // go wrong here and be noticed.
    ASSERT_TRUE(manager->ProposeRepeal(made[1], nations[1]));
    std::vector<uint8_t> saved;
    ResolutionManager* loaded = RoundTrip(&saved);
    // The first turn checks the first load and then saves that council again; the second turn
    // checks what came out of it and saves once more. The bytes have to stay the same each time.
    for (int trip = 0; trip < 2; ++trip)
    {
        ASSERT_EQ(2u, loaded->InForce.size()) << trip;
        Resolution* open = loaded->GetOpenVote(nations[1]);
        ASSERT_NE(nullptr, open) << trip;
        EXPECT_EQ(loaded->InForce[1], open) << trip;
        EXPECT_EQ(std::vector<Nation*>({nations[2]}), AsVector(open->Affected())) << trip;
        EXPECT_TRUE(open->IsRepealVote) << trip;
        EXPECT_FALSE(loaded->InForce[0]->IsRepealVote) << trip;
        EXPECT_EQ(nations[1], open->RepealSponsor) << trip;
        std::vector<uint8_t> again;
        // RoundTrip works on this member, so the loaded council becomes the one that is saved
        // next.
        manager = loaded;
        loaded = RoundTrip(&again);
        EXPECT_EQ(saved, again) << trip;
    }
}

// Changes the record so that the open repeal vote fits no resolution in force. The vote must then
// be left out, for an open repeal without a resolution would have nothing to end when it passes.
TEST_F(CouncilSaveTest, AnOpenRepealVoteWithoutItsResolutionInForceIsNotLoaded)
{
    std::vector<Nation*> nations = Registered(3);
    manager->SeatCount = 3;
    manager->OnDay();
    ResolutionDefinition* tax = ResolutionDefinition::New("tax");
    manager->Definitions->Add(tax);
    Resolution* inForce = tax->CreateResolution();
    inForce->Proposer = nations[0];
    manager->InForce.push_back(inForce);
    ASSERT_TRUE(manager->ProposeRepeal(inForce, nations[2]));
    Game::BinaryWriter writer;
    manager->Save(writer);
    std::vector<uint8_t> bytes(writer.Bytes().begin(), writer.Bytes().end());
    Game::BinaryReader reader(bytes);
    Game::ResolutionManagerSaveData* data = Game::ResolutionManagerSaveData::FromReader(reader);
    ASSERT_NE(nullptr, data);
    ASSERT_EQ(1u, data->loadedOpenVotes.size());
    // The repealed resolution's record lost (or naming another proposer): the vote has nothing to repeal.
    struct Case
    {
        const char* what;
        bool dropInForce;
        int32_t inForceProposerKey;
    };
    const Case cases[] = {{"no record in force", true, 0}, {"another proposer", false, 1}};
    for (const Case& c : cases)
    {
        // Read anew for each case, since the case changes the data it gets.
        Game::BinaryReader again(bytes);
        Game::ResolutionManagerSaveData* changed = Game::ResolutionManagerSaveData::FromReader(again);
        ASSERT_NE(nullptr, changed);
        if (c.dropInForce)
            changed->loadedInForce.clear();
        else
            changed->loadedInForce[0]->proposerKey = c.inForceProposerKey;
        auto* loaded =
            static_cast<ResolutionManager*>(MakeBehaviour(ResolutionManager::StaticClass(), "Loaded").GetInstance());
        loaded->Definitions->Add(tax);
        loaded->LoadSaveData(*changed, registry);
        EXPECT_TRUE(loaded->OpenVotes.empty()) << c.what;
        // In the second case the resolution is in force but belongs to another proposer. It must
        // not have picked up the flag of a vote that was not loaded.
        for (const Resolution* resolution : loaded->InForce)
            EXPECT_FALSE(resolution->IsRepealVote) << c.what;
    }
}

// When a nation leaves play its key no longer finds it on loading. The affected list would come
// back empty, and an empty list does not end a resolution, so the record has to carry over that
// there once were affected nations.
TEST_F(CouncilSaveTest, AResolutionWhoseAffectedNationsAllLeftPlayBeforeTheSaveStillEndsAfterTheLoad)
{
    std::vector<Nation*> nations = Registered(4);
    manager->SeatCount = 2;
    manager->OnDay();
    ResolutionDefinition* tax = ResolutionDefinition::New("tax");
    tax->HasDuration = true;
    tax->Duration = 50;
    manager->Definitions->Add(tax);
    nations[1]->SetTierIndex(1);
    // Runs once with the candidates as the affected list and once with a list of its own, because
    // the two are kept differently.
    for (const bool ownList : {false, true})
    {
        Resolution* resolution = tax->CreateResolution();
        resolution->Proposer = nations[0];
        resolution->Candidates.push_back(nations[3]);
        if (ownList)
        {
            // Filtered: the affected list is its own, one nation short of the candidates.
            resolution->Candidates.push_back(nations[1]);
            // The resolution gets a new filter list in place of the one it was made with, so the
            // filter holds for this resolution and not for the first one of the same kind.
            resolution->TargetFilters = scriptrt::List<Game::ResolutionTargetFilter*>::New();
            resolution->TargetFilters->Add(StageSetFilter::New(0));
        }
        resolution->Enact();
        ASSERT_EQ(std::vector<Nation*>({nations[3]}), AsVector(resolution->Affected()));
        manager->InForce.push_back(resolution);
    }
    // The one affected nation of both resolutions goes before the save. With 50 days to run,
    // neither would end on the next day for any other reason.
    registry->RemoveNation(nations[3]);
    ResolutionManager* loaded = RoundTrip();
    manager->OnDay();
    EXPECT_TRUE(manager->InForce.empty()) << "every affected nation left: ended on the next day";
    loaded->OnDay();
    EXPECT_TRUE(loaded->InForce.empty()) << "the same after a load";
}
} // namespace resolutionmanagertests

namespace resolutionmanagertests
{
// A record with every field in use: members, a resolution in force under a repeal vote with candidates,
// affected nations, yes votes and lobby bonuses, a second open vote, cooldowns.
std::vector<uint8_t> CouncilFullRecord(ResolutionManager& manager, const std::vector<Nation*>& nations)
{
    ResolutionDefinition* tax = ResolutionDefinition::New("tax");
    ResolutionDefinition* trade = ResolutionDefinition::New("trade");
    manager.Definitions->Add(tax);
    manager.Definitions->Add(trade);
    Resolution* inForce = tax->CreateResolution();
    inForce->Proposer = nations[0];
    inForce->Candidates.push_back(nations[3]);
    inForce->Enact();
    manager.InForce.push_back(inForce);
    // Entered in the scoring of the kind in force, which makes the bonus list of its saved record
    // non-empty.
    tax->GetScoring()->AddLobbyBonus(nations[2]);
    EXPECT_TRUE(manager.ProposeRepeal(inForce, nations[1]));
    Resolution* vote = trade->CreateResolution();
    vote->Proposer = nations[2];
    manager.Propose(vote, false);
    manager.StartCooldown(nations[0]);
    Game::BinaryWriter writer;
    manager.Save(writer);
    return {writer.Bytes().begin(), writer.Bytes().end()};
}

// Damages a full record in two ways: by cutting it and by writing extreme numbers into it. A cut
// record is refused; an overwritten one may be refused or loaded, but a loaded one has to give a
// council that can run a day.
TEST_F(CouncilSaveTest, AFullRecordCutAtAnyLengthIsRefusedAndAnyIntegerOverwrittenNeverBreaksTheLoad)
{
    std::vector<Nation*> nations = Registered(4);
    manager->SeatCount = 3;
    manager->OnDay();
    const std::vector<uint8_t> bytes = CouncilFullRecord(*manager, nations);
    {
        // Checks that the record holds what the test is about. Were a list empty, the damage below
        // would pass by the code that reads its entries.
        Game::BinaryReader reader(bytes);
        Game::ResolutionManagerSaveData* whole = Game::ResolutionManagerSaveData::FromReader(reader);
        ASSERT_NE(nullptr, whole);
        ASSERT_EQ(1u, whole->loadedInForce.size());
        ASSERT_EQ(2u, whole->loadedOpenVotes.size());
        ASSERT_EQ(1u, whole->loadedInForce[0]->lobbyBonuses.size());
    }
    for (size_t cut = 0; cut < bytes.size(); ++cut)
    {
        Game::BinaryReader reader(std::span<const uint8_t>(bytes.data(), cut));
        EXPECT_EQ(nullptr, Game::ResolutionManagerSaveData::FromReader(reader)) << cut;
    }
    // Every place an integer could start, given a count or key far out of range: the record is refused
    // or loads into a council that runs its days, never reserving for what the bytes cannot hold.
    auto* loaded =
        static_cast<ResolutionManager*>(MakeBehaviour(ResolutionManager::StaticClass(), "Loaded").GetInstance());
    for (int32_t i = 0; i < manager->Definitions->Count(); ++i)
        loaded->Definitions->Add((*manager->Definitions)[i]);
    // The largest and smallest numbers, the value for no nation, the first rebel key, and
    // 16777216, which is large without being extreme and so gets past a check for negative counts.
    for (const int32_t value : {INT32_MAX, INT32_MIN, -1, 10000, 0x01000000})
        for (size_t at = 0; at + 4 <= bytes.size(); ++at)
        {
            std::vector<uint8_t> changed = bytes;
            // Written at each byte position and not just at every fourth, because the texts in the
            // record have different lengths and shift the integers behind them.
            std::memcpy(changed.data() + at, &value, 4);
            Game::BinaryReader reader(changed);
            const Game::ResolutionManagerSaveData* data = Game::ResolutionManagerSaveData::FromReader(reader);
            if (data == nullptr)
                continue;
            loaded->LoadSaveData(*data, registry);
            loaded->OnDay();
            // Holds for each council that did load: the sponsor an open vote is listed under is
            // the one its resolution names. Lookups, withdrawal and conclusion depend on the two
            // agreeing.
            for (const Game::OpenVote& vote : loaded->OpenVotes)
                EXPECT_EQ(vote.sponsor, vote.resolution->GetSponsor()) << value << " at " << at;
        }
}
} // namespace resolutionmanagertests

namespace resolutionmanagertests
{
// One nation plays four parts at once: member, proposer of a resolution in force, target of that
// resolution, and sponsor of a repeal vote. When it leaves, each part has to be undone without
// touching the rest.
TEST_F(CouncilSaveTest, ANationLeavingPlayWhileItProposesAndIsTargetedLeavesACouncilThatRunsAndSaves)
{
    std::vector<Nation*> nations = Registered(5);
    manager->SeatCount = 4;
    manager->OnDay();
    ResolutionDefinition* tax = ResolutionDefinition::New("tax");
    ResolutionDefinition* trade = ResolutionDefinition::New("trade");
    CountingEffect* effect = CountingEffect::New();
    tax->Effects->Add(effect);
    manager->Definitions->Add(tax);
    manager->Definitions->Add(trade);
    // Nation 3 proposed a resolution in force that targets it and nation 4, and calls a repeal vote on
    // nation 0's resolution.
    Resolution* own = tax->CreateResolution();
    own->Proposer = nations[3];
    own->Candidates.push_back(nations[3]);
    own->Candidates.push_back(nations[4]);
    own->Enact();
    manager->InForce.push_back(own);
    Resolution* other = trade->CreateResolution();
    other->Proposer = nations[0];
    other->Enact();
    manager->InForce.push_back(other);
    ASSERT_TRUE(manager->ProposeRepeal(other, nations[3]));

    registry->RemoveNation(nations[3]);
    // The nation's object goes with the frame, so a pointer to it that the council still used
    // after this would cause trouble in the cycle and the save below.
    Frame(); // the nation's object goes
    EXPECT_FALSE(manager->IsMember(nations[3]));
    EXPECT_TRUE(manager->OpenVotes.empty());
    // The repeal vote went with its sponsor, and nations[0]'s resolution is free to be repealed
    // again.
    EXPECT_FALSE(other->IsRepealVote);
    manager->OnDay();
    ASSERT_EQ(2u, manager->InForce.size()) << "nation 4 is still affected";
    // Leaving play is not the same as leaving a resolution. The effect is not reverted from the
    // departed nation, and nation 4 is still under it.
    EXPECT_TRUE(effect->reverted.empty());

    ResolutionManager* loaded = RoundTrip();
    ASSERT_EQ(2u, loaded->InForce.size());
    EXPECT_EQ(nullptr, loaded->InForce[0]->Proposer); // its proposer's key names no nation now
    EXPECT_EQ(std::vector<Nation*>({nations[4]}), AsVector(loaded->InForce[0]->Affected()));
    registry->RemoveNation(nations[4]);
    Frame();
    manager->OnDay();
    loaded->OnDay();
    // With nation 4 gone the first resolution has lost all its affected nations and ends, in the
    // saved council and the loaded one alike. The other had none to begin with and stays.
    EXPECT_EQ(1u, manager->InForce.size());
    EXPECT_EQ(1u, loaded->InForce.size());
}
} // namespace resolutionmanagertests

namespace resolutionmanagertests
{
// The resolution has two days, the repeal vote ten, so the third cycle ends the resolution while
// the vote is running. Nothing is left to repeal, and the vote goes without being counted.
TEST_F(CouncilInForceTest, AResolutionThatEndsUnderARepealVoteEndsTheVoteWithoutAResult)
{
    std::vector<Nation*> nations = AddNations(3);
    manager->SeatCount = 3;
    manager->OnDay();
    ResolutionDefinition* definition = ResolutionDefinition::New("short");
    definition->HasDuration = true;
    definition->Duration = 2;
    VoteScoring::SetWeight(definition->GetScoring()->repealAttitude, 0, 10.0f);
    Resolution* resolution = Enacted(definition, nations[0], {nations[1]});
    ASSERT_TRUE(manager->ProposeRepeal(resolution, nations[1]));
    // Read after the repeal was proposed, so that a notice about the new vote is not taken for one
    // about a result.
    const int32_t popups = manager->PopupNotices;
    for (int day = 0; day < 3; ++day)
        manager->OnDay();
    EXPECT_TRUE(manager->InForce.empty());
    EXPECT_TRUE(manager->OpenVotes.empty());
    EXPECT_FALSE(resolution->IsRepealVote);
    // A cooldown follows a concluded or withdrawn vote. This one was neither, so its sponsor may
    // propose again.
    EXPECT_EQ(0, manager->GetCooldown(nations[1]));
    // Long enough for the vote to have concluded had it still been open somewhere.
    for (int day = 0; day < manager->VoteDuration; ++day)
        manager->OnDay();
    EXPECT_EQ(popups, manager->PopupNotices) << "no result is announced for it";
}
} // namespace resolutionmanagertests

// A nation leaving play inside the council's own day, records forged to break the council's rules, and
// ties in the ranking.
namespace resolutionmanagertests
{
// An effect whose application takes a nation out of play (a conquest, an annexation).
class RemovingEffect final : public Game::ResolutionEffect
{
    SCRIPTRT_MANAGED_CLASS(RemovingEffect)
public:
    static RemovingEffect* New(Game::WorldRegistry* registry, Nation* victim)
    {
        auto* effect = static_cast<RemovingEffect*>(scriptrt::ObjectNew(StaticClass()));
        effect->EffectKind = 1;
        effect->registry = registry;
        effect->victim = victim;
        return effect;
    }
    // Ignores the nations it is given and removes the victim. The removal runs inside Enact and so
    // in the middle of the council's day, while the council is still going through the votes that
    // are due.
    void ApplyTo(GameList<Nation*>&) override { registry->RemoveNation(victim); }
    void RevertFrom(GameList<Nation*>&) override {}
    Game::WorldRegistry* registry = nullptr;
    Nation* victim = nullptr;
};
SCRIPTRT_CLASS(RemovingEffect, "GameTests.dll", "GameTests", "CouncilRemovingEffect", Game::ResolutionEffect) {}

// Both votes open on the same day and are due on the same cycle. The first passes, and enacting it
// removes the sponsor of the second, which withdraws that vote. The council must not go on to
// conclude it from a list it took earlier.
TEST_F(CouncilSaveTest, AVoteWithdrawnByAnEarlierConclusionOfTheSameDayIsNotConcluded)
{
    std::vector<Nation*> nations = Registered(3);
    manager->SeatCount = 3;
    manager->OnDay();
    ResolutionDefinition* conquest = ResolutionDefinition::New("conquest");
    conquest->Effects->Add(RemovingEffect::New(registry, nations[1]));
    Resolution* first = conquest->CreateResolution();
    first->Proposer = nations[0];
    MakeFriendly(first);
    Resolution* second = NewResolution(nations[1], "second");
    // The second resolution has the votes to pass as well, so its absence from the resolutions in
    // force can have no other cause than the withdrawal.
    MakeFriendly(second);
    manager->Propose(first, false);
    manager->Propose(second, false);
    ASSERT_EQ(2u, manager->OpenVotes.size());
    for (int day = 0; day <= manager->VoteDuration; ++day)
        manager->OnDay();
    EXPECT_TRUE(manager->OpenVotes.empty());
    EXPECT_EQ(std::vector<Resolution*>({first}),
              std::vector<Resolution*>(manager->InForce.begin(), manager->InForce.end()))
        << "the second vote was withdrawn when its sponsor left play";
}

// Rules a saved council cannot break: a nation holds one seat and says yes once, and a vote's sponsor
// holds a seat.
TEST_F(CouncilSaveTest, AForgedRecordCannotSeatANationTwiceCountAYesTwiceOrRunAVoteWithoutASeat)
{
    std::vector<Nation*> nations = Registered(4);
    manager->SeatCount = 3;
    manager->OnDay();
    ResolutionDefinition* tax = ResolutionDefinition::New("tax");
    ResolutionDefinition* trade = ResolutionDefinition::New("trade");
    manager->Definitions->Add(tax);
    manager->Definitions->Add(trade);
    Resolution* vote = tax->CreateResolution();
    vote->Proposer = nations[0];
    manager->Propose(vote, false);
    Resolution* other = trade->CreateResolution();
    other->Proposer = nations[1];
    manager->Propose(other, false);
    Game::BinaryWriter writer;
    manager->Save(writer);
    std::vector<uint8_t> bytes(writer.Bytes().begin(), writer.Bytes().end());
    Game::BinaryReader reader(bytes);
    Game::ResolutionManagerSaveData* data = Game::ResolutionManagerSaveData::FromReader(reader);
    ASSERT_NE(nullptr, data);
    ASSERT_EQ(2u, data->loadedOpenVotes.size());
    // Five keys for three nations. Repeats are dropped and the first appearance decides the order,
    // which leaves 0, 1 and 2.
    data->memberKeys = {0, 1, 0, 2, 1};
    // Three entries from one nation. Counted as they stand they would be three of three seats;
    // counted once they are one of three, or 33.3 percent.
    data->loadedOpenVotes[0]->yesKeys = {0, 0, 0};
    data->loadedOpenVotes[1]->proposerKey = 3; // nation 3 holds no seat

    auto* loaded =
        static_cast<ResolutionManager*>(MakeBehaviour(ResolutionManager::StaticClass(), "Loaded").GetInstance());
    loaded->Definitions->Add(tax);
    loaded->Definitions->Add(trade);
    loaded->LoadSaveData(*data, registry);
    EXPECT_EQ(std::vector<Nation*>({nations[0], nations[1], nations[2]}), AsVector(loaded->Members));
    Resolution* back = loaded->GetOpenVote(nations[0]);
    ASSERT_NE(nullptr, back);
    EXPECT_EQ(std::vector<Nation*>({nations[0]}), AsVector(back->YesVotes));
    EXPECT_NEAR(100.0f / 3.0f, loaded->GetSupportPercent(back), 1e-4f);
    EXPECT_FALSE(loaded->HasOpenVote(nations[3]));
    EXPECT_EQ(1u, loaded->OpenVotes.size());

    registry->RemoveNation(nations[1]);
    // With a second seat for the same nation, removing it once would have left it a member.
    EXPECT_FALSE(loaded->IsMember(nations[1])) << "a nation leaving play loses its only seat";
}

// Nations 1 to 3 have the same economy, so their order has to come from something fixed. The index
// decides: nations[3] has index 0 and nations[2] index 1, which gives them the two seats, although
// nations[1] was listed before them.
TEST_F(ResolutionManagerTest, NationsTiedInTheRankingAreSeatedInTheirIndexOrder)
{
    std::vector<Nation*> nations;
    for (int i = 0; i < 4; ++i)
    {
        const std::string name = "T" + std::to_string(i);
        nations.push_back(MakeNation(name.c_str()));
    }
    // Listed in one order, indexed in the other; all but the first with the same economy.
    for (int i = 0; i < 4; ++i)
    {
        Ranking::Add(nations[static_cast<size_t>(i)], i == 0 ? 10.0f : 500.0f);
        Ranking::index[nations[static_cast<size_t>(i)]] = 3 - i;
    }
    manager->SeatCount = 2;
    manager->OnDay();
    EXPECT_EQ(std::vector<Nation*>({nations[3], nations[2]}), AsVector(manager->Members));
}
} // namespace resolutionmanagertests

namespace resolutionmanagertests
{
// A council of any size that says yes as one holds every seat: a kind that needs all of them passes.
TEST_F(ResolutionManagerTest, AUnanimousCouncilOfAnySizeHoldsAHundredPercent)
{
    std::vector<Nation*> nations = AddNations(15);
    // None of these seat counts divides 100 evenly. A share worked out per seat and then added up
    // could end a little under 100, and a kind that needs all seats would fail in spite of a full
    // vote.
    for (const int32_t seats : {3, 6, 7, 9, 11, 13, 15})
    {
        manager->SeatCount = seats;
        // Elects again with the seat count just set, without waiting for the term to end.
        manager->RestartTermOf(false);
        Resolution* resolution = NewResolution(nullptr, "all", 100.0f);
        resolution->VoteDaysLeft = 1;
        for (Nation* member : manager->Members)
            resolution->AddYesVote(member);
        // An exact comparison on purpose: 99.99999 would look right on a screen but would miss the
        // required 100 in the check after it.
        EXPECT_EQ(100.0f, manager->GetSupportPercent(resolution)) << seats;
        EXPECT_TRUE(resolution->HasPassed()) << seats;
    }
}
} // namespace resolutionmanagertests

namespace resolutionmanagertests
{
// Weights JSON cannot spell: one not a number in a scoring list, one infinite in a chance list; each is
// named with the manager, the definition and the field, and a list left out is no problem.
TEST_F(ResolutionManagerTest, AWeightThatIsNotFiniteIsRefusedNamingTheManagerDefinitionAndField)
{
    ResolutionDefinition* definition = ResolutionDefinition::New("kind");
    VoteScoring::SetWeight(definition->GetScoring()->affinityForCategory2, 1, std::nanf(""));
    VoteScoring::SetWeight(definition->Chances->proposalChances, 3, INFINITY);
    // A list that is missing altogether is allowed in scene data and must not appear among the
    // problems.
    definition->Chances->repealChances = nullptr;
    manager->Definitions->Add(definition);
    std::vector<std::string> problems;
    manager->CheckSceneData(problems);
    // The start that both messages share. "Council" is the name SetUp gave the manager, and the
    // entry is the position of the definition in the manager's list.
    const std::string owner = "ResolutionManager \"Council\": Definitions: entry 0 (\"kind\"): ";
    EXPECT_EQ((std::vector<std::string>{owner + "Scoring.affinityForCategory2: entry 1: the weight of category 1 is "
                                                "not a finite number",
                                        owner + "Chances.proposalChances: entry 3: the weight of category 3 is not a "
                                                "finite number"}),
              problems);
    // Puts an empty table in place of the missing one. The two bad weights are in other lists and
    // are no concern of this step.
    definition->FillLeftOut();
    EXPECT_EQ(4, definition->Chances->repealChances->Count()) << "a list left out has a zero chance per category";
}
} // namespace resolutionmanagertests

// What resolutions in force do to module values, the filter kinds, the named effect kinds, the chance
// tables of computer-led proposals and a council saved with two resolutions in force.
namespace resolutionmanagertests
{
// Adds its amount to each nation's kind-4 value and takes the same amount out again: each application
// shows as a value, as with the kinds that change module values.
class StrengthEffect final : public Game::ResolutionEffect
{
    SCRIPTRT_MANAGED_CLASS(StrengthEffect)
public:
    static StrengthEffect* New(int32_t amount)
    {
        auto* effect = static_cast<StrengthEffect*>(scriptrt::ObjectNew(StaticClass()));
        effect->EffectKind = 1;
        effect->amount = amount;
        return effect;
    }
    void ApplyTo(GameList<Nation*>& nations) override { Add(nations, amount); }
    void RevertFrom(GameList<Nation*>& nations) override { Add(nations, -amount); }

    int32_t amount = 0;

private:
    // Reads and writes the value in one step for each nation, so the change adds to whatever other
    // resolutions have done. A nation without such a module is passed over.
    static void Add(const GameList<Nation*>& nations, int32_t by)
    {
        for (Nation* nation : nations)
            if (Game::IntValueModule* module = Game::IntValueModule::Of(nation->GetKind4Module()))
                module->SetValue(module->GetValue() + by);
    }
};

// Reads the kind-4 value and expects the nation to have the module, unlike StrengthEffect, which
// skips nations that lack it.
int32_t Strength(const Nation* nation)
{
    return Game::IntValueModule::Of(nation->GetKind4Module())->GetValue();
}

std::vector<int32_t> Strengths(const std::vector<Nation*>& nations)
{
    std::vector<int32_t> values;
    for (const Nation* nation : nations)
        values.push_back(Strength(nation));
    return values;
}

// Needs at least one value for each nation, as the values are taken by the nations' positions.
void SetStrengths(const std::vector<Nation*>& nations, const std::vector<int32_t>& values)
{
    for (size_t i = 0; i < nations.size(); ++i)
        Game::IntValueModule::Of(nations[i]->GetKind4Module())->SetValue(values[i]);
}

// The nations' saved state and their modules', as the ten-year check hashes them.
uint64_t NationsHash(const std::vector<Nation*>& nations)
{
    Game::StateHash hash;
    for (const Nation* nation : nations)
    {
        nation->AddToStateHash(hash);
        nation->AddModulesToStateHash(hash);
    }
    return hash.Value();
}

// Every computer-led member of category 0 votes yes on proposals and on repeals of the kind.
ResolutionDefinition* FriendlyKind(const char* key, Game::ResolutionEffect* effect)
{
    ResolutionDefinition* definition = ResolutionDefinition::New(key);
    definition->Effects->Add(effect);
    VoteScoring::SetWeight(definition->GetScoring()->proposalAttitude, 0, 10.0f);
    VoteScoring::SetWeight(definition->GetScoring()->repealAttitude, 0, 10.0f);
    return definition;
}

// Follows the values of four nations through two overlapping resolutions, one that ends by its
// days and one that is repealed. Each change has to be taken out exactly, so that in the end the
// values are those of the start.
TEST_F(CouncilInForceTest, ModuleValuesComeBackExactlyOnExpiryAndRepealAndALateJoinerIsChangedOnce)
{
    std::vector<Nation*> nations = AddNations(4);
    manager->SeatCount = 3;
    manager->VoteDuration = 1;
    manager->OnDay();
    const std::vector<int32_t> before = {5, 11, 23, 40};
    SetStrengths(nations, before);
    nations[1]->SetTierIndex(1);
    nations[2]->SetTierIndex(1);

    // A levy on the stage-1 nations for three days, and a toll on one named nation until repealed.
    ResolutionDefinition* levy = FriendlyKind("levy", StrengthEffect::New(7));
    auto* stageOne = Game::GroupTargetFilter::New();
    stageOne->SetThreshold(1);
    levy->TargetFilters->Add(stageOne);
    levy->HasDuration = true;
    levy->Duration = 3;
    ResolutionDefinition* toll = FriendlyKind("toll", StrengthEffect::New(100));
    toll->ChosenTargets = true; // without filters any rechecked nation would join it
    Resolution* levied = levy->CreateResolution();
    levied->Proposer = nations[0];
    for (Nation* nation : nations)
        levied->Candidates.push_back(nation);
    Resolution* tolled = toll->CreateResolution();
    tolled->Proposer = nations[1];
    tolled->Candidates.push_back(nations[3]);
    // Two sponsors are needed, since a member can have one open vote. Both votes open on the same
    // day and conclude together on the second cycle.
    manager->Propose(levied, false);
    manager->Propose(tolled, false);
    manager->OnDay();
    EXPECT_EQ(before, Strengths(nations)) << "nothing while the votes run";
    manager->OnDay();
    ASSERT_EQ(2u, manager->InForce.size());
    // The levy adds 7 to the two nations of tier 1, 11 to 18 and 23 to 30. The toll adds 100 to
    // the named one, 40 to 140. The first nation is in neither.
    EXPECT_EQ((std::vector<int32_t>{5, 18, 30, 140}), Strengths(nations));

    // A nation reaching stage 1 joins the levy once, however often it is rechecked; one leaving it loses it.
    nations[3]->SetTierIndex(1);
    manager->RecheckNation(nations[3]);
    manager->RecheckNation(nations[3]);
    EXPECT_EQ((std::vector<int32_t>{5, 18, 30, 147}), Strengths(nations));
    nations[2]->SetTierIndex(0);
    // Leaving takes out the 7 that joining put in, 30 back to 23. The fourth nation is not
    // affected by that.
    EXPECT_EQ((std::vector<int32_t>{5, 18, 23, 147}), Strengths(nations));

    // Three days counted from the passing cycle: it ends on the fourth.
    manager->OnDay();
    manager->OnDay();
    EXPECT_EQ(2u, manager->InForce.size());
    manager->OnDay();
    ASSERT_EQ(1u, manager->InForce.size());
    // The levy gives back 7 to the two nations still under it, 18 to 11 and 147 to 140. The toll's
    // 100 on the fourth nation stays, though both were added to the same value.
    EXPECT_EQ((std::vector<int32_t>{5, 11, 23, 140}), Strengths(nations));

    // nations[2] sponsors the repeal because the other two members are still on the cooldowns from
    // their own votes.
    ASSERT_TRUE(manager->ProposeRepeal(tolled, nations[2]));
    manager->OnDay();
    manager->OnDay();
    EXPECT_TRUE(manager->InForce.empty());
    EXPECT_EQ(before, Strengths(nations));
}

// The three filter kinds made by kind, each with its threshold, over one set of nations; the empty
// effect they carry changes no value and leaves the candidates as they were.
TEST_F(CouncilInForceTest, EachFilterKindAffectsTheNationsItsThresholdSelects)
{
    std::vector<Nation*> nations = AddNations(4);
    const std::vector<int32_t> strengths = {5, 30, 20, 30};
    SetStrengths(nations, strengths);
    // The stages and the economic tiers are spread differently over the nations on purpose. A
    // threshold of 1 selects nations[3] by stage and nations 0 and 1 by economic tier, so a filter
    // that read the wrong one would be caught.
    const int32_t stages[] = {0, 2, 2, 1};
    const int32_t tiers[] = {1, 1, 0, 2};
    for (size_t i = 0; i < nations.size(); ++i)
    {
        nations[i]->SetTierIndex(stages[i]);
        auto* tier = Game::EconomicTierModule::Of(nations[i]->GetStateSet()->GetEconomicTier());
        ASSERT_NE(nullptr, tier);
        tier->tier = tiers[i];
    }
    struct Case
    {
        int32_t kind;
        int32_t threshold;
        std::vector<Nation*> expected;
    };
    const Case cases[] = {
        {0, 20, {nations[1], nations[2], nations[3]}}, // strength: at least the threshold
        {0, 30, {nations[1], nations[3]}},
        {0, 31, {}},
        {1, 2, {nations[1], nations[2]}}, // group: the stage equals it
        {1, 1, {nations[3]}},
        {2, 1, {nations[0], nations[1]}}, // ranking: the economic tier equals it
        {2, 3, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE("kind " + std::to_string(c.kind) + ", threshold " + std::to_string(c.threshold));
        ResolutionDefinition* definition = ResolutionDefinition::New("filtered");
        Game::ResolutionTargetFilter* filter = ResolutionManager::CreateTargetFilter(c.kind);
        ASSERT_NE(nullptr, filter);
        EXPECT_EQ(c.kind, filter->GetKind());
        filter->SetThreshold(c.threshold);
        definition->TargetFilters->Add(filter);
        definition->Effects->Add(ResolutionManager::CreateEffect(0));
        Resolution* resolution = Enacted(definition, nations[0], nations);
        EXPECT_EQ(c.expected, AsVector(resolution->Affected()));
        EXPECT_EQ(nations, AsVector(resolution->Candidates));
        EXPECT_EQ(strengths, Strengths(nations));
        resolution->RevertAll();
        EXPECT_TRUE(resolution->Affected().empty());
        // A filtered resolution has its own affected list, and this one alone is emptied. Without
        // filters the two are the same list and the candidates would go as well.
        EXPECT_EQ(nations, AsVector(resolution->Candidates)) << "only the affected list is reverted";
    }
}

// Kinds 6 and 7 are named with one setting each and no behaviour: a resolution carrying one passes and
// ends without changing its nations.
TEST_F(CouncilInForceTest, EffectKindsSixAndSevenAreMadeByKindAndChangeNothing)
{
    std::vector<Nation*> nations = AddNations(3);
    const std::vector<int32_t> strengths = {4, 8, 12};
    SetStrengths(nations, strengths);
    for (const int32_t kind : {6, 7})
    {
        SCOPED_TRACE(kind);
        Game::ResolutionEffect* effect = ResolutionManager::CreateEffect(kind);
        ASSERT_NE(nullptr, effect);
        EXPECT_EQ(kind, effect->EffectKind);
        // The kind decides the class of the object. The cast tells the two apart, and each has its
        // one setting checked: a reference that starts out as null, or a flag that starts out as
        // false.
        if (auto* six = dynamic_cast<Game::ResolutionEffectKind6*>(effect))
        {
            EXPECT_EQ(nullptr, six->GetReference());
            six->SetReference(nations[0]);
            EXPECT_EQ(nations[0], six->GetReference());
        }
        else
        {
            auto* seven = dynamic_cast<Game::ResolutionEffectKind7*>(effect);
            ASSERT_NE(nullptr, seven);
            EXPECT_FALSE(seven->GetFlag());
        }
        ResolutionDefinition* definition = ResolutionDefinition::New("named");
        definition->Effects->Add(effect);
        const uint64_t before = NationsHash(nations);
        Resolution* resolution = Enacted(definition, nations[0], {nations[1], nations[2]});
        EXPECT_TRUE(effect->Applied);
        EXPECT_EQ(std::vector<Nation*>({nations[1], nations[2]}), AsVector(resolution->Affected()));
        EXPECT_EQ(before, NationsHash(nations)) << "applied";
        resolution->RevertAll();
        EXPECT_FALSE(effect->Applied);
        EXPECT_EQ(strengths, Strengths(nations));
        EXPECT_EQ(before, NationsHash(nations)) << "reverted";
    }
}

// Scene data gives effects and filters as records of the base classes with their kinds: they become
// the kinds' classes with the records' settings, and a kind the game does not know is reported.
TEST_F(ResolutionManagerTest, EffectAndFilterRecordsBecomeTheirKindsAndUnknownKindsAreReported)
{
    ResolutionDefinition* definition = ResolutionDefinition::New("records");
    const auto effectRecord = [](int32_t kind)
    {
        // Made as an object of the base class that carries its kind as a number, which is the
        // shape records have before FillLeftOut turns them into the classes of their kinds.
        auto* record = static_cast<Game::ResolutionEffect*>(scriptrt::ObjectNew(Game::ResolutionEffect::StaticClass()));
        record->EffectKind = kind;
        return record;
    };
    const auto filterRecord = [](int32_t kind, int32_t threshold, bool ignoresLimit)
    {
        auto* record = static_cast<Game::ResolutionTargetFilter*>(
            scriptrt::ObjectNew(Game::ResolutionTargetFilter::StaticClass()));
        record->FilterKind = kind;
        record->Threshold = threshold;
        record->IgnoresLimit = ignoresLimit;
        return record;
    };
    // A known kind first, then an unknown one, in both lists. The messages name the position in
    // the list, so the second entry is reported as entry 1.
    definition->Effects->Add(effectRecord(2));
    definition->Effects->Add(effectRecord(12));
    definition->TargetFilters->Add(filterRecord(1, 3, true));
    definition->TargetFilters->Add(filterRecord(5, 0, false));
    manager->Definitions->Add(definition);
    std::vector<std::string> problems;
    // Runs while the records are still in the lists. Afterwards an unknown kind is a null entry,
    // and its number could no longer be named.
    manager->CheckSceneData(problems);
    const std::string owner = "ResolutionManager \"Council\": Definitions: entry 0 (\"records\"): ";
    EXPECT_EQ((std::vector<std::string>{owner + "Effects: entry 1: kind 12 is not an effect kind of this game",
                                        owner + "TargetFilters: entry 1: kind 5 is not a filter kind"}),
              problems);

    definition->FillLeftOut();
    EXPECT_NE(nullptr, dynamic_cast<Game::MarkingEffect*>((*definition->Effects)[0]));
    EXPECT_EQ(nullptr, (*definition->Effects)[1]) << "an unknown kind is a missing entry";
    // The new filter takes over the threshold of 3 and the setting to ignore the limit from the
    // record. Both were given values other than the defaults, so a forgotten copy would be seen.
    auto* group = dynamic_cast<Game::GroupTargetFilter*>((*definition->TargetFilters)[0]);
    ASSERT_NE(nullptr, group);
    EXPECT_EQ(3, group->GetThreshold());
    EXPECT_TRUE(group->GetIgnoresLimit());
    // An unknown record leaves a gap and does not move the entries behind it, so the list keeps
    // its length.
    EXPECT_EQ(nullptr, (*definition->TargetFilters)[1]);

    // A definition whose lists scene data left out gets empty ones: it affects its candidates.
    definition->Effects = nullptr;
    definition->TargetFilters = nullptr;
    definition->FillLeftOut();
    ASSERT_NE(nullptr, definition->TargetFilters);
    EXPECT_EQ(0, definition->TargetFilters->Count());
    ASSERT_NE(nullptr, definition->Effects);
}

// The chance of a member's category index decides: weight 0 never over many attempts, weight 1 at the
// first attempt the member gets, in member order; the proposer pays the kind's costs. An open vote that
// is not in force is never put to a repeal vote.
TEST_F(CouncilProposalsTest, AChanceOfZeroNeverProposesAChanceOfOneAlwaysAndTheProposerPays)
{
    std::vector<Nation*> nations = AddNations(5);
    manager->OnDay();
    manager->ProposalSupportCurve = VantoEngine::AnimationCurve::Linear(0.0f, 1.0f, 1.0f, 1.0f);
    ResolutionDefinition* stageOne = ResolutionDefinition::New("stageOne");
    // Only index 1 gets a chance, for proposals and for repeals. The members start with index 0
    // and so have none.
    VoteScoring::SetWeight(stageOne->Chances->proposalChances, 1, 1.0f);
    VoteScoring::SetWeight(stageOne->Chances->repealChances, 1, 1.0f);
    manager->Definitions->Add(stageOne);
    gametestsupport::SeedEngineRandom(11);
    // Repeated often, because a small chance could stay unnoticed in a single attempt. The seed
    // set before it keeps the run the same each time.
    for (int attempt = 0; attempt < 200; ++attempt)
    {
        manager->ProposalCountdown = 0;
        manager->TickProposals();
    }
    EXPECT_TRUE(manager->OpenVotes.empty()) << "every member has category index 0, whose chance is 0";

    // nations[3] is changed first, so the proposal by nations[2] shows that the order of the seats
    // counts and not the order in which the members got their chance.
    nations[3]->SetTierIndex(1);
    nations[2]->SetTierIndex(1);
    manager->ProposalCountdown = 0;
    manager->TickProposals();
    ASSERT_EQ(1u, manager->OpenVotes.size());
    EXPECT_EQ(nations[2], manager->OpenVotes[0].sponsor) << "the first member in order with the chance";
    // 1000 - 200 and 100 - 5, the same costs the player pays. nations[3], which had the same
    // chance but was not reached, pays nothing.
    EXPECT_EQ(800, Treasury(nations[2]));
    EXPECT_EQ(95, Primary(nations[2]));
    EXPECT_EQ(1000, Treasury(nations[3]));

    // nations[3] would repeal the kind with certainty, but the kind's resolution is only put to the vote.
    manager->ProposalCountdown = 0;
    manager->TickProposals();
    // The kind is in use through the open vote, so it is not proposed a second time. Its
    // resolution is not in force either, so the certain chance of a repeal finds nothing to act
    // on.
    EXPECT_EQ(1u, manager->OpenVotes.size());
    EXPECT_FALSE(manager->OpenVotes[0].resolution->IsRepealVote);
}

// Saves a council in the middle of its work and then lets the loaded one go on by itself. Loading
// must neither apply an effect again nor forget whom it was applied to, or the values would be
// wrong when the resolutions end.
TEST_F(CouncilSaveTest, TwoResolutionsInForceWithVotesAndCooldownsSaveAlikeAndTheLoadedCouncilSitsOn)
{
    std::vector<Nation*> nations = Registered(5);
    manager->SeatCount = 3;
    manager->OnDay();
    SetStrengths(nations, {1, 2, 3, 4, 5});
    nations[3]->SetTierIndex(1);
    nations[4]->SetTierIndex(1);
    ResolutionDefinition* levy = FriendlyKind("levy", StrengthEffect::New(7));
    auto* stageOne = Game::GroupTargetFilter::New();
    stageOne->SetThreshold(1);
    levy->TargetFilters->Add(stageOne);
    levy->HasDuration = true;
    levy->Duration = 30;
    ResolutionDefinition* toll = FriendlyKind("toll", StrengthEffect::New(100));
    toll->ChosenTargets = true; // without filters any rechecked nation would join it
    ResolutionDefinition* trade = ResolutionDefinition::New("trade");
    for (ResolutionDefinition* definition : {levy, toll, trade})
        manager->Definitions->Add(definition);
    Resolution* levied = levy->CreateResolution();
    levied->Proposer = nations[0];
    for (Nation* nation : nations)
        levied->Candidates.push_back(nation);
    // Enacted by hand, so the 7 is already in the values of nations 3 and 4 before the votes open:
    // 4 becomes 11 and 5 becomes 12. The toll below turns the 3 of nations[2] into 103.
    levied->Enact();
    manager->InForce.push_back(levied);
    Resolution* tolled = toll->CreateResolution();
    tolled->Proposer = nations[1];
    tolled->Candidates.push_back(nations[2]);
    tolled->Enact();
    manager->InForce.push_back(tolled);
    Resolution* vote = trade->CreateResolution();
    vote->Proposer = nations[2];
    manager->Propose(vote, false);
    ASSERT_TRUE(manager->ProposeRepeal(tolled, nations[0]));
    // Started before the cycle that follows, which takes one day off it. The loaded council is
    // therefore expected to show the full cooldown less 1.
    manager->StartCooldown(nations[1]);
    manager->OnDay();
    const std::vector<int32_t> inForceValues = {1, 2, 103, 11, 12};
    ASSERT_EQ(inForceValues, Strengths(nations));

    std::vector<uint8_t> bytes;
    ResolutionManager* loaded = RoundTrip(&bytes);
    EXPECT_EQ(inForceValues, Strengths(nations)) << "a load applies nothing again";
    ASSERT_EQ(2u, loaded->InForce.size());
    EXPECT_EQ(std::vector<Nation*>({nations[3], nations[4]}), AsVector(loaded->InForce[0]->Affected()));
    EXPECT_EQ(2u, loaded->OpenVotes.size());
    EXPECT_EQ(manager->ProposalCooldownDays - 1, loaded->GetCooldown(nations[1]));
    Game::BinaryWriter again;
    loaded->Save(again);
    EXPECT_EQ(bytes, std::vector<uint8_t>(again.Bytes().begin(), again.Bytes().end()));

    // The next day the same council sits on: no election, one day less of its term.
    const int32_t termDaysLeft = loaded->TermDaysLeft;
    loaded->OnDay();
    EXPECT_EQ(AsVector(manager->Members), AsVector(loaded->Members));
    EXPECT_EQ(termDaysLeft - 1, loaded->TermDaysLeft);
    EXPECT_EQ(0, loaded->MembershipNotices);
    EXPECT_EQ(0, loaded->TermNotices);
    // A nation joining the loaded levy is changed once, and its end takes out exactly what was put in.
    nations[2]->SetTierIndex(1);
    // nations[2] joins and goes from 103 to 110. Ending the levy takes 7 from each of the three
    // nations under it: 110 to 103, 11 to 4 and 12 to 5. The toll's 100 stays.
    EXPECT_EQ((std::vector<int32_t>{1, 2, 110, 11, 12}), Strengths(nations));
    // Reverts the levy of the loaded council. Its affected list must hold the two nations from the
    // record and the one that joined after the load.
    loaded->InForce[0]->RevertAll();
    EXPECT_EQ((std::vector<int32_t>{1, 2, 103, 4, 5}), Strengths(nations));
}

// Changes the kind-4 value as StrengthEffect does, then asks for the nations' resolutions to be rechecked,
// as a change to a module that resolutions watch does. It stops asking after a few nested calls, so that
// a recheck loop shows as extra changes rather than as a stack overflow.
class RecheckingEffect final : public Game::ResolutionEffect
{
    SCRIPTRT_MANAGED_CLASS(RecheckingEffect)
public:
    static RecheckingEffect* New()
    {
        auto* effect = static_cast<RecheckingEffect*>(scriptrt::ObjectNew(StaticClass()));
        effect->EffectKind = 1;
        return effect;
    }
    void ApplyTo(GameList<Nation*>& nations) override { Change(nations, 7); }
    void RevertFrom(GameList<Nation*>& nations) override { Change(nations, -7); }

private:
    void Change(const GameList<Nation*>& nations, int32_t by)
    {
        // A copy, because the rechecks below can lead back to the resolution and change the very
        // list that was passed in while it is being gone through.
        const GameList<Nation*> changed = nations;
        for (Nation* nation : changed)
            Game::IntValueModule::Of(nation->GetKind4Module())->SetValue(Strength(nation) + by);
        // Five calls deep is the most this can reach. The value is changed before this check, so a
        // loop still leaves its mark in the numbers.
        if (m_Depth >= 4)
            return;
        ++m_Depth;
        for (Nation* nation : changed)
            nation->RecheckResolutions();
        --m_Depth;
    }

    // Counts the nested calls of this one effect object. It goes up before the rechecks and down
    // after them, so it is 0 again when the outermost call returns.
    int32_t m_Depth = 0;
};

// A nation leaving a resolution is reverted once, also when the revert itself makes its resolutions be
// rechecked; a resolution ending the same way takes out only what it put in.
TEST_F(CouncilInForceTest, AnEffectWhoseRevertRechecksTheNationIsRevertedOnce)
{
    std::vector<Nation*> nations = AddNations(3);
    SetStrengths(nations, {10, 20, 30});
    nations[1]->SetTierIndex(1);
    nations[2]->SetTierIndex(1);
    ResolutionDefinition* definition = ResolutionDefinition::New("watched");
    definition->Effects->Add(RecheckingEffect::New());
    auto* stageOne = Game::GroupTargetFilter::New();
    stageOne->SetThreshold(1);
    definition->TargetFilters->Add(stageOne);
    Resolution* resolution = Enacted(definition, nations[0], nations);
    // Tier 1 brings in nations 1 and 2 with 7 each. The first nation fails the filter and keeps
    // its 10.
    ASSERT_EQ((std::vector<int32_t>{10, 27, 37}), Strengths(nations));

    nations[1]->SetTierIndex(0);
    // 27 less 7 is 20. If the nation were still on the affected list during the recheck inside the
    // revert, it would be reverted again and end at 13 or lower.
    EXPECT_EQ((std::vector<int32_t>{10, 20, 37}), Strengths(nations));
    EXPECT_EQ(std::vector<Nation*>({nations[2]}), AsVector(resolution->Affected()));
    nations[1]->SetTierIndex(1);
    EXPECT_EQ((std::vector<int32_t>{10, 27, 37}), Strengths(nations)) << "it joins again once";
    // The same danger when the whole resolution ends: both nations still pass the filter, so a
    // recheck in the middle of it must neither revert them twice nor let them join again.
    resolution->RevertAll();
    EXPECT_EQ((std::vector<int32_t>{10, 20, 30}), Strengths(nations));
}

// Registers the two effects of this part under names of their own, with ResolutionEffect as their
// base, as their New functions need.
SCRIPTRT_CLASS(StrengthEffect, "GameTests.dll", "GameTests", "CouncilStrengthEffect", Game::ResolutionEffect) {}
SCRIPTRT_CLASS(RecheckingEffect, "GameTests.dll", "GameTests", "CouncilRecheckingEffect", Game::ResolutionEffect) {}
} // namespace resolutionmanagertests
