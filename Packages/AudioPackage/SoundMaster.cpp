/*
 * Holds the scene's sound groups, buses and playlists, finds them by name, and plays a group's
 * clips at a volume multiplied from group, bus and master. Awake makes this object the current one
 * and gives each group a source, which Play and Update then need. Play picks the clip and sets the
 * source's volume, while Update moves the bus fades on and rewrites the volume of the sources they
 * affect. Music is played elsewhere: SetMasterVolume only tells the first PlaylistController to
 * work out its volume again.
 */
#include "Packages/AudioPackage/SoundMaster.h"

#include "Packages/AudioPackage/AudioPackageAssembly.h"
#include "Packages/AudioPackage/PlaylistController.h"
#include "Packages/AudioPackage/SoundRecords.h"
#include "ScriptingAPI/Audio/AudioClip.h"
#include "ScriptingAPI/Audio/AudioSource.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Settings/Time.h"

#include <algorithm>

namespace AudioPackage
{
void SoundMaster::Construct()
{
    // Registered as the script constructor, so a master made at run time starts with empty lists.
    // The loops here still test for null lists.
    groups = scriptrt::List<SoundGroup*>::New();
    playlists = scriptrt::List<Playlist*>::New();
    buses = scriptrt::List<SoundBus*>::New();
}

void SoundMaster::Awake()
{
    // Replaces whichever master was current. The earlier one does not become current again if this
    // one is destroyed.
    s_Current = this;
    for (int32_t i = 0; groups != nullptr && i < groups->Count(); ++i)
    {
        SoundGroup* group = (*groups)[i];
        if (group == nullptr)
            continue;
        VantoEngine::GameObject* holder = VantoEngine::GameObject::New(group->name);
        holder->get_transform()->SetParent(get_transform(), false);
        // Sources are made only here. A group added to the list after the master woke has none,
        // and Play answers null for it.
        group->source = holder->AddComponent<VantoEngine::AudioSource>();
        group->source->set_playOnAwake(false);
        group->nextClip = 0;
        group->playCount = 0;
        group->stopCount = 0;
    }
}

void SoundMaster::OnDestroy()
{
    // Guards the case where a newer master has already taken over: destroying the old one must not
    // clear the new one.
    if (s_Current == this)
        s_Current = nullptr;
}

void SoundMaster::Update()
{
    const float seconds = VantoEngine::Time::get_deltaTime();
    bool changed = false;
    // Step stands left of the || on purpose: the other way round, the first bus that changed would
    // short-circuit the test and the fades of the buses after it would stand still for that frame.
    for (int32_t i = 0; buses != nullptr && i < buses->Count(); ++i)
        if (SoundBus* bus = (*buses)[i]; bus != nullptr)
            changed = bus->Step(seconds) || changed;
    if (!changed)
        return;
    // A sound that plays on a bus follows its fade at once, not only from its next play.
    for (int32_t i = 0; groups != nullptr && i < groups->Count(); ++i)
        if (SoundGroup* group = (*groups)[i];
            group != nullptr && group->bus != nullptr && VantoEngine::IsAlive(group->source))
            group->source->set_volume(std::clamp(group->volume * BusVolumeOf(*group) * masterVolume, 0.0f, 1.0f));
}

SoundMaster* SoundMaster::GetCurrent()
{
    return VantoEngine::IsAlive(s_Current) ? s_Current : nullptr;
}

// A linear search in which the first match wins, so a second group of the same name can't be
// reached by name. FindPlaylist and FindBus work the same way.
SoundGroup* SoundMaster::FindGroup(scriptrt::String* name) const
{
    for (int32_t i = 0; groups != nullptr && i < groups->Count(); ++i)
        if (SoundGroup* group = (*groups)[i]; group != nullptr && scriptrt::StringEquals(group->name, name))
            return group;
    return nullptr;
}

Playlist* SoundMaster::FindPlaylist(scriptrt::String* name) const
{
    for (int32_t i = 0; playlists != nullptr && i < playlists->Count(); ++i)
        if (Playlist* playlist = (*playlists)[i]; playlist != nullptr && scriptrt::StringEquals(playlist->name, name))
            return playlist;
    return nullptr;
}

SoundBus* SoundMaster::FindBus(scriptrt::String* name) const
{
    for (int32_t i = 0; buses != nullptr && i < buses->Count(); ++i)
        if (SoundBus* bus = (*buses)[i]; bus != nullptr && scriptrt::StringEquals(bus->name, name))
            return bus;
    return nullptr;
}

float SoundMaster::BusVolumeOf(const SoundGroup& group) const
{
    // The group holds its bus by name, not by pointer, so the bus is looked up on every call and a
    // name without a bus counts as full volume.
    const SoundBus* bus = group.bus != nullptr ? FindBus(group.bus) : nullptr;
    return bus != nullptr ? bus->volume : 1.0f;
}

VantoEngine::AudioSource* SoundMaster::Play(SoundGroup& group, float volume)
{
    // Recorded before the checks below, so a play counts even when nothing can be heard and the
    // answer is null.
    lastPlayed = group.name;
    ++group.playCount;
    const int32_t count = group.clips != nullptr ? group.clips->Count() : 0;
    if (count == 0 || !VantoEngine::IsAlive(group.source))
        return nullptr;
    // The clips take turns, so that a sound heard often varies the same way in every run.
    VantoEngine::AudioClip* clip = (*group.clips)[group.nextClip % count];
    // The turn moves on even if the chosen clip proves to be gone, so one dead clip doesn't block
    // the group: 3 clips go 0, 1, 2, 0. The remainder taken when the clip was picked also covers a
    // list that has become shorter since.
    group.nextClip = (group.nextClip + 1) % count;
    if (!VantoEngine::IsAlive(clip))
        return nullptr;
    // The source carries group x bus x master, such as 0.5 x 0.5 x 1 = 0.25, while the caller's
    // volume goes to this one shot alone. It is kept from falling below 0 but has no upper limit
    // here.
    group.source->set_volume(std::clamp(group.volume * BusVolumeOf(group) * masterVolume, 0.0f, 1.0f));
    group.source->PlayOneShot(clip, std::max(volume, 0.0f));
    return group.source;
}

void SoundMaster::SetMasterVolume(float volume)
{
    masterVolume = std::clamp(volume, 0.0f, 1.0f);
    // Sounds take the volume at their next play; the music that plays takes it now.
    if (PlaylistController* controller = PlaylistController::GetFirst())
        controller->ApplyVolume();
}

SCRIPTRT_CLASS(SoundMaster, kAudioAssembly, kAudioNamespace, "SoundMaster", VantoEngine::NovaBehaviour)
{
    using Self = SoundMaster;
    c.AddField("groups", &Self::groups);
    c.AddField("playlists", &Self::playlists);
    c.AddField("buses", &Self::buses);
    c.AddField("masterVolume", &Self::masterVolume);
    c.AddMethod<&Self::Construct>(".ctor");
    c.AddMethod<&Self::Awake>("Awake");
    c.AddMethod<&Self::OnDestroy>("OnDestroy");
    c.AddMethod<&Self::Update>("Update");
}
} // namespace AudioPackage
