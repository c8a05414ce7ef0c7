/*
 * Turns calls that name a group, bus or playlist into work on two objects looked up afresh on
 * every call: the current SoundMaster and the first PlaylistController. Nothing is cached here, so
 * a call made after a scene has replaced either object reaches the new one. Sounds, stops and
 * fades go name to record through the master's Find methods and then act on the record. A playlist
 * needs both objects, since the master holds the list and the controller plays it. The volume
 * getters fall back to 1, the factor that changes nothing.
 */
#include "Packages/AudioPackage/AudioPackageManager.h"

#include "Packages/AudioPackage/PlaylistController.h"
#include "Packages/AudioPackage/SoundMaster.h"
#include "Packages/AudioPackage/SoundRecords.h"
#include "ScriptingAPI/Audio/AudioSource.h"
#include "ScriptingAPI/Logging/Debug.h"

#include <string>

namespace AudioPackage
{
namespace
{
void Warn(const std::string& text)
{
    VantoEngine::Debug::LogWarning(scriptrt::StringNew(("AudioPackage: " + text).c_str()));
}

std::string Quoted(scriptrt::String* name)
{
    // Appended: GCC 12 at -O2 reports an overlap that cannot happen (-Wrestrict,
    // -Wstringop-overflow) in the insert that "text" + std::string inlines.
    std::string text = "\"";
    text += scriptrt::StringToUTF8(name);
    text += '"';
    return text;
}

// The words in `asked` come before the quoted name in the warning: "sound" with the name Hit
// gives: no sound master is ready: sound "Hit" is not done. Callers still have to test the result
// for null, but need not log it again.
SoundMaster* ReadyMaster(const char* asked, scriptrt::String* name)
{
    SoundMaster* master = SoundMaster::GetCurrent();
    if (master == nullptr)
        Warn(std::string("no sound master is ready: ") + asked + " " + Quoted(name) + " is not done");
    return master;
}
} // namespace

VantoEngine::AudioSource* AudioPackageManager::PlaySound(scriptrt::String* groupName, float volume)
{
    SoundMaster* master = ReadyMaster("sound", groupName);
    if (master == nullptr)
        return nullptr;
    SoundGroup* group = master->FindGroup(groupName);
    if (group == nullptr)
    {
        Warn("no sound group " + Quoted(groupName));
        return nullptr;
    }
    // Can still be null without a warning: Play answers none for a group without clips, with a
    // dead source, or whose clip in turn is gone.
    return master->Play(*group, volume);
}

void AudioPackageManager::StopSoundGroup(scriptrt::String* groupName)
{
    SoundMaster* master = ReadyMaster("stop of", groupName);
    // An unknown group is passed over silently here, unlike in PlaySound; a missing master has
    // already been warned about by ReadyMaster.
    SoundGroup* group = master != nullptr ? master->FindGroup(groupName) : nullptr;
    if (group == nullptr)
        return;
    // Counted before the source is looked at, so the stop is on record even when the group has no
    // live source.
    ++group->stopCount;
    if (VantoEngine::IsAlive(group->source))
        group->source->Stop();
}

void AudioPackageManager::StartPlaylist(scriptrt::String* playlistName)
{
    SoundMaster* master = ReadyMaster("playlist", playlistName);
    PlaylistController* controller = PlaylistController::GetFirst();
    // The master is tested first, so when both objects are missing only ReadyMaster's warning is
    // logged.
    if (master == nullptr)
        return;
    if (controller == nullptr)
    {
        Warn("no playlist controller is ready: playlist " + Quoted(playlistName) + " is not started");
        return;
    }
    Playlist* playlist = master->FindPlaylist(playlistName);
    if (playlist == nullptr)
    {
        Warn("no playlist " + Quoted(playlistName));
        return;
    }
    controller->StartPlaylist(playlist);
}

PlaylistController* AudioPackageManager::GetFirstPlaylistController()
{
    return PlaylistController::GetFirst();
}

scriptrt::List<scriptrt::String*>* AudioPackageManager::GetPlaylistNames()
{
    auto* names = scriptrt::List<scriptrt::String*>::New();
    const SoundMaster* master = SoundMaster::GetCurrent();
    // Empty slots are skipped, so a position in the answer can be lower than the playlist's index
    // in the master: slots A, none, B give A, B.
    for (int32_t i = 0; master != nullptr && master->playlists != nullptr && i < master->playlists->Count(); ++i)
        if (const Playlist* playlist = (*master->playlists)[i])
            names->Add(playlist->name);
    return names;
}

bool AudioPackageManager::FadeBusToVolume(scriptrt::String* busName, float volume, float seconds)
{
    // Written as a test that holds for 0..1 only, so that not a number is refused too.
    if (!(volume >= 0.0f && volume <= 1.0f))
    {
        VantoEngine::Debug::LogError(
            scriptrt::StringNew(("AudioPackage: bus " + Quoted(busName) + " is not faded: volume " +
                                 std::to_string(volume) + " is outside 0..1")
                                    .c_str()));
        return false;
    }
    // The master is looked up only after the range test, so a bad volume is reported as an error
    // whether or not a master is ready.
    SoundMaster* master = ReadyMaster("fade of bus", busName);
    if (master == nullptr)
        return false;
    SoundBus* bus = master->FindBus(busName);
    if (bus == nullptr)
    {
        Warn("no bus " + Quoted(busName));
        return false;
    }
    bus->FadeTo(volume, seconds);
    return true;
}

float AudioPackageManager::GetBusVolume(scriptrt::String* busName)
{
    // A plain query: neither a missing master nor an unknown bus is logged, and both give the same
    // 1 as a bus at full volume.
    const SoundMaster* master = SoundMaster::GetCurrent();
    const SoundBus* bus = master != nullptr ? master->FindBus(busName) : nullptr;
    return bus != nullptr ? bus->volume : 1.0f;
}

void AudioPackageManager::SetMasterVolume(float volume)
{
    if (SoundMaster* master = SoundMaster::GetCurrent())
        master->SetMasterVolume(volume);
    else
        Warn("no sound master is ready: the master volume is not set");
}

float AudioPackageManager::GetMasterVolume()
{
    const SoundMaster* master = SoundMaster::GetCurrent();
    return master != nullptr ? master->GetMasterVolume() : 1.0f;
}

void AudioPackageManager::SetMusicVolume(float volume)
{
    if (PlaylistController* controller = PlaylistController::GetFirst())
        controller->SetPlaylistVolume(volume);
    else
        Warn("no playlist controller is ready: the music volume is not set");
}

float AudioPackageManager::GetMusicVolume()
{
    const PlaylistController* controller = PlaylistController::GetFirst();
    return controller != nullptr ? controller->GetPlaylistVolume() : 1.0f;
}
} // namespace AudioPackage
