// The HUD's report banner through the built HUD over the war tests' world: arrivals and the trigger, the
// queue with its badge and limit, the next button and the right click, the banner's height, and the
// report's text with its payloads.

#include <gtest/gtest.h>

#include <string>

#include "Game/Data/Text/TextTable.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/Rules/Notifications/NotificationManager.h"
#include "Game/UI/Foundation/ScreenTestSupport.h"
#include "Game/UI/Notifications/NotificationBanner.h"
#include "Game/UI/Notifications/NotificationsTheme.h"
#include "Game/UI/Testing/WarHudTestSupport.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/UI/RectTransform.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "UILibrary/EventSystem/EventDispatch.h"
#include "UILibrary/EventSystem/PointerEventData.h"
#include "UILibrary/Graphics/Text.h"

namespace notificationbannertests
{
using screentestsupport::Utf8;

constexpr const char* kBanner = "HudCanvas/NotificationBanner";
constexpr const char* kNext = "HudCanvas/NotificationBanner/Next";
constexpr Game::NotificationDate kPosted{3, 5, 1900};

// A report's banner text: its title followed by its date line.
std::string On(const char* title)
{
    return std::string(title) + " (3.5.1900)";
}

class NotificationBannerTest : public warhudtestsupport::WarHudTest
{
protected:
    void SetUp() override
    {
        warhudtestsupport::WarHudTest::SetUp();
        m_Texts = VantoEngine::GameObject::New(scriptrt::StringNew("Texts"));
        m_Texts->SetActive(false); // not woken: it loads no language
        auto* table = m_Texts->AddComponent<Game::TextTable>();
        table->texts = Game::TextDictionary::New();
        table->texts->Add(scriptrt::StringNew("report.key"), scriptrt::StringNew("{0} left {1}"));
        table->texts->Add(scriptrt::StringNew("report.german"), scriptrt::StringNew("{0} verließ {1}"));
        m_PreviousTexts = Game::TextTable::GetInstance();
        Game::TextTable::SetInstance(table);
        StartWorldWithHud();
        m_Updated.push_back(static_cast<::NovaBehaviour*>(Banner()->GetNativePtr()));
        m_Driver->Frames(1);
    }

    void BeforeHudBuilt() override
    {
        auto& manager = Make(Game::NotificationManager::StaticClass(), true, "Notifications");
        Manager() = static_cast<Game::NotificationManager*>(manager.GetInstance());
        m_SessionHolder->GetComponent<Game::GameSession>()->SetNotifications(Manager());
        m_Updated.push_back(&manager);
    }

    void TearDown() override
    {
        Game::TextTable::SetInstance(m_PreviousTexts);
        warhudtestsupport::WarHudTest::TearDown();
        if (VantoEngine::IsAlive(m_Texts))
            VantoEngine::Object::DestroyImmediate(m_Texts);
    }

    static Game::NotificationBanner* Banner()
    {
        return Game::Testing::ScreenDriver::Find(kBanner)->GetComponent<Game::NotificationBanner>();
    }
    Game::NotificationManager*& Manager() { return m_Manager; }
    Game::DatedNotification* Post(const char* title)
    {
        Game::DatedNotification* report =
            Game::DatedNotification::New(scriptrt::StringNew(title), nullptr, nullptr, kPosted);
        m_Manager->Post(report);
        m_Driver->Frames(1);
        return report;
    }
    static std::string Shown() { return Utf8(Banner()->textLabel->get_text()); }
    static bool BadgeShown() { return Banner()->badge->get_activeSelf(); }
    static float Height() { return Banner()->bannerRect->get_rect().get_height(); }
    // The event system's click of the right button on the banner: headless input has no mouse, so the
    // window's right button reaches the screens only as the map's own mouse reading.
    void RightClick()
    {
        VantoEngine::UI::PointerEventData* data = VantoEngine::UI::PointerEventData::New(nullptr);
        data->set_button(VantoEngine::UI::PointerButton::Right);
        VantoEngine::UI::EventDispatch::Execute(Banner()->get_gameObject(), data,
                                                VantoEngine::UI::EventDispatch::get_pointerClickCall());
        m_Driver->Frames(1);
    }

