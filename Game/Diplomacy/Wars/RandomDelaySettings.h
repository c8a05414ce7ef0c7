#pragma once

// A random delay in seconds between a minimum and a maximum, never below 0: how long a war screen's
// operation picture stays before it changes. Drawn from the caller's own generator, so that a screen
// never moves the game's.

#include "ScriptingAPI/Math/Random.h"
#include "Shims/ScriptRuntime/CoreLibrary.h"

namespace Game
{
class RandomDelaySettings : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(RandomDelaySettings)
public:
    static RandomDelaySettings* New(float minimum, float maximum);

    float minimum = 1.0f;
    float maximum = 1.0f;

    // max(0, a value from minimum to maximum); the generator steps once.
    float Draw(VantoEngine::RandomSequence& generator) const;
};
} // namespace Game
