#pragma once

#include <cstdint>

class IAnimationBinding;

// The animation module, as other modules reach it through GetIAnimation (null while it is absent).
class IAnimation
{
public:
    virtual ~IAnimation() = default;
    // Animates the properties of a class (persistent class identifier) that have no serialized path
    // through the binding, under the given binding kind. The binding stays the caller's.
    virtual void RegisterBinding(int32_t classID, int32_t bindingKind, IAnimationBinding* binding) = 0;
};
