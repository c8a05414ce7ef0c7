#pragma once

#include <cstdint>

struct TypeRecord;

// Per native class (indexed by runtime type index): the awake-queue group that overrides the
// built-in choice, and the class's execution order.
struct AwakeQueueEntry
{
    static constexpr int32_t kNoOverride = 14;

    int32_t group = kNoOverride;
    int32_t executionOrder = 0;
};

// TypeRegistry::kMaxRuntimeTypeCount entries.
AwakeQueueEntry* GetAwakeQueueTable();
AwakeQueueEntry& GetAwakeQueueEntry(const TypeRecord& type);

// A loaded scripted behaviour's script execution order (0 without a script); for any other
// object the class's order from the table.
int32_t GetExecutionOrder(const AwakeQueueEntry* table, int32_t instanceID, const TypeRecord* type);
