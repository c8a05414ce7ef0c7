#include "Runtime/Animation/Kinetra/AvatarEvaluation.h"

#include <new>

#include "Runtime/Animation/Kinetra/AvatarConstant.h"
#include "Runtime/Animation/Kinetra/EvaluationMemory.h"
#include "Runtime/Animation/Kinetra/HumanPose.h"
#include "Runtime/Animation/Kinetra/Math.h"
#include "Runtime/Animation/Kinetra/RootMotion.h"
#include "Runtime/Animation/Kinetra/Skeleton.h"
#include "Runtime/Animation/Kinetra/ValueArray.h"
#include "Runtime/Core/Log/LogAssert.h"

namespace kinetra
{
namespace
{
template <typename Record> Record* NewAvatarRecord(memory::Allocator& allocator)
{
    void* memory = allocator.Allocate(sizeof(Record), alignof(Record));
    return memory != nullptr ? new (memory) Record() : nullptr;
}

template <typename Record> void DeleteAvatarRecord(Record* record, memory::Allocator& allocator)
{
    if (record == nullptr)
        return;
    record->~Record();
    allocator.Deallocate(record);
}
} // namespace

AvatarInput* CreateAvatarInput(memory::Allocator& allocator)
{
    return NewAvatarRecord<AvatarInput>(allocator);
}

void DestroyAvatarInput(AvatarInput* input, memory::Allocator& allocator)
{
    DeleteAvatarRecord(input, allocator);
}

AvatarOutput* CreateAvatarOutput(const AvatarConstant& avatar, memory::Allocator& allocator)
{
    AvatarOutput* output = NewAvatarRecord<AvatarOutput>(allocator);
    if (output == nullptr || !avatar.HasSkeleton() || !avatar.IsHuman())
        return output;
    const Skeleton* human = avatar.m_Human->m_Skeleton.Get();
    output->m_HumanLocalPose = CreateSkeletonPose(human, allocator);
    output->m_HumanGlobalPose = CreateSkeletonPose(human, allocator);
    output->m_HumanWorkPose = CreateSkeletonPose(human, allocator);
    if (output->m_HumanLocalPose == nullptr || output->m_HumanGlobalPose == nullptr ||
        output->m_HumanWorkPose == nullptr)
    {
        DestroyAvatarOutput(output, allocator);
        return nullptr;
    }
    return output;
}

void DestroyAvatarOutput(AvatarOutput* output, memory::Allocator& allocator)
{
    if (output == nullptr)
        return;
    DestroySkeletonPose(output->m_HumanLocalPose, allocator);
    DestroySkeletonPose(output->m_HumanGlobalPose, allocator);
    DestroySkeletonPose(output->m_HumanWorkPose, allocator);
    DeleteAvatarRecord(output, allocator);
}

AvatarWorkspace* CreateAvatarWorkspace(const AvatarConstant& avatar, bool hasTransformHierarchy,
                                       memory::Allocator& allocator)
{
    AvatarWorkspace* workspace = NewAvatarRecord<AvatarWorkspace>(allocator);
    if (workspace == nullptr)
        return nullptr;
    bool failed = false;
    const Skeleton* skeleton = avatar.m_AvatarSkeleton.Get();
    if (avatar.HasSkeleton() && (!hasTransformHierarchy || avatar.IsHuman()))
    {
        workspace->m_AvatarLocalPose = CreateSkeletonPose(skeleton, allocator);
        failed |= workspace->m_AvatarLocalPose == nullptr;
    }
    if (avatar.HasSkeleton() && !hasTransformHierarchy)
    {
        workspace->m_AvatarMatrixPose = CreateSkeletonMatrixPose(skeleton, allocator);
        failed |= workspace->m_AvatarMatrixPose == nullptr;
    }
    if (avatar.IsHuman())
    {
        workspace->m_HumanPose = NewAvatarRecord<HumanPose>(allocator);
        workspace->m_SecondHumanPose = NewAvatarRecord<HumanPose>(allocator);
        failed |= workspace->m_HumanPose == nullptr || workspace->m_SecondHumanPose == nullptr;
    }
    if (failed)
    {
        DestroyAvatarWorkspace(workspace, allocator);
        return nullptr;
    }
    return workspace;
}

void DestroyAvatarWorkspace(AvatarWorkspace* workspace, memory::Allocator& allocator)
{
    if (workspace == nullptr)
        return;
    UnbindAvatarWorkspaceValues(*workspace, allocator);
    DestroySkeletonPose(workspace->m_AvatarLocalPose, allocator);
    DestroySkeletonMatrixPose(workspace->m_AvatarMatrixPose, allocator);
    DeleteAvatarRecord(workspace->m_HumanPose, allocator);
    DeleteAvatarRecord(workspace->m_SecondHumanPose, allocator);
    DeleteAvatarRecord(workspace, allocator);
}

bool BindAvatarWorkspaceValues(AvatarWorkspace& workspace, bool withRootMotion, const ValueArrayConstant* constant,
                               memory::Allocator& allocator)
{
    if (withRootMotion)
    {
        workspace.m_RootMotion = NewAvatarRecord<RootMotionOutput>(allocator);
        if (workspace.m_RootMotion != nullptr)
            ResetRootMotionOutput(*workspace.m_RootMotion);
    }
    workspace.m_Values = CreateValueArray(constant, allocator);
    workspace.m_ValueMask = CreateValueArrayMask(constant, allocator);
    if ((withRootMotion && workspace.m_RootMotion == nullptr) || workspace.m_Values == nullptr ||
        workspace.m_ValueMask == nullptr)
    {
        UnbindAvatarWorkspaceValues(workspace, allocator);
        return false;
    }
    return true;
}

void UnbindAvatarWorkspaceValues(AvatarWorkspace& workspace, memory::Allocator& allocator)
{
    DeleteAvatarRecord(workspace.m_RootMotion, allocator);
    DestroyValueArray(workspace.m_Values, allocator);
    DestroyValueArrayMask(workspace.m_ValueMask, allocator);
    workspace.m_RootMotion = nullptr;
    workspace.m_Values = nullptr;
    workspace.m_ValueMask = nullptr;
}

void IntegrateRootMotion(const AvatarConstant& avatar, const AvatarInput& input, const AvatarWorkspace& workspace,
                         AvatarMemory& memory)
{
    using namespace math;
    if (workspace.m_RootMotion == nullptr)
        return;
    // The velocities are per second; the step is the animator's, not the clips'.
    RootMotionOutput step;
    step.m_DeltaTime = input.m_DeltaTime;
    step.m_Velocity = workspace.m_RootMotion->m_Velocity;
    step.m_AngularVelocity = workspace.m_RootMotion->m_AngularVelocity;
    float3 d = DisplacementFromVelocity(step);
    if (avatar.IsHuman())
        d = Scale(d, avatar.m_Human->m_Scale);
    xform& x = memory.m_AvatarX;
    x.t = Add(x.t, QuatRotate(x.q, Mul(x.s, d)));
    x.q = QuatMul(x.q, RotationFromAngularVelocity(step));
}

void UpdateFirstEvaluation(AvatarMemory& memory, float deltaTime)
{
    memory.m_FirstEval = memory.m_FirstEval && deltaTime == 0.0f;
}

bool SkipHumanAvatarSteps(const AvatarConstant& avatar, AvatarOutput& output)
{
    if (!avatar.IsHuman())
        return false;
    if (!output.m_HumanStepsReported)
    {
        output.m_HumanStepsReported = true;
        ReportLogMessage("Humanoid avatars are not supported by this build yet", 0, "", __LINE__, kLogModeWarning, 0, 0,
                         0);
    }
    return true;
}
} // namespace kinetra
