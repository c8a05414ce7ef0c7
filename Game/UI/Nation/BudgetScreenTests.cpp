// The Budget screen as the HUD builds it in the category window's Budget item, reached as a player does
// (the nation tab, then the item), with the player's policy rate held between 20% and 80%: the rate shows
// as a percentage, a press at the slider's left end sets the lowest permitted rate (the slider snaps back
// to it), the slider's writes before the first frame change nothing, and the threshold panel shows the
// ties level against the stage's threshold with the stage's value below it; the cash and the free budget
// open their breakdowns, whose parts add up to the figures; the effect icons list the lines acting on the
// rate.

#include <gtest/gtest.h>

#include <numeric>
#include <string>
#include <utility>
#include <vector>

#include "Game/Data/Text/TextTable.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Nations/NationStateSet.h"
#include "Game/Model/Time/DayDriver.h"
#include "Game/Model/Time/GameClock.h"
#include "Game/Modules/ActionEffectLine.h"
#include "Game/Modules/BudgetModule.h"
#include "Game/Modules/DetailTooltipEntry.h"
#include "Game/Modules/PolicyRateModule.h"
#include "Game/Modules/ShownNationInfo.h"
#include "Game/Modules/TreasuryModule.h"
#include "Game/Rules/Actions/NationActionDefinition.h"
#include "Game/Rules/Stages/NationStageTable.h"
#include "Game/UI/Foundation/TooltipLine.h"
#include "Game/UI/Foundation/TooltipPanel.h"
#include "Game/UI/Hud/CategoryItemButton.h"
#include "Game/UI/Hud/CategoryMenu.h"
#include "Game/UI/Hud/CategoryTabButton.h"
#include "Game/UI/Hud/CategoryWindow.h"
#include "Game/UI/Hud/InfoCardWindow.h"
#include "Game/UI/Hud/InfoLineItem.h"
#include "Game/UI/Nation/BreakdownTooltips.h"
#include "Game/UI/Nation/ModuleEffectRow.h"
#include "Game/UI/Nation/ModuleEffectsPanel.h"
#include "Game/UI/Nation/RateSliderPanel.h"
#include "Game/UI/Nation/ThresholdPanel.h"
#include "Game/UI/Testing/HudTestSupport.h"
#include "ScriptingAPI/Animation/AnimationCurve.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "UILibrary/Controls/Slider.h"
#include "UILibrary/Graphics/Text.h"

namespace budgetscreentests
{
using Game::RateSliderPanel;
using Game::ThresholdPanel;
using screentestsupport::Utf8;
using VantoEngine::GameObject;

// Positions, not identifiers: the item number picks both the button in the window and the content
// object of the tab, so the two lists must keep the same order.
constexpr int32_t kNationTab = 0;
constexpr int32_t kBudgetItem = 2;

class BudgetScreenTest : public hudtestsupport::HudTest
{
protected:
    void SetUp() override
    {
        HudTest::SetUp();
        StartHud();
        // Remembered before UseTexts replaces the shared instance; TearDown puts it back so that
        // later tests do not see this fixture's texts.
        m_PreviousTexts = Game::TextTable::GetInstance();
        UseTexts();
        m_Session->selectedNation =
            Keep(GameObject::New(scriptrt::StringNew("Shown")))->AddComponent<Game::ShownNationInfo>();
        GameObject* stagesObject = Keep(GameObject::New(scriptrt::StringNew("Stages")));
        // Deactivated before the component is added, so the table is not woken while its stages
        // and curves are still unset.
        stagesObject->SetActive(false);
        auto* stages = stagesObject->AddComponent<Game::NationStageTable>();
        stages->stages = scriptrt::List<Game::NationStage*>::New();
        m_Stage = Game::NationStage::New(Game::NationStage::kAdvanceFirstEvent);
        // The numbers the threshold panel shows: a threshold of 80.0%, and 25.0% while the level
        // lies below it.
        m_Stage->threshold = 0.8f;
        m_Stage->relationValue = 0.25f;
        stages->stages->Add(m_Stage);
        // Flat level curves: the stock's upkeep factor the cash's costs read.
        for (VantoEngine::AnimationCurve** curve : {&stages->curve1, &stages->curve2, &stages->curve3, &stages->curve4,
                                                    &stages->curve5, &stages->curve6, &stages->curve7, &stages->curve8})
            *curve = VantoEngine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 0.0f);
        // In place before the player nation is created and woken, so its modules find a stage
        // table from the start.
        m_Session->SetStageTable(stages);
        m_Player = Nation("Player");
        m_Player->get_gameObject()->SetActive(true); // wakes with its modules
        m_Session->SetPlayerNation(m_Player);
        // Looked up after the nation has woken, since its modules come with that step.
        m_Rate = Game::PolicyRateModule::Of(m_Player->GetStateSet()->GetPolicyRate());
        // Bounds go in before the level, so 0.5 is written against the range the tests rely on.
        m_Rate->minOffset = 0.2f;
        m_Rate->maxOffset = 0.8f;
        m_Rate->SetLevel(0.5f);
        // With the clock paused, the frames the tests play do not move the game on by days, and
        // values set by hand stay as set.
        Clock()->Pause();
        Driver().Frames(2);
    }
    void TearDown() override
    {
        // The session and the text singleton still point at this test's objects, so both are
        // detached before the base fixture tears down.
        m_Session->SetStageTable(nullptr);
        Game::TextTable::SetInstance(m_PreviousTexts);
        HudTest::TearDown();
    }

