#pragma once

// Lists, for the shown nation, the entries and effects of its modules of the configured kinds, one
// pooled item each: key filters for entries and effects, a list mode, the special rules of module kind
// 19 (the focused nation's kind-19 effects too), a text filter, and a precision test that hides effects
// whose value would be written as zero. Refreshes on every province tap while it exists. The pool only
// grows. Main thread only.

#include <cstdint>

#include "Game/UI/Foundation/NationComponent.h"
#include "Shims/ScriptRuntime/CoreLibrary.h"

namespace VantoEngine
{
class Behaviour;
namespace UI
{
class GridLayoutGroup;
} // namespace UI
} // namespace VantoEngine

namespace Game
{
class GameWindowBase;
class ModuleEntryItem;
class ProvinceView;

class ModuleEntryList : public NationComponent
{
    SCRIPTRT_MANAGED_CLASS(ModuleEntryList)
public:
    static constexpr int32_t kListEffectsOnly = 1;
    static constexpr int32_t kListEntriesOnly = 2;
    // The kind whose lists follow the focused nation as well.
    static constexpr int32_t kStandingKind = 19;

    // Scene data.
    scriptrt::List<int32_t>* moduleKinds = nullptr;
    scriptrt::List<scriptrt::String*>* entryKeys = nullptr;
    bool entryKeysInclude = false;
    scriptrt::List<scriptrt::String*>* effectKeys = nullptr;
    bool effectKeysInclude = false;
    int32_t listMode = 0;
    VantoEngine::UI::GridLayoutGroup* itemGrid = nullptr;
    int32_t maxColumns = 6;
    ModuleEntryItem* itemPrefab = nullptr;
    scriptrt::String* countBehaviourType = nullptr; // the class of the behaviour enabled while something shows
    VantoEngine::GameObject* nonEmptyObject = nullptr;
    // State.
    scriptrt::List<ModuleEntryItem*>* itemPool = nullptr;
    int32_t usedItems = 0;
    int32_t shownCount = 0;
    GameWindowBase* parentWindow = nullptr;
    VantoEngine::Behaviour* countBehaviour = nullptr;
    scriptrt::String* textFilter = nullptr;
    int32_t extraColumns = 0;

    void Construct();
    void Start();
    void OnDestroy();

    void SetUp() override;
    void Refresh() override;
    void OnProvinceClicked(ProvinceView* view);

    scriptrt::List<int32_t>* GetModuleKinds() const { return moduleKinds; }
    scriptrt::String* GetTextFilter() const { return textFilter; }
    void SetTextFilter(scriptrt::String* value) { textFilter = value; }
    int32_t GetExtraColumns() const { return extraColumns; }
    void SetExtraColumns(int32_t value) { extraColumns = value; }
    int32_t GetShownCount() const { return shownCount; }

private:
    void AddModule(Nation* nation, int32_t kind, bool forFocus, Nation* focused);
    ModuleEntryItem* TakeItem(bool activate);
    // Deactivates the pooled items this refresh has not taken, keeping their tooltips.
    void HideSurplusItems();
};
} // namespace Game
