/*
 * Turns an audio asset's stored settings, or a download, into one sound handle and makes channels
 * from it. The settings arrive through Transfer or SetDescription, and the load type, kit mode and
 * manager hint derived from them go into CreateSoundFromResource. InitDownloadStream attaches a
 * stream instead, after which CreateSound goes through the download record. ReloadSound drops the
 * old handle before making a new one, while CreateChannel makes a missing one from the resource on
 * demand. While the project has audio disabled, the calls that would make or drop sounds return
 * early. CleanupBeforeDestroy must run before the destructor, which frees only the download
 * record.
 */
#include "Runtime/Audio/AudioClip.h"

#include <cctype>
#include <cstring>
#include <string>

#include "Runtime/Audio/AudioClipDownload.h"
#include "Runtime/Audio/AudioKitDeferral.h"
#include "Runtime/Audio/AudioKitReport.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/sound/SoundChannel.h"
#include "Runtime/Audio/sound/SoundManager.h"
#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Core/Strings/Format.h"
#include "Runtime/Objects/ClassImplementation.h"
#include "Runtime/Objects/ObjectTransfer.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Shims/AudioKit/Channel.h"

namespace
{
// Compression formats decoded by the device rather than the mixer.
bool IsHardwareCompressionFormat(int32_t format)
{
    return format == 4 || format == 5 || format == 8;
}

constexpr float kShortestStreamSeconds = 0.5f;
} // namespace

bool IsAudioDisabledByProject()
{
    const AudioManager* manager = GetAudioManagerPtr();
    return manager != nullptr && manager->IsAudioDisabled();
}

// Looks only at the part after the last slash, so a dot in a folder name is not taken for an
// extension: "v1.2/theme" gives kAudioTypeUnknown, while "v1.2/Theme.OGG" gives kAudioTypeOGG.
// Nothing is cut off after the extension, so "a.ogg?x=1" is unknown too.
int32_t AudioTypeFromURL(const char* url)
{
    if (url == nullptr)
        return kAudioTypeUnknown;
    const char* name = std::strrchr(url, '/');
    name = name != nullptr ? name + 1 : url;
    const char* dot = std::strrchr(name, '.');
    if (dot == nullptr)
        return kAudioTypeUnknown;
    std::string extension(dot + 1);
    // tolower is undefined for negative values other than EOF, which a signed char above 127 would
    // become; hence the cast.
    for (char& c : extension)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    struct Entry
    {
        const char* extension;
        int32_t type;
    };
    static constexpr Entry kTypes[] = {
        {"ogg", kAudioTypeOGG}, {"mp2", kAudioTypeMPEG}, {"mp3", kAudioTypeMPEG}, {"wav", kAudioTypeWAV},
        {"it", kAudioTypeIT},   {"xm", kAudioTypeXM},    {"s3m", kAudioTypeS3M},  {"mod", kAudioTypeMOD},
    };
    for (const Entry& entry : kTypes)
    {
        if (extension == entry.extension)
            return entry.type;
    }
    return kAudioTypeUnknown;
}

bool IsTrackerAudioType(int32_t type)
{
    return type == kAudioTypeIT || type == kAudioTypeMOD || type == kAudioTypeS3M || type == kAudioTypeXM;
}

bool IsAudioFormatSupported(const char* url)
{
    const int32_t type = AudioTypeFromURL(url);
    return type != kAudioTypeUnknown && type != kAudioTypeMPEG;
}

AudioClip::AudioClip(MemLabelIdentifier label) : NamedObject(label) {}

// The stream the record points to is not deleted here; CleanupBeforeDestroy has done that by now.
AudioClip::~AudioClip()
{
    VantoDelete(m_Download, kMemAudio);
}

const TypeRecord* AudioClip::GetType() const
{
    return &TypeOf::AudioClip;
}

// Only copies the fields. A sound already made keeps its old settings until ReloadSound makes it
// again.
void AudioClip::SetDescription(const Description& description)
{
    m_Frequency = description.frequency;
    m_Channels = description.channels;
    m_BitsPerSample = description.bitsPerSample;
    m_IsTrackerFormat = description.isTrackerFormat;
    m_Length = description.length;
    m_LoadType = description.loadType;
    m_SubsoundIndex = description.subsoundIndex;
    m_PreloadAudioData = description.preloadAudioData;
    m_LoadInBackground = description.loadInBackground;
    m_Legacy3D = description.legacy3D;
    m_Resource = description.resource;
    m_CompressionFormat = description.compressionFormat;
}

