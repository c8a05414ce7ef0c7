#include "Runtime/Scripting/AwakeQueueTable.h"

#include "Runtime/Core/Assert.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Objects/TypeRegistry.h"
#include "Runtime/Scripting/NovaBehaviour.h"

namespace
{
AwakeQueueEntry s_AwakeQueueTable[TypeRegistry::kMaxRuntimeTypeCount];
}

AwakeQueueEntry* GetAwakeQueueTable()
{
    return s_AwakeQueueTable;
}

AwakeQueueEntry& GetAwakeQueueEntry(const TypeRecord& type)
{
    VANTO_ASSERT(type.runtimeTypeIndex < TypeRegistry::kMaxRuntimeTypeCount);
    return s_AwakeQueueTable[type.runtimeTypeIndex];
}

int32_t GetExecutionOrder(const AwakeQueueEntry* table, int32_t instanceID, const TypeRecord* type)
{
    // By the object itself, not its reported type: only a real behaviour has a script to ask.
    if (type->IsDerivedFrom(&TypeOf::NovaBehaviour))
    {
        if (const auto* behaviour = dynamic_cast<const NovaBehaviour*>(FindObjectInRegistry(instanceID)))
            return behaviour->GetExecutionOrder();
    }
    return table[type->runtimeTypeIndex].executionOrder;
}
