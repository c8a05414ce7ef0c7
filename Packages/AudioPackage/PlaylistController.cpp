/*
 * Plays a playlist song by song through an AudioSource that each controller adds to its own object
 * on waking. StartPlaylist and NextSong set the song index and hand over to PlaySong, which loads
 * the source; Update polls the source and calls NextSong once it has stopped playing. Volume goes
 * through ApplyVolume alone, which SoundMaster also calls when the master volume changes.
 * Controllers enter a shared list in Awake and leave it in OnDestroy, and GetFirst answers from
 * its front.
 */
#include "Packages/AudioPackage/PlaylistController.h"

#include "Packages/AudioPackage/AudioPackageAssembly.h"
#include "Packages/AudioPackage/SoundMaster.h"
#include "Packages/AudioPackage/SoundRecords.h"
#include "ScriptingAPI/Audio/AudioClip.h"
#include "ScriptingAPI/Audio/AudioSource.h"
#include "ScriptingAPI/Core/GameObject.h"

#include <algorithm>
#include <vector>

namespace AudioPackage
{
namespace
{
// In the order they woke; gone ones are dropped when the first is asked for.
std::vector<PlaylistController*>& Controllers()
{
    // Local to the function, so the list is built at its first use and does not depend on the
    // order in which static objects are initialised.
    static std::vector<PlaylistController*> controllers;
    return controllers;
}

// The one bounds check for songs: no playlist, no song list, an index outside it and an empty slot
// all come back as null, so callers test only that.
SongSetting* SongAt(const Playlist* playlist, int32_t index)
{
    if (playlist == nullptr || playlist->songs == nullptr || index < 0 || index >= playlist->songs->Count())
        return nullptr;
    return (*playlist->songs)[index];
}
} // namespace

void PlaylistController::Awake()
{
    source = get_gameObject()->AddComponent<VantoEngine::AudioSource>();
    source->set_playOnAwake(false);
    Controllers().push_back(this);
}

void PlaylistController::OnDestroy()
{
    std::erase(Controllers(), this);
    if (VantoEngine::IsAlive(source))
        source->Stop();
}

PlaylistController* PlaylistController::GetFirst()
{
    std::erase_if(Controllers(), [](PlaylistController* controller) { return !VantoEngine::IsAlive(controller); });
    return Controllers().empty() ? nullptr : Controllers().front();
}

scriptrt::String* PlaylistController::GetCurrentPlaylistName() const
{
    return currentPlaylist != nullptr ? currentPlaylist->name : nullptr;
}

void PlaylistController::StartPlaylist(Playlist* playlist)
{
    currentPlaylist = playlist;
    songIndex = 0;
    PlaySong();
}

void PlaylistController::NextSong()
{
    // The early return below keeps the remainder from dividing by zero. With 3 songs, index 2 goes
    // to (2 + 1) % 3 = 0; a playlist of one song starts that song again.
    const int32_t count =
        currentPlaylist != nullptr && currentPlaylist->songs != nullptr ? currentPlaylist->songs->Count() : 0;
    if (count == 0)
        return;
    songIndex = (songIndex + 1) % count;
    PlaySong();
}

void PlaylistController::Update()
{
    // A song without a clip is skipped at once, as is one whose clip has ended.
    if (SongAt(currentPlaylist, songIndex) != nullptr && VantoEngine::IsAlive(source) && !source->get_isPlaying())
        NextSong();
}

void PlaylistController::SetPlaylistVolume(float volume)
{
    playlistVolume = std::clamp(volume, 0.0f, 1.0f);
    ApplyVolume();
}

void PlaylistController::ApplyVolume()
{
    // Without a current song there is nothing to set; the playlist volume is kept and takes effect
    // when PlaySong calls this. A song at 0.8 with playlist and master volumes of 0.5 each gives
    // 0.2.
    SongSetting* song = SongAt(currentPlaylist, songIndex);
    if (song == nullptr || !VantoEngine::IsAlive(source))
        return;
    const SoundMaster* master = SoundMaster::GetCurrent();
    const float masterVolume = master != nullptr ? master->GetMasterVolume() : 1.0f;
    source->set_volume(std::clamp(song->volume * playlistVolume * masterVolume, 0.0f, 1.0f));
}

void PlaylistController::PlaySong()
{
    if (!VantoEngine::IsAlive(source))
        return;
    // Stopped before the song is checked, so a playlist with nothing to play at this index
    // silences the one before it.
    source->Stop();
    SongSetting* song = SongAt(currentPlaylist, songIndex);
    if (song == nullptr || !VantoEngine::IsAlive(song->clip))
        return;
    source->set_clip(song->clip);
    source->set_pitch(song->pitch);
    // Set for each song, because the source is reused and would otherwise keep the loop flag of
    // the song before. Any mode other than Repeat plays once.
    source->set_loop(song->songMode == static_cast<int32_t>(SongMode::Repeat));
    ApplyVolume();
    source->Play();
}

SCRIPTRT_CLASS(PlaylistController, kAudioAssembly, kAudioNamespace, "PlaylistController", VantoEngine::NovaBehaviour)
{
    using Self = PlaylistController;
    c.AddField("playlistVolume", &Self::playlistVolume);
    c.AddMethod<&Self::Awake>("Awake");
    c.AddMethod<&Self::OnDestroy>("OnDestroy");
    c.AddMethod<&Self::Update>("Update");
}
} // namespace AudioPackage
