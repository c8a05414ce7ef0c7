/*
 * Pushes a source's 3D state to its channels: position and velocity go in first, then low-pass
 * cut-off, pan level, spread, reverb send, doppler pitch and volume. Update and FixedUpdate both
 * lead to UpdateChannels, and m_VelocityUpdateMode decides which of them does the work. Most
 * values are curves read over the distance to the active listener, scaled by m_MaxDistance.
 * m_LastPosition carries the position from one update to the next, so that a source without a body
 * still gets a velocity. Rolloff stands apart: it is computed afresh whenever
 * GetDistanceAttenuation is asked.
 */
#include <algorithm>
#include <cmath>

#include "Runtime/Audio/AudioKitReport.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/Audio/DistanceLowPassFilter.h"
#include "Runtime/Core/Interfaces/IPhysics.h"
#include "Runtime/Core/Interfaces/ModuleInterfaceSlots.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Time/TimeManager.h"
#include "Shims/AudioKit/Channel.h"

namespace
{
constexpr float kSpeedOfSound = 340.0f;
// Keeps the pitch above zero when a source recedes faster than sound: with both doppler factors at
// 1 and a radial speed of 400, the ratio would be -60 / 340.
constexpr float kMinDopplerRatio = 1e-6f;
// Keeps the logarithmic rolloff from dividing by zero when the source sits on the listener.
constexpr float kMinLogarithmicDistance = 1e-6f;
constexpr int kNoReverbRoom = -10000;
constexpr float kMinLowPassCutoff = 10.0f;
constexpr float kMaxLowPassCutoff = 22000.0f;

// The undetermined value is a request: the next Update or FixedUpdate replaces it with the mode
// chosen for the game object.
enum VelocityUpdateMode : int32_t
{
    kVelocityUndetermined = 0,
    kVelocityFixedStep = 1,
    kVelocityPerFrame = 2,
};

// Null without a manager or without a listener; callers then take the distance as 0 and leave the
// pitch at 1.
const AudioListenerMember* ActiveListener()
{
    const AudioManager* manager = GetAudioManagerPtr();
    return manager != nullptr ? manager->GetFirstListener() : nullptr;
}

audiokit::Vector ToKit(const Vector3f& v)
{
    return {v.x, v.y, v.z};
}

} // namespace

Vector3f AudioSource::GetWorldPosition() const
{
    const GameObject* gameObject = GetGameObjectPtr();
    const Transform* transform = gameObject != nullptr ? gameObject->QueryTransform() : nullptr;
    return transform != nullptr ? transform->GetPosition() : Vector3f::zero;
}

// A Rigidbody's velocity comes from physics, and is zero if there is no physics module. Without a
// body it is the displacement since m_LastPosition times the inverse frame time: 0.5 units at 60
// per second gives 30 units/s.
Vector3f AudioSource::ComputeVelocity(const Vector3f& position) const
{
    const GameObject* gameObject = GetGameObjectPtr();
    if (gameObject != nullptr)
    {
        if (Vanto::Component* body = gameObject->QueryComponentByType(&TypeOf::Rigidbody))
        {
            IPhysics* physics = GetIPhysics();
            return physics != nullptr ? physics->GetBodyVelocity(*body) : Vector3f::zero;
        }
    }
    const TimeManager* time = GetTimeManagerPtr();
    return (position - m_LastPosition) * (time != nullptr ? time->GetInvDeltaTime() : 0.0f);
}

// Both update paths call this before testing the mode, so whichever runs first settles it for the
// other.
void AudioSource::UpdateVelocityMode()
{
    if (m_VelocityUpdateMode == kVelocityUndetermined)
        m_VelocityUpdateMode = AudioManager::GetAutomaticUpdateMode(GetGameObjectPtr());
}

void AudioSource::Update()
{
    UpdateVelocityMode();
    if (m_VelocityUpdateMode == kVelocityPerFrame && IsAddedToManager())
        UpdateChannels();
}

void AudioSource::FixedUpdate()
{
    UpdateVelocityMode();
    if (m_VelocityUpdateMode == kVelocityFixedStep && IsAddedToManager())
        UpdateChannels();
}

// All channels share one position and velocity. m_LastPosition may be overwritten only after
// ComputeVelocity has read it, or the displacement would always be zero.
void AudioSource::UpdateChannels()
{
    const Vector3f position = GetWorldPosition();
    const Vector3f velocity = ComputeVelocity(position);
    ForEachChannel([&](SoundChannelInstance& channel, bool) { UpdateChannelWith(channel, position, velocity); });
    m_LastPosition = position;
}

