/*
 * Gives a particle system's main settings their defaults, forces them into usable ranges and moves
 * them to and from stored data. Plain streams, the reference remapper and the type tree generator
 * share one generic Transfer whose field order is the stored layout. Reading through a type tree
 * has its own specialisation, which finds fields by name and converts what older versions stored.
 * A field added to one Transfer therefore has to be added to the other too.
 */
#include "Runtime/Particles/ParticleSystemSettings.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Objects/Transform.h"
#include "Runtime/Particles/ParticleTransfer.h"
#include "Runtime/Serialize/PPtr.h"

void ParticleSystemSettings::Reset()
{
    lengthInSec = 5.0f;
    simulationSpeed = 1.0f;
    // Seed 0 with automatic seeding is also what data up to version 3 yields when its seed is zero
    // or absent.
    randomSeed = 0;
    autoRandomSeed = true;
    looping = true;
    prewarm = false;
    playOnAwake = true;
    moveWithTransform = kParticleLocalSpace;
    scalingMode = kParticleScaleLocal;
    startDelay = MinMaxCurve();
    startDelay.SetConstant(0.0f);
}

void ParticleSystemSettings::CheckConsistency()
{
    // A NaN passes every comparison and would stop the cycle clock for good: it reads as the default.
    if (std::isnan(lengthInSec))
        lengthInSec = 5.0f;
    if (std::isnan(simulationSpeed))
        simulationSpeed = 1.0f;
    // The NaN tests have to come first: with a NaN the comparison is false and std::min returns
    // its first argument, the NaN itself. PlanRestart divides by this length, so the lower limit
    // matters there.
    lengthInSec = lengthInSec < kMinLength ? kMinLength : std::min(lengthInSec, kMaxLength);
    // Zero is a valid speed; PlanRestart guards its own division by using at least 0.001.
    simulationSpeed = simulationSpeed < 0.0f ? 0.0f : std::min(simulationSpeed, kMaxSimulationSpeed);
    startDelay.scalar = std::isnan(startDelay.scalar) ? 0.0f : std::max(startDelay.scalar, 0.0f);
    startDelay.PrepareCurves();
    // PlanRestart looks at `prewarm` without checking `looping`, so a system that plays once must
    // not keep the flag, or its window could start before time zero.
    if (!looping)
        prewarm = false;
    // The stored delay is overwritten, not just ignored, so switching prewarm off later does not
    // bring it back.
    if (looping && prewarm)
        startDelay.SetConstant(0.0f);
}

namespace
{
// Reads a field stored with exactly this type; false (value untouched) when it is absent or differs.
template <class T> bool ReadStoredSetting(TypeTreeSafeReader& transfer, T& value, const char* name)
{
    ConversionFunction converter = nullptr;
    const int found = transfer.BeginTransfer(name, TypeTreeTypeName<T>(), &converter, false);
    // No field was opened in this case, so there is no EndTransfer to pair with.
    if (found == TypeTreeSafeReader::kNotFound)
        return false;
    const bool matches = found != TypeTreeSafeReader::kNeedsConversion;
    if (matches)
        transfer.TransferBasic(value);
    // Needed after a type mismatch as well, because the field was opened even though its value was
    // not taken.
    transfer.EndTransfer();
    return matches;
}
} // namespace

// Data of older class versions: a plain start delay (version 1), the simulation space as a bool
// (up to 4), no scaling mode (1), and a seed that alone decides automatic seeding (up to 3). A value
// an old version lacks keeps its default.
template <> void ParticleSystemSettings::Transfer(TypeTreeSafeReader& transfer)
{
    transfer.Transfer(lengthInSec, "lengthInSec");
    transfer.Transfer(simulationSpeed, "simulationSpeed");
    transfer.Transfer(looping, "looping");
    transfer.Transfer(prewarm, "prewarm");
    transfer.Transfer(playOnAwake, "playOnAwake");
    transfer.Transfer(autoRandomSeed, "autoRandomSeed");
    if (transfer.IsVersionAtMost(1))
    {
        float delay = 0.0f;
        // The member is a curve now, so the old plain float is read into a local and turned into a
        // constant curve.
        if (ReadStoredSetting(transfer, delay, "startDelay"))
            startDelay.SetConstant(delay);
    }
    else
        transfer.Transfer(startDelay, "startDelay");
    if (transfer.IsVersionAtMost(4))
    {
        bool moveWithEmitter = true;
        if (ReadStoredSetting(transfer, moveWithEmitter, "moveWithTransform"))
            moveWithTransform = moveWithEmitter ? kParticleLocalSpace : kParticleWorldSpace;
    }
    else
        transfer.Transfer(moveWithTransform, "moveWithTransform");
    PPtr<Transform> customTransform(moveWithCustomTransform);
    transfer.Transfer(customTransform, "moveWithCustomTransform");
    moveWithCustomTransform = customTransform.GetInstanceID();
    // Version 1 data gets shape scaling, not the local scaling that Reset chooses.
    if (transfer.IsVersionAtMost(1))
        scalingMode = kParticleScaleShape;
    else
        transfer.Transfer(scalingMode, "scalingMode");
    int32_t seed = static_cast<int32_t>(randomSeed);
    const bool hasSeed = ReadStoredSetting(transfer, seed, "randomSeed");
    if (transfer.IsVersionAtMost(3))
    {
        // Replaces the `autoRandomSeed` read above: a stored seed of 42 gives a fixed seed, 0
        // gives automatic seeding. From version 4 on the two are independent.
        randomSeed = hasSeed ? static_cast<uint32_t>(seed) : 0u;
        autoRandomSeed = randomSeed == 0;
    }
    else if (hasSeed)
        randomSeed = static_cast<uint32_t>(seed);
}

template <class TransferFunction> void ParticleSystemSettings::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(lengthInSec, "lengthInSec");
    transfer.Transfer(simulationSpeed, "simulationSpeed");
    transfer.Transfer(looping, "looping");
    transfer.Transfer(prewarm, "prewarm");
    transfer.Transfer(playOnAwake, "playOnAwake");
    transfer.Transfer(autoRandomSeed, "autoRandomSeed");
    // Pads after the run of bools. Reader and writer share this code, so moving a field across an
    // Align changes the stored layout.
    transfer.Align();
    transfer.Transfer(startDelay, "startDelay");
    transfer.Align();
    transfer.Transfer(moveWithTransform, "moveWithTransform");
    transfer.Align();
    PPtr<Transform> customTransform(moveWithCustomTransform);
    transfer.Transfer(customTransform, "moveWithCustomTransform");
    // Copied back so that an ID changed during the transfer, as by the remapper, reaches the
    // setting.
    moveWithCustomTransform = customTransform.GetInstanceID();
    transfer.Transfer(scalingMode, "scalingMode");
    // Stored as a signed int, as older data holds it.
    auto seed = static_cast<int32_t>(randomSeed);
    // The cast there and back keeps all 32 bits: seed 0xFFFFFFFF is stored as -1 and returns
    // unchanged.
    transfer.Transfer(seed, "randomSeed");
    randomSeed = static_cast<uint32_t>(seed);
}
// The template body is visible only in this source file, so each transfer type used elsewhere
// needs its line here. TypeTreeSafeReader has none because its specialisation is already a full
// definition.
template void ParticleSystemSettings::Transfer(StreamWriter&);
template void ParticleSystemSettings::Transfer(StreamReader&);
template void ParticleSystemSettings::Transfer(ReferenceRemapper&);
template void ParticleSystemSettings::Transfer(SwappedStreamReader&);
template void ParticleSystemSettings::Transfer(TypeTreeGenerator&);
