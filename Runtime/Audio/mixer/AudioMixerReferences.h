#pragma once

#include "Runtime/Serialize/PPtr.h"

// The mixer assets' class names for references to them from code that does not include the classes
// (an audio source naming its output group).
class AudioMixer;
class AudioMixerGroup;
class AudioMixerSnapshot;

namespace PPtrDetail
{
template <> inline const char* ClassName<AudioMixer>()
{
    return "AudioMixer";
}
template <> inline const char* ClassName<AudioMixerGroup>()
{
    return "AudioMixerGroup";
}
template <> inline const char* ClassName<AudioMixerSnapshot>()
{
    return "AudioMixerSnapshot";
}
} // namespace PPtrDetail
