// The item cost dialog over the played sample: a nation item's start request from the registry opens
// it (not the request window) and its confirm, tapped, starts the item once; the requirement and budget
// lines show only when their value is not 0, a have above need is shown as need, revoking shows the
// upkeeps and the budget with a minus sign, and the open variants choose their buttons.

#include <gtest/gtest.h>

#include <string>

#include "Game/Model/Nations/NationStateSet.h"
#include "Game/Modules/BudgetModule.h"
#include "Game/Modules/IntValueModule.h"
#include "Game/Rules/Items/ItemNode.h"
#include "Game/Rules/Items/ItemOrder.h"
#include "Game/Rules/Items/ItemRegistry.h"
#include "Game/UI/Items/ItemCostPanel.h"
#include "Game/UI/Items/ItemRequestWindow.h"
#include "Game/UI/Items/ItemTreeTestSupport.h"
#include "Packages/WidgetKit/KitLabel.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "UILibrary/Controls/Button.h"

namespace itemcostpaneltests
{
using screentestsupport::Utf8;

constexpr const char* kConfirm = "MainCanvas(Clone)/ItemCostPanel/Panel/First";
constexpr const char* kCancel = "MainCanvas(Clone)/ItemCostPanel/Panel/Third";

class ItemCostPanelTest : public itemtreetestsupport::ItemTreeSampleTest
{
protected:
    void SetUp() override
    {
        ItemTreeSampleTest::SetUp();
        StartSample();
        m_Item = nullptr;
        for (Game::NationItemEntry* entry : Items()->entries)
            if (m_Item == nullptr && entry != nullptr && entry->data != nullptr && entry->IsNotStarted() &&
                entry->CanPerform(Player(), nullptr))
                m_Item = entry;
        ASSERT_NE(nullptr, m_Item) << "a sample item the player may start";
    }
    Game::ItemCostPanel* Panel() const
    {
        auto* window = VantoEngine::CheckedCast<Game::ItemRequestWindow>(m_Hud.panels->GetItemRequestWindow());
        return window->costPanel;
    }
    static std::string Text(WidgetKit::KitLabel* label) { return Utf8(label->get_text()); }
    static bool Active(VantoEngine::GameObject* object) { return object->get_activeSelf(); }

