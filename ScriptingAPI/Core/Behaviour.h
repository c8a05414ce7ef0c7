#pragma once

// VantoEngine.Behaviour: a component that can be enabled and disabled.

#include "ScriptingAPI/Core/Component.h"

namespace VantoEngine
{
class Behaviour : public Component
{
    SCRIPTRT_MANAGED_CLASS(Behaviour)
public:
    bool get_enabled();
    void set_enabled(bool value);
    // Enabled and on an active game object: the behaviour takes part in the engine's updates.
    bool get_isActiveAndEnabled();
};
} // namespace VantoEngine
