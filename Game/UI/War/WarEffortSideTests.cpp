// The war-effort window's side column through the built HUD over the war tests' world (n1 the
// player's): the ranking follows the armies through the war module host's marker walk, the item chips
// follow the army's list, the trade window buys and releases only through the army, the panel keeps one
// row per running batch, and the enemies' flags follow the player's wars through its bloc leader.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Game/Diplomacy/Blocs/Bloc.h"
#include "Game/Diplomacy/Wars/War.h"
#include "Game/Model/Time/GameClock.h"
#include "Game/Model/Time/TimeGroup.h"
#include "Game/Modules/ArmyModule.h"
#include "Game/Modules/BudgetModule.h"
#include "Game/Modules/IntValueModule.h"
#include "Game/Modules/ShownNationInfo.h"
#include "Game/Modules/WarModuleHost.h"
#include "Game/Rules/Items/ItemNode.h"
#include "Game/Rules/Items/NationItemEntry.h"
#include "Game/Rules/Map/MapCameraController.h"
#include "Game/UI/Foundation/ScreenTestSupport.h"
#include "Game/UI/Items/ItemFocusButton.h"
#include "Game/UI/Nation/NationValueLabels.h"
#include "Game/UI/Testing/WarHudTestSupport.h"
#include "Game/UI/War/EnemyNationsPanel.h"
#include "Game/UI/War/WarEffortBatchRow.h"
#include "Game/UI/War/WarEffortEntryList.h"
#include "Game/UI/War/WarEffortPanel.h"
#include "Game/UI/War/WarEffortRankingList.h"
#include "Game/UI/War/WarEffortTradeWindow.h"
#include "Game/UI/War/WarEffortWindow.h"
#include "Game/UI/War/WarTheme.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "UILibrary/Controls/Slider.h"
#include "UILibrary/Graphics/Graphic.h"
#include "UILibrary/Graphics/Text.h"

namespace wareffortsidetests
{
using Game::ArmyModule;
using Game::Nation;
using screentestsupport::Utf8;

// The paths join object names from the canvas downwards and repeat the names the builder gives, so
// renaming an object there breaks the lookup here.
constexpr const char* kSide = "MainCanvas(Clone)/WarEffortWindow/Root/Panel/Side";
constexpr const char* kRaise = "MainCanvas(Clone)/WarEffortWindow/Root/Panel/Side/EffortPanel/Raise";
constexpr const char* kRelease = "MainCanvas(Clone)/WarEffortWindow/Root/Panel/Side/EffortPanel/Release";
// The trade window is looked up under the canvas and with the ending of an instantiated object: it
// is the copy the panel made, not the template kept in the side column.
constexpr const char* kTradeConfirm = "MainCanvas(Clone)/WarEffortTradeWindow(Clone)/Root/Panel/Confirm";
constexpr const char* kTradeSlider = "MainCanvas(Clone)/WarEffortTradeWindow(Clone)/Root/Panel/Quantity";

// Drives the real window with taps and drags and then compares what it shows with the model behind
// it. N(i) counts from 0, so N(1) is the player's nation.
class WarEffortSideTest : public warhudtestsupport::WarHudTest
{
protected:
    // `count` nations, n1 the player's, every army active with 10 in cash and 1 in budget a point, five
    // days a batch, 2 upkeep a point; a war module host in the session.
    void StartWorld(int32_t count = 3)
    {
        MakeWarWorld(count);
        // The armies get their prices and become active before the HUD is built, so the ranking
        // finds them running when it comes up. The round numbers make each expected cost readable:
        // 3 points are 30 cash, 3 budget and 6 upkeep.
        for (Nation* nation : registry->GetNations())
        {
            ArmyModule* army = Army(nation);
            army->unitPrice = 10;
            army->unitBudget = 1;
            army->orderDays = 5;
            army->unitMaintenance = 2;
            army->SetActive(true);
        }
        StartHudOnWorld();
        Session()->SetWarManager(wars);
        m_Driver->Frames(2);
    }

    // Gives the session its war module host, nation registry and shown nation, which the HUD's
    // parts look for, and leaves each nation 100 of free budget so that a test can buy without
    // setting one.
    void BeforeHudBuilt() override
    {
        m_Host =
            static_cast<Game::WarModuleHost*>(Make(Game::WarModuleHost::StaticClass(), true, "Host").GetInstance());
        Session()->SetWarModuleHost(m_Host);
        Session()->SetWorldRegistry(registry);
        Session()->selectedNation = m_SessionHolder->AddComponent<Game::ShownNationInfo>();
        for (Nation* nation : registry->GetNations())
            SetFreeBudget(nation, 100);
    }

