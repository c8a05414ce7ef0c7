/*
 * Makes and destroys the joint kinds in blocks of a pool allocator and prints the parts of a
 * definition that they share. Create picks the class by the definition's type and Make builds it
 * in a block of exactly its size, the size that Destroy must hand back. A kind's dump calls
 * DumpHead, then the parameter helpers, then DumpTail, so that the printed text declares jd, fills
 * it and uses it in that order.
 */
#include "Runtime/Physics2D/Solver/b2Joint.h"

#include <new>

#include "Runtime/Physics2D/Solver/b2DistanceJoint.h"
#include "Runtime/Physics2D/Solver/b2FrictionJoint.h"
#include "Runtime/Physics2D/Solver/b2GearJoint.h"
#include "Runtime/Physics2D/Solver/b2Memory.h"
#include "Runtime/Physics2D/Solver/b2MotorJoint.h"
#include "Runtime/Physics2D/Solver/b2MouseJoint.h"
#include "Runtime/Physics2D/Solver/b2PhysicsBody.h"
#include "Runtime/Physics2D/Solver/b2PoolAllocator.h"
#include "Runtime/Physics2D/Solver/b2PrismaticJoint.h"
#include "Runtime/Physics2D/Solver/b2PulleyJoint.h"
#include "Runtime/Physics2D/Solver/b2RevoluteJoint.h"
#include "Runtime/Physics2D/Solver/b2RopeJoint.h"
#include "Runtime/Physics2D/Solver/b2WeldJoint.h"
#include "Runtime/Physics2D/Solver/b2WheelJoint.h"

namespace
{
// The type field must match the struct that was passed in, because the cast reads that struct's
// own fields.
template <class Joint, class Def> b2Joint* Make(const b2JointDef& def, b2PoolAllocator* allocator)
{
    void* memory = allocator->Allocate(int32_t(sizeof(Joint)));
    return new (memory) Joint(static_cast<const Def&>(def));
}
} // namespace

b2Joint* b2Joint::Create(const b2JointDef& def, b2PoolAllocator* allocator)
{
    switch (def.type)
    {
    case b2_revoluteJoint:
        return Make<b2RevoluteJoint, b2RevoluteJointDef>(def, allocator);
    case b2_prismaticJoint:
        return Make<b2PrismaticJoint, b2PrismaticJointDef>(def, allocator);
    case b2_distanceJoint:
        return Make<b2DistanceJoint, b2DistanceJointDef>(def, allocator);
    case b2_frictionJoint:
        return Make<b2FrictionJoint, b2FrictionJointDef>(def, allocator);
    case b2_pulleyJoint:
        return Make<b2PulleyJoint, b2PulleyJointDef>(def, allocator);
    case b2_mouseJoint:
        return Make<b2MouseJoint, b2MouseJointDef>(def, allocator);
    case b2_gearJoint:
        return Make<b2GearJoint, b2GearJointDef>(def, allocator);
    case b2_wheelJoint:
        return Make<b2WheelJoint, b2WheelJointDef>(def, allocator);
    case b2_weldJoint:
        return Make<b2WeldJoint, b2WeldJointDef>(def, allocator);
    case b2_ropeJoint:
        return Make<b2RopeJoint, b2RopeJointDef>(def, allocator);
    case b2_motorJoint:
        return Make<b2MotorJoint, b2MotorJointDef>(def, allocator);
    // Nothing has been allocated at this point, so an unknown type leaves no block behind.
    default:
        return nullptr;
    }
}

void b2Joint::Destroy(b2Joint* joint, b2PoolAllocator* allocator)
{
    // Asked before the destructor runs: it is a virtual call, which a destroyed object can no
    // longer answer.
    const int32_t size = joint->GetAllocationSize();
    joint->~b2Joint();
    allocator->Free(joint, size);
}

void b2Joint::DumpHead(const char* definitionName) const
{
    b2DumpText("  %s jd;\n", definitionName);
    // The island index serves as the slot in bodies[], so the bodies must be numbered before a
    // dump.
    b2DumpText("  jd.bodyA = bodies[%d];\n", m_BodyA->m_IslandIndex);
    b2DumpText("  jd.bodyB = bodies[%d];\n", m_BodyB->m_IslandIndex);
    b2DumpText("  jd.collideConnected = bool(%d);\n", int(m_CollideConnected));
}

void b2Joint::DumpVector(const char* name, const b2Vector2& value)
{
    // The f after each %.15le is literal text that makes a float constant: 2.5 prints as
    // 2.500000000000000e+00f.
    b2DumpText("  jd.%s.Set(%.15lef, %.15lef);\n", name, double(value.x), double(value.y));
}

void b2Joint::DumpFloat(const char* name, float value)
{
    b2DumpText("  jd.%s = %.15lef;\n", name, double(value));
}

void b2Joint::DumpBool(const char* name, bool value)
{
    b2DumpText("  jd.%s = bool(%d);\n", name, int(value));
}

void b2Joint::DumpTail() const
{
    b2DumpText("  joints[%d] = m_world->CreateJoint(&jd);\n", m_Index);
}
