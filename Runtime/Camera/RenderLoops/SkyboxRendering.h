#pragma once

#include <cstdint>

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Math/Matrix4x4f.h"
#include "Runtime/Core/Math/Vector3f.h"

class Camera;
class GfxDevice;
class Material;

// One corner of the sky cube: position, opaque white colour, face UV (0, 0 at the bottom left seen from inside).
struct SkyboxVertex
{
    float position[3];
    uint8_t color[4];
    float uv[2];
};
static_assert(sizeof(SkyboxVertex) == 24);

// One vertex of the sky sphere: the unit direction is both its position and its 3-component texture coordinate.
struct SkySphereVertex
{
    Vector3f position;
    uint8_t color[4];
    Vector3f direction;
};
static_assert(sizeof(SkySphereVertex) == 28);

constexpr int kSkyboxFaceCount = 6;
constexpr int kSkyboxFaceVertexCount = 6;
constexpr int kSkyboxCubeVertexCount = kSkyboxFaceCount * kSkyboxFaceVertexCount;

// Faces +Z, -Z, +X, -X, +Y, -Y; face f is vertices 6f to 6f + 5, two triangles A B C, A C D.
extern const SkyboxVertex kSkyboxCubeVertices[kSkyboxCubeVertexCount];
// For faces +X, -X, +Y, -Y, +Z, -Z: the face camera's right, up and backward axes (it looks along minus the
// third). Read by cube-map rendering, point-light shadow faces and the sky of global illumination.
extern const float kCubemapFaceBases[6][9];

// Draws the sky behind everything for the camera, the device's world, view and projection restored afterwards:
// a six-pass material without forward-base passes as a cube, one face per pass; any other as a sphere.
// A null material draws nothing.
void RenderSkybox(Material* material, Camera& camera);
// The projection the sky is drawn with: the camera's with its near plane at 1/100 (a square 90-degree one around
// an orthographic camera), its far plane pushed to infinity.
Matrix4x4f CalculateSkyboxProjectionMatrix(const Camera& camera);
// The sun as the main light ("_WorldSpaceLightPos0", "_LightColor0"), no vertex lights, no ambient probe.
void SetupSkyboxLighting(GfxDevice& device);
// With the current matrices and state: face `face` with pass `face` of the material's active sub-shader.
void DrawSkyboxCubeFace(Material& material, int face);
// With the current matrices and state: the whole sphere once per pass lit "ALWAYS", "VERTEX" or "FORWARDBASE".
void DrawSkyboxSphere(Material& material);
// Deletes the sky's device buffers; the next draw makes them again. Engine shutdown calls it.
void ReleaseSkyboxBuffers();

// The unit sphere the sky buffer holds: an octahedron split three times, then the triangles near the horizon
// split again `horizonPasses` times (2 for the buffer).
void BuildSkyboxSphereVertices(dynamic_array<SkySphereVertex>& out, int horizonPasses = 2);
