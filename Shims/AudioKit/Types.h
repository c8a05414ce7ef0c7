#pragma once

#include <cstdint>

#include "Shims/AudioKit/Result.h"

// Values and records shared by the kit's objects: modes, units, speaker modes, outputs, callbacks.
namespace audiokit
{
class System;
class Sound;
class Channel;
class ChannelGroup;
class DSP;
class DSPConnection;

struct Vector
{
    float x, y, z;
};

// Sound and channel modes (bits). Loop and 3D bits apply to channels too.
enum Mode : unsigned
{
    kDefault = 0,
    kLoopOff = 0x1,
    kLoopNormal = 0x2,
    kMode2D = 0x8,
    k3D = 0x10,
    kHardware = 0x20, // accepted; mixed in software like every sound
    kSoftware = 0x40,
    kCreateStream = 0x80,
    kCreateSample = 0x100,
    kCreateCompressedSample = 0x200,
    kOpenUser = 0x400,
    kOpenMemory = 0x800,
    kOpenRaw = 0x1000,
    kOpenOnly = 0x2000,
    kAccurateTime = 0x4000,
    kMPEGSearch = 0x8000,
    kNonBlocking = 0x10000,
    kIgnoreTags = 0x2000000,
};

enum TimeUnit : unsigned
{
    kTimeUnitMS = 1,
    kTimeUnitPCM = 2,
    kTimeUnitPCMBytes = 4,
};

// Delays on the DSP clock (in output samples): start, end and pause. Type 0 is an end after the
// given milliseconds of playback.
enum DelayType : int
{
    kDelayTypeEndMS = 0,
    kDelayTypeDSPClockStart = 1,
    kDelayTypeDSPClockEnd = 2,
    kDelayTypeDSPClockPause = 3,
};

// Speaker modes; the mode decides the output's channel count.
enum SpeakerMode : int
{
    kSpeakerModeRaw = 0, // the software format's output channel count
    kSpeakerModeMono = 1,
    kSpeakerModeStereo = 2,
    kSpeakerModeQuad = 3,
    kSpeakerModeSurround = 4,
    kSpeakerMode5Point1 = 5,
    kSpeakerMode7Point1 = 6,
    kSpeakerModeProLogic = 7, // rendered as stereo
};
int SpeakerModeChannels(int speakerMode);

enum OutputType : int
{
    kOutputAutoDetect = 0, // the device in a window when one opens, else the null output
    kOutputUnknown = 1,
    kOutputNoSound = 2,
    kOutputWavWriter = 3, // the mix goes to the file named by System::setWavWriterPath
    kOutputDevice = 4,    // the SDL2 audio device
};

// Manual: no mixer thread; System::renderFrames (and System::update, by the frames set with
// setManualUpdateFrames) mix on the calling thread, so every result is sample-exact and repeatable.
enum class RenderMode
{
    kThreaded,
    kManual,
};

enum SoundFormat : int
{
    kFormatNone = 0,
    kFormatPCM8 = 1,
    kFormatPCM16 = 2,
    kFormatPCM24 = 3,
    kFormatPCM32 = 4,
    kFormatPCMFloat = 5,
    kFormatVorbis = 6,
};

// Sound types; the numbers are the engine's audio-type codes. The tracker types and MPEG are
// recognised and refused (kErrFormat).
enum SoundType : int
{
    kSoundTypeUnknown = 0,
    kSoundTypeBank = 8, // the kit's own container (SoundBank.h)
    kSoundTypeIT = 10,
    kSoundTypeMOD = 12,
    kSoundTypeMPEG = 13,
    kSoundTypeOggVorbis = 14,
    kSoundTypeRaw = 16,
    kSoundTypeS3M = 17,
    kSoundTypeWav = 20,
    kSoundTypeXM = 21,
};

enum OpenState : int
{
    kOpenStateReady = 0,
    kOpenStateLoading = 1,
    kOpenStateError = 2,
};

enum ChannelCallbackType : int
{
    kChannelCallbackEnd = 0,
    kChannelCallbackVirtualVoice = 1,
};

enum SystemCallbackType : int
{
    kSystemCallbackDeviceListChanged = 0,
};

enum DriverCaps : unsigned
{
    kCapsNone = 0,
    kCapsOutputMultichannel = 0x2,
};

// Memory: every block of the kit comes from these (aligned to 16). `type` says what it is for.
enum MemoryType : unsigned
{
    kMemoryNormal = 0,
    kMemoryStreamFile = 1,
    kMemoryStreamDecode = 2,
    kMemorySampleData = 4,
    kMemoryDSPBuffer = 8,
    kMemoryAll = 0xFFFFFFFF,
};
using MemoryAllocCallback = void* (*)(unsigned size, unsigned type, const char* source);
using MemoryReallocCallback = void* (*)(void* block, unsigned size, unsigned type, const char* source);
using MemoryFreeCallback = void (*)(void* block, unsigned type, const char* source);

// Files: the kit opens sounds through these when installed (System::setFileSystem or a creation
// record's own), else through the C library.
using FileOpenCallback = Result (*)(const char* name, int unicode, unsigned* fileSize, void** handle, void** userData);
using FileCloseCallback = Result (*)(void* handle, void* userData);
using FileReadCallback = Result (*)(void* handle, void* buffer, unsigned sizeBytes, unsigned* bytesRead,
                                    void* userData);
using FileSeekCallback = Result (*)(void* handle, unsigned position, void* userData);

using SystemCallback = Result (*)(System* system, int type, void* data1, void* data2);
// Delivered on the thread that calls System::update or Channel::stop.
using ChannelCallback = Result (*)(Channel* channel, int type, void* data1, void* data2);
// The attenuation (0..1) of a 3D channel; asked once per playing 3D channel in each System::update.
using Rolloff3DCallback = float (*)(Channel* channel, float distance);

// How a sound is made. Zero it, set `size` to sizeof, then what is wanted.
struct CreateSoundExInfo
{
    int size;
    unsigned length;     // bytes to read (0: to the end); for kOpenMemory the block's size
    unsigned fileOffset; // where the sound's bytes start in the file
    int numChannels;     // for kOpenRaw
    int defaultFrequency;
    SoundFormat format; // for kOpenRaw
    unsigned decodeBufferSize;
    SoundType suggestedSoundType;
    FileOpenCallback userOpen;
    FileCloseCallback userClose;
    FileReadCallback userRead;
    FileSeekCallback userSeek;
    void* userData;        // the sound's user data once made
    uint8_t reserved[144]; // the record keeps the size callers fill in (216 bytes)
};
static_assert(sizeof(CreateSoundExInfo) == 216);

struct ReverbChannelProperties
{
    int direct; // millibels
    int room;   // millibels; -10000 sends nothing
    unsigned flags;
    DSP* connectionPoint;
};

// The kit's own effect units (System::createDSPByType). Parameter indices, ranges and defaults:
// low-pass: 0 cut-off 10..22000 Hz (5000), 1 resonance 1..10 (1); simple low-pass: 0 cut-off 10..22000 Hz
// (5000); high-pass: as the low-pass; echo: 0 delay 10..5000 ms (500), 1 decay 0..1 (0.5), 2 channels
// 0..16 (0, unused), 3 dry 0..1 (1), 4 wet 0..1 (1); distortion: 0 level 0..1 (0.5); chorus: 0 dry,
// 1..3 the three taps' wet mixes (0..1, 0.5), 4 delay 0.1..100 ms (40), 5 rate 0..20 Hz (0.8), 6 depth
// 0..1 (0.03), 7 feedback 0..1 (0); reverb: the 14 levels and times of EffectReverbParameter.
enum DSPType : int
{
    kDSPTypeMixer = 1,
    kDSPTypeLowPass = 3,
    kDSPTypeHighPass = 5,
    kDSPTypeEcho = 6,
    kDSPTypeDistortion = 8,
    kDSPTypeChorus = 12,
    kDSPTypeReverb = 17,
    kDSPTypeLowPassSimple = 18,
};

// The reverb's parameters: levels in millibels, times in seconds, references in Hz, diffusion and
// density in percent.
enum EffectReverbParameter : int
{
    kReverbDryLevel,         // -10000..0 (0)
    kReverbRoom,             // -10000..0 (-10000)
    kReverbRoomHF,           // -10000..0 (0)
    kReverbDecayTime,        // 0.1..20 (1)
    kReverbDecayHFRatio,     // 0.1..2 (0.5)
    kReverbReflectionsLevel, // -10000..1000 (-10000)
    kReverbReflectionsDelay, // 0..0.3 (0.02)
    kReverbLevel,            // -10000..2000 (0)
    kReverbDelay,            // 0..0.1 (0.04)
    kReverbDiffusion,        // 0..100 (100)
    kReverbDensity,          // 0..100 (100)
    kReverbHFReference,      // 20..20000 (5000)
    kReverbRoomLF,           // -10000..0 (0)
    kReverbLFReference,      // 20..1000 (250)
    kReverbParameterCount,
};

// A unit of the caller's own: its read callback gets the mixed inputs and fills the output.
struct DSPState
{
    DSP* instance;
    void* pluginData;
};
using DSPCreateCallback = Result (*)(DSPState* state);
using DSPReleaseCallback = Result (*)(DSPState* state);
using DSPReadCallback = Result (*)(DSPState* state, float* inBuffer, float* outBuffer, unsigned length, int inChannels,
                                   int outChannels);
using DSPSetParameterCallback = Result (*)(DSPState* state, int index, float value);
using DSPGetParameterCallback = Result (*)(DSPState* state, int index, float* value, char* valueText);

// What a unit of the caller's own says of one of its parameters.
struct DSPParameterDescription
{
    float min, max, defaultValue;
    char name[16];
    char label[16]; // the unit the value is in
    const char* description;
};

struct DSPDescription
{
    char name[32];
    unsigned version;
    int channels; // 0: the output's channel count
    DSPCreateCallback create;
    DSPReleaseCallback release;
    DSPReadCallback read;
    DSPSetParameterCallback setParameter;
    DSPGetParameterCallback getParameter;
    int numParameters;
    void* userData;
    // numParameters records, or null; the caller keeps them alive while units made from it exist.
    const DSPParameterDescription* parameters;
};

struct Guid
{
    uint32_t data1;
    uint16_t data2, data3;
    uint8_t data4[8];
};

inline constexpr unsigned kVersion = 0x00010000;
} // namespace audiokit
