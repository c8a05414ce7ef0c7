#pragma once

#include <cstdint>

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Utilities/Hash128.h"

class HLRTManager;
class Light;

// A realtime light as last posted to the kit: its state hash (also its identifier there) and its instance ID.
struct GILightState
{
    Hash128 state;
    int32_t instanceID = 0;
};

// Light states in order of their state hash (then instance ID), without duplicates.
using GILightStateSet = dynamic_array<GILightState>;

// Each of the 16 floats rounded to thousandths (trunc(x × 1000 + 0.5)), the 64 bytes hashed.
Hash128 HashMatrixQuantized(const float matrix[16]);
// The same for a direction's three floats.
Hash128 HashDirectionQuantized(const float direction[3]);
// The chained hash of what the kit sees of a light: type, quantised world matrix (without the position for
// a directional light), range, spot angle, colour, intensity, bounce intensity and shadow type.
Hash128 HashLightState(const Light& light);

// Appends the enabled, active, non-persistent lights whose bake type (area lights count as baked) lies in
// `mask`, or every one of them with `includeAll`; the number appended.
size_t GatherRealtimeLights(dynamic_array<Light*>& lights, int32_t bakeTypeMask, bool includeAll);

// The entries only in `next` go to `added` and those only in `current` to `removed`; their total.
size_t DiffLightStates(const GILightStateSet& current, const GILightStateSet& next, GILightStateSet& added,
                       GILightStateSet& removed);

// Sends the light to the kit under the entry's state hash; false (nothing sent) without an update manager,
// with a bounce intensity of 0 or for a light other than spot, directional or point.
bool PostLightUpdate(const GILightState& entry, const Light& light, HLRTManager* manager, const float* falloffTable);

// The 16 falloff values the kit's spot and point lights take.
void FillLightFalloffTable(float table[16]);

// Puts the set in order and drops duplicates.
void SortLightStates(GILightStateSet& states);
