#pragma once

#include <cstdint>

#include "Runtime/Core/Math/Vector3f.h"

enum ParticleRenderMode : uint16_t
{
    kParticleRenderBillboard = 0,
    kParticleRenderStretch = 1,
    kParticleRenderHorizontalBillboard = 2,
    kParticleRenderVerticalBillboard = 3,
    kParticleRenderMesh = 4,
    kParticleRenderNone = 5,
};

enum ParticleSortMode : uint16_t
{
    kParticleSortNone = 0,
    kParticleSortDistance = 1,
    kParticleSortOldestInFront = 2,
    kParticleSortYoungestInFront = 3,
};

enum ParticleRenderAlignment : int32_t
{
    kParticleAlignView = 0,
    kParticleAlignWorld = 1,
    kParticleAlignLocal = 2,
    kParticleAlignFacing = 3,
};

// The vertex streams a particle vertex may carry, as bits of the renderer's stream mask. In a vertex they
// follow the device's channel order: position, normal, colour, the texture-coordinate streams in bit order,
// and the tangent last.
enum ParticleVertexStreams : int32_t
{
    kParticleStreamPosition = 1 << 0,
    kParticleStreamNormal = 1 << 1,
    kParticleStreamTangent = 1 << 2,
    kParticleStreamColor = 1 << 3,
    kParticleStreamUV = 1 << 4,
    kParticleStreamUV2 = 1 << 5,
    kParticleStreamCenter = 1 << 6,
    kParticleStreamSize = 1 << 7,
    kParticleStreamRotation = 1 << 8,
    kParticleStreamVelocity = 1 << 9,
    kParticleStreamLifetime = 1 << 10,
    kParticleStreamCustom1 = 1 << 11,
    kParticleStreamCustom2 = 1 << 12,
    kParticleStreamRandom = 1 << 13,
    kParticleStreamCount = 14,
    // Position, normal, colour and UV: 36-byte vertices.
    kParticleStreamsDefault = 27,
};

// Bytes of one stream (by bit index) in a vertex.
inline constexpr uint8_t kParticleStreamBytes[kParticleStreamCount] = {12, 12, 16, 4, 8,  16, 16,
                                                                       12, 12, 12, 8, 16, 16, 16};

// Bytes of a vertex carrying the streams of `mask`.
uint32_t GetParticleVertexStride(int32_t mask);

// The renderer's drawing settings, one block in this order: the geometry job copies it whole.
struct ParticleRendererSettings
{
    uint16_t renderMode = kParticleRenderBillboard;
    uint16_t sortMode = kParticleSortNone;
    // Size limits as fractions of the view's width.
    float minParticleSize = 0.0f;
    float maxParticleSize = 0.5f;
    float cameraVelocityScale = 0.0f;
    float velocityScale = 0.0f;
    float lengthScale = 2.0f;
    float sortingFudge = 0.0f;
    // Bend of billboard normals, in [0, 1].
    float normalDirection = 1.0f;
    int32_t renderAlignment = kParticleAlignView;
    // In units of the particle's size.
    Vector3f pivot = Vector3f::zero;
    bool useCustomVertexStreams = false;
    // useCustomVertexStreams as it was when the cached layout was built.
    bool layoutUseCustom = false;
    int32_t vertexStreamMask = kParticleStreamsDefault;
    // The cached layout: its effective stream mask, vertex size and texture-coordinate stream count.
    int32_t layoutMask = 0;
    uint16_t vertexStride = 0;
    uint16_t uvStreamCount = 0;
    float maxMeshRadius = 0.0f;
};
