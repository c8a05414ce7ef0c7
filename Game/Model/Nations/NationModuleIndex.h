#pragma once

// The scene component that hosts a nation's own behaviours and modules while something other than
// the player's hand runs the nation. While the player's nation has a live one, the nation is not
// played by hand and its war operations raise no popups.

#include "ScriptingAPI/Core/NovaBehaviour.h"

namespace Game
{
class NationModuleIndex : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(NationModuleIndex)
};
} // namespace Game
