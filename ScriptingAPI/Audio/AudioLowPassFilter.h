#pragma once

// VantoEngine.AudioLowPassFilter: a low-pass filter component on an audio source or listener.

#include "ScriptingAPI/Core/Behaviour.h"

namespace VantoEngine
{
class AudioLowPassFilter final : public Behaviour
{
    SCRIPTRT_MANAGED_CLASS(AudioLowPassFilter)
public:
    void set_cutoffFrequency(float value); // hertz
};
} // namespace VantoEngine
