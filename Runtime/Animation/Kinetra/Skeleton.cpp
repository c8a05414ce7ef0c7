/*
 * Creates and frees skeleton poses, converts them between local and global space, and moves them
 * to and from value arrays. Whole-skeleton passes run forward through the nodes and read each
 * parent's global after it has been written, so a parent must have a lower index than its
 * children. The chain functions do the same work for one node and its ancestors, using recursion
 * where parents must come first. Binding tables link nodes to value slots, and -1 stands
 * throughout for no parent, no match or no binding.
 */
#include "Runtime/Animation/Kinetra/Skeleton.h"

#include <algorithm>
#include <new>

#include "Runtime/Animation/Kinetra/Math.h"

namespace kinetra
{
namespace
{
using namespace math;

// A record and its array as two allocations; null (nothing left allocated) when either fails.
template <typename Pose, typename Element>
Pose* CreatePose(const Skeleton* skeleton, memory::Allocator& allocator, const Element& value)
{
    void* record = allocator.Allocate(sizeof(Pose), 8);
    if (record == nullptr)
        return nullptr;
    Pose* pose = new (record) Pose();
    const uint32_t count = skeleton != nullptr ? skeleton->m_Count : 0;
    // A pose without nodes is still a valid record, with count 0 and no array, so null is left to
    // mean a failed allocation.
    if (count == 0)
        return pose;
    auto* elements = static_cast<Element*>(allocator.Allocate(size_t(count) * sizeof(Element), 16));
    if (elements == nullptr)
    {
        allocator.Deallocate(record);
        return nullptr;
    }
    // The memory is raw, so the elements are constructed in place rather than assigned. The count
    // is set after this, so it is not 0 unless the array exists.
    std::uninitialized_fill_n(elements, count, value);
    pose->m_Count = count;
    pose->m_X.Set(elements);
    return pose;
}

// Frees the array before the record, because the record holds the array's address.
template <typename Pose> void DestroyPose(Pose* pose, memory::Allocator& allocator)
{
    if (pose == nullptr)
        return;
    if (!pose->m_X.IsNull())
        allocator.Deallocate(pose->m_X.Get());
    allocator.Deallocate(pose);
}

float4x4 IdentityMatrix()
{
    // The last column is all 0, with no 1 in w, because the matrix passes add the translation
    // separately and never use w as a factor.
    return {{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 0}}};
}

float4 Column(const float3& v)
{
    return {v.x, v.y, v.z, 0.0f};
}

// g0 * v.x + g1 * v.y + g2 * v.z.
float4 Transform3(const float4x4& g, const float4& v)
{
    // The w of v takes no part, so this applies rotation and scale without translation.
    return Add(Add(Scale(g.m_Columns[0], v.x), Scale(g.m_Columns[1], v.y)), Scale(g.m_Columns[2], v.z));
}

} // namespace

SkeletonPose* CreateSkeletonPose(const Skeleton* skeleton, memory::Allocator& allocator)
{
    return CreatePose<SkeletonPose>(skeleton, allocator, XformIdentity());
}

void DestroySkeletonPose(SkeletonPose* pose, memory::Allocator& allocator)
{
    DestroyPose(pose, allocator);
}

SkeletonMatrixPose* CreateSkeletonMatrixPose(const Skeleton* skeleton, memory::Allocator& allocator)
{
    return CreatePose<SkeletonMatrixPose>(skeleton, allocator, IdentityMatrix());
}

void DestroySkeletonMatrixPose(SkeletonMatrixPose* pose, memory::Allocator& allocator)
{
    DestroyPose(pose, allocator);
}

void CopySkeletonPose(const SkeletonPose& source, SkeletonPose& destination)
{
    // Entries of the destination beyond the shorter count keep their values.
    std::copy_n(source.m_X.Get(), std::min(source.m_Count, destination.m_Count), destination.m_X.Get());
}

