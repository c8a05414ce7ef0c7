#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "Game/Diplomacy/Wars/Actions/WarAction.h"
#include "Game/Rules/Notifications/Notification.h"
#include "Game/Rules/Notifications/NotificationManager.h"
#include "Game/Rules/Notifications/NotificationStyleCatalogue.h"
#include "Game/Rules/Notifications/NotificationTemplate.h"
#include "Game/Rules/Notifications/ReportNotificationAction.h"
#include "Game/Rules/Notifications/WarActionOutcomeNotification.h"
#include "Game/Rules/Notifications/WarNotification.h"
#include "Game/UI/Foundation/TooltipLine.h"
#include "Game/UI/Foundation/TooltipPanel.h"
#include "Game/UI/Notifications/NotificationEntry.h"
#include "Game/UI/Notifications/NotificationTray.h"
#include "Game/UI/Notifications/NotificationsTheme.h"
#include "Game/UI/Notifications/TemplateNotificationEntry.h"
#include "Game/UI/Peace/PeaceWindow.h"
#include "Game/UI/Popups/PopupWindow.h"
#include "Game/UI/Popups/ReportWindow.h"
#include "Game/UI/Testing/HudTestSupport.h"
#include "Game/UI/Testing/WarHudTestSupport.h"
#include "Game/UI/War/WarActionResultWindow.h"
#include "Game/UI/War/WarWindow.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/Sprite.h"
#include "ScriptingAPI/Graphics/Texture2D.h"
#include "UILibrary/Graphics/Image.h"
#include "UILibrary/Graphics/Text.h"

namespace
{
using Game::Notification;
using Game::NotificationTray;
using screentestsupport::Utf8;

constexpr const char* kWarTrayToggle = "HudCanvas/NotificationTray1/Toggle";

Notification* TrayAlert(int32_t channel, const char* title = "Alert")
{
    Notification* made = Notification::New(Game::kNotificationAlert, channel, 0);
    made->SetTitle(scriptrt::StringNew(title));
    made->SetTitleIsText(true);
    return made;
}

NotificationTray* TrayOf(int32_t channel)
{
    const std::string path = "HudCanvas/NotificationTray" + std::to_string(channel);
    VantoEngine::GameObject* holder = Game::Testing::ScreenDriver::Find(path.c_str());
    return holder != nullptr ? holder->GetComponent<NotificationTray>() : nullptr;
}

// The last record the feed's listener heard of leaving (static storage, so it stays reachable).
Notification* s_NotificationTrayFeedRemoved = nullptr;
void NotificationTrayFeedRemoved(Notification* removed)
{
    s_NotificationTrayFeedRemoved = removed;
}

// Which entries are shown, as a string of 1 (active) and 0.
std::string ShownEntries(const NotificationTray& tray)
{
    std::string shown;
    for (int32_t i = 0; i < tray.GetEntryCount(); ++i)
        shown += tray.GetEntry(i)->get_gameObject()->get_activeSelf() ? '1' : '0';
    return shown;
}

// The HUD over a session whose notification manager is the test's; the manager and the trays take part in
// every frame, as the player's update pass runs them.
class NotificationTrayTest : public hudtestsupport::HudTest
{
protected:
    void BeforeHudBuilt() override
    {
        VantoEngine::GameObject* holder = Keep(VantoEngine::GameObject::New(scriptrt::StringNew("Notifications")));
        m_Manager = holder->AddComponent<Game::NotificationManager>();
        m_Session->SetNotifications(m_Manager);
    }

    void StartTrays()
    {
        StartHud();
        m_Updated.push_back(static_cast<NovaBehaviour*>(m_Manager->GetNativePtr()));
        for (int32_t channel : Game::Authoring::Theme::kTrayChannels)
        {
            NotificationTray* tray = TrayOf(channel);
            ASSERT_NE(nullptr, tray) << channel;
            m_Updated.push_back(static_cast<NovaBehaviour*>(tray->GetNativePtr()));
        }
        m_Tray = TrayOf(1);
        // The trays' first housekeeping: what was filed before it is not news.
        m_Driver->Frame();
    }

    std::vector<Notification*> PostAlerts(int count, int32_t channel = 1)
    {
        std::vector<Notification*> posted;
        for (int i = 0; i < count; ++i)
        {
            posted.push_back(TrayAlert(channel, std::to_string(i).c_str()));
            m_Manager->Post(posted.back());
        }
        return posted;
    }

