/*
 * Adds the curl of three fractal gradient noise fields to the animated velocity of a range of
 * particles. Update moves the scroll offset, draws the field's offsets from the system seed and
 * cuts the range into jobs; RunJob works out each job's share and ProcessRange samples the noise
 * there. Every sample passes through FractalNoiseGradient, which sums octaves of
 * PerlinNoiseGradient. The jobs share the module read-only and write separate particles, so
 * settings, curves and scroll offset must stay unchanged until Update returns.
 */
#include "Runtime/Particles/Modules/NoiseModule.h"

#include <algorithm>
#include <cmath>
#include <type_traits>

#include "Runtime/Core/Jobs/JobSystem.h"
#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Math/Keyframe.h"
#include "Runtime/Core/Math/NoisePermutation.h"
#include "Runtime/Particles/ParticleRandom.h"
#include "Runtime/Particles/ParticleStore.h"
#include "Runtime/Particles/ParticleSystemSettings.h"
#include "Runtime/Particles/ParticleTransfer.h"

namespace
{
// Mixed with each particle's own seed for its strength draws; another value would change the
// strengths that existing seeds give.
constexpr uint32_t kNoiseStrengthSalt = 0x3EDCBA94u;
// A multiple of four, so rounding a job's share up to whole groups never takes it past this size.
constexpr size_t kParticlesPerNoiseJob = 500;

constexpr float kS = 0.70710677f;
constexpr float kGradients2D[8][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {kS, kS}, {-kS, kS}, {kS, -kS}, {-kS, -kS}};
// The twelve directions to a cube's edge midpoints, with four of them repeated to fill sixteen
// rows, so a mask of the hash can pick one without a division.
constexpr float kGradients3D[16][3] = {{1, 1, 0},  {-1, 1, 0},  {1, -1, 0}, {-1, -1, 0}, {1, 0, 1},  {-1, 0, 1},
                                       {1, 0, -1}, {-1, 0, -1}, {0, 1, 1},  {0, -1, 1},  {0, 1, -1}, {0, -1, -1},
                                       {1, 1, 0},  {-1, 1, 0},  {0, -1, 1}, {0, -1, -1}};

void CornerGradient(int dimensions, int32_t hash, float g[3])
{
    g[0] = g[1] = g[2] = 0.0f;
    if (dimensions == 1)
        g[0] = (hash & 1) == 0 ? 1.0f : -1.0f;
    else if (dimensions == 2)
    {
        g[0] = kGradients2D[hash & 7][0];
        g[1] = kGradients2D[hash & 7][1];
    }
    else
        for (int d = 0; d < 3; ++d)
            g[d] = kGradients3D[hash & 15][d];
}

// The negated comparison also catches NaN, which becomes the lower limit. The curves are prepared
// after the clamp because prepared polynomials are evaluated without the scalar and so must
// already contain it.
float ClampScalarOf(MinMaxCurve& curve)
{
    curve.scalar = !(curve.scalar >= -100000.0f) ? -100000.0f : std::min(curve.scalar, 100000.0f);
    curve.PrepareCurves();
    return curve.scalar;
}

// With this line the remap in ProcessRange gives back its input: a time of 0.75 yields 0.5, which
// scaled by 2f is the f it came from. Only values beyond 2f either way are changed, by the clamp.
void SetDefaultRemap(MinMaxCurve& curve)
{
    curve.minMaxState = kMinMaxCurveCurve;
    curve.maxCurve.RemoveKeys(0, curve.maxCurve.GetKeyCount());
    // The straight line t -> 2t - 1: both slopes 2.
    curve.maxCurve.AddKey(Keyframe(0.0f, -1.0f, 2.0f, 2.0f));
    curve.maxCurve.AddKey(Keyframe(1.0f, 1.0f, 2.0f, 2.0f));
}
} // namespace

// One description serves all jobs of an Update call. It borrows the module and the store, begin
// and end are indices into the store, and perJob is a multiple of four so that no two jobs touch
// the same group.
struct NoiseModule::Job
{
    const NoiseModule* module;
    ParticleStore* store;
    uint64_t begin;
    uint64_t end;
    int dimensions;
    float offset[3];
    size_t perJob;
};

