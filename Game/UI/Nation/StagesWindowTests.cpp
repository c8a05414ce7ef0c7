// The Stages screen over the played sample, reached as a player does (the nation tab, then its Stages
// item): the summary of the player's stage, one action card per stage of the ladder that agrees with the
// item tree's overview cards, the ladder's modes (two steps away unavailable however rich the player,
// the previous stage available, a running level order blocking the others), a start through the card's
// button that starts the level order once, no free job slot, the rate lines' rounding and tooltips, the
// description row, a stage beyond the level orders, and what the stage points do to the items' and the
// units' days (the two signed percentages and the units' shortened build days).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Game/Diplomacy/Wars/WarManager.h"
#include "Game/Model/Definitions/DefinitionDatabase.h"
#include "Game/Model/Definitions/UnitType.h"
#include "Game/Model/Nations/NationStateSet.h"
#include "Game/Model/Session/GameSessionTestSupport.h"
#include "Game/Modules/IntValueModule.h"
#include "Game/Modules/NationModuleHost.h"
#include "Game/Rules/Items/ItemOrder.h"
#include "Game/Rules/Items/ItemRegistry.h"
#include "Game/Rules/Items/ItemRegistryEntry.h"
#include "Game/Rules/Ranking/WorldCycleManager.h"
#include "Game/UI/Foundation/TooltipText.h"
#include "Game/UI/Items/ItemTreeTestSupport.h"
#include "Game/UI/Nation/StageActionCard.h"
#include "Game/UI/Nation/StageCardList.h"
#include "Game/UI/Nation/StageEffectLabels.h"
#include "Game/UI/Nation/StageListPanel.h"
#include "Game/UI/Nation/StageSummaryPanel.h"
#include "Game/UI/Nation/StagesWindow.h"
#include "Game/UI/Popups/PopupWindow.h"
#include "ScriptingAPI/Animation/AnimationCurve.h"
#include "UILibrary/Controls/Button.h"
#include "UILibrary/Controls/Slider.h"
#include "UILibrary/Graphics/Text.h"

namespace stageswindowtests
{
using Game::StageCard;
using screentestsupport::Utf8;

// The paths name objects by their place in the running scene; "(Clone)" is the suffix the engine
// gives to an instantiated copy, so renaming a prefab or moving an item breaks the taps.
constexpr const char* kNationTab = "HudCanvas/CategoryMenu/Tabs/category.nation";
constexpr const char* kStagesItem = "HudCanvas/CategoryWindow(Clone)/Root/Panel/Items/Item6";
constexpr const char* kPopupFirst = "MainCanvas(Clone)/PopupWindow/Root/Panel/Options/First";

class StagesWindowTest : public itemtreetestsupport::ItemTreeSampleTest
{
protected:
    // The expected modes of nearly every test count from level 0, so the sample's level is checked
    // before the screen is opened. A fatal failure here skips the test's body, while TearDown
    // still runs.
    void SetUp() override
    {
        ItemTreeSampleTest::SetUp();
        StartSample();
        ASSERT_EQ(0, Player()->GetStateSet()->GetLevel()) << "the sample's player starts on the first level";
        OpenStages();
    }
    void TearDown() override
    {
        // Cancels the level orders a test left running, for example after a failed assertion ended
        // it early. Those already gone are not found and are passed over. This comes before the
        // base TearDown, while the player's jobs can still be reached.
        for (Game::ItemRegistryEntry* entry : {LevelOrder(0), LevelOrder(1), LevelOrder(2)})
            if (Items() != nullptr && Items()->FindOrderById(entry->GetIdentifier()) != nullptr)
                Items()->CancelOrder(entry, nullptr);
        ItemTreeSampleTest::TearDown();
    }

