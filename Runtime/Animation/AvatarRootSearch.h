#pragma once

#include <cstddef>
#include <cstdint>

class Transform;
namespace kinetra
{
struct Skeleton;
}

// The transform at or below `transform` whose subtree best matches the avatar's skeleton: by the path hashes
// of the skeleton's nodes (`pathMatching`, an animator that keeps its hierarchy) or by the CRC-32 of node
// names among a candidate's children. Ties keep the earlier candidate in depth-first order; null when no
// candidate matches anything.
Transform* FindAvatarRoot(const kinetra::Skeleton& skeleton, const uint32_t* nameIDs, uint32_t nameIDCount,
                          Transform& transform, bool pathMatching);

// Skeleton nodes below `node` matched by transforms below `transform`, whose path hash is `pathHash`.
int32_t CountSkeletonPathMatches(Transform& transform, const kinetra::Skeleton& skeleton, int32_t node,
                                 uint32_t pathHash);
// (child, identifier) pairs whose names match; a child matching several identifiers counts each.
int32_t CountSkeletonNameMatches(Transform& transform, const uint32_t* nameIDs, uint32_t nameIDCount);
// The child whose continued path hash is `id`, probing from child `start` round the list, with that hash.
Transform* FindChildByPathHash(Transform& transform, uint32_t pathHash, uint32_t id, size_t start,
                               uint32_t& childPathHash);