void NoiseModule::Reset()
{
    enabled = false;
    frequency = 0.5f;
    separateAxes = false;
    damping = true;
    octaves = 1;
    octaveMultiplier = 0.5f;
    octaveScale = 2.0f;
    quality = 2;
    scrollOffset = 0.0f;
    remapEnabled = false;
    // The scroll speed keeps its form and curves: only its scalar goes to 0.
    scrollSpeed.scalar = 0.0f;
    scrollSpeed.PrepareCurves();
    for (MinMaxCurve* curve : {&strength, &strengthY, &strengthZ})
    {
        curve->minMaxState = kMinMaxCurveConstant;
        curve->scalar = 1.0f;
        curve->PrepareCurves();
    }
    // Left unprepared until the consistency check, as a fresh module is.
    for (MinMaxCurve* curve : {&remap, &remapY, &remapZ})
        SetDefaultRemap(*curve);
}

// Sets the limits the noise code counts on: quality 0 to 2 becomes one to three dimensions, and a
// multiplier of at least 0 keeps the octave total at 1 or more, so dividing by it is defined. NaN
// floats fall to their lower limit.
void NoiseModule::CheckConsistency()
{
    for (MinMaxCurve* curve : {&strength, &strengthY, &strengthZ, &scrollSpeed, &remap, &remapY, &remapZ})
        ClampScalarOf(*curve);
    frequency = !(frequency >= 0.0001f) ? 0.0001f : std::min(frequency, 100000.0f);
    octaves = std::clamp(octaves, 1, 4);
    octaveMultiplier = !(octaveMultiplier >= 0.0f) ? 0.0f : std::min(octaveMultiplier, 1.0f);
    octaveScale = !(octaveScale >= 1.0f) ? 1.0f : std::min(octaveScale, 4.0f);
    quality = std::clamp(quality, 0, 2);
}

// The scroll offset is left out, being running state and not a setting. The order of the calls and
// the Align after the flags are part of the stored layout.
template <class TransferFunction> void NoiseModule::Transfer(TransferFunction& transfer)
{
    TransferEnabled(transfer);
    transfer.Transfer(strength, "strength");
    transfer.Transfer(strengthY, "strengthY");
    transfer.Transfer(strengthZ, "strengthZ");
    transfer.Transfer(separateAxes, "separateAxes");
    transfer.Align();
    transfer.Transfer(frequency, "frequency");
    transfer.Transfer(damping, "damping");
    transfer.Align();
    transfer.Transfer(octaves, "octaves");
    transfer.Transfer(octaveMultiplier, "octaveMultiplier");
    transfer.Transfer(octaveScale, "octaveScale");
    transfer.Transfer(quality, "quality");
    transfer.Transfer(scrollSpeed, "scrollSpeed");
    transfer.Transfer(remap, "remap");
    transfer.Transfer(remapY, "remapY");
    transfer.Transfer(remapZ, "remapZ");
    transfer.Transfer(remapEnabled, "remapEnabled");
}
VANTO_PARTICLE_TRANSFER_KINDS(NoiseModule);

