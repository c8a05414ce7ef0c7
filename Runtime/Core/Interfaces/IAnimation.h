#pragma once

#include <cstdint>

#include "Runtime/Core/Jobs/JobFence.h"

class IAnimationBinding;
namespace Vanto
{
class Component;
}

// The animation module, as other modules reach it through GetIAnimation (null while it is absent). The
// animator arguments are Animator components; the core does not know the class.
class IAnimation
{
public:
    // The node of the animator's avatar skeleton for each bone (the CRC-32 of its name). False when the
    // animator is going away or has no bound skeleton, and at the first bone the skeleton lacks (reported,
    // the indices from there on left as they were); true for no bones.
    virtual bool GetBoneIndices(Vanto::Component& animator, const uint32_t* boneHashes, uint32_t count,
                                uint16_t* indices) = 0;
    // Animates the properties of a class (persistent class identifier) that have no serialized path
    // through the binding, under the given binding kind. The binding stays the caller's.
    virtual void RegisterBinding(int32_t classID, int32_t bindingKind, IAnimationBinding* binding) = 0;
    // The animator's evaluation job still running, which skinning jobs reading its pose wait on.
    virtual JobFence GetEvaluationFence(Vanto::Component& animator) = 0;
    virtual ~IAnimation() = default;
};
