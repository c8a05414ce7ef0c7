#pragma once

#include <zlib.h>

#include <cstring>
#include <initializer_list>
#include <string>

#include "Runtime/Animation/Kinetra/AvatarConstant.h"
#include "Runtime/Animation/Kinetra/BlobTestSupport.h"
#include "Runtime/Animation/Kinetra/ChainedAllocator.h"
#include "Runtime/Animation/Kinetra/Skeleton.h"
#include "Runtime/Objects/TransformTestSupport.h"

// The path hash a test expects, from zlib rather than the engine's own checksum.
inline uint32_t PathHash(const char* path)
{
    return static_cast<uint32_t>(
        crc32(crc32(0L, Z_NULL, 0), reinterpret_cast<const Bytef*>(path), static_cast<uInt>(std::strlen(path))));
}

// A skeleton in one chain of blocks, as a reader leaves it: parents and identifiers per node.
inline kinetra::Skeleton& NewTestSkeleton(kinetra::memory::ChainedAllocator& blocks,
                                          std::initializer_list<int32_t> parents, std::initializer_list<uint32_t> ids)
{
    kinetra::Skeleton& skeleton = NewBlobRecord<kinetra::Skeleton>(blocks);
    skeleton.m_Count = uint32_t(parents.size());
    auto* nodes =
        static_cast<kinetra::SkeletonNode*>(blocks.Allocate(parents.size() * sizeof(kinetra::SkeletonNode), 4));
    uint32_t i = 0;
    for (int32_t parent : parents)
        nodes[i++] = kinetra::SkeletonNode{parent, -1};
    skeleton.m_Node.Set(nodes);
    skeleton.m_ID.Set(NewBlobValues<uint32_t>(blocks, ids));
    return skeleton;
}

// The rig most binding tests use: an animator's transform with Hips below it and Spine below Hips, and
// avatars over the skeleton (root, Hips, Hips/Spine), generic or with a two-node human (Hips, Spine).
class AnimatorRigTest : public TransformTestBase
{
protected:
    void SetUp() override
    {
        TransformTestBase::SetUp();
        root = &Make("Animator");
        hips = &Make("Hips", root);
        spine = &Make("Spine", hips);
        skeleton = &NewTestSkeleton(blocks, {-1, 0, 1}, {0, PathHash("Hips"), PathHash("Hips/Spine")});
        human.m_Skeleton.Set(&NewTestSkeleton(blocks, {-1, 0}, {PathHash("Hips"), PathHash("Hips/Spine")}));
        const kinetra::xform identity;
        generic = kinetra::CreateAvatarConstant(skeleton, nullptr, nullptr, nullptr, nullptr, -1, identity, heap);
        humanoid = kinetra::CreateAvatarConstant(skeleton, nullptr, nullptr, &human, nullptr, -1, identity, heap);
    }
    void TearDown() override
    {
        kinetra::DestroyAvatarConstant(generic, heap);
        kinetra::DestroyAvatarConstant(humanoid, heap);
        TransformTestBase::TearDown();
    }

    kinetra::memory::ChainedAllocator blocks{4096};
    kinetra::memory::KinetraAllocator heap{kMemTest};
    Transform* root = nullptr;
    Transform* hips = nullptr;
    Transform* spine = nullptr;
    kinetra::Skeleton* skeleton = nullptr;
    kinetra::HumanConstant human;
    kinetra::AvatarConstant* generic = nullptr;
    kinetra::AvatarConstant* humanoid = nullptr;
};
