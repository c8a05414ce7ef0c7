#include "Runtime/Particles/MinMaxCurve.h"

#include <algorithm>

#include "Runtime/Particles/ParticleTransfer.h"

namespace
{
void MakeFlatCurve(AnimationCurve& curve, float value)
{
    curve.AddKey(Keyframe(0.0f, value));
    curve.AddKey(Keyframe(1.0f, value));
}

float FirstKeyValue(const AnimationCurve& curve)
{
    return curve.GetKeyCount() > 0 ? curve.GetKey(0).value : 0.0f;
}

void GrowByKeys(const AnimationCurve& curve, float scalar, float& lower, float& upper)
{
    for (int i = 0; i < curve.GetKeyCount(); ++i)
    {
        const float value = curve.GetKey(i).value * scalar;
        lower = std::min(lower, value);
        upper = std::max(upper, value);
    }
}
} // namespace

MinMaxCurve::MinMaxCurve()
{
    MakeFlatCurve(maxCurve, 1.0f);
    MakeFlatCurve(minCurve, 0.0f);
}

template <class TransferFunction> void MinMaxCurve::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(scalar, "scalar");
    transfer.Transfer(maxCurve, "maxCurve");
    transfer.Transfer(minCurve, "minCurve");
    transfer.Transfer(minMaxState, "minMaxState");
    transfer.Align();
}
VANTO_PARTICLE_TRANSFER_KINDS(MinMaxCurve);

bool MinMaxCurve::PrepareCurves()
{
    isOptimized = minMaxState == kMinMaxCurveConstant || minMaxState == kMinMaxCurveTwoConstants;
    return isOptimized;
}

float MinMaxCurve::Evaluate(float t, float r) const
{
    switch (minMaxState)
    {
    case kMinMaxCurveCurve:
        return maxCurve.Evaluate(t) * scalar;
    case kMinMaxCurveTwoCurves:
    {
        const float low = minCurve.Evaluate(t) * scalar;
        const float high = maxCurve.Evaluate(t) * scalar;
        return low + r * (high - low);
    }
    case kMinMaxCurveTwoConstants:
    {
        const float low = FirstKeyValue(minCurve) * scalar;
        const float high = FirstKeyValue(maxCurve) * scalar;
        return low + r * (high - low);
    }
    default:
        return scalar;
    }
}

void MinMaxCurve::GetRange(float& lower, float& upper) const
{
    switch (minMaxState)
    {
    case kMinMaxCurveCurve:
        lower = upper = FirstKeyValue(maxCurve) * scalar;
        GrowByKeys(maxCurve, scalar, lower, upper);
        return;
    case kMinMaxCurveTwoCurves:
        lower = upper = FirstKeyValue(maxCurve) * scalar;
        GrowByKeys(maxCurve, scalar, lower, upper);
        GrowByKeys(minCurve, scalar, lower, upper);
        return;
    case kMinMaxCurveTwoConstants:
        lower = std::min(FirstKeyValue(minCurve), FirstKeyValue(maxCurve)) * scalar;
        upper = std::max(FirstKeyValue(minCurve), FirstKeyValue(maxCurve)) * scalar;
        if (lower > upper)
            std::swap(lower, upper);
        return;
    default:
        lower = upper = scalar;
        return;
    }
}

void MinMaxCurve::SetConstant(float value)
{
    minMaxState = kMinMaxCurveConstant;
    scalar = value;
    PrepareCurves();
}