int32_t AudioClip::GetEffectiveLoadType() const
{
    // A stereo streaming clip of 0.3 s becomes kCompressedInMemory, while one of exactly 0.5 s
    // still streams. Above two channels the length plays no part: a six-channel
    // kCompressedInMemory clip streams if it has a compression format and keeps its type if the
    // format is 0.
    if (m_Channels <= 2)
        return m_LoadType == kStreaming && m_Length < kShortestStreamSeconds ? kCompressedInMemory : m_LoadType;
    return m_LoadType == kCompressedInMemory && m_CompressionFormat != 0 ? kStreaming : m_LoadType;
}

unsigned AudioClip::GetFMODMode() const
{
    unsigned mode = (IsHardwareCompressionFormat(m_CompressionFormat) ? audiokit::kHardware : audiokit::kSoftware) |
                    audiokit::k3D | audiokit::kLoopNormal;
    // Tracker clips never get kNonBlocking, even when background loading is asked for: the error
    // is reported and the sound is still made, blocking the caller.
    if (m_IsTrackerFormat)
    {
        mode |= audiokit::kAccurateTime;
        if (m_LoadInBackground)
            ErrorStringObject("At present background loading of tracked music files is not supported and will "
                              "therefore block the system. Consider changing the load type of the AudioClip such "
                              "that it is loaded when the scene is initialized.",
                              GetInstanceID());
    }
    else if (m_LoadInBackground)
        mode |= audiokit::kNonBlocking;
    // Switches on the effective load type, not the stored one, so the create flag can differ from
    // m_LoadType. Exactly one of the three create flags is set.
    switch (GetEffectiveLoadType())
    {
    case kStreaming:
        mode |= audiokit::kCreateStream;
        break;
    case kCompressedInMemory:
        mode |= audiokit::kCreateCompressedSample;
        break;
    default:
        mode |= audiokit::kCreateSample;
        break;
    }
    return mode;
}

uint32_t AudioClip::GetSoundManagerHint(unsigned mode) const
{
    // The stream test reads the mode, so it also covers clips that GetEffectiveLoadType turned
    // into streams. The tracker test reads the stored load type. Such sounds are not shared
    // between plays.
    if ((mode & audiokit::kCreateStream) != 0 || (m_IsTrackerFormat && m_LoadType == kCompressedInMemory))
        return SoundHandle::kOwnInstancePerPlay;
    return 0;
}

int32_t AudioClip::GetLoadState() const
{
    if (IsAudioDisabledByProject())
        return SoundHandle::kLoadNone;
    return SoundHandleAPI::GetLoadState(m_Sound);
}

void AudioClip::AwakeFromLoad(int32_t awakeMode)
{
    NamedObject::AwakeFromLoad(awakeMode);
    AudioManager* manager = GetAudioManagerPtr();
    if (manager == nullptr || manager->IsAudioDisabled())
        return;
    // Awake may run again for a clip that is already linked, which must not be added twice.
    if (!m_LoadedNode.IsInList())
        manager->AddLoadedClip(*this);
    // The loading thread makes no sound of its own here: the preload happens at awake.
    if (m_PreloadAudioData && m_LoadType != kStreaming)
        ReloadSound();
}

// Leaves m_Sound as it was when audio is disabled, there is no sound manager or the resource names
// no source. Callers that need a fresh handle must release the old one first, as ReloadSound does.
void AudioClip::CreateSoundFromResource()
{
    SoundManager* sounds = GetSoundManager();
    if (IsAudioDisabledByProject() || sounds == nullptr || m_Resource.m_Source.empty())
        return;
    // The mode comes first because the hint is worked out from it.
    const unsigned mode = GetFMODMode();
    m_Sound = sounds->GetHandle(m_Resource, m_SubsoundIndex, mode, GetSoundManagerHint(mode), this, false);
}

bool AudioClip::LoadAudioData()
{
    if (IsAudioDisabledByProject())
        return true;
    CreateSoundFromResource();
    // A clip that awake would not have preloaded now differs from its stored settings, so it is
    // registered as modified; ResetSoundSystem takes it off again. UnloadAudioData does the
    // reverse for preloaded clips.
    if (!m_PreloadAudioData)
    {
        if (SoundManager* sounds = GetSoundManager())
            sounds->RegisterModifiedClip(*this);
    }
    return true;
}

