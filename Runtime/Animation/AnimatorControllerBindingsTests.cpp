/*
 * Tests creation and destruction of controller bindings against a recording allocator. One test
 * loads a two-layer controller and a clip with or without motion curves, then checks the root flag
 * of each layer over a table of masks. The other passes an avatar without a controller and repeats
 * creation with allocations made to fail at different points. Both end by expecting no live
 * blocks, which catches a leak on the normal path and on the failing ones.
 */
#include <gtest/gtest.h>

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/AnimatorControllerBindings.h"
#include "Runtime/Animation/ControllerFixtureTestSupport.h"
#include "Runtime/Animation/Kinetra/AnimationClipSet.h"
#include "Runtime/Animation/Kinetra/KinetraTestSupport.h"
#include "Runtime/Animation/Kinetra/Skeleton.h"
#include "Runtime/Animation/Kinetra/ValueArray.h"
#include "Runtime/Animation/Kinetra/ValueArrayConstant.h"
#include "Tools/Serialize/AnimationClipWriter.h"

namespace
{
// Two layers, each with one state playing clip 0; layer 1 may have a skeleton mask.
AnimatorControllerDescription TwoLayers(std::vector<std::pair<uint32_t, float>> secondMask)
{
    AnimatorControllerDescription description;
    description.name = "TwoLayers";
    AnimatorStateDescription state = DescribedAnimatorState("Play", {0});
    state.durations = {1.0f};
    AnimatorLayerDescription base;
    base.name = "Base";
    base.defaultWeight = 1.0f;
    base.states = {state};
    // Copied before the mask is set, so the layers play the same state and differ in name and mask
    // alone.
    AnimatorLayerDescription upper = base;
    upper.name = "Upper";
    upper.skeletonMask = std::move(secondMask);
    description.layers = {base, upper};
    description.clips = {{11, 0}};
    return description;
}

// A one-second clip; with `moves` its first curve drives the motion transform's x.
void LoadClip(AnimationClip& clip, bool moves)
{
    AnimationClipRecord record;
    record.muscleClipSize = 4096;
    record.muscleClip.stopTime = 1.0f;
    // Two frames at one sample per second hold a single curve: 0 at the start and 1 at one second.
    record.muscleClip.clip.denseFrameCount = 2;
    record.muscleClip.clip.denseCurveCount = 1;
    record.muscleClip.clip.denseSampleRate = 1.0f;
    record.muscleClip.clip.denseSamples = {0.0f, 1.0f};
    // Points the first motion slot at curve 0. Without this the slot keeps its default and the
    // clip counts as having no motion curves.
    if (moves)
        record.muscleClip.indexArray[0] = 0;
    // The record is written to bytes and read back, so the clip is filled by its normal loading
    // path.
    dynamic_array<uint8_t> bytes(kMemTest);
    WriteAnimationClip(record, false, bytes);
    ReadObjectBytes(clip, bytes);
    clip.AwakeFromLoad(0);
}

TEST(ControllerBindings, ALayerMovesTheRootByItsMaskOrElseByBeingTheBaseOrPlayingMotion)
{
    struct Case
    {
        const char* what;
        std::vector<std::pair<uint32_t, float>> mask;
        bool clipMoves;
        uint8_t second;
    };
    // With no avatar passed the root ID is 0, so a mask entry {0, w} names the root and {123, w}
    // names some other transform. In the last case the weight of 1 on 123 has no effect; the flag
    // comes from the clip's curves.
    const Case cases[] = {
        {"no mask, no motion curves", {}, false, 0},
        {"no mask, motion curves", {}, true, 1},
        {"the mask weighs the root", {{0, 0.5f}}, false, 1},
        {"the mask names the root at weight 0", {{0, 0.0f}}, false, 0},
        {"the mask names other transforms only", {{123, 1.0f}}, true, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        LoadedController controller(TwoLayers(c.mask));
        AnimationClip clip(kMemTest);
        LoadClip(clip, c.clipMoves);
        RecordingAllocator allocator;
        kinetra::AnimationClipSet* set = kinetra::AllocateAnimationClipSet(1, 2, 0, allocator);
        // The set points at a clip on the stack, so it is destroyed below before the clip goes out
        // of scope.
        set->m_Clips[0].m_Clip = &clip;
        // Three entries are made and two are asked for, so the counts checked below tell a
        // shortened copy from a full one.
        kinetra::ValueArrayConstant* layout = kinetra::CreateValueArrayConstant(kinetra::kFloatType, 3, allocator);
        ControllerBindings* bindings =
            CreateControllerBindings(&controller.Constant(), set, *layout, 2, nullptr, allocator);
        ASSERT_NE(nullptr, bindings);
        // The base layer has an empty mask in each case, so the index 0 rule applies to it.
        EXPECT_EQ(1, bindings->layerRootFlags[0]) << "the base layer always can";
        EXPECT_EQ(c.second, bindings->layerRootFlags[1]);
        EXPECT_EQ(2u, bindings->valueConstant->m_Count) << "the first entries of the layout";
        EXPECT_EQ(2u, bindings->values->m_FloatCount);
        EXPECT_EQ(nullptr, bindings->nodeBindings) << "no avatar, no node rows";
        DestroyControllerBindings(bindings, allocator);
        // The bindings hold their own copy of the layout, so the caller still has this one to
        // free.
        kinetra::DestroyValueArrayConstant(layout, allocator);
        kinetra::DestroyAnimationClipSet(set, allocator);
        EXPECT_EQ(0u, allocator.LiveBlocks());
    }
}

TEST(ControllerBindings, WithoutAControllerThereAreNoLayerFlagsAndEveryNodeRowStartsUnbound)
{
    // The skeleton lives in a separate allocator, which keeps its blocks out of the recording
    // allocator's live count.
    kinetra::memory::ChainedAllocator blocks(1024);
    kinetra::Skeleton& skeleton = NewBlobRecord<kinetra::Skeleton>(blocks);
    skeleton.m_Count = 2;
    auto* nodes = static_cast<kinetra::SkeletonNode*>(blocks.Allocate(2 * sizeof(kinetra::SkeletonNode), 4));
    nodes[0] = kinetra::SkeletonNode{-1, -1};
    nodes[1] = kinetra::SkeletonNode{0, -1};
    skeleton.m_Node.Set(nodes);
    skeleton.m_ID.Set(NewBlobValues<uint32_t>(blocks, {0, 1}));
    RecordingAllocator allocator;
    const kinetra::xform identity;
    kinetra::AvatarConstant* avatar =
        kinetra::CreateAvatarConstant(&skeleton, nullptr, nullptr, nullptr, nullptr, -1, identity, allocator);
    kinetra::ValueArrayConstant* layout = kinetra::CreateValueArrayConstant(kinetra::kFloatType, 1, allocator);
    // -1 lets each allocation succeed; 0 to 3 make a later and later one fail. The contents are
    // checked in the first round, while the failing rounds are judged by the live block count at
    // the end.
    for (int fail = -1; fail < 4; ++fail)
    {
        allocator.FailAfter(fail);
        ControllerBindings* bindings = CreateControllerBindings(nullptr, nullptr, *layout, 1, avatar, allocator);
        if (fail == -1)
        {
            ASSERT_NE(nullptr, bindings);
            EXPECT_EQ(nullptr, bindings->layerRootFlags);
            for (int i = 0; i < 2; ++i)
            {
                EXPECT_EQ(-1, bindings->nodeBindings[i].m_PositionIndex);
                EXPECT_EQ(-1, bindings->nodeBindings[i].m_RotationIndex);
                EXPECT_EQ(-1, bindings->nodeBindings[i].m_ScaleIndex);
            }
        }
        // Creation may have returned null here, which destruction accepts.
        DestroyControllerBindings(bindings, allocator);
    }
    allocator.FailAfter(-1);
    kinetra::DestroyValueArrayConstant(layout, allocator);
    kinetra::DestroyAvatarConstant(avatar, allocator);
    EXPECT_EQ(0u, allocator.LiveBlocks());
}
} // namespace
