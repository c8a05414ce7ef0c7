/*
 * Builds a human skeleton record in memory for tests, from one table of joints and a few options.
 * The constructor walks the table once, gathers nodes, axes and reference offsets in vectors, then
 * copies them into records allocated from m_Blocks. Each joint looks up its parent among the nodes
 * already placed, so the order of the table matters. Code under test reads the rig through human,
 * while tests use Node and AxesOf to get from a bone to its node and limits.
 */
#pragma once

#include <cstdint>
#include <vector>

#include "Runtime/Animation/Kinetra/AvatarConstant.h"
#include "Runtime/Animation/Kinetra/BlobTestSupport.h"
#include "Runtime/Animation/Kinetra/ChainedAllocator.h"
#include "Runtime/Animation/Kinetra/JointDoF.h"
#include "Runtime/Animation/Kinetra/Skeleton.h"

// A small humanoid rig built by hand, as nothing in the engine builds one: a root node above the hips, a
// spine, chest, neck and head, two arms from the shoulders to the hands (the left hand with an index
// finger) and two legs to the feet, each joint with its own limits. It stands upright facing +z, its left
// side towards -x, hips one unit above the root.
struct HumanRigOptions
{
    // When false, the neck and both shoulders hang from the spine with their offsets unchanged, so
    // the head sits 1.40 above the root instead of 1.55.
    bool chest = true;
    // Becomes m_HasTDoF, without which HumanPoseToSkeletonPose ignores the pose's translation
    // values.
    bool translationDoF = false;
    // 0 none, 1 the left eye only, 2 both.
    int eyes = 0;
};

