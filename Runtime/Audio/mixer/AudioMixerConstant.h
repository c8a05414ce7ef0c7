#pragma once

#include <cstdint>
#include <type_traits>

#include "Runtime/Animation/Kinetra/BlobTransfer.h"
#include "Runtime/Animation/Kinetra/KinetraAllocator.h"
#include "Runtime/Animation/Kinetra/OffsetPtr.h"

// A mixer's whole run-time description as one self-relative block: groups, effects and snapshots refer
// to one another by index, parameters are indices into one float array per snapshot, and names are kept
// as CRC-32 hashes and NUL-separated buffers. Every array comes from the owning mixer's allocator.
namespace mixer
{
using kinetra::OffsetPtr;
using MixerAllocator = kinetra::memory::Allocator;

// An index field with no target.
inline constexpr uint32_t kNoIndex = 0xFFFFFFFFu;

struct GroupConstant;
struct EffectConstant;
struct SnapshotConstant;

namespace detail
{
void ReleaseArray(MixerAllocator& allocator, void* elements);
void ReleaseEffectArrays(MixerAllocator& allocator, EffectConstant* effects, uint32_t count);
void ReleaseSnapshotArrays(MixerAllocator& allocator, SnapshotConstant* snapshots, uint32_t count);
void MoveRecord(EffectConstant& to, EffectConstant& from);
void MoveRecord(SnapshotConstant& to, SnapshotConstant& from);
template <typename T> void MoveRecord(T& to, T& from)
{
    to = from;
}

template <typename TransferFunction>
inline constexpr bool kIsReading = kinetra::BlobTransferDetail::kIsStreamReading<TransferFunction> ||
                                   std::is_same_v<TransferFunction, TypeTreeSafeReader>;

template <typename T> void ReleaseInner(MixerAllocator& allocator, T* elements, uint32_t count)
{
    if constexpr (std::is_same_v<T, EffectConstant>)
        ReleaseEffectArrays(allocator, elements, count);
    else if constexpr (std::is_same_v<T, SnapshotConstant>)
        ReleaseSnapshotArrays(allocator, elements, count);
}

template <typename T> void ReleaseElements(MixerAllocator& allocator, T* elements, uint32_t count)
{
    ReleaseInner(allocator, elements, count);
    ReleaseArray(allocator, elements);
}

// Makes `data` hold `count` elements: the first ones moved over (a record's arrays handed over through
// Get and Set, their offsets being relative to the field), new ones default; the dropped ones have their
// arrays given back.
template <typename T> void Resize(MixerAllocator& allocator, OffsetPtr<T>& data, uint32_t oldCount, uint32_t count)
{
    T* const old = data.Get();
    T* const resized = kinetra::BlobTransferDetail::NewElements<T>(allocator, count);
    const uint32_t kept = resized != nullptr ? (oldCount < count ? oldCount : count) : 0;
    for (uint32_t i = 0; i < kept; ++i)
        MoveRecord(resized[i], old[i]);
    if (old != nullptr)
    {
        ReleaseInner(allocator, old + kept, oldCount - kept);
        ReleaseArray(allocator, old);
    }
    data.Set(resized);
}

// One array field: a reader gives the replaced array (and its elements' arrays) back.
template <typename T, typename TransferFunction>
void TransferOwnedArray(TransferFunction& transfer, uint32_t& count, OffsetPtr<T>& data, const char* name)
{
    T* const old = data.Get();
    const uint32_t oldCount = count;
    kinetra::TransferBlobArray(transfer, count, data, name);
    if constexpr (kIsReading<TransferFunction>)
    {
        if (old != nullptr && data.Get() != old)
            ReleaseElements(*static_cast<MixerAllocator*>(transfer.GetUserData()), old, oldCount);
    }
}

// The second array of a shared count: the first is resized to the count this one brings.
template <typename T, typename U, typename TransferFunction>
void TransferSharedArray(TransferFunction& transfer, uint32_t& count, OffsetPtr<T>& first, OffsetPtr<U>& second,
                         const char* name)
{
    const uint32_t firstCount = count;
    TransferOwnedArray(transfer, count, second, name);
    if constexpr (kIsReading<TransferFunction>)
    {
        if (count != firstCount)
            Resize(*static_cast<MixerAllocator*>(transfer.GetUserData()), first, firstCount, count);
    }
}

template <typename TransferFunction>
void TransferNameBuffer(TransferFunction& transfer, uint32_t& size, OffsetPtr<char>& data, const char* name)
{
    TransferOwnedArray(transfer, size, data, name);
    transfer.Align();
}
} // namespace detail

// Effect type codes: the negative ones are the mixer's own units; 1..999 a kit unit of that type;
// 1000 + k the k-th name of the plug-in effect name buffer.
enum MixerEffectType : int32_t
{
    kEffectDuckVolume = -5,
    kEffectReceive = -4,
    kEffectSend = -3,
    kEffectEmbeddedFader = -2,
    kEffectPassThrough = -1,
    kEffectFirstPlugin = 1000,
};

enum MixerTransitionType : uint32_t
{
    kTransitionLinear = 0,
    kTransitionSmoothStep = 1,
    kTransitionSquared = 2,
    kTransitionSquareRoot = 3,
    kTransitionJumpAtStart = 4,
    kTransitionJumpAtEnd = 5,
};

struct MixerGUID
{
    uint32_t data[4] = {};