// Updates one channel outside the regular pass. It moves m_LastPosition too, so the next
// displacement is measured from here.
void AudioSource::UpdateChannel(const SoundChannel& channel)
{
    SoundChannelInstance* instance = channel.Get();
    if (instance == nullptr)
        return;
    const Vector3f position = GetWorldPosition();
    UpdateChannelWith(*instance, position, ComputeVelocity(position));
    m_LastPosition = position;
}

// A channel whose kit handle has become invalid is skipped. One that has no kit channel yet passes
// the test and still takes its parameters.
void AudioSource::UpdateChannelWith(SoundChannelInstance& channel, const Vector3f& position, const Vector3f& velocity)
{
    if (audiokit::Channel* kitChannel = channel.GetFMODChannel())
    {
        bool playing = false;
        if (kitChannel->isPlaying(&playing) == audiokit::kErrInvalidHandle)
            return;
    }
    const audiokit::Vector kitPosition = ToKit(position);
    const audiokit::Vector kitVelocity = ToKit(velocity);
    AUDIOKIT_REPORT(kAudioSourceSourcePath, channel.set3DAttributes(&kitPosition, &kitVelocity));
    const float distance = DistanceToListener(position);
    ApplyDistanceLowPass(distance);
    ApplySpatialParameters(channel, distance);
    ApplyReverbZoneMix(channel, distance);
    ApplyDopplerPitch(channel, position, velocity, distance);
    ApplyVolume(channel);
}

// Without a listener the distance is 0, which reads each curve at its start.
float AudioSource::DistanceToListener(const Vector3f& position) const
{
    const AudioListenerMember* listener = ActiveListener();
    return listener != nullptr ? Magnitude(position - listener->m_Position) : 0.0f;
}

// No keys give 0 and a single key is a constant. Otherwise the curve's time is distance /
// m_MaxDistance, so 250 of 500 reads it at 0.5; a maximum of 0 or less falls back to the first
// key. The result is not clamped, which is left to the callers.
float AudioSource::EvaluateDistanceCurve(const AnimationCurve& curve, float distance) const
{
    if (curve.GetKeyCount() == 0)
        return 0.0f;
    if (m_MaxDistance > 0.0f && curve.GetKeyCount() != 1)
        return curve.Evaluate(distance / m_MaxDistance);
    return curve.GetKey(0).value;
}

float AudioSource::GetDistanceLowPassCutoff(const AnimationCurve& levelCurve, float distance) const
{
    const float level = EvaluateDistanceCurve(levelCurve, distance);
    if (level < 0.0f)
        return kMinLowPassCutoff;
    // A level of 0.5 gives 0.5 * 21990 + 10 = 11005.
    return std::min(level, 1.0f) * (kMaxLowPassCutoff - kMinLowPassCutoff) + kMinLowPassCutoff;
}

// The filter belongs to the game object, not to a channel, so several channels set the same
// cut-off in turn.
void AudioSource::ApplyDistanceLowPass(float distance)
{
    const GameObject* gameObject = GetGameObjectPtr();
    auto* filter =
        gameObject != nullptr
            ? dynamic_cast<DistanceLowPassFilter*>(gameObject->QueryComponentByType(&TypeOf::AudioLowPassFilter))
            : nullptr;
    if (filter != nullptr)
        filter->SetDistanceCutoffFrequency(GetDistanceLowPassCutoff(filter->GetLowpassLevelCustomCurve(), distance));
}

void AudioSource::ApplySpatialParameters(SoundChannelInstance& channel, float distance)
{
    const float spatialBlendLevel = std::clamp(EvaluateDistanceCurve(m_SpatialBlendCurve, distance), 0.0f, 1.0f);
    const float spread = std::clamp(EvaluateDistanceCurve(m_SpreadCurve, distance), 0.0f, 1.0f);
    const float stereoPan = std::clamp(m_StereoPan, -1.0f, 1.0f);
    AUDIOKIT_REPORT(kAudioSourceSourcePath, channel.set3DPanLevel(spatialBlendLevel));
    AUDIOKIT_REPORT(kAudioSourceSourcePath, channel.set3DSpread(spread * 360.0f));
    AUDIOKIT_REPORT(kAudioSourceSourcePath, channel.setPan(stereoPan));
}