// Holds the memory behind its public pointers, so neither they nor a reference from AxesOf should
// be kept past the rig's lifetime.
class HumanRig
{
public:
    explicit HumanRig(const HumanRigOptions& options = {})
    {
        using namespace kinetra;
        struct Joint
        {
            int32_t bone;
            int32_t parentBone;
            // Offset from the parent joint, which becomes the joint's translation in the reference
            // pose.
            float3 t;
            int32_t type;
            float mass;
        };
        // Bones by BodyBone; kIndexFinger marks the finger's phalanges, in order, below the left hand.
        constexpr int32_t kRoot = -1;
        // A row's parent must stand above it, or the lookup in m_HumanBoneIndex still gives -1.
        // Row order also fixes the numbering: the hips are node 1 with axes 0, and a new row
        // shifts the nodes, axes and limits of the rows below it.
        const Joint joints[] = {
            {kHips, kRoot, {0.0f, 1.0f, 0.0f}, kJointSwingTwist, 0.15f},
            {kLeftUpperLeg, kHips, {-0.1f, -0.05f, 0.0f}, kJointTwistThenSwing, 0.1f},
            {kLeftLowerLeg, kLeftUpperLeg, {0.0f, -0.45f, 0.0f}, kJointTwistThenSwing, 0.05f},
            {kLeftFoot, kLeftLowerLeg, {0.0f, -0.45f, 0.0f}, kJointSwingThenTwist, 0.015f},
            {kRightUpperLeg, kHips, {0.1f, -0.05f, 0.0f}, kJointTwistThenSwing, 0.1f},
            {kRightLowerLeg, kRightUpperLeg, {0.0f, -0.45f, 0.0f}, kJointTwistThenSwing, 0.05f},
            {kRightFoot, kRightLowerLeg, {0.0f, -0.45f, 0.0f}, kJointSwingThenTwist, 0.015f},
            {kSpine, kHips, {0.0f, 0.1f, 0.0f}, kJointSwingTwist, 0.1f},
            {kChest, kSpine, {0.0f, 0.15f, 0.0f}, kJointSwingTwist, 0.1f},
            {kNeck, kChest, {0.0f, 0.2f, 0.0f}, kJointSwingTwist, 0.01f},
            {kHead, kNeck, {0.0f, 0.1f, 0.0f}, kJointSwingTwist, 0.06f},
            {kLeftShoulder, kChest, {-0.05f, 0.15f, 0.0f}, kJointSwingTwist, 0.01f},
            {kLeftUpperArm, kLeftShoulder, {-0.1f, 0.0f, 0.0f}, kJointTwistThenSwing, 0.03f},
            {kLeftLowerArm, kLeftUpperArm, {-0.28f, 0.0f, 0.0f}, kJointTwistThenSwing, 0.02f},
            {kLeftHand, kLeftLowerArm, {-0.25f, 0.0f, 0.0f}, kJointSwingThenTwist, 0.005f},
            {kRightShoulder, kChest, {0.05f, 0.15f, 0.0f}, kJointSwingTwist, 0.01f},
            {kRightUpperArm, kRightShoulder, {0.1f, 0.0f, 0.0f}, kJointTwistThenSwing, 0.03f},
            {kRightLowerArm, kRightUpperArm, {0.28f, 0.0f, 0.0f}, kJointTwistThenSwing, 0.02f},
            {kRightHand, kRightLowerArm, {0.25f, 0.0f, 0.0f}, kJointSwingThenTwist, 0.005f},
            {kIndexFinger, kLeftHand, {-0.04f, 0.0f, 0.0f}, kJointSwingTwist, 0.0f},
            {kIndexFinger, kIndexFinger, {-0.03f, 0.0f, 0.0f}, kJointSwingTwist, 0.0f},
            {kIndexFinger, kIndexFinger, {-0.02f, 0.0f, 0.0f}, kJointSwingTwist, 0.0f},
            {kLeftEye, kHead, {-0.03f, 0.06f, 0.08f}, kJointSwingTwist, 0.0f},
            {kRightEye, kHead, {0.03f, 0.06f, 0.08f}, kJointSwingTwist, 0.0f},
        };

        human = &NewBlobRecord<HumanConstant>(m_Blocks);
        // -1 stands for a bone the rig lacks, so it has to be in place before the loop fills in
        // the joints that exist.
        for (int32_t& node : human->m_HumanBoneIndex)
            node = -1;
        for (int32_t& node : human->m_LeftHandBoneIndex)
            node = -1;
        for (int32_t& node : human->m_RightHandBoneIndex)
            node = -1;
        human->m_HasTDoF = options.translationDoF;

        // Node 0 is the root, with no parent, no axes and a default transform. Because of it node
        // n owns axes n - 1.
        std::vector<SkeletonNode> nodes{SkeletonNode{-1, -1}};
        std::vector<SkeletonAxes> axes;
        std::vector<xform> reference{xform()};
        int32_t finger = -1;
        int32_t phalanx = 0;
        for (const Joint& joint : joints)
        {
            // A joint is dropped before anything is appended, so nodes and axes stay free of gaps
            // and the bone's index stays -1.
            if ((joint.bone == kChest && !options.chest) || (joint.bone == kLeftEye && options.eyes < 1) ||
                (joint.bone == kRightEye && options.eyes < 2))
                continue;
            int32_t parent = 0;
            // The phalanges share one bone number that has no entry in m_HumanBoneIndex, so the
            // second and third take the node made just before them. The first names the left hand
            // as its parent and goes through the lookup.
            if (joint.parentBone == kIndexFinger)
                parent = finger;
            else if (joint.parentBone != kRoot)
            {
                const int32_t parentBone =
                    joint.parentBone == kChest && !options.chest ? int32_t(kSpine) : joint.parentBone;
                parent = human->m_HumanBoneIndex[parentBone];
            }
            const auto node = int32_t(nodes.size());
            // The axes are pushed further down, so the current size is the index they are about to
            // get.
            nodes.push_back({parent, int32_t(axes.size())});
            xform x;
            x.t = joint.t;
            reference.push_back(x);
            axes.push_back(Axes(joint.type, int32_t(axes.size()), joint.bone));
            if (joint.bone == kIndexFinger)
            {
                // The phalanges land in slots 3, 4 and 5, which are nodes 20, 21 and 22 in the
                // default rig.
                human->m_LeftHandBoneIndex[3 * 1 + phalanx++] = node;
                finger = node;
            }
            else
            {
                human->m_HumanBoneIndex[joint.bone] = node;
                human->m_HumanBoneMass[joint.bone] = joint.mass;
            }
        }

        skeleton = &NewBlobRecord<Skeleton>(m_Blocks);
        skeleton->m_Count = uint32_t(nodes.size());
        skeleton->m_Node.Set(Copy(nodes));
        std::vector<uint32_t> ids;
        for (uint32_t i = 0; i < nodes.size(); ++i)
            ids.push_back(1000 + i);
        skeleton->m_ID.Set(Copy(ids));
        skeleton->m_AxesCount = uint32_t(axes.size());
        skeleton->m_AxesArray.Set(Copy(axes));
        human->m_Skeleton.Set(skeleton);

        // The pose is created from the skeleton, so its count and nodes are filled in first. The
        // copy writes one transform per node.
        referencePose = kinetra::CreateSkeletonPose(skeleton, m_Blocks);
        std::copy(reference.begin(), reference.end(), referencePose->m_X.Get());
        human->m_SkeletonPose.Set(referencePose);
        local = kinetra::CreateSkeletonPose(skeleton, m_Blocks);
        global = kinetra::CreateSkeletonPose(skeleton, m_Blocks);
    }

