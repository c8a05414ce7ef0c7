#pragma once

#include <cstddef>
#include <cstdint>

#include "Runtime/Particles/MinMaxCurve.h"
#include "Runtime/Particles/MinMaxGradient.h"
#include "Runtime/Particles/Modules/ParticleSystemModule.h"

class IParticleSystemModulePropertyBindings;
class ParticleStore;
struct ParticleSystemPlayState;
struct ParticleSystemSettings;

// Ribbons through each particle's past positions: each update records a point (position and trail-clock time) where
// the particle has moved far enough, and drops the points older than the trail's lifetime. The points live in the
// store's trail rings; the renderer draws them with the module's look settings.
class TrailModule : public ParticleSystemModule
{
public:
    enum : int32_t
    {
        kTextureStretch = 0,
        kTextureTile = 1,
    };

    TrailModule() { Reset(); }
    static const char* GetTypeString() { return "TrailModule"; }
    // The two gradients keep their colours and keys; only their states return to a constant colour.
    void Reset();
    // Ratio and lifetime scalar in [0, 1], a distance of at least 0, a width scalar of at least 0.
    void CheckConsistency();
    template <class TransferFunction> void Transfer(TransferFunction& transfer);
    // One step of the trails of particles first .. count: the clock advances by the first lane's step (in a step of
    // the whole system, first 0), each trail loses its expired points and gains the particle's position when it moved
    // past the minimum distance.
    void Update(const ParticleSystemSettings& settings, const ParticleSystemPlayState& state, ParticleStore& store,
                size_t first, const float laneSteps[4]);
    // The trail vertices of a store: 2c + 4 for each particle with c >= 1 points, kept in vertexCount.
    size_t CalculateVertexCount(const ParticleStore& store);

    float ratio = 1.0f;
    // A share of the particle's start lifetime over its normalised age.
    MinMaxCurve lifetime;
    float minVertexDistance = 0.2f;
    int32_t textureMode = kTextureStretch;
    // A local-space system's trails are kept in world space: they stay where the particles went.
    bool worldSpace = false;
    // Cleared, a particle at the end of its life stays, still, until its trail is gone.
    bool dieWithParticles = true;
    bool sizeAffectsWidth = true;
    bool sizeAffectsLifetime = false;
    bool inheritParticleColor = true;
    MinMaxGradient colorOverLifetime;
    MinMaxCurve widthOverTrail;
    MinMaxGradient colorOverTrail;

    // Run time: the clock the points are stamped with (it runs only while the module updates, so trails keep their
    // shape across its pauses) and the last vertex count.
    float clock = 0.0f;
    uint64_t vertexCount = 0;
};

IParticleSystemModulePropertyBindings& GetTrailModuleBindings();
