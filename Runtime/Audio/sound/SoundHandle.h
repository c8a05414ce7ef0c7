#pragma once

#include <cstdint>

#include "Runtime/Audio/sound/AudioList.h"
#include "Runtime/Audio/sound/SoundUserData.h"
#include "Runtime/Audio/sound/SoundWeakPtr.h"
#include "Runtime/Files/StreamedResource.h"
#include "Shims/AudioKit/Types.h"

class SampleClip;
class SoundChannel;
class SoundChannelInstance;

// A counted reference to a loaded or loading kit sound, shared by the clips that play the same
// resource. The instance goes to the sound manager's disposed list once no handle refers to it and
// the kit has finished opening it.
class SoundHandle
{
public:
    enum LoadState : int32_t
    {
        kLoadNone = 0,
        kLoadingContainer = 1, // the created sound is still opening
        kLoadingSound = 2,     // the sound channels play is still opening
        kLoaded = 3,
        kFailed = 4,
    };
    // Instance flags.
    enum : uint32_t
    {
        kShareable = 1 << 0,          // clips asking for the same resource, sub-sound and mode share it
        kOwnInstancePerPlay = 1 << 1, // every concurrent playback needs an instance of its own
    };

    class Instance;

    SoundHandle() = default;
    explicit SoundHandle(Instance* instance);
    SoundHandle(const SoundHandle& other);
    SoundHandle& operator=(const SoundHandle& other);
    ~SoundHandle();

    void Release();
    Instance* GetInstance() const { return m_Shared != nullptr ? m_Shared->Get() : nullptr; }
    bool IsNull() const { return GetInstance() == nullptr; }
    bool operator==(const SoundHandle& other) const { return GetInstance() == other.GetInstance(); }

    // Null for an empty handle or a failed instance.
    SoundChannel CreateChannel(bool paused);

private:
    SoundWeakShared<Instance>* m_Shared = nullptr;
};

template <> struct SoundUserDataType<SoundHandle::Instance>
{
    static constexpr const char* kText =
        "static const char *SoundUserDataGeneric::GetUserDataString() [T = SoundHandle::Instance]";
};

class SoundHandle::Instance
{
public:
    Instance();
    ~Instance();
    Instance(const Instance&) = delete;
    Instance& operator=(const Instance&) = delete;

    void UpdateLoadState();
    SoundChannel CreateChannel(SoundHandle& handle, bool paused);
    void Dispose();
    void ReleaseIfNotReferenced();
    void StopChannels();

    AudioListNode<Instance> m_ManagerNode{this};
    SoundUserDataGeneric m_UserData;
    int32_t m_SubSoundIndex = -1;
    AudioList<SoundChannelInstance> m_Channels;
    audiokit::Sound* m_FSB = nullptr;
    audiokit::Sound* m_Sound = nullptr;
    int32_t m_LoadState = kLoadNone;
    unsigned m_Mode = 0;
    SampleClip* m_Clip = nullptr;
    uint32_t m_Flags = 0;
    StreamedResource m_Resource;
    AudioList<SoundChannelInstance> m_PendingChannels;
    // The ring of instances made for one playback source (the first and its concurrent copies).
    Instance* m_RingPrev = this;
    Instance* m_RingNext = this;
    int32_t m_UpdateCount = 0;
    bool m_Disposed = false;
    SoundWeakShared<Instance>* m_Weak;

    void JoinRing(Instance& other);
    void LeaveRing();
    // Detaches the weak record: handles read null from now on.
    void DetachWeak();
};

// The sub-sound at `index` of a container, or null when it has none.
audiokit::Sound* SubSoundOf(audiokit::Sound* sound, int index);

// Queries on a handle's sound; 0 unless the sound is loaded.
namespace SoundHandleAPI
{
int32_t GetLoadState(const SoundHandle& handle);
unsigned GetLengthPCM(const SoundHandle& handle);
float GetLengthMS(const SoundHandle& handle);
float GetFrequency(const SoundHandle& handle);
} // namespace SoundHandleAPI
