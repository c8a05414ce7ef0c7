/*
 * Forwards the quaternion operations done by the engine to internal calls, each bound by signature
 * text. The wrappers share one pattern: a zeroed local is passed by address as the last argument,
 * the engine fills it, and it is returned. The Euler pair works in radians; conversion from and to
 * degrees, and the wrapping of angles, happen in the header's callers.
 */
#include "ScriptingAPI/Math/Quaternion.h"

#include "ScriptingAPI/Binding/InternalCall.h"

namespace VantoEngine
{
namespace
{
// In the signature text, & marks an argument passed by address and System.Single a float passed by
// value. The C++ types in the template have to stay in step with it.
const Binding::InternalCall<void(float, const Vector3*, Quaternion*)> s_QuaternionAngleAxis(
    "VantoEngine.Quaternion::INTERNAL_CALL_AngleAxis(System.Single,VantoEngine.Vector3&,VantoEngine.Quaternion&)");
const Binding::InternalCall<void(const Vector3*, const Vector3*, Quaternion*)> s_QuaternionLookRotation(
    "VantoEngine.Quaternion::INTERNAL_CALL_LookRotation(VantoEngine.Vector3&,VantoEngine.Vector3&,VantoEngine."
    "Quaternion&)");
// Slerp and Lerp have identical C++ types, so only the text tells them apart; exchanging the two
// names would still compile.
const Binding::InternalCall<void(const Quaternion*, const Quaternion*, float, Quaternion*)> s_QuaternionSlerp(
    "VantoEngine.Quaternion::INTERNAL_CALL_Slerp(VantoEngine.Quaternion&,VantoEngine.Quaternion&,System.Single,"
    "VantoEngine.Quaternion&)");
const Binding::InternalCall<void(const Quaternion*, const Quaternion*, float, Quaternion*)> s_QuaternionLerp(
    "VantoEngine.Quaternion::INTERNAL_CALL_Lerp(VantoEngine.Quaternion&,VantoEngine.Quaternion&,System.Single,"
    "VantoEngine.Quaternion&)");
const Binding::InternalCall<void(const Quaternion*, Quaternion*)> s_QuaternionInverse(
    "VantoEngine.Quaternion::INTERNAL_CALL_Inverse(VantoEngine.Quaternion&,VantoEngine.Quaternion&)");
const Binding::InternalCall<void(const Quaternion*, Vector3*)> s_QuaternionToEulerRad(
    "VantoEngine.Quaternion::INTERNAL_CALL_Internal_ToEulerRad(VantoEngine.Quaternion&,VantoEngine.Vector3&)");
const Binding::InternalCall<void(const Vector3*, Quaternion*)> s_QuaternionFromEulerRad(
    "VantoEngine.Quaternion::INTERNAL_CALL_Internal_FromEulerRad(VantoEngine.Vector3&,VantoEngine.Quaternion&)");
} // namespace

Quaternion Quaternion::AngleAxis(float angle, Vector3 axis)
{
    Quaternion result{};
    s_QuaternionAngleAxis(angle, &axis, &result);
    return result;
}

Quaternion Quaternion::LookRotation(Vector3 forward)
{
    // The engine call takes an up direction too, so this one-argument form supplies
    // Vector3::get_up(). It is kept in a local because the call needs its address.
    const Vector3 up = Vector3::get_up();
    Quaternion result{};
    s_QuaternionLookRotation(&forward, &up, &result);
    return result;
}

Quaternion Quaternion::Slerp(Quaternion a, Quaternion b, float t)
{
    Quaternion result{};
    s_QuaternionSlerp(&a, &b, t, &result);
    return result;
}

Quaternion Quaternion::Lerp(Quaternion a, Quaternion b, float t)
{
    Quaternion result{};
    s_QuaternionLerp(&a, &b, t, &result);
    return result;
}

Quaternion Quaternion::Inverse(Quaternion rotation)
{
    Quaternion result{};
    s_QuaternionInverse(&rotation, &result);
    return result;
}

Vector3 Quaternion::Internal_ToEulerRad(Quaternion rotation)
{
    Vector3 result{};
    // The angles come back in radians and unwrapped; get_eulerAngles scales them to degrees first
    // and wraps them afterwards.
    s_QuaternionToEulerRad(&rotation, &result);
    return result;
}

Quaternion Quaternion::Internal_FromEulerRad(Vector3 euler)
{
    Quaternion result{};
    // Expects radians. Euler and set_eulerAngles multiply by kDegreesToRadians beforehand, so 90
    // degrees arrives here as about 1.5708.
    s_QuaternionFromEulerRad(&euler, &result);
    return result;
}
} // namespace VantoEngine
