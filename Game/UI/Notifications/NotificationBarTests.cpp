#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Game/Data/Text/TextTable.h"
#include "Game/Rules/Items/ItemOrder.h"
#include "Game/Rules/Items/ItemRegistryEntry.h"
#include "Game/Rules/Notifications/ItemOperationNotification.h"
#include "Game/Rules/Notifications/Notification.h"
#include "Game/Rules/Notifications/NotificationManager.h"
#include "Game/Rules/Notifications/NotificationStyleCatalogue.h"
#include "Game/Rules/Notifications/WarNotification.h"
#include "Game/UI/Foundation/HoverTooltip.h"
#include "Game/UI/Hud/HudBuilder.h"
#include "Game/UI/Notifications/ItemOperationNotificationItem.h"
#include "Game/UI/Notifications/NotificationBar.h"
#include "Game/UI/Notifications/NotificationBarStack.h"
#include "Game/UI/Notifications/NotificationItem.h"
#include "Game/UI/Notifications/NotificationsTheme.h"
#include "Game/UI/Notifications/WarNotificationItem.h"
#include "Game/UI/Testing/HudTestSupport.h"
#include "Game/UI/Testing/WarHudTestSupport.h"
#include "Game/UI/War/WarWindow.h"
#include "Packages/WidgetKit/KitGrid.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/Sprite.h"
#include "ScriptingAPI/Graphics/Texture2D.h"
#include "ScriptingAPI/UI/RectTransform.h"
#include "Testing/LogCapture.h"
#include "UILibrary/Graphics/Image.h"
#include "UILibrary/Graphics/RawImage.h"
#include "UILibrary/Graphics/Text.h"

namespace
{
using Game::Notification;
using Game::NotificationBar;
using screentestsupport::Utf8;

Notification* BarAlert(int32_t channel, int32_t style = 0)
{
    Notification* made = Notification::New(Game::kNotificationAlert, channel, style);
    made->SetTitle(scriptrt::StringNew("Alert"));
    made->SetTitleIsText(true);
    return made;
}

// The bar of the channel under the HUD's stack (not the sleeping prefab).
NotificationBar* BarOf(int32_t channel)
{
    VantoEngine::GameObject* stack = Game::Testing::ScreenDriver::Find("HudCanvas/NotificationBars");
    if (stack == nullptr)
        return nullptr;
    VantoEngine::Transform* place = stack->get_transform();
    for (int32_t i = 0; i < place->get_childCount(); ++i)
    {
        VantoEngine::GameObject* child = place->GetChild(i)->get_gameObject();
        auto* bar = child->GetComponent<NotificationBar>();
        if (bar != nullptr && child->get_activeSelf() && bar->channel == channel)
            return bar;
    }
    return nullptr;
}

VantoEngine::GameObject* BarButton(NotificationBar* bar)
{
    return bar->barRoot->get_transform()->Find(scriptrt::StringNew("Button"))->get_gameObject();
}

// The HUD over a session whose notification manager is the test's, swept every frame as the player's
// update pass runs it.
class NotificationBarTest : public hudtestsupport::HudTest
{
protected:
    void BeforeHudBuilt() override
    {
        VantoEngine::GameObject* holder = Keep(VantoEngine::GameObject::New(scriptrt::StringNew("Notifications")));
        m_Manager = holder->AddComponent<Game::NotificationManager>();
        m_Session->SetNotifications(m_Manager);
    }

    void StartBars()
    {
        StartHud();
        m_Updated.push_back(static_cast<NovaBehaviour*>(m_Manager->GetNativePtr()));
        m_Driver->Frame();
        m_Bar = BarOf(1);
        ASSERT_NE(nullptr, m_Bar);
    }

    // Taps the bar's button, then lets the strip slide until it rests.
    void TapBarAndSettle()
    {
        // Drawn once before it can be hit, as a player sees it before tapping it.
        m_Driver->Frame();
        m_Driver->Tap(BarButton(m_Bar));
        int32_t last = m_Bar->GetOffset() + 1;
        for (int frame = 0; frame < 200 && last != m_Bar->GetOffset(); ++frame)
        {
            last = m_Bar->GetOffset();
            m_Driver->Frame();
        }
    }

    std::vector<Notification*> PostAlerts(int count, int32_t channel = 1)
    {
        std::vector<Notification*> posted;
        for (int i = 0; i < count; ++i)
        {
            posted.push_back(BarAlert(channel));
            m_Manager->Post(posted.back());
        }
        return posted;
    }

