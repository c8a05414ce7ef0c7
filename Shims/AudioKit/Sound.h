#pragma once

#include "Shims/AudioKit/Types.h"

// A sound: decoded samples, compressed bytes decoded as it plays, or a stream decoded in blocks on
// the stream thread. A container sound holds sub-sounds; releasing it releases them.
namespace audiokit
{
class Sound
{
public:
    Result release();
    Result getSystemObject(System** system);
    Result getOpenState(OpenState* state, unsigned* percentBuffered, bool* starving);
    Result getNumSubSounds(int* count);
    Result getSubSound(int index, Sound** subSound);
    Result getLength(unsigned* length, unsigned timeUnit);
    Result getDefaults(float* frequency, float* volume, float* pan, int* priority);
    Result setDefaults(float frequency, float volume, float pan, int priority);
    Result getFormat(SoundType* type, SoundFormat* format, int* channels, int* bits);
    Result getMode(unsigned* mode);
    // Loop points are PCM samples, the end inclusive.
    Result setLoopPoints(unsigned start, unsigned startUnit, unsigned end, unsigned endUnit);
    Result getLoopPoints(unsigned* start, unsigned startUnit, unsigned* end, unsigned endUnit);
    Result setUserData(void* userData);
    Result getUserData(void** userData);

protected:
    Sound() = default;
    ~Sound() = default;
};
} // namespace audiokit
