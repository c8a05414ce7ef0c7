/*
 * Implements the calls that set up, run and tear down one mixing system: its settings, output,
 * channel groups, sounds, effect units and channels. Settings that shape the mix go in before
 * init, which builds the output unit, the master group and the pool of channel slots and then
 * starts the output; close undoes that, and release also frees the system. A sound goes from
 * createSound to playSound, which fills a slot and places it under the master group. update opens
 * waiting sounds, works out 3D gains and reports channel changes. The system's lock guards the
 * shared state, and is let go while the output starts or stops, while createSound reads and
 * decodes, and while update runs the rolloff and virtual voice callbacks.
 */
#include "Shims/AudioKit/System.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>

#include "Shims/AudioKit/Internal/Kit.h"

using namespace audiokit;
using namespace audiokit::detail;

namespace
{
// Copied into a system when System_Create makes it, so a later change reaches only systems created
// afterwards. Atomic because no system's lock covers it.
std::atomic<RenderMode> s_DefaultRenderMode{RenderMode::kThreaded};

// Declares both a reference and a lock guard in the scope where it is used, so the lock stays held
// until the method returns. It expands to several statements and cannot stand as the body of an if
// without braces.
#define AUDIOKIT_SYSTEM(system)                                                                                        \
    SystemImpl& system = *Impl(this);                                                                                  \
    std::lock_guard systemGuard(system.lock)

// For settings that init reads or builds from: once the system runs they are refused with
// kErrInvalidParam, and close makes them settable again.
#define AUDIOKIT_BEFORE_INIT(system)                                                                                   \
    AUDIOKIT_SYSTEM(system);                                                                                           \
    if (system.initialized.load())                                                                                     \
    return kErrInvalidParam

// For calls that need what init builds, such as the master group. They get kErrUninitialized
// before init has finished and after close.
#define AUDIOKIT_AFTER_INIT(system)                                                                                    \
    AUDIOKIT_SYSTEM(system);                                                                                           \
    if (!system.initialized.load())                                                                                    \
    return kErrUninitialized

// Builds a group as two linked units. Sound enters at the mix, passes to the fader and leaves by
// the head, which starts out as the fader. The caller links the head onward: init to the output
// unit, createChannelGroup to the master's mix.
GroupImpl* NewGroup(SystemImpl& system, const char* name)
{
    GroupImpl* group = New<GroupImpl>();
    if (!group)
        return nullptr;
    group->system = &system;
    std::strncpy(group->name, name ? name : "", sizeof(group->name) - 1);
    group->mix = NewUnit(system, Unit::Kind::kGroupMix, "ChannelGroup Mix");
    group->fader = NewUnit(system, Unit::Kind::kGroupFader, "ChannelGroup");
    group->mix->group = group->fader->group = group;
    group->head = group->fader;
    (void)Connect(group->fader, group->mix, nullptr);
    // The list is what ReleaseEverything deletes groups from; a group's parent and children links
    // play no part in that.
    system.groups.push_back(group);
    return group;
}

// Takes apart what init and later calls built, from the users down to what they use: channels,
// sounds, slots, groups, then units. The output must be stopped or never started, since the mix
// buffer's units vanish here. Both close and a failed init come through it.
void ReleaseEverything(SystemImpl& system, std::unique_lock<std::recursive_mutex>& held)
{
    // Two passes, so every channel has been ended before the first end is delivered.
    for (ChannelSlot* slot : system.slots)
        EndChannel(system, *slot);
    for (ChannelSlot* slot : system.slots)
        DeliverChannelEnd(system, *slot, held);
    while (!system.sounds.empty())
    {
        // A sub-sound goes with its container, so the climb finds the outermost parent and
        // releases that. The loop starts again from the list's new back each time, as one release
        // may remove several entries; it relies on ReleaseSound taking them off the list.
        SoundImpl* sound = system.sounds.back();
        while (sound->parent)
            sound = sound->parent;
        ReleaseSound(system, *sound, held);
    }
    for (ChannelSlot* slot : system.slots)
        Delete(slot);
    system.slots.clear();
    system.freeSlots.clear();
    system.freeHead = 0;
    for (GroupImpl* group : system.groups)
        Delete(group);
    system.groups.clear();
    while (!system.units.empty())
    {
        Unit* unit = system.units.back();
        // The release callback gets the same state pointer that createDSP handed to the create
        // callback, and must run while the unit still exists.
        if (unit->kind == Unit::Kind::kUser && unit->description.release)
            unit->description.release(&unit->state);
        DeleteUnit(system, unit);
    }
    system.master = nullptr;
    system.outputUnit = nullptr;
}

// Inverse distance gain: full up to minDistance, then falling, and flat again past maxDistance
// because the distance is clamped first. With a minimum of 2 and a scale of 1, distance 8 gives 2
// / (2 + 6) = 0.25; with maxDistance 4 the same channel stops at 2 / (2 + 2) = 0.5. A minimum of
// zero or less turns the falloff off, which also keeps the division away from zero.
float DefaultRolloff(const SystemImpl& system, const ChannelSlot& slot, float distance)
{
    distance = std::min(distance, slot.maxDistance);
    if (distance <= slot.minDistance || slot.minDistance <= 0)
        return 1.0f;
    return slot.minDistance / (slot.minDistance + system.rolloffScale * (distance - slot.minDistance));
}

// One 3D channel waiting for the caller's rolloff in update. The sound is kept beside the slot to
// tell afterwards whether the slot still plays the same thing. The distance field holds the
// question going in and the gain coming out.
struct RolloffQuestion
{
    ChannelSlot* slot;
    SoundImpl* sound;
    float distance;
};
} // namespace

