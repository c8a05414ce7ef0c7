#include "Runtime/Scripting/AwakeQueueTable.h"

#include "Runtime/Core/Assert.h"
#include "Runtime/Objects/TypeRegistry.h"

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

int32_t GetExecutionOrder(const AwakeQueueEntry* table, int32_t, const TypeRecord* type)
{
    return table[type->runtimeTypeIndex].executionOrder;
}
