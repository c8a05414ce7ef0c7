#pragma once

#include <cstdint>
#include <vector>

#include "Runtime/Core/Containers/EngineString.h"
#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Math/AnimationCurve.h"
#include "Tools/Serialize/Texture2DWriter.h"

// An audio clip as tools describe it, with the defaults of a new clip. The samples live outside the
// clip's object data, in a resource the clip names by path, offset and size.
struct AudioClipRecord
{
    EngineString name;
    int32_t loadType = 0;
    int32_t channels = 1;
    int32_t frequency = 44100;
    int32_t bitsPerSample = 16;
    float length = 0.0f;
    bool isTrackerFormat = false;
    int32_t subsoundIndex = 0;
    bool preloadAudioData = true;
    bool loadInBackground = false;
    bool legacy3D = false;
    EngineString resourcePath;
    uint64_t resourceOffset = 0;
    uint64_t resourceSize = 0;
    int32_t compressionFormat = 0;
};

// Appends the clip's stored object data in the stream form AudioClip reads.
void WriteAudioClip(const AudioClipRecord& clip, bool bigEndian, dynamic_array<uint8_t>& out);

// The clip's resource bytes: the audio kit's container of one sub-sound of 16-bit samples, interleaved
// by channel. Fills the record's channel count, rate, bits, length and resource size from them (the
// offset stays the caller's: where the bytes go in the resource file).
std::vector<uint8_t> WriteAudioClipResource(AudioClipRecord& clip, const std::vector<int16_t>& samples,
                                            int32_t channels, int32_t frequency);

// An audio source as tools describe it, with the defaults of a source added at run time.
struct AudioSourceRecord
{
    SerializedReference gameObject;
    bool enabled = true;
    SerializedReference outputGroup;
    SerializedReference clip;
    bool playOnAwake = true;
    float volume = 1.0f;
    float pitch = 1.0f;
    bool loop = false;
    bool mute = false;
    bool spatialize = false;
    bool spatializePostEffects = false;
    int32_t priority = 128;
    float dopplerLevel = 1.0f;
    float minDistance = 1.0f;
    float maxDistance = 500.0f;
    float stereoPan = 0.0f;
    int32_t rolloffMode = 0;
    bool bypassEffects = false;
    bool bypassListenerEffects = false;
    bool bypassReverbZones = false;
    // Over distance / maxDistance.
    AnimationCurve rolloffCurve;
    AnimationCurve spatialBlendCurve;
    AnimationCurve spreadCurve;
    AnimationCurve reverbZoneMixCurve;

    AudioSourceRecord();
};

// Appends the source's stored object data (class version 4) in the stream form AudioSource reads.
void WriteAudioSource(const AudioSourceRecord& source, bool bigEndian, dynamic_array<uint8_t>& out);
