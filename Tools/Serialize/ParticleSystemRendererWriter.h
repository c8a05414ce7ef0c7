#pragma once

#include <cstdint>

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Tools/Serialize/RendererWriter.h"

// A particle system's renderer: the renderer fields (tools give it no shadows and no probes, as a new one has),
// then its drawing settings; material 0 draws the particles, material 1 the trails.
struct ParticleSystemRendererRecord
{
    ParticleSystemRendererRecord()
    {
        renderer.castShadows = 0;
        renderer.receiveShadows = 0;
        renderer.reflectionProbeUsage = 0;
    }
    RendererRecord renderer;
    uint16_t renderMode = 0;
    uint16_t sortMode = 0;
    float minParticleSize = 0.0f;
    float maxParticleSize = 0.5f;
    float cameraVelocityScale = 0.0f;
    float velocityScale = 0.0f;
    float lengthScale = 2.0f;
    float sortingFudge = 0.0f;
    float normalDirection = 1.0f;
    int32_t renderAlignment = 0;
    float pivot[3] = {0.0f, 0.0f, 0.0f};
    bool useCustomVertexStreams = false;
    int32_t vertexStreamMask = 27;
    SerializedReference meshes[4];
};

void WriteParticleSystemRenderer(const ParticleSystemRendererRecord& renderer, bool bigEndian,
                                 dynamic_array<uint8_t>& out);