    // A style of the manager's catalogue (the HUD's, which the bar stack gave it).
    Game::NotificationStyle* AddStyle(int32_t number, bool highlight, bool blink)
    {
        Game::NotificationStyleCatalogue* catalogue = m_Manager->GetStyleCatalogue();
        EXPECT_NE(nullptr, catalogue);
        Game::NotificationStyle* style = Game::NotificationStyle::New(number);
        style->highlight = highlight;
        style->blink = blink;
        catalogue->styles->Add(style);
        return style;
    }

    bool BadgeShown() const { return m_Tray->badge->get_activeSelf(); }
    std::string Counter() const { return Utf8(m_Tray->counterLabel->get_text()); }

    Game::NotificationManager* m_Manager = nullptr;
    NotificationTray* m_Tray = nullptr;
};

TEST_F(NotificationTrayTest, OnlyAlertsOfItsOwnChannelMakeEntries)
{
    StartTrays();
    AddStyle(0, false, true);
    for (int32_t kind : {Game::kNotificationReport, Game::kNotificationOther})
        m_Manager->Post(Notification::New(kind, 1, 0));
    m_Manager->Post(TrayAlert(0));
    m_Driver->Frame();
    EXPECT_EQ(0, m_Tray->GetEntryCount()) << "reports, other kinds and other channels";
    EXPECT_EQ(1, TrayOf(0)->GetEntryCount());
    EXPECT_FALSE(m_Tray->contentMarker->get_activeSelf());
    m_Manager->Post(TrayAlert(1));
    m_Driver->Frame();
    EXPECT_EQ(1, m_Tray->GetEntryCount());
    EXPECT_TRUE(m_Tray->contentMarker->get_activeSelf());
    EXPECT_EQ("1", Counter());
    EXPECT_TRUE(BadgeShown());
    EXPECT_TRUE(m_Tray->IsBlinking());
}

// Eleven entries with ten visible: the window scrolled to the newest, the arrows made and shown as the
// window allows, and the arrows' taps step it back and on.
TEST_F(NotificationTrayTest, ElevenAlertsWithTenVisibleScrollThroughTheArrows)
{
    StartTrays();
    PostAlerts(11);
    EXPECT_EQ(1, m_Tray->GetFirstVisible());
    ASSERT_NE(nullptr, m_Tray->previousArrow);
    ASSERT_NE(nullptr, m_Tray->nextArrow);
    EXPECT_EQ(0, m_Tray->previousArrow->get_transform()->GetSiblingIndex());
    EXPECT_EQ(m_Tray->panel->get_transform()->get_childCount() - 1,
              m_Tray->nextArrow->get_transform()->GetSiblingIndex());
    m_Driver->Tap(kWarTrayToggle);
    ASSERT_TRUE(m_Tray->IsOpen());
    m_Driver->Frame();
    EXPECT_EQ("01111111111", ShownEntries(*m_Tray));
    EXPECT_TRUE(m_Tray->previousArrow->get_gameObject()->get_activeSelf());
    EXPECT_FALSE(m_Tray->nextArrow->get_gameObject()->get_activeSelf());

    m_Driver->Tap(m_Tray->previousArrow->get_gameObject());
    m_Driver->Frame();
    EXPECT_EQ(0, m_Tray->GetFirstVisible());
    EXPECT_EQ("11111111110", ShownEntries(*m_Tray));
    EXPECT_FALSE(m_Tray->previousArrow->get_gameObject()->get_activeSelf());
    EXPECT_TRUE(m_Tray->nextArrow->get_gameObject()->get_activeSelf());
    m_Driver->Tap(m_Tray->nextArrow->get_gameObject());
    m_Driver->Frame();
    EXPECT_EQ(1, m_Tray->GetFirstVisible());
}

// Fewer entries than the window holds: the first visible index stays 0 whichever way the strip is asked
// to scroll, and the strip counts as at its end and at its start.
TEST_F(NotificationTrayTest, ThreeAlertsWithTenVisibleScrollNeitherWay)
{
    StartTrays();
    PostAlerts(3);
    EXPECT_EQ(0, m_Tray->GetFirstVisible());
    for (int32_t direction : {1, 0, 1, 1, 0})
    {
        m_Tray->Scroll(direction);
        EXPECT_EQ(0, m_Tray->GetFirstVisible()) << direction;
    }
    PostAlerts(1);
    EXPECT_EQ(0, m_Tray->GetFirstVisible()) << "a fourth alert";
    EXPECT_TRUE(m_Tray->IsAtEnd());
    EXPECT_EQ(nullptr, m_Tray->previousArrow) << "nothing to scroll: no arrows";
    const float entry = m_Tray->entryWidth + m_Tray->spacing;
    const float margin = m_Tray->entryWidth * 0.5f + m_Tray->spacing;
    EXPECT_FLOAT_EQ(4.0f * entry + 2.0f * margin, m_Tray->TargetWidth());
}

TEST_F(NotificationTrayTest, ARemovedAlertInTheMiddleTakesItsEntryAway)
{
    StartTrays();
    std::vector<Notification*> posted = PostAlerts(3);
    m_Driver->Frame();
    posted[1]->SetDismissed(true);
    m_Driver->Frame();
    ASSERT_EQ(2, m_Tray->GetEntryCount());
    EXPECT_EQ(posted[0], m_Tray->GetEntry(0)->GetNotification());
    EXPECT_EQ(posted[2], m_Tray->GetEntry(1)->GetNotification());
    EXPECT_EQ(2, m_Tray->GetUnread()) << "a removal lowers the count";
    EXPECT_EQ("2", Counter());
}

TEST_F(NotificationTrayTest, AnExpiredTimedAlertLeavesWithoutLoweringTheUnreadCount)
{
    StartTrays();
    Notification* timed = TrayAlert(1, "Timed");
    timed->SetTimed(true);
    timed->SetTimeLeft(1);
    m_Manager->Post(timed);
    PostAlerts(1);
    m_Driver->Frame();
    ASSERT_EQ(2, m_Tray->GetUnread());
    m_Manager->OnTick();
    m_Driver->Frame();
    ASSERT_EQ(1, m_Tray->GetEntryCount());
    EXPECT_NE(timed, m_Tray->GetEntry(0)->GetNotification());
    EXPECT_EQ(2, m_Tray->GetUnread());
    EXPECT_EQ("2", Counter());
}

// The style decides: its blink flag whether a new alert starts the tray's pulse (the badge shows either
// way), its highlight flag which of the entry's two backgrounds it stands on. A style the catalogue lacks
// is the empty one: no pulse, the normal background.
TEST_F(NotificationTrayTest, AnAlertsStyleDecidesThePulseAndTheEntrysBackground)
{
    struct Case
    {
        const char* name;
        bool catalogued;
        bool highlight;
        bool blink;
    };
    const Case cases[] = {
        {"plain", true, false, false},
        {"blinking", true, false, true},
        {"highlighted", true, true, false},
        {"both", true, true, true},
        {"not in the catalogue", false, true, true},
    };
    StartTrays();
    int32_t number = 900;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        m_Driver->Tap(kWarTrayToggle); // opened over what the last case left: the count and the pulse cleared
        m_Driver->Tap(kWarTrayToggle);
        ASSERT_FALSE(m_Tray->IsOpen());
        ASSERT_FALSE(m_Tray->IsBlinking());
        ++number;
        if (c.catalogued)
            AddStyle(number, c.highlight, c.blink);
        Notification* alert = Notification::New(Game::kNotificationAlert, 1, number);
        m_Manager->Post(alert);
        m_Driver->Frame();
        EXPECT_TRUE(BadgeShown());
        EXPECT_EQ(c.catalogued && c.blink, m_Tray->IsBlinking());
        Game::NotificationEntry* entry = m_Tray->GetEntry(m_Tray->GetEntryCount() - 1);
        ASSERT_EQ(alert, entry->GetNotification());
        ASSERT_NE(nullptr, entry->background);
        ASSERT_NE(entry->normalBackground, entry->highlightBackground);
        EXPECT_EQ(c.catalogued && c.highlight ? entry->highlightBackground : entry->normalBackground,
                  entry->background->get_sprite());
    }
}