    bool BadgeShown() const { return m_Bar->badge->get_activeSelf(); }

    Game::NotificationManager* m_Manager = nullptr;
    NotificationBar* m_Bar = nullptr;
};

TEST_F(NotificationBarTest, TheStackMakesABarPerChannelAndEachShowsOnlyItsChannelsAlerts)
{
    StartBars();
    const Game::NotificationStyleCatalogue* catalogue = m_Manager->GetStyleCatalogue();
    ASSERT_NE(nullptr, catalogue) << "the HUD's catalogue, the scene's manager having none";
    for (int32_t channel : Game::Authoring::Theme::kTrayChannels)
    {
        NotificationBar* bar = BarOf(channel);
        ASSERT_NE(nullptr, bar) << channel;
        EXPECT_EQ(catalogue->FindChannel(channel)->position.y, bar->get_transform()->get_localPosition().y);
        EXPECT_EQ(catalogue->FindChannel(channel)->icon, bar->iconImage->get_sprite());
        EXPECT_FALSE(bar->barRoot->get_activeSelf()) << channel << ": hidden while empty";
    }
    m_Manager->Post(Notification::New(Game::kNotificationReport, 1, 0));
    m_Manager->Post(Notification::New(Game::kNotificationOther, 1, 0));
    PostAlerts(2, 1);
    PostAlerts(1, 0);
    m_Driver->Frame();
    EXPECT_EQ(2, m_Bar->GetItemCount()) << "reports and other kinds make no item";
    EXPECT_TRUE(m_Bar->barRoot->get_activeSelf());
    EXPECT_EQ(1, BarOf(0)->GetItemCount());
    EXPECT_EQ(0, BarOf(2)->GetItemCount());
    EXPECT_FALSE(BarOf(2)->barRoot->get_activeSelf());
}

// Three items of 100 with a margin of 30: the strip may go down to -330; open, it stops there when the
// visible width is wider, at minus the visible width when it is narrower.
TEST_F(NotificationBarTest, TheOpenStripStopsAtTheItemsWidthOrTheVisibleWidthWhicheverIsNearer)
{
    StartBars();
    const struct
    {
        int32_t visibleWidth;
        int32_t stop;
    } cases[] = {{1024, -330}, {200, -200}};
    for (const auto& c : cases)
    {
        m_Bar->itemWidth = 100;
        m_Bar->margin = 30;
        m_Bar->visibleWidth = c.visibleWidth;
        std::vector<Notification*> alerts = PostAlerts(3);
        EXPECT_EQ(-330, m_Bar->GetMinimumOffset());
        TapBarAndSettle();
        EXPECT_TRUE(m_Bar->IsExpanded());
        EXPECT_EQ(c.stop, m_Bar->GetOffset()) << c.visibleWidth;
        EXPECT_TRUE(m_Bar->grid->get_gameObject()->get_activeSelf());
        TapBarAndSettle();
        EXPECT_EQ(m_Bar->restOffset, m_Bar->GetOffset()) << "closed again";
        EXPECT_FALSE(m_Bar->grid->get_gameObject()->get_activeSelf()) << "the items hide once it rests";
        for (Notification* alert : alerts)
            alert->MarkDone(true);
        m_Driver->Frame();
        ASSERT_EQ(0, m_Bar->GetItemCount());
    }
}

TEST_F(NotificationBarTest, ABarWhoseLastItemExpiresClosesAndHides)
{
    StartBars();
    std::vector<Notification*> alerts = PostAlerts(2);
    TapBarAndSettle();
    ASSERT_TRUE(m_Bar->IsExpanded());
    ASSERT_NE(0, m_Bar->GetOffset());
    alerts[0]->MarkDone(true);
    m_Driver->Frame();
    EXPECT_EQ(1, m_Bar->GetItemCount());
    EXPECT_TRUE(m_Bar->IsExpanded()) << "one item left";
    alerts[1]->MarkDone(true);
    m_Driver->Frame();
    EXPECT_EQ(0, m_Bar->GetItemCount());
    EXPECT_FALSE(m_Bar->IsExpanded());
    EXPECT_EQ(0, m_Bar->GetOffset());
    EXPECT_FALSE(m_Bar->barRoot->get_activeSelf());
}

TEST_F(NotificationBarTest, AlertsGoneWhileTheStripSlidesLeaveItAtTheRemainingItemsOrClosed)
{
    StartBars();
    m_Bar->itemWidth = 100;
    m_Bar->margin = 30;
    m_Bar->visibleWidth = 1024;
    std::vector<Notification*> alerts = PostAlerts(3);
    m_Driver->Frame();
    m_Driver->Tap(BarButton(m_Bar));
    m_Driver->Frame();
    ASSERT_TRUE(m_Bar->IsExpanded());
    ASSERT_GT(m_Bar->GetOffset(), -330) << "still sliding";
    alerts[0]->MarkDone(true);
    alerts[2]->MarkDone(true);
    m_Driver->Frames(60);
    EXPECT_EQ(1, m_Bar->GetItemCount());
    EXPECT_EQ(m_Bar->FindItem(alerts[1]), m_Bar->GetItem(0));
    EXPECT_EQ(-130, m_Bar->GetMinimumOffset());
    EXPECT_EQ(-130, m_Bar->GetOffset()) << "it rests at the one item left";

    m_Driver->Tap(BarButton(m_Bar));
    m_Driver->Frame();
    alerts[1]->MarkDone(true);
    m_Driver->Frames(60);
    EXPECT_EQ(0, m_Bar->GetItemCount());
    EXPECT_FALSE(m_Bar->IsExpanded());
    EXPECT_EQ(0, m_Bar->GetOffset());
    EXPECT_FALSE(m_Bar->barRoot->get_activeSelf());
}

TEST_F(NotificationBarTest, ABarHoldsNoneOrFiveHundredAlertsOfItsChannel)
{
    StartBars();
    m_Driver->Frames(3);
    EXPECT_EQ(0, m_Bar->GetItemCount());
    EXPECT_FALSE(m_Bar->barRoot->get_activeSelf()) << "no alert, no bar";
    EXPECT_FALSE(BadgeShown());

    std::vector<Notification*> alerts = PostAlerts(500);
    m_Driver->Frame();
    ASSERT_EQ(500, m_Bar->GetItemCount());
    EXPECT_EQ(500, m_Bar->GetUnseenCount());
    EXPECT_EQ("500", Utf8(m_Bar->badgeLabel->get_text()));
    EXPECT_EQ(-(500 * m_Bar->itemWidth) - m_Bar->margin, m_Bar->GetMinimumOffset());
    TapBarAndSettle();
    EXPECT_EQ(-m_Bar->visibleWidth, m_Bar->GetOffset()) << "the strip stops at the visible width";
    EXPECT_EQ(0, m_Bar->GetUnseenCount());
    for (Notification* alert : alerts)
        alert->MarkDone(true);
    m_Driver->Frame();
    EXPECT_EQ(0, m_Bar->GetItemCount());
    EXPECT_EQ(0, m_Bar->GetOffset());
    EXPECT_FALSE(m_Bar->barRoot->get_activeSelf());
}

// The badge counts what came while the bar was closed; opening it clears the count, alerts that come
// while it is open are seen; an expired unseen alert lowers the count while the badge shows.
TEST_F(NotificationBarTest, TheBadgeCountsAlertsThatCameWhileClosedAndAnExpiredOneLowersIt)
{
    StartBars();
    std::vector<Notification*> alerts = PostAlerts(3);
    EXPECT_EQ(3, m_Bar->GetUnseenCount());
    EXPECT_TRUE(BadgeShown());
    EXPECT_EQ("3", Utf8(m_Bar->badgeLabel->get_text()));
    alerts[2]->MarkDone(true);
    m_Driver->Frame();
    EXPECT_EQ(2, m_Bar->GetUnseenCount());
    EXPECT_EQ("2", Utf8(m_Bar->badgeLabel->get_text()));

    TapBarAndSettle();
    EXPECT_EQ(0, m_Bar->GetUnseenCount());
    EXPECT_FALSE(BadgeShown());
    PostAlerts(1);
    m_Driver->Frame();
    EXPECT_EQ(0, m_Bar->GetUnseenCount()) << "seen as it comes";
    EXPECT_FALSE(BadgeShown());
    TapBarAndSettle();
    alerts[0]->MarkDone(true);
    m_Driver->Frame();
    EXPECT_EQ(0, m_Bar->GetUnseenCount()) << "nothing unseen to lower while the badge is hidden";
}

// A style with its own prefab is shown by it (the war styles by the war item), any other by the
// catalogue's default; the item's tooltip tells the style's text and the alert's detail, a dated
// notification's title as its body.
TEST_F(NotificationBarTest, EachStyleGetsItsPrefabOrTheDefaultAndTheItemsTooltipItsTexts)
{
    StartBars();
    Notification* plain = BarAlert(1, 3);
    plain->SetDetail(scriptrt::StringNew("Details"));
    Notification* war = BarAlert(1, Game::WarNotification::kOtherWarTypeId);
    m_Manager->Post(plain);
    m_Manager->Post(war);
    Game::NotificationItem* plainItem = m_Bar->FindItem(plain);
    ASSERT_NE(nullptr, plainItem);
    EXPECT_EQ(nullptr, dynamic_cast<Game::WarNotificationItem*>(plainItem)) << "the default item";
    EXPECT_NE(nullptr, dynamic_cast<Game::WarNotificationItem*>(m_Bar->FindItem(war)));
    Game::HoverTooltip* tip = plainItem->GetHoverTip();
    ASSERT_NE(nullptr, tip);
    EXPECT_EQ("\nDetails", std::string(tip->GetBody().begin(), tip->GetBody().end()));
    EXPECT_FALSE(plainItem->iconImage->get_enabled()) << "a style without an icon shows none";
    Game::HoverTooltip* warTip = m_Bar->FindItem(war)->GetHoverTip();
    EXPECT_EQ(Utf8(Game::TextTable::LookUp("hud.bar.war")), Utf8(warTip->GetHeader()));
    EXPECT_EQ(m_Manager->GetStyleCatalogue()->GetStyle(Game::WarNotification::kOtherWarTypeId)->icon,
              m_Bar->FindItem(war)->iconImage->get_sprite());

    Notification* dated = BarAlert(1, Game::DatedNotification::kTypeId);
    dated->SetTitle(scriptrt::StringNew("Dated title"));
    m_Manager->Post(dated);
    Game::NotificationItem* datedItem = m_Bar->FindItem(dated);
    ASSERT_NE(nullptr, datedItem);
    VantoEngine::Sprite* before = datedItem->iconImage->get_sprite();
    datedItem->Refresh();
    const std::u16string& body = datedItem->GetHoverTip()->GetBody();
    EXPECT_EQ("Dated title", std::string(body.begin(), body.end()));
    EXPECT_EQ(before, datedItem->iconImage->get_sprite()) << "no icon change";
}

// A report's title and an alert's detail come from data and may hold a placeholder nothing fills or a lone
// brace: posted in the day's step, the item's tooltip shows them as they stand and logs each once, and the
// post goes on to the other alerts.
TEST_F(NotificationBarTest, ATooltipTextThatCannotBeFormattedIsShownAsItStandsAndLoggedOnce)
{
    StartBars();
    const struct
    {
        const char* title;
        const char* detail;
    } cases[] = {
        {"{2} lost", "Aster {pays"},
        {"Aster pays} 5", "{0,x} pays"},
    };
    for (const auto& c : cases)
    {
        LogCapture log;
        Notification* dated = BarAlert(1, Game::DatedNotification::kTypeId);
        dated->SetTitle(scriptrt::StringNew(c.title));
        dated->SetDetail(scriptrt::StringNew(c.detail));
        ASSERT_NO_THROW(m_Manager->Post(dated)) << c.title;
        Game::NotificationItem* item = m_Bar->FindItem(dated);
        ASSERT_NE(nullptr, item) << c.title;
        const std::u16string& body = item->GetHoverTip()->GetBody();
        EXPECT_EQ(std::string(c.title) + "\n" + c.detail, std::string(body.begin(), body.end()));
        ASSERT_NO_THROW(item->Refresh()) << "refilled with the same texts";
        EXPECT_EQ(2u, log.Count()) << c.title << ": the title and the detail, each once";
        for (const char* text : {c.title, c.detail})
        {
            size_t found = 0;
            for (const LogCapture::Message& message : log.Messages())
                found += message.text.find(text) != std::string::npos ? 1 : 0;
            EXPECT_EQ(1u, found) << text;
        }
    }
    Notification* after = BarAlert(1);
    m_Manager->Post(after);
    EXPECT_NE(nullptr, m_Bar->FindItem(after)) << "later alerts still come";
}

// A registry order's alert: without a target flag the entry's icon stands in the item's own icon and the
// flag is hidden; with one the flag shows with the entry's icon beside it and the item's own icon goes.
// The tooltip is titled with the entry's name; the bar follows the order's progress.
TEST_F(NotificationBarTest, AnOrdersItemShowsTheFlagOrTheEntrysIconAndFollowsTheProgress)
{
    StartBars();
    VantoEngine::Sprite* icon = Game::Authoring::HudBuilder::SolidSprite({0.2f, 0.6f, 0.2f, 1.0f}, "Entry");
    Game::ItemRegistryEntry* entry = Game::ItemRegistryEntry::New();
    entry->name = scriptrt::StringNew("Spy network");
    entry->iconObject = icon;
    Game::ItemOrder* order = Game::ItemOrder::New();
    order->entry = entry;
    order->state = Game::ItemOrderState::Preparing;
    Game::ItemOperationNotification* notice = Game::ItemOperationNotification::New(order, 0);
    m_Manager->Post(notice);
    NotificationBar* bar = BarOf(0);
    ASSERT_EQ(1, bar->GetItemCount());
    auto* item = dynamic_cast<Game::ItemOperationNotificationItem*>(bar->GetItem(0));
    ASSERT_NE(nullptr, item) << "the order's own item";
    EXPECT_EQ(icon, item->iconImage->get_sprite());
    EXPECT_TRUE(item->iconImage->get_enabled());
    EXPECT_FALSE(item->flagWidget->get_gameObject()->get_activeSelf());
    EXPECT_EQ("Spy network", Utf8(item->GetHoverTip()->GetHeader()));

    notice->SetFlagImage(icon->get_texture());
    item->Refresh();
    EXPECT_FALSE(item->iconImage->get_enabled()) << "the flag takes the item's icon's place";
    EXPECT_TRUE(item->flagWidget->get_gameObject()->get_activeSelf());
    EXPECT_EQ(icon->get_texture(), item->flagWidget->get_texture());
    EXPECT_EQ(icon, item->entryIconWidget->get_sprite());

    m_Bar = bar;
    TapBarAndSettle();
    EXPECT_FLOAT_EQ(order->GetProgress(), item->progressBar->get_fillAmount());
    order->state = Game::ItemOrderState::Idle;
    m_Driver->Frame();
    EXPECT_EQ(0, bar->GetItemCount()) << "the order left its preparation";
    VantoEngine::Texture2D* texture = icon->get_texture();
    VantoEngine::Object::DestroyImmediate(icon);
    VantoEngine::Object::DestroyImmediate(texture);
}
} // namespace

