/*
 * Ties six filter components to effects of the audio kit: each constructor hands its DSP type to
 * AudioFilter and calls Reset for the first field values. From then on stored data enters through
 * Transfer, CheckConsistency brings it into range, and UpdateParameters sends it on by numeric
 * parameter index. Transfer follows the stored order, which for echo and reverb is not the index
 * order, so the two lists must be edited separately. The low-pass filter departs from this by
 * holding a level curve that its owner turns into a cut-off, and the reverb by letting a preset
 * row overwrite its fields just before sending.
 */
#include "Runtime/Audio/BuiltInAudioFilters.h"

#include <type_traits>

#include "Runtime/Audio/AudioSource.h"
#include "Runtime/Audio/ReverbPresets.h"
#include "Runtime/Audio/StoredSettingClamp.h"
#include "Runtime/Objects/ClassImplementation.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ObjectTransfer.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Shims/AudioKit/Types.h"

namespace
{
constexpr float kLowPassMinCutoff = 10.0f;
// Added to the minimum, the span puts level 1 at 22000 Hz.
constexpr float kLowPassCutoffSpan = 21990.0f;
// Through the level mapping this gives 10 + 21990 * 5 / 22, about 5007.7 Hz.
constexpr float kDefaultLowPassLevel = 5.0f / 22.0f;
constexpr int32_t kLowPassVersion = 3;
// One past the last preset row (26), so ApplyPreset's range check turns it away and the fields
// stay as set.
constexpr int32_t kCustomReverbPreset = 27;

// T is deduced from all three arguments, so the bounds must have exactly the field's type: float
// literals for a float field. A field that is not a number ends at the low bound.
template <class T> void ClampFilterField(T& value, T low, T high)
{
    value = ClampStoredSetting(value, low, high);
}

// Replaces all keys with one at time 0 and flat slopes, which makes the level the same at every
// distance.
void SetSingleLowPassLevel(AnimationCurve& curve, float level)
{
    const Keyframe key(0.0f, level, 0.0f, 0.0f);
    curve.Assign(&key, &key + 1);
    curve.RemoveNonFiniteKeys();
    // Comes after the last change to the keys, so that nothing cached from the old ones is
    // evaluated.
    curve.InvalidateCache();
}
} // namespace

// ---- Chorus ----

AudioChorusFilter::AudioChorusFilter(MemLabelIdentifier label) : AudioFilter(label, audiokit::kDSPTypeChorus)
{
    // The fields have no initializers, so this call gives them their first values. Naming the
    // class makes it a direct call; a virtual one would not reach further than this class during
    // construction anyway.
    AudioChorusFilter::Reset();
}

const TypeRecord* AudioChorusFilter::GetType() const
{
    return &TypeOf::AudioChorusFilter;
}

void AudioChorusFilter::Reset()
{
    AudioFilter::Reset();
    m_DryMix = m_WetMix1 = m_WetMix2 = m_WetMix3 = 0.5f;
    m_Delay = 40.0f;
    m_Rate = 0.8f;
    m_Depth = 0.03f;
}

void AudioChorusFilter::CheckConsistency()
{
    AudioFilter::CheckConsistency();
    // Depth is a fraction like the four mixes and shares their range.
    for (float* mix : {&m_DryMix, &m_WetMix1, &m_WetMix2, &m_WetMix3, &m_Depth})
        ClampFilterField(*mix, 0.0f, 1.0f);
    ClampFilterField(m_Delay, 0.1f, 100.0f);
    ClampFilterField(m_Rate, 0.0f, 20.0f);
}

// The effect's feedback (7) is never set: it keeps the kit's default.
void AudioChorusFilter::UpdateParameters()
{
    // The position in the array is the kit's parameter index, so reordering the entries would send
    // values to the wrong parameters.
    const float values[] = {m_DryMix, m_WetMix1, m_WetMix2, m_WetMix3, m_Delay, m_Rate, m_Depth};
    for (int i = 0; i < 7; ++i)
        SendParameter(i, values[i]);
}

