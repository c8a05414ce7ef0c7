/*
 * Holds the human name and bone tables, and builds the record that joins a rig's skeletons with
 * the node maps between them. CreateAvatarConstant stores the pieces it is given, sizes the maps
 * by the skeletons' node counts and fills them; DestroyAvatarConstant frees the maps and the
 * record but none of those pieces, which must therefore outlive the avatar. The table lookups are
 * independent of the record and answer an index past the end with a fixed value.
 */
#include "Runtime/Animation/Kinetra/AvatarConstant.h"

#include <new>

#include "Runtime/Serialize/AllowNameConversionTable.h"

namespace kinetra
{
namespace
{
// The position in this table is the index callers use, so the order must agree with the ranges in
// the header: fingers from 0, phalanges from 5, finger degrees of freedom from 8, body bones from
// 12, muscles from 36 to 87. The body bones follow the order of BodyBone: kHead is 10, and 12 + 10
// = 22 is "Head". Leaving a name out would still compile, shift those after it and leave a null at
// the end.
const char* const kHumanNames[kHumanNameCount] = {"Thumb",
                                                  "Index",
                                                  "Middle",
                                                  "Ring",
                                                  "Little",
                                                  "Proximal",
                                                  "Intermediate",
                                                  "Distal",
                                                  "1 Stretched",
                                                  "Spread",
                                                  "2 Stretched",
                                                  "3 Stretched",
                                                  "Hips",
                                                  "LeftUpperLeg",
                                                  "RightUpperLeg",
                                                  "LeftLowerLeg",
                                                  "RightLowerLeg",
                                                  "LeftFoot",
                                                  "RightFoot",
                                                  "Spine",
                                                  "Chest",
                                                  "Neck",
                                                  "Head",
                                                  "LeftShoulder",
                                                  "RightShoulder",
                                                  "LeftUpperArm",
                                                  "RightUpperArm",
                                                  "LeftLowerArm",
                                                  "RightLowerArm",
                                                  "LeftHand",
                                                  "RightHand",
                                                  "LeftToes",
                                                  "RightToes",
                                                  "LeftEye",
                                                  "RightEye",
                                                  "Jaw",
                                                  "Spine Front-Back",
                                                  "Spine Left-Right",
                                                  "Spine Twist Left-Right",
                                                  "Chest Front-Back",
                                                  "Chest Left-Right",
                                                  "Chest Twist Left-Right",
                                                  "Neck Nod Down-Up",
                                                  "Neck Tilt Left-Right",
                                                  "Neck Turn Left-Right",
                                                  "Head Nod Down-Up",
                                                  "Head Tilt Left-Right",
                                                  "Head Turn Left-Right",
                                                  "Left Eye Down-Up",
                                                  "Left Eye In-Out",
                                                  "Right Eye Down-Up",
                                                  "Right Eye In-Out",
                                                  "Jaw Close",
                                                  "Jaw Left-Right",
                                                  "Left Upper Leg Front-Back",
                                                  "Left Upper Leg In-Out",
                                                  "Left Upper Leg Twist In-Out",
                                                  "Left Lower Leg Stretch",
                                                  "Left Lower Leg Twist In-Out",
                                                  "Left Foot Up-Down",
                                                  "Left Foot Twist In-Out",
                                                  "Left Toes Up-Down",
                                                  "Right Upper Leg Front-Back",
                                                  "Right Upper Leg In-Out",
                                                  "Right Upper Leg Twist In-Out",
                                                  "Right Lower Leg Stretch",
                                                  "Right Lower Leg Twist In-Out",
                                                  "Right Foot Up-Down",
                                                  "Right Foot Twist In-Out",
                                                  "Right Toes Up-Down",
                                                  "Left Shoulder Down-Up",
                                                  "Left Shoulder Front-Back",
                                                  "Left Arm Down-Up",
                                                  "Left Arm Front-Back",
                                                  "Left Arm Twist In-Out",
                                                  "Left Forearm Stretch",
                                                  "Left Forearm Twist In-Out",
                                                  "Left Hand Down-Up",
                                                  "Left Hand In-Out",
                                                  "Right Shoulder Down-Up",
                                                  "Right Shoulder Front-Back",
                                                  "Right Arm Down-Up",
                                                  "Right Arm Front-Back",
                                                  "Right Arm Twist In-Out",
                                                  "Right Forearm Stretch",
                                                  "Right Forearm Twist In-Out",
                                                  "Right Hand Down-Up",
                                                  "Right Hand In-Out"};

// Indexed by goal number. The foot code of the evaluation relies on goal 0 being the left foot and
// goal 1 the right one. GoalBone repeats the length as a literal 4, so the two must change
// together.
constexpr BodyBone kGoalBones[] = {kLeftFoot, kRightFoot, kLeftHand, kRightHand};
// Indexed by translation degree of freedom: index 3, for example, gives kLeftUpperLeg, which is 1.
// TranslationDoFBone repeats the length as a literal 7.
constexpr BodyBone kTranslationDoFBones[] = {kSpine,         kChest,        kNeck,         kLeftUpperLeg,
                                             kRightUpperLeg, kLeftShoulder, kRightShoulder};

// `count` int32 from the allocator, or null for 0. False when the allocator fails.
bool AllocateMap(uint32_t count, uint32_t& countField, OffsetPtr<int32_t>& pointer, memory::Allocator& allocator)
{
    // No entries counts as success, not as a failed allocation: the count stays 0 and the pointer
    // null, and DestroyAvatarConstant skips such a map.
    if (count == 0)
        return true;
    auto* entries = static_cast<int32_t*>(allocator.Allocate(size_t(count) * sizeof(int32_t), alignof(int32_t)));
    if (entries == nullptr)
        return false;
    std::uninitialized_fill_n(entries, count, 0);
    // Count and pointer are set together and only after the allocation has succeeded, so a failure
    // leaves both fields as they were.
    countField = count;
    pointer.Set(entries);
    return true;
}

// An absent skeleton counts as one without nodes, so AllocateMap makes no map for it instead of
// failing.
uint32_t NodeCount(const Skeleton* skeleton)
{
    return skeleton != nullptr ? skeleton->m_Count : 0;
}
} // namespace

const char* GetHumanName(uint32_t index)
{
    return index < kHumanNameCount ? kHumanNames[index] : nullptr;
}

// A goal of 4 or more gives kLastBone. That is the number of bones, 24, and not a bone, so it must
// not be used to index a per-bone array such as m_HumanBoneIndex.
BodyBone GoalBone(uint32_t goal)
{
    return goal < 4 ? kGoalBones[goal] : kLastBone;
}

// Returns a plain integer because BodyBone has no value for "none"; callers have to test for -1
// before they index with the result.
int32_t TranslationDoFBone(uint32_t index)
{
    return index < 7 ? kTranslationDoFBones[index] : -1;
}

AvatarConstant* CreateAvatarConstant(Skeleton* skeleton, SkeletonPose* skeletonPose, SkeletonPose* defaultPose,
                                     HumanConstant* human, Skeleton* rootMotionSkeleton, int32_t rootMotionNode,
                                     const xform& rootMotionNodeX, memory::Allocator& allocator)
{
    void* record = allocator.Allocate(sizeof(AvatarConstant), 16);
    // Nothing else has been allocated yet, so there is nothing to release; the pieces passed in
    // remain the caller's on this path too.
    if (record == nullptr)
        return nullptr;
    AvatarConstant* avatar = new (record) AvatarConstant();
    // These are references to the caller's objects, with no copy made and no ownership taken.
    avatar->m_AvatarSkeleton.Set(skeleton);
    avatar->m_AvatarSkeletonPose.Set(skeletonPose);
    avatar->m_DefaultPose.Set(defaultPose);
    avatar->m_Human.Set(human);
    avatar->m_RootMotionSkeleton.Set(rootMotionSkeleton);
    avatar->m_RootMotionBoneIndex = rootMotionNode;
    avatar->m_RootMotionBoneX = rootMotionNodeX;

    bool made = true;
    // One kind of map set is built, never both: a human rig gets its two human maps even when a
    // root-motion node is named, and the root-motion map is left to rigs without a human.
    if (human != nullptr)
    {
        const Skeleton* humanSkeleton = human->m_Skeleton.Get();
        // The forward map has one entry per human node and the reverse map one per avatar node.
        // Each is stored in the record as soon as it exists, so if the second allocation fails,
        // DestroyAvatarConstant still finds and frees the first.
        made = AllocateMap(NodeCount(humanSkeleton), avatar->m_HumanSkeletonIndexCount,
                           avatar->m_HumanSkeletonIndexArray, allocator) &&
               AllocateMap(NodeCount(skeleton), avatar->m_HumanSkeletonReverseIndexCount,
                           avatar->m_HumanSkeletonReverseIndexArray, allocator);
        if (made)
        {
            // The forward map has to be filled first because the reverse one is derived from it.
            // If human node 0 is found at avatar node 3, forward entry 0 is 3 and reverse entry 3
            // is 0.
            BuildNodeIndexMap(avatar->m_HumanSkeletonIndexArray.Get(), humanSkeleton, skeleton);
            BuildReverseNodeIndexMap(avatar->m_HumanSkeletonReverseIndexArray.Get(),
                                     avatar->m_HumanSkeletonIndexArray.Get(), humanSkeleton, skeleton);
        }
    }
    else if (rootMotionNode != -1)
    {
        // A root-motion node of -1 skips this branch, which leaves the map null and its count 0.
        made = AllocateMap(NodeCount(rootMotionSkeleton), avatar->m_RootMotionSkeletonIndexCount,
                           avatar->m_RootMotionSkeletonIndexArray, allocator);
        if (made)
            BuildNodeIndexMap(avatar->m_RootMotionSkeletonIndexArray.Get(), rootMotionSkeleton, skeleton);
    }
    if (!made)
    {
        // The record is complete enough to destroy at this point: maps that were not made are
        // null.
        DestroyAvatarConstant(avatar, allocator);
        return nullptr;
    }
    return avatar;
}

void DestroyAvatarConstant(AvatarConstant* avatar, memory::Allocator& allocator)
{
    if (avatar == nullptr)
        return;
    // These are the three maps that CreateAvatarConstant may allocate. A map added there has to be
    // listed here as well, or it would leak both on destruction and when creation fails halfway.
    OffsetPtr<int32_t>* const maps[] = {&avatar->m_HumanSkeletonIndexArray, &avatar->m_HumanSkeletonReverseIndexArray,
                                        &avatar->m_RootMotionSkeletonIndexArray};
    for (OffsetPtr<int32_t>* map : maps)
    {
        if (!map->IsNull())
            allocator.Deallocate(map->Get());
    }
    allocator.Deallocate(avatar);
}

void RegisterAvatarConstantRenames()
{
    // The arguments are the type, the stored name and the present field name, so a stored
    // m_Skeleton ends up in m_AvatarSkeleton. If one of these fields is renamed again, its last
    // argument has to follow.
    RegisterAllowNameConversion("AvatarConstant", "m_Skeleton", "m_AvatarSkeleton");
    RegisterAllowNameConversion("AvatarConstant", "m_SkeletonPose", "m_AvatarSkeletonPose");
}
} // namespace kinetra