    // The screen's texts as the sample tables give them.
    void UseTexts()
    {
        GameObject* tableObject = Keep(GameObject::New(scriptrt::StringNew("Texts")));
        tableObject->SetActive(false); // not woken: it loads no language
        auto* table = tableObject->AddComponent<Game::TextTable>();
        table->texts = Game::TextDictionary::New();
        // Both number formats give one decimal, as in 50.0%. The positive net form carries its own
        // plus sign, while the negative one has none because the number brings its minus: 5 and -3
        // read as "5 (-3)".
        for (auto [key, text] :
             {std::pair{RateSliderPanel::kRateFormatKey, "F1"}, std::pair{RateSliderPanel::kEffectFormatKey, "F1"},
              std::pair{ThresholdPanel::kThresholdFormatKey, "{0} of {1}"},
              std::pair{Game::ResourceBreakdownTooltip::kNetKey, "{0} (+{1})"},
              std::pair{Game::ResourceBreakdownTooltip::kNegativeNetKey, "{0} ({1})"}})
            table->texts->Add(scriptrt::StringNew(key), scriptrt::StringNew(text));
        // Installed by hand, as the inactive table does not wake to do anything itself.
        Game::TextTable::SetInstance(table);
    }
    Game::CategoryMenu* Menu() const { return m_Hud.categoryMenu; }
    GameObject* Content() const { return (*(*Menu()->GetTabButtons())[kNationTab]->contentObjects)[kBudgetItem]; }
    // True includes inactive objects, so tests can reach the panel before the screen has been
    // opened.
    RateSliderPanel* Panel() const { return Content()->GetComponentInChildren<RateSliderPanel>(true); }
    ThresholdPanel* Threshold() const { return Content()->GetComponentInChildren<ThresholdPanel>(true); }
    // The tab must be tapped first, since the item button is taken from the window that the tab
    // fills. Two frames follow so that the panels have refreshed before a test reads them.
    void Open()
    {
        Driver().Tap((*Menu()->GetTabButtons())[kNationTab]->get_gameObject());
        Driver().Tap(Menu()->GetWindow()->GetItemButton(kBudgetItem)->get_gameObject());
        Driver().Frames(2);
    }

    // The numbers of the tooltip panel's active lines ("-7 upkeep" gives -7), in order.
    static std::vector<int> ShownNumbers()
    {
        std::vector<int> numbers;
        Game::TooltipPanel* panel = Game::TooltipPanel::GetInstance();
        // Inactive lines are skipped, as the panel keeps them in its list. std::stoi stops at the
        // first character after the number and throws when a line does not begin with one, which
        // would fail the test.
        for (int32_t i = 0; i < panel->GetLineCount(); ++i)
            if (Game::TooltipLine* line = (*panel->lines)[i]; line->get_gameObject()->get_activeSelf())
                numbers.push_back(std::stoi(Utf8(line->GetLabel()->get_text())));
        return numbers;
    }

    Game::TextTable* m_PreviousTexts = nullptr;
    // The table's single stage, source of the expected threshold and shortfall.
    Game::NationStage* m_Stage = nullptr;
    Game::Nation* m_Player = nullptr;
    Game::PolicyRateModule* m_Rate = nullptr;
};

