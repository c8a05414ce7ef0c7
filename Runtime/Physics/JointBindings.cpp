// The natives of VantoEngine.Joint and VantoEngine.SpringJoint.
#include "Runtime/Core/Math/Vector3f.h"
#include "Runtime/Physics/Joint.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Physics/SpringJoint.h"
#include "Runtime/Scripting/NativeBindings.h"

namespace
{
// Looked up again on each call, so no native pointer is kept between calls. The natives use the
// result directly and rely on RequireNativeObject for a usable pointer.
Vanto::Joint* JointSelf(ScriptingObject* self)
{
    return RequireNativeObject<Vanto::Joint>(self);
}

Vanto::SpringJoint* SpringJointSelf(ScriptingObject* self)
{
    return RequireNativeObject<Vanto::SpringJoint>(self);
}

ScriptingObject* Joint_get_connectedBody(ScriptingObject* self)
{
    return GetOrCreateScriptingWrapper(JointSelf(self)->GetConnectedBody());
}

// The body travels as an instance identifier because that is what the joint stores; the own-body
// refusal and the new creation happen in SetConnectedBody.
void Joint_set_connectedBody(ScriptingObject* self, ScriptingObject* body)
{
    JointSelf(self)->SetConnectedBody(ScriptingObjectToInstanceID(body));
}

// The vector arrives by pointer, which must not be null, and is copied before the joint is
// touched.
void Joint_INTERNAL_set_anchor(ScriptingObject* self, const Vector3f* anchor)
{
    const Vector3f value = *anchor;
    JointSelf(self)->SetAnchor(value);
}

void SpringJoint_set_spring(ScriptingObject* self, float value)
{
    SpringJointSelf(self)->SetSpring(value);
}

void SpringJoint_set_damper(ScriptingObject* self, float value)
{
    SpringJointSelf(self)->SetDamper(value);
}

void SpringJoint_set_maxDistance(ScriptingObject* self, float value)
{
    SpringJointSelf(self)->SetMaxDistance(value);
}

// The casts erase the signatures, so the compiler cannot check them against the managed
// declarations: a change to a native's parameters must be made on both sides.
const InternalCallEntry kJointCalls[] = {
    {"get_connectedBody", reinterpret_cast<const void*>(&Joint_get_connectedBody)},
    {"set_connectedBody", reinterpret_cast<const void*>(&Joint_set_connectedBody)},
    {"INTERNAL_set_anchor", reinterpret_cast<const void*>(&Joint_INTERNAL_set_anchor)},
};
const InternalCallRegistrar s_JointCalls("VantoEngine.Joint", kJointCalls);

const InternalCallEntry kSpringJointCalls[] = {
    {"set_spring", reinterpret_cast<const void*>(&SpringJoint_set_spring)},
    {"set_damper", reinterpret_cast<const void*>(&SpringJoint_set_damper)},
    {"set_maxDistance", reinterpret_cast<const void*>(&SpringJoint_set_maxDistance)},
};
// Constructed during static initialization, after the table above it in this file.
const InternalCallRegistrar s_SpringJointCalls("VantoEngine.SpringJoint", kSpringJointCalls);
} // namespace
