/*
 * Lists the effects of a nation's modules as icon rows. Enabling the panel or changing the map
 * selection leads to Refresh, which walks the chosen module kinds and hands each module found to
 * ListModule. That filters the value and action lines and draws rows from a shared pool, with
 * rowsUsed as the position in it and visibleCount as the number really showing. When that number
 * changes, the rows' own layout behaviours are suspended, and the next selection change switches
 * them on again before it refreshes.
 */
#include "Game/UI/Nation/ModuleEffectsPanel.h"

#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/Modules/ActionEffectLine.h"
#include "Game/Modules/ModuleFormat.h"
#include "Game/Modules/ModuleRecords.h"
#include "Game/Modules/NationModule.h"
#include "Game/Rules/Map/MapCameraController.h"
#include "Game/UI/Foundation/StackLayout.h"
#include "Game/UI/Nation/ModuleEffectRow.h"
#include "ScriptingAPI/Core/Behaviour.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Object.h"
#include "ScriptingAPI/Core/Transform.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
namespace
{
// Compares by content, not by pointer, and a null list holds nothing. The const is cast away only
// to read the list.
bool Holds(const scriptrt::List<scriptrt::String*>* keys, const scriptrt::String* key)
{
    if (keys == nullptr)
        return false;
    auto* list = const_cast<scriptrt::List<scriptrt::String*>*>(keys);
    for (int32_t i = 0; i < list->Count(); ++i)
        if (scriptrt::StringEquals((*list)[i], key))
            return true;
    return false;
}

// The shared row format works on UTF-8 text, so both parts are converted there and the result
// back.
scriptrt::String* ValueRow(scriptrt::String* title, scriptrt::String* value)
{
    const std::string row = FormatValueRow(scriptrt::StringToUTF8(title), scriptrt::StringToUTF8(value));
    return scriptrt::StringNew(row.c_str());
}

// The event hands back the object it was subscribed with; this file subscribes only panels, which
// is what makes the cast valid. A panel that is no longer alive ignores the call.
void EffectsPanelSelectionChanged(scriptrt::ManagedObject* listener, ProvinceView*, ProvinceView*)
{
    auto* panel = static_cast<ModuleEffectsPanel*>(listener);
    if (VantoEngine::IsAlive(panel))
        panel->OnSelectionChanged();
}
} // namespace

// The lists start empty, not null. An empty shownKeys means no restriction, so a new panel filters
// by its hidden lists alone, and those hide nothing yet.
void ModuleEffectsPanel::Construct()
{
    moduleKinds = scriptrt::List<int32_t>::New();
    hiddenLineKeys = scriptrt::List<scriptrt::String*>::New();
    hiddenActionIds = scriptrt::List<scriptrt::String*>::New();
    shownKeys = scriptrt::List<scriptrt::String*>::New();
    rows = scriptrt::List<ModuleEffectRow*>::New();
    caption = scriptrt::StringNew("");
}

void ModuleEffectsPanel::OnEnable()
{
    if (MapCameraController* camera = GameSession::GetLiveMapCamera())
    {
        // Removed before it is added, so enabling twice does not leave two subscriptions and two
        // refreshes for one change.
        camera->SelectionChanged.Remove(this, &EffectsPanelSelectionChanged);
        camera->SelectionChanged.Add(this, &EffectsPanelSelectionChanged);
    }
    // Shown again: the lines may have moved while the panel was away.
    RefreshIfShown();
}

void ModuleEffectsPanel::OnDisable()
{
    if (MapCameraController* camera = GameSession::GetLiveMapCamera())
        camera->SelectionChanged.Remove(this, &EffectsPanelSelectionChanged);
    HandleDisable();
}

void ModuleEffectsPanel::OnSelectionChanged()
{
    // The layouts resume before the refresh, which may suspend them again if the number of visible
    // rows changes.
    if (layoutState == kLayoutSuspended)
    {
        SetRowLayouts(true);
        layoutState = 0;
    }
    Refresh();
}

void ModuleEffectsPanel::Refresh()
{
    // A living fixed nation takes precedence over the one the widget would show otherwise.
    Nation* nation = Nation::IsAlive(fixedNation) ? fixedNation : GetNation();
    // Kept before the reset, for the comparison at the end.
    previousCount = visibleCount;
    rowsUsed = 0;
    visibleCount = 0;
    MapCameraController* camera = GameSession::GetLiveMapCamera();
    // Without a camera there is no focused nation, and action lines aimed at a living nation are
    // then not shown.
    Nation* focused = camera != nullptr ? camera->GetFocusedNation() : nullptr;
    if (nation != nullptr && moduleKinds != nullptr)
        for (int32_t i = 0; i < moduleKinds->Count(); ++i)
            // The lines as the day last computed them: a module's own refresh would recompute its
            // state (the budget's parts), and a screen never moves the game.
            if (NationModule* module = nation->GetModuleOfKind((*moduleKinds)[i]))
                ListModule(*module, focused);
    // Rows left over from a longer list go off but stay in the pool.
    for (int32_t i = rowsUsed; i < rows->Count(); ++i)
        SetActiveIfChanged((*rows)[i]->get_gameObject(), false);
    if (VantoEngine::IsAlive(grid))
        grid->Relayout();
    // Only the number counts: other lines in the same number leave the layouts running.
    if (visibleCount != previousCount)
    {
        layoutState = kLayoutSuspended;
        SetRowLayouts(false);
    }
    // With no visible row the background goes too, so no empty frame remains.
    if (VantoEngine::IsAlive(background))
        background->set_enabled(visibleCount > 0);
}

