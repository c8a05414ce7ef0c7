#pragma once

// The kit's objects behind its public classes. Every field is guarded by the owning system's lock
// (`SystemImpl::lock`), which the public calls and the mixer take. Included only by the kit's sources.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>

#include "Shims/AudioKit/Channel.h"
#include "Shims/AudioKit/ChannelGroup.h"
#include "Shims/AudioKit/DSP.h"
#include "Shims/AudioKit/Internal/Decoders.h"
#include "Shims/AudioKit/Internal/Memory.h"
#include "Shims/AudioKit/Sound.h"
#include "Shims/AudioKit/System.h"

// An out-pointer the caller must give.
#define AUDIOKIT_OUT(pointer)                                                                                          \
    if (!(pointer))                                                                                                    \
    return ::audiokit::kErrInvalidParam

namespace audiokit::detail
{
struct SystemImpl;
struct GroupImpl;
struct ChannelSlot;
struct Unit;

struct ConnectionImpl final : DSPConnection
{
    Unit* input = nullptr;
    Unit* output = nullptr;
    float mix = 1.0f;
};

struct Unit final : DSP
{
    enum class Kind
    {
        kOutput,
        kGroupMix,
        kGroupFader,
        kChannel,
        kUser,
    };
    SystemImpl* system = nullptr;
    Kind kind = Kind::kUser;
    char name[32] = {};
    KitVector<ConnectionImpl*> inputs;
    KitVector<ConnectionImpl*> outputs;
    bool active = true;
    bool bypass = false;
    bool builtInEffect = false; // made by createDSPByType: checks its own parameter ranges
    bool released = false;      // released during a block: silent, deleted when the block ends
    void* userData = nullptr;
    DSPDescription description = {};
    DSPState state = {};
    GroupImpl* group = nullptr;     // mix and fader units: their group; user units: the chain they head or sit in
    ChannelSlot* channel = nullptr; // channel units
    uint64_t stamp = 0;             // the block whose output `buffer` holds
    KitVector<float, kMemoryDSPBuffer> buffer;
    KitVector<float, kMemoryDSPBuffer> scratch;
};

// One sub-sound's samples: decoded floats, or the bytes a decoder reads as it plays.
struct SoundData
{
    SubSoundLayout layout;
    KitVector<float, kMemorySampleData> pcm;     // decoded frames (samples)
    KitVector<uint8_t, kMemorySampleData> bytes; // compressed samples and streams: the layout's bytes
    bool decoded = false;
};

// A stream's decoded frames between the stream thread (or the manual renderer) and the mixer.
struct StreamState
{
    std::mutex lock;
    std::shared_ptr<SoundData> source; // the bytes the decoder reads, kept while the stream thread holds this
    BlockDecoder decoder;
    KitVector<float, kMemoryStreamDecode> ring;
    size_t ringFrames = 0;
    size_t readFrame = 0; // ring positions, counted without wrapping
    size_t writeFrame = 0;
    uint64_t decodedUpTo = 0; // source frame after the last one in the ring
    bool ended = false;
    bool seekPending = false;
    uint64_t seekFrame = 0;
    bool loop = false;
    uint64_t loopStart = 0, loopEnd = 0;
};

struct SoundImpl final : Sound
{
    SystemImpl* system = nullptr;
    SoundImpl* parent = nullptr;
    KitVector<SoundImpl*> subSounds;
    std::shared_ptr<SoundData> data; // null for a container without samples of its own
    std::shared_ptr<StreamState> stream;
    SoundType type = kSoundTypeUnknown;
    unsigned mode = 0;
    std::atomic<int> openState{kOpenStateReady};
    float defaultFrequency = 0, defaultVolume = 1, defaultPan = 0;
    int defaultPriority = 128;
    uint64_t loopStart = 0, loopEnd = 0; // inclusive
    void* userData = nullptr;
    // A non-blocking open's inputs, until it has run.
    KitVector<uint8_t, kMemoryStreamFile> pendingBytes; // kOpenMemory: the caller's bytes
    KitVector<char> pendingName;
    CreateSoundExInfo pendingInfo = {};
    bool hasPendingInfo = false;
    bool openPending = false;
};

struct ChannelSlot final : Channel
{
    SystemImpl* system = nullptr;
    int index = 0;
    enum class State
    {
        kFree,
        kPlaying,
        kEnded, // ended by the mixer, its callback not yet delivered
    } state = State::kFree;
    SoundImpl* sound = nullptr;
    std::shared_ptr<SoundData> data;
    std::shared_ptr<StreamState> stream;
    Unit* unit = nullptr;    // the channel's unit in the graph (made at init, one per slot)
    Unit* playDSP = nullptr; // playDSP: the unit whose output the channel plays
    GroupImpl* group = nullptr;
    double position = 0; // source frames
    float frequency = 0, volume = 1, pan = 0;
    bool paused = false, mute = false, isVirtual = false, reportedVirtual = false;
    bool deliveringEnd = false; // inside the end callback: a stop or release from it must not deliver again
    bool endDelivered = false;  // ended during a block: told, its slot freed when the block ends
    int priority = 128;
    unsigned mode = 0;
    uint64_t loopStart = 0, loopEnd = 0;
    uint64_t delayStart = 0, delayEnd = 0, delayPause = 0;
    unsigned delayHi[4] = {}, delayLo[4] = {};
    uint64_t playedFrames = 0; // output frames played, for the end-in-milliseconds delay
    ChannelCallback callback = nullptr;
    void* userData = nullptr;
    Vector position3D = {}, velocity3D = {}, coneOrientation = {0, 0, 1};
    float minDistance = 1, maxDistance = 10000, panLevel = 1, spread = 0, dopplerLevel = 1;
    float coneInside = 360, coneOutside = 360, coneOutsideVolume = 1;
    ReverbChannelProperties reverb = {0, 0, 0, nullptr};
    float attenuation = 1;  // 3D gain worked out in the last update
    float gains[8][8] = {}; // source channel x output channel, worked out per block
    // Decoding of compressed samples on the mixer thread, with a cache window of frames.
    BlockDecoder* decoder = nullptr; // owned
    ~ChannelSlot() { Delete(decoder); }
    KitVector<float, kMemoryStreamDecode> window;
    uint64_t windowStart = 0, windowFrames = 0;
};

struct GroupImpl final : ChannelGroup
{
    SystemImpl* system = nullptr;
    char name[64] = {};
    GroupImpl* parent = nullptr;
    KitVector<GroupImpl*> children;
    Unit* mix = nullptr;   // sums the channels and the child groups
    Unit* fader = nullptr; // volume, mute, pause
    Unit* head = nullptr;  // the top of the group's chain, connected to the parent's mix
    float volume = 1, audibility = 1;
    float pitch = 1; // scales the playback rate of every channel below the group
    bool paused = false, mute = false;
    void* userData = nullptr;
};

// The product of the pitches of a channel's group and its ancestors.
inline double GroupPitch(const GroupImpl* group)
{
    double pitch = 1.0;
    for (; group; group = group->parent)
        pitch *= double(group->pitch);
    return pitch;
}

struct WavFile;

struct SystemImpl final : System
{
    std::recursive_mutex lock;
    // Fixed at init (read without the lock, so callers holding locks of their own may ask).
    int output = kOutputAutoDetect;
    bool outputResolved = false;
    int driver = 0;
    int speakerMode = kSpeakerModeStereo;
    int sampleRate = 48000;
    int outputChannels = 2;
    int maxInputChannels = 8;
    int resampler = 1;
    unsigned bufferLength = 1024;
    int numBuffers = 4;
    int softwareChannels = 64;
    RenderMode renderMode = RenderMode::kThreaded;
    char wavPath[512] = {};
    std::atomic<bool> initialized{false};

