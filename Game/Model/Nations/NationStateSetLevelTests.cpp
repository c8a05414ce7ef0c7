/*
 * Gives nation a's state set three level entries and the matching level items, then checks when a
 * level may change and what a request opens. Give sets the free budget and the capability, the two
 * figures the set compares with an entry's cost and requirement. A request by itself leaves the
 * level alone; the level moves when the confirmed item completes on the session clock. SetLevel
 * and SetLevelForced bypass items, so the tests also use the forced form to reach a starting
 * level.
 */
#include <gtest/gtest.h>

#include "Game/Modules/BudgetModule.h"
#include "Game/Modules/CapabilityModule.h"
#include "Game/Rules/Items/ItemRegistryEntry.h"
#include "Game/Rules/Items/ItemRequest.h"
#include "Game/Rules/Items/ItemTestSupport.h"

// A nation's level: the rules of raising and lowering it, the level items a request opens, and the
// level the completed item sets.

namespace
{
using Game::ItemRegistryEntry;
using Game::ItemRequest;
using Game::NationStateSet;

class NationStateSetLevelTest : public itemtestsupport::ItemWorldTest
{
protected:
    void SetUp() override
    {
        ItemWorldTest::SetUp();
        // Levels 0, 1, 2 cost 0, 50 and 150 and ask a capability of 0, 5 and 10.
        const struct
        {
            const char* key;
            float cost;
            int32_t requirement;
        } levels[] = {{"level.low", 0.0f, 0}, {"level.mid", 50.0f, 5}, {"level.high", 150.0f, 10}};
        // The id doubles as the level and as the offset of the item kind, so entries must be added
        // in ascending order without gaps. Level 1, for instance, is entry 1 and the item of kind
        // 11.
        for (int32_t id = 0; id < 3; ++id)
        {
            Game::KeyedEntry* entry = Game::KeyedEntry::New(levels[id].key, id);
            entry->cost = levels[id].cost;
            entry->requirement = levels[id].requirement;
            cycle->entries->Add(entry);
            levelItems[id] = Action(ItemRegistryEntry::kFirstLevelKind + id, 0, 0, 0);
        }
        Build();
        set = a->GetStateSet();
    }

    // The free budget and the capability total the set is judged by.
    void Give(int32_t free, int32_t capability)
    {
        // Both figures are overwritten, not added to, so each call gives the full situation:
        // Give(50, 5) just meets level 1 and Give(49, 5) misses it by one.
        Game::BudgetModule::Of(set->GetBudget())->fixedAmount = free;
        Game::CapabilityModule::Of(set->GetCapability())->base = capability;
    }

