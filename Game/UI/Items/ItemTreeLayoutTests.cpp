// The item tree's pages as the data tool lays them out from the sample's trees, their connectors' side
// points and straight lines, the nodes' binding to the player's entries, and their state sprites.

#include <gtest/gtest.h>

#include <string>

#include "Game/Model/Nations/NationStateSet.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/Modules/IntValueModule.h"
#include "Game/UI/Items/ItemTreeNodeButton.h"
#include "Game/UI/Items/ItemTreeTestSupport.h"
#include "Game/UI/Items/ItemsTheme.h"
#include "Game/UI/Items/TreeConnector.h"
#include "ScriptingAPI/Core/ManagedCasts.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/UI/RectTransform.h"
#include "Testing/LogCapture.h"
#include "UILibrary/Graphics/Image.h"

namespace itemtreelayouttests
{
using Game::ItemTreeLayout;
using Game::TreeConnector;
using itemtreetestsupport::ItemTreeSampleTest;
using VantoEngine::Vector2;
using VantoEngine::Vector3;
namespace Theme = Game::Authoring::Theme;

// Play tests take their page from Tree()->layouts after ShowTree; the authoring tests take it from
// the scenario's page list through Page. Node, RectOf and At look a key up without a null test, so
// the key must be on the page.
class ItemTreeLayoutTest : public ItemTreeSampleTest
{
protected:
    ItemTreeLayout* Page(int32_t index) const
    {
        return (*Session()->GetCurrentScenario()->itemPagePrefabs)[index]->GetComponent<ItemTreeLayout>();
    }
    static Game::ItemTreeNodeButton* Node(ItemTreeLayout* page, const char* key)
    {
        return VantoEngine::TryCast<Game::ItemTreeNodeButton>(page->TryGetNode(scriptrt::StringNew(key))->nodeWidget);
    }
    static VantoEngine::RectTransform* RectOf(ItemTreeLayout* page, const char* key)
    {
        return VantoEngine::TryCast<VantoEngine::RectTransform>(
            page->TryGetNode(scriptrt::StringNew(key))->nodeWidget->get_transform());
    }
    static Vector3 At(ItemTreeLayout* page, const char* key)
    {
        return page->TryGetNode(scriptrt::StringNew(key))->nodeWidget->get_transform()->get_localPosition();
    }
};

TEST_F(ItemTreeLayoutTest, BuildingAgainMakesNothingNewAndKeepsWhereEveryNodeStands)
{
    StartSample();
    ItemTreeLayout* economy = Page(0);
    // Page 0 holds two roots, roads and harbours, and railways as the only child of roads: three
    // nodes, one connector.
    ASSERT_EQ(3, economy->GetNodeCount()) << "roads, railways, harbours";
    const int32_t children = economy->get_transform()->get_childCount();
    // A designer moved a node; building again leaves it there and adds no widget or connector.
    auto* railways = economy->TryGetNode(scriptrt::StringNew("railways"))->nodeWidget;
    // A spot the layout would not choose: as first child of roads, railways would get the indent
    // as its x, not 500.
    railways->get_transform()->set_localPosition({500.0f, -300.0f, 0.0f});
    // All three keys are found, so LayoutNodes passes over the making and placing of widgets and
    // lines.
    economy->Build();
    EXPECT_EQ(3, economy->GetNodeCount());
    EXPECT_EQ(children, economy->get_transform()->get_childCount());
    EXPECT_EQ(1, economy->connectors->Count()) << "one parent-child pair";
    EXPECT_EQ(500.0f, At(economy, "railways").x);
}

TEST_F(ItemTreeLayoutTest, AFirstChildStandsOneIndentRightAtItsParentsHeightAndLaterOnesSpacingsLower)
{
    StartSample();
    ItemTreeLayout* economy = Page(0);
    const Vector3 roads = At(economy, "roads");
    EXPECT_EQ(0.0f, roads.x);
    // Root index 0 is placed at minus (spacing times 0), which is -0.0f; that compares equal to
    // 0.0f.
    EXPECT_EQ(0.0f, roads.y);
    const Vector3 railways = At(economy, "railways");
    // Index 0 gives no drop below the parent, only the indent: x = 0 + kItemTreeIndent, y = 0 - 0.
    EXPECT_EQ(roads.x + Theme::kItemTreeIndent, railways.x) << "child index 0";
    EXPECT_EQ(roads.y, railways.y);
    const Vector3 harbours = At(economy, "harbours");
    EXPECT_EQ(0.0f, harbours.x) << "root index 1";
    // The index counts among siblings, so railways between them does not push harbours further
    // down: one spacing, not two.
    EXPECT_EQ(-Theme::kItemTreeSpacing, harbours.y);
}

TEST_F(ItemTreeLayoutTest, TwoNodesOfOneKeyMapTheFirstAndOnlyItIsBound)
{
    StartSample();
    ShowTree();
    ItemTreeLayout* page = (*Tree()->layouts)[0];
    Game::ItemTreeNode* first = page->TryGetNode(scriptrt::StringNew("roads"));
    auto* copy = VantoEngine::Object::Instantiate<Game::ItemEntryButton>(first->nodeWidget, page->get_transform());
    // Put straight into the list, past AddNode, so the map learns of it only when BindToPlayer
    // rebuilds it.
    page->nodes->Add(Game::ItemTreeNode::New(scriptrt::StringNew("roads"), copy));
    page->BindToPlayer(Tree());
    // RebuildMap goes through the list in order and TryAdd refuses the second roads, so the lookup
    // still gives the first node.
    EXPECT_EQ(first, page->TryGetNode(scriptrt::StringNew("roads")));
    EXPECT_EQ(Entry("roads"), first->nodeWidget->GetEntry());
}

// The title's trees are bound to no player: its session has no game in play (the last game's player has
// no items left), so a node without an entry is no fault there; in play it is, and says so.
TEST_F(ItemTreeLayoutTest, OnlyAGameInPlayBindsTheNodesAndWarnsOfANodeWithoutAnItem)
{
    StartSample();
    ShowTree();
    ItemTreeLayout* page = (*Tree()->layouts)[0];
    Game::ItemTreeNode* first = page->TryGetNode(scriptrt::StringNew("roads"));
    auto* copy = VantoEngine::Object::Instantiate<Game::ItemEntryButton>(first->nodeWidget, page->get_transform());
    // The node needs a living widget: without one BindToPlayer passes it over before looking for
    // its entry, and no warning could come.
    page->nodes->Add(Game::ItemTreeNode::New(scriptrt::StringNew("nosuch"), copy));
    const std::string warning = "The player has no item \"nosuch\" for its tree node.";
    // In the menu BindToPlayer takes no player and returns before its loop over the nodes; in play
    // the loop runs and FindState has nothing for nosuch.
    for (const int32_t state : {Game::GameSession::kStateMenu, Game::GameSession::kStatePlaying})
    {
        Session()->SetGameState(state);
        // A new capture for each round, so a message is counted only for the state it came in.
        LogCapture log;
        page->BindToPlayer(Tree());
        EXPECT_EQ(state == Game::GameSession::kStatePlaying, log.Contains(warning.c_str())) << "state " << state;
    }
}

TEST_F(ItemTreeLayoutTest, PruningDropsNodesWhoseItemLeftTheTree)
{
    StartSample();
    ItemTreeLayout* economy = Page(0);
    // Fourth in the list and without a widget, which alone is enough for pruning; that the tree
    // has no such key is a second reason.
    economy->nodes->Add(Game::ItemTreeNode::New(scriptrt::StringNew("gone"), nullptr));
    economy->PruneNodes();
    EXPECT_EQ(3, economy->GetNodeCount());
    EXPECT_EQ(nullptr, economy->TryGetNode(scriptrt::StringNew("gone")));
}

TEST(TreeConnectorTest, ASidePointLiesOnTheNamedEdgeAndAnyOtherSideIsThePositionItself)
{
    // The position is the rectangle's top left corner with y pointing up, so the rectangle spans x
    // 10 to 50 and y 50 down to 30.
    const Vector3 p{10.0f, 50.0f, 0.0f};
    const Vector2 size{40.0f, 20.0f};
    const Vector2 scale{1.0f, 1.0f};
    struct Case
    {
        // With the fraction 0.25, the right and left sides measure down from the top, 50 - 0.25 *
        // 20 = 45, and the bottom and top measure from the left, 10 + 0.25 * 40 = 20. Side 4 is
        // none of the four and gives the position unchanged.
        int32_t side;
        Vector3 expected;
    } cases[] = {
        {TreeConnector::kRight, {50.0f, 45.0f, 0.0f}},
        {TreeConnector::kLeft, {10.0f, 45.0f, 0.0f}},
        {TreeConnector::kBottom, {20.0f, 30.0f, 0.0f}},
        {TreeConnector::kTop, {20.0f, 50.0f, 0.0f}},
        {4, p},
    };
    for (const Case& test : cases)
    {
        const Vector3 at = TreeConnector::GetSidePoint(test.side, 0.25f, p, size, scale);
        EXPECT_EQ(test.expected.x, at.x) << "side " << test.side;
        EXPECT_EQ(test.expected.y, at.y) << "side " << test.side;
    }
}

TEST_F(ItemTreeLayoutTest, AnAlignedHorizontalLineIsStraightItsCrossingOnlyAsLongAsItIsThick)
{
    StartSample();
    ShowTree();
    ItemTreeLayout* page = (*Tree()->layouts)[0];
    TreeConnector* connector = (*page->connectors)[0];
    // The child lower than its parent: aligned, the end takes the start's height.
    auto* railways = page->TryGetNode(scriptrt::StringNew("railways"))->nodeWidget;
    // Still one indent to the right, but 100 lower than roads, which stands at 0; the crossing has
    // to bridge that.
    railways->get_transform()->set_localPosition({Theme::kItemTreeIndent, -100.0f, 0.0f});
    connector->align = true;
    connector->Refresh();
    // With no height to bridge, the crossing shrinks to its own thickness, not to zero.
    EXPECT_EQ(Theme::kItemTreeConnectorThickness, connector->secondSegment->get_sizeDelta().y);
    connector->align = false;
    connector->Refresh();
    // The full 100 between the two widgets plus one thickness.
    EXPECT_EQ(Theme::kItemTreeConnectorThickness + 100.0f, connector->secondSegment->get_sizeDelta().y);
}

TEST_F(ItemTreeLayoutTest, ANodeTakesItsStatesSpritesAndIsGreyWhileItCannotStart)
{
    StartSample();
    ShowTree();
    ItemTreeLayout* page = (*Tree()->layouts)[0];
    auto* roads = Node(page, "roads");
    auto* railways = Node(page, "railways");
    EXPECT_EQ(roads->openSprites->first, roads->firstImage->get_sprite());
    EXPECT_EQ(railways->otherSprites->first, railways->firstImage->get_sprite()) << "locked under its parent";
    // Nothing to pay with: roads cannot start, so it is tinted.
    Game::IntValueModule::Of(Player()->GetStateSet()->GetTreasury())->SetValue(0);
    // Treasury and primary module both go to zero; the assertion below makes sure that this really
    // keeps roads from starting.
    Game::IntValueModule::Of(Player()->GetPrimaryModule())->SetValue(0);
    Game::NationItemEntry* entry = Entry("roads");
    ASSERT_FALSE(entry->CanStart(Player()));
    // Only the player's values were set, not an entry's status, so the widgets are told to refresh
    // by hand.
    page->RaiseChanged();
    EXPECT_EQ(Theme::kItemTreeDisabledTint.r, roads->firstImage->get_color().r);
    // No RaiseChanged this time: the new look has to come through the entry's own change.
    entry->SetStatus(Game::NationItemEntry::kStatusCompleted);
    EXPECT_EQ(roads->doneSprites->first, roads->firstImage->get_sprite()) << "turned on the entry's change";
    EXPECT_EQ(1.0f, roads->firstImage->get_color().r) << "white again";
}
TEST_F(ItemTreeLayoutTest, ANodeMarksItsRunningJobAndOpensWhenTheItemItDependsOnCompletes)
{
    StartSample();
    ShowTree();
    ItemTreeLayout* page = (*Tree()->layouts)[0];
    auto* roads = Node(page, "roads");
    auto* railways = Node(page, "railways");
    ASSERT_NE(nullptr, roads->inProgressMarker);
    EXPECT_FALSE(roads->inProgressMarker->get_activeSelf());
    ASSERT_TRUE(Items()->StartEntry(Entry("roads")));
    Items()->UpdateDay();
    EXPECT_TRUE(roads->inProgressMarker->get_activeSelf()) << "shown once the job runs";
    // A running parent is not enough: railways stays locked until roads is completed.
    EXPECT_EQ(railways->otherSprites->first, railways->firstImage->get_sprite());
    Items()->AddEntry(scriptrt::StringNew("roads"));
    EXPECT_FALSE(roads->inProgressMarker->get_activeSelf()) << "gone once the item is done";
    // Only the module's change of the item it depends on tells the child: its own entry did not change.
    EXPECT_EQ(railways->openSprites->first, railways->firstImage->get_sprite()) << "opened by its parent";
}

TEST_F(ItemTreeLayoutTest, ReplacedConnectorsKeepTheOldOnesEndsAndSettingsAndTheOldOnesAreGone)
{
    StartSample();
    ItemTreeLayout* economy = Page(0);
    const int32_t children = economy->get_transform()->get_childCount();
    TreeConnector* old = (*economy->connectors)[0];
    old->horizontalFirst = false;
    old->bendRatio = 0.3f;
    // The two ends get different sides and fractions, bottom at 0.25 and top at 0.75, so a copy
    // that mixed up from and to would fail.
    old->fromSide = TreeConnector::kBottom;
    old->fromFraction = 0.25f;
    old->toSide = TreeConnector::kTop;
    old->toFraction = 0.75f;
    old->align = true;
    // Read before the call: the connector that holds them is destroyed by it.
    VantoEngine::RectTransform* from = old->from;
    VantoEngine::RectTransform* to = old->to;
    economy->ReplaceConnectors();
    TreeConnector* fresh = (*economy->connectors)[0];
    EXPECT_FALSE(VantoEngine::IsAlive(old));
    ASSERT_TRUE(VantoEngine::IsAlive(fresh));
    EXPECT_EQ(0, fresh->get_transform()->GetSiblingIndex());
    EXPECT_EQ(children, economy->get_transform()->get_childCount());
    EXPECT_EQ(from, fresh->from);
    EXPECT_EQ(to, fresh->to);
    EXPECT_FALSE(fresh->horizontalFirst);
    EXPECT_EQ(0.3f, fresh->bendRatio);
    EXPECT_EQ(TreeConnector::kBottom, fresh->fromSide);
    EXPECT_EQ(0.25f, fresh->fromFraction);
    EXPECT_EQ(TreeConnector::kTop, fresh->toSide);
    EXPECT_EQ(0.75f, fresh->toFraction);
    EXPECT_TRUE(fresh->align);

    // Without a list, every connector under the page is made again.
    economy->connectors->Clear();
    // With the list empty the lines come from a search of the page's children. The new line is not
    // entered in the list, which has no entry to swap, so it is looked for under the page.
    economy->ReplaceConnectors();
    scriptrt::TypedArray<TreeConnector*>* under = economy->GetComponentsInChildren<TreeConnector>(true);
    ASSERT_EQ(1u, under->Length());
    EXPECT_NE(fresh, (*under)[0]);
    EXPECT_EQ(to, (*under)[0]->to);
}

TEST_F(ItemTreeLayoutTest, ReplacedNodeWidgetsStandWhereTheOldOnesStoodAndTheirConnectorsFollow)
{
    StartSample();
    ItemTreeLayout* economy = Page(0);
    const int32_t children = economy->get_transform()->get_childCount();
    Game::ItemEntryButton* roads = economy->TryGetNode(scriptrt::StringNew("roads"))->nodeWidget;
    Game::ItemEntryButton* railways = economy->TryGetNode(scriptrt::StringNew("railways"))->nodeWidget;
    // Off the place the layout gave, so the successor must copy the old position to pass.
    railways->get_transform()->set_localPosition({140.0f, -60.0f, 0.0f});
    economy->nodeWidgetsToReplace->Add(railways);
    economy->ReplaceNodeWidgets();
    Game::ItemEntryButton* fresh = economy->TryGetNode(scriptrt::StringNew("railways"))->nodeWidget;
    EXPECT_FALSE(VantoEngine::IsAlive(railways));
    ASSERT_TRUE(VantoEngine::IsAlive(fresh));
    EXPECT_EQ(roads, economy->TryGetNode(scriptrt::StringNew("roads"))->nodeWidget) << "not in the list";
    EXPECT_EQ(140.0f, At(economy, "railways").x);
    EXPECT_EQ(-60.0f, At(economy, "railways").y);
    EXPECT_EQ("railways", scriptrt::StringToUTF8(fresh->get_gameObject()->get_name()));
    EXPECT_EQ(0, fresh->get_transform()->GetSiblingIndex());
    EXPECT_TRUE(fresh->treeNode);
    EXPECT_EQ(children, economy->get_transform()->get_childCount());
    // ReplaceNodeWidgets leaves the line itself in place and only moves its end, through HandOver.
    EXPECT_EQ(fresh->get_transform(), (*economy->connectors)[0]->to) << "the line still ends on railways";

    // An empty list replaces every node's widget.
    economy->nodeWidgetsToReplace->Clear();
    economy->ReplaceNodeWidgets();
    EXPECT_FALSE(VantoEngine::IsAlive(roads));
    EXPECT_FALSE(VantoEngine::IsAlive(fresh));
    EXPECT_EQ(3, economy->GetNodeCount());
    EXPECT_EQ(children, economy->get_transform()->get_childCount());
    // Each end was moved by its own widget's HandOver: from when roads was replaced, to when
    // railways was.
    EXPECT_EQ(economy->TryGetNode(scriptrt::StringNew("roads"))->nodeWidget->get_transform(),
              (*economy->connectors)[0]->from);
    EXPECT_EQ(economy->TryGetNode(scriptrt::StringNew("railways"))->nodeWidget->get_transform(),
              (*economy->connectors)[0]->to)
        << "both ends replaced";
}

TEST_F(ItemTreeLayoutTest, ALineOffThePagesListEndingOnAPictureInAReplacedWidgetEndsOnItsSuccessor)
{
    StartSample();
    ItemTreeLayout* economy = Page(0);
    Game::ItemEntryButton* railways = economy->TryGetNode(scriptrt::StringNew("railways"))->nodeWidget;
    TreeConnector* line = (*economy->connectors)[0];
    // The picture is a child of the widget, so comparing the end with the widget's own rectangle
    // would miss it; WidgetHolding climbs up to railways.
    line->to = VantoEngine::TryCast<VantoEngine::RectTransform>(railways->get_transform()->GetChild(0));
    // The page's list names another line only: the operations' list, not every line that may end there.
    auto* listed = VantoEngine::Object::Instantiate<TreeConnector>(economy->connectorPrefab, economy->get_transform());
    listed->from = RectOf(economy, "roads");
    listed->to = RectOf(economy, "harbours");
    // The line to railways stays a child of the page but is no longer listed, so only HandOver's
    // search of the children can reach it.
    economy->connectors->Clear();
    economy->connectors->Add(listed);
    economy->nodeWidgetsToReplace->Add(railways);
    economy->ReplaceNodeWidgets();
    // Left on the picture, the end would have been destroyed along with the old widget.
    ASSERT_TRUE(VantoEngine::IsAlive(line->to));
    // The end moves from the picture to the successor's own rectangle, not to a picture inside it.
    EXPECT_EQ(economy->TryGetNode(scriptrt::StringNew("railways"))->nodeWidget->get_transform(), line->to);
}

TEST_F(ItemTreeLayoutTest, AWidgetTwoNodesHoldIsReplacedOnceAndBothNodesTakeItsSuccessor)
{
    StartSample();
    ItemTreeLayout* economy = Page(0);
    const int32_t children = economy->get_transform()->get_childCount();
    Game::ItemEntryButton* railways = economy->TryGetNode(scriptrt::StringNew("railways"))->nodeWidget;
    // Two keys now lead to one widget, so going through the map meets it twice.
    economy->nodes->Add(Game::ItemTreeNode::New(scriptrt::StringNew("railways2"), railways));
    // The first round takes the widget from the list, where the search stops at the first node
    // holding it; the second goes through every node. In both, HandOver must find the other node.
    for (const bool listed : {true, false})
    {
        SCOPED_TRACE(listed ? "listed" : "every node");
        economy->nodeWidgetsToReplace->Clear();
        if (listed)
            economy->nodeWidgetsToReplace->Add(railways);
        economy->ReplaceNodeWidgets();
        Game::ItemEntryButton* fresh = economy->TryGetNode(scriptrt::StringNew("railways"))->nodeWidget;
        EXPECT_FALSE(VantoEngine::IsAlive(railways));
        ASSERT_TRUE(VantoEngine::IsAlive(fresh));
        EXPECT_EQ(fresh, economy->TryGetNode(scriptrt::StringNew("railways2"))->nodeWidget);
        // A second successor for the same widget would leave one child too many.
        EXPECT_EQ(children, economy->get_transform()->get_childCount());
        railways = fresh;
    }
}

TEST_F(ItemTreeLayoutTest, RemappedConnectorsEndOnFreshWidgetsThatTheNodesTakeAndBuildingAddsNothing)
{
    StartSample();
    ItemTreeLayout* economy = Page(0);
    const int32_t children = economy->get_transform()->get_childCount();
    Game::ItemEntryButton* roads = economy->TryGetNode(scriptrt::StringNew("roads"))->nodeWidget;
    Game::ItemEntryButton* railways = economy->TryGetNode(scriptrt::StringNew("railways"))->nodeWidget;
    Game::ItemEntryButton* harbours = economy->TryGetNode(scriptrt::StringNew("harbours"))->nodeWidget;
    TreeConnector* line = (*economy->connectors)[0];
    // The line ends on a picture inside the railways widget: the widget holding it is what is remapped.
    ASSERT_GT(railways->get_transform()->get_childCount(), 0);
    line->to = VantoEngine::TryCast<VantoEngine::RectTransform>(railways->get_transform()->GetChild(0));
    // Two ends in two widgets make two successors; the line itself is kept, unlike with
    // ReplaceConnectors.
    economy->RemapConnectors();
    Game::ItemEntryButton* newRoads = economy->TryGetNode(scriptrt::StringNew("roads"))->nodeWidget;
    Game::ItemEntryButton* newRailways = economy->TryGetNode(scriptrt::StringNew("railways"))->nodeWidget;
    EXPECT_FALSE(VantoEngine::IsAlive(roads));
    EXPECT_FALSE(VantoEngine::IsAlive(railways));
    EXPECT_EQ(harbours, economy->TryGetNode(scriptrt::StringNew("harbours"))->nodeWidget) << "no line ends on it";
    EXPECT_EQ(newRoads->get_transform(), line->from);
    EXPECT_EQ(newRailways->get_transform(), line->to);
    EXPECT_EQ(3, economy->GetNodeCount());
    // The final build finds every key, so it makes no second line between roads and railways.
    EXPECT_EQ(1, economy->connectors->Count());
    EXPECT_EQ(children, economy->get_transform()->get_childCount()) << "the build made nothing new";
    EXPECT_EQ(Theme::kItemTreeIndent, At(economy, "railways").x);
}
} // namespace itemtreelayouttests
