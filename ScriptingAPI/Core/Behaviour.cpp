/*
 * Passes a behaviour's enabled state between scripts and the engine. Nothing is cached here: each
 * getter or setter goes through an internal call bound by its full managed signature, and the
 * registration at the end offers the same methods to the runtime by name.
 */
#include "ScriptingAPI/Core/Behaviour.h"

#include "ScriptingAPI/Binding/InternalCall.h"

namespace VantoEngine
{
namespace
{
// The text must match the engine's signature exactly, parameter types included.
const Binding::InternalCall<bool(Behaviour*)> s_BehaviourGetEnabled("VantoEngine.Behaviour::get_enabled()");
const Binding::InternalCall<void(Behaviour*, bool)>
    s_BehaviourSetEnabled("VantoEngine.Behaviour::set_enabled(System.Boolean)");
const Binding::InternalCall<bool(Behaviour*)>
    s_BehaviourIsActiveAndEnabled("VantoEngine.Behaviour::get_isActiveAndEnabled()");
} // namespace

bool Behaviour::get_enabled()
{
    return s_BehaviourGetEnabled(this);
}

void Behaviour::set_enabled(bool value)
{
    s_BehaviourSetEnabled(this, value);
}

bool Behaviour::get_isActiveAndEnabled()
{
    return s_BehaviourIsActiveAndEnabled(this);
}

SCRIPTRT_CLASS(Behaviour, "VantoEngine.dll", "VantoEngine", "Behaviour", Component)
{
    c.AddMethod<&Behaviour::get_enabled>("get_enabled");
    c.AddMethod<&Behaviour::set_enabled>("set_enabled");
    c.AddMethod<&Behaviour::get_isActiveAndEnabled>("get_isActiveAndEnabled");
}
} // namespace VantoEngine
