#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Game/Data/Text/TextTable.h"
#include "Game/Rules/Notifications/Notification.h"
#include "Game/Rules/Notifications/NotificationManager.h"
#include "Game/Rules/Notifications/NotificationStyleCatalogue.h"
#include "Game/Rules/Notifications/WarNotification.h"
#include "Game/UI/Foundation/HoverTooltip.h"
#include "Game/UI/Notifications/NotificationBar.h"
#include "Game/UI/Notifications/NotificationItem.h"
#include "Game/UI/Notifications/NotificationsTheme.h"
#include "Game/UI/Notifications/WarNotificationItem.h"
#include "Game/UI/Testing/HudTestSupport.h"
#include "Packages/WidgetKit/KitGrid.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/UI/RectTransform.h"
#include "UILibrary/Graphics/Image.h"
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
} // namespace