    FileOpenCallback fileOpen = nullptr;
    FileCloseCallback fileClose = nullptr;
    FileReadCallback fileRead = nullptr;
    FileSeekCallback fileSeek = nullptr;
    SystemCallback systemCallback = nullptr;
    Rolloff3DCallback rolloffCallback = nullptr;
    void* userData = nullptr;

    float dopplerScale = 1, distanceFactor = 1, rolloffScale = 1;
    Vector listenerPosition = {}, listenerVelocity = {}, listenerForward = {0, 0, 1}, listenerUp = {0, 1, 0};

    std::atomic<uint64_t> dspClock{0};
    uint64_t blockStamp = 0;
    // Set while a block renders (under the lock, so only its own callbacks see it set). The graph a
    // callback changes is still being walked: a unit it releases waits in `releasedInBlock` (silent,
    // its release callback not yet run), a channel it ends is told at once but its slot stays in
    // `endedInBlock`, and the connections, units and groups it frees wait in the retired lists, until
    // the block ends.
    bool rendering = false;
    KitVector<Unit*> releasedInBlock;
    KitVector<ConnectionImpl*> retiredConnections;
    KitVector<Unit*> retiredUnits;
    KitVector<GroupImpl*> retiredGroups;
    KitVector<ChannelSlot*> endedInBlock;
    unsigned manualUpdateFrames = 0;
    Unit* outputUnit = nullptr;
    GroupImpl* master = nullptr;
    KitVector<GroupImpl*> groups;
    KitVector<Unit*> units;
    KitVector<SoundImpl*> sounds;
    KitVector<ChannelSlot*> slots;
    KitVector<int> freeSlots; // oldest freed first
    size_t freeHead = 0;

