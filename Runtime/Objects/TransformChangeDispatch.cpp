/*
 * Changes to transforms are recorded here in two independent ways. Registered systems own one bit
 * each; the Mark functions set these bits on the nodes whose interest mask contains them and OR
 * them into the block, and QueueHierarchy, a separate call, then decides from that OR whether the
 * block joins the queue. Game objects are told through a message instead: SendTransformChanged
 * spreads the pending bytes down a subtree and delivers them at once. Subtree walks follow
 * nextIndices, which visits a parent before its descendants.
 */
#include "Runtime/Objects/TransformChangeDispatch.h"

#include "Runtime/Core/Assert.h"
#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/MessageData.h"
#include "Runtime/Objects/MessageIdentifiers.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Objects/TransformHierarchy.h"

TransformChangeDispatch* TransformChangeDispatch::s_Instance = nullptr;

namespace
{
constexpr uint32_t kMaxSystems = 32;
constexpr size_t kStackScratchPairs = 124;
// The scripts' changed flag.
int s_HasChangedSystemIndex = -1;

// By identifier: a receiver's handler may destroy the game objects of the receivers after it.
struct ChangedReceiver
{
    int32_t gameObjectID;
    int32_t flags;
};
} // namespace

TransformChangeDispatch::TransformChangeDispatch() : m_Queue(kMemDynamicArray) {}

// The changed-flag system registers first on a fresh instance, so it gets index 0 and mask 1. Its
// index must be stored before GetHasChangedSystemMask is called, or the unqueued set would stay 0
// and these changes would queue blocks.
void TransformChangeDispatch::InitializeClass()
{
    VANTO_ASSERT(s_Instance == nullptr);
    s_Instance = VANTO_NEW(TransformChangeDispatch, kMemDefault)();
    const uint32_t kinds =
        (1u << kTransformChangeTranslation) | (1u << kTransformChangeRotation) | (1u << kTransformChangeScale);
    s_HasChangedSystemIndex = s_Instance->RegisterSystem(kinds);
    s_Instance->m_UnqueuedSystems = GetHasChangedSystemMask();
}

void TransformChangeDispatch::CleanupClass()
{
    VantoDelete(s_Instance, kMemDefault);
    s_Instance = nullptr;
    s_HasChangedSystemIndex = -1;
}

// Takes the lowest free bit and adds it to the mask of each requested kind. Bits of interestKinds
// at or above kTransformChangeKindCount are ignored. Existing blocks are not updated, since they
// hold copies made by CacheInterestMasks.
int TransformChangeDispatch::RegisterSystem(uint32_t interestKinds)
{
    for (uint32_t index = 0; index < kMaxSystems; ++index)
    {
        const uint32_t bit = 1u << index;
        if ((m_RegisteredSystems & bit) != 0)
            continue;
        m_RegisteredSystems |= bit;
        for (uint32_t kind = 0; kind < kTransformChangeKindCount; ++kind)
        {
            if ((interestKinds & (1u << kind)) != 0)
                m_InterestMasks[kind] |= bit;
        }
        return static_cast<int>(index);
    }
    ErrorString("Only up to 32 subystems are supported in TransformChangeDispatch");
    return -1;
}

void TransformChangeDispatch::CacheInterestMasks(TransformHierarchy& hierarchy)
{
    const TransformChangeDispatch* dispatch = s_Instance;
    hierarchy.translationInterest = dispatch != nullptr ? dispatch->m_InterestMasks[kTransformChangeTranslation] : 0;
    hierarchy.rotationInterest = dispatch != nullptr ? dispatch->m_InterestMasks[kTransformChangeRotation] : 0;
    hierarchy.scaleInterest = dispatch != nullptr ? dispatch->m_InterestMasks[kTransformChangeScale] : 0;
    hierarchy.kind5Interest = dispatch != nullptr ? dispatch->m_InterestMasks[kTransformChangeKind5] : 0;
}

// With an unqueued set of 1, combined bits 1 leave the block out, while combined bits 3 leave 2
// after masking and queue it. An index other than -1 means the block is already queued, which
// keeps it from being added twice.
void TransformChangeDispatch::QueueHierarchy(TransformHierarchy& hierarchy)
{
    TransformChangeDispatch* dispatch = s_Instance;
    if (dispatch == nullptr || hierarchy.dispatchQueueIndex != -1 ||
        (hierarchy.combinedChangedSystems & ~dispatch->m_UnqueuedSystems) == 0)
        return;
    // The size before push_back is the position the block is about to take.
    hierarchy.dispatchQueueIndex = static_cast<int32_t>(dispatch->m_Queue.size());
    dispatch->m_Queue.push_back(&hierarchy);
}

void TransformChangeDispatch::DequeueHierarchy(TransformHierarchy& hierarchy)
{
    TransformChangeDispatch* dispatch = s_Instance;
    const int32_t index = hierarchy.dispatchQueueIndex;
    if (dispatch == nullptr || index == -1)
        return;
    // Removal in constant time: from A, B, C, removing A leaves C, B. If the block is itself the
    // last entry, moved is the same block, so its index must be set to -1 after the assignment
    // through moved.
    TransformHierarchy* moved = dispatch->m_Queue.back();
    dispatch->m_Queue[static_cast<size_t>(index)] = moved;
    moved->dispatchQueueIndex = index;
    dispatch->m_Queue.pop_back();
    hierarchy.dispatchQueueIndex = -1;
}

