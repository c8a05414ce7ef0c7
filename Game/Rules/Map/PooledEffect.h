#pragma once

// One short map effect (a battle, a war action): particle systems that run for their lifetime, timed
// child objects whose player starts after a delay and ends after a duration, and an optional sound after
// a delay. Its effect pool reuses it once every entry has ended (no entry running). The random delays and
// lengths come from the effect's own generator, never the game's, so that effects change no day of the
// game. Main thread only.

#include <cstdint>

#include "ScriptingAPI/Core/NovaBehaviour.h"
#include "ScriptingAPI/Math/Random.h"

namespace VantoEngine
{
class AudioSource;
class GameObject;
class ParticleSystem;
} // namespace VantoEngine

namespace Game
{
class ParticleEntry : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(ParticleEntry)
public:
    static ParticleEntry* New(VantoEngine::ParticleSystem* particles, float lifetime);

    VantoEngine::ParticleSystem* particles = nullptr;
    float lifetime = 1.0f;
    bool loop = false; // the effect's
    bool running = false;
    float elapsed = 0.0f;
};

class TimedEntry : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(TimedEntry)
public:
    static TimedEntry* New(VantoEngine::GameObject* target, float delayBase, float durationBase);

    VantoEngine::GameObject* target = nullptr;
    float delayBase = 0.0f;
    float durationBase = 1.0f;
    bool loop = false;                             // the effect's
    VantoEngine::ParticleSystem* player = nullptr; // the target's, inactive children included
    float endTime = 0.0f;
    float triggerTime = 0.0f;
    bool triggered = false;
    bool running = false;
    float elapsed = 0.0f;
};

// Particle systems' emission switch.
struct ParticleHelpers
{
    static void SetEmissionEnabled(VantoEngine::ParticleSystem* particles, bool enabled);
};

class PooledEffect : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(PooledEffect)
public:
    // The bounds of the factor that varies each delay and duration.
    static constexpr float kLowestFactor = 0.75f;
    static constexpr float kHighestFactor = 1.25f;
    // The shortest wait before the sound: a frame step even for no delay.
    static constexpr float kShortestSoundDelay = 0.01f;

    // Scene data.
    bool loop = false;
    VantoEngine::AudioSource* sound = nullptr;
    float soundDelay = 0.0f;
    scriptrt::List<ParticleEntry*>* particleEntries = nullptr;
    scriptrt::List<TimedEntry*>* timedEntries = nullptr;
    // State.
    int32_t activeCount = 0; // entries running; 0: idle, free for its group
    float soundCountdown = -1.0f;
    float baseVolume = 1.0f;
    int32_t groupId = 0;

    void Construct();
    void Start();
    void Update();
    // Nothing while it plays.
    void Play();
    // One frame of `seconds`.
    void Step(float seconds);
    void Stop();
    bool IsIdle() const { return activeCount == 0; }
    void Seed(uint32_t seed);

private:
    void Prepare();
    void StartParticles(ParticleEntry& entry);
    void StopParticles(ParticleEntry& entry);
    void StartTimed(TimedEntry& entry);
    float Factor();

    VantoEngine::RandomSequence m_Generator{0x2545F491u, 0x9E3779B9u, 0x7F4A7C15u, 0x1B873593u};
    bool m_Prepared = false;
};
} // namespace Game