// In play a war's alert is highlighted and pulses; a plain alert does neither.
TEST_F(NotificationTrayTest, TheHudsWarStylesHighlightTheirEntriesAndStartThePulse)
{
    StartTrays();
    m_Manager->Post(TrayAlert(1));
    m_Driver->Frame();
    EXPECT_FALSE(m_Tray->IsBlinking());
    Game::NotificationEntry* plain = m_Tray->GetEntry(0);
    EXPECT_EQ(plain->normalBackground, plain->background->get_sprite());
    m_Manager->Post(Notification::New(Game::kNotificationAlert, 1, Game::WarNotification::kOtherWarTypeId));
    m_Driver->Frame();
    EXPECT_TRUE(m_Tray->IsBlinking());
    Game::NotificationEntry* war = m_Tray->GetEntry(1);
    EXPECT_EQ(war->highlightBackground, war->background->get_sprite());
}

TEST_F(NotificationTrayTest, AlertsPostedWhileOpenLeaveTheCountAtZeroAndTheBadgeHidden)
{
    StartTrays();
    m_Driver->Tap(kWarTrayToggle);
    EXPECT_FALSE(m_Tray->IsOpen()) << "an empty strip does not open";
    PostAlerts(1);
    m_Driver->Tap(kWarTrayToggle);
    ASSERT_TRUE(m_Tray->IsOpen());
    EXPECT_TRUE(m_Tray->panel->get_activeSelf()) << "touch input shows the strip at once";
    EXPECT_FALSE(m_Tray->IsBlinking());
    PostAlerts(2);
    m_Driver->Frame();
    EXPECT_EQ(0, m_Tray->GetUnread());
    EXPECT_EQ("0", Counter());
    EXPECT_FALSE(BadgeShown());
    m_Driver->Tap(kWarTrayToggle);
    EXPECT_FALSE(m_Tray->IsOpen());
    PostAlerts(1);
    EXPECT_EQ(1, m_Tray->GetUnread());
    EXPECT_TRUE(BadgeShown());
}