// Modes without a case of their own, raw among them, count as two channels. init does not ask for
// raw, where the count from setSoftwareFormat stands.
int audiokit::SpeakerModeChannels(int speakerMode)
{
    switch (speakerMode)
    {
    case kSpeakerModeMono:
        return 1;
    case kSpeakerModeQuad:
        return 4;
    case kSpeakerModeSurround:
        return 5;
    case kSpeakerMode5Point1:
        return 6;
    case kSpeakerMode7Point1:
        return 8;
    default:
        return 2;
    }
}

void audiokit::SetDefaultRenderMode(RenderMode mode)
{
    s_DefaultRenderMode.store(mode);
}

Result audiokit::Debug_GetLevel(unsigned* level)
{
    AUDIOKIT_OUT(level);
    *level = 0;
    return kOk;
}

// Level 0 is the one level there is, matching what Debug_GetLevel reports.
Result audiokit::Debug_SetLevel(unsigned level)
{
    return level == 0 ? kOk : kErrUnsupported;
}

Result audiokit::System_Create(System** system)
{
    AUDIOKIT_OUT(system);
    SystemImpl* made = New<SystemImpl>();
    if (!made)
        return kErrMemory;
    made->renderMode = s_DefaultRenderMode.load();
    *system = made;
    return kOk;
}

// Works on a system that never ran, as close then returns at once. No lock is held here: close has
// to stop the output without it, and the lock itself goes away with the system.
Result System::release()
{
    SystemImpl* system = Impl(this);
    (void)close();
    FinishOutput(*system);
    Delete(system);
    return kOk;
}

Result System::getVersion(unsigned* version)
{
    AUDIOKIT_OUT(version);
    *version = kVersion;
    return kOk;
}

Result System::setOutput(int output)
{
    AUDIOKIT_BEFORE_INIT(system);
    if (output < kOutputAutoDetect || output > kOutputDevice || output == kOutputUnknown)
        return kErrInvalidParam;
    system.output = output;
    // Auto detection leaves the output open to be resolved later; an explicit choice counts as
    // resolved at once.
    system.outputResolved = output != kOutputAutoDetect;
    // Driver numbers belong to one output's device list, so a change of output goes back to the
    // first.
    system.driver = 0;
    return kOk;
}

Result System::getOutput(int* output)
{
    AUDIOKIT_SYSTEM(system);
    AUDIOKIT_OUT(output);
    *output = system.output;
    return kOk;
}

Result System::getNumDrivers(int* numDrivers)
{
    AUDIOKIT_SYSTEM(system);
    AUDIOKIT_OUT(numDrivers);
    *numDrivers = CountDevices(system);
    return kOk;
}

Result System::getDriver(int* driver)
{
    AUDIOKIT_SYSTEM(system);
    AUDIOKIT_OUT(driver);
    *driver = system.driver;
    return kOk;
}

