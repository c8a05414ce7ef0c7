/*
 * Fills the item tree screen and keeps it stacked. ItemTreeContainer::Start makes a panel for each
 * shown category, and AddRow gives its nodes rows bound to the player's entries. Heights pass
 * upward: a row's GetHeight feeds ItemTreePanel::Layout, which sums contentHeight, and the panel's
 * GetHeight feeds LayoutPanels, which places the panels and sizes the scroll content. So a change
 * in a row's height moves what lies below it only once the panel is laid out again. Presses on a
 * row leave through OpenStartOrRevoke to the item registry's start and revoke panels.
 */
#include "Game/UI/Items/ItemTreePanel.h"

#include <cmath>

#include "Game/Data/ScenarioDefinition.h"
#include "Game/Data/Text/TextTable.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/Modules/NationItemModule.h"
#include "Game/Rules/Items/ItemCategory.h"
#include "Game/Rules/Items/ItemNode.h"
#include "Game/Rules/Items/ItemOrder.h"
#include "Game/Rules/Items/ItemRegistry.h"
#include "Game/Rules/Items/NationItemEntry.h"
#include "Game/UI/Foundation/ScreenText.h"
#include "Game/UI/Items/ActionEffectRowPool.h"
#include "Game/UI/Projects/ActionEffectRow.h"
#include "Packages/WidgetKit/KitGrid.h"
#include "Packages/WidgetKit/KitLabel.h"
#include "Packages/WidgetKit/KitTools.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/UI/RectTransform.h"
#include "UILibrary/Controls/Button.h"
#include "UILibrary/Graphics/Image.h"

