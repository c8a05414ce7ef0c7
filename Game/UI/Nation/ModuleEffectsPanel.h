#pragma once

// The contributions now acting on some of a nation's modules, as a row of icons with hover texts: the
// non-zero value lines and the running action lines of each listed module kind, in list order. Shows a
// fixed nation when one is set, else the shown nation; rebuilds when the map selection changes and when
// its owner asks, reading the lines as they stand (never recomputing a module). Rows are pooled and
// reused in order; the pool only grows. Main thread only.

#include <cstdint>

#include "Game/UI/Foundation/ShownNationWidget.h"
#include "Shims/ScriptRuntime/CoreLibrary.h"

namespace VantoEngine
{
class Behaviour;
}

namespace Game
{
class ModuleEffectRow;
class NationModule;
class ProvinceView;
class StackLayout;

class ModuleEffectsPanel : public ShownNationWidget
{
    SCRIPTRT_MANAGED_CLASS(ModuleEffectsPanel)
public:
    static constexpr int32_t kBothKinds = 0;
    static constexpr int32_t kActionLinesOnly = 1;
    static constexpr int32_t kValueLinesOnly = 2;
    // layoutState after a rebuild that changed the number of visible rows.
    static constexpr int32_t kLayoutSuspended = 2;

    // Scene data.
    scriptrt::List<int32_t>* moduleKinds = nullptr;
    scriptrt::List<scriptrt::String*>* hiddenLineKeys = nullptr;
    scriptrt::List<scriptrt::String*>* hiddenActionIds = nullptr;
    // When not empty, only the lines whose key (value lines) or identifier (action lines) it holds, and
    // the two hidden lists are ignored.
    scriptrt::List<scriptrt::String*>* shownKeys = nullptr;
    int32_t mode = kBothKinds;
    StackLayout* grid = nullptr;
    VantoEngine::GameObject* rowPrefab = nullptr;
    VantoEngine::Behaviour* background = nullptr; // enabled while a row shows
    // State.
    Nation* fixedNation = nullptr;
    scriptrt::List<ModuleEffectRow*>* rows = nullptr;
    int32_t rowsUsed = 0;
    int32_t visibleCount = 0;
    int32_t previousCount = 0;
    int32_t layoutState = 0;
    scriptrt::String* caption = nullptr;

    void Construct();
    void OnEnable();
    void OnDisable();

    void Refresh() override;
    // Switches the rows' layout back on when a rebuild suspended it, then rebuilds.
    void OnSelectionChanged();

    void SetFixedNation(Nation* nation) { fixedNation = nation; }
    Nation* GetFixedNation() const { return fixedNation; }
    scriptrt::List<int32_t>* GetModuleKinds() const { return moduleKinds; }
    void SetModuleKinds(scriptrt::List<int32_t>* value) { moduleKinds = value; }
    scriptrt::String* GetCaption() const { return caption; }
    void SetCaption(scriptrt::String* value) { caption = value; }
    int32_t GetVisibleCount() const { return visibleCount; }
    int32_t GetRowsUsed() const { return rowsUsed; }
    int32_t GetLayoutState() const { return layoutState; }

private:
    void ListModule(NationModule& module, Nation* focused);
    // Whether the filters let a line of the key through; `hidden` applies only without shownKeys.
    bool Passes(const scriptrt::List<scriptrt::String*>* hidden, const scriptrt::String* key) const;
    ModuleEffectRow* TakeRow();
    void SetRowLayouts(bool enabled);
};
} // namespace Game