Result System::setDriver(int driver)
{
    SystemImpl& system = *Impl(this);
    std::unique_lock held(system.lock);
    // Driver 0 is accepted even when no device is listed, since the count is taken as at least
    // one.
    if (driver < 0 || driver >= std::max(1, CountDevices(system)))
        return kErrInvalidParam;
    const int previous = system.driver;
    system.driver = driver;
    // Only a running device output has to restart. Otherwise the number is just stored.
    if (system.initialized.load() && system.output == kOutputDevice)
    {
        // The device's thread takes the lock: it is stopped and started without it.
        held.unlock();
        StopOutput(system);
        if (StartOutput(system, false) != kOk)
        {
            // On failure the earlier number goes back under the lock before the output is started
            // again with it. The caller still gets kErrOutputInit, so the error means the switch
            // did not happen.
            held.lock();
            system.driver = previous;
            held.unlock();
            (void)StartOutput(system, true);
            return kErrOutputInit;
        }
    }
    return kOk;
}

Result System::getDriverInfo(int id, char* name, int nameLength, Guid* guid)
{
    AUDIOKIT_SYSTEM(system);
    if (id < 0 || id >= CountDevices(system))
        return kErrInvalidParam;
    const char* driverName = DeviceName(system, id);
    if (name && nameLength > 0)
    {
        // The copy may fill the buffer without a terminator, so the last byte is set by hand: a
        // nameLength of 8 keeps at most 7 characters.
        std::strncpy(name, driverName, size_t(nameLength) - 1);
        name[nameLength - 1] = 0;
    }
    if (guid)
    {
        // Stable per name: FNV-1a spread over the identifier's sixteen bytes.
        uint8_t bytes[16];
        uint64_t hash = 1469598103934665603ull;
        // The hash runs on from one byte to the next and takes in the index, so each byte depends
        // on the whole name and on the rounds before it. Changing a constant or the order here
        // changes the identifier of every device, which matters to anyone who has saved one.
        for (int i = 0; i < 16; ++i)
        {
            for (const char* c = driverName; *c; ++c)
                hash = (hash ^ uint8_t(*c)) * 1099511628211ull;
            hash = (hash ^ uint64_t(i)) * 1099511628211ull;
            bytes[i] = uint8_t(hash >> 56);
        }
        std::memcpy(guid, bytes, sizeof(bytes));
    }
    return kOk;
}

Result System::getDriverCaps(int id, unsigned* caps, int* controlPanelOutputRate, int* speakerMode)
{
    AUDIOKIT_SYSTEM(system);
    if (id < 0 || id >= CountDevices(system))
        return kErrInvalidParam;
    // Every output takes any speaker mode: SDL converts the mix to the device's own layout.
    if (caps)
        *caps = kCapsOutputMultichannel;
    // This is the system's own mixing rate, the same for every id, not a rate read from the
    // device.
    if (controlPanelOutputRate)
        *controlPanelOutputRate = system.sampleRate;
    if (speakerMode)
        *speakerMode = kSpeakerMode7Point1;
    return kOk;
}

Result System::setSpeakerMode(int speakerMode)
{
    AUDIOKIT_BEFORE_INIT(system);
    if (speakerMode < kSpeakerModeRaw || speakerMode > kSpeakerModeProLogic)
        return kErrInvalidSpeaker;
    system.speakerMode = speakerMode;
    return kOk;
}

Result System::getSpeakerMode(int* speakerMode)
{
    AUDIOKIT_OUT(speakerMode);
    *speakerMode = Impl(this)->speakerMode;
    return kOk;
}

Result System::setDSPBufferSize(unsigned bufferLength, int numBuffers)
{
    AUDIOKIT_BEFORE_INIT(system);
    if (bufferLength < 16 || bufferLength > 16384 || numBuffers < 2 || numBuffers > 16)
        return kErrInvalidParam;
    system.bufferLength = bufferLength;
    system.numBuffers = numBuffers;
    return kOk;
}

// Fixed once the system runs, so it answers without the lock: callers that hold locks the mixer's
// units take may ask.
Result System::getDSPBufferSize(unsigned* bufferLength, int* numBuffers)
{
    const SystemImpl& system = *Impl(this);
    if (bufferLength)
        *bufferLength = system.bufferLength;
    if (numBuffers)
        *numBuffers = system.numBuffers;
    return kOk;
}

// Zero is a request for the default: no output channel count keeps the present one, and no input
// count means 8. The format is checked but not stored, because mixing is always in float, as
// getSoftwareFormat reports. Unless the speaker mode is raw, init replaces the output channel
// count given here.
Result System::setSoftwareFormat(int sampleRate, SoundFormat format, int numOutputChannels, int maxInputChannels,
                                 int resampler)
{
    AUDIOKIT_BEFORE_INIT(system);
    if (sampleRate < 8000 || sampleRate > 192000 || numOutputChannels < 0 || numOutputChannels > 8 ||
        maxInputChannels < 0 || maxInputChannels > 8)
        return kErrInvalidParam;
    if (format != kFormatPCMFloat && format != kFormatPCM16)
        return kErrInvalidParam;
    system.sampleRate = sampleRate;
    if (numOutputChannels > 0)
        system.outputChannels = numOutputChannels;
    system.maxInputChannels = maxInputChannels > 0 ? maxInputChannels : 8;
    system.resampler = resampler;
    return kOk;
}