namespace Game
{
namespace
{
// Zero hides the label's object and any other value shows it, so callers pass 0 to clear a value.
// A negative value stays visible.
void TreeRowValue(WidgetKit::KitLabel* label, int32_t value)
{
    if (!VantoEngine::IsAlive(label))
        return;
    VantoEngine::GameObject* object = label->get_gameObject();
    if (object->get_activeSelf() != (value != 0))
        object->SetActive(value != 0);
    label->set_text(ScreenText::Number(value));
}

NationItemModule* TreePlayerItems()
{
    Nation* player = ItemTreeRow::GetPlayerNation();
    return player != nullptr ? NationItemModule::Of(player->GetItemModule()) : nullptr;
}

void TreeHeaderPressed(ItemTreePanel* panel)
{
    panel->ToggleCollapsed();
}

int32_t TreeEffectCount(const NationItemEntry* item)
{
    scriptrt::List<NationActionDefinition*>* effects = item != nullptr ? item->GetEffects() : nullptr;
    return effects != nullptr ? effects->Count() : 0;
}
} // namespace

void ItemTreeRow::Construct()
{
    effectRows = scriptrt::List<ActionEffectRow*>::New();
}

Nation* ItemTreeRow::GetPlayerNation()
{
    GameSession* session = GameSession::GetCurrent();
    return session != nullptr ? session->GetPlayerNation() : nullptr;
}

void ItemTreeRow::ResetButton()
{
    // A press held over a refresh is dropped, so that the next press acts on the state shown.
    if (VantoEngine::IsAlive(button))
        button->OnDeselect(nullptr);
}

// Binds the row to an entry and draws it in full, effects included. A null value returns after the
// button reset and leaves the row's item and labels as they were.
void ItemTreeRow::Setup(NationItemEntry* value)
{
    ResetButton();
    if (value == nullptr)
        return;
    if (VantoEngine::IsAlive(nameLabel))
        nameLabel->set_text(value->GetDisplayName());
    if (VantoEngine::IsAlive(iconImage) && value->GetIcon() != nullptr)
        iconImage->set_sprite(value->GetIcon());
    if (VantoEngine::IsAlive(subtitleLabel))
        subtitleLabel->set_text(value->data != nullptr && value->data->subtitle != nullptr ? value->data->subtitle
                                                                                           : scriptrt::StringNew(""));
    // Set before ShowState, which changes no label while item is null, and before GetHeight, which
    // counts this item's effects.
    item = value;
    // Set up, a started item counts as completed; the next refresh shows its order's phase.
    int32_t state = 0;
    // Locked comes first: an entry that is not open shows as locked even with an operation. An
    // open entry without one stays at 0.
    if (!value->IsOpen())
        state = NationItemEntry::kStatusLocked;
    else if (value->GetOperation() != nullptr)
        state = NationItemEntry::kStatusCompleted;
    ShowState(state);
    ShowEffects(value->GetEffects());
    // The offset is the row's height, downward. With baseHeight 80, effectRowHeight 20 and 3
    // effects, GetHeight gives 140 and the element goes to y -140.
    if (VantoEngine::IsAlive(bottomElement))
        bottomElement->set_localPosition({0.0f, -std::trunc(GetHeight()), 0.0f});
}

// Reads the display type afresh and shows only that state; the effect rows and the bottom element
// stay as Setup left them.
void ItemTreeRow::Refresh()
{
    ResetButton();
    if (item != nullptr)
        ShowState(item->GetDisplayType());
}

void ItemTreeRow::ShowState(int32_t state)
{
    // A state outside 0 to kStatusLocked, or a row with no item, leaves shownState, labels and
    // colour alone; only the grid below is repositioned.
    if (state >= 0 && state <= NationItemEntry::kStatusLocked && item != nullptr)
    {
        shownState = state;
        Nation* player = GetPlayerNation();
        const NationItemModule* items = TreePlayerItems();
        // The operation is read only in the two states that show its days.
        const auto daysLeft = [this]
        {
            const ItemOrder* operation = item->GetOperation();
            return operation != nullptr ? operation->GetDaysLeft() : 0;
        };
        // State 0 shows upkeep and preparation days, 1 and 3 the operation's days left without
        // upkeep, and 2 upkeep without days. Any other state in range shows neither, as passing 0
        // hides the labels. Without a player the upkeep is 0 as well.
        const bool upkeeps = state == 0 || state == 2;
        ShowUpkeep(upkeeps && player != nullptr ? item->GetItemResourceUpkeep(player) : 0,
                   upkeeps && player != nullptr ? item->GetItemPrimaryUpkeep(player) : 0);
        if (state == 0)
            ShowDays(items != nullptr ? items->GetPreparationDays(item) : 0);
        else if (state == 1 || state == 3)
            ShowDays(daysLeft());
        else
            ShowDays(0);
        if (VantoEngine::IsAlive(background))
            background->set_color(state <= 1 ? colourA : state == 2 ? colourB : colourC);
    }
    if (VantoEngine::IsAlive(layoutGrid))
        layoutGrid->Reposition();
}

void ItemTreeRow::ShowUpkeep(int32_t resource, int32_t primary)
{
    TreeRowValue(resourceUpkeepLabel, resource);
    TreeRowValue(primaryUpkeepLabel, primary);
}

void ItemTreeRow::ShowDays(int32_t days)
{
    TreeRowValue(daysLabel, days);
}

void ItemTreeRow::ShowEffects(scriptrt::List<NationActionDefinition*>* list)
{
    ActionEffectRowPool::Show(effectGrid, effectRowPrefab, effectRows, list, GetPlayerNation(), false);
}

void ItemTreeRow::AddEffectRows(int32_t count)
{
    for (int32_t i = 0; i < count; ++i)
        AddEffectRow();
}

void ItemTreeRow::AddEffectRow()
{
    ActionEffectRowPool::Add(effectGrid, effectRowPrefab, effectRows);
}

float ItemTreeRow::GetHeight() const
{
    if (collapsed)
        return 0.0f;
    return static_cast<float>(baseHeight + TreeEffectCount(item) * effectRowHeight);
}

void ItemTreeRow::OnClick()
{
    Nation* player = GetPlayerNation();
    const NationItemModule* items = TreePlayerItems();
    // Looked up by identifier in the player's present module at each press, instead of using item
    // directly. With no module or no item it is null, and OpenStartOrRevoke does nothing.
    NationItemEntry* own = items != nullptr && item != nullptr ? items->FindEntryById(item->GetIdentifier()) : nullptr;
    OpenStartOrRevoke(player, own);
}

// Also called for the rows of ItemTreeListPanel, so it works from its arguments alone and reads no
// row state.
void ItemTreeRow::OpenStartOrRevoke(Nation* player, NationItemEntry* own)
{
    if (own == nullptr)
        return;
    // Revoke is tried first, and data is tested before permanent because it can be null. A
    // completed item that fails one of these tests falls to the start test, which needs it
    // available and not yet started; if that fails too, no panel opens.
    if (own->IsCompleted() && own->data != nullptr && !own->data->permanent && own->IsLatest() &&
        own->CanRevoke(player))
        ItemRegistry::OpenItemRevokePanel(player, own->GetIdentifier());
    else if (own->IsAvailable() && own->IsNotStarted())
        ItemRegistry::OpenItemStartPanel(player, own->GetIdentifier());
}

void ItemTreeRow::ToggleCollapsed()
{
    collapsed = !collapsed;
    if (VantoEngine::IsAlive(panel))
        panel->Layout();
}

void ItemTreePanel::Construct()
{
    rows = scriptrt::List<ItemTreeRow*>::New();
}

void ItemTreePanel::Init()
{
    if (VantoEngine::IsAlive(headerButton))
        headerButton->get_onClick()->AddListener(VantoEngine::EventAction<>::FromFunction<&TreeHeaderPressed>(this));
}

void ItemTreePanel::AddRow(ItemNode* data)
{
    if (data == nullptr || rowPrefab == nullptr || rowParent == nullptr)
        return;
    VantoEngine::GameObject* made = WidgetKit::KitTools::AddChild(rowParent, rowPrefab);
    made->SetActive(true);
    auto* row = made->GetComponent<ItemTreeRow>();
    if (row == nullptr)
        return;
    // These go before Setup and Layout: Setup's GetHeight would give 0 for a collapsed row, and
    // Layout indents by depth.
    row->depth = data->level;
    row->hasChildren = data->HasChildren();
    row->collapsed = false;
    row->panel = this;
    const NationItemModule* items = TreePlayerItems();
    // With no entry for the id the row keeps the prefab's own labels, but it is still added and
    // takes its place in the layout.
    row->Setup(items != nullptr ? items->FindEntryById(data->id) : nullptr);
    if (rows == nullptr)
        rows = scriptrt::List<ItemTreeRow*>::New();
    rows->Add(row);
    // Each added row lays the panel out again. During the fill in ItemTreeContainer::Start
    // container is null, so this does not restack all panels for every row.
    Layout();
}

void ItemTreePanel::Layout()
{
    // Both totals are rebuilt from zero, so repeated calls do not make the height grow.
    laidOutRowCount = 0;
    contentHeight = 0.0f;
    int32_t minimumDepth = 100;
    for (int32_t i = 0; rows != nullptr && i < rows->Count(); ++i)
    {
        ItemTreeRow* row = (*rows)[i];
        if (!VantoEngine::IsAlive(row))
            continue;
        if (row->collapsed && row->depth < minimumDepth)
            minimumDepth = row->depth;
        VantoEngine::GameObject* object = row->get_gameObject();
        if (minimumDepth < row->depth)
        {
            if (object->get_activeSelf())
                object->SetActive(false);
            continue;
        }
        if (!object->get_activeSelf())
            object->SetActive(true);
        // x follows depth and y the height used so far. With spacingUnit 20, topMargin 10,
        // rowSpacing 5 and two rows of height 60, a root row goes to (0, -10) and its child to
        // (20, -75); contentHeight ends at 130.
        row->get_transform()->set_localPosition(
            {static_cast<float>(row->depth * spacingUnit), -static_cast<float>(topMargin) - contentHeight, 0.0f});
        contentHeight += row->GetHeight() + static_cast<float>(rowSpacing);
        ++laidOutRowCount;
    }
    if (VantoEngine::IsAlive(content))
    {
        const VantoEngine::Vector2 size = content->get_sizeDelta();
        // The width is kept and the fraction of contentHeight dropped: 130.5 with spacingUnit 20
        // gives a height of 150.
        content->set_sizeDelta({size.x, static_cast<float>(spacingUnit) + std::trunc(contentHeight)});
    }
    if (VantoEngine::IsAlive(container))
        container->LayoutPanels();
}

float ItemTreePanel::GetHeight() const
{
    // A collapsed panel takes only its header's height in the stack; contentHeight itself is not
    // changed here.
    if (collapsed)
        return static_cast<float>(headerHeight);
    return contentHeight + static_cast<float>(headerHeight + spacingUnit);
}

void ItemTreePanel::SetCollapsed(bool value)
{
    // Set first, because Layout at the end leads to LayoutPanels, which asks GetHeight and so
    // reads this flag.
    collapsed = value;
    // Content should be active exactly when value is false, so the two being equal is the case
    // that needs switching.
    if (VantoEngine::IsAlive(content) && content->get_gameObject()->get_activeSelf() == value)
        content->get_gameObject()->SetActive(!value);
    if (VantoEngine::IsAlive(arrow))
    {
        arrow->set_localEulerAngles({0.0f, 0.0f, value ? collapsedAngle : expandedAngle});
        arrow->set_localPosition(value ? collapsedPosition : expandedPosition);
    }
    Layout();
}

void ItemTreePanel::ToggleCollapsed()
{
    SetCollapsed(!collapsed);
    if (VantoEngine::IsAlive(container))
        container->LayoutPanels();
}

void ItemTreeContainer::Start()
{
    if (panels == nullptr)
        panels = scriptrt::List<ItemTreePanel*>::New();
    GameSession* session = GameSession::GetCurrent();
    const ScenarioDefinition* scenario = session != nullptr ? session->GetCurrentScenario() : nullptr;
    const ScenarioItemData* data = scenario != nullptr ? scenario->GetItemData() : nullptr;
    if (data == nullptr || data->categories == nullptr || panelPrefab == nullptr || panelParent == nullptr)
        return;
    for (int32_t i = 0; i < data->categories->Count(); ++i)
    {
        ItemCategory* category = (*data->categories)[i];
        if (category == nullptr || !category->shown)
            continue;
        VantoEngine::GameObject* made = WidgetKit::KitTools::AddChild(panelParent->get_gameObject(), panelPrefab);
        made->SetActive(true);
        auto* panel = made->GetComponent<ItemTreePanel>();
        if (panel == nullptr)
            continue;
        panel->container = nullptr; // stacked once, after the fill
        panel->Init();
        if (VantoEngine::IsAlive(panel->titleLabel))
            panel->titleLabel->set_text(
                ScreenText::IsNullOrEmpty(category->nameKey) ? category->key : TextTable::LookUp(category->nameKey));
        // AddRow does not descend into children, so rows appear just for the nodes in this list
        // and in its order; each node's level gives the indent.
        for (int32_t n = 0; category->nodes != nullptr && n < category->nodes->Count(); ++n)
            panel->AddRow((*category->nodes)[n]);
        // Set once the rows are in; from now on collapsing a row or the panel restacks the whole
        // container.
        panel->container = this;
        panels->Add(panel);
    }
    LayoutPanels();
}

void ItemTreeContainer::OnEnable()
{
    RefreshRows();
}

void ItemTreeContainer::RefreshRows()
{
    // A null panels list is passed over, so OnEnable may run before Start has made it. Rows hidden
    // by a collapse are refreshed too, and no layout is run here.
    for (int32_t i = 0; panels != nullptr && i < panels->Count(); ++i)
        if (ItemTreePanel* panel = (*panels)[i]; VantoEngine::IsAlive(panel) && panel->rows != nullptr)
            for (int32_t r = 0; r < panel->rows->Count(); ++r)
                if (ItemTreeRow* row = (*panel->rows)[r]; VantoEngine::IsAlive(row))
                    row->Refresh();
}

void ItemTreeContainer::LayoutPanels()
{
    // y starts at top and falls by each panel's height. With top 0 and heights 100 and 40 the
    // panels go to 0 and -100, y ends at -140 and the content below becomes 140 high.
    float y = top;
    for (int32_t i = 0; panels != nullptr && i < panels->Count(); ++i)
    {
        ItemTreePanel* panel = (*panels)[i];
        if (!VantoEngine::IsAlive(panel))
            continue;
        panel->get_transform()->set_localPosition({0.0f, y, 0.0f});
        y -= panel->GetHeight();
    }
    // The scroll view's content spans the stack.
    if (VantoEngine::IsAlive(panelParent))
    {
        const VantoEngine::Vector2 size = panelParent->get_sizeDelta();
        panelParent->set_sizeDelta({size.x, top - y});
    }
}

SCRIPTRT_CLASS(ItemTreeRow, "Game.dll", "Game", "ItemTreeRow", VantoEngine::NovaBehaviour)
{
    using Self = ItemTreeRow;
    c.AddField("baseHeight", &Self::baseHeight);
    c.AddField("effectRowHeight", &Self::effectRowHeight);
    c.AddField("button", &Self::button);
    c.AddField("background", &Self::background);
    c.AddField("nameLabel", &Self::nameLabel);
    c.AddField("iconImage", &Self::iconImage);
    c.AddField("subtitleLabel", &Self::subtitleLabel);
    c.AddField("colourA", &Self::colourA);
    c.AddField("colourB", &Self::colourB);
    c.AddField("colourC", &Self::colourC);
    c.AddField("layoutGrid", &Self::layoutGrid);
    c.AddField("resourceUpkeepLabel", &Self::resourceUpkeepLabel);
    c.AddField("primaryUpkeepLabel", &Self::primaryUpkeepLabel);
    c.AddField("daysLabel", &Self::daysLabel);
    c.AddField("effectGrid", &Self::effectGrid);
    c.AddField("effectRowPrefab", &Self::effectRowPrefab);
    c.AddField("bottomElement", &Self::bottomElement);
    c.AddField("effectRows", &Self::effectRows);
    // Registered under the constructor's name; it makes the effectRows list that ShowEffects and
    // AddEffectRow both hand to the pool.
    c.AddMethod<&Self::Construct>(".ctor");
    c.AddMethod<&Self::OnClick>("OnClick");
}

SCRIPTRT_CLASS(ItemTreePanel, "Game.dll", "Game", "ItemTreePanel", VantoEngine::NovaBehaviour)
{
    using Self = ItemTreePanel;
    c.AddField("rowSpacing", &Self::rowSpacing);
    c.AddField("spacingUnit", &Self::spacingUnit);
    c.AddField("topMargin", &Self::topMargin);
    c.AddField("headerHeight", &Self::headerHeight);
    c.AddField("expandedAngle", &Self::expandedAngle);
    c.AddField("expandedPosition", &Self::expandedPosition);
    c.AddField("collapsedAngle", &Self::collapsedAngle);
    c.AddField("collapsedPosition", &Self::collapsedPosition);
    c.AddField("headerButton", &Self::headerButton);
    c.AddField("titleLabel", &Self::titleLabel);
    c.AddField("iconImage", &Self::iconImage);
    c.AddField("content", &Self::content);
    c.AddField("arrow", &Self::arrow);
    c.AddField("rowPrefab", &Self::rowPrefab);
    c.AddField("rowParent", &Self::rowParent);
    c.AddField("rows", &Self::rows);
    c.AddMethod<&Self::Construct>(".ctor");
    c.AddMethod<&Self::ToggleCollapsed>("ToggleCollapsed");
}

SCRIPTRT_CLASS(ItemTreeContainer, "Game.dll", "Game", "ItemTreeContainer", VantoEngine::NovaBehaviour)
{
    using Self = ItemTreeContainer;
    // The panels list is not among the registered fields; Start makes it when it is null.
    c.AddField("panelPrefab", &Self::panelPrefab);
    c.AddField("panelParent", &Self::panelParent);
    c.AddField("top", &Self::top);
    c.AddMethod<&Self::Start>("Start");
    c.AddMethod<&Self::OnEnable>("OnEnable");
}
} // namespace Game
