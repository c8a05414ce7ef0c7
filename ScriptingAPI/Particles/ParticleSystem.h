#pragma once

// VantoEngine.ParticleSystem: the particle system component. Play, stop, simulate and the alive query
// act on this system and, on request, on the particle systems below it: the walk descends only
// through children that have a particle system of their own. Module values forward each property to
// the system they were taken from.

#include <cstddef>
#include <cstdint>

#include "ScriptingAPI/Animation/AnimationCurve.h"
#include "ScriptingAPI/Core/Component.h"
#include "ScriptingAPI/Math/Color32.h"
#include "ScriptingAPI/Math/Vector3.h"
#include "Shims/ScriptRuntime/Delegates.h"

namespace VantoEngine
{
// Passed as their integers; the particle modules number them.
enum class ParticleSystemSimulationSpace : int32_t
{
};
enum class ParticleSystemScalingMode : int32_t
{
};
enum class ParticleSystemStopBehavior : int32_t
{
};
enum class ParticleSystemAnimationType : int32_t
{
};

class ParticleSystem final : public Component
{
    SCRIPTRT_MANAGED_CLASS(ParticleSystem)
public:
    // What Stop() passes.
    static constexpr ParticleSystemStopBehavior kDefaultStopBehavior{1};

    // ParticleSystem.MinMaxCurve: exchanged with the engine whole.
    struct MinMaxCurve
    {
        SCRIPTRT_MANAGED_CLASS(MinMaxCurve)
        int32_t m_Mode = 0;
        float m_CurveMultiplier = 0.0f;
        AnimationCurve* m_CurveMin = nullptr;
        AnimationCurve* m_CurveMax = nullptr;
        float m_ConstantMin = 0.0f;
        float m_ConstantMax = 0.0f;

        float get_constant() const { return m_ConstantMax; }
        void set_constant(float value) { m_ConstantMax = value; }
    };

    // ParticleSystem.Particle: one live particle as the engine copies it out.
    struct Particle
    {
        SCRIPTRT_MANAGED_CLASS(Particle)
        static constexpr float kRadiansToDegrees = 57.29578f;

        Vector3 m_Position;
        Vector3 m_Velocity;
        Vector3 m_AnimatedVelocity;
        Vector3 m_InitialVelocity;
        Vector3 m_AxisOfRotation;
        Vector3 m_Rotation; // radians
        Vector3 m_AngularVelocity;
        Vector3 m_StartSize;
        Color32 m_StartColor;
        uint32_t m_RandomSeed = 0;
        float m_Lifetime = 0.0f;
        float m_StartLifetime = 0.0f;
        float m_EmitAccumulator0 = 0.0f;
        float m_EmitAccumulator1 = 0.0f;

        Vector3 get_position() const { return m_Position; }
        float get_rotation() const { return m_Rotation.z * kRadiansToDegrees; } // degrees
        float get_remainingLifetime() const { return m_Lifetime; }
        float get_startLifetime() const { return m_StartLifetime; }
        float GetCurrentSize(ParticleSystem* system) const;
        Color32 GetCurrentColor(ParticleSystem* system) const;
        static void INTERNAL_CALL_GetCurrentColor(ParticleSystem* system, const Particle* particle, Color32* color);
    };

    struct EmissionModule
    {
        SCRIPTRT_MANAGED_CLASS(EmissionModule)
        ParticleSystem* m_ParticleSystem = nullptr;

        void set_enabled(bool value) const;
        void set_rateOverTime(MinMaxCurve value) const;
        // A copy: changing it changes nothing until it is set back.
        MinMaxCurve get_rateOverTime() const;
    };

    struct ShapeModule
    {
        SCRIPTRT_MANAGED_CLASS(ShapeModule)
        ParticleSystem* m_ParticleSystem = nullptr;

        void set_radius(float value) const;
    };

    struct TextureSheetAnimationModule
    {
        SCRIPTRT_MANAGED_CLASS(TextureSheetAnimationModule)
        ParticleSystem* m_ParticleSystem = nullptr;

        bool get_enabled() const;
        int32_t get_numTilesX() const;
        int32_t get_numTilesY() const;
        ParticleSystemAnimationType get_animation() const;
        float get_cycleCount() const;
        int32_t get_rowIndex() const;
    };

    // ParticleSystem.IteratorDelegate(ParticleSystem) -> bool: one step of the walk.
    class IteratorDelegate final : public scriptrt::Delegate
    {
        SCRIPTRT_MANAGED_CLASS(IteratorDelegate)
    };

    int32_t get_maxParticles();
    ParticleSystemSimulationSpace get_simulationSpace();
    ParticleSystemScalingMode get_scalingMode();
    void set_scalingMode(ParticleSystemScalingMode value);
    EmissionModule get_emission();
    ShapeModule get_shape();
    TextureSheetAnimationModule get_textureSheetAnimation();
    int32_t GetParticles(scriptrt::TypedArray<Particle>* particles);

    void Play(); // with children
    void Play(bool withChildren);
    void Stop(); // with children, stop behaviour 1
    void Stop(bool withChildren, ParticleSystemStopBehavior stopBehavior);
    void Simulate(float t, bool withChildren, bool restart); // fixed time step
    void Simulate(float t, bool withChildren, bool restart, bool fixedTimeStep);
    bool IsAlive(); // with children
    bool IsAlive(bool withChildren);

    // The delegate on this system, then (when asked) on the systems below; the result is whether any
    // call answered true.
    bool IterateParticleSystems(bool withChildren, IteratorDelegate* iterator);
    // Stops at the first call that answers true; a child without a particle system is skipped with
    // everything below it.
    static bool IterateParticleSystemsRecursive(Transform* transform, IteratorDelegate* iterator);

    static bool Internal_Simulate(ParticleSystem* self, float t, bool restart, bool fixedTimeStep);
    static bool Internal_Play(ParticleSystem* self);
    static bool Internal_Stop(ParticleSystem* self, ParticleSystemStopBehavior stopBehavior);
    static bool Internal_IsAlive(ParticleSystem* self);

    // The two walks that capture nothing share one delegate each, made on first use.
    static IteratorDelegate* s_PlayDelegate;
    static IteratorDelegate* s_IsAliveDelegate;
};
static_assert(sizeof(ParticleSystem::MinMaxCurve) == 32 && offsetof(ParticleSystem::MinMaxCurve, m_ConstantMax) == 28);
static_assert(offsetof(ParticleSystem::Particle, m_Rotation) + 8 == 68 &&
              offsetof(ParticleSystem::Particle, m_Lifetime) == 104 &&
              offsetof(ParticleSystem::Particle, m_StartLifetime) == 108 && sizeof(ParticleSystem::Particle) == 120);
} // namespace VantoEngine

SCRIPTRT_ENUM_CLASS_OF(VantoEngine::ParticleSystemSimulationSpace)
SCRIPTRT_ENUM_CLASS_OF(VantoEngine::ParticleSystemScalingMode)
SCRIPTRT_ENUM_CLASS_OF(VantoEngine::ParticleSystemStopBehavior)
SCRIPTRT_ENUM_CLASS_OF(VantoEngine::ParticleSystemAnimationType)
