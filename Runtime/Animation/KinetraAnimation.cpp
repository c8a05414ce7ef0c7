/*
 * Connects the animation module to the engine's start-up and shutdown and answers what skinning
 * asks of an animator. A static registrar hands over RegisterModuleCallbacks, which puts
 * Initialize and Cleanup on the global callbacks; between those two calls s_Module holds the one
 * instance. The queries take a plain component and turn it into an Animator first, with an empty
 * answer for other types.
 */
#include "Runtime/Animation/KinetraAnimation.h"

#include "Runtime/Animation/AnimationBindingCache.h"
#include "Runtime/Animation/AnimationModule.h"
#include "Runtime/Animation/Animator.h"
#include "Runtime/Animation/Avatar.h"
#include "Runtime/Animation/Kinetra/AvatarConstant.h"
#include "Runtime/Animation/Kinetra/MuscleCurveTable.h"
#include "Runtime/Animation/Kinetra/Skeleton.h"
#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/Core/Init/StaticModules.h"
#include "Runtime/Core/Interfaces/ModuleInterfaceSlots.h"
#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Objects/RegisteredTypes.h"

#include <string>

namespace
{
// Non-null from Initialize to Cleanup; both use it to make a repeated call do nothing.
KinetraAnimation* s_Module = nullptr;

void NoOp() {}

const StaticModuleRegistrar s_AnimationModuleRegistrar(&KinetraAnimation::RegisterModuleCallbacks, 0);

Animator* AsAnimator(Vanto::Component& component)
{
    // The type check comes before the static_cast, which by itself would accept an unrelated
    // component.
    return component.IsDerivedFrom(&TypeOf::Animator) ? static_cast<Animator*>(&component) : nullptr;
}
} // namespace

bool KinetraAnimation::GetBoneIndices(Vanto::Component& component, const uint32_t* boneHashes, uint32_t count,
                                      uint16_t* indices)
{
    Animator* animator = AsAnimator(component);
    if (animator == nullptr || animator->IsBeingDestroyed())
        return false;
    const kinetra::AvatarConstant* avatar = animator->GetBoundAvatarConstant();
    if (avatar == nullptr || avatar->m_AvatarSkeleton.IsNull())
        return false;
    const kinetra::Skeleton& skeleton = *avatar->m_AvatarSkeleton;
    // Results are written as they are found, so after a miss the entries before it are already
    // filled and the rest are untouched. Callers must not use the array when this returns false.
    for (uint32_t i = 0; i < count; ++i)
    {
        const int32_t node = kinetra::FindSkeletonNodeById(&skeleton, boneHashes[i]);
        if (node < 0)
        {
            const Avatar* asset = animator->GetAvatarAsset();
            const std::string message =
                std::string("The input bones do not match the skeleton of the Avatar(") +
                (asset != nullptr ? asset->GetName() : "NULL") +
                ").\nPlease check if the Avatar is generated in optimized mode, or if the Avatar is valid for the "
                "attached SkinnedMeshRenderer.";
            ReportLogMessage(message.c_str(), 0, "", __LINE__, kLogModeError,
                             asset != nullptr ? asset->GetInstanceID() : 0, 0, 0);
            return false;
        }
        indices[i] = static_cast<uint16_t>(node);
    }
    return true;
}

void KinetraAnimation::RegisterBinding(int32_t classID, int32_t bindingKind, IAnimationBinding* binding)
{
    GetAnimationBindingCache().RegisterBinding(classID, bindingKind, binding);
}

// A component that is not an animator gets a default-constructed fence.
JobFence KinetraAnimation::GetEvaluationFence(Vanto::Component& component)
{
    Animator* animator = AsAnimator(component);
    return animator != nullptr ? animator->GetEvaluationFence() : JobFence();
}

void KinetraAnimation::RegisterModuleCallbacks()
{
    GlobalCallbackRegistry& callbacks = GetGlobalCallbacks();
    callbacks.registered.Register(&NoOp);
    callbacks.initialized.Register(&KinetraAnimation::Initialize);
    callbacks.cleanup.Register(&KinetraAnimation::Cleanup);
}

void KinetraAnimation::Initialize()
{
    if (s_Module != nullptr)
        return;
    kinetra::BuildMuscleCurveTable();
    s_Module = VANTO_NEW(KinetraAnimation, kMemAnimation)();
    SetIAnimation(s_Module);
    InitializeAnimationManager();
}

void KinetraAnimation::Cleanup()
{
    if (s_Module == nullptr)
        return;
    CleanupAnimationManager();
    // Clears the slot only while it still holds this module, so an interface someone else
    // published since then stays.
    if (GetIAnimation() == s_Module)
        SetIAnimation(nullptr);
    // Deleted last: the manager is down and the slot no longer points here.
    VantoDelete(s_Module, kMemAnimation);
    s_Module = nullptr;
}
