#pragma once

#include <cstdint>

#include "Runtime/Animation/Kinetra/BlobTransfer.h"
#include "Runtime/Animation/Kinetra/OffsetPtr.h"
#include "Runtime/Animation/Kinetra/StateMachineConstant.h"
#include "Runtime/Animation/Kinetra/ValueArray.h"
#include "Runtime/Animation/Kinetra/ValueArrayConstant.h"

// The compiled, read-only form of an animator controller: one relocatable blob whose root holds the
// layers, the state machines they run, the parameter table and the parameters' defaults. Every record
// lives in the owner's allocator and goes with it.
namespace kinetra
{
// One 96-bit mask over the parts of a human pose.
struct HumanPoseMask
{
    uint32_t word0 = 0;
    uint32_t word1 = 0;
    uint32_t word2 = 0;

    // Bit 0 of word0 first, bit 95 (the last of word2) last.
    bool Test(uint32_t bit) const
    {
        const uint32_t word = bit < 32 ? word0 : bit < 64 ? word1 : word2;
        return bit < 96 && ((word >> (bit % 32)) & 1u) != 0;
    }

    static constexpr bool kStreamedAsMemory = true;
    static const char* GetTypeString() { return "HumanPoseMask"; }
    template <typename TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(word0, "word0");
        transfer.Transfer(word1, "word1");
        transfer.Transfer(word2, "word2");
    }
};

struct SkeletonMaskElement
{
    // Hash of the path of the transform the weight applies to.
    uint32_t m_PathHash = 0;
    float m_Weight = 0.0f;

    static constexpr bool kStreamedAsMemory = true;
    static const char* GetTypeString() { return "SkeletonMaskElement"; }
    template <typename TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_PathHash, "m_PathHash");
        transfer.Transfer(m_Weight, "m_Weight");
    }
};

struct SkeletonMask
{
    uint32_t m_Count = 0;
    OffsetPtr<SkeletonMaskElement> m_Data;

    static constexpr size_t kMinimumStoredBytes = 4;
    static const char* GetTypeString() { return "SkeletonMask"; }
    template <typename TransferFunction> void Transfer(TransferFunction& transfer)
    {
        TransferBlobArray(transfer, m_Count, m_Data, "m_Data");
    }
};

// How a layer combines with the layers below it; any value but additive overrides.
enum LayerBlendingMode : int32_t
{
    kLayerBlendingOverride = 0,
    kLayerBlendingAdditive = 1,
};

struct LayerConstant
{
    // The state machine of the controller the layer runs, and which of its motion sets it plays.
    uint32_t m_StateMachineIndex = 0;
    uint32_t m_StateMachineMotionSetIndex = 0;
    HumanPoseMask m_BodyMask;
    // Reading and writing always leave a mask here, possibly empty.
    OffsetPtr<SkeletonMask> m_SkeletonMask;
    uint32_t m_Binding = 0;
    int32_t m_LayerBlendingMode = kLayerBlendingOverride;
    // Copied into the controller memory when that is created.
    float m_DefaultWeight = 0.0f;
    bool m_IKPass = true;
    // A synced layer (one playing another layer's machine) also drives that machine's timing.
    bool m_SyncedLayerAffectsTiming = false;

    static constexpr size_t kMinimumStoredBytes = 40;
    static const char* GetTypeString() { return "LayerConstant"; }
    template <typename TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_StateMachineIndex, "m_StateMachineIndex");
        transfer.Transfer(m_StateMachineMotionSetIndex, "m_StateMachineMotionSetIndex");
        transfer.Transfer(m_BodyMask, "m_BodyMask");
        TransferOffsetPtr(transfer, m_SkeletonMask, "m_SkeletonMask");
        transfer.Transfer(m_Binding, "m_Binding");
        transfer.Transfer(m_LayerBlendingMode, "(int&)m_LayerBlendingMode");
        transfer.Transfer(m_DefaultWeight, "m_DefaultWeight");
        transfer.Transfer(m_IKPass, "m_IKPass");
        transfer.Transfer(m_SyncedLayerAffectsTiming, "m_SyncedLayerAffectsTiming");
        transfer.Align();
    }
};

// The root. Layers refer to their state machines by index; m_DefaultValues is laid out as m_Values says.
struct ControllerConstant
{
    uint32_t m_LayerCount = 0;
    OffsetPtr<OffsetPtr<LayerConstant>> m_LayerArray;
    uint32_t m_StateMachineCount = 0;
    OffsetPtr<OffsetPtr<StateMachineConstant>> m_StateMachineArray;
    OffsetPtr<ValueArrayConstant> m_Values;
    OffsetPtr<ValueArray> m_DefaultValues;

    static const char* GetTypeString() { return "ControllerConstant"; }
    template <typename TransferFunction> void Transfer(TransferFunction& transfer)
    {
        TransferBlobArray(transfer, m_LayerCount, m_LayerArray, "m_LayerArray");
        TransferBlobArray(transfer, m_StateMachineCount, m_StateMachineArray, "m_StateMachineArray");
        TransferOffsetPtr(transfer, m_Values, "m_Values");
        TransferOffsetPtr(transfer, m_DefaultValues, "m_DefaultValues");
    }
};

// Frees a controller constant the run time built itself: its layer and state-machine arrays and the record
// (the state machines go through DestroyStateMachineConstant, by the caller). Null accepted.
void DestroyControllerConstant(ControllerConstant* constant, memory::Allocator& allocator);

// The old names a stored controller constant may use for its fields, for the type-tree-checked read.
void RegisterControllerConstantNameConversions();
} // namespace kinetra
