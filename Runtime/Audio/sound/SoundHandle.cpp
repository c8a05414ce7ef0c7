/*
 * Counts references to a kit sound on a record shared by the instance and its handles, so a handle
 * that outlives its instance reads null. Opening is followed by polling UpdateLoadState, and
 * channels created before kLoaded wait on the pending list. When the count falls to the instance's
 * own reference, a loaded or failed instance disposes itself. Disposal stops the channels and
 * queues the instance; the manager destroys it during an update.
 */
#include "Runtime/Audio/sound/SoundHandle.h"

#include "Runtime/Audio/AudioKitReport.h"
#include "Runtime/Audio/sound/SampleClip.h"
#include "Runtime/Audio/sound/SoundChannel.h"
#include "Runtime/Audio/sound/SoundMainThread.h"
#include "Runtime/Audio/sound/SoundManager.h"
#include "Runtime/Core/Log/LogAssert.h"
#include "Shims/AudioKit/Sound.h"

audiokit::Sound* SubSoundOf(audiokit::Sound* sound, int index)
{
    int numSubSounds = 0;
    AUDIOKIT_REPORT(kSoundManagerSourcePath, sound->getNumSubSounds(&numSubSounds));
    if (numSubSounds == 0)
        return nullptr;
    audiokit::Sound* subSound = nullptr;
    if (sound->getSubSound(index, &subSound) != audiokit::kOk)
        return nullptr;
    return subSound;
}

SoundHandle::SoundHandle(Instance* instance) : m_Shared(instance != nullptr ? instance->m_Weak : nullptr)
{
    if (m_Shared != nullptr)
        m_Shared->Retain();
}

SoundHandle::SoundHandle(const SoundHandle& other) : m_Shared(other.m_Shared)
{
    if (m_Shared != nullptr)
        m_Shared->Retain();
}

SoundHandle& SoundHandle::operator=(const SoundHandle& other)
{
    if (other.m_Shared != nullptr)
        other.m_Shared->Retain();
    Release();
    m_Shared = other.m_Shared;
    return *this;
}

SoundHandle::~SoundHandle()
{
    Release();
}

// The member is emptied first, so code reached further down finds this handle already empty. The
// instance is read before the count drops, since that release may free the record.
void SoundHandle::Release()
{
    SoundWeakShared<Instance>* shared = m_Shared;
    m_Shared = nullptr;
    if (shared == nullptr)
        return;
    Instance* instance = shared->Get();
    shared->Release();
    if (instance != nullptr)
        instance->ReleaseIfNotReferenced();
}

SoundChannel SoundHandle::CreateChannel(bool paused)
{
    SOUND_MAIN_THREAD_CHECK();
    Instance* instance = GetInstance();
    if (instance == nullptr || instance->m_LoadState == kFailed)
        return SoundChannel();
    return instance->CreateChannel(*this, paused);
}

SoundHandle::Instance::Instance() : m_Weak(VANTO_NEW(SoundWeakShared<Instance>, kMemAudio)(this))
{
    m_UserData.Set(this);
}

SoundHandle::Instance::~Instance()
{
    DetachWeak();
    LeaveRing();
}

// Clearing comes before the release because handles may keep the record alive, and they must read
// null. Repeated calls do nothing, so Dispose, DestroyInstance and the destructor can each make
// one.
void SoundHandle::Instance::DetachWeak()
{
    if (m_Weak == nullptr)
        return;
    m_Weak->Clear();
    m_Weak->Release();
    m_Weak = nullptr;
}

// Inserts the other instance right after this one: in a ring A, B, A.JoinRing(C) gives A, C, B.
// B's back link is reached through m_RingNext, so m_RingNext itself must change last.
void SoundHandle::Instance::JoinRing(Instance& other)
{
    other.LeaveRing();
    other.m_RingNext = m_RingNext;
    other.m_RingPrev = this;
    m_RingNext->m_RingPrev = &other;
    m_RingNext = &other;
}

void SoundHandle::Instance::LeaveRing()
{
    m_RingPrev->m_RingNext = m_RingNext;
    m_RingNext->m_RingPrev = m_RingPrev;
    m_RingPrev = m_RingNext = this;
}

// Moves at most one state per call. A container with a matching sub-sound goes to kLoadingSound,
// and the sub-sound is polled from the next call on; without one the container itself is the sound
// and counts as loaded at once.
void SoundHandle::Instance::UpdateLoadState()
{
    SOUND_MAIN_THREAD_CHECK();
    audiokit::OpenState state = audiokit::kOpenStateLoading;
    if (m_LoadState == kLoadingSound)
    {
        if (m_Sound->getOpenState(&state, nullptr, nullptr) != audiokit::kOk)
            return;
        if (state == audiokit::kOpenStateReady)
        {
            AUDIOKIT_REPORT(kSoundManagerSourcePath, m_Sound->setUserData(&m_UserData));
            m_LoadState = kLoaded;
        }
        else if (state == audiokit::kOpenStateError)
            m_LoadState = kFailed;
    }
    else if (m_LoadState == kLoadingContainer)
    {
        if (m_FSB->getOpenState(&state, nullptr, nullptr) != audiokit::kOk)
            return;
        if (state == audiokit::kOpenStateReady)
        {
            if (audiokit::Sound* subSound = SubSoundOf(m_FSB, m_SubSoundIndex))
            {
                m_Sound = subSound;
                m_LoadState = kLoadingSound;
            }
            else
            {
                // An empty m_FSB marks m_Sound as the object to release; while m_FSB is set,
                // DestroyInstance releases that instead.
                m_Sound = m_FSB;
                m_FSB = nullptr;
                m_LoadState = kLoaded;
            }
        }
        else if (state == audiokit::kOpenStateError)
            m_LoadState = kFailed;
    }
}

