#pragma once

// A menu of buttons shown at the pointer position. Open menus are registered; CloseAll closes them,
// last registered first. In this first form the items are plain objects that deactivate on close.

#include "ScriptingAPI/Core/NovaBehaviour.h"
#include "ScriptingAPI/Math/Vector3.h"

namespace Game
{
class PointerMenu : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(PointerMenu)
public:
    // Scene data.
    scriptrt::List<VantoEngine::GameObject*>* items = nullptr;
    // State.
    bool open = false;

    static void CloseAll();

    // Shows the menu and its items at the screen position and registers it as open.
    void ShowAt(VantoEngine::Vector3 position);
    // Hides every item.
    void CloseItems();
    void Close();
    bool IsOpen() const { return open; }

    void OnDestroy();

    // The open menus, in the order they opened (a collector root).
    static scriptrt::List<PointerMenu*>* s_OpenMenus;
};
} // namespace Game