    Game::NationItemEntry* m_Item = nullptr;
};

TEST_F(ItemCostPanelTest, AnItemStartOpensTheCostDialogWhoseTappedConfirmStartsTheItemOnce)
{
    ASSERT_NE(nullptr, Game::ItemRegistry::OpenItemStartPanel(Player(), m_Item->GetIdentifier()));
    ASSERT_TRUE(m_Driver->RunUntil([&] { return Panel()->IsShown(); }, 60, "the cost dialog"));
    EXPECT_FALSE(m_Hud.panels->GetItemRequestWindow()->IsShown()) << "the dialog in the request window's place";
    EXPECT_TRUE(Active(Panel()->firstElement));
    EXPECT_FALSE(Active(Panel()->secondElement)) << "confirm and cancel only";
    EXPECT_TRUE(Active(Panel()->thirdElement));
    EXPECT_TRUE(Active(Panel()->newEntryElement));
    EXPECT_FALSE(Active(Panel()->existingEntryElement));
    EXPECT_EQ(std::to_string(Items()->GetPreparationDays(m_Item)), Text(Panel()->daysLabel));
    // The cost against what the player has, as the HUD writes every have-and-need pair: the player can pay it.
    const std::string cost = std::to_string(m_Item->GetResourceCost(Player(), nullptr));
    EXPECT_EQ(cost + "/" + cost, Text(Panel()->resourceCostLabel));
    EXPECT_EQ(Utf8(m_Item->GetDisplayName()), Utf8(Panel()->bodyLabel->get_text()));

    m_Driver->Tap(kConfirm);
    // Preparing, the item keeps its status; its order is the start.
    ASSERT_TRUE(m_Driver->RunUntil([&] { return m_Item->GetOperation() != nullptr; }, 30, "the item started"));
    m_Driver->Frames(20);
    int32_t orders = 0;
    for (const Game::ItemOrder* order : Items()->orders)
        orders += order != nullptr && order->entry == m_Item ? 1 : 0;
    EXPECT_EQ(1, orders) << "started once";
    EXPECT_EQ(nullptr, Panel()->GetRequest()) << "the confirmed request is gone: a second confirm does nothing";
    EXPECT_FALSE(Panel()->IsShown());
}

TEST_F(ItemCostPanelTest, AConfirmTappedTwiceStartsTheItemOnce)
{
    ASSERT_NE(nullptr, Game::ItemRegistry::OpenItemStartPanel(Player(), m_Item->GetIdentifier()));
    ASSERT_TRUE(m_Driver->RunUntil([&] { return Panel()->IsShown(); }, 60, "the cost dialog"));
    m_Driver->Tap(kConfirm);
    m_Driver->Tap(kConfirm);
    m_Driver->Frame();
    m_Driver->Tap(kConfirm);
    ASSERT_TRUE(m_Driver->RunUntil([&] { return m_Item->GetOperation() != nullptr; }, 30, "the item started"));
    m_Driver->Frames(20);
    int32_t orders = 0;
    for (const Game::ItemOrder* order : Items()->orders)
        orders += order != nullptr && order->entry == m_Item ? 1 : 0;
    EXPECT_EQ(1, orders) << "started once";
    EXPECT_FALSE(Panel()->IsShown());
}

// The dialog hides at once when answered and frees the HUD's dialog slot: the next request, made after,
// shows (a close that never told the queue kept every later dialog away for the rest of the game).
TEST_F(ItemCostPanelTest, AfterAnAnsweredDialogTheNextRequestShows)
{
    for (const char* answer : {kCancel, kConfirm})
    {
        ASSERT_NE(nullptr, Game::ItemRegistry::OpenItemStartPanel(Player(), m_Item->GetIdentifier()));
        ASSERT_TRUE(m_Driver->RunUntil([&] { return Panel()->IsShown(); }, 60, "the cost dialog")) << answer;
        m_Driver->Tap(answer);
        m_Driver->Frames(2);
        EXPECT_FALSE(Panel()->IsShown()) << answer;
    }
    ASSERT_NE(nullptr, m_Item->GetOperation()) << "the confirmed start";
    Items()->CancelOrder(m_Item, nullptr);
}

// A second start asked for while the dialog is up (another road to the registry than a tap on the
// dialog's backdrop) waits for the first's answer: the dialog keeps the first item whole, its confirm
// starts that one only, and the second then shows whole in its turn; a cancel of the first also
// brings the second.
TEST_F(ItemCostPanelTest, ASecondRequestWhileTheDialogIsUpWaitsForTheFirstsAnswerAndThenShowsWhole)
{
    // Harbours needs nothing of the first item: it may start whether or not that one does.
    Game::NationItemEntry* other = Entry("harbours");
    ASSERT_NE(m_Item, other);
    ASSERT_TRUE(other->CanPerform(Player(), nullptr));
    const auto started = [&](const Game::NationItemEntry* item)
    {
        int32_t orders = 0;
        for (const Game::ItemOrder* order : Items()->orders)
            orders += order != nullptr && order->entry == item ? 1 : 0;
        return orders;
    };
    for (const bool cancelFirst : {false, true})
    {
        ASSERT_NE(nullptr, Game::ItemRegistry::OpenItemStartPanel(Player(), m_Item->GetIdentifier()));
        ASSERT_TRUE(m_Driver->RunUntil([&] { return Panel()->IsShown(); }, 60, "the cost dialog"));
        const std::string firstDays = Text(Panel()->daysLabel);
        ASSERT_NE(nullptr, Game::ItemRegistry::OpenItemStartPanel(Player(), other->GetIdentifier()));
        m_Driver->Frames(10);
        ASSERT_TRUE(Panel()->IsShown()) << "the first stays up";
        EXPECT_EQ(Utf8(m_Item->GetDisplayName()), Utf8(Panel()->bodyLabel->get_text()));
        EXPECT_EQ(firstDays, Text(Panel()->daysLabel)) << "its figures are the first item's";

        m_Driver->Tap(cancelFirst ? kCancel : kConfirm);
        ASSERT_TRUE(m_Driver->RunUntil(
            [&] { return Panel()->IsShown() && Utf8(Panel()->bodyLabel->get_text()) == Utf8(other->GetDisplayName()); },
            90, "the second request shown"));
        EXPECT_EQ(cancelFirst ? 0 : 1, started(m_Item)) << "cancel " << cancelFirst;
        EXPECT_EQ(0, started(other)) << "nothing before its own answer";
        EXPECT_EQ(std::to_string(Items()->GetPreparationDays(other)), Text(Panel()->daysLabel));
        m_Driver->Tap(kConfirm);
        ASSERT_TRUE(m_Driver->RunUntil([&] { return started(other) == 1; }, 30, "the second started"));
        m_Driver->Frames(20);
        EXPECT_FALSE(Panel()->IsShown()) << "nothing more waits";
        EXPECT_EQ(cancelFirst ? 0 : 1, started(m_Item));
        EXPECT_EQ(1, started(other));
        Items()->CancelOrder(other, nullptr);
        if (!cancelFirst)
            Items()->CancelOrder(m_Item, nullptr);
        m_Driver->Frames(2);
    }
}

TEST_F(ItemCostPanelTest, TheRequirementAndBudgetLinesShowOnlyForValuesAndAHaveAboveNeedShowsTheNeed)
{
    struct Case
    {
        int32_t requirement;
        float budget;
        int32_t score;
        bool requirementShown;
        bool budgetShown;
        const char* requirementText;
    } cases[] = {
        {0, 0.0f, 0, false, false, nullptr},
        {40, 0.0f, 1000, true, false, "40/40"},
        {0, 30.0f, 0, false, true, nullptr},
        {25, 5.0f, 10, true, true, "10/25"},
    };
    for (const Case& c : cases)
    {
        m_Item->data->requirement = c.requirement;
        m_Item->data->budgetCost = c.budget;
        Game::IntValueModule::Of(Player()->GetKind1Module())->SetValue(c.score);
        Panel()->ShowItemStart(Player(), m_Item);
        EXPECT_EQ(c.requirementShown, Active(Panel()->requirementLine)) << c.requirement;
        EXPECT_EQ(c.budgetShown, Active(Panel()->budgetLine)) << c.budget;
        if (c.requirementText != nullptr)
        {
            // ShowRequirement's pair, then the line's plain number in its colour.
            Panel()->ShowRequirement(m_Item, Player());
            EXPECT_EQ(c.requirementText, Text(Panel()->requirementLabel)) << c.requirement;
        }
    }
}

TEST_F(ItemCostPanelTest, RevokingShowsTheUpkeepsAndTheBudgetWithAMinusSign)
{
    m_Item->data->resourceUpkeep = 6;
    m_Item->data->primaryUpkeep = 0;
    m_Item->data->budgetCost = 12.0f;
    Panel()->ShowItemRevoke(Player(), m_Item);
    const int32_t upkeep = m_Item->GetItemResourceUpkeep(Player());
    ASSERT_NE(0, upkeep);
    EXPECT_EQ("-" + std::to_string(upkeep), Text(Panel()->resourceUpkeepLabel));
    EXPECT_EQ("0", Text(Panel()->primaryUpkeepLabel));
    EXPECT_TRUE(Active(Panel()->budgetLine));
    EXPECT_EQ("-" + std::to_string(m_Item->GetBudgetCost(Player())), Text(Panel()->budgetLabel));
    EXPECT_FALSE(Active(Panel()->requirementLine));
    EXPECT_FALSE(Active(Panel()->newEntryElement));
    EXPECT_TRUE(Active(Panel()->existingEntryElement));
    EXPECT_FALSE(Active(Panel()->daysLabel->get_transform()->get_parent()->get_gameObject()));
}

TEST_F(ItemCostPanelTest, EachOpenVariantShowsItsButtonsAndTheLastTwoEnableTheFirst)
{
    struct Case
    {
        void (Game::ItemCostPanel::*open)(Game::DialogAction*, Game::DialogAction*, scriptrt::String*);
        bool first;
        bool second;
        bool third;
        bool enables;
    } cases[] = {
        {&Game::ItemCostPanel::OpenConfirmCancel, true, false, true, false},
        {&Game::ItemCostPanel::OpenAll, true, true, true, false},
        {&Game::ItemCostPanel::OpenConfirmOnly, true, false, false, true},
        {&Game::ItemCostPanel::OpenSecondOnly, false, true, true, true},
    };
    auto* first = Panel()->firstButton->GetComponent<VantoEngine::UI::Button>();
    for (const Case& c : cases)
    {
        Panel()->SetButtonEnabled(false);
        (Panel()->*c.open)(nullptr, nullptr, scriptrt::StringNew("text"));
        EXPECT_EQ(c.first, Active(Panel()->firstElement));
        EXPECT_EQ(c.second, Active(Panel()->secondElement));
        EXPECT_EQ(c.third, Active(Panel()->thirdElement));
        EXPECT_EQ(c.enables, first->get_interactable());
        EXPECT_EQ("text", Utf8(Panel()->bodyLabel->get_text()));
    }
}
} // namespace itemcostpaneltests
