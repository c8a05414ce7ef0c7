/*
 * Matches the transforms below a root to the nodes of a rig and keeps the result in a binding
 * record that a pose can be written through. A depth-first walk first lists each transform with
 * the hash of its path and the node it matches; the two binders then take the entries they need
 * from that list. A binding registers itself with the transforms it holds, so a destroyed one
 * turns into a null slot that later loops skip. It must be destroyed with the allocator that made
 * it, which also ends those registrations.
 */
#include "Runtime/Animation/AnimatorAvatarBinding.h"

#include <cstring>

#include "Runtime/Animation/Kinetra/AvatarConstant.h"
#include "Runtime/Animation/Kinetra/Skeleton.h"
#include "Runtime/Core/Utilities/CRC32.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ObjectEventList.h"
#include "Runtime/Objects/Transform.h"

namespace
{
// Null means either a count of zero or a failed allocation. The binders return early on a zero
// count, so they can read null as failure.
template <typename T> T* AllocateClearedBindingArray(kinetra::memory::Allocator& allocator, size_t count)
{
    if (count == 0)
        return nullptr;
    T* items = static_cast<T*>(allocator.Allocate(sizeof(T) * count, alignof(T)));
    if (items != nullptr)
        for (size_t i = 0; i < count; ++i)
            new (items + i) T();
    return items;
}

// Every slot of the binding that held the destroyed transform becomes a gap.
void ForgetDestroyedTransform(void* userData, Object* object, int32_t eventKind)
{
    if (eventKind != kObjectEventDestroy)
        return;
    // The registration carries the raw address of the binding, so the record must stay in place
    // for as long as it watches a transform.
    AvatarBinding& binding = *static_cast<AvatarBinding*>(userData);
    for (uint64_t i = 0; i < binding.nodeCount; ++i)
        if (binding.nodeTransforms[i] == object)
            binding.nodeTransforms[i] = nullptr;
    for (uint64_t i = 0; i < binding.exposedCount; ++i)
        if (binding.exposedTransforms[i].transform == object)
            binding.exposedTransforms[i].transform = nullptr;
}

void WatchTransform(AvatarBinding& binding, Transform* transform)
{
    // Callback and binding together identify a registration: a transform is registered once per
    // binding, while other bindings can watch the same transform.
    if (transform != nullptr &&
        !ObjectEventList::HasEvent(transform->GetEventList(), &ForgetDestroyedTransform, &binding))
        ObjectEventList::AddEvent(transform->GetEventList(), &ForgetDestroyedTransform, &binding);
}

void UnwatchTransform(AvatarBinding& binding, Transform* transform)
{
    if (transform != nullptr)
        ObjectEventList::RemoveEvent(transform->GetEventList(), &ForgetDestroyedTransform, &binding);
}

AvatarBinding* NewAvatarBinding(Transform& root, kinetra::memory::Allocator& allocator)
{
    void* memory = allocator.Allocate(sizeof(AvatarBinding), alignof(AvatarBinding));
    if (memory == nullptr)
        return nullptr;
    AvatarBinding* binding = new (memory) AvatarBinding();
    GameObject* gameObject = root.GetGameObjectPtr();
    binding->rootInstanceID = gameObject != nullptr ? gameObject->GetInstanceID() : 0;
    return binding;
}

// Linear search in which the first equal hash wins. The result is an index into the name
// identifier array, not a skeleton node, and -1 when nothing matches.
int32_t FindNameIdentifier(const kinetra::AvatarConstant& avatar, uint32_t hash)
{
    for (uint32_t i = 0; i < avatar.m_SkeletonNameIDCount; ++i)
        if (avatar.m_SkeletonNameIDArray[i] == hash)
            return static_cast<int32_t>(i);
    return -1;
}
} // namespace

uint32_t ContinueTransformPathHash(uint32_t parentPathHash, const char* childName)
{
    // A hash of 0 stands for the root, whose own name is not part of any path. Below it "Hips" is
    // hashed alone; its child "Spine" then continues that hash with "/" and "Spine", giving the
    // path "Hips/Spine" without rehashing the start.
    uint32_t hash = parentPathHash;
    if (hash != 0)
        hash = CRC32Update(hash, "/", 1);
    return CRC32Update(hash, childName, std::strlen(childName));
}

