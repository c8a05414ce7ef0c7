#pragma once

#include <cstdint>

#include "Runtime/Audio/sound/AudioList.h"
#include "Runtime/Audio/sound/SoundHandle.h"
#include "Runtime/Audio/sound/SoundUserData.h"
#include "Runtime/Audio/sound/SoundWeakPtr.h"
#include "Shims/AudioKit/Types.h"

class SoundChannelInstance;
class SoundChannelOwner;

template <> struct SoundUserDataType<SoundChannelInstance>
{
    static constexpr const char* kText =
        "static const char *SoundUserDataGeneric::GetUserDataString() [T = SoundChannelInstance]";
};

// One playback of a sound: the kit channel once there is one, and until then the parameters set on
// it, applied when the kit channel attaches. Setters answer the kit's result (0 when only buffered).
// The channel ends when the kit reports its end (or, never started, when its sound goes).
class SoundChannelInstance
{
public:
    // Pending bits of flag word A.
    enum : uint16_t
    {
        kPosition = 1 << 0,
        kVelocity = 1 << 1,
        kConeOrientation = 1 << 2,
        kConeInsideAngle = 1 << 3,
        kConeOutsideAngle = 1 << 4,
        kConeOutsideVolume = 1 << 5,
        kDopplerLevel = 1 << 6,
        kMinDistance = 1 << 7,
        kMaxDistance = 1 << 8,
        kPanLevel = 1 << 9,
        kSpread = 1 << 10,
        kCallback = 1 << 11,
        kChannelGroup = 1 << 12,
    };
    // Pending bits of flag word B; the delay bits are per delay type (high words 0..3, low 4..7).
    enum : uint16_t
    {
        kDelayHigh0 = 1 << 0,
        kDelayLow0 = 1 << 4,
        kPan = 1 << 8,
        kPositionPCM = 1 << 9,
        kPositionMS = 1 << 10,
        kPriority = 1 << 11,
        kReverb = 1 << 12,
        kMute = 1 << 13,
        kLoop = 1 << 14,
        kAnyPending = 1 << 15,
    };

    struct ParameterBuffer
    {
        audiokit::Vector position{}, velocity{}, coneOrientation{};
        float coneInsideAngle = 0, coneOutsideAngle = 0, coneOutsideVolume = 0;
        float dopplerLevel = 0;
        float minDistance = 0, maxDistance = 0;
        float panLevel = 0;
        float spread = 0;
        audiokit::ChannelCallback callback = nullptr;
        audiokit::ChannelGroup* channelGroup = nullptr;
        unsigned delayHigh[4]{}, delayLow[4]{};
        float pan = 0;
        unsigned positionPCM = 0, positionMS = 0;
        int priority = 0;
        audiokit::ReverbChannelProperties reverb{};
        bool mute = false, loop = false;
        uint16_t flagsA = 0, flagsB = 0;

        // Applies the pending values in the kit's order, each once, clearing its bit.
        void Apply(audiokit::Channel& channel);
    };

    SoundChannelInstance(const SoundHandle& sound, bool paused);
    ~SoundChannelInstance();
    SoundChannelInstance(const SoundChannelInstance&) = delete;
    SoundChannelInstance& operator=(const SoundChannelInstance&) = delete;

    audiokit::Result set3DAttributes(const audiokit::Vector* position, const audiokit::Vector* velocity);
    audiokit::Result set3DConeOrientation(const audiokit::Vector* orientation);
    audiokit::Result get3DConeOrientation(audiokit::Vector* orientation);
    audiokit::Result set3DDopplerLevel(float level);
    audiokit::Result set3DMinMaxDistance(float minDistance, float maxDistance);
    audiokit::Result set3DPanLevel(float level);
    audiokit::Result set3DSpread(float spread);
    audiokit::Result setCallback(audiokit::ChannelCallback callback);
    audiokit::Result setChannelGroup(audiokit::ChannelGroup* group);
    audiokit::Result setDelay(int delayType, unsigned delayHigh, unsigned delayLow);
    void getDelay(int delayType, unsigned* delayHigh, unsigned* delayLow) const;
    audiokit::Result setMute(bool mute);
    audiokit::Result setPan(float pan);
    audiokit::Result setPriority(int priority);
    audiokit::Result setReverbProperties(const audiokit::ReverbChannelProperties* properties);
    audiokit::Result getReverbProperties(audiokit::ReverbChannelProperties* properties);
    audiokit::Result SetPositionPCM(unsigned position);
    audiokit::Result SetPositionMS(unsigned position);
    unsigned GetPositionPCM();
    unsigned GetPositionMS();
    audiokit::Result SetLoop(bool loop);
    bool isPlaying();
    bool isVirtual();

