#include "Runtime/Core/Math/Gradient.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "Runtime/Core/Assert.h"
#include "Runtime/Core/Math/Float4.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

typedef int32_t Int4 __attribute__((vector_size(16)));
typedef uint32_t UInt4 __attribute__((vector_size(16)));
typedef uint16_t UShort8 __attribute__((vector_size(16)));
typedef uint8_t Byte16 __attribute__((vector_size(16)));

// Lane moves the compiler's vector types leave to its shuffle, which some compilers lower byte by
// byte; on SSE2 they are one instruction each.
#if defined(__SSE2__)
template <int kBytes, typename V> V ShiftTowardsFirstLane(V v)
{
    return (V)_mm_srli_si128((__m128i)v, kBytes);
}
template <int kBytes, typename V> V ShiftTowardsLastLane(V v)
{
    return (V)_mm_slli_si128((__m128i)v, kBytes);
}
inline UShort8 InterleaveLow(UShort8 a, UShort8 b)
{
    return (UShort8)_mm_unpacklo_epi16((__m128i)a, (__m128i)b);
}
inline UShort8 InterleaveHigh(UShort8 a, UShort8 b)
{
    return (UShort8)_mm_unpackhi_epi16((__m128i)a, (__m128i)b);
}
#else
template <int kBytes, typename V> V ShiftTowardsFirstLane(V v)
{
    Byte16 bytes = (Byte16)v;
    Byte16 moved = {};
    for (int i = 0; i + kBytes < 16; ++i)
        moved[i] = bytes[i + kBytes];
    return (V)moved;
}
template <int kBytes, typename V> V ShiftTowardsLastLane(V v)
{
    Byte16 bytes = (Byte16)v;
    Byte16 moved = {};
    for (int i = kBytes; i < 16; ++i)
        moved[i] = bytes[i - kBytes];
    return (V)moved;
}
inline UShort8 InterleaveLow(UShort8 a, UShort8 b)
{
    return UShort8{a[0], b[0], a[1], b[1], a[2], b[2], a[3], b[3]};
}
inline UShort8 InterleaveHigh(UShort8 a, UShort8 b)
{
    return UShort8{a[4], b[4], a[5], b[5], a[6], b[6], a[7], b[7]};
}
#endif

inline float4 SplatFloat(float value)
{
    return float4{value, value, value, value};
}

inline UInt4 SplatWord(uint32_t value)
{
    return UInt4{value, value, value, value};
}

// The lanes' times on the key-time scale, clamped into the keys' range (NaN takes the first key's).
float4 ClampToKeys(float4 u, const uint16_t* keyTimes, int n)
{
    const float4 first = SplatFloat(keyTimes[0]);
    const float4 last = SplatFloat(keyTimes[n - 1]);
    const float4 below = last < u ? last : u;
    return first < below ? below : first;
}

// What one call needs of one kind of key, unpacked once so the key walk only loads and masks. compare[k]
// is key k's time for k up to n - 2 and NaN from the last key on, so no lane ever passes the last key;
// steps[k] holds, as two 16-bit halves, the steps from key k - 1 to key k and from key k to key k + 1.
struct KeyTimeTable
{
    float compare[Gradient::kMaxKeys];
    uint32_t steps[Gradient::kMaxKeys];
};

void UnpackKeyTimes(const uint16_t* keyTimes, int n, KeyTimeTable& table)
{
    UShort8 times;
    std::memcpy(&times, keyTimes, sizeof(times));
    const UShort8 zero = {};
    const Int4 lastLow = Int4{0, 1, 2, 3} >= n - 1;
    const Int4 lastHigh = Int4{4, 5, 6, 7} >= n - 1;
    const float4 low = __builtin_convertvector((Int4)InterleaveLow(times, zero), float4);
    const float4 high = __builtin_convertvector((Int4)InterleaveHigh(times, zero), float4);
    Float4Store(table.compare, (float4)((Int4)low | lastLow));
    Float4Store(table.compare + 4, (float4)((Int4)high | lastHigh));

    // Steps wrap in 16 bits, so their running sums are key times even over keys out of order.
    const UShort8 step = ShiftTowardsFirstLane<2>(times) - times;
    const UShort8 previous = ShiftTowardsLastLane<2>(step);
    const UShort8 pairsLow = InterleaveLow(previous, step);
    const UShort8 pairsHigh = InterleaveHigh(previous, step);
    std::memcpy(table.steps, &pairsLow, sizeof(pairsLow));
    std::memcpy(table.steps + 4, &pairsHigh, sizeof(pairsHigh));
}

// The fraction of the way from start to end, as 0..255 (the segment length floored so equal times divide
// by no zero).
Int4 SegmentWeight(float4 u, UInt4 startAndEnd)
{
    const float4 start = __builtin_convertvector((Int4)(startAndEnd & 0xffff), float4);
    const float4 end = __builtin_convertvector((Int4)(startAndEnd >> 16), float4);
    float4 span = end - start;
    span = span < 1e-5f ? SplatFloat(1e-5f) : span;
    float4 fraction = (u - start) / span;
    fraction = fraction < 1.0f ? fraction : SplatFloat(1.0f);
    return __builtin_convertvector(fraction * 255.0f, Int4);
}

