// The one-shot report: two posts file one alert from the key's template, a post without a manager
// still uses the report up, and an unknown key files nothing.

#include <gtest/gtest.h>

#include "Game/Data/Text/TextTableTestSupport.h"
#include "Game/Rules/Notifications/NotificationManager.h"
#include "Game/Rules/Notifications/NotificationTemplate.h"
#include "Game/Rules/Notifications/OneShotReport.h"

namespace oneshotreporttests
{
using Game::NotificationManager;
using Game::OneShotReport;

class OneShotReportTest : public texttabletestsupport::TextTableEngineTest
{
protected:
    void SetUp() override
    {
        // The base fixture goes first: MakeBehaviour and the text table support come from it.
        TextTableEngineTest::SetUp();
        NovaBehaviour& native = MakeBehaviour(NotificationManager::StaticClass(), "Notifications");
        manager = static_cast<NotificationManager*>(native.GetInstance());
        // The one template added here; the tests reach it by its id, "first.war".
        manager->GetTemplates()->Add(Game::NotificationTemplate::New("first.war", 2, "war.title", "war.text"));
    }

    size_t Alerts() const { return manager->GetList(Game::kNotificationAlert).size(); }

    NotificationManager* manager = nullptr;
};

TEST_F(OneShotReportTest, TwoPostsFileOneAlertFromTheTemplateOfItsKey)
{
    OneShotReport* report = OneShotReport::New(scriptrt::StringNew("first.war"));
    EXPECT_FALSE(report->IsDone());
    report->Post(manager);
    report->Post(manager);
    EXPECT_TRUE(report->IsDone());
    ASSERT_EQ(1u, Alerts());
    // Counting the active templates as well shows that the second post did not activate the
    // template again.
    ASSERT_EQ(1u, manager->GetActiveTemplates().size());
    EXPECT_EQ("first.war", scriptrt::StringToUTF8(manager->GetActiveTemplates()[0]->GetTemplateId()));
}

TEST_F(OneShotReportTest, APostWithoutAManagerUsesTheReportUp)
{
    OneShotReport* report = OneShotReport::New(scriptrt::StringNew("first.war"));
    // A null pointer selects the overload that takes a manager, so no session is consulted.
    report->Post(nullptr);
    EXPECT_TRUE(report->IsDone());
    // A working manager and a valid key would file an alert here, so the count of 0 can be put
    // down to the done flag.
    report->Post(manager);
    EXPECT_EQ(0u, Alerts());
}

TEST_F(OneShotReportTest, AKeyWithoutATemplateFilesNothing)
{
    OneShotReport* report = OneShotReport::New(scriptrt::StringNew("no.such"));
    report->Post(manager);
    // Done tells that Post was called, not that an alert exists.
    EXPECT_TRUE(report->IsDone());
    EXPECT_EQ(0u, Alerts());
}
} // namespace oneshotreporttests
