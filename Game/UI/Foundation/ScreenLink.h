#pragma once

// A way into a screen under a key: a window shown, or, for a link inside the category menu's content,
// the menu's tab and item selected. The screen-link registry opens links by key; the tutorial opens the
// screen its entry names this way.

#include <cstdint>

#include "ScriptingAPI/Core/NovaBehaviour.h"

namespace Game
{
class CategoryMenu;
class CategoryTabButton;
class GameWindowBase;
class PageTabButton;
class PagedTabPanel;
class TabPage;

class ScreenLink : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(ScreenLink)
public:
    // Scene data.
    scriptrt::String* key = nullptr;
    GameWindowBase* target = nullptr; // the window a link outside the menu shows
    // Given by the category menu.
    CategoryMenu* menu = nullptr;
    CategoryTabButton* tabButton = nullptr;
    int32_t itemIndex = 0;
    // Given by the paged panel whose page holds the link.
    TabPage* page = nullptr;
    PageTabButton* pageTab = nullptr;

    void Open();
    // Whether its screen shows (for a link inside the menu: the menu's window, on any item), and the
    // screen put away again (the menu's window closed, or the window hidden).
    bool IsOpen() const;
    void Close();

private:
    // The menu gives itself to every link it finds; only one it gave a tab to opens through it.
    bool InMenu() const;
};

// The scene's links, found by key. The last one awake is the instance.
class ScreenLinkRegistry : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(ScreenLinkRegistry)
public:
    static ScreenLinkRegistry* GetInstance();

    void Awake();
    void OnDestroy();
    void AddLinks(scriptrt::TypedArray<ScreenLink*>* added);
    // The first link with the key opens; nothing without one.
    void Open(const scriptrt::String* linkKey);
    // The registered link on the object; none when the object holds none the registry knows.
    ScreenLink* FindLinkOn(const VantoEngine::GameObject* holder) const;
    void SetMenu(CategoryMenu* categoryMenu);
    // Every link inside one of the panel's pages learns that page's tab.
    void ResolveTabs(PagedTabPanel* panel);
    int32_t GetLinkCount() const { return links != nullptr ? links->Count() : 0; }

private:
    scriptrt::List<ScreenLink*>* links = nullptr;
    static ScreenLinkRegistry* s_Instance;
};
} // namespace Game