void CollectTransformPaths(Transform& transform, uint32_t pathHash, dynamic_array<TransformPathEntry>& entries,
                           const kinetra::AvatarConstant* avatar, bool bySkeleton)
{
    int32_t node = -1;
    if (avatar != nullptr)
        node = bySkeleton ? kinetra::FindSkeletonNodeById(avatar->m_AvatarSkeleton.Get(), pathHash)
                          : FindNameIdentifier(*avatar, pathHash);
    // The entry is added before the children are visited, so parents precede their descendants and
    // siblings keep their order. Searches that take the first match depend on this.
    entries.push_back(TransformPathEntry{pathHash, &transform, node});
    for (size_t i = 0; i < transform.GetChildrenCount(); ++i)
    {
        Transform& child = transform.GetChild(i);
        CollectTransformPaths(child, ContinueTransformPathHash(pathHash, child.GetName()), entries, avatar, bySkeleton);
    }
}

int32_t FindTransformPathEntry(const dynamic_array<TransformPathEntry>& entries, uint32_t pathHash)
{
    // Siblings with the same name share a path hash; the one met first in the walk is returned.
    for (size_t i = 0; i < entries.size(); ++i)
        if (entries[i].pathHash == pathHash)
            return static_cast<int32_t>(i);
    return -1;
}

// Null is returned only when an allocation fails. Without an avatar or with an empty skeleton the
// caller still gets a binding, just one that drives no nodes.
AvatarBinding* BindAvatarToHierarchy(Transform& root, const kinetra::AvatarConstant* avatar,
                                     kinetra::memory::Allocator& allocator)
{
    dynamic_array<TransformPathEntry> entries(kMemTempAlloc);
    CollectTransformPaths(root, 0, entries, avatar, true);
    AvatarBinding* binding = NewAvatarBinding(root, allocator);
    if (binding == nullptr)
        return nullptr;
    const kinetra::Skeleton* skeleton = avatar != nullptr ? avatar->m_AvatarSkeleton.Get() : nullptr;
    const uint32_t count = skeleton != nullptr ? skeleton->m_Count : 0;
    if (count == 0)
        return binding;
    binding->nodeCount = count;
    binding->nodeTransforms = AllocateClearedBindingArray<Transform*>(allocator, count);
    binding->defaultPose = kinetra::CreateSkeletonPose(skeleton, allocator);
    if (binding->nodeTransforms == nullptr || binding->defaultPose == nullptr)
    {
        DestroyAvatarBinding(binding, allocator);
        return nullptr;
    }

    // The transforms wanted are the human root with its ancestors and every human node; a generic avatar's
    // nodes are driven through the generic bindings instead.
    dynamic_array<uint8_t> wanted(kMemTempAlloc);
    wanted.resize_initialized(count, 0);
    // The avatar can't be null here, since a count above zero came from its skeleton.
    if (avatar->m_HumanSkeletonIndexCount != 0)
    {
        // With parents {-1, 0, 1, 1} and human indices {1, 2, 3}, this climb marks nodes 1 and 0,
        // and the loop after it marks 1, 2 and 3. Negative indices end the climb and are skipped
        // in the loop.
        for (int32_t node = avatar->m_HumanSkeletonIndexArray[0]; node >= 0 && uint32_t(node) < count;
             node = skeleton->m_Node[node].m_ParentId)
            wanted[node] = 1;
        for (uint32_t i = 0; i < avatar->m_HumanSkeletonIndexCount; ++i)
        {
            const int32_t node = avatar->m_HumanSkeletonIndexArray[i];
            if (node >= 0 && uint32_t(node) < count)
                wanted[node] = 1;
        }
    }
    for (const TransformPathEntry& entry : entries)
    {
        if (entry.nodeIndex < 0 || wanted[entry.nodeIndex] == 0)
            continue;
        // The first transform met in the walk keeps the node.
        wanted[entry.nodeIndex] = 0;
        binding->nodeTransforms[entry.nodeIndex] = entry.transform;
        binding->boundFlags = 3;
    }

    // Bound nodes take their default position and rotation from the scene as it is now, so binding
    // after the transforms have moved gives another default pose. Scale is not read, and unbound
    // nodes keep what the pose was created with.
    for (uint32_t i = 0; i < count; ++i)
    {
        Transform* transform = binding->nodeTransforms[i];
        if (transform == nullptr)
            continue;
        const Vector3f position = transform->GetLocalPosition();
        const Quaternionf rotation = transform->GetLocalRotation();
        kinetra::xform& x = binding->defaultPose->m_X[i];
        x.t = kinetra::float3{position.x, position.y, position.z};
        x.q = kinetra::float4{rotation.x, rotation.y, rotation.z, rotation.w};
        WatchTransform(*binding, transform);
    }
    return binding;
}

