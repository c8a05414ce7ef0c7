#pragma once

#include <cstdint>

#include "Runtime/Audio/sound/AudioList.h"
#include "Runtime/Audio/sound/SoundHandle.h"
#include "Runtime/Core/Containers/dynamic_array.h"
#include "Shims/AudioKit/Types.h"

class SampleClip;

// The source path the sound core's failed kit calls are reported under.
inline constexpr const char* kSoundManagerSourcePath = "Runtime/Audio/sound/SoundManager";
class SoundChannelInstance;

// Owns every kit sound the engine makes: shares one instance between clips of the same resource,
// tracks loading sounds every frame and starts the channels that waited for them, and destroys
// instances once unreferenced and no longer opening. Made by the audio manager after the kit starts,
// destroyed when it closes. Main thread only.
class SoundManager
{
public:
    explicit SoundManager(audiokit::System& system);
    ~SoundManager();
    SoundManager(const SoundManager&) = delete;
    SoundManager& operator=(const SoundManager&) = delete;

    SoundHandle GetHandle(const StreamedResource& resource, int32_t subSoundIndex, unsigned mode, uint32_t flags,
                          SampleClip* clip, bool forceNew);
    audiokit::Result CreateSoundInternal(const char* name, unsigned mode, audiokit::CreateSoundExInfo* exInfo,
                                         SoundHandle& handle, uint32_t flags, SampleClip* clip);
    SoundHandle GetHandleFromFMODSound(SoundHandle::Instance* instance, uint32_t flags, SampleClip* clip);
    SoundHandle IntegrateFMODSound(SoundHandle::Instance* instance, const StreamedResource& resource, uint32_t flags,
                                   int32_t subSoundIndex, int32_t loadState);

    void Update();
    void UpdateChannels();
    void DisposeSound(SoundHandle::Instance* instance);
    void FlushDisposedSounds();
    void RegisterModifiedClip(SampleClip& clip);
    void UnloadClip(SampleClip& clip);
    // Disposes every instance of the resource (stopping their channels) and flushes the disposed.
    void UnloadResource(const StreamedResource& resource);
    // Instances made for a clip that goes no longer refer to it; they stay until released.
    void ForgetClipOfInstances(const SampleClip& clip);
    // Takes the clip off the modified-clip list (a clip that goes, or whose kit restarted).
    void ForgetModifiedClip(SampleClip& clip);

    // Plays the loaded instance's sound paused on a new kit channel for `channel`; logs the kit's
    // refusal as channel creation does.
    audiokit::Result PlayOnKitChannel(SoundHandle::Instance& instance, SoundChannelInstance& channel);
    void DestroyInstance(SoundHandle::Instance* instance);

    AudioList<SoundChannelInstance> m_Channels;
    AudioList<SoundHandle::Instance> m_Loading;
    AudioList<SoundHandle::Instance> m_Loaded;
    AudioList<SoundHandle::Instance> m_Disposed;

    struct Statistics
    {
        uint32_t loadingPolled = 0, loaded = 0, disposedVisited = 0, disposedLoading = 0;
    };
    const Statistics& GetStatistics() const { return m_Statistics; }

private:
    audiokit::Result CreateSound(const char* name, unsigned mode, SampleClip* clip, unsigned length,
                                 unsigned fileOffset, audiokit::CreateSoundExInfo* exInfo,
                                 SoundHandle::Instance** instance);
    // Starts the instance's pending channels, dropping the stopped ones; false when none was tried.
    bool StartPendingChannels(SoundHandle::Instance& instance);
    void SetPrimedLoopPoints(SoundHandle::Instance& instance);

    audiokit::System& m_System;
    Statistics m_Statistics;
    dynamic_array<SampleClip*> m_ModifiedClips{kMemAudio};
};

// The live sound manager (the running audio manager's), or null.
SoundManager* GetSoundManager();
