#include "Runtime/Animation/Kinetra/StateMachineConstant.h"

#include <algorithm>

namespace kinetra
{
void RemapLeafClipIdentifiers(StateConstant& state, const LeafInfoConstant* leafInfo, uint32_t leafInfoCount,
                              memory::Allocator& allocator)
{
    if (leafInfo == nullptr)
        leafInfoCount = 0;
    if (leafInfoCount > state.m_BlendTreeConstantIndexCount)
    {
        int32_t* indices = BlobTransferDetail::NewElements<int32_t>(allocator, leafInfoCount);
        if (indices == nullptr)
            return;
        std::copy_n(state.m_BlendTreeConstantIndexArray.Get(), state.m_BlendTreeConstantIndexCount, indices);
        state.m_BlendTreeConstantIndexArray.Set(indices);
    }
    state.m_BlendTreeConstantIndexCount = leafInfoCount;

    for (uint32_t tree = 0; tree < state.m_BlendTreeCount; ++tree)
    {
        const BlendTreeConstant* blendTree = state.m_BlendTreeConstantArray[tree].Get();
        if (blendTree == nullptr)
            continue;
        for (uint32_t node = 0; node < blendTree->m_NodeCount; ++node)
        {
            BlendTreeNodeConstant* nodeConstant = blendTree->m_NodeArray[node].Get();
            if (nodeConstant == nullptr)
                continue;
            const uint32_t identifier = nodeConstant->m_ClipID;
            for (uint32_t k = 0; k < leafInfoCount; ++k)
            {
                for (uint32_t l = 0; l < leafInfo[k].m_Count; ++l)
                {
                    if (leafInfo[k].m_IDArray[l] == identifier)
                        nodeConstant->m_ClipID = leafInfo[k].m_IndexOffset + l;
                }
            }
        }
    }
}
} // namespace kinetra
