// The category window's Economy screen in the played sample: opened from the Nation tab it shows the
// player's three components against their targets and the player's cash and monthly balance; a value
// above the category maximum fills its bar while the label keeps the true number, and one below 0 shows
// 0 over an empty bar; the rate row whole when whole, else with one decimal, and the ratio row's three
// percentages; every row lies inside the content area below the screen's heading.

#include <string>
#include <vector>

#include "Game/Model/Nations/NationStateSet.h"
#include "Game/Modules/DebtModule.h"
#include "Game/Modules/DriftTotalModule.h"
#include "Game/Modules/FloatValueModule.h"
#include "Game/Modules/NationRateModule.h"
#include "Game/Modules/PeaceDecayModule.h"
#include "Game/Modules/ShownNationInfo.h"
#include "Game/Modules/TreasuryModule.h"
#include "Game/Rules/Ranking/WorldCycleManager.h"
#include "Game/UI/Foundation/LocalizedText.h"
#include "Game/UI/Nation/CategoryBar.h"
#include "Game/UI/Nation/EconomyFiguresLabel.h"
#include "Game/UI/Nation/NationLevelTestSupport.h"
#include "Game/UI/Nation/NationRateLabels.h"
#include "Game/UI/Nation/NationTheme.h"
#include "Game/UI/Nation/PercentPairLabel.h"
#include "Game/UI/Nation/ResourceLabels.h"
#include "Game/UI/Nation/TotalCategoryPanel.h"
#include "ScriptingAPI/UI/RectTransform.h"
#include "UILibrary/Controls/Slider.h"
#include "UILibrary/Graphics/Text.h"

