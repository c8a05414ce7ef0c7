#pragma once

#include <cstdint>

#include "Runtime/Files/StreamedResource.h"

class SoundHandle;

// What the sound core asks of the clip whose samples it plays (the audio clip): the object its
// messages name, the resource and format values sound creation reads, and the ways to give up or
// reload its sound.
class SampleClip
{
public:
    virtual int32_t GetSampleClipInstanceID() const = 0;
    virtual const StreamedResource& GetResource() const = 0;
    virtual int32_t GetCompressionFormat() const = 0;
    virtual float GetLengthSeconds() const = 0;
    virtual int32_t GetFrequency() const = 0;
    // Drops the clip's handle when it still refers to the same instance as `handle`.
    virtual void ReleaseSoundIfSame(const SoundHandle& handle) = 0;

    // The compression format whose decoder primes 2112 samples: such clips loop past them.
    static constexpr int32_t kPrimedCompressionFormat = 7;
    static constexpr unsigned kPrimingSamples = 2112;

protected:
    ~SampleClip() = default;
};
