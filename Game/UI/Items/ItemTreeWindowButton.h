#pragma once

// Opens the item tree window on its current tab when its object is shown and on a click: the category
// menu's items page carries one, so choosing the page opens the tree. As an item chip does, it first closes
// the window it sits in, which would otherwise stand beside the tree.

#include "ScriptingAPI/Core/NovaBehaviour.h"

namespace Game
{
class ItemTreeWindowButton : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(ItemTreeWindowButton)
public:
    void OnEnable() { OnClick(); }
    void OnClick();
};
} // namespace Game
