// The nation item module: starting, refusing, cancelling and refunding orders, slots, revocation chains,
// the monthly refresh and the saved form; what a bloc leadership's founding requirements ask of it.
#include <gtest/gtest.h>

#include <vector>

#include "Game/Diplomacy/Blocs/Bloc.h"
#include "Game/Diplomacy/Blocs/BlocManager.h"
#include "Game/Diplomacy/Blocs/BlocProject.h"
#include "Game/Diplomacy/Blocs/BlocScoring.h"
#include "Game/Model/Base/BinaryStream.h"
#include "Game/Model/Definitions/UnitType.h"
#include "Game/Model/Nations/NationTemplate.h"
#include "Game/Model/Time/GameClock.h"
#include "Game/Model/World/WorldIndex.h"
#include "Game/Modules/BlocLeadership.h"
#include "Game/Modules/DriftComponentC.h"
#include "Game/Rules/Items/ItemTestSupport.h"
#include "Testing/LogCapture.h"

namespace nationitemmoduletests
{
using Game::BlocLeadership;
using Game::ItemOrder;
using Game::ItemOrderState;
using Game::NationItemEntry;
using nationtestsupport::Text;
using nationtestsupport::Utf8;

// Runs the nation item module in a small world of two nations, a and b, that share one registry,
// one clock and one world index. Each test puts item templates in with Category before Build,
// since the nations' modules copy them there, then starts, grants, revokes or cancels through the
// module and reads the result from the nation's other modules. Orders move only when the clock
// advances a day. Saved forms are compared byte for byte after a restore into a rebuilt module.
// The later fixtures add a bloc manager and a scoring, so that gaining or losing an item reaches
// the leadership that needs it.
class NationItemModuleTest : public itemtestsupport::ItemWorldTest
{
};

// An order is identified by its entry and its target together. While the first order toward b is
// in the list, a second one toward b gives null and the list keeps its size of one.
TEST_F(NationItemModuleTest, ASecondOrderOfTheSameEntryAndTargetIsRefused)
{
    Build();
    Game::ItemRegistryEntry* entry = Action(40, 2, 3, 4);
    EXPECT_NE(nullptr, moduleA->StartOrder(entry, b, nullptr, false, -1));
    EXPECT_EQ(nullptr, moduleA->StartOrder(entry, b, nullptr, false, -1));
    EXPECT_EQ(1u, moduleA->orders.size());
    // The flag is read at each start, so setting it after the first order is enough to let a
    // second order of the same entry and target in beside it.
    entry->allowsSeveral = true;
    EXPECT_NE(nullptr, moduleA->StartOrder(entry, b, nullptr, false, -1));
}

// The two entries have different kinds, 11 and 10, and different targets, none and b, so the check
// for the same entry and target would let both in. Level orders exclude each other by a rule of
// their own.
TEST_F(NationItemModuleTest, OneLevelOrderAtATime)
{
    Build();
    Game::ItemRegistryEntry* up = Action(11, 5, 0, 0);
    Game::ItemRegistryEntry* down = Action(10, 5, 0, 0);
    ASSERT_NE(nullptr, moduleA->StartOrder(up, nullptr, nullptr, false, -1));
    // A level order is no item, yet its preparation occupies a slot like an item's does.
    EXPECT_EQ(1, moduleA->GetUsedSlots());
    EXPECT_EQ(nullptr, moduleA->StartOrder(down, b, nullptr, false, -1)) << "whatever the target";
    EXPECT_EQ(1u, moduleA->orders.size());
}

TEST_F(NationItemModuleTest, ALevelOrderCompletesIntoTheStateSetsLevel)
{
    Build();
    Game::ItemRegistryEntry* up = Action(12, 1, 0, 0);
    ASSERT_NE(nullptr, moduleA->StartOrder(up, nullptr, nullptr, false, -1));
    // One day of preparation takes two day steps here: the order is not finished on the step that
    // uses up its last day, so a single advance would not be enough to rely on.
    for (int32_t day = 0; day < 2; ++day)
        clock->AdvanceDay();
    EXPECT_EQ(2, a->GetStateSet()->GetLevel());
    EXPECT_EQ(0, moduleA->GetUsedSlots());
    EXPECT_TRUE(moduleA->orders.empty());
}

// A slot is taken when the order starts, not on its first day: no day passes here, and free slots
// still go from 3 to 0 after three starts.
TEST_F(NationItemModuleTest, ThreePreparingItemsFillThreeBaseSlots)
{
    Category({Node("one", 10), Node("two", 10), Node("three", 10), Node("four", 10)});
    Build(3);
    EXPECT_EQ(3, moduleA->GetFreeSlots());
    for (const char* key : {"one", "two", "three"})
        EXPECT_TRUE(moduleA->StartEntry(Item(moduleA, key))) << key;
    EXPECT_EQ(0, moduleA->GetFreeSlots());
    EXPECT_FALSE(NationItemEntry::HasFreeSlot(a));
    // The entry's own start check asks the nation for a free slot, so the fourth item is refused
    // although nothing else stands against it.
    EXPECT_FALSE(Item(moduleA, "four")->CanStart(a));
}

// Both costs are checked before either is taken. Each half of the test leaves one of the two
// short: first 6 points against a cost of 7, then a treasury of 3 against a cost of 4.
TEST_F(NationItemModuleTest, AnOrderThatCannotBePaidChangesNothing)
{
    Build();
    Game::ItemRegistryEntry* entry = Action(40, 2, 3, 4);
    entry->fixedPrimaryCost = 7;
    entry->fixedResourceCost = 4;
    Primary(a)->SetValue(6);
    Treasury(a)->SetValue(100);
    EXPECT_EQ(nullptr, moduleA->StartOrder(entry, b, nullptr, false, -1));
    EXPECT_EQ(6, Primary(a)->GetValue());
    EXPECT_EQ(100, Treasury(a)->GetValue());
    EXPECT_TRUE(moduleA->orders.empty());

    // The points now cover the cost and the treasury does not. If the module paid as it checked,
    // the points would drop from 50 to 43 before the treasury refused.
    Primary(a)->SetValue(50);
    Treasury(a)->SetValue(3);
    EXPECT_EQ(nullptr, moduleA->StartOrder(entry, b, nullptr, false, -1));
    EXPECT_EQ(50, Primary(a)->GetValue()) << "the primary cost is not taken when the treasury cannot pay";
    EXPECT_EQ(3, Treasury(a)->GetValue());
}

TEST_F(NationItemModuleTest, CancellingRefundsTheShareTruncatedTowardZero)
{
    Build();
    // Action entries and items have separate refund ratios. This one applies to the action entry
    // below; itemRefundRatio would leave its refund unchanged.
    items->actionRefundRatio = 0.5f;
    Game::ItemRegistryEntry* entry = Action(40, 2, 3, 4);
    entry->fixedPrimaryCost = 7;
    entry->fixedResourceCost = 7;
    Primary(a)->SetValue(100);
    Treasury(a)->SetValue(100);
    ASSERT_NE(nullptr, moduleA->StartOrder(entry, b, nullptr, false, -1));
    // Both costs leave at the start of the order, before any day passes: 100 - 7 = 93 for each.
    EXPECT_EQ(93, Primary(a)->GetValue());
    EXPECT_EQ(93, Treasury(a)->GetValue());
    moduleA->CancelOrder(entry, b);
    EXPECT_EQ(96, Primary(a)->GetValue()) << "0.5 x 7 refunds 3";
    EXPECT_EQ(96, Treasury(a)->GetValue());
    EXPECT_TRUE(moduleA->orders.empty());
}

TEST_F(NationItemModuleTest, CancellingAnActiveOrderTakesItsEffectsBack)
{
    Build();
    // With no preparation days the order becomes active inside StartOrder, so its effect of 4 is
    // applied before the call returns and no clock step is needed.
    Game::ItemRegistryEntry* entry = Action(40, 0, 10, 2);
    entry->effects->Add(Effect(4.0f));
    const int32_t before = EffectModule(a)->GetValue();
    ItemOrder* order = moduleA->StartOrder(entry, b, nullptr, false, -1);
    ASSERT_EQ(ItemOrderState::Active, order->GetState());
    EXPECT_EQ(before + 4, EffectModule(a)->GetValue());
    // The order is cancelled long before its 10 active days are over. What it applied must come
    // out at once, since a cancelled order gets no further day steps to do it.
    moduleA->CancelOrder(entry, b);
    EXPECT_EQ(before, EffectModule(a)->GetValue());
}

// A bloc project, kind 32, does not follow the usual cancel path. The order stays in the list and
// goes to its ending phase, its target is cleared, and the 7 points paid are not given back, so
// the value stays at 100 - 7 = 93.
TEST_F(NationItemModuleTest, CancellingABlocProjectKeepsItEndingWithoutRefund)
{
    Build();
    Game::ItemRegistryEntry* entry = Action(32, 2, 3, 4);
    entry->fixedPrimaryCost = 7;
    Primary(a)->SetValue(100);
    // The pointer is kept across the cancel and read afterwards. That holds only because this
    // kind's order remains in the module's list.
    ItemOrder* order = moduleA->StartOrder(entry, b, nullptr, false, -1);
    moduleA->CancelOrder(entry, b);
    EXPECT_EQ(93, Primary(a)->GetValue());
    ASSERT_EQ(1u, moduleA->orders.size());
    EXPECT_EQ(ItemOrderState::CoolingDown, order->GetState());
    EXPECT_EQ(nullptr, order->targetNation);
}

// Follows one item through a full run and a second one through a cancelled run. The status trails
// the order: it turns to running on the first day step, not at the start, and to completed once
// the two preparation days have been stepped through.
TEST_F(NationItemModuleTest, AnItemPreparesCompletesAndCancelsBackToNotStarted)
{
    Game::ItemNode* node = Node("road", 2, 0);
    node->fixedPrimaryCost = 10;
    node->actions->Add(Effect(5.0f));
    Category({node, Node("canal", 4)});
    Build();
    items->itemRefundRatio = 1.0f;
    Primary(a)->SetValue(30);
    const int32_t effectBefore = EffectModule(a)->GetValue();
    NationItemEntry* road = Item(moduleA, "road");
    ASSERT_TRUE(moduleA->StartEntry(road));
    EXPECT_EQ(20, Primary(a)->GetValue());
    EXPECT_EQ(1, moduleA->GetUsedSlots());
    // After one of two preparation days the item must be running but not complete, so its effect
    // is not yet in force. The next two advances carry it past the end of its preparation.
    clock->AdvanceDay();
    EXPECT_EQ(NationItemEntry::kStatusRunning, road->GetStatus());
    clock->AdvanceDay();
    clock->AdvanceDay();
    EXPECT_EQ(NationItemEntry::kStatusCompleted, road->GetStatus());
    EXPECT_EQ(effectBefore + 5, EffectModule(a)->GetValue());
    // Completion gives the slot back as well as applying the effect. If it stayed counted, each
    // finished item would lower the number that can be prepared from then on.
    EXPECT_EQ(0, moduleA->GetUsedSlots());
    EXPECT_TRUE(moduleA->orders.empty()) << "a completed item's order leaves the list";

    NationItemEntry* canal = Item(moduleA, "canal");
    ASSERT_TRUE(moduleA->StartEntry(canal));
    clock->AdvanceDay();
    // An item's order has no target nation, so null is passed to find it. The entry returns to
    // idle, not to revoked, because it was never completed.
    moduleA->CancelOrder(canal, nullptr);
    EXPECT_EQ(NationItemEntry::kStatusIdle, canal->GetStatus());
    EXPECT_EQ(0, moduleA->GetUsedSlots());
    EXPECT_TRUE(moduleA->orders.empty());
}

// Between the start and the first day step the entry still reads idle, so the status alone cannot
// show that it is in preparation. The refusal has to rest on the order the entry already holds; a
// second start would otherwise pay again and leave 10 points instead of 20.
TEST_F(NationItemModuleTest, AnItemStillPreparingIsNotStartedASecondTime)
{
    Game::ItemNode* node = Node("road", 2, 0);
    node->fixedPrimaryCost = 10;
    Category({node});
    Build();
    Primary(a)->SetValue(30);
    NationItemEntry* road = Item(moduleA, "road");
    ASSERT_TRUE(moduleA->StartEntry(road));
    ASSERT_EQ(NationItemEntry::kStatusIdle, road->GetStatus()) << "preparing: the status moves on its first day";
    ItemOrder* first = road->GetOperation();
    EXPECT_FALSE(moduleA->StartEntry(road));
    EXPECT_EQ(1u, moduleA->orders.size());
    EXPECT_EQ(first, road->GetOperation());
    EXPECT_EQ(20, Primary(a)->GetValue()) << "paid once";
    EXPECT_EQ(1, moduleA->GetUsedSlots());
}

// A permanent item keeps its effects once it has them, so its cancellation must tell a completed
// item from one in preparation. Here the effect of 5 was never applied, and taking it out would
// leave the effect value 5 below where it began.
TEST_F(NationItemModuleTest, CancellingThePreparationOfAPermanentItemTakesNothingItNeverGave)
{
    Game::ItemNode* node = Node("wall", 3, 2);
    node->permanent = true;
    node->fixedPrimaryCost = 10;
    node->actions->Add(Effect(5.0f));
    Category({node});
    Build();
    items->itemRefundRatio = 0.5f;
    Primary(a)->SetValue(30);
    const int32_t effectBefore = EffectModule(a)->GetValue();
    NationItemEntry* wall = Item(moduleA, "wall");
    ASSERT_TRUE(moduleA->StartEntry(wall));
    clock->AdvanceDay();
    moduleA->CancelOrder(wall, nullptr);
    EXPECT_EQ(effectBefore, EffectModule(a)->GetValue());
    // The start took 10 of 30 points and the ratio of 0.5 gives back 5: 30 - 10 + 5 = 25.
    EXPECT_EQ(25, Primary(a)->GetValue());
    EXPECT_EQ(0, moduleA->GetUsedSlots());
    EXPECT_EQ(NationItemEntry::kStatusIdle, wall->GetStatus());
    EXPECT_TRUE(moduleA->orders.empty());
    // Six days outlast the item's own 3 and 2 together. An order still alive somewhere after the
    // cancel would have moved the status by then.
    for (int32_t day = 0; day < 6; ++day)
        clock->AdvanceDay();
    EXPECT_EQ(NationItemEntry::kStatusIdle, wall->GetStatus());
    EXPECT_TRUE(moduleA->StartEntry(wall)) << "it can be ordered again";
}

// Handlers run in the middle of a cancellation and may call back into the module. The order must
// already count as cancelled when the notice goes out, or the inner call would find it again: 20 +
// 10 + 10 = 40 points instead of 30, and a slot count one too low.
TEST_F(NationItemModuleTest, ACancellationRepeatedFromItsOwnNoticeRefundsOnce)
{
    Game::ItemNode* node = Node("canal", 4);
    node->fixedPrimaryCost = 10;
    Category({node});
    Build();
    items->itemRefundRatio = 1.0f;
    Primary(a)->SetValue(30);
    NationItemEntry* canal = Item(moduleA, "canal");
    ASSERT_TRUE(moduleA->StartEntry(canal));
    // The handler is a plain function pointer, so its lambda cannot capture. A static variable can
    // be used without capture and carries the module in.
    static Game::NationItemModule* s_Module;
    s_Module = moduleA;
    moduleA->stateChanged = [](Game::ItemRegistryEntry* entry, void*) { s_Module->CancelOrder(entry, nullptr); };
    moduleA->CancelOrder(canal, nullptr);
    // The handler is taken off before the checks so that it cannot act on the module any further.
    moduleA->stateChanged = nullptr;
    EXPECT_EQ(30, Primary(a)->GetValue());
    EXPECT_EQ(0, moduleA->GetUsedSlots());
    EXPECT_TRUE(moduleA->orders.empty());
}

TEST_F(NationItemModuleTest, RevokeChainRevokesDependentsFirst)
{
    // Both items have 3 ending days, so their revocation orders remain in the list. Their
    // positions there show which of the two was revoked first.
    Game::ItemNode* base = Node("base", 0, 3);
    Game::ItemNode* dependent = Node("dependent", 0, 3);
    // A prerequisite is named by key and is set before Category and Build, because the copies are
    // linked to each other when the module is built.
    dependent->prerequisiteKeys->Add(Text("base"));
    Category({base, dependent});
    Build();
    moduleA->AddEntry(Text("base"));
    moduleA->AddEntry(Text("dependent"));
    EXPECT_FALSE(Item(moduleA, "base")->CanRevoke(a)) << "a completed dependent holds it";
    // RevokeEntry on the base would meet the completed dependent that holds it. The chain starts
    // at the far end: once the dependent is revoked, nothing stands in the way of the base.
    moduleA->RevokeChain(Item(moduleA, "base")->GetIdentifier());
    ASSERT_EQ(2u, moduleA->orders.size());
    EXPECT_EQ("dependent", Utf8(moduleA->orders[0]->entry->GetName()));
    EXPECT_EQ("base", Utf8(moduleA->orders[1]->entry->GetName()));
    EXPECT_EQ(NationItemEntry::kStatusRevoked, Item(moduleA, "base")->GetStatus());
    EXPECT_EQ(NationItemEntry::kStatusRevoked, Item(moduleA, "dependent")->GetStatus());
}

// A handler that revokes from inside the day step cancels an order the step has already passed: the
// orders after it must still have their day.
TEST_F(NationItemModuleTest, ARevocationInsideTheDayStepSkipsNoOrder)
{
    Game::ItemNode* dependent = Node("canal", 9);
    dependent->prerequisiteKeys->Add(Text("river"));
    Category({Node("river"), dependent, Node("harbour", 1), Node("quay", 1)});
    Build();
    // The river is granted first because the canal cannot start until its prerequisite is
    // completed.
    moduleA->AddEntry(Text("river"));
    // The order of the keys matters. The canal is at index 0, the harbour at 1 and the quay at 2,
    // so when the harbour's completion removes the canal, the quay moves down to index 1. A step
    // that went on to index 2 regardless would pass it over.
    for (const char* key : {"canal", "harbour", "quay"})
        ASSERT_TRUE(moduleA->StartEntry(Item(moduleA, key))) << key;
    static Game::NationItemModule* s_Module;
    s_Module = moduleA;
    moduleA->stateChanged = [](Game::ItemRegistryEntry* entry, void*)
    {
        // The name is compared first, so the cast is made only for an entry known to be an item.
        // It also ends the recursion, since the revocation's own notices concern other entries.
        if (Utf8(entry->GetName()) == "harbour" && static_cast<NationItemEntry*>(entry)->IsCompleted())
            s_Module->RevokeByKey(Text("river"));
    };
    // The loop stops on the day the harbour completes. One more advance would let a skipped quay
    // catch up and hide the lost day.
    for (int32_t day = 0; day < 2 && !Item(moduleA, "harbour")->IsCompleted(); ++day)
        clock->AdvanceDay();
    moduleA->stateChanged = nullptr;
    ASSERT_TRUE(Item(moduleA, "harbour")->IsCompleted());
    EXPECT_EQ(NationItemEntry::kStatusIdle, Item(moduleA, "canal")->GetStatus()) << "cancelled with its prerequisite";
    EXPECT_TRUE(Item(moduleA, "quay")->IsCompleted()) << "started with the harbour, it completes the same day";
    EXPECT_EQ(0, moduleA->GetUsedSlots());
}

// An item's upkeep is remembered as it was last applied, so a change to the template has no effect
// until a refresh. The refresh does nothing outside a new month unless it is forced.
TEST_F(NationItemModuleTest, TheMonthlyRefreshRunsOnlyOnANewMonth)
{
    Game::ItemNode* node = Node("toll");
    node->resourceUpkeep = 2;
    Category({node});
    Build();
    moduleA->AddEntry(Text("toll"));
    NationItemEntry* toll = Item(moduleA, "toll");
    EXPECT_EQ(2, toll->GetAppliedResourceUpkeep());
    node->resourceUpkeep = 5;
    // Advances at least one day and goes on until the day is not the first of a month, so that the
    // unforced refresh below has no reason to run.
    do
        clock->AdvanceDay();
    while (clock->HasMonthChanged());
    moduleA->MonthlyRefresh(false);
    EXPECT_EQ(2, toll->GetAppliedResourceUpkeep()) << "not a new month";
    EXPECT_EQ(2, a->GetStateSet()->GetUpkeepUnits());
    moduleA->MonthlyRefresh(true);
    EXPECT_EQ(5, toll->GetAppliedResourceUpkeep());
    // The nation's total is corrected by the difference, not added to: the 2 applied earlier is
    // replaced by 5. Adding the new upkeep on top would give 7.
    EXPECT_EQ(5, a->GetStateSet()->GetUpkeepUnits());
}

// Builds one order for each phase and one completed item without an order, saves, restores into a
// rebuilt module and saves again. Equal bytes show that the restore neither loses nor changes what
// is written.
TEST_F(NationItemModuleTest, SaveLoadSaveIsIdenticalWithOrdersInEveryPhase)
{
    Game::ItemNode* done = Node("done", 0, 4);
    done->actions->Add(Effect(3.0f));
    Game::ItemNode* revoked = Node("revoked", 0, 6);
    Category({Node("preparing", 9), done, revoked});
    Build();
    items->actionEntries = scriptrt::List<Game::ItemRegistryEntry*>::New();
    Game::ItemRegistryEntry* active = Action(40, 0, 8, 2);
    active->effects->Add(Effect(4.0f));
    Game::ItemRegistryEntry* cooling = Action(41, 0, 0, 9);
    const int32_t effectBefore = EffectModule(a)->GetValue();

    ASSERT_TRUE(moduleA->StartEntry(Item(moduleA, "preparing")));
    moduleA->AddEntry(Text("done"));
    moduleA->AddEntry(Text("revoked"));
    moduleA->RevokeEntry(Item(moduleA, "revoked"));
    ASSERT_NE(nullptr, moduleA->StartOrder(active, b, nullptr, false, -1));
    ASSERT_NE(nullptr, moduleA->StartOrder(cooling, b, nullptr, false, -1));
    // Two days are short of each day count in use: 9 for the preparation, 8 for the active order,
    // 6 and 9 for the two that are ending. No order changes phase before the save.
    clock->AdvanceDay();
    clock->AdvanceDay();
    // A value other than the default, so that a field left out of the restore would show in the
    // bytes.
    moduleA->extraSlotsA = 2;
    std::vector<ItemOrderState> states;
    for (const ItemOrder* order : moduleA->orders)
        states.push_back(order->GetState());
    ASSERT_EQ((std::vector<ItemOrderState>{ItemOrderState::Preparing, ItemOrderState::CoolingDown,
                                           ItemOrderState::Active, ItemOrderState::CoolingDown}),
              states);
    // The completed item contributes 3 and the active order 4. The completed item has no order, so
    // it does not appear in the states above.
    EXPECT_EQ(effectBefore + 7, EffectModule(a)->GetValue());

    const std::vector<uint8_t> first = Bytes(*moduleA);
    Game::BinaryReader reader({first.data(), first.size()});
    // A module without a nation has no registry to build from and serves only to hold what the
    // save reads. The restored module takes its contents from it.
    Game::NationItemModule* saved = Game::NationItemModule::New(Game::NationItemModule::kKind, nullptr);
    saved->ReadBinary(reader);
    ASSERT_FALSE(reader.Failed());
    // Nothing may be left over: the reader has to consume exactly what the writer produced, or
    // whatever is saved after this module would be read from the wrong place.
    EXPECT_EQ(0u, reader.Remaining());

    Game::NationItemModule* restored = Rebuild(a);
    restored->ApplyTemplate(*saved);
    // The second pass comes after the first, which has put the entries and orders in place.
    restored->ApplyTemplateSecondPass(*saved);
    EXPECT_EQ(first, Bytes(*restored));
    EXPECT_EQ(NationItemEntry::kStatusCompleted, Item(restored, "done")->GetStatus());
    EXPECT_EQ(NationItemEntry::kStatusRunning, Item(restored, "preparing")->GetStatus());

    // The restored effects take out exactly what they had applied.
    restored->RevokeEntry(Item(restored, "done"));
    restored->CancelOrder(active, b);
    // The effect module was not rebuilt and still held the 7 from before. Revoking takes out 3 and
    // cancelling 4, which works only if the restore kept the records of what had been applied.
    EXPECT_EQ(effectBefore, EffectModule(a)->GetValue());
}

// A saved game carries the item module inside the nation's snapshot: loading it files the completed
// items' effects again instead of applying them a second time.
TEST_F(NationItemModuleTest, ANationSnapshotRestoresItemsWithoutApplyingTheirEffectsTwice)
{
    Game::ItemNode* done = Node("done", 0, 4);
    done->actions->Add(Effect(3.0f));
    Category({Node("preparing", 9), done});
    Build();
    const int32_t effectBefore = EffectModule(a)->GetValue();
    ASSERT_TRUE(moduleA->StartEntry(Item(moduleA, "preparing")));
    moduleA->AddEntry(Text("done"));
    clock->AdvanceDay();
    ASSERT_EQ(effectBefore + 3, EffectModule(a)->GetValue());
    const std::vector<uint8_t> first = Bytes(*moduleA);

    // Unlike the direct restore, this goes through the nation's whole snapshot, written to bytes
    // and read into a second template, so the item module has to be found and filled by the
    // nation's own load.
    Game::NationTemplate* written = Game::NationTemplate::New();
    a->SaveToTemplate(written);
    Game::BinaryWriter writer;
    written->WriteTo(writer);
    Game::BinaryReader reader(writer.Bytes());
    Game::NationTemplate* read = Game::NationTemplate::New();
    read->ReadFrom(reader, nullptr);
    ASSERT_FALSE(reader.Failed());

    // The module is rebuilt before the load, so its statuses and orders can come only from the
    // snapshot.
    Game::NationItemModule* restored = Rebuild(a);
    a->LoadFromTemplate(read);
    EXPECT_EQ(first, Bytes(*restored));
    // Still 3 above the start. Applying the completed item's effect again during the load would
    // give 6, and the revocation below would then leave 3 behind.
    EXPECT_EQ(effectBefore + 3, EffectModule(a)->GetValue());
    restored->RevokeEntry(Item(restored, "done"));
    EXPECT_EQ(effectBefore, EffectModule(a)->GetValue());
}

TEST_F(NationItemModuleTest, ASavedOrderWhoseEntryIsGoneIsDroppedWithAWarning)
{
    Build();
    Game::ItemRegistryEntry* entry = Action(40, 5, 0, 0);
    ASSERT_NE(nullptr, moduleA->StartOrder(entry, b, nullptr, false, -1));
    const std::vector<uint8_t> bytes = Bytes(*moduleA);
    // The registry's action list is replaced after the save was written, so the entry named in the
    // saved order can no longer be found by its key.
    items->actionEntries = scriptrt::List<Game::ItemRegistryEntry*>::New();
    Game::BinaryReader reader({bytes.data(), bytes.size()});
    Game::NationItemModule* saved = Game::NationItemModule::New(Game::NationItemModule::kKind, nullptr);
    saved->ReadBinary(reader);
    ASSERT_FALSE(reader.Failed());
    Game::NationItemModule* restored = Rebuild(a);
    // The capture starts just before the restore, because the warning is logged during
    // ApplyTemplate.
    LogCapture log;
    restored->ApplyTemplate(*saved);
    EXPECT_TRUE(restored->orders.empty());
    EXPECT_TRUE(log.Contains("NationItemModule: a saved order names no item, dropped: action40"));
}

TEST_F(NationItemModuleTest, TruncatedSavesFailTheReader)
{
    Category({Node("one", 3)});
    Build();
    ASSERT_TRUE(moduleA->StartEntry(Item(moduleA, "one")));
    const std::vector<uint8_t> bytes = Bytes(*moduleA);
    // Cuts the save at every third length from 0 up to just below the full size, so the empty
    // input is included and the complete one is not. Each shortened form must set the reader's
    // failure flag.
    for (size_t cut = 0; cut < bytes.size(); cut += 3)
    {
        Game::BinaryReader reader({bytes.data(), cut});
        Game::NationItemModule::New(Game::NationItemModule::kKind, nullptr)->ReadBinary(reader);
        EXPECT_TRUE(reader.Failed()) << cut;
    }
}
// A unit type that needs no item is available to the third drift component's nation and unlocked; one
// that needs an item is available while the registry offers the item to the nation (not a unique item
// another nation holds) and unlocked once the nation completes it. Conditions ask both by name.
TEST_F(NationItemModuleTest, AUnitTypesItemDecidesWhetherItIsAvailableAndUnlocked)
{
    Game::ItemNode* rifles = Node("rifles", 2, 0);
    rifles->unique = true;
    Category({rifles});
    Build();
    Game::DriftComponentC* component = Game::DriftComponentC::Of(a->GetKind15Module());
    ASSERT_NE(nullptr, component);
    Game::UnitType* infantry = index->Find(Text("infantry"));
    ASSERT_NE(nullptr, infantry);
    // Asks through the member table by name, as conditions do. A name without a query also gives
    // false, so the true answers below are the ones that show both queries are registered.
    const auto ask = [&](const char* name, const char* key)
    {
        Game::QueryArguments arguments;
        arguments.argument = Text(key);
        const Game::ModuleQuery* query = component->GetMemberTable().FindQuery(Text(name));
        return query != nullptr && query->call(*component, arguments).boolValue;
    };

    EXPECT_FALSE(component->IsItemAvailable(Text("cavalry"))) << "no such type";
    EXPECT_FALSE(component->IsItemUnlocked(nullptr));
    EXPECT_TRUE(component->IsItemAvailable(Text("infantry")));
    EXPECT_TRUE(component->IsItemUnlocked(infantry)) << "needs no item";

    infantry->itemNeeded = true;
    infantry->itemKey = Text("rifles");
    EXPECT_TRUE(ask("IsItemAvailable", "infantry")) << "the unique item is free";
    EXPECT_FALSE(ask("IsItemUnlocked", "infantry"));
    // The claim is made directly in the registry, without b completing the item, which separates
    // availability from completion: a loses the offer while b, the holder, keeps it.
    items->ClaimUnique(b, Item(moduleB, "rifles"));
    EXPECT_FALSE(component->IsItemAvailable(Text("infantry"))) << "b holds the unique item";
    EXPECT_TRUE(Game::DriftComponentC::Of(b->GetKind15Module())->IsItemAvailable(Text("infantry")));
    items->ReleaseUnique(rifles);

    ASSERT_TRUE(moduleA->StartEntry(Item(moduleA, "rifles")));
    for (int32_t day = 0; day < 3; ++day)
        clock->AdvanceDay();
    ASSERT_EQ(NationItemEntry::kStatusCompleted, Item(moduleA, "rifles")->GetStatus());
    EXPECT_TRUE(ask("IsItemUnlocked", "infantry"));
    // The nation that completed the unique item still counts it as available; holding it closes it
    // only to others.
    EXPECT_TRUE(ask("IsItemAvailable", "infantry"));

    infantry->itemKey = Text("muskets");
    EXPECT_FALSE(component->IsItemAvailable(Text("infantry"))) << "an item the registry does not have";
    EXPECT_FALSE(component->IsItemUnlocked(infantry));
}

// A load gives the registry's owners back from the nations' items: "charter", which b completed first
// and a after it, is b's; "crown", which a completed and revoked, is free; so is "seal", which nobody
// holds.
TEST_F(NationItemModuleTest, ALoadGivesEachUniqueItemToTheFirstNationHoldingIt)
{
    std::vector<Game::ItemNode*> unique;
    for (const char* key : {"charter", "crown", "seal"})
    {
        // The templates are kept because ownership is recorded for the template, which both
        // nations' copies share.
        unique.push_back(Node(key, 2));
        unique.back()->unique = true;
    }
    Category({unique[0], unique[1], unique[2]});
    Build();
    moduleB->AddEntry(Text("charter"));
    // The grant to a goes through although b holds the item, and leaves b the owner. Both now have
    // it completed, which is the conflict a restore has to settle.
    moduleA->AddEntry(Text("charter"));
    moduleA->AddEntry(Text("crown"));
    moduleA->RevokeEntry(Item(moduleA, "crown"));
    ASSERT_EQ(b, items->GetUniqueOwner(unique[0]));
    ASSERT_EQ(nullptr, items->GetUniqueOwner(unique[1]));
    for (const auto& nations : {Game::GameList<Game::Nation*>{a, b}, Game::GameList<Game::Nation*>{b, a}})
    {
        // The owners are cleared first, as they are at the start of a load. Otherwise the ones
        // from the previous round would stay and the result would not come from the items.
        for (Game::ItemNode* data : unique)
            items->ReleaseUnique(data);
        items->RestoreUniqueOwners(nations);
        // For the order a, b the owner is a, and for b, a it is b. Both hold the item completed,
        // so only the position in the list decides.
        EXPECT_EQ(nations[0], items->GetUniqueOwner(unique[0])) << "the first in the order given";
        EXPECT_EQ(nullptr, items->GetUniqueOwner(unique[1])) << "revoked";
        EXPECT_EQ(nullptr, items->GetUniqueOwner(unique[2]));
    }
}

// a (the player) and b, with the items "charter" and "seal" that founding a leadership needs and
// "harbour" that it does not (each prepares for a day); a bloc manager over both and a scoring that
// asks for the two items. The bloc screens count the popups, the dissolution sounds and the
// leadership window's refreshes.
class LeadershipRequirementTest : public NationItemModuleTest
{
protected:
    // The base world comes first, then items, modules and relations, because the bloc manager is
    // bound to them. The world set at the end names a as the player and carries the manager, which
    // is how the item modules reach the blocs.
    void SetUp() override
    {
        NationItemModuleTest::SetUp();
        Category({Node("charter", 1), Node("seal", 1), Node("harbour", 1)});
        Build();
        MakeRelations();
        blocs = static_cast<Game::BlocManager*>(MakeBehaviour(Game::BlocManager::StaticClass(), "Blocs").GetInstance());
        blocs->BindWorld(registry, relations);
        scoring =
            static_cast<Game::BlocScoring*>(MakeBehaviour(Game::BlocScoring::StaticClass(), "Scoring").GetInstance());
        scoring->requirementKeys = scriptrt::List<scriptrt::String*>::New();
        scoring->requirementKeys->Add(Text("charter"));
        scoring->requirementKeys->Add(Text("seal"));
        Game::SessionlessModuleWorld world{table, cycle, registry, a, items, relations};
        world.blocs = blocs;
        Game::SetSessionlessModuleWorld(world);
        // The counters are static so that the screen hooks can reach them without a capture. They
        // outlive a test and are therefore reset here.
        s_Popups = s_Sounds = s_Refreshes = 0;
        s_WindowShown = true;
        Game::BlocScreens& screens = Game::BlocManager::Screens;
        screens = {};
        screens.showMessage = [](scriptrt::String*, scriptrt::String*, int32_t, int32_t, VantoEngine::Object*)
        { ++s_Popups; };
        screens.playDissolutionSound = [] { ++s_Sounds; };
        screens.isLeadershipWindowShown = [] { return s_WindowShown; };
        screens.refreshLeadershipWindow = [] { ++s_Refreshes; };
    }

