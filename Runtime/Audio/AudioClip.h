#pragma once

#include <cstdint>

#include "Runtime/Audio/AudioManagerMembers.h"
#include "Runtime/Audio/sound/SampleClip.h"
#include "Runtime/Audio/sound/SoundHandle.h"
#include "Runtime/Files/StreamedResource.h"
#include "Runtime/Objects/NamedObject.h"

struct AudioClipDownload;
class IWWWStream;
class SoundChannel;

// The source path the clip's failed kit calls are reported under.
inline constexpr const char* kAudioClipSourcePath = "Runtime/Audio/AudioClip";

// The sample frame `seconds` into a clip of `frequency` Hz: 0 for negative or NaN times, the last 32-bit
// frame beyond it (times come from scripts and stored data).
inline uint32_t SampleFrameAt(float seconds, float frequency)
{
    // In float, as the stored length was computed: 0.08 s at 22050 Hz is 1764 frames, not 1763.
    const float frames = seconds * frequency;
    if (!(frames > 0.0f))
        return 0;
    return frames >= 4294967296.0f ? UINT32_MAX : uint32_t(frames);
}

// How a clip's sound is made.
enum AudioClipLoadType : int32_t
{
    kDecompressOnLoad = 0,
    kCompressedInMemory = 1,
    kStreaming = 2,
};

// The engine's audio-type codes of downloaded sounds (the kit's suggested sound types).
enum AudioDownloadType : int32_t
{
    kAudioTypeUnknown = 0,
    kAudioTypeIT = 10,
    kAudioTypeMOD = 12,
    kAudioTypeMPEG = 13,
    kAudioTypeOGG = 14,
    kAudioTypeRaw = 16,
    kAudioTypeS3M = 17,
    kAudioTypeWAV = 20,
    kAudioTypeXM = 21,
};

// The type a URL's lower-cased extension names; kAudioTypeUnknown for any other.
int32_t AudioTypeFromURL(const char* url);
bool IsTrackerAudioType(int32_t type);
// Whether the audio module can play what the URL names: a known type other than MPEG.
bool IsAudioFormatSupported(const char* url);

// The audio asset: what the sound is (rate, channels, length), how it is loaded, and where its bytes
// lie. At run time it holds one sound handle of the sound manager, from which sources make their
// channels. A clip made over a download keeps a download record besides. Main thread only.
class AudioClip final : public NamedObject, public SampleClip, public AudioClipMember
{
public:
    explicit AudioClip(MemLabelIdentifier label);
    ~AudioClip() override;

    static const char* GetClassStringStatic() { return "AudioClip"; }
    const TypeRecord* GetType() const override;
    void AwakeFromLoad(int32_t awakeMode) override;
    void CleanupBeforeDestroy() override;
    VANTO_DECLARE_TRANSFERS;

    // The sound handle's load state; 0 while audio is disabled.
    int32_t GetLoadState() const;
    bool LoadAudioData();
    bool UnloadAudioData();
    // A channel of the clip's sound, created paused or not, starting at the DSP clock startClock
    // (0: when unpaused); empty when there is no sound.
    SoundChannel CreateChannel(bool paused, uint64_t startClock);
    float GetLength() const;
    uint32_t GetSampleCount() const;
    int32_t GetFrequency() const override;
    int32_t GetChannels() const { return m_Channels; }
    // The kit mode of the asset's sound; reports background loading of tracker music as blocking.
    unsigned GetFMODMode() const;
    // The load type the mode is made from: short streams load compressed, compressed clips of more
    // than two channels stream.
    int32_t GetEffectiveLoadType() const;
    // The sound manager's flags for the asset's sound.
    uint32_t GetSoundManagerHint(unsigned mode) const;

    bool InitDownloadStream(IWWWStream* stream, const char* url, bool stream3D, bool compressed, int32_t audioType);
    bool ReloadSound();
    void ReleaseSound() override;
    // ReleaseSound for destruction, under the registry's lock: the kit work waits until it is released.
    void DeferSoundRelease();
    void ReleaseSoundIfSame(const SoundHandle& handle) override;
    void ResetSoundSystem() override;
    const SoundHandle& GetSound() const { return m_Sound; }
    const AudioClipDownload* GetDownload() const { return m_Download; }

    int32_t GetLoadType() const { return m_LoadType; }
    bool GetPreloadAudioData() const { return m_PreloadAudioData; }
    bool GetLoadInBackground() const { return m_LoadInBackground; }
    bool IsLegacy3D() const { return m_Legacy3D; }
    bool IsTrackerFormat() const { return m_IsTrackerFormat; }
    int32_t GetBitsPerSample() const { return m_BitsPerSample; }
    int32_t GetSubsoundIndex() const { return m_SubsoundIndex; }

    // SampleClip.
    int32_t GetSampleClipInstanceID() const override { return GetInstanceID(); }
    const StreamedResource& GetResource() const override { return m_Resource; }
    int32_t GetCompressionFormat() const override { return m_CompressionFormat; }
    float GetLengthSeconds() const override { return m_Length; }

    // The stored description, as the data tool and tests set it before a load.
    struct Description
    {
        int32_t frequency = 0;
        int32_t channels = 0;
        int32_t bitsPerSample = 0;
        bool isTrackerFormat = false;
        float length = 0;
        int32_t loadType = kDecompressOnLoad;
        int32_t subsoundIndex = 0;
        bool preloadAudioData = true;
        bool loadInBackground = false;
        bool legacy3D = false;
        StreamedResource resource;
        int32_t compressionFormat = 0;
    };
    void SetDescription(const Description& description);

private:
    void CreateSoundFromResource();
    SoundHandle CreateSound();

    int32_t m_Frequency = 0;
    int32_t m_Channels = 0;
    int32_t m_BitsPerSample = 0;
    bool m_IsTrackerFormat = false;
    float m_Length = 0;
    int32_t m_LoadType = kDecompressOnLoad;
    SoundHandle m_Sound;
    int32_t m_SubsoundIndex = 0;
    bool m_PreloadAudioData = true;
    bool m_LoadInBackground = false;
    bool m_Legacy3D = false;
    StreamedResource m_Resource;
    int32_t m_CompressionFormat = 0;
    AudioClipDownload* m_Download = nullptr;
};

// Whether the project has audio disabled (no audio manager counts as enabled, with nothing to do).
bool IsAudioDisabledByProject();
