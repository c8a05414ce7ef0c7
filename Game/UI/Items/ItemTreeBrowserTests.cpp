// The item tree browser over the played sample (its "economy" tree: roads with railways under it, then
// harbours; its "state" tree: census), opened from the item tree window's Browse button: a tab per shown
// tree after the fixed first tab, each tree's rows nested under their parents and indented inside them,
// hidden trees and items left out, only the top-level rows on the panel's refresh event, the tabs' tooltips, a
// tapped row's start through the cost dialog that its row then follows, and the first page's overview of the
// categories.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Game/Data/ScenarioAssetReference.h"
#include "Game/Model/World/WorldRegistry.h"
#include "Game/Rules/Items/ItemNode.h"
#include "Game/UI/Foundation/TooltipLine.h"
#include "Game/UI/Foundation/TooltipPanel.h"
#include "Game/UI/Items/ItemCategoryList.h"
#include "Game/UI/Items/ItemCategoryView.h"
#include "Game/UI/Items/ItemCostPanel.h"
#include "Game/UI/Items/ItemEntryButton.h"
#include "Game/UI/Items/ItemRequestWindow.h"
#include "Game/UI/Items/ItemTreeBrowser.h"
#include "Game/UI/Items/ItemTreeListPanel.h"
#include "Game/UI/Items/ItemTreeTab.h"
#include "Game/UI/Items/ItemTreeTestSupport.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/IMGUI/RectOffset.h"
#include "ScriptingAPI/UI/RectTransform.h"
#include "Testing/LogCapture.h"
#include "UILibrary/Controls/Toggle.h"
#include "UILibrary/Graphics/Image.h"
#include "UILibrary/Graphics/Text.h"
#include "UILibrary/Layout/LayoutGroup.h"

