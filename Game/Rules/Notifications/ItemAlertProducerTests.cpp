// The player's item orders as alerts: one alert per order seen preparing, none for an order that began
// and ended between two refreshes or belongs to another nation, done once the order leaves its
// preparation, forgotten once expired; and the alert channel of each entry kind.

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

#include "Game/GameTestSupport.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/Model/World/WorldRegistry.h"
#include "Game/Modules/NationItemModule.h"
#include "Game/Rules/Items/ItemOrder.h"
#include "Game/Rules/Notifications/AlertMonitor.h"
#include "Game/Rules/Notifications/ItemAlertProducer.h"
#include "Game/Rules/Notifications/ItemOperationNotification.h"
#include "Game/Rules/Notifications/NotificationManager.h"

namespace itemalertproducertests
{
using Game::ItemAlertProducer;
using Game::ItemOrder;
using Game::ItemOrderState;
using Game::Nation;

// Gives each test a fresh notification manager, a player nation and a producer bound to both, so
// the announced map starts empty.
class ItemAlertProducerTest : public gametestsupport::GameEngineTest
{
protected:
    void SetUp() override
    {
        GameEngineTest::SetUp();
        manager = static_cast<Game::NotificationManager*>(
            MakeBehaviour(Game::NotificationManager::StaticClass(), "Notifications").GetInstance());
        player = MakeNation("Player");
        // No registry is passed: a scan reads just the player's item module and the manager.
        producer = ItemAlertProducer::New(manager, player, nullptr);
    }

    // The order goes into the player's module whatever nation it names, so a foreign order can
    // reach the producer's own nation check. The default kind 3 belongs to channel 2.
    ItemOrder* Order(Nation* nation, ItemOrderState state, int32_t kind = 3)
    {
        ItemOrder* order = ItemOrder::New();
        order->nation = nation;
        order->state = state;
        order->entryKind = kind;
        Game::NationItemModule::Of(player->GetItemModule())->orders.push_back(order);
        return order;
    }
    size_t Alerts() { return manager->GetList(Game::kNotificationAlert).size(); }

    Game::NotificationManager* manager = nullptr;
    Nation* player = nullptr;
    ItemAlertProducer* producer = nullptr;
};

TEST_F(ItemAlertProducerTest, APreparingOrderIsAnnouncedOnceAndItsAlertIsDoneOnceItLeavesThePreparation)
{
    ItemOrder* order = Order(player, ItemOrderState::Preparing, 13);
    producer->Scan();
    // The second scan meets the same order still preparing, so the count of one below proves the
    // map's check works.
    producer->Scan();
    EXPECT_EQ(1u, Alerts());
    Game::ItemOperationNotification* notice = producer->FindAnnounced(order);
    ASSERT_NE(nullptr, notice);
    EXPECT_EQ(order, notice->GetOperation());
    EXPECT_EQ(Game::ItemOperationNotification::kTypeId, notice->GetTypeId());
    EXPECT_EQ(0, notice->GetCategory()) << "kind 13 is on channel 0";
    notice->Update();
    EXPECT_FALSE(notice->IsDone());

    // The state is still preparing here, so the flag alone has to end the alert.
    order->discarded = true;
    notice->Update();
    EXPECT_TRUE(notice->IsDone()) << "a discarded order";
    // Cleared again so that the next result comes from the state change and not from the flag.
    order->discarded = false;
    order->state = ItemOrderState::Active;
    notice->Update();
    EXPECT_TRUE(notice->IsDone());
    // This scan skips the order as already announced, then its pruning drops it because the
    // finished alert counts as expired.
    producer->Scan();
    EXPECT_EQ(nullptr, producer->FindAnnounced(order)) << "an expired alert's order is forgotten";
    // Forgetting an order does not take its alert out of the manager's list, so the count remains
    // one.
    EXPECT_EQ(1u, Alerts()) << "and not announced again while it is active";
}

TEST_F(ItemAlertProducerTest, OrdersNotSeenPreparingOrOfAnotherNationAreNeverAnnouncedAndGoneOnesAreForgotten)
{
    Nation* other = MakeNation("Other");
    ItemOrder* quick = Order(player, ItemOrderState::Preparing);
    // Changed before the first scan, so the producer never sees this order preparing.
    quick->state = ItemOrderState::CoolingDown; // began and ended between two refreshes
    Order(other, ItemOrderState::Preparing);
    Order(player, ItemOrderState::Idle);
    producer->Scan();
    EXPECT_EQ(0u, Alerts());
    EXPECT_EQ(0, producer->GetAnnouncedCount());

    // This is the one order in the module that passes every check, which makes the expected count
    // exactly one.
    ItemOrder* running = Order(player, ItemOrderState::Preparing);
    producer->Scan();
    EXPECT_EQ(1, producer->GetAnnouncedCount());
    auto& orders = Game::NationItemModule::Of(player->GetItemModule())->orders;
    // The order is still preparing and its alert is not done, so its absence from the list is the
    // sole reason for it to be forgotten.
    orders.erase(std::find(orders.begin(), orders.end(), running));
    producer->Scan();
    EXPECT_EQ(0, producer->GetAnnouncedCount());
}

TEST_F(ItemAlertProducerTest, EachEntryKindHasItsChannelAndAKindOutsideOneToTwentyEightUsesTwo)
{
    // The pairs sit on the edges of the channel 0 groups, such as 8, 9 and 10 or 23, 24 and 25,
    // and add values below and above the known range.
    const std::pair<int32_t, int32_t> channels[] = {
        {1, 0},  {2, 0},  {3, 2},  {8, 2},  {9, 0},  {10, 2}, {12, 2}, {13, 0}, {18, 0},   {19, 2},
        {23, 2}, {24, 0}, {25, 2}, {26, 0}, {28, 0}, {0, 2},  {29, 2}, {-4, 2}, {1000, 2},
    };
    for (const auto& [kind, channel] : channels)
    {
        ItemOrder* order = ItemOrder::New();
        order->entryKind = kind;
        EXPECT_EQ(channel, ItemAlertProducer::GetChannel(order)) << "kind " << kind;
    }
    EXPECT_EQ(2, ItemAlertProducer::GetChannel(nullptr));
}

TEST_F(ItemAlertProducerTest, ANewGameWithdrawsTheAlertsOfTheGameBefore)
{
    Game::WorldRegistry* registry = Game::WorldRegistry::New();
    registry->AddNation(player, nullptr);
    ASSERT_TRUE(manager->SetUpSources(Game::GameSession::kStatePlaying, player, registry));
    Order(player, ItemOrderState::Preparing);
    manager->GetSettings()->CheckProducers();
    // Asserted rather than expected, since the front of the list is read next and needs an alert
    // to be there.
    ASSERT_EQ(1, manager->GetItemProducer()->GetAnnouncedCount());
    // Kept from before the second set-up, so the test can ask the old alert whether it was
    // dismissed.
    Game::Notification* first = manager->GetList(Game::kNotificationAlert).front();
    ASSERT_TRUE(manager->SetUpSources(Game::GameSession::kStatePlaying, player, registry));
    EXPECT_TRUE(first->IsDismissed());
    // The order is still in the module and preparing, so a count of zero also shows that set-up
    // does not announce by itself.
    EXPECT_EQ(0, manager->GetItemProducer()->GetAnnouncedCount());
}
} // namespace itemalertproducertests