void AudioSource::ApplyReverbZoneMix(SoundChannelInstance& channel, float distance)
{
    // The properties are read first so that writing them back changes the room value alone.
    audiokit::ReverbChannelProperties props{};
    AUDIOKIT_REPORT(kAudioSourceSourcePath, channel.getReverbProperties(&props));
    props.room = kNoReverbRoom;
    if (!m_BypassReverbZones)
    {
        const float mix = EvaluateDistanceCurve(m_ReverbZoneMixCurve, distance);
        // The pieces meet at their ends: a mix of 1 gives 0 and 1.1 gives 1000. Below 1 the scale
        // is logarithmic, so 0.5 gives -602; 0 or less keeps the floor and never reaches log10.
        if (mix > 1.1f)
            props.room = 1000;
        else if (mix > 1.0f)
            props.room = int(std::trunc((mix - 1.0f) * 10000.0f));
        else if (mix > 0.0f)
            props.room = int(std::trunc(2000.0f * std::log10(mix)));
    }
    AUDIOKIT_REPORT(kAudioSourceSourcePath, channel.setReverbProperties(&props));
}

void AudioSource::ApplyDopplerPitch(SoundChannelInstance& channel, const Vector3f& position, const Vector3f& velocity,
                                    float distance)
{
    // The pitch is set on every call, so a channel returns to 1 once doppler no longer applies.
    float dopplerPitch = 1.0f;
    const AudioListenerMember* listener = ActiveListener();
    const AudioManager* manager = GetAudioManagerPtr();
    if (listener != nullptr && manager != nullptr)
    {
        const float blend = std::clamp(EvaluateDistanceCurve(m_SpatialBlendCurve, distance), 0.0f, 1.0f);
        if (blend > 0.0f && m_DopplerLevel > 0.0f)
        {
            const Vector3f offset = position - listener->m_Position;
            const float d = Magnitude(offset);
            // Speed along the line from listener to source, positive while they move apart. At
            // zero distance there is no direction, so it counts as 0.
            const float radial = d > 0.0f ? Dot(velocity - listener->m_Velocity, offset) / d : 0.0f;
            const float ratio = (kSpeedOfSound - manager->GetDopplerFactor() * m_DopplerLevel * radial) / kSpeedOfSound;
            // The blend weighs the shift against no shift: a ratio of 0.9 at a blend of 0.5 gives
            // 0.95.
            dopplerPitch = 1.0f - blend + blend * std::max(ratio, kMinDopplerRatio);
        }
    }
    channel.SetDopplerPitch(dopplerPitch);
}

float AudioSource::GetRolloffAttenuation(float distance) const
{
    float a = 1.0f;
    switch (m_RolloffMode)
    {
    case kRolloffLogarithmic:
    {
        const AudioManager* manager = GetAudioManagerPtr();
        const float scale = manager != nullptr ? manager->GetRolloffScale() : 1.0f;
        // Only the part beyond the minimum is stretched: with a scale of 2 and a minimum of 1,
        // distance 3 becomes 5 and the result 0.2.
        if (scale != 1.0f && m_MinDistance < distance)
            distance = m_MinDistance + scale * (distance - m_MinDistance);
        a = m_MinDistance / std::max(distance, kMinLogarithmicDistance);
        break;
    }
    case kRolloffLinear:
        // An empty or inverted range would divide by zero or flip the slope, so it leaves the gain
        // at 1, as an unknown mode does.
        if (m_MaxDistance - m_MinDistance > 0.0f)
            a = (m_MaxDistance - distance) / (m_MaxDistance - m_MinDistance);
        break;
    case kRolloffCustom:
        if (m_MaxDistance > 0.0f)
            a = m_RolloffCurve.Evaluate(distance / m_MaxDistance);
        break;
    default:
        break;
    }
    // Brings a logarithmic gain inside the minimum distance down to 1, and a linear one past the
    // maximum up to 0.
    return std::clamp(a, 0.0f, 1.0f);
}

float AudioSource::ComputeAttenuation() const
{
    return GetRolloffAttenuation(DistanceToListener(GetWorldPosition()));
}

// The kit's distance is not used: the source measures its own distance to the active listener.
float AudioSource::GetDistanceAttenuation(float) const
{
    return ComputeAttenuation();
}