Result System::getSoftwareFormat(int* sampleRate, SoundFormat* format, int* numOutputChannels, int* maxInputChannels,
                                 int* resampler, int* bits)
{
    const SystemImpl& system = *Impl(this);
    if (sampleRate)
        *sampleRate = system.sampleRate;
    if (format)
        *format = kFormatPCMFloat;
    // Reads as 0 until the system runs, since init may still derive another count from the speaker
    // mode.
    if (numOutputChannels)
        *numOutputChannels = system.initialized.load() ? system.outputChannels : 0;
    if (maxInputChannels)
        *maxInputChannels = system.maxInputChannels;
    if (resampler)
        *resampler = system.resampler;
    if (bits)
        *bits = 32;
    return kOk;
}

Result System::setSoftwareChannels(int numSoftwareChannels)
{
    AUDIOKIT_BEFORE_INIT(system);
    if (numSoftwareChannels < 0 || numSoftwareChannels > 4095)
        return kErrInvalidParam;
    system.softwareChannels = numSoftwareChannels;
    return kOk;
}

Result System::getSoftwareChannels(int* numSoftwareChannels)
{
    AUDIOKIT_SYSTEM(system);
    AUDIOKIT_OUT(numSoftwareChannels);
    *numSoftwareChannels = system.softwareChannels;
    return kOk;
}

Result System::setStreamBufferSize(unsigned size, unsigned)
{
    return size == 0 ? kErrInvalidParam : kOk;
}

Result System::setFileSystem(FileOpenCallback open, FileCloseCallback close, FileReadCallback read,
                             FileSeekCallback seek, void*, void*, int)
{
    AUDIOKIT_SYSTEM(system);
    // The four callbacks come as a set: all given, or all null to clear them. A partial set is
    // refused before anything is stored.
    if ((open == nullptr) != (close == nullptr) || (open == nullptr) != (read == nullptr) ||
        (open == nullptr) != (seek == nullptr))
        return kErrInvalidParam;
    system.fileOpen = open;
    system.fileClose = close;
    system.fileRead = read;
    system.fileSeek = seek;
    return kOk;
}

Result System::setRenderMode(RenderMode mode)
{
    AUDIOKIT_BEFORE_INIT(system);
    system.renderMode = mode;
    return kOk;
}

Result System::setWavWriterPath(const char* path)
{
    AUDIOKIT_BEFORE_INIT(system);
    // Refusing a length equal to the array's size leaves room for the terminator, which makes the
    // plain strcpy below fit.
    if (!path || std::strlen(path) >= sizeof(system.wavPath))
        return kErrInvalidParam;
    std::strcpy(system.wavPath, path);
    return kOk;
}

Result System::setCallback(SystemCallback callback)
{
    AUDIOKIT_SYSTEM(system);
    system.systemCallback = callback;
    return kOk;
}

Result System::set3DRolloffCallback(Rolloff3DCallback callback)
{
    AUDIOKIT_SYSTEM(system);
    system.rolloffCallback = callback;
    return kOk;
}