// Unloading in mid-load is allowed and only warned about. An empty handle, a loaded sound and a
// failed one give no warning.
bool AudioClip::UnloadAudioData()
{
    if (IsAudioDisabledByProject())
        return true;
    const int32_t state = SoundHandleAPI::GetLoadState(m_Sound);
    if (!m_Sound.IsNull() && state != SoundHandle::kLoaded && state != SoundHandle::kFailed)
        WarningStringObject("Dynamically unloading a sound that hasn't finished loading yet. If you see this message a "
                            "lot, some scripts may be doing too many dynamic load/unload operations which will "
                            "negatively affect performance.",
                            GetInstanceID());
    SoundManager* sounds = GetSoundManager();
    if (sounds == nullptr)
        return true;
    sounds->UnloadClip(*this);
    if (m_PreloadAudioData)
        sounds->RegisterModifiedClip(*this);
    return true;
}

SoundChannel AudioClip::CreateChannel(bool paused, uint64_t startClock)
{
    if (IsAudioDisabledByProject())
        return SoundChannel();
    // Covers clips that were not preloaded or were unloaded since. Only the asset's resource is
    // tried here, so a clip without one, such as a pure download, still has no sound.
    if (m_Sound.IsNull())
        CreateSoundFromResource();
    SoundChannel channel = m_Sound.CreateChannel(paused);
    // The kit takes the 64-bit clock as two 32-bit halves, high one first: 0x100000002 is passed
    // as 1 and 2.
    if (startClock != 0 && channel.IsValid())
        ReportAudioKitResult(
            channel->setDelay(audiokit::kDelayTypeDSPClockStart, unsigned(startClock >> 32), unsigned(startClock)),
            kAudioClipSourcePath, __LINE__,
            "channel->setDelay (FMOD_DELAYTYPE_DSPCLOCK_START, Vanto_HiWord(startTime), "
            "Vanto_LoWord(startTime))");
    return channel;
}

// The stored rate stands for ordinary assets and for downloads whose sound is not made yet; only a
// download with a sound asks the handle.
int32_t AudioClip::GetFrequency() const
{
    if (IsAudioDisabledByProject() || m_Download == nullptr || m_Sound.IsNull())
        return m_Frequency;
    return int32_t(SoundHandleAPI::GetFrequency(m_Sound));
}

float AudioClip::GetLength() const
{
    if (IsAudioDisabledByProject() || m_Download == nullptr)
        return m_Length;
    // The handle answers in milliseconds: 2500 becomes 2.5 s.
    return SoundHandleAPI::GetLengthMS(m_Sound) * 0.001f;
}

uint32_t AudioClip::GetSampleCount() const
{
    // Assets derive the count from their stored length, so 2.5 s at 44100 Hz gives 110250 frames
    // without the sound being loaded.
    if (IsAudioDisabledByProject() || m_Download == nullptr)
        return SampleFrameAt(m_Length, float(m_Frequency));
    return SoundHandleAPI::GetLengthPCM(m_Sound);
}

bool AudioClip::ReloadSound()
{
    if (IsAudioDisabledByProject())
        return false;
    // The release must come first: CreateSoundFromResource may return without touching m_Sound,
    // and the old handle would then pass for a new one.
    ReleaseSound();
    m_Sound = CreateSound();
    return !m_Sound.IsNull();
}

SoundHandle AudioClip::CreateSound()
{
    if (IsAudioDisabledByProject())
        return SoundHandle();
    // Without an attached stream the sound comes from the asset's resource. That path sets m_Sound
    // itself, and ReloadSound then assigns the same handle again.
    if (m_Download == nullptr || !m_Download->streamedSource)
    {
        CreateSoundFromResource();
        return m_Sound;
    }
    // A download that is not streamed needs all its bytes first. Until then the handle is empty
    // and ReloadSound returns false, so it has to be called again once the source is done.
    if (!m_Download->stream && !m_Download->source->IsDone())
        return SoundHandle();
    return m_Download->CreateSound(*this);
}

void AudioClip::ReleaseSound()
{
    AudioManager* manager = GetAudioManagerPtr();
    if (manager != nullptr && manager->IsAudioDisabled())
        return;
    // The clip lets go of its own handle before the manager is asked to unload. Clips without a
    // resource source, such as pure downloads, have nothing to unload there.
    m_Sound.Release();
    if (manager == nullptr || m_Resource.m_Source.empty())
        return;
    if (SoundManager* sounds = manager->GetSoundManager())
        sounds->UnloadClip(*this);
}

void AudioClip::DeferSoundRelease()
{
    AudioManager* manager = GetAudioManagerPtr();
    if (manager != nullptr && manager->IsAudioDisabled())
        return;
    // The handle and the resource are copied because the deferred work runs when the clip may no
    // longer exist; the lambda must not capture this.
    SoundHandle sound = m_Sound;
    m_Sound.Release();
    StreamedResource resource;
    if (manager != nullptr && !m_Resource.m_Source.empty())
        resource = m_Resource;
    // Done at once rather than deferred, so that no sound instance keeps pointing at a clip about
    // to be destroyed.
    if (SoundManager* sounds = GetSoundManager())
        sounds->ForgetClipOfInstances(*this);
    DeferAudioKitWork(
        [sound, resource]() mutable
        {
            sound.Release();
            // Fetched again when the work runs, since the manager may be gone by then. An empty
            // resource means there was none to unload.
            SoundManager* sounds = GetSoundManager();
            if (sounds != nullptr && !resource.m_Source.empty())
                sounds->UnloadResource(resource);
        });
}