template <class TransferFunction> void AudioChorusFilter::Transfer(TransferFunction& transfer)
{
    AudioFilter::Transfer(transfer);
    // The filter's own fields are plain numbers with no object references to remap, so the base
    // part is enough. The lines below are still compiled for this transfer type, only not reached.
    if constexpr (std::is_same_v<TransferFunction, ReferenceRemapper>)
        return;
    transfer.Transfer(m_DryMix, "m_DryMix");
    transfer.Transfer(m_WetMix1, "m_WetMix1");
    transfer.Transfer(m_WetMix2, "m_WetMix2");
    transfer.Transfer(m_WetMix3, "m_WetMix3");
    transfer.Transfer(m_Delay, "m_Delay");
    transfer.Transfer(m_Rate, "m_Rate");
    transfer.Transfer(m_Depth, "m_Depth");
}

// ---- Distortion ----

AudioDistortionFilter::AudioDistortionFilter(MemLabelIdentifier label)
    : AudioFilter(label, audiokit::kDSPTypeDistortion)
{
    AudioDistortionFilter::Reset();
}

const TypeRecord* AudioDistortionFilter::GetType() const
{
    return &TypeOf::AudioDistortionFilter;
}

void AudioDistortionFilter::Reset()
{
    AudioFilter::Reset();
    m_DistortionLevel = 0.5f;
}

void AudioDistortionFilter::CheckConsistency()
{
    AudioFilter::CheckConsistency();
    ClampFilterField(m_DistortionLevel, 0.0f, 1.0f);
}

void AudioDistortionFilter::UpdateParameters()
{
    SendParameter(0, m_DistortionLevel);
}

template <class TransferFunction> void AudioDistortionFilter::Transfer(TransferFunction& transfer)
{
    AudioFilter::Transfer(transfer);
    if constexpr (std::is_same_v<TransferFunction, ReferenceRemapper>)
        return;
    transfer.Transfer(m_DistortionLevel, "m_DistortionLevel");
}

// ---- Echo ----

AudioEchoFilter::AudioEchoFilter(MemLabelIdentifier label) : AudioFilter(label, audiokit::kDSPTypeEcho)
{
    AudioEchoFilter::Reset();
}

const TypeRecord* AudioEchoFilter::GetType() const
{
    return &TypeOf::AudioEchoFilter;
}

void AudioEchoFilter::Reset()
{
    AudioFilter::Reset();
    m_Delay = 500;
    m_DecayRatio = 0.5f;
    m_DryMix = m_WetMix = 1.0f;
}

void AudioEchoFilter::CheckConsistency()
{
    AudioFilter::CheckConsistency();
    // A stored 3000000000 turns negative in the cast and ends at 10, not 5000. ClampFilterField is
    // no help here, as it would compare the unsigned field without the cast.
    m_Delay = uint32_t(ClampStoredSetting(int32_t(m_Delay), 10, 5000));
    ClampFilterField(m_DecayRatio, 0.0f, 1.0f);
    ClampFilterField(m_DryMix, 0.0f, 1.0f);
    ClampFilterField(m_WetMix, 0.0f, 1.0f);
}

// Parameter 2 (the most channels) is never set.
void AudioEchoFilter::UpdateParameters()
{
    SendParameter(0, float(m_Delay));
    SendParameter(1, m_DecayRatio);
    SendParameter(3, m_DryMix);
    SendParameter(4, m_WetMix);
}

template <class TransferFunction> void AudioEchoFilter::Transfer(TransferFunction& transfer)
{
    AudioFilter::Transfer(transfer);
    if constexpr (std::is_same_v<TransferFunction, ReferenceRemapper>)
        return;
    // The wet mix is stored before the dry mix, the reverse of the order in which UpdateParameters
    // sends them.
    transfer.Transfer(m_Delay, "m_Delay");
    transfer.Transfer(m_DecayRatio, "m_DecayRatio");
    transfer.Transfer(m_WetMix, "m_WetMix");
    transfer.Transfer(m_DryMix, "m_DryMix");
}

// ---- High-pass ----

AudioHighPassFilter::AudioHighPassFilter(MemLabelIdentifier label) : AudioFilter(label, audiokit::kDSPTypeHighPass)
{
    AudioHighPassFilter::Reset();
}