namespace economypaneltests
{
using screentestsupport::Utf8;
using EconomyPanelTest = nationleveltestsupport::NationLevelTest;

Game::CategoryBar* BarOf(VantoEngine::GameObject* economy, const char* name)
{
    VantoEngine::Transform* row = economy->get_transform()->Find(scriptrt::StringNew(name));
    return row != nullptr ? row->GetComponent<Game::CategoryBar>() : nullptr;
}

TEST_F(EconomyPanelTest, TheEconomyItemShowsThePlayersComponentsCashAndBalance)
{
    // No day moves the components on.
    Clock()->Pause();
    const int32_t values[] = {4, 11, 17};
    const int32_t targets[] = {6, 9, 20};
    for (int32_t i = 0; i < 3; ++i)
    {
        m_Player->GetChoiceModule(2 + i)->SetValue(values[i]);
        m_Player->GetChoiceModule(2 + i)->SetTarget(targets[i]);
    }
    VantoEngine::GameObject* economy = OpenEconomy();
    ASSERT_TRUE(economy->get_activeInHierarchy());
    const char* rows[] = {"FirstCategory", "SecondCategory", "ThirdCategory"};
    for (int32_t i = 0; i < 3; ++i)
    {
        Game::CategoryBar* bar = BarOf(economy, rows[i]);
        ASSERT_NE(nullptr, bar) << rows[i];
        EXPECT_EQ(std::to_string(values[i]) + " / " + std::to_string(targets[i]), Utf8(bar->valueLabel->get_text()));
        EXPECT_FLOAT_EQ(static_cast<float>(values[i]) / 20.0f, bar->levelBar->get_value()) << rows[i];
        EXPECT_FLOAT_EQ(static_cast<float>(targets[i]) / 20.0f, bar->limitBar->get_value()) << rows[i];
    }

    Game::TreasuryModule* treasury = Game::TreasuryModule::Of(m_Player->GetStateSet()->GetTreasury());
    auto* cash = economy->GetComponentInChildren<Game::ResourceValueLabel>();
    EXPECT_EQ(std::to_string(treasury->GetValue()), Utf8(cash->valueText->get_text()));
    const int32_t balance = treasury->GetIncome(nullptr) - treasury->GetExpenses(nullptr);
    auto* shown = economy->GetComponentInChildren<Game::ResourceBalanceLabel>();
    EXPECT_EQ((balance > 0 ? "+" : "") + std::to_string(balance), Utf8(shown->valueText->get_text()));
}

TEST_F(EconomyPanelTest, AValueBeyondTheCategoryBoundsFillsOrEmptiesItsBarAndTheLabelKeepsItsNumber)
{
    const struct
    {
        int32_t value;
        int32_t target;
        std::string label;
        float level;
        float limit;
    } cases[] = {
        {25, 20, "25 / 20", 1.0f, 1.0f}, {20, 30, "20 / 30", 1.0f, 1.0f},  {-3, 5, "0 / 5", 0.0f, 0.25f},
        {0, 0, "0 / 0", 0.0f, 0.0f},     {15, 10, "15 / 10", 0.75f, 0.5f},
    };
    Clock()->Pause();
    Game::CategoryBar* bar = BarOf(OpenEconomy(), "SecondCategory");
    for (const auto& c : cases)
    {
        m_Player->GetChoiceModule(3)->SetValue(c.value);
        m_Player->GetChoiceModule(3)->SetTarget(c.target);
        // The category window's refresh with the game's time.
        Menu()->GetWindow()->RefreshItems();
        EXPECT_EQ(c.label, Utf8(bar->valueLabel->get_text())) << c.value;
        EXPECT_FLOAT_EQ(c.level, bar->levelBar->get_value()) << c.value;
        EXPECT_FLOAT_EQ(c.limit, bar->limitBar->get_value()) << c.value;
    }
}

// The stage row: the stage's name, the total over the total of targets, and the marks one below the
// thresholds of stages 1 and 2, which the threshold labels show; without the player flag and with no
// province focused it still shows the player's nation.
TEST_F(EconomyPanelTest, TheStageRowShowsTheTotalsAndMarksOneBelowEachStagesThreshold)
{
    Clock()->Pause();
    Game::NationStageTable* table = Game::DriftComponent::GetSettings();
    table->GetStage(1)->threshold = 31.0f;
    table->GetStage(2)->threshold = 46.0f;
    table->GetStage(1)->titleKey = scriptrt::StringNew("stage.rising");
    const int32_t values[] = {12, 10, 11};
    for (int32_t i = 0; i < 3; ++i)
    {
        m_Player->GetChoiceModule(2 + i)->SetValue(values[i]);
        m_Player->GetChoiceModule(2 + i)->SetTarget(values[i] + 2);
    }
    m_Player->RecomputeTier();
    ASSERT_EQ(1, m_Player->GetTierIndex());

    VantoEngine::GameObject* economy = OpenEconomy();
    auto* panel = economy->GetComponentInChildren<Game::TotalCategoryPanel>();
    ASSERT_NE(nullptr, panel);
    for (bool usePlayer : {true, false})
    {
        panel->usePlayerNation = usePlayer;
        panel->Refresh();
        EXPECT_EQ(Utf8(Game::TextTable::LookUp("stage.rising")), Utf8(panel->label->get_text())) << usePlayer;
        EXPECT_EQ("33", Utf8(panel->levelLabel->get_text())) << usePlayer;
        EXPECT_EQ("39", Utf8(panel->limitLabel->get_text())) << usePlayer;
        EXPECT_FLOAT_EQ(33.0f / 60.0f, panel->levelBar->get_value());
        EXPECT_FLOAT_EQ(39.0f / 60.0f, panel->limitBar->get_value());
        EXPECT_FLOAT_EQ(30.0f / 60.0f, panel->firstMarkBar->get_value());
        EXPECT_FLOAT_EQ(45.0f / 60.0f, panel->secondMarkBar->get_value());
    }

    std::vector<std::string> thresholds;
    auto* labels = economy->GetComponentsInChildren<Game::StageThresholdLabel>(false);
    for (size_t i = 0; i < labels->Length(); ++i)
        thresholds.push_back(Utf8((*labels)[i]->label->get_text()));
    EXPECT_EQ((std::vector<std::string>{"31", "46"}), thresholds);
}
// The tier row: the tier's name, the output ratio over the tier's threshold and the tier's second value,
// each with the label's decimals in the fixed-point form (1.5 with two decimals is 1.50).
TEST_F(EconomyPanelTest, TheTierRowShowsItsFiguresWithTheLabelsDecimals)
{
    Clock()->Pause();
    Game::ShownNationInfo* shown = Game::GameSession::GetSelectedNationStatic();
    Game::EconomicTierRecord& record = shown->GetIndexEntry(true);
    record.threshold = 1.5f;
    record.secondValue = 0.25f;
    record.name = scriptrt::StringNew("Middle");
    auto* figures = OpenEconomy()->GetComponentInChildren<Game::EconomyFiguresLabel>();
    ASSERT_NE(nullptr, figures);
    EXPECT_EQ("Middle", Utf8(figures->label->get_text()));
    EXPECT_EQ(Utf8(figures->FormatNumber(shown->GetEconomyFigure(true))) + " / 1.50",
              Utf8(figures->figuresText->get_text()));
    EXPECT_EQ("0.25", Utf8(figures->secondText->get_text()));

    const struct
    {
        int32_t decimals;
        float value;
        const char* text;
    } cases[] = {{2, 1.5f, "1.50"}, {0, 2.4f, "2"}, {1, -0.26f, "-0.3"}, {3, 1000.0f, "1000.000"}};
    for (const auto& c : cases)
    {
        figures->decimals = c.decimals;
        EXPECT_EQ(c.text, Utf8(figures->FormatNumber(c.value))) << c.decimals << " " << c.value;
    }
}

TEST_F(EconomyPanelTest, TheRateRowIsWholeWhenWholeAndTheRatioRowShowsThreePercentages)
{
    Clock()->Pause();
    Game::NationStateSet* set = m_Player->GetStateSet();
    // The nation's own rate module (kind 5), not the state set's kind-10 module.
    auto* rate = Game::PeaceDecayModule::Of(m_Player->GetKind5Module());
    ASSERT_NE(nullptr, rate);
    rate->bonus1 = 0.5f;
    rate->bonus2 = 4.0f;
    auto* kind10 = Game::NationRateModule::Of(set->GetKind10Module());
    ASSERT_NE(nullptr, kind10);
    kind10->SetRawValue(7.0f);
    VantoEngine::GameObject* economy = OpenEconomy();
    auto* label = economy->GetComponentInChildren<Game::NationRateLabel>();
    auto* ratios = economy->GetComponentInChildren<Game::NationRatioLabels>();
    ASSERT_NE(nullptr, label);
    ASSERT_NE(nullptr, ratios);
    const struct
    {
        float value;
        const char* text;
    } cases[] = {{2.0f, "2"}, {2.5f, "2.5"}, {-3.0f, "-3"}, {0.0f, "0"}, {12.25f, "12.3"}};
    for (const auto& c : cases)
    {
        rate->SetRawValue(c.value);
        label->Refresh();
        EXPECT_EQ(c.text, Utf8(label->label->get_text())) << c.value;
    }
    EXPECT_EQ("0.5 " + Utf8(label->suffixText), Utf8(label->detailLabel->get_text())) << "the second value, bonus 1";
    rate->bonus1 = 3.0f;
    label->Refresh();
    EXPECT_EQ("3 " + Utf8(label->suffixText), Utf8(label->detailLabel->get_text()));
    EXPECT_EQ("a month", Utf8(label->suffixText)) << "the suffix comes from the text table";
    // In the played game the screen refreshes the label before it wakes: the suffix is there all the same
    // (it was missing, the row showing "3" alone).
    label->suffixText = nullptr;
    label->Refresh();
    EXPECT_EQ("3 a month", Utf8(label->detailLabel->get_text()));

    set->SetLastRatio(0.125f);
    ratios->Refresh();
    EXPECT_EQ("12.5%", Utf8(ratios->label->get_text()));
    EXPECT_EQ(Utf8(Game::NationComponent::FormatPercent(scriptrt::StringNew("F1"), m_Player->GetEconomicRatio())),
              Utf8(ratios->secondLabel->get_text()));
    EXPECT_EQ(
        Utf8(Game::NationComponent::FormatPercent(scriptrt::StringNew("F1"), set->GetRegistryEntry()->incomeRate)),
        Utf8(ratios->thirdLabel->get_text()));
}
} // namespace economypaneltests

