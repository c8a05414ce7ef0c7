/*
 * Shows the briefing of the nation the map camera is focused on: a row of toggles, and the title
 * and body text for the one that is on. Update watches the focus and s_RefreshRequested and calls
 * Refresh, which refills the toggle pool from the nation's entries and sets the first choice.
 * After that, toggle events reach ShowSelectedEntry, which scans the pool and writes the texts and
 * the definition's selectedBriefingKey. The scenario's toggle is held outside the pool, so when it
 * is on the scan finds no entry and the default texts appear.
 */
#include "Game/UI/NationChoice/NationBriefingPanel.h"

#include "Game/Data/ScenarioDefinition.h"
#include "Game/Data/ScenarioEnding.h"
#include "Game/Data/Text/TextTable.h"
#include "Game/Model/Definitions/DefinitionRecord.h"
#include "Game/Model/Nations/BriefingEntry.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Nations/NationDefinition.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/Rules/Map/MapCameraController.h"
#include "Game/UI/NationChoice/BriefingToggle.h"
#include "Game/UI/NationChoice/PooledToggleRow.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Object.h"
#include "ScriptingAPI/Core/Transform.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "UILibrary/Controls/Scrollbar.h"
#include "UILibrary/Controls/Toggle.h"
#include "UILibrary/Controls/ToggleGroup.h"
#include "UILibrary/Graphics/Text.h"

