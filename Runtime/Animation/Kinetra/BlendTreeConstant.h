#pragma once

#include <cstdint>
#include <type_traits>

#include "Runtime/Animation/Kinetra/BlobTransfer.h"
#include "Runtime/Animation/Kinetra/KinetraAllocator.h"
#include "Runtime/Animation/Kinetra/OffsetPtr.h"
#include "Runtime/Core/Math/Vector2f.h"
#include "Runtime/Serialize/SerializeMathTypes.h"

// The compiled blend trees a state plays: a flat list of nodes, inner nodes blending their children by
// parameters, leaves naming a clip of the controller's clip list. Blob records.
namespace kinetra
{
// Blend methods of an inner node.
enum BlendTreeType : uint32_t
{
    kSimple1D = 0,
    kSimpleDirectional2D = 1,
    kFreeformDirectional2D = 2,
    kFreeformCartesian2D = 3,
    kDirect = 4,
};

inline constexpr uint32_t kNoBlendParameter = 0xFFFFFFFFu;
inline constexpr uint32_t kNoClip = 0xFFFFFFFFu;

struct Blend1dDataConstant
{
    uint32_t m_ChildCount = 0;
    OffsetPtr<float> m_ChildThresholdArray;

    static constexpr size_t kMinimumStoredBytes = 4;
    static const char* GetTypeString() { return "Blend1dDataConstant"; }
    template <typename TransferFunction> void Transfer(TransferFunction& transfer)
    {
        TransferBlobArray(transfer, m_ChildCount, m_ChildThresholdArray, "m_ChildThresholdArray");
    }
};

struct MotionNeighborList
{
    uint32_t m_Count = 0;
    OffsetPtr<uint32_t> m_NeighborArray;

    static constexpr size_t kMinimumStoredBytes = 4;
    static const char* GetTypeString() { return "MotionNeighborList"; }
    template <typename TransferFunction> void Transfer(TransferFunction& transfer)
    {
        TransferBlobArray(transfer, m_Count, m_NeighborArray, "m_NeighborArray");
    }
};

// Per child its position in parameter space and its magnitude; per ordered pair of children (i, j), at
// j × child count + i, the pair's vector and inverse average magnitude; per child its neighbours.
struct Blend2dDataConstant
{
    uint32_t m_ChildCount = 0;
    OffsetPtr<Vector2f> m_ChildPositionArray;
    uint32_t m_ChildMagnitudeCount = 0;
    OffsetPtr<float> m_ChildMagnitudeArray;
    uint32_t m_ChildPairVectorCount = 0;
    OffsetPtr<Vector2f> m_ChildPairVectorArray;
    uint32_t m_ChildPairAvgMagInvCount = 0;
    OffsetPtr<float> m_ChildPairAvgMagInvArray;
    uint32_t m_ChildNeighborListCount = 0;
    OffsetPtr<MotionNeighborList> m_ChildNeighborListArray;

    static constexpr size_t kMinimumStoredBytes = 5 * 4;
    static const char* GetTypeString() { return "Blend2dDataConstant"; }
    template <typename TransferFunction> void Transfer(TransferFunction& transfer)
    {
        TransferBlobArray(transfer, m_ChildCount, m_ChildPositionArray, "m_ChildPositionArray");
        TransferBlobArray(transfer, m_ChildMagnitudeCount, m_ChildMagnitudeArray, "m_ChildMagnitudeArray");
        TransferBlobArray(transfer, m_ChildPairVectorCount, m_ChildPairVectorArray, "m_ChildPairVectorArray");
        TransferBlobArray(transfer, m_ChildPairAvgMagInvCount, m_ChildPairAvgMagInvArray, "m_ChildPairAvgMagInvArray");
        TransferBlobArray(transfer, m_ChildNeighborListCount, m_ChildNeighborListArray, "m_ChildNeighborListArray");
    }
};

// Each child's weight is the value of its own parameter; kNoBlendParameter gives the child 0.
struct BlendDirectDataConstant
{
    uint32_t m_ChildCount = 0;
    OffsetPtr<uint32_t> m_ChildBlendEventIDArray;
    // Weights summing to more than 1 are divided by their sum.
    bool m_NormalizedBlendValues = false;