// Both kinds of keys in one walk over the key slots, four lanes at once. A lane's segment is the first
// whose key time is at or above the lane's time; rather than select keys per lane, each lane adds up
// the steps between neighbouring keys (times in 16-bit halves, key bytes in 8-bit lanes, both wrapping)
// while it still lies above the keys it has passed. The colour mask covers bytes r, g, b of each key
// word and the alpha mask byte a, so one sum serves both kinds. The blend is
// a + ⌊(f·(b − a) + 128) ÷ 256⌋ = ⌊((256 − f)·a + f·b + 128) ÷ 256⌋, whose terms stay within 16 bits,
// for two bytes per 32-bit lane in each multiply.
template <bool kBlend>
void EvaluateKeys4(const ColorRGBA32* keys, const uint16_t* colorTimes, int colorCount, const uint16_t* alphaTimes,
                   int alphaCount, const float* times, ColorRGBA32* colors)
{
    VANTO_ASSERT(colorCount >= 2 && colorCount <= Gradient::kMaxKeys);
    VANTO_ASSERT(alphaCount >= 2 && alphaCount <= Gradient::kMaxKeys);
    KeyTimeTable colorTable, alphaTable;
    UnpackKeyTimes(colorTimes, colorCount, colorTable);
    UnpackKeyTimes(alphaTimes, alphaCount, alphaTable);

    Byte16 keysLow, keysHigh;
    std::memcpy(&keysLow, static_cast<const void*>(keys), sizeof(keysLow));
    std::memcpy(&keysHigh, static_cast<const void*>(keys + 4), sizeof(keysHigh));
    uint32_t keySteps[Gradient::kMaxKeys];
    const Byte16 stepsLow = (ShiftTowardsFirstLane<4>(keysLow) | ShiftTowardsLastLane<12>(keysHigh)) - keysLow;
    const Byte16 stepsHigh = ShiftTowardsFirstLane<4>(keysHigh) - keysHigh;
    std::memcpy(keySteps, &stepsLow, sizeof(stepsLow));
    std::memcpy(keySteps + 4, &stepsHigh, sizeof(stepsHigh));

    const float4 scaled = Float4Load(times) * kTimeScale + 0.5f;
    float4 uColor = ClampToKeys(scaled, colorTimes, colorCount);
    float4 uAlpha = ClampToKeys(scaled, alphaTimes, alphaCount);
    if constexpr (!kBlend)
    {
        // A fixed key covers the times up to its own, compared on the scale the key times were rounded to,
        // so a time at a key's time (0 at the first) shows that key. Clamped times are not negative.
        uColor = __builtin_convertvector(__builtin_convertvector(uColor, Int4), float4);
        uAlpha = __builtin_convertvector(__builtin_convertvector(uAlpha, Int4), float4);
    }

    const int first = kBlend ? 1 : 0;
    const UInt4 byteOfAlpha = SplatWord(0xff000000u);
    Byte16 to = (Byte16)SplatWord(((UInt4)keysLow)[first]);
    Byte16 from = (Byte16)SplatWord(((UInt4)keysLow)[0]);
    UInt4 colorSpan = SplatWord(colorTimes[0] | static_cast<uint32_t>(colorTimes[1]) << 16);
    UInt4 alphaSpan = SplatWord(alphaTimes[0] | static_cast<uint32_t>(alphaTimes[1]) << 16);
    UInt4 colorAbove = ~UInt4{};
    UInt4 alphaAbove = ~UInt4{};
    const int end = std::max(colorCount, alphaCount) - 1;
    Byte16 previousStep = (Byte16)SplatWord(keySteps[0]);
    for (int k = first; k < end; ++k)
    {
        colorAbove &= (UInt4)(SplatFloat(colorTable.compare[k]) < uColor);
        alphaAbove &= (UInt4)(SplatFloat(alphaTable.compare[k]) < uAlpha);
        const Byte16 above = (Byte16)((colorAbove & ~byteOfAlpha) | (alphaAbove & byteOfAlpha));
        const Byte16 step = (Byte16)SplatWord(keySteps[k]);
        to += above & step;
        if constexpr (kBlend)
        {
            from += above & previousStep;
            previousStep = step;
            colorSpan = (UInt4)((UShort8)colorSpan + (UShort8)(colorAbove & SplatWord(colorTable.steps[k])));
            alphaSpan = (UInt4)((UShort8)alphaSpan + (UShort8)(alphaAbove & SplatWord(alphaTable.steps[k])));
        }
    }

    UInt4 words = (UInt4)to;
    if constexpr (kBlend)
    {
        const UInt4 colorWeight = (UInt4)SegmentWeight(uColor, colorSpan);
        const UInt4 alphaWeight = (UInt4)SegmentWeight(uAlpha, alphaSpan);
        // Bytes r and b in the 16-bit halves of one vector, g and a in the other.
        const UShort8 weightRB = (UShort8)(colorWeight | colorWeight << 16);
        const UShort8 weightGA = (UShort8)(colorWeight | alphaWeight << 16);
        const UShort8 fromRB = (UShort8)((UInt4)from & 0x00ff00ffu);
        const UShort8 fromGA = (UShort8)(((UInt4)from >> 8) & 0x00ff00ffu);
        const UShort8 toRB = (UShort8)(words & 0x00ff00ffu);
        const UShort8 toGA = (UShort8)((words >> 8) & 0x00ff00ffu);
        const UShort8 rb = ((256 - weightRB) * fromRB + weightRB * toRB + 128) >> 8;
        const UShort8 ga = ((256 - weightGA) * fromGA + weightGA * toGA + 128) >> 8;
        words = (UInt4)rb | (UInt4)ga << 8;
    }
    static_assert(sizeof(ColorRGBA32) == 4, "four colours are one vector");
    // Key words were loaded byte for byte, so the colours go back the same way.
    std::memcpy(static_cast<void*>(colors), &words, sizeof(words));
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
