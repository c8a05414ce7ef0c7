#pragma once

// The item tree window in its first form: it holds its panel registry slot and opens on an
// item's key, which it keeps for the tree that its own screen lays out.

#include "Game/UI/Foundation/GameWindowBase.h"

namespace Game
{
class ItemTreeWindow : public GameWindowBase
{
    SCRIPTRT_MANAGED_CLASS(ItemTreeWindow)
public:
    // State.
    scriptrt::String* focusedKey = nullptr;

    void RegisterWithPanelManager() override;
    // Opens the window on the item of the key.
    void FocusOnKey(scriptrt::String* key);
    scriptrt::String* GetFocusedKey() const { return focusedKey; }
};
} // namespace Game
