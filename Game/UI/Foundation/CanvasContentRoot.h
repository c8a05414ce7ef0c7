#pragma once

// Marks the object under a canvas that windows attached to that canvas are parented to.

#include "ScriptingAPI/Core/NovaBehaviour.h"

namespace Game
{
class CanvasContentRoot : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(CanvasContentRoot)
};
} // namespace Game