TEST_F(NotificationTrayTest, TheUnreadCountStaysWithinZeroAndTheLargestInteger)
{
    StartTrays();
    const int32_t most = std::numeric_limits<int32_t>::max();
    m_Tray->AddUnread(most, nullptr);
    m_Tray->AddUnread(1, nullptr);
    EXPECT_EQ(most, m_Tray->GetUnread());
    m_Tray->AddUnread(std::numeric_limits<int32_t>::min(), nullptr);
    EXPECT_EQ(0, m_Tray->GetUnread());
    EXPECT_FALSE(BadgeShown());
}

// The feed's oldest report falls off as the 31st comes; a tray that listens hears of it while the post
// runs, so nothing on screen outlives the manager's record.
TEST_F(NotificationTrayTest, TheReportThatFallsOffTheFeedIsAnnouncedOnTheSameFrame)
{
    StartTrays();
    std::vector<Notification*> reports;
    for (int i = 0; i < m_Manager->GetReportLimit(); ++i)
    {
        reports.push_back(Notification::New(Game::kNotificationReport, 1, 20));
        m_Manager->Post(reports.back());
    }
    // A listener of the feed, as its screens are.
    s_NotificationTrayFeedRemoved = nullptr;
    auto* handler = static_cast<Game::NotificationHandler*>(
        scriptrt::DelegateFromFunction<&NotificationTrayFeedRemoved>(Game::NotificationHandler::StaticClass()));
    m_Manager->AddRemoved(handler);
    m_Manager->Post(Notification::New(Game::kNotificationReport, 1, 20));
    EXPECT_EQ(reports.front(), s_NotificationTrayFeedRemoved);
    EXPECT_EQ(static_cast<size_t>(m_Manager->GetReportLimit()), m_Manager->GetList(Game::kNotificationReport).size());
    EXPECT_EQ(0, m_Tray->GetEntryCount()) << "reports make no tray entry";
    m_Manager->RemoveRemoved(handler);
    s_NotificationTrayFeedRemoved = nullptr;
}

