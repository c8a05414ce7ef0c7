/*
 * Mirrors the orders of one nation's host as rows. Each Refresh works in a fixed order: it makes
 * rows for orders not yet known, refreshes the rows and drops those that are done, then forgets
 * finished orders. The known list, compared by pointer, stops the next frame from making the same
 * rows again. Construct must have run before, since the lists are used without a null check.
 */
#include "Game/UI/War/UnitOrderQueuePanel.h"

#include <algorithm>

#include "Game/Model/Nations/Nation.h"
#include "Game/Modules/NationModuleHost.h"
#include "Game/Modules/ShownNationInfo.h"
#include "Game/UI/War/UnitOrderRow.h"
#include "Game/UI/War/UnitOrderRowKit.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Object.h"
#include "ScriptingAPI/Core/Transform.h"

namespace Game
{
namespace
{
bool QueueKnows(scriptrt::List<StockOrder*>* known, const StockOrder* order)
{
    for (int32_t i = 0; i < known->Count(); ++i)
        if ((*known)[i] == order)
            return true;
    return false;
}

// An order leaves the known list once it is delivered, cancelled whole or emptied unit by unit.
bool QueueOrderFinished(StockOrder* order)
{
    return order->IsCompleted() || order->count <= 0;
}

template <class Row> void QueueDropRow(scriptrt::List<Row*>* list, int32_t index)
{
    Row* row = (*list)[index];
    list->RemoveAt(index);
    VantoEngine::GameObject* holder = row->get_gameObject();
    // Detached first, so the parent no longer holds the row however late Destroy takes effect.
    holder->get_transform()->SetParent(nullptr);
    VantoEngine::Object::Destroy(holder);
}
} // namespace

void UnitOrderQueuePanel::Construct()
{
    knownOrders = scriptrt::List<StockOrder*>::New();
    rows = scriptrt::List<UnitOrderRow*>::New();
    kitRows = scriptrt::List<UnitOrderRowKit*>::New();
}

void UnitOrderQueuePanel::Update()
{
    UpdateTooltipTimer();
    Refresh();
}

NationModuleHost* UnitOrderQueuePanel::ShownHost()
{
    ShownNationInfo* shown = GetSelectedNation();
    if (shown == nullptr)
        return nullptr;
    Nation* nation = shown->GetShownNation(usePlayer);
    return nation != nullptr ? nation->GetModuleHost() : nullptr;
}

void UnitOrderQueuePanel::Refresh()
{
    NationModuleHost* host = ShownHost();
    if (host == nullptr)
        return;
    // This leaves before the cleanup steps, so the lists stay as they are until a refresh finds
    // orders again.
    if (!host->HasOrders())
    {
        SetActiveIfChanged(shownObject != nullptr ? shownObject : get_gameObject(), false);
        return;
    }
    SetActiveIfChanged(shownObject != nullptr ? shownObject : get_gameObject(), true);
    AddNewOrders(*host);
    RemoveFinishedRows();
    ForgetFinishedOrders();
}

void UnitOrderQueuePanel::AddNewOrders(NationModuleHost& host)
{
    // A widget-kit row cancels one unit, so it stands for one: an order gets a kit row per ordered unit,
    // a canvas row (which cancels the whole order) one row.
    const bool perUnit = rowPrefab != nullptr && rowPrefab->GetComponent<UnitOrderRowKit>() != nullptr;
    for (StockOrder* order : host.GetOrders())
    {
        if (QueueKnows(knownOrders, order) || QueueOrderFinished(order))
            continue;
        // An order of 3 units gets three kit rows or one canvas row. The number is fixed when the
        // order is first seen; a later change of its count adds none.
        const int32_t made = rowPrefab == nullptr ? 0 : perUnit ? order->count : 1;
        for (int32_t i = 0; i < made; ++i)
        {
            VantoEngine::GameObject* copy = VantoEngine::Object::Instantiate<VantoEngine::GameObject>(rowPrefab);
            copy->get_transform()->SetParent(rowParent != nullptr ? rowParent : get_transform());
            copy->get_transform()->set_localScale({1.0f, 1.0f, 1.0f});
            copy->SetActive(true);
            if (auto* row = copy->GetComponent<UnitOrderRow>())
            {
                row->SetOrder(&host, order);
                rows->Add(row);
            }
            else if (auto* kit = copy->GetComponent<UnitOrderRowKit>())
            {
                kit->SetOrder(&host, order);
                kitRows->Add(kit);
            }
        }
        // Marked as known even if no row was made, so each order is handled once.
        knownOrders->Add(order);
    }
}

void UnitOrderQueuePanel::RemoveFinishedRows()
{
    // Runs backwards because removing a row shifts the ones after it. Each row is refreshed before
    // IsDone is asked, so that the answer fits the order's present state.
    for (int32_t i = rows->Count() - 1; i >= 0; --i)
    {
        UnitOrderRow* row = (*rows)[i];
        row->Refresh();
        if (row->IsDone())
            QueueDropRow(rows, i);
    }
    for (int32_t i = kitRows->Count() - 1; i >= 0; --i)
    {
        UnitOrderRowKit* row = (*kitRows)[i];
        row->Refresh();
        if (row->IsDone())
            QueueDropRow(kitRows, i);
    }
}

// Forgetting a finished order does not bring its rows back while the host still lists it, because
// AddNewOrders skips finished orders too.
void UnitOrderQueuePanel::ForgetFinishedOrders()
{
    for (int32_t i = knownOrders->Count() - 1; i >= 0; --i)
        if (QueueOrderFinished((*knownOrders)[i]))
            knownOrders->RemoveAt(i);
}

SCRIPTRT_CLASS(UnitOrderQueuePanel, "Game.dll", "Game", "UnitOrderQueuePanel", NationComponent)
{
    using Self = UnitOrderQueuePanel;
    c.AddField("usePlayer", &Self::usePlayer);
    c.AddField("rowPrefab", &Self::rowPrefab);
    c.AddField("shownObject", &Self::shownObject);
    c.AddField("rowParent", &Self::rowParent);
    // Registered as the script constructor, so the lists exist before the first Update.
    c.AddMethod<&Self::Construct>(".ctor");
    c.AddMethod<&Self::Update>("Update");
}
} // namespace Game