TEST_F(BudgetScreenTest, TheBudgetItemShowsTheRateItsBoundsAndTheThreshold)
{
    Open();
    ASSERT_TRUE(Content()->get_activeInHierarchy());
    RateSliderPanel* panel = Panel();
    ASSERT_NE(nullptr, panel);
    // Slider and bars hold the rate as a fraction, while the label shows it times 100: 0.5 against
    // 50.0%.
    EXPECT_FLOAT_EQ(0.5f, panel->rateSlider->get_value());
    EXPECT_EQ("50.0%", Utf8(panel->label->get_text()));
    EXPECT_FLOAT_EQ(0.2f, panel->minimumDisplay->get_value());
    EXPECT_FLOAT_EQ(0.8f, panel->maximumDisplay->get_value());
    EXPECT_EQ("0", Utf8(panel->revenueLabel->get_text())) << "no yield curve in this world";
    EXPECT_EQ("0.0%", Utf8(panel->firstEffectLabel->get_text()));
    EXPECT_EQ("0.0% of 80.0%", Utf8(Threshold()->label->get_text())) << "no ties";
    // The level of 0 lies below the threshold of 0.8, so the stage's value of 0.25 applies.
    EXPECT_EQ("25.0%", Utf8(Threshold()->shortfallLabel->get_text()));
}

TEST_F(BudgetScreenTest, APressBelowTheMinimumSetsTheMinimumAndTheSliderSnapsBack)
{
    Open();
    RateSliderPanel* panel = Panel();
    const VantoEngine::Rect track = Game::Testing::ScreenDriver::ScreenRect(panel->rateSlider->get_gameObject());
    // One unit inside the left edge and at half height, so the press lands on the slider and asks
    // for a rate below the permitted 0.2.
    const VantoEngine::Vector2 leftEnd{track.get_xMin() + 1.0f, track.get_y() + track.get_height() / 2.0f};
    // The press and the release each get a frame of their own, so the input is seen as down and
    // then up.
    Driver().PressAt(leftEnd);
    Driver().Frame();
    Driver().ReleaseAt(leftEnd);
    Driver().Frame();
    // Module, slider and label are checked separately: the rate could be held at the minimum while
    // the slider still stood where the finger was.
    EXPECT_FLOAT_EQ(0.2f, m_Rate->GetLevel());
    EXPECT_FLOAT_EQ(0.2f, panel->rateSlider->get_value());
    EXPECT_EQ("20.0%", Utf8(panel->label->get_text()));
}

TEST_F(BudgetScreenTest, TheSlidersWritesBeforeTheFirstFrameDoNotChangeTheRate)
{
    RateSliderPanel* panel = Panel();
    ASSERT_TRUE(panel->initialising) << "the screen was never shown";
    // The write raises the slider's change event, but while initialising is set the panel does not
    // pass it on to the module.
    panel->rateSlider->set_value(0.7f);
    EXPECT_FLOAT_EQ(0.5f, m_Rate->GetLevel());

    Open();
    EXPECT_FALSE(panel->initialising);
    EXPECT_FLOAT_EQ(0.5f, panel->rateSlider->get_value()) << "the frame wrote the module's rate back";
    // The same write as before the first frame, so that the flag is what makes the difference.
    panel->rateSlider->set_value(0.7f);
    EXPECT_FLOAT_EQ(0.7f, m_Rate->GetLevel()) << "after the first frame a change is the player's";
}

// The rate is written with one decimal: an eighth shows as 12.5 with the percent suffix.
TEST_F(BudgetScreenTest, AnEighthShowsAsTwelveAndAHalfPercent)
{
    // Lowered from 0.2, because 0.125 would otherwise lie below the minimum and be raised to it.
    m_Rate->minOffset = 0.1f;
    Open();
    RateSliderPanel* panel = Panel();
    panel->rateSlider->set_value(0.125f);
    EXPECT_FLOAT_EQ(0.125f, m_Rate->GetLevel());
    EXPECT_EQ("12.5%", Utf8(panel->label->get_text()));
    EXPECT_EQ("0.0%", Utf8(panel->firstEffectLabel->get_text()));
}