void SkeletonPoseToMatrices(const SkeletonPose& pose, SkeletonMatrixPose& matrices)
{
    const uint32_t count = std::min(pose.m_Count, matrices.m_Count);
    for (uint32_t i = 0; i < count; ++i)
    {
        const xform& x = pose.m_X[i];
        float4x4& m = matrices.m_X[i];
        // Each column is a rotated unit axis times the scale along that axis. For a quarter turn
        // about z and scale (2, 3, 1), the first column is (0, 2, 0) and the second (-3, 0, 0).
        m.m_Columns[0] = Column(Scale(QuatRotate(x.q, {1, 0, 0}), x.s.x));
        m.m_Columns[1] = Column(Scale(QuatRotate(x.q, {0, 1, 0}), x.s.y));
        m.m_Columns[2] = Column(Scale(QuatRotate(x.q, {0, 0, 1}), x.s.z));
        m.m_Columns[3] = Column(x.t);
    }
}

void ScatterSkeletonPose(const SkeletonPose& source, SkeletonPose& destination, uint32_t count, const int32_t* nodes)
{
    // The first count entries of nodes must be valid destination indices, as they are used
    // unchecked. When two are equal, the later one wins.
    for (uint32_t i = 0; i < count; ++i)
        destination.m_X[nodes[i]] = source.m_X[i];
}

void LocalToGlobalPose(const Skeleton& skeleton, const SkeletonPose& local, SkeletonPose& global)
{
    if (skeleton.m_Count == 0)
        return;
    // Node 0 is taken as a root without reading its parent. Both poses need at least as many
    // entries as the skeleton has nodes.
    global.m_X[0] = local.m_X[0];
    for (uint32_t n = 1; n < skeleton.m_Count; ++n)
    {
        const int32_t parent = skeleton.m_Node[n].m_ParentId;
        // A further root copies its local. For the rest, the parent's global is already final
        // because its index is lower.
        global.m_X[n] = parent == -1 ? local.m_X[n] : XformMul(global.m_X[parent], local.m_X[n]);
    }
}

void LocalToGlobalMatrices(const Skeleton& skeleton, const SkeletonMatrixPose& local, SkeletonMatrixPose& global)
{
    if (skeleton.m_Count == 0)
        return;
    global.m_X[0] = local.m_X[0];
    for (uint32_t n = 1; n < skeleton.m_Count; ++n)
    {
        const int32_t parent = skeleton.m_Node[n].m_ParentId;
        const float4x4& l = local.m_X[n];
        if (parent == -1)
        {
            global.m_X[n] = l;
            continue;
        }
        const float4x4& g = global.m_X[parent];
        float4x4& result = global.m_X[n];
        // The three axes take the parent's rotation and scale alone; the translation below takes
        // them too and then adds the parent's position.
        for (int k = 0; k < 3; ++k)
            result.m_Columns[k] = Transform3(g, l.m_Columns[k]);
        result.m_Columns[3] = Add(g.m_Columns[3], Transform3(g, l.m_Columns[3]));
    }
}

// The node must be a valid index, since its parent is read at once. A stop of -1, or one that is
// not on the path, makes the recursion run up to the root.
void ChainLocalToGlobal(const Skeleton& skeleton, const SkeletonPose& local, SkeletonPose& global, int32_t node,
                        int32_t stop)
{
    const int32_t parent = skeleton.m_Node[node].m_ParentId;
    if (parent == -1)
    {
        global.m_X[node] = local.m_X[node];
        return;
    }
    // The parent is brought up to date before the product below reads it. At the stop node the
    // climb ends, and the parent's stored global is used.
    if (node != stop)
        ChainLocalToGlobal(skeleton, local, global, parent, stop);
    global.m_X[node] = XformMul(global.m_X[parent], local.m_X[node]);
}

void ChainGlobalToLocal(const Skeleton& skeleton, const SkeletonPose& global, SkeletonPose& local, int32_t node,
                        int32_t stop)
{
    while (node != -1)
    {
        const int32_t parent = skeleton.m_Node[node].m_ParentId;
        if (parent == -1)
        {
            local.m_X[node] = global.m_X[node];
            return;
        }
        // Reads globals and writes locals, so walking upwards is fine as long as the two poses are
        // different objects.
        local.m_X[node] = XformLocalFromGlobal(global.m_X[parent], global.m_X[node]);
        if (node == stop)
            return;
        node = parent;
    }
}

int32_t FindSkeletonNodeById(const Skeleton* skeleton, uint32_t id)
{
    if (skeleton == nullptr)
        return -1;
    // A linear search, so with identifiers 5, 6, 5 a lookup of 5 gives node 0.
    for (uint32_t i = 0; i < skeleton->m_Count; ++i)
    {
        if (skeleton->m_ID[i] == id)
            return int32_t(i);
    }
    return -1;
}

