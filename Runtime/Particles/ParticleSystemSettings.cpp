#include "Runtime/Particles/ParticleSystemSettings.h"

#include <algorithm>

#include "Runtime/Objects/Transform.h"
#include "Runtime/Particles/ParticleTransfer.h"
#include "Runtime/Serialize/PPtr.h"

void ParticleSystemSettings::Reset()
{
    lengthInSec = 5.0f;
    simulationSpeed = 1.0f;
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
    lengthInSec = lengthInSec < kMinLength ? kMinLength : std::min(lengthInSec, kMaxLength);
    simulationSpeed = simulationSpeed < 0.0f ? 0.0f : std::min(simulationSpeed, kMaxSimulationSpeed);
    startDelay.scalar = std::max(startDelay.scalar, 0.0f);
    startDelay.PrepareCurves();
    if (!looping)
        prewarm = false;
    if (looping && prewarm)
        startDelay.SetConstant(0.0f);
}

template <class TransferFunction> void ParticleSystemSettings::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(lengthInSec, "lengthInSec");
    transfer.Transfer(simulationSpeed, "simulationSpeed");
    transfer.Transfer(looping, "looping");
    transfer.Transfer(prewarm, "prewarm");
    transfer.Transfer(playOnAwake, "playOnAwake");
    transfer.Transfer(autoRandomSeed, "autoRandomSeed");
    transfer.Align();
    transfer.Transfer(startDelay, "startDelay");
    transfer.Align();
    transfer.Transfer(moveWithTransform, "moveWithTransform");
    transfer.Align();
    PPtr<Transform> customTransform(moveWithCustomTransform);
    transfer.Transfer(customTransform, "moveWithCustomTransform");
    moveWithCustomTransform = customTransform.GetInstanceID();
    transfer.Transfer(scalingMode, "scalingMode");
    // Stored as a signed int, as older data holds it.
    auto seed = static_cast<int32_t>(randomSeed);
    transfer.Transfer(seed, "randomSeed");
    randomSeed = static_cast<uint32_t>(seed);
}
VANTO_PARTICLE_TRANSFER_KINDS(ParticleSystemSettings);
