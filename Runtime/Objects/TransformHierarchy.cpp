/*
 * Stores transform trees as parallel arrays, indexed by slot, in one allocation behind the header.
 * The used slots form a doubly linked list in depth-first order, so a subtree is a run of
 * deepChildCounts nodes starting at its root; unused slots hang on a second list from firstFree
 * through the same link arrays. Moving a subtree takes several calls: copy or unlink the run, link
 * it in, then correct parent indices and ancestor counts. The link functions do not touch those
 * counts or parents themselves.
 */
#include "Runtime/Objects/TransformHierarchy.h"

#include <cmath>
#include <cstddef>
#include <cstring>

#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Core/Utilities/BitWordCount.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Objects/TransformChangeDispatch.h"

namespace
{
constexpr float kScaleTolerance = 1e-4f;

// Works for powers of two only: 13 aligned to 8 is 20 with the low three bits cleared, so 16.
size_t AlignUp(size_t offset, size_t alignment)
{
    return (offset + alignment - 1) & ~(alignment - 1);
}

// Reserves `count` elements at the next aligned offset. Without a base only the offset advances:
// no pointer is formed from null.
template <class T> T* Carve(char* base, size_t& offset, size_t count, size_t alignment = alignof(T))
{
    offset = AlignUp(offset, alignment);
    T* result = base != nullptr ? reinterpret_cast<T*>(base + offset) : nullptr;
    offset += sizeof(T) * count;
    return result;
}

// The arrays in their fixed order; with a null base only the size is computed.
size_t LayOutArrays(TransformHierarchy* hierarchy, char* base, uint32_t capacity)
{
    // Receives the null pointers of the size pass, when there is no block to write to.
    TransformHierarchy scratch;
    TransformHierarchy& h = hierarchy != nullptr ? *hierarchy : scratch;
    size_t offset = sizeof(TransformHierarchy);
    const size_t optInWords = BitWordCount(size_t(capacity));
    h.localTransforms = Carve<TransformTRS>(base, offset, capacity, 16);
    h.parentIndices = Carve<int32_t>(base, offset, capacity);
    h.deepChildCounts = Carve<uint32_t>(base, offset, capacity);
    h.changeMessageOptIn = Carve<uint32_t>(base, offset, optInWords);
    h.transforms = Carve<Transform*>(base, offset, capacity);
    h.pendingChangeFlags = Carve<uint8_t>(base, offset, capacity);
    h.localTransformTypes = Carve<uint32_t>(base, offset, capacity);
    h.changedSystems = Carve<uint32_t>(base, offset, capacity);
    h.interestedSystems = Carve<uint32_t>(base, offset, capacity);
    h.nextIndices = Carve<int32_t>(base, offset, capacity);
    h.prevIndices = Carve<int32_t>(base, offset, capacity);
    return offset;
}

// Copies everything held per slot except the links and the parent index, which the callers or the
// later update passes set. A fresh node ignores the source's masks and takes bits as both interest
// and changes. Otherwise the interest is kept and filters the new bits: bits 3 with interest 1
// adds just 1.
void CopyNode(const TransformHierarchy& source, int32_t from, TransformHierarchy& target, int32_t to, uint32_t bits,
              bool fresh)
{
    target.localTransforms[to] = source.localTransforms[from];
    target.localTransformTypes[to] = source.localTransformTypes[from];
    target.deepChildCounts[to] = source.deepChildCounts[from];
    target.transforms[to] = source.transforms[from];
    SetChangeMessageOptIn(target, to, GetChangeMessageOptIn(source, from));
    target.pendingChangeFlags[to] = 0;
    if (fresh)
    {
        target.changedSystems[to] = bits;
        target.interestedSystems[to] = bits;
        return;
    }
    const uint32_t interest = source.interestedSystems[from];
    const uint32_t added = bits & interest;
    target.interestedSystems[to] = interest;
    target.changedSystems[to] = source.changedSystems[from] | added;
    target.combinedChangedSystems |= added;
}
} // namespace

