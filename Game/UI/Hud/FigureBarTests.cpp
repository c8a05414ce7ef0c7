// The HUD's figure bar over the played sample: each cell shows the player's figure and keeps it current,
// and a tap on a figure opens its breakdown, whose parts add up to what the module computes
// (the points' and the cash's net, the free budget, the month's score, the growth rate); the nation's cell
// lists the player's provinces by name; the growth rate turns red only when its shown text is negative.

#include <gtest/gtest.h>

#include <numeric>
#include <string>
#include <vector>

#include "Game/Data/Text/TextTable.h"
#include "Game/Model/Definitions/ProvinceInfo.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Nations/NationDefinition.h"
#include "Game/Model/Nations/NationStateSet.h"
#include "Game/Model/Provinces/Province.h"
#include "Game/Modules/BudgetModule.h"
#include "Game/Modules/EconomyModule.h"
#include "Game/Modules/PrimaryModule.h"
#include "Game/Modules/ScoreModule.h"
#include "Game/Modules/TreasuryModule.h"
#include "Game/Rules/Stages/NationStageTable.h"
#include "Game/UI/Foundation/TooltipLine.h"
#include "Game/UI/Foundation/TooltipPanel.h"
#include "Game/UI/Nation/BreakdownTooltips.h"
#include "Game/UI/Nation/NationLevelTestSupport.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/Sprite.h"
#include "Testing/LogCapture.h"
#include "UILibrary/Graphics/Image.h"
#include "UILibrary/Graphics/Text.h"

namespace figurebartests
{
using screentestsupport::Utf8;
using VantoEngine::GameObject;

class FigureBarTest : public nationleveltestsupport::NationLevelTest
{
protected:
    void SetUp() override
    {
        NationLevelTest::SetUp();
        // No day moves the figures on between a check and the next.
        Clock()->Pause();
        Driver().Frames(2);
    }

    template <class Tooltip> static Tooltip* Figure(const char* cell)
    {
        VantoEngine::Transform* bar = Bar();
        VantoEngine::Transform* found = bar != nullptr ? bar->Find(scriptrt::StringNew(cell)) : nullptr;
        return found != nullptr ? found->GetComponentInChildren<Tooltip>() : nullptr;
    }
    static VantoEngine::Transform* Bar()
    {
        GameObject* bar = Game::Testing::ScreenDriver::Find("HudCanvas/FigureBar");
        EXPECT_NE(nullptr, bar) << "the HUD's figure bar";
        return bar != nullptr ? bar->get_transform() : nullptr;
    }
    Game::NationStateSet* Set() const { return m_Player->GetStateSet(); }

