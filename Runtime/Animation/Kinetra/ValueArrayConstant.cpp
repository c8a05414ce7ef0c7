/*
 * Builds, copies and frees lists of typed value slots, maps slot types to the storage groups of a
 * value array, and serves a fixed table of value names with their identifiers. Both builders go
 * through one helper that allocates the record and its entries as two blocks and leaves the
 * entries for the builder to construct. Destruction gives those blocks back, so it needs the
 * allocator that made them. Group counting rests on the type-to-group switch. The identifier table
 * is the one piece of shared state that changes: it is filled on the first lookup, under a once
 * flag, and only read afterwards.
 */
#include "Runtime/Animation/Kinetra/ValueArrayConstant.h"

#include <mutex>
#include <new>

#include "Runtime/Core/Utilities/CRC32.h"

namespace kinetra
{
namespace
{
// The order matters, because names are looked up by index: kGravityWeightValueName (43) must stay
// on "GravityWeight", counting from "T" at 0, and a name inserted in the middle moves each later
// one. The array is sized by kValueNameCount, so a surplus string does not compile, while a
// missing one leaves a null pointer at the end; change the count along with the list.
const char* const kValueNames[kValueNameCount] = {"T",
                                                  "Q",
                                                  "S",
                                                  "A",
                                                  "B",
                                                  "C",
                                                  "D",
                                                  "E",
                                                  "X",
                                                  "Y",
                                                  "Z",
                                                  "W",
                                                  "Result",
                                                  "Min",
                                                  "Max",
                                                  "Value",
                                                  "MinMin",
                                                  "MinMax",
                                                  "MaxMin",
                                                  "MaxMax",
                                                  "In",
                                                  "Out",
                                                  "RangeA",
                                                  "RangeB",
                                                  "RangeC",
                                                  "RangeD",
                                                  "RangeE",
                                                  "WeightA",
                                                  "WeightB",
                                                  "WeightC",
                                                  "WeightD",
                                                  "WeightE",
                                                  "OutA",
                                                  "OutB",
                                                  "OutC",
                                                  "OutD",
                                                  "OutE",
                                                  "Num",
                                                  "Den",
                                                  "Rem",
                                                  "DampTime",
                                                  "DeltaTime",
                                                  "PreviousValue",
                                                  "GravityWeight",
                                                  "SrcRefX",
                                                  "DstRefX",
                                                  "SrcPivotX",
                                                  "DstPivotX",
                                                  "RefWeight",
                                                  "PivotWeight",
                                                  "XI",
                                                  "XO",
                                                  "Condition",
                                                  "StateTime",
                                                  "StateSpeed",
                                                  "StateExitTime",
                                                  "DoTransition",
                                                  "NextStateStartTime",
                                                  "TransitionDuration",
                                                  "TransitionOffset",
                                                  "TransitionStartTime",
                                                  "StateMachineWeight",
                                                  "TransitionTime",
                                                  "BlendWeight",
                                                  "StateWeight",
                                                  "StabilizeFeet",
                                                  "RootX",
                                                  "LeftFoot.WeightT",
                                                  "LeftFoot.WeightR",
                                                  "RightFoot.WeightT",
                                                  "RightFoot.WeightR",
                                                  "ComputeSource",
                                                  "LookAt",
                                                  "LeftFootX",
                                                  "RightFootX",
                                                  "LeftFootSpeedT",
                                                  "LeftFootSpeedQ",
                                                  "RightFootSpeedT",
                                                  "RightFootSpeedQ",
                                                  "LeftFootStableT",
                                                  "LeftFootStableQ",
                                                  "RightFootStableT",
                                                  "RightFootStableQ",
                                                  "RootSpeedT",
                                                  "RootSpeedQ",
                                                  "RootStableT",
                                                  "RootStableQ",
                                                  "LeftFootProjX",
                                                  "RightFootProjX",
                                                  "PlantFeet",
                                                  "LeftFootSafeX",
                                                  "RightFootSafeX",
                                                  "PositionX",
                                                  "PositionY",
                                                  "PositionZ",
                                                  "QuaternionX",
                                                  "QuaternionY",
                                                  "QuaternionZ",
                                                  "QuaternionW",
                                                  "ScaleX",
                                                  "ScaleY",
                                                  "ScaleZ",
                                                  "DynamicCurve"};

// Returns a record whose m_Count is already set but whose entries are still raw memory, so the
// caller must construct each entry before anything reads it. When it returns null, nothing stays
// allocated.
ValueArrayConstant* NewConstant(uint32_t count, memory::Allocator& allocator)
{
    void* record = allocator.Allocate(sizeof(ValueArrayConstant), alignof(ValueArrayConstant));
    if (record == nullptr)
        return nullptr;
    ValueArrayConstant* constant = new (record) ValueArrayConstant();
    // A count of 0 keeps the constructed state, m_Count 0 and a null entry pointer, so no
    // zero-byte block is requested and destruction later finds just the record to free.
    if (count == 0)
        return constant;
    void* entries = allocator.Allocate(size_t(count) * sizeof(ValueConstant), alignof(ValueConstant));
    if (entries == nullptr)
    {
        // The caller gets only null and could not free the record itself, so it has to go here.
        allocator.Deallocate(record);
        return nullptr;
    }
    // Count and pointer are set together, after both allocations have succeeded, so the record
    // never claims entries it lacks.
    constant->m_Count = count;
    constant->m_ValueArray.Set(static_cast<ValueConstant*>(entries));
    return constant;
}
} // namespace

ValueArrayConstant* CreateValueArrayConstant(uint32_t type, uint32_t count, memory::Allocator& allocator)
{
    ValueArrayConstant* constant = NewConstant(count, allocator);
    // The null test sits in the loop condition: a failed allocation skips the loop and null is
    // returned. Using the entry number as the index is right only while all slots share one group,
    // as three quaternions with 0, 1 and 2 do; a caller that changes m_Type afterwards has to
    // renumber m_Index itself.
    for (uint32_t i = 0; constant != nullptr && i < count; ++i)
        new (&constant->m_ValueArray[i]) ValueConstant{0, type, i};
    return constant;
}

ValueArrayConstant* CopyValueArrayConstant(const ValueArrayConstant& source, uint32_t count,
                                           memory::Allocator& allocator)
{
    // Keeps the copy loop inside the source: asking for 5 of 3 entries gives a list of 3, and
    // m_Count says so.
    if (count > source.m_Count)
        count = source.m_Count;
    ValueArrayConstant* constant = NewConstant(count, allocator);
    // Slots are copied as they stand, m_Index included, and nothing is renumbered. Where the
    // source's indices count up in slot order, cutting off the tail leaves each group still
    // numbered from 0 without gaps.
    for (uint32_t i = 0; constant != nullptr && i < count; ++i)
        new (&constant->m_ValueArray[i]) ValueConstant(source.m_ValueArray[i]);
    return constant;
}

void DestroyValueArrayConstant(ValueArrayConstant* constant, memory::Allocator& allocator)
{
    // Null is accepted, so the result of a failed creation can be passed in without a test.
    if (constant == nullptr)
        return;
    // The entries go first because their address is read out of the record. A list made with a
    // count of 0 has no entry block to free.
    if (!constant->m_ValueArray.IsNull())
        allocator.Deallocate(constant->m_ValueArray.Get());
    allocator.Deallocate(constant);
}

// The result doubles as an index into ValueGroupCounts::counts, so a caller has to filter out
// kNoValueGroup (-1) before using it that way.
ValueGroup ValueGroupOf(uint32_t type)
{
    switch (type)
    {
    case kPositionType:
        return kPositionGroup;
    case kQuaternionType:
        return kQuaternionGroup;
    case kScaleType:
        return kScaleGroup;
    case kFloatType:
        return kFloatGroup;
    case kInt32Type:
        return kIntGroup;
    // Triggers share the bools' storage: one bool and one trigger make a group of two.
    case kBoolType:
    case kTriggerType:
        return kBoolGroup;
    // Reached by kLastType, which a default ValueConstant carries, and by numbers the enum does
    // not define, such as 2 or 5.
    default:
        return kNoValueGroup;
    }
}

ValueGroupCounts CountValueGroups(const ValueArrayConstant* constant)
{
    ValueGroupCounts result;
    if (constant == nullptr)
        return result;
    for (uint32_t i = 0; i < constant->m_Count; ++i)
    {
        const ValueGroup group = ValueGroupOf(constant->m_ValueArray[i].m_Type);
        // Without this test a slot of no group would write to counts[-1]. Float, trigger, float
        // and kLastType give 2 floats and 1 bool, so the counts can add up to less than m_Count.
        if (group != kNoValueGroup)
            ++result.counts[group];
    }
    return result;
}

uint32_t GetValueNameId(uint32_t index)
{
    static uint32_t s_Ids[kValueNameCount];
    static std::once_flag s_Built;
    // Threads that arrive during the first call wait here until the whole table is filled, so none
    // reads a half-built one. Nothing writes s_Ids after that, which is why the read below takes
    // no lock.
    std::call_once(s_Built,
                   []
                   {
                       for (uint32_t i = 0; i < kValueNameCount; ++i)
                           s_Ids[i] = CRC32OfText(kValueNames[i]);
                   });
    // The 0 for an index out of range is also the identifier a default slot carries, so searching
    // a list for it can match slots that were never given one. Check the index, not the result.
    return index < kValueNameCount ? s_Ids[index] : 0;
}

const char* GetValueName(uint32_t index)
{
    // The pointer refers to a string literal: it stays valid for the whole run and must not be
    // freed. Index 102 is the last name, and 103 already gives null.
    return index < kValueNameCount ? kValueNames[index] : nullptr;
}
} // namespace kinetra