TEST_F(NotificationTrayTest, AnEntrysTooltipIsItsTextsLinesThenTheBodyAndADatedReportsTitleOverItsBody)
{
    StartTrays();
    Notification* alert = TrayAlert(1, "First\nSecond");
    alert->SetDetail(scriptrt::StringNew("Body"));
    m_Manager->Post(alert);
    Game::NotificationEntry* entry = m_Tray->GetEntry(0);
    Game::TooltipPanel* panel = Game::TooltipPanel::GetInstance();
    ASSERT_TRUE(entry->FillTooltip());
    EXPECT_EQ((std::vector<std::string>{"First", "Second", "Body"}), screentestsupport::ShownTooltipLines(panel));

    alert->SetTypeId(Game::NotificationEntry::kDatedTypeId);
    ASSERT_TRUE(entry->FillTooltip());
    EXPECT_EQ("First\nSecond", Utf8(panel->headerLine->GetLabel()->get_text()));
    EXPECT_EQ((std::vector<std::string>{"Body"}), screentestsupport::ShownTooltipLines(panel));
}

// An alert posted from a template is shown by the template's entry: its picture as the icon's override
// (the icon's own sprite untouched), its title as the tooltip.
TEST_F(NotificationTrayTest, ATemplatesAlertShowsTheTemplatesPictureOverTheEntrysOwnIcon)
{
    StartTrays();
    Game::NotificationTemplate* from = Game::NotificationTemplate::New("harvest", 1, "", "");
    from->SetTitle(scriptrt::StringNew("Harvest"));
    VantoEngine::Sprite* picture = Game::Authoring::HudBuilder::SolidSprite({0.2f, 0.6f, 0.2f, 1.0f}, "Harvest");
    from->icon = picture;
    m_Manager->templates->Add(from);
    m_Manager->PostFromTemplate(scriptrt::StringNew("harvest"));
    ASSERT_EQ(1, m_Tray->GetEntryCount());
    auto* entry = dynamic_cast<Game::TemplateNotificationEntry*>(m_Tray->GetEntry(0));
    ASSERT_NE(nullptr, entry) << "the template's own entry";
    EXPECT_EQ(picture, entry->iconImage->get_overrideSprite());
    EXPECT_NE(picture, entry->iconImage->get_sprite());
    ASSERT_TRUE(entry->FillTooltip());
    EXPECT_EQ((std::vector<std::string>{"Harvest"}),
              screentestsupport::ShownTooltipLines(Game::TooltipPanel::GetInstance()));
    m_Manager->DismissTemplate(scriptrt::StringNew("harvest"));
    m_Driver->Frame();
    EXPECT_EQ(0, m_Tray->GetEntryCount());
    VantoEngine::Texture2D* texture = picture->get_texture();
    VantoEngine::Object::DestroyImmediate(picture);
    VantoEngine::Object::DestroyImmediate(texture);
}

// The war alerts' tray over the war world: a tap on the entry runs the alert's action.
class WarAlertTrayTest : public warhudtestsupport::WarHudTest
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

    // The player's war on the first nation, its alert posted; the tray opened over it.
    void StartAlert()
    {
        MakeWarWorld(3);
        StartHudOnWorld();
        m_Updated.push_back(static_cast<NovaBehaviour*>(m_Manager->GetNativePtr()));
        m_Updated.push_back(static_cast<NovaBehaviour*>(TrayOf(1)->GetNativePtr()));
        war = wars->StartWar(N(1), N(0), false, true);
        front = war->CreateLink(0);
        front->Start();
        m_Manager->Post(Game::WarNotification::New(war, Game::WarNotification::TypeIdFor(*war)));
        m_Driver->Tap(kWarTrayToggle);
        ASSERT_EQ(1, TrayOf(1)->GetEntryCount());
        ASSERT_TRUE(TrayOf(1)->IsOpen());
    }

    // The war world, the session and the HUD, the manager and the wars' tray taking part in every frame.
    void StartTray()
    {
        MakeWarWorld(3);
        StartHudOnWorld();
        m_Updated.push_back(static_cast<NovaBehaviour*>(m_Manager->GetNativePtr()));
        m_Updated.push_back(static_cast<NovaBehaviour*>(TrayOf(1)->GetNativePtr()));
    }

    // The wars' tray opened over its one entry, which is tapped.
    void OpenTrayAndTapTheAlert()
    {
        if (!TrayOf(1)->IsOpen())
            m_Driver->Tap(kWarTrayToggle);
        ASSERT_TRUE(TrayOf(1)->IsOpen());
        ASSERT_EQ(1, TrayOf(1)->GetEntryCount());
        TapAlert();
    }

    void TapAlert() { m_Driver->Tap(TrayOf(1)->GetEntry(0)->get_gameObject()); }
    Game::WarWindow* WarWin() const { return dynamic_cast<Game::WarWindow*>(m_Hud.panels->GetWarWindow()); }
    Game::WarActionResultWindow* Result() const
    {
        return dynamic_cast<Game::WarActionResultWindow*>(m_Hud.panels->GetWarActionResultWindow());
    }
    Game::ReportWindow* Report() const { return dynamic_cast<Game::ReportWindow*>(m_Hud.panels->GetReportWindow()); }
    Game::PeaceWindow* Peace() const { return dynamic_cast<Game::PeaceWindow*>(m_Hud.panels->GetPeaceWindow()); }
    Game::PopupWindow* Popup() const { return m_Hud.panels->GetPopupWindow(); }

    VantoEngine::GameObject* m_ManagerHolder = nullptr;
    Game::NotificationManager* m_Manager = nullptr;
    wartests::War* war = nullptr;
    wartests::WarFront* front = nullptr;
};