void NoiseModule::PerlinNoiseGradient(int dimensions, const float c[3], float frequency, float out[2])
{
    int32_t lattice[3] = {};
    float u[3] = {}, s[3] = {}, ds[3] = {};
    for (int d = 0; d < dimensions; ++d)
    {
        const float p = c[d] * frequency;
        const float i = std::floor(p);
        u[d] = p - i;
        // Floor and mask also handle negative coordinates: p = -0.3 gives i = -1, cell 255 and u =
        // 0.7. Cells 256 apart share their hashes.
        lattice[d] = static_cast<int32_t>(i) & 255;
        // The fade 6u^5 - 15u^4 + 10u^3 and its derivative; u = 0.5 gives 0.5 and 1.875. The slope
        // is 0 at both ends of a cell, so the gradient does not jump between cells.
        s[d] = u[d] * u[d] * u[d] * (u[d] * (u[d] * 6.0f - 15.0f) + 10.0f);
        ds[d] = 30.0f * u[d] * u[d] * (u[d] - 1.0f) * (u[d] - 1.0f);
    }
    // Over the 2^D corners (bit d: the far side along axis d): the blend of the corner values' gradients, and of
    // the signed corner values that the fade's slope weights.
    float gradientBlend[2] = {};
    float differenceBlend[2] = {};
    for (int corner = 0; corner < (1 << dimensions); ++corner)
    {
        int32_t hash = 0;
        for (int d = 0; d < dimensions; ++d)
            hash = NoisePermutation((d == 0 ? 0 : hash) + lattice[d] + ((corner >> d) & 1));
        float g[3];
        CornerGradient(dimensions, hash, g);
        float value = 0.0f;
        float weight = 1.0f;
        for (int d = 0; d < dimensions; ++d)
        {
            const int far = (corner >> d) & 1;
            // The dot product of the corner's gradient with the offset from that corner: u = 0.25
            // is 0.25 from the near side and -0.75 from the far side.
            value += g[d] * (u[d] - static_cast<float>(far));
            weight *= far != 0 ? s[d] : 1.0f - s[d];
        }
        // Just two derivatives are wanted; a third coordinate still counts through the corner
        // values and weights.
        for (int k = 0; k < std::min(dimensions, 2); ++k)
        {
            gradientBlend[k] += weight * g[k];
            float others = 1.0f;
            for (int d = 0; d < dimensions; ++d)
                if (d != k)
                    others *= ((corner >> d) & 1) != 0 ? s[d] : 1.0f - s[d];
            differenceBlend[k] += others * (((corner >> k) & 1) != 0 ? value : -value);
        }
    }
    // The factor frequency comes from the chain rule, as the noise is taken at c * frequency but
    // differentiated by c.
    const float scale = dimensions == 1 ? 2.0f * frequency : (dimensions == 2 ? 1.41421354f * frequency : frequency);
    out[0] = scale * (gradientBlend[0] + ds[0] * differenceBlend[0]);
    out[1] = dimensions == 1 ? 0.0f : scale * (gradientBlend[1] + ds[1] * differenceBlend[1]);
}

// Finer octaves have steeper slopes, since each gradient grows with its frequency: at scale 2 and
// multiplier 0.5 the two cancel and all octaves weigh alike before the division. Three such
// octaves divide by 1 + 0.5 + 0.25 = 1.75.
void NoiseModule::FractalNoiseGradient(int dimensions, const float c[3], float f, float out[2]) const
{
    PerlinNoiseGradient(dimensions, c, f, out);
    float amplitude = 1.0f;
    float total = 1.0f;
    for (int octave = 1; octave < octaves; ++octave)
    {
        f *= octaveScale;
        amplitude *= octaveMultiplier;
        total += amplitude;
        float layer[2];
        PerlinNoiseGradient(dimensions, c, f, layer);
        out[0] += amplitude * layer[0];
        out[1] += amplitude * layer[1];
    }
    out[0] /= total;
    out[1] /= total;
}

void NoiseModule::Update(const ParticleSystemSettings& settings, ParticleStore& store, size_t first, size_t end,
                         float dt, float time)
{
    // Done before the early returns, so the field scrolls on with no particles to move, and before
    // any job reads the offset.
    scrollOffset += dt * scrollSpeed.Evaluate(time / settings.lengthInSec, 1.0f);
    if (quality < 0 || quality > 2)
    {
        ErrorString("Unexpected number of dimensions passed to particle noise");
        return;
    }
    if (end <= first)
        return;
    const size_t count = end - first;
    const size_t jobs = (count + kParticlesPerNoiseJob - 1) / kParticlesPerNoiseJob;
    // 501 particles make two jobs: the even share of 251 rounds up to 252, and the second job
    // takes the remaining 249.
    Job job{this, &store, first, end, quality + 1, {}, RoundUpToGroup((count + jobs - 1) / jobs)};
    // One field for every job of a seed.
    Rand offsets = ParticleRandomState(settings.randomSeed, 0);
    for (float& offset : job.offset)
        offset = offsets.GetFloat();
    if (jobs == 1 || !HasJobQueue())
    {
        for (size_t k = 0; k < jobs; ++k)
            RunJob(&job, static_cast<unsigned>(k));
        return;
    }
    // Waiting on a worker runs ready jobs, these among them, so a single worker cannot deadlock here.
    JobFence fence;
    ScheduleJobForEach(fence, &RunJob, &job, static_cast<int>(jobs), nullptr);
    // The jobs hold a pointer to the local job, so this wait must finish before the function
    // returns.
    SyncFence(fence);
}

