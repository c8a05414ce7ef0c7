#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Tools/Serialize/Texture2DWriter.h"

// The 3D physics settings as tools describe them, with the defaults of new settings.
struct PhysicsManagerRecord
{
    std::array<float, 3> gravity{0.0f, -9.81f, 0.0f};
    SerializedReference defaultMaterial;
    float bounceThreshold = 2.0f;
    float sleepThreshold = 0.005f;
    float defaultContactOffset = 0.01f;
    int32_t defaultSolverIterations = 6;
    int32_t defaultSolverVelocityIterations = 1;
    bool queriesHitBackfaces = false;
    bool queriesHitTriggers = true;
    bool enableAdaptiveForce = false;
    bool enablePCM = true;
    // Bit b of word a set: layers a and b collide.
    std::vector<uint32_t> layerCollisionMatrix = std::vector<uint32_t>(32, 0xFFFFFFFFu);
};

// Appends the settings' stored object data (class version 3) in the stream form PhysicsManager reads,
// big-endian when asked.
void WritePhysicsManager(const PhysicsManagerRecord& settings, bool bigEndian, dynamic_array<uint8_t>& out);