const TypeRecord* AudioHighPassFilter::GetType() const
{
    return &TypeOf::AudioHighPassFilter;
}

void AudioHighPassFilter::Reset()
{
    AudioFilter::Reset();
    m_CutoffFrequency = 5000.0f;
    m_HighpassResonanceQ = 1.0f;
}

void AudioHighPassFilter::CheckConsistency()
{
    AudioFilter::CheckConsistency();
    ClampFilterField(m_CutoffFrequency, 10.0f, 22000.0f);
    ClampFilterField(m_HighpassResonanceQ, 1.0f, 10.0f);
}

void AudioHighPassFilter::UpdateParameters()
{
    SendParameter(0, m_CutoffFrequency);
    SendParameter(1, m_HighpassResonanceQ);
}

template <class TransferFunction> void AudioHighPassFilter::Transfer(TransferFunction& transfer)
{
    AudioFilter::Transfer(transfer);
    if constexpr (std::is_same_v<TransferFunction, ReferenceRemapper>)
        return;
    transfer.Transfer(m_CutoffFrequency, "m_CutoffFrequency");
    transfer.Transfer(m_HighpassResonanceQ, "m_HighpassResonanceQ");
}

// ---- Low-pass ----

AudioLowPassFilter::AudioLowPassFilter(MemLabelIdentifier label) : AudioFilter(label, audiokit::kDSPTypeLowPass)
{
    AudioLowPassFilter::Reset();
}

const TypeRecord* AudioLowPassFilter::GetType() const
{
    return &TypeOf::AudioLowPassFilter;
}

void AudioLowPassFilter::Reset()
{
    AudioFilter::Reset();
    m_LowpassResonanceQ = 1.0f;
    m_CurveNeedsRescale = false;
    // The old keys must go first: CheckConsistency fills in the default level only when the curve
    // is empty, so a leftover curve would survive the reset.
    m_LowpassLevelCustomCurve.RemoveKeys(0, m_LowpassLevelCustomCurve.GetKeyCount());
    AudioLowPassFilter::CheckConsistency();
}

void AudioLowPassFilter::CheckConsistency()
{
    AudioFilter::CheckConsistency();
    ClampFilterField(m_LowpassResonanceQ, 1.0f, 10.0f);
    // Loaded data may hold a curve without keys; one is put in so that owners find a first key and
    // a level to evaluate.
    if (m_LowpassLevelCustomCurve.GetKeyCount() == 0)
        SetSingleLowPassLevel(m_LowpassLevelCustomCurve, kDefaultLowPassLevel);
}

// The cut-off itself is the owner's to send.
void AudioLowPassFilter::UpdateParameters()
{
    SendParameter(1, m_LowpassResonanceQ);
}

// The inverse of CutoffForLevel, replacing any curve over distance. 11005 Hz gives 10995 / 21990 =
// 0.5; 10 Hz or less, or a value that is not a number, gives level 0, and 22000 Hz or more gives
// level 1.
void AudioLowPassFilter::SetCutoffFrequency(float hertz)
{
    SetSingleLowPassLevel(m_LowpassLevelCustomCurve,
                          ClampStoredSetting((hertz - kLowPassMinCutoff) / kLowPassCutoffSpan, 0.0f, 1.0f));
}

// Level 0.5 gives 10 + 10995 = 11005 Hz. The limits are needed here as well as in the setter,
// because a custom curve may leave the range 0 to 1.
float AudioLowPassFilter::CutoffForLevel(float level)
{
    return level < 0.0f ? kLowPassMinCutoff : kLowPassMinCutoff + kLowPassCutoffSpan * std::min(level, 1.0f);
}

// Curves stored before version 3 run over absolute distance: once a source gives the maximum distance
// they are brought to distance / maximum distance, and only once.
void AudioLowPassFilter::AwakeFromLoad(int32_t awakeMode)
{
    AudioFilter::AwakeFromLoad(awakeMode);
    if (!m_CurveNeedsRescale)
        return;
    const GameObject* gameObject = GetGameObjectPtr();
    const auto* source = gameObject != nullptr
                             ? static_cast<const AudioSource*>(gameObject->QueryComponentByType(&TypeOf::AudioSource))
                             : nullptr;
    // The flag stays set without a source, so a later awake can still do the scaling.
    if (source == nullptr)
        return;
    // With a maximum distance of 500 a key at 250 moves to 0.5. A maximum of zero or less cannot
    // be divided by: the times stay as stored and the flag is cleared all the same.
    if (source->GetMaxDistance() > 0.0f)
        m_LowpassLevelCustomCurve.ScaleTime(1.0f / source->GetMaxDistance());
    m_CurveNeedsRescale = false;
}

