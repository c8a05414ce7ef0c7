/*
 * Converts the clip identifiers in a state's blend tree leaves to clip indices, and frees state
 * and state machine records. The conversion first sizes the state's index list, then flattens the
 * leaf-info list into sorted pairs, and finally rewrites the nodes in place by binary search. The
 * destroy functions share one helper that skips null arrays.
 */
#include "Runtime/Animation/Kinetra/StateMachineConstant.h"

#include <algorithm>

#include "Runtime/Core/Containers/dynamic_array.h"

namespace kinetra
{
void RemapLeafClipIdentifiers(StateConstant& state, const LeafInfoConstant* leafInfo, uint32_t leafInfoCount,
                              memory::Allocator& allocator)
{
    // A null list counts as empty: the index count becomes 0 and the leaves keep their values.
    if (leafInfo == nullptr)
        leafInfoCount = 0;
    if (leafInfoCount > state.m_BlendTreeConstantIndexCount)
    {
        int32_t* indices = BlobTransferDetail::NewElements<int32_t>(allocator, leafInfoCount);
        // Nothing has been changed yet, so a failed allocation leaves the state as it was.
        if (indices == nullptr)
            return;
        // The copy must come before Set, which replaces the pointer it reads from.
        std::copy_n(state.m_BlendTreeConstantIndexArray.Get(), state.m_BlendTreeConstantIndexCount, indices);
        state.m_BlendTreeConstantIndexArray.Set(indices);
    }
    state.m_BlendTreeConstantIndexCount = leafInfoCount;

    // Every (identifier, clip index) in the order the list gives them; sorted stably by identifier, the last of
    // an identifier's run is the match that wins. Looking each leaf up keeps large stored lists from costing
    // their product.
    struct Match
    {
        uint32_t identifier;
        uint32_t clip;
    };
    dynamic_array<Match> matches(kMemTempAlloc);
    for (uint32_t k = 0; k < leafInfoCount; ++k)
    {
        // An entry with offset 10 and identifiers 7 and 9 gives the pairs (7, 10) and (9, 11).
        for (uint32_t l = 0; l < leafInfo[k].m_Count; ++l)
            matches.push_back(Match{leafInfo[k].m_IDArray[l], leafInfo[k].m_IndexOffset + l});
    }
    if (matches.empty())
        return;
    std::stable_sort(matches.begin(), matches.end(),
                     [](const Match& a, const Match& b) { return a.identifier < b.identifier; });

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
            // The search lands just past the identifier's run, so the element before it is the
            // run's last. With (7, 10), (7, 14), (9, 11), identifier 7 lands on the 9 and takes
            // clip 14. Landing on the first element means that every identifier is larger.
            const auto after =
                std::upper_bound(matches.begin(), matches.end(), nodeConstant->m_ClipID,
                                 [](uint32_t identifier, const Match& match) { return identifier < match.identifier; });
            if (after != matches.begin() && (after - 1)->identifier == nodeConstant->m_ClipID)
                nodeConstant->m_ClipID = (after - 1)->clip;
        }
    }
}

namespace
{
template <typename T> void FreeStateArray(const OffsetPtr<T>& array, memory::Allocator& allocator)
{
    if (!array.IsNull())
        allocator.Deallocate(array.Get());
}
} // namespace

void DestroyStateConstant(StateConstant* state, memory::Allocator& allocator)
{
    if (state == nullptr)
        return;
    // The arrays go before the record, because the pointers to them are stored in it.
    FreeStateArray(state->m_BlendTreeConstantArray, allocator);
    FreeStateArray(state->m_BlendTreeConstantIndexArray, allocator);
    FreeStateArray(state->m_TransitionConstantArray, allocator);
    allocator.Deallocate(state);
}

void DestroyStateMachineConstant(StateMachineConstant* machine, memory::Allocator& allocator)
{
    if (machine == nullptr)
        return;
    FreeStateArray(machine->m_SelectorStateConstantArray, allocator);
    FreeStateArray(machine->m_AnyStateTransitionConstantArray, allocator);
    FreeStateArray(machine->m_StateConstantArray, allocator);
    allocator.Deallocate(machine);
}
} // namespace kinetra