// May point the caller's handle at another instance, so an instance pointer taken from it earlier
// can be out of date afterwards.
SoundChannel SoundHandle::Instance::CreateChannel(SoundHandle& handle, bool paused)
{
    SOUND_MAIN_THREAD_CHECK();
    if (m_LoadState == kFailed)
        return SoundChannel();
    if (m_Disposed)
    {
        ErrorString("Error: Trying to play disposed sound!\n");
        return SoundChannel();
    }
    SoundManager* manager = GetSoundManager();
    if (manager == nullptr)
        return SoundChannel();

    // The first play uses this instance; a second one, while m_Channels still holds the first,
    // opens a forced new instance.
    if ((m_Flags & kOwnInstancePerPlay) != 0 && !m_Channels.IsEmpty())
    {
        SoundHandle copy = manager->GetHandle(m_Resource, m_SubSoundIndex, m_Mode, m_Flags, m_Clip, true);
        Instance* instance = copy.GetInstance();
        if (instance == nullptr)
            return SoundChannel();
        JoinRing(*instance);
        if (instance->m_LoadState == kFailed)
        {
            instance->Dispose();
            return SoundChannel();
        }
        handle = copy;
        // The copy has no channels yet, so the call skips this branch there and the recursion ends
        // after one level.
        if (instance->m_LoadState == kLoaded)
            return instance->CreateChannel(handle, paused);
        SoundChannel channel = SoundChannel::Create(handle, paused);
        // The channel goes on both lists: pending so that an update starts it after loading,
        // m_Channels so that disposal stops it and the next play finds the instance busy.
        instance->m_PendingChannels.PushBack(channel->m_PendingNode);
        instance->m_Channels.PushBack(channel->m_InstanceNode);
        return channel;
    }

    SoundChannel channel = SoundChannel::Create(handle, paused);
    if (m_LoadState == kLoaded)
    {
        const audiokit::Result result = manager->PlayOnKitChannel(*this, *channel.Get());
        if (result == audiokit::kOk)
        {
            m_Channels.PushBack(channel->m_InstanceNode);
            return channel;
        }
        // Not ready may pass, so that channel is deferred below; after another refusal it is
        // deleted before it joins this instance's lists.
        if (result != audiokit::kErrNotReady)
        {
            VantoDelete(channel.Get(), kMemAudio);
            return SoundChannel();
        }
    }
    m_PendingChannels.PushBack(channel->m_PendingNode);
    m_Channels.PushBack(channel->m_InstanceNode);
    return channel;
}

void SoundHandle::Instance::StopChannels()
{
    m_Channels.ForEach([](SoundChannelInstance& channel) { channel.Stop(); });
}

void SoundHandle::Instance::Dispose()
{
    SOUND_MAIN_THREAD_CHECK();
    // Lifts the count to at least 2 while the record is attached, so a handle dropped as channels
    // stop cannot start a second Dispose. After DetachWeak it reads null, and its destructor just
    // lets the record go.
    SoundHandle keepAlive(this);
    StopChannels();
    DetachWeak();
    LeaveRing();
    if (SoundManager* manager = GetSoundManager())
        manager->DisposeSound(this);
}

// A count of 1 is the instance's own reference. Two handles make 3: the first release leaves 2,
// the second leaves 1 and disposes a loaded or failed instance. One still opening is left alone.
void SoundHandle::Instance::ReleaseIfNotReferenced()
{
    SOUND_MAIN_THREAD_CHECK();
    if (m_Weak != nullptr && m_Weak->GetRefCount() == 1 && (m_LoadState == kLoaded || m_LoadState == kFailed))
        Dispose();
}

int32_t SoundHandleAPI::GetLoadState(const SoundHandle& handle)
{
    SOUND_MAIN_THREAD_CHECK();
    const SoundHandle::Instance* instance = handle.GetInstance();
    return instance != nullptr ? instance->m_LoadState : SoundHandle::kLoadNone;
}

namespace
{
// The loaded sound's length in the unit; 0 unless loaded or when the kit cannot say.
unsigned LoadedSoundLength(const SoundHandle& handle, unsigned unit)
{
    const SoundHandle::Instance* instance = handle.GetInstance();
    if (instance == nullptr || instance->m_LoadState != SoundHandle::kLoaded)
        return 0;
    unsigned length = 0;
    if (AUDIOKIT_REPORT(kSoundManagerSourcePath, instance->m_Sound->getLength(&length, unit)) != audiokit::kOk)
        return 0;
    return length;
}
} // namespace

unsigned SoundHandleAPI::GetLengthPCM(const SoundHandle& handle)
{
    SOUND_MAIN_THREAD_CHECK();
    return LoadedSoundLength(handle, audiokit::kTimeUnitPCM);
}

float SoundHandleAPI::GetLengthMS(const SoundHandle& handle)
{
    SOUND_MAIN_THREAD_CHECK();
    // A float holds whole milliseconds exactly up to 16,777,216, about 4.66 hours; longer lengths
    // may be rounded.
    return float(LoadedSoundLength(handle, audiokit::kTimeUnitMS));
}

float SoundHandleAPI::GetFrequency(const SoundHandle& handle)
{
    SOUND_MAIN_THREAD_CHECK();
    const SoundHandle::Instance* instance = handle.GetInstance();
    if (instance == nullptr || instance->m_LoadState != SoundHandle::kLoaded)
        return 0;
    float frequency = 0;
    if (AUDIOKIT_REPORT(kSoundManagerSourcePath, instance->m_Sound->getDefaults(&frequency, NULL, NULL, NULL)) !=
        audiokit::kOk)
        return 0;
    return frequency;
}