void BuildNodeIndexMap(int32_t* output, const Skeleton* from, const Skeleton* to)
{
    const uint32_t count = from != nullptr ? from->m_Count : 0;
    for (uint32_t i = 0; i < count; ++i)
        output[i] = FindSkeletonNodeById(to, from->m_ID[i]);
}

void BuildReverseNodeIndexMap(int32_t* output, const int32_t* map, const Skeleton* mapSkeleton, const Skeleton* to)
{
    const uint32_t count = to != nullptr ? to->m_Count : 0;
    // Nodes that nothing maps onto must read -1, so the output is filled first. The map {1, -1, 3,
    // 3} with five target nodes then gives {-1, 0, -1, 3, -1}: entry 3 is written by 2 and then by
    // 3.
    std::fill_n(output, count, -1);
    const uint32_t mapped = mapSkeleton != nullptr ? mapSkeleton->m_Count : 0;
    for (uint32_t i = 0; i < mapped; ++i)
    {
        if (map[i] != -1 && uint32_t(map[i]) < count)
            output[map[i]] = int32_t(i);
    }
}

void SkeletonPoseToValues(uint32_t count, const SkeletonPose& pose, const SkeletonNodeBinding* bindings,
                          ValueArray& values)
{
    for (uint32_t i = 0; i < count; ++i)
    {
        const SkeletonNodeBinding& binding = bindings[i];
        const xform& x = pose.m_X[i];
        if (binding.m_PositionIndex != -1)
            values.m_PositionValues[binding.m_PositionIndex] = x.t;
        if (binding.m_RotationIndex != -1)
            values.m_QuaternionValues[binding.m_RotationIndex] = x.q;
        if (binding.m_ScaleIndex != -1)
            values.m_ScaleValues[binding.m_ScaleIndex] = x.s;
    }
}

void SkeletonPoseChainToValues(const Skeleton& skeleton, const SkeletonPose& pose, const SkeletonNodeBinding* bindings,
                               const int32_t* nodeToRow, ValueArray& values, int32_t node, int32_t stop)
{
    if (node == -1 || node == stop)
        return;
    // Ancestors are written before the node's own row is looked up, so an unbound node does not
    // cut off the bound ones above it.
    SkeletonPoseChainToValues(skeleton, pose, bindings, nodeToRow, values, skeleton.m_Node[node].m_ParentId, stop);
    const int32_t row = nodeToRow[node];
    if (row == -1)
        return;
    const SkeletonNodeBinding& binding = bindings[row];
    const xform& x = pose.m_X[node];
    if (binding.m_PositionIndex != -1)
        values.m_PositionValues[binding.m_PositionIndex] = x.t;
    if (binding.m_RotationIndex != -1)
        values.m_QuaternionValues[binding.m_RotationIndex] = x.q;
    if (binding.m_ScaleIndex != -1)
        values.m_ScaleValues[binding.m_ScaleIndex] = x.s;
}

void ValuesToSkeletonPoseChain(const Skeleton& skeleton, const SkeletonPose& referencePose, const ValueArray& values,
                               const SkeletonNodeBinding* bindings, const int32_t* nodeToRow, SkeletonPose& pose,
                               int32_t node, int32_t stop)
{
    if (node == -1 || node == stop)
        return;
    ValuesToSkeletonPoseChain(skeleton, referencePose, values, bindings, nodeToRow, pose,
                              skeleton.m_Node[node].m_ParentId, stop);
    const int32_t row = nodeToRow[node];
    // A node without a row keeps what the pose already holds; the reference is not used for it.
    if (row == -1)
        return;
    const SkeletonNodeBinding& binding = bindings[row];
    // The reference is indexed by binding row, while the pose is indexed by node.
    const xform& reference = referencePose.m_X[row];
    xform& x = pose.m_X[node];
    x.t = binding.m_PositionIndex != -1 ? values.m_PositionValues[binding.m_PositionIndex] : reference.t;
    x.q = binding.m_RotationIndex != -1 ? values.m_QuaternionValues[binding.m_RotationIndex] : reference.q;
    x.s = binding.m_ScaleIndex != -1 ? values.m_ScaleValues[binding.m_ScaleIndex] : reference.s;
}
} // namespace kinetra
