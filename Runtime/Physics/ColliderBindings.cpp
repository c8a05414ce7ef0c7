// The natives of VantoEngine.Collider, VantoEngine.BoxCollider and VantoEngine.CharacterController. Vectors and bounds
// arrive and leave by pointer, copied whole.
#include "Runtime/Core/Math/AABB.h"
#include "Runtime/Core/Math/Vector3f.h"
#include "Runtime/Physics/BoxCollider.h"
#include "Runtime/Physics/CharacterController.h"
#include "Runtime/Physics/Collider.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Scripting/NativeBindings.h"

namespace
{
// The three Self helpers are how the natives below get from a script object to its component; the
// template argument names the native type needed. Callers dereference the result at once, with no
// null test of their own.
Collider* ColliderSelf(ScriptingObject* self)
{
    return RequireNativeObject<Collider>(self);
}

BoxCollider* BoxColliderSelf(ScriptingObject* self)
{
    return RequireNativeObject<BoxCollider>(self);
}

bool Collider_get_enabled(ScriptingObject* self)
{
    return ColliderSelf(self)->GetEnabled();
}

void Collider_set_enabled(ScriptingObject* self, bool value)
{
    ColliderSelf(self)->SetEnabled(value);
}

ScriptingObject* Collider_get_attachedRigidbody(ScriptingObject* self)
{
    // Null is an ordinary value here: a collider on a static actor, or one without a shape, has no
    // body, and that null goes to the wrapper call unchanged.
    return GetOrCreateScriptingWrapper(ColliderSelf(self)->GetAttachedRigidbody());
}

void Collider_set_isTrigger(ScriptingObject* self, bool value)
{
    ColliderSelf(self)->SetIsTrigger(value);
}

void Collider_INTERNAL_get_bounds(ScriptingObject* self, AABB* out)
{
    *out = ColliderSelf(self)->GetBounds();
}

void BoxCollider_INTERNAL_get_center(ScriptingObject* self, Vector3f* out)
{
    *out = BoxColliderSelf(self)->GetCenter();
}

void BoxCollider_INTERNAL_set_center(ScriptingObject* self, const Vector3f* value)
{
    // The vector is copied before the component is looked up, so the setter works on a local value
    // and not on the caller's memory.
    const Vector3f center = *value;
    BoxColliderSelf(self)->SetCenter(center);
}

void BoxCollider_INTERNAL_set_size(ScriptingObject* self, const Vector3f* value)
{
    const Vector3f size = *value;
    BoxColliderSelf(self)->SetSize(size);
}

CharacterController* CharacterControllerSelf(ScriptingObject* self)
{
    return RequireNativeObject<CharacterController>(self);
}

int32_t CharacterController_INTERNAL_CALL_Move(ScriptingObject* self, const Vector3f* motion)
{
    const Vector3f displacement = *motion;
    // The result of Move crosses to the script side as a plain 32-bit integer, whatever type the
    // native method gives it.
    return static_cast<int32_t>(CharacterControllerSelf(self)->Move(displacement));
}

bool CharacterController_get_isGrounded(ScriptingObject* self)
{
    return CharacterControllerSelf(self)->IsGrounded();
}

void CharacterController_INTERNAL_get_velocity(ScriptingObject* self, Vector3f* out)
{
    *out = CharacterControllerSelf(self)->GetVelocity();
}

// The casts drop the function types, so the compiler can't catch a mismatch: a name, argument list
// or return type changed here must change in the script declaration too. The table stands above
// its registrar because objects of one source file are initialised in the order of their
// definition.
const InternalCallEntry kColliderCalls[] = {
    {"get_enabled", reinterpret_cast<const void*>(&Collider_get_enabled)},
    {"set_enabled", reinterpret_cast<const void*>(&Collider_set_enabled)},
    {"get_attachedRigidbody", reinterpret_cast<const void*>(&Collider_get_attachedRigidbody)},
    {"set_isTrigger", reinterpret_cast<const void*>(&Collider_set_isTrigger)},
    {"INTERNAL_get_bounds", reinterpret_cast<const void*>(&Collider_INTERNAL_get_bounds)},
};
const InternalCallRegistrar s_ColliderCalls("VantoEngine.Collider", kColliderCalls);

const InternalCallEntry kBoxColliderCalls[] = {
    {"INTERNAL_get_center", reinterpret_cast<const void*>(&BoxCollider_INTERNAL_get_center)},
    {"INTERNAL_set_center", reinterpret_cast<const void*>(&BoxCollider_INTERNAL_set_center)},
    {"INTERNAL_set_size", reinterpret_cast<const void*>(&BoxCollider_INTERNAL_set_size)},
};
// Only the box's own calls are listed. Its enabled state, trigger flag and bounds are reached
// through the VantoEngine.Collider entries, whose natives ask for no more than a Collider.
const InternalCallRegistrar s_BoxColliderCalls("VantoEngine.BoxCollider", kBoxColliderCalls);

const InternalCallEntry kCharacterControllerCalls[] = {
    {"INTERNAL_CALL_Move", reinterpret_cast<const void*>(&CharacterController_INTERNAL_CALL_Move)},
    {"get_isGrounded", reinterpret_cast<const void*>(&CharacterController_get_isGrounded)},
    {"INTERNAL_get_velocity", reinterpret_cast<const void*>(&CharacterController_INTERNAL_get_velocity)},
};
const InternalCallRegistrar s_CharacterControllerCalls("VantoEngine.CharacterController", kCharacterControllerCalls);
} // namespace
