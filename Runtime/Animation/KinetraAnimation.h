#pragma once

#include "Runtime/Core/Interfaces/IAnimation.h"

// The animation module as the engine reaches it: bindings other modules register for their classes, and
// what skinning asks of an animator (its skeleton's bones, the fence of its evaluation). Published at
// engine start-up and withdrawn at shutdown.
class KinetraAnimation final : public IAnimation
{
public:
    bool GetBoneIndices(Vanto::Component& animator, const uint32_t* boneHashes, uint32_t count,
                        uint16_t* indices) override;
    void RegisterBinding(int32_t classID, int32_t bindingKind, IAnimationBinding* binding) override;
    JobFence GetEvaluationFence(Vanto::Component& animator) override;

    static void RegisterModuleCallbacks();
    // Publishes the module, makes the legacy update lists and fills the animation slots.
    static void Initialize();
    // The reverse; the module slot is null afterwards.
    static void Cleanup();
};
