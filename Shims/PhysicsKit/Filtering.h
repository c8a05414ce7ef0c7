#pragma once

#include <cstdint>

// Pair filtering: the scene asks the caller's filter shader, once for each new pair of shapes that
// may touch, whether and how the pair is handled.
namespace physkit
{
// Four words the caller gives each shape, for simulation and for queries separately; the kit only
// passes them on.
struct FilterData
{
    uint32_t word0 = 0, word1 = 0, word2 = 0, word3 = 0;

    constexpr FilterData() = default;
    constexpr FilterData(uint32_t w0, uint32_t w1, uint32_t w2, uint32_t w3)
        : word0(w0), word1(w1), word2(w2), word3(w3)
    {
    }
    constexpr bool operator==(const FilterData&) const = default;
};

// What the shader learns of each shape's actor and shape.
enum FilterObjectAttribute : uint32_t
{
    kFilterObjectRigidStatic = 0,
    kFilterObjectRigidDynamic = 1,
    kFilterObjectKinematic = 16,
    kFilterObjectTrigger = 32,
};
using FilterObjectAttributes = uint32_t;

enum FilterFlag : uint32_t
{
    kFilterKeep = 0,
    kFilterKill = 1,     // the pair is ignored until its filter data changes
    kFilterSuppress = 2, // the same in this kit
};
using FilterFlags = uint32_t;

enum PairFlag : uint32_t
{
    kPairSolveContact = 1, // pairs without it are still solved in this kit
    kPairModifyContacts = 2,
    kPairNotifyTouchFound = 4,
    kPairNotifyTouchPersists = 8,
    kPairNotifyTouchLost = 16,
    kPairNotifyContactPoints = 512,
    kPairDetectDiscreteContact = 1024,
    kPairDetectCcdContact = 2048,
    kPairContactDefault = kPairSolveContact | kPairDetectDiscreteContact,
    kPairTriggerDefault = kPairNotifyTouchFound | kPairNotifyTouchLost | kPairDetectDiscreteContact,
};
using PairFlags = uint32_t;

// Called for each new pair, on the simulation's worker among others; it must be a pure function of
// its arguments. Setting `pairFlags` and returning kFilterKeep keeps the pair.
using FilterShader = FilterFlags (*)(FilterObjectAttributes attributes0, FilterData filterData0,
                                     FilterObjectAttributes attributes1, FilterData filterData1, PairFlags& pairFlags,
                                     const void* constantBlock, uint32_t constantBlockSize);

// Keeps every pair as a contact (or a trigger pair) and asks for no reports.
FilterFlags DefaultSimulationFilterShader(FilterObjectAttributes attributes0, FilterData filterData0,
                                          FilterObjectAttributes attributes1, FilterData filterData1,
                                          PairFlags& pairFlags, const void* constantBlock, uint32_t constantBlockSize);
} // namespace physkit
