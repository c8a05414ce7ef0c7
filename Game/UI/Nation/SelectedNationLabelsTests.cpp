// The figure label (the economy's output ratio against the tier's threshold, at its decimals) and the
// date label (the start of the next stage period) over the shown nation.
#include <gtest/gtest.h>

#include <string>

#include "Game/Data/LiveGameTestSupport.h"
#include "Game/Model/Definitions/CultureRecords.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Nations/NationDefinition.h"
#include "Game/Model/Nations/NationStateSet.h"
#include "Game/Model/Time/GameClock.h"
#include "Game/Model/World/WorldTestSupport.h"
#include "Game/Modules/EconomicTierModule.h"
#include "Game/Modules/EconomyModule.h"
#include "Game/Modules/ShownNationInfo.h"
#include "Game/Rules/Ranking/WorldCycleManager.h"
#include "Game/UI/Foundation/ScreenTestSupport.h"
#include "Game/UI/Nation/NationRecordLabels.h"
#include "Game/UI/Nation/SelectedNationLabels.h"
#include "Game/UI/Nation/ShownPlayerTestSupport.h"
#include "Game/UI/Testing/HudTestSupport.h"
#include "Packages/WidgetKit/KitLabel.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "UILibrary/Graphics/Text.h"

namespace selectednationlabelstests
{
using screentestsupport::Utf8;
using VantoEngine::GameObject;

// Adds a world cycle with three economic tiers to the session of the awake player, so a tier index
// set on the player's module has a record to resolve to.
class SelectedNationLabelsTest : public shownplayertestsupport::ShownPlayerTest
{
protected:
    void SetUp() override
    {
        ShownPlayerTest::SetUp();
        auto* cycle = Keep(GameObject::New(scriptrt::StringNew("Cycle")))->AddComponent<Game::WorldCycleManager>();
        cycle->tierRecords = scriptrt::List<Game::EconomicTierRecord*>::New();
        // A record's position in the list is its tier index: tier 1 has the threshold 0.25, tier 2
        // has 0.5.
        for (const float threshold : {0.0f, 0.25f, 0.5f})
            cycle->tierRecords->Add(Game::EconomicTierRecord::New(threshold, 0.0f, 0));
        m_Session->SetWorldCycle(cycle);
    }

    // Builds any label type that has a KitLabel field named label. The Text is added to the same
    // object before the KitLabel, and the tests read the result back through the KitLabel.
    template <class Label> Label* Make()
    {
        GameObject* holder = Keep(GameObject::New(scriptrt::StringNew("Label")));
        auto* label = holder->AddComponent<Label>();
        holder->AddComponent<VantoEngine::UI::Text>();
        label->label = holder->AddComponent<WidgetKit::KitLabel>();
        return label;
    }

