/*
 * Drives one playback of a sound on the main thread, from creation to the kit's end callback. A
 * setter stores its value in m_Parameters first, then either leaves a pending bit, when there is
 * no kit channel yet, or passes the value straight on. SetFMODChannel is the turning point: it
 * ties the kit channel to the instance and flushes what was buffered. Volume, pitch and pause are
 * kept as separate factors and recomputed as a whole at each change. When the kit reports the end,
 * the callback deletes the instance, and the counted SoundChannel handles then read null through a
 * shared weak block.
 */
#include "Runtime/Audio/sound/SoundChannel.h"

#include <algorithm>

#include "Runtime/Audio/AudioKitReport.h"
#include "Runtime/Audio/sound/SampleClip.h"
#include "Runtime/Audio/sound/SoundChannelOwner.h"
#include "Runtime/Audio/sound/SoundMainThread.h"
#include "Runtime/Audio/sound/SoundManager.h"
#include "Shims/AudioKit/Channel.h"

namespace
{
constexpr const char* kSoundChannelFile = "Runtime/Audio/sound/SoundChannel";

// Evaluates to the kit's result, so a setter can return it directly, and reports a failure under
// the file label above. The report quotes the call as written, which makes the variable names
// inside it part of the log text.
#define CHANNEL_REPORT(call) AUDIOKIT_REPORT(kSoundChannelFile, call)
} // namespace

SoundChannelInstance::SoundChannelInstance(const SoundHandle& sound, bool paused)
    : m_Sound(sound), m_Weak(VANTO_NEW(SoundWeakShared<SoundChannelInstance>, kMemAudio)(this))
{
    // The kit's callbacks receive only a kit channel. This record leads them back to the instance
    // and carries its type, so a record of another type is not mistaken for a channel.
    m_UserData.Set(this);
    // Slot 0 is the pause the source asked for, the one IsPaused answers. It reaches the kit
    // later, through UpdatePauseState.
    m_Paused[0] = paused;
    if (SoundManager* manager = GetSoundManager())
        manager->m_Channels.PushBack(m_ManagerNode);
}

SoundChannelInstance::~SoundChannelInstance()
{
    // An owner still attached here is told of the end, whichever way the channel ended. Stop
    // clears m_Owner for a pending channel after telling it, so that owner does not hear of the
    // same channel twice.
    if (m_Owner != nullptr)
        m_Owner->OnChannelStopped(*this);
    m_InstanceNode.Unlink();
    m_PendingNode.Unlink();
    m_ManagerNode.Unlink();
    // Cleared before the instance gives up its own reference: SoundChannel handles may still hold
    // the block, and must find null there instead of a deleted instance.
    m_Weak->Clear();
    m_Weak->Release();
    m_Sound.Release();
}

// Callers store the value before calling this, since only the bit is recorded here. True means
// there is no kit channel and the value waits for Apply; false means the caller must make the kit
// call itself. In that second case the bit is cleared, because the direct call replaces an older
// value still waiting.
bool SoundChannelInstance::Buffer(uint16_t& word, uint16_t bit)
{
    if (m_FMODChannel == nullptr)
    {
        m_Parameters.flagsB |= kAnyPending;
        word |= bit;
        return true;
    }
    word &= uint16_t(~bit);
    return false;
}

audiokit::Result SoundChannelInstance::set3DAttributes(const audiokit::Vector* pos, const audiokit::Vector* vel)
{
    SOUND_MAIN_THREAD_CHECK();
    if (pos != nullptr)
        m_Parameters.position = *pos;
    if (vel != nullptr)
        m_Parameters.velocity = *vel;
    // Both Buffer calls test the same m_FMODChannel, so they agree and the later answer may
    // overwrite the earlier one. A null pointer leaves its stored value and its bit untouched.
    bool buffered = false;
    if (pos != nullptr)
        buffered = Buffer(m_Parameters.flagsA, kPosition);
    if (vel != nullptr)
        buffered = Buffer(m_Parameters.flagsA, kVelocity);
    if (buffered)
        return audiokit::kOk;
    return CHANNEL_REPORT(m_FMODChannel->set3DAttributes(pos, vel));
}

