#include "ScriptingAPI/Physics/SpringJoint.h"

#include "ScriptingAPI/Binding/InternalCall.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace VantoEngine
{
namespace
{
const Binding::InternalCall<void(SpringJoint*, float)>
    s_SpringJointSetSpring("VantoEngine.SpringJoint::set_spring(System.Single)");
const Binding::InternalCall<void(SpringJoint*, float)>
    s_SpringJointSetDamper("VantoEngine.SpringJoint::set_damper(System.Single)");
const Binding::InternalCall<void(SpringJoint*, float)>
    s_SpringJointSetMaxDistance("VantoEngine.SpringJoint::set_maxDistance(System.Single)");
} // namespace

SpringJoint* SpringJoint::New()
{
    // The Object class is set up before its first handle, as its class initialiser would be.
    Object::StaticClass();
    auto* made = static_cast<SpringJoint*>(scriptrt::ObjectNew(StaticClass()));
    if (made == nullptr)
        scriptrt::RaiseCoreException("OutOfMemoryException", "Out of memory making a joint.");
    made->Construct();
    return made;
}

void SpringJoint::set_spring(float value)
{
    s_SpringJointSetSpring(this, value);
}

void SpringJoint::set_damper(float value)
{
    s_SpringJointSetDamper(this, value);
}

void SpringJoint::set_maxDistance(float value)
{
    s_SpringJointSetMaxDistance(this, value);
}

SCRIPTRT_CLASS(SpringJoint, "VantoEngine.dll", "VantoEngine", "SpringJoint", Joint)
{
    using Self = SpringJoint;
    c.Sealed();
    c.AddMethod<&Self::Construct>(".ctor");
    c.AddMethod<&Self::set_spring>("set_spring");
    c.AddMethod<&Self::set_damper>("set_damper");
    c.AddMethod<&Self::set_maxDistance>("set_maxDistance");
}
} // namespace VantoEngine