// Builds the graph and the slots under the lock, starts the output without it, and sets
// initialized last, so calls that need a running system are refused until the output is up.
Result System::init(int maxChannels, unsigned, void*)
{
    SystemImpl& system = *Impl(this);
    std::unique_lock held(system.lock);
    if (system.initialized.load())
        return kErrInvalidParam;
    if (maxChannels < 1 || maxChannels > 4095)
        return kErrInvalidParam;
    // A speaker mode other than raw decides the channel count: quad gives 4 even if
    // setSoftwareFormat asked for 2.
    if (system.speakerMode != kSpeakerModeRaw)
        system.outputChannels = SpeakerModeChannels(system.speakerMode);
    system.outputUnit = NewUnit(system, Unit::Kind::kOutput, "Output");
    system.master = NewGroup(system, "Master");
    if (!system.outputUnit || !system.master)
        return kErrMemory;
    (void)Connect(system.outputUnit, system.master->head, nullptr);
    // Slots are made up front, each with its own unit, and are reused from play to play. The free
    // list starts as 0, 1, 2 and so on, matching each slot's index.
    for (int i = 0; i < maxChannels; ++i)
    {
        ChannelSlot* slot = New<ChannelSlot>();
        if (!slot)
            return kErrMemory;
        slot->system = &system;
        slot->index = i;
        slot->unit = NewUnit(system, Unit::Kind::kChannel, "Channel");
        slot->unit->channel = slot;
        system.slots.push_back(slot);
        system.freeSlots.push_back(i);
    }
    system.dspClock.store(0);
    // One block of interleaved floats: 1024 frames at 6 channels take 6144. It must be sized
    // before the output starts, since rendering writes into it.
    system.mixBuffer.resize(size_t(system.bufferLength) * size_t(system.outputChannels));
    // The device's thread takes SDL's device lock and then ours: the device opens without ours.
    held.unlock();
    const Result result = StartOutput(system, true);
    held.lock();
    if (result != kOk)
    {
        // The settings survive this, so the caller may change them and call init again.
        ReleaseEverything(system, held);
        return result;
    }
    system.initialized.store(true);
    return kOk;
}

// Closing a system that is not running is not an error, which lets release call it every time.
Result System::close()
{
    SystemImpl& system = *Impl(this);
    if (!system.initialized.load())
        return kOk;
    // The output stops first, outside the lock its thread takes.
    StopOutput(system);
    std::unique_lock held(system.lock);
    ReleaseEverything(system, held);
    // Cleared last, so init keeps refusing until the old graph is gone.
    system.initialized.store(false);
    return kOk;
}

// The regular tick, in a fixed order: pending opens, manual rendering, 3D gains, virtual voice
// reports, then channel ends. Callbacks for these run on the calling thread, so none of them may
// assume the lock is held for it.
Result System::update()
{
    SystemImpl& system = *Impl(this);
    std::unique_lock held(system.lock);
    if (!system.initialized.load())
        return kErrUninitialized;
    // Sounds created with kNonBlocking are opened here, so they stay in the loading state for as
    // long as update is not called.
    RunPendingOpens(system);
    if (system.renderMode == RenderMode::kManual && system.manualUpdateFrames > 0)
    {
        // renderFrames takes the lock for itself.
        held.unlock();
        (void)renderFrames(system.manualUpdateFrames, nullptr);
        held.lock();
    }
    // 3D gains: the caller's rolloff, asked here on the caller's thread, or the kit's own.
    KitVector<RolloffQuestion> questions;
    for (ChannelSlot* slot : system.slots)
    {
        if (slot->state != ChannelSlot::State::kPlaying || (slot->mode & k3D) == 0)
            continue;
        const Vector d = {slot->position3D.x - system.listenerPosition.x,
                          slot->position3D.y - system.listenerPosition.y,
                          slot->position3D.z - system.listenerPosition.z};
        const float distance = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
        // The caller's function must not run under the lock, so its questions are collected here
        // and asked together below. The built-in rolloff is applied on the spot.
        if (system.rolloffCallback)
            questions.push_back({slot, slot->sound, distance});
        else
            slot->attenuation = DefaultRolloff(system, *slot, distance);
    }
    if (const Rolloff3DCallback rolloff = system.rolloffCallback; rolloff && !questions.empty())
    {
        held.unlock();
        for (RolloffQuestion& question : questions)
            question.distance = rolloff(question.slot, question.distance);
        held.lock();
        // While the lock was free a slot may have ended or been given to another sound. The gain
        // is applied only if the slot still plays the sound that was asked about, and is held to 0
        // to 1 whatever the callback returned.
        for (const RolloffQuestion& question : questions)
            if (question.slot->state == ChannelSlot::State::kPlaying && question.slot->sound == question.sound)
                question.slot->attenuation = std::clamp(question.distance, 0.0f, 1.0f);
    }
    for (ChannelSlot* slot : system.slots)
    {
        if (slot->state != ChannelSlot::State::kPlaying || slot->isVirtual == slot->reportedVirtual)
            continue;
        // Marked as reported before the callback runs, so one change is told once even if the
        // callback calls update again. Without a callback the change is still marked, and a
        // callback set later does not hear of it.
        slot->reportedVirtual = slot->isVirtual;
        if (const ChannelCallback callback = slot->callback)
        {
            held.unlock();
            callback(slot, kChannelCallbackVirtualVoice, reinterpret_cast<void*>(uintptr_t(slot->isVirtual)), nullptr);
            held.lock();
        }
    }
    // Ends come last, so a change to or from virtual in the same update is reported before the
    // channel's end.
    for (ChannelSlot* slot : system.slots)
        DeliverChannelEnd(system, *slot, held);
    return kOk;
}