namespace
{
using Game::WarNotificationItem;

// The war alerts' bar over the war world: the item of a war's alert follows its front day by day.
class WarBarItemTest : public warhudtestsupport::WarHudTest
{
protected:
    void BeforeHudBuilt() override
    {
        m_ManagerHolder = VantoEngine::GameObject::New(scriptrt::StringNew("Notifications"));
        m_Manager = m_ManagerHolder->AddComponent<Game::NotificationManager>();
        Game::GameSession::GetCurrent()->SetNotifications(m_Manager);
    }

    void TearDown() override
    {
        if (VantoEngine::IsAlive(m_ManagerHolder))
            VantoEngine::Object::DestroyImmediate(m_ManagerHolder);
        WarHudTest::TearDown();
    }

    // A started war between the two nations, its alert posted and the war bar opened over its item (an
    // item runs only while its strip shows it). Three frames let the item find the front and its side.
    WarNotificationItem* StartWar(int32_t attacker, int32_t defender, int32_t nations = 2)
    {
        MakeWarWorld(nations);
        StartHudOnWorld();
        m_Updated.push_back(static_cast<NovaBehaviour*>(m_Manager->GetNativePtr()));
        war = wars->StartWar(N(attacker), N(defender), false, true);
        front = war->CreateLink(0);
        front->Start();
        m_Manager->Post(Game::WarNotification::New(war, Game::WarNotification::TypeIdFor(*war)));
        NotificationBar* bar = BarOf(Game::WarNotification::kCategory);
        EXPECT_NE(nullptr, bar);
        if (bar == nullptr)
            return nullptr;
        m_Driver->Frame();
        m_Driver->Tap(BarButton(bar));
        m_Driver->Frames(3);
        auto* item = dynamic_cast<WarNotificationItem*>(bar->GetItemCount() == 1 ? bar->GetItem(0) : nullptr);
        EXPECT_NE(nullptr, item);
        return item;
    }

