#include "Runtime/Animation/AnimatorController.h"

#include <algorithm>
#include <new>
#include <vector>

#include "Runtime/Animation/Kinetra/AvatarConstant.h"
#include "Runtime/Animation/Kinetra/ControllerConstant.h"
#include "Runtime/Animation/Kinetra/MuscleCurveTable.h"
#include "Runtime/Objects/ClassImplementation.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/MessageIdentifiers.h"
#include "Runtime/Objects/ObjectTransfer.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Serialize/ReadIntegrity.h"
#include "Runtime/Serialize/StringElement.h"
#include "Runtime/Serialize/TransferKindTraits.h"

namespace
{
// One stored row of the name table: the hash, then the text (aligned).
struct HashTextPair
{
    uint32_t first = 0;
    StringElement second;

    static const char* GetTypeString() { return "pair"; }
    template <typename TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(first, "first");
        transfer.Transfer(second, "second");
    }
};

// What a controller constant read from `storedBytes` bytes can occupy at most. Each stored element takes
// at most eight times its smallest stream form in memory (an offset and an empty record for a 4-byte
// count), so a damaged "m_ControllerSize" cannot make the read reserve more than the data can fill.
size_t MaximumControllerBytes(size_t storedBytes)
{
    constexpr size_t kRoot =
        sizeof(kinetra::ControllerConstant) + sizeof(kinetra::ValueArrayConstant) + sizeof(kinetra::ValueArray) + 64;
    return storedBytes > (SIZE_MAX - kRoot) / 8 ? SIZE_MAX : storedBytes * 8 + kRoot;
}

// What a read of the blob may take from the asset's chain. A stored layout may describe elements that store
// nothing, each of which is still a record, so counts bounded by the bytes left do not bound the memory;
// the budget does, at a multiple of the bytes no real blob comes near.
size_t ControllerReadBudget(size_t storedBytes)
{
    constexpr size_t kFactor = 32;
    constexpr size_t kFloor = 64 * 1024;
    return storedBytes > (SIZE_MAX - kFloor) / kFactor ? SIZE_MAX : storedBytes * kFactor + kFloor;
}

// Hands out the chain's memory until the budget is spent, then refuses (and remembers that it did).
class BudgetedAllocator final : public kinetra::memory::Allocator
{
public:
    BudgetedAllocator(kinetra::memory::Allocator& chain, size_t budget) : m_Chain(chain), m_Left(budget) {}

    void* Allocate(size_t size, size_t alignment) override
    {
        const size_t charged = size > SIZE_MAX - alignment ? SIZE_MAX : size + alignment;
        if (charged > m_Left)
        {
            m_Exceeded = true;
            return nullptr;
        }
        void* memory = m_Chain.Allocate(size, alignment);
        if (memory != nullptr)
            m_Left -= charged;
        return memory;
    }
    void Deallocate(void*) override {}

    bool Exceeded() const { return m_Exceeded; }

private:
    kinetra::memory::Allocator& m_Chain;
    size_t m_Left;
    bool m_Exceeded = false;
};

template <typename TransferFunction> size_t ControllerBytesLeft(TransferFunction& transfer)
{
    if constexpr (requires { transfer.GetCachedReader(); })
        return transfer.GetCachedReader().GetBytesLeft();
    else
        return 0;
}
} // namespace

const uint32_t* StateMachineBehaviourVectorDescription::FindBehaviourIndices(const StateKey& key, uint32_t& count) const
{
    count = 0;
    const auto found =
        std::lower_bound(m_StateMachineBehaviourRanges.begin(), m_StateMachineBehaviourRanges.end(), key,
                         [](const StateBehaviourRange& range, const StateKey& wanted) { return range.first < wanted; });
    if (found == m_StateMachineBehaviourRanges.end() || !(found->first == key))
        return nullptr;
    const StateRange& range = found->second;
    const size_t size = m_StateMachineBehaviourIndices.size();
    if (range.m_StartIndex > size || range.m_Count > size - range.m_StartIndex || range.m_Count == 0)
        return nullptr;
    count = range.m_Count;
    return m_StateMachineBehaviourIndices.data() + range.m_StartIndex;
}

const TypeRecord* AnimatorController::GetType() const
{
    return &TypeOf::AnimatorController;
}

namespace
{
// A clip of the controller changed or went: its animators rebind.
void ForwardClipChangeToUsers(Object* receiver, int, const MessageData&)
{
    static_cast<AnimatorController*>(receiver)->NotifyUsers(kOnDidModifyAnimatorController);
}
} // namespace

void AnimatorController::InitializeClass()
{
    kinetra::RegisterControllerConstantNameConversions();
    kinetra::RegisterAvatarConstantRenames();
    kinetra::BuildMuscleCurveTable();
    MessageHandler& handler = GetMessageHandler();
    handler.RegisterMessageCallback(&TypeOf::AnimatorController, kOnDidModifyMotion, &ForwardClipChangeToUsers,
                                    nullptr);
    handler.RegisterMessageCallback(&TypeOf::AnimatorController, kOnDidDeleteMotion, &ForwardClipChangeToUsers,
                                    nullptr);
}

EngineString AnimatorController::GetStringFromHash(uint32_t hash) const
{
    const auto found = m_TOS.find(hash);
    return found != m_TOS.end() ? found->second : EngineString();
}

void AnimatorController::AwakeFromLoad(int32_t awakeMode)
{
    RuntimeAnimatorController::AwakeFromLoad(awakeMode);
    if (m_AnimationSet == nullptr && m_Controller != nullptr)
        BuildAnimationSet();
    else
        RebuildClipDependencies();
}

