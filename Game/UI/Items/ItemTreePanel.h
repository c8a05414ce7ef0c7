#pragma once

// The kit item tree screen: a scrolling container of collapsible panels, one per item tree of the
// scenario, each listing its tree's items depth-first as rows indented by depth. A row shows the
// item's name, subtitle, icon, display state (as its background colour), upkeeps, days and effects; a
// press opens the registry's start or revoke request for it.
//
// The collapse rule of a panel's layout: the shallowest collapsed row met so far hides every later
// deeper row, and the minimum is never raised within one layout: a collapsed row at depth 0 hides every
// later row of depth 1 or more, also those under a later, expanded root (later depth-0 rows stay).
// Main thread only.

#include <cstdint>

#include "ScriptingAPI/Core/NovaBehaviour.h"
#include "ScriptingAPI/Math/Color.h"
#include "ScriptingAPI/Math/Vector3.h"

namespace VantoEngine
{
class GameObject;
class RectTransform;
class Transform;
namespace UI
{
class Button;
class Image;
} // namespace UI
} // namespace VantoEngine

namespace WidgetKit
{
class KitGrid;
class KitLabel;
} // namespace WidgetKit

namespace Game
{
class ActionEffectRow;
class ItemNode;
class ItemTreeContainer;
class ItemTreePanel;
class Nation;
class NationActionDefinition;
class NationItemEntry;

class ItemTreeRow : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(ItemTreeRow)
public:
    // Scene data.
    int32_t baseHeight = 70;
    int32_t effectRowHeight = 70;
    VantoEngine::UI::Button* button = nullptr;
    VantoEngine::UI::Image* background = nullptr;
    WidgetKit::KitLabel* nameLabel = nullptr;
    VantoEngine::UI::Image* iconImage = nullptr;
    WidgetKit::KitLabel* subtitleLabel = nullptr;
    VantoEngine::Color colourA{1.0f, 1.0f, 1.0f, 1.0f}; // states 0 and 1
    VantoEngine::Color colourB{1.0f, 1.0f, 1.0f, 1.0f}; // state 2
    VantoEngine::Color colourC{1.0f, 1.0f, 1.0f, 1.0f}; // states 3 and 4
    WidgetKit::KitGrid* layoutGrid = nullptr;
    WidgetKit::KitLabel* resourceUpkeepLabel = nullptr;
    WidgetKit::KitLabel* primaryUpkeepLabel = nullptr;
    WidgetKit::KitLabel* daysLabel = nullptr;
    WidgetKit::KitGrid* effectGrid = nullptr;
    VantoEngine::GameObject* effectRowPrefab = nullptr;
    VantoEngine::Transform* bottomElement = nullptr;
    // State.
    scriptrt::List<ActionEffectRow*>* effectRows = nullptr;
    bool hasChildren = true;
    int32_t depth = 0;
    ItemTreePanel* panel = nullptr;
    NationItemEntry* item = nullptr;
    bool collapsed = false;
    int32_t shownState = -1; // the last state shown

    void Construct();
    void Setup(NationItemEntry* value);
    void Refresh();
    void ShowState(int32_t state);
    void ShowEffects(scriptrt::List<NationActionDefinition*>* list);
    void AddEffectRows(int32_t count);
    void AddEffectRow();
    void ShowUpkeep(int32_t resource, int32_t primary);
    void ShowDays(int32_t days);
    float GetHeight() const;
    void OnClick();
    void ToggleCollapsed();
    void ResetButton();
    NationItemEntry* GetItem() const { return item; }
    static Nation* GetPlayerNation();
    // The cost dialog for the nation's own item: its revoke when it may go, its start when it may begin;
    // nothing otherwise.
    static void OpenStartOrRevoke(Nation* player, NationItemEntry* own);
};

class ItemTreePanel : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(ItemTreePanel)
public:
    // Scene data.
    int32_t rowSpacing = 70;
    int32_t spacingUnit = 10; // the indent per depth, and the space below the rows
    int32_t topMargin = 15;
    int32_t headerHeight = 50;
    float expandedAngle = 90.0f;
    VantoEngine::Vector3 expandedPosition{};
    float collapsedAngle = 140.0f;
    VantoEngine::Vector3 collapsedPosition{};
    VantoEngine::UI::Button* headerButton = nullptr;
    WidgetKit::KitLabel* titleLabel = nullptr;
    VantoEngine::UI::Image* iconImage = nullptr;
    VantoEngine::RectTransform* content = nullptr; // its offset follows the content height
    VantoEngine::Transform* arrow = nullptr;
    VantoEngine::GameObject* rowPrefab = nullptr;
    VantoEngine::GameObject* rowParent = nullptr;
    // State.
    scriptrt::List<ItemTreeRow*>* rows = nullptr;
    bool collapsed = false;
    int32_t laidOutRowCount = 0;
    float contentHeight = 0.0f;
    ItemTreeContainer* container = nullptr;

    void Construct();
    void Init();
    void AddRow(ItemNode* data);
    float GetHeight() const;
    float GetContentHeight() const { return contentHeight; }
    void SetCollapsed(bool value);
    void Layout();
    void ToggleCollapsed();
};

// Made at start: one panel per item tree of the scenario, each filled with its tree's rows.
class ItemTreeContainer : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(ItemTreeContainer)
public:
    // Scene data.
    VantoEngine::GameObject* panelPrefab = nullptr;
    VantoEngine::RectTransform* panelParent = nullptr; // the scroll view's content
    float top = 0.0f;
    // State.
    scriptrt::List<ItemTreePanel*>* panels = nullptr;

    void Start();
    void OnEnable();
    void LayoutPanels();
    void RefreshRows();
};
} // namespace Game