audiokit::Result SoundChannelInstance::set3DConeOrientation(const audiokit::Vector* orientation)
{
    SOUND_MAIN_THREAD_CHECK();
    if (orientation != nullptr)
        m_Parameters.coneOrientation = *orientation;
    if (Buffer(m_Parameters.flagsA, kConeOrientation))
        return audiokit::kOk;
    return CHANNEL_REPORT(m_FMODChannel->set3DConeOrientation(orientation));
}

audiokit::Result SoundChannelInstance::get3DConeOrientation(audiokit::Vector* orientation)
{
    SOUND_MAIN_THREAD_CHECK();
    // The stored value is written first, as the answer for a pending channel. With a kit channel,
    // the kit's call below then gets the same pointer to fill.
    if (orientation != nullptr)
        *orientation = m_Parameters.coneOrientation;
    if (m_FMODChannel == nullptr)
        return audiokit::kOk;
    return CHANNEL_REPORT(m_FMODChannel->get3DConeOrientation(orientation));
}

audiokit::Result SoundChannelInstance::set3DDopplerLevel(float dopplerlevel)
{
    SOUND_MAIN_THREAD_CHECK();
    m_Parameters.dopplerLevel = dopplerlevel;
    if (Buffer(m_Parameters.flagsA, kDopplerLevel))
        return audiokit::kOk;
    return CHANNEL_REPORT(m_FMODChannel->set3DDopplerLevel(dopplerlevel));
}

audiokit::Result SoundChannelInstance::set3DMinMaxDistance(float minDist, float maxDist)
{
    SOUND_MAIN_THREAD_CHECK();
    m_Parameters.minDistance = minDist;
    m_Parameters.maxDistance = maxDist;
    // The two bits are raised and cleared together; Apply looks at the minimum's bit alone and
    // sends both distances.
    const bool buffered = Buffer(m_Parameters.flagsA, kMinDistance);
    Buffer(m_Parameters.flagsA, kMaxDistance);
    if (buffered)
        return audiokit::kOk;
    // Only the direct call is corrected: 10 and 5 reach the kit as 10 and 10, while the buffer
    // keeps 10 and 5 and would send those on attaching.
    maxDist = std::max(maxDist, minDist);
    return CHANNEL_REPORT(m_FMODChannel->set3DMinMaxDistance(minDist, maxDist));
}

audiokit::Result SoundChannelInstance::set3DPanLevel(float panlevel)
{
    SOUND_MAIN_THREAD_CHECK();
    m_Parameters.panLevel = panlevel;
    if (Buffer(m_Parameters.flagsA, kPanLevel))
        return audiokit::kOk;
    // The buffer holds the value as given, so GetParameters can show 2 where the kit was sent 1.
    panlevel = std::clamp(panlevel, 0.0f, 1.0f);
    return CHANNEL_REPORT(m_FMODChannel->set3DPanLevel(panlevel));
}

audiokit::Result SoundChannelInstance::set3DSpread(float spread)
{
    SOUND_MAIN_THREAD_CHECK();
    m_Parameters.spread = spread;
    if (Buffer(m_Parameters.flagsA, kSpread))
        return audiokit::kOk;
    spread = std::clamp(spread, 0.0f, 360.0f);
    return CHANNEL_REPORT(m_FMODChannel->set3DSpread(spread));
}

audiokit::Result SoundChannelInstance::setCallback(audiokit::ChannelCallback callback)
{
    SOUND_MAIN_THREAD_CHECK();
    m_Parameters.callback = callback;
    if (Buffer(m_Parameters.flagsA, kCallback))
        return audiokit::kOk;
    return CHANNEL_REPORT(m_FMODChannel->setCallback(callback));
}