    // The sample plays with touch input: a finger's landing on the figure opens its tooltip.
    void Open(Game::NationComponent* figure)
    {
        Driver().Tap(figure->get_gameObject());
        ASSERT_EQ(figure->get_gameObject(), Game::TooltipPanel::GetInstance()->GetAnchor())
            << Utf8(figure->get_gameObject()->get_name());
    }
    // The texts of the panel's active lines, in order.
    static std::vector<std::string> ShownLines()
    {
        std::vector<std::string> texts;
        Game::TooltipPanel* panel = Game::TooltipPanel::GetInstance();
        for (int32_t i = 0; i < panel->GetLineCount(); ++i)
            if (Game::TooltipLine* line = (*panel->lines)[i]; line->get_gameObject()->get_activeSelf())
                texts.push_back(Utf8(line->GetLabel()->get_text()));
        return texts;
    }
    // The leading numbers of the shown lines ("-7 upkeep" gives -7, "1.50% base" 1.5), summed.
    static double ShownSum()
    {
        double sum = 0.0;
        for (const std::string& text : ShownLines())
            sum += std::stod(text);
        return sum;
    }
};

TEST_F(FigureBarTest, EachCellShowsThePlayersFigureAndFollowsItsChange)
{
    auto* nation = Figure<Game::NationProvincesTooltip>("Nation");
    auto* points = Figure<Game::PrimaryBreakdownTooltip>("Points");
    auto* growth = Figure<Game::EconomyBreakdownTooltip>("Growth");
    auto* score = Figure<Game::ScoreBreakdownTooltip>("Score");
    auto* cash = Figure<Game::ResourceBreakdownTooltip>("Cash");
    auto* free = Figure<Game::BudgetBreakdownTooltip>("FreeBudget");
    for (Game::NationComponent* figure :
         std::initializer_list<Game::NationComponent*>{nation, points, growth, score, cash, free})
        ASSERT_NE(nullptr, figure);

    Game::NationDefinition* definition = m_Player->GetDefinition();
    EXPECT_EQ(Utf8(definition->displayName), Utf8(nation->label->get_text()));
    EXPECT_EQ(VantoEngine::TryCast<VantoEngine::Sprite>(definition->flagSprite), nation->image->get_sprite());
    Game::PrimaryModule* primary = Game::PrimaryModule::Of(m_Player->GetPrimaryModule());
    const int32_t pointsNet = primary->ComputeIncome(nullptr) - primary->ComputeExpenses(nullptr);
    EXPECT_EQ(Utf8(Game::ValueBreakdownTooltip::FormatValueAndNet(primary->GetValue(), pointsNet)),
              Utf8(points->label->get_text()));
    Game::ScoreModule* scoreModule = Game::ScoreModule::Of(m_Player->GetKind1Module());
    EXPECT_EQ(std::to_string(scoreModule->GetValue()), Utf8(score->label->get_text()));
    Game::TreasuryModule* treasury = Game::TreasuryModule::Of(Set()->GetTreasury());
    const int32_t cashNet = treasury->GetIncome(nullptr) - treasury->GetExpenses(nullptr);
    EXPECT_EQ(Utf8(Game::ValueBreakdownTooltip::FormatValueAndNet(treasury->GetValue(), cashNet)),
              Utf8(cash->label->get_text()));
    Game::BudgetModule* budget = Game::BudgetModule::Of(Set()->GetBudget());
    EXPECT_EQ(std::to_string(budget->GetFree()), Utf8(free->label->get_text()));

    primary->SetValue(primary->GetValue() + 25);
    scoreModule->SetValue(scoreModule->GetValue() + 40);
    Game::EconomyModule* economy = Game::EconomyModule::Of(Set()->GetEconomyModule());
    economy->growthModifier -= 1.0f; // a rate well below zero
    Driver().Frame();
    EXPECT_EQ(Utf8(Game::ValueBreakdownTooltip::FormatValueAndNet(primary->GetValue(), pointsNet)),
              Utf8(points->label->get_text()));
    EXPECT_EQ(std::to_string(scoreModule->GetValue()), Utf8(score->label->get_text()));
    EXPECT_EQ(Utf8(Game::NationComponent::FormatPercent(scriptrt::StringNew(Game::EconomyBreakdownTooltip::kRateFormat),
                                                        economy->GetRate())),
              Utf8(growth->label->get_text()));
    EXPECT_EQ(Game::EconomyBreakdownTooltip::kNegativeColour, growth->label->get_color());
}

// The points cell in the sample's words: an unchanged value is written without a sign, a gain with the
// plus and a loss with its minus; the cash cell keeps its plus on 0.
TEST_F(FigureBarTest, ThePointsCellWritesANetOfZeroWithoutASign)
{
    auto* points = Figure<Game::PrimaryBreakdownTooltip>("Points");
    ASSERT_NE(nullptr, points);
    Game::PrimaryModule* primary = Game::PrimaryModule::Of(m_Player->GetPrimaryModule());
    primary->SetValue(50);
    const int32_t net = primary->ComputeIncome(nullptr) - primary->ComputeExpenses(nullptr);
    points->RefreshLabel();
    const std::string shown = Utf8(points->label->get_text());
    if (net == 0)
        EXPECT_EQ("50 (0)", shown);
    else
        EXPECT_EQ("50 (" + std::string(net > 0 ? "+" : "") + std::to_string(net) + ")", shown);
    const struct
    {
        int32_t net;
        bool plusOnZero;
        const char* shown;
    } cases[] = {{3, false, "50 (+3)"}, {0, false, "50 (0)"}, {-3, false, "50 (-3)"}, {0, true, "50 (+0)"}};
    for (const auto& c : cases)
        EXPECT_EQ(c.shown, Utf8(Game::ValueBreakdownTooltip::FormatValueAndNet(50, c.net, c.plusOnZero)))
            << c.net << " " << c.plusOnZero;
}

TEST_F(FigureBarTest, AnOpenedFiguresPartsAddUpToWhatItsModuleComputes)
{
    Game::PrimaryModule* primary = Game::PrimaryModule::Of(m_Player->GetPrimaryModule());
    primary->extraIncome = 6;
    primary->expenseRelief = -4; // four more units' worth of expenses
    Driver().Frame();

    Open(Figure<Game::PrimaryBreakdownTooltip>("Points"));
    EXPECT_EQ(primary->ComputeIncome(nullptr) - primary->ComputeExpenses(nullptr), ShownSum());
    EXPECT_FALSE(ShownLines().empty());

    Game::TreasuryModule* treasury = Game::TreasuryModule::Of(Set()->GetTreasury());
    Open(Figure<Game::ResourceBreakdownTooltip>("Cash"));
    EXPECT_EQ(treasury->GetIncome(nullptr) - treasury->GetExpenses(nullptr), ShownSum());

    Open(Figure<Game::BudgetBreakdownTooltip>("FreeBudget"));
    EXPECT_EQ(Game::BudgetModule::Of(Set()->GetBudget())->GetFree(), ShownSum());

    // The score so far first, then the parts of next month's gain.
    Game::ScoreModule* score = Game::ScoreModule::Of(m_Player->GetKind1Module());
    score->SetValue(score->GetValue() + 40);
    Open(Figure<Game::ScoreBreakdownTooltip>("Score"));
    const std::vector<std::string> scoreLines = ShownLines();
    ASSERT_FALSE(scoreLines.empty());
    EXPECT_EQ(std::to_string(score->GetValue()) + " so far", scoreLines.front());
    EXPECT_EQ(score->GetValue() + m_Player->ComputeMonthlyScore(nullptr), ShownSum())
        << "the total so far and the parts of the month's gain";

    Game::EconomyModule* economy = Game::EconomyModule::Of(Set()->GetEconomyModule());
    economy->growthModifier = 0.0125f;
    Open(Figure<Game::EconomyBreakdownTooltip>("Growth"));
    const std::vector<std::string> growth = ShownLines();
    ASSERT_FALSE(growth.empty());
    EXPECT_NE(std::string::npos, growth.back().find("%")) << growth.back();
    // Each term is shown to two decimals of a percentage.
    EXPECT_NEAR(100.0 * economy->GetRate(), ShownSum(), 0.005 * static_cast<double>(growth.size()));
}

// In its one-line form the score's tooltip is the score so far and the month's gain, and no breakdown;
// an open one shows the score current at its refresh.
TEST_F(FigureBarTest, TheScoresOneLineTooltipShowsTheScoreSoFarAndTheMonthsGain)
{
    auto* figure = Figure<Game::ScoreBreakdownTooltip>("Score");
    ASSERT_NE(nullptr, figure);
    figure->oneLine = true;
    Game::ScoreModule* score = Game::ScoreModule::Of(m_Player->GetKind1Module());
    score->SetValue(score->GetValue() + 40);
    const int32_t gain = m_Player->ComputeMonthlyScore(nullptr);
    ASSERT_NE(0, gain) << "the sample's player gains score each month";

    Open(figure);
    EXPECT_EQ(std::vector<std::string>{Utf8(Game::ValueBreakdownTooltip::FormatValueAndNet(score->GetValue(), gain))},
              ShownLines());

    // The open tooltip's refresh takes the score as it is then, not the text it showed.
    score->SetValue(score->GetValue() + 7);
    figure->RefreshTooltip();
    EXPECT_EQ(std::vector<std::string>{Utf8(Game::ValueBreakdownTooltip::FormatValueAndNet(score->GetValue(), gain))},
              ShownLines());
}

TEST_F(FigureBarTest, TheNationsCellListsThePlayersProvincesInOrderUnderItsHeading)
{
    Open(Figure<Game::NationProvincesTooltip>("Nation"));
    std::vector<std::string> expected;
    for (const Game::Province* province : m_Player->GetProvinces())
        expected.push_back(Utf8(province->GetInfo()->displayName));
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(expected, ShownLines());
    Game::TooltipLine* heading = Game::TooltipPanel::GetInstance()->headerLine;
    ASSERT_NE(nullptr, heading);
    EXPECT_EQ(Utf8(Game::TextTable::LookUp(Game::NationProvincesTooltip::kHeadingKey)),
              Utf8(heading->GetLabel()->get_text()));
}

// A stage table without its level curves: the figures that read them cannot be computed. The frames go
// on, those labels keep their texts, and each failure is logged once, not every frame.
TEST_F(FigureBarTest, AFigureTheModelCannotComputeKeepsItsTextAndIsLoggedOnce)
{
    auto* cash = Figure<Game::ResourceBreakdownTooltip>("Cash");
    ASSERT_NE(nullptr, cash);
    const std::string shown = Utf8(cash->label->get_text());
    Game::NationStageTable* sample = m_Session->GetStageTable();
    GameObject* holder = GameObject::New(scriptrt::StringNew("BareStages"));
    holder->SetActive(false);
    auto* bare = holder->AddComponent<Game::NationStageTable>();
    bare->stages = sample->stages;
    m_Session->SetStageTable(bare);
    const auto failures = [](const LogCapture& log)
    {
        size_t count = 0;
        for (const LogCapture::Message& message : log.Messages())
            count += message.text.find("could not be computed") != std::string::npos ? 1 : 0;
        return count;
    };
    {
        LogCapture log;
        Driver().Frame();
        const size_t first = failures(log);
        EXPECT_GE(first, 1u) << "the cash reads the level curves";
        Driver().Frames(5);
        EXPECT_EQ(first, failures(log)) << "logged once";
        EXPECT_EQ(shown, Utf8(cash->label->get_text()));
    }
    m_Session->SetStageTable(sample);
    VantoEngine::Object::DestroyImmediate(holder);
    Driver().Frame();
    EXPECT_FALSE(cash->labelFailed) << "computed again";
}

TEST_F(FigureBarTest, TheGrowthRateIsRedOnlyWhenItsShownTextIsNegative)
{
    const struct
    {
        float rate;
        bool red;
    } cases[] = {{-0.00004f, false}, {-0.00005f, true}, {0.0f, false}, {0.00004f, false}, {-0.02f, true}};
    for (const auto& c : cases)
        EXPECT_EQ(c.red ? Game::EconomyBreakdownTooltip::kNegativeColour : Game::EconomyBreakdownTooltip::kColour,
                  Game::EconomyBreakdownTooltip::RateColour(c.rate))
            << c.rate;
}
} // namespace figurebartests
