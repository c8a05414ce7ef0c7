#include "Packages/AudioPackage/SoundRecords.h"

#include "Packages/AudioPackage/AudioPackageAssembly.h"
#include "ScriptingAPI/Audio/AudioClip.h"
#include "ScriptingAPI/Audio/AudioSource.h"

namespace AudioPackage
{
SoundGroup* SoundGroup::New(const char* name)
{
    auto* group = static_cast<SoundGroup*>(scriptrt::ObjectNew(StaticClass()));
    group->name = scriptrt::StringNew(name);
    group->clips = scriptrt::List<VantoEngine::AudioClip*>::New();
    return group;
}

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
