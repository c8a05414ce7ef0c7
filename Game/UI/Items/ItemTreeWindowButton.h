#pragma once

// Opens the item tree window on its current tab when its object is shown and on a click: the category
// menu's items page carries one, so choosing the page opens the tree and its button opens it again.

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
