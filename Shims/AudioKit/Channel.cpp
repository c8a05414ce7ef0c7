/*
 * Controls playbacks held in reusable channel slots; its setters and getters work on slot fields
 * under the system lock and refuse a freed slot. A playback leaves kPlaying through EndChannel,
 * gets its callback in DeliverChannelEnd and goes back to the free queue in FreeEndedSlot, where
 * AcquireSlot can take it again. Those steps have to run in that order. Streams have a lock of
 * their own, taken after the system lock.
 */
#include "Shims/AudioKit/Channel.h"

#include <algorithm>
#include <cmath>

#include "Shims/AudioKit/Internal/Kit.h"

using namespace audiokit;
using namespace audiokit::detail;

// A freed slot answers kErrInvalidHandle; an ended one still answers until its end is delivered.
#define AUDIOKIT_CHANNEL(slot)                                                                                         \
    ChannelSlot& slot = *static_cast<ChannelSlot*>(this);                                                              \
    std::lock_guard channelGuard(slot.system->lock);                                                                   \
    if (slot.state == ChannelSlot::State::kFree)                                                                       \
    return kErrInvalidHandle

namespace
{
// The cast has to come before the shift, since shifting a 32-bit unsigned by 32 is undefined.
// Halves 1 and 5 give 4294967301.
uint64_t JoinDelay(unsigned hi, unsigned lo)
{
    return uint64_t(hi) << 32 | lo;
}

float SoundRate(const ChannelSlot& slot)
{
    return slot.data ? float(slot.data->layout.rate) : float(slot.system->sampleRate);
}
} // namespace

// Takes the oldest free slot by advancing freeHead instead of shifting elements. Returns null when
// the queue is used up; the slot's state is left for the caller to set.
ChannelSlot* audiokit::detail::AcquireSlot(SystemImpl& system)
{
    if (system.freeHead >= system.freeSlots.size())
        return nullptr;
    ChannelSlot* slot = system.slots[size_t(system.freeSlots[system.freeHead++])];
    // Trims the used front only when it exceeds both 1024 entries and half the vector, so erasing
    // stays rare. With freeHead 1025 and 2000 entries, 2050 > 2000 holds and 975 entries remain.
    if (system.freeHead > 1024 && system.freeHead * 2 > system.freeSlots.size())
    {
        system.freeSlots.erase(system.freeSlots.begin(), system.freeSlots.begin() + long(system.freeHead));
        system.freeHead = 0;
    }
    return slot;
}

// Feeds the channel's unit into the group's mix. The old output link goes first, otherwise the
// unit would feed two groups. group must not be null.
void audiokit::detail::PlaceChannel(ChannelSlot& slot, GroupImpl* group)
{
    DisconnectAll(slot.unit, false, true);
    slot.group = group;
    (void)Connect(group->mix, slot.unit, nullptr);
}

// Only marks the end; callback and cleanup belong to DeliverChannelEnd. Repeated calls and free
// slots change nothing.
void audiokit::detail::EndChannel(SystemImpl&, ChannelSlot& slot)
{
    if (slot.state == ChannelSlot::State::kPlaying)
        slot.state = ChannelSlot::State::kEnded;
}

// held must own the system lock on entry and owns it again on return. The slot stays kEnded during
// the callback.
void audiokit::detail::DeliverChannelEnd(SystemImpl& system, ChannelSlot& slot,
                                         std::unique_lock<std::recursive_mutex>& held)
{
    // deliveringEnd keeps a callback that stops its own channel from being called again; the outer
    // call finishes the cleanup. endDelivered covers slots already waiting in endedInBlock.
    if (slot.state != ChannelSlot::State::kEnded || slot.deliveringEnd || slot.endDelivered)
        return;
    if (const ChannelCallback callback = slot.callback)
    {
        // The callback may call back into the kit (stop this channel, release its sound), and may
        // take locks the mixer's units take too.
        slot.deliveringEnd = true;
        held.unlock();
        callback(&slot, kChannelCallbackEnd, nullptr, nullptr);
        held.lock();
        slot.deliveringEnd = false;
    }
    // Other calls could run while the lock was open, so the state is checked again.
    if (slot.state != ChannelSlot::State::kEnded)
        return;
    // Ended by a callback of the block being rendered, which may be generating this very channel.
    if (system.rendering)
    {
        // The slot is queued rather than freed, and the flag prevents a second callback in the
        // meantime.
        slot.endDelivered = true;
        system.endedInBlock.push_back(&slot);
        return;
    }
    FreeEndedSlot(system, slot);
}