// Mixes on the caller's thread, for manual mode only. With an out buffer the caller gets
// interleaved floats and must provide frames times output channels of them; without one, as from
// update, the frames still go to the output writer.
Result System::renderFrames(unsigned frames, float* out)
{
    AUDIOKIT_AFTER_INIT(system);
    if (system.renderMode != RenderMode::kManual)
        return kErrUnsupported;
    while (frames > 0)
    {
        // The mix buffer holds one block, so longer requests are split: 2500 frames with a buffer
        // of 1024 render as 1024, 1024 and 452.
        const unsigned block = std::min(frames, system.bufferLength);
        RenderBlock(system, system.mixBuffer.data(), block);
        if (out)
        {
            std::memcpy(out, system.mixBuffer.data(), sizeof(float) * size_t(block) * size_t(system.outputChannels));
            out += size_t(block) * size_t(system.outputChannels);
        }
        WriteOutputFrames(system, system.mixBuffer.data(), block);
        frames -= block;
    }
    return kOk;
}

Result System::setManualUpdateFrames(unsigned frames)
{
    AUDIOKIT_SYSTEM(system);
    system.manualUpdateFrames = frames;
    return kOk;
}

// A single atomic read supplies both halves, so they belong to the same moment without the lock. A
// clock of 4294967301 gives hi 1 and lo 5.
Result System::getDSPClock(unsigned* hi, unsigned* lo)
{
    const uint64_t clock = Impl(this)->dspClock.load();
    if (hi)
        *hi = unsigned(clock >> 32);
    if (lo)
        *lo = unsigned(clock);
    return kOk;
}

Result System::getMasterChannelGroup(ChannelGroup** group)
{
    AUDIOKIT_AFTER_INIT(system);
    AUDIOKIT_OUT(group);
    *group = system.master;
    return kOk;
}

// A paused channel counts too, because pausing is a flag beside the playing state. Before init
// there are no slots and the answer is 0.
Result System::getChannelsPlaying(int* channels)
{
    AUDIOKIT_SYSTEM(system);
    AUDIOKIT_OUT(channels);
    *channels = int(std::count_if(system.slots.begin(), system.slots.end(),
                                  [](const ChannelSlot* slot) { return slot->state == ChannelSlot::State::kPlaying; }));
    return kOk;
}

Result System::set3DSettings(float dopplerScale, float distanceFactor, float rolloffScale)
{
    AUDIOKIT_SYSTEM(system);
    // Written as negated comparisons so that NaN, which fails every comparison, is refused as
    // well. The distance factor must be above zero, while the two scales may be zero.
    if (!(dopplerScale >= 0) || !(distanceFactor > 0) || !(rolloffScale >= 0))
        return kErrInvalidParam;
    system.dopplerScale = dopplerScale;
    system.distanceFactor = distanceFactor;
    system.rolloffScale = rolloffScale;
    return kOk;
}

Result System::get3DSettings(float* dopplerScale, float* distanceFactor, float* rolloffScale)
{
    AUDIOKIT_SYSTEM(system);
    if (dopplerScale)
        *dopplerScale = system.dopplerScale;
    if (distanceFactor)
        *distanceFactor = system.distanceFactor;
    if (rolloffScale)
        *rolloffScale = system.rolloffScale;
    return kOk;
}

// There is one listener, number 0. A null pointer leaves that attribute as it was.
Result System::set3DListenerAttributes(int listener, const Vector* position, const Vector* velocity,
                                       const Vector* forward, const Vector* up)
{
    AUDIOKIT_SYSTEM(system);
    if (listener != 0)
        return kErrInvalidParam;
    if (position)
        system.listenerPosition = *position;
    if (velocity)
        system.listenerVelocity = *velocity;
    if (forward)
        system.listenerForward = *forward;
    if (up)
        system.listenerUp = *up;
    return kOk;
}

Result System::createChannelGroup(const char* name, ChannelGroup** group)
{
    AUDIOKIT_AFTER_INIT(system);
    AUDIOKIT_OUT(group);
    GroupImpl* made = NewGroup(system, name);
    if (!made)
        return kErrMemory;
    // New groups hang under the master: their head feeds the master's mix, so their sound also
    // passes the master's fader.
    made->parent = system.master;
    system.master->children.push_back(made);
    (void)Connect(system.master->mix, made->head, nullptr);
    *group = made;
    return kOk;
}

