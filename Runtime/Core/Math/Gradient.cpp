#include "Runtime/Core/Math/Gradient.h"

#include <algorithm>
#include <utility>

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

// The sample position of time on the key-time scale, clamped into [first, last] (NaN gives first).
float SamplePosition(float time, float first, float last)
{
    const float s = time * kTimeScale + 0.5f;
    return std::max(first, std::min(s, last));
}

// The smallest index from `from` whose time is not before s; the last key when none is.
int FindKey(const uint16_t* times, int count, int from, float s)
{
    for (int j = from; j < count - 1; ++j)
    {
        if (times[j] >= s)
            return j;
    }
    return count - 1;
}

// Weight 0..255 of the key at j against the key before it.
int BlendWeight(const uint16_t* times, int j, float s)
{
    const float span = std::max(static_cast<float>(times[j]) - times[j - 1], 1e-5f);
    const float fraction = std::min(std::max((s - times[j - 1]) / span, 0.0f), 1.0f);
    return static_cast<int>(fraction * 255.0f);
}

uint8_t BlendByte(uint8_t from, uint8_t to, int weight)
{
    return static_cast<uint8_t>(from + (((to - from) * weight + 128) >> 8));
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

ColorRGBA32 Gradient::Evaluate(float time) const
{
    const float times[kLanes] = {time, time, time, time};
    ColorRGBA32 colors[kLanes];
    EvaluateFour(times, colors);
    return colors[0];
}

void Gradient::EvaluateFour(const float* times, ColorRGBA32* colors) const
{
    if (m_Mode == 0)
        EvaluateBlend(times, colors);
    else
        EvaluateFixed(times, colors);
}

void Gradient::EvaluateBlend(const float* times, ColorRGBA32* colors) const
{
    const int colorCount = m_NumColorKeys;
    const int alphaCount = m_NumAlphaKeys;
    for (int lane = 0; lane < kLanes; ++lane)
    {
        ColorRGBA32 color = kWhite;
        if (colorCount >= 2)
        {
            const float s = SamplePosition(times[lane], m_ColorTimes[0], m_ColorTimes[colorCount - 1]);
            const int j = FindKey(m_ColorTimes, colorCount, 1, s);
            const int weight = BlendWeight(m_ColorTimes, j, s);
            const ColorRGBA32& from = m_Keys[j - 1];
            const ColorRGBA32& to = m_Keys[j];
            color = ColorRGBA32(BlendByte(from.r, to.r, weight), BlendByte(from.g, to.g, weight),
                                BlendByte(from.b, to.b, weight), BlendByte(from.a, to.a, weight));
        }
        if (alphaCount >= 2)
        {
            const float s = SamplePosition(times[lane], m_AlphaTimes[0], m_AlphaTimes[alphaCount - 1]);
            const int j = FindKey(m_AlphaTimes, alphaCount, 1, s);
            color.a = BlendByte(m_Keys[j - 1].a, m_Keys[j].a, BlendWeight(m_AlphaTimes, j, s));
        }
        colors[lane] = color;
    }
}

void Gradient::EvaluateFixed(const float* times, ColorRGBA32* colors) const
{
    const int colorCount = m_NumColorKeys;
    const int alphaCount = m_NumAlphaKeys;
    for (int lane = 0; lane < kLanes; ++lane)
    {
        ColorRGBA32 color = kWhite;
        if (colorCount >= 2)
        {
            const float s = SamplePosition(times[lane], m_ColorTimes[0], m_ColorTimes[colorCount - 1]);
            color = m_Keys[FindKey(m_ColorTimes, colorCount, 0, s)];
        }
        if (alphaCount >= 2)
        {
            const float s = SamplePosition(times[lane], m_AlphaTimes[0], m_AlphaTimes[alphaCount - 1]);
            color.a = m_Keys[FindKey(m_AlphaTimes, alphaCount, 0, s)].a;
        }
        colors[lane] = color;
    }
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
        EvaluateFour(times + i, optimized.colors + i);
    optimized.count = count;
    for (int i = 1; i < padded; ++i)
        optimized.inverseDeltas[i] = 1.0f / (times[i] - times[i - 1]);
}
