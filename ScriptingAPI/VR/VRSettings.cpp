/*
 * Forwards the static enabled query to an engine internal call bound to a signature string, and
 * registers the sealed managed class with that one method.
 */
#include "ScriptingAPI/VR/VRSettings.h"

#include "ScriptingAPI/Binding/InternalCall.h"

namespace VantoEngine::VR
{
namespace
{
const Binding::InternalCall<bool()> s_VRSettingsGetEnabled("VantoEngine.VR.VRSettings::get_enabled()");
} // namespace

bool VRSettings::get_enabled()
{
    return s_VRSettingsGetEnabled();
}

SCRIPTRT_CLASS(VRSettings, "VantoEngine.dll", "VantoEngine.VR", "VRSettings", scriptrt::ManagedObject)
{
    c.Sealed();
    c.AddMethod<&VRSettings::get_enabled>("get_enabled");
}
} // namespace VantoEngine::VR
