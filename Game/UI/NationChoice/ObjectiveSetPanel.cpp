/*
 * Follows the map camera's focused nation and lays out pooled toggle items when another nation
 * takes the focus. Refresh reads the definition's `goalSetKey` to decide which item to switch on;
 * ApplyChoice goes the other way and writes the name of the switched-on item's set back to that
 * key. ApplyChoice also runs when an item's toggle changes, including changes Refresh makes, so
 * the key can change in the middle of a rebuild. Both do nothing while the item list is null.
 */
#include "Game/UI/NationChoice/ObjectiveSetPanel.h"

#include "Game/Data/ScenarioDefinition.h"
#include "Game/Data/Text/TextTable.h"
#include "Game/Model/Goals/ScenarioGoals.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Nations/NationDefinition.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/Rules/Map/MapCameraController.h"
#include "Game/UI/NationChoice/ObjectiveSetItem.h"
#include "Game/UI/NationChoice/PooledToggleRow.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Object.h"
#include "ScriptingAPI/Core/Transform.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "UILibrary/Controls/Toggle.h"
#include "UILibrary/Controls/ToggleGroup.h"
#include "UILibrary/Graphics/Text.h"

namespace Game
{
namespace
{
// A null value becomes an empty string, so the text of an earlier choice does not stay on screen.
void ShowChoiceText(VantoEngine::UI::Text* text, scriptrt::String* value)
{
    if (VantoEngine::IsAlive(text))
        text->set_text(value != nullptr ? value : scriptrt::StringNew(""));
}
} // namespace

void ObjectiveSetPanel::Start()
{
    mapCamera = GameSession::GetLiveMapCamera();
    if (items == nullptr)
        items = scriptrt::List<ObjectiveSetItem*>::New();
}

void ObjectiveSetPanel::Update()
{
    // The camera may not have been there at Start, or may have gone since, so it is looked up
    // again until a live one is found.
    if (!VantoEngine::IsAlive(mapCamera))
        mapCamera = GameSession::GetLiveMapCamera();
    if (!VantoEngine::IsAlive(mapCamera))
        return;
    Nation* focused = mapCamera->GetFocusedNation();
    // With no focus the content is hidden but `shownNation` is kept, so returning to the same
    // nation shows its items again without a rebuild.
    if (VantoEngine::IsAlive(contentObject) && contentObject->get_activeSelf() != (focused != nullptr))
        contentObject->SetActive(focused != nullptr);
    if (focused != nullptr && focused != shownNation)
    {
        // Stored before the call because Refresh finds the definition through it.
        shownNation = focused;
        Refresh();
    }
}

void ObjectiveSetPanel::Refresh()
{
    NationDefinition* definition = GetShownDefinition();
    GameSession* session = GameSession::GetCurrent();
    ScenarioDefinition* scenario = session != nullptr ? session->GetCurrentScenario() : nullptr;
    if (definition == nullptr || scenario == nullptr || items == nullptr || !VantoEngine::IsAlive(itemPrefab))
        return;
    // Read before the toggles go off: each switched off applies the (then empty) choice.
    scriptrt::String* playedKey = definition->goalSetKey;
    // A pooled toggle left on would be taken for the new nation's choice.
    if (VantoEngine::IsAlive(toggleGroup))
        toggleGroup->TurnAllOff();
    // Hiding an item is what returns it to the pool: TakePooledToggleRow hands out inactive rows
    // first. With three pooled items and a nation of two sets, the first two are reused and the
    // third stays hidden.
    for (int32_t i = 0; i < items->Count(); ++i)
        (*items)[i]->get_gameObject()->SetActive(false);
    ObjectiveSetItem* chosen = nullptr;
    for (int32_t i = 0; definition->goalSets != nullptr && i < definition->goalSets->Count(); ++i)
    {
        ScenarioGoals* set = (*definition->goalSets)[i];
        // Sets that are not alive get no item, so a list holding nothing else ends at the default
        // entry below.
        if (!VantoEngine::IsAlive(set))
            continue;
        ObjectiveSetItem* item = TakePooledToggleRow(items, itemPrefab, itemParent, toggleGroup);
        item->Setup(set, definition, this, scenario);
        // The first match wins when two sets share a name. The comparison uses the saved key, as
        // `goalSetKey` may already have been emptied by the toggles going off.
        if (chosen == nullptr && scriptrt::StringEquals(set->GetName(), playedKey))
            chosen = item;
    }
    if (GetShownItemCount() == 0)
    {
        chosen = TakePooledToggleRow(items, itemPrefab, itemParent, toggleGroup);
        chosen->SetDefinition(definition);
        chosen->SetOwner(this);
        chosen->SetupDefault(scenario->GetDefaultEntry(), scenario);
    }
    // The set the definition plays with stays chosen; a key naming none of them leaves all off, as
    // the start of play then finds no set either.
    if (chosen != nullptr && VantoEngine::IsAlive(chosen->toggle))
        chosen->toggle->set_isOn(true);
    // Needed even when no toggle was switched on: the texts are then cleared and the key emptied.
    // After a switch that already reported, running it again gives the same result.
    ApplyChoice();
}

void ObjectiveSetPanel::ApplyChoice()
{
    NationDefinition* definition = GetShownDefinition();
    if (definition == nullptr || items == nullptr)
        return;
    ObjectiveSetItem* on = nullptr;
    // Hidden items are passed over, since the pool keeps them in the list with whatever state
    // their toggles have.
    for (int32_t i = 0; i < items->Count() && on == nullptr; ++i)
        if (ObjectiveSetItem* item = (*items)[i];
            item->get_gameObject()->get_activeSelf() && VantoEngine::IsAlive(item->toggle) && item->toggle->get_isOn())
            on = item;
    // The default entry has no set, so while it is on its title shows, the description is empty
    // and the key becomes the empty name.
    const ScenarioGoals* set = on != nullptr ? on->GetObjectiveSet() : nullptr;
    ShowChoiceText(titleText, on != nullptr ? on->GetTitle() : nullptr);
    ShowChoiceText(descriptionText, set != nullptr ? TextTable::LookUp(set->GetDescriptionKey()) : nullptr);
    definition->goalSetKey = set != nullptr ? set->GetName() : scriptrt::StringNew("");
}

NationDefinition* ObjectiveSetPanel::GetShownDefinition() const
{
    return Nation::IsAlive(shownNation) ? shownNation->GetDefinition() : nullptr;
}

// Counts active items, as the list's own length includes the hidden ones kept for reuse.
int32_t ObjectiveSetPanel::GetShownItemCount() const
{
    int32_t shown = 0;
    for (int32_t i = 0; items != nullptr && i < items->Count(); ++i)
        shown += (*items)[i]->get_gameObject()->get_activeSelf() ? 1 : 0;
    return shown;
}

// The index counts down on active items alone, because the active test comes first. For items
// active, hidden, active and index 1, the first lowers it to 0, the second is skipped and the
// third is returned. A negative index finds nothing.
ObjectiveSetItem* ObjectiveSetPanel::GetShownItem(int32_t index) const
{
    for (int32_t i = 0; items != nullptr && i < items->Count(); ++i)
        if (ObjectiveSetItem* item = (*items)[i]; item->get_gameObject()->get_activeSelf() && index-- == 0)
            return item;
    return nullptr;
}

SCRIPTRT_CLASS(ObjectiveSetPanel, "Game.dll", "Game", "ObjectiveSetPanel", VantoEngine::NovaBehaviour)
{
    using Self = ObjectiveSetPanel;
    c.AddField("contentObject", &Self::contentObject);
    c.AddField("itemParent", &Self::itemParent);
    c.AddField("toggleGroup", &Self::toggleGroup);
    c.AddField("itemPrefab", &Self::itemPrefab);
    c.AddField("titleText", &Self::titleText);
    c.AddField("descriptionText", &Self::descriptionText);
    c.AddMethod<&Self::Start>("Start");
    c.AddMethod<&Self::Update>("Update");
}
} // namespace Game