// The bound markers are sliders too: moving one (as a drag or a write) is not the player's rate.
TEST_F(BudgetScreenTest, TheBoundMarkersValueChangesLeaveTheRateAlone)
{
    Open();
    RateSliderPanel* panel = Panel();
    ASSERT_FALSE(panel->initialising);
    // Both values lie inside the permitted range and differ from 0.5, so a marker wrongly wired to
    // the rate would visibly change it.
    panel->minimumDisplay->set_value(0.7f);
    panel->maximumDisplay->set_value(0.3f);
    EXPECT_FLOAT_EQ(0.5f, m_Rate->GetLevel());
    EXPECT_FLOAT_EQ(0.5f, panel->rateSlider->get_value());
    EXPECT_EQ("50.0%", Utf8(panel->label->get_text()));
    // The panel writes the module's bounds into the markers again on the next frame, undoing the
    // moves above.
    Driver().Frame();
    EXPECT_FLOAT_EQ(0.5f, m_Rate->GetLevel());
    EXPECT_FLOAT_EQ(0.2f, panel->minimumDisplay->get_value()) << "the next frame shows the bounds again";
    EXPECT_FLOAT_EQ(0.8f, panel->maximumDisplay->get_value());
}

TEST_F(BudgetScreenTest, TappedTheCashAndTheFreeBudgetListPartsThatAddUpToTheirLabels)
{
    Game::NationStateSet* set = m_Player->GetStateSet();
    // A negative reduction adds to the upkeep, and with no other income or cost the month's net is
    // exactly -7.
    Game::TreasuryModule::Of(set->GetTreasury())->upkeepReduction = -7; // an upkeep of 7
    Game::BudgetModule* budget = Game::BudgetModule::Of(set->GetBudget());
    Open();
    // Written after the screen has opened and without playing a day, so the label must pick the
    // new parts up from the module on the next frame.
    budget->fixedAmount = 10;
    budget->baseIncome = 2.7f;
    budget->hostCommitted = 4;
    budget->actionCommitted = 1;
    Driver().Frame();
    auto* cash = Content()->GetComponentInChildren<Game::ResourceBreakdownTooltip>();
    auto* free = Content()->GetComponentInChildren<Game::BudgetBreakdownTooltip>();
    ASSERT_NE(nullptr, cash);
    ASSERT_NE(nullptr, free);
    EXPECT_EQ("0 (-7)", Utf8(cash->label->get_text()));
    // The base is floored and the commitments are taken off: 2 + 10 - 4 - 1 = 7.
    EXPECT_EQ("7", Utf8(free->label->get_text()));
    EXPECT_EQ(Game::BudgetBreakdownTooltip::kColour, free->label->get_color());

    // A touch screen: the finger's landing on a figure opens its tooltip.
    Driver().Tap(cash->get_gameObject());
    ASSERT_EQ(cash->get_gameObject(), Game::TooltipPanel::GetInstance()->GetAnchor())
        << Utf8(Game::TooltipPanel::GetInstance()->GetAnchor()->get_name());
    EXPECT_EQ((std::vector<int>{-7}), ShownNumbers()) << "the zero parts are hidden";

    Driver().Tap(free->get_gameObject());
    ASSERT_EQ(free->get_gameObject(), Game::TooltipPanel::GetInstance()->GetAnchor());
    const std::vector<int> parts = ShownNumbers();
    // The order is that of the part table, not of the kind numbers: base, fixed amount, host,
    // actions. The members, leader, items and army parts are zero and therefore hidden.
    EXPECT_EQ((std::vector<int>{2, 10, -4, -1}), parts);
    // Compares the listed parts with the module's own total, which guards both the floor of the
    // base and the signs of the commitments.
    EXPECT_EQ(budget->GetFree(), std::accumulate(parts.begin(), parts.end(), 0));

    // Raising this commitment from 4 to 20 takes the free amount from 7 to -9, so the label must
    // change its colour as well as its number.
    budget->hostCommitted = 20;
    Driver().Frame();
    EXPECT_EQ("-9", Utf8(free->label->get_text()));
    EXPECT_EQ(Game::BudgetBreakdownTooltip::kNegativeColour, free->label->get_color());
}

TEST_F(BudgetScreenTest, ANegativeNetTakesTheNegativeFormAndZeroTheOther)
{
    // Zero is the boundary: a net of 0 takes the form with the plus sign, and only a value below
    // it takes the other.
    EXPECT_EQ("5 (-3)", Utf8(Game::ResourceBreakdownTooltip::FormatValueAndNet(5, -3)));
    EXPECT_EQ("5 (+0)", Utf8(Game::ResourceBreakdownTooltip::FormatValueAndNet(5, 0)));
    EXPECT_EQ("5 (+2)", Utf8(Game::ResourceBreakdownTooltip::FormatValueAndNet(5, 2)));
}