    void SetFMODChannel(audiokit::Channel* channel);
    audiokit::Channel* GetFMODChannel() const { return m_FMODChannel; }
    void ApplyBufferedParameters();
    void UpdateVolume();
    void UpdatePitch();
    void UpdatePauseState();
    void Stop();
    // Retries positions the kit refused because the stream was not ready.
    void Update();

    void SetSourceVolume(float volume);
    void SetOneShotVolumeScale(float scale);
    void SetPitch(float pitch);
    void SetDopplerPitch(float pitch);
    void SetPaused(bool paused);
    // The pause its source asked for.
    bool IsPaused() const { return m_Paused[0]; }
    void SetOwner(SoundChannelOwner* owner) { m_Owner = owner; }
    SoundChannelOwner* GetOwner() const { return m_Owner; }
    bool IsStopped() const { return m_Stopped; }
    const SoundHandle& GetSoundHandle() const { return m_Sound; }
    const ParameterBuffer& GetParameters() const { return m_Parameters; }
    const SoundUserDataGeneric& GetUserData() const { return m_UserData; }
    SoundWeakShared<SoundChannelInstance>* GetWeakShared() const { return m_Weak; }

    static audiokit::Result FMODChannelCallback(audiokit::Channel* channel, int type, void* data1, void* data2);
    // The kit's 3D rolloff: the attenuation of the source that plays the channel (1 without one).
    static float RolloffCallback(audiokit::Channel* channel, float distance);

    AudioListNode<SoundChannelInstance> m_InstanceNode{this};
    AudioListNode<SoundChannelInstance> m_PendingNode{this};
    AudioListNode<SoundChannelInstance> m_ManagerNode{this};

    enum : uint32_t
    {
        kUseOneShotScale = 1
    };
    uint32_t m_Flags = 0;

private:
    // Buffers without a kit channel; with one clears the bit and reports a failed kit call.
    bool Buffer(uint16_t& word, uint16_t bit);
    audiokit::Result SetPosition(unsigned position, unsigned unit, uint16_t bit, uint16_t otherBit);

    ParameterBuffer m_Parameters;
    SoundUserDataGeneric m_UserData;
    audiokit::Channel* m_FMODChannel = nullptr;
    SoundHandle m_Sound;
    float m_GainFactors[2] = {1.0f, 1.0f};
    float m_SourceVolume = 1.0f;
    float m_OneShotVolumeScale = 1.0f;
    float m_Pitch = 1.0f;
    float m_DopplerPitch = 1.0f;
    float m_BaseFrequency = 1.0f;
    bool m_Paused[2] = {false, false};
    bool m_Stopped = false;
    SoundChannelOwner* m_Owner = nullptr;
    SoundWeakShared<SoundChannelInstance>* m_Weak;
};

// A counted reference to a channel; null once the channel has ended.
class SoundChannel
{
public:
    SoundChannel() = default;
    explicit SoundChannel(SoundChannelInstance* instance);
    SoundChannel(const SoundChannel& other);
    SoundChannel& operator=(const SoundChannel& other);
    ~SoundChannel();

    static SoundChannel Create(const SoundHandle& sound, bool paused);

    SoundChannelInstance* operator->() const;
    SoundChannelInstance* Get() const { return m_Shared != nullptr ? m_Shared->Get() : nullptr; }
    bool IsValid() const { return Get() != nullptr; }
    explicit operator bool() const { return IsValid(); }

private:
    SoundWeakShared<SoundChannelInstance>* m_Shared = nullptr;
};
