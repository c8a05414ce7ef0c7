#include "Runtime/Animation/Animation.h"

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Objects/ClassImplementation.h"
#include "Runtime/Objects/ObjectTransfer.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Serialize/TransferKindTraits.h"

namespace
{
constexpr int kAnimationVersion = 3;
} // namespace

const TypeRecord* Animation::GetType() const
{
    return &TypeOf::Animation;
}

template <class TransferFunction> void Animation::Transfer(TransferFunction& transfer)
{
    transfer.SetVersion(kAnimationVersion);
    Behaviour::Transfer(transfer);
    transfer.Transfer(m_Animation, "m_Animation");
    transfer.TransferSTLStyleArray(m_Animations, "m_Animations");
    transfer.Transfer(m_WrapMode, "m_WrapMode");
    // Version 2 had a visibility flag where the culling type is now.
    if constexpr (std::is_same_v<TransferFunction, TypeTreeSafeReader>)
    {
        if (transfer.IsVersion(2))
        {
            bool animateOnlyIfVisible = false;
            transfer.Transfer(animateOnlyIfVisible, "m_AnimateOnlyIfVisible");
            m_CullingType = transfer.DidReadLastProperty() && animateOnlyIfVisible ? kCullingBasedOnRenderers
                                                                                   : kCullingAlwaysAnimate;
        }
    }
    transfer.Transfer(m_PlayAutomatically, "m_PlayAutomatically");
    transfer.Transfer(m_AnimatePhysics, "m_AnimatePhysics");
    transfer.Align();
    transfer.Transfer(m_CullingType, "m_CullingType");
    // The two kinds of culling by renderer that older data tells apart are one now.
    if constexpr (kIsReadingTransfer<TransferFunction>)
    {
        if (m_CullingType == 2 || m_CullingType == 3)
            m_CullingType = kCullingBasedOnRenderers;
    }
}

VANTO_IMPLEMENT_TRANSFERS(Animation);

VANTO_REGISTER_CLASS(Animation, Animation);
