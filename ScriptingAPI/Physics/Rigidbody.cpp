#include "ScriptingAPI/Physics/Rigidbody.h"

#include "ScriptingAPI/Binding/InternalCall.h"

namespace VantoEngine
{
namespace
{
const Binding::InternalCall<float(Rigidbody*)> s_RigidbodyGetDrag("VantoEngine.Rigidbody::get_drag()");
const Binding::InternalCall<void(Rigidbody*, float)>
    s_RigidbodySetDrag("VantoEngine.Rigidbody::set_drag(System.Single)");
const Binding::InternalCall<float(Rigidbody*)> s_RigidbodyGetAngularDrag("VantoEngine.Rigidbody::get_angularDrag()");
const Binding::InternalCall<void(Rigidbody*, float)>
    s_RigidbodySetAngularDrag("VantoEngine.Rigidbody::set_angularDrag(System.Single)");
const Binding::InternalCall<void(Rigidbody*, bool)>
    s_RigidbodySetUseGravity("VantoEngine.Rigidbody::set_useGravity(System.Boolean)");
const Binding::InternalCall<bool(Rigidbody*)> s_RigidbodyGetIsKinematic("VantoEngine.Rigidbody::get_isKinematic()");
const Binding::InternalCall<void(Rigidbody*, bool)>
    s_RigidbodySetIsKinematic("VantoEngine.Rigidbody::set_isKinematic(System.Boolean)");
const Binding::InternalCall<void(Rigidbody*, bool)>
    s_RigidbodySetFreezeRotation("VantoEngine.Rigidbody::set_freezeRotation(System.Boolean)");
const Binding::InternalCall<void(Rigidbody*, Vector3*)>
    s_RigidbodyGetCenterOfMass("VantoEngine.Rigidbody::INTERNAL_get_centerOfMass(VantoEngine.Vector3&)");
const Binding::InternalCall<void(Rigidbody*, Quaternion*)>
    s_RigidbodyGetRotation("VantoEngine.Rigidbody::INTERNAL_get_rotation(VantoEngine.Quaternion&)");
const Binding::InternalCall<void(Rigidbody*, const Vector3*, ForceMode)> s_RigidbodyAddForce(
    "VantoEngine.Rigidbody::INTERNAL_CALL_AddForce(VantoEngine.Rigidbody,VantoEngine.Vector3&,VantoEngine.ForceMode)");
const Binding::InternalCall<void(Rigidbody*, const Vector3*)> s_RigidbodyMovePosition(
    "VantoEngine.Rigidbody::INTERNAL_CALL_MovePosition(VantoEngine.Rigidbody,VantoEngine.Vector3&)");
const Binding::InternalCall<void(Rigidbody*, const Quaternion*)> s_RigidbodyMoveRotation(
    "VantoEngine.Rigidbody::INTERNAL_CALL_MoveRotation(VantoEngine.Rigidbody,VantoEngine.Quaternion&)");
} // namespace

float Rigidbody::get_drag()
{
    return s_RigidbodyGetDrag(this);
}

void Rigidbody::set_drag(float value)
{
    s_RigidbodySetDrag(this, value);
}

float Rigidbody::get_angularDrag()
{
    return s_RigidbodyGetAngularDrag(this);
}

void Rigidbody::set_angularDrag(float value)
{
    s_RigidbodySetAngularDrag(this, value);
}

void Rigidbody::set_useGravity(bool value)
{
    s_RigidbodySetUseGravity(this, value);
}

bool Rigidbody::get_isKinematic()
{
    return s_RigidbodyGetIsKinematic(this);
}

void Rigidbody::set_isKinematic(bool value)
{
    s_RigidbodySetIsKinematic(this, value);
}

void Rigidbody::set_freezeRotation(bool value)
{
    s_RigidbodySetFreezeRotation(this, value);
}

Vector3 Rigidbody::get_centerOfMass()
{
    Vector3 center{};
    s_RigidbodyGetCenterOfMass(this, &center);
    return center;
}

Quaternion Rigidbody::get_rotation()
{
    Quaternion rotation{};
    s_RigidbodyGetRotation(this, &rotation);
    return rotation;
}

void Rigidbody::AddForce(Vector3 force)
{
    s_RigidbodyAddForce(this, &force, ForceMode::Force);
}

void Rigidbody::MovePosition(Vector3 position)
{
    s_RigidbodyMovePosition(this, &position);
}

void Rigidbody::MoveRotation(Quaternion rotation)
{
    s_RigidbodyMoveRotation(this, &rotation);
}

SCRIPTRT_CLASS(Rigidbody, "VantoEngine.dll", "VantoEngine", "Rigidbody", Component)
{
    using Self = Rigidbody;
    c.AddMethod<&Self::get_drag>("get_drag");
    c.AddMethod<&Self::set_drag>("set_drag");
    c.AddMethod<&Self::get_angularDrag>("get_angularDrag");
    c.AddMethod<&Self::set_angularDrag>("set_angularDrag");
    c.AddMethod<&Self::set_useGravity>("set_useGravity");
    c.AddMethod<&Self::get_isKinematic>("get_isKinematic");
    c.AddMethod<&Self::set_isKinematic>("set_isKinematic");
    c.AddMethod<&Self::set_freezeRotation>("set_freezeRotation");
    c.AddMethod<&Self::get_centerOfMass>("get_centerOfMass");
    c.AddMethod<&Self::get_rotation>("get_rotation");
    c.AddMethod<&Self::AddForce>("AddForce");
    c.AddMethod<&Self::MovePosition>("MovePosition");
    c.AddMethod<&Self::MoveRotation>("MoveRotation");
}
} // namespace VantoEngine

SCRIPTRT_ENUM(VantoEngine::ForceMode, ForceMode, "VantoEngine.dll", "VantoEngine", "ForceMode")
{
    c.EnumValue("Force", 0);
}
