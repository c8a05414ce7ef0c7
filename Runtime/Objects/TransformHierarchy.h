#pragma once

#include <cstdint>

#include "Runtime/Core/Math/Quaternionf.h"
#include "Runtime/Core/Math/Vector3f.h"

class Transform;

// Scale kinds of a transform, as bit flags.
enum TransformType : uint32_t
{
    kNoScaleTransform = 0,
    kUniformScaleTransform = 1,
    kNonUniformScaleTransform = 2,
    kOddNegativeScaleTransform = 4,
};

// The local values of one slot: three 16-byte lanes; the fourth floats of translation and scale
// carry nothing.
struct alignas(16) TransformTRS
{
    Vector3f t;
    float tUnused = 0.0f;
    Quaternionf q;
    Vector3f s;
    float sUnused = 0.0f;
};

// The per-node arrays of one whole transform tree, in one allocation (label kMemDefault) behind
// this header and owned by the tree's root. Slots in use form a doubly linked list in depth-first
// pre-order starting at slot 0 (the root); free slots form a second list through the same links,
// headed by firstFree. The subtree of slot i is the run of deepChildCounts[i] list entries from i.
// Blocks are never resized: a block of another capacity is a new block.
struct TransformHierarchy
{
    uint32_t capacity;
    int32_t firstFree;
    TransformTRS* localTransforms;
    int32_t* parentIndices;
    uint32_t* deepChildCounts;
    uint32_t* changeMessageOptIn; // one bit per slot: the game object handles "OnTransformChanged"
    Transform** transforms;
    uint8_t* pendingChangeFlags; // change flags not yet reported by message
    int32_t dispatchQueueIndex;  // -1 when not queued
    uint32_t combinedChangedSystems;
    uint32_t translationInterest;
    uint32_t rotationInterest;
    uint32_t scaleInterest;
    uint32_t kind5Interest;
    uint32_t* changedSystems;
    uint32_t* interestedSystems;
    uint32_t* localTransformTypes;
    int32_t* nextIndices;
    int32_t* prevIndices;
};

// The slot of a transform, through which other modules read and write the values directly.
struct TransformAccess
{
    TransformHierarchy* hierarchy = nullptr;
    int32_t index = -1;
};

// All slots start on the free list in order 0..capacity-1.
TransformHierarchy* CreateTransformHierarchy(uint32_t capacity);
// Leaves the dispatch queue first; null is ignored.
void DestroyTransformHierarchy(TransformHierarchy* hierarchy);

// Copies the subtree of `slot` into slots 0..K-1 of a target whose free list is still 0, 1, 2, ...
// With `fresh` both system masks become `bits`; otherwise interest is copied and `bits` (limited
// to the node's interest) is added to the changed systems.
void CopySubtreeToNewHierarchy(const TransformHierarchy& source, int32_t slot, TransformHierarchy& target,
                               uint32_t bits, bool fresh);
// As above into K slots taken from the head of the target's free list, which must hold them; they
// stay chained in copy order from `first` to `last`.
void CopySubtreeIntoHierarchy(const TransformHierarchy& source, int32_t slot, TransformHierarchy& target,
                              int32_t& first, int32_t& last, uint32_t bits, bool fresh);
// Points the transforms of the subtree at `first` to their slots and stores their parent slots.
void UpdateTransformsFromHierarchy(TransformHierarchy& hierarchy, int32_t first);
// After cloning into the block: links each clone of the subtree at `first` to its slot, to the
// clone in its parent slot, and to the clones of its source's children. `sourceTransforms` holds
// the source of each target slot and `slotOfSource` the target slot of each source slot.
void LinkTransformsFromHierarchy(TransformHierarchy& hierarchy, Transform* const* sourceTransforms,
                                 const int32_t* slotOfSource, int32_t first);
// Inserts the chained run first..last into the list after slot `after`.
void LinkNodeAfter(TransformHierarchy& hierarchy, int32_t after, int32_t first, int32_t last);
// Takes the run first..last out of the list; its ends are left unlinked.
void UnlinkNodeRun(TransformHierarchy& hierarchy, int32_t first, int32_t last);
// Pushes an unlinked run onto the head of the free list.
void FreeNodeRun(TransformHierarchy& hierarchy, int32_t first, int32_t last);
// Adds `delta` to the subtree sizes of `slot` and its ancestors; -1 is ignored.
void AdjustDeepChildCounts(TransformHierarchy& hierarchy, int32_t slot, int32_t delta);

inline bool GetChangeMessageOptIn(const TransformHierarchy& hierarchy, int32_t slot)
{
    return (hierarchy.changeMessageOptIn[slot >> 5] & (1u << (slot & 31))) != 0;
}
inline void SetChangeMessageOptIn(TransformHierarchy& hierarchy, int32_t slot, bool value)
{
    const uint32_t bit = 1u << (slot & 31);
    if (value)
        hierarchy.changeMessageOptIn[slot >> 5] |= bit;
    else
        hierarchy.changeMessageOptIn[slot >> 5] &= ~bit;
}

// The scale kind of a local scale, with a tolerance of 1e-4.
uint32_t ComputeLocalTransformType(const Vector3f& scale);

// Tree queries through the transforms' links.
int CountTransformsInSubtree(const Transform& transform);
int GetHierarchyDepth(const Transform& transform);