    // The screen hooks are static too. They are cleared before the world goes down so that no
    // later test calls into this fixture's counters.
    void TearDown() override
    {
        Game::BlocManager::Screens = {};
        NationItemModuleTest::TearDown();
    }

    // Looks the module up from the nation on each call, so it still gives the right one after a
    // rebuild has replaced it.
    static Game::NationItemModule* Items(Game::Nation* nation)
    {
        return Game::NationItemModule::Of(nation->GetItemModule());
    }

    // AddEntry leaves an already completed item alone by default, so a test may grant the same key
    // in several rounds.
    static void Grant(Game::Nation* nation, std::initializer_list<const char*> keys)
    {
        for (const char* key : keys)
            Items(nation)->AddEntry(Text(key));
    }

    bool Registered(const BlocLeadership* leadership) const
    {
        const auto& list = scoring->GetLeaderships();
        return std::find(list.begin(), list.end(), leadership) != list.end();
    }

    static inline int s_Popups = 0;
    static inline int s_Sounds = 0;
    static inline int s_Refreshes = 0;
    static inline bool s_WindowShown = true;
    Game::BlocManager* blocs = nullptr;
    Game::BlocScoring* scoring = nullptr;
};

TEST_F(LeadershipRequirementTest, RevokingARequiredItemDissolvesTheLeadersBlocAndNoOtherRevocationDoes)
{
    // The second round swaps the roles in the same world. It can do so because the first one ends
    // with no bloc, and because Grant completes the revoked items again.
    for (const bool playerLeads : {true, false})
    {
        SCOPED_TRACE(playerLeads ? "the player leads" : "a computer nation leads");
        Game::Nation* leader = playerLeads ? a : b;
        Game::Nation* member = playerLeads ? b : a;
        Grant(leader, {"charter", "seal", "harbour"});
        Grant(member, {"charter"});
        ASSERT_TRUE(blocs->CreateBloc(leader, member, true));
        Game::Bloc* bloc = leader->GetBloc();
        // The leadership belongs to the nation and not to the bloc, so the pointer can still be
        // read after the bloc is gone.
        BlocLeadership* leadership = BlocLeadership::OfNation(leader);
        scoring->Recompute();
        ASSERT_TRUE(Registered(leadership));
        // Founding the bloc may already have shown a notice or played a sound. Only what the
        // revocations cause is to be counted.
        s_Popups = s_Sounds = 0;

        Items(leader)->RevokeByKey(Text("harbour"));
        EXPECT_EQ(bloc, member->GetBloc()) << "not a requirement";
        Items(member)->RevokeByKey(Text("charter"));
        EXPECT_EQ(bloc, member->GetBloc()) << "a member founded nothing";

        Items(leader)->RevokeByKey(Text("charter"));
        EXPECT_FALSE(leadership->IsActive());
        EXPECT_EQ(nullptr, leader->GetBloc());
        EXPECT_EQ(nullptr, member->GetBloc()) << "the members leave with the bloc";
        EXPECT_TRUE(blocs->GetBlocs().empty());
        EXPECT_FALSE(Registered(leadership));
        // Recompute is not called again after the dissolution, so the score has to be brought up
        // to date by the removal itself.
        EXPECT_EQ(0.0f, BlocLeadership::OfNation(member)->GetAttractionToward(leadership))
            << "the scores follow the unregistered leadership";
        EXPECT_EQ(0, s_Popups) << "dissolved without notices";
        // The dissolution sound is for the player's own bloc; a computer nation's bloc ends
        // silently.
        EXPECT_EQ(playerLeads ? 1 : 0, s_Sounds);
    }
}

TEST_F(LeadershipRequirementTest, AScenarioLeaderWithoutTheRequiredItemsKeepsItsBlocWhenItLosesAnotherItem)
{
    // A scenario's bloc has a leader whatever it holds.
    Grant(a, {"charter", "harbour"});
    // CreateBloc would refuse here because a lacks the seal. Assigning the leader and beginning to
    // lead directly goes round the requirement check, as a scenario does.
    Game::Bloc* bloc = Game::Bloc::New(blocs);
    bloc->AssignLeader(a);
    Game::BlocLeadership::OfNation(a)->BeginLeading(true);
    bloc->AddMember(b, true);
    ASSERT_TRUE(BlocLeadership::OfNation(a)->IsActive());

    // The seal is missing all along, so a rule that dissolved the bloc whenever a requirement is
    // unmet would end it here. What counts is whether the item just lost is itself required.
    Items(a)->RevokeByKey(Text("harbour"));
    EXPECT_EQ(bloc, a->GetBloc()) << "not a requirement";
    EXPECT_EQ(bloc, b->GetBloc());
    EXPECT_EQ(0, s_Sounds);

    Items(a)->RevokeByKey(Text("charter"));
    EXPECT_EQ(nullptr, a->GetBloc()) << "a requirement lost";
    EXPECT_EQ(nullptr, b->GetBloc());
}

TEST_F(LeadershipRequirementTest, FoundingNeedsTheRequiredItemsAndThePointsAndPaysTheFoundingCost)
{
    // Three separate payments: 5 points for the proposal, 20 points for the founding and 30 from
    // the treasury. The proposal is paid first, so the threshold and the founding cost are both
    // measured against what it leaves.
    scoring->activationCost = 20;
    scoring->foundingCashCost = 30;
    blocs->proposalPrimaryCost = 5;
    Treasury(a)->SetValue(100);
    // Each step grants more (a nation keeps what the steps before gave it).
    struct Step
    {
        const char* name;
        std::initializer_list<const char*> grant;
        // The levelCost of a step is written to the scoring's founding threshold, which is only
        // compared with the points; the points paid are the fixed 5 and 20.
        int32_t levelCost, points;
        bool founds;
    };
    // After the proposal's 5, the second step has 35 points against a threshold of 50, the third
    // 10 against a cost of 20, the fourth 19 against 20 and the fifth 45 against 50. The last has
    // 95 and founds. It must come last, since afterwards a leads a bloc.
    for (const Step& step : {
             Step{"a required item missing", {"charter", "harbour"}, 0, 100, false},
             Step{"the points below the founding threshold", {"seal"}, 50, 40, false},
             Step{"the points below the founding cost", {}, 10, 15, false},
             Step{"the points short of the proposal and the founding cost", {}, 10, 24, false},
             Step{"the points at the threshold only before the proposal is paid", {}, 50, 50, false},
             Step{"everything met", {}, 50, 100, true},
         })
    {
        SCOPED_TRACE(step.name);
        Grant(a, step.grant);
        scoring->foundingThreshold = step.levelCost;
        Primary(a)->SetValue(step.points);
        // The query and the execution are both checked in each step, so the answer shown to the
        // player cannot differ from what the proposal then does.
        EXPECT_EQ(step.founds, blocs->CanFoundBloc(a, true));
        blocs->ExecuteProposal(a, b, Game::ProposalKind::FormBloc, true);
        ASSERT_EQ(step.founds, a->GetBloc() != nullptr);
        // A founding leaves 100 - 5 - 20 = 75 points. A refusal leaves the step's points
        // untouched, the proposal's 5 included.
        EXPECT_EQ(step.founds ? 100 - 5 - 20 : step.points, Primary(a)->GetValue());
        // The treasury is set only once, before the loop, so a payment taken by any refused step
        // would show in the steps after it too.
        EXPECT_EQ(step.founds ? 70 : 100, Treasury(a)->GetValue()) << "a refused founding pays nothing";
    }
}

TEST_F(LeadershipRequirementTest, AFoundingWithoutTheRequiredItemsIsRefusedHoweverItIsAsked)
{
    Grant(a, {"charter"});
    // Only the seal is reported: the list holds the requirements still unmet, not the whole set
    // the scoring asks for.
    EXPECT_EQ(std::vector<std::string>{"seal"},
              [&]
              {
                  std::vector<std::string> keys;
                  for (scriptrt::String* key : BlocLeadership::OfNation(a)->GetMissingRequirements())
                      keys.push_back(Utf8(key));
                  return keys;
              }());
    // CreateBloc is called directly, past the proposal and its costs, and still checks the
    // requirements. Neither nation may be left in a half-made bloc.
    EXPECT_FALSE(blocs->CreateBloc(a, b, true));
    EXPECT_EQ(nullptr, a->GetBloc());
    EXPECT_EQ(nullptr, b->GetBloc());
    Grant(a, {"seal"});
    EXPECT_TRUE(BlocLeadership::OfNation(a)->GetMissingRequirements().empty());
    EXPECT_TRUE(blocs->CreateBloc(a, b, true));
}

TEST_F(LeadershipRequirementTest, TheLeadershipWindowIsRefreshedWhenThePlayerWithoutABlocCompletesARequiredItem)
{
    struct Case
    {
        const char* name;
        bool player; // else b completes the item
        const char* key;
        bool shown;
        bool leading;
        int refreshes;
    };
    for (const Case& c : {
             Case{"a required item, the window shown", true, "seal", true, false, 1},
             Case{"the window hidden", true, "seal", false, false, 0},
             Case{"an item not required", true, "harbour", true, false, 0},
             Case{"the player leading a bloc", true, "seal", true, true, 0},
             Case{"a computer nation", false, "seal", true, false, 0},
         })
    {
        SCOPED_TRACE(c.name);
        // Both modules are rebuilt for each case, so the seal completed in one case is not already
        // held in the next, where it could not be started again.
        moduleA = Rebuild(a);
        moduleB = Rebuild(b);
        // A scenario's bloc has a leader whatever it holds.
        Game::Bloc* bloc = nullptr;
        if (c.leading)
        {
            bloc = Game::Bloc::New(blocs);
            bloc->AssignLeader(a);
            Game::BlocLeadership::OfNation(a)->BeginLeading(true);
            bloc->AddMember(b, true);
            ASSERT_TRUE(BlocLeadership::OfNation(a)->IsActive());
        }
        s_WindowShown = c.shown;
        // Reset after the bloc is set up, so that only the item's completion is counted.
        s_Refreshes = 0;
        Game::NationItemModule* module = c.player ? moduleA : moduleB;
        ASSERT_TRUE(module->StartEntry(Item(module, c.key)));
        for (int32_t day = 0; day < 3; ++day)
            clock->AdvanceDay();
        ASSERT_TRUE(module->IsCompleted(Text(c.key)));
        EXPECT_EQ(c.refreshes, s_Refreshes);
        // Ends the leading case's bloc, as the case after it needs a player without one.
        if (bloc != nullptr)
            bloc->Dissolve();
    }
}

// A bloc project's item can be a founding requirement: dissolving the player's bloc takes the item back,
// and that revocation must not begin the dissolution again from inside it.
class RequiredProjectItemTest : public LeadershipRequirementTest
{
protected:
    // The player leads a scenario's bloc with b and holds "charter"; its completed project "guild" gave
    // it "seal".
    void SetUp() override
    {
        LeadershipRequirementTest::SetUp();
        Grant(a, {"charter"});
        // The seal is still missing at this point, so the bloc is set up as a scenario's; the
        // project then supplies the second requirement.
        bloc = Game::Bloc::New(blocs);
        bloc->AssignLeader(a);
        Game::BlocLeadership::OfNation(a)->BeginLeading(true);
        bloc->AddMember(b, true);
        guild = Game::BlocProject::New();
        guild->id = Text("guild");
        guild->itemKey = Text("seal");
        blocs->projectCatalogue->Add(guild);
        // The toggle starts an idle project. On a completed one the same call revokes it, which
        // the last test uses.
        blocs->ToggleProject(guild);
        clock->AdvanceDay();
        // The day moves the order on, and the manager's tick then sees the result and marks the
        // project completed.
        blocs->Tick();
        ASSERT_EQ(Game::BlocProject::kStateCompleted, guild->state);
        ASSERT_TRUE(Items(a)->IsCompleted(Text("seal")));
    }