TEST_F(WarAlertTrayTest, AWarAlertTappedWhileItsFrontMobilisesOpensNothingAndWhileItFightsTheWarWindowOnIt)
{
    StartAlert();
    ASSERT_EQ(wartests::FrontState::Mobilising, front->GetState());
    TapAlert();
    m_Driver->Frames(2);
    EXPECT_FALSE(WarWin()->IsShown()) << "state 1";
    while (front->GetState() == wartests::FrontState::Mobilising)
        NextDay();
    ASSERT_EQ(wartests::FrontState::Fighting, front->GetState());
    WarWin()->Hide();
    m_Driver->Frames(2);
    ASSERT_FALSE(WarWin()->IsShown());
    if (!TrayOf(1)->IsOpen())
        m_Driver->Tap(kWarTrayToggle);
    ASSERT_EQ(1, TrayOf(1)->GetEntryCount());
    TapAlert();
    EXPECT_TRUE(WarWin()->IsShown());
    EXPECT_EQ(front, WarWin()->GetLink());
}

// A war action between two computer-led nations reaches the player as an alert in the wars' tray: tapped,
// it shows the outcome in the result window and is done, so its entry goes on the next frame.
TEST_F(WarAlertTrayTest, AnOutcomeAlertTappedShowsTheResultWindowAndLeavesTheTray)
{
    StartTray();
    Game::WarAction* action = Game::WarAction::New();
    action->SetActor(N(2));
    action->SetTarget(N(0));
    action->SetWar(wars->StartWar(N(2), N(0), false, true));
    action->ShowOutcome(true, 3, 0.25f);
    auto* alert = dynamic_cast<Game::WarActionOutcomeNotification*>(m_Manager->GetNewest(Game::kNotificationAlert));
    ASSERT_NE(nullptr, alert);
    EXPECT_EQ(Game::WarAction::kOutcomeCategory, alert->GetCategory());
    ASSERT_FALSE(Result()->IsShown());
    OpenTrayAndTapTheAlert();
    ASSERT_TRUE(m_Driver->RunUntil([&] { return Result()->IsShown(); }, 10, "the result window shown"));
    EXPECT_EQ("25%", Utf8(Result()->percentLabel->get_text()));
    EXPECT_TRUE(Result()->successMark->get_activeSelf());
    m_Driver->Frame();
    EXPECT_EQ(0, TrayOf(1)->GetEntryCount()) << "the opened alert is done";
    for (const Notification* filed : m_Manager->GetList(Game::kNotificationAlert))
        EXPECT_NE(alert, filed);
}

TEST_F(WarAlertTrayTest, AnOutcomeAlertWithoutItsOutcomeOpensNothingAndIsStillDone)
{
    StartTray();
    m_Manager->Post(Game::WarActionOutcomeNotification::New(nullptr, Game::WarAction::kOutcomeCategory));
    m_Driver->Frame();
    OpenTrayAndTapTheAlert();
    m_Driver->Frames(2);
    EXPECT_FALSE(Result()->IsShown());
    EXPECT_EQ(0, TrayOf(1)->GetEntryCount());
}