    static constexpr size_t kMinimumStoredBytes = 8;
    static const char* GetTypeString() { return "BlendDirectDataConstant"; }
    template <typename TransferFunction> void Transfer(TransferFunction& transfer)
    {
        TransferBlobArray(transfer, m_ChildCount, m_ChildBlendEventIDArray, "m_ChildBlendEventIDArray");
        transfer.Transfer(m_NormalizedBlendValues, "m_NormalizedBlendValues");
        transfer.Align();
    }
};

// A leaf when m_ClipID is not kNoClip (an index into the controller's clip list); otherwise its children,
// indices into the tree's node list, are blended by m_BlendType with that method's data. All three data
// records are stored for every node.
struct BlendTreeNodeConstant
{
    uint32_t m_BlendType = kSimple1D;
    uint32_t m_BlendEventID = kNoBlendParameter;
    uint32_t m_BlendEventYID = kNoBlendParameter;
    uint32_t m_ChildCount = 0;
    OffsetPtr<uint32_t> m_ChildIndices;
    OffsetPtr<Blend1dDataConstant> m_Blend1dData;
    OffsetPtr<Blend2dDataConstant> m_Blend2dData;
    OffsetPtr<BlendDirectDataConstant> m_BlendDirectData;
    uint32_t m_ClipID = kNoClip;
    float m_Duration = 0.0f;
    float m_CycleOffset = 0.0f;
    bool m_Mirror = false;

    bool IsLeaf() const { return m_ClipID != kNoClip; }

    static constexpr size_t kMinimumStoredBytes = 64;
    static const char* GetTypeString() { return "BlendTreeNodeConstant"; }
    template <typename TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.SetVersion(2);
        transfer.Transfer(m_BlendType, "m_BlendType");
        transfer.Transfer(m_BlendEventID, "m_BlendEventID");
        transfer.Transfer(m_BlendEventYID, "m_BlendEventYID");
        TransferBlobArray(transfer, m_ChildCount, m_ChildIndices, "m_ChildIndices");
        TransferOffsetPtr(transfer, m_Blend1dData, "m_Blend1dData");
        TransferOffsetPtr(transfer, m_Blend2dData, "m_Blend2dData");
        TransferOffsetPtr(transfer, m_BlendDirectData, "m_BlendDirectData");
        // Nodes of version 1 kept the thresholds of a 1D blend in the node itself.
        if constexpr (std::is_same_v<TransferFunction, TypeTreeSafeReader>)
        {
            if (transfer.IsVersion(1))
            {
                if (m_Blend1dData.IsNull())
                    m_Blend1dData.Set(BlobTransferDetail::NewElements<Blend1dDataConstant>(
                        BlobTransferDetail::AllocatorOf(transfer), 1));
                if (!m_Blend1dData.IsNull())
                    TransferBlobArray(transfer, m_Blend1dData->m_ChildCount, m_Blend1dData->m_ChildThresholdArray,
                                      "m_ChildThresholdArray");
            }
        }
        transfer.Transfer(m_ClipID, "m_ClipID");
        transfer.Transfer(m_Duration, "m_Duration");
        transfer.Transfer(m_CycleOffset, "m_CycleOffset");
        transfer.Transfer(m_Mirror, "m_Mirror");
        transfer.Align();
    }
};

struct BlendTreeConstant
{
    uint32_t m_NodeCount = 0;
    OffsetPtr<OffsetPtr<BlendTreeNodeConstant>> m_NodeArray;

    static constexpr size_t kMinimumStoredBytes = 4;
    static const char* GetTypeString() { return "BlendTreeConstant"; }
    template <typename TransferFunction> void Transfer(TransferFunction& transfer)
    {
        TransferBlobArray(transfer, m_NodeCount, m_NodeArray, "m_NodeArray");
    }
};

// Free trees the run time built itself (a graph without a controller asset gets a one-state controller);
// trees read from data live in their owner's blob and are never freed this way. Null accepted.
void DestroyBlendTreeNodeConstant(BlendTreeNodeConstant* node, memory::Allocator& allocator);
void DestroyBlendTreeConstant(BlendTreeConstant* tree, memory::Allocator& allocator);
} // namespace kinetra
