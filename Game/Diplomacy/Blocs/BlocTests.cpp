/*
 * Checks blocs from their scenario set-ups through joining, leaving, disbanding, saving and
 * loading, along with the relation factors they put on pairs of nations. The fixture builds the
 * nations and their relations first, then a scenario holding the test's set-ups, and the bloc
 * manager turns those into blocs. Membership is visible in three places that have to agree: the
 * bloc's member list, the nation's own bloc pointer and the factors of each pair. The save tests
 * write this state to bytes, clear or rebuild it, restore it, and compare members, factors, hashes
 * or the bytes of a second save.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Game/Data/ScenarioDefinition.h"
#include "Game/Diplomacy/DiplomacyTestSupport.h"
#include "Game/Model/Base/BinaryStream.h"
#include "Game/Model/Base/StateHash.h"
#include "Game/Modules/ScoreModule.h"

namespace
{
using diplomacytestsupport::DiplomacyWorldTest;
using Game::RelationFactor;
using nationtestsupport::Text;
using nationtestsupport::Utf8;

// The membership changes a test's listener heard.
std::vector<std::pair<Game::Nation*, Game::Bloc*>> s_BlocTestChanges;

class BlocTest : public DiplomacyWorldTest
{
protected:
    // `count` nations with built relations, a bloc manager and a scenario with the given bloc set-ups.
    void MakeBlocWorld(int32_t count, std::initializer_list<Game::ScenarioBlocSetup*> setups)
    {
        MakeWorld(count);
        // Three different amounts, so a factor read back tells which rule set it: 10 for a leader
        // and its member, 4 for two members, -7 for two rival leaders. They are set before the
        // rebuild and before any bloc exists, so no pair is given a factor from other amounts.
        relations->sameBlocLeaderAmount = 10.0f;
        relations->sameBlocMemberAmount = 4.0f;
        relations->rivalBlocLeadersAmount = -7.0f;
        relations->Rebuild();
        NovaBehaviour& native = Make(Game::ScenarioDefinition::StaticClass(), false, "Scenario");
        scenario = static_cast<Game::ScenarioDefinition*>(native.GetInstance());
        native.GetGameObject().Activate();
        for (Game::ScenarioBlocSetup* setup : setups)
            scenario->blocSetups->Add(setup);
        // The blocs come last: creating them reads the scenario's set-ups, looks up the nations by
        // name and writes to the pairs, so all three have to be in place.
        blocs = MakeBlocManager();
        blocs->CreateScenarioBlocs(scenario);
    }

    // Keys in list order, so a comparison with this text checks the order of the members, the
    // leader's first place included, as well as who they are.
    std::string Members(const Game::Bloc& bloc) const
    {
        std::string text;
        for (const Game::Nation* member : bloc.GetMembers())
            text += (text.empty() ? "" : " ") + Utf8(member->GetDefinition()->key);
        return text;
    }

    // The names are a list apart from the members: a name that matches no nation stays here while
    // the member list leaves it out.
    static std::string Names(const Game::Bloc& bloc)
    {
        std::string text;
        for (const scriptrt::String* name : bloc.GetMemberNames())
            text += (text.empty() ? "" : " ") + Utf8(name);
        return text;
    }

    // Every bloc factor of the pair: SameBloc, BlocEffect, LastingBlocEffect.
    std::vector<float> BlocFactors(int32_t a, int32_t b) const
    {
        return {Factor(a, b, RelationFactor::SameBloc), Factor(a, b, RelationFactor::BlocEffect),
                Factor(a, b, RelationFactor::LastingBlocEffect)};
    }

    Game::ScenarioDefinition* scenario = nullptr;
    Game::BlocManager* blocs = nullptr;
};

TEST_F(BlocTest, ScenarioBlocsPutTheLeaderFirstSkipUnknownNamesAndSetTheSameBlocFactors)
{
    // The list names n2 third, yet it ends up first as the leader, and n1, listed first, ends up
    // behind n0: n1 n0 n2 nobody becomes n2 n0 n1 nobody, as if the leader and the first name had
    // changed places.
    MakeBlocWorld(6, {Game::ScenarioBlocSetup::New("west", "Western League", "n2", {"n1", "n0", "n2", "nobody"}),
                      Game::ScenarioBlocSetup::New("east", "Eastern Pact", "n3", {"n3", "n4"}),
                      Game::ScenarioBlocSetup::New("alone", "Lone Crown", "n5", {"n5"}),
                      Game::ScenarioBlocSetup::New("ghost", "Nobody's", "nobody", {"nobody", "n9"})});
    // A set-up whose names match no nation still makes a bloc, so the indices below follow the
    // set-ups one for one.
    ASSERT_EQ(4u, blocs->GetBlocs().size());
    const Game::Bloc& west = *blocs->GetBlocs()[0];
    EXPECT_EQ("n2 n0 n1", Members(west));
    EXPECT_EQ("n2 n0 n1 nobody", Names(west));
    EXPECT_EQ(N(2), west.GetLeader());
    for (int32_t i : {0, 1, 2})
        EXPECT_EQ(&west, N(i)->GetBloc());
    EXPECT_TRUE(west.IsLedBy(N(2)));
    EXPECT_FALSE(west.IsLedBy(N(0)));
    EXPECT_EQ("Western League", Utf8(west.GetName()));
    // Leader pairs take the leader-pair amount, the member pair the member-pair amount.
    EXPECT_FLOAT_EQ(10.0f, Factor(2, 0, RelationFactor::SameBloc));
    EXPECT_FLOAT_EQ(10.0f, Factor(2, 1, RelationFactor::SameBloc));
    EXPECT_FLOAT_EQ(4.0f, Factor(0, 1, RelationFactor::SameBloc));
    EXPECT_FLOAT_EQ(0.0f, Factor(0, 3, RelationFactor::SameBloc));
    // Two leaders of different blocs are rivals; a leader alone in its bloc leads nobody.
    const Game::Bloc& alone = *blocs->GetBlocs()[2];
    EXPECT_FALSE(alone.IsLedBy(N(5)));
    // n2 and n3 each lead at least one other nation, which the rival factor needs on both sides;
    // n5 has no other member and so gets none with n3.
    EXPECT_FLOAT_EQ(-7.0f, Factor(2, 3, RelationFactor::RivalBlocLeaders));
    EXPECT_FLOAT_EQ(0.0f, Factor(3, 5, RelationFactor::RivalBlocLeaders));
    EXPECT_FLOAT_EQ(0.0f, Factor(2, 0, RelationFactor::RivalBlocLeaders));
    // A set-up whose leader names no nation keeps no leader, and no member.
    EXPECT_EQ(nullptr, blocs->GetBlocs()[3]->GetLeader());
    EXPECT_TRUE(relations->AreBlocContactsDirty());
    // n1 (p2) neighbours n3's bloc through n2 (p3) and n3 (p4); n5's bloc touches only n4.
    EXPECT_TRUE(relations->AreBlocsInContactCached(N(0), N(4)));
    // Creating the blocs left the contacts marked dirty, and the first cached query worked them
    // out and cleared the mark. The dirty check therefore has to stand before that query.
    EXPECT_FALSE(relations->AreBlocContactsDirty());
    EXPECT_FALSE(relations->AreBlocsInContactCached(N(0), N(5)));
    EXPECT_TRUE(relations->AreBlocsInContactCached(N(3), N(5)));
}

// A set-up that names its leader only as the leader (as a generated world's does) still has it lead:
// without it the members had a bloc nobody led, which no save could hold.
TEST_F(BlocTest, AScenarioBlocWhoseMemberListLeavesOutItsLeaderIsStillLed)
{
    MakeBlocWorld(4, {Game::ScenarioBlocSetup::New("west", "West", "n0", {"n1", "n2"}),
                      Game::ScenarioBlocSetup::New("east", "East", "n1", {"n3"})});
    ASSERT_EQ(2u, blocs->GetBlocs().size());
    const Game::Bloc& west = *blocs->GetBlocs()[0];
    EXPECT_EQ(N(0), west.GetLeader());
    EXPECT_EQ(N(0), west.GetMembers().front());
    EXPECT_EQ(3u, west.GetMembers().size());
    EXPECT_FLOAT_EQ(10.0f, Factor(0, 1, RelationFactor::SameBloc));
    EXPECT_FLOAT_EQ(4.0f, Factor(1, 2, RelationFactor::SameBloc));
    const Game::Bloc& east = *blocs->GetBlocs()[1];
    // Set-ups are applied in order: west takes n1 as a member first, so east cannot have it as
    // leader and stays without one, and n1's own pointer still names west.
    EXPECT_EQ(nullptr, east.GetLeader()) << "its leader is in another bloc already";
    EXPECT_EQ(&west, N(1)->GetBloc());
}

TEST_F(BlocTest, ALeadersMonthlyScoreTakesAShareOfTheOtherMembersProvincesAndAMembersDoesNot)
{
    MakeBlocWorld(4, {Game::ScenarioBlocSetup::New("west", "West", "n0", {"n0", "n1", "n2"})});
    blocs->memberIncomeFactor = 0.25f;
    N(1)->GetProvinces()[0]->GetInfo()->weight = 7;
    // 0.25 x 10 = 2.5 is the case that tells rounding up from rounding half to even, which would
    // give 2 and a share of 4 in place of 5.
    N(2)->GetProvinces()[0]->GetInfo()->weight = 10;
    registry->SetProgressFactor(1.0f);
    const int32_t expected = 2 + 3; // 0.25 x 7 and 0.25 x 10, each rounded up
    ASSERT_TRUE(N(0)->IsBlocLeader());
    EXPECT_EQ(N(0), N(1)->GetBlocLeader());
    for (const auto& [nation, share] : {std::pair{N(0), expected}, std::pair{N(1), 0}, std::pair{N(3), 0}})
    {
        Game::MonthlyScoreBreakdown breakdown;
        const int32_t total = nation->ComputeMonthlyScore(&breakdown);
        EXPECT_EQ(share, breakdown.lines[3]) << Utf8(nation->GetDefinition()->key);
        int32_t sum = 0;
        for (int32_t line : breakdown.lines)
            sum += line;
        EXPECT_EQ(total, sum) << "the lines add up to the score";
    }
}

TEST_F(BlocTest, JoiningSpreadsTheReferencePairsEffectsAndDelaysTheLeader)
{
    MakeBlocWorld(4, {Game::ScenarioBlocSetup::New("west", "West", "n0", {"n0", "n1"})});
    Game::Bloc* west = blocs->GetBlocs()[0];
    EXPECT_EQ(0, N(0)->GetBlocReadyDay()); // a silent add: today, no delay
    // Both effects are put straight on the record of n0 and n1 so that the join has something to
    // spread; no other pair of the bloc has either yet.
    relations->FindPairRecord(0, 1)->SetFactor(RelationFactor::LastingBlocEffect, 4.0f);
    relations->FindPairRecord(0, 1)->SetFactor(RelationFactor::BlocEffect, 3.0f);
    blocs->leaderReadyDelayDays = 30;
    // The list is shared by the whole file, so whatever an earlier test's listener put in it has
    // to go before this one starts to count.
    s_BlocTestChanges.clear();
    blocs->MembershipChanged.Add(nullptr, [](scriptrt::ManagedObject*, Game::Nation* nation, Game::Bloc* bloc)
                                 { s_BlocTestChanges.emplace_back(nation, bloc); });
    // The join that succeeds is the only one reported. The second finds n2 already in the bloc,
    // returns false and raises no event, so the list below holds exactly one entry.
    ASSERT_TRUE(blocs->JoinBloc(N(2), west));
    EXPECT_FALSE(blocs->JoinBloc(N(2), west));
    EXPECT_EQ((std::vector<std::pair<Game::Nation*, Game::Bloc*>>{{N(2), west}}), s_BlocTestChanges);
    EXPECT_TRUE(relations->AreBlocContactsDirty());
    // Today is day 0 and the delay is 30, so a join that is not silent makes the leader ready
    // again on day 30, while the silent scenario adds left it at 0.
    EXPECT_EQ(30, N(0)->GetBlocReadyDay());
    EXPECT_EQ("n0 n1 n2", Members(*west));
    // The reference pair is the leader and the member at position 1: its values reach the pairs that had
    // none, and the pair that had them keeps them.
    EXPECT_EQ((std::vector<float>{10.0f, 3.0f, 4.0f}), BlocFactors(0, 2));
    // The two effects are copied from the reference pair, but the first value is not: it follows
    // the pair's own roles, 4 for the two members here against 10 where n0 leads.
    EXPECT_EQ((std::vector<float>{4.0f, 3.0f, 4.0f}), BlocFactors(1, 2));
    EXPECT_EQ((std::vector<float>{10.0f, 3.0f, 4.0f}), BlocFactors(0, 1));
}

TEST_F(BlocTest, AJoiningMemberCountsInTheLeadersTributeAtOnce)
{
    MakeBlocWorld(4, {Game::ScenarioBlocSetup::New("west", "West", "n0", {"n0", "n1"})});
    Game::Bloc* west = blocs->GetBlocs()[0];
    registry->SetProgressFactor(1.0f);
    N(1)->GetProvinces()[0]->SetEconomicValue(40.0f);
    N(2)->GetProvinces()[0]->SetEconomicValue(80.0f);
    auto* score = Game::ScoreModule::Of(N(0)->GetKind1Module());
    ASSERT_NE(nullptr, score);
    score->rate = 0.5f;
    // The rate was written straight to its field, so the collected amount has to be worked out
    // again to give the baseline: n1's 40 x 0.5 = 20.
    score->Recalculate();
    ASSERT_FLOAT_EQ(20.0f, score->collected);
    west->AddMember(N(2), true);
    // No recalculation is asked for here: adding the member has to bring the leader's total up to
    // date by itself, with n2's 80 x 0.5 = 40 on top of the 20.
    EXPECT_FLOAT_EQ(20.0f + 40.0f, score->collected);
}

TEST_F(BlocTest, LeavingAndDissolvingClearEveryBlocFactorOfTheDepartedPairs)
{
    MakeBlocWorld(4, {Game::ScenarioBlocSetup::New("west", "West", "n0", {"n0", "n1", "n2", "n3"})});
    Game::Bloc* west = blocs->GetBlocs()[0];
    // This sets the lasting effect to 1.5 and the next call the bloc effect to 2, so that with the
    // 4 for two members all three bloc factors are there to be cleared.
    blocs->RefreshMemberRelations(*west, false, 1.5f);
    blocs->AddMemberRelationBonus(*west, false, 2.0f);
    EXPECT_EQ((std::vector<float>{4.0f, 2.0f, 1.5f}), BlocFactors(2, 3));
    // The relation is the base of 50 plus the pair's factors: 50 + 4 + 2 + 1.5.
    EXPECT_FLOAT_EQ(57.5f, relations->GetRelation(N(2), N(3)));

    ASSERT_TRUE(blocs->LeaveBloc(N(3), west, true));
    EXPECT_EQ(nullptr, N(3)->GetBloc());
    EXPECT_EQ("n0 n1 n2", Members(*west));
    for (int32_t other : {0, 1, 2})
    {
        EXPECT_EQ((std::vector<float>{0.0f, 0.0f, 0.0f}), BlocFactors(3, other)) << other;
        // Back to the bare 50, so nothing of the bloc stays in the relation itself, not even for
        // the pair with the leader, whose factor was 10.
        EXPECT_FLOAT_EQ(50.0f, relations->GetRelation(N(3), N(other)));
    }
    // n3 is no longer a member, so leaving again is refused.
    EXPECT_FALSE(blocs->LeaveBloc(N(3), west, true));

    // The leader leaving dissolves the bloc: no bloc factor stays on any pair.
    ASSERT_TRUE(blocs->LeaveBloc(N(0), west, true));
    EXPECT_TRUE(blocs->GetBlocs().empty());
    for (int32_t a = 0; a < 4; ++a)
    {
        EXPECT_EQ(nullptr, N(a)->GetBloc());
        for (int32_t b = a + 1; b < 4; ++b)
            EXPECT_EQ((std::vector<float>{0.0f, 0.0f, 0.0f}), BlocFactors(a, b)) << a << " " << b;
    }
}

TEST_F(BlocTest, DisbandingRemovesTheOthersFromTheLastAndTheDepartureLeavingOneDissolves)
{
    MakeBlocWorld(5, {Game::ScenarioBlocSetup::New("west", "West", "n0", {"n0", "n1", "n2", "n3"}),
                      Game::ScenarioBlocSetup::New("east", "East", "n4", {"n4"})});
    Game::Bloc* west = blocs->GetBlocs()[0];
    s_BlocTestChanges.clear();
    blocs->MembershipChanged.Add(nullptr, [](scriptrt::ManagedObject*, Game::Nation* nation, Game::Bloc* bloc)
                                 { s_BlocTestChanges.emplace_back(nation, bloc); });
    blocs->DisbandBloc(west, true);
    // Members go from the end of the list, one event each. When n1 leaves, only n0 is left and the
    // bloc dissolves, so the leader is freed without an event of its own.
    EXPECT_EQ((std::vector<std::pair<Game::Nation*, Game::Bloc*>>{{N(3), west}, {N(2), west}, {N(1), west}}),
              s_BlocTestChanges);
    ASSERT_EQ(1u, blocs->GetBlocs().size());
    for (int32_t a = 0; a < 4; ++a)
        EXPECT_EQ(nullptr, N(a)->GetBloc());
    EXPECT_FLOAT_EQ(0.0f, Factor(0, 3, RelationFactor::SameBloc));
    // Clearing disbands the rest; a bloc of its leader alone is dissolved, so its leader is in no bloc.
    ASSERT_EQ(blocs->GetBlocs()[0], N(4)->GetBloc());
    // East has moved up to index 0 since west went, and its only member is its leader. Removing
    // the others alone would free nobody here, so clearing also has to dissolve the bloc.
    blocs->ClearAll();
    EXPECT_TRUE(blocs->GetBlocs().empty());
    EXPECT_EQ(nullptr, N(4)->GetBloc());
}

TEST_F(BlocTest, SavedBlocsRestoreTheirMembersAndFactorsAndWriteTheSameBytes)
{
    MakeBlocWorld(5, {Game::ScenarioBlocSetup::New("west", "West", "n1", {"n0", "n1", "n2"}),
                      Game::ScenarioBlocSetup::New("ghost", "Ghost", "nobody", {"nobody"})});
    // A bloc made with New and filled by hand does not enter the manager's save: this one has a
    // leader and a member, yet the data read back holds west alone.
    Game::Bloc* founded = Game::Bloc::New(blocs);
    founded->AssignLeader(N(3));
    founded->AddMember(N(4), true);
    founded->RefreshName();
    Game::BinaryWriter saved;
    blocs->WriteSave(saved);

    // Another game's blocs go; the saved ones come back by index.
    blocs->ClearAll();
    Game::BinaryReader reader(saved.Bytes());
    Game::BlocManagerSaveData* data = Game::BlocManager::ReadSaveData(reader);
    ASSERT_NE(nullptr, data);
    // Nothing is left over: the reader takes exactly the bytes the writer put out, so whatever
    // follows the blocs in a larger save would start at the right place.
    EXPECT_EQ(0u, reader.Remaining());
    ASSERT_EQ(1u, data->blocs.size()); // the leaderless bloc is neither written nor counted
    EXPECT_EQ("west", Utf8(data->blocs[0]->GetSetupKey()));
    // The leader is saved as a nation index, not a name or a place in the list: n1 is nation 1
    // although it is the bloc's first member.
    EXPECT_EQ(1, data->blocs[0]->GetSavedLeaderIndex());
    blocs->RestoreFromSave(*data);
    ASSERT_EQ(1u, blocs->GetBlocs().size());
    const Game::Bloc& west = *blocs->GetBlocs()[0];
    EXPECT_EQ("n1 n0 n2", Members(west));
    EXPECT_EQ("West", Utf8(west.GetName()));
    EXPECT_FLOAT_EQ(10.0f, Factor(1, 2, RelationFactor::SameBloc));
    EXPECT_FLOAT_EQ(4.0f, Factor(0, 2, RelationFactor::SameBloc));
    Game::BinaryWriter again;
    blocs->WriteSave(again);
    // With both ends given, the comparison also fails when one save is longer than the other, not
    // only when a byte differs.
    EXPECT_TRUE(std::equal(saved.Bytes().begin(), saved.Bytes().end(), again.Bytes().begin(), again.Bytes().end()));
}

TEST_F(BlocTest, ABlocFoundedInPlayIsSavedWithAnEmptyKeyThatReadsBackAsNone)
{
    MakeBlocWorld(2, {});
    Game::Bloc* founded = Game::Bloc::New(blocs);
    founded->AssignLeader(N(0));
    founded->AddMember(N(1), true);
    founded->SetName(Text("Founded"));
    Game::BinaryWriter writer;
    founded->Write(writer);
    Game::Bloc* read = Game::Bloc::New(blocs);
    Game::BinaryReader reader(writer.Bytes());
    // Reading fills in the saved indices, key and name only; turning indices into members is left
    // to the manager's restore.
    read->Read(reader);
    EXPECT_FALSE(reader.Failed());
    EXPECT_EQ(nullptr, read->GetSetupKey());
    EXPECT_EQ((Game::GameList<int32_t>{0, 1}), read->GetSavedMemberIndices());
    EXPECT_EQ("Founded", Utf8(read->GetName()));
    // A member count beyond the bytes fails the reader before anything is sized by it.
    std::vector<uint8_t> forged(writer.Bytes().begin(), writer.Bytes().end());
    // The empty key takes 1 byte and the leader's index 4, so the member count starts at 5 and
    // this is its last byte. The count changes from 2 to more members than the remaining bytes can
    // hold.
    forged[1 + 4 + 3] = 0x7f;
    Game::BinaryReader forgedReader(forged);
    Game::Bloc::New(blocs)->Read(forgedReader);
    EXPECT_TRUE(forgedReader.Failed());
}
} // namespace

TEST_F(BlocTest, ASaveListingANationTwiceOrInTwoBlocsLoadsItIntoOneBlocOnly)
{
    MakeBlocWorld(4, {});
    Game::BinaryWriter forged;
    forged.WriteInt32(2);
    // n1 twice in the first bloc, then again in the second; the second's leader is the first's member n3.
    for (const std::vector<int32_t>& bloc : {std::vector<int32_t>{0, 0, 1, 1, 3}, std::vector<int32_t>{3, 3, 1, 2}})
    {
        // Written by hand in the order a bloc is read: key, leader's index, member count, member
        // indices, name. The first number of each list is the leader and is not part of the count,
        // hence the size less one.
        forged.WriteText(Text(""));
        forged.WriteInt32(bloc[0]);
        forged.WriteInt32(static_cast<int32_t>(bloc.size() - 1));
        for (size_t i = 1; i < bloc.size(); ++i)
            forged.WriteInt32(bloc[i]);
        forged.WriteText(Text("Forged"));
    }
    // One more number follows the blocs in the manager's data, zero here.
    forged.WriteInt32(0);
    Game::BinaryReader reader(forged.Bytes());
    Game::BlocManagerSaveData* data = Game::BlocManager::ReadSaveData(reader);
    ASSERT_NE(nullptr, data);
    blocs->RestoreFromSave(*data);

    for (int32_t i = 0; i < 4; ++i)
    {
        int32_t listed = 0;
        for (const Game::Bloc* bloc : blocs->GetBlocs())
        {
            // Counting every occurrence catches a nation listed twice in one bloc, and adding up
            // over the blocs catches one listed in two. The total has to be 1 for a nation with a
            // bloc and 0 for one without.
            const auto count = std::count(bloc->GetMembers().begin(), bloc->GetMembers().end(), N(i));
            listed += static_cast<int32_t>(count);
            if (count > 0)
            {
                EXPECT_EQ(bloc, N(i)->GetBloc()) << "n" << i;
            }
        }
        EXPECT_EQ(N(i)->GetBloc() != nullptr ? 1 : 0, listed) << "n" << i;
    }
    // A nation still listed in a bloc it does not point to could be left with a stale pointer
    // here, so clearing has to end with all four free.
    blocs->ClearAll();
    for (int32_t i = 0; i < 4; ++i)
        EXPECT_EQ(nullptr, N(i)->GetBloc()) << "n" << i;
}

namespace
{
// The relations and the blocs, as much of them as a save carries.
uint64_t SavedStateHash(const Game::NationRelations& relations, const Game::BlocManager& blocs)
{
    // The hash is limited to what a save carries, since only that can be expected to survive a
    // load. The relations go in before the blocs for both hashes that are compared.
    Game::StateHash hash = Game::StateHash::OfSavedState();
    relations.AddToStateHash(hash);
    blocs.AddToStateHash(hash);
    return hash.Value();
}

TEST_F(BlocTest, BlocsWithTheirEffectsAndChangedRelationsLoadBackToTheSameStateAndBytes)
{
    MakeBlocWorld(5, {Game::ScenarioBlocSetup::New("west", "West", "n0", {"n0", "n1", "n2"})});
    Game::Bloc* west = blocs->GetBlocs()[0];
    ASSERT_TRUE(blocs->JoinBloc(N(3), west, true));
    blocs->RefreshMemberRelations(*west, false, 1.5f);
    blocs->AddMemberRelationBonus(*west, false, 2.0f);
    // n4 is outside the bloc, so these two changes sit on pairs that restoring the blocs does not
    // touch: they can come back only from the saved relations.
    relations->AddAccumulated(N(0), N(4), 6.0f);
    relations->FindPairRecord(1, 4)->lastCriticalDay = 12;
    // n4 has no bloc, yet it counts as in contact with n0's bloc, which reaches it through n3
    // since the join.
    ASSERT_TRUE(relations->AreBlocsInContactCached(N(0), N(4)));
    const uint64_t before = SavedStateHash(*relations, *blocs);
    Game::BinaryWriter savedBlocs;
    blocs->WriteSave(savedBlocs);
    Game::BinaryWriter savedRelations;
    relations->WriteSaveData(savedRelations);

    // Loading as a saved game does: fresh relations, the blocs, then the relations' saved values.
    relations->Rebuild();
    Game::BinaryReader blocReader(savedBlocs.Bytes());
    Game::BlocManagerSaveData* data = Game::BlocManager::ReadSaveData(blocReader);
    ASSERT_NE(nullptr, data);
    // The old blocs were not cleared first: the restore replaces them itself, and any left behind
    // would show in the hash and in the second save.
    blocs->RestoreFromSave(*data);
    Game::BinaryReader relationReader(savedRelations.Bytes());
    // Read after the blocs, because restoring members writes their pair factors; in this order the
    // saved values have the last word.
    ASSERT_TRUE(relations->ReadSaveData(relationReader));

    EXPECT_EQ((std::vector<float>{4.0f, 2.0f, 1.5f}), BlocFactors(2, 3));
    EXPECT_EQ(before, SavedStateHash(*relations, *blocs));
    Game::BinaryWriter blocsAgain;
    blocs->WriteSave(blocsAgain);
    Game::BinaryWriter relationsAgain;
    relations->WriteSaveData(relationsAgain);
    EXPECT_TRUE(std::equal(savedBlocs.Bytes().begin(), savedBlocs.Bytes().end(), blocsAgain.Bytes().begin(),
                           blocsAgain.Bytes().end()));
    EXPECT_TRUE(std::equal(savedRelations.Bytes().begin(), savedRelations.Bytes().end(), relationsAgain.Bytes().begin(),
                           relationsAgain.Bytes().end()));
}
} // namespace
