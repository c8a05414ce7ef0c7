/*
 * Scores every transform at or below a start against an avatar's skeleton and answers the best
 * one. The candidates are first listed depth-first into temporary memory, then each is scored by
 * paths or by names. Path scoring walks the skeleton and the transforms down together, carrying
 * the path hash reached so far, while name scoring looks at direct children only. Nothing is kept
 * between calls.
 */
#include "Runtime/Animation/AvatarRootSearch.h"

#include <cstring>

#include "Runtime/Animation/AnimatorAvatarBinding.h"
#include "Runtime/Animation/Kinetra/Skeleton.h"
#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Utilities/CRC32.h"
#include "Runtime/Objects/Transform.h"

namespace
{
// Pushes a transform before its children, so list order is depth-first order; the tie rule of
// FindAvatarRoot rests on this.
void ListCandidates(Transform& transform, dynamic_array<Transform*>& candidates)
{
    candidates.push_back(&transform);
    for (size_t i = 0; i < transform.GetChildrenCount(); ++i)
        ListCandidates(transform.GetChild(i), candidates);
}
} // namespace

Transform* FindChildByPathHash(Transform& transform, uint32_t pathHash, uint32_t id, size_t start,
                               uint32_t& childPathHash)
{
    const size_t count = transform.GetChildrenCount();
    for (size_t k = 0; k < count; ++k)
    {
        // With 3 children and `start` 2 the probes go 2, 0, 1. Without children the loop never
        // runs, so the modulo never sees zero.
        Transform& child = transform.GetChild((start + k) % count);
        const uint32_t hash = ContinueTransformPathHash(pathHash, child.GetName());
        if (hash == id)
        {
            childPathHash = hash;
            return &child;
        }
    }
    return nullptr;
}

int32_t CountSkeletonPathMatches(Transform& transform, const kinetra::Skeleton& skeleton, int32_t node,
                                 uint32_t pathHash)
{
    int32_t score = 0;
    size_t matches = 0;
    // Starting at `node` requires parents to be stored before their children; a child at a lower
    // index would not be counted.
    for (uint32_t j = node < 0 ? 0u : uint32_t(node); j < skeleton.m_Count; ++j)
    {
        if (skeleton.m_Node[j].m_ParentId != node)
            continue;
        uint32_t childPathHash = 0;
        // Children listed in the skeleton's order are met at the first probe.
        Transform* child = FindChildByPathHash(transform, pathHash, skeleton.m_ID[j], matches, childPathHash);
        if (child == nullptr)
            continue;
        // Only a matched child is descended into, so nodes below a missing transform add nothing.
        score += 1 + CountSkeletonPathMatches(*child, skeleton, int32_t(j), childPathHash);
        ++matches;
    }
    return score;
}

int32_t CountSkeletonNameMatches(Transform& transform, const uint32_t* nameIDs, uint32_t nameIDCount)
{
    int32_t score = 0;
    for (size_t i = 0; i < transform.GetChildrenCount(); ++i)
    {
        const uint32_t hash = CRC32OfText(transform.GetChild(i).GetName());
        for (uint32_t k = 0; k < nameIDCount; ++k)
            if (nameIDs[k] == hash)
                ++score;
    }
    return score;
}

Transform* FindAvatarRoot(const kinetra::Skeleton& skeleton, const uint32_t* nameIDs, uint32_t nameIDCount,
                          Transform& transform, bool pathMatching)
{
    dynamic_array<Transform*> candidates(kMemTempAlloc);
    candidates.reserve(size_t(skeleton.m_Count) * 2);
    ListCandidates(transform, candidates);
    Transform* best = nullptr;
    int32_t bestScore = 0;
    for (size_t i = 0; i < candidates.size(); ++i)
    {
        // The candidate stands in for node 0 with path hash 0, so its own name plays no part in
        // the path score.
        const int32_t score = pathMatching ? CountSkeletonPathMatches(*candidates[i], skeleton, 0, 0)
                                           : CountSkeletonNameMatches(*candidates[i], nameIDs, nameIDCount);
        // Strictly greater: a tie keeps the earlier candidate, and a score of 0 leaves `best`
        // null.
        if (score > bestScore)
        {
            bestScore = score;
            best = candidates[i];
        }
        // No later candidate can beat a score as large as the number left.
        if (size_t(bestScore) >= candidates.size() - i - 1)
            break;
    }
    return best;
}