namespace economypaneltests
{
// The button on the cash row: a tap lends the player one standard amount, to its cash and its debt alike,
// once a tap.
TEST_F(EconomyPanelTest, TheStandardFundsButtonAddsOneStandardAmountToCashAndDebtPerTap)
{
    Clock()->Pause();
    VantoEngine::GameObject* economy = OpenEconomy();
    VantoEngine::Transform* button = economy->get_transform()->Find(scriptrt::StringNew("StandardFunds"));
    ASSERT_NE(nullptr, button);
    ASSERT_TRUE(button->get_gameObject()->get_activeInHierarchy());
    Game::NationStateSet* set = m_Player->GetStateSet();
    const int32_t unit = set->GetStandardFundsAmount();
    ASSERT_GT(unit, 0);
    Game::TreasuryModule* treasury = Game::TreasuryModule::Of(set->GetTreasury());
    Game::DebtModule* debt = Game::DebtModule::Of(set->GetDebt());
    ASSERT_NE(nullptr, treasury);
    ASSERT_NE(nullptr, debt);
    const int32_t cash = treasury->GetValue();
    const int32_t owed = debt->GetValue();
    Driver().Tap(button->get_gameObject());
    EXPECT_EQ(cash + unit, treasury->GetValue());
    EXPECT_EQ(owed + unit, debt->GetValue());
    Driver().Tap(button->get_gameObject());
    EXPECT_EQ(cash + 2 * unit, treasury->GetValue());
    EXPECT_EQ(owed + 2 * unit, debt->GetValue());
}
// Every shown object of the screen (rows, their captions, numbers, bars and buttons, the level decision's
// button) lies inside the content area and below the heading: none runs past the window's bottom or right
// edge, none over the heading.
TEST_F(EconomyPanelTest, EveryRowLiesInsideTheContentAreaBelowTheHeading)
{
    VantoEngine::GameObject* economy = OpenEconomy();
    auto* content = dynamic_cast<VantoEngine::RectTransform*>(economy->get_transform());
    ASSERT_NE(nullptr, content);
    auto* corners = scriptrt::NewArray<VantoEngine::Vector3>(4);
    const auto bounds = [corners](VantoEngine::RectTransform* rect)
    {
        rect->GetWorldCorners(corners);
        return std::vector<float>{(*corners)[0].x, (*corners)[0].y, (*corners)[2].x, (*corners)[2].y};
    };
    const std::vector<float> area = bounds(content);
    VantoEngine::Transform* heading = economy->get_transform()->Find(scriptrt::StringNew("Back"));
    ASSERT_NE(nullptr, heading);
    const float headingBottom = bounds(VantoEngine::CheckedCast<VantoEngine::RectTransform>(heading))[1];
    ASSERT_GT(headingBottom, area[1]);
    scriptrt::TypedArray<VantoEngine::RectTransform*>* parts =
        economy->GetComponentsInChildren<VantoEngine::RectTransform>(false);
    int32_t checked = 0;
    for (size_t i = 0; i < parts->Length(); ++i)
    {
        VantoEngine::RectTransform* part = (*parts)[i];
        if (part == content || part == heading)
            continue;
        const std::vector<float> rect = bounds(part);
        // The heading's own caption, inside the heading.
        if (part->get_parent() == content && part->GetComponent<Game::LocalizedText>() != nullptr &&
            rect[1] >= headingBottom)
            continue;
        ++checked;
        const std::string name = Utf8(part->get_gameObject()->get_name());
        EXPECT_GE(rect[0], area[0] - 0.5f) << name;
        EXPECT_GE(rect[1], area[1] - 0.5f) << name;
        EXPECT_LE(rect[2], area[2] + 0.5f) << name;
        EXPECT_LE(rect[3], headingBottom + 0.5f) << name;
    }
    EXPECT_GT(checked, 30) << "the rows hold their captions, figures, bars and buttons";
}

// A row's caption ends the theme's gap before the row's next text begins: a caption that fills its label
// (the fit test holds every caption to its label in both tables) stays clear of its value.
TEST_F(EconomyPanelTest, EveryCaptionEndsAGapBeforeTheTextsRightOfIt)
{
    VantoEngine::GameObject* economy = OpenEconomy();
    auto* corners = scriptrt::NewArray<VantoEngine::Vector3>(4);
    struct Box
    {
        std::string name;
        float left, bottom, right, top;
        bool caption;
    };
    std::vector<Box> texts;
    scriptrt::TypedArray<VantoEngine::UI::Text*>* found =
        economy->GetComponentsInChildren<VantoEngine::UI::Text>(false);
    for (size_t i = 0; i < found->Length(); ++i)
    {
        VantoEngine::UI::Text* text = (*found)[i];
        VantoEngine::CheckedCast<VantoEngine::RectTransform>(text->get_transform())->GetWorldCorners(corners);
        texts.push_back({Utf8(text->get_gameObject()->get_name()), (*corners)[0].x, (*corners)[0].y, (*corners)[2].x,
                         (*corners)[2].y, text->GetComponent<Game::LocalizedText>() != nullptr});
    }
    int32_t pairs = 0;
    for (const Box& caption : texts)
        for (const Box& other : texts)
        {
            const bool sameLine = other.bottom < caption.top - 0.5f && other.top > caption.bottom + 0.5f;
            if (!caption.caption || &other == &caption || !sameLine || other.left <= caption.left)
                continue;
            ++pairs;
            EXPECT_GE(other.left, caption.right + Game::Authoring::Theme::kEconomyCaptionGap - 0.5f)
                << caption.name << " at " << caption.left << ", " << caption.bottom << " before " << other.name;
        }
    EXPECT_GT(pairs, 10) << "each row's caption has its figures right of it";
}
} // namespace economypaneltests

