// What the front screens ask of a running operation: withdrawing it, one side giving it up, the change
// notice, whether a side can take an operation on and its chance; and a region's unit bonuses.

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <vector>

#include "Game/Diplomacy/Wars/WarTestSupport.h"
#include "Game/Model/Base/BinaryStream.h"
#include "Game/Model/Base/StateHash.h"
#include "Game/Model/Definitions/ProvinceAttributes.h"
#include "Game/Model/Provinces/Province.h"

namespace waroperationordertests
{
using Game::FrontSide;
using Game::OperationRequirement;
using Game::WarOperation;
using Game::WarOperationDefinition;

// Adds a change counter to the shared war fixture. The tests below launch an operation on the
// fixture's front, end or save it, and compare what the front, the forces and the operation report
// afterwards.
class WarOperationOrderTest : public wartests::WarOperationTest
{
protected:
    static void Counted(scriptrt::ManagedObject*) { ++s_Changes; }
    // Static because the callback receives only the listener, and the tests register a null one.
    // The count outlives a test, so each user sets it to 0 before registering.
    static inline int32_t s_Changes = 0;
};

TEST_F(WarOperationOrderTest, WithdrawingGivesBothSidesUnitsBackWithoutAnOutcome)
{
    WarOperation* operation = Launch();
    ASSERT_NE(nullptr, operation);
    Game::ForceEntry* entry = front->GetFirstSide()->GetForces()->FindEntry(infantry);
    // Guards the later check: without a reservation to give back, a reserved count of 0 after the
    // withdrawal would prove nothing.
    ASSERT_GT(entry->GetReserved(), 0);
    s_Changes = 0;
    operation->SetChangedCallback(nullptr, &Counted);
    operation->Withdraw();
    EXPECT_EQ(1, s_Changes);
    EXPECT_EQ(0, entry->GetReserved());
    EXPECT_EQ(0, front->GetSecondSide()->GetForces()->FindEntry(infantry)->GetReserved());
    EXPECT_EQ(nullptr, front->GetFirstSide()->GetActiveOperation());
    // A withdrawn operation has no winner, so IsFinished stays false for it. Code that holds on to
    // the pointer cannot use IsFinished to tell that it was withdrawn.
    EXPECT_EQ(nullptr, operation->GetWinner());
    EXPECT_EQ(0, front->GetBalance());
    operation->Withdraw();
    EXPECT_EQ(1, s_Changes) << "a withdrawn operation is not withdrawn twice";
}

TEST_F(WarOperationOrderTest, EachSideListsTheNationsLendingWhatItCommittedAndASaveKeepsThem)
{
    MakeBloc({0, 1});
    // The leader lends all it has left, the member the rest.
    front->GetFirstSide()->GetForces()->FindEntry(infantry)->Commit(20);
    WarOperation* operation = Launch();
    ASSERT_NE(nullptr, operation);
    using Nations = std::vector<Game::Nation*>;
    // Copies the participants into a vector, so the comparisons check the order of joining as well
    // as membership.
    const auto list = [](const WarOperation* op, bool first)
    { return Nations(op->GetParticipants(first).begin(), op->GetParticipants(first).end()); };
    EXPECT_EQ((Nations{N(0), N(1)}), list(operation, true));
    EXPECT_EQ((Nations{N(2)}), list(operation, false));
    // A day passing must not append the lenders a second time.
    operation->DailyStep();
    EXPECT_EQ((Nations{N(0), N(1)}), list(operation, true)) << "a nation takes part once";

    Game::BinaryWriter first;
    wars->WriteSave(first);
    Game::BinaryReader reader(first.Bytes());
    Game::WarManagerSaveData* data = Game::WarManager::ReadSaveData(reader, wars);
    ASSERT_NE(nullptr, data);
    wars->RestoreFromSave(*data);
    // Looked up from the manager again after the restore, so the checks read what was loaded and
    // not the operation launched above.
    const WarOperation* loaded = wars->GetWars()[0]->GetLink()->GetFirstSide()->GetActiveOperation();
    ASSERT_NE(nullptr, loaded);
    EXPECT_EQ((Nations{N(0), N(1)}), list(loaded, true));
    EXPECT_EQ((Nations{N(2)}), list(loaded, false));
    Game::BinaryWriter second;
    wars->WriteSave(second);
    // The four-iterator form also fails on different lengths, so the second save must match the
    // first byte for byte, participant order included.
    EXPECT_TRUE(std::equal(first.Bytes().begin(), first.Bytes().end(), second.Bytes().begin(), second.Bytes().end()));
}

TEST_F(WarOperationOrderTest, ASavedParticipantListLongerThanItsBytesIsRefusedAndAnUnknownNationIsLeftOut)
{
    MakeBloc({0, 1});
    front->GetFirstSide()->GetForces()->FindEntry(infantry)->Commit(20);
    WarOperation* operation = Launch();
    ASSERT_NE(nullptr, operation);
    // The offset worked out below holds only for two nations on the first side and one on the
    // second, so both sizes are pinned here.
    ASSERT_EQ(2u, operation->GetParticipants(true).size());
    ASSERT_EQ(1u, operation->GetParticipants(false).size());
    Game::BinaryWriter record;
    wars->WriteSave(record);
    Game::BinaryWriter alone;
    operation->WriteTo(alone);
    const std::vector<uint8_t> bytes(record.Bytes().begin(), record.Bytes().end());
    // Writing the operation alone gives a byte pattern to find inside the full save, which spares
    // the test from knowing what the manager writes before it.
    const auto at = std::search(bytes.begin(), bytes.end(), alone.Bytes().begin(), alone.Bytes().end());
    // Counts back from the operation's end: 4 + 2 * 5 = 14 bytes for the first side's list and 4 +
    // 5 = 9 for the second's, so the first count starts 23 bytes before the end.
    ASSERT_NE(bytes.end(), at);
    // The lists end the operation: a count, then an index and a rebel flag per nation, for each side.
    const size_t lists = static_cast<size_t>(at - bytes.begin()) + alone.Bytes().size() - (4 + 2 * 5) - (4 + 5);
    const auto read = [&](const std::vector<uint8_t>& file)
    {
        Game::BinaryReader reader(file);
        return Game::WarManager::ReadSaveData(reader, wars);
    };
    std::vector<uint8_t> overlong = bytes;
    overlong[lists + 3] = 0x7f; // a count of more nations than bytes are left
    // An impossible count refuses the whole save with a null result, rather than loading a
    // shortened list.
    EXPECT_EQ(nullptr, read(overlong));

    std::vector<uint8_t> unknown = bytes;
    // Skips the 4-byte count and changes the second byte of the first index, which makes the index
    // at least 0x7f00 = 32512 in either byte order. The counts stay intact, so the bytes still
    // parse.
    unknown[lists + 4 + 1] = 0x7f; // the first side's first nation: an index no nation has
    Game::WarManagerSaveData* data = read(unknown);
    ASSERT_NE(nullptr, data);
    wars->RestoreFromSave(*data);
    const WarOperation* loaded = wars->GetWars()[0]->GetLink()->GetFirstSide()->GetActiveOperation();
    ASSERT_NE(nullptr, loaded);
    // The unknown nation drops out without leaving a null in its place, and the one after it is
    // kept.
    EXPECT_EQ(std::vector<Game::Nation*>{N(1)},
              std::vector<Game::Nation*>(loaded->GetParticipants(true).begin(), loaded->GetParticipants(true).end()));
}

TEST_F(WarOperationOrderTest, TheSideThatGivesUpLosesTheOperationOnce)
{
    struct Case
    {
        bool launcherGivesUp;
        int32_t balance; // of the first side, the launcher: a lost operation of its own costs it nothing
    };
    // When the launcher quits, the other side wins an operation it never held, so no list changes
    // and the balance stays 0. When the opponent quits, the definition joins the first side's
    // completed list and the balance becomes 10.
    for (const Case& c : {Case{true, 0}, Case{false, 10}})
    {
        WarOperation* operation = Launch();
        ASSERT_NE(nullptr, operation);
        s_Changes = 0;
        operation->SetChangedCallback(nullptr, &Counted);
        FrontSide* quitter = c.launcherGivesUp ? front->GetFirstSide() : front->GetSecondSide();
        operation->EndFor(quitter);
        EXPECT_TRUE(operation->IsFinished());
        EXPECT_EQ(quitter->GetOpponent(), operation->GetWinner());
        EXPECT_EQ(c.balance, front->GetBalance());
        // Only a lower bound: ending an operation has to raise the notice, but how often is left
        // open.
        EXPECT_GE(s_Changes, 1);
        // Hashes the manager's state right after the first ending, so the repeated call is checked
        // against everything the hash covers and not just the balance.
        const uint64_t after = [&]
        {
            Game::StateHash hash;
            wars->AddToStateHash(hash);
            return hash.Value();
        }();
        operation->EndFor(quitter);
        Game::StateHash again;
        wars->AddToStateHash(again);
        EXPECT_EQ(after, again.Value()) << "an ended operation ends once";
        front->Reset();
    }
}

TEST_F(WarOperationOrderTest, ASideCanTakeAnOperationOnWhenOneRequiredUnitIsThereOrNoneIsAskedFor)
{
    FrontSide* side = front->GetFirstSide();
    EXPECT_TRUE(definition->CanApply(side, true)) << "6 infantry committed";
    side->GetForces()->ReleaseAll();
    EXPECT_FALSE(definition->CanApply(side, true)) << "every required unit missing";
    WarOperationDefinition* free = WarOperationDefinition::New("free", 1);
    free->launcherRequirements->Add(OperationRequirement::New("infantry", 0, 2));
    EXPECT_TRUE(free->CanApply(side, true)) << "nothing asked for";
    // Passing false selects the opponent's requirements, to which nothing was added; having no
    // requirement counts as being able to apply.
    EXPECT_TRUE(free->CanApply(side, false)) << "no list at all";
}

TEST_F(WarOperationOrderTest, TheChanceIsTheLaunchersShareOfTheCommittedUnits)
{
    FrontSide* first = front->GetFirstSide();
    FrontSide* second = front->GetSecondSide();
    EXPECT_FLOAT_EQ(0.5f, WarOperationDefinition::GetSuccessChance(first, second));
    second->GetForces()->ReleaseAll();
    EXPECT_FLOAT_EQ(1.0f, WarOperationDefinition::GetSuccessChance(first, second));
    first->GetForces()->ReleaseAll();
    // Both sides are empty now, so the two special results compete: the launcher's lack of units
    // gives 0 before the opponent's lack could give 1.
    EXPECT_FLOAT_EQ(0.0f, WarOperationDefinition::GetSuccessChance(first, second)) << "no strength of its own";
    EXPECT_FLOAT_EQ(0.0f, WarOperationDefinition::GetSuccessChance(nullptr, second));
}

// The preview tells the balance each outcome leaves, checked against the outcome itself: either side
// launching, winning and losing, with the operation held by neither side, by the opponent (the
// launcher cannot order one it holds), for an operation that holds units (no list moves), and on a
// front whose sum stands near or past either bound (the debug keys' adjustment, the first side's view).
TEST_F(WarOperationOrderTest, TheOutcomePreviewIsTheBalanceEachOutcomeLeaves)
{
    FrontSide* first = front->GetFirstSide();
    FrontSide* second = front->GetSecondSide();
    EXPECT_FALSE(definition->PreviewOutcome(first, nullptr).has_value());
    EXPECT_FALSE(definition->PreviewOutcome(first, first).has_value()) << "not its opponent";
    EXPECT_FALSE(definition->PreviewOutcome(nullptr, second).has_value());
    // Orderable by either side at any balance: which side may order what is not the preview's matter.
    definition->alwaysAvailable = true;
    struct Case
    {
        const char* name;
        bool heldByOpponent;
        bool holdsStacks;
        int32_t adjustment;
    };
    // Eight cases, two launchers and two outcomes make 32 passes over one front and one
    // definition, so each pass resets the front and sets the fields it depends on. Past a bound
    // the balance can stand still: at 150, when the second side wins an operation the first holds,
    // the sum drops from 160 to 150 and both lie beyond the bound. Taking the 10 points off the
    // bounded balance would give a wrong preview.
    for (const Case& c :
         {Case{"held by neither", false, false, 0}, Case{"held by the opponent", true, false, 0},
          Case{"holding units", false, true, 0}, Case{"near the upper bound", false, false, 95},
          Case{"past the upper bound", false, false, 150}, Case{"past the upper bound, held", true, false, 150},
          Case{"near the lower bound", false, false, -95}, Case{"past the lower bound, held", true, false, -150}})
        for (FrontSide* launcher : {first, second})
            for (const bool launcherWins : {true, false})
            {
                SCOPED_TRACE(::testing::Message()
                             << c.name << (launcher == first ? ", the first side" : ", the second side")
                             << (launcherWins ? " wins" : " loses"));
                front->Reset();
                front->SetBalanceAdjustment(c.adjustment);
                definition->holdsStacks = c.holdsStacks;
                if (c.heldByOpponent)
                    launcher->GetOpponent()->GetCompletedOperations().push_back(definition);
                // The list was filled directly and the adjustment just set, so the balance is
                // recomputed before the preview is compared with it.
                front->RecomputeBalance();
                // Taken before the launch, since the outcome may change the lists the preview
                // reads.
                const std::optional<Game::OperationOutcomePreview> preview =
                    definition->PreviewOutcome(launcher, launcher->GetOpponent());
                ASSERT_TRUE(preview.has_value());
                WarOperation* operation = Launch(launcher);
                ASSERT_NE(nullptr, operation);
                // EndFor takes the side that gives up, so the launcher wins when its opponent is
                // passed.
                operation->EndFor(launcherWins ? launcher->GetOpponent() : launcher);
                ASSERT_TRUE(operation->IsFinished());
                // Read from the launcher's view, as the preview is; the adjustment is in the first
                // side's view and so counts the other way when the second side launches.
                EXPECT_EQ(launcherWins ? preview->balanceOnWin : preview->balanceOnLoss,
                          front->GetBalanceFor(launcher));
            }
    // The passes share the fixture's definition, so its flags are put back. A failed ASSERT
    // returns early and skips this.
    definition->holdsStacks = false;
    definition->alwaysAvailable = false;
}

// A win of an operation that destroys flagged stacks takes the loser's units of each flagged type with
// units available (and of no other type), and moves no list of completed operations, as its preview
// says; without the flag on the type, or on the operation, the loser keeps its units.
TEST_F(WarOperationOrderTest, AWinThatDestroysFlaggedStacksTakesTheLosersFlaggedUnitsOnly)
{
    FrontSide* first = front->GetFirstSide();
    FrontSide* second = front->GetSecondSide();
    struct Case
    {
        const char* name;
        bool typeFlagged;
        bool destroys;
        int32_t lost;
        bool listMoves;
    };
    // The second case shows that the operation's flag alone keeps the lists still: no unit is lost
    // because the type is not flagged, yet the win is not added to the completed list.
    for (const Case& c : {Case{"flagged, destroying", true, true, Game::SideForces::kFlaggedStackLoss, false},
                          Case{"not flagged, destroying", false, true, 0, false},
                          Case{"flagged, not destroying", true, false, 0, true}})
    {
        SCOPED_TRACE(c.name);
        front->Reset();
        infantry->removalFlag = c.typeFlagged;
        definition->destroysFlaggedStacks = c.destroys;
        // Asked for after both flags are set, because destroysFlaggedStacks decides whether a win
        // moves a list.
        const std::optional<Game::OperationOutcomePreview> preview = definition->PreviewOutcome(first, second);
        ASSERT_TRUE(preview.has_value());
        WarOperation* operation = Launch(first);
        ASSERT_NE(nullptr, operation);
        Game::ForceEntry* losing = second->GetForces()->FindEntry(infantry);
        // Counted after the launch, so the difference holds only what the outcome removes.
        const int32_t before = losing->count;
        ASSERT_GT(losing->GetAvailable(), 0);
        const int32_t winnersBefore = first->GetForces()->FindEntry(infantry)->count;
        // Resolve names the winner, whereas EndFor names the side that gives up.
        operation->Resolve(first);
        ASSERT_TRUE(operation->IsFinished());
        EXPECT_EQ(c.lost, before - losing->count);
        EXPECT_EQ(winnersBefore, first->GetForces()->FindEntry(infantry)->count) << "the winner keeps its own";
        const auto& won = first->GetCompletedOperations();
        EXPECT_EQ(c.listMoves, std::find(won.begin(), won.end(), definition) != won.end());
        EXPECT_EQ(preview->balanceOnWin, front->GetBalanceFor(first));
    }
    infantry->removalFlag = false;
    definition->destroysFlaggedStacks = false;
}

TEST_F(WarOperationOrderTest, AProvinceFindsItsRegionsBonusOfEitherKindForAUnitType)
{
    Game::Province* province = front->GetBattlefield();
    ASSERT_NE(nullptr, province);
    ASSERT_NE(nullptr, province->GetRegion());
    EXPECT_EQ(nullptr, province->FindUnitBonus(infantry->key, true)) << "no lists in the data";
    auto* entry = static_cast<Game::UnitBonusEntry*>(scriptrt::ObjectNew(Game::UnitBonusEntry::StaticClass()));
    entry->unitTypeKey = scriptrt::StringNew("infantry");
    // A negative value is still an entry: the lookup returns the record itself and does not filter
    // out penalties.
    entry->value = -2;
    // Only the defence list is created. The lookup with true must therefore still find nothing,
    // which shows that the two kinds are kept apart.
    province->GetRegion()->defenceBonuses = scriptrt::List<Game::UnitBonusEntry*>::New();
    province->GetRegion()->defenceBonuses->Add(entry);
    EXPECT_EQ(entry, province->FindUnitBonus(infantry->key, false));
    EXPECT_EQ(nullptr, province->FindUnitBonus(infantry->key, true));
    EXPECT_EQ(nullptr, province->FindUnitBonus(scriptrt::StringNew("cavalry"), false));
}
} // namespace waroperationordertests