TEST_F(BudgetScreenTest, TheLevelIsClampedAgainstTheThresholdAndTheValueAppliesOnlyBelowIt)
{
    struct Case
    {
        float level;
        const char* shown;
        const char* shortfall;
    };
    // A level of 1.2 is cut to 100.0%. At exactly 0.8 the threshold counts as met, so the value is
    // 0.0%; at 0.5 it is missed and 0.25 shows as 25.0%.
    for (const Case& c : {Case{1.2f, "100.0% of 80.0%", "0.0%"}, Case{0.8f, "80.0% of 80.0%", "0.0%"},
                          Case{0.5f, "50.0% of 80.0%", "25.0%"}})
    {
        EXPECT_EQ(c.shown, Utf8(ThresholdPanel::FormatLevel(c.level, 0.8f))) << c.level;
        EXPECT_EQ(c.shortfall, Utf8(ThresholdPanel::FormatShortfall(0.8f, 0.25f, c.level))) << c.level;
    }
}

// The screen's last row opens the budget's information card: its title, its lines and the extra.
TEST_F(BudgetScreenTest, TheAboutButtonOpensTheBudgetsInformationCard)
{
    Open();
    // False leaves inactive objects out, so the button found is one that can be tapped.
    auto* opener = Content()->GetComponentInChildren<Game::InfoCardButton>(false);
    ASSERT_NE(nullptr, opener);
    GameObject* about = opener->get_gameObject();
    Game::InfoCardWindow* window = Game::InfoCardWindow::Find();
    ASSERT_NE(nullptr, window);
    // Checked before the tap, so that the card seen afterwards was opened by it.
    ASSERT_FALSE(window->IsShown());
    Driver().Tap(about);
    Driver().Frames(2);
    ASSERT_TRUE(window->IsShown()) << "the tap opened the card";
    // The expected wording comes from the same lookup, so the test depends on the keys and not on
    // the texts.
    EXPECT_EQ(Utf8(Game::TextTable::LookUp("card.budget.title")), Utf8(window->titleLabel->get_text()));
    // The position matters as well as the count: the free budget is expected as the second of
    // three lines.
    ASSERT_EQ(3, window->lineItems->Count());
    EXPECT_EQ(Utf8(Game::TextTable::LookUp("budget.free")), Utf8((*window->lineItems)[1]->captionText->get_text()));
    EXPECT_EQ(1, window->extraItems->Count());

    // The card lies over the screen: a tap on its title and then on its close button reach the card.
    Driver().Tap(window->titleLabel->get_gameObject());
    EXPECT_TRUE(window->IsShown()) << "a tap on the card falls on the card, not on the screen below";
    EXPECT_TRUE(Content()->get_activeInHierarchy()) << "the screen stays open under the card";
    // Found by its path in the hierarchy, so renaming an object on that path breaks this step.
    Driver().Tap(window->get_transform()->Find(scriptrt::StringNew("Root/Panel/Close"))->get_gameObject());
    Driver().Frames(30);
    EXPECT_FALSE(window->IsShown()) << "the card's close button took the tap";
    EXPECT_TRUE(Content()->get_activeInHierarchy());
}