namespace economypaneltests
{
// The percent pair: the kind-21 value held to 0..1 and the tier's threshold, each times 100 in the
// label's decimals.
TEST_F(EconomyPanelTest, ThePercentPairShowsTheHeldKindTwentyOneValueAndTheTiersThreshold)
{
    Clock()->Pause();
    Game::ShownNationInfo* shown = Game::GameSession::GetSelectedNationStatic();
    shown->GetIndexEntry(true).threshold = 0.125f;
    auto* kind21 = Game::FloatValueModule::Of(m_Player->GetStateSet()->GetKind21Module());
    ASSERT_NE(nullptr, kind21);
    VantoEngine::GameObject* holder = Keep(Game::Authoring::RectObject("Pair", nullptr));
    holder->SetActive(false);
    auto* pair = holder->AddComponent<Game::PercentPairLabel>();
    pair->label = Game::Authoring::Label("Text", holder->get_transform(), {0, 0, 200, 20}, "");
    const struct
    {
        float value;
        int32_t decimals;
        const char* text;
    } cases[] = {
        {0.5f, 1, "50.0% / 12.5%"}, {1.4f, 1, "100.0% / 12.5%"}, {-0.2f, 0, "0% / 13%"}, {0.25f, 2, "25.00% / 12.50%"}};
    for (const auto& c : cases)
    {
        kind21->SetRawValue(c.value);
        pair->decimals = c.decimals;
        pair->Refresh();
        EXPECT_EQ(c.text, Utf8(pair->label->get_text())) << c.value << " " << c.decimals;
    }
}
} // namespace economypaneltests
