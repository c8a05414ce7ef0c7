#pragma once

#include <cstdint>

// The reverb presets shared by the reverb filter and reverb zones: row 0 is off, rows 1 to 26 the
// environments, in the kit's record layout.
struct ReverbProperties
{
    int32_t instance;
    int32_t environment;
    float environmentDiffusion;
    int32_t room, roomHF, roomLF; // millibels
    float decayTime, decayHFRatio, decayLFRatio;
    int32_t reflections;
    float reflectionsDelay;
    int32_t reverb;
    float reverbDelay;
    float modulationTime, modulationDepth;
    float hfReference, lfReference;
    float diffusion, density; // percent
    uint32_t flags;
};
static_assert(sizeof(ReverbProperties) == 80);

inline constexpr int kReverbPresetCount = 27;
extern const ReverbProperties kReverbPresets[kReverbPresetCount];