    Game::Bloc* bloc = nullptr;
    Game::BlocProject* guild = nullptr;
};

TEST_F(RequiredProjectItemTest, ADissolutionThatRevokesTheItemEndsTheBlocOnce)
{
    static int s_Changes;
    s_Changes = 0;
    blocs->MembershipChanged.Add(nullptr, [](scriptrt::ManagedObject*, Game::Nation*, Game::Bloc*) { ++s_Changes; });

    // b is the only other member, so its departure leaves the leader alone and the bloc dissolves.
    // That ends the project, which takes the seal back, and losing a requirement would ask for a
    // dissolution once more while the first is still running.
    ASSERT_TRUE(blocs->LeaveBloc(b, bloc, true));
    EXPECT_EQ(nullptr, a->GetBloc());
    EXPECT_TRUE(bloc->GetMembers().empty());
    EXPECT_TRUE(blocs->GetBlocs().empty());
    EXPECT_TRUE(blocs->GetTrackedProjects().empty());
    EXPECT_TRUE(guild->IsIdle());
    EXPECT_FALSE(Items(a)->IsCompleted(Text("seal")));
    // The mark that holds off the inner dissolution has to be cleared at the end.
    EXPECT_FALSE(bloc->IsDissolving());
    EXPECT_LE(s_Changes, 2) << "b's departure, and at most the leader's";
}

// The same circle entered from the other side: revoking the project takes the seal, the lost
// requirement dissolves the bloc, and the dissolution comes back to the project whose revocation
// is still under way. It must end idle and not be left half revoked.
TEST_F(RequiredProjectItemTest, ThePlayerRevokingTheProjectDissolvesTheBlocAndTheProjectEndsIdle)
{
    blocs->ToggleProject(guild);
    EXPECT_FALSE(Items(a)->IsCompleted(Text("seal")));
    EXPECT_EQ(nullptr, a->GetBloc());
    EXPECT_EQ(nullptr, b->GetBloc());
    EXPECT_TRUE(blocs->GetBlocs().empty());
    EXPECT_TRUE(guild->IsIdle()) << "the dissolution ends every project of the player's bloc";
    EXPECT_TRUE(blocs->GetTrackedProjects().empty());
    EXPECT_EQ(nullptr, blocs->GetCurrentProject());
    // Exactly one sound shows that the dissolution ran once, although both the project and the
    // item lead to it.
    EXPECT_EQ(1, s_Sounds);
}
} // namespace nationitemmoduletests