uint32_t GetHasChangedSystemMask()
{
    // The test keeps the shift from using -1 before a system is registered.
    return s_HasChangedSystemIndex >= 0 ? 1u << s_HasChangedSystemIndex : 0u;
}

uint32_t GetDispatchInterestMask(uint32_t kinds)
{
    const TransformChangeDispatch* dispatch = TransformChangeDispatch::Get();
    if (dispatch == nullptr)
        return 0;
    uint32_t mask = 0;
    for (uint32_t kind = 0; kind < kTransformChangeKindCount; ++kind)
    {
        if ((kinds & (1u << kind)) != 0)
            mask |= dispatch->GetInterestMask(kind);
    }
    return mask;
}

// Starts at the node itself and ends past the root, whose parent index is -1. The block is not
// queued here; that takes a call to QueueHierarchy.
void MarkAncestorsChanged(TransformHierarchy& hierarchy, int32_t slot, uint32_t bits)
{
    for (; slot != -1; slot = hierarchy.parentIndices[slot])
    {
        const uint32_t added = bits & hierarchy.interestedSystems[slot];
        hierarchy.changedSystems[slot] |= added;
        hierarchy.combinedChangedSystems |= added;
    }
}

void MarkSubtreeChanged(TransformHierarchy& hierarchy, int32_t slot, uint32_t kinds)
{
    uint32_t bits = 0;
    if ((kinds & (1u << kTransformChangeTranslation)) != 0)
        bits |= hierarchy.translationInterest;
    if ((kinds & (1u << kTransformChangeRotation)) != 0)
        bits |= hierarchy.rotationInterest;
    if ((kinds & (1u << kTransformChangeScale)) != 0)
        bits |= hierarchy.scaleInterest;
    // deepChildCounts includes the node itself, so a leaf counts 1, and that many steps along
    // nextIndices cover exactly the subtree.
    const uint32_t count = hierarchy.deepChildCounts[slot];
    for (uint32_t i = 0; i < count; ++i)
    {
        const uint32_t added = bits & hierarchy.interestedSystems[slot];
        hierarchy.changedSystems[slot] |= added;
        hierarchy.combinedChangedSystems |= added;
        slot = hierarchy.nextIndices[slot];
    }
}

void SendTransformChanged(TransformHierarchy& hierarchy, int32_t slot, int32_t flags)
{
    uint8_t* pending = hierarchy.pendingChangeFlags;
    pending[slot] |= static_cast<uint8_t>(flags & 31);
    const uint32_t count = hierarchy.deepChildCounts[slot];
    int32_t node = hierarchy.nextIndices[slot];
    for (uint32_t i = 1; i < count; ++i)
    {
        const uint8_t own = pending[node];
        const uint8_t up = pending[hierarchy.parentIndices[node]];
        // A descendant inherits its parent's bits plus 17 (position and through ancestor); if it
        // had bits of its own, 16 is removed. Own 0 under a parent with 1 gives 17; own 8 under a
        // parent with 2 gives 27, then 11. The parent's byte is already final, because it comes
        // earlier in the walk.
        pending[node] = static_cast<uint8_t>((own | up | 17) & (own != 0 ? 239 : 255));
        node = hierarchy.nextIndices[node];
    }

    ChangedReceiver stackScratch[kStackScratchPairs];
    ChangedReceiver* receivers = stackScratch;
    // The subtree size is an upper bound for the receivers, so neither buffer can overflow.
    if (count > kStackScratchPairs)
        receivers = static_cast<ChangedReceiver*>(VANTO_MALLOC(kMemTempAlloc, sizeof(ChangedReceiver) * count));
    size_t receiverCount = 0;
    node = slot;
    for (uint32_t i = 0; i < count; ++i)
    {
        const GameObject* gameObject = hierarchy.transforms[node]->GetGameObjectPtr();
        // The full flags are ORed in because the byte drops bits above 31: with flags 75 a child's
        // byte is 27 and it receives 91.
        if (gameObject != nullptr && GetChangeMessageOptIn(hierarchy, node))
            receivers[receiverCount++] = ChangedReceiver{gameObject->GetInstanceID(), flags | pending[node]};
        pending[node] = 0;
        node = hierarchy.nextIndices[node];
    }

    // Handlers run after all bytes are cleared, and the block is not read again from here on, so a
    // handler may change or destroy the hierarchy.
    for (size_t i = 0; i < receiverCount; ++i)
    {
        if (Object* gameObject = FindObjectInRegistry(receivers[i].gameObjectID))
            static_cast<GameObject*>(gameObject)
                ->SendMessageAny(kOnTransformChanged, MessageData(receivers[i].flags, &TypeOf::Int));
    }
    if (receivers != stackScratch)
        VANTO_FREE(kMemTempAlloc, receivers);
}