    Game::GameSession* Session() const { return m_SessionHolder->GetComponent<Game::GameSession>(); }
    static ArmyModule* Army(const Nation* nation) { return ArmyModule::Of(nation->GetKind24Module()); }
    static Game::IntValueModule* Money(const Nation* nation)
    {
        return Game::IntValueModule::Of(nation->GetStateSet()->GetTreasury());
    }
    static Game::BudgetModule* Budget(const Nation* nation)
    {
        return Game::BudgetModule::Of(nation->GetStateSet()->GetBudget());
    }
    // Works backwards from the wanted result: with no base income the total is the fixed amount,
    // and total less commitments is the free part. For -7 with 20 committed the fixed amount
    // becomes 13. The figure holds until the commitments change, so a purchase afterwards lowers
    // it.
    static void SetFreeBudget(const Nation* nation, int32_t free)
    {
        Game::BudgetModule* budget = Budget(nation);
        budget->baseIncome = 0.0f;
        budget->fixedAmount = free + budget->GetCommitted();
    }
    // Points as the army holds them, raising its points event.
    static void SetPoints(const Nation* nation, int32_t points) { Army(nation)->SetUnitCount(points); }

    Game::WarEffortWindow* Window() const { return Game::WarEffortWindow::Find(); }
    Game::WarEffortRankingList* Ranking() const { return Window()->rankingList; }
    template <class Panel> Panel* SidePanel() const
    {
        // Searches inactive objects too, because a side panel may have switched itself off, as the
        // enemies' panel does at peace.
        return Game::Testing::ScreenDriver::Find(kSide)->GetComponentInChildren<Panel>(true);
    }
    Game::WarEffortTradeWindow* Trade() const { return SidePanel<Game::WarEffortPanel>()->GetTradeWindow(); }

    // Opens the window through its HUD button, as a player would, and gives it two more frames
    // before a test reads rows or positions.
    void OpenWindow()
    {
        m_Driver->Tap("HudCanvas/WarEffort");
        ASSERT_TRUE(m_Driver->RunUntil([&] { return Window()->IsShown(); }, 5, "the war-effort window shown"));
        m_Driver->Frames(2);
    }

    // The nations of the ranking's shown rows, top to bottom.
    std::vector<std::string> ShownRanking() const
    {
        std::vector<std::string> names;
        // Reads the children in sibling order, which the grid turns into top to bottom, and not
        // GetRows, which keeps the highest points last. Hidden rows are left out by their own
        // active state, so the result looks like "name 30", "name 10".
        VantoEngine::Transform* rows = Ranking()->get_transform();
        for (int32_t i = 0; i < rows->get_childCount(); ++i)
        {
            VantoEngine::GameObject* child = rows->GetChild(i)->get_gameObject();
            auto* row = child->GetComponent<Game::WarEffortRankingRow>();
            if (row != nullptr && child->get_activeSelf())
                names.push_back(Utf8(row->nameLabel->get_text()) + " " + Utf8(row->pointsLabel->get_text()));
        }
        return names;
    }
    std::string Name(int32_t nation) const { return Utf8(N(nation)->GetDefinition()->displayName); }

    static std::string TextOf(VantoEngine::UI::Text* label) { return Utf8(label->get_text()); }

