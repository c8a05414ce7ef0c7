/*
 * Frees blend trees whose nodes, data records and arrays are separate allocations from one
 * allocator. Work runs from the inside out: the arrays a record points to go first, then the
 * record, then its node, and last the node list and the tree, because each outer block holds the
 * pointers through which the inner ones are found.
 */
#include "Runtime/Animation/Kinetra/BlendTreeConstant.h"

namespace kinetra
{
namespace
{
template <typename T> void FreeConstantArray(const OffsetPtr<T>& array, memory::Allocator& allocator)
{
    if (!array.IsNull())
        allocator.Deallocate(array.Get());
}
} // namespace

void DestroyBlendTreeNodeConstant(BlendTreeNodeConstant* node, memory::Allocator& allocator)
{
    if (node == nullptr)
        return;
    FreeConstantArray(node->m_ChildIndices, allocator);
    if (Blend1dDataConstant* data = node->m_Blend1dData.Get())
        FreeConstantArray(data->m_ChildThresholdArray, allocator);
    if (BlendDirectDataConstant* data = node->m_BlendDirectData.Get())
        FreeConstantArray(data->m_ChildBlendEventIDArray, allocator);
    if (Blend2dDataConstant* data = node->m_Blend2dData.Get())
    {
        FreeConstantArray(data->m_ChildPositionArray, allocator);
        FreeConstantArray(data->m_ChildMagnitudeArray, allocator);
        FreeConstantArray(data->m_ChildPairVectorArray, allocator);
        FreeConstantArray(data->m_ChildPairAvgMagInvArray, allocator);
        // The neighbour arrays must go before the list array that holds their pointers. A count
        // above 0 with a null list array frees nothing here.
        for (uint32_t i = 0; i < data->m_ChildNeighborListCount && !data->m_ChildNeighborListArray.IsNull(); ++i)
            FreeConstantArray(data->m_ChildNeighborListArray[i].m_NeighborArray, allocator);
        FreeConstantArray(data->m_ChildNeighborListArray, allocator);
    }
    // The data records are separate allocations here, not parts of the node: they go too.
    FreeConstantArray(node->m_Blend1dData, allocator);
    FreeConstantArray(node->m_Blend2dData, allocator);
    FreeConstantArray(node->m_BlendDirectData, allocator);
    allocator.Deallocate(node);
}

void DestroyBlendTreeConstant(BlendTreeConstant* tree, memory::Allocator& allocator)
{
    if (tree == nullptr)
        return;
    // Null entries are accepted by the node function. A node may be listed only once, since every
    // entry is freed.
    for (uint32_t i = 0; i < tree->m_NodeCount && !tree->m_NodeArray.IsNull(); ++i)
        DestroyBlendTreeNodeConstant(tree->m_NodeArray[i].Get(), allocator);
    FreeConstantArray(tree->m_NodeArray, allocator);
    allocator.Deallocate(tree);
}
} // namespace kinetra
