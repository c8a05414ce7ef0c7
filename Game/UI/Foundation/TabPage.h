#pragma once

// One page of a paged panel: attached under the panel's page parent (hidden, stretched, its screen
// links registered with the page they lead into), told its tab, and the scrollbar, scroll view and
// header the panel reads. PageDefinition is one entry of a paged panel's list of pages.

#include <cstdint>

#include "ScriptingAPI/Core/NovaBehaviour.h"

namespace VantoEngine
{
class GameObject;
class Sprite;
class Transform;
namespace UI
{
class Scrollbar;
class ScrollRect;
} // namespace UI
} // namespace VantoEngine

namespace Game
{
class PageTabButton;

class TabPage : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(TabPage)
public:
    // Scene data.
    VantoEngine::UI::Scrollbar* scrollbar = nullptr;
    VantoEngine::UI::ScrollRect* scrollView = nullptr;
    VantoEngine::GameObject* header = nullptr;
    // State.
    PageTabButton* tab = nullptr;

    // Parented with scale one at the parent's origin, stretched over it and hidden; its links go to the
    // registry knowing this page.
    void AttachTo(VantoEngine::Transform* parent);
    void SetTab(PageTabButton* value) { tab = value; }
    PageTabButton* GetTab() const { return tab; }
    VantoEngine::UI::Scrollbar* GetScrollbar() const { return scrollbar; }
    VantoEngine::UI::ScrollRect* GetScrollView() const { return scrollView; }
    VantoEngine::GameObject* GetHeader() const { return header; }
};

class PageDefinition : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(PageDefinition)
public:
    TabPage* pagePrefab = nullptr;
    VantoEngine::Sprite* tabIcon = nullptr;
    scriptrt::String* pageTitleKey = nullptr;
    scriptrt::String* tabLabelKey = nullptr;
    bool isDefaultPage = false;
    scriptrt::String* tutorialKey = nullptr;
    scriptrt::String* highlightId = nullptr;
};
} // namespace Game
