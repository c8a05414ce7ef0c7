/*
 * Forwards a camera's two screen conversions to engine functions bound by their full managed
 * signatures, and registers the class and both methods with the script runtime under their managed
 * names. Each conversion passes the handle, the address of its own copy of the position and the
 * address of a local that it then returns.
 */
#include "ScriptingAPI/Graphics/Camera.h"

#include "ScriptingAPI/Binding/InternalCall.h"

namespace VantoEngine
{
namespace
{
const Binding::InternalCall<void(Camera*, const Vector3*, Vector3*)>
    s_CameraWorldToScreenPoint("VantoEngine.Camera::INTERNAL_CALL_WorldToScreenPoint(VantoEngine.Camera,"
                               "VantoEngine.Vector3&,VantoEngine.Vector3&)");
const Binding::InternalCall<void(Camera*, const Vector3*, Ray*)> s_CameraScreenPointToRay(
    "VantoEngine.Camera::INTERNAL_CALL_ScreenPointToRay(VantoEngine.Camera,VantoEngine.Vector3&,VantoEngine.Ray&)");
} // namespace

Vector3 Camera::WorldToScreenPoint(Vector3 position)
{
    // Zeroed first, so a field the engine does not write comes back as 0 instead of an
    // indeterminate value.
    Vector3 result{};
    s_CameraWorldToScreenPoint(this, &position, &result);
    return result;
}

Ray Camera::ScreenPointToRay(Vector3 position)
{
    Ray result{};
    s_CameraScreenPointToRay(this, &position, &result);
    return result;
}

SCRIPTRT_CLASS(Camera, "VantoEngine.dll", "VantoEngine", "Camera", Behaviour)
{
    c.Sealed();
    c.AddMethod<&Camera::WorldToScreenPoint>("WorldToScreenPoint");
    c.AddMethod<&Camera::ScreenPointToRay>("ScreenPointToRay");
}
} // namespace VantoEngine
