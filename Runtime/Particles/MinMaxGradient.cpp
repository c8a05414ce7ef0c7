#include "Runtime/Particles/MinMaxGradient.h"

#include <algorithm>

namespace
{
// The 8-bit blend of a and b by r in [0, 1].
ColorRGBA32 BlendColor32(const ColorRGBA32& a, const ColorRGBA32& b, float r)
{
    const uint32_t weight = static_cast<uint32_t>(std::clamp(r, 0.0f, 1.0f) * 255.0f + 0.5f);
    const auto channel = [weight](uint8_t from, uint8_t to)
    { return static_cast<uint8_t>((from * (255u - weight) + to * weight + 127u) / 255u); };
    return ColorRGBA32(channel(a.r, b.r), channel(a.g, b.g), channel(a.b, b.b), channel(a.a, b.a));
}
} // namespace

ColorRGBA32 MinMaxGradient::Evaluate(float t, float r) const
{
    switch (minMaxState)
    {
    case kMinMaxGradientConstantColor:
        return maxColor;
    case kMinMaxGradientSingleGradient:
        return maxGradient.Evaluate(t);
    case kMinMaxGradientTwoColors:
        return BlendColor32(minColor, maxColor, r);
    case kMinMaxGradientTwoGradients:
        return BlendColor32(minGradient.Evaluate(t), maxGradient.Evaluate(t), r);
    default:
        return maxGradient.Evaluate(r);
    }
}