    int32_t Node(kinetra::BodyBone bone) const { return human->m_HumanBoneIndex[bone]; }
    // Takes a node that has axes, which rules out the root, whose axes id is -1, and the -1 that
    // Node gives for an absent bone.
    const kinetra::SkeletonAxes& AxesOf(int32_t node) const
    {
        return skeleton->m_AxesArray[skeleton->m_Node[node].m_AxesId];
    }

    kinetra::HumanConstant* human = nullptr;
    kinetra::Skeleton* skeleton = nullptr;
    kinetra::SkeletonPose* referencePose = nullptr;
    kinetra::SkeletonPose* local = nullptr;
    kinetra::SkeletonPose* global = nullptr;

    // Must differ from every BodyBone, and must not be used as an index into m_HumanBoneIndex or
    // m_HumanBoneMass.
    static constexpr int32_t kIndexFinger = 100;

private:
    // Limits that differ per axis and per joint, the right side's sign flipped on y and z as a mirrored
    // rig would have it; the feet carry their length.
    static kinetra::SkeletonAxes Axes(int32_t type, int32_t ordinal, int32_t bone)
    {
        using namespace kinetra;
        SkeletonAxes axes;
        // Cycles from 0 to 0.2, so each range still spans zero and joints five apart share their
        // limits. Ordinal 7 gives 0.1: x runs from -0.7 to 0.5, y from -0.7 to 0.8 and z from -0.7
        // to 1.1.
        const float spread = 0.05f * float(ordinal % 5);
        axes.m_LimitMin = {-0.6f - spread, -0.7f, -0.8f + spread, 0.0f};
        axes.m_LimitMax = {0.5f, 0.9f - spread, 1.0f + spread, 0.0f};
        axes.m_Type = type;
        const bool right = bone == kRightUpperLeg || bone == kRightLowerLeg || bone == kRightFoot ||
                           bone == kRightShoulder || bone == kRightUpperArm || bone == kRightLowerArm ||
                           bone == kRightHand;
        if (right)
            axes.m_Sgn = {1.0f, -1.0f, -1.0f, 1.0f};
        if (bone == kLeftFoot || bone == kRightFoot)
            axes.m_Length = 0.15f;
        return axes;
    }

    template <typename T> T* Copy(const std::vector<T>& values)
    {
        // The memory holds no T objects yet, so the elements are constructed in place rather than
        // assigned.
        T* elements = static_cast<T*>(m_Blocks.Allocate(values.size() * sizeof(T), alignof(T)));
        std::uninitialized_copy(values.begin(), values.end(), elements);
        return elements;
    }

    kinetra::memory::ChainedAllocator m_Blocks{16384};
};
