// The player's recruitment report over the war tests' world (n1 the player's), with the game's
// notification manager and the sample's English text: a batch the player buys is reported as one line
// that reads its points and days once.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Game/Data/Keys.h"
#include "Game/Data/Text/TextTable.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/Model/Time/GameClock.h"
#include "Game/Model/Time/TimeGroup.h"
#include "Game/Modules/ArmyModule.h"
#include "Game/Modules/BudgetModule.h"
#include "Game/Modules/IntValueModule.h"
#include "Game/Rules/Notifications/Notification.h"
#include "Game/Rules/Notifications/NotificationManager.h"
#include "Game/Rules/Notifications/NotificationTicker.h"
#include "Game/UI/Foundation/ScreenTestSupport.h"
#include "Game/UI/Testing/WarHudTestSupport.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace armyorderreporttests
{
using Game::ArmyModule;
using Game::Nation;
using screentestsupport::Utf8;

class ArmyOrderReportTest : public warhudtestsupport::WarHudTest
{
protected:
    // Three nations, n1 the player's, every army active with 10 in cash and 1 in budget a point and
    // five days a batch; 100 free budget and 1000 in cash each.
    void StartWorld()
    {
        // The sample English text of the batch's dated report, as the game's table holds it.
        m_Texts = VantoEngine::GameObject::New(scriptrt::StringNew("Texts"));
        m_Texts->SetActive(false); // not woken: it loads no language
        auto* table = m_Texts->AddComponent<Game::TextTable>();
        table->texts = Game::TextDictionary::New();
        const std::string report = screentestsupport::SampleTableTexts("English.tsv")[Game::Keys::kArmyOrderTextKey];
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

TEST_F(ArmyOrderReportTest, ABatchsReportReadsItsPointsAndDaysOnce)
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

} // namespace armyorderreporttests
