/*
 * Shows and changes the units that one side of a war front has committed. SetLink stores the front
 * and rebuilds the items through MakeItems when the front's unit types differ from those shown.
 * Ranges, forces and changes all pass through GetSideRecord, which picks the side by
 * showFirstSide, so switching that flag redirects them together. A single type is changed through
 * the amount window, which calls back into ApplyChange; SetAllToFraction takes the same way for
 * the whole list. The readOnly flag is tested in OpenAmountWindow, CommitAll and
 * ShowRequirementResult, not in ApplyChange or SetAllToFraction.
 */
#include "Game/UI/War/UnitDeploymentPanel.h"

#include <algorithm>

#include "Game/Diplomacy/Wars/War.h"
#include "Game/Diplomacy/Wars/WarFront.h"
#include "Game/Diplomacy/Wars/WarManager.h"
#include "Game/Diplomacy/Wars/WarOperation.h"
#include "Game/Model/Base/Checked.h"
#include "Game/Model/Definitions/UnitType.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/Rules/Map/DisplaySettings.h"
#include "Game/UI/War/OperationNationRow.h"
#include "Game/UI/War/RequirementPanel.h"
#include "Game/UI/War/UnitAmountWindow.h"
#include "Game/UI/War/UnitItem.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Object.h"
#include "ScriptingAPI/Math/Mathf.h"
#include "ScriptingAPI/UI/RectTransform.h"

