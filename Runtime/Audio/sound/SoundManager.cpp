/*
 * Opens kit sounds and carries each instance through three lists: loading, loaded and disposed.
 * CreateSound makes the instance, IntegrateFMODSound fills it in and puts it on a list, and Update
 * polls the loading ones, starts their waiting channels and moves them on. Disposal moves an
 * instance to the third list, where Update destroys it once its opening has ended. One
 * m_ManagerNode serves all three lists, so pushing it onto one list takes it off another.
 */
#include "Runtime/Audio/sound/SoundManager.h"

#include <cstring>

#include "Runtime/Audio/AudioKitReport.h"
#include "Runtime/Audio/sound/SampleClip.h"
#include "Runtime/Audio/sound/SoundChannel.h"
#include "Runtime/Audio/sound/SoundMainThread.h"
#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Strings/Format.h"
#include "Runtime/Core/Threads/Thread.h"
#include "Shims/AudioKit/Sound.h"
#include "Shims/AudioKit/System.h"

namespace
{
SoundManager* s_SoundManager = nullptr;

int32_t ClipInstanceID(const SampleClip* clip)
{
    return clip != nullptr ? clip->GetSampleClipInstanceID() : 0;
}
} // namespace

SoundManager* GetSoundManager()
{
    return s_SoundManager;
}

SoundManager::SoundManager(audiokit::System& system) : m_System(system)
{
    s_SoundManager = this;
}

// Waits for the sounds still opening, pumping both this manager and the kit, so that afterwards
// every instance is loaded or disposed and can be destroyed before the lists are cleared.
SoundManager::~SoundManager()
{
    SOUND_MAIN_THREAD_CHECK();
    while (!m_Loading.IsEmpty())
    {
        Update();
        AUDIOKIT_REPORT(kSoundManagerSourcePath, m_System.update());
    }
    m_Loaded.ForEach([](SoundHandle::Instance& instance) { instance.Dispose(); });
    FlushDisposedSounds();
    m_Channels.Clear();
    m_Loading.Clear();
    m_Loaded.Clear();
    m_Disposed.Clear();
    // Cleared last because Instance::Dispose finds the manager through this pointer; without it
    // the loaded instances would not reach the disposed list.
    if (s_SoundManager == this)
        s_SoundManager = nullptr;
}

// On success the caller receives an instance that is on no list yet and must integrate it; on
// failure the output pointer is left untouched. A creation info passed in is modified: its user
// data is set, and a retry resets its suggested type.
audiokit::Result SoundManager::CreateSound(const char* name, unsigned mode, SampleClip* clip, unsigned length,
                                           unsigned fileOffset, audiokit::CreateSoundExInfo* exInfo,
                                           SoundHandle::Instance** instance)
{
    if (instance == nullptr)
        return audiokit::kErrInvalidParam;
    audiokit::System* system = &m_System;
    audiokit::CreateSoundExInfo defaults;
    if (exInfo == nullptr)
    {
        std::memset(&defaults, 0, sizeof(defaults));
        defaults.size = sizeof(defaults);
        defaults.length = length;
        defaults.fileOffset = fileOffset;
        if ((mode & audiokit::kNonBlocking) == 0)
            defaults.suggestedSoundType = audiokit::kSoundTypeBank;
        exInfo = &defaults;
    }
    SoundHandle::Instance* created = VANTO_NEW(SoundHandle::Instance, kMemAudio)();
    // A provisional state: IntegrateFMODSound overwrites it.
    created->m_LoadState =
        (mode & audiokit::kNonBlocking) != 0 ? SoundHandle::kLoadingContainer : SoundHandle::kLoadingSound;
    created->m_Mode = mode;
    created->m_Clip = clip;
    exInfo->userData = &created->m_UserData;
    audiokit::Sound* sound = nullptr;
    audiokit::Result result = system->createSound(name, mode, exInfo, &sound);
    // The suggested type may not fit the data, as with the bank type set above for blocking opens.
    // One more try without a suggestion leaves the kit to work out the format.
    if (result == audiokit::kErrFormat)
    {
        exInfo->suggestedSoundType = audiokit::kSoundTypeUnknown;
        result = system->createSound(name, mode, exInfo, &sound);
    }
    if (result != audiokit::kOk)
    {
        // A sound read through the caller's file callbacks is named by an object, not a text.
        const char* shown = exInfo->userOpen != nullptr ? "(user stream)" : name;
        ErrorString(Format("Error: Cannot create FMOD::Sound instance for resource %s, (%s)", shown,
                           audiokit::ErrorString(result))
                        .c_str());
        VantoDelete(created, kMemAudio);
        return result;
    }
    // Whether this is a container or the playable sound is not decided here, so it is held as a
    // container until integration or loading tells.
    created->m_FSB = sound;
    created->m_Sound = nullptr;
    *instance = created;
    return audiokit::kOk;
}