// Lets the caller drop one particular sound without touching a newer one the clip has made since.
void AudioClip::ReleaseSoundIfSame(const SoundHandle& handle)
{
    if (m_Sound == handle)
        m_Sound.Release();
}

void AudioClip::ResetSoundSystem()
{
    // The clip goes back to its stored state, so it no longer counts as modified. Only persistent
    // clips have data on disk to reload from.
    if (SoundManager* sounds = GetSoundManager())
        sounds->ForgetModifiedClip(*this);
    if (IsPersistent())
        GetPersistentManager().ReloadFromDisk(this);
}

// On success the clip takes over the stream and deletes it in CleanupBeforeDestroy. On failure it
// stores nothing, and the stream stays with the caller. The URL is consulted only when audioType
// is kAudioTypeUnknown.
bool AudioClip::InitDownloadStream(IWWWStream* stream, const char* url, bool streamFlag, bool compressed,
                                   int32_t audioType)
{
    if (m_Download == nullptr)
        m_Download = VANTO_NEW(AudioClipDownload, kMemAudio)();
    if (audioType == kAudioTypeUnknown)
        audioType = AudioTypeFromURL(url);
    if (audioType == kAudioTypeUnknown)
    {
        ErrorStringObject(
            Format("Unable to determine the audio type from the URL (%s) . Please specify the type.", url).c_str(),
            GetInstanceID());
        return false;
    }
    // Both checks come before the record is filled, so a refused call leaves an earlier source and
    // its flags in place.
    if (streamFlag && IsTrackerAudioType(audioType))
    {
        ErrorStringObject("Tracker files (XM/IT/MOD/S3M) cannot be streamed in realtime but must be fully downloaded "
                          "before they can play.",
                          GetInstanceID());
        return false;
    }
    m_Download->audioType = audioType;
    m_Download->source = stream;
    m_Download->streamedSource = true;
    m_Download->stream = streamFlag;
    m_Download->compressed = compressed;
    // The result is not passed on: a full download still in progress has no sound yet, and the
    // call returns true all the same.
    ReloadSound();
    return true;
}

void AudioClip::CleanupBeforeDestroy()
{
    DeferSoundRelease();
    if (m_Download != nullptr)
    {
        // The destructor deletes the record but not its source, so the stream has to go here.
        VantoDelete(m_Download->source, kMemAudio);
        m_Download->source = nullptr;
    }
    // The manager's list and the loaded-clip list must both drop the clip before its memory goes.
    if (SoundManager* sounds = GetSoundManager())
        sounds->ForgetModifiedClip(*this);
    m_LoadedNode.Unlink();
    NamedObject::CleanupBeforeDestroy();
}

// The order of these calls is the field order of the stored data and differs from the order of the
// members; moving one breaks reading of existing data. Align follows the runs of bools so that the
// next field starts on a boundary. The sound handle and the download record are run-time state and
// are not stored.
template <class TransferFunction> void AudioClip::Transfer(TransferFunction& transfer)
{
    NamedObject::Transfer(transfer);
    transfer.Transfer(m_LoadType, "m_LoadType");
    transfer.Transfer(m_Channels, "m_Channels");
    transfer.Transfer(m_Frequency, "m_Frequency");
    transfer.Transfer(m_BitsPerSample, "m_BitsPerSample");
    transfer.Transfer(m_Length, "m_Length");
    transfer.Transfer(m_IsTrackerFormat, "m_IsTrackerFormat");
    transfer.Align();
    transfer.Transfer(m_SubsoundIndex, "m_SubsoundIndex");
    transfer.Transfer(m_PreloadAudioData, "m_PreloadAudioData");
    transfer.Transfer(m_LoadInBackground, "m_LoadInBackground");
    transfer.Transfer(m_Legacy3D, "m_Legacy3D");
    transfer.Align();
    transfer.Transfer(m_Resource, "m_Resource");
    transfer.Transfer(m_CompressionFormat, "m_CompressionFormat");
    transfer.Align();
}

VANTO_IMPLEMENT_TRANSFERS(AudioClip);

VANTO_REGISTER_CLASS(AudioClip, AudioClip);