audiokit::Result SoundChannelInstance::setChannelGroup(audiokit::ChannelGroup* group)
{
    SOUND_MAIN_THREAD_CHECK();
    m_Parameters.channelGroup = group;
    if (Buffer(m_Parameters.flagsA, kChannelGroup))
        return audiokit::kOk;
    return CHANNEL_REPORT(m_FMODChannel->setChannelGroup(group));
}

audiokit::Result SoundChannelInstance::setDelay(int delaytype, unsigned delayhi, unsigned delaylo)
{
    SOUND_MAIN_THREAD_CHECK();
    // The type indexes four-element arrays and shifts the flag bits, so it is checked before
    // either use.
    if (delaytype < 0 || delaytype > 3)
        return audiokit::kErrInvalidParam;
    m_Parameters.delayHigh[delaytype] = delayhi;
    m_Parameters.delayLow[delaytype] = delaylo;
    // One bit for each half of the delay: type 2 uses bit 2 for the high word and bit 6 for the
    // low word. Both change together.
    const bool buffered = Buffer(m_Parameters.flagsB, uint16_t(kDelayHigh0 << delaytype));
    Buffer(m_Parameters.flagsB, uint16_t(kDelayLow0 << delaytype));
    if (buffered)
        return audiokit::kOk;
    return CHANNEL_REPORT(m_FMODChannel->setDelay(delaytype, delayhi, delaylo));
}

void SoundChannelInstance::getDelay(int delayType, unsigned* delayHigh, unsigned* delayLow) const
{
    SOUND_MAIN_THREAD_CHECK();
    // Answers from the stored values even when a kit channel exists, so it gives what was last set
    // here, not what the kit holds. An out-of-range type gives 0 for both words; the output
    // pointers must not be null.
    const bool valid = delayType >= 0 && delayType <= 3;
    *delayHigh = valid ? m_Parameters.delayHigh[delayType] : 0;
    *delayLow = valid ? m_Parameters.delayLow[delayType] : 0;
}

audiokit::Result SoundChannelInstance::setMute(bool mute)
{
    SOUND_MAIN_THREAD_CHECK();
    m_Parameters.mute = mute;
    if (Buffer(m_Parameters.flagsB, kMute))
        return audiokit::kOk;
    return CHANNEL_REPORT(m_FMODChannel->setMute(mute));
}

audiokit::Result SoundChannelInstance::setPan(float pan)
{
    SOUND_MAIN_THREAD_CHECK();
    m_Parameters.pan = pan;
    if (Buffer(m_Parameters.flagsB, kPan))
        return audiokit::kOk;
    return CHANNEL_REPORT(m_FMODChannel->setPan(pan));
}

audiokit::Result SoundChannelInstance::setPriority(int priority)
{
    SOUND_MAIN_THREAD_CHECK();
    m_Parameters.priority = priority;
    if (Buffer(m_Parameters.flagsB, kPriority))
        return audiokit::kOk;
    return CHANNEL_REPORT(m_FMODChannel->setPriority(priority));
}

audiokit::Result SoundChannelInstance::setReverbProperties(const audiokit::ReverbChannelProperties* reverbproperties)
{
    SOUND_MAIN_THREAD_CHECK();
    // With null the stored properties stay as they were, and a pending channel sends those when it
    // attaches.
    if (reverbproperties != nullptr)
        m_Parameters.reverb = *reverbproperties;
    if (Buffer(m_Parameters.flagsB, kReverb))
        return audiokit::kOk;
    return CHANNEL_REPORT(m_FMODChannel->setReverbProperties(reverbproperties));
}

audiokit::Result SoundChannelInstance::getReverbProperties(audiokit::ReverbChannelProperties* reverbproperties)
{
    SOUND_MAIN_THREAD_CHECK();
    if (reverbproperties != nullptr)
        *reverbproperties = m_Parameters.reverb;
    if (m_FMODChannel == nullptr)
        return audiokit::kOk;
    return CHANNEL_REPORT(m_FMODChannel->getReverbProperties(reverbproperties));
}

