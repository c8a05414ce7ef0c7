#pragma once

#include <cstdint>

#include "Runtime/Core/Math/AnimationCurve.h"

// How a MinMaxCurve gives its value.
enum MinMaxCurveState : int16_t
{
    kMinMaxCurveConstant = 0,     // the scalar
    kMinMaxCurveCurve = 1,        // the max curve times the scalar
    kMinMaxCurveTwoCurves = 2,    // a random blend between the two curves, times the scalar
    kMinMaxCurveTwoConstants = 3, // a random blend between the curves' first key values, times the scalar
};

// A particle setting over a normalised time: a constant, a curve or a random blend of two. A new one
// is the constant 1, its max curve two keys of 1 and its min curve two keys of 0, so that every form of
// it equals the scalar.
class MinMaxCurve
{
public:
    MinMaxCurve();

    static const char* GetTypeString() { return "MinMaxCurve"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer);

    // Stores the result in isOptimized: whether the curves can be evaluated in a closed form.
    // This build always evaluates curves by their keys, so only the constant forms report true.
    bool PrepareCurves();
    // The value at time t in [0, 1] with the random value r in [0, 1].
    float Evaluate(float t, float r) const;
    // The lowest and highest values the curve can give, from its keys times the scalar.
    void GetRange(float& lower, float& upper) const;

    // The constant form with the scalar, prepared.
    void SetConstant(float value);

    float scalar = 1.0f;
    MinMaxCurveState minMaxState = kMinMaxCurveConstant;
    bool isOptimized = true;
    AnimationCurve maxCurve;
    AnimationCurve minCurve;
};