// Resets the slot and queues it for reuse. The object is rebuilt at the same address, so a Channel
// pointer kept by a caller may later reach a different playback.
void audiokit::detail::FreeEndedSlot(SystemImpl& system, ChannelSlot& slot)
{
    DisconnectAll(slot.unit, true, true);
    if (slot.stream)
    {
        std::lock_guard streamGuard(slot.stream->lock);
        slot.stream->readFrame = slot.stream->writeFrame = 0;
        slot.stream->seekPending = true;
        slot.stream->seekFrame = 0;
    }
    // These three belong to the slot, not the playback, and survive the rebuild. The rest,
    // including callback and user data, returns to defaults and must be set again for each
    // playback.
    const int index = slot.index;
    SystemImpl* owner = slot.system;
    Unit* unit = slot.unit;
    slot.~ChannelSlot();
    new (&slot) ChannelSlot();
    slot.system = owner;
    slot.index = index;
    slot.unit = unit;
    system.freeSlots.push_back(index);
}

// Runs the end callback on the calling thread. It uses a unique_lock because DeliverChannelEnd has
// to open it. An ended channel that is not yet freed still answers kOk.
Result Channel::stop()
{
    ChannelSlot& slot = *static_cast<ChannelSlot*>(this);
    std::unique_lock guard(slot.system->lock);
    if (slot.state == ChannelSlot::State::kFree)
        return kErrInvalidHandle;
    EndChannel(*slot.system, slot);
    DeliverChannelEnd(*slot.system, slot, guard);
    return kOk;
}

// A paused channel still counts as playing, because pausing is a separate flag that leaves the
// state alone.
Result Channel::isPlaying(bool* playing)
{
    AUDIOKIT_CHANNEL(slot);
    AUDIOKIT_OUT(playing);
    *playing = slot.state == ChannelSlot::State::kPlaying;
    return kOk;
}

Result Channel::isVirtual(bool* isVirtual)
{
    AUDIOKIT_CHANNEL(slot);
    AUDIOKIT_OUT(isVirtual);
    *isVirtual = slot.isVirtual;
    return kOk;
}

Result Channel::setPaused(bool paused)
{
    AUDIOKIT_CHANNEL(slot);
    slot.paused = paused;
    return kOk;
}

Result Channel::getPaused(bool* paused)
{
    AUDIOKIT_CHANNEL(slot);
    AUDIOKIT_OUT(paused);
    *paused = slot.paused;
    return kOk;
}

Result Channel::setVolume(float volume)
{
    AUDIOKIT_CHANNEL(slot);
    // The negated >= also refuses NaN, which volume < 0 would let through. Values above 1 are
    // accepted.
    if (!(volume >= 0) || std::isinf(volume))
        return kErrInvalidParam;
    slot.volume = volume;
    return kOk;
}

Result Channel::getVolume(float* volume)
{
    AUDIOKIT_CHANNEL(slot);
    AUDIOKIT_OUT(volume);
    *volume = slot.volume;
    return kOk;
}

Result Channel::setFrequency(float frequency)
{
    AUDIOKIT_CHANNEL(slot);
    if (!(frequency >= 0) || std::isinf(frequency))
        return kErrInvalidParam;
    slot.frequency = frequency;
    return kOk;
}

Result Channel::getFrequency(float* frequency)
{
    AUDIOKIT_CHANNEL(slot);
    AUDIOKIT_OUT(frequency);
    *frequency = slot.frequency;
    return kOk;
}

