#include "Runtime/Core/Math/Gradient.h"

#include <algorithm>
#include <utility>

#include "Runtime/Core/Assert.h"
#include "Runtime/Core/Math/Float4.h"

namespace
{
constexpr int kLanes = 4;
constexpr float kTimeScale = 65535.0f;
const ColorRGBA32 kWhite(255, 255, 255, 255);

// clamp(value, 0, 1) · scale rounded to the nearest integer; NaN gives 0.
int ToFixed(float value, float scale)
{
    const float clamped = value > 0.0f ? (value < 1.0f ? value : 1.0f) : 0.0f;
    return static_cast<int>(clamped * scale + 0.5f);
}

// Exchange sort by time over the first n slots. Equal times are never swapped, so they keep their order.
template <typename Time, typename Swap> void SortByTime(Time* times, int n, Swap swapSlots)
{
    if (n < 2)
        return;
    int j = 0;
    for (;;)
    {
        if (times[j + 1] < times[j])
        {
            std::swap(times[j], times[j + 1]);
            swapSlots(j, j + 1);
            if (j > 0)
                j -= 2;
        }
        if (j + 2 >= n)
            break;
        ++j;
    }
}

typedef int32_t GradientLanes __attribute__((vector_size(16)));

// The lanes' times on the key-time scale, clamped into the keys' range (NaN takes the first key's).
float4 KeyScaleTimes(const float* times, const uint16_t* keyTimes, int n)
{
    const float4 u = Float4Load(times) * kTimeScale + 0.5f;
    const float4 first = float4{} + static_cast<float>(keyTimes[0]);
    const float4 last = float4{} + static_cast<float>(keyTimes[n - 1]);
    const float4 below = last < u ? last : u;
    return first < below ? below : first;
}

uint32_t KeyWord(const ColorRGBA32* keys, int index)
{
    return keys[index].GetUInt32();
}

// The channels [firstChannel, endChannel) of the key bytes for n keys (colour or alpha), each lane the
// value of the first segment whose key time is at or above the lane's time (the last key's when none
// is), as key words. The keys are in time order, so a lane's segment follows the last key before the
// last one that lies below the lane: one compare and a few selects per key for all four lanes, without
// a branch or a load per lane.
template <bool kBlend>
GradientLanes EvaluatePass(const ColorRGBA32* keys, const uint16_t* keyTimes, int n, const float* times,
                           int firstChannel, int endChannel)
{
    VANTO_ASSERT(n >= 2 && n <= Gradient::kMaxKeys);
    const float4 u = KeyScaleTimes(times, keyTimes, n);
    const int first = kBlend ? 1 : 0;
    GradientLanes to = GradientLanes{} + static_cast<int32_t>(KeyWord(keys, first));
    GradientLanes from = GradientLanes{} + static_cast<int32_t>(KeyWord(keys, kBlend ? 0 : first));
    float4 start = float4{} + static_cast<float>(keyTimes[kBlend ? 0 : first]);
    float4 end = float4{} + static_cast<float>(keyTimes[first]);
    for (int k = first; k < n - 1; ++k)
    {
        const GradientLanes below = end < u;
        if constexpr (kBlend)
        {
            from = below ? to : from;
            start = below ? end : start;
        }
        to = below ? GradientLanes{} + static_cast<int32_t>(KeyWord(keys, k + 1)) : to;
        end = below ? float4{} + static_cast<float>(keyTimes[k + 1]) : end;
    }
    if constexpr (!kBlend)
        return to;

    float4 span = end - start;
    span = span < 1e-5f ? float4{} + 1e-5f : span;
    float4 fraction = (u - start) / span;
    fraction = fraction < 1.0f ? fraction : float4{} + 1.0f;
    const GradientLanes weight = __builtin_convertvector(fraction * 255.0f, GradientLanes);
    GradientLanes words = GradientLanes{};
    for (int c = firstChannel; c < endChannel; ++c)
    {
        const int shift = 8 * c;
        const GradientLanes a = (from >> shift) & 0xff;
        const GradientLanes b = (to >> shift) & 0xff;
        // Arithmetic shift: floor division of the signed product.
        const GradientLanes value = a + ((weight * (b - a) + 128) >> 8);
        words |= (value & 0xff) << shift;
    }
    return words;
}

template <bool kBlend>
void EvaluateKeys4(const ColorRGBA32* keys, const uint16_t* colorTimes, int colorCount, const uint16_t* alphaTimes,
                   int alphaCount, const float* times, ColorRGBA32* colors)
{
    const GradientLanes rgb = EvaluatePass<kBlend>(keys, colorTimes, colorCount, times, 0, 3);
    const GradientLanes alpha = EvaluatePass<kBlend>(keys, alphaTimes, alphaCount, times, 3, 4);
    const GradientLanes words = (rgb & 0x00ffffff) | (alpha & static_cast<int32_t>(0xff000000u));
    for (int lane = 0; lane < kLanes; ++lane)
        colors[lane] = ColorRGBA32::FromUInt32(static_cast<uint32_t>(words[lane]));
}
} // namespace

Gradient::Gradient() : m_Keys(), m_ColorTimes(), m_AlphaTimes(), m_NumColorKeys(2), m_NumAlphaKeys(2), m_Mode(0)
{
    m_Keys[0] = kWhite;
    m_Keys[1] = kWhite;
    m_ColorTimes[1] = 65535;
    m_AlphaTimes[1] = 65535;
}

