#pragma once

#include <cstdint>

#include "Runtime/Animation/Kinetra/KinetraAllocator.h"
#include "Runtime/Animation/Kinetra/OffsetPtr.h"
#include "Runtime/Animation/Kinetra/Skeleton.h"
#include "Runtime/Animation/Kinetra/Xform.h"

// A character rig as the evaluation reads it: the avatar's skeleton with its reference pose, an optional
// humanoid description, the node that carries root motion, and the node maps between them. The default
// avatar an animator makes for itself has no skeleton and no human, so every step accepts both absent.
namespace kinetra
{
enum BodyBone : int32_t
{
    kHips,
    kLeftUpperLeg,
    kRightUpperLeg,
    kLeftLowerLeg,
    kRightLowerLeg,
    kLeftFoot,
    kRightFoot,
    kSpine,
    kChest,
    kNeck,
    kHead,
    kLeftShoulder,
    kRightShoulder,
    kLeftUpperArm,
    kRightUpperArm,
    kLeftLowerArm,
    kRightLowerArm,
    kLeftHand,
    kRightHand,
    kLeftToes,
    kRightToes,
    kLeftEye,
    kRightEye,
    kJaw,
    kLastBone,
};

// Five fingers of three phalanges per hand.
constexpr int kFingerBoneCount = 15;

// Index ranges of the human name table.
constexpr uint32_t kFingerNameStart = 0;
constexpr uint32_t kPhalangeNameStart = 5;
constexpr uint32_t kFingerDoFNameStart = 8;
constexpr uint32_t kBodyBoneNameStart = 12;
constexpr uint32_t kMuscleNameStart = 36;
constexpr uint32_t kHumanNameCount = 88;
// Finger, phalange, finger degree-of-freedom, body-bone and muscle names by table index; null past the end.
const char* GetHumanName(uint32_t index);

// The bone of each goal (left foot, right foot, left hand, right hand) and of each translation degree of
// freedom; -1 for a translation index of 7 or more.
BodyBone GoalBone(uint32_t goal);
int32_t TranslationDoFBone(uint32_t index);

// The humanoid description. Nothing here builds one; the solvers complete and read it.
struct HumanConstant
{
    OffsetPtr<Skeleton> m_Skeleton;
    // Local reference pose of the human skeleton.
    OffsetPtr<SkeletonPose> m_SkeletonPose;
    // The human skeleton node carrying each body bone, -1 absent; then each hand's finger bones.
    int32_t m_HumanBoneIndex[kLastBone] = {};
    int32_t m_LeftHandBoneIndex[kFingerBoneCount] = {};
    int32_t m_RightHandBoneIndex[kFingerBoneCount] = {};
    // The character's height factor: root and goal translations are multiplied by it.
    float m_Scale = 1.0f;
    float m_ArmTwist = 0.0f;
    float m_ForeArmTwist = 0.0f;
    float m_UpperLegTwist = 0.0f;
    float m_LegTwist = 0.0f;
    float m_ArmStretch = 0.0f;
    float m_LegStretch = 0.0f;
    float m_FeetSpacing = 0.0f;
    bool m_HasTDoF = false;
    // The rig's own root frame: the body rotation is measured against its rotation.
    xform m_RootX;
    // Per body bone its share of the body's mass, weighting the body centre.
    float m_HumanBoneMass[kLastBone] = {};
};

struct AvatarConstant
{
    OffsetPtr<Skeleton> m_AvatarSkeleton;
    // Local; it also supplies every node no curve drives.
    OffsetPtr<SkeletonPose> m_AvatarSkeletonPose;
    OffsetPtr<SkeletonPose> m_DefaultPose;
    uint32_t m_SkeletonNameIDCount = 0;
    OffsetPtr<uint32_t> m_SkeletonNameIDArray;
    OffsetPtr<HumanConstant> m_Human;
    // Per human node the avatar node of its identifier, -1 none.
    uint32_t m_HumanSkeletonIndexCount = 0;
    OffsetPtr<int32_t> m_HumanSkeletonIndexArray;
    // Per avatar node the human node mapped to it, -1 none.
    uint32_t m_HumanSkeletonReverseIndexCount = 0;
    OffsetPtr<int32_t> m_HumanSkeletonReverseIndexArray;
    // -1 when root motion comes from the clip's root curves.
    int32_t m_RootMotionBoneIndex = -1;
    xform m_RootMotionBoneX;
    OffsetPtr<Skeleton> m_RootMotionSkeleton;
    OffsetPtr<SkeletonPose> m_RootMotionSkeletonPose;
    // Per root-motion skeleton node the avatar node of its identifier, -1 none.
    uint32_t m_RootMotionSkeletonIndexCount = 0;
    OffsetPtr<int32_t> m_RootMotionSkeletonIndexArray;

    bool HasSkeleton() const { return !m_AvatarSkeleton.IsNull() && m_AvatarSkeleton->m_Count != 0; }
    bool IsHuman() const
    {
        return !m_Human.IsNull() && !m_Human->m_Skeleton.IsNull() && m_Human->m_Skeleton->m_Count != 0;
    }
};

// Refers to the pieces it is given (any may be null; they stay their owner's) and builds the node maps:
// human to avatar and back for a human rig, else the root-motion map when a root-motion node is named.
// Null when the allocator fails.
AvatarConstant* CreateAvatarConstant(Skeleton* skeleton, SkeletonPose* skeletonPose, SkeletonPose* defaultPose,
                                     HumanConstant* human, Skeleton* rootMotionSkeleton, int32_t rootMotionNode,
                                     const xform& rootMotionNodeX, memory::Allocator& allocator);
// Frees the maps and the record; null accepted.
void DestroyAvatarConstant(AvatarConstant* avatar, memory::Allocator& allocator);

// The old field names stored avatar constants may use, for the type-tree-checked read.
void RegisterAvatarConstantRenames();
} // namespace kinetra