Result Channel::setPan(float pan)
{
    AUDIOKIT_CHANNEL(slot);
    // Out-of-range values are clamped, not refused: -3 is stored as -1.
    slot.pan = std::clamp(pan, -1.0f, 1.0f);
    return kOk;
}

Result Channel::getPan(float* pan)
{
    AUDIOKIT_CHANNEL(slot);
    AUDIOKIT_OUT(pan);
    *pan = slot.pan;
    return kOk;
}

Result Channel::setMute(bool mute)
{
    AUDIOKIT_CHANNEL(slot);
    slot.mute = mute;
    return kOk;
}

Result Channel::getMute(bool* mute)
{
    AUDIOKIT_CHANNEL(slot);
    AUDIOKIT_OUT(mute);
    *mute = slot.mute;
    return kOk;
}

Result Channel::setPriority(int priority)
{
    AUDIOKIT_CHANNEL(slot);
    if (priority < 0 || priority > 256)
        return kErrInvalidParam;
    slot.priority = priority;
    return kOk;
}

Result Channel::getPriority(int* priority)
{
    AUDIOKIT_CHANNEL(slot);
    AUDIOKIT_OUT(priority);
    *priority = slot.priority;
    return kOk;
}

Result Channel::setPosition(unsigned position, unsigned timeUnit)
{
    AUDIOKIT_CHANNEL(slot);
    if (!slot.data)
        return kErrInvalidParam;
    // Milliseconds need 64 bits: 100000 ms at 48000 Hz multiplies to 4800000000 before the
    // division gives frame 4800000. Bytes count 4 per sample, so stereo byte 804 is frame 100; max
    // avoids a division by zero.
    uint64_t frame = position;
    if (timeUnit == kTimeUnitMS)
        frame = uint64_t(position) * uint64_t(slot.data->layout.rate) / 1000;
    else if (timeUnit == kTimeUnitPCMBytes)
        frame = position / unsigned(std::max(1, slot.data->layout.channels * 4));
    else if (timeUnit != kTimeUnitPCM)
        return kErrInvalidParam;
    // The frame just past the end is refused, so an empty sound accepts no position, not even 0.
    if (frame >= slot.data->layout.frames)
        return kErrInvalidParam;
    slot.position = double(frame);
    if (slot.stream)
    {
        // Clearing both counters drops what was buffered for the old position. The stream lock is
        // taken inside the system lock; code that needs both has to keep this order or risk a
        // deadlock.
        std::lock_guard streamGuard(slot.stream->lock);
        slot.stream->seekPending = true;
        slot.stream->seekFrame = frame;
        slot.stream->readFrame = slot.stream->writeFrame = 0;
    }
    return kOk;
}

// Fractions are cut off: frame 66150 at 44100 Hz gives 1500 ms. Without sound data, the system
// rate and 4 bytes per frame are used.
Result Channel::getPosition(unsigned* position, unsigned timeUnit)
{
    AUDIOKIT_CHANNEL(slot);
    AUDIOKIT_OUT(position);
    const double frame = slot.position;
    if (timeUnit == kTimeUnitPCM)
        *position = unsigned(frame);
    else if (timeUnit == kTimeUnitMS)
        *position = unsigned(frame * 1000.0 / double(SoundRate(slot)));
    else if (timeUnit == kTimeUnitPCMBytes)
        *position = unsigned(frame) * unsigned(slot.data ? slot.data->layout.channels * 4 : 4);
    else
        return kErrInvalidParam;
    return kOk;
}

