#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Tools/Serialize/Texture2DWriter.h"

// The 2D physics settings as tools describe them, with the defaults of new settings.
struct Physics2DSettingsRecord
{
    std::array<float, 2> gravity{0.0f, -9.81f};
    SerializedReference defaultMaterial;
    int32_t velocityIterations = 8;
    int32_t positionIterations = 3;
    // In stored order: velocity threshold, maximum linear and angular correction, maximum translation and
    // rotation speed, minimum penetration for penalty, Baumgarte scale and its time-of-impact scale, time to
    // sleep, linear and angular sleep tolerance. Angles in degrees.
    std::array<float, 11> tolerances{1.0f, 0.2f, 8.0f, 100.0f, 360.0f, 0.01f, 0.2f, 0.75f, 0.5f, 0.01f, 2.0f};
    bool queriesHitTriggers = true;
    bool queriesStartInColliders = true;
    bool changeStopsCallbacks = false;
    // Bit j of row i set: layers i and j collide.
    std::vector<uint32_t> layerCollisionMatrix = std::vector<uint32_t>(32, 0xFFFFFFFFu);
};

// Appends the settings' stored object data (class version 2) in the stream form Physics2DSettings reads,
// big-endian when asked.
void WritePhysics2DSettings(const Physics2DSettingsRecord& settings, bool bigEndian, dynamic_array<uint8_t>& out);