// Sharing looks at loaded instances alone, so a second request made while the first is still
// opening creates another instance. A match needs equal resource, sub-sound and mode plus
// kShareable on the existing instance; the first match wins. Returns an empty handle when the kit
// refuses.
SoundHandle SoundManager::GetHandle(const StreamedResource& resource, int32_t subSoundIndex, unsigned mode,
                                    uint32_t flags, SampleClip* clip, bool forceNew)
{
    SOUND_MAIN_THREAD_CHECK();
    if (!forceNew)
    {
        SoundHandle::Instance* shared = nullptr;
        m_Loaded.ForEach(
            [&](SoundHandle::Instance& instance)
            {
                if (shared == nullptr && instance.m_Resource == resource && instance.m_SubSoundIndex == subSoundIndex &&
                    instance.m_Mode == mode && (instance.m_Flags & SoundHandle::kShareable) != 0)
                    shared = &instance;
            });
        if (shared != nullptr)
            return SoundHandle(shared);
    }
    SoundHandle::Instance* instance = nullptr;
    if (CreateSound(resource.m_Source.c_str(), mode, clip, unsigned(resource.m_Size), unsigned(resource.m_Offset),
                    nullptr, &instance) != audiokit::kOk)
        return SoundHandle();
    return IntegrateFMODSound(instance, resource, flags, subSoundIndex, SoundHandle::kLoadingContainer);
}

// Takes the created sound itself as the playable one, without looking for sub-sounds, and marks it
// loaded whatever the mode. If the kit is still not ready at play time, the channel is deferred.
// On failure the caller's handle is emptied, so it does not keep an earlier sound.
audiokit::Result SoundManager::CreateSoundInternal(const char* name, unsigned mode, audiokit::CreateSoundExInfo* exInfo,
                                                   SoundHandle& handle, uint32_t flags, SampleClip* clip)
{
    SOUND_MAIN_THREAD_CHECK();
    SoundHandle::Instance* instance = nullptr;
    const audiokit::Result result = CreateSound(name, mode, clip, 0, 0, exInfo, &instance);
    if (result != audiokit::kOk)
    {
        handle.Release();
        return result;
    }
    instance->m_Sound = instance->m_FSB;
    instance->m_FSB = nullptr;
    handle = IntegrateFMODSound(instance, StreamedResource(), flags, -1, SoundHandle::kLoaded);
    return audiokit::kOk;
}

// When a loaded instance already has this kit sound, the result refers to that one and the passed
// instance is left as it was. Otherwise the sound moves to m_FSB so that it takes the usual
// container route.
SoundHandle SoundManager::GetHandleFromFMODSound(SoundHandle::Instance* instance, uint32_t flags, SampleClip* clip)
{
    SOUND_MAIN_THREAD_CHECK();
    SoundHandle::Instance* existing = nullptr;
    m_Loaded.ForEach(
        [&](SoundHandle::Instance& loaded)
        {
            if (existing == nullptr && loaded.m_Sound == instance->m_Sound)
                existing = &loaded;
        });
    if (existing != nullptr)
        return SoundHandle(existing);
    instance->m_Clip = clip;
    instance->m_FSB = instance->m_Sound;
    instance->m_Sound = nullptr;
    return IntegrateFMODSound(instance, StreamedResource(), flags, -1, SoundHandle::kLoadingContainer);
}

SoundHandle SoundManager::IntegrateFMODSound(SoundHandle::Instance* instance, const StreamedResource& resource,
                                             uint32_t flags, int32_t subSoundIndex, int32_t loadState)
{
    SOUND_MAIN_THREAD_CHECK();
    if (loadState == SoundHandle::kLoadingContainer && (instance->m_Mode & audiokit::kNonBlocking) == 0)
    {
        // A blocking creation has opened the sound already.
        if (audiokit::Sound* subSound = SubSoundOf(instance->m_FSB, subSoundIndex))
            instance->m_Sound = subSound;
        else
        {
            instance->m_Sound = instance->m_FSB;
            instance->m_FSB = nullptr;
        }
        loadState = SoundHandle::kLoaded;
    }
    instance->m_Flags = flags;
    instance->m_SubSoundIndex = subSoundIndex;
    instance->m_LoadState = loadState;
    instance->m_Resource = resource;
    if (instance->m_Sound != nullptr)
        AUDIOKIT_REPORT(kSoundManagerSourcePath, instance->m_Sound->setUserData(&instance->m_UserData));
    (loadState == SoundHandle::kLoaded ? m_Loaded : m_Loading).PushBack(instance->m_ManagerNode);
    // A sound still opening as a container has no m_Sound yet; Update sets its loop points after
    // loading.
    if (instance->m_Sound != nullptr)
        SetPrimedLoopPoints(*instance);
    // The caller must keep this handle: when the last handle to a loaded instance goes, the
    // instance is disposed.
    return SoundHandle(instance);
}

