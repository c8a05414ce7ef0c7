#include <algorithm>
#include <cmath>
#include <limits>

#include "Runtime/Particles/Modules/ParticleModules.h"
#include "Runtime/Particles/ParticleSystemPlayState.h"

namespace
{
// The rate at cycle time s, as the curve's time s / duration gives it.
float RateAt(const MinMaxCurve& rate, float s, float duration, float r)
{
    const float value = rate.Evaluate(s / duration, r);
    return value > 0.0f ? value : 0.0f;
}

// The step windows come from a clock summed in single precision (sixty steps of 1/60 s reach 0.9999997):
// a count short of a whole particle by less than this is that rounding, not a fraction to carry.
constexpr float kWholeParticleTolerance = 0.001f;

// A count and the fraction left over from n; the spacing of the new particles from the step's share e.
uint32_t TakeWhole(ParticleEmissionState& state, float n, float e)
{
    const float whole = n + kWholeParticleTolerance;
    // A count past what 32 bits hold is cut: the particle limit cuts it much further anyway.
    const uint32_t count = whole >= 1.0f ? static_cast<uint32_t>(std::min(whole, 4.0e9f)) : 0u;
    // Only a fraction is carried: what a cut count, an endless distance or a broken curve left over would
    // otherwise be emitted again in every later step.
    const float rest = n - static_cast<float>(count);
    state.accumulator = rest > 0.0f && rest < 1.0f ? rest : 0.0f;
    state.spacing = e >= 0.0001f ? 1.0f / e : 1.0f;
    return count;
}
} // namespace

uint32_t EmissionModule::EmitBursts(ParticleEmissionState& state, float from, float to) const
{
    // A count written through a binding is not clamped: never read past the four slots.
    const int bursts = std::clamp(burstCountInUse, 0, kMaxBursts);
    int64_t total = 0;
    for (int i = 0; i < bursts; ++i)
    {
        const float time = burstTime[i];
        if (!(from <= time && time < to))
            continue;
        const int64_t lo = burstCount[i];
        const int64_t hi = burstCountMax[i];
        int64_t count = lo;
        if (lo <= hi)
            count = lo + static_cast<int64_t>(state.random.Get() % static_cast<uint64_t>(hi - lo + 1));
        else if (hi + 1 < lo)
            count = lo - static_cast<int64_t>(state.random.Get() % static_cast<uint64_t>(lo - hi - 1));
        // Counts from a binding may be negative: such a burst adds nothing.
        total += std::max<int64_t>(count, 0);
    }
    return static_cast<uint32_t>(std::min<int64_t>(total, std::numeric_limits<uint32_t>::max()));
}

uint32_t EmissionModule::EmitOverTime(ParticleEmissionState& state, uint32_t& spreadCount, float t0, float t1,
                                      float duration) const
{
    const float r = state.random.GetFloat();
    const float a = std::max(t0, 0.0f);
    float b = std::max(t1, 0.0f);
    float h = 0.0f;
    if (rateOverTime.scalar > 0.0f)
    {
        float m = b;
        if (b < a)
        {
            h = b * RateAt(rateOverTime, b, duration, r);
            m = duration;
        }
        h += (m - a) * RateAt(rateOverTime, m, duration, r);
    }
    uint32_t bursts = 0;
    if (b < a)
    {
        bursts += EmitBursts(state, 0.0f, b);
        b = duration + 0.0001f;
    }
    bursts += EmitBursts(state, a, b);
    spreadCount = TakeWhole(state, h + state.accumulator, h);
    return spreadCount + bursts;
}

uint32_t EmissionModule::EmitOverDistance(ParticleEmissionState& state, const Vector3f& emitterVelocity, float time,
                                          float step, float duration) const
{
    if (rateOverDistance.scalar == 0.0f)
        return 0;
    const float r = state.random.GetFloat();
    const float d = RateAt(rateOverDistance, time, duration, r) * step * Magnitude(emitterVelocity);
    return TakeWhole(state, state.accumulator + d, d);
}
