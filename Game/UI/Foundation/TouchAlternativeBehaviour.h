#pragma once

// A behaviour with an object to use in its place with touch input (none: itself).

#include "ScriptingAPI/Core/NovaBehaviour.h"

namespace Game
{
class TouchAlternativeBehaviour : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(TouchAlternativeBehaviour)
public:
    // Scene data.
    VantoEngine::Object* touchAlternative = nullptr;

    VantoEngine::Object* GetTouchAlternative() const { return touchAlternative; }
};
} // namespace Game