    static bool Shown(VantoEngine::GameObject* gameObject) { return gameObject->get_activeSelf(); }
    static bool AllShown(scriptrt::List<VantoEngine::GameObject*>* objects, bool shown)
    {
        for (int32_t i = 0; i < objects->Count(); ++i)
            if ((*objects)[i]->get_activeSelf() != shown)
                return false;
        return true;
    }
    int32_t Today() const { return warClock->GetDay(); }

    VantoEngine::GameObject* m_ManagerHolder = nullptr;
    Game::NotificationManager* m_Manager = nullptr;
    wartests::War* war = nullptr;
    wartests::WarFront* front = nullptr;
};

// The preparation bar is 0 on the start day and full once the first duration has run; on the end day the
// running view takes its place.
TEST_F(WarBarItemTest, ThePreparationBarFillsOverTheFirstDurationAndTheEndDayShowsTheRunningView)
{
    WarNotificationItem* item = StartWar(1, 0);
    ASSERT_NE(nullptr, item);
    ASSERT_EQ(front, item->link);
    ASSERT_EQ(front->GetFirstSide(), item->side) << "the player's side";
    ASSERT_EQ(front->GetStartDay(), Today());
    EXPECT_EQ(0.0f, item->preparationBar->get_fillAmount());
    EXPECT_TRUE(Shown(item->preparationObject));
    EXPECT_TRUE(AllShown(item->runningObjects, false));
    const int32_t firstDuration = front->GetTransferDelay();
    ASSERT_GT(front->GetMobilisationEndDay(), front->GetStartDay() + firstDuration - 1);
    while (Today() < front->GetStartDay() + firstDuration)
        NextDay();
    if (Today() < front->GetMobilisationEndDay())
    {
        m_Driver->Frame();
        EXPECT_EQ(1.0f, item->preparationBar->get_fillAmount()) << "full after the first duration";
        EXPECT_FALSE(item->ready);
    }
    while (Today() < front->GetMobilisationEndDay())
        NextDay();
    m_Driver->Frame();
    EXPECT_TRUE(item->ready) << "the end day";
    EXPECT_FALSE(Shown(item->preparationObject));
    EXPECT_FALSE(Shown(item->preparationBar->get_gameObject()));
    EXPECT_TRUE(AllShown(item->runningObjects, true));
}

// The balance from the item's side: a gain shows the gain marker and bar, a loss the loss marker and bar,
// none the gain marker with both bars empty.
TEST_F(WarBarItemTest, TheBalanceFillsTheGainOrTheLossBarWithItsMarker)
{
    WarNotificationItem* item = StartWar(1, 0);
    ASSERT_NE(nullptr, item);
    while (!item->ready)
    {
        NextDay();
        m_Driver->Frame();
    }
    const struct
    {
        int32_t balance;
        float gain;
        float loss;
        bool gainMarker;
    } cases[] = {{35, 0.35f, 0.0f, true}, {-40, 0.0f, 0.4f, false}, {0, 0.0f, 0.0f, true}};
    for (const auto& c : cases)
    {
        front->SetBalance(c.balance);
        m_Driver->Frame();
        EXPECT_FLOAT_EQ(c.gain, item->gainBar->get_fillAmount()) << c.balance;
        EXPECT_FLOAT_EQ(c.loss, item->lossBar->get_fillAmount()) << c.balance;
        EXPECT_EQ(c.gainMarker, Shown(item->gainMarker)) << c.balance;
        EXPECT_EQ(!c.gainMarker, Shown(item->lossMarker)) << c.balance;
    }
}

// A front that closes after its preparation shows the finished view once and keeps it: what happens to
// the item's objects later is left alone. The item is stepped by hand here, as the closed war's alert
// leaves the bar at the next sweep.
TEST_F(WarBarItemTest, AClosedFrontShowsTheFinishedViewOnceAndKeepsIt)
{
    WarNotificationItem* item = StartWar(1, 0);
    ASSERT_NE(nullptr, item);
    while (!item->ready)
    {
        NextDay();
        m_Driver->Frame();
    }
    front->Close();
    ASSERT_EQ(wartests::FrontState::Closed, front->GetState());
    item->Update();
    EXPECT_TRUE(item->finished);
    EXPECT_TRUE(AllShown(item->finishedObjects, true));
    EXPECT_TRUE(AllShown(item->runningObjects, false));
    WarNotificationItem::SetAllActive(item->finishedObjects, false);
    front->SetBalance(50);
    item->Update();
    EXPECT_TRUE(AllShown(item->finishedObjects, false)) << "shown once";
    EXPECT_EQ(0.0f, item->gainBar->get_fillAmount()) << "the balance is no longer followed";
}

// Through the real bar: for a war that already has its front the first update only finds the front and
// the second only the side; a concluded front shows its end on every update, not only once.
TEST_F(WarBarItemTest, TheFirstUpdatesFindTheFrontThenTheSideAndAConcludedFrontEndsOnEveryUpdate)
{
    WarNotificationItem* item = StartWar(1, 0);
    ASSERT_NE(nullptr, item);
    item->link = nullptr;
    item->side = nullptr;
    item->preparationBar->set_fillAmount(0.5f);
    item->Update();
    EXPECT_EQ(front, item->link);
    EXPECT_EQ(nullptr, item->side) << "only the front on the first update";
    EXPECT_EQ(0.5f, item->preparationBar->get_fillAmount());
    item->Update();
    EXPECT_EQ(front->GetFirstSide(), item->side);
    EXPECT_EQ(0.5f, item->preparationBar->get_fillAmount()) << "only the side on the second update";
    item->Update();
    EXPECT_EQ(0.0f, item->preparationBar->get_fillAmount()) << "the widgets change from the third update on";
    while (!item->ready)
    {
        NextDay();
        m_Driver->Frame();
    }
    front->Conclude(front->GetFirstSide());
    ASSERT_EQ(wartests::FrontState::Concluded, front->GetState());
    for (int round = 0; round < 2; ++round)
    {
        WarNotificationItem::SetAllActive(item->finishedObjects, false);
        WarNotificationItem::SetAllActive(item->runningObjects, true);
        item->Update();
        EXPECT_TRUE(AllShown(item->finishedObjects, true)) << "update " << round;
        EXPECT_TRUE(AllShown(item->runningObjects, false)) << "update " << round;
    }
}

// The player fights on neither side and the second side (a spawned nation's, whose alert stays while it
// lives) is watched: the item takes the second side's view, so the first side's gain shows as a loss.
TEST_F(WarBarItemTest, AWatchedSecondSideOfAWarThePlayerIsNotInSeesTheFirstSidesGainAsALoss)
{
    MakeWarWorld(3);
    StartHudOnWorld();
    m_Updated.push_back(static_cast<NovaBehaviour*>(m_Manager->GetNativePtr()));
    N(2)->SetIsSpawned(true);
    war = wars->StartWar(N(0), N(2), false, true);
    front = war->CreateLink(0);
    front->Start();
    ASSERT_EQ(nullptr, front->GetSideOf(N(1)));
    front->GetSecondSide()->SetActionEnabled(true);
    m_Manager->Post(Game::WarNotification::New(war, Game::WarNotification::TypeIdFor(*war)));
    NotificationBar* bar = BarOf(Game::WarNotification::kCategory);
    ASSERT_NE(nullptr, bar);
    m_Driver->Frame();
    m_Driver->Tap(BarButton(bar));
    m_Driver->Frames(3);
    ASSERT_EQ(1, bar->GetItemCount());
    auto* item = dynamic_cast<WarNotificationItem*>(bar->GetItem(0));
    ASSERT_NE(nullptr, item);
    EXPECT_EQ(front->GetSecondSide(), item->side);
    while (!item->ready)
    {
        NextDay();
        m_Driver->Frame();
    }
    front->SetBalance(30);
    m_Driver->Frame();
    EXPECT_FLOAT_EQ(0.3f, item->lossBar->get_fillAmount());
    EXPECT_EQ(0.0f, item->gainBar->get_fillAmount());
    EXPECT_TRUE(Shown(item->lossMarker));
}

// Tapping the war's item runs the alert's action: while the front fights, the war window opens on it.
TEST_F(WarBarItemTest, TappingAWarItemWhileItsFrontFightsOpensTheWarWindowOnIt)
{
    WarNotificationItem* item = StartWar(1, 0);
    ASSERT_NE(nullptr, item);
    while (front->GetState() == wartests::FrontState::Mobilising)
        NextDay();
    ASSERT_EQ(wartests::FrontState::Fighting, front->GetState());
    Game::GameWindowBase* window = m_Hud.panels->GetWarWindow();
    window->Hide();
    m_Driver->Frames(2);
    ASSERT_FALSE(window->IsShown());
    m_Driver->Tap(item->get_gameObject());
    EXPECT_TRUE(window->IsShown());
    EXPECT_EQ(front, dynamic_cast<Game::WarWindow*>(window)->GetLink());
}

TEST_F(WarBarItemTest, ADoubleTapOnAWarItemOpensTheWarWindowOnceAndKeepsItOpen)
{
    WarNotificationItem* item = StartWar(1, 0);
    ASSERT_NE(nullptr, item);
    while (front->GetState() == wartests::FrontState::Mobilising)
        NextDay();
    Game::GameWindowBase* window = m_Hud.panels->GetWarWindow();
    window->Hide();
    m_Driver->Frames(2);
    ASSERT_FALSE(window->IsShown());
    m_Driver->Tap(item->get_gameObject());
    m_Driver->Tap(item->get_gameObject());
    m_Driver->Frames(30);
    EXPECT_TRUE(window->IsShown()) << "the second tap neither closes nor reopens it";
    EXPECT_EQ(front, dynamic_cast<Game::WarWindow*>(window)->GetLink());
}

TEST_F(WarBarItemTest, AWarItemWhoseWarEndsShowsTheFinishedViewAndATapStillAnswers)
{
    WarNotificationItem* item = StartWar(1, 0);
    ASSERT_NE(nullptr, item);
    for (int day = 0; day < 400 && !item->ready; ++day)
    {
        NextDay();
        m_Driver->Frame();
    }
    ASSERT_TRUE(item->ready);
    // As a peace ends it: the war finished, then taken out of the manager with its fronts.
    war->Finish(false, false);
    wars->EndWar(war);
    m_Driver->Frames(5);
    // The ended war's alert may go with it; while its item stays it shows the finished view and answers.
    if (!VantoEngine::IsAlive(item))
        return;
    EXPECT_TRUE(item->finished);
    EXPECT_TRUE(AllShown(item->finishedObjects, true));
    EXPECT_TRUE(AllShown(item->runningObjects, false));
    m_Driver->Tap(item->get_gameObject());
    m_Driver->Frames(5);
    EXPECT_TRUE(item->finished);
}
// The HUD woke before the session had its manager (it is built over the nation choice, before a game is
// under way), and the manager's own catalogue is the empty one a scene stores: the bars come on the first
// frame the manager is there, from the HUD's catalogue, each by its channel's name, and show their
// channel's alerts.
class LateManagerBarTest : public hudtestsupport::HudTest
{
};

TEST_F(LateManagerBarTest, TheBarsAreMadeOnTheFirstFrameTheSessionHasItsManager)
{
    StartHud();
    VantoEngine::GameObject* stack = Game::Testing::ScreenDriver::Find("HudCanvas/NotificationBars");
    ASSERT_NE(nullptr, stack);
    m_Updated.push_back(static_cast<NovaBehaviour*>(stack->GetComponent<Game::NotificationBarStack>()->GetNativePtr()));
    m_Driver->Frames(2);
    EXPECT_EQ(nullptr, BarOf(1)) << "no manager yet";
    VantoEngine::GameObject* holder = Keep(VantoEngine::GameObject::New(scriptrt::StringNew("Notifications")));
    auto* manager = holder->AddComponent<Game::NotificationManager>();
    // As a scene stores it: an empty catalogue, no channel named.
    manager->SetStyleCatalogue(Game::NotificationStyleCatalogue::New());
    m_Session->SetNotifications(manager);
    m_Updated.push_back(static_cast<NovaBehaviour*>(manager->GetNativePtr()));
    m_Driver->Frame();
    for (int32_t channel : Game::Authoring::Theme::kTrayChannels)
    {
        NotificationBar* bar = BarOf(channel);
        ASSERT_NE(nullptr, bar) << channel;
        EXPECT_EQ("Bar" + std::to_string(channel), screentestsupport::Utf8(bar->get_gameObject()->get_name()));
    }
    manager->Post(BarAlert(1));
    m_Driver->Frames(2);
    EXPECT_NE(nullptr, Game::Testing::ScreenDriver::Find("HudCanvas/NotificationBars/Bar1/Root/Button"));
    m_Driver->Frames(5);
    int32_t bars = 0;
    for (int32_t i = 0; i < stack->get_transform()->get_childCount(); ++i)
        bars += stack->get_transform()->GetChild(i)->get_gameObject()->get_activeSelf() ? 1 : 0;
    EXPECT_EQ(4, bars) << "made once";
}
} // namespace
