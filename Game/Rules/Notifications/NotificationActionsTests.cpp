// The notification actions that ask the player: the item order panel on the right subject, the entry
// confirmation and the province claim question, each answered through the popup hooks.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Game/Data/DescribedGameTestSupport.h"
#include "Game/Diplomacy/Wars/ProvinceClaim.h"
#include "Game/Diplomacy/Wars/WarSideRecord.h"
#include "Game/Model/Definitions/ProvinceInfo.h"
#include "Game/Model/Provinces/Province.h"
#include "Game/Model/World/WorldRegistry.h"
#include "Game/Modules/NationItemModule.h"
#include "Game/Rules/Items/ItemOrder.h"
#include "Game/Rules/Items/ItemRegistry.h"
#include "Game/Rules/Items/ItemRegistryEntry.h"
#include "Game/Rules/Items/NationItemEntry.h"
#include "Game/Rules/Notifications/NotificationActions.h"
#include "Game/Rules/Notifications/PopupScreens.h"
#include "Testing/LogCapture.h"

namespace notificationactionstests
{
using Game::PopupScreens;

// One call of the showChoice hook. The strings are stored as UTF-8 so that tests can compare them
// with plain literals, and asker is the action a test sends its reply to.
struct NotificationActionsAsked
{
    std::string title;
    std::string message;
    int32_t value = 0;
    bool choice = false;
    Game::NotificationAction* asker = nullptr;
};

// One call of the order panel hook. SetUp fills the fields by position, so their order must follow
// the hook's arguments.
struct NotificationActionsPanel
{
    Game::ItemOrderAction* action = nullptr;
    Game::NationItemEntry* state = nullptr;
    Game::Nation* nation = nullptr;
    Game::Nation* target = nullptr;
    Game::ItemRegistryEntry* entry = nullptr;
    Game::Province* province = nullptr;
};

// Starts a sample game with the popup, panel and claim hooks replaced by recorders, so a test can
// open an action, read what was asked and answer it. The records are static because the hook
// lambdas capture nothing and cannot reach the fixture object.
class NotificationActionsTest : public describedgametestsupport::DescribedGameTest
{
protected:
    void SetUp() override
    {
        DescribedGameTest::SetUp();
        // Static records outlive a single test, so what an earlier one left is dropped here; the
        // size checks in the tests count from zero.
        s_Asked.clear();
        s_Panels.clear();
        s_Claims.clear();
        PopupScreens::Hooks.showChoice = [](scriptrt::String* title, scriptrt::String* message, int32_t value,
                                            bool choice, Game::NotificationAction* asker) {
            s_Asked.push_back({scriptrt::StringToUTF8(title), scriptrt::StringToUTF8(message), value, choice, asker});
        };
        Game::ItemRegistry::Screens.showOrderPanel = [](Game::ItemOrderAction* action, Game::NationItemEntry* state,
                                                        Game::Nation* nation, Game::Nation* target,
                                                        Game::ItemRegistryEntry* entry, Game::Province* province) {
            s_Panels.push_back({action, state, nation, target, entry, province});
        };
        Game::ProvinceClaim::ActOnClaim =
            [](Game::WarSideRecord* side, Game::Nation* nation, Game::ProvinceClaim* claim)
        {
            static_cast<void>(side);
            // The accepted flag is copied at the moment of the call, which lets a test see whether
            // Accept set it before or after calling the hook.
            s_Claims.push_back({nation, claim->accepted});
        };
        LogCapture quiet;
        ASSERT_EQ(
            "", StartGame(describedgametestsupport::SampleDescription(), describedgametestsupport::SampleFolder(), 3));
        m_Player = m_Session->GetPlayerNation();
        ASSERT_NE(nullptr, m_Player);
    }

    void TearDown() override
    {
        // The hooks are global: left in place, these recorders would still be called by code that
        // runs after this fixture.
        PopupScreens::Hooks = {};
        Game::ItemRegistry::Screens.showOrderPanel = nullptr;
        Game::ProvinceClaim::ActOnClaim = nullptr;
        DescribedGameTest::TearDown();
    }