// The Budget screen's row of effect icons: the rate's and the free budget's value lines that are not zero and
// their running action lines, one pooled icon each, its hover text the line's title and value.
class ModuleEffectsPanelTest : public BudgetScreenTest
{
protected:
    Game::ModuleEffectsPanel* Effects() const
    {
        return Content()->GetComponentInChildren<Game::ModuleEffectsPanel>(true);
    }
    // The first of the module's value lines; the tests below use it as the one line whose value
    // they control.
    Game::ModuleStat* RateLine() const { return m_Rate->GetStatLines()[0]; }
    // The base fixture runs first because it finds the rate module. The value of 0.5 gives the
    // panel one line to show, since zero lines are hidden.
    void SetUp() override
    {
        BudgetScreenTest::SetUp();
        RateLine()->displayName = scriptrt::StringNew("Rate");
        Game::NationModule::SetLineValue(RateLine(), 0.5f);
    }
    // An action line on the rate module, aimed at `target`.
    Game::ActionEffectLine* AddAction(const char* id, float value, Game::Nation* target)
    {
        // The key is what the panel's hidden and shown lists are matched against. A null target
        // means the line is aimed at no particular nation.
        Game::NationActionDefinition* action = Game::NationActionDefinition::New();
        action->key = scriptrt::StringNew(id);
        action->value = value;
        Game::ActionEffectLine* line = Game::ActionEffectLine::New(m_Rate, action, target);
        line->title = scriptrt::StringNew(id);
        // The module may start without a list, so the first action creates it; later ones are
        // appended and keep their order in the rows.
        if (m_Rate->actionEffects == nullptr)
            m_Rate->actionEffects = scriptrt::List<Game::ActionEffectLine*>::New();
        m_Rate->actionEffects->Add(line);
        return line;
    }
    // The hover texts of the active rows, in order.
    std::vector<std::string> ShownRows() const
    {
        // Rows are pooled and stay in the list when hidden, so the active flag decides which ones
        // count as shown.
        std::vector<std::string> texts;
        Game::ModuleEffectsPanel* panel = Effects();
        for (int32_t i = 0; i < panel->rows->Count(); ++i)
            if (Game::ModuleEffectRow* row = (*panel->rows)[i]; row->get_gameObject()->get_activeSelf())
                texts.push_back(Utf8(row->GetTooltipText()));
        return texts;
    }
};

TEST_F(ModuleEffectsPanelTest, OpeningTheScreenShowsTheLinesThatAreNotZeroAndATapShowsOnesText)
{
    Open();
    Game::ModuleEffectsPanel* panel = Effects();
    ASSERT_NE(nullptr, panel);
    const std::vector<std::string> rows = ShownRows();
    ASSERT_EQ(1u, rows.size()) << "the budget has computed nothing yet";
    EXPECT_EQ("Rate: " + Utf8(RateLine()->valueText), rows[0]);
    EXPECT_EQ(1, panel->GetVisibleCount());
    // Used rows can outnumber visible ones, because a zero line takes a row and then hides it.
    EXPECT_GE(panel->GetRowsUsed(), panel->GetVisibleCount());

    // The rate is the first module kind given to the panel when the screen is built, so its line
    // takes the first row.
    Game::ModuleEffectRow* row = (*panel->rows)[0];
    Driver().Tap(row->get_gameObject());
    EXPECT_EQ(row->get_gameObject(), Game::TooltipPanel::GetInstance()->GetAnchor());
}

// A screen reads the game and never moves it: the budget's parts stand as the day last computed them
// (here older than its inputs) and the rate stands outside its bounds while the screen opens, is shown again and
// follows a selection change, and the days played with it open hash as the state they started from leads them to.
TEST_F(ModuleEffectsPanelTest, ShowingTheScreenLeavesTheGameStateAsItWas)
{
    Game::BudgetModule* budget = Game::BudgetModule::Of(m_Player->GetStateSet()->GetBudget());
    budget->SetValue(100);
    budget->rate = 0.3f; // a recomputation would make the income 30
    budget->baseIncome = 2.0f;
    m_Rate->level = 0.95f; // above the rate's bounds, as a load or a rule may leave it until the next write
    // Hashed after the odd values are in place and before the screen opens, so a later difference
    // can come only from showing the screen.
    const uint64_t before = Game::DayDriver::ComputeStateHash(*m_Session);

    Open();
    ASSERT_NE(nullptr, Effects());
    EXPECT_EQ(before, Game::DayDriver::ComputeStateHash(*m_Session)) << "opened";
    // Switching the content off and on makes the panels go through being shown a second time,
    // where a write to the model could also slip in.
    Content()->SetActive(false);
    Content()->SetActive(true);
    Effects()->OnSelectionChanged();
    Driver().Frames(2);
    EXPECT_EQ(before, Game::DayDriver::ComputeStateHash(*m_Session)) << "shown again";
    // The stored 2 must survive; had a refresh recomputed the budget, it would have become 30.
    EXPECT_EQ(2.0f, budget->baseIncome);
    EXPECT_EQ(0.95f, m_Rate->GetLevel()) << "the slider shows the rate without writing it back clamped";

    // Day by day: each day's state with the screen open equals that day's state read again after the
    // screen refreshes on it.
    Game::DayDriver days(*Clock());
    for (int32_t day = 0; day < 3; ++day)
    {
        // The clock is paused, so days are played by hand. The day itself may change the state,
        // which is why the hash to compare with is taken after it.
        days.AdvanceDay();
        const uint64_t played = Game::DayDriver::ComputeStateHash(*m_Session);
        Effects()->Refresh();
        Driver().Frame();
        EXPECT_EQ(played, Game::DayDriver::ComputeStateHash(*m_Session)) << "day " << day;
    }
}