// Value lines come before action lines, and a mode that is neither of the two "only" modes lists
// both. A filtered line takes no row; a line that passes takes one even with nothing to show, and
// that row is switched off. With values 3, 0 and 2, rowsUsed grows by 3 and visibleCount by 2.
void ModuleEffectsPanel::ListModule(NationModule& module, Nation* focused)
{
    if (mode != kActionLinesOnly)
        for (ModuleStat* line : module.GetStatLines())
        {
            if (!Passes(hiddenLineKeys, line->filterKey))
                continue;
            ModuleEffectRow* row = TakeRow();
            if (line->value != 0.0f && line->IsShownForCurrentView())
            {
                row->Show(line->iconName, line->picture, ValueRow(line->displayName, line->valueText));
                ++visibleCount;
            }
            else
                SetActiveIfChanged(row->get_gameObject(), false);
        }
    if (mode == kValueLinesOnly)
        return;
    scriptrt::List<ActionEffectLine*>* actions = module.GetActionEffects();
    for (int32_t i = 0; actions != nullptr && i < actions->Count(); ++i)
    {
        ActionEffectLine* line = (*actions)[i];
        if (!Passes(hiddenActionIds, line->actionId))
            continue;
        // Taken before the value is looked at, as for the value lines. A line without a living
        // target needs only a value other than 0 to show.
        ModuleEffectRow* row = TakeRow();
        // A line aimed at another nation than the one on the map is that nation's business.
        if (line->GetValue() != 0.0f && (!Nation::IsAlive(line->target) || line->target == focused))
        {
            row->Show(line->iconName, line->icon, ValueRow(line->title, line->FormatValue()));
            ++visibleCount;
        }
        else
            SetActiveIfChanged(row->get_gameObject(), false);
    }
}

// As soon as shownKeys has an entry it decides alone, and the hidden lists are not consulted: a
// key in both lists passes.
bool ModuleEffectsPanel::Passes(const scriptrt::List<scriptrt::String*>* hidden, const scriptrt::String* key) const
{
    if (shownKeys != nullptr && shownKeys->Count() > 0)
        return Holds(shownKeys, key);
    return !Holds(hidden, key);
}

// Returns the next row of this refresh, switched on; the pool grows only when all its rows are in
// use. The caller must fill it or switch it off.
ModuleEffectRow* ModuleEffectsPanel::TakeRow()
{
    ModuleEffectRow* row = nullptr;
    if (rowsUsed < rows->Count())
        row = (*rows)[rowsUsed];
    else
    {
        // New rows go under the grid if there is one, otherwise directly under the panel.
        VantoEngine::GameObject* made =
            InstantiateChild(VantoEngine::IsAlive(grid) ? grid->get_transform() : get_transform(), rowPrefab);
        row = made->GetComponent<ModuleEffectRow>();
        rows->Add(row);
        if (VantoEngine::IsAlive(grid))
            grid->Relayout();
    }
    ++rowsUsed;
    // A reused row may have been switched off by an earlier refresh.
    SetActiveIfChanged(row->get_gameObject(), true);
    return row;
}

void ModuleEffectsPanel::SetRowLayouts(bool enabled)
{
    for (int32_t i = 0; i < rows->Count(); ++i)
    {
        ModuleEffectRow* row = (*rows)[i];
        // Rows that are off are passed over, and so are rows without a layout behaviour.
        if (row->get_gameObject()->get_activeSelf() && VantoEngine::IsAlive(row->layoutBehaviour))
            row->layoutBehaviour->set_enabled(enabled);
    }
}

// The filters, the mode and the scene objects are registered; the pool and the counters are
// run-time state.
SCRIPTRT_CLASS(ModuleEffectsPanel, "Game.dll", "Game", "ModuleEffectsPanel", ShownNationWidget)
{
    using Self = ModuleEffectsPanel;
    c.AddField("moduleKinds", &Self::moduleKinds);
    c.AddField("hiddenLineKeys", &Self::hiddenLineKeys);
    c.AddField("hiddenActionIds", &Self::hiddenActionIds);
    c.AddField("shownKeys", &Self::shownKeys);
    c.AddField("mode", &Self::mode);
    c.AddField("grid", &Self::grid);
    c.AddField("rowPrefab", &Self::rowPrefab);
    c.AddField("background", &Self::background);
    c.AddMethod<&Self::Construct>(".ctor");
    c.AddMethod<&Self::OnEnable>("OnEnable");
    c.AddMethod<&Self::OnDisable>("OnDisable");
}
} // namespace Game
