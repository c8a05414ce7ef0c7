/*
 * Ties the list window's life cycle and its header taps to its ItemModuleList. The first OnShowing
 * fills the list and later ones rebuild it, with the filled flag telling them apart. The sort
 * methods are registered by name for the scripting side and pass their sort key on to the list.
 */
#include "Game/UI/Items/ItemModuleWindow.h"

#include "Game/Model/Base/Checked.h"
#include "Game/UI/Foundation/PanelManager.h"
#include "Game/UI/Items/ItemModuleList.h"

namespace Game
{
void ItemModuleWindow::RegisterWithPanelManager()
{
    Checked::Ref(PanelManager::GetInstance(), "the panel manager").SetItemModuleWindow(this);
}

void ItemModuleWindow::OnShowing()
{
    ItemModuleList& shown = Checked::Ref(list, "the item list");
    if (!filled)
    {
        // Nothing in this class clears the flag, so later shows take the rebuild path.
        filled = true;
        shown.Fill();
    }
    else
        shown.Rebuild();
}

void ItemModuleWindow::OnDestroy()
{
    // A list that is already gone is accepted here, and a live one is torn down before the base
    // class.
    if (VantoEngine::IsAlive(list))
        list->OnDestroy();
    GameWindowBase::OnDestroy();
}

void ItemModuleWindow::SortByName()
{
    Checked::Ref(list, "the item list").SortBy(ItemModuleList::kSortByName);
}

void ItemModuleWindow::SortByFirstFigure()
{
    Checked::Ref(list, "the item list").SortBy(ItemModuleList::kSortByFirstFigure);
}

void ItemModuleWindow::SortBySecondFigure()
{
    Checked::Ref(list, "the item list").SortBy(ItemModuleList::kSortBySecondFigure);
}

void ItemModuleWindow::SortByNationValue()
{
    Checked::Ref(list, "the item list").SortBy(ItemModuleList::kSortByNationValue);
}

SCRIPTRT_CLASS(ItemModuleWindow, "Game.dll", "Game", "ItemModuleWindow", GameWindowBase)
{
    using Self = ItemModuleWindow;
    c.AddField("list", &Self::list);
    c.AddMethod<&Self::SortByName>("SortByName");
    c.AddMethod<&Self::SortByFirstFigure>("SortByFirstFigure");
    c.AddMethod<&Self::SortBySecondFigure>("SortBySecondFigure");
    c.AddMethod<&Self::SortByNationValue>("SortByNationValue");
}
} // namespace Game
