/*
 * Shows and closes menus while keeping one shared list of the open ones: ShowAt puts a menu at the
 * end, Close and OnDestroy take it out, and CloseAll works from the end back.
 */
#include "Game/UI/Diplomacy/PointerMenu.h"

#include "Game/Model/Base/ManagedListEdit.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"

namespace Game
{
scriptrt::List<PointerMenu*>* PointerMenu::s_OpenMenus = nullptr;

namespace
{
void Forget(scriptrt::List<PointerMenu*>* menus, const PointerMenu* menu)
{
    // Runs backwards so that a removal does not shift entries still to be visited; a null list
    // starts at -1 and is passed over.
    for (int32_t i = menus != nullptr ? menus->Count() - 1 : -1; i >= 0; --i)
        if ((*menus)[i] == menu)
            RemoveListItemAt(*menus, i);
}
} // namespace

void PointerMenu::CloseAll()
{
    while (s_OpenMenus != nullptr && s_OpenMenus->Count() > 0)
    {
        PointerMenu* menu = (*s_OpenMenus)[s_OpenMenus->Count() - 1];
        // Taken out before Close, so the loop also ends when the menu is destroyed and Close is
        // not called.
        RemoveListItemAt(*s_OpenMenus, s_OpenMenus->Count() - 1);
        if (VantoEngine::IsAlive(menu))
            menu->Close();
    }
}

void PointerMenu::ShowAt(VantoEngine::Vector3 position)
{
    get_transform()->set_position(position);
    get_gameObject()->SetActive(true);
    for (int32_t i = 0; items != nullptr && i < items->Count(); ++i)
        if (VantoEngine::IsAlive((*items)[i]))
            (*items)[i]->SetActive(true);
    if (s_OpenMenus == nullptr)
        s_OpenMenus = scriptrt::List<PointerMenu*>::New();
    // A menu shown again while open moves to the end instead of being listed twice: A, B, then A
    // again leaves B, A.
    Forget(s_OpenMenus, this);
    s_OpenMenus->Add(this);
    open = true;
}

void PointerMenu::CloseItems()
{
    for (int32_t i = 0; items != nullptr && i < items->Count(); ++i)
        if (VantoEngine::IsAlive((*items)[i]))
            (*items)[i]->SetActive(false);
}

void PointerMenu::Close()
{
    CloseItems();
    Forget(s_OpenMenus, this);
    open = false;
}

void PointerMenu::OnDestroy()
{
    Forget(s_OpenMenus, this);
}

SCRIPTRT_CLASS(PointerMenu, "Game.dll", "Game", "PointerMenu", VantoEngine::NovaBehaviour)
{
    c.AddField("items", &PointerMenu::items);
    c.AddStaticField("openMenus", &PointerMenu::s_OpenMenus);
    c.AddMethod<&PointerMenu::OnDestroy>("OnDestroy");
}
} // namespace Game
