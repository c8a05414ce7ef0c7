#pragma once

#include <cstdint>

#include "Runtime/Animation/Kinetra/KinetraAllocator.h"
#include "Runtime/Animation/Kinetra/OffsetPtr.h"
#include "Runtime/Animation/Kinetra/ValueArray.h"
#include "Runtime/Animation/Kinetra/Xform.h"

// A rig's node hierarchy and the transform arrays evaluated over it, in local space (each node relative to
// its parent) or global space (relative to the skeleton's root space). Every parent comes before its
// children, so one forward pass meets parents first. None of the passes allocates.
namespace kinetra
{
// A joint's frame and limits, read by the humanoid solvers.
struct SkeletonAxes;

struct SkeletonNode
{
    // -1 for a root.
    int32_t m_ParentId = -1;
    // Into the skeleton's axes, -1 none.
    int32_t m_AxesId = -1;
};

struct Skeleton
{
    uint32_t m_Count = 0;
    OffsetPtr<SkeletonNode> m_Node;
    // One per node: nodes of two skeletons correspond when their identifiers are equal.
    OffsetPtr<uint32_t> m_ID;
    uint32_t m_AxesCount = 0;
    OffsetPtr<SkeletonAxes> m_AxesArray;
};

struct SkeletonPose
{
    uint32_t m_Count = 0;
    OffsetPtr<xform> m_X;
};

// An affine matrix as four columns: x, y and z axes, then the translation; every w is 0.
struct float4x4
{
    float4 m_Columns[4];
};

struct SkeletonMatrixPose
{
    uint32_t m_Count = 0;
    OffsetPtr<float4x4> m_X;
};

// Where a node's translation, rotation and scale live in a value array; -1 not bound.
struct SkeletonNodeBinding
{
    int32_t m_PositionIndex = -1;
    int32_t m_RotationIndex = -1;
    int32_t m_ScaleIndex = -1;
};

// Every xform the identity; a null skeleton or no nodes gives an empty pose. Null when the allocator fails.
SkeletonPose* CreateSkeletonPose(const Skeleton* skeleton, memory::Allocator& allocator);
void DestroySkeletonPose(SkeletonPose* pose, memory::Allocator& allocator);
// Every matrix the identity rotation with translation 0.
SkeletonMatrixPose* CreateSkeletonMatrixPose(const Skeleton* skeleton, memory::Allocator& allocator);
void DestroySkeletonMatrixPose(SkeletonMatrixPose* pose, memory::Allocator& allocator);

// The first min(counts) xforms.
void CopySkeletonPose(const SkeletonPose& source, SkeletonPose& destination);
void SkeletonPoseToMatrices(const SkeletonPose& pose, SkeletonMatrixPose& matrices);
// destination[nodes[i]] := source[i] for i below count.
void ScatterSkeletonPose(const SkeletonPose& source, SkeletonPose& destination, uint32_t count, const int32_t* nodes);
void LocalToGlobalPose(const Skeleton& skeleton, const SkeletonPose& local, SkeletonPose& global);
void LocalToGlobalMatrices(const Skeleton& skeleton, const SkeletonMatrixPose& local, SkeletonMatrixPose& global);
// Recomputes the globals from the stop node (inclusive; its parent's global is read as it is) down to
// the node, parents first. A root node takes its local.
void ChainLocalToGlobal(const Skeleton& skeleton, const SkeletonPose& local, SkeletonPose& global, int32_t node,
                        int32_t stop);
// Recomputes the locals from the node up to the stop node (inclusive) or the root.
void ChainGlobalToLocal(const Skeleton& skeleton, const SkeletonPose& global, SkeletonPose& local, int32_t node,
                        int32_t stop);

// The first node with the identifier, -1 none.
int32_t FindSkeletonNodeById(const Skeleton* skeleton, uint32_t id);
// For each node of `from` (output holds from's count), the node of `to` with its identifier, -1 none.
void BuildNodeIndexMap(int32_t* output, const Skeleton* from, const Skeleton* to);
// For each node of `to` (output holds to's count), the last node of the map's skeleton mapped onto it, -1 none.
void BuildReverseNodeIndexMap(int32_t* output, const int32_t* map, const Skeleton* mapSkeleton, const Skeleton* to);

// For nodes below count: pose[i] into the values its binding row i names, skipping -1 indices.
void SkeletonPoseToValues(uint32_t count, const SkeletonPose& pose, const SkeletonNodeBinding* bindings,
                          ValueArray& values);
// The node and its ancestors (parents first, stopping before the stop node or at a root) into the values,
// node n through binding row nodeToRow[n].
void SkeletonPoseChainToValues(const Skeleton& skeleton, const SkeletonPose& pose, const SkeletonNodeBinding* bindings,
                               const int32_t* nodeToRow, ValueArray& values, int32_t node, int32_t stop);
// The reverse: an unbound component comes from the reference pose's entry nodeToRow[n].
void ValuesToSkeletonPoseChain(const Skeleton& skeleton, const SkeletonPose& referencePose, const ValueArray& values,
                               const SkeletonNodeBinding* bindings, const int32_t* nodeToRow, SkeletonPose& pose,
                               int32_t node, int32_t stop);
} // namespace kinetra
