#pragma once

#include <cstdint>

#include "Runtime/Core/Containers/dynamic_array.h"

struct TransformHierarchy;

// Interest kinds of TransformChangeDispatch::RegisterSystem: bit k of a registration mask.
enum TransformChangeKind : uint32_t
{
    kTransformChangeTranslation = 0,
    kTransformChangeRotation = 1,
    kTransformChangeScale = 2,
    kTransformChangeCopiedToNewHierarchy = 3,
    kTransformChangeChildren = 4,
    kTransformChangeKind5 = 5,
    kTransformChangeKindCount = 6,
};

// The int carried by "OnTransformChanged"; a pending byte holds the low five bits.
enum TransformChangeFlags : int32_t
{
    kPositionChanged = 1,
    kRotationChanged = 2,
    kScaleChanged = 8,
    kChangedThroughAncestor = 16,
    kChangedByAnimation = 32, // set by the animation components on the transforms they move
    kParentChanged = 64,
    kLoadingOrRectTransformChanged = 128,
    kSiblingOrderChanged = 256,
};

// Systems register once for the kinds of change they care about and get one of 32 bits; every
// node carries masks of interested and changed systems, and a block whose changes matter to a
// system outside the unqueued set goes on the queue. One global instance between the Transform
// class's initialisation and cleanup; main thread only.
class TransformChangeDispatch
{
public:
    static void InitializeClass();
    static void CleanupClass();
    static TransformChangeDispatch* Get() { return s_Instance; }

    // The system's index 0..31, or -1 with an error when all 32 are taken.
    int RegisterSystem(uint32_t interestKinds);
    uint32_t GetInterestMask(uint32_t kind) const { return m_InterestMasks[kind]; }
    const dynamic_array<TransformHierarchy*>& GetQueue() const { return m_Queue; }

    // Copies the kinds 0, 1, 2 and 5 masks into a new block (zeros while no dispatch exists).
    static void CacheInterestMasks(TransformHierarchy& hierarchy);
    static void QueueHierarchy(TransformHierarchy& hierarchy);
    // The last queued block takes the freed place.
    static void DequeueHierarchy(TransformHierarchy& hierarchy);

private:
    TransformChangeDispatch();

    dynamic_array<TransformHierarchy*> m_Queue;
    uint32_t m_InterestMasks[kTransformChangeKindCount] = {};
    uint32_t m_RegisteredSystems = 0;
    uint32_t m_UnqueuedSystems = 0;

    static TransformChangeDispatch* s_Instance;
};

// The bit of the scripts' changed flag (0 before the Transform class is initialised).
uint32_t GetHasChangedSystemMask();
// The mask of the given kinds, or 0 without a dispatch.
uint32_t GetDispatchInterestMask(uint32_t kinds);

// For `slot` and each ancestor: changedSystems |= bits AND interest, also into the block's OR.
void MarkAncestorsChanged(TransformHierarchy& hierarchy, int32_t slot, uint32_t bits);
// For every node of the subtree of `slot`, with the block's cached masks of kinds 0, 1 and 2.
void MarkSubtreeChanged(TransformHierarchy& hierarchy, int32_t slot, uint32_t kinds);
// Propagates the pending bytes of the subtree of `slot`, clears them, then sends "OnTransformChanged"
// to the opted-in nodes.
void SendTransformChanged(TransformHierarchy& hierarchy, int32_t slot, int32_t flags);