audiokit::Result SoundChannelInstance::SetPositionPCM(unsigned position)
{
    SOUND_MAIN_THREAD_CHECK();
    m_Parameters.positionPCM = position;
    return SetPosition(position, audiokit::kTimeUnitPCM, kPositionPCM, kPositionMS);
}

audiokit::Result SoundChannelInstance::SetPositionMS(unsigned position)
{
    SOUND_MAIN_THREAD_CHECK();
    m_Parameters.positionMS = position;
    return SetPosition(position, audiokit::kTimeUnitMS, kPositionMS, kPositionPCM);
}

// The newest position wins over one of the other unit still waiting. A stream that is not ready yet
// keeps the position pending; Update retries it every frame.
audiokit::Result SoundChannelInstance::SetPosition(unsigned position, unsigned unit, uint16_t bit, uint16_t otherBit)
{
    // Dropped before the new position is buffered or sent. After SetPositionMS(500) and
    // SetPositionPCM(1000) only the sample position is left waiting; otherwise Apply, which sends
    // milliseconds second, would end at 500 ms.
    m_Parameters.flagsB &= uint16_t(~otherBit);
    if (Buffer(m_Parameters.flagsB, bit))
        return audiokit::kOk;
    const audiokit::Result result = m_FMODChannel->setPosition(position, unit);
    if (result == audiokit::kErrNotReady)
    {
        // Buffer has just cleared this bit, so it is raised again for Update. The value itself was
        // stored by the caller. This result is returned without a report, since it is an expected
        // state of a stream and not a failure.
        m_Parameters.flagsB |= uint16_t(bit | kAnyPending);
        return result;
    }
    return ReportAudioKitResult(result, kSoundChannelFile, __LINE__, "result");
}

unsigned SoundChannelInstance::GetPositionPCM()
{
    SOUND_MAIN_THREAD_CHECK();
    if (m_FMODChannel == nullptr)
        return m_Parameters.positionPCM;
    // Starts at 0 so that a failed query, which is only reported, still gives a defined answer.
    unsigned position = 0;
    unsigned* position_pcm = &position;
    CHANNEL_REPORT(m_FMODChannel->getPosition(position_pcm, audiokit::kTimeUnitPCM));
    return position;
}

unsigned SoundChannelInstance::GetPositionMS()
{
    SOUND_MAIN_THREAD_CHECK();
    if (m_FMODChannel == nullptr)
        return m_Parameters.positionMS;
    unsigned position = 0;
    unsigned* position_ms = &position;
    CHANNEL_REPORT(m_FMODChannel->getPosition(position_ms, audiokit::kTimeUnitMS));
    return position;
}

audiokit::Result SoundChannelInstance::SetLoop(bool loop)
{
    SOUND_MAIN_THREAD_CHECK();
    m_Parameters.loop = loop;
    if (Buffer(m_Parameters.flagsB, kLoop))
        return audiokit::kOk;
    return CHANNEL_REPORT(m_FMODChannel->setMode(loop ? audiokit::kLoopNormal : audiokit::kLoopOff));
}

bool SoundChannelInstance::isPlaying()
{
    SOUND_MAIN_THREAD_CHECK();
    if (m_FMODChannel == nullptr)
        return false;
    bool playing = false;
    CHANNEL_REPORT(m_FMODChannel->isPlaying(&playing));
    return playing;
}

bool SoundChannelInstance::isVirtual()
{
    SOUND_MAIN_THREAD_CHECK();
    // A channel without a kit channel has no audible voice, so it counts as virtual while
    // isPlaying answers false.
    if (m_FMODChannel == nullptr)
        return true;
    bool isVirtual = false;
    CHANNEL_REPORT(m_FMODChannel->isVirtual(&isVirtual));
    return isVirtual;
}

