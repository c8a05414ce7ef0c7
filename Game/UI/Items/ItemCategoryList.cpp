/*
 * Rebuild replaces the views of the item categories with one new view for each category of the
 * current scenario, made from a template and filled by the category itself. The views list records
 * what was made, so that the next Rebuild can remove it. Every path ends in Layout, which sets the
 * views out in a row.
 */
#include "Game/UI/Items/ItemCategoryList.h"

#include "Game/Data/ScenarioDefinition.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/Rules/Items/ItemCategory.h"
#include "Game/UI/Foundation/ScreenText.h"
#include "Game/UI/Items/ItemCategoryView.h"
#include "Packages/WidgetKit/KitGrid.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Object.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Logging/Debug.h"

namespace Game
{
void ItemCategoryList::Awake()
{
    // An existing list is kept, which lets Rebuild call this again, or before the engine has.
    if (views == nullptr)
        views = scriptrt::List<ItemCategoryView*>::New();
}

void ItemCategoryList::Rebuild()
{
    Awake();
    layout = GetComponent<WidgetKit::KitGrid>();
    GameSession* session = GameSession::GetCurrent();
    ScenarioDefinition* scenario = session != nullptr ? session->GetCurrentScenario() : nullptr;
    ScenarioItemData* items = scenario != nullptr ? scenario->GetItemData() : nullptr;
    // Without item data the old views stay and are only laid out again. The warning names the
    // scenario by its display name, or by its id when it has none.
    if (items == nullptr)
    {
        scriptrt::String* name = scenario == nullptr                ? nullptr
                                 : scenario->displayName != nullptr ? scenario->displayName
                                                                    : scenario->id;
        VantoEngine::Debug::LogWarning(ScreenText::Fill(kNoItemDataFormat, ScreenText::Chars(name)));
        Layout();
        return;
    }
    // Otherwise a second build of the screen would stack a second set of views beside the first.
    for (int32_t i = 0; i < views->Count(); ++i)
        if (ItemCategoryView* old = (*views)[i]; VantoEngine::IsAlive(old))
        {
            // Detached first, so the parent no longer holds the old views when the new ones
            // arrive, whenever the destruction takes effect.
            old->get_transform()->SetParent(nullptr, false);
            VantoEngine::Object::Destroy(old->get_gameObject());
        }
    views->Clear();
    // A missing category list gives no views, and null entries are skipped.
    for (int32_t i = 0; items->categories != nullptr && i < items->categories->Count(); ++i)
        if (ItemCategory* category = (*items->categories)[i]; category != nullptr)
            if (ItemCategoryView* view = CreateView())
                category->FillView(*view);
    Layout();
}

ItemCategoryView* ItemCategoryList::CreateView()
{
    if (!VantoEngine::IsAlive(viewTemplate))
        return nullptr;
    VantoEngine::Transform* parent = VantoEngine::IsAlive(viewParent) ? viewParent : get_transform();
    VantoEngine::GameObject* made = VantoEngine::Object::Instantiate(viewTemplate, parent, false);
    // The copy of an inactive template would be inactive too.
    made->SetActive(true);
    auto* view = made->GetComponent<ItemCategoryView>();
    // A template without the view component is of no use, so its copy is removed again.
    if (!VantoEngine::IsAlive(view))
    {
        VantoEngine::Object::Destroy(made);
        return nullptr;
    }
    // Set before Initialise, so that the view already knows its list there.
    view->owner = this;
    view->Initialise();
    views->Add(view);
    return view;
}

void ItemCategoryList::Layout()
{
    if (!VantoEngine::IsAlive(layout))
        return;
    layout->arrangement = WidgetKit::KitGrid::kHorizontal;
    layout->perLine = 0;
    // The spacing is the full width of a cell, not a gap between views.
    layout->cellWidth = spacing;
    layout->Reposition();
}

SCRIPTRT_CLASS(ItemCategoryList, "Game.dll", "Game", "ItemCategoryList", VantoEngine::NovaBehaviour)
{
    c.AddField("spacing", &ItemCategoryList::spacing);
    c.AddField("viewParent", &ItemCategoryList::viewParent);
    c.AddField("viewTemplate", &ItemCategoryList::viewTemplate);
    c.AddField("views", &ItemCategoryList::views);
    c.AddMethod<&ItemCategoryList::Awake>("Awake");
}
} // namespace Game
