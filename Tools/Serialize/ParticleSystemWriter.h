#pragma once

#include <cstdint>
#include <vector>

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Tools/Serialize/Texture2DWriter.h"

// A particle system as tools describe it: its playback settings and start values, its emission by rate and
// bursts, and its emission shape's type, radius, mesh placement and mesh. Every other setting and module keeps
// the value a new component has.
struct ParticleSystemRecord
{
    struct Burst
    {
        float time = 0.0f;
        int32_t count = 0;
    };

    SerializedReference gameObject;
    float lengthInSec = 5.0f;
    bool looping = true;
    bool prewarm = false;
    bool playOnAwake = true;
    bool worldSpace = false;
    float startLifetime = 5.0f;
    float startSpeed = 5.0f;
    float startSize = 1.0f;
    float startColor[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    float gravityModifier = 0.0f;
    int32_t maxParticles = 1000;
    float rateOverTime = 10.0f;
    // At most four.
    std::vector<Burst> bursts;
    int32_t shapeType = 4; // a cone
    float shapeRadius = 1.0f;
    int32_t shapePlacement = 0; // a mesh shape's vertex, edge or triangle placement
    SerializedReference shapeMesh;
};

// Appends the stored object data in the stream form the component reads, written by the component itself.
void WriteParticleSystem(const ParticleSystemRecord& record, dynamic_array<uint8_t>& out);
