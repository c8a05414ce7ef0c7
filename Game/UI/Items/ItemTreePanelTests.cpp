// The kit item tree screen over the played sample (its "economy" tree: roads, railways under it, then
// harbours; its "state" tree: census), opened from the item tree window's Rows button: one panel per
// tree with its rows depth-first, the collapse rule, the indent, the figures that hide at 0, the
// states a row shows as it is set up and refreshed, and a tapped row's start through the cost dialog.

#include <gtest/gtest.h>

#include <string>

#include "Game/Model/Nations/NationStateSet.h"
#include "Game/Modules/NationScriptModule.h"
#include "Game/Rules/Items/ItemNode.h"
#include "Game/Rules/Items/ItemOrder.h"
#include "Game/UI/Items/ItemCostPanel.h"
#include "Game/UI/Items/ItemRequestWindow.h"
#include "Game/UI/Items/ItemTreePanel.h"
#include "Game/UI/Items/ItemTreeScreen.h"
#include "Game/UI/Items/ItemTreeTestSupport.h"
#include "Game/UI/Items/ItemUpkeepLabel.h"
#include "Packages/WidgetKit/KitLabel.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "UILibrary/Controls/Button.h"
#include "UILibrary/Graphics/Image.h"

namespace itemtreepaneltests
{
using Game::ItemTreePanel;
using Game::ItemTreeRow;
using screentestsupport::Utf8;

constexpr const char* kConfirm = "MainCanvas(Clone)/ItemCostPanel/Panel/First";

class ItemTreePanelTest : public itemtreetestsupport::ItemTreeSampleTest
{
protected:
    void SetUp() override
    {
        ItemTreeSampleTest::SetUp();
        StartSample();
        ShowTree();
        m_Driver->Tap(PathIn("Rows").c_str());
        ASSERT_TRUE(m_Driver->RunUntil([&] { return Screen()->IsShown(); }, 30, "the kit item tree screen"));
        m_Driver->Frames(2);
    }
    Game::ItemTreeScreen* Screen() const
    {
        return VantoEngine::CheckedCast<Game::ItemTreeScreen>(m_Hud.panels->GetItemTreeScreen());
    }
    ItemTreePanel* Economy() const { return (*Screen()->container->panels)[0]; }
    ItemTreeRow* Row(ItemTreePanel* panel, int32_t i) const { return (*panel->rows)[i]; }
    static bool Shown(ItemTreeRow* row) { return row->get_gameObject()->get_activeSelf(); }
    static std::string Value(WidgetKit::KitLabel* label)
    {
        return label->get_gameObject()->get_activeSelf() ? Utf8(label->get_text()) : "(hidden)";
    }
};

TEST_F(ItemTreePanelTest, TheScreenHoldsAPanelPerTreeWithItsItemsDepthFirst)
{
    ASSERT_EQ(2, Screen()->container->panels->Count());
    EXPECT_FALSE(Tree()->IsShown()) << "the screen opens in the tree window's place";
    ASSERT_EQ(3, Economy()->rows->Count());
    const char* names[] = {"roads", "railways", "harbours"};
    const int32_t depths[] = {0, 1, 0};
    for (int32_t i = 0; i < 3; ++i)
    {
        EXPECT_EQ(Entry(names[i]), Row(Economy(), i)->GetItem()) << names[i];
        EXPECT_EQ(depths[i], Row(Economy(), i)->depth) << names[i];
        EXPECT_EQ(static_cast<float>(depths[i] * Economy()->spacingUnit),
                  Row(Economy(), i)->get_transform()->get_localPosition().x);
    }
    ItemTreePanel* state = (*Screen()->container->panels)[1];
    EXPECT_EQ(Economy()->GetHeight(), -state->get_transform()->get_localPosition().y) << "stacked under the first";
}

TEST_F(ItemTreePanelTest, ACollapsedRootHidesEveryLaterDeeperRowAlsoUnderALaterExpandedRoot)
{
    // A fourth row, under the second root.
    Game::ItemNode* under = Game::ItemNode::New();
    under->level = 1;
    under->id = Entry("railways")->GetIdentifier();
    Economy()->AddRow(under);
    ASSERT_EQ(4, Economy()->rows->Count());
    Row(Economy(), 0)->ToggleCollapsed();
    EXPECT_TRUE(Shown(Row(Economy(), 0)));
    EXPECT_FALSE(Shown(Row(Economy(), 1)));
    EXPECT_TRUE(Shown(Row(Economy(), 2))) << "a later root stays";
    EXPECT_FALSE(Shown(Row(Economy(), 3))) << "the minimum depth is never raised within a layout";
    EXPECT_EQ(2, Economy()->laidOutRowCount);
    Row(Economy(), 0)->ToggleCollapsed();
    EXPECT_EQ(4, Economy()->laidOutRowCount);

    // Depth 3 with the default spacing unit: 30 in.
    Row(Economy(), 3)->depth = 3;
    Economy()->Layout();
    EXPECT_EQ(30.0f, Row(Economy(), 3)->get_transform()->get_localPosition().x);

    // The panel itself collapses to its header, and the next panel moves up.
    ItemTreePanel* state = (*Screen()->container->panels)[1];
    m_Driver->Tap(Economy()->headerButton->get_gameObject());
    EXPECT_TRUE(Economy()->collapsed);
    EXPECT_EQ(static_cast<float>(Economy()->headerHeight), -state->get_transform()->get_localPosition().y);
}

TEST_F(ItemTreePanelTest, ZeroFiguresHideTheirLabelsAndAStateWithoutAnOperationReadsNone)
{
    ItemTreeRow* row = Row(Economy(), 0);
    row->ShowUpkeep(0, 5);
    EXPECT_EQ("(hidden)", Value(row->resourceUpkeepLabel));
    EXPECT_EQ("5", Value(row->primaryUpkeepLabel));
    ASSERT_EQ(nullptr, row->GetItem()->GetOperation());
    for (int32_t state : {1, 3})
    {
        row->ShowState(state);
        EXPECT_EQ(state, row->shownState);
        EXPECT_EQ("(hidden)", Value(row->daysLabel)) << "no operation: no days left";
        EXPECT_EQ("(hidden)", Value(row->resourceUpkeepLabel));
    }
}

TEST_F(ItemTreePanelTest, SetUpARunningItemShowsCompletedAndTheNextRefreshItsOrdersPhase)
{
    Game::NationItemEntry* roads = Entry("roads");
    ASSERT_TRUE(Items()->StartEntry(roads));
    ASSERT_NE(nullptr, roads->GetOperation());
    ItemTreeRow* row = Row(Economy(), 0);
    row->Setup(roads);
    EXPECT_EQ(2, row->shownState);
    EXPECT_EQ(row->colourB, row->background->get_color());
    EXPECT_EQ("(hidden)", Value(row->daysLabel));
    row->Refresh();
    EXPECT_EQ(1, row->shownState) << "preparing";
    EXPECT_EQ(row->colourA, row->background->get_color());
    EXPECT_EQ(std::to_string(roads->GetOperation()->GetDaysLeft()), Value(row->daysLabel));
    Items()->CancelOrder(roads, nullptr);
}

TEST_F(ItemTreePanelTest, ATappedRowAsksThroughTheCostDialogAndItsConfirmStartsTheItem)
{
    Game::NationItemEntry* roads = Entry("roads");
    ASSERT_TRUE(roads->IsNotStarted());
    m_Driver->Tap(Row(Economy(), 0)->button->get_gameObject());
    auto* request = VantoEngine::CheckedCast<Game::ItemRequestWindow>(m_Hud.panels->GetItemRequestWindow());
    ASSERT_TRUE(m_Driver->RunUntil([&] { return request->costPanel->IsShown(); }, 60, "the cost dialog"));
    m_Driver->Tap(kConfirm);
    ASSERT_TRUE(m_Driver->RunUntil([&] { return roads->GetOperation() != nullptr; }, 30, "the start"));
    m_Driver->Frames(2);
    Screen()->Hide();
    m_Driver->Frames(2);
    Screen()->Show();
    m_Driver->Frames(2);
    EXPECT_EQ(1, Row(Economy(), 0)->shownState) << "the rows follow their items when the screen opens";
    Items()->CancelOrder(roads, nullptr);
}
// The item upkeep the player pays, on the screen's title line as it opens: the upkeep units of the
// player's items times the two rates of its script module, truncated toward zero and never below 0.
TEST_F(ItemTreePanelTest, TheUpkeepLabelShowsTheUpkeepUnitsTimesBothRatesTruncatedAndNeverBelowZero)
{
    Game::NationStateSet* set = Player()->GetStateSet();
    auto* rates = Game::NationScriptModule::Of(Player()->GetKind22Module());
    ASSERT_NE(nullptr, rates);
    const struct
    {
        int32_t units;
        float rateA;
        float rateB;
        const char* shown;
    } cases[] = {
        {0, 1.0f, 1.0f, "0"},
        {10, 0.25f, 0.5f, "7"}, // 7.5 truncated
        {3, 1.0f, 0.0f, "3"},
        {10, -0.5f, 0.1f, "0"}, // a negative charge shows 0
    };
    for (const auto& c : cases)
    {
        set->SetUpkeepUnits(c.units);
        rates->SetRateA(c.rateA);
        rates->SetRateB(c.rateB);
        Screen()->Hide();
        m_Driver->Frames(2);
        Screen()->Show();
        m_Driver->Frames(2);
        EXPECT_EQ(c.shown, Utf8(Screen()->upkeepLabel->label->get_text()))
            << c.units << " x " << c.rateA << "+" << c.rateB;
    }
}
} // namespace itemtreepaneltests
