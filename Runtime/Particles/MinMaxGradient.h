#pragma once

#include <cstdint>

#include "Runtime/Core/Math/ColorRGBA32.h"
#include "Runtime/Core/Math/Gradient.h"

// How a MinMaxGradient gives its colour.
enum MinMaxGradientState : int16_t
{
    kMinMaxGradientConstantColor = 0,  // maxColor
    kMinMaxGradientSingleGradient = 1, // maxGradient at the time
    kMinMaxGradientTwoColors = 2,      // a random blend of minColor and maxColor
    kMinMaxGradientTwoGradients = 3,   // a random blend of the two gradients at the time
    kMinMaxGradientRandomColor = 4,    // maxGradient at a random time (and every state above)
};

// The colour value of the particle modules: constant, from a gradient, or random between two colours or
// two gradients. New ones are white in every form.
struct MinMaxGradient
{
    Gradient maxGradient;
    Gradient minGradient;
    ColorRGBA32 minColor{255, 255, 255, 255};
    ColorRGBA32 maxColor{255, 255, 255, 255};
    int16_t minMaxState = kMinMaxGradientConstantColor;

    static const char* GetTypeString() { return "MinMaxGradient"; }
    // The colours are bytes here and floats in the stream.
    template <class TransferFunction> void Transfer(TransferFunction& transfer);

    // The colours of four particles at times t in [0, 1] with the random values r in [0, 1]; a gradient is
    // evaluated once for all four lanes.
    void EvaluateGroup(const float t[4], const float r[4], ColorRGBA32 colors[4]) const;
    // The colour of one particle at time t in [0, 1] with the random value r, the gradients evaluated directly by
    // their modes and the two-valued states blended by BlendColorByWeight.
    ColorRGBA32 Evaluate(float t, float r) const;
};
