// The HUD's war-effort batch icons through the built HUD over the war tests' world (n1 the player's):
// a batch the player buys shows an icon beside the war-effort button with its points and due date,
// the icon's progress follows the batch day by day, a tap runs the notice's action only in an ordinary
// map mode, and the icon goes once its batch completes or is closed.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Game/Data/Keys.h"
#include "Game/Data/Text/TextTable.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/Model/Time/GameClock.h"
#include "Game/Model/Time/TimeGroup.h"
#include "Game/Model/World/WorldIndex.h"
#include "Game/Modules/ArmyModule.h"
#include "Game/Modules/BudgetModule.h"
#include "Game/Modules/IntValueModule.h"
#include "Game/Rules/Map/MapModeController.h"
#include "Game/Rules/Notifications/NotificationManager.h"
#include "Game/Rules/Notifications/NotificationTicker.h"
#include "Game/Rules/Notifications/WarEffortBatchNotice.h"
#include "Game/UI/Foundation/ScreenTestSupport.h"
#include "Game/UI/Foundation/TooltipPanel.h"
#include "Game/UI/Notifications/NotificationIconStrip.h"
#include "Game/UI/Testing/WarHudTestSupport.h"
#include "Game/UI/War/WarEffortBatchIcon.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "UILibrary/Graphics/Image.h"
#include "UILibrary/Graphics/Text.h"

namespace wareffortbatchicontests
{
using Game::ArmyModule;
using Game::Nation;
using screentestsupport::Utf8;

constexpr const char* kStrip = "HudCanvas/NotificationIcons";

// Counts the times the player opened the notice.
class BatchIconTestAction final : public Game::NotificationAction
{
    SCRIPTRT_MANAGED_CLASS(BatchIconTestAction)
public:
    bool Open() override
    {
        ++opened;
        return true;
    }
    int32_t opened = 0;
};

class WarEffortBatchIconTest : public warhudtestsupport::WarHudTest
{
protected:
    // Three nations, n1 the player's, every army active with 10 in cash and 1 in budget a point and
    // five days a batch; 100 free budget and 1000 in cash each.
    void StartWorld()
    {
        // The sample English texts of the icon's kind and of the batch's dated report, as the game's table
        // holds them.
        m_Texts = VantoEngine::GameObject::New(scriptrt::StringNew("Texts"));
        m_Texts->SetActive(false); // not woken: it loads no language
        auto* table = m_Texts->AddComponent<Game::TextTable>();
        table->texts = Game::TextDictionary::New();
        auto english = screentestsupport::SampleTableTexts("English.tsv");
        const std::string format = english[Game::Keys::kWarEffortBatchIconKey];
        ASSERT_EQ("{0} points, due {1}", format);
        table->texts->Add(scriptrt::StringNew(Game::Keys::kWarEffortBatchIconKey), scriptrt::StringNew(format.c_str()));
        const std::string report = english[Game::Keys::kArmyOrderTextKey];
        ASSERT_EQ("{0} units recruited, ready in {1} days", report);
        table->texts->Add(scriptrt::StringNew(Game::Keys::kArmyOrderTextKey), scriptrt::StringNew(report.c_str()));
        m_PreviousTexts = Game::TextTable::GetInstance();
        Game::TextTable::SetInstance(table);
        MakeWarWorld(3);
        for (Nation* nation : registry->GetNations())
        {
            ArmyModule* army = Army(nation);
            army->unitPrice = 10;
            army->unitBudget = 1;
            army->orderDays = 5;
            army->SetActive(true);
        }
        StartHudOnWorld();
        // The frames update the manager (it sweeps ended notices), then the strip.
        m_Updated.push_back(static_cast<::NovaBehaviour*>(Strip()->GetNativePtr()));
        for (Nation* nation : registry->GetNations())
            Game::IntValueModule::Of(nation->GetStateSet()->GetTreasury())->SetValue(1000);
        m_Driver->Frames(2);
    }

    void BeforeHudBuilt() override
    {
        auto& manager = Make(Game::NotificationManager::StaticClass(), true, "Notifications");
        Session()->SetNotifications(static_cast<Game::NotificationManager*>(manager.GetInstance()));
        m_Updated.push_back(&manager);
        for (Nation* nation : registry->GetNations())
        {
            Game::BudgetModule* budget = Game::BudgetModule::Of(nation->GetStateSet()->GetBudget());
            budget->baseIncome = 0.0f;
            budget->fixedAmount = 100 + budget->GetCommitted();
        }
    }

