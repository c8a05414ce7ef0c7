#pragma once

// VantoEngine.Experimental.Director.AnimatorControllerPlayable: the handle of an animator controller's
// playable, as the animator passes it to state-machine behaviours.

#include "ScriptingAPI/Director/Playable.h"

namespace VantoEngine::Experimental::Director
{
struct AnimatorControllerPlayable
{
    SCRIPTRT_MANAGED_CLASS(AnimatorControllerPlayable)
    Playable handle;

    Playable get_handle() const { return handle; }
};
static_assert(sizeof(AnimatorControllerPlayable) == sizeof(Playable));
} // namespace VantoEngine::Experimental::Director