// Loop bits and 2D/3D bits are separate sets; a set absent from mode keeps its value, and other
// bits are ignored. kLoopNormal on a kLoopOff | k3D channel gives kLoopNormal | k3D.
Result Channel::setMode(unsigned mode)
{
    AUDIOKIT_CHANNEL(slot);
    const unsigned loopBits = kLoopOff | kLoopNormal;
    const unsigned spaceBits = kMode2D | k3D;
    if ((mode & loopBits) != 0)
        slot.mode = (slot.mode & ~loopBits) | (mode & loopBits);
    if ((mode & spaceBits) != 0)
        slot.mode = (slot.mode & ~spaceBits) | (mode & spaceBits);
    if (slot.stream)
    {
        std::lock_guard streamGuard(slot.stream->lock);
        slot.stream->loop = (slot.mode & kLoopNormal) != 0;
    }
    return kOk;
}

Result Channel::getMode(unsigned* mode)
{
    AUDIOKIT_CHANNEL(slot);
    AUDIOKIT_OUT(mode);
    *mode = slot.mode;
    return kOk;
}

Result Channel::setChannelGroup(ChannelGroup* group)
{
    AUDIOKIT_CHANNEL(slot);
    // Null selects the master group.
    GroupImpl* target = group ? static_cast<GroupImpl*>(group) : slot.system->master;
    if (target->system != slot.system)
        return kErrInvalidParam;
    PlaceChannel(slot, target);
    return kOk;
}

Result Channel::getChannelGroup(ChannelGroup** group)
{
    AUDIOKIT_CHANNEL(slot);
    AUDIOKIT_OUT(group);
    *group = slot.group;
    return kOk;
}

// Keeps the raw halves for getDelay and joins them into one 64-bit clock for the start, end and
// pause types. kDelayTypeEndMS is stored as halves only.
Result Channel::setDelay(int delayType, unsigned delayHi, unsigned delayLo)
{
    AUDIOKIT_CHANNEL(slot);
    // delayType indexes the arrays below, so it has to be in range first.
    if (delayType < kDelayTypeEndMS || delayType > kDelayTypeDSPClockPause)
        return kErrInvalidParam;
    slot.delayHi[delayType] = delayHi;
    slot.delayLo[delayType] = delayLo;
    const uint64_t clock = JoinDelay(delayHi, delayLo);
    if (delayType == kDelayTypeDSPClockStart)
        slot.delayStart = clock;
    else if (delayType == kDelayTypeDSPClockEnd)
        slot.delayEnd = clock;
    else if (delayType == kDelayTypeDSPClockPause)
        slot.delayPause = clock;
    return kOk;
}

Result Channel::getDelay(int delayType, unsigned* delayHi, unsigned* delayLo)
{
    AUDIOKIT_CHANNEL(slot);
    if (delayType < kDelayTypeEndMS || delayType > kDelayTypeDSPClockPause)
        return kErrInvalidParam;
    if (delayHi)
        *delayHi = slot.delayHi[delayType];
    if (delayLo)
        *delayLo = slot.delayLo[delayType];
    return kOk;
}

// The callback is read when the end is delivered, so it can be changed until then; null disables
// it.
Result Channel::setCallback(ChannelCallback callback)
{
    AUDIOKIT_CHANNEL(slot);
    slot.callback = callback;
    return kOk;
}

Result Channel::setUserData(void* userData)
{
    AUDIOKIT_CHANNEL(slot);
    slot.userData = userData;
    return kOk;
}

Result Channel::getUserData(void** userData)
{
    AUDIOKIT_CHANNEL(slot);
    AUDIOKIT_OUT(userData);
    *userData = slot.userData;
    return kOk;
}

Result Channel::getCurrentSound(Sound** sound)
{
    AUDIOKIT_CHANNEL(slot);
    AUDIOKIT_OUT(sound);
    *sound = slot.sound;
    return kOk;
}

// A null argument leaves that value unchanged, so either can be updated alone.
Result Channel::set3DAttributes(const Vector* position, const Vector* velocity)
{
    AUDIOKIT_CHANNEL(slot);
    if (position)
        slot.position3D = *position;
    if (velocity)
        slot.velocity3D = *velocity;
    return kOk;
}

Result Channel::get3DAttributes(Vector* position, Vector* velocity)
{
    AUDIOKIT_CHANNEL(slot);
    if (position)
        *position = slot.position3D;
    if (velocity)
        *velocity = slot.velocity3D;
    return kOk;
}