template <class TransferFunction> void AudioLowPassFilter::Transfer(TransferFunction& transfer)
{
    AudioFilter::Transfer(transfer);
    transfer.SetVersion(kLowPassVersion);
    if constexpr (std::is_same_v<TransferFunction, ReferenceRemapper>)
        return;
    if constexpr (std::is_same_v<TransferFunction, TypeTreeSafeReader>)
    {
        // Only noted here, since the maximum distance belongs to another component; AwakeFromLoad
        // does the scaling. The flag itself is not stored.
        if (transfer.IsVersionAtMost(2))
            m_CurveNeedsRescale = true;
    }
    transfer.Transfer(m_LowpassResonanceQ, "m_LowpassResonanceQ");
    // The stored name has no m_ prefix, unlike the member, and must stay so for existing data to
    // match.
    transfer.Transfer(m_LowpassLevelCustomCurve, "lowpassLevelCustomCurve");
}

// ---- Reverb ----

AudioReverbFilter::AudioReverbFilter(MemLabelIdentifier label) : AudioFilter(label, audiokit::kDSPTypeReverb)
{
    AudioReverbFilter::Reset();
}

const TypeRecord* AudioReverbFilter::GetType() const
{
    return &TypeOf::AudioReverbFilter;
}

void AudioReverbFilter::Reset()
{
    AudioFilter::Reset();
    m_DryLevel = m_Room = m_RoomHF = m_RoomLF = 0.0f;
    m_RoomRolloff = 10.0f;
    m_DecayTime = 1.0f;
    m_DecayHFRatio = 0.5f;
    // The bottom of the level range: -10000 millibels is -100 dB.
    m_ReflectionsLevel = -10000.0f;
    m_ReflectionsDelay = 0.0f;
    m_ReverbLevel = 0.0f;
    m_ReverbDelay = 0.04f;
    m_Diffusion = m_Density = 100.0f;
    m_HFReference = 5000.0f;
    m_LFReference = 250.0f;
    m_ReverbPreset = kCustomReverbPreset;
}

// The reflections delay has no range of its own; the room rolloff is clamped but never sent.
void AudioReverbFilter::CheckConsistency()
{
    AudioFilter::CheckConsistency();
    for (float* level : {&m_DryLevel, &m_Room, &m_RoomHF, &m_RoomRolloff, &m_RoomLF})
        ClampFilterField(*level, -10000.0f, 0.0f);
    ClampFilterField(m_DecayTime, 0.1f, 20.0f);
    ClampFilterField(m_DecayHFRatio, 0.1f, 2.0f);
    // Reflections and reverb may amplify, up to +10 dB and +20 dB, while the levels above stop at
    // 0.
    ClampFilterField(m_ReflectionsLevel, -10000.0f, 1000.0f);
    ClampFilterField(m_ReverbLevel, -10000.0f, 2000.0f);
    ClampFilterField(m_ReverbDelay, 0.0f, 0.1f);
    ClampFilterField(m_Diffusion, 0.0f, 100.0f);
    ClampFilterField(m_Density, 0.0f, 100.0f);
    ClampFilterField(m_HFReference, 20.0f, 20000.0f);
    ClampFilterField(m_LFReference, 20.0f, 10000.0f);
}

