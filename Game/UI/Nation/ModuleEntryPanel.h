#pragma once

// One choice module of a nation in the nation record window: three figure boxes (the component's
// current value, its next step, shown only when it moves, and its target) over one row per entry of
// the module. Rows are cloned as entries need them and never destroyed; an entry of weight 0 or
// with an excluded key keeps its row hidden. A click confirms the panel's kind in the window.

#include <cstdint>

#include "Game/UI/Foundation/NationComponent.h"

namespace VantoEngine::UI
{
class Text;
} // namespace VantoEngine::UI

namespace Game
{
class DriftComponent;
class ModuleEntryRow;
class NationRecordWindow;

class ModuleEntryPanel : public NationComponent
{
    SCRIPTRT_MANAGED_CLASS(ModuleEntryPanel)
public:
    // Scene data.
    int32_t kind = 2; // 2, 3 or 4
    // The component's name over the figures (none in a panel without a caption).
    VantoEngine::UI::Text* caption = nullptr;
    VantoEngine::UI::Text* firstTitle = nullptr;
    VantoEngine::UI::Text* firstValue = nullptr;
    VantoEngine::GameObject* secondBox = nullptr;
    VantoEngine::UI::Text* secondTitle = nullptr;
    VantoEngine::UI::Text* secondValue = nullptr;
    VantoEngine::UI::Text* thirdTitle = nullptr;
    VantoEngine::UI::Text* thirdValue = nullptr;
    ModuleEntryRow* rowPrototype = nullptr;
    VantoEngine::GameObject* rowParent = nullptr;
    scriptrt::String* firstTitleKey = nullptr;
    scriptrt::String* secondTitleKey = nullptr; // the step's key unless the scene sets another
    scriptrt::String* thirdTitleKey = nullptr;
    scriptrt::List<scriptrt::String*>* excludedKeys = nullptr;
    NationRecordWindow* window = nullptr;
    // State.
    scriptrt::List<ModuleEntryRow*>* rows = nullptr;
    DriftComponent* module = nullptr;

    // The lists and the step's title key, then the base's start-up.
    void SetUp() override;
    // The window's nation, when the window has one.
    void Refresh() override;
    // A nation without a module of the kind is a null-reference failure.
    void Refresh(Nation* nation);
    void AddRow();
    void OnClick();

    bool IsExcluded(const scriptrt::String* key) const;
};
} // namespace Game
