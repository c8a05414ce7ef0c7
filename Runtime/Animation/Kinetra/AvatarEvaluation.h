#pragma once

#include <cstdint>

#include "Runtime/Animation/Kinetra/KinetraAllocator.h"
#include "Runtime/Animation/Kinetra/Xform.h"

// The per-animator records an avatar is evaluated through: what the animator sets before an evaluation, what
// the playable graph evaluates into, and what the avatar steps produce. Absent parts are null; every
// destroy accepts null.
namespace kinetra
{
struct AvatarConstant;
struct AvatarMemory;
struct HumanPose;
struct RootMotionOutput;
struct SkeletonMatrixPose;
struct SkeletonPose;
struct ValueArray;
struct ValueArrayConstant;
struct ValueArrayMask;

struct AvatarInput
{
    float m_DeltaTime = 0.0f;
    int32_t m_TargetIndex = -1;
    float m_TargetNormalizedTime = 1.0f;
    // How strongly the human step keeps the point between the feet in place.
    float m_FeetPivotWeight = 1.0f;
    // Keep each foot goal where it was unless the body or the foot moves fast enough.
    bool m_StabilizeFeet = false;
    // The first human pose is not evaluated; the second is copied onto it.
    bool m_IsCulled = false;
    bool m_LinearVelocityBlending = false;
    // Set by the graph from its states; enables the foot-goal adjustment.
    bool m_FeetIKRequested = false;
};

struct AvatarWorkspace
{
    ValueArray* m_Values = nullptr;
    ValueArrayMask* m_ValueMask = nullptr;
    SkeletonPose* m_AvatarLocalPose = nullptr;
    // The global matrices written to the scene (an animator without a transform hierarchy).
    SkeletonMatrixPose* m_AvatarMatrixPose = nullptr;
    RootMotionOutput* m_RootMotion = nullptr;
    // A human rig only.
    HumanPose* m_HumanPose = nullptr;
    HumanPose* m_SecondHumanPose = nullptr;
};

struct AvatarOutput
{
    // Local, global and work poses of the human skeleton, for a human rig with a skeleton.
    SkeletonPose* m_HumanLocalPose = nullptr;
    SkeletonPose* m_HumanGlobalPose = nullptr;
    SkeletonPose* m_HumanWorkPose = nullptr;
    // Where the root steps move the avatar this evaluation.
    xform m_AvatarX;
    bool m_NeedsIK = false;
    bool m_IKPassRuns = false;
    bool m_NeedsWrite = false;
};

// Null when the allocator fails.
AvatarInput* CreateAvatarInput(memory::Allocator& allocator);
void DestroyAvatarInput(AvatarInput* input, memory::Allocator& allocator);
AvatarOutput* CreateAvatarOutput(const AvatarConstant& avatar, memory::Allocator& allocator);
void DestroyAvatarOutput(AvatarOutput* output, memory::Allocator& allocator);
// Without a transform hierarchy an avatar with a skeleton gets its local and matrix poses; with one, only a
// human rig with a skeleton gets the local pose. A human rig gets both human poses.
AvatarWorkspace* CreateAvatarWorkspace(const AvatarConstant& avatar, bool hasTransformHierarchy,
                                       memory::Allocator& allocator);
void DestroyAvatarWorkspace(AvatarWorkspace* workspace, memory::Allocator& allocator);
// The root-motion output (identity-reset) when asked, then the values and their mask for the constant.
// False when the allocator fails; whatever was made is then unbound again.
[[nodiscard]] bool BindAvatarWorkspaceValues(AvatarWorkspace& workspace, bool withRootMotion,
                                             const ValueArrayConstant* constant, memory::Allocator& allocator);
void UnbindAvatarWorkspaceValues(AvatarWorkspace& workspace, memory::Allocator& allocator);

// The generic root step: the memory's avatar transform moves by the evaluated velocities over the input's
// time step (the displacement scaled by the human scale for a human rig).
void IntegrateRootMotion(const AvatarConstant& avatar, const AvatarInput& input, const AvatarWorkspace& workspace,
                         AvatarMemory& memory);
// The human root step, into the output's avatar transform: after the first evaluation the feet goals move
// with the body less their own motion and the point between them is held (by the feet pivot weight times
// the clip's horizontal-motion weight); the pivot then leans towards the foot that moves less.
void IntegrateHumanRootMotion(const AvatarConstant& avatar, const AvatarInput& input, AvatarMemory& memory,
                              AvatarOutput& output, AvatarWorkspace& workspace);
// The first evaluation lasts until a step advances time.
void UpdateFirstEvaluation(AvatarMemory& memory, float deltaTime);

// The human steps, each doing nothing for an avatar that is not human or records made without the human
// parts. Puts the human pose onto the human skeleton (the second pose alone when `singlePose`, else the
// first with the goals and joints of the second), placed at the memory's avatar transform, and clears the
// second pose's look-at and goal weights; then adjusts both foot goals when the input asks for feet IK.
void RetargetHumanPose(const AvatarConstant& avatar, const AvatarInput& input, AvatarWorkspace& workspace,
                       const AvatarMemory& memory, AvatarOutput& output, bool singlePose);
// Foot 0 (left) or 1 (right): makes the foot goal of the second pose fully weighted; with foot
// stabilisation after the first evaluation it moves from where the foot was only as fast as the body or the
// foot moves, and it is set aside by the feet's spacing.
void AdjustFootGoal(int foot, const AvatarConstant& avatar, const AvatarInput& input, const AvatarMemory& memory,
                    const AvatarOutput& output, AvatarWorkspace& workspace);
// Roots the human skeleton at the second pose's root, sets the goals' hints from it when `computeHints`, runs
// the look-at and goal pass when any of its weights is above 0, keeps the feet goals in the memory for the
// next evaluation and clears the weights.
void SolveAvatarGoals(const AvatarConstant& avatar, AvatarWorkspace& workspace, AvatarMemory& memory,
                      AvatarOutput& output, bool computeHints);
// Distributes the limbs' twist over the human skeleton and writes it into the avatar's local pose, the hips
// expressed relative to the avatar's own nodes above the human root.
void WriteHumanToAvatarSkeleton(const AvatarConstant& avatar, AvatarWorkspace& workspace, const AvatarMemory& memory,
                                AvatarOutput& output);
} // namespace kinetra