namespace Game
{
void UnitDeploymentPanel::SetUp()
{
    NationComponent::SetUp();
    readOnly = false;
    // SetLink may have run first and made the list already, so an existing one is kept with its
    // items.
    if (items == nullptr)
        items = scriptrt::List<UnitItem*>::New();
    // Fetches the presets ahead of the first opening; if the war notice is not there yet, the
    // window's Open tries again.
    if (VantoEngine::IsAlive(amountWindow))
        amountWindow->LoadPresets();
}

// Appends one item per unit type and does not clear the list, so SetLink empties it first. With no
// manager, prototype or parent it makes nothing, and the list stays empty.
void UnitDeploymentPanel::MakeItems()
{
    const War* war = link != nullptr ? link->GetWar() : nullptr;
    WarManager* manager = war != nullptr ? war->GetManager() : nullptr;
    scriptrt::List<UnitType*>* types = VantoEngine::IsAlive(manager) ? manager->GetUnitTypes() : nullptr;
    if (types == nullptr || !VantoEngine::IsAlive(itemPrototype) || !VantoEngine::IsAlive(itemParent))
        return;
    const bool editBoth = manager->editBothSides;
    for (int32_t i = 0; i < types->Count(); ++i)
    {
        UnitType* type = (*types)[i];
        auto* item = static_cast<UnitItem*>(VantoEngine::Object::Instantiate(itemPrototype));
        VantoEngine::Transform* transform = item->get_transform();
        // The false keeps the prototype's local placement instead of its world placement, so the
        // item lies where the parent's layout expects it.
        transform->SetParent(itemParent->get_transform(), false);
        transform->set_localScale({1.0f, 1.0f, 1.0f});
        item->get_gameObject()->SetActive(true);
        // Items of the second side are disabled as components, though their objects stay active,
        // unless the manager lets both sides be edited. This is settled when the item is made;
        // SetShowFirstSide does not revisit it.
        item->enabled = editBoth || showFirstSide;
        item->Init(type, this);
        items->Add(item);
    }
}

namespace
{
// The unit types of the front's war manager, or null.
scriptrt::List<UnitType*>* TypesOf(const WarFront& front)
{
    const War* war = front.GetWar();
    WarManager* manager = war != nullptr ? war->GetManager() : nullptr;
    return VantoEngine::IsAlive(manager) ? manager->GetUnitTypes() : nullptr;
}

// Whether the items are one per type of the list, in its order.
bool ItemsShow(scriptrt::List<UnitItem*>& items, scriptrt::List<UnitType*>& types)
{
    // Two empty lists count as a match, so a manager without types causes no rebuild of an empty
    // panel.
    if (items.Count() != types.Count())
        return false;
    // Types are compared by identity: an equal type from another loaded game is still a mismatch.
    // A destroyed item is one too, which makes SetLink build the rows again.
    for (int32_t i = 0; i < items.Count(); ++i)
        if (!VantoEngine::IsAlive(items[i]) || items[i]->unitType != types[i])
            return false;
    return true;
}
} // namespace

// Stores the front before anything else, so the side lookups follow it even when the rows are
// kept. It does not redraw kept rows; that takes a call to Refresh.
void UnitDeploymentPanel::SetLink(WarFront* front)
{
    link = front;
    if (items == nullptr)
        items = scriptrt::List<UnitItem*>::New();
    scriptrt::List<UnitType*>* types = link != nullptr ? TypesOf(*link) : nullptr;
    // A null front, or one without a living manager, leaves the old rows in place; their lookups
    // go through the new link.
    if (types == nullptr || ItemsShow(*items, *types))
        return;
    // A loaded game brings its own war manager and unit types: the rows of the game that went would
    // find nothing of the new front's forces nor of the player's stock.
    for (int32_t i = 0; i < items->Count(); ++i)
        if (UnitItem* item = (*items)[i]; VantoEngine::IsAlive(item))
        {
            // Detached and hidden before Destroy, so an old row whose removal the engine puts off
            // does not show beside its replacement.
            item->DetachFromWindow();
            item->get_gameObject()->SetActive(false);
            VantoEngine::Object::Destroy(item->get_gameObject());
        }
    items->Clear();
    MakeItems();
}

WarFront* UnitDeploymentPanel::GetLink() const
{
    return link;
}

// The one place where a side is chosen. It gives null without a front, and GetSide and FindEntry
// pass that null on, so their callers have to expect it.
FrontSide* UnitDeploymentPanel::GetSideRecord() const
{
    const WarFront* front = GetLink();
    if (front == nullptr)
        return nullptr;
    return showFirstSide ? front->GetFirstSide() : front->GetSecondSide();
}

SideForces* UnitDeploymentPanel::GetSide() const
{
    const FrontSide* record = GetSideRecord();
    return record != nullptr ? record->GetForces() : nullptr;
}

ForceEntry* UnitDeploymentPanel::FindEntry(UnitType* type) const
{
    const SideForces* side = GetSide();
    return side != nullptr ? side->FindEntry(type) : nullptr;
}

void UnitDeploymentPanel::Refresh()
{
    if (items != nullptr)
        for (int32_t i = 0; i < items->Count(); ++i)
            if (UnitItem* item = (*items)[i]; VantoEngine::IsAlive(item))
                item->Refresh();
    RefreshRequirementPanel();
    const FrontSide* record = GetSideRecord();
    const Nation* controller = record != nullptr ? record->GetEffectiveController() : nullptr;
    // Without a front or a controller the player's parts are hidden.
    SetActiveIfChanged(playerOnlyObject, controller != nullptr && controller->IsPlayer());
}

bool UnitDeploymentPanel::GetRange(UnitType* type, UnitRange& range)
{
    // Cleared first, so a caller that gets false does not read the numbers of an earlier type.
    range = UnitRange();
    // One amount window serves several panels, so it is pointed here before it can be opened. This
    // happens before the lookup, and so also when the method returns false.
    if (VantoEngine::IsAlive(amountWindow))
        amountWindow->SetPanel(this);
    const FrontSide* side = GetSideRecord();
    return side != nullptr && side->GetForceRange(type, range);
}

void UnitDeploymentPanel::ApplyChange(UnitType* type, int32_t delta)
{
    if (FrontSide* side = GetSideRecord(); side != nullptr)
        side->ApplyForceChange(type, delta);
}

void UnitDeploymentPanel::OpenAmountWindow(UnitType* type, UnitItem* item)
{
    UnitRange range;
    // GetRange stands first in the test because it also ties the window to this panel; a read-only
    // panel gets that far and then stops.
    if (!GetRange(type, range) || readOnly)
        return;
    UnitAmountWindow& window = Checked::Ref(amountWindow, "the amount window");
    float scale = 1.0f;
    if (DisplaySettings::SessionUsesTouchInput())
        if (DisplaySettings* settings = DisplaySettings::GetInstance(); VantoEngine::IsAlive(settings))
            scale = 1.0f / settings->GetUiScale();
    if (VantoEngine::IsAlive(item) && VantoEngine::IsAlive(placementAnchor))
    {
        // The offset is added after scaling, so it counts in the window's own local units. Without
        // an item or an anchor the window stays where it was last.
        const VantoEngine::Vector3 at =
            item->get_transform()->get_position() * scale - placementAnchor->get_position() * scale + windowOffset;
        window.get_transform()->set_localPosition(at);
    }
    window.Open(type, range.current, range.minimum, range.maximum, range.locked, pausesGame);
}

void UnitDeploymentPanel::SetAllToFraction(float fraction)
{
    const float x = VantoEngine::Mathf::Clamp01(fraction);
    if (items == nullptr)
        return;
    for (int32_t i = 0; i < items->Count(); ++i)
    {
        UnitItem* item = (*items)[i];
        // Read afresh for each item just before its change, so whatever the changes to earlier
        // types did to this range is counted.
        UnitRange range;
        if (!VantoEngine::IsAlive(item) || !GetRange(item->unitType, range))
            continue;
        // AmountAt gives the target and the change is what is missing to it: in a range of 10 to
        // 50 with 20 committed, a fraction of 0.5 aims at 30 and sends 10. A lower target sends a
        // negative change.
        ApplyChange(item->unitType, UnitAmountWindow::AmountAt(x, range.minimum, range.maximum) - range.current);
    }
}

void UnitDeploymentPanel::CommitAll()
{
    if (!readOnly)
        SetAllToFraction(1.0f);
}

void UnitDeploymentPanel::HideAmountWindow()
{
    // Hides without confirming, so an amount chosen but not confirmed is dropped.
    if (VantoEngine::IsAlive(amountWindow) && amountWindow->IsShown())
        amountWindow->Hide();
}

void UnitDeploymentPanel::OnOperationSelected(WarOperation* operation)
{
    if (!VantoEngine::IsAlive(nationRowPrefab) || !VantoEngine::IsAlive(nationRowParent))
        return;
    if (nationRows == nullptr)
        nationRows = scriptrt::List<OperationNationRow*>::New();
    // An empty list that outlives the call, so the reference below has something to bind to when
    // no operation is selected.
    static const GameList<Nation*> none;
    const GameList<Nation*>& participants = operation != nullptr ? operation->GetParticipants(showFirstSide) : none;
    // Rows are added when needed and kept for later selections. After an operation with five
    // nations, one with two reuses the first two rows and hides the other three.
    while (nationRows->Count() < static_cast<int32_t>(participants.size()))
    {
        auto* row = static_cast<OperationNationRow*>(VantoEngine::Object::Instantiate(nationRowPrefab));
        VantoEngine::Transform* transform = row->get_transform();
        transform->SetParent(nationRowParent->get_transform(), false);
        transform->set_localScale({1.0f, 1.0f, 1.0f});
        nationRows->Add(row);
    }
    const SideForces* side = GetSide();
    for (int32_t i = 0; i < nationRows->Count(); ++i)
    {
        OperationNationRow* row = (*nationRows)[i];
        if (!VantoEngine::IsAlive(row))
            continue;
        const bool shown = i < static_cast<int32_t>(participants.size());
        SetActiveIfChanged(row->get_gameObject(), shown);
        if (shown)
        {
            Nation* nation = participants[static_cast<size_t>(i)];
            // A side without a forces record shows 0 free units for its nations.
            row->Bind(nation, operation, side != nullptr ? side->GetFreeLentBy(nation) : 0);
        }
    }
}

void UnitDeploymentPanel::RefreshRequirementPanel()
{
    const FrontSide* record = GetSideRecord();
    if (record == nullptr || !VantoEngine::IsAlive(requirementPanel))
        return;
    // A disabled action is passed as null, so the panel drops the requirement of the side or
    // action it showed before.
    requirementPanel->SetRequirement(record->IsActionEnabled() ? record->GetAction() : nullptr);
    requirementPanel->Refresh();
}

void UnitDeploymentPanel::ShowRequirementResult()
{
    FrontSide* record = GetSideRecord();
    if (record == nullptr || !record->IsActionEnabled() || readOnly)
        return;
    record->TryAction();
    // Drawn again right after the attempt, since taking the action can change whether it is still
    // enabled.
    RefreshRequirementPanel();
}

SCRIPTRT_CLASS(UnitDeploymentPanel, "Game.dll", "Game", "UnitDeploymentPanel", NationComponent)
{
    using Self = UnitDeploymentPanel;
    c.AddField("requirementPanel", &Self::requirementPanel);
    c.AddField("placementAnchor", &Self::placementAnchor);
    c.AddField("itemPrototype", &Self::itemPrototype);
    c.AddField("itemParent", &Self::itemParent);
    c.AddField("amountWindow", &Self::amountWindow);
    c.AddField("pausesGame", &Self::pausesGame);
    c.AddField("windowOffset", &Self::windowOffset);
    c.AddField("playerOnlyObject", &Self::playerOnlyObject);
    c.AddField("showFirstSide", &Self::showFirstSide);
    c.AddField("nationRowPrefab", &Self::nationRowPrefab);
    c.AddField("nationRowParent", &Self::nationRowParent);
    c.AddMethod<&Self::CommitAll>("CommitAll");
    c.AddMethod<&Self::ShowRequirementResult>("ShowRequirementResult");
}
} // namespace Game