TEST_F(ModuleEffectsPanelTest, AZeroLineTakesARowAndHidesItAndAMissingKindTakesNone)
{
    Open();
    Game::ModuleEffectsPanel* panel = Effects();
    panel->moduleKinds->Clear();
    // Placed before the rate so that a row wrongly spent on it would show up as a count of 2.
    panel->moduleKinds->Add(9999); // no nation has it
    panel->moduleKinds->Add(Game::PolicyRateModule::kKind);
    panel->Refresh();
    ASSERT_EQ(1, panel->GetRowsUsed()) << "the missing kind consumed no row";
    EXPECT_EQ(1, panel->GetVisibleCount());

    // At zero the line still uses its row but is no longer visible: one row used, none shown.
    Game::NationModule::SetLineValue(RateLine(), 0.0f);
    panel->Refresh();
    EXPECT_EQ(1, panel->GetRowsUsed());
    EXPECT_EQ(0, panel->GetVisibleCount());
    EXPECT_TRUE(ShownRows().empty());
}

TEST_F(ModuleEffectsPanelTest, ShownKeysOverrideTheHiddenLists)
{
    // Gives the value line a key that the filter lists can name; the action line is matched by its
    // own key, "boost".
    RateLine()->filterKey = scriptrt::StringNew("level");
    AddAction("boost", 0.5f, nullptr);
    Open();
    Game::ModuleEffectsPanel* panel = Effects();
    struct Case
    {
        std::vector<const char*> hiddenLines, hiddenActions, shown;
        size_t rows;
    };
    // With nothing listed both lines show. Hiding "level" leaves one and hiding both leaves none,
    // but naming "level" as shown brings it back although it is hidden. A shown list that is not
    // empty also excludes the rest, so "other" gives 0.
    for (const Case& c :
         {Case{{}, {}, {}, 2}, Case{{"level"}, {}, {}, 1}, Case{{"level"}, {"boost"}, {}, 0},
          Case{{"level"}, {"boost"}, {"level"}, 1}, Case{{}, {}, {"boost", "level"}, 2}, Case{{}, {}, {"other"}, 0}})
    {
        SCOPED_TRACE(c.rows);
        for (auto [list, keys] :
             {std::pair{panel->hiddenLineKeys, &c.hiddenLines}, std::pair{panel->hiddenActionIds, &c.hiddenActions},
              std::pair{panel->shownKeys, &c.shown}})
        {
            // The cases share one panel, so the keys of the previous case are cleared first.
            list->Clear();
            for (const char* key : *keys)
                list->Add(scriptrt::StringNew(key));
        }
        panel->Refresh();
        EXPECT_EQ(c.rows, ShownRows().size());
    }
}

TEST_F(ModuleEffectsPanelTest, AnActionLineAimedAtAnotherNationThanTheFocusedOneIsHidden)
{
    Game::Nation* other = Nation("Other");
    // Three lines for three outcomes: one aimed elsewhere, one open to all with a negative value,
    // and one at zero. The middle one must show, so the test for hiding is zero and not sign.
    AddAction("aimed", 0.25f, other);
    AddAction("open", -0.1f, nullptr);
    AddAction("spent", 0.0f, nullptr);
    Open();
    Game::ModuleEffectsPanel* panel = Effects();
    panel->mode = Game::ModuleEffectsPanel::kActionLinesOnly;
    panel->Refresh();
    // The two hidden lines still count as used rows, so used and visible rows differ by two here.
    EXPECT_EQ(3, panel->GetRowsUsed());
    const std::vector<std::string> rows = ShownRows();
    ASSERT_EQ(1u, rows.size()) << "nothing is focused on the map, so the aimed line is another nation's";
    // Searching backwards from position 0 can match only at the start, so a result of 0 means the
    // text begins with "open: ".
    EXPECT_EQ(0u, rows[0].rfind("open: ", 0)) << rows[0];

    // The same panel in the other mode: action lines drop out, and the rate's value line is the
    // one that is not zero.
    panel->mode = Game::ModuleEffectsPanel::kValueLinesOnly;
    panel->Refresh();
    ASSERT_EQ(1u, ShownRows().size()) << "the rate's own line, the budget's all zero";
    EXPECT_EQ(0u, ShownRows()[0].rfind("Rate: ", 0)) << ShownRows()[0];
}