    Game::NotificationManager* m_Manager = nullptr;
    Game::TextTable* m_PreviousTexts = nullptr;
    VantoEngine::GameObject* m_Texts = nullptr;
};

TEST_F(NotificationBannerTest, TheFirstArrivalShowsWithoutTheTriggerAndLaterOnesQueueTheShownOneAndFireIt)
{
    EXPECT_FLOAT_EQ(Game::Authoring::Theme::kBannerCollapsedHeight, Height());
    EXPECT_EQ("", Shown());
    Game::DatedNotification* first = Post("First");
    EXPECT_EQ(On("First"), Shown());
    EXPECT_EQ(0, Banner()->triggersPlayed);
    EXPECT_FALSE(BadgeShown());
    // It grows open at its speed, never past the expanded height.
    m_Driver->Frames(2);
    EXPECT_GT(Height(), Game::Authoring::Theme::kBannerCollapsedHeight);
    EXPECT_LT(Height(), Game::Authoring::Theme::kBannerExpandedHeight);
    m_Driver->Frames(20);
    EXPECT_FLOAT_EQ(Game::Authoring::Theme::kBannerExpandedHeight, Height());

    Post("Second");
    Game::DatedNotification* third = Post("Third");
    EXPECT_EQ(On("Third"), Shown());
    EXPECT_EQ(2, Banner()->triggersPlayed);
    EXPECT_TRUE(BadgeShown());
    EXPECT_EQ("2", Utf8(Banner()->countLabel->get_text()));

    // The button marks the shown one done and steps to the oldest queued one.
    m_Driver->Tap(kNext);
    m_Driver->Frames(1);
    EXPECT_TRUE(third->IsDone());
    EXPECT_EQ(On("First"), Shown());
    EXPECT_EQ("1", Utf8(Banner()->countLabel->get_text()));
    m_Driver->Tap(kNext);
    m_Driver->Frames(1);
    EXPECT_TRUE(first->IsDone());
    EXPECT_EQ(On("Second"), Shown());
    EXPECT_FALSE(BadgeShown());
    m_Driver->Tap(kNext);
    m_Driver->Frames(1);
    EXPECT_EQ("", Shown());
    EXPECT_EQ(nullptr, Banner()->current);
    EXPECT_FLOAT_EQ(Game::Authoring::Theme::kBannerCollapsedHeight, Height()) << "collapsed at once";
    EXPECT_EQ(2, Banner()->triggersPlayed) << "the button fires no trigger";
}

// At the limit the new arrival still replaces the shown one, which is then dropped rather than queued.
TEST_F(NotificationBannerTest, AtTheManagersLimitTheReplacedReportIsDroppedNotQueued)
{
    m_Manager->reportLimit = 2;
    Post("A");
    Post("B");
    Post("C");
    ASSERT_EQ(2u, Banner()->queue.size());
    Post("D");
    EXPECT_EQ(On("D"), Shown());
    EXPECT_EQ(3, Banner()->triggersPlayed);
    ASSERT_EQ(2u, Banner()->queue.size());
    m_Driver->Tap(kNext);
    m_Driver->Frames(1);
    EXPECT_EQ(On("A"), Shown());
    m_Driver->Tap(kNext);
    m_Driver->Frames(1);
    EXPECT_EQ(On("B"), Shown()) << "C was dropped";
    m_Driver->Tap(kNext);
    m_Driver->Frames(1);
    EXPECT_EQ("", Shown());
}

TEST_F(NotificationBannerTest, ARightClickClearsAWaitingQueueAndWithAnEmptyQueueDoesNothing)
{
    Post("Only");
    RightClick();
    EXPECT_EQ(On("Only"), Shown()) << "nothing waits: the shown report stays";
    EXPECT_EQ(Banner()->current, m_Manager->GetNewest(Game::kNotificationReport));

    Post("Next");
    ASSERT_TRUE(BadgeShown());
    RightClick();
    EXPECT_EQ("", Shown());
    EXPECT_TRUE(Banner()->queue.empty());
    EXPECT_FALSE(BadgeShown());
    EXPECT_FALSE(Banner()->expanded);
}

// Only a report takes the banner; the others leave it as it is.
TEST_F(NotificationBannerTest, AnAlertLeavesTheBannerAsItIs)
{
    Post("Report");
    m_Manager->Post(Game::Notification::New(Game::kNotificationAlert, 0, 7));
    m_Driver->Frames(1);
    EXPECT_EQ(On("Report"), Shown());
    EXPECT_TRUE(Banner()->queue.empty());
}

TEST_F(NotificationBannerTest, AReportsTextTakesItsTextPayloadsAndEmptyTextsForTheRest)
{
    struct Case
    {
        const char* title;
        bool literal;
        scriptrt::ManagedObject* first;
        scriptrt::ManagedObject* second;
        const char* shown;
    };
    scriptrt::ManagedObject* object = Game::Notification::New(Game::kNotificationAlert, 0, 7);
    const Case cases[] = {
        {"{0} and {1}", true, nullptr, nullptr, " and  (3.5.1900)"},
        {"{0} and {1}", true, scriptrt::StringNew("x"), scriptrt::StringNew("y"), "x and y (3.5.1900)"},
        {"{0} and {1}", true, object, scriptrt::StringNew("y"), " and y (3.5.1900)"},
        // A payload is data: its own markers are not filled in.
        {"{0}!", true, scriptrt::StringNew("{1}"), scriptrt::StringNew("z"), "{1}! (3.5.1900)"},
        {"report.key", false, scriptrt::StringNew("3"), scriptrt::StringNew("days"), "3 left days (3.5.1900)"},
        {"report.key", true, nullptr, nullptr, "report.key (3.5.1900)"},
        // A German text and payloads keep their letters, the date line after them.
        {"report.german", false, scriptrt::StringNew("Köln"), scriptrt::StringNew("Süd"),
         "Köln verließ Süd (3.5.1900)"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.title) + " -> " + c.shown);
        Game::DatedNotification* report =
            Game::DatedNotification::New(scriptrt::StringNew(c.title), c.first, c.second, kPosted);
        report->SetTitleIsText(c.literal);
        EXPECT_EQ(c.shown, Utf8(Banner()->FormatText(*report)));
    }
    // The date line follows the filled text: markers in it are not the format's.
    Game::DatedNotification* marked =
        Game::DatedNotification::New(scriptrt::StringNew("{0}"), scriptrt::StringNew("a"), nullptr, kPosted);
    marked->dateLine = scriptrt::StringNew(" {0}");
    EXPECT_EQ("a {0}", Utf8(Banner()->FormatText(*marked)));
}
// A queued report done, run out or dismissed elsewhere is skipped by the button; the shown one done
// elsewhere gives way to the next one still in the feed.
TEST_F(NotificationBannerTest, ReportsDoneElsewhereLeaveTheBannerForGood)
{
    Game::DatedNotification* first = Post("First");
    Game::DatedNotification* second = Post("Second");
    Game::DatedNotification* third = Post("Third");
    Post("Fourth");
    ASSERT_EQ(3u, Banner()->queue.size());
    first->MarkDone(true);
    second->SetDismissed(true);
    m_Driver->Tap(kNext);
    m_Driver->Frames(1);
    EXPECT_EQ(On("Third"), Shown()) << "the two gone before it are skipped";
    EXPECT_TRUE(Banner()->queue.empty());
    EXPECT_FALSE(BadgeShown());

    Game::DatedNotification* fifth = Post("Fifth");
    Post("Sixth");
    fifth->MarkDone(true);
    third->MarkDone(true);
    m_Driver->Frames(1);
    EXPECT_EQ(On("Sixth"), Shown()) << "the shown one stays until it is done";
    Banner()->current->MarkDone(true);
    m_Driver->Frames(1);
    EXPECT_EQ("", Shown()) << "done elsewhere, and nothing still in the feed waits";
    EXPECT_FALSE(Banner()->expanded);
}

// The button over a queue whose every report is done elsewhere: the banner empties and hides.
TEST_F(NotificationBannerTest, TheButtonOverAQueueOfReportsAllDoneElsewhereHidesTheBanner)
{
    Game::DatedNotification* first = Post("First");
    Game::DatedNotification* second = Post("Second");
    Game::DatedNotification* shown = Post("Third");
    m_Driver->Frames(20);
    ASSERT_FLOAT_EQ(Game::Authoring::Theme::kBannerExpandedHeight, Height());
    first->MarkDone(true);
    second->SetDismissed(true);
    m_Driver->Tap(kNext);
    m_Driver->Frames(1);
    EXPECT_TRUE(shown->IsDone());
    EXPECT_EQ("", Shown());
    EXPECT_EQ(nullptr, Banner()->current);
    EXPECT_TRUE(Banner()->queue.empty());
    EXPECT_FALSE(BadgeShown());
    EXPECT_FLOAT_EQ(Game::Authoring::Theme::kBannerCollapsedHeight, Height());
    // A second tap on the emptied banner does nothing.
    m_Driver->Tap(kNext);
    m_Driver->Frames(1);
    EXPECT_EQ("", Shown());
}
} // namespace notificationbannertests
