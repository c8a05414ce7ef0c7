/*
 * Show grows the pool through Add until it covers the list, then fills the rows it needs and
 * switches off the others.
 */
#include "Game/UI/Items/ActionEffectRowPool.h"

#include "Game/UI/Projects/ActionEffectRow.h"
#include "Packages/WidgetKit/KitGrid.h"
#include "Packages/WidgetKit/KitTools.h"
#include "ScriptingAPI/Core/GameObject.h"

namespace Game::ActionEffectRowPool
{
// The list is taken by reference because a null one is created here and handed back to the caller.
void Add(WidgetKit::KitGrid* grid, VantoEngine::GameObject* prefab, scriptrt::List<ActionEffectRow*>*& rows)
{
    if (prefab == nullptr || !VantoEngine::IsAlive(grid))
        return;
    if (rows == nullptr)
        rows = scriptrt::List<ActionEffectRow*>::New();
    VantoEngine::GameObject* made = WidgetKit::KitTools::AddChild(grid->get_gameObject(), prefab);
    made->SetActive(false);
    rows->Add(made->GetComponent<ActionEffectRow>());
    grid->Reposition();
}

void Show(WidgetKit::KitGrid* grid, VantoEngine::GameObject* prefab, scriptrt::List<ActionEffectRow*>*& rows,
          scriptrt::List<NationActionDefinition*>* list, Nation* nation, bool numberDisplay)
{
    const int32_t count = list != nullptr ? list->Count() : 0;
    if (rows == nullptr)
        rows = scriptrt::List<ActionEffectRow*>::New();
    // Add adds nothing without a prefab or a live grid, so without this check the loop would never
    // end.
    if (prefab != nullptr && VantoEngine::IsAlive(grid))
        while (rows->Count() < count)
            Add(grid, prefab, rows);
    // With five rows and a list of three, rows 0 to 2 are shown and rows 3 and 4 switched off.
    for (int32_t i = 0; i < rows->Count(); ++i)
    {
        ActionEffectRow* row = (*rows)[i];
        if (!VantoEngine::IsAlive(row))
            continue;
        const bool shown = i < count;
        row->get_gameObject()->SetActive(shown);
        if (shown)
            row->Show((*list)[i], nation, numberDisplay, 0, 0);
    }
    if (VantoEngine::IsAlive(grid))
        grid->Reposition();
}
} // namespace Game::ActionEffectRowPool
