#include "Game/Rules/Map/PooledEffect.h"

#include <algorithm>

#include "Game/Data/FloatSettings.h"
#include "ScriptingAPI/Audio/AudioSource.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Particles/ParticleSystem.h"
#include "ScriptingAPI/Settings/Time.h"

namespace Game
{
ParticleEntry* ParticleEntry::New(VantoEngine::ParticleSystem* particles, float lifetime)
{
    auto* entry = static_cast<ParticleEntry*>(scriptrt::ObjectNew(StaticClass()));
    entry->particles = particles;
    entry->lifetime = lifetime;
    return entry;
}

TimedEntry* TimedEntry::New(VantoEngine::GameObject* target, float delayBase, float durationBase)
{
    auto* entry = static_cast<TimedEntry*>(scriptrt::ObjectNew(StaticClass()));
    entry->target = target;
    entry->delayBase = delayBase;
    entry->durationBase = durationBase;
    return entry;
}

void ParticleHelpers::SetEmissionEnabled(VantoEngine::ParticleSystem* particles, bool enabled)
{
    if (VantoEngine::IsAlive(particles))
        particles->get_emission().set_enabled(enabled);
}

void PooledEffect::Construct()
{
    particleEntries = scriptrt::List<ParticleEntry*>::New();
    timedEntries = scriptrt::List<TimedEntry*>::New();
}

void PooledEffect::Start()
{
    Prepare();
}

void PooledEffect::Seed(uint32_t seed)
{
    // Any seed but one that leaves the whole state zero, which the generator cannot leave.
    m_Generator = {seed | 1u, 0x9E3779B9u, 0x7F4A7C15u ^ seed, 0x1B873593u};
}

// Once, at start or at the first play, whichever comes first: a copy the pool plays at once has not
// started yet.
void PooledEffect::Prepare()
{
    if (m_Prepared)
        return;
    m_Prepared = true;
    activeCount = 0;
    for (int32_t i = 0; particleEntries != nullptr && i < particleEntries->Count(); ++i)
        if (ParticleEntry* entry = (*particleEntries)[i])
        {
            if (VantoEngine::IsAlive(entry->particles))
                entry->particles->Stop();
            entry->running = false;
            entry->loop = loop;
        }
    for (int32_t i = 0; timedEntries != nullptr && i < timedEntries->Count(); ++i)
        if (TimedEntry* entry = (*timedEntries)[i])
        {
            entry->running = false;
            entry->elapsed = 0.0f;
            entry->loop = loop;
            entry->player = VantoEngine::IsAlive(entry->target)
                                ? entry->target->GetComponentInChildren<VantoEngine::ParticleSystem>(true)
                                : nullptr;
        }
    baseVolume = VantoEngine::IsAlive(sound) ? sound->get_volume() : 1.0f;
}

float PooledEffect::Factor()
{
    return kLowestFactor + (kHighestFactor - kLowestFactor) * m_Generator.NextFloat();
}

void PooledEffect::StartParticles(ParticleEntry& entry)
{
    entry.running = true;
    entry.elapsed = 0.0f;
    if (VantoEngine::IsAlive(entry.particles))
        entry.particles->Play();
    ParticleHelpers::SetEmissionEnabled(entry.particles, true);
    ++activeCount;
}

void PooledEffect::StopParticles(ParticleEntry& entry)
{
    entry.running = false;
    if (VantoEngine::IsAlive(entry.particles))
        entry.particles->Stop(true, static_cast<VantoEngine::ParticleSystemStopBehavior>(1));
    ParticleHelpers::SetEmissionEnabled(entry.particles, false);
    --activeCount;
}

void PooledEffect::StartTimed(TimedEntry& entry)
{
    entry.running = true;
    entry.elapsed = 0.0f;
    entry.triggerTime = entry.delayBase * Factor();
    entry.endTime = entry.triggerTime + entry.durationBase * Factor();
    entry.triggered = false;
    ++activeCount;
}

void PooledEffect::Play()
{
    Prepare();
    if (activeCount != 0)
        return;
    for (int32_t i = 0; particleEntries != nullptr && i < particleEntries->Count(); ++i)
        if (ParticleEntry* entry = (*particleEntries)[i])
            StartParticles(*entry);
    for (int32_t i = 0; timedEntries != nullptr && i < timedEntries->Count(); ++i)
        if (TimedEntry* entry = (*timedEntries)[i])
            StartTimed(*entry);
    if (VantoEngine::IsAlive(sound))
        soundCountdown = std::max(soundDelay, kShortestSoundDelay);
}

void PooledEffect::Update()
{
    Step(VantoEngine::Time::get_deltaTime());
}

void PooledEffect::Step(float seconds)
{
    if (activeCount == 0)
        return;
    for (int32_t i = 0; particleEntries != nullptr && i < particleEntries->Count(); ++i)
        if (ParticleEntry* entry = (*particleEntries)[i]; entry != nullptr && entry->running)
        {
            entry->elapsed += seconds;
            if (!entry->loop && entry->elapsed > entry->lifetime)
                StopParticles(*entry);
        }
    for (int32_t i = 0; timedEntries != nullptr && i < timedEntries->Count(); ++i)
        if (TimedEntry* entry = (*timedEntries)[i]; entry != nullptr && entry->running)
        {
            entry->elapsed += seconds;
            if (!entry->triggered && entry->elapsed > entry->triggerTime)
            {
                if (VantoEngine::IsAlive(entry->player))
                    entry->player->Play();
                entry->triggered = true;
            }
            if (entry->elapsed > entry->endTime)
            {
                entry->running = false;
                --activeCount;
                if (entry->loop)
                    StartTimed(*entry);
            }
        }
    if (VantoEngine::IsAlive(sound) && FloatSettings::GetInstance() != nullptr)
    {
        sound->set_volume(baseVolume * FloatSettings::GetMasterVolume());
        if (soundCountdown > 0.0f)
        {
            soundCountdown -= seconds;
            if (soundCountdown <= 0.0f)
            {
                sound->Play();
                soundCountdown = -1.0f;
            }
        }
    }
}

void PooledEffect::Stop()
{
    for (int32_t i = 0; particleEntries != nullptr && i < particleEntries->Count(); ++i)
        if (ParticleEntry* entry = (*particleEntries)[i]; entry != nullptr && entry->running)
            StopParticles(*entry);
    for (int32_t i = 0; timedEntries != nullptr && i < timedEntries->Count(); ++i)
        if (TimedEntry* entry = (*timedEntries)[i])
            entry->running = false;
    activeCount = 0;
    if (VantoEngine::IsAlive(sound))
        sound->Stop();
    soundCountdown = -1.0f;
}

SCRIPTRT_CLASS(ParticleEntry, "Game.dll", "Game", "ParticleEntry", scriptrt::ManagedObject)
{
    using Self = ParticleEntry;
    c.Serializable();
    c.AddField("particles", &Self::particles);
    c.AddField("lifetime", &Self::lifetime);
}

SCRIPTRT_CLASS(TimedEntry, "Game.dll", "Game", "TimedEntry", scriptrt::ManagedObject)
{
    using Self = TimedEntry;
    c.Serializable();
    c.AddField("target", &Self::target);
    c.AddField("delayBase", &Self::delayBase);
    c.AddField("durationBase", &Self::durationBase);
}

SCRIPTRT_CLASS(PooledEffect, "Game.dll", "Game", "PooledEffect", VantoEngine::NovaBehaviour)
{
    using Self = PooledEffect;
    c.AddField("loop", &Self::loop);
    c.AddField("sound", &Self::sound);
    c.AddField("soundDelay", &Self::soundDelay);
    c.AddField("particleEntries", &Self::particleEntries);
    c.AddField("timedEntries", &Self::timedEntries);
    c.AddMethod<&Self::Construct>(".ctor");
    c.AddMethod<&Self::Start>("Start");
    c.AddMethod<&Self::Update>("Update");
}
} // namespace Game