    NationStateSet* set = nullptr;
    // Indexed by the target level, not by the item kind.
    ItemRegistryEntry* levelItems[3] = {};
};

TEST_F(NationStateSetLevelTest, ARequestOpensTheLevelItemOneStepAwayOrNothing)
{
    const struct
    {
        int32_t level;
        int32_t delta;
        int32_t free;
        int32_t capability;
        int32_t openedKind; // -1: nothing opens
        const char* why;
    } cases[] = {
        {0, 1, 50, 5, 11, "up from 0 to 1: the item of kind 11"},
        {1, 1, 150, 10, 12, "up from 1 to 2"},
        {1, 5, 150, 10, 12, "any positive delta is one step"},
        {2, 1, 1000, 100, -1, "+1 at level 2: there is no level above"},
        {0, 1, 49, 5, -1, "the budget cannot pay the next level"},
        {0, 1, 50, 4, -1, "the capability does not meet the next level"},
        {1, -1, 0, 0, 10, "down from 1 to 0, whatever the budget"},
        {2, -3, 0, 0, 11, "any negative delta is one step"},
        {0, -1, 1000, 100, -1, "-1 at level 0"},
        {1, 0, 1000, 100, -1, "0 opens nothing"},
    };
    for (const auto& c : cases)
    {
        // The level is forced because a plain SetLevel would be judged by the budget left over
        // from the preceding row. Requests opened here are never confirmed, so no level order is
        // running when the next row starts.
        set->SetLevelForced(c.level);
        Give(c.free, c.capability);
        ItemRequest* request = set->RequestLevelChange(c.delta);
        if (c.openedKind < 0)
        {
            EXPECT_EQ(nullptr, request) << c.why;
            // A row that opens nothing has no request to inspect; going on would stop the whole
            // test at the ASSERT below.
            continue;
        }
        ASSERT_NE(nullptr, request) << c.why;
        EXPECT_EQ(c.openedKind, request->GetEntry()->GetKind()) << c.why;
        EXPECT_EQ(a, request->GetSource()) << c.why;
        EXPECT_EQ(nullptr, request->GetTarget()) << c.why;
        EXPECT_EQ(c.level, set->GetLevel()) << "opening changes nothing yet: " << c.why;
    }
}

TEST_F(NationStateSetLevelTest, AConfirmedRequestChangesTheLevelWhenItsItemCompletes)
{
    Give(50, 5);
    ItemRequest* request = set->RequestLevelChange(1);
    ASSERT_NE(nullptr, request);
    ASSERT_TRUE(request->IsAllowed());
    ASSERT_NE(nullptr, request->Confirm());
    EXPECT_EQ(nullptr, set->RequestLevelChange(1)) << "a second level order is refused while one runs";
    // The loop ends on the day the level moves and after three days at the latest, so the exact
    // day of completion is left open while an item that never completes fails the check below.
    for (int day = 0; day < 3 && set->GetLevel() == 0; ++day)
        clock->AdvanceDay();
    EXPECT_EQ(1, set->GetLevel());

    // A request whose nation left play before it was confirmed starts nothing.
    Give(150, 10);
    // The set now stands at level 1, so the request is for level 2 and 150 and 10 meet its entry
    // exactly. It is opened while the nation is in play, so the null from Confirm below comes from
    // the nation's removal in between.
    ItemRequest* late = set->RequestLevelChange(1);
    ASSERT_NE(nullptr, late);
    VantoEngine::Object::DestroyImmediate(a->get_gameObject());
    EXPECT_EQ(nullptr, late->Confirm());
}

TEST_F(NationStateSetLevelTest, RaisingAndLoweringFollowTheEntries)
{
    Give(150, 10);
    EXPECT_TRUE(set->CanRaiseLevel());
    EXPECT_FALSE(set->CanLowerLevel()) << "no entry below level 0";
    EXPECT_EQ(levelItems[1], set->GetNextLevelItem());
    set->SetLevelForced(2);
    EXPECT_FALSE(set->CanRaiseLevel()) << "no entry above level 2";
    EXPECT_TRUE(set->CanLowerLevel());
    // There is no level 3, so the lookup gives null instead of staying on the item of level 2.
    EXPECT_EQ(nullptr, set->GetNextLevelItem());

    Game::KeyedEntry* high = cycle->GetLevelEntry(2);
    // The entry costs 150 and asks 10. Each failing case misses one figure by one and meets the
    // other, which shows that both are tested and that equality is enough.
    Give(150, 9);
    EXPECT_FALSE(set->MeetsLevelEntry(high)) << "the capability falls short";
    Give(149, 10);
    EXPECT_FALSE(set->MeetsLevelEntry(high)) << "the budget falls short";
    Give(150, 10);
    EXPECT_TRUE(set->MeetsLevelEntry(high));
    EXPECT_FALSE(set->MeetsLevelEntry(nullptr));
}

TEST_F(NationStateSetLevelTest, AnUncheckedLevelChangeNeedsTheNextEntryAffordedAndAForcedOneDoesNot)
{
    Give(0, 0);
    set->SetLevel(1, false);
    EXPECT_EQ(0, set->GetLevel()) << "level 1 cannot be paid";
    set->SetLevelForced(2);
    EXPECT_EQ(2, set->GetLevel()) << "forced even though it cannot be paid";
    // Unlike a request, which moves one step, this goes from 2 straight to 0 with the budget and
    // capability still at 0.
    set->SetLevel(0, false);
    EXPECT_EQ(0, set->GetLevel()) << "lowering needs nothing";
    Give(50, 5);
    set->SetLevel(1, false);
    EXPECT_EQ(1, set->GetLevel());
}
} // namespace