Result Channel::set3DMinMaxDistance(float minDistance, float maxDistance)
{
    AUDIOKIT_CHANNEL(slot);
    // Equal distances are accepted. NaN in either argument fails one of the negated tests.
    if (!(minDistance >= 0) || !(maxDistance >= minDistance))
        return kErrInvalidParam;
    slot.minDistance = minDistance;
    slot.maxDistance = maxDistance;
    return kOk;
}

Result Channel::get3DMinMaxDistance(float* minDistance, float* maxDistance)
{
    AUDIOKIT_CHANNEL(slot);
    if (minDistance)
        *minDistance = slot.minDistance;
    if (maxDistance)
        *maxDistance = slot.maxDistance;
    return kOk;
}

Result Channel::set3DPanLevel(float level)
{
    AUDIOKIT_CHANNEL(slot);
    if (!(level >= 0 && level <= 1))
        return kErrInvalidParam;
    slot.panLevel = level;
    return kOk;
}

Result Channel::get3DPanLevel(float* level)
{
    AUDIOKIT_CHANNEL(slot);
    AUDIOKIT_OUT(level);
    *level = slot.panLevel;
    return kOk;
}

Result Channel::set3DSpread(float angle)
{
    AUDIOKIT_CHANNEL(slot);
    if (!(angle >= 0 && angle <= 360))
        return kErrInvalidParam;
    slot.spread = angle;
    return kOk;
}

Result Channel::get3DSpread(float* angle)
{
    AUDIOKIT_CHANNEL(slot);
    AUDIOKIT_OUT(angle);
    *angle = slot.spread;
    return kOk;
}

Result Channel::set3DDopplerLevel(float level)
{
    AUDIOKIT_CHANNEL(slot);
    if (!(level >= 0 && level <= 5))
        return kErrInvalidParam;
    slot.dopplerLevel = level;
    return kOk;
}

Result Channel::get3DDopplerLevel(float* level)
{
    AUDIOKIT_CHANNEL(slot);
    AUDIOKIT_OUT(level);
    *level = slot.dopplerLevel;
    return kOk;
}

Result Channel::set3DConeOrientation(const Vector* orientation)
{
    AUDIOKIT_CHANNEL(slot);
    AUDIOKIT_OUT(orientation);
    slot.coneOrientation = *orientation;
    return kOk;
}

Result Channel::get3DConeOrientation(Vector* orientation)
{
    AUDIOKIT_CHANNEL(slot);
    AUDIOKIT_OUT(orientation);
    *orientation = slot.coneOrientation;
    return kOk;
}

Result Channel::set3DConeSettings(float insideAngle, float outsideAngle, float outsideVolume)
{
    AUDIOKIT_CHANNEL(slot);
    slot.coneInside = insideAngle;
    slot.coneOutside = outsideAngle;
    slot.coneOutsideVolume = outsideVolume;
    return kOk;
}

Result Channel::get3DConeSettings(float* insideAngle, float* outsideAngle, float* outsideVolume)
{
    AUDIOKIT_CHANNEL(slot);
    if (insideAngle)
        *insideAngle = slot.coneInside;
    if (outsideAngle)
        *outsideAngle = slot.coneOutside;
    if (outsideVolume)
        *outsideVolume = slot.coneOutsideVolume;
    return kOk;
}

Result Channel::setReverbProperties(const ReverbChannelProperties* properties)
{
    AUDIOKIT_CHANNEL(slot);
    AUDIOKIT_OUT(properties);
    // Replaces the whole struct; to change one field, read the current properties first and pass
    // back the edited copy.
    slot.reverb = *properties;
    return kOk;
}

Result Channel::getReverbProperties(ReverbChannelProperties* properties)
{
    AUDIOKIT_CHANNEL(slot);
    AUDIOKIT_OUT(properties);
    *properties = slot.reverb;
    return kOk;
}