    Game::GameSession* Session() const { return m_SessionHolder->GetComponent<Game::GameSession>(); }
    void TearDown() override
    {
        Game::TextTable::SetInstance(m_PreviousTexts);
        warhudtestsupport::WarHudTest::TearDown();
        if (VantoEngine::IsAlive(m_Texts))
            VantoEngine::Object::DestroyImmediate(m_Texts);
    }

    static ArmyModule* Army(const Nation* nation) { return ArmyModule::Of(nation->GetKind24Module()); }
    static Game::NotificationIconStrip* Strip()
    {
        return Game::Testing::ScreenDriver::Find(kStrip)->GetComponent<Game::NotificationIconStrip>();
    }
    static Game::WarEffortBatchIcon* Icon(size_t index)
    {
        const auto& icons = Strip()->GetIcons();
        return index < icons.size() ? dynamic_cast<Game::WarEffortBatchIcon*>(icons[index]) : nullptr;
    }
    static Game::WarEffortBatchIcon* OnlyIcon() { return Strip()->GetIcons().size() == 1 ? Icon(0) : nullptr; }
    // The player buys, and the HUD has a frame to show it.
    Game::ArmyOrder* PlayerBuys(int32_t points)
    {
        Army(N(1))->BuyPoints(points);
        m_Driver->Frames(2);
        return Army(N(1))->orders.empty() ? nullptr : Army(N(1))->orders.back();
    }

