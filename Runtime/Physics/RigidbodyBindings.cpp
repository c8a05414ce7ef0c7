// The natives of VantoEngine.Rigidbody. Vectors and quaternions arrive and leave by pointer, copied
// whole.
#include "Runtime/Core/Math/Quaternionf.h"
#include "Runtime/Core/Math/Vector3f.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Scripting/NativeBindings.h"

namespace
{
// Turns the script object into the component behind it. Each native below dereferences the result
// at once, so whatever stands here must not hand back null.
Rigidbody* RigidbodySelf(ScriptingObject* self)
{
    return RequireNativeObject<Rigidbody>(self);
}

// Reads the actor's damping when there is an actor, so it need not come from the stored field.
float Rigidbody_get_drag(ScriptingObject* self)
{
    return RigidbodySelf(self)->GetDrag();
}

void Rigidbody_set_drag(ScriptingObject* self, float value)
{
    RigidbodySelf(self)->SetDrag(value);
}

float Rigidbody_get_angularDrag(ScriptingObject* self)
{
    return RigidbodySelf(self)->GetAngularDrag();
}

void Rigidbody_set_angularDrag(ScriptingObject* self, float value)
{
    RigidbodySelf(self)->SetAngularDrag(value);
}

void Rigidbody_set_useGravity(ScriptingObject* self, bool value)
{
    RigidbodySelf(self)->SetUseGravity(value);
}

// Reads the stored flag, so it answers without an actor too.
bool Rigidbody_get_isKinematic(ScriptingObject* self)
{
    return RigidbodySelf(self)->GetIsKinematic();
}

void Rigidbody_set_isKinematic(ScriptingObject* self, bool value)
{
    RigidbodySelf(self)->SetIsKinematic(value);
}

void Rigidbody_set_freezeRotation(ScriptingObject* self, bool value)
{
    RigidbodySelf(self)->SetFreezeRotation(value);
}

void Rigidbody_INTERNAL_get_centerOfMass(ScriptingObject* self, Vector3f* out)
{
    *out = RigidbodySelf(self)->GetCenterOfMass();
}

// The rotation is the actor's pose, not the transform's; without an actor it is identity.
void Rigidbody_INTERNAL_get_rotation(ScriptingObject* self, Quaternionf* out)
{
    *out = RigidbodySelf(self)->GetRotation();
}

void Rigidbody_INTERNAL_CALL_AddForce(ScriptingObject* self, const Vector3f* force, int32_t mode)
{
    // AddForce takes a reference, so the local copy keeps the body from reading the caller's
    // memory during the call.
    const Vector3f vector = *force;
    RigidbodySelf(self)->AddForce(vector, mode);
}

void Rigidbody_INTERNAL_CALL_MovePosition(ScriptingObject* self, const Vector3f* position)
{
    const Vector3f target = *position;
    RigidbodySelf(self)->MovePosition(target);
}

// A rotation whose length is 0.01 or more away from 1 is reported by the body and moves nothing.
void Rigidbody_INTERNAL_CALL_MoveRotation(ScriptingObject* self, const Quaternionf* rotation)
{
    const Quaternionf target = *rotation;
    RigidbodySelf(self)->MoveRotation(target);
}

// The casts erase each signature, so the compiler can't check a native against its script
// declaration; parameter types and order have to be kept equal by hand.
const InternalCallEntry kRigidbodyCalls[] = {
    {"get_drag", reinterpret_cast<const void*>(&Rigidbody_get_drag)},
    {"set_drag", reinterpret_cast<const void*>(&Rigidbody_set_drag)},
    {"get_angularDrag", reinterpret_cast<const void*>(&Rigidbody_get_angularDrag)},
    {"set_angularDrag", reinterpret_cast<const void*>(&Rigidbody_set_angularDrag)},
    {"set_useGravity", reinterpret_cast<const void*>(&Rigidbody_set_useGravity)},
    {"get_isKinematic", reinterpret_cast<const void*>(&Rigidbody_get_isKinematic)},
    {"set_isKinematic", reinterpret_cast<const void*>(&Rigidbody_set_isKinematic)},
    {"set_freezeRotation", reinterpret_cast<const void*>(&Rigidbody_set_freezeRotation)},
    {"INTERNAL_get_centerOfMass", reinterpret_cast<const void*>(&Rigidbody_INTERNAL_get_centerOfMass)},
    {"INTERNAL_get_rotation", reinterpret_cast<const void*>(&Rigidbody_INTERNAL_get_rotation)},
    {"INTERNAL_CALL_AddForce", reinterpret_cast<const void*>(&Rigidbody_INTERNAL_CALL_AddForce)},
    {"INTERNAL_CALL_MovePosition", reinterpret_cast<const void*>(&Rigidbody_INTERNAL_CALL_MovePosition)},
    {"INTERNAL_CALL_MoveRotation", reinterpret_cast<const void*>(&Rigidbody_INTERNAL_CALL_MoveRotation)},
};
// Has to stay below the table: globals of one source file are initialised in order of definition,
// and this constructor receives the table.
const InternalCallRegistrar s_RigidbodyCalls("VantoEngine.Rigidbody", kRigidbodyCalls);
} // namespace
