#pragma once

// The item chip: an entry's icon and name in a popup, a window or a list. A click closes the window it
// sits in and opens the item tree window on the entry's item. Main thread only.

#include "ScriptingAPI/Core/NovaBehaviour.h"

namespace VantoEngine::UI
{
class Image;
class Text;
} // namespace VantoEngine::UI

namespace Game
{
class GameWindowBase;
class ItemRegistryEntry;

class ItemFocusButton : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(ItemFocusButton)
public:
    // Scene data.
    VantoEngine::UI::Text* nameText = nullptr;   // optional
    VantoEngine::UI::Image* iconImage = nullptr; // optional
    // State.
    ItemRegistryEntry* entry = nullptr;
    GameWindowBase* ownerWindow = nullptr;
    bool focusEnabled = false;

    // The window always; the entry, the flag and the visuals only for another entry (the same entry
    // keeps its flag).
    void Set(ItemRegistryEntry* shown, GameWindowBase* window, bool enabled);
    // Entry and window with focus on; the visuals are left as they are.
    void Init(ItemRegistryEntry* shown, GameWindowBase* window);
    void OnClick();

    ItemRegistryEntry* GetEntry() const { return entry; }
    void SetEntry(ItemRegistryEntry* value) { entry = value; }
    GameWindowBase* GetOwnerWindow() const { return ownerWindow; }
    void SetOwnerWindow(GameWindowBase* value) { ownerWindow = value; }
    bool GetFocusEnabled() const { return focusEnabled; }
    void SetFocusEnabled(bool value) { focusEnabled = value; }
};
} // namespace Game