// Only direct children of the root are bound, matched by the hash of their name, since a
// first-level path has no separator.
AvatarBinding* BindAvatarToExposedTransforms(Transform& root, const kinetra::AvatarConstant* avatar,
                                             kinetra::memory::Allocator& allocator)
{
    dynamic_array<TransformPathEntry> entries(kMemTempAlloc);
    CollectTransformPaths(root, 0, entries, avatar, false);
    AvatarBinding* binding = NewAvatarBinding(root, allocator);
    if (binding == nullptr)
        return nullptr;
    // The first pass counts so that the array can be allocated at its exact size. Its condition
    // must stay the exact opposite of the skip test in the filling loop, or that loop would write
    // past the end.
    uint64_t kept = 0;
    for (const TransformPathEntry& entry : entries)
        if (entry.transform->GetParent() == &root && entry.nodeIndex >= 0)
            ++kept;
    if (kept == 0)
        return binding;
    binding->exposedTransforms = AllocateClearedBindingArray<ExposedTransform>(allocator, kept);
    if (binding->exposedTransforms == nullptr)
    {
        DestroyAvatarBinding(binding, allocator);
        return nullptr;
    }
    for (const TransformPathEntry& entry : entries)
    {
        if (entry.transform->GetParent() != &root || entry.nodeIndex < 0)
            continue;
        // The count grows with each filled slot, so it covers only valid entries at any moment and
        // ends equal to the number kept.
        binding->exposedTransforms[binding->exposedCount++] =
            ExposedTransform{entry.transform, entry.nodeIndex, entry.nodeIndex};
        WatchTransform(*binding, entry.transform);
    }
    return binding;
}

void DestroyAvatarBinding(AvatarBinding* binding, kinetra::memory::Allocator& allocator)
{
    if (binding == nullptr)
        return;
    // Registrations go first, while the arrays still name the transforms; one left behind would
    // call back with a freed binding.
    for (uint64_t i = 0; i < binding->nodeCount; ++i)
        UnwatchTransform(*binding, binding->nodeTransforms[i]);
    for (uint64_t i = 0; i < binding->exposedCount; ++i)
        UnwatchTransform(*binding, binding->exposedTransforms[i].transform);
    if (binding->nodeTransforms != nullptr)
        allocator.Deallocate(binding->nodeTransforms);
    if (binding->exposedTransforms != nullptr)
        allocator.Deallocate(binding->exposedTransforms);
    kinetra::DestroySkeletonPose(binding->defaultPose, allocator);
    // The record was constructed with placement new in allocator memory, so its destructor is
    // called by hand before the memory is returned.
    binding->~AvatarBinding();
    allocator.Deallocate(binding);
}

void WriteAvatarPoseToTransforms(const AvatarBinding& binding, const kinetra::SkeletonPose& pose, uint32_t firstNode)
{
    // The shorter of binding and pose sets the limit: with 5 bound nodes, a pose of 3 and a first
    // node of 1, nodes 1 and 2 are written. A first node at or past the limit writes nothing.
    const uint64_t count = binding.nodeCount < pose.m_Count ? binding.nodeCount : pose.m_Count;
    for (uint64_t i = firstNode; i < count; ++i)
    {
        Transform* transform = binding.nodeTransforms[i];
        if (transform == nullptr)
            continue;
        const kinetra::xform& x = pose.m_X[i];
        // Only local position and rotation are written, through the setters that send no
        // notification; the scale in the scene stays as it was.
        transform->SetLocalPositionWithoutNotification(Vector3f(x.t.x, x.t.y, x.t.z));
        transform->SetLocalRotationWithoutNotification(Quaternionf(x.q.x, x.q.y, x.q.z, x.q.w));
    }
}
