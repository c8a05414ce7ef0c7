#pragma once

// The package's entry points, over the current master object and the first playlist controller. An
// operation that needs one that is not there answers none (or nothing) and logs a warning.

#include "Shims/ScriptRuntime/CoreLibrary.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace VantoEngine
{
class AudioSource;
} // namespace VantoEngine

namespace AudioPackage
{
class PlaylistController;

class AudioPackageManager
{
public:
    // Plays the named group once at the volume: the source that plays it, or none (no master, no such
    // group, a group without clips).
    static VantoEngine::AudioSource* PlaySound(scriptrt::String* groupName, float volume);
    // Stops every sound of the named group that plays.
    static void StopSoundGroup(scriptrt::String* groupName);
    // The first playlist controller plays the master's playlist of that name from its first song.
    static void StartPlaylist(scriptrt::String* playlistName);
    static PlaylistController* GetFirstPlaylistController();
    // The names of the master's playlists, in its order; empty without a master.
    static scriptrt::List<scriptrt::String*>* GetPlaylistNames();
    // Clamped to 0..1; the master volume is 1 without a master.
    static void SetMasterVolume(float volume);
    static float GetMasterVolume();
    // Fades the named bus of the master from its present volume to the volume over that many seconds:
    // true when it began. A volume outside 0..1 (or not a number) is refused with an error; no master or
    // no such bus, with a warning.
    static bool FadeBusToVolume(scriptrt::String* busName, float volume, float seconds);
    // The named bus's present volume; 1 without a master or such a bus.
    static float GetBusVolume(scriptrt::String* busName);
    // The first playlist controller's playlist volume; 1 without a controller.
    static void SetMusicVolume(float volume);
    static float GetMusicVolume();
};
} // namespace AudioPackage
