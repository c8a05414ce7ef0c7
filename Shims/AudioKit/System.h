#pragma once

#include "Shims/AudioKit/Types.h"

// The audio kit's system: the output, the software mixer, the DSP clock and the factory of every
// other kit object. Its calls may come from any thread (they take the system's lock); the mixer
// runs on its own thread (the device's, or the null and WAV outputs' own) unless the system renders
// manually, and callbacks to the caller (channel ends, 3D rolloff, the system callback) are
// delivered inside update() on the caller's thread.
namespace audiokit
{
[[nodiscard]] Result System_Create(System** system);
// Routes every kit allocation through the three callbacks; only before the first system exists.
// A pool is not supported (poolMemory must be null).
[[nodiscard]] Result Memory_Initialize(void* poolMemory, int poolLength, MemoryAllocCallback alloc,
                                       MemoryReallocCallback realloc, MemoryFreeCallback free,
                                       unsigned memoryTypeFlags);
// The kit has no debug output: the level reads 0 and setting another answers kErrUnsupported.
Result Debug_GetLevel(unsigned* level);
Result Debug_SetLevel(unsigned level);
// The render mode of systems created from now on (tests set manual).
void SetDefaultRenderMode(RenderMode mode);

class System
{
public:
    Result release();
    Result getVersion(unsigned* version);

    // Before init.
    Result setOutput(int output);
    Result getOutput(int* output);
    Result getNumDrivers(int* numDrivers);
    Result getDriver(int* driver);
    Result setDriver(int driver);
    Result getDriverInfo(int id, char* name, int nameLength, Guid* guid);
    Result getDriverCaps(int id, unsigned* caps, int* controlPanelOutputRate, int* speakerMode);
    Result setSpeakerMode(int speakerMode);
    Result getSpeakerMode(int* speakerMode);
    Result setDSPBufferSize(unsigned bufferLength, int numBuffers);
    Result getDSPBufferSize(unsigned* bufferLength, int* numBuffers);
    Result setSoftwareFormat(int sampleRate, SoundFormat format, int numOutputChannels, int maxInputChannels,
                             int resampler);
    Result getSoftwareFormat(int* sampleRate, SoundFormat* format, int* numOutputChannels, int* maxInputChannels,
                             int* resampler, int* bits);
    Result setSoftwareChannels(int numSoftwareChannels);
    Result getSoftwareChannels(int* numSoftwareChannels);
    Result setStreamBufferSize(unsigned size, unsigned sizeType);
    Result setFileSystem(FileOpenCallback open, FileCloseCallback close, FileReadCallback read, FileSeekCallback seek,
                         void* asyncRead, void* asyncCancel, int blockAlign);
    Result setRenderMode(RenderMode mode);
    Result setWavWriterPath(const char* path);

    Result setCallback(SystemCallback callback);
    Result set3DRolloffCallback(Rolloff3DCallback callback);

    // maxChannels is the number of virtual channels; extraDriverData is not read.
    Result init(int maxChannels, unsigned flags, void* extraDriverData);
    Result close();
    // Per frame: works out 3D gains (asking the rolloff callback), delivers channel ends and, when
    // rendering manually, mixes the frames set by setManualUpdateFrames.
    Result update();

    // Manual rendering: mix exactly `frames` output frames now, optionally copying them (frames x
    // output channels floats) to `out`.
    Result renderFrames(unsigned frames, float* out);
    Result setManualUpdateFrames(unsigned frames);

    Result getDSPClock(unsigned* hi, unsigned* lo);
    Result getMasterChannelGroup(ChannelGroup** group);
    Result getChannelsPlaying(int* channels);
    Result set3DSettings(float dopplerScale, float distanceFactor, float rolloffScale);
    Result get3DSettings(float* dopplerScale, float* distanceFactor, float* rolloffScale);
    Result set3DListenerAttributes(int listener, const Vector* position, const Vector* velocity, const Vector* forward,
                                   const Vector* up);

    Result createChannelGroup(const char* name, ChannelGroup** group);
    Result createSound(const char* nameOrData, unsigned mode, CreateSoundExInfo* exInfo, Sound** sound);
    Result createStream(const char* nameOrData, unsigned mode, CreateSoundExInfo* exInfo, Sound** sound);
    Result createDSP(const DSPDescription* description, DSP** dsp);
    // One of the kit's own effects, with its parameters at their defaults.
    Result createDSPByType(DSPType type, DSP** dsp);
    // channelIndex -1 picks a free channel.
    Result playSound(int channelIndex, Sound* sound, bool paused, Channel** channel);
    Result playDSP(int channelIndex, DSP* dsp, bool paused, Channel** channel);

    Result setUserData(void* userData);
    Result getUserData(void** userData);

protected:
    System() = default;
    ~System() = default;
};
} // namespace audiokit
