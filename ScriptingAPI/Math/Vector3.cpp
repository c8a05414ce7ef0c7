/*
 * Holds two Vector3 functions that reach beyond the struct's inline arithmetic: the short
 * SmoothDamp reads the frame's delta time, and Slerp calls the engine through a binding.
 */
#include "ScriptingAPI/Math/Vector3.h"

#include "ScriptingAPI/Binding/InternalCall.h"
#include "ScriptingAPI/Settings/Time.h"

namespace VantoEngine
{
namespace
{
const Binding::InternalCall<void(const Vector3*, const Vector3*, float, Vector3*)> s_Vector3Slerp(
    "VantoEngine.Vector3::INTERNAL_CALL_Slerp(VantoEngine.Vector3&,VantoEngine.Vector3&,System.Single,VantoEngine."
    "Vector3&)");
} // namespace

Vector3 Vector3::SmoothDamp(Vector3 current, Vector3 target, Vector3* velocity, float smoothTime)
{
    return SmoothDamp(current, target, velocity, smoothTime, std::numeric_limits<float>::infinity(),
                      Time::get_deltaTime());
}

Vector3 Vector3::Slerp(Vector3 from, Vector3 to, float t)
{
    // The native returns nothing; it writes its answer through the last pointer.
    Vector3 result{};
    s_Vector3Slerp(&from, &to, t, &result);
    return result;
}
} // namespace VantoEngine
