#pragma once

#include <cstdint>
#include <string>

#include "Runtime/Core/Containers/dynamic_array.h"

// The project's audio settings as tools describe them, with the defaults of new settings.
struct AudioManagerRecord
{
    float volume = 1.0f;
    float rolloffScale = 1.0f;
    float dopplerFactor = 1.0f;
    int32_t defaultSpeakerMode = 2;
    int32_t sampleRate = 0;
    int32_t dspBufferSize = 0;
    int32_t virtualVoiceCount = 512;
    int32_t realVoiceCount = 32;
    std::string spatializerPlugin;
    bool disableAudio = false;
    bool virtualizeEffects = true;
};

// Appends the settings' stored object data in the stream form AudioManager reads, big-endian when asked.
void WriteAudioManager(const AudioManagerRecord& settings, bool bigEndian, dynamic_array<uint8_t>& out);