    Game::TextTable* m_PreviousTexts = nullptr;
    VantoEngine::GameObject* m_Texts = nullptr;
};

TEST_F(WarEffortBatchIconTest, ABatchThePlayerBuysShowsAnIconWithItsPointsAndDueDate)
{
    StartWorld();
    ASSERT_TRUE(Strip()->GetIcons().empty());
    Army(N(2))->BuyPoints(4); // another nation's batch has no icon on the player's HUD
    m_Driver->Frames(2);
    EXPECT_TRUE(Strip()->GetIcons().empty());

    Game::ArmyOrder* batch = PlayerBuys(3);
    ASSERT_NE(nullptr, batch);
    Game::WarEffortBatchIcon* icon = OnlyIcon();
    ASSERT_NE(nullptr, icon);
    EXPECT_EQ(batch, icon->GetBatch());
    EXPECT_TRUE(icon->get_gameObject()->get_activeInHierarchy());
    const Game::GameClock* clock = Game::TimeGroup::GetClock();
    ASSERT_NE(nullptr, clock);
    const std::string due = Utf8(Game::GameClock::FormatCalendarDate(clock->GetDate().AddDays(5)));
    const std::string text = Utf8(icon->textLabel->get_text());
    EXPECT_EQ("3 points, due " + due, text);
    EXPECT_EQ(text, Utf8(icon->GetText()));

    // Its tooltip (what a hover shows) is the same text on a line under an empty title.
    ASSERT_TRUE(icon->FillTooltip());
    EXPECT_EQ(std::vector<std::string>{text}, screentestsupport::ShownTooltipLines(Game::TooltipPanel::GetInstance()));

    // A second batch gets an icon of its own, after the first.
    Game::ArmyOrder* second = PlayerBuys(2);
    ASSERT_EQ(2u, Strip()->GetIcons().size());
    ASSERT_NE(nullptr, Icon(0));
    ASSERT_NE(nullptr, Icon(1));
    EXPECT_EQ(batch, Icon(0)->GetBatch());
    EXPECT_EQ(second, Icon(1)->GetBatch());
}

TEST_F(WarEffortBatchIconTest, TheProgressImageFollowsTheBatchDayByDay)
{
    StartWorld();
    Game::ArmyOrder* batch = PlayerBuys(3);
    Game::WarEffortBatchIcon* icon = OnlyIcon();
    ASSERT_NE(nullptr, icon);
    m_Updated.push_back(static_cast<::NovaBehaviour*>(icon->GetNativePtr()));
    EXPECT_FLOAT_EQ(0.0f, icon->progressImage->get_fillAmount());
    for (int32_t day = 1; day <= 4; ++day)
    {
        Army(N(1))->UpdateDay();
        m_Driver->Frames(1);
        EXPECT_FLOAT_EQ(static_cast<float>(day) / 5.0f, batch->progress) << day;
        EXPECT_FLOAT_EQ(batch->progress, icon->progressImage->get_fillAmount()) << day;
    }
}

TEST_F(WarEffortBatchIconTest, TheIconGoesOnceItsBatchIsClosedOrCompletes)
{
    StartWorld();
    struct Case
    {
        const char* name;
        bool close; // closed as its row's close button does, else run to its end
    };
    for (const Case& c : {Case{"closed", true}, Case{"completed", false}})
    {
        SCOPED_TRACE(c.name);
        Game::ArmyOrder* batch = PlayerBuys(3);
        Game::WarEffortBatchIcon* icon = OnlyIcon();
        ASSERT_NE(nullptr, icon);
        VantoEngine::GameObject* object = icon->get_gameObject();
        if (c.close)
            batch->cancelled = true;
        else
        {
            // Four days in, the batch still runs and keeps its icon; the fifth completes it.
            for (int32_t day = 0; day < 4; ++day)
                Army(N(1))->UpdateDay();
            m_Driver->Frames(2);
            ASSERT_EQ(1u, Strip()->GetIcons().size());
            Army(N(1))->UpdateDay();
        }
        m_Driver->Frames(2);
        EXPECT_TRUE(Strip()->GetIcons().empty());
        EXPECT_FALSE(VantoEngine::IsAlive(object));
        for (Game::Notification* alert : Session()->GetNotifications()->GetList(Game::kNotificationAlert))
            EXPECT_EQ(nullptr, Game::WarEffortBatchNotice::Of(alert));
        // The closed batch leaves the army at its next day, before the next case buys.
        Army(N(1))->UpdateDay();
        ASSERT_TRUE(Army(N(1))->orders.empty());
    }
}

TEST_F(WarEffortBatchIconTest, ATapRunsTheNoticesActionOnlyInAnOrdinaryMapMode)
{
    StartWorld();
    PlayerBuys(3);
    Game::WarEffortBatchIcon* icon = OnlyIcon();
    ASSERT_NE(nullptr, icon);
    auto* action = static_cast<BatchIconTestAction*>(scriptrt::ObjectNew(BatchIconTestAction::StaticClass()));
    icon->GetNotification()->SetAction(action);
    // The controller the shortcut reads: the session's world's, else the last one made.
    const Game::WorldIndex* world = Session()->GetWorldIndex();
    Game::MapModeController* modes =
        world != nullptr ? world->GetMapModeController() : Game::MapModeController::GetCurrent();
    if (modes == nullptr && world == nullptr)
        modes = Game::MapModeController::New(nullptr);
    ASSERT_NE(nullptr, modes);
    struct Case
    {
        int32_t mode;
        int32_t opened; // the action's count after the tap
    };
    const Case cases[] = {{1, 1}, {0, 1}, {6, 2}, {7, 2}};
    for (const Case& c : cases)
    {
        modes->mode = c.mode;
        m_Driver->Tap(icon->get_gameObject());
        m_Driver->Frames(1);
        EXPECT_EQ(c.opened, action->opened) << "mode " << c.mode;
    }
}

SCRIPTRT_CLASS(BatchIconTestAction, "Game.dll", "GameTests", "BatchIconTestAction", Game::NotificationAction) {}
// The player's recruitment report is one line that reads its points and days once.
TEST_F(WarEffortBatchIconTest, ABatchsReportReadsItsPointsAndDaysOnce)
{
    StartWorld();
    ASSERT_NE(nullptr, PlayerBuys(3));
    auto* report =
        dynamic_cast<Game::DatedNotification*>(Session()->GetNotifications()->GetNewest(Game::kNotificationReport));
    ASSERT_NE(nullptr, report);
    auto* ticker =
        VantoEngine::GameObject::New(scriptrt::StringNew("Ticker"))->AddComponent<Game::NotificationTicker>();
    const std::string line = Utf8(ticker->FormatText(report));
    EXPECT_EQ(0u, line.find("3 units recruited, ready in 5 days (")) << line;
    EXPECT_EQ(std::string::npos, line.find("Game.")) << line;
    VantoEngine::Object::DestroyImmediate(ticker->get_gameObject());
}

} // namespace wareffortbatchicontests
