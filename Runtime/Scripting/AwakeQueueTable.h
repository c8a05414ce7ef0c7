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

// The class's order from the table. Scripted behaviours would answer their script's order; no
// script carries one yet, so they answer their class's.
int32_t GetExecutionOrder(const AwakeQueueEntry* table, int32_t instanceID, const TypeRecord* type);
