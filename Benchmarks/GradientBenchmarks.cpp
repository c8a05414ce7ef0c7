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

// Both forms take the key count (of each kind) as the argument: the full eight, and three as many
// particle gradients have.
float KeyTime(int i, int count)
{
    return static_cast<float>(i) / static_cast<float>(count - 1);
}

void GradientEvaluateFourLanes(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    Gradient gradient;
    GradientColorKey colors[8];
    GradientAlphaKey alphas[8];
    for (int i = 0; i < count; ++i)
    {
        colors[i] = {(i % 3) / 2.0f, (i % 2) * 1.0f, KeyTime(i, count), 1.0f, KeyTime(i, count)};
        alphas[i] = {1.0f - KeyTime(i, count), KeyTime(i, count)};
    }
    gradient.SetColorKeys(colors, count);
    gradient.SetAlphaKeys(alphas, count);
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
BENCHMARK(GradientEvaluateFourLanes)->Arg(8)->Arg(3);

void GradientEvaluateFloatReference(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    FloatGradient gradient;
    gradient.colors.count = count;
    gradient.alphas.count = count;
    for (int i = 0; i < count; ++i)
    {
        gradient.colors.keys[i] = {KeyTime(i, count), {(i % 3) / 2.0f, (i % 2) * 1.0f, KeyTime(i, count)}};
        gradient.alphas.keys[i] = {KeyTime(i, count), {1.0f - KeyTime(i, count), 0.0f, 0.0f}};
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
BENCHMARK(GradientEvaluateFloatReference)->Arg(8)->Arg(3);
} // namespace
