/*
 * Creates and registers the records a SoundMaster works on, and carries the arithmetic of a bus
 * fade. A fade is begun by FadeTo and moved on by Step, which the master calls once a frame; the
 * bus volume is the only result others read. The New functions build records in code with their
 * lists ready to fill. What is registered as a field is the scene data; run-time state is left
 * out.
 */
#include "Packages/AudioPackage/SoundRecords.h"

#include "Packages/AudioPackage/AudioPackageAssembly.h"
#include "ScriptingAPI/Audio/AudioClip.h"
#include "ScriptingAPI/Audio/AudioSource.h"

#include <algorithm>

namespace AudioPackage
{
// The group comes without a source: it gets one when a master that lists it wakes, so it has to be
// added before then to be heard.
SoundGroup* SoundGroup::New(const char* name)
{
    auto* group = static_cast<SoundGroup*>(scriptrt::ObjectNew(StaticClass()));
    group->name = scriptrt::StringNew(name);
    group->clips = scriptrt::List<VantoEngine::AudioClip*>::New();
    return group;
}

SoundBus* SoundBus::New(const char* name, float volume)
{
    auto* bus = static_cast<SoundBus*>(scriptrt::ObjectNew(StaticClass()));
    bus->name = scriptrt::StringNew(name);
    bus->volume = volume;
    // Both ends start at the given volume, and the fade length of 0 means the bus is not fading.
    bus->fadeFrom = bus->fadeTo = volume;
    return bus;
}

void SoundBus::FadeTo(float target, float seconds)
{
    // Starting from the present volume lets a new fade replace a running one without a jump: a
    // fade from 1 to 0 interrupted at 0.6 goes on from 0.6.
    fadeFrom = volume;
    fadeTo = target;
    fadeElapsed = 0.0f;
    fadeSeconds = std::max(seconds, 0.0f);
    if (fadeSeconds == 0.0f)
        volume = target;
}

bool SoundBus::Step(float seconds)
{
    if (!IsFading())
        return false;
    // A negative frame time counts as 0 and the sum stops at the length. Fading from 1 to 0 over 2
    // seconds, a first step of 0.5 gives 1 + (0 - 1) x 0.25 = 0.75.
    fadeElapsed = std::min(fadeElapsed + std::max(seconds, 0.0f), fadeSeconds);
    const float before = volume;
    // The last step lands on the target exactly, whatever the rounding of the steps before.
    volume = fadeElapsed >= fadeSeconds ? fadeTo : fadeFrom + (fadeTo - fadeFrom) * (fadeElapsed / fadeSeconds);
    // Not the same as "still fading": a fade between equal volumes runs its time but reports no
    // change.
    return volume != before;
}

// Pitch and mode are not parameters and are set on the record afterwards. A song whose clip is
// missing is allowed; the playlist controller moves past it.
SongSetting* SongSetting::New(VantoEngine::AudioClip* clip, float volume)
{
    auto* song = static_cast<SongSetting*>(scriptrt::ObjectNew(StaticClass()));
    song->clip = clip;
    song->volume = volume;
    return song;
}

Playlist* Playlist::New(const char* name)
{
    auto* playlist = static_cast<Playlist*>(scriptrt::ObjectNew(StaticClass()));
    playlist->name = scriptrt::StringNew(name);
    playlist->songs = scriptrt::List<SongSetting*>::New();
    return playlist;
}

SCRIPTRT_CLASS(SoundGroup, kAudioAssembly, kAudioNamespace, "SoundGroup", scriptrt::ManagedObject)
{
    using Self = SoundGroup;
    c.Serializable();
    c.AddField("name", &Self::name);
    c.AddField("volume", &Self::volume);
    c.AddField("clips", &Self::clips);
    c.AddField("bus", &Self::bus);
}

// The fade's fields are not registered, only the name and the volume.
SCRIPTRT_CLASS(SoundBus, kAudioAssembly, kAudioNamespace, "SoundBus", scriptrt::ManagedObject)
{
    using Self = SoundBus;
    c.Serializable();
    c.AddField("name", &Self::name);
    c.AddField("volume", &Self::volume);
}

SCRIPTRT_CLASS(SongSetting, kAudioAssembly, kAudioNamespace, "SongSetting", scriptrt::ManagedObject)
{
    using Self = SongSetting;
    c.Serializable();
    c.AddField("clip", &Self::clip);
    c.AddField("volume", &Self::volume);
    c.AddField("pitch", &Self::pitch);
    c.AddField("songMode", &Self::songMode);
}

SCRIPTRT_CLASS(Playlist, kAudioAssembly, kAudioNamespace, "Playlist", scriptrt::ManagedObject)
{
    using Self = Playlist;
    c.Serializable();
    c.AddField("name", &Self::name);
    c.AddField("songs", &Self::songs);
}
} // namespace AudioPackage