    // The nation tab, then the Stages item, through the driver's taps.
    void OpenStages()
    {
        m_Driver->Tap(kNationTab);
        // The item can exist before it is active, so the wait asks for both. A failed assertion in
        // this helper leaves only the helper: a test that calls it in mid-body runs on.
        ASSERT_TRUE(m_Driver->RunUntil(
            [&]
            {
                VantoEngine::GameObject* item = Game::Testing::ScreenDriver::Find(kStagesItem);
                return item != nullptr && item->get_activeInHierarchy();
            },
            100, "the nation tab's items"));
        m_Driver->Frames(20);
        m_Driver->Tap(kStagesItem);
        // Window() is null as long as no Stages screen is found, hence the null check before
        // IsShown.
        ASSERT_TRUE(
            m_Driver->RunUntil([&] { return Window() != nullptr && Window()->IsShown(); }, 100, "the Stages screen"));
        m_Driver->Frames(2);
    }
    Game::StagesWindow* Window() const
    {
        return VantoEngine::TryCast<Game::StagesWindow>(m_Hud.panels->GetStagesWindow());
    }
    Game::StageActionCard* Card(int32_t index) const
    {
        // The index is the card's place in the ladder. The first test checks that it equals the id
        // of the card's stage, and the others use it as the level.
        return VantoEngine::CheckedCast<Game::StageActionCard>(Window()->ladder->GetCard(index));
    }
    Game::ItemRegistryEntry* LevelOrder(int32_t level) const
    {
        // The level orders have consecutive kinds, so level 2 is found under kFirstLevelKind + 2.
        return Game::ItemRegistry::GetCurrent()->FindByKind(Game::ItemRegistryEntry::kFirstLevelKind + level);
    }
    int32_t OrdersOf(const Game::ItemRegistryEntry* entry) const
    {
        // Counts the orders instead of looking for one, so that a transition started twice shows
        // as 2 and fails the "started once" checks.
        int32_t count = 0;
        for (const Game::ItemOrder* order : Items()->orders)
            count += order != nullptr && order->entry == entry ? 1 : 0;
        return count;
    }
    // Needed after a test sets money or level directly, before it reads modes or buttons. Changes
    // to the jobs are left without it on purpose, since the cards must hear those themselves.
    void RefreshCards() const { Window()->ladder->Refresh(); }
    static std::string Shown(const Game::StageCardRow* row)
    {
        // A hidden row gives a fixed word in place of its text, so one comparison covers both
        // visibility and content, and text left in a hidden label does not count.
        return row->object->get_activeSelf() ? Utf8(row->label->get_text()) : "(hidden)";
    }
    // Rich enough for any level order.
    void MakeRich() const
    {
        // The primary module's value and the state set's treasury are separate amounts; both are
        // raised so that neither can hold back a level order.
        Game::IntValueModule::Of(Player()->GetPrimaryModule())->SetValue(100000);
        Game::IntValueModule::Of(Player()->GetStateSet()->GetTreasury())->SetValue(1000000);
    }
    Game::PopupWindow* Popup() const { return m_Hud.panels->GetPopupWindow(); }
};

TEST_F(StagesWindowTest, TheStagesItemOpensTheScreenWithThePlayersLadderInAgreementWithTheTreesCards)
{
    ASSERT_EQ(3, Window()->ladder->cards->Count()) << "one card per stage of the sample's ladder";
    EXPECT_EQ("Developing", Utf8(Window()->summary->label->get_text()));
    // The slider shows the stage's place counted from one: level 0 of three gives (0 + 1) / 3.
    EXPECT_FLOAT_EQ(1.0f / 3.0f, Window()->summary->progressSlider->get_value()) << "the first of three stages";
    // Only the part from the slash on is compared, because the points the player has collected are
    // not fixed by this test.
    const std::string points = Utf8(Window()->summary->pointsLabel->get_text());
    EXPECT_EQ("/0", points.substr(points.find('/'))) << points << ": the first level asks no capability";

    int32_t modes[3] = {};
    for (int32_t i = 0; i < 3; ++i)
    {
        ASSERT_NE(nullptr, Card(i)->GetStage());
        EXPECT_EQ(i, Card(i)->GetStage()->id);
        EXPECT_EQ(LevelOrder(i), Card(i)->transition);
        // The modes are kept while the Stages screen is open, as the tree's cards are compared
        // with them after it has been hidden.
        modes[i] = Card(i)->GetMode();
    }
    // With the player on level 0 the distances are 0, 1 and 2, which give current, available and
    // unavailable.
    EXPECT_EQ(StageCard::kCurrent, modes[0]);
    EXPECT_EQ(StageCard::kAvailable, modes[1]);
    EXPECT_EQ(StageCard::kUnavailable, modes[2]);
    Window()->Hide();
    m_Driver->Frames(2);
    ShowTree();
    Game::StageCardList* overview = Tree()->GetOverviewTab()->overviewPage;
    for (int32_t i = 0; i < 3; ++i)
    {
        // The tree's card is read through the plain StageCard type, whose stage, mode and rows the
        // action cards have as well.
        StageCard* treeCard = (*overview->cards)[i];
        EXPECT_EQ(treeCard->GetStage(), Card(i)->GetStage()) << i;
        EXPECT_EQ(treeCard->GetMode(), modes[i]) << "the tree's card of level " << i;
        EXPECT_EQ(Shown(treeCard->rateARow), Shown(Card(i)->rateARow)) << i;
        EXPECT_EQ(Shown(treeCard->poolRow), Shown(Card(i)->poolRow)) << i;
    }
}

TEST_F(StagesWindowTest, TwoStepsAwayIsUnavailableEvenWhenAffordableAndTheStageBelowIsAvailable)
{
    // With money out of the way, only the distance of two levels can keep the last card
    // unavailable.
    MakeRich();
    RefreshCards();
    EXPECT_EQ(StageCard::kUnavailable, Card(2)->GetMode()) << "two steps away";
    EXPECT_FALSE(Card(2)->button->get_interactable());

    // From level 1 both neighbours are one step away, |0 - 1| = |2 - 1| = 1, so going down is
    // offered just as going up is.
    Player()->GetStateSet()->SetLevelForced(1);
    RefreshCards();
    EXPECT_EQ(StageCard::kCurrent, Card(1)->GetMode());
    EXPECT_EQ(StageCard::kAvailable, Card(0)->GetMode()) << "the previous stage is adjacent";
    EXPECT_EQ(StageCard::kAvailable, Card(2)->GetMode());
    EXPECT_EQ("Start", Utf8(Card(0)->buttonLabel->get_text()));

    // A running level order blocks every other adjacent stage, and the running one offers its cancel.
    ASSERT_NE(nullptr, Items()->StartOrder(LevelOrder(2), nullptr, nullptr, false, -1));
    // No RefreshCards stands between the start and these checks: the running card and the blocked
    // one both have to change by themselves.
    EXPECT_EQ(StageCard::kInProgress, Card(2)->GetMode()) << "told by the jobs change";
    EXPECT_EQ(StageCard::kUnavailable, Card(0)->GetMode());
    EXPECT_EQ("Cancel", Utf8(Card(2)->buttonLabel->get_text()));
    EXPECT_TRUE(Card(2)->button->get_interactable());
    // Cancelling lifts the block, and card 0 must become available again, once more without a
    // refresh.
    Items()->CancelOrder(LevelOrder(2), nullptr);
    EXPECT_EQ(StageCard::kAvailable, Card(0)->GetMode());
    // The fixture's own TearDown cancels orders but does not touch the level, so a test that
    // forces it puts it back.
    Player()->GetStateSet()->SetLevelForced(0);
}

TEST_F(StagesWindowTest, TappingStartAsksThenStartsTheLevelOrderOnceAndTheCancelAsksAndCancelsIt)
{
    MakeRich();
    RefreshCards();
    // A tap on a disabled button would do nothing and the wait below would fail for the wrong
    // reason, so the button's state is asserted first.
    ASSERT_TRUE(Card(1)->button->get_interactable());
    m_Driver->Tap(Card(1)->button->get_gameObject());
    ASSERT_TRUE(m_Driver->RunUntil([&] { return Popup()->IsChoiceShown(); }, 10, "the question"));
    EXPECT_EQ(0, OrdersOf(LevelOrder(1))) << "nothing before the answer";
    m_Driver->Tap(kPopupFirst);
    ASSERT_TRUE(m_Driver->RunUntil([&] { return OrdersOf(LevelOrder(1)) > 0; }, 10, "the level order"));
    // A few frames more after the first order is seen, so that a late second start would still be
    // counted.
    m_Driver->Frames(5);
    EXPECT_EQ(1, OrdersOf(LevelOrder(1))) << "started once";
    EXPECT_EQ(StageCard::kInProgress, Card(1)->GetMode());

    // The same button now stands for the cancel, since the card is in progress. The popup's first
    // option is the confirming answer to both questions.
    m_Driver->Tap(Card(1)->button->get_gameObject());
    ASSERT_TRUE(m_Driver->RunUntil([&] { return Popup()->IsChoiceShown(); }, 10, "the cancel question"));
    m_Driver->Tap(kPopupFirst);
    // Waits for the count to fall back to 0; the card must then offer the start again without a
    // refresh.
    ASSERT_TRUE(m_Driver->RunUntil([&] { return OrdersOf(LevelOrder(1)) == 0; }, 10, "the cancel"));
    EXPECT_EQ(StageCard::kAvailable, Card(1)->GetMode());
}

TEST_F(StagesWindowTest, ADoubleTapOnAnAvailableStageAndOnItsAnswerStartsItsTransitionOnce)
{
    MakeRich();
    RefreshCards();
    ASSERT_TRUE(Card(1)->button->get_interactable());
    m_Driver->Tap(Card(1)->button->get_gameObject());
    // The second tap comes before anything is checked. It must neither queue another question nor
    // answer the first one.
    m_Driver->Tap(Card(1)->button->get_gameObject());
    ASSERT_TRUE(m_Driver->RunUntil([&] { return Popup()->IsChoiceShown(); }, 10, "the question"));
    m_Driver->Tap(kPopupFirst);
    // The second tap on the answer may arrive when the popup has already been answered; it must
    // not start the order again.
    m_Driver->Tap(kPopupFirst);
    ASSERT_TRUE(m_Driver->RunUntil([&] { return OrdersOf(LevelOrder(1)) > 0; }, 10, "the level order"));
    // The longer wait leaves time for a delayed second order or a second question to appear.
    m_Driver->Frames(20);
    EXPECT_EQ(1, OrdersOf(LevelOrder(1))) << "started once";
    // The count of 1 rules out a second start, and this mode rules out that the extra taps led to
    // a cancel.
    EXPECT_EQ(StageCard::kInProgress, Card(1)->GetMode());
    EXPECT_FALSE(Popup()->IsChoiceShown()) << "no second question behind the first";
}

TEST_F(StagesWindowTest, WithoutAFreeJobSlotNothingStartsAndTheAdvanceShowsTheSlotLimit)
{
    MakeRich();
    // Kept so that the slot count can be put back at the end of the test.
    const int32_t base = Items()->baseSlots;
    // Free slots are the base and both extras less the used ones. Solved for a result of -1: with
    // 2 used and extras of 1 and 0, the base becomes 2 - 1 - 0 - 1 = 0, and 0 + 1 + 0 - 2 = -1.
    // The assertion below confirms the sum.
    Items()->baseSlots = Items()->GetUsedSlots() - Items()->extraSlotsA - Items()->extraSlotsB - 1;
    ASSERT_EQ(-1, Items()->GetFreeSlots());
    RefreshCards();
    ASSERT_EQ(StageCard::kAvailable, Card(1)->GetMode()) << "the slot limit is the start's answer, not the mode's";
    EXPECT_FALSE(Card(1)->button->get_interactable()) << "no slot: the button is off";
    // The tap goes to the disabled button, so neither a question nor a message may come up.
    m_Driver->Tap(Card(1)->button->get_gameObject());
    m_Driver->Frames(5);
    EXPECT_FALSE(Popup()->IsShown());
    EXPECT_EQ(0, OrdersOf(LevelOrder(1)));

    // Called directly, past the disabled button, to reach the slot check of the advance itself.
    Card(1)->TryAdvance();
    ASSERT_TRUE(m_Driver->RunUntil([&] { return Popup()->IsShown(); }, 10, "the slot-limit message"));
    // A message is shown but no choice: there is nothing to confirm when no slot is free.
    EXPECT_FALSE(Popup()->IsChoiceShown());
    const std::string text = Utf8(Popup()->GetShownMessage()->GetText());
    // The text must begin with "0 of ". A count of -1 would not match at all, and one such as 10
    // would match at position 1.
    EXPECT_EQ(0u, text.find("0 of ")) << text << ": the free count never below 0";
    EXPECT_EQ(0, OrdersOf(LevelOrder(1)));
    // The message's only purpose is to be read, so its first option is tapped to close it before
    // the slots are restored.
    m_Driver->Tap(kPopupFirst);
    Items()->baseSlots = base;
}

TEST_F(StagesWindowTest, TheLevelOrderEndingOnItsLevelMovesTheCurrentCardAndTheScreenShownAgainTheSummary)
{
    ASSERT_NE(nullptr, Items()->StartOrder(LevelOrder(1), nullptr, nullptr, false, -1));
    ASSERT_EQ(StageCard::kInProgress, Card(1)->GetMode());
    // The order reached its level and leaves the jobs: every card hears the change.
    Player()->GetStateSet()->SetLevelForced(1);
    // The level is set before the order leaves the jobs, so that the change the cards hear finds
    // level 1 already in place and they arrange themselves around it.
    Items()->CancelOrder(LevelOrder(1), nullptr);
    EXPECT_EQ(StageCard::kCurrent, Card(1)->GetMode());
    EXPECT_EQ(StageCard::kAvailable, Card(0)->GetMode());
    EXPECT_EQ(StageCard::kAvailable, Card(2)->GetMode());

    // The summary is read only after the screen has been closed and opened again; the test asks
    // nothing of it while the screen stays open.
    Window()->Hide();
    m_Driver->Frames(2);
    OpenStages();
    EXPECT_EQ("Emerging", Utf8(Window()->summary->label->get_text()));
    // Level 1 is the second of three stages: (1 + 1) / 3.
    EXPECT_FLOAT_EQ(2.0f / 3.0f, Window()->summary->progressSlider->get_value());
    Player()->GetStateSet()->SetLevelForced(0);
}

TEST_F(StagesWindowTest, TheCurrentStagesRateLinesCarryTheirTooltipsAndEveryCardItsDescription)
{
    // Income 0.1 is 10 hundredths; growth 0.002 rounds down to 0 and hides its line.
    EXPECT_EQ("+10", Shown(Card(0)->rateARow));
    EXPECT_EQ("(hidden)", Shown(Card(0)->rateBRow));
    ASSERT_NE(nullptr, Card(0)->rateARow->tooltip);
    // The tooltip repeats the line's value behind its name, so the two texts are checked together.
    EXPECT_EQ("Income: +10", Utf8(Card(0)->rateARow->tooltip->text));
    ASSERT_NE(nullptr, Card(0)->rateBRow->tooltip);
    EXPECT_EQ("", Utf8(Card(0)->rateBRow->tooltip->text)) << "a hidden line has no tooltip";
    // The next stage's income with the penalty while its budget is short: 0.15 + 0.05.
    ASSERT_NE(nullptr, Card(1)->rateARow->tooltip);
    EXPECT_EQ("Income: +20", Utf8(Card(1)->rateARow->tooltip->text));
    ASSERT_NE(nullptr, Card(2)->rateARow->tooltip);
    EXPECT_EQ("", Utf8(Card(2)->rateARow->tooltip->text)) << "an unavailable stage's rates carry no key";

    // In the order of the stages, as the loop compares entry i with card i. The text is expected
    // on every card, whatever its mode.
    const char* descriptions[] = {"A young economy that grows from its provinces.",
                                  "A growing economy with a budget of its own.",
                                  "A mature economy that leads its region."};
    for (int32_t i = 0; i < 3; ++i)
    {
        EXPECT_TRUE(Card(i)->descriptionObject->get_activeSelf()) << i;
        EXPECT_EQ(descriptions[i], Utf8(Card(i)->descriptionLabel->get_text())) << i;
    }
}

// A stage of the test's own on a card made from the screen's template.
class StagesCustomStageTest : public StagesWindowTest
{
protected:
    // Builds the card from the ladder's own template and under its parent, so it has the same rows
    // and labels as the real ones. The caller destroys it.
    Game::StageActionCard* MadeCard()
    {
        auto* made = VantoEngine::Object::Instantiate<VantoEngine::GameObject>(
            Window()->ladder->cardPrefab, Window()->ladder->cardParent->get_transform());
        // A clone takes over the active state of its template, so it is switched on whatever that
        // state is.
        made->SetActive(true);
        auto* card = made->GetComponent<Game::StageActionCard>();
        card->managed = true;
        return card;
    }
};

TEST_F(StagesCustomStageTest, RatesRoundDownANegativeOneWithoutItsSignAndAStageBeyondTheOrdersHasNoTransition)
{
    // Id 3 is one past the last level order, and three steps from the player's level 0.
    Game::KeyedEntry* stage = Game::KeyedEntry::New("level.beyond", 3);
    stage->incomeRate = -0.055f; // -5.5 hundredths: rounded down to -6, shown
    stage->growth = 0.009f;      // 0.9 hundredths: rounded down to 0, hidden
    stage->requirement = 0;
    Game::StageActionCard* card = MadeCard();
    card->SetStage(stage);
    EXPECT_EQ(nullptr, card->transition) << "level orders reach the levels 0 to 2 only";
    EXPECT_EQ(StageCard::kUnavailable, card->GetMode()) << "three steps away";
    EXPECT_EQ("", Utf8(card->moneyRow->label->get_text())) << "no order: its costs are never written";
    // The expected text keeps the half, -5.5 and not -6, while the 0.9 hundredths of growth round
    // to 0 and the line is hidden instead of showing 0.9.
    EXPECT_EQ("-5.5", Shown(card->rateARow)) << "a negative rate without the sign text";
    EXPECT_EQ("(hidden)", Shown(card->rateBRow));
    EXPECT_FALSE(card->descriptionObject->get_activeSelf()) << "a stage without a description text";
    EXPECT_FALSE(card->button->get_interactable()) << "an unavailable card offers no start";

    // This card was made by the test and not by the ladder, so the test removes it.
    VantoEngine::Object::Destroy(card->get_gameObject());
}
TEST_F(StagesWindowTest, ShownAgainAfterALoadTheCardsFollowTheLoadedPlayersJobs)
{
    ASSERT_NE(nullptr, Items()->StartOrder(LevelOrder(1), nullptr, nullptr, false, -1));
    const std::vector<uint8_t> saved = gamesessiontests::SessionTestSave(*Session());
    // The order is cancelled in the live session after the save, so an order in progress later on
    // can only have come from the loaded data.
    Items()->CancelOrder(LevelOrder(1), nullptr);
    // The screen is closed during the load and opened again afterwards, which is when the cards
    // must turn to the loaded player.
    Window()->Hide();
    m_Driver->Frames(1);
    ASSERT_EQ("", gamesessiontests::SessionTestLoad(*Session(), saved));
    m_Driver->Frames(2);
    OpenStages();
    EXPECT_EQ(StageCard::kInProgress, Card(1)->GetMode()) << "the saved level order";
    // This cancel acts on the loaded player's jobs. No refresh follows, so a card still listening
    // to the jobs from before the load would stay in progress.
    Items()->CancelOrder(LevelOrder(1), nullptr);
    EXPECT_EQ(StageCard::kAvailable, Card(1)->GetMode()) << "the loaded player's jobs are heard";
}
} // namespace stageswindowtests

