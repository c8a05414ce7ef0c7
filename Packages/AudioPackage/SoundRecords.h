#pragma once

// The scene data of the package's master object: named sound groups (clips played in turn at the
// group's volume, through the bus they name), named buses (a volume shared by their groups, faded over
// time) and named playlists (songs played in order, each with its own volume and pitch).

#include <cstdint>

#include "Shims/ScriptRuntime/CoreLibrary.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace VantoEngine
{
class AudioClip;
class AudioSource;
} // namespace VantoEngine

namespace AudioPackage
{
class SoundGroup : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(SoundGroup)
public:
    static SoundGroup* New(const char* name);

    // Scene data.
    scriptrt::String* name = nullptr;
    float volume = 1.0f;
    scriptrt::List<VantoEngine::AudioClip*>* clips = nullptr;
    scriptrt::String* bus = nullptr; // none: the group answers to the master volume only
    // State: the group's own source (made by the master at its waking) and what it has played.
    VantoEngine::AudioSource* source = nullptr;
    int32_t nextClip = 0;
    int32_t playCount = 0;
    int32_t stopCount = 0;
};

class SoundBus : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(SoundBus)
public:
    static SoundBus* New(const char* name, float volume);

    // Scene data.
    scriptrt::String* name = nullptr;
    float volume = 1.0f;
    // State: a fade from `fadeFrom` to `fadeTo` over `fadeSeconds`, `fadeElapsed` in; none when the
    // elapsed time has reached the length.
    float fadeFrom = 1.0f;
    float fadeTo = 1.0f;
    float fadeSeconds = 0.0f;
    float fadeElapsed = 0.0f;

    bool IsFading() const { return fadeElapsed < fadeSeconds; }
    // Starts a fade from the present volume; a length of 0 or less sets the volume at once.
    void FadeTo(float target, float seconds);
    // Advances the fade by `seconds`; true when the volume changed.
    bool Step(float seconds);
};

// A song's mode: whether it plays once in its turn or repeats until the playlist moves on.
enum class SongMode : int32_t
{
    PlayOnce = 0,
    Repeat = 1,
};

class SongSetting : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(SongSetting)
public:
    static SongSetting* New(VantoEngine::AudioClip* clip, float volume);

    VantoEngine::AudioClip* clip = nullptr;
    float volume = 1.0f;
    float pitch = 1.0f;
    int32_t songMode = 0; // a SongMode
};

class Playlist : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(Playlist)
public:
    static Playlist* New(const char* name);

    scriptrt::String* name = nullptr;
    scriptrt::List<SongSetting*>* songs = nullptr;
};
} // namespace AudioPackage
