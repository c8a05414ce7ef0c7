#pragma once

#include "Runtime/Core/Math/AnimationCurve.h"

// What an audio source asks of the low-pass filter component on its game object: the filter's level
// over the distance to the listener, and the cut-off the source computes from it (the filter writes it
// to its DSP).
class DistanceLowPassFilter
{
public:
    virtual const AnimationCurve& GetLowpassLevelCustomCurve() const = 0;
    virtual void SetDistanceCutoffFrequency(float hertz) = 0;

protected:
    ~DistanceLowPassFilter() = default;
};