    bool operator==(const MixerGUID& other) const
    {
        return data[0] == other.data[0] && data[1] == other.data[1] && data[2] == other.data[2] &&
               data[3] == other.data[3];
    }

    static constexpr bool kStreamedAsMemory = true;
    static const char* GetTypeString() { return "GUID"; }
    template <typename TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(data[0], "data[0]");
        transfer.Transfer(data[1], "data[1]");
        transfer.Transfer(data[2], "data[2]");
        transfer.Transfer(data[3], "data[3]");
    }
};

struct GroupConstant
{
    int32_t parentConstantIndex = -1;
    uint32_t volumeIndex = 0;
    uint32_t pitchIndex = 0;
    bool mute = false;
    bool solo = false;
    bool bypassEffects = false;

    static const char* GetTypeString() { return "GroupConstant"; }
    template <typename TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(parentConstantIndex, "parentConstantIndex");
        transfer.Transfer(volumeIndex, "volumeIndex");
        transfer.Transfer(pitchIndex, "pitchIndex");
        transfer.Transfer(mute, "mute");
        transfer.Transfer(solo, "solo");
        transfer.Transfer(bypassEffects, "bypassEffects");
        transfer.Align();
    }
};

struct EffectConstant
{
    int32_t type = -1;
    uint32_t groupConstantIndex = kNoIndex;
    uint32_t sendTargetEffectIndex = kNoIndex;
    uint32_t wetMixLevelIndex = kNoIndex;
    uint32_t prevEffectIndex = kNoIndex;
    bool bypass = false;
    uint32_t parameterCount = 0;
    OffsetPtr<uint32_t> parameterIndices;

    static const char* GetTypeString() { return "EffectConstant"; }
    template <typename TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(type, "type");
        transfer.Transfer(groupConstantIndex, "groupConstantIndex");
        transfer.Transfer(sendTargetEffectIndex, "sendTargetEffectIndex");
        transfer.Transfer(wetMixLevelIndex, "wetMixLevelIndex");
        transfer.Transfer(prevEffectIndex, "prevEffectIndex");
        transfer.Transfer(bypass, "bypass");
        transfer.Align();
        detail::TransferOwnedArray(transfer, parameterCount, parameterIndices, "parameterIndices");
    }
};

struct SnapshotConstant
{
    uint32_t nameHash = 0;
    uint32_t valueCount = 0;
    OffsetPtr<float> values;
    // Not stored: loaded snapshots interpolate linearly unless a parameter lists its own transition.
    uint32_t defaultTransitionType = kTransitionLinear;
    uint32_t transitionCount = 0;
    OffsetPtr<uint32_t> transitionTypes;
    OffsetPtr<uint32_t> transitionIndices;