TEST_F(ModuleEffectsPanelTest, OnlyAChangedRowCountSuspendsTheRowLayoutsUntilTheNextSelection)
{
    Open();
    Game::ModuleEffectsPanel* panel = Effects();
    Game::ModuleEffectRow* row = (*panel->rows)[0];
    // The row stands in as its own layout behaviour, so its enabled flag tells whether the panel
    // has switched layouts off.
    row->layoutBehaviour = row;
    // Captured rather than assumed, because opening the screen may already have changed the state.
    const int32_t before = panel->GetLayoutState();
    panel->Refresh();
    EXPECT_EQ(before, panel->GetLayoutState()) << "the same rows as before";
    panel->OnSelectionChanged();
    EXPECT_EQ(0, panel->GetLayoutState());
    EXPECT_TRUE(row->get_enabled());

    // A second line raises the row count, which suspends the layouts and disables the row; the
    // next selection change resets the state to 0 and enables it again.
    AddAction("new", 1.0f, nullptr);
    panel->Refresh();
    EXPECT_EQ(Game::ModuleEffectsPanel::kLayoutSuspended, panel->GetLayoutState());
    EXPECT_FALSE(row->get_enabled());
    panel->OnSelectionChanged();
    EXPECT_EQ(0, panel->GetLayoutState());
    EXPECT_TRUE(row->get_enabled());
}

TEST_F(ModuleEffectsPanelTest, TheBlocShareLineShowsItsAmountRoundedAwayFromZeroAndTheDaysLeft)
{
    // Actions store the day they end, so the days left in each case are added to today's number.
    const int32_t today = Clock()->GetCurrentDay();
    struct Case
    {
        const char* id;
        float amount;
        int32_t daysLeft;
        const char* title;
        const char* column;
    };
    // Halves round away from zero, 2.5 to +3 and -2.5 to -3, and 0.4 becomes 0 without a sign. The
    // bloc line puts its amount in the title, while another action keeps the bare title and puts
    // +1 in the column. Days are added only while some remain: 0 and -1 add none.
    for (const Case& c : {Case{Game::ActionEffectLine::kBlocActionId, 2.5f, 0, "Share +3", ""},
                          Case{Game::ActionEffectLine::kBlocActionId, -2.5f, 0, "Share -3", ""},
                          Case{Game::ActionEffectLine::kBlocActionId, 0.4f, 2, "Share 0", "2 days"},
                          Case{"boost", 0.0f, 3, "Share", "+1 3 days"}, Case{"boost", 0.0f, -1, "Share", "+1"}})
    {
        SCOPED_TRACE(c.amount);
        Game::ActionEffectLine* line = AddAction(c.id, 1.0f, nullptr);
        line->title = scriptrt::StringNew("Share");
        line->daysText = scriptrt::StringNew("days");
        line->valueKind = 0;
        // With no decimals the line's value of 1.0 is written as +1 in all the cases, independent
        // of the amount.
        line->decimals = 0;
        line->action->amount = c.amount;
        line->action->endDay = today + c.daysLeft;
        // A fresh entry for each case, since the fill is expected to leave exactly one row in it.
        Game::DetailTooltipEntry entry;
        ASSERT_TRUE(line->FillTooltipLine(entry, m_Player, nullptr));
        ASSERT_EQ(1u, entry.rows.size());
        EXPECT_EQ(c.title, entry.rows[0].first);
        EXPECT_EQ(c.column, entry.rows[0].second);
        EXPECT_EQ("+1", entry.valueText);
    }
}

TEST_F(ModuleEffectsPanelTest, AValueLinesSummaryIsItsNameAndPlainNumber)
{
    // Replaces the 0.5 from the set-up. The summary writes the number as it is, with neither the
    // plus sign nor the percent form used elsewhere.
    Game::NationModule::SetLineValue(RateLine(), 0.25f);
    EXPECT_EQ("Rate: 0.25", Utf8(RateLine()->GetSummary()));
}
} // namespace budgetscreentests