    Game::WarModuleHost* m_Host = nullptr;
};

TEST_F(WarEffortSideTest, TheRankingShowsTheHighestPointsFirstAndSortsAgainAtOnceWhenPointsChange)
{
    StartWorld();
    // Set before the window opens, and not in order, so the first sight of the list already needs
    // a sort.
    SetPoints(N(0), 10);
    SetPoints(N(1), 0);
    SetPoints(N(2), 30);
    OpenWindow();
    // GetRows counts the rows held and ShownRanking those visible, which is why 3 here and two
    // names in the next check agree.
    ASSERT_EQ(3, Ranking()->GetRows().size()) << "a row for every active army, the player's at 0 points too";
    EXPECT_EQ((std::vector<std::string>{Name(2) + " 30", Name(0) + " 10"}), ShownRanking())
        << "the player's row waits hidden while it has no points";

    // No frame runs between the change and the check, so the new order has to come from the army's
    // points event and not from a later refresh.
    SetPoints(N(0), 40);
    EXPECT_EQ((std::vector<std::string>{Name(0) + " 40", Name(2) + " 30"}), ShownRanking()) << "sorted at once";
    // Rising from 0 to 30 does two things at once: the hidden row appears, and it ties with N(2),
    // where the lower index goes first.
    SetPoints(N(1), 30);
    EXPECT_EQ((std::vector<std::string>{Name(0) + " 40", Name(1) + " 30", Name(2) + " 30"}), ShownRanking())
        << "the risen player's row shows; equal points by nation index";
    // By now N(0) leads and the player is second, so the colour is shown to go with the nation and
    // not with the place in the list.
    EXPECT_EQ(Game::Authoring::Theme::kPlayerNationColour, Ranking()->FindRow(N(1))->background->get_color());
    EXPECT_NE(Game::Authoring::Theme::kPlayerNationColour, Ranking()->FindRow(N(0))->background->get_color());
}

TEST_F(WarEffortSideTest, TheEmptyLineShowsOnceTheLastArmyStopsAndHidesWhenOneStartsAgain)
{
    StartWorld();
    OpenWindow();
    VantoEngine::GameObject* empty = Ranking()->emptyObject;
    // The empty line depends on the rows held and not on the rows seen: this test has given no
    // army points, yet the line is hidden because the rows exist.
    EXPECT_FALSE(empty->get_activeSelf());
    for (Nation* nation : registry->GetNations())
        Army(nation)->SetActive(false);
    // Again no frame is run: the rows are gone as soon as the last SetActive returns, and the
    // empty line has switched with them.
    EXPECT_TRUE(Ranking()->GetRows().empty()) << "an army no longer active loses its row at the host's flush";
    EXPECT_TRUE(empty->get_activeSelf());
    // One army alone is enough to hide the line, and the two that stay inactive must not come back
    // with it.
    Army(N(2))->SetActive(true);
    EXPECT_EQ(1, Ranking()->GetRows().size());
    EXPECT_FALSE(empty->get_activeSelf());
}

TEST_F(WarEffortSideTest, AChipFollowsEachEntryTheArmyListsAndGoesAtTheRefreshAfterItLeaves)
{
    StartWorld();
    Game::ItemNode* node = Game::ItemNode::New();
    Game::NationItemEntry* first = Game::NationItemEntry::NewTemplate(node);
    Game::NationItemEntry* second = Game::NationItemEntry::NewTemplate(Game::ItemNode::New());
    // Listed before the window opens, so the first chip comes from the opening and needs no
    // refresh by the test.
    Army(N(1))->missingPrerequisites.push_back(first);
    OpenWindow();
    auto* entries = SidePanel<Game::WarEffortEntryList>();
    ASSERT_EQ(1, entries->GetChips().size());
    EXPECT_EQ(first, entries->GetChips()[0]->GetEntry());

    // The list is changed directly, one entry out and another in, so its length stays 1. A refresh
    // that compared only counts would keep the wrong chip, which is why the entry itself is
    // checked.
    Army(N(1))->missingPrerequisites.clear();
    Army(N(1))->missingPrerequisites.push_back(second);
    EXPECT_EQ(first, entries->GetChips()[0]->GetEntry()) << "nothing changes before the refresh";
    Window()->RefreshContent();
    ASSERT_EQ(1, entries->GetChips().size());
    EXPECT_EQ(second, entries->GetChips()[0]->GetEntry()) << "the left entry's chip gone, the new one's made";
    // GetChips is right at once, but a destroyed object leaves the hierarchy only at the end of
    // the frame, so the children are counted one frame later.
    m_Driver->Frames(1);
    EXPECT_EQ(1, entries->get_transform()->get_childCount()) << "the old chip's object is destroyed";
}

TEST_F(WarEffortSideTest, ReleasingWithoutPointsOffersNothingAndAConfirmOfNoneChangesNothingButHides)
{
    StartWorld();
    SetPoints(N(1), 0);
    OpenWindow();
    m_Driver->Tap(kRelease);
    ASSERT_TRUE(m_Driver->RunUntil([&] { return Trade()->IsShown(); }, 5, "the trade window shown"));
    EXPECT_FALSE(Trade()->GetBuyMode());
    // When releasing, the slider's range is the points the army holds, so 0 points leave it no
    // room at all.
    EXPECT_EQ(0.0f, Trade()->quantitySlider->get_maximum());
    m_Driver->Tap(kTradeConfirm);
    EXPECT_FALSE(Trade()->IsShown());
    EXPECT_EQ(0, Army(N(1))->GetPoints());

    // Buying, a quantity of 0 buys nothing and still hides.
    const int32_t money = Money(N(1))->Value;
    m_Driver->Tap(kRaise);
    ASSERT_TRUE(m_Driver->RunUntil([&] { return Trade()->IsShown(); }, 5, "the trade window shown to buy"));
    EXPECT_TRUE(Trade()->GetBuyMode());
    // A window just opened to buy stands at 0 although the free budget would pay for more, so
    // Confirm with the slider untouched is a real case.
    EXPECT_EQ(0, Trade()->GetQuantity());
    m_Driver->Tap(kTradeConfirm);
    EXPECT_FALSE(Trade()->IsShown());
    EXPECT_TRUE(Army(N(1))->orders.empty());
    EXPECT_EQ(money, Money(N(1))->Value);
}

TEST_F(WarEffortSideTest, WithoutABudgetCostAPointTheWindowOffersNoneAndTheArmyBuysNone)
{
    StartWorld();
    // The limit is the free budget divided by the budget cost of a point, so a cost of 0 has no
    // quotient and counts as no points at all. The army must agree with the window, hence the
    // direct call for 5 points below.
    Army(N(1))->unitBudget = 0;
    OpenWindow();
    m_Driver->Tap(kRaise);
    ASSERT_TRUE(m_Driver->RunUntil([&] { return Trade()->IsShown(); }, 5, "the trade window shown"));
    EXPECT_EQ(0.0f, Trade()->quantitySlider->get_maximum());
    Army(N(1))->BuyPoints(5);
    EXPECT_TRUE(Army(N(1))->orders.empty());
}

// The window's maximum is the army's own limit: dragged to the end of the track, Confirm buys exactly that
// many (cash short of the price is no limit: the treasury funds it) and the army then refuses one more.
// The cases run one after another on the player's army.
TEST_F(WarEffortSideTest, TheWindowsMaximumIsExactlyWhatTheArmyBuysAndOneMoreIsRefused)
{
    struct Case
    {
        const char* name;
        int32_t cash;
        int32_t freeBudget;
        bool blocked;
        int32_t maximum;
    };
    StartWorld();
    OpenWindow();
    // At 1 budget a point, 3 free give 3 points and 4 free give 4. Cash of 5 against a price of 10
    // changes nothing, and a blocked army gets 0 although it has both cash and budget.
    for (const Case c :
         {Case{"a blocked army", 1000, 4, true, 0}, Case{"cash short of one point's price", 5, 3, false, 3},
          Case{"cash for every point", 1000, 4, false, 4}})
    {
        SCOPED_TRACE(c.name);
        Money(N(1))->SetValue(c.cash);
        // Adds whatever the earlier cases committed, so each case starts with exactly its own free
        // budget even though their orders are still running.
        SetFreeBudget(N(1), c.freeBudget);
        Army(N(1))->SetBlocked(c.blocked);
        // Orders of earlier cases stay in the list, so only those from this index on belong to the
        // present case.
        const size_t ordersBefore = Army(N(1))->orders.size();
        m_Driver->Tap(kRaise);
        ASSERT_TRUE(m_Driver->RunUntil([&] { return Trade()->IsShown(); }, 5, "the trade window shown"));
        EXPECT_EQ(static_cast<float>(c.maximum), Trade()->quantitySlider->get_maximum());
        VantoEngine::GameObject* slider = Game::Testing::ScreenDriver::Find(kTradeSlider);
        const VantoEngine::Rect track = Game::Testing::ScreenDriver::ScreenRect(slider);
        const VantoEngine::Vector2 from = track.get_center();
        // Pressed at the middle and dragged past the track's right end in steps, as a finger would.
        const float to = track.get_xMax() + 40.0f;
        // The moves go in quarters: from 100 to 200 the finger passes 125, 150, 175 and 200. The
        // last point is 40 beyond the track, so the slider has to clamp to its maximum.
        m_Driver->PressAt(from);
        for (int step = 1; step <= 4; ++step)
        {
            m_Driver->Frames(1);
            m_Driver->MoveTo({from.x + (to - from.x) * static_cast<float>(step) / 4.0f, from.y});
        }
        m_Driver->ReleaseAt({to, from.y});
        m_Driver->Frames(1);
        EXPECT_EQ(c.maximum, Trade()->GetQuantity()) << "the track's end is the maximum";
        m_Driver->Tap(kTradeConfirm);
        ASSERT_TRUE(m_Driver->RunUntil([&] { return !Trade()->IsShown(); }, 5, "the trade window hidden"));
        // Adds up the units of the new orders, so the check concerns the number of points and not
        // how many orders carry them. With a maximum of 0 no order is added and the sum stays 0.
        int32_t bought = 0;
        for (size_t i = ordersBefore; i < Army(N(1))->orders.size(); ++i)
            bought += Army(N(1))->orders[i]->units;
        EXPECT_EQ(c.maximum, bought);
        const size_t ordersAfter = Army(N(1))->orders.size();
        // Asks the army directly, past the window: the case's budget is now used up, for example 4
        // - 4 = 0, or the army is blocked, so the order list must not grow.
        Army(N(1))->BuyPoints(1);
        EXPECT_EQ(ordersAfter, Army(N(1))->orders.size()) << "one more point is refused";
    }
}

TEST_F(WarEffortSideTest, ReleaseCostsShowNegativeWhileTheDaysStayPositive)
{
    StartWorld();
    SetPoints(N(1), 20);
    OpenWindow();
    m_Driver->Tap(kRelease);
    ASSERT_TRUE(m_Driver->RunUntil([&] { return Trade()->IsShown(); }, 5, "the trade window shown"));
    EXPECT_EQ(20.0f, Trade()->quantitySlider->get_maximum());
    // Setting the value from code raises the same change event as a drag, so the labels below are
    // already up to date without a frame.
    Trade()->quantitySlider->set_value(3.0f);
    // Three points at 10 cash, 2 upkeep and 1 budget give 30, 6 and 3, shown negative because a
    // release gives them back. The 5 days are a property of the batch and are neither multiplied
    // nor negated, and the summary reads quantity over maximum.
    EXPECT_EQ("-30", TextOf(Trade()->moneyLabel));
    EXPECT_EQ("-6", TextOf(Trade()->secondCostLabel));
    EXPECT_EQ("-3", TextOf(Trade()->poolLabel));
    EXPECT_EQ("5", TextOf(Trade()->daysLabel));
    EXPECT_EQ("3/20", TextOf(Trade()->summaryLabel));
    m_Driver->Tap(kTradeConfirm);
    // A release takes effect at once, 20 - 3 = 17, with no batch to wait for.
    EXPECT_EQ(17, Army(N(1))->GetPoints());
}

// The window's purchase against the army's own call on a twin nation in the same state.
TEST_F(WarEffortSideTest, ABuyThroughTheWindowChangesPointsAndMoneyExactlyAsTheArmysCallDoes)
{
    StartWorld();
    // N(0) is the twin: the same cash, points and prices as the player, so any later difference
    // can only come from the way the purchase was made.
    for (const Nation* nation : {N(0), N(1)})
    {
        Money(nation)->SetValue(1000);
        SetPoints(nation, 4);
    }
    OpenWindow();
    m_Driver->Tap(kRaise);
    ASSERT_TRUE(m_Driver->RunUntil([&] { return Trade()->IsShown(); }, 5, "the trade window shown"));
    const int32_t maximum = static_cast<int32_t>(Trade()->quantitySlider->get_maximum());
    ASSERT_GT(maximum, 3);
    // At 1 budget a point the number of points and the free budget are the same figure.
    EXPECT_EQ(Budget(N(1))->GetFree(), maximum) << "as many as the free budget pays for";
    // Pressed at the track's middle and dragged a little way right, as a finger would.
    VantoEngine::GameObject* slider = Game::Testing::ScreenDriver::Find(kTradeSlider);
    const VantoEngine::Vector2 from = Game::Testing::ScreenDriver::ScreenRect(slider).get_center();
    // Moves 10, 20 and 30 to the right, one step a frame, and lets go at the last position so that
    // the release itself adds no movement.
    m_Driver->PressAt(from);
    for (int step = 1; step <= 3; ++step)
    {
        m_Driver->Frames(1);
        m_Driver->MoveTo({from.x + 10.0f * static_cast<float>(step), from.y});
    }
    m_Driver->ReleaseAt({from.x + 30.0f, from.y});
    m_Driver->Frames(1);
    // Read back and not calculated, since the point the finger lands on depends on the track's
    // width in pixels. The twin then buys this same number.
    const int32_t quantity = Trade()->GetQuantity();
    ASSERT_GT(quantity, 0) << "the drag moved the quantity";
    m_Driver->Tap(kTradeConfirm);
    // The twin buys after the player's Confirm, and neither purchase may touch the other nation's
    // figures for the comparisons below to hold.
    Army(N(0))->BuyPoints(quantity);
    EXPECT_EQ(Money(N(0))->Value, Money(N(1))->Value);
    EXPECT_EQ(Army(N(0))->GetPoints(), Army(N(1))->GetPoints());
    // The whole quantity has to arrive as a single batch, which shows that Confirm bought once.
    ASSERT_EQ(1u, Army(N(1))->orders.size());
    EXPECT_EQ(quantity, Army(N(1))->orders[0]->units);
    EXPECT_EQ(Budget(N(0))->GetFree(), Budget(N(1))->GetFree());
}

// The days run on while the window is up: the windows' refresh tick must not put the quantity the player
// dragged back to 0 before Confirm buys it.
TEST_F(WarEffortSideTest, AQuantityDraggedWhileTheDaysRunIsWhatConfirmBuys)
{
    StartWorld();
    Money(N(1))->SetValue(1000);
    OpenWindow();
    m_Driver->Tap(kRaise);
    ASSERT_TRUE(m_Driver->RunUntil([&] { return Trade()->IsShown(); }, 5, "the trade window shown"));
    // The case needs running days; on a paused clock it would not be the situation the test
    // describes.
    ASSERT_FALSE(Game::TimeGroup::GetClock()->IsPaused());
    VantoEngine::GameObject* slider = Game::Testing::ScreenDriver::Find(kTradeSlider);
    const VantoEngine::Vector2 from = Game::Testing::ScreenDriver::ScreenRect(slider).get_center();
    m_Driver->PressAt(from);
    m_Driver->Frames(1);
    m_Driver->MoveTo({from.x + 20.0f, from.y});
    m_Driver->ReleaseAt({from.x + 20.0f, from.y});
    m_Driver->Frames(1);
    const int32_t quantity = Trade()->GetQuantity();
    ASSERT_GT(quantity, 0) << "the drag moved the quantity";
    // The windows' time group ticks while the days run.
    for (int32_t tick = 0; tick < 3; ++tick)
    {
        // Called by hand, so the number of ticks is certain and does not depend on how quickly the
        // days pass in the test.
        Trade()->Tick();
        m_Driver->Frames(1);
    }
    EXPECT_EQ(quantity, Trade()->GetQuantity());
    m_Driver->Tap(kTradeConfirm);
    // Compares with the quantity read before the ticks, so a reset that only showed up at Confirm
    // would be caught as well.
    ASSERT_EQ(1u, Army(N(1))->orders.size());
    EXPECT_EQ(quantity, Army(N(1))->orders[0]->units);
}

TEST_F(WarEffortSideTest, ThePanelKeepsOneRowABatchAndItsContainerOnlyWhileBatchesRun)
{
    StartWorld();
    Money(N(1))->SetValue(1000);
    OpenWindow();
    auto* panel = SidePanel<Game::WarEffortPanel>();
    // Without batches there are no rows, and their holder is switched off too.
    EXPECT_FALSE(panel->rowContainer->get_gameObject()->get_activeSelf());
    EXPECT_TRUE(panel->GetRows().empty());

    Army(N(1))->BuyPoints(2);
    ASSERT_EQ(1u, Army(N(1))->orders.size());
    Game::ArmyOrder* batch = Army(N(1))->orders[0];
    // The purchase above has already added this batch's row through the army's own announcement,
    // so the call must recognise the batch and leave a single row.
    panel->AddRow(batch); // the batch announced a second time
    ASSERT_EQ(1u, panel->GetRows().size());
    EXPECT_EQ("2", TextOf(panel->GetRows()[0]->amountLabel));
    // The rows were right before this call; the refresh is what brings the container's own
    // visibility in line with them.
    Window()->RefreshContent();
    EXPECT_TRUE(panel->rowContainer->get_gameObject()->get_activeSelf());

    // Closed from its row, the batch goes at the army's next day and its row with it.
    panel->GetRows()[0]->OnClickClose();
    Army(N(1))->UpdateDay();
    EXPECT_TRUE(panel->GetRows().empty());
    Window()->RefreshContent();
    EXPECT_FALSE(panel->rowContainer->get_gameObject()->get_activeSelf());
}

// With the days paused the windows' periodic refresh does not run: a purchase still shows its batch's row
// and the budget it took at once.
TEST_F(WarEffortSideTest, ABatchBoughtWhileTheDaysArePausedShowsItsRowAndTheBudgetAtOnce)
{
    StartWorld();
    // A small budget makes the change easy to see: buying 2 points at 1 each takes it from 6 to 4.
    SetFreeBudget(N(1), 6);
    m_Driver->Tap("HudCanvas/TimeBar/Pause");
    m_Driver->Frames(1);
    ASSERT_TRUE(Game::TimeGroup::GetClock()->IsPaused());
    OpenWindow();
    auto* panel = SidePanel<Game::WarEffortPanel>();
    // Index 0 is where the builder puts the budget labels. If the order there changes, the cast
    // gives null and the assert stops the test before the pointer is used.
    auto* pool = dynamic_cast<Game::PoolLabels*>((*panel->extraWidgets)[0]);
    ASSERT_NE(nullptr, pool);
    EXPECT_EQ("6", TextOf(pool->freeLabel));
    m_Driver->Tap(kRaise);
    ASSERT_TRUE(m_Driver->RunUntil([&] { return Trade()->IsShown(); }, 5, "the trade window shown"));
    Trade()->quantitySlider->set_value(2.0f);
    m_Driver->Tap(kTradeConfirm);
    m_Driver->Frames(2);
    ASSERT_EQ(1u, Army(N(1))->orders.size());
    // Checks the whole chain of parents, so the container has to be really visible and not merely
    // switched on itself. No refresh is called by the test before this point.
    EXPECT_TRUE(panel->rowContainer->get_gameObject()->get_activeInHierarchy());
    ASSERT_EQ(1u, panel->GetRows().size());
    EXPECT_EQ("2", TextOf(panel->GetRows()[0]->amountLabel));
    EXPECT_EQ("4", TextOf(pool->freeLabel)) << "the bought points' budget is taken";
}

TEST_F(WarEffortSideTest, ThePoolLineShowsTheFreeBudgetWithinZeroAndTheCapacity)
{
    StartWorld();
    OpenWindow();
    auto* panel = SidePanel<Game::WarEffortPanel>();
    // The line shows the free budget held between 0 and this capacity: 50 becomes 12, 5 stays 5
    // and -30 becomes 0.
    Army(N(1))->capacity = 12;
    Game::BudgetModule* budget = Budget(N(1));
    struct Case
    {
        // The free budget the case wants, which SetFreeBudget turns into the module's fixed
        // amount; it is not that amount itself.
        int32_t fixed;
        const char* shown;
    };
    for (const Case& c : {Case{50, "12/12"}, Case{5, "5/12"}, Case{-30, "0/12"}})
    {
        SetFreeBudget(N(1), c.fixed);
        // Confirms the starting figure first, so that a failure on the text below points at the
        // label and not at the budget.
        ASSERT_EQ(c.fixed, budget->GetFree());
        panel->Refresh();
        EXPECT_EQ(c.shown, TextOf(panel->poolLabel)) << c.fixed;
    }
}

// The army's panel reads as captioned lines: each of the budget's three figures has a caption of its own
// to its left on its row, no two texts of the panel overlap, and the side column stays inside the window.
TEST_F(WarEffortSideTest, TheBudgetsThreeFiguresEachSitOnACaptionedLineOfTheirOwn)
{
    StartWorld();
    OpenWindow();
    auto* panel = SidePanel<Game::WarEffortPanel>();
    auto* pool = dynamic_cast<Game::PoolLabels*>((*panel->extraWidgets)[0]);
    ASSERT_NE(nullptr, pool);
    using Game::Testing::ScreenDriver;
    std::vector<std::string> captions;
    // For each figure the caption is found as the other text under the same line object, so the
    // test needs no caption names and works in any language.
    for (VantoEngine::UI::Text* value : {pool->totalLabel, pool->allocatedLabel, pool->freeLabel})
    {
        const VantoEngine::Rect shown = ScreenDriver::ScreenRect(value->get_gameObject());
        VantoEngine::UI::Text* caption = nullptr;
        auto* texts =
            value->get_transform()->get_parent()->get_gameObject()->GetComponentsInChildren<VantoEngine::UI::Text>();
        // Keeps the last text that is not the value; the check for exactly two texts below makes
        // that the only possible one.
        for (size_t i = 0; i < texts->Length(); ++i)
            if ((*texts)[i] != value)
                caption = (*texts)[i];
        ASSERT_NE(nullptr, caption) << TextOf(value) << " has a caption on its line";
        ASSERT_EQ(2u, texts->Length()) << TextOf(value) << "'s line holds its caption and itself alone";
        const VantoEngine::Rect captionShown = ScreenDriver::ScreenRect(caption->get_gameObject());
        // Left and right are compared edge to edge, so touching is allowed, and the two centres
        // may differ by half a pixel in height.
        EXPECT_LE(captionShown.get_xMax(), shown.get_xMin()) << TextOf(caption) << " before its figure";
        EXPECT_NEAR(captionShown.get_center().y, shown.get_center().y, 0.5f) << TextOf(caption) << " on its row";
        captions.push_back(TextOf(caption));
    }
    // All three pairs are compared, because two different neighbours could still leave the first
    // and last caption equal.
    EXPECT_NE(captions[0], captions[1]);
    EXPECT_NE(captions[1], captions[2]);
    EXPECT_NE(captions[0], captions[2]);

    auto* texts = panel->get_gameObject()->GetComponentsInChildren<VantoEngine::UI::Text>();
    // Starting j at i + 1 takes each pair once and keeps a text from being compared with itself.
    for (size_t i = 0; i < texts->Length(); ++i)
        for (size_t j = i + 1; j < texts->Length(); ++j)
        {
            VantoEngine::Rect a = ScreenDriver::ScreenRect((*texts)[i]->get_gameObject());
            const VantoEngine::Rect b = ScreenDriver::ScreenRect((*texts)[j]->get_gameObject());
            // Lines that only touch are apart; the scaled canvas may leave a fraction of a pixel.
            a = {a.get_xMin() + 0.5f, a.get_yMin() + 0.5f, a.get_width() - 1.0f, a.get_height() - 1.0f};
            EXPECT_FALSE(a.Overlaps(b)) << (*texts)[i]->get_gameObject()->get_name() << " and "
                                        << (*texts)[j]->get_gameObject()->get_name();
        }
    const VantoEngine::Rect window =
        ScreenDriver::ScreenRect(ScreenDriver::Find("MainCanvas(Clone)/WarEffortWindow/Root/Panel"));
    // Goes through pictures as well as texts. The comparison is of the vertical extent, with half
    // a pixel of slack for the canvas scale.
    auto* side = ScreenDriver::Find(kSide)->GetComponentsInChildren<VantoEngine::UI::Graphic>();
    for (size_t i = 0; i < side->Length(); ++i)
    {
        const VantoEngine::Rect r = ScreenDriver::ScreenRect((*side)[i]->get_gameObject());
        EXPECT_TRUE(r.get_yMin() >= window.get_yMin() - 0.5f && r.get_yMax() <= window.get_yMax() + 0.5f)
            << (*side)[i]->get_gameObject()->get_name() << " inside the window";
    }
}

TEST_F(WarEffortSideTest, TheValueLabelsShowANegativeFreeBudgetAndTheScaledAmountNegated)
{
    StartWorld();
    OpenWindow();
    auto* panel = SidePanel<Game::WarEffortPanel>();
    auto* pool = dynamic_cast<Game::PoolLabels*>((*panel->extraWidgets)[0]);
    // The cost label is the third entry in the builder's order, after the budget labels and the
    // due date.
    auto* cost = dynamic_cast<Game::WarEffortAmountLabel*>((*panel->extraWidgets)[2]);
    ASSERT_NE(nullptr, pool);
    ASSERT_NE(nullptr, cost);
    // Sets the total 7 below the commitments, whatever these are, so the expected total and
    // commitments are read from the module and only the free part is a fixed text.
    SetFreeBudget(N(1), -7);
    Army(N(1))->maintenanceTotal = 12;
    Window()->RefreshContent();
    const Game::BudgetModule* budget = Budget(N(1));
    EXPECT_EQ(std::to_string(budget->GetTotal()), TextOf(pool->totalLabel));
    EXPECT_EQ(std::to_string(budget->GetCommitted()), TextOf(pool->allocatedLabel));
    EXPECT_EQ("-7", TextOf(pool->freeLabel)) << "commitments above the total leave a negative free part";
    // The same 12 is shown twice: negated as a cost in this label and plain in the panel's own
    // amount line. Clearing negate and refreshing turns the label back to 12.
    EXPECT_EQ("-12", TextOf(cost->GetLabel())) << "negated by default";
    EXPECT_EQ("12", TextOf(panel->amountLabel));
    cost->negate = false;
    cost->Refresh();
    EXPECT_EQ("12", TextOf(cost->GetLabel()));
}

TEST_F(WarEffortSideTest, TheEnemiesHideAtPeaceAndCountFromTheBlocLeadersSide)
{
    StartWorld(3);
    OpenWindow();
    auto* enemies = SidePanel<Game::EnemyNationsPanel>();
    // Refreshed directly, as this panel is not in the window's list of panels. It hides its own
    // object at peace but still answers the next Refresh, which has to show it again.
    enemies->Refresh();
    EXPECT_FALSE(enemies->get_gameObject()->get_activeSelf()) << "at peace";

    // n1 in n0's bloc; the leader attacks n2: the member sees the defender as its enemy.
    MakeBloc({0, 1});
    wars->StartWar(N(0), N(2), false, true);
    ASSERT_TRUE(N(1)->IsAtWar());
    enemies->Refresh();
    EXPECT_TRUE(enemies->get_gameObject()->get_activeSelf());
    // Exactly one enemy: neither the leader nor the player itself may appear in the list.
    ASSERT_EQ(1u, enemies->GetEnemies().size());
    EXPECT_EQ(N(2), enemies->GetEnemies()[0]);
}

// A nation that joined a bloc after it declared its own war still fights that war's defender, not itself.
TEST_F(WarEffortSideTest, ABlocMemberAttackingInItsOwnNameSeesTheDefenderAsTheEnemy)
{
    StartWorld(4);
    // The war must start before the bloc is made, so that N(1) stays the attacker while its leader
    // becomes N(0). A side judged by the leader alone would not find N(0) as attacker and would
    // count N(1) among its own enemies.
    Game::War* war = wars->StartWar(N(1), N(3), false, true);
    MakeBloc({0, 1});
    ASSERT_EQ(N(1), war->GetAttacker());
    ASSERT_EQ(N(0), N(1)->GetBlocLeader());
    OpenWindow();
    auto* enemies = SidePanel<Game::EnemyNationsPanel>();
    enemies->Refresh();
    // Compares the complete lists, so an extra nation, such as the player itself, fails the check
    // as much as a missing one.
    EXPECT_EQ(std::vector<Nation*>{N(3)},
              std::vector<Nation*>(enemies->GetEnemies().begin(), enemies->GetEnemies().end()));
}

TEST_F(WarEffortSideTest, AnEnemyBlocOfFiveShowsFiveFlagsAndARebelsFlagLeavesTheCamera)
{
    StartWorld(7);
    // Five nations with N(2) leading. The war is declared on the leader alone, and the other four
    // have to come in as enemies through the bloc.
    MakeBloc({2, 3, 4, 5, 6});
    wars->StartWar(N(1), N(2), false, true);
    Game::MapCameraController* camera = AddMapCamera(N(1));
    OpenWindow();
    auto* enemies = SidePanel<Game::EnemyNationsPanel>();
    enemies->Refresh();
    m_Driver->Frames(2);
    ASSERT_EQ(5u, enemies->GetEnemies().size());
    int32_t shown = 0;
    // Counts the rows that are switched on, so a row that exists but is hidden does not pass for a
    // flag.
    for (Game::EnemyNationRow* row : enemies->GetRows())
        shown += row->get_gameObject()->get_activeSelf() ? 1 : 0;
    EXPECT_EQ(5, shown);

    // Row 1 is N(3), second in the bloc's order. It becomes a rebel after the rows were filled and
    // the test calls no Refresh, so the state has to be read when the flag is tapped.
    N(3)->SetIsRebel(true);
    m_Driver->Tap(enemies->GetRows()[1]->get_gameObject());
    m_Driver->Frames(1);
    EXPECT_FALSE(camera->gliding) << "a rebel's flag does not move the camera";
    // The same row is tapped again with only the rebel state changed, which shows that nothing
    // else held the camera back the first time.
    N(3)->SetIsRebel(false);
    m_Driver->Tap(enemies->GetRows()[1]->get_gameObject());
    m_Driver->Frames(1);
    EXPECT_TRUE(camera->gliding) << "another's flag glides to its capital";
}
} // namespace wareffortsidetests
