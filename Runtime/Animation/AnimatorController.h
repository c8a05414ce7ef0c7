#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "Runtime/Animation/AnimationSetBindings.h"
#include "Runtime/Animation/Kinetra/ChainedAllocator.h"
#include "Runtime/Animation/RuntimeAnimatorController.h"
#include "Runtime/Core/Containers/EngineString.h"
#include "Runtime/Core/Containers/StlAllocator.h"
#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Serialize/PPtr.h"
#include "Runtime/Serialize/StoredForms.h"

inline constexpr char kAnimationClipClassName[] = "AnimationClip";
inline constexpr char kStateMachineBehaviourClassName[] = "NovaBehaviour";
// The clips and behaviours are only referred to here; their classes live elsewhere.
using AnimationClipReference = PPtr<ClassNamed<kAnimationClipClassName>>;
using StateMachineBehaviourReference = PPtr<ClassNamed<kStateMachineBehaviourClassName>>;

// A state of one layer: its full-path hash, then its layer. Ordered by the hash as unsigned, then the
// layer as signed.
struct StateKey
{
    uint32_t m_StateID = 0;
    int32_t m_LayerIndex = -1;

    bool operator==(const StateKey& other) const = default;
    bool operator<(const StateKey& other) const
    {
        return m_StateID != other.m_StateID ? m_StateID < other.m_StateID : m_LayerIndex < other.m_LayerIndex;
    }

    static constexpr bool kStreamedAsMemory = true;
    static const char* GetTypeString() { return "StateKey"; }
    template <typename TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_StateID, "m_StateID");
        transfer.Transfer(m_LayerIndex, "m_LayerIndex");
    }
};

// A state's run of behaviour indices in StateMachineBehaviourVectorDescription::m_StateMachineBehaviourIndices.
struct StateRange
{
    uint32_t m_StartIndex = 0;
    uint32_t m_Count = 0;

    static constexpr bool kStreamedAsMemory = true;
    static const char* GetTypeString() { return "StateRange"; }
    template <typename TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_StartIndex, "m_StartIndex");
        transfer.Transfer(m_Count, "m_Count");
    }
};

struct StateBehaviourRange
{
    StateKey first;
    StateRange second;

    static constexpr bool kStreamedAsMemory = true;
    static const char* GetTypeString() { return "pair"; }
    template <typename TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(first, "first");
        transfer.Transfer(second, "second");
    }
};

// Which of the controller's behaviours belong to which state.
struct StateMachineBehaviourVectorDescription
{
    // Sorted by key as files store them; reading does not sort.
    using Ranges = std::vector<StateBehaviourRange, stl_allocator<StateBehaviourRange, kMemAnimation>>;

    Ranges m_StateMachineBehaviourRanges;
    dynamic_array<uint32_t> m_StateMachineBehaviourIndices{kMemAnimation};

    // The behaviour indices of the state, `count` of them; null and 0 when it has none, or when its stored
    // run does not lie inside the index list.
    const uint32_t* FindBehaviourIndices(const StateKey& key, uint32_t& count) const;

    static const char* GetTypeString() { return "StateMachineBehaviourVectorDescription"; }
    template <typename TransferFunction> void Transfer(TransferFunction& transfer)
    {
        StoredMap<Ranges> ranges{m_StateMachineBehaviourRanges};
        transfer.Transfer(ranges, "m_StateMachineBehaviourRanges");
        transfer.TransferSTLStyleArray(m_StateMachineBehaviourIndices, "m_StateMachineBehaviourIndices");
    }
};

// The compiled controller an animator runs: the controller constant blob in the asset's own chain of
// blocks, the texts of the hashes the blob uses, the clips its blend-tree leaves index and the
// state-machine behaviours of its states. A read that runs past its data leaves the asset empty.
class AnimatorController final : public RuntimeAnimatorController
{
public:
    using StringTable = std::map<uint32_t, EngineString, std::less<uint32_t>,
                                 stl_allocator<std::pair<const uint32_t, EngineString>, kMemAnimation>>;

    explicit AnimatorController(MemLabelIdentifier label) : RuntimeAnimatorController(label) {}
    const TypeRecord* GetType() const override;
    static const char* GetClassStringStatic() { return "AnimatorController"; }
    static void InitializeClass();

    void Reset() override { ReleaseRuntimeData(); }
    // The users hear of it once the run-time data is gone, so that they find no controller to rebind to.
    void CleanupBeforeDestroy() override
    {
        ReleaseRuntimeData();
        RuntimeAnimatorController::CleanupBeforeDestroy();
    }
    // A load brings a new clip list: the dependency links follow it. The first load with a compiled
    // controller also builds the clips' common layout; later loads keep it.
    void AwakeFromLoad(int32_t awakeMode) override;
    void GetClipInstanceIDs(dynamic_array<int32_t>& instanceIDs) const override;

    const kinetra::ControllerConstant* GetControllerConstant() const override { return m_Controller; }
    // The layout every animator of this controller shares; null until built.
    const AnimationSetBindings* GetAnimationSet() const { return m_AnimationSet; }
    // Builds the layout when there is a compiled controller and none was built yet; the clip links follow
    // the clip list first.
    void BuildAnimationSet();
    EngineString GetStringFromHash(uint32_t hash) const override;
    uint32_t GetControllerSize() const { return m_ControllerSize; }
    const StringTable& GetStringTable() const { return m_TOS; }
    const dynamic_array<AnimationClipReference>& GetClipReferences() const { return m_AnimationClips; }
    const dynamic_array<StateMachineBehaviourReference>& GetBehaviours() const { return m_StateMachineBehaviours; }
    const StateMachineBehaviourVectorDescription& GetBehaviourDescription() const
    {
        return m_StateMachineBehaviourVectorDescription;
    }
    bool IsMultiThreaded() const { return m_MultiThreadedStateMachine; }
    // The blob's memory, for looking at where a read placed it.
    const kinetra::memory::ChainedAllocator& GetBlobAllocator() const { return m_BlobAllocator; }

    // Frees the blob (with the layout) and empties every field; the multi-threaded flag returns to true.
    void ReleaseRuntimeData();

    VANTO_DECLARE_TRANSFERS;

private:
    template <class TransferFunction> void TransferController(TransferFunction& transfer);
    template <class TransferFunction> void TransferStringTable(TransferFunction& transfer);

    dynamic_array<AnimationClipReference> m_AnimationClips{kMemAnimation};
    kinetra::memory::ChainedAllocator m_BlobAllocator{4096};
    kinetra::ControllerConstant* m_Controller = nullptr;
    uint32_t m_ControllerSize = 0;
    // In the blob's chain, freed with it.
    AnimationSetBindings* m_AnimationSet = nullptr;
    StringTable m_TOS;
    bool m_MultiThreadedStateMachine = true;
    StateMachineBehaviourVectorDescription m_StateMachineBehaviourVectorDescription;
    dynamic_array<StateMachineBehaviourReference> m_StateMachineBehaviours{kMemAnimation};
};
