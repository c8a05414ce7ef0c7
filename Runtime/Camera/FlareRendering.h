#pragma once

#include <cstdint>

#include "Runtime/Camera/Flare.h"
#include "Runtime/Core/Math/Matrix4x4f.h"
#include "Runtime/Core/Math/Vector2f.h"
#include "Runtime/Core/Math/Vector3f.h"

struct LightGlowVertex;

// What one drawn flare's geometry job reads; its elements follow it in the job's buffer.
struct FlareDrawBlock
{
    Matrix4x4f view;         // world to view space
    Matrix4x4f inverseView;  // its translation the camera's position, its second column the camera's up axis
    float brightness = 0.0f; // slot brightness × the flare's fade for the camera
    ColorRGBAf color;        // the slot's colour
    int32_t textureLayout = 0;
    float fogDensity = 0.0f; // 0 without fog
    float nearTimesTwo = 0.0f;
    bool directional = false;
    bool useFog = false;
    Vector3f position; // or direction, for a directional flare
    Vector2f halfTexel;
    int32_t elementCount = 0;
    bool stereo = false; // world-space quads facing the camera rather than view-space ones

    const FlareElement* GetElements() const { return reinterpret_cast<const FlareElement*>(this + 1); }
};

// The texture rectangle of one image of a flare texture: u0, t0, u1, t1 with t measured up from the bottom edge.
struct FlareTextureRect
{
    float u0, t0, u1, t1;
};
FlareTextureRect GetFlareTextureRect(int32_t layout, uint32_t image, const Vector2f& halfTexel);

// The four vertices of each element of the flare, in order; with `linear` their colours go to linear space.
void WriteFlareVertices(const FlareDrawBlock& block, bool linear, LightGlowVertex* out);
