#include "Runtime/Physics2D/Solver/b2Joint.h"

#include "Runtime/Physics2D/Solver/b2PoolAllocator.h"

b2Joint* b2Joint::Create(const b2JointDef&, b2PoolAllocator*)
{
    // The joint kinds are not part of this build yet: every type is outside the list.
    return nullptr;
}

void b2Joint::Destroy(b2Joint* joint, b2PoolAllocator* allocator)
{
    const int32_t size = joint->GetAllocationSize();
    joint->~b2Joint();
    allocator->Free(joint, size);
}