    // The first nation in the registry that is not the player's, or null when there is no other.
    Game::Nation* OtherNation() const
    {
        for (Game::Nation* nation : m_Session->GetWorldRegistry()->GetNations())
        {
            if (nation != m_Player)
                return nation;
        }
        return nullptr;
    }

    static inline std::vector<NotificationActionsAsked> s_Asked;
    static inline std::vector<NotificationActionsPanel> s_Panels;
    static inline std::vector<std::pair<Game::Nation*, bool>> s_Claims;
    Game::Nation* m_Player = nullptr;
};

TEST_F(NotificationActionsTest, ConfirmingAnEntrySetsItsFlag)
{
    auto* entry = static_cast<Game::ConfirmEntry*>(scriptrt::ObjectNew(Game::ConfirmEntry::StaticClass()));
    entry->questionKey = scriptrt::StringNew("Raise the army?");
    Game::EntryConfirmAction* action = Game::EntryConfirmAction::New(entry);
    // Both refusals take the path through the base Open, so they also rely on the base returning
    // false.
    EXPECT_FALSE(action->Open()) << "no owner";
    entry->owner = m_Player->GetModuleOfKind(6);
    EXPECT_FALSE(action->Open()) << "an owner of another kind holds no question";
    EXPECT_TRUE(s_Asked.empty());
    entry->owner = m_Player->GetModuleOfKind(Game::ConfirmEntry::kOwnerKind);
    ASSERT_NE(nullptr, entry->owner);
    EXPECT_TRUE(action->Open());
    ASSERT_EQ(1u, s_Asked.size());
    EXPECT_EQ("Raise the army?", s_Asked[0].message);
    EXPECT_TRUE(s_Asked[0].choice);
    // Answering through the recorded asker shows that the hook was given the action itself. The no
    // comes first because Confirm only ever sets the flag: after a yes, a no would leave it true
    // and prove nothing.
    s_Asked[0].asker->Answer(false);
    EXPECT_FALSE(entry->confirmed);
    s_Asked[0].asker->Answer(true);
    EXPECT_TRUE(entry->confirmed);
}

TEST_F(NotificationActionsTest, AClaimQuestionFollowsTheProvincesMarkerAndItsAcceptanceReachesTheSide)
{
    EXPECT_FALSE(Game::ProvinceClaimAction::New(nullptr)->Open());
    EXPECT_TRUE(s_Asked.empty()) << "no claim, no popup";

    Game::Province* province = m_Player->GetProvinces()[0];
    Game::WarSideRecord* side = Game::WarSideRecord::New(nullptr, OtherNation());
    side->claimMarkedKey = scriptrt::StringNew("They claim a marked land");
    side->claimOtherKey = scriptrt::StringNew("They claim a land");
    Game::ProvinceClaim* claim = Game::ProvinceClaim::New(province, 12, side);
    Game::ProvinceClaimAction* action = Game::ProvinceClaimAction::New(claim);
    // The order of the values matters: the loop ends on false, so the province is left unmarked
    // and the popup opened below must carry the text of claimOtherKey.
    for (const bool marked : {true, false})
    {
        province->GetInfo()->markerFlag = marked;
        EXPECT_EQ(marked ? "They claim a marked land" : "They claim a land",
                  scriptrt::StringToUTF8(action->GetMessage()));
    }
    ASSERT_TRUE(action->Open());
    ASSERT_EQ(1u, s_Asked.size());
    EXPECT_EQ(Game::ProvinceClaimAction::kPopupValue, s_Asked[0].value);
    EXPECT_EQ("They claim a land", s_Asked[0].message);
    s_Asked[0].asker->Answer(false);
    EXPECT_FALSE(claim->accepted);
    // A no must stop before Accept, so neither the flag nor the claim hook may show a trace of it.
    EXPECT_TRUE(s_Claims.empty());
    s_Asked[0].asker->Answer(true);
    EXPECT_TRUE(claim->accepted);
    ASSERT_EQ(1u, s_Claims.size());
    EXPECT_EQ(m_Player, s_Claims[0].first);
    EXPECT_TRUE(s_Claims[0].second) << "accepted before the side acts";
}

TEST_F(NotificationActionsTest, AnItemOrderOpensThePanelOnTheItemsStateOrOnTheOrder)
{
    auto* items = Game::NationItemModule::Of(m_Player->GetItemModule());
    ASSERT_NE(nullptr, items);
    ASSERT_FALSE(items->entries.empty());
    Game::NationItemEntry* item = items->entries[0];
    Game::Nation* other = OtherNation();
    Game::Province* province = m_Player->GetProvinces()[0];

    // This order has a nation, a target and a province, yet for an item the panel gets only the
    // state, which is why the recorded nation is expected to be null.
    Game::ItemOrderAction* onItem = Game::ItemOrderAction::New(Game::ItemOrder::New(item, m_Player, other, province));
    ASSERT_TRUE(onItem->Open());
    ASSERT_EQ(1u, s_Panels.size());
    EXPECT_EQ(items->FindState(item->GetName()), s_Panels[0].state);
    EXPECT_EQ(nullptr, s_Panels[0].nation);
    EXPECT_EQ(onItem, s_Panels[0].action);

    // A bare registry entry is not item-like, so this order takes the other branch: a null state
    // and the order's own nation, target, entry and province.
    Game::ItemRegistryEntry* action = Game::ItemRegistryEntry::New();
    action->name = scriptrt::StringNew("probe");
    Game::ItemOrderAction* onOrder =
        Game::ItemOrderAction::New(Game::ItemOrder::New(action, m_Player, other, province));
    ASSERT_TRUE(onOrder->Open());
    ASSERT_EQ(2u, s_Panels.size());
    EXPECT_EQ(nullptr, s_Panels[1].state);
    EXPECT_EQ(m_Player, s_Panels[1].nation);
    EXPECT_EQ(other, s_Panels[1].target);
    EXPECT_EQ(action, s_Panels[1].entry);
    EXPECT_EQ(province, s_Panels[1].province);

    EXPECT_FALSE(Game::ItemOrderAction::New(nullptr)->Open());
    // The action that opened above is used again, so the missing panel is the only thing that can
    // make Open fail.
    Game::ItemRegistry::Screens.showOrderPanel = nullptr;
    EXPECT_FALSE(onItem->Open()) << "no panel";
}

TEST_F(NotificationActionsTest, ConfirmingAnOrderStartsItThroughTheItemModule)
{
    auto* items = Game::NationItemModule::Of(m_Player->GetItemModule());
    ASSERT_NE(nullptr, items);
    // The count is compared as a difference, so orders the nation already has at the start do not
    // disturb the check.
    const size_t before = items->orders.size();
    Game::NationItemEntry* item = nullptr;
    // Takes the first entry that can both start and be paid for now. Which one that is depends on
    // the sample data, so the test is skipped, not failed, when there is none.
    for (Game::NationItemEntry* candidate : items->entries)
    {
        if (items->CanStart(nullptr, candidate) && items->CanAffordSelf(candidate))
        {
            item = candidate;
            break;
        }
    }
    if (item == nullptr)
        GTEST_SKIP() << "the sample's player can start no item at the start";
    // Target and province may stay null: Perform requires only the order, its nation and its
    // entry, and hands the other two on to StartOrder.
    Game::ItemOrderAction* action = Game::ItemOrderAction::New(Game::ItemOrder::New(item, m_Player, nullptr, nullptr));
    // Perform is called directly because Answer returns nothing, and the result is part of what is
    // checked.
    EXPECT_TRUE(action->Perform());
    EXPECT_EQ(before + 1, items->orders.size());
}
} // namespace notificationactionstests
