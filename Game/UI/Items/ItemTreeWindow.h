#pragma once

// The item tree window: one tab per tree of the scenario's catalogue, each with its page (a tree
// layout bound to the player's entries) on a canvas that scrolls, zooms between a floor and 1 with the
// wheel or two fingers and glides toward where it zoomed in; the running item jobs in its slot bar. Any
// screen brings it to an item by key: the first tab of the tree holding the item is selected and the
// node scrolled into the view. The map's camera is off while it is shown. Main thread only.

#include <cstdint>

#include "Game/Model/Base/OrderedMap.h"
#include "Game/UI/Foundation/GameWindowBase.h"
#include "ScriptingAPI/Math/Vector2.h"
#include "ScriptingAPI/Math/Vector3.h"

namespace VantoEngine
{
class RectTransform;
namespace UI
{
class ToggleGroup;
} // namespace UI
} // namespace VantoEngine

namespace Game
{
class GameSession;
class ItemCategory;
class ItemEntryView;
class ItemFilterDefinition;
class ItemFilterToggle;
class ItemJobSlotBar;
class ItemListView;
class ItemTreeCategoryTab;
class ItemRegistryEntry;
class ItemTreeLayout;
class KeyedEntry;
class NationItemModule;
class StageCard;
class NationItemEntry;
class PointerOverFlag;

class ItemTreeWindow : public GameWindowBase
{
    SCRIPTRT_MANAGED_CLASS(ItemTreeWindow)
public:
    static constexpr const char* kOverviewTabName = "overview";
    // Scene data.
    ItemTreeCategoryTab* tabPrefab = nullptr;
    VantoEngine::Transform* tabBar = nullptr;
    VantoEngine::RectTransform* content = nullptr;
    VantoEngine::UI::ToggleGroup* tabGroup = nullptr;
    VantoEngine::RectTransform* viewport = nullptr;
    VantoEngine::UI::ScrollRect* scrollView = nullptr;
    VantoEngine::UI::Text* titleText = nullptr;
    ItemListView* listView = nullptr; // the shown tree as a flat list (optional)
    ItemJobSlotBar* jobSlotBar = nullptr;
    VantoEngine::GameObject* nonTouchObject = nullptr;
    float minimumScale = 0.5f;
    float maximumScale = 1.0f;
    float zoomSpeed = 5.0f;
    float scaleSpeed = 2.5f;
    PointerOverFlag* pointerFlag = nullptr;
    float glideSpeed = 5.0f;
    ItemEntryView* entryPanel = nullptr; // the tapped node's entry, where it is started or revoked
    StageCard* stagePanel = nullptr;     // the chosen stage card's level, where its order is started
    // One toggle per tag filter of the catalogue, made under the bar beside the list's dropdown.
    ItemFilterToggle* filterTogglePrefab = nullptr;
    VantoEngine::Transform* filterToggleBar = nullptr;
    // State.
    scriptrt::String* focusedKey = nullptr; // the key last asked for
    VantoEngine::Vector3 targetScale{1.0f, 1.0f, 1.0f};
    float focusPosition = 0.0f;
    bool gliding = false;
    bool mapViewOff = false; // the map's camera turned off by this window, until it gives it back
    bool horizontalBarShown = false;
    ItemTreeLayout* currentLayout = nullptr;
    ItemTreeCategoryTab* overviewTab = nullptr; // null without an overview page
    scriptrt::List<ItemTreeLayout*>* layouts = nullptr;
    GameSession* session = nullptr;
    VantoEngine::Vector2 pageAnchor{0.0f, 1.0f};

    void Construct();
    void RegisterWithPanelManager() override;
    // Closed, the session kept, every tab and page built from the current scenario.
    void OnStart() override;
    // The overview tab, the category tabs and, without an overview, the wiring of the pages' stage cards.
    void BuildAll();
    void BuildOverviewTab();
    void BuildCategoryTabs();
    void WireWidgets();
    // The tab's tree and page (both may be null): title, zoom reset, the non-touch object.
    void Open(ItemCategory* tree, ItemTreeLayout* layout);
    void SelectTab(ItemTreeCategoryTab* tab);
    // The window brought to the item of the key: the first tab of its tree, the node scrolled to.
    void FocusOnKey(scriptrt::String* key);
    scriptrt::String* GetFocusedKey() const { return focusedKey; }
    void ResetZoom();
    void RestoreMapView();
    void RefreshSlots();
    // A node of a page was tapped: its entry in the entry panel (hidden for none).
    virtual void OnNodeClicked(NationItemEntry* entry);
    // A stage card was chosen: its level in the stage panel (hidden for none), the entry panel cleared.
    virtual void OnWidgetClicked(KeyedEntry* stage);
    void ClearSidePanels();
    // A stage card's selection handler: the window's OnWidgetClicked.
    static void OnStageChosen(KeyedEntry* stage, void* context);

    void OnDestroy() override;
    void OnShowing() override;
    void OnHiding() override;
    void RefreshContent() override;
    void Update();

    ItemTreeLayout* GetCurrentLayout() const { return currentLayout; }
    ItemTreeCategoryTab* GetTab(const scriptrt::String* treeId);
    ItemTreeCategoryTab* GetOverviewTab() const { return overviewTab; }
    float GetContentScale() const;
    bool IsGliding() const { return gliding; }

private:
    // Named for what it opens: scripts and tests find it by that name.
    ItemTreeCategoryTab* CreateTab(scriptrt::String* name);
    void BindPages();
    void BuildFilterToggles(scriptrt::List<ItemFilterDefinition*>* definitions);
    void FollowJobs(NationItemModule* items, bool follow);
    static void OnJobsChanged(ItemRegistryEntry* entry, void* context);
    VantoEngine::RectTransform* AttachPage(VantoEngine::GameObject* page);
    void StepZoom(bool updateFocus);
    float ReadZoomInput() const;
    void SetMapViewEnabled(bool enabled);
    scriptrt::Enumerator FocusRoutine(scriptrt::String* key);
    scriptrt::Enumerator ScrollToRoutine(VantoEngine::RectTransform* target);

    OrderedMap<scriptrt::String*, ItemTreeCategoryTab*, ManagedStringHash, ManagedStringEqual> tabsById;
    NationItemModule* listenedItems = nullptr;
    bool filterTogglesBuilt = false;
};
} // namespace Game