// The kit keeps loop points on the sound channels play, not on a container, so they are set once that
// sound is open.
void SoundManager::SetPrimedLoopPoints(SoundHandle::Instance& instance)
{
    const SampleClip* clip = instance.m_Clip;
    if (clip == nullptr || clip->GetCompressionFormat() != SampleClip::kPrimedCompressionFormat)
        return;
    // The priming samples shift both ends. A clip of 2 seconds at 44100 Hz loops from
    // kPrimingSamples to 88200 + kPrimingSamples.
    const unsigned end =
        unsigned(clip->GetLengthSeconds() * float(clip->GetFrequency()) + float(SampleClip::kPrimingSamples));
    audiokit::Sound* sound = instance.m_Sound;
    AUDIOKIT_REPORT(kSoundManagerSourcePath, sound->setLoopPoints(SampleClip::kPrimingSamples, audiokit::kTimeUnitPCM,
                                                                  end, audiokit::kTimeUnitPCM));
}

audiokit::Result SoundManager::PlayOnKitChannel(SoundHandle::Instance& instance, SoundChannelInstance& channel)
{
    audiokit::System* system = &m_System;
    audiokit::Channel* fmodChannel = nullptr;
    // Started paused, so nothing is heard before the channel object has taken over the kit
    // channel.
    const audiokit::Result result = system->playSound(-1, instance.m_Sound, true, &fmodChannel);
    const int32_t clipID = ClipInstanceID(instance.m_Clip);
    if (result == audiokit::kOk && fmodChannel != nullptr)
    {
        channel.SetFMODChannel(fmodChannel);
        return audiokit::kOk;
    }
    if (result == audiokit::kErrChannelAlloc)
        WarningStringObject("Ran out of virtual channels. Sound will not be played.", clipID);
    else if (result == audiokit::kErrNotReady)
        WarningStringObject(
            Format("Streaming system overload -- deferring playback. FMOD Error: %s", audiokit::ErrorString(result))
                .c_str(),
            clipID);
    else
        ErrorStringObject(Format("Sound could not be played. FMOD Error: %s", audiokit::ErrorString(result)).c_str(),
                          clipID);
    // Success without a channel becomes an error, so callers do not take the sound for started.
    return result == audiokit::kOk ? audiokit::kErrInvalidHandle : result;
}

void SoundManager::UpdateChannels()
{
    SOUND_MAIN_THREAD_CHECK();
    m_Channels.ForEach([](SoundChannelInstance& channel) { channel.Update(); });
}

// Deferred channels wait on loaded instances too (the stream was not ready, or a start failed):
// they are tried again in every later update, so such a channel starts at the first update that can.
bool SoundManager::StartPendingChannels(SoundHandle::Instance& instance)
{
    bool attempted = false;
    instance.m_PendingChannels.ForEach(
        [&](SoundChannelInstance& channel)
        {
            // A stopped channel does not count as an attempt, which lets Update tell an instance
            // whose waiting channels were all stopped.
            if (channel.IsStopped())
            {
                channel.m_PendingNode.Unlink();
                return;
            }
            attempted = true;
            if (PlayOnKitChannel(instance, channel) == audiokit::kOk)
                channel.m_PendingNode.Unlink();
        });
    return attempted;
}

void SoundManager::Update()
{
    SOUND_MAIN_THREAD_CHECK();
    UpdateChannels();

    // Before the loading list: an instance that loads in this update has had its one try.
    m_Loaded.ForEach([&](SoundHandle::Instance& instance) { StartPendingChannels(instance); });

    Statistics statistics;
    // The callback moves the visited instance to another list, so the iteration must tolerate the
    // current node leaving.
    m_Loading.ForEach(
        [&](SoundHandle::Instance& instance)
        {
            ++statistics.loadingPolled;
            ++instance.m_UpdateCount;
            instance.UpdateLoadState();
            if (instance.m_LoadState == SoundHandle::kFailed)
            {
                // This moves it to the disposed list, which is walked below, so a failed instance
                // is destroyed in this same update.
                instance.Dispose();
                return;
            }
            if (instance.m_LoadState != SoundHandle::kLoaded)
                return;
            SetPrimedLoopPoints(instance);
            if (instance.m_PendingChannels.IsEmpty())
            {
                m_Loaded.PushBack(instance.m_ManagerNode);
                return;
            }
            // False means every waiting channel was stopped meanwhile, so the instance is dropped.
            // One live channel is enough to keep it, even if its start failed, since the loaded
            // pass tries again.
            if (!StartPendingChannels(instance))
                instance.Dispose();
            else
                m_Loaded.PushBack(instance.m_ManagerNode);
        });

    statistics.loaded = uint32_t(m_Loaded.GetCount());
    // Instances still opening are polled here and destroyed in a later update. One disposed as
    // kLoadingContainer, with a sub-sound, needs at least three: to kLoadingSound, to kLoaded,
    // then destruction.
    m_Disposed.ForEach(
        [&](SoundHandle::Instance& instance)
        {
            ++statistics.disposedVisited;
            if (instance.m_LoadState == SoundHandle::kLoaded || instance.m_LoadState == SoundHandle::kFailed)
            {
                DestroyInstance(&instance);
                return;
            }
            ++statistics.disposedLoading;
            instance.UpdateLoadState();
        });
    m_Statistics = statistics;
}

