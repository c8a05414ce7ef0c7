#pragma once

#include <cstdint>
#include <functional>
#include <set>

#include "Runtime/Core/Containers/StlAllocator.h"
#include "Runtime/Serialize/ReferenceRemapper.h"

class Object;

using InstanceIDSet = std::set<int32_t, std::less<int32_t>, stl_allocator<int32_t, kMemSerialization>>;

// Collects everything reachable through strong references (TransferMetaFlags::StrongReference),
// depth first, loading objects as needed. Each object is visited once: the set is tested before
// recursing, so cycles end.
class IDCollectorFunctor : public GenerateIDFunctor
{
public:
    explicit IDCollectorFunctor(InstanceIDSet& collected) : m_Collected(&collected) {}
    // Always answers the identifier unchanged.
    int32_t GenerateInstanceID(int32_t instanceID, uint32_t metaFlags) override;

private:
    InstanceIDSet* m_Collected;
};

// The object itself is the first member; identifiers that resolve to no object are left out.
void CollectReferencedObjects(Object& object, InstanceIDSet& collected);
