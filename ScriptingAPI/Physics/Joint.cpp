/*
 * Forwards a joint's connected body and anchor to engine calls bound by their managed signatures,
 * and registers the class. The joint object keeps no copy of either value.
 */
#include "ScriptingAPI/Physics/Joint.h"

#include "ScriptingAPI/Binding/InternalCall.h"

namespace VantoEngine
{
namespace
{
const Binding::InternalCall<Rigidbody*(Joint*)> s_JointGetConnectedBody("VantoEngine.Joint::get_connectedBody()");
const Binding::InternalCall<void(Joint*, Rigidbody*)>
    s_JointSetConnectedBody("VantoEngine.Joint::set_connectedBody(VantoEngine.Rigidbody)");
// The signature takes the vector by reference, hence the pointer in the C++ type.
const Binding::InternalCall<void(Joint*, const Vector3*)>
    s_JointSetAnchor("VantoEngine.Joint::INTERNAL_set_anchor(VantoEngine.Vector3&)");
} // namespace

Rigidbody* Joint::get_connectedBody()
{
    return s_JointGetConnectedBody(this);
}

void Joint::set_connectedBody(Rigidbody* value)
{
    s_JointSetConnectedBody(this, value);
}

void Joint::set_anchor(Vector3 value)
{
    // Points at this call's own copy, which is gone once the setter returns.
    s_JointSetAnchor(this, &value);
}

SCRIPTRT_CLASS(Joint, "VantoEngine.dll", "VantoEngine", "Joint", Component)
{
    using Self = Joint;
    c.AddMethod<&Self::get_connectedBody>("get_connectedBody");
    c.AddMethod<&Self::set_connectedBody>("set_connectedBody");
    c.AddMethod<&Self::set_anchor>("set_anchor");
}
} // namespace VantoEngine