namespace itemtreebrowsertests
{
using Game::ItemEntryButton;
using Game::ItemTreeListPanel;
using screentestsupport::Utf8;

constexpr const char* kBrowserPath = "MainCanvas(Clone)/ItemTreeBrowser/Root/Panel";
constexpr const char* kConfirm = "MainCanvas(Clone)/ItemCostPanel/Panel/First";

class ItemTreeBrowserTest : public itemtreetestsupport::ItemTreeSampleTest
{
protected:
    // The sample in play, the item tree window shown and the browser opened from its Browse button.
    void OpenBrowser(const std::function<void(Game::ScenarioItemData&)>& beforeHud = {})
    {
        StartSample(beforeHud);
        ShowTree();
        m_Driver->Tap(PathIn("Browse").c_str());
        ASSERT_TRUE(m_Driver->RunUntil([&] { return Window()->IsShown(); }, 30, "the item tree browser"));
        m_Driver->Frames(2);
    }
    Game::ItemTreeBrowserWindow* Window() const
    {
        return VantoEngine::CheckedCast<Game::ItemTreeBrowserWindow>(m_Hud.panels->GetItemTreeBrowserWindow());
    }
    Game::ItemTreeBrowser* Browser() const { return Window()->browser; }
    ItemTreeListPanel* Panel(const char* tree) const
    {
        Game::ItemTreeTab* tab = Browser()->FindTab(tree);
        return tab != nullptr && tab->page != nullptr ? tab->page->GetComponent<ItemTreeListPanel>() : nullptr;
    }
    ItemEntryButton* Row(ItemTreeListPanel* panel, const char* key) const { return panel->FindRow(Entry(key)); }
    static bool Shown(ItemEntryButton* row) { return row->get_gameObject()->get_activeInHierarchy(); }
    void TapTab(const char* tree)
    {
        m_Driver->Tap((std::string(kBrowserPath) + "/Tabs/" + tree).c_str());
        m_Driver->Frames(2);
    }
    // The tooltip's lines while it is the tab's; none when it is not up or another's.
    static std::vector<std::string> TooltipOf(Game::ItemTreeTab* tab)
    {
        Game::TooltipPanel* panel = Game::TooltipPanel::GetInstance();
        if (!VantoEngine::IsAlive(panel) || !panel->IsShown() || panel->GetAnchor() != tab->get_gameObject())
            return {"(no tooltip)"};
        return screentestsupport::ShownTooltipLines(panel);
    }
    // A finger's tap on the tab.
    void TapOn(Game::ItemTreeTab* tab)
    {
        m_Driver->Tap(tab->get_gameObject());
        m_Driver->Frames(1);
    }
};

TEST_F(ItemTreeBrowserTest, EachShownTreeHasATabAndItsItemsAsRowsNestedUnderTheirParents)
{
    OpenBrowser();
    EXPECT_FALSE(Tree()->IsShown()) << "the browser opens in the tree window's place";
    ASSERT_EQ(2, Browser()->panels->Count());
    ItemTreeListPanel* economy = Panel("economy");
    ASSERT_NE(nullptr, economy);
    ASSERT_NE(nullptr, Panel("state"));
    EXPECT_EQ(3, economy->GetRowCount());
    ItemEntryButton* roads = Row(economy, "roads");
    ItemEntryButton* railways = Row(economy, "railways");
    ItemEntryButton* harbours = Row(economy, "harbours");
    ASSERT_NE(nullptr, roads);
    ASSERT_NE(nullptr, railways);
    ASSERT_NE(nullptr, harbours);
    EXPECT_EQ(1, roads->GetChildRowCount());
    EXPECT_EQ(0, harbours->GetChildRowCount());
    EXPECT_TRUE(roads->childRowsToggle->get_activeSelf());
    EXPECT_FALSE(harbours->childRowsToggle->get_activeSelf());
    EXPECT_EQ(roads->indentStep, railways->indentLayout->get_padding()->get_left()) << "a child row is indented";
    EXPECT_EQ(0, roads->indentLayout->get_padding()->get_left());

    // Only the first tab's page shows until a tree's tab is tapped; then only that tree's page.
    EXPECT_TRUE(Browser()->firstPage->get_activeSelf());
    EXPECT_FALSE(economy->get_gameObject()->get_activeSelf());
    TapTab("economy");
    EXPECT_TRUE(economy->get_gameObject()->get_activeSelf());
    EXPECT_FALSE(Browser()->firstPage->get_activeSelf());
    EXPECT_FALSE(Panel("state")->get_gameObject()->get_activeSelf());
    EXPECT_EQ("Economy", Utf8(economy->titleText->get_text()));

    // The parent's toggle hides and shows its rows; the title folds the whole list away.
    ASSERT_TRUE(Shown(railways));
    m_Driver->Tap(roads->childRowsToggle);
    EXPECT_FALSE(Shown(railways));
    EXPECT_TRUE(Shown(harbours));
    m_Driver->Tap(roads->childRowsToggle);
    EXPECT_TRUE(Shown(railways));
    m_Driver->Tap((std::string(kBrowserPath) + "/Pages/economy/Title").c_str());
    EXPECT_FALSE(Shown(roads));
    m_Driver->Tap((std::string(kBrowserPath) + "/Pages/economy/Title").c_str());
    EXPECT_TRUE(Shown(roads));
}

// Each child row's face against its parent's, at every level of the economy tree and at two more below
// railways (items the player has no entry of): one indent step further right, and ending where its parent
// ends, its rows' toggle and running dot inside it; no face leaves the list.
TEST_F(ItemTreeBrowserTest, AnIndentedRowStaysInsideItsParentRowAtEveryLevel)
{
    OpenBrowser(
        [](Game::ScenarioItemData& catalog)
        {
            Game::ItemNode* parent = (*catalog.categories)[0]->FindNode(scriptrt::StringNew("railways"));
            ASSERT_NE(nullptr, parent);
            int32_t id = 9001;
            for (const char* key : {"railways.deep", "railways.deeper"})
            {
                Game::ItemNode* child = Game::ItemNode::New();
                child->key = scriptrt::StringNew(key);
                child->level = parent->level + 1;
                child->id = id++;
                parent->children = scriptrt::List<Game::ItemNode*>::New();
                parent->children->Add(child);
                parent = child;
            }
        });
    TapTab("economy");
    ItemTreeListPanel* economy = Panel("economy");
    ASSERT_NE(nullptr, economy);
    ASSERT_EQ(5, economy->GetRowCount());
    using Game::Testing::ScreenDriver;
    const VantoEngine::Rect list = ScreenDriver::ScreenRect(economy->rowContainer->get_gameObject());
    auto face = [](ItemEntryButton* row) { return ScreenDriver::ScreenRect(row->background->get_gameObject()); };
    auto inside = [](VantoEngine::Rect inner, VantoEngine::Rect outer)
    { return inner.get_xMin() >= outer.get_xMin() - 0.5f && inner.get_xMax() <= outer.get_xMax() + 0.5f; };
    int32_t deepest = 0;
    for (int32_t i = 0; i < economy->GetRowCount(); ++i)
    {
        ItemEntryButton* row = (*economy->rows)[i];
        const int32_t level = row->indentLayout->get_padding()->get_left() / row->indentStep;
        deepest = std::max(deepest, level);
        const std::string name = "row " + std::to_string(i) + " at level " + std::to_string(level);
        EXPECT_TRUE(inside(face(row), list)) << name;
        EXPECT_TRUE(inside(ScreenDriver::ScreenRect(row->childRowsToggle), face(row))) << name;
        EXPECT_TRUE(inside(ScreenDriver::ScreenRect(row->inProgressMarker), face(row))) << name;
        for (int32_t j = 0; j < row->GetChildRowCount(); ++j)
        {
            auto* child = static_cast<ItemEntryButton*>((*row->nestedViews)[j]);
            EXPECT_FLOAT_EQ(face(row).get_xMin() + static_cast<float>(row->indentStep), face(child).get_xMin())
                << name << ": its child is one step in";
            EXPECT_TRUE(inside(face(child), face(row)))
                << name << ": its child ends where it does, " << face(child).get_xMax() << " against "
                << face(row).get_xMax();
        }
    }
    EXPECT_EQ(3, deepest);
}

TEST_F(ItemTreeBrowserTest, OnlyTheTopLevelRowsListenToThePanelsRefreshEvent)
{
    OpenBrowser();
    ItemTreeListPanel* economy = Panel("economy");
    ASSERT_NE(nullptr, economy);
    EXPECT_EQ(2, economy->GetRowRefreshListenerCount()) << "roads and harbours; railways through roads";
    EXPECT_EQ(1, Panel("state")->GetRowRefreshListenerCount());
}

TEST_F(ItemTreeBrowserTest, AHiddenTreeHasNoTabAndAHiddenItemTakesItsSubtreeAlong)
{
    OpenBrowser(
        [](Game::ScenarioItemData& catalog)
        {
            Game::ItemCategory* economy = (*catalog.categories)[0];
            economy->FindNode(scriptrt::StringNew("roads"))->hidden = true;
            (*catalog.categories)[1]->shown = false;
        });
    EXPECT_EQ(1, Browser()->panels->Count());
    EXPECT_EQ(nullptr, Browser()->FindTab("state"));
    ItemTreeListPanel* economy = Panel("economy");
    ASSERT_NE(nullptr, economy);
    EXPECT_EQ(1, economy->GetRowCount());
    EXPECT_EQ(nullptr, Row(economy, "roads"));
    EXPECT_EQ(nullptr, Row(economy, "railways")) << "under a hidden item";
    EXPECT_NE(nullptr, Row(economy, "harbours"));
    EXPECT_EQ(1, economy->GetRowRefreshListenerCount());
}

// Under touch a tap on a tab both selects it and shows its tooltip, which stays up (the finger has left)
// until the next tap on that tab takes it down or another tab's tap shows that one's.
TEST_F(ItemTreeBrowserTest, ATappedTabsTooltipNamesItsTreeAndStaysUpUntilTheNextTapOnIt)
{
    OpenBrowser();
    ASSERT_TRUE(Session()->UsesTouchInput());
    Game::ItemTreeTab* economy = Browser()->FindTab("economy");
    Game::ItemTreeTab* first = Browser()->firstTab;
    EXPECT_EQ(nullptr, first->definition);

    TapOn(economy);
    EXPECT_TRUE(economy->page->get_activeSelf()) << "the tap selected the tab";
    EXPECT_EQ(std::vector<std::string>{"Economy"}, TooltipOf(economy));
    m_Driver->Frames(20);
    EXPECT_EQ(std::vector<std::string>{"Economy"}, TooltipOf(economy)) << "no hide delay under touch";

    TapOn(economy);
    EXPECT_FALSE(Game::TooltipPanel::GetInstance()->IsShown()) << "a second tap takes it down";
    EXPECT_TRUE(economy->page->get_activeSelf()) << "and leaves the tab selected";

    TapOn(economy);
    EXPECT_EQ(std::vector<std::string>{"Economy"}, TooltipOf(economy)) << "a third brings it back";
    TapOn(first);
    EXPECT_EQ(std::vector<std::string>{"Overview"}, TooltipOf(first)) << "the first tab's default name";
    EXPECT_TRUE(Browser()->firstPage->get_activeSelf());
}

TEST_F(ItemTreeBrowserTest, ATappedRowStartsItsItemThroughTheCostDialogAndFollowsIt)
{
    OpenBrowser();
    TapTab("economy");
    Game::NationItemEntry* roads = Entry("roads");
    ItemEntryButton* row = Row(Panel("economy"), "roads");
    ASSERT_TRUE(roads->IsNotStarted());
    const int32_t before = row->GetDisplayType();
    m_Driver->Tap(row->background->get_gameObject());
    auto* request = VantoEngine::CheckedCast<Game::ItemRequestWindow>(m_Hud.panels->GetItemRequestWindow());
    ASSERT_TRUE(m_Driver->RunUntil([&] { return request->costPanel->IsShown(); }, 60, "the cost dialog"));
    m_Driver->Tap(kConfirm);
    ASSERT_TRUE(m_Driver->RunUntil([&] { return roads->GetOperation() != nullptr; }, 30, "the start"));
    m_Driver->Frames(2);
    EXPECT_EQ(1, static_cast<int32_t>(Items()->orders.size())) << "started once";
    EXPECT_EQ(roads->GetDisplayType(), row->GetDisplayType()) << "the row follows its entry's change";
    EXPECT_NE(before, row->GetDisplayType());
    EXPECT_EQ(roads->GetStatus() == Game::NationItemEntry::kStatusRunning, row->inProgressMarker->get_activeSelf());
    Items()->CancelOrder(roads, nullptr);
    m_Driver->Frames(1);
    EXPECT_EQ(roads->GetDisplayType(), row->GetDisplayType()) << "and back when it is called off";
}

TEST_F(ItemTreeBrowserTest, AScenarioWithoutItemTreesLogsOneWarningWithItsNameAndBuildsNothing)
{
    OpenBrowser();
    Game::ScenarioDefinition* scenario = Session()->GetCurrentScenario();
    Game::ScenarioItemData* catalog = scenario->GetItemData();
    scenario->itemData->asset = nullptr;
    LogCapture log;
    Browser()->Build();
    scenario->itemData->asset = catalog;
    m_Driver->Frames(1);
    EXPECT_EQ(0, Browser()->panels->Count());
    EXPECT_EQ(nullptr, Browser()->FindTab("economy"));
    int32_t warnings = 0;
    for (const LogCapture::Message& message : log.Messages())
        if (message.text.find("has no item trees") != std::string::npos)
        {
            ++warnings;
            EXPECT_NE(std::string::npos,
                      message.text.find(Utf8(scenario->displayName != nullptr ? scenario->displayName : scenario->id)))
                << message.text;
        }
    EXPECT_EQ(1, warnings);

    // Built again from the catalogue: the trees come back, once.
    Browser()->Build();
    m_Driver->Frames(1);
    EXPECT_EQ(2, Browser()->panels->Count());
    EXPECT_EQ(2, Panel("economy")->GetRowRefreshListenerCount());
}
// Another player nation (as after a load): the browser opened again makes its rows for the new
// player's items, and only those follow their entries.
TEST_F(ItemTreeBrowserTest, OpenedAgainForAnotherPlayerTheRowsAreTheNewPlayersItems)
{
    OpenBrowser();
    Game::Nation* first = Player();
    Game::Nation* other = nullptr;
    for (Game::Nation* nation : Session()->GetWorldRegistry()->GetNations())
        if (other == nullptr && nation != first)
            other = nation;
    ASSERT_NE(nullptr, other);
    Game::NationItemModule* before = Items();
    Window()->Hide();
    m_Driver->Frames(2);
    Session()->SetPlayerNation(other);
    Window()->Show();
    ASSERT_TRUE(m_Driver->RunUntil([&] { return Window()->IsShown(); }, 30, "the browser again"));
    m_Driver->Frames(2);
    ASSERT_NE(before, Items());
    ItemTreeListPanel* economy = Panel("economy");
    ASSERT_NE(nullptr, economy);
    EXPECT_EQ(3, economy->GetRowCount());
    EXPECT_NE(nullptr, Row(economy, "roads")) << "the new player's roads";
    EXPECT_EQ(nullptr, economy->FindRow(before->FindState(scriptrt::StringNew("roads"))));
    EXPECT_EQ(2, Browser()->panels->Count()) << "the earlier pages are gone";
    EXPECT_EQ(2, economy->GetRowRefreshListenerCount());
    Session()->SetPlayerNation(first);
}

// The first page shows every category of the scenario's item data, hidden trees too, by its title in the
// data's order, side by side inside the page; the browser built again (another player) replaces them.
TEST_F(ItemTreeBrowserTest, TheFirstPageShowsEveryCategorysTitleSideBySideOnceAfterEachBuild)
{
    OpenBrowser();
    const Game::ScenarioItemData* data = Session()->GetCurrentScenario()->GetItemData();
    ASSERT_NE(nullptr, data);
    std::vector<std::string> expected;
    for (int32_t i = 0; i < data->categories->Count(); ++i)
        expected.push_back(Utf8((*data->categories)[i]->displayName));
    ASSERT_GE(expected.size(), 2u);
    Game::ItemCategoryList* list = Browser()->categoryList;
    ASSERT_NE(nullptr, list);
    auto* page = static_cast<VantoEngine::RectTransform*>(Browser()->firstPage->get_transform());
    const auto shown = [&]
    {
        std::vector<std::string> titles;
        for (int32_t i = 0; i < list->views->Count(); ++i)
        {
            Game::ItemCategoryView* view = (*list->views)[i];
            titles.push_back(Utf8(view->titleText->get_text()));
            auto* rect = static_cast<VantoEngine::RectTransform*>(view->get_transform());
            EXPECT_FLOAT_EQ(list->spacing * static_cast<float>(i), rect->get_localPosition().x) << titles.back();
            EXPECT_LE(rect->get_localPosition().x + rect->get_sizeDelta().x, page->get_rect().get_width())
                << titles.back() << " lies inside the page";
            EXPECT_TRUE(view->get_gameObject()->get_activeInHierarchy()) << titles.back();
        }
        return titles;
    };
    EXPECT_EQ(expected, shown());

    Browser()->Build();
    m_Driver->Frames(1);
    EXPECT_EQ(expected, shown()) << "the views of the earlier build are gone";
    EXPECT_EQ(static_cast<int32_t>(expected.size()), list->get_transform()->get_childCount());
}
} // namespace itemtreebrowsertests