void AnimatorController::BuildAnimationSet()
{
    if (m_AnimationSet != nullptr || m_Controller == nullptr)
        return;
    RebuildClipDependencies();
    dynamic_array<int32_t> clips(kMemTempAlloc);
    GetClipInstanceIDs(clips);
    m_AnimationSet = CreateAnimationSetBindings(m_Controller, clips.data(), clips.size(), m_BlobAllocator);
}

void AnimatorController::GetClipInstanceIDs(dynamic_array<int32_t>& instanceIDs) const
{
    for (const AnimationClipReference& clip : m_AnimationClips)
        instanceIDs.push_back(clip.GetInstanceID());
}

void AnimatorController::ReleaseRuntimeData()
{
    m_AnimationSet = nullptr;
    m_Controller = nullptr;
    m_ControllerSize = 0;
    m_TOS.clear();
    m_BlobAllocator.Release();
    m_AnimationClips.clear_dealloc();
    m_StateMachineBehaviours.clear_dealloc();
    m_StateMachineBehaviourVectorDescription.m_StateMachineBehaviourRanges.clear();
    m_StateMachineBehaviourVectorDescription.m_StateMachineBehaviourIndices.clear_dealloc();
    m_MultiThreadedStateMachine = true;
}

// The blob is placed in the asset's chain, which the transfer carries as its user data for the duration;
// a controller without a root gets one first, in a block reserved to the stored size.
template <class TransferFunction> void AnimatorController::TransferController(TransferFunction& transfer)
{
    transfer.Transfer(m_ControllerSize, "m_ControllerSize");
    if constexpr (std::is_same_v<TransferFunction, TypeTreeGenerator>)
    {
        kinetra::ControllerConstant generated;
        transfer.Transfer(generated, "m_Controller");
    }
    else if constexpr (!std::is_same_v<TransferFunction, ReferenceRemapper>)
    {
        const size_t bytesLeft = ControllerBytesLeft(transfer);
        BudgetedAllocator budgeted(m_BlobAllocator, ControllerReadBudget(bytesLeft));
        kinetra::memory::Allocator& allocator =
            kIsReadingTransfer<TransferFunction> ? static_cast<kinetra::memory::Allocator&>(budgeted) : m_BlobAllocator;
        void* const previousUserData = transfer.GetUserData();
        transfer.SetUserData(&allocator);
        if (m_Controller == nullptr)
        {
            if constexpr (kIsReadingTransfer<TransferFunction>)
                m_BlobAllocator.Reserve(std::min<size_t>(m_ControllerSize, MaximumControllerBytes(bytesLeft)));
            void* memory = allocator.Allocate(sizeof(kinetra::ControllerConstant), 8);
            m_Controller = memory != nullptr ? new (memory) kinetra::ControllerConstant() : nullptr;
        }
        if (m_Controller != nullptr)
            transfer.Transfer(*m_Controller, "m_Controller");
        else
        {
            kinetra::ControllerConstant scratch;
            transfer.Transfer(scratch, "m_Controller");
        }
        transfer.SetUserData(previousUserData);
        // More records than the bytes can describe is a damaged blob: the read counts as one past its data,
        // so that the asset ends empty and the loader reports the object.
        if constexpr (requires { transfer.GetCachedReader(); })
        {
            if (budgeted.Exceeded())
                static_cast<void>(transfer.GetCachedReader().EnsureAvailable(SIZE_MAX));
        }
    }
}

// Written in ascending key order; read, the first of two equal keys keeps its text.
template <class TransferFunction> void AnimatorController::TransferStringTable(TransferFunction& transfer)
{
    std::vector<HashTextPair, stl_allocator<HashTextPair, kMemTempAlloc>> rows;
    if constexpr (!kIsReadingTransfer<TransferFunction>)
    {
        for (const auto& [hash, text] : m_TOS)
            rows.push_back(HashTextPair{hash, StringElement{text}});
    }
    StoredMap<decltype(rows)> stored{rows};
    transfer.Transfer(stored, "m_TOS");
    if constexpr (kIsReadingTransfer<TransferFunction>)
    {
        if (!DidReadLastField(transfer))
            return;
        m_TOS.clear();
        for (const HashTextPair& row : rows)
            m_TOS.emplace(row.first, row.second.text);
    }
}

template <class TransferFunction> void AnimatorController::Transfer(TransferFunction& transfer)
{
    RuntimeAnimatorController::Transfer(transfer);
    transfer.SetVersion(5);
    transfer.Align();
    if constexpr (!std::is_same_v<TransferFunction, ReferenceRemapper>)
    {
        TransferController(transfer);
        TransferStringTable(transfer);
    }
    transfer.TransferSTLStyleArray(m_AnimationClips, "m_AnimationClips");
    if constexpr (!std::is_same_v<TransferFunction, ReferenceRemapper>)
        transfer.Transfer(m_StateMachineBehaviourVectorDescription, "m_StateMachineBehaviourVectorDescription");
    transfer.TransferSTLStyleArray(m_StateMachineBehaviours, "m_StateMachineBehaviours");
    if constexpr (!std::is_same_v<TransferFunction, ReferenceRemapper>)
    {
        transfer.Transfer(m_MultiThreadedStateMachine, "m_MultiThreadedStateMachine", 1);
        transfer.Align();
    }
    // A damaged blob or list leaves nothing half-read behind: the asset is empty (the file reports it).
    if constexpr (kIsReadingTransfer<TransferFunction>)
    {
        if (ReadRanPastData(transfer))
            ReleaseRuntimeData();
    }
}

VANTO_IMPLEMENT_TRANSFERS(AnimatorController);

VANTO_REGISTER_CLASS_WITH_CALLBACKS(AnimatorController, AnimatorController, &AnimatorController::InitializeClass,
                                    nullptr);
