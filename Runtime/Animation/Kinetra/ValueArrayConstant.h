#pragma once

#include <cstdint>

#include "Runtime/Animation/Kinetra/BlobTransfer.h"
#include "Runtime/Animation/Kinetra/KinetraAllocator.h"
#include "Runtime/Animation/Kinetra/OffsetPtr.h"

namespace kinetra
{
// Value type codes of a value slot and the value-array storage that holds it.
enum ValueType : uint32_t
{
    kFloatType = 1,
    kInt32Type = 3,
    kBoolType = 4,
    kPositionType = 6,
    kQuaternionType = 7,
    kScaleType = 8,
    // A bool that is reset after use.
    kTriggerType = 9,
    kLastType = 10,
};

// One typed value slot: its identifier, type code and index within the values of its type.
struct ValueConstant
{
    uint32_t m_ID = 0;
    uint32_t m_Type = kLastType;
    uint32_t m_Index = 0;

    static constexpr bool kStreamedAsMemory = true;
    static const char* GetTypeString() { return "ValueConstant"; }
    template <typename TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_ID, "m_ID");
        transfer.Transfer(m_Type, "m_Type");
        transfer.Transfer(m_Index, "m_Index");
    }
};

// A set of value slots: what a clip drives, or a controller's parameters. A blob record.
struct ValueArrayConstant
{
    uint32_t m_Count = 0;
    OffsetPtr<ValueConstant> m_ValueArray;

    static const char* GetTypeString() { return "ValueArrayConstant"; }
    template <typename TransferFunction> void Transfer(TransferFunction& transfer)
    {
        TransferBlobArray(transfer, m_Count, m_ValueArray, "m_ValueArray");
    }
};

// The position in the set of the first slot with the identifier; -1 when none has it.
inline int32_t FindValueIndex(const ValueArrayConstant& constant, uint32_t id)
{
    for (uint32_t i = 0; i < constant.m_Count; ++i)
    {
        if (constant.m_ValueArray[i].m_ID == id)
            return static_cast<int32_t>(i);
    }
    return -1;
}
// The same; -1 for no constant.
inline int32_t FindValueIndex(const ValueArrayConstant* constant, uint32_t id)
{
    return constant != nullptr ? FindValueIndex(*constant, id) : -1;
}

// `count` entries of the type, entry i at index i of its group with identifier 0 (no entries for 0).
// Null when the allocator fails.
ValueArrayConstant* CreateValueArrayConstant(uint32_t type, uint32_t count, memory::Allocator& allocator);
// A new constant holding the source's first `count` entries.
ValueArrayConstant* CopyValueArrayConstant(const ValueArrayConstant& source, uint32_t count,
                                           memory::Allocator& allocator);
void DestroyValueArrayConstant(ValueArrayConstant* constant, memory::Allocator& allocator);

// The value-array group that holds values of a type code; a code with no storage has none.
enum ValueGroup : int32_t
{
    kNoValueGroup = -1,
    kPositionGroup,
    kQuaternionGroup,
    kScaleGroup,
    kFloatGroup,
    kIntGroup,
    kBoolGroup,
    kValueGroupCount,
};
ValueGroup ValueGroupOf(uint32_t type);

// Number of entries of each group in the constant (all 0 for none).
struct ValueGroupCounts
{
    uint32_t counts[kValueGroupCount] = {};
};
ValueGroupCounts CountValueGroups(const ValueArrayConstant* constant);

// The named value identifiers of the evaluation (the CRC-32 of each name), by table index.
constexpr uint32_t kValueNameCount = 103;
enum ValueNameIndex : uint32_t
{
    kGravityWeightValueName = 43,
};
uint32_t GetValueNameId(uint32_t index);
const char* GetValueName(uint32_t index);
} // namespace kinetra