TransformHierarchy* CreateTransformHierarchy(uint32_t capacity)
{
    const size_t size = LayOutArrays(nullptr, nullptr, capacity);
    // Offsets are aligned relative to the base, so the base needs the strictest alignment used,
    // the 16 of localTransforms. The second layout pass must get the same capacity, or the arrays
    // would run past the computed size.
    char* base = static_cast<char*>(VANTO_MALLOC_ALIGNED(kMemDefault, size, 16));
    TransformHierarchy* hierarchy = reinterpret_cast<TransformHierarchy*>(base);
    static_cast<void>(LayOutArrays(hierarchy, base, capacity));
    hierarchy->capacity = capacity;
    hierarchy->firstFree = capacity > 0 ? 0 : -1;
    hierarchy->dispatchQueueIndex = -1;
    hierarchy->combinedChangedSystems = 0;
    // Opt-in bits are set one by one, so the words must start clear.
    std::memset(hierarchy->changeMessageOptIn, 0, sizeof(uint32_t) * (BitWordCount(size_t(capacity))));
    // All slots start on the free list in ascending order. Capacity 3 gives next 1, 2, -1 and prev
    // -1, 0, 1.
    for (uint32_t i = 0; i < capacity; ++i)
    {
        hierarchy->nextIndices[i] = i + 1 < capacity ? static_cast<int32_t>(i + 1) : -1;
        hierarchy->prevIndices[i] = static_cast<int32_t>(i) - 1;
    }
    TransformChangeDispatch::CacheInterestMasks(*hierarchy);
    return hierarchy;
}

void DestroyTransformHierarchy(TransformHierarchy* hierarchy)
{
    if (hierarchy == nullptr)
        return;
    // The queue holds raw pointers, so the block has to leave it before its memory is released.
    TransformChangeDispatch::DequeueHierarchy(*hierarchy);
    VANTO_FREE(kMemDefault, hierarchy);
}

// Needs a target straight from CreateTransformHierarchy with room for the whole subtree: its
// ascending free list lets node j go to slot j, and puts the subtree's root in slot 0.
void CopySubtreeToNewHierarchy(const TransformHierarchy& source, int32_t slot, TransformHierarchy& target,
                               uint32_t bits, bool fresh)
{
    const int32_t count = static_cast<int32_t>(source.deepChildCounts[slot]);
    int32_t from = slot;
    for (int32_t j = 0; j < count; ++j)
    {
        CopyNode(source, from, target, j, bits, fresh);
        from = source.nextIndices[from];
    }
    // The links between the used slots are already right, so just the border is cut. With capacity
    // 8 and 3 nodes, slot 3 becomes the free head and slot 2 the end of the list.
    const int32_t rest = target.nextIndices[count - 1];
    target.firstFree = rest;
    if (rest != -1)
        target.prevIndices[rest] = -1;
    target.nextIndices[count - 1] = -1;
}

// Fills slots in free-list order, which need not be ascending, so the links of the free run become
// the depth-first order of the copy. The target must have enough free slots, as nothing here
// checks for the end of the list. The run comes back detached as first and last, ready for
// LinkNodeAfter.
void CopySubtreeIntoHierarchy(const TransformHierarchy& source, int32_t slot, TransformHierarchy& target,
                              int32_t& first, int32_t& last, uint32_t bits, bool fresh)
{
    const int32_t count = static_cast<int32_t>(source.deepChildCounts[slot]);
    first = target.firstFree;
    int32_t to = first;
    int32_t from = slot;
    for (int32_t j = 0; j < count; ++j)
    {
        CopyNode(source, from, target, to, bits, fresh);
        last = to;
        from = source.nextIndices[from];
        to = target.nextIndices[to];
    }
    target.firstFree = to;
    if (to != -1)
        target.prevIndices[to] = -1;
    target.nextIndices[last] = -1;
}

// Points the transforms at their new slots and derives the parent indices from their fathers. A
// father precedes its children in the walk, so its GetNodeIndex already gives the new slot. For a
// run that does not start at slot 0, the father of the first node must already live in this block.
void UpdateTransformsFromHierarchy(TransformHierarchy& hierarchy, int32_t first)
{
    const uint32_t count = hierarchy.deepChildCounts[first];
    int32_t slot = first;
    for (uint32_t i = 0; i < count; ++i)
    {
        Transform* transform = hierarchy.transforms[slot];
        transform->SetHierarchyInternal(&hierarchy, slot);
        Transform* father = transform->GetParent();
        // Slot 0 is the root of the block, so it gets no parent index even if its transform still
        // has a father.
        if (slot == 0)
            hierarchy.parentIndices[slot] = -1;
        else
            hierarchy.parentIndices[slot] = father != nullptr ? father->GetNodeIndex() : -1;
        slot = hierarchy.nextIndices[slot];
    }
}

// The reverse direction for clones: fathers come from parentIndices, which must already be filled.
// sourceTransforms is indexed by the clone's slot and slotOfSource by the source's node index.
// Children are looked up through hierarchy.transforms and keep the source's sibling order.
void LinkTransformsFromHierarchy(TransformHierarchy& hierarchy, Transform* const* sourceTransforms,
                                 const int32_t* slotOfSource, int32_t first)
{
    const uint32_t count = hierarchy.deepChildCounts[first];
    int32_t slot = first;
    for (uint32_t i = 0; i < count; ++i)
    {
        Transform& clone = *hierarchy.transforms[slot];
        clone.SetHierarchyInternal(&hierarchy, slot);
        const int32_t parent = hierarchy.parentIndices[slot];
        clone.m_Father = parent != -1 ? hierarchy.transforms[parent] : nullptr;
        clone.m_Children.clear();
        const auto& children = sourceTransforms[slot]->GetChildren();
        clone.m_Children.reserve(children.size());
        for (const Transform* child : children)
            clone.m_Children.push_back(hierarchy.transforms[slotOfSource[child->GetNodeIndex()]]);
        slot = hierarchy.nextIndices[slot];
    }
}