// Copies the chosen preset row into the component's own fields. The dry level, the room rolloff
// and the reflections delay are not taken from the row and keep their values.
void AudioReverbFilter::ApplyPreset()
{
    // CheckConsistency does not limit the preset number, so this test is what keeps the table
    // index in bounds.
    if (m_ReverbPreset < 0 || m_ReverbPreset >= kReverbPresetCount)
        return;
    const ReverbProperties& preset = kReverbPresets[m_ReverbPreset];
    m_Room = float(preset.room);
    m_RoomHF = float(preset.roomHF);
    m_RoomLF = float(preset.roomLF);
    m_ReflectionsLevel = float(preset.reflections);
    m_ReverbLevel = float(preset.reverb);
    m_DecayTime = preset.decayTime;
    m_DecayHFRatio = preset.decayHFRatio;
    m_ReverbDelay = preset.reverbDelay;
    m_HFReference = preset.hfReference;
    m_LFReference = preset.lfReference;
    m_Diffusion = preset.diffusion;
    m_Density = preset.density;
}

void AudioReverbFilter::UpdateParameters()
{
    // Must run before the array below is filled, or the old values would be sent. The row
    // overwrites the fields themselves, so changing to preset 27 later starts from the last
    // preset's values.
    ApplyPreset();
    // Fourteen entries in parameter order, which the kit's count must not exceed. The
    // low-frequency room level sits at index 12, between the two reference frequencies, and not
    // beside the other room levels.
    const float values[] = {
        m_DryLevel,    m_Room,        m_RoomHF,    m_DecayTime, m_DecayHFRatio, m_ReflectionsLevel, m_ReflectionsDelay,
        m_ReverbLevel, m_ReverbDelay, m_Diffusion, m_Density,   m_HFReference,  m_RoomLF,           m_LFReference};
    for (int i = 0; i < audiokit::kReverbParameterCount; ++i)
        SendParameter(i, values[i]);
}

template <class TransferFunction> void AudioReverbFilter::Transfer(TransferFunction& transfer)
{
    AudioFilter::Transfer(transfer);
    if constexpr (std::is_same_v<TransferFunction, ReferenceRemapper>)
        return;
    transfer.Transfer(m_DryLevel, "m_DryLevel");
    transfer.Transfer(m_Room, "m_Room");
    transfer.Transfer(m_RoomHF, "m_RoomHF");
    transfer.Transfer(m_RoomRolloff, "m_RoomRolloff");
    transfer.Transfer(m_DecayTime, "m_DecayTime");
    transfer.Transfer(m_DecayHFRatio, "m_DecayHFRatio");
    transfer.Transfer(m_ReflectionsLevel, "m_ReflectionsLevel");
    transfer.Transfer(m_ReverbLevel, "m_ReverbLevel");
    transfer.Transfer(m_ReverbDelay, "m_ReverbDelay");
    transfer.Transfer(m_Diffusion, "m_Diffusion");
    transfer.Transfer(m_Density, "m_Density");
    transfer.Transfer(m_HFReference, "m_HFReference");
    transfer.Transfer(m_RoomLF, "m_RoomLF");
    transfer.Transfer(m_LFReference, "m_LFReference");
    // Stored near the end, though it is sent as parameter 6.
    transfer.Transfer(m_ReflectionsDelay, "m_ReflectionsDelay");
    transfer.Transfer(m_ReverbPreset, "m_ReverbPreset");
}

// The Transfer bodies are templates defined in this file, so their instantiations have to be made
// here, below the definitions.
VANTO_IMPLEMENT_TRANSFERS(AudioChorusFilter);
VANTO_IMPLEMENT_TRANSFERS(AudioDistortionFilter);
VANTO_IMPLEMENT_TRANSFERS(AudioEchoFilter);
VANTO_IMPLEMENT_TRANSFERS(AudioHighPassFilter);
VANTO_IMPLEMENT_TRANSFERS(AudioLowPassFilter);
VANTO_IMPLEMENT_TRANSFERS(AudioReverbFilter);

VANTO_REGISTER_CLASS(AudioChorusFilter, AudioChorusFilter);
VANTO_REGISTER_CLASS(AudioDistortionFilter, AudioDistortionFilter);
VANTO_REGISTER_CLASS(AudioEchoFilter, AudioEchoFilter);
VANTO_REGISTER_CLASS(AudioHighPassFilter, AudioHighPassFilter);
VANTO_REGISTER_CLASS(AudioLowPassFilter, AudioLowPassFilter);
VANTO_REGISTER_CLASS(AudioReverbFilter, AudioReverbFilter);
