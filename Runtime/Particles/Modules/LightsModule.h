#pragma once

#include <cstddef>
#include <cstdint>

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Math/Random.h"
#include "Runtime/Particles/MinMaxCurve.h"
#include "Runtime/Particles/Modules/ParticleSystemModule.h"
#include "Runtime/Serialize/PPtr.h"

class Light;
class SharedLightData;
class ActiveLights;
struct LightCullView;
struct ParticleSystemSettings;
struct ParticleSystemPlayState;
class ParticleStore;
struct ParticleSharedData;

// A share of the particles carry real-time lights: copies of a template light placed at them, coloured and sized
// by them, handed to each camera's active lights (at most maxLights a pass).
class LightsModule : public ParticleSystemModule
{
public:
    LightsModule();
    ~LightsModule() override;
    static const char* GetTypeString() { return "LightsModule"; }
    // The defaults; the template light is kept and the built lights go back to the free list.
    void Reset();
    void CheckConsistency();
    template <class TransferFunction> void Transfer(TransferFunction& transfer);
    // The light choice from the system's seed, with the even distribution's carry cleared.
    void ResetRandom(uint32_t seed);

    // Flags the particles from first on that carry a light: at random with the ratio, or evenly over the n new ones.
    void SelectLightParticles(ParticleStore& store, size_t first, size_t n);
    // Main thread, before the update job: holds the template's settings for the job.
    void BeginUpdate(ParticleSystemPlayState& state);
    // In the update job: one light per flagged particle, in particle order.
    void BuildLights(const ParticleSystemSettings& settings, const ParticleSystemPlayState& state,
                     const ParticleSharedData& shared);
    // Main thread, after the update job: lets the template go and names the new lights.
    void EndUpdate(ParticleSystemPlayState& state);
    // During a camera's light culling for lights of the type: the on-screen lights, at most maxLights of them
    // (0 for no limit), each holding a reference for the list. Answers how many were appended.
    size_t SubmitLights(const LightCullView& view, ActiveLights& out, int32_t type) const;
    // The built lights go back to the free list (the system stopped or was cleared).
    void ReleaseAllLights();
    size_t GetActiveLightCount() const { return m_Active.size(); }
    SharedLightData* GetActiveLight(size_t i) const { return m_Active[i]; }

    float ratio = 0.0f;
    PPtr<Light> light;
    bool randomDistribution = true;
    bool useParticleColor = true;
    bool sizeAffectsRange = true;
    bool alphaAffectsIntensity = true;
    MinMaxCurve rangeCurve;
    MinMaxCurve intensityCurve;
    int32_t maxLights = 20;

private:
    void DestroyAllLights();
    // A free light no list holds any more, or a new copy of the template.
    SharedLightData* TakeNode(const SharedLightData& source);

    Rand m_Random{0u, 1u, 1812433254u, 1900727103u};
    float m_RatioAccumulator = 0.0f;
    int32_t m_LightSourceID = 0;
    dynamic_array<SharedLightData*> m_Active{kMemParticles};
    dynamic_array<SharedLightData*> m_Free{kMemParticles};
};
