#pragma once

// The package's playlist controller: plays the songs of one of the master's playlists in order, through
// a source of its own, and starts again at the first after the last. Its playlist volume (the music
// volume) scales every song, as the master volume does. The first controller is the one that woke
// first and still lives. Main thread only; it moves on to the next song in its own update.

#include <cstdint>

#include "ScriptingAPI/Core/NovaBehaviour.h"

namespace VantoEngine
{
class AudioSource;
} // namespace VantoEngine

namespace AudioPackage
{
class Playlist;

class PlaylistController : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(PlaylistController)
public:
    // Scene data.
    float playlistVolume = 1.0f;
    // State.
    Playlist* currentPlaylist = nullptr;
    int32_t songIndex = 0;
    VantoEngine::AudioSource* source = nullptr;

    void Awake();
    void OnDestroy();
    void Update();

    static PlaylistController* GetFirst();
    // From its first song (a playlist without songs plays nothing but is the current one).
    void StartPlaylist(Playlist* playlist);
    Playlist* GetCurrentPlaylist() const { return currentPlaylist; }
    scriptrt::String* GetCurrentPlaylistName() const;
    int32_t GetSongIndex() const { return songIndex; }
    // The next song of the playlist, the first after the last.
    void NextSong();
    float GetPlaylistVolume() const { return playlistVolume; }
    void SetPlaylistVolume(float volume);
    // Gives the source the song's volume scaled by the playlist and master volumes.
    void ApplyVolume();

private:
    void PlaySong();
};
} // namespace AudioPackage