void NoiseModule::RunJob(void* userData, unsigned index)
{
    const Job& whole = *static_cast<const Job*>(userData);
    // A copy for this worker, as the shared description is read by the others at the same time.
    Job part = whole;
    part.begin = whole.begin + uint64_t(index) * whole.perJob;
    part.end = std::min<uint64_t>(part.begin + whole.perJob, whole.end);
    whole.module->ProcessRange(part);
}

void NoiseModule::ProcessRange(const Job& job) const
{
    ParticleStore& store = *job.store;
    const int dimensions = job.dimensions;
    const float f = std::max(frequency, 0.00001f);
    // Cancels the frequency factor of the gradient, so with damping a change of frequency alters
    // the size of the swirls and not their speed.
    const float dampingFactor = damping ? 1.0f / f : 1.0f;
    const float offsetX = 100.0f * job.offset[0];
    const float offsetY = 100.0f * job.offset[1];
    const float offsetZ = 100.0f * job.offset[2];
    const MinMaxCurve* strengths[3] = {&strength, separateAxes ? &strengthY : &strength,
                                       separateAxes ? &strengthZ : &strength};
    const MinMaxCurve* remaps[3] = {&remap, separateAxes ? &remapY : &remap, separateAxes ? &remapZ : &remap};
    // The last group may run up to three lanes past the range: the arrays have room for them.
    const size_t groupEnd = size_t(job.begin) + RoundUpToGroup(size_t(job.end - job.begin));
    for (size_t i = size_t(job.begin); i < groupEnd; ++i)
    {
        // Rebuilt from the particle's seed at every update, so its place between two strength
        // curves holds for life.
        Rand random = ParticleRandomState(store.randomSeed[i], kNoiseStrengthSalt);
        float r[3];
        r[0] = random.GetFloat();
        r[1] = separateAxes ? random.GetFloat() : r[0];
        r[2] = separateAxes ? random.GetFloat() : r[0];
        const float t = store.age[i] * 0.01f;
        float amplitude[3];
        for (int axis = 0; axis < 3; ++axis)
            amplitude[axis] =
                (axis == 0 || separateAxes) ? strengths[axis]->Evaluate(t, r[axis]) * dampingFactor : amplitude[0];
        const float x = store.positionX[i] + offsetX;
        const float y = store.positionY[i] + offsetY;
        const float z = store.positionZ[i] + offsetZ;
        // Without this shift the three fields would be sampled at one and the same point wherever
        // x, y and z are equal.
        const float x2 = x + 100.0f;
        // Three potentials A, B and C, their coordinates ordered so that the two derivatives
        // returned are the ones the curl needs: A along z and y, B along x and z, C along y and x.
        float triples[3][3] = {{z, y, x}, {x2, z, y}, {y, x2, z}};
        float samples[3][2];
        for (int k = 0; k < 3; ++k)
        {
            // In three dimensions this is the coordinate not differentiated, so scrolling changes
            // the pattern in place.
            triples[k][dimensions - 1] += scrollOffset;
            FractalNoiseGradient(dimensions, triples[k], f, samples[k]);
        }
        // The curl: (dC/dy - dB/dz, dA/dz - dC/dx, dB/dx - dA/dy).
        float v[3] = {samples[2][0] - samples[1][1], samples[0][0] - samples[2][1], samples[1][0] - samples[0][1]};
        if (remapEnabled)
            for (int axis = 0; axis < 3; ++axis)
            {
                // Maps -2f to 2f onto 0 to 1, with no noise at 0.5; the next line scales the
                // curve's result back by 2f.
                const float u = std::clamp(v[axis] * (1.0f / f) * 0.5f * 0.5f + 0.5f, 0.0f, 1.0f);
                v[axis] = remaps[axis]->Evaluate(u, 1.0f) * 2.0f * f;
            }
        // Added to what the step has gathered so far, so processing a particle twice would double
        // its noise.
        store.animatedVelocityX[i] += amplitude[0] * v[0];
        store.animatedVelocityY[i] += amplitude[1] * v[1];
        store.animatedVelocityZ[i] += amplitude[2] * v[2];
    }
}