namespace Game
{
namespace
{
// Null while there is no session; InitScenario, Refresh and ShowDefaultTexts each check for that.
ScenarioDefinition* CurrentScenario()
{
    GameSession* session = GameSession::GetCurrent();
    return session != nullptr ? session->GetCurrentScenario() : nullptr;
}

void SetText(VantoEngine::UI::Text* text, scriptrt::String* value)
{
    // A null value blanks the text, so the words of the nation shown before do not stay on screen.
    if (VantoEngine::IsAlive(text))
        text->set_text(value != nullptr ? value : scriptrt::StringNew(""));
}

void SwitchOn(BriefingToggle* shown)
{
    if (VantoEngine::IsAlive(shown->toggle))
        shown->toggle->set_isOn(true);
    // ShowSelectedEntry takes the first toggle it finds on, so the others in the group must be off
    // before the scan can give the right entry.
    if (VantoEngine::IsAlive(shown->toggle) && shown->toggle->get_group() != nullptr)
        shown->toggle->get_group()->TurnOthersOff(shown->toggle);
}
} // namespace

void NationBriefingPanel::Start()
{
    mapCamera = GameSession::GetLiveMapCamera();
    if (toggles == nullptr)
        toggles = scriptrt::List<BriefingToggle*>::New();
    if (VantoEngine::IsAlive(togglePrefab) && scenarioToggle == nullptr)
    {
        auto* made =
            VantoEngine::Object::Instantiate<VantoEngine::GameObject>(togglePrefab->get_gameObject(), toggleParent);
        made->get_transform()->set_localScale({1.0f, 1.0f, 1.0f});
        // Stays hidden until Refresh counts at least one entry that is not hidden.
        made->SetActive(false);
        scenarioToggle = made->GetComponent<BriefingToggle>();
        if (VantoEngine::IsAlive(toggleGroup))
            scenarioToggle->toggle->set_group(toggleGroup);
        // Icon and title are filled in once, from the scenario current at this moment; Refresh
        // only shows, hides or switches on this toggle.
        scenarioToggle->InitScenario(this, CurrentScenario());
    }
}

void NationBriefingPanel::Update()
{
    // The camera comes with the game scene; a panel started before it takes it once it is there.
    if (!VantoEngine::IsAlive(mapCamera))
        mapCamera = GameSession::GetLiveMapCamera();
    if (!VantoEngine::IsAlive(mapCamera))
        return;
    Nation* focused = mapCamera->GetFocusedNation();
    if (VantoEngine::IsAlive(contentObject) && contentObject->get_activeSelf() != (focused != nullptr))
        contentObject->SetActive(focused != nullptr);
    // shownNation is kept while nothing is focused, so going from nation A to none and back to A
    // does not rebuild the row or lose the choice.
    if (focused == nullptr)
        return;
    if (focused != shownNation || s_RefreshRequested)
    {
        // Must be set before the call, since Refresh and the methods it uses read the nation from
        // this field.
        shownNation = focused;
        Refresh();
    }
}

void NationBriefingPanel::Refresh()
{
    if (shownNation == nullptr || toggles == nullptr)
        return;
    NationDefinition* definition = shownNation->GetDefinition();
    ScenarioDefinition* scenario = CurrentScenario();
    // Returning before the flag is cleared keeps a pending request alive, and Update tries it
    // again on a later frame.
    if (definition == nullptr || scenario == nullptr || !VantoEngine::IsAlive(togglePrefab))
        return;
    // 1.
    s_RefreshRequested = false;
    // ShowDefaultTexts does not touch the key, so it is cleared here for the case where no entry
    // gets chosen.
    definition->selectedBriefingKey = scriptrt::StringNew("");
    // A pooled toggle left on would be taken for the choice (its old texts with it) when nothing new is
    // switched on, so every toggle goes off, though the group keeps one on otherwise.
    if (VantoEngine::IsAlive(toggleGroup))
        toggleGroup->TurnAllOff();
    for (int32_t i = 0; i < toggles->Count(); ++i)
        (*toggles)[i]->SetShown(false);
    // 2.
    const ScenarioVariant* variant = scenario->GetSelectedVariant();
    const scriptrt::String* variantKey = variant != nullptr ? variant->nameKey : nullptr;
    int32_t visible = 0;
    for (int32_t i = 0; definition->briefingEntries != nullptr && i < definition->briefingEntries->Count(); ++i)
    {
        BriefingEntry* entry = (*definition->briefingEntries)[i];
        if (entry == nullptr)
            continue;
        // 3. counts the whole list's entries, offered here or not.
        if (!entry->hidden)
            ++visible;
        // Whether an entry gets a toggle depends on BelongsTo, not on the count above. If A is
        // hidden and belongs, B is not hidden and does not belong, and C is not hidden and
        // belongs, visible ends at 2 while the row holds A and C.
        if (entry->BelongsTo(variantKey))
            TakePooledToggleRow(toggles, togglePrefab, toggleParent, toggleGroup)
                ->Init(entry, definition, this, scenario);
    }
    if (VantoEngine::IsAlive(scenarioToggle))
        scenarioToggle->SetShown(visible > 0);
    // 4.
    if (!scenario->IsAlternateMode())
    {
        // Written directly because no toggle event can be counted on here: visible may be 0 or the
        // scenario's toggle may not exist.
        ShowDefaultTexts();
        if (visible > 0 && VantoEngine::IsAlive(scenarioToggle))
            SwitchOn(scenarioToggle);
    }
    // 5.
    else if (visible > 0)
    {
        // In alternate mode the scenario's toggle is not offered, and the first shown entry
        // becomes the choice instead.
        if (VantoEngine::IsAlive(scenarioToggle))
            scenarioToggle->SetShown(false);
        for (int32_t i = 0; i < toggles->Count(); ++i)
            if ((*toggles)[i]->IsShown())
            {
                SwitchOn((*toggles)[i]);
                break;
            }
        // Also covers the case where visible is above 0 but no entry belongs to the variant: the
        // loop switches nothing on and this call falls back to the default texts.
        ShowSelectedEntry();
    }
    // 6.
    if (VantoEngine::IsAlive(scrollbar))
        scrollbar->set_value(1.0f);
}

void NationBriefingPanel::ShowSelectedEntry()
{
    if (shownNation == nullptr || shownNation->GetDefinition() == nullptr || toggles == nullptr)
        return;
    NationDefinition* definition = shownNation->GetDefinition();
    BriefingEntry* entry = nullptr;
    // Both tests are needed, as a hidden toggle can still be on. The loop ends at the first entry
    // found and passes over a toggle whose entry is null.
    for (int32_t i = 0; i < toggles->Count() && entry == nullptr; ++i)
        if (BriefingToggle* shown = (*toggles)[i]; shown->IsShown() && shown->IsOn())
            entry = shown->entry;
    selectedEntry = entry;
    if (entry == nullptr)
    {
        definition->selectedBriefingKey = scriptrt::StringNew("");
        ShowDefaultTexts();
        return;
    }
    SetText(titleText, TextTable::LookUp(entry->titleKey));
    SetText(bodyText, TextTable::LookUp(entry->textKey));
    definition->selectedBriefingKey = entry->key;
}

void NationBriefingPanel::SelectFirst()
{
    // With an empty pool the texts and the stored key stay as they are.
    if (toggles == nullptr || toggles->Count() == 0)
        return;
    SwitchOn((*toggles)[0]);
    ShowSelectedEntry();
}

void NationBriefingPanel::ShowDefaultTexts()
{
    const NationDefinition* definition = shownNation != nullptr ? shownNation->GetDefinition() : nullptr;
    // A nation's own briefing takes precedence over the scenario's ending texts; without either,
    // both texts are blanked.
    if (definition != nullptr && definition->hasOwnBriefing)
    {
        SetText(bodyText, TextTable::LookUp(definition->briefingTextKey));
        SetText(titleText, TextTable::LookUp(definition->briefingTitleKey));
        return;
    }
    const ScenarioDefinition* scenario = CurrentScenario();
    const ScenarioEnding* ending = scenario != nullptr ? scenario->ending : nullptr;
    SetText(titleText, ending != nullptr ? ending->title : nullptr);
    SetText(bodyText, ending != nullptr ? ending->message : nullptr);
}

// Counts pooled toggles only: with the scenario's toggle and two entries showing, the result is 2.
int32_t NationBriefingPanel::GetShownToggleCount() const
{
    int32_t shown = 0;
    for (int32_t i = 0; toggles != nullptr && i < toggles->Count(); ++i)
        shown += (*toggles)[i]->IsShown() ? 1 : 0;
    return shown;
}

// Registers the scene references and the two engine messages by name; run-time state such as
// toggles and shownNation is not registered here.
SCRIPTRT_CLASS(NationBriefingPanel, "Game.dll", "Game", "NationBriefingPanel", VantoEngine::NovaBehaviour)
{
    using Self = NationBriefingPanel;
    c.AddField("contentObject", &Self::contentObject);
    c.AddField("toggleParent", &Self::toggleParent);
    c.AddField("bodyText", &Self::bodyText);
    c.AddField("titleText", &Self::titleText);
    c.AddField("toggleGroup", &Self::toggleGroup);
    c.AddField("togglePrefab", &Self::togglePrefab);
    c.AddField("scrollbar", &Self::scrollbar);
    c.AddMethod<&Self::Start>("Start");
    c.AddMethod<&Self::Update>("Update");
}
} // namespace Game