// To keep the depth-first order, after must be the parent itself or the last node of the preceding
// sibling's subtree. The old successor is read before the link to it is overwritten.
void LinkNodeAfter(TransformHierarchy& hierarchy, int32_t after, int32_t first, int32_t last)
{
    const int32_t next = hierarchy.nextIndices[after];
    hierarchy.nextIndices[after] = first;
    hierarchy.prevIndices[first] = after;
    hierarchy.nextIndices[last] = next;
    if (next != -1)
        hierarchy.prevIndices[next] = last;
}

// Taking B to C out of A, B, C, D joins A to D. The links inside the run survive, so it can go on
// to LinkNodeAfter or FreeNodeRun.
void UnlinkNodeRun(TransformHierarchy& hierarchy, int32_t first, int32_t last)
{
    const int32_t prev = hierarchy.prevIndices[first];
    const int32_t next = hierarchy.nextIndices[last];
    hierarchy.prevIndices[first] = -1;
    if (prev != -1)
        hierarchy.nextIndices[prev] = next;
    hierarchy.nextIndices[last] = -1;
    if (next != -1)
        hierarchy.prevIndices[next] = prev;
}

// The run must be unlinked first, because its outer links are overwritten without mending the
// neighbours. It goes to the front of the free list, so these slots are the next to be reused.
void FreeNodeRun(TransformHierarchy& hierarchy, int32_t first, int32_t last)
{
    const int32_t head = hierarchy.firstFree;
    hierarchy.nextIndices[last] = head;
    if (head != -1)
        hierarchy.prevIndices[head] = last;
    hierarchy.prevIndices[first] = -1;
    hierarchy.firstFree = first;
}

// Applies to slot and all its ancestors. When a subtree of 3 nodes moves, the old parent's chain
// gets -3 and the new one's +3.
void AdjustDeepChildCounts(TransformHierarchy& hierarchy, int32_t slot, int32_t delta)
{
    for (; slot != -1; slot = hierarchy.parentIndices[slot])
        hierarchy.deepChildCounts[slot] =
            static_cast<uint32_t>(static_cast<int32_t>(hierarchy.deepChildCounts[slot]) + delta);
}

uint32_t ComputeLocalTransformType(const Vector3f& scale)
{
    // True for one or three negative components: (-1, 1, 1) is odd, (-1, -1, 1) is not. signbit
    // also counts -0.0 as negative. Odd scales are classed as non-uniform even when the components
    // are equal, as in (-1, -1, -1).
    const bool odd = (std::signbit(scale.x) != std::signbit(scale.y)) != std::signbit(scale.z);
    if (odd)
        return kNonUniformScaleTransform | kOddNegativeScaleTransform;
    const bool nonUniform = std::fabs(scale.x - scale.y) > kScaleTolerance ||
                            std::fabs(scale.y - scale.z) > kScaleTolerance ||
                            std::fabs(scale.z - scale.x) > kScaleTolerance;
    if (nonUniform)
        return kNonUniformScaleTransform;
    // The components are equal within the tolerance by now, so (2, 2, 2) is uniform. One component
    // close enough to 1 makes the result kNoScaleTransform.
    const bool allScaled = std::fabs(scale.x - 1.0f) > kScaleTolerance && std::fabs(scale.y - 1.0f) > kScaleTolerance &&
                           std::fabs(scale.z - 1.0f) > kScaleTolerance;
    return allScaled ? kUniformScaleTransform : kNoScaleTransform;
}

// Counts the transform itself, so a leaf gives 1. It relies on the child lists alone, not on
// deepChildCounts.
int CountTransformsInSubtree(const Transform& transform)
{
    // An explicit stack: no depth of hierarchy can exhaust the call stack.
    int count = 0;
    dynamic_array<const Transform*> pending(kMemTempAlloc);
    pending.push_back(&transform);
    while (!pending.empty())
    {
        const Transform* each = pending.back();
        pending.pop_back();
        ++count;
        for (const Transform* child : each->GetChildren())
            pending.push_back(child);
    }
    return count;
}

// A transform without a parent has depth 0, its children 1.
int GetHierarchyDepth(const Transform& transform)
{
    int depth = 0;
    for (const Transform* father = transform.GetParent(); father != nullptr; father = father->GetParent())
        ++depth;
    return depth;
}
