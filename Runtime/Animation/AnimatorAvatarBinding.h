#pragma once

#include <cstdint>

#include "Runtime/Animation/Kinetra/KinetraAllocator.h"
#include "Runtime/Core/Containers/dynamic_array.h"

class Transform;
namespace kinetra
{
struct AvatarConstant;
struct SkeletonPose;
} // namespace kinetra

// The path hash of a transform below an animator: the CRC-32 of the names from the animator's first child
// down to the transform, joined by "/". The animator's own transform has the empty path, hash 0, so a
// child of it starts a fresh checksum without the separator.
uint32_t ContinueTransformPathHash(uint32_t parentPathHash, const char* childName);

// One transform of a walked hierarchy and the avatar node it matched, -1 none.
struct TransformPathEntry
{
    uint32_t pathHash = 0;
    Transform* transform = nullptr;
    int32_t nodeIndex = -1;
};

// Appends the transform and its descendants, depth first, parents before children, children in order.
// `pathHash` is the transform's own hash (0 for the animator's transform). The node index is the avatar
// skeleton node with that identifier when `bySkeleton`, else the first position of the hash in the avatar's
// node name identifiers; a null avatar matches nothing.
void CollectTransformPaths(Transform& transform, uint32_t pathHash, dynamic_array<TransformPathEntry>& entries,
                           const kinetra::AvatarConstant* avatar, bool bySkeleton);
// The first entry with the hash, -1 none.
int32_t FindTransformPathEntry(const dynamic_array<TransformPathEntry>& entries, uint32_t pathHash);

// A child left exposed by an optimised hierarchy, with the avatar node it is (own) and the node whose pose
// it receives (bound).
struct ExposedTransform
{
    Transform* transform = nullptr;
    int32_t nodeIndex = -1;
    int32_t boundNodeIndex = -1;
};

// Which transform receives each node of an avatar's skeleton. Transforms destroyed while bound are
// replaced by null through a destroy callback on each of them, so the binding keeps working with a gap.
struct AvatarBinding
{
    uint64_t nodeCount = 0;
    Transform** nodeTransforms = nullptr;
    // 3 when some node has a transform.
    int32_t boundFlags = 0;
    // Instance identifier of the animator's game object, 0 without one.
    int32_t rootInstanceID = 0;
    uint64_t exposedCount = 0;
    ExposedTransform* exposedTransforms = nullptr;
    // The skeleton's local pose taken from the bound transforms; null for an optimised hierarchy.
    kinetra::SkeletonPose* defaultPose = nullptr;
};

// For an animator that keeps its hierarchy: the human nodes and the human root's ancestors take the first
// transform whose path names them; a generic avatar binds no node but still gets its default pose.
// Null when the allocator fails.
AvatarBinding* BindAvatarToHierarchy(Transform& root, const kinetra::AvatarConstant* avatar,
                                     kinetra::memory::Allocator& allocator);
// For an optimised hierarchy: the root's direct children that name an avatar node.
AvatarBinding* BindAvatarToExposedTransforms(Transform& root, const kinetra::AvatarConstant* avatar,
                                             kinetra::memory::Allocator& allocator);
// Removes the destroy callbacks, then frees everything; null accepted.
void DestroyAvatarBinding(AvatarBinding* binding, kinetra::memory::Allocator& allocator);

// Local translation and rotation of every bound node from `firstNode` on, without change notification;
// scales are left alone, null slots skipped.
void WriteAvatarPoseToTransforms(const AvatarBinding& binding, const kinetra::SkeletonPose& pose, uint32_t firstNode);