    // Sets the ratio and the tier independently, so a case can pair values freely: 0.625 with tier
    // 1 stays at tier 1 although it exceeds tier 2's threshold. The player's modules must exist
    // already, which SetUp ensures by waking it.
    void Economy(float outputRatio, int32_t tier) const
    {
        const Game::NationStateSet* set = m_Player->GetStateSet();
        Game::EconomyModule::Of(set->GetEconomyModule())->SetOutputRatio(outputRatio);
        Game::EconomicTierModule::Of(set->GetEconomicTier())->tier = tier;
    }
};

TEST_F(SelectedNationLabelsTest, TheFigureLabelShowsTheOutputRatioAgainstTheTiersThresholdAtItsDecimals)
{
    struct Case
    {
        int32_t decimals;
        float ratio;
        int32_t tier;
        const char* format;
        const char* shown;
    };
    // The ratios are exact in binary, so the expected rounding is unambiguous: 0.375 is a true
    // half at two decimals and goes up to 0.38. At no decimals 0.625 becomes 1 while the threshold
    // 0.25 becomes 0. The unit appears as its own key.
    const Case cases[] = {{2, 0.375f, 1, "F2", "0.38 / 0.25 figure.output.unit"},
                          {0, 0.625f, 1, "F0", "1 / 0 figure.output.unit"},
                          {1, 0.0f, 0, "F1", "0.0 / 0.0 figure.output.unit"}};
    auto* label = Make<Game::NationFigureLabel>();
    for (const Case& c : cases)
    {
        label->decimals = c.decimals;
        Economy(c.ratio, c.tier);
        EXPECT_EQ(c.format, Utf8(label->GetNumberFormat())) << c.decimals;
        label->Refresh();
        EXPECT_EQ(c.shown, Utf8(label->label->get_text())) << c.decimals;
    }
}

TEST_F(SelectedNationLabelsTest, TheTierLabelNamesTheNationsTierRecordAndTheValueLabelItsFirstTraitsValue)
{
    for (int32_t i = 0; i < m_Session->GetWorldCycle()->tierRecords->Count(); ++i)
        (*m_Session->GetWorldCycle()->tierRecords)[i]->name =
            scriptrt::StringNew(("Tier " + std::to_string(i)).c_str());
    auto* tier = Make<Game::NationTierLabel>();
    // Going from 2 down to 0 shows that the text is replaced and that index 0 counts as a real
    // tier.
    for (const int32_t index : {2, 0})
    {
        Economy(0.0f, index);
        tier->Refresh();
        EXPECT_EQ("Tier " + std::to_string(index), Utf8(tier->label->get_text()));
    }

    auto* value = Make<Game::NationValueLabel>();
    value->Refresh();
    EXPECT_EQ("", Utf8(value->label->get_text())) << "no definition: no record";
    Game::NationDefinition* definition = Game::NationDefinition::New();
    m_Player->SetDefinition(definition);
    value->Refresh();
    EXPECT_EQ("", Utf8(value->label->get_text())) << "no trait: no record";
    for (const int32_t number : {-12, 40})
    {
        auto* trait = worldtestsupport::NewRecord<Game::NamedDefinition>("culture");
        trait->value = number;
        // Each trait is put in front of the earlier ones, so in the second round the list holds
        // 40, then -12. A label that read the last trait, or kept the first one it saw, would
        // still show -12.
        definition->traits.insert(definition->traits.begin(), trait);
        value->Refresh();
        EXPECT_EQ(std::to_string(number), Utf8(value->label->get_text())) << "the first trait's";
    }
}

// In the sample, played: the date the label names is the day the player's next period begins.
class SampleDateLabelTest : public hudtestsupport::HudTest
{
protected:
    void TearDown() override
    {
        // The game stops before the HUD fixture is torn down, because the callback given to Start
        // runs that fixture's frames.
        m_Game.Stop();
        HudTest::TearDown();
    }
    livegametestsupport::LiveGame m_Game;
};

TEST_F(SampleDateLabelTest, TheDateLabelNamesTheDayTheNextStagePeriodBegins)
{
    // Start returns an error text, so an empty one means the game is running.
    ASSERT_EQ("", m_Game.Start(livegametestsupport::SampleDescription(), livegametestsupport::SampleFolder(), 7,
                               [this] { Frame(kFrameSeconds); }));
    Game::GameSession* session = m_Game.GetSession();
    Game::Nation* player = session->GetPlayerNation();
    // The end is set two months ahead, leaving days to play between the label's reading and the
    // event it predicts.
    player->SetTierPeriodEndMonth(session->GetClock()->GetMonthCount() + 2);
    GameObject* holder = Keep(GameObject::New(scriptrt::StringNew("Date")));
    auto* label = holder->AddComponent<Game::NationDateLabel>();
    holder->AddComponent<VantoEngine::UI::Text>();
    label->label = holder->AddComponent<WidgetKit::KitLabel>();
    label->Refresh();
    // The text is taken before any day is played, so it is a forecast to compare with the clock
    // later.
    const std::string named = Utf8(label->label->get_text());
    // Playing single days stops the clock on the very day the choice appears; a longer step could
    // run past it. Two calendar months have at most 62 days, so 70 is enough and still ends the
    // loop if the period never begins.
    for (int day = 0; day < 70 && !player->HasPendingChoice(); ++day)
        m_Game.PlayDays(1);
    ASSERT_TRUE(player->HasPendingChoice()) << "the period began";
    EXPECT_EQ(named, Utf8(session->GetClock()->GetDateText()));
}
} // namespace selectednationlabelstests
