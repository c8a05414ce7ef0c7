// The engine's gradient, four times per call in integer lanes, beside the float gradient a user would
// write (float colour and alpha keys, a search of each per time, a float blend per channel), over the same
// keys and times.

#include <benchmark/benchmark.h>

#include <algorithm>

#include "Runtime/Core/Math/Gradient.h"

namespace
{
constexpr int kGradientBenchTimes = 1024;

struct FloatKey
{
    float time;
    float value[3];
};

// Keys of one kind in float, searched per time and blended per channel.
template <int kChannels> struct FloatKeys
{
    FloatKey keys[8];
    int count;

    void Evaluate(float t, uint8_t* out) const
    {
        t = std::clamp(t, keys[0].time, keys[count - 1].time);
        int j = 1;
        while (j < count - 1 && keys[j].time < t)
            ++j;
        const FloatKey& a = keys[j - 1];
        const FloatKey& b = keys[j];
        const float span = std::max(b.time - a.time, 1e-5f);
        const float f = std::min((t - a.time) / span, 1.0f);
        for (int c = 0; c < kChannels; ++c)
            out[c] = static_cast<uint8_t>((a.value[c] + (b.value[c] - a.value[c]) * f) * 255.0f + 0.5f);
    }
};

// Eight colour keys and eight alpha keys with their own times, as the engine's gradient holds them: the plain form.
struct FloatGradient
{
    FloatKeys<3> colors;
    FloatKeys<1> alphas;

    ColorRGBA32 Evaluate(float t) const
    {
        uint8_t bytes[4];
        colors.Evaluate(t, bytes);
        alphas.Evaluate(t, bytes + 3);
        return ColorRGBA32(bytes[0], bytes[1], bytes[2], bytes[3]);
    }
};

void FillTimes(float* times)
{
    uint32_t seed = 287;
    for (int i = 0; i < kGradientBenchTimes; ++i)
    {
        seed = seed * 1664525u + 1013904223u;
        times[i] = static_cast<float>(seed >> 8) / static_cast<float>(1 << 24);
    }
}

void GradientEvaluateFourLanes(benchmark::State& state)
{
    Gradient gradient;
    GradientColorKey colors[8];
    GradientAlphaKey alphas[8];
    for (int i = 0; i < 8; ++i)
    {
        colors[i] = {(i % 3) / 2.0f, (i % 2) * 1.0f, i / 7.0f, 1.0f, i / 7.0f};
        alphas[i] = {1.0f - i / 7.0f, i / 7.0f};
    }
    gradient.SetColorKeys(colors, 8);
    gradient.SetAlphaKeys(alphas, 8);
    float times[kGradientBenchTimes];
    FillTimes(times);
    ColorRGBA32 out[kGradientBenchTimes];
    for (auto _ : state)
    {
        for (int i = 0; i < kGradientBenchTimes; i += 4)
            gradient.Evaluate4(times + i, out + i);
        benchmark::DoNotOptimize(out);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kGradientBenchTimes);
}
BENCHMARK(GradientEvaluateFourLanes);

void GradientEvaluateFloatReference(benchmark::State& state)
{
    FloatGradient gradient;
    gradient.colors.count = 8;
    gradient.alphas.count = 8;
    for (int i = 0; i < 8; ++i)
    {
        gradient.colors.keys[i] = {i / 7.0f, {(i % 3) / 2.0f, (i % 2) * 1.0f, i / 7.0f}};
        gradient.alphas.keys[i] = {i / 7.0f, {1.0f - i / 7.0f, 0.0f, 0.0f}};
    }
    float times[kGradientBenchTimes];
    FillTimes(times);
    ColorRGBA32 out[kGradientBenchTimes];
    for (auto _ : state)
    {
        for (int i = 0; i < kGradientBenchTimes; ++i)
            out[i] = gradient.Evaluate(times[i]);
        benchmark::DoNotOptimize(out);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kGradientBenchTimes);
}
BENCHMARK(GradientEvaluateFloatReference);
} // namespace
