// The item tree's overview page over the played sample: its three level cards (the player stands on
// level 0), the modes they show and follow as the level order starts and ends, a tap that asks and
// starts the order, the slot-limit message without a free job slot, the tab that opens the page, and
// the cards bound again: the window shown again, another player nation, a loaded game.

#include <gtest/gtest.h>

#include "Game/Model/Nations/NationStateSet.h"
#include "Game/Model/Session/GameSessionTestSupport.h"
#include "Game/Modules/IntValueModule.h"
#include "Game/Rules/Items/ItemOrder.h"
#include "Game/Rules/Items/ItemRegistry.h"
#include "Game/Rules/Items/ItemRegistryEntry.h"
#include "Game/Rules/Notifications/Notification.h"
#include "Game/Rules/Ranking/WorldCycleManager.h"
#include "Game/UI/Items/ItemJobSlots.h"
#include "Game/UI/Items/ItemTreeCategoryTab.h"
#include "Game/UI/Items/ItemTreeTestSupport.h"
#include "Game/UI/Nation/StageCard.h"
#include "Game/UI/Nation/StageCardList.h"
#include "Game/UI/Popups/PopupWindow.h"
#include "UILibrary/Controls/Toggle.h"
#include "UILibrary/Graphics/Text.h"

namespace stagecardtests
{
using Game::StageCard;
using itemtreetestsupport::ItemTreeSampleTest;

// The popup's first option: the tests tap it both to accept the level question and to dismiss the
// slot-limit message.
constexpr const char* kPopupFirst = "MainCanvas(Clone)/PopupWindow/Root/Panel/Options/First";

// Each test begins on a started sample with the player on level 0 and the tree window open, so the
// expected modes are counted from level 0 unless a test moves the player.
class StageCardTest : public ItemTreeSampleTest
{
protected:
    void SetUp() override
    {
        ItemTreeSampleTest::SetUp();
        StartSample();
        // A fatal failure in SetUp keeps the test body from running, so no test goes on with wrong
        // assumptions about the level.
        ASSERT_EQ(0, Player()->GetStateSet()->GetLevel()) << "the sample's player starts on the first level";
        ShowTree();
    }
    Game::StageCardList* Overview() const { return Tree()->GetOverviewTab()->overviewPage; }
    // Indexes by position in the list, not by the card's index field; the first test checks that
    // position and stage id agree for levels 0 to 2.
    StageCard* Card(int32_t level) const { return (*Overview()->cards)[level]; }
    // The kinds of the level orders follow one another, so level 2 is found under kFirstLevelKind
    // + 2.
    Game::ItemRegistryEntry* LevelOrder(int32_t level) const
    {
        return Game::ItemRegistry::GetCurrent()->FindByKind(Game::ItemRegistryEntry::kFirstLevelKind + level);
    }
    // Folds visibility and text into one string, so a hidden row can't pass for a shown one by the
    // text left in its label.
    static std::string Shown(const Game::StageCardRow* row)
    {
        return row->object->get_activeSelf() ? screentestsupport::Utf8(row->label->get_text()) : "(hidden)";
    }
    Game::PopupWindow* Popup() const { return m_Hud.panels->GetPopupWindow(); }
};

TEST_F(StageCardTest, TheOverviewIsTheFirstTabSelectedWhenTheTreeOpensAndItsTabOpensItAgain)
{
    Game::ItemTreeCategoryTab* overview = Tree()->GetOverviewTab();
    ASSERT_NE(nullptr, overview);
    EXPECT_TRUE(overview->toggle->get_isOn());
    EXPECT_TRUE(overview->pageObject->get_activeInHierarchy());
    EXPECT_EQ(nullptr, Tree()->GetCurrentLayout()) << "the overview shows no tree";
    ASSERT_EQ(3, Overview()->cards->Count());
    for (int32_t level = 0; level < 3; ++level)
    {
        // Asserted rather than expected, because the next line reads through the pointer.
        ASSERT_NE(nullptr, Card(level)->GetStage()) << "level " << level;
        EXPECT_EQ(level, Card(level)->GetStage()->id);
        EXPECT_EQ(LevelOrder(level), Card(level)->transition);
    }
    EXPECT_EQ("Developing", screentestsupport::Utf8(Card(0)->nameLabel->get_text()));

    // Moving to another category first makes the later tap prove that the tab opens the overview,
    // not that it was still open.
    ShowCategory("economy");
    EXPECT_FALSE(overview->pageObject->get_activeInHierarchy());
    EXPECT_FALSE(overview->toggle->get_isOn());
    m_Driver->Tap(PathIn("Tabs/overview").c_str());
    m_Driver->Frames(2);
    EXPECT_TRUE(overview->pageObject->get_activeInHierarchy());
    EXPECT_EQ(nullptr, Tree()->GetCurrentLayout());
    EXPECT_FALSE(Tree()->GetTab(scriptrt::StringNew("economy"))->pageObject->get_activeInHierarchy());
}

// Follows one order from start to cancel and reads the modes straight after each call, with no
// frame run between, so the cards must hear of job changes at once.
TEST_F(StageCardTest, EachCardShowsItsLevelsModeAndFollowsTheLevelOrderAsItStartsAndEnds)
{
    EXPECT_EQ(StageCard::kCurrent, Card(0)->GetMode());
    EXPECT_EQ(StageCard::kAvailable, Card(1)->GetMode()) << "the next level, affordable";
    EXPECT_EQ(StageCard::kUnavailable, Card(2)->GetMode()) << "two steps away";
    // The level's needs: capability 5 and a budget of 50, each as have/need.
    const std::string capability = Shown(Card(1)->pointsRow);
    EXPECT_NE("(hidden)", capability);
    // Only the need after the slash is pinned, since the have part depends on the sample. A text
    // without a slash makes substr throw, which fails the test.
    EXPECT_EQ("/5", capability.substr(capability.find('/')));
    const std::string budget = Shown(Card(1)->poolRow);
    EXPECT_EQ("/50", budget.substr(budget.find('/')));
    EXPECT_EQ("(hidden)", Shown(Card(0)->poolRow)) << "the first level asks no budget";
    EXPECT_EQ("+10", Shown(Card(0)->rateARow)) << "income 0.1 in hundredths, with its sign";
    EXPECT_EQ("(hidden)", Shown(Card(0)->rateBRow)) << "growth 0.002 rounds down to 0 hundredths";
    EXPECT_NE("(hidden)", Shown(Card(1)->daysRow)) << "an available level shows its order's days";

    ASSERT_NE(nullptr, Items()->StartOrder(LevelOrder(1), nullptr, nullptr, false, -1));
    EXPECT_EQ(StageCard::kInProgress, Card(1)->GetMode()) << "told by the jobs change";
    const Game::ItemOrder* order = Items()->FindOrderById(LevelOrder(1)->GetIdentifier());
    // The same row that showed the order's days beforehand now has to show the days left of the
    // running order.
    EXPECT_EQ(std::to_string(order->GetDaysLeft()), Shown(Card(1)->daysRow));
    EXPECT_EQ(StageCard::kCurrent, Card(0)->GetMode());

    Items()->CancelOrder(LevelOrder(1), nullptr);
    EXPECT_EQ(StageCard::kAvailable, Card(1)->GetMode());
}

// From level 1 both neighbours are one step away, so this is where two level orders could compete:
// starting the one to level 0 must close level 2.
TEST_F(StageCardTest, WhileOneLevelOrderRunsTheOtherAdjacentLevelIsUnavailable)
{
    Player()->GetStateSet()->SetLevelForced(1);
    // The cards are refreshed by hand after the forced level, so this test doesn't rely on them
    // hearing of a level change.
    for (int32_t level = 0; level < 3; ++level)
        Card(level)->Refresh();
    EXPECT_EQ(StageCard::kCurrent, Card(1)->GetMode());
    EXPECT_EQ(StageCard::kAvailable, Card(0)->GetMode()) << "the level below is adjacent too";
    ASSERT_NE(nullptr, Items()->StartOrder(LevelOrder(0), nullptr, nullptr, false, -1));
    EXPECT_EQ(StageCard::kInProgress, Card(0)->GetMode());
    EXPECT_EQ(StageCard::kUnavailable, Card(2)->GetMode());
    // Order and level are both put back, so the player ends on level 0 with no level order
    // running.
    Items()->CancelOrder(LevelOrder(0), nullptr);
    Player()->GetStateSet()->SetLevelForced(0);
}

// Checks the order of events: the tap opens the question and the side panel, and only the answer
// creates the order.
TEST_F(StageCardTest, TappingAnAvailableCardAsksThenStartsTheLevelOrderAndShowsTheLevelBeside)
{
    m_Driver->Tap(Card(1)->get_gameObject());
    // The popup is waited for rather than expected at once; the predicate also tells a question
    // from a plain message.
    ASSERT_TRUE(m_Driver->RunUntil([&] { return Popup()->IsChoiceShown(); }, 10, "the question"));
    ASSERT_TRUE(Tree()->stagePanel->get_gameObject()->get_activeSelf()) << "the chosen level beside the page";
    EXPECT_EQ(Card(1)->GetStage(), Tree()->stagePanel->GetStage());
    EXPECT_EQ(nullptr, Items()->FindOrderById(LevelOrder(1)->GetIdentifier())) << "nothing before the answer";
    m_Driver->Tap(kPopupFirst);
    ASSERT_TRUE(m_Driver->RunUntil([&] { return Items()->FindOrderById(LevelOrder(1)->GetIdentifier()) != nullptr; },
                                   10, "the level order"));
    m_Driver->Frames(2);
    EXPECT_EQ(StageCard::kInProgress, Card(1)->GetMode());
    EXPECT_EQ(StageCard::kInProgress, Tree()->stagePanel->GetMode()) << "the panel follows the jobs too";
    // Slot 0 is the first job slot, so the bar is expected to fill from the front.
    const Game::ItemOrder* shown = Tree()->jobSlotBar->GetSlot(0)->GetJob();
    ASSERT_NE(nullptr, shown) << "the level order takes the first job slot";
    EXPECT_EQ(LevelOrder(1), shown->entry);
    Items()->CancelOrder(LevelOrder(1), nullptr);
}

// Covers the refusal path: a plain message instead of a question, no order and no stage panel.
TEST_F(StageCardTest, WithoutAFreeJobSlotATapShowsTheSlotLimitAndStartsNothing)
{
    const int32_t base = Items()->baseSlots;
    // Solves for a base that leaves one slot too few. With 2 used and extras of 1 and 0, base
    // becomes 2 - 1 - 0 - 1 = 0, the total is 1 and the free count 1 - 2 = -1. Going below zero,
    // not just to it, is what lets the text check prove the clamp.
    Items()->baseSlots = Items()->GetUsedSlots() - Items()->extraSlotsA - Items()->extraSlotsB - 1;
    ASSERT_EQ(-1, Items()->GetFreeSlots());
    m_Driver->Tap(Card(1)->get_gameObject());
    ASSERT_TRUE(m_Driver->RunUntil([&] { return Popup()->IsShown(); }, 10, "the slot-limit message"));
    EXPECT_FALSE(Popup()->IsChoiceShown());
    const std::string text = screentestsupport::Utf8(Popup()->GetShownMessage()->GetText());
    // find must return 0, so the message has to open with the count; "-1 of " would not match.
    EXPECT_EQ(0u, text.find("0 of ")) << text << ": the free count never below 0";
    EXPECT_EQ(nullptr, Items()->FindOrderById(LevelOrder(1)->GetIdentifier()));
    EXPECT_FALSE(Tree()->stagePanel->get_gameObject()->get_activeSelf()) << "no free slot: nothing chosen";
    m_Driver->Tap(kPopupFirst);
    Items()->baseSlots = base;
}

// Show is called with no Hide before it, so cards that are already bound get bound a second time.
// Each must come out with the player's real mode, or a tap on level 2 from level 0 could offer an
// order that skips a level.
TEST_F(StageCardTest, TheWindowShownAgainWhileUpKeepsEachCardsModeSoATapTwoStepsAwayAsksNothing)
{
    ASSERT_EQ(StageCard::kUnavailable, Card(2)->GetMode());
    Tree()->Show();
    m_Driver->Frames(2);
    EXPECT_EQ(StageCard::kCurrent, Card(0)->GetMode());
    EXPECT_EQ(StageCard::kAvailable, Card(1)->GetMode());
    EXPECT_EQ(StageCard::kUnavailable, Card(2)->GetMode()) << "the cards bound again are refreshed too";
    m_Driver->Tap(Card(2)->get_gameObject());
    // Frames run before the negative checks, so a popup that opens a little late would still be
    // caught.
    m_Driver->Frames(3);
    EXPECT_FALSE(Popup()->IsChoiceShown()) << "no level order two steps away";
    EXPECT_EQ(nullptr, Items()->FindOrderById(LevelOrder(2)->GetIdentifier()));
}

// The window is hidden during the switch and shown again after it, so the cards have to take both
// level and jobs from the new player.
TEST_F(StageCardTest, AfterThePlayerChangesNationTheCardsShowAndFollowTheNewNationsLevelAndJobs)
{
    Game::Nation* first = Player();
    Game::Nation* other = nullptr;
    // Takes the first nation that isn't the player; which one doesn't matter, as its level is
    // forced below.
    for (Game::Nation* nation : Session()->GetWorldRegistry()->GetNations())
        if (other == nullptr && nation != first)
            other = nation;
    ASSERT_NE(nullptr, other);
    Tree()->Hide();
    m_Driver->Frames(1);
    other->GetStateSet()->SetLevelForced(1);
    Session()->SetPlayerNation(other);
    ShowTree();
    EXPECT_EQ(StageCard::kCurrent, Card(1)->GetMode()) << "the new player's level";
    EXPECT_NE(StageCard::kCurrent, Card(0)->GetMode());

    // Level 2 is one step above the forced level 1. A card still listening to the former player's
    // jobs would miss this order.
    ASSERT_NE(nullptr, Items()->StartOrder(LevelOrder(2), nullptr, nullptr, false, -1));
    EXPECT_EQ(StageCard::kInProgress, Card(2)->GetMode()) << "the new player's jobs are heard";
    Items()->CancelOrder(LevelOrder(2), nullptr);
    EXPECT_NE(StageCard::kInProgress, Card(2)->GetMode());
    // Hands the session back to the nation it started with.
    Session()->SetPlayerNation(first);
}
// Saves with the level order running, then loads that save over a session where the order is gone.
TEST_F(StageCardTest, AfterALoadTheCardsShowTheLoadedLevelOrderAndFollowTheLoadedPlayersJobs)
{
    ASSERT_NE(nullptr, Items()->StartOrder(LevelOrder(1), nullptr, nullptr, false, -1));
    const std::vector<uint8_t> saved = gamesessiontests::SessionTestSave(*Session());
    // Cancelled after the save, so an in-progress card later on can only come from the loaded
    // data.
    Items()->CancelOrder(LevelOrder(1), nullptr);
    Tree()->Hide();
    m_Driver->Frames(1);
    // The load helper returns a text that is empty on success, so a failure prints its reason
    // here.
    ASSERT_EQ("", gamesessiontests::SessionTestLoad(*Session(), saved));
    m_Driver->Frames(2);
    ShowTree();
    ASSERT_EQ(3, Overview()->cards->Count());
    // Compares pointers, not ids: a card that kept the entry from before the load would have id 1
    // too and still fail.
    EXPECT_EQ(Session()->GetWorldCycle()->FindEntryById(1), Card(1)->GetStage()) << "the loaded game's level";
    EXPECT_EQ(StageCard::kInProgress, Card(1)->GetMode()) << "the saved level order";
    EXPECT_EQ(StageCard::kCurrent, Card(0)->GetMode());
    Items()->CancelOrder(LevelOrder(1), nullptr);
    EXPECT_EQ(StageCard::kAvailable, Card(1)->GetMode()) << "the loaded player's jobs are heard";
}

// The card itself sits on the overview, but the focus must go to the layout whose node carries the
// key.
TEST_F(StageCardTest, AKeyWhoseNodeIsAStageCardBringsTheTreeToThatNodesPage)
{
    Game::ItemTreeLayout* state = (*Tree()->layouts)[1];
    Game::ItemTreeNode* node = Game::ItemTreeNode::New(scriptrt::StringNew("level1"), nullptr);
    node->stageCard = Card(1);
    state->nodes->Add(node);
    // The map is rebuilt after the list is edited by hand, so the lookup by key can find the new
    // node.
    state->RebuildMap();
    Tree()->FocusOnKey(scriptrt::StringNew("level1"));
    EXPECT_TRUE(m_Driver->RunUntil([&] { return Tree()->GetCurrentLayout() == state; }, 5, "the state page"));
    EXPECT_TRUE(state->get_gameObject()->get_activeInHierarchy());
    EXPECT_FALSE(Tree()->GetOverviewTab()->pageObject->get_activeInHierarchy());
    // The test's node was added last, so removing the last entry restores the layout; the second
    // rebuild takes its key out of the map again.
    state->nodes->RemoveAt(state->nodes->Count() - 1);
    state->RebuildMap();
}
} // namespace stagecardtests
