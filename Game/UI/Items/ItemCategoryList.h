#pragma once

// The item categories of the current scenario side by side: a view per category, made from a template
// under the view parent and filled by its category, then placed `spacing` pixels apart by the kit grid of
// this object. A rebuild replaces the views of the one before. A scenario without item data logs a warning
// naming it and shows no new categories. Main thread only.

#include "ScriptingAPI/Core/NovaBehaviour.h"

namespace WidgetKit
{
class KitGrid;
} // namespace WidgetKit

namespace Game
{
class ItemCategoryView;

class ItemCategoryList : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(ItemCategoryList)
public:
    // The warning of a scenario without item data; the scenario's name is its argument.
    static constexpr const char* kNoItemDataFormat = "ItemCategoryList: the scenario {0} has no item data.";

    // Scene data.
    float spacing = 260.0f;
    VantoEngine::Transform* viewParent = nullptr;
    VantoEngine::GameObject* viewTemplate = nullptr; // carries an ItemCategoryView
    // State.
    WidgetKit::KitGrid* layout = nullptr;
    scriptrt::List<ItemCategoryView*>* views = nullptr;

    void Awake();
    // A view for every category of the scenario's item data, in order (the earlier views destroyed first),
    // then the layout.
    void Rebuild();
    // A view made from the template under the view parent, owned by this list and initialised; null
    // without a template that carries a view.
    ItemCategoryView* CreateView();

private:
    void Layout();
};
} // namespace Game