// Three ways in. Memory sources are read under the lock before anything else; non-blocking sounds
// are then filed at once and opened by update; the rest are read and opened here with the lock
// released. The sound is handed out only on success or as a pending one.
Result System::createSound(const char* nameOrData, unsigned mode, CreateSoundExInfo* exInfo, Sound** sound)
{
    SystemImpl& system = *Impl(this);
    std::unique_lock held(system.lock);
    AUDIOKIT_OUT(sound);
    *sound = nullptr;
    if (!system.initialized.load())
        return kErrUninitialized;
    // The size field must match exactly, which turns away a structure laid out differently or left
    // unfilled.
    if (!nameOrData || (exInfo && exInfo->size != int(sizeof(CreateSoundExInfo))))
        return kErrInvalidParam;
    SoundImpl* made = New<SoundImpl>();
    if (!made)
        return kErrMemory;
    made->system = &system;
    made->mode = mode;
    if (exInfo)
    {
        // Copied because a pending open happens after this call has returned, when the caller's
        // structure may be gone.
        made->pendingInfo = *exInfo;
        made->hasPendingInfo = true;
        made->userData = exInfo->userData;
    }
    Result result = kOk;
    // Memory is read now, even for a non-blocking sound, while the caller's buffer is known to be
    // there. For a file only the name is kept, terminator included.
    if (mode & kOpenMemory)
        result = ReadSoundBytes(system, nameOrData, mode, exInfo, made->pendingBytes);
    else
        made->pendingName.assign(nameOrData, nameOrData + std::strlen(nameOrData) + 1);
    // A failed memory read does not become a pending sound: it falls through, skips the reading
    // and opening below, and is released with its error.
    if (result == kOk && (mode & kNonBlocking))
    {
        // Opened at the next update, on the thread that calls it.
        made->openState.store(kOpenStateLoading);
        made->openPending = true;
        system.sounds.push_back(made);
        *sound = made;
        return kOk;
    }
    // Read and decoded without the lock: a sound made on a loading thread holds up neither the mixer
    // nor the other threads' calls. Nothing else knows the sound until it is filed below.
    held.unlock();
    if (result == kOk && !(mode & kOpenMemory))
        result = ReadSoundBytes(system, nameOrData, mode, exInfo, made->pendingBytes);
    if (result == kOk)
        result = OpenSound(system, *made, made->pendingBytes.data(), made->pendingBytes.size(), exInfo);
    made->pendingBytes = {};
    held.lock();
    if (result != kOk)
    {
        ReleaseSound(system, *made, held);
        return result;
    }
    // Filed only once it has opened, together with its sub-sounds, so ReleaseEverything can find
    // them.
    system.sounds.push_back(made);
    FileSubSounds(system, *made);
    *sound = made;
    return kOk;
}

Result System::createStream(const char* nameOrData, unsigned mode, CreateSoundExInfo* exInfo, Sound** sound)
{
    return createSound(nameOrData, mode | kCreateStream, exInfo, sound);
}

Result System::createDSP(const DSPDescription* description, DSP** dsp)
{
    AUDIOKIT_AFTER_INIT(system);
    AUDIOKIT_OUT(dsp);
    AUDIOKIT_OUT(description);
    if (description->numParameters < 0 || description->channels < 0 || description->channels > 8)
        return kErrInvalidParam;
    Unit* unit = NewUnit(system, Unit::Kind::kUser, description->name);
    if (!unit)
        return kErrMemory;
    // The description is kept whole, since its release callback is needed when the system is torn
    // down.
    unit->description = *description;
    unit->name[sizeof(unit->name) - 1] = 0;
    unit->userData = description->userData;
    // The create callback runs with the system's lock held. If it fails, the unit is deleted
    // without its release callback, as there is no created state to give back.
    if (description->create)
        if (const Result result = description->create(&unit->state); result != kOk)
        {
            DeleteUnit(system, unit);
            return result;
        }
    *dsp = unit;
    return kOk;
}

Result System::createDSPByType(DSPType type, DSP** dsp)
{
    AUDIOKIT_AFTER_INIT(system);
    AUDIOKIT_OUT(dsp);
    Unit* unit = nullptr;
    const Result result = NewEffectUnit(system, type, &unit);
    if (result == kOk)
        *dsp = unit;
    return result;
}