namespace stageswindowtests
{
// A curve of one value wherever it is read.
VantoEngine::AnimationCurve* Flat(float value)
{
    // Both ends carry the same value, so it does not matter at how many stage points the game
    // reads the curve.
    return VantoEngine::AnimationCurve::Linear(0.0f, value, 100000.0f, value);
}

TEST_F(StagesWindowTest, TheStagePointsEffectsShowAsSignedPercentsAndShortenTheUnitsBuildDays)
{
    // The effect labels are a component on the same object as the summary panel.
    auto* effects = Window()->summary->GetComponent<Game::StageEffectLabels>();
    ASSERT_NE(nullptr, effects);
    // The curve holds a reduction, and the label shows the change in days: the sign is turned and
    // the value multiplied by 100. So -0.05 reads "+5%", 1.0 reads "-100%", and 0 has no sign.
    struct Case
    {
        float curve;
        const char* shown;
    };
    for (const Case& c :
         {Case{-0.05f, "+5%"}, Case{0.05f, "-5%"}, Case{0.0f, "0%"}, Case{-0.2f, "+20%"}, Case{1.0f, "-100%"}})
        EXPECT_EQ(c.shown, Utf8(effects->Format(c.curve))) << c.curve;

    Game::WarManager* wars = Game::WarManager::Current();
    ASSERT_NE(nullptr, wars);
    // Both curves are shared with the rest of the game and are put back at the end. The checks
    // after the swap are EXPECTs, which do not leave the test, so a failed one still reaches the
    // restoring lines.
    VantoEngine::AnimationCurve* items = Game::ItemRegistry::GetCurrent()->durationCurve;
    VantoEngine::AnimationCurve* units = wars->buildTimeCurve;
    Game::ItemRegistry::GetCurrent()->durationCurve = Flat(-0.05f);
    wars->buildTimeCurve = Flat(0.25f);
    // The labels are not expected to follow a replaced curve by themselves; this call writes them
    // anew.
    Window()->RefreshItems();
    EXPECT_EQ("+5%", Utf8(effects->firstLabel->get_text())) << "items take longer";
    EXPECT_EQ("-25%", Utf8(effects->secondLabel->get_text())) << "units build faster";
    Game::UnitType* type = (*Session()->GetDefinitionDatabase()->unitTypes)[0];
    const int32_t base = type->baseBuildDays;
    // Ten days at 0.25 give a reduction of exactly 2.5, which tells the rounding apart: halves to
    // even take off 2 and leave 8, while rounding up would leave 7.
    type->baseBuildDays = 10;
    // 10 - RoundToInt(2.5), halves to even.
    EXPECT_EQ(8, Player()->GetModuleHost()->GetBuildDays(*type));
    wars->buildTimeCurve = Flat(2.0f);
    // A curve value of 2 takes off 20 of the 10 days; the result of -10 is held at 0.
    EXPECT_EQ(0, Player()->GetModuleHost()->GetBuildDays(*type)) << "never below 0";
    type->baseBuildDays = base;
    Game::ItemRegistry::GetCurrent()->durationCurve = items;
    wars->buildTimeCurve = units;
}
} // namespace stageswindowtests