void Gradient::SetColorKeys(const GradientColorKey* keys, int count)
{
    const int n = std::clamp(count, 0, kMaxKeys);
    for (int i = 0; i < n; ++i)
    {
        m_Keys[i].r = static_cast<uint8_t>(ToFixed(keys[i].r, 255.0f));
        m_Keys[i].g = static_cast<uint8_t>(ToFixed(keys[i].g, 255.0f));
        m_Keys[i].b = static_cast<uint8_t>(ToFixed(keys[i].b, 255.0f));
        m_ColorTimes[i] = static_cast<uint16_t>(ToFixed(keys[i].time, kTimeScale));
    }
    m_NumColorKeys = static_cast<uint8_t>(n);
    SortByTime(m_ColorTimes, n,
               [this](int a, int b)
               {
                   std::swap(m_Keys[a].r, m_Keys[b].r);
                   std::swap(m_Keys[a].g, m_Keys[b].g);
                   std::swap(m_Keys[a].b, m_Keys[b].b);
               });
    ValidateColorKeys();
}

void Gradient::SetAlphaKeys(const GradientAlphaKey* keys, int count)
{
    const int n = std::clamp(count, 0, kMaxKeys);
    for (int i = 0; i < n; ++i)
    {
        m_Keys[i].a = static_cast<uint8_t>(ToFixed(keys[i].alpha, 255.0f));
        m_AlphaTimes[i] = static_cast<uint16_t>(ToFixed(keys[i].time, kTimeScale));
    }
    m_NumAlphaKeys = static_cast<uint8_t>(n);
    SortByTime(m_AlphaTimes, n, [this](int a, int b) { std::swap(m_Keys[a].a, m_Keys[b].a); });
    ValidateAlphaKeys();
}

void Gradient::ValidateColorKeys()
{
    // Counts beyond the slots would make evaluation read past them.
    if (m_NumColorKeys > kMaxKeys)
        m_NumColorKeys = kMaxKeys;
    if (m_NumColorKeys >= 2)
        return;
    m_NumColorKeys = 2;
    m_Keys[1].r = m_Keys[0].r;
    m_Keys[1].g = m_Keys[0].g;
    m_Keys[1].b = m_Keys[0].b;
    m_ColorTimes[0] = 0;
    m_ColorTimes[1] = 65535;
}

void Gradient::ValidateAlphaKeys()
{
    if (m_NumAlphaKeys > kMaxKeys)
        m_NumAlphaKeys = kMaxKeys;
    if (m_NumAlphaKeys >= 2)
        return;
    m_NumAlphaKeys = 2;
    m_Keys[1].a = m_Keys[0].a;
    m_AlphaTimes[0] = 0;
    m_AlphaTimes[1] = 65535;
}

ColorRGBA32 Gradient::EvaluateSingle(float time) const
{
    const float times[kLanes] = {time, time, time, time};
    ColorRGBA32 colors[kLanes];
    Evaluate4(times, colors);
    return colors[0];
}

void Gradient::Evaluate4(const float* times, ColorRGBA32* colors) const
{
    if (m_Mode == 0)
        EvaluateBlend4(times, colors);
    else
        EvaluateFixed4(times, colors);
}

void Gradient::EvaluateBlend4(const float* times, ColorRGBA32* colors) const
{
    EvaluateKeys4<true>(m_Keys, m_ColorTimes, m_NumColorKeys, m_AlphaTimes, m_NumAlphaKeys, times, colors);
}

void Gradient::EvaluateFixed4(const float* times, ColorRGBA32* colors) const
{
    EvaluateKeys4<false>(m_Keys, m_ColorTimes, m_NumColorKeys, m_AlphaTimes, m_NumAlphaKeys, times, colors);
}

void Gradient::BuildOptimized(OptimizedGradient& optimized) const
{
    optimized = OptimizedGradient();
    float* times = optimized.times;
    int count = 0;
    for (int i = 0; i < std::min<int>(m_NumColorKeys, kMaxKeys); ++i)
        times[count++] = m_ColorTimes[i] / kTimeScale;
    for (int i = 0; i < std::min<int>(m_NumAlphaKeys, kMaxKeys); ++i)
        times[count++] = m_AlphaTimes[i] / kTimeScale;

    for (int i = 0; i < count; ++i)
    {
        for (int k = i + 1; k < count;)
        {
            if (times[k] == times[i])
                times[k] = times[--count];
            else
                ++k;
        }
    }

    // A fixed key covers the times up to its own, so an entry just before a key time samples that key.
    if (m_Mode == 1)
    {
        for (int i = 0; i < count; ++i)
            times[i] -= 1.0f / kTimeScale;
    }

    if (count < 2)
        ++count;
    else
    {
        SortByTime(times, count, [](int, int) {});
        if (count <= 15)
            ++count;
    }
    const int padded = (count + kLanes - 1) / kLanes * kLanes;
    for (int i = count - 1; i < padded; ++i)
        times[i] = 1.0f;

    for (int i = 0; i < padded; i += kLanes)
        Evaluate4(times + i, optimized.colors + i);
    optimized.count = count;
    for (int i = 1; i < padded; ++i)
        optimized.inverseDeltas[i] = 1.0f / (times[i] - times[i - 1]);
}