void SoundChannelInstance::SetFMODChannel(audiokit::Channel* fmodchannel)
{
    SOUND_MAIN_THREAD_CHECK();
    m_FMODChannel = fmodchannel;
    // Detaching needs nothing more: with a null channel the setters go back to buffering.
    if (fmodchannel == nullptr)
        return;
    // User data goes in before the callback, which depends on it to find the instance. The record
    // is a member of this object, so the kit channel must stop pointing at it before the instance
    // is deleted.
    CHANNEL_REPORT(fmodchannel->setUserData(&m_UserData));
    CHANNEL_REPORT(fmodchannel->setCallback(FMODChannelCallback));
    // The unscaled frequency has to be read before the parameters are applied, because UpdatePitch
    // multiplies it and overwrites the kit's value.
    CHANNEL_REPORT(fmodchannel->getFrequency(&m_BaseFrequency));
    ApplyBufferedParameters();
}

void SoundChannelInstance::ApplyBufferedParameters()
{
    SOUND_MAIN_THREAD_CHECK();
    if (m_FMODChannel != nullptr)
        m_Parameters.Apply(*m_FMODChannel);
    // These factors have no pending bits: they live in members and are always sent again in full.
    // Pause comes after the rest, so a channel released here already has its position, volume and
    // pitch.
    UpdateVolume();
    UpdatePitch();
    UpdatePauseState();
    if (m_Owner != nullptr)
        m_Owner->UpdateEffectsActive(false);
}