// Starts a sound on a free slot. The index only passes a range check and AcquireSlot picks the
// slot. The slot copies the sound's defaults, so changing them later on the channel leaves the
// sound alone.
Result System::playSound(int channelIndex, Sound* sound, bool paused, Channel** channel)
{
    SystemImpl& system = *Impl(this);
    std::unique_lock held(system.lock);
    if (channel)
        *channel = nullptr;
    if (!system.initialized.load())
        return kErrUninitialized;
    if (!sound || channelIndex < -1)
        return kErrInvalidParam;
    SoundImpl& played = *static_cast<SoundImpl*>(sound);
    // A sound still loading gives kErrNotReady and may be tried again after an update; any other
    // state short of ready gives kErrFormat.
    if (played.openState.load() != kOpenStateReady)
        return played.openState.load() == kOpenStateLoading ? kErrNotReady : kErrFormat;
    if (!played.data)
        return kErrInvalidParam; // a container: its sub-sounds play
    if (played.stream)
    {
        // A stream plays once at a time: a second play takes it over from the start.
        for (ChannelSlot* slot : system.slots)
            if (slot->state != ChannelSlot::State::kFree && slot->sound == &played)
            {
                EndChannel(system, *slot);
                DeliverChannelEnd(system, *slot, held);
            }
        // The stream's lock is taken inside the system's lock, so code that needs both must keep
        // that order. Equal read and write positions leave nothing buffered, and the pending seek
        // restarts the stream at frame 0. The guard ends with this block, before a slot is sought.
        std::lock_guard streamGuard(played.stream->lock);
        played.stream->seekPending = true;
        played.stream->seekFrame = 0;
        played.stream->readFrame = played.stream->writeFrame = 0;
    }
    ChannelSlot* slot = AcquireSlot(system);
    if (!slot)
        return kErrChannelAlloc;
    slot->state = ChannelSlot::State::kPlaying;
    slot->sound = &played;
    slot->data = played.data;
    slot->stream = played.stream;
    slot->frequency = played.defaultFrequency;
    slot->volume = played.defaultVolume;
    slot->pan = played.defaultPan;
    slot->priority = played.defaultPriority;
    // Only the loop and 2D or 3D bits concern a channel; flags about how the sound was opened stay
    // behind.
    slot->mode = played.mode & (kLoopOff | kLoopNormal | kMode2D | k3D);
    slot->loopStart = played.loopStart;
    slot->loopEnd = played.loopEnd;
    slot->paused = paused;
    // Sound data kept in compressed form needs a decoder per channel, so several channels can play
    // it at different positions. Decoded data and streams do without.
    if (!played.data->decoded && !played.stream)
    {
        slot->decoder = New<BlockDecoder>();
        if (!slot->decoder || slot->decoder->Open(played.data->layout, played.data->bytes.data()) != kOk)
        {
            // The slot is already marked as playing, so it has to go through the normal end of a
            // channel to be given back.
            EndChannel(system, *slot);
            DeliverChannelEnd(system, *slot, held);
            return kErrFormat;
        }
    }
    PlaceChannel(*slot, system.master);
    // Wakes a waiter on streamWake, now that the channel is in place.
    system.streamWake.notify_one();
    if (channel)
        *channel = slot;
    return kOk;
}

Result System::playDSP(int channelIndex, DSP* dsp, bool paused, Channel** channel)
{
    AUDIOKIT_AFTER_INIT(system);
    if (channel)
        *channel = nullptr;
    // The unit must belong to this system, because its lock and graph are the ones used here.
    if (!dsp || channelIndex < -1 || static_cast<Unit*>(dsp)->system != &system)
        return kErrInvalidParam;
    ChannelSlot* slot = AcquireSlot(system);
    if (!slot)
        return kErrChannelAlloc;
    Unit* unit = static_cast<Unit*>(dsp);
    // A unit already sitting in a chain is taken out first, so that it is heard through this
    // channel and not in its old place as well.
    RemoveFromChain(unit);
    slot->state = ChannelSlot::State::kPlaying;
    slot->playDSP = unit;
    slot->frequency = float(system.sampleRate);
    slot->paused = paused;
    PlaceChannel(*slot, system.master);
    if (channel)
        *channel = slot;
    return kOk;
}

Result System::setUserData(void* userData)
{
    AUDIOKIT_SYSTEM(system);
    system.userData = userData;
    return kOk;
}

Result System::getUserData(void** userData)
{
    AUDIOKIT_SYSTEM(system);
    AUDIOKIT_OUT(userData);
    *userData = system.userData;
    return kOk;
}
