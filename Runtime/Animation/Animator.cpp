#include "Runtime/Animation/Animator.h"

#include <type_traits>

#include "Runtime/Objects/ClassImplementation.h"
#include "Runtime/Objects/ObjectTransfer.h"
#include "Runtime/Objects/RegisteredTypes.h"

namespace
{
constexpr uint32_t kAnimatorBoolMetaFlag = 0x800000;
} // namespace

const TypeRecord* Animator::GetType() const
{
    return &TypeOf::Animator;
}

template <class TransferFunction> void Animator::Transfer(TransferFunction& transfer)
{
    transfer.SetVersion(3);
    DirectorPlayer::Transfer(transfer);
    transfer.Align();
    transfer.Transfer(m_Avatar, "m_Avatar");
    transfer.Transfer(m_Controller, "m_Controller");
    if constexpr (std::is_same_v<TransferFunction, ReferenceRemapper>)
        return;
    transfer.Transfer(m_CullingMode, "m_CullingMode");
    transfer.Transfer(m_UpdateMode, "m_UpdateMode");
    transfer.Transfer(m_ApplyRootMotion, "m_ApplyRootMotion", kAnimatorBoolMetaFlag);
    transfer.Transfer(m_LinearVelocityBlending, "m_LinearVelocityBlending", kAnimatorBoolMetaFlag);
    // Animators of version 2 and older said "animate physics" with a bool of their own.
    if constexpr (std::is_same_v<TransferFunction, TypeTreeSafeReader>)
    {
        if (transfer.IsVersionAtMost(2))
        {
            bool animatePhysics = false;
            transfer.Transfer(animatePhysics, "m_AnimatePhysics");
            m_UpdateMode = animatePhysics ? kUpdateAnimatePhysics : kUpdateNormal;
        }
    }
    transfer.Align();
    transfer.Transfer(m_HasTransformHierarchy, "m_HasTransformHierarchy", kAnimatorBoolMetaFlag);
    transfer.Transfer(m_AllowConstantClipSamplingOptimization, "m_AllowConstantClipSamplingOptimization",
                      kAnimatorBoolMetaFlag);
    transfer.Align();
}

VANTO_IMPLEMENT_TRANSFERS(Animator);

VANTO_REGISTER_CLASS(Animator, Animator);
