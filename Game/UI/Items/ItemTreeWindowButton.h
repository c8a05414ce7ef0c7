#pragma once

// A button's component that opens the item tree window on its current tab (the category menu's
// items page carries one).

#include "ScriptingAPI/Core/NovaBehaviour.h"

namespace Game
{
class ItemTreeWindowButton : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(ItemTreeWindowButton)
public:
    void OnClick();
};
} // namespace Game
