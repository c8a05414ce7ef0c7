#pragma once

// A two-level pick list: first a grid of filter buttons, then the list of every province (mode 0) or every
// nation (mode 1) of the world registry. The list is filled on first use; each button selects its filter
// on the list. Main thread only.

#include <cstdint>

#include "ScriptingAPI/Core/NovaBehaviour.h"

namespace WidgetKit
{
class KitGrid;
} // namespace WidgetKit

namespace Game
{
class PickList;

class PickListFilter : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(PickListFilter)
public:
    static constexpr int32_t kProvinces = 0;
    static constexpr int32_t kNations = 1;

    // Scene data.
    PickList* list = nullptr;
    int32_t mode = kProvinces;
    scriptrt::List<scriptrt::String*>* filterKeys = nullptr;
    WidgetKit::KitGrid* buttonGrid = nullptr;
    VantoEngine::GameObject* buttonTemplate = nullptr; // carries a button and a label under it
    // State.
    bool listShown = false;
    bool initialised = false;
    scriptrt::List<VantoEngine::GameObject*>* buttons = nullptr;

    // The list (filled on first use), the filter buttons hidden.
    void ShowList();
    // Only while the list is shown: the filter buttons again.
    void ShowButtons();
    static void SetObjectsActive(scriptrt::List<VantoEngine::GameObject*>* objects, bool active);

private:
    void BuildButtons();
    void FillList();
};

// One filter button of a pick list: its click selects the filter of its index and key.
class PickListFilterButton : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(PickListFilterButton)
public:
    PickList* list = nullptr;
    int32_t index = 0;
    scriptrt::String* key = nullptr;

    void OnClick();
};
} // namespace Game