void SoundManager::DisposeSound(SoundHandle::Instance* instance)
{
    SOUND_MAIN_THREAD_CHECK();
    // Pushing the node again would only reorder the list; the flag also makes CreateChannel refuse
    // to play the instance.
    if (instance->m_Disposed)
        return;
    m_Disposed.PushBack(instance->m_ManagerNode);
    instance->m_Disposed = true;
}

void SoundManager::DestroyInstance(SoundHandle::Instance* instance)
{
    // A stopped channel without kit channel goes at once; a playing one ends inside its stop.
    while (SoundChannelInstance* channel = instance->m_Channels.Front())
    {
        if (channel->IsStopped() || channel->GetFMODChannel() == nullptr)
            VantoDelete(channel, kMemAudio);
        else
        {
            channel->Stop();
            // Stop may have removed the channel already, so its address is compared with the
            // list's front before it is deleted. Each pass must take the front off, or the loop
            // would not end.
            if (instance->m_Channels.Front() == channel)
                VantoDelete(channel, kMemAudio);
        }
    }
    instance->DetachWeak();
    instance->LeaveRing();
    // A sub-sound belongs to its container, so only the container is released. This comes before
    // the instance is deleted because the kit was given the address of its m_UserData.
    if (instance->m_FSB != nullptr)
        AUDIOKIT_REPORT(kSoundManagerSourcePath, instance->m_FSB->release());
    else if (instance->m_Sound != nullptr)
        AUDIOKIT_REPORT(kSoundManagerSourcePath, instance->m_Sound->release());
    instance->m_ManagerNode.Unlink();
    VantoDelete(instance, kMemAudio);
}

// Blocks until the disposed list is empty, which includes waiting for sounds still opening. Three
// passes sleep twice; a list emptied by the first costs no sleep. Each pass is a full Update, so
// other sounds and channels advance too.
void SoundManager::FlushDisposedSounds()
{
    SOUND_MAIN_THREAD_CHECK();
    for (bool first = true; !m_Disposed.IsEmpty(); first = false)
    {
        if (!first)
            Thread::Sleep(0.01);
        Update();
        AUDIOKIT_REPORT(kSoundManagerSourcePath, m_System.update());
    }
}

void SoundManager::RegisterModifiedClip(SampleClip& clip)
{
    SOUND_MAIN_THREAD_CHECK();
    // Removing the clip first keeps it on the list at most once, which is why ForgetModifiedClip
    // can stop at its first match.
    ForgetModifiedClip(clip);
    m_ModifiedClips.push_back(&clip);
}

// Instances are matched by resource, not by clip, so other clips sharing this resource lose theirs
// as well.
void SoundManager::UnloadClip(SampleClip& clip)
{
    UnloadResource(clip.GetResource());
    ForgetModifiedClip(clip);
}

void SoundManager::UnloadResource(const StreamedResource& resource)
{
    SOUND_MAIN_THREAD_CHECK();
    auto disposeSame = [&](SoundHandle::Instance& instance)
    {
        if (instance.m_Resource == resource)
            instance.Dispose();
    };
    m_Loading.ForEach(disposeSame);
    m_Loaded.ForEach(disposeSame);
    FlushDisposedSounds();
}

// The disposed list is included because its instances can linger while opening. A null clip is
// handled later: messages use ID 0, and an instance not yet loaded gets no primed loop points.
void SoundManager::ForgetClipOfInstances(const SampleClip& clip)
{
    auto forget = [&](SoundHandle::Instance& instance)
    {
        if (instance.m_Clip == &clip)
            instance.m_Clip = nullptr;
    };
    m_Loading.ForEach(forget);
    m_Loaded.ForEach(forget);
    m_Disposed.ForEach(forget);
}

void SoundManager::ForgetModifiedClip(SampleClip& clip)
{
    for (auto it = m_ModifiedClips.begin(); it != m_ModifiedClips.end(); ++it)
    {
        if (*it == &clip)
        {
            // Erasing invalidates the iterator, so the loop must be left here.
            m_ModifiedClips.erase(it);
            return;
        }
    }
}
