// The player's new stage period in a played sample game with the HUD up: the day it starts, the nation
// record window opens over the player and the clock stops; a tapped choice panel resolves the period and
// the clock runs again. Without the screens the period waits unresolved and the clock runs on.

#include <gtest/gtest.h>

#include <string>

#include "Game/Data/Keys.h"
#include "Game/Data/LiveGameTestSupport.h"
#include "Game/Data/Text/TextTable.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/UI/Testing/HudTestSupport.h"
#include "Game/UI/Windows/NationRecordWindow.h"
#include "ScriptingAPI/Core/ManagedCasts.h"
#include "ScriptingAPI/Settings/PlayerPrefs.h"

namespace periodchoicetests
{
using Game::NationRecordWindow;

constexpr const char* kChoicePanelPath = "MainCanvas(Clone)/NationRecordWindow/Root/Panel/Choice3";

class PeriodChoiceTest : public hudtestsupport::HudTest
{
protected:
    void SetUp() override
    {
        HudTest::SetUp();
        m_PreviousTextTable = Game::TextTable::GetInstance();
        const std::string started =
            m_Game.Start(livegametestsupport::SampleDescription(), livegametestsupport::SampleFolder(), 7,
                         [this] { Frame(kFrameSeconds); });
        ASSERT_EQ("", started);
        m_Session = m_Game.GetSession();
        // Running, but days pass through the day driver only.
        m_Session->GetClock()->SetSpeed(1);
        m_Player = m_Session->GetPlayerNation();
        ASSERT_TRUE(Game::Nation::IsAlive(m_Player));
        // The player's period ends with the next month.
        m_Player->SetTierPeriodEndMonth(m_Session->GetClock()->GetMonthCount() + 1);
    }

    void TearDown() override
    {
        m_Hud.Destroy();
        m_Game.Stop();
        VantoEngine::PlayerPrefs::DeleteKey(scriptrt::StringNew(Game::Keys::kLanguagePreference));
        Game::TextTable::SetInstance(m_PreviousTextTable);
        HudTest::TearDown();
    }

    void BuildHud()
    {
        m_Hud = Game::Authoring::HudBuilder::Build();
        m_Hud.Activate();
        Driver().Frames(2);
    }

    // Days one at a time until the player's period has started; false when a month and a half passes.
    bool PlayToPeriodStart()
    {
        for (int day = 0; day < 45 && !m_Player->HasPendingChoice(); ++day)
            m_Game.PlayDays(1);
        return m_Player->HasPendingChoice();
    }

    NationRecordWindow* Window() const
    {
        return VantoEngine::CheckedCast<NationRecordWindow>(Panels()->GetNationRecordWindow());
    }

    livegametestsupport::LiveGame m_Game;
    Game::Nation* m_Player = nullptr;
    Game::TextTable* m_PreviousTextTable = nullptr;
};

TEST_F(PeriodChoiceTest, ThePeriodStartOpensTheRecordWindowPausedAndATappedChoiceRunsTheClockAgain)
{
    BuildHud();
    ASSERT_FALSE(Window()->IsShown());
    ASSERT_TRUE(PlayToPeriodStart());
    const int32_t day = Clock()->GetDay();
    EXPECT_TRUE(Clock()->IsPaused()) << "the clock waits for the player's choice";
    ASSERT_TRUE(Driver().RunUntil([this] { return Window()->IsShown(); }, 3, "the record window shown"));
    EXPECT_EQ(m_Player, Window()->GetRecordNation());
    // Drawn once, so that its panels take taps.
    Driver().Frame();

    Driver().Tap(kChoicePanelPath);
    Driver().Frame();
    EXPECT_FALSE(m_Player->HasPendingChoice()) << "the tap resolves the period";
    EXPECT_FALSE(Window()->IsShown());
    EXPECT_FALSE(Clock()->IsPaused());
    EXPECT_EQ(1, Clock()->GetSpeedIndex()) << "the speed the player had";
    m_Game.PlayDays(1);
    EXPECT_EQ(day + 1, Clock()->GetDay());
}

TEST_F(PeriodChoiceTest, WithoutTheScreensThePeriodWaitsAndTheClockRunsOn)
{
    ASSERT_TRUE(PlayToPeriodStart());
    EXPECT_FALSE(Clock()->IsPaused());
    m_Game.PlayDays(3);
    EXPECT_TRUE(m_Player->HasPendingChoice()) << "nothing headless resolves it";
    EXPECT_FALSE(Clock()->IsPaused());
}
} // namespace periodchoicetests
