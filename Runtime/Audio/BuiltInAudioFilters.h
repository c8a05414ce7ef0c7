#pragma once

#include <cstdint>

#include "Runtime/Audio/AudioFilter.h"
#include "Runtime/Audio/DistanceLowPassFilter.h"
#include "Runtime/Core/Math/AnimationCurve.h"

// The six built-in filter components: serialized parameters mapped one field to one parameter of a
// kit effect. CheckConsistency clamps each field (below the range gives the lower bound, anything
// else is limited to the upper one); UpdateParameters sends them in ascending parameter index.

#define VANTO_BUILT_IN_AUDIO_FILTER(Class)                                                                             \
public:                                                                                                                \
    explicit Class(MemLabelIdentifier label);                                                                          \
    static const char* GetClassStringStatic()                                                                          \
    {                                                                                                                  \
        return #Class;                                                                                                 \
    }                                                                                                                  \
    const TypeRecord* GetType() const override;                                                                        \
    void Reset() override;                                                                                             \
    void CheckConsistency() override;                                                                                  \
    void UpdateParameters() override;                                                                                  \
    VANTO_DECLARE_TRANSFERS

class AudioChorusFilter final : public AudioFilter
{
    VANTO_BUILT_IN_AUDIO_FILTER(AudioChorusFilter);

    float m_DryMix, m_WetMix1, m_WetMix2, m_WetMix3, m_Delay, m_Rate, m_Depth;
};

class AudioDistortionFilter final : public AudioFilter
{
    VANTO_BUILT_IN_AUDIO_FILTER(AudioDistortionFilter);

    float m_DistortionLevel;
};

class AudioEchoFilter final : public AudioFilter
{
    VANTO_BUILT_IN_AUDIO_FILTER(AudioEchoFilter);

    uint32_t m_Delay; // ms; clamped as a signed value, so stored values above 2^31 read as negative
    float m_DecayRatio, m_DryMix, m_WetMix;
};

class AudioHighPassFilter final : public AudioFilter
{
    VANTO_BUILT_IN_AUDIO_FILTER(AudioHighPassFilter);

    float m_CutoffFrequency, m_HighpassResonanceQ;
};

// The cut-off comes from the owner: a source evaluates the level curve over its distance to the
// listener, a listener takes the first key. The curve's value v stands for 10 + 21990 v Hz.
class AudioLowPassFilter final : public AudioFilter, public DistanceLowPassFilter
{
    VANTO_BUILT_IN_AUDIO_FILTER(AudioLowPassFilter);
    void AwakeFromLoad(int32_t awakeMode) override;

    // The scripting setter: a single key for the frequency; nothing reaches the unit here.
    void SetCutoffFrequency(float hertz);
    void ApplyCutoff(float hertz) const { SendParameter(0, hertz); }
    static float CutoffForLevel(float level);

    // DistanceLowPassFilter.
    const AnimationCurve& GetLowpassLevelCustomCurve() const override { return m_LowpassLevelCustomCurve; }
    void SetDistanceCutoffFrequency(float hertz) override { ApplyCutoff(hertz); }

    AnimationCurve m_LowpassLevelCustomCurve;
    float m_LowpassResonanceQ;
    bool m_CurveNeedsRescale = false;
};

// Levels in millibels. A preset of 0 to 26 overwrites the fields it holds at every update; 27 uses
// the fields as set.
class AudioReverbFilter final : public AudioFilter
{
    VANTO_BUILT_IN_AUDIO_FILTER(AudioReverbFilter);
    void ApplyPreset();

    float m_DryLevel, m_Room, m_RoomHF, m_RoomRolloff, m_DecayTime, m_DecayHFRatio, m_ReflectionsLevel,
        m_ReflectionsDelay, m_ReverbLevel, m_ReverbDelay, m_Diffusion, m_Density, m_HFReference, m_RoomLF,
        m_LFReference;
    int32_t m_ReverbPreset;
};

#undef VANTO_BUILT_IN_AUDIO_FILTER
