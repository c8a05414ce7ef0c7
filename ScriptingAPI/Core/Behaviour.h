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
};
} // namespace VantoEngine