    static const char* GetTypeString() { return "SnapshotConstant"; }
    template <typename TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(nameHash, "nameHash");
        detail::TransferOwnedArray(transfer, valueCount, values, "values");
        detail::TransferOwnedArray(transfer, transitionCount, transitionTypes, "transitionTypes");
        detail::TransferSharedArray(transfer, transitionCount, transitionTypes, transitionIndices, "transitionIndices");
    }
};

struct AudioMixerConstant
{
    uint32_t groupCount = 0;
    OffsetPtr<GroupConstant> groups;
    OffsetPtr<MixerGUID> groupGUIDs;
    uint32_t effectCount = 0;
    OffsetPtr<EffectConstant> effects;
    OffsetPtr<MixerGUID> effectGUIDs;
    uint32_t numSideChainBuffers = 0;
    uint32_t snapshotCount = 0;
    OffsetPtr<SnapshotConstant> snapshots;
    OffsetPtr<MixerGUID> snapshotGUIDs;
    uint32_t groupNameBufferSize = 0;
    OffsetPtr<char> groupNameBuffer;
    uint32_t snapshotNameBufferSize = 0;
    OffsetPtr<char> snapshotNameBuffer;
    uint32_t pluginEffectNameBufferSize = 0;
    OffsetPtr<char> pluginEffectNameBuffer;
    uint32_t exposedCount = 0;
    OffsetPtr<uint32_t> exposedParameterNames;
    OffsetPtr<uint32_t> exposedParameterIndices;

    static const char* GetTypeString() { return "AudioMixerConstant"; }
    // The transfer's user data is the owning mixer's allocator. A reader replaces each array it finds
    // with one of the stored count and gives the old one back; where two arrays share a count the one
    // read first is resized to the count read last, so every shared count covers both arrays.
    template <typename TransferFunction> void Transfer(TransferFunction& transfer);

    // A new empty constant (all counts 0) from the allocator, or null.
    static AudioMixerConstant* Create(MixerAllocator& allocator);
    // Gives back every array and then the record itself.
    static void Destroy(AudioMixerConstant* constant, MixerAllocator& allocator);

    // The parameter count: the value count of snapshot 0.
    uint32_t GetParameterCount() const { return snapshotCount != 0 ? snapshots[0].valueCount : 0; }
};

// The index-th NUL-terminated name of a buffer; "" past its end.
const char* GetBufferName(const char* buffer, uint32_t size, uint32_t index);

template <typename TransferFunction> void AudioMixerConstant::Transfer(TransferFunction& transfer)
{
    using namespace detail;
    TransferOwnedArray(transfer, groupCount, groups, "groups");
    TransferSharedArray(transfer, groupCount, groups, groupGUIDs, "groupGUIDs");
    TransferOwnedArray(transfer, effectCount, effects, "effects");
    TransferSharedArray(transfer, effectCount, effects, effectGUIDs, "effectGUIDs");
    transfer.Transfer(numSideChainBuffers, "numSideChainBuffers");
    TransferOwnedArray(transfer, snapshotCount, snapshots, "snapshots");
    TransferSharedArray(transfer, snapshotCount, snapshots, snapshotGUIDs, "snapshotGUIDs");
    TransferNameBuffer(transfer, groupNameBufferSize, groupNameBuffer, "groupNameBuffer");
    TransferNameBuffer(transfer, snapshotNameBufferSize, snapshotNameBuffer, "snapshotNameBuffer");
    TransferNameBuffer(transfer, pluginEffectNameBufferSize, pluginEffectNameBuffer, "pluginEffectNameBuffer");
    TransferOwnedArray(transfer, exposedCount, exposedParameterNames, "exposedParameterNames");
    TransferSharedArray(transfer, exposedCount, exposedParameterNames, exposedParameterIndices,
                        "exposedParameterIndices");
}
} // namespace mixer
