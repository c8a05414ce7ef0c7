#pragma once

#include <cstdint>
#include <vector>

#include "Runtime/Core/Containers/StlAllocator.h"
#include "Runtime/Objects/Behaviour.h"
#include "Runtime/Serialize/PPtr.h"

class AnimationClip;

// The legacy animation component: the clips it plays by name, the default one, how they wrap and when the
// component animates. Here are its stored fields; playing them is the legacy playback's.
class Animation final : public Behaviour
{
public:
    enum CullingType : int32_t
    {
        kCullingAlwaysAnimate = 0,
        kCullingBasedOnRenderers = 1,
    };

    explicit Animation(MemLabelIdentifier label) : Behaviour(label) {}
    const TypeRecord* GetType() const override;

    VANTO_DECLARE_TRANSFERS;

    using ClipList = std::vector<PPtr<AnimationClip>, stl_allocator<PPtr<AnimationClip>, kMemAnimation>>;

    PPtr<AnimationClip> m_Animation;
    ClipList m_Animations;
    int32_t m_WrapMode = 0;
    bool m_PlayAutomatically = true;
    bool m_AnimatePhysics = false;
    int32_t m_CullingType = kCullingAlwaysAnimate;

protected:
    // The frame update of legacy components is not part of this component yet: nothing to join.
    void AddToManager() override {}
    void RemoveFromManager() override {}
};
