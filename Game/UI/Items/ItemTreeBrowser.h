#pragma once

// The item trees as lists: a tab bar with a fixed first tab and one tab per shown tree of the
// scenario, each tree's tab showing its panel of nested rows. It builds once when it wakes, from the
// scenario present then. Its window is opened from the item tree window's title row. Main thread only.

#include "Game/UI/Foundation/GameWindowBase.h"
#include "Game/UI/Foundation/NationComponent.h"
#include "ScriptingAPI/Core/NovaBehaviour.h"

namespace VantoEngine
{
class Transform;
namespace UI
{
class ToggleGroup;
} // namespace UI
} // namespace VantoEngine

namespace Game
{
class ItemCategory;
class ItemCategoryList;
class ItemTreeListPanel;
class ItemTreeTab;
class NationItemModule;

class ItemTreeBrowser : public NationComponent
{
    SCRIPTRT_MANAGED_CLASS(ItemTreeBrowser)
public:
    // The warning of a scenario without item trees; the scenario's name is its argument.
    static constexpr const char* kNoCatalogFormat = "The scenario {0} has no item trees to browse.";

    // Scene data.
    VantoEngine::GameObject* panelPrefab = nullptr; // carries an ItemTreeListPanel
    VantoEngine::GameObject* tabPrefab = nullptr;   // carries an ItemTreeTab
    ItemTreeTab* firstTab = nullptr;
    VantoEngine::Transform* tabBar = nullptr;
    VantoEngine::UI::ToggleGroup* tabGroup = nullptr;
    ItemCategoryList* categoryList = nullptr; // the first page's overview of every category
    // State.
    VantoEngine::GameObject* firstPage = nullptr;
    scriptrt::List<ItemTreeListPanel*>* panels = nullptr;
    scriptrt::String* warningFormat = nullptr;
    scriptrt::List<ItemTreeTab*>* createdTabs = nullptr; // the tabs of the trees (the first tab not)
    NationItemModule* builtFor = nullptr;                // the player's items the rows were made for

    void Construct();
    // The nation-bound set-up, then the build.
    void SetUp() override;
    // Nothing without a panel prefab; else a tab and a hidden panel for every shown tree, in the trees'
    // order (those of an earlier build destroyed first), and the first page's category list rebuilt.
    void Build();
    ItemTreeTab* CreateTab(ItemCategory* tree);
    ItemTreeListPanel* CreatePanel(ItemCategory* tree);
    // Every panel's rows (each panel also refreshes with its window's time).
    void RefreshAll();
    // Built again when the player's items are no longer those the rows were made for (another player
    // nation, a loaded game); else every panel's rows refreshed.
    void RebuildOrRefresh();
    // The tab of the tree's key; null when none.
    ItemTreeTab* FindTab(const char* treeKey) const;
};

// The browser's window: it holds its panel registry slot.
class ItemTreeBrowserWindow : public GameWindowBase
{
    SCRIPTRT_MANAGED_CLASS(ItemTreeBrowserWindow)
public:
    // Scene data.
    ItemTreeBrowser* browser = nullptr;

    void RegisterWithPanelManager() override;
    // The rows follow their items, or the player's new items, each time the window opens (its browser
    // builds at the first opening).
    void OnShowing() override;
};

// Opens the item tree browser, closing the window it sits in first.
class ItemTreeBrowserButton : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(ItemTreeBrowserButton)
public:
    void OnClick();
};
} // namespace Game
