/*
 * Opens, checks and closes screens through links, and keeps the registry that finds a link by key
 * or by object. A link takes one of two routes: through the category menu when it has both a live
 * menu and a live tab button, otherwise through its target window. The registry also hands the
 * menu and the page tabs to the links already added, so AddLinks has to come before SetMenu and
 * ResolveTabs for a link to receive them.
 */
#include "Game/UI/Foundation/ScreenLink.h"

#include "Game/UI/Foundation/GameWindowBase.h"
#include "Game/UI/Foundation/PagedTabPanel.h"
#include "Game/UI/Foundation/TabPage.h"
#include "Game/UI/Hud/CategoryMenu.h"
#include "Game/UI/Hud/CategoryTabButton.h"
#include "Game/UI/Hud/CategoryWindow.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
ScreenLinkRegistry* ScreenLinkRegistry::s_Instance = nullptr;

void ScreenLink::Open()
{
    // A link into a paged panel's page selects that page first; its window then shows.
    if (VantoEngine::IsAlive(pageTab))
        pageTab->Select(1.0f);
    if (InMenu())
    {
        // The window is read only after the tab is selected, so the item is looked up in the
        // window as that selection left it.
        menu->SelectTab(tabButton, false);
        CategoryWindow* window = menu->GetWindow();
        if (CategoryItemButton* item = VantoEngine::IsAlive(window) ? window->GetItemButton(itemIndex) : nullptr)
            window->SelectItem(item);
        // A menu link ends here even when no item was found; its target is not shown as a
        // fallback.
        return;
    }
    if (VantoEngine::IsAlive(target))
        target->Show();
}

bool ScreenLink::InMenu() const
{
    return VantoEngine::IsAlive(menu) && VantoEngine::IsAlive(tabButton);
}

bool ScreenLink::IsOpen() const
{
    if (InMenu())
    {
        CategoryWindow* window = menu->GetWindow();
        return VantoEngine::IsAlive(window) && window->IsShown();
    }
    return VantoEngine::IsAlive(target) && target->IsShown();
}

void ScreenLink::Close()
{
    // Past this check the menu or the target is known to be alive, so the branches below use them
    // without testing again.
    if (!IsOpen())
        return;
    if (InMenu())
        menu->CloseWindow();
    else
        target->Hide();
}

ScreenLinkRegistry* ScreenLinkRegistry::GetInstance()
{
    return VantoEngine::IsAlive(s_Instance) ? s_Instance : nullptr;
}

void ScreenLinkRegistry::Awake()
{
    // AddLinks may have run before waking, so an existing list is kept; a new one would drop its
    // links.
    s_Instance = this;
    if (links == nullptr)
        links = scriptrt::List<ScreenLink*>::New();
}

void ScreenLinkRegistry::OnDestroy()
{
    // A registry that woke later may already have taken the place, and destroying an older one
    // must not clear it.
    if (s_Instance == this)
        s_Instance = nullptr;
}

void ScreenLinkRegistry::AddLinks(scriptrt::TypedArray<ScreenLink*>* added)
{
    if (links == nullptr)
        links = scriptrt::List<ScreenLink*>::New();
    for (size_t i = 0; added != nullptr && i < added->Length(); ++i)
        links->Add((*added)[i]);
}

void ScreenLinkRegistry::Open(const scriptrt::String* linkKey)
{
    // Dead entries are skipped, so when two links share a key and the first is destroyed, the
    // second opens.
    for (int32_t i = 0; links != nullptr && i < links->Count(); ++i)
        if (ScreenLink* link = (*links)[i]; VantoEngine::IsAlive(link) && scriptrt::StringEquals(link->key, linkKey))
        {
            link->Open();
            return;
        }
}

ScreenLink* ScreenLinkRegistry::FindLinkOn(const VantoEngine::GameObject* holder) const
{
    for (int32_t i = 0; holder != nullptr && links != nullptr && i < links->Count(); ++i)
        if (ScreenLink* link = (*links)[i]; VantoEngine::IsAlive(link) && link->get_gameObject() == holder)
            return link;
    return nullptr;
}

void ScreenLinkRegistry::SetMenu(CategoryMenu* categoryMenu)
{
    for (int32_t i = 0; links != nullptr && i < links->Count(); ++i)
        if (ScreenLink* link = (*links)[i]; VantoEngine::IsAlive(link))
            link->menu = categoryMenu;
}

void ScreenLinkRegistry::ResolveTabs(PagedTabPanel* panel)
{
    // A link whose page has no tab in this panel keeps the pageTab it had, so resolving several
    // panels in turn does not undo earlier results.
    for (int32_t i = 0; links != nullptr && i < links->Count(); ++i)
        if (ScreenLink* link = (*links)[i]; VantoEngine::IsAlive(link) && VantoEngine::IsAlive(link->page))
            if (PageTabButton* tab = panel->FindTabOfPage(link->page->get_gameObject()))
                link->pageTab = tab;
}

SCRIPTRT_CLASS(ScreenLink, "Game.dll", "Game", "ScreenLink", VantoEngine::NovaBehaviour)
{
    c.AddField("key", &ScreenLink::key);
    c.AddField("target", &ScreenLink::target);
    c.AddField("menu", &ScreenLink::menu);
    c.AddField("tabButton", &ScreenLink::tabButton);
    c.AddField("itemIndex", &ScreenLink::itemIndex);
}

SCRIPTRT_CLASS(ScreenLinkRegistry, "Game.dll", "Game", "ScreenLinkRegistry", VantoEngine::NovaBehaviour)
{
    c.AddMethod<&ScreenLinkRegistry::Awake>("Awake");
    c.AddMethod<&ScreenLinkRegistry::OnDestroy>("OnDestroy");
}
} // namespace Game