// A report's alert opens the report window on the report; the window follows the report as it changes
// while it is shown, and its close button puts it away.
TEST_F(WarAlertTrayTest, AReportAlertTappedShowsTheReportAndFollowsItsChanges)
{
    StartTray();
    Notification* report = TrayAlert(1, "Harvest");
    report->SetDetail(scriptrt::StringNew("The granaries are full"));
    Notification* alert = TrayAlert(1, "News");
    alert->SetAction(Game::ReportNotificationAction::New(report));
    m_Manager->Post(alert);
    m_Driver->Frame();
    ASSERT_FALSE(Report()->IsShown());
    OpenTrayAndTapTheAlert();
    ASSERT_TRUE(Report()->IsShown());
    EXPECT_EQ(report, Report()->GetReport());
    EXPECT_EQ("Harvest", Utf8(Report()->titleLabel->get_text()));
    EXPECT_EQ("The granaries are full", Utf8(Report()->bodyLabel->get_text()));
    report->SetDetail(scriptrt::StringNew("The granaries are empty"));
    // The windows' time group's tick (the war world's clock has no such group).
    Report()->Tick();
    EXPECT_EQ("The granaries are empty", Utf8(Report()->bodyLabel->get_text()));
    EXPECT_EQ(1, TrayOf(1)->GetEntryCount()) << "a report's alert stays until it expires";
    m_Driver->Frames(2);
    m_Driver->Tap("MainCanvas(Clone)/ReportWindow/Root/Panel/Close");
    EXPECT_FALSE(Report()->IsShown());
    // An action without its report opens nothing.
    EXPECT_FALSE(Game::ReportNotificationAction::New(nullptr)->Open());
    EXPECT_FALSE(Report()->IsShown());
}
// A war alert activated once its front is decided (state 4; a closed front, state 3, has left its war,
// whose alert then goes) takes the player to that war's peace talks; while the peace window is up, on
// another war's talks, its backdrop keeps the tray from taps, and the alert's own click leaves the window
// as it is.
TEST_F(WarAlertTrayTest, ADecidedFrontsAlertOpensItsTalksUnlessThePeaceWindowIsUpAlready)
{
    StartTray();
    Game::GameSession::GetCurrent()->SetWarManager(wars);
    wartests::War* other = wars->StartWar(N(1), N(2), false, true);
    war = wars->StartWar(N(1), N(0), false, true);
    front = war->CreateLink(0);
    front->Start();
    front->Conclude(front->GetFirstSide());
    ASSERT_EQ(wartests::FrontState::Concluded, front->GetState());
    m_Manager->Post(Game::WarNotification::New(war, Game::WarNotification::TypeIdFor(*war)));
    // The outcome's popup answered as the player does.
    ASSERT_TRUE(m_Driver->RunUntil([this] { return Popup()->IsShown(); }, 10, "the outcome's popup"));
    m_Driver->Tap("MainCanvas(Clone)/PopupWindow/Root/Panel/Options/First");
    m_Driver->Frames(2);
    ASSERT_FALSE(Popup()->IsShown());
    m_Driver->Tap(kWarTrayToggle);
    ASSERT_TRUE(TrayOf(1)->IsOpen());
    ASSERT_EQ(1, TrayOf(1)->GetEntryCount());

    wars->OpenPeaceTalks(other, N(1));
    m_Driver->Frames(2);
    ASSERT_TRUE(Peace()->IsShown());
    ASSERT_EQ(other->GetAttackerSideRecord(), Peace()->GetNegotiation());
    TapAlert();
    m_Driver->Frames(2);
    EXPECT_EQ(other->GetAttackerSideRecord(), Peace()->GetNegotiation()) << "the backdrop takes the tap";
    TrayOf(1)->GetEntry(0)->OnClick();
    m_Driver->Frames(2);
    EXPECT_TRUE(Peace()->IsShown());
    EXPECT_EQ(other->GetAttackerSideRecord(), Peace()->GetNegotiation()) << "the talks up are left as they are";

    Peace()->Hide();
    m_Driver->Frames(2);
    ASSERT_FALSE(Peace()->IsShown());
    ASSERT_EQ(1, TrayOf(1)->GetEntryCount());
    TapAlert();
    m_Driver->Frames(2);
    ASSERT_TRUE(Peace()->IsShown()) << "the tap reaches the alert once the talks are down";
    EXPECT_EQ(war->GetAttackerSideRecord(), Peace()->GetNegotiation());
}
} // namespace
