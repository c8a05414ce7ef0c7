#include "ScriptingAPI/Core/Transform.h"

#include "ScriptingAPI/Binding/InternalCall.h"

namespace VantoEngine
{
namespace
{
const Binding::InternalCall<void(Transform*, Vector3*)>
    s_TransformGetPosition("VantoEngine.Transform::INTERNAL_get_position(VantoEngine.Vector3&)");
const Binding::InternalCall<void(Transform*, const Vector3*)>
    s_TransformSetPosition("VantoEngine.Transform::INTERNAL_set_position(VantoEngine.Vector3&)");
const Binding::InternalCall<void(Transform*, Vector3*)>
    s_TransformGetLocalPosition("VantoEngine.Transform::INTERNAL_get_localPosition(VantoEngine.Vector3&)");
const Binding::InternalCall<void(Transform*, const Vector3*)>
    s_TransformSetLocalPosition("VantoEngine.Transform::INTERNAL_set_localPosition(VantoEngine.Vector3&)");
const Binding::InternalCall<Transform*(Transform*)> s_TransformGetParent("VantoEngine.Transform::get_parentInternal()");
const Binding::InternalCall<void(Transform*, Transform*)>
    s_TransformSetParent("VantoEngine.Transform::set_parentInternal(VantoEngine.Transform)");
const Binding::InternalCall<void(Transform*, Transform*, bool)>
    s_TransformSetParentFlag("VantoEngine.Transform::SetParent(VantoEngine.Transform,System.Boolean)");
} // namespace

Vector3 Transform::get_position()
{
    Vector3 value;
    s_TransformGetPosition(this, &value);
    return value;
}

void Transform::set_position(Vector3 value)
{
    s_TransformSetPosition(this, &value);
}

Vector3 Transform::get_localPosition()
{
    Vector3 value;
    s_TransformGetLocalPosition(this, &value);
    return value;
}

void Transform::set_localPosition(Vector3 value)
{
    s_TransformSetLocalPosition(this, &value);
}

Transform* Transform::get_parent()
{
    return s_TransformGetParent(this);
}

void Transform::set_parent(Transform* value)
{
    s_TransformSetParent(this, value);
}

void Transform::SetParent(Transform* parent)
{
    SetParent(parent, true);
}

void Transform::SetParent(Transform* parent, bool worldPositionStays)
{
    s_TransformSetParentFlag(this, parent, worldPositionStays);
}

SCRIPTRT_CLASS(Transform, "VantoEngine.dll", "VantoEngine", "Transform", Component)
{
    using Self = Transform;
    c.AddMethod<&Self::get_position>("get_position");
    c.AddMethod<&Self::set_position>("set_position");
    c.AddMethod<&Self::get_localPosition>("get_localPosition");
    c.AddMethod<&Self::set_localPosition>("set_localPosition");
    c.AddMethod<&Self::get_parent>("get_parent");
    c.AddMethod<&Self::set_parent>("set_parent");
    c.AddMethod<static_cast<void (Self::*)(Transform*)>(&Self::SetParent)>("SetParent");
    c.AddMethod<static_cast<void (Self::*)(Transform*, bool)>(&Self::SetParent)>("SetParent");
}
} // namespace VantoEngine
