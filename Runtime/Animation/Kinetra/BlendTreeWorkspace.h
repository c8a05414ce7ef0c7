#pragma once

#include <cstdint>

#include "Runtime/Animation/Kinetra/KinetraAllocator.h"

// What one evaluation of a blend tree reads and writes beside its constant: the parameters it reads, the
// leaves it weighted and scratch sized for the widest tree of a state machine. Made once per motion set of
// a state machine and reused every step.
namespace kinetra
{
struct ValueArray;
struct ValueArrayConstant;

// The parameters a tree reads, filled before each evaluation.
struct BlendTreeInput
{
    const ValueArrayConstant* m_ValuesConstant = nullptr;
    const ValueArray* m_Values = nullptr;
};

// One weighted leaf. A leaf identifier of kEndOfLeaves ends the active entries.
struct BlendTreeLeafOutput
{
    static constexpr uint32_t kEndOfLeaves = 0xFFFFFFFFu;

    float m_Weight = 0.0f;
    // The leaf's clip index.
    uint32_t m_ID = 0;
    // 1 / the leaf's duration, 1 for a leaf without one.
    float m_TimeScale = 1.0f;
    bool m_Mirror = false;
    float m_CycleOffset = 0.0f;
    // The leaf's position among all leaves of the tree in node order, active or not.
    int32_t m_InputIndex = 0;
};

struct BlendTreeLeafOutputList
{
    BlendTreeLeafOutput* m_Entries = nullptr;
    uint32_t m_Capacity = 0;
    // The tree's duration: its active leaves' weighted durations.
    float m_Duration = 0.0f;
};

// Node weights, child weights and the freeform directional rule's per-child angles and magnitude
// differences, `m_Count` each.
struct BlendTreeScratch
{
    uint32_t m_Count = 0;
    float* m_NodeWeights = nullptr;
    float* m_ChildWeights = nullptr;
    float* m_ChildAngles = nullptr;
    // Written before each read, so never cleared.
    float* m_ChildMagnitudeDifferences = nullptr;
};

// The input record with both pointers clear. Null when the allocator fails; destroy accepts null.
BlendTreeInput* CreateBlendTreeInput(memory::Allocator& allocator);
void DestroyBlendTreeInput(BlendTreeInput* input, memory::Allocator& allocator);
// `capacity` entries of {0, 0, 1, false, 0, 0} (none for 0), duration 0.
BlendTreeLeafOutputList* CreateLeafOutputList(uint32_t capacity, memory::Allocator& allocator);
void DestroyLeafOutputList(BlendTreeLeafOutputList* list, memory::Allocator& allocator);
// The float arrays zeroed; all four absent for 0.
BlendTreeScratch* CreateBlendTreeScratch(uint32_t count, memory::Allocator& allocator);
void DestroyBlendTreeScratch(BlendTreeScratch* scratch, memory::Allocator& allocator);
} // namespace kinetra
