#pragma once

#include <cstdint>

#include "Runtime/Core/Math/AABB.h"
#include "Runtime/Core/Math/Matrix4x4f.h"
#include "Runtime/Core/Math/Plane.h"
#include "Runtime/Core/Math/PlaneBlocks.h"
#include "Runtime/Core/Math/Sphere.h"
#include "Runtime/Core/Math/Vector3f.h"
#include "Runtime/Graphics/CullResults.h"

struct RendererSceneEntry;

// The filters a culling block runs over the scene's node array (entries and bounds in parallel). Range filters
// read nodes start to end - 1 and write the survivors' indices to `out`, answering their count; list filters
// compact an index list in place, keeping the survivors in order and updating `count`. All are pure functions
// of their inputs, allocate nothing and may run on any worker.

// Culling mask, renderer present, not pending removal, then the level-of-detail AND test. The mask is tested
// first: a node on a hidden layer is rejected without its renderer being looked at.
bool IsNodeVisibleBasic(const RendererSceneEntry& node, const SceneCullingParameters& parameters);
// The per-layer cull distance of the node's layer: spherical (0 keeps everything), planar (the value is the
// plane's distance; a box touching the plane survives) or none.
bool IsWithinLayerCullDistance(const AABB& bounds, int layer, const SceneCullingParameters& parameters);

int CullNodesBasic(const SceneCullingParameters& parameters, const RendererSceneEntry* nodes, int start, int end,
                   int* out);
int CullNodeRangeByPlanes(const AABB* bounds, const PlaneBlock* planes, int paddedPlaneCount, int start, int end,
                          int* out);
void CullNodeListByPlanes(const AABB* bounds, const PlaneBlock* planes, int paddedPlaneCount, int* list, int& count);
void CullNodeListByLayerDistance(const SceneCullingParameters& parameters, const RendererSceneEntry* nodes,
                                 const AABB* bounds, int* list, int& count);
void CullNodeListBasicAndDistance(const SceneCullingParameters& parameters, const RendererSceneEntry* nodes,
                                  const AABB* bounds, int* list, int& count);
// The occlusion filter. No occlusion module exists in this system, so the query's own frustum test is what
// remains: the nodes the parameters' planes keep.
void CullNodeListByOcclusion(const SceneCullingParameters& parameters, const AABB* bounds, int* list, int& count);

// The layer part of a camera's shadow culling data: per-layer shadow cull distances (0 = no limit), measured
// from a centre point (spherical) or as planes along a normal with a distance offset (planar).
struct ShadowLayerCullData
{
    float layerCullDistances[SceneCullingParameters::kLayerCount] = {};
    bool layerCullSpherical = false;
    Vector3f layerCullCenter = Vector3f::zero;
    Vector3f layerCullPlaneNormal = Vector3f(0.0f, 0.0f, 1.0f);
    float layerCullPlaneOffset = 0.0f;
};

// What the shadow-caster filters of one light read.
struct ShadowCasterCullContext
{
    const ShadowLayerCullData* layerCull = nullptr; // null: no per-layer limit
    bool excludeLightmapped = false;
    uint32_t lightCullingMask = 0xFFFFFFFFu;
    // Point lights: the light's bounding sphere (position, range).
    Sphere lightSphere;
    // Spot lights: the light's frustum planes, and the two matrices that, applied after a renderer's
    // local-to-world matrix (second × first × local-to-world), give the projection its local box is tested in.
    Plane lightFrustumPlanes[6];
    Matrix4x4f lightMatrix0 = Matrix4x4f::identity;
    Matrix4x4f lightMatrix1 = Matrix4x4f::identity;
};

// Casts shadows, not excluded as lightmapped, on a layer the light lights, within the layer's shadow distance.
bool IsShadowCaster(const ShadowCasterCullContext& context, const RendererSceneEntry& node, const AABB& bounds);
void CullCasterList(const ShadowCasterCullContext& context, const RendererSceneEntry* nodes, const AABB* bounds,
                    int* list, int& count);
void CullPointLightCasterList(const ShadowCasterCullContext& context, const RendererSceneEntry* nodes,
                              const AABB* bounds, int* list, int& count);
void CullSpotLightCasterList(const ShadowCasterCullContext& context, const RendererSceneEntry* nodes,
                             const AABB* bounds, int* list, int& count);
// One block of a light's shadow-caster culling: the camera planes over the range, the basic and distance tests,
// then the filter of the light's kind (0 spot, 2 point, others the plain caster test).
int CullShadowCasterRange(const ShadowCasterCullContext& context, int lightType,
                          const SceneCullingParameters& parameters, const RendererSceneEntry* nodes, const AABB* bounds,
                          int start, int end, int* out);

// The part of the view a camera's shadows cover.
struct ShadowRegion
{
    Plane plane;
    bool spherical = false;
    Sphere sphere;
    float innerRadiusSquared = 0.0f;
};
// Planar: the box is not wholly behind the plane. Spherical: its centre lies inside the inner radius, or the
// box reaches into the sphere.
bool IntersectShadowRegion(const ShadowRegion& region, const AABB& bounds);
