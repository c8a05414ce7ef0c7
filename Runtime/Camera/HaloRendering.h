#pragma once

#include <cstdint>

#include "Runtime/Graphics/HaloManager.h"

class Matrix4x4f;
struct CullResults;
struct ShaderPassContext;
struct LightGlowVertex;

// At most this many halos go to one geometry job.
constexpr int kHaloBatchSize = 64;
// Each halo is a fan of eight triangles in one strip.
constexpr int kHaloVertexCount = 21;

// One geometry job's halos, copied, with what their vertices depend on of the camera.
struct HaloBatch
{
    HaloManager::Halo halos[kHaloBatchSize];
    Vector3f cameraPosition;
    int32_t count = 0;
    bool stereo = false; // world-space halos facing the camera rather than view-space ones
};

// The halo's colour faded towards black as the camera comes nearer than twice its size: each byte, alpha too,
// scaled by e / 256 with e from 1 (at distance size) to 256 (at twice the size).
ColorRGBA32 FadeHaloColor(ColorRGBA32 color, float viewZ, float size);

// The 21 vertices of one halo; with `linear` its colour taken to linear space first.
void WriteHaloVertices(const HaloManager::Halo& halo, const Vector3f& cameraPosition, bool stereo, bool linear,
                       LightGlowVertex* out);

// Draws the halos of the list the render manager's current camera sees through its culling mask, each at least its
// size in front of it, in one draw with the graphics settings' halo material; nothing with a replacement shader.
// Writes every entry's view-space position.
void RenderHalos(HaloManager& halos, const CullResults& results, ShaderPassContext& context, const Matrix4x4f& view);