void SoundChannelInstance::ParameterBuffer::Apply(audiokit::Channel& channelRef)
{
    // The top bit lets a flush with nothing new return at once. Bits that are not taken below,
    // such as a velocity without a position, stay set but do not cause another pass until
    // something raises this bit again.
    if ((flagsB & kAnyPending) == 0)
        return;
    flagsB &= uint16_t(~kAnyPending);
    // The pointer and the local copies below give the calls their logged wording, for example
    // "channel->set3DSpread(spread)", which a test looks for.
    audiokit::Channel* channel = &channelRef;
    // Clears the bit before the kit answers, so a refused value is reported once and not sent
    // again. A buffered spread of 400 goes out unclamped, is refused, and is then no longer
    // pending.
    auto take = [](uint16_t& word, uint16_t bit)
    {
        const bool pending = (word & bit) != 0;
        word &= uint16_t(~bit);
        return pending;
    };
    if (take(flagsB, kMute))
        CHANNEL_REPORT(channel->setMute(mute));
    if (take(flagsA, kCallback))
        CHANNEL_REPORT(channel->setCallback(callback));
    if (take(flagsB, kLoop))
        CHANNEL_REPORT(channel->setMode(loop ? audiokit::kLoopNormal : audiokit::kLoopOff));
    unsigned position_pcm = positionPCM, position_ms = positionMS;
    if (take(flagsB, kPositionPCM))
        CHANNEL_REPORT(channel->setPosition(position_pcm, audiokit::kTimeUnitPCM));
    if (take(flagsB, kPositionMS))
        CHANNEL_REPORT(channel->setPosition(position_ms, audiokit::kTimeUnitMS));
    audiokit::ChannelGroup* group = channelGroup;
    if (take(flagsA, kChannelGroup))
        CHANNEL_REPORT(channel->setChannelGroup(group));
    if (take(flagsB, kPriority))
        CHANNEL_REPORT(channel->setPriority(priority));
    audiokit::ReverbChannelProperties reverbproperties = reverb;
    if (take(flagsB, kReverb))
        CHANNEL_REPORT(channel->setReverbProperties(&reverbproperties));
    // The high word's bit stands for the pair, and the low word's bit is cleared along with it.
    // Delays of the three DSP clock types are sent; the end-in-milliseconds type keeps its bits
    // and its stored values.
    unsigned* delayhi = delayHigh;
    unsigned* delaylo = delayLow;
    if (take(flagsB, uint16_t(kDelayHigh0 << audiokit::kDelayTypeDSPClockStart)))
    {
        flagsB &= uint16_t(~(kDelayLow0 << audiokit::kDelayTypeDSPClockStart));
        CHANNEL_REPORT(channel->setDelay(audiokit::kDelayTypeDSPClockStart, delayhi[audiokit::kDelayTypeDSPClockStart],
                                         delaylo[audiokit::kDelayTypeDSPClockStart]));
    }
    if (take(flagsB, uint16_t(kDelayHigh0 << audiokit::kDelayTypeDSPClockEnd)))
    {
        flagsB &= uint16_t(~(kDelayLow0 << audiokit::kDelayTypeDSPClockEnd));
        CHANNEL_REPORT(channel->setDelay(audiokit::kDelayTypeDSPClockEnd, delayhi[audiokit::kDelayTypeDSPClockEnd],
                                         delaylo[audiokit::kDelayTypeDSPClockEnd]));
    }
    if (take(flagsB, uint16_t(kDelayHigh0 << audiokit::kDelayTypeDSPClockPause)))
    {
        flagsB &= uint16_t(~(kDelayLow0 << audiokit::kDelayTypeDSPClockPause));
        CHANNEL_REPORT(channel->setDelay(audiokit::kDelayTypeDSPClockPause, delayhi[audiokit::kDelayTypeDSPClockPause],
                                         delaylo[audiokit::kDelayTypeDSPClockPause]));
    }
    if (take(flagsB, kPan))
        CHANNEL_REPORT(channel->setPan(pan));
    audiokit::Vector pos = position, vel = velocity, orientation = coneOrientation;
    // The position bit decides for both vectors. A velocity set alone stays pending, because
    // sending it would also send a position nobody set; a position set alone goes out with the
    // stored velocity, zero by default.
    if (take(flagsA, kPosition))
    {
        flagsA &= uint16_t(~kVelocity);
        CHANNEL_REPORT(channel->set3DAttributes(&pos, &vel));
    }
    if (take(flagsA, kConeOrientation))
        CHANNEL_REPORT(channel->set3DConeOrientation(&orientation));
    const float insideconeangle = coneInsideAngle, outsideconeangle = coneOutsideAngle,
                outsidevolume = coneOutsideVolume;
    if (take(flagsA, kConeInsideAngle))
    {
        flagsA &= uint16_t(~(kConeOutsideAngle | kConeOutsideVolume));
        CHANNEL_REPORT(channel->set3DConeSettings(insideconeangle, outsideconeangle, outsidevolume));
    }
    const float dopplerlevel = dopplerLevel;
    if (take(flagsA, kDopplerLevel))
        CHANNEL_REPORT(channel->set3DDopplerLevel(dopplerlevel));
    const float minDist = minDistance, maxDist = maxDistance;
    // Sent as stored, without the ordering of the two values that set3DMinMaxDistance does for a
    // direct call.
    if (take(flagsA, kMinDistance))
    {
        flagsA &= uint16_t(~kMaxDistance);
        CHANNEL_REPORT(channel->set3DMinMaxDistance(minDist, maxDist));
    }
    const float panlevel = panLevel;
    if (take(flagsA, kPanLevel))
        CHANNEL_REPORT(channel->set3DPanLevel(panlevel));
    if (take(flagsA, kSpread))
        CHANNEL_REPORT(channel->set3DSpread(spread));
}

void SoundChannelInstance::UpdateVolume()
{
    SOUND_MAIN_THREAD_CHECK();
    if (m_FMODChannel == nullptr)
        return;
    // Computed from all factors each time, so the order of the setters does not matter. A source
    // volume of 0.5 with a one-shot scale of 0.5 and gains of 1 gives 0.25.
    float mixVolume = m_SourceVolume * m_GainFactors[0] * m_GainFactors[1];
    if ((m_Flags & kUseOneShotScale) != 0)
        mixVolume *= m_OneShotVolumeScale;
    CHANNEL_REPORT(m_FMODChannel->setVolume(mixVolume));
}

