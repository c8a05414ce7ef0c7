#pragma once

// The item window, in its first form: a window that holds its panel registry slot, so that the
// screens which ask whether it is shown find it. Its content comes with its own screen.

#include "Game/UI/Foundation/GameWindowBase.h"

namespace Game
{
class ItemWindow : public GameWindowBase
{
    SCRIPTRT_MANAGED_CLASS(ItemWindow)
public:
    // State: the key of the shown item definition.
    scriptrt::String* shownKey = nullptr;

    void RegisterWithPanelManager() override;
    // Shows the registry's item window on the definition of that key; nothing without the window.
    static void OpenByKey(scriptrt::String* key);

    scriptrt::String* GetShownKey() const { return shownKey; }
};
} // namespace Game
