#include "Runtime/Particles/Modules/UVModule.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Particles/Modules/ParticleModuleKernels.h"
#include "Runtime/Particles/ParticlePropertyBindings.h"
#include "Runtime/Particles/ParticleSystem.h"
#include "Runtime/Particles/ParticleTransfer.h"

namespace
{
constexpr uint32_t kStartFrameSalt = 0x56B3DBB0u;
constexpr uint32_t kFrameOverTimeSalt = 0x13740583u;
constexpr uint32_t kRandomRowSalt = 0xAF502044u;
// Just below 1, so that the end of a life is still on the last tile.
constexpr float kLastFrame = 0.9999f;

const ParticleBoundValue kUVBindings[] = {
    {"UVModule.frameOverTime.scalar", kParticleBoundScalar,
     [](ParticleSystem& s) -> void* { return &s.GetUVModule().frameOverTime; }},
    {"UVModule.startFrame.scalar", kParticleBoundScalar,
     [](ParticleSystem& s) -> void* { return &s.GetUVModule().startFrame; }},
};
ParticleModuleBindingTable s_UVModuleBindings(kUVBindings);

// In [0, 1): a value a hair below a whole number rounds its fraction up to 1, which would name the tile past the
// sheet's last; it is the last place instead. A value that is not a number (or infinite) is the first place.
float SheetFraction(float x)
{
    const float fraction = x - std::floor(x);
    if (fraction < 1.0f)
        return fraction;
    return fraction == fraction ? std::nextafter(1.0f, 0.0f) : 0.0f;
}

// Below 0 (or NaN) gives 0, else at most the last frame; the curve is prepared with the result.
void ClampFrameScalar(MinMaxCurve& curve)
{
    curve.scalar = !(curve.scalar >= 0.0f) ? 0.0f : std::min(curve.scalar, kLastFrame);
    curve.PrepareCurves();
}

// The start frame is the curve at time 0: a prepared curve blends both polynomials whatever its state.
ParticleCurveVariant StartFrameVariant(const MinMaxCurve& curve)
{
    if (curve.minMaxState == kMinMaxCurveConstant)
        return kParticleCurveScalar;
    if (curve.minMaxState == kMinMaxCurveTwoConstants)
        return kParticleCurveFirstKeys;
    return curve.isOptimized ? kParticleCurveTwoPolynomials : kParticleCurveKeys;
}

float EvaluateStartFrame(const MinMaxCurve& curve, ParticleCurveVariant variant, float r)
{
    float value = 0.0f;
    WithCurveVariant(variant, [&](auto v) { value = EvaluateCurveVariant<decltype(v)::value>(curve, 0.0f, r); });
    return value;
}
} // namespace

IParticleSystemModulePropertyBindings& GetUVModuleBindings()
{
    return s_UVModuleBindings;
}

void UVModule::Reset()
{
    enabled = false;
    tilesX = 1;
    tilesY = 1;
    animationType = kWholeSheet;
    rowIndex = 0;
    cycles = 1.0f;
    uvChannelMask = -1;
    flipU = 0.0f;
    flipV = 0.0f;
    randomRow = true;
    startFrame.scalar = 0.0f;
    startFrame.PrepareCurves();
    frameOverTime.minMaxState = kMinMaxCurveCurve;
    frameOverTime.scalar = kLastFrame;
    frameOverTime.SetCurveRamp();
    frameOverTime.PrepareCurves();
    startFrame.PrepareCurves();
}

void UVModule::CheckConsistency()
{
    animationType = std::clamp(animationType, int32_t(kWholeSheet), int32_t(kSingleRow));
    tilesX = std::max(tilesX, 1);
    tilesY = std::max(tilesY, 1);
    // Whole cycles only; a cycle count past the int range (or NaN) is one cycle.
    cycles = std::isfinite(cycles) ? std::max(std::trunc(cycles), 1.0f) : 1.0f;
    rowIndex = std::clamp(rowIndex, 0, tilesY - 1);
    ClampFrameScalar(frameOverTime);
    ClampFrameScalar(startFrame);
    flipU = !(flipU >= 0.0f) ? 0.0f : std::min(flipU, 1.0f);
    flipV = !(flipV >= 0.0f) ? 0.0f : std::min(flipV, 1.0f);
}

template <class TransferFunction> void UVModule::Transfer(TransferFunction& transfer)
{
    TransferEnabled(transfer);
    transfer.Transfer(frameOverTime, "frameOverTime");
    transfer.Transfer(startFrame, "startFrame");
    transfer.Transfer(tilesX, "tilesX");
    transfer.Transfer(tilesY, "tilesY");
    transfer.Transfer(animationType, "animationType");
    transfer.Transfer(rowIndex, "rowIndex");
    transfer.Transfer(cycles, "cycles");
    transfer.Transfer(uvChannelMask, "uvChannelMask");
    transfer.Transfer(flipU, "flipU");
    transfer.Transfer(flipV, "flipV");
    transfer.Transfer(randomRow, "randomRow");
    transfer.Align();
}
VANTO_PARTICLE_TRANSFER_KINDS(UVModule);

void UVModule::Evaluate(const ParticleStore& store, float* frames) const
{
    const size_t end = RoundUpToGroup(store.GetCount());
    const uint32_t* seeds = store.randomSeed.data();
    const float* age = store.age.data();
    const bool singleRow = animationType == kSingleRow;
    // A row is 1 / tilesY of the sheet, written as the width of tilesX tiles of tilesX × tilesY.
    const float rowHeight = float(tilesX) * (1.0f / (float(tilesX) * float(tilesY)));
    const float rows = float(tilesY);
    const ParticleCurveVariant startVariant = StartFrameVariant(startFrame);
    // In single-row mode two constants blend their first keys, as the start frame does.
    const ParticleCurveVariant frameVariant =
        singleRow ? ChooseCurveVariantWithFirstKeys(frameOverTime) : ChooseCurveVariant(frameOverTime);
    WithCurveVariant(frameVariant,
                     [&](auto variant)
                     {
                         constexpr ParticleCurveVariant V = decltype(variant)::value;
                         for (size_t i = 0; i < end; ++i)
                         {
                             const uint32_t seed = seeds[i];
                             const float s =
                                 EvaluateStartFrame(startFrame, startVariant, ParticleRandom01(seed, kStartFrameSalt));
                             float rf = 0.0f;
                             if constexpr (V != kParticleCurveScalar && V != kParticleCurveMaxPolynomial)
                                 rf = ParticleRandom01(seed, kFrameOverTimeSalt);
                             const float place =
                                 SheetFraction(s + cycles * EvaluateCurveVariant<V>(frameOverTime, age[i] * 0.01f, rf));
                             if (!singleRow)
                             {
                                 frames[i] = place;
                                 continue;
                             }
                             // floor(tilesY · rr) can round up to tilesY on a tall sheet: the last row is the most.
                             const float row =
                                 randomRow
                                     ? std::min(std::floor(rows * ParticleRandom01(seed, kRandomRowSalt)), rows - 1.0f)
                                     : float(rowIndex);
                             frames[i] = row * rowHeight + place * rowHeight;
                         }
                     });
}