void SoundChannelInstance::UpdatePitch()
{
    SOUND_MAIN_THREAD_CHECK();
    if (m_FMODChannel == nullptr)
        return;
    // Built on the frequency read at attach and not on the current one, so repeated calls do not
    // compound: pitch 1.5 and doppler 0.5 on 48000 Hz give 36000, whatever pitch was set before.
    CHANNEL_REPORT(m_FMODChannel->setFrequency(m_Pitch * m_DopplerPitch * m_BaseFrequency));
}

void SoundChannelInstance::UpdatePauseState()
{
    SOUND_MAIN_THREAD_CHECK();
    if (m_FMODChannel == nullptr)
        return;
    // Either flag keeps the channel paused, so clearing one does not resume it while the other is
    // set.
    const bool paused = m_Paused[0] || m_Paused[1];
    CHANNEL_REPORT(m_FMODChannel->setPaused(paused));
}

void SoundChannelInstance::SetSourceVolume(float volume)
{
    m_SourceVolume = volume;
    UpdateVolume();
}

void SoundChannelInstance::SetOneShotVolumeScale(float scale)
{
    m_OneShotVolumeScale = scale;
    // The flag stays set once raised here, so later volume changes go on including the scale.
    m_Flags |= kUseOneShotScale;
    UpdateVolume();
}

void SoundChannelInstance::SetPitch(float pitch)
{
    m_Pitch = pitch;
    UpdatePitch();
}

void SoundChannelInstance::SetDopplerPitch(float pitch)
{
    m_DopplerPitch = pitch;
    UpdatePitch();
}

void SoundChannelInstance::SetPaused(bool paused)
{
    m_Paused[0] = paused;
    UpdatePauseState();
}

void SoundChannelInstance::Stop()
{
    SOUND_MAIN_THREAD_CHECK();
    // A pending channel has no kit end to wait for, so the owner is told now and then forgotten.
    // The instance itself lives on, marked as stopped.
    if (m_PendingNode.IsInList())
    {
        if (m_Owner != nullptr)
            m_Owner->OnChannelStopped(*this);
        m_Owner = nullptr;
        m_Stopped = true;
    }
    // The kit can deliver the end callback inside stop(), and that deletes this instance. Nothing
    // after this call may touch a member.
    if (m_FMODChannel != nullptr)
        CHANNEL_REPORT(m_FMODChannel->stop());
}

void SoundChannelInstance::Update()
{
    SOUND_MAIN_THREAD_CHECK();
    if (m_FMODChannel == nullptr)
        return;
    // Calls the kit without a report, since a refusal here is expected while the stream gets
    // ready. The bit is cleared only on success, which leaves the position for the next update.
    if ((m_Parameters.flagsB & kPositionPCM) != 0 &&
        m_FMODChannel->setPosition(m_Parameters.positionPCM, audiokit::kTimeUnitPCM) == audiokit::kOk)
        m_Parameters.flagsB &= uint16_t(~kPositionPCM);
    if ((m_Parameters.flagsB & kPositionMS) != 0 &&
        m_FMODChannel->setPosition(m_Parameters.positionMS, audiokit::kTimeUnitMS) == audiokit::kOk)
        m_Parameters.flagsB &= uint16_t(~kPositionMS);
}

