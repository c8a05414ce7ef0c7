/*
 * Evaluates and serializes a particle colour that is constant, taken from a gradient, or picked at
 * random between two extremes. EvaluateGroup and Evaluate switch on minMaxState in parallel, one
 * for four lanes and one for a single particle, so a new state needs a case in both. The random
 * value r is a blend weight in the two-valued states and the gradient time in the default case.
 * Transfer exchanges the byte colours as floats, except when it reads old data.
 */
#include "Runtime/Particles/MinMaxGradient.h"

#include <algorithm>
#include <cmath>
#include <type_traits>

#include "Runtime/Particles/ParticleColorMultiply.h"
#include "Runtime/Particles/ParticleTransfer.h"

namespace
{
// The 8-bit blend of a and b by r in [0, 1].
ColorRGBA32 BlendColor32(const ColorRGBA32& a, const ColorRGBA32& b, float r)
{
    const uint32_t weight = ColorRGBA32::UnitFloatToByte(r);
    // Adding 127 before the division rounds to nearest instead of down. With from 10, to 200 and r
    // 0.25 the weight is 64 and the sum 10 * 191 + 200 * 64 + 127 = 14837, which gives 58.
    const auto channel = [weight](uint8_t from, uint8_t to)
    { return static_cast<uint8_t>((from * (255u - weight) + to * weight + 127u) / 255u); };
    return ColorRGBA32(channel(a.r, b.r), channel(a.g, b.g), channel(a.b, b.b), channel(a.a, b.a));
}

template <class TransferFunction>
void TransferAsFloats(TransferFunction& transfer, ColorRGBA32& color, const char* name)
{
    ColorRGBAf channels = color.ToColorRGBAf();
    transfer.Transfer(channels, name);
    // Only a reading transfer has put new values into channels, so a writing one leaves the source
    // colour untouched.
    if constexpr (kIsReadingTransfer<TransferFunction>)
    {
        // A stored NaN has no byte: it reads as 0, like any value below the range.
        for (float* channel : {&channels.r, &channels.g, &channels.b, &channels.a})
            *channel = std::isnan(*channel) ? 0.0f : *channel;
        color = ColorRGBA32(channels);
    }
}
} // namespace

template <class TransferFunction> void MinMaxGradient::Transfer(TransferFunction& transfer)
{
    transfer.SetVersion(2);
    transfer.Transfer(maxGradient, "maxGradient");
    transfer.Transfer(minGradient, "minGradient");
    // The first version stored the colours as bytes.
    bool asBytes = false;
    if constexpr (std::is_same_v<TransferFunction, TypeTreeSafeReader>)
        asBytes = transfer.IsVersionAtMost(1);
    if (asBytes)
    {
        transfer.Transfer(minColor, "minColor");
        transfer.Transfer(maxColor, "maxColor");
    }
    else
    {
        TransferAsFloats(transfer, minColor, "minColor");
        TransferAsFloats(transfer, maxColor, "maxColor");
    }
    transfer.Transfer(minMaxState, "minMaxState");
    transfer.Align();
}
VANTO_PARTICLE_TRANSFER_KINDS(MinMaxGradient);

void MinMaxGradient::EvaluateGroup(const float t[4], const float r[4], ColorRGBA32 colors[4]) const
{
    switch (minMaxState)
    {
    case kMinMaxGradientConstantColor:
        std::fill(colors, colors + 4, maxColor);
        return;
    case kMinMaxGradientSingleGradient:
        maxGradient.Evaluate4(t, colors);
        return;
    case kMinMaxGradientTwoColors:
        for (int lane = 0; lane < 4; ++lane)
            colors[lane] = BlendColor32(minColor, maxColor, r[lane]);
        return;
    case kMinMaxGradientTwoGradients:
    {
        ColorRGBA32 low[4];
        minGradient.Evaluate4(t, low);
        maxGradient.Evaluate4(t, colors);
        // colors already holds the maximum gradient's result: each lane is read as the far end of
        // the blend, then overwritten in place.
        for (int lane = 0; lane < 4; ++lane)
            colors[lane] = BlendColor32(low[lane], colors[lane], r[lane]);
        return;
    }
    // Catches kMinMaxGradientRandomColor and any value outside the enum; r takes the place of the
    // time and t is not read.
    default:
        maxGradient.Evaluate4(r, colors);
        return;
    }
}

ColorRGBA32 MinMaxGradient::Evaluate(float t, float r) const
{
    switch (minMaxState)
    {
    case kMinMaxGradientConstantColor:
        return maxColor;
    case kMinMaxGradientSingleGradient:
        return maxGradient.EvaluateSingle(t);
    case kMinMaxGradientTwoColors:
        return BlendColorByWeight(minColor, maxColor, r);
    case kMinMaxGradientTwoGradients:
        return BlendColorByWeight(minGradient.EvaluateSingle(t), maxGradient.EvaluateSingle(t), r);
    default:
        return maxGradient.EvaluateSingle(r);
    }
}
