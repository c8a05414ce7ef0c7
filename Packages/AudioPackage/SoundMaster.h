#pragma once

// The package's master object: its sound groups, buses and playlists (scene data) and the master volume
// that every sound and song is scaled by; a group on a bus is scaled by the bus's volume too, which
// fades over time as the master's frames pass. One is current, the one that woke last; each group plays through
// a source of its own on a child object, so that stopping a group stops its sounds and no other's.
// The master remembers what it played (a count per group and the last group's name): the game's
// tests hear a sound by that, without an audio device. Main thread only.

#include <cstdint>

#include "ScriptingAPI/Core/NovaBehaviour.h"

namespace VantoEngine
{
class AudioSource;
} // namespace VantoEngine

namespace AudioPackage
{
class Playlist;
class SoundBus;
class SoundGroup;

class SoundMaster : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(SoundMaster)
public:
    // Scene data.
    scriptrt::List<SoundGroup*>* groups = nullptr;
    scriptrt::List<Playlist*>* playlists = nullptr;
    scriptrt::List<SoundBus*>* buses = nullptr;
    float masterVolume = 1.0f;
    // State.
    scriptrt::String* lastPlayed = nullptr;

    void Construct();
    void Awake();
    void OnDestroy();
    // Advances the buses' fades by the frame's time.
    void Update();

    // The master that woke last and still lives; none otherwise.
    static SoundMaster* GetCurrent();
    SoundGroup* FindGroup(scriptrt::String* name) const;
    Playlist* FindPlaylist(scriptrt::String* name) const;
    SoundBus* FindBus(scriptrt::String* name) const;
    // The group's bus volume: 1 for a group on no bus or on one the master does not hold.
    float BusVolumeOf(const SoundGroup& group) const;
    // Plays the group's next clip once at volume x the group's x the master volume: the group's source,
    // or none for a group without clips.
    VantoEngine::AudioSource* Play(SoundGroup& group, float volume);
    scriptrt::String* GetLastPlayed() const { return lastPlayed; }
    float GetMasterVolume() const { return masterVolume; }
    void SetMasterVolume(float volume);

private:
    static inline SoundMaster* s_Current = nullptr;
};
} // namespace AudioPackage