audiokit::Result SoundChannelInstance::FMODChannelCallback(audiokit::Channel* fmodchannel, int type, void*, void*)
{
    void* userData = nullptr;
    CHANNEL_REPORT(fmodchannel->getUserData((void**)&userData));
    SoundChannelInstance* channel = SoundUserDataGeneric::OwnerOf<SoundChannelInstance>(userData);
    // A record of another type yields null, and the kit channel is then left as it is.
    if (channel == nullptr)
        return audiokit::kOk;
    if (type == audiokit::kChannelCallbackVirtualVoice)
    {
        // A voice that became virtual or real again may need different effects, so the owner
        // decides anew; the channel goes on.
        if (channel->m_Owner != nullptr)
            channel->m_Owner->UpdateEffectsActive(false);
        return audiokit::kOk;
    }
    if (type != audiokit::kChannelCallbackEnd)
        return audiokit::kOk;
    if (channel->m_Owner != nullptr)
        channel->m_Owner->UpdateEffectsActive(false);
    // Cut before the instance goes, because the record the kit points at is a member of it.
    CHANNEL_REPORT(fmodchannel->setUserData(NULL));
    // A finished stream is given up by its clip, so its instance goes once nothing else holds it.
    if (SoundHandle::Instance* instance = channel->m_Sound.GetInstance())
    {
        // Limited to streams with a resource and a clip. The clip drops its handle only if it
        // still refers to this sound, so one that has since loaded another keeps it. The channel's
        // own m_Sound still refers to the instance during this call and lets go in the destructor.
        if ((instance->m_Mode & audiokit::kCreateStream) != 0 && instance->m_Resource.m_Size != 0 &&
            instance->m_Clip != nullptr)
            instance->m_Clip->ReleaseSoundIfSame(channel->m_Sound);
    }
    // Nulled before the delete: the destructor calls the owner, and a setter called from there
    // then buffers instead of reaching the ended kit channel.
    channel->m_FMODChannel = nullptr;
    VantoDelete(channel, kMemAudio);
    return audiokit::kOk;
}

float SoundChannelInstance::RolloffCallback(audiokit::Channel* fmodchannel, float distance)
{
    void* userData = nullptr;
    // Without user data, a matching record or an owner, the answer is 1, which leaves the volume
    // unattenuated.
    if (fmodchannel->getUserData(&userData) != audiokit::kOk)
        return 1.0f;
    const SoundChannelInstance* channel = SoundUserDataGeneric::OwnerOf<SoundChannelInstance>(userData);
    if (channel == nullptr || channel->m_Owner == nullptr)
        return 1.0f;
    return channel->m_Owner->GetDistanceAttenuation(distance);
}

SoundChannel::SoundChannel(SoundChannelInstance* instance)
    : m_Shared(instance != nullptr ? instance->GetWeakShared() : nullptr)
{
    // The handle counts the weak block and not the instance, so holding one does not keep a
    // channel alive, and dropping the last one does not stop it.
    if (m_Shared != nullptr)
        m_Shared->Retain();
}

SoundChannel::SoundChannel(const SoundChannel& other) : m_Shared(other.m_Shared)
{
    if (m_Shared != nullptr)
        m_Shared->Retain();
}

SoundChannel& SoundChannel::operator=(const SoundChannel& other)
{
    // Retained before the old block is released, so assigning a handle to itself cannot drop the
    // last reference midway.
    if (other.m_Shared != nullptr)
        other.m_Shared->Retain();
    if (m_Shared != nullptr)
        m_Shared->Release();
    m_Shared = other.m_Shared;
    return *this;
}

SoundChannel::~SoundChannel()
{
    if (m_Shared != nullptr)
        m_Shared->Release();
}

SoundChannel SoundChannel::Create(const SoundHandle& sound, bool paused)
{
    SOUND_MAIN_THREAD_CHECK();
    // The handle returned does not own the new instance; a channel that started is deleted by the
    // kit's end callback.
    return SoundChannel(VANTO_NEW(SoundChannelInstance, kMemAudio)(sound, paused));
}

SoundChannelInstance* SoundChannel::operator->() const
{
    SOUND_MAIN_THREAD_CHECK();
    // Null once the channel has ended, so callers check IsValid before using the arrow.
    return Get();
}