    // Output.
    std::thread mixerThread;
    std::thread streamThread;
    std::atomic<bool> quit{false};
    std::mutex streamWakeLock;
    std::condition_variable streamWake;
    unsigned sdlDevice = 0;
    WavFile* wav = nullptr;
    bool reportedNullOutput = false;
    KitVector<float, kMemoryDSPBuffer> mixBuffer;
    KitVector<ChannelSlot*> playingScratch; // the mixer's per-block list, kept to spare the heap
    bool sdlAudioStarted = false;           // this system started SDL's audio subsystem
    // Called by the stream thread after it has taken the playing streams and before it decodes them
    // (set before init): tests hold the thread there to change the sounds under it.
    void (*streamThreadHook)(SystemImpl& system) = nullptr;
};

inline SystemImpl* Impl(System* system)
{
    return static_cast<SystemImpl*>(system);
}

// Graph and mixing (Mixer.cpp).
Unit* NewUnit(SystemImpl& system, Unit::Kind kind, const char* name);
void DeleteUnit(SystemImpl& system, Unit* unit);
// Takes the unit out of its chain, runs its release callback and deletes it.
void ReleaseUnit(SystemImpl& system, Unit* unit);
Result Connect(Unit* output, Unit* input, ConnectionImpl** connection);
void Disconnect(ConnectionImpl* connection);
void DisconnectAll(Unit* unit, bool inputs, bool outputs);
void RemoveFromChain(Unit* unit);
void RenderBlock(SystemImpl& system, float* out, unsigned frames);
// The unit's output for the current block (frames x output channels), worked out once per block.
const float* ProcessUnit(SystemImpl& system, Unit* unit, unsigned frames);
void ComputeChannelGains(SystemImpl& system, ChannelSlot& slot);

// The kit's own effect types (Effects.cpp): a unit at its default parameters.
Result NewEffectUnit(SystemImpl& system, DSPType type, Unit** unit);

// Channels (Channel.cpp).
ChannelSlot* AcquireSlot(SystemImpl& system);
void EndChannel(SystemImpl& system, ChannelSlot& slot); // marks it ended; the callback waits for update
void DeliverChannelEnd(SystemImpl& system, ChannelSlot& slot, std::unique_lock<std::recursive_mutex>& held);
// Disconnects an ended channel whose end was delivered and returns its slot to the free list.
void FreeEndedSlot(SystemImpl& system, ChannelSlot& slot);
void PlaceChannel(ChannelSlot& slot, GroupImpl* group);

// Sounds and streams (Sound.cpp).
Result ReadSoundBytes(SystemImpl& system, const char* name, unsigned mode, const CreateSoundExInfo* info,
                      KitVector<uint8_t, kMemoryStreamFile>& bytes);
// Parses and decodes into `sound` and its sub-sounds alone, so it may run without the system's lock;
// the sub-sounds join the system's list by FileSubSounds, under it.
Result OpenSound(SystemImpl& system, SoundImpl& sound, const uint8_t* bytes, size_t size,
                 const CreateSoundExInfo* info);
void FileSubSounds(SystemImpl& system, SoundImpl& sound);
void ReleaseSound(SystemImpl& system, SoundImpl& sound, std::unique_lock<std::recursive_mutex>& held);
void FillStream(StreamState& stream);
void RunPendingOpens(SystemImpl& system);

// Outputs (Output.cpp).
// A device that does not open gives the null output (said once) when `fallBackToNull`, else kErrOutputInit.
Result StartOutput(SystemImpl& system, bool fallBackToNull);
void StopOutput(SystemImpl& system);
void WriteOutputFrames(SystemImpl& system, const float* frames, unsigned count); // the WAV file, when it is the output
void FinishOutput(SystemImpl& system); // at release: lets go of SDL's audio subsystem
int CountDevices(SystemImpl& system);
const char* DeviceName(SystemImpl& system, int index);
void Report(const char* message);
} // namespace audiokit::detail
