// The item tree window's job slots over the sample: running items in list order in the first slots,
// widgets beyond the module's count hidden, jobs that take no slot left out, a finished job emptying
// its slot, and a slot's request window cancelling its job with the model's refund.

#include <gtest/gtest.h>

#include "Game/Model/Nations/NationStateSet.h"
#include "Game/Modules/IntValueModule.h"
#include "Game/Modules/ModuleSession.h"
#include "Game/Rules/Items/ItemOrder.h"
#include "Game/UI/Items/ItemJobSlots.h"
#include "Game/UI/Items/ItemRequestWindow.h"
#include "Game/UI/Items/ItemTreeTestSupport.h"
#include "Game/UI/Popups/PopupWindow.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/UI/RectTransform.h"
#include "UILibrary/Controls/Button.h"
#include "UILibrary/Graphics/Image.h"

namespace itemjobslotstests
{
using Game::ItemJobSlot;
using Game::ItemJobSlotBar;
using itemtreetestsupport::ItemTreeSampleTest;

// Each test starts from the sample with the tree window open and both of the player's balances
// filled before it opens. Tree(), Items(), Entry() and Player() come from the base fixture, so its
// SetUp has to run first.
class ItemJobSlotsTest : public ItemTreeSampleTest
{
protected:
    void SetUp() override
    {
        ItemTreeSampleTest::SetUp();
        StartSample();
        Money()->SetValue(1000);
        Game::IntValueModule::Of(Player()->GetPrimaryModule())->SetValue(100);
        ShowTree();
    }
    Game::IntValueModule* Money() const { return Game::IntValueModule::Of(Player()->GetStateSet()->GetTreasury()); }
    ItemJobSlotBar* Bar() const { return Tree()->jobSlotBar; }
    // k must lie below the widget count, since GetSlot indexes the list without a check of its
    // own; a hidden widget still has a valid index.
    bool Shown(int32_t k) const { return Bar()->GetSlot(k)->get_gameObject()->get_activeSelf(); }
    // A failed ASSERT_TRUE leaves only this helper, not the calling test, so the test body runs on
    // after it.
    void Start(const char* key) { ASSERT_TRUE(Items()->StartEntry(Entry(key))) << key; }
};

TEST_F(ItemJobSlotsTest, TheFirstJobsFillTheSlotsAndWidgetsBeyondTheCountAreHiddenNotDestroyed)
{
    // The starts follow list order: roads goes to slot 0, harbours to slot 1, census to slot 2.
    Start("roads");
    Start("harbours");
    Start("census");
    Bar()->Refresh();
    ASSERT_EQ(3, Bar()->GetSlotWidgetCount());
    EXPECT_EQ(Entry("roads")->GetOperation(), Bar()->GetSlot(0)->GetJob());
    EXPECT_EQ(Entry("census")->GetOperation(), Bar()->GetSlot(2)->GetJob());
    // One slot fewer: the first two jobs in list order stay, the third widget is hidden, not destroyed.
    Items()->baseSlots -= 1;
    Bar()->Refresh();
    // The count covers hidden widgets too, so it stays at 3 with only two slots granted; Shown
    // tells the two kinds apart.
    ASSERT_EQ(3, Bar()->GetSlotWidgetCount());
    EXPECT_TRUE(Shown(0));
    EXPECT_TRUE(Shown(1));
    EXPECT_FALSE(Shown(2));
    EXPECT_EQ(Entry("harbours")->GetOperation(), Bar()->GetSlot(1)->GetJob());
}

TEST_F(ItemJobSlotsTest, ARunningJobThatTakesNoSlotIsNeverShown)
{
    // Kind 5 lies outside the level kinds 10 to 12, which are eligible by kind alone, so this
    // order could only be shown if it took a slot. It goes straight into the order list, past
    // StartEntry, to have a running job of that sort at all.
    Game::ItemRegistryEntry* plain = Game::ItemRegistryEntry::New();
    plain->kind = 5;
    Game::ItemOrder* order = Game::ItemOrder::New(plain, Player(), nullptr, nullptr);
    order->state = Game::ItemOrderState::Preparing;
    Items()->orders.push_back(order);
    Bar()->Refresh();
    // EXPECT rather than ASSERT, so a failing slot doesn't leave the test before the hand-made
    // order is taken out of the module again.
    for (int32_t k = 0; k < Bar()->GetSlotWidgetCount(); ++k)
        EXPECT_EQ(nullptr, Bar()->GetSlot(k)->GetJob()) << "slot " << k;
    Items()->orders.pop_back();
}

TEST_F(ItemJobSlotsTest, AJobLeavingItsRunningPhaseEmptiesItsSlotOnTheNextProgressUpdate)
{
    Start("roads");
    Bar()->Refresh();
    ItemJobSlot* slot = Bar()->GetSlot(0);
    ASSERT_NE(nullptr, slot->GetJob());
    EXPECT_TRUE(slot->filledObject->get_activeSelf());
    // The job is held apart because the slot drops its pointer in UpdateProgress, and the state
    // still has to be put back afterwards.
    Game::ItemOrder* job = slot->GetJob();
    job->state = Game::ItemOrderState::Active;
    // No Refresh here: the slot has to notice the changed phase by itself.
    slot->UpdateProgress();
    EXPECT_EQ(nullptr, slot->GetJob());
    EXPECT_FALSE(slot->filledObject->get_activeSelf());
    EXPECT_TRUE(slot->emptyObject->get_activeSelf());
    // Back to the running phase, so the order isn't left in a state that was only set by hand.
    job->state = Game::ItemOrderState::Preparing;
}

TEST_F(ItemJobSlotsTest, TappingASlotsDetailsOpensItsRequestWindowWhoseConfirmCancelsWithTheModelsRefund)
{
    Start("roads");
    // The test makes no Refresh call; the bar has to pick up the new job within these frames.
    m_Driver->Frames(2);
    ItemJobSlot* slot = Bar()->GetSlot(0);
    ASSERT_NE(nullptr, slot->GetJob());
    // Both the refund and the balance are read while the job still runs. The balance is taken
    // after the start, so whatever starting cost is already out of it and only the refund may be
    // added to it.
    const Game::NationItemModule::Refunds refund = Items()->GetCancelRefund(Entry("roads"), nullptr);
    const int32_t money = Money()->GetValue();
    m_Driver->Tap(slot->get_transform()->Find(scriptrt::StringNew("Filled/Details"))->get_gameObject());
    auto* request = VantoEngine::CheckedCast<Game::ItemRequestWindow>(m_Hud.panels->GetItemRequestWindow());
    ASSERT_TRUE(m_Driver->RunUntil([&] { return request->IsShown(); }, 3, "the slot's request window"));
    EXPECT_TRUE(request->IsRefundMode());
    m_Driver->Tap(request->confirmButton->get_gameObject());
    m_Driver->Frames(2);
    EXPECT_EQ(nullptr, Entry("roads")->GetOperation()) << "cancelled";
    EXPECT_EQ(money + refund.money, Money()->GetValue()) << "the model's refund";
    EXPECT_EQ(nullptr, slot->GetJob()) << "the slot followed";
}

// The slot and its request window read the job's entry through the registry's entry type: they name the
// item as the tree's node does, by its looked-up name, never by its key; an item without an icon leaves
// the slot's icon out.
TEST_F(ItemJobSlotsTest, AnItemStartedFromTheTreeIsNamedInItsSlotAndItsRequestWindowAsInTheTree)
{
    // The category has to be shown first, as the tapped path runs through its instantiated
    // content.
    ShowCategory("economy");
    m_Driver->Tap(PathIn("View/Content/economy(Clone)/roads").c_str());
    const std::string card = PathIn("ItemEntryCard");
    ASSERT_TRUE(m_Driver->RunUntil([&] { return Game::Testing::ScreenDriver::Find(card.c_str()) != nullptr; }, 3,
                                   "the roads card"));
    m_Driver->Tap(card.c_str());
    Game::PopupWindow* popup = m_Hud.panels->GetPopupWindow();
    ASSERT_TRUE(m_Driver->RunUntil([&] { return popup->IsShown(); }, 3, "the start question"));
    // The first option is the one that starts the item, as the order found in slot 0 below shows.
    m_Driver->Tap("MainCanvas(Clone)/PopupWindow/Root/Panel/Options/First");
    m_Driver->Frames(2);
    ItemJobSlot* slot = Bar()->GetSlot(0);
    ASSERT_EQ(Entry("roads")->GetOperation(), slot->GetJob()) << "started from the card";
    const std::string name = screentestsupport::Utf8(Entry("roads")->GetDisplayName());
    // The looked-up name differs from the key roads by its capital, so the comparisons below can
    // tell a shown name from a shown key.
    ASSERT_EQ("Roads", name) << "the sample's looked-up name";
    EXPECT_EQ(name, screentestsupport::Utf8(slot->nameText->get_text()));
    ASSERT_EQ(nullptr, Entry("roads")->GetIcon()) << "the sample's roads have no icon";
    EXPECT_FALSE(slot->iconImage->get_enabled()) << "no empty white box in the icon's place";
    m_Driver->Tap(slot->get_transform()->Find(scriptrt::StringNew("Filled/Details"))->get_gameObject());
    auto* request = VantoEngine::CheckedCast<Game::ItemRequestWindow>(m_Hud.panels->GetItemRequestWindow());
    ASSERT_TRUE(m_Driver->RunUntil([&] { return request->IsShown(); }, 3, "the slot's request window"));
    EXPECT_EQ(name, screentestsupport::Utf8(request->headLabel->get_text())) << "the cancel names the item";
}

TEST_F(ItemJobSlotsTest, MoreSlotsThanFitAtFullWidthStayInOneRowInsideTheBarWithTheirButtonsInside)
{
    Items()->baseSlots = 6;
    Bar()->Refresh();
    // The layout needs frames to place the new widgets; positions read straight after Refresh
    // could be stale.
    m_Driver->Frames(2);
    // An ASSERT, because the loop below indexes slots 0 to 5.
    ASSERT_EQ(6, Bar()->GetSlotWidgetCount());
    const auto bar = static_cast<VantoEngine::RectTransform*>(Bar()->get_transform());
    const VantoEngine::Vector2 barCentre = Game::Testing::ScreenDriver::ScreenCentre(Bar()->get_gameObject());
    // Edges are the centre plus or minus half the width: a bar 600 wide centred at 500 spans 200
    // to 800, so a slot 100 wide has to be centred between 250 and 750, give or take the
    // tolerance.
    const float barLeft = barCentre.x - bar->get_rect().get_width() / 2.0f;
    const float barRight = barCentre.x + bar->get_rect().get_width() / 2.0f;
    for (int32_t k = 0; k < 6; ++k)
    {
        ItemJobSlot* slot = Bar()->GetSlot(k);
        const float width = static_cast<VantoEngine::RectTransform*>(slot->get_transform())->get_rect().get_width();
        const VantoEngine::Vector2 at = Game::Testing::ScreenDriver::ScreenCentre(slot->get_gameObject());
        EXPECT_NEAR(barCentre.y, at.y, 0.5f) << "slot " << k << " in the bar's one row";
        EXPECT_GE(at.x - width / 2.0f, barLeft - 0.5f) << "slot " << k;
        EXPECT_LE(at.x + width / 2.0f, barRight + 0.5f) << "slot " << k;
        VantoEngine::Transform* cancel = slot->get_transform()->Find(scriptrt::StringNew("Filled/Cancel"));
        EXPECT_LE(Game::Testing::ScreenDriver::ScreenCentre(cancel->get_gameObject()).x, at.x + width / 2.0f)
            << "slot " << k << "'s last button within it";
    }
}

TEST_F(ItemJobSlotsTest, AJobFinishingWhileItsRequestWindowIsUpLeavesTheConfirmNothingToCancelOrPay)
{
    Start("roads");
    m_Driver->Frames(2);
    ItemJobSlot* slot = Bar()->GetSlot(0);
    m_Driver->Tap(slot->get_transform()->Find(scriptrt::StringNew("Filled/Details"))->get_gameObject());
    auto* request = VantoEngine::CheckedCast<Game::ItemRequestWindow>(m_Hud.panels->GetItemRequestWindow());
    ASSERT_TRUE(m_Driver->RunUntil([&] { return request->IsShown(); }, 3, "the slot's request window"));
    // The operation is fetched anew at each call, since a finished item may no longer have one;
    // null counts as no longer preparing.
    const auto preparing = [&]
    {
        const Game::ItemOrder* job = Entry("roads")->GetOperation();
        return job != nullptr && job->GetState() == Game::ItemOrderState::Preparing;
    };
    // Each turn moves the clock, then the module's jobs, then one frame so the window and the slot
    // can react. The 400 days only bound the loop, and the assertion after it fails if the job
    // still runs by then.
    for (int32_t day = 0; day < 400 && preparing(); ++day)
    {
        Session()->GetClock()->AdvanceDay();
        Items()->UpdateDay();
        m_Driver->Frame();
    }
    ASSERT_FALSE(preparing()) << "the job's making ran out";
    // Read after the days have passed, so anything they did to the treasury is left out and only
    // the confirm can change the balance.
    const int32_t money = Money()->GetValue();
    // The window may have closed by itself when the job ended. Either way the balance must stay
    // the same.
    if (request->IsShown())
        m_Driver->Tap(request->confirmButton->get_gameObject());
    m_Driver->Frames(2);
    EXPECT_EQ(money, Money()->GetValue()) << "no refund for a job that ended";
    EXPECT_TRUE(Entry("roads")->IsCompleted()) << "the finished item kept";
    EXPECT_EQ(nullptr, slot->GetJob());
}

TEST_F(ItemJobSlotsTest, AnotherPlayerNationsJobsReplaceTheFormerOnesAtTheNextRefresh)
{
    Start("roads");
    Bar()->Refresh();
    ASSERT_NE(nullptr, Bar()->GetSlot(0)->GetJob());
    // Kept so the player can be put back at the end, before the fixture is torn down.
    Game::Nation* former = Player();
    Game::Nation* other = Game::FindNationNamed(scriptrt::StringNew("durn"));
    ASSERT_NE(nullptr, other);
    ASSERT_NE(former, other);
    Session()->SetPlayerNation(other);
    // The former nation's job still runs; slot 0 empties only because the bar reads the player
    // again on Refresh and finds no eligible job in the other nation's module.
    Bar()->Refresh();
    EXPECT_EQ(nullptr, Bar()->GetSlot(0)->GetJob()) << "the former player's job is not the new one's";
    Session()->SetPlayerNation(former);
}
} // namespace itemjobslotstests
