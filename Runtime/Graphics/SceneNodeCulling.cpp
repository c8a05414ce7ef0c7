/*
 * Decides which scene nodes a camera or a light's shadows need, through small yes-or-no tests on
 * one node and filters that apply them to many. Range filters turn a span of nodes into an index
 * list, and list filters then shrink that list in place, so they can be chained on one buffer.
 * CullShadowCasterRange is such a chain: planes, basic and distance tests, then the test for the
 * light type. Order carries meaning here, since the earlier tests keep later ones from reading a
 * renderer on a hidden layer. Nodes and bounds are parallel arrays, and an index in a list applies
 * to both.
 */
#include "Runtime/Graphics/SceneNodeCulling.h"

#include <cmath>

#include "Runtime/Graphics/BaseRenderer.h"
#include "Runtime/Graphics/CameraProjection.h"
#include "Runtime/Graphics/RendererScene.h"

namespace
{
constexpr uint16_t kNodeNotLightmapped = 0xFFFF;

bool IsLayerInMask(int layer, uint32_t mask)
{
    // The range is checked before the shift, because shifting by a negative amount or by the full
    // width of the type is undefined.
    return layer >= 0 && layer < SceneCullingParameters::kLayerCount && (mask & (1u << layer)) != 0;
}

// A box is wholly behind the plane n·x + d = 0 when even its farthest corner along n is behind it; touching
// counts as in front.
bool IsBoxInFrontOfPlane(const AABB& box, const Vector3f& n, float d)
{
    // Reach of the box along n. For n = (0, 0, -1), d = 10 and a box centred at z = 10.5 with
    // extent 0.5, the sum is -10.5 + 0.5 + 10 = 0, so the box touches the plane and is kept.
    const float radius =
        std::abs(n.x) * box.m_Extent.x + std::abs(n.y) * box.m_Extent.y + std::abs(n.z) * box.m_Extent.z;
    return Dot(n, box.m_Center) + radius + d >= 0.0f;
}

float SquaredDistancePointToBox(const Vector3f& point, const AABB& box)
{
    float sum = 0.0f;
    for (int axis = 0; axis < 3; ++axis)
    {
        // Negative when the point lies within the box's span on this axis, which then adds
        // nothing; a point inside the box gets 0. From the origin to a box centred at (8, 8, 0)
        // with extents 0.5 the sum is 7.5² + 7.5² = 112.5.
        const float outside = std::abs(point[axis] - box.m_Center[axis]) - box.m_Extent[axis];
        if (outside > 0.0f)
            sum += outside * outside;
    }
    return sum;
}

template <typename Keep> void CompactNodeList(int* list, int& count, Keep keep)
{
    // `kept` cannot pass `i`, so a write does not overwrite an index that is still to be read.
    int kept = 0;
    for (int i = 0; i < count; ++i)
        if (keep(list[i]))
            list[kept++] = list[i];
    count = kept;
}

bool IsSpotCasterInLightProjection(const ShadowCasterCullContext& context, const BaseRenderer& renderer)
{
    // The product is lightMatrix1 × lightMatrix0 × world matrix, so the extracted planes lie in
    // the renderer's local space. The local box is tighter there than the world box around a
    // rotated renderer, which lets this reject casters that the world box test keeps.
    Matrix4x4f matrix = context.lightMatrix1;
    matrix *= context.lightMatrix0;
    matrix *= renderer.GetWorldMatrix();
    Plane planes[6];
    ExtractProjectionPlanes(matrix, planes);
    return IntersectAABBFrustum(renderer.PeekLocalAABB(), planes);
}
} // namespace

bool IsNodeVisibleBasic(const RendererSceneEntry& node, const SceneCullingParameters& parameters)
{
    if (!IsLayerInMask(node.layer, parameters.cullingMask))
        return false;
    if (node.renderer == nullptr)
        return false;
    if ((node.flags & RendererSceneEntry::kRemovalPending) != 0)
        return false;
    // Index 0 means the node belongs to no group, so slot 0 of the mask table is not read and
    // groupCount includes it.
    if (node.lodGroupIndex == 0)
        return true;
    // Without level-of-detail data for the node's set there is nothing to hide it by.
    if (parameters.lodData == nullptr || node.lodTable >= parameters.lodDataCount)
        return true;
    const LODDataRecord& record = parameters.lodData[node.lodTable];
    if (record.activeLODMasks == nullptr || node.lodGroupIndex >= record.groupCount)
        return true;
    // With a group mask of 0x6, a node with lodMask 0x4 is shown and one with 0x1 is hidden.
    return (record.activeLODMasks[node.lodGroupIndex] & node.lodMask) != 0;
}

bool IsWithinLayerCullDistance(const AABB& bounds, int layer, const SceneCullingParameters& parameters)
{
    // Guards the array access below. Such a layer passes here, but IsNodeVisibleBasic rejects it.
    if (layer < 0 || layer >= SceneCullingParameters::kLayerCount)
        return true;
    const float distance = parameters.layerFarCullDistances[layer];
    // Measures to the box's centre and ignores its extents; comparing squares avoids a square
    // root.
    if (parameters.layerCullMode == SceneCullingParameters::kLayerCullSpherical)
        return distance == 0.0f || SqrMagnitude(bounds.m_Center - parameters.lodPosition) <= distance * distance;
    if (parameters.layerCullMode == SceneCullingParameters::kLayerCullPlanar)
        return IsBoxInFrontOfPlane(bounds, parameters.layerCullNormal, distance);
    return true;
}

int CullNodesBasic(const SceneCullingParameters& parameters, const RendererSceneEntry* nodes, int start, int end,
                   int* out)
{
    // `out` needs room for end - start indices, and the indices written count from the start of
    // `nodes`, not from `start`.
    int count = 0;
    for (int i = start; i < end; ++i)
        if (IsNodeVisibleBasic(nodes[i], parameters))
            out[count++] = i;
    return count;
}

int CullNodeRangeByPlanes(const AABB* bounds, const PlaneBlock* planes, int paddedPlaneCount, int start, int end,
                          int* out)
{
    int count = 0;
    for (int i = start; i < end; ++i)
        if (IntersectAABBPlaneBlocks(bounds[i], planes, paddedPlaneCount))
            out[count++] = i;
    return count;
}

void CullNodeListByPlanes(const AABB* bounds, const PlaneBlock* planes, int paddedPlaneCount, int* list, int& count)
{
    CompactNodeList(list, count, [&](int i) { return IntersectAABBPlaneBlocks(bounds[i], planes, paddedPlaneCount); });
}

void CullNodeListByLayerDistance(const SceneCullingParameters& parameters, const RendererSceneEntry* nodes,
                                 const AABB* bounds, int* list, int& count)
{
    // In the other modes the test keeps every node, so the pass over the list is skipped.
    if (parameters.layerCullMode != SceneCullingParameters::kLayerCullSpherical &&
        parameters.layerCullMode != SceneCullingParameters::kLayerCullPlanar)
        return;
    CompactNodeList(list, count,
                    [&](int i) { return IsWithinLayerCullDistance(bounds[i], nodes[i].layer, parameters); });
}

void CullNodeListBasicAndDistance(const SceneCullingParameters& parameters, const RendererSceneEntry* nodes,
                                  const AABB* bounds, int* list, int& count)
{
    CompactNodeList(list, count,
                    [&](int i)
                    {
                        // The basic test comes first, so the distance test sees just nodes whose
                        // layer is in range.
                        return IsNodeVisibleBasic(nodes[i], parameters) &&
                               IsWithinLayerCullDistance(bounds[i], nodes[i].layer, parameters);
                    });
}

void CullNodeListByOcclusion(const SceneCullingParameters& parameters, const AABB* bounds, int* list, int& count)
{
    CullNodeListByPlanes(bounds, parameters.optimizedPlanes, parameters.planeBlockCount, list, count);
}

bool IsShadowCaster(const ShadowCasterCullContext& context, const RendererSceneEntry& node, const AABB& bounds)
{
    const BaseRenderer* renderer = node.renderer;
    // The renderer is read before the light's layer mask is tested, so the pointer must be null or
    // readable. CullShadowCasterRange ensures this for hidden layers by running the basic test
    // first.
    if (renderer == nullptr || renderer->GetCastShadows() == 0)
        return false;
    if (context.excludeLightmapped && renderer->GetLightmapIndex(0) != kNodeNotLightmapped)
        return false;
    // Also keeps the index into layerCullDistances below within range.
    if (!IsLayerInMask(node.layer, context.lightCullingMask))
        return false;
    if (context.layerCull == nullptr)
        return true;
    const ShadowLayerCullData& cull = *context.layerCull;
    const float distance = cull.layerCullDistances[node.layer];
    // Here 0 means no limit in planar mode too, unlike in IsWithinLayerCullDistance, where it
    // places the plane.
    if (distance == 0.0f)
        return true;
    if (cull.layerCullSpherical)
        return SqrMagnitude(bounds.m_Center - cull.layerCullCenter) <= distance * distance;
    return IsBoxInFrontOfPlane(bounds, cull.layerCullPlaneNormal, distance + cull.layerCullPlaneOffset);
}

void CullCasterList(const ShadowCasterCullContext& context, const RendererSceneEntry* nodes, const AABB* bounds,
                    int* list, int& count)
{
    CompactNodeList(list, count, [&](int i) { return IsShadowCaster(context, nodes[i], bounds[i]); });
}

void CullPointLightCasterList(const ShadowCasterCullContext& context, const RendererSceneEntry* nodes,
                              const AABB* bounds, int* list, int& count)
{
    CompactNodeList(list, count,
                    [&](int i) {
                        return IsShadowCaster(context, nodes[i], bounds[i]) &&
                               IntersectAABBSphere(bounds[i], context.lightSphere);
                    });
}

void CullSpotLightCasterList(const ShadowCasterCullContext& context, const RendererSceneEntry* nodes,
                             const AABB* bounds, int* list, int& count)
{
    CompactNodeList(list, count,
                    [&](int i)
                    {
                        // IsShadowCaster must stay first, as it rules out the null renderer that
                        // the last test dereferences. The last test costs the most, with two
                        // matrix products and a plane extraction per node, so it runs on what is
                        // left.
                        return IsShadowCaster(context, nodes[i], bounds[i]) &&
                               IntersectAABBFrustum(bounds[i], context.lightFrustumPlanes) &&
                               IsSpotCasterInLightProjection(context, *nodes[i].renderer);
                    });
}

int CullShadowCasterRange(const ShadowCasterCullContext& context, int lightType,
                          const SceneCullingParameters& parameters, const RendererSceneEntry* nodes, const AABB* bounds,
                          int start, int end, int* out)
{
    // Reads bounds but no nodes. The filters after it compact the same `out` in place, so `out`
    // needs room for the whole range.
    int count = CullNodeRangeByPlanes(bounds, parameters.optimizedPlanes, parameters.planeBlockCount, start, end, out);
    CullNodeListBasicAndDistance(parameters, nodes, bounds, out, count);
    if (lightType == 2)
        CullPointLightCasterList(context, nodes, bounds, out, count);
    else if (lightType == 0)
        CullSpotLightCasterList(context, nodes, bounds, out, count);
    else
        CullCasterList(context, nodes, bounds, out, count);
    return count;
}

bool IntersectShadowRegion(const ShadowRegion& region, const AABB& bounds)
{
    if (!region.spherical)
        return IsBoxInFrontOfPlane(bounds, region.plane.m_Normal, region.plane.m_Distance);
    if (SqrMagnitude(bounds.m_Center - region.sphere.m_Center) < region.innerRadiusSquared)
        return true;
    // The comparison is strict: a box that just touches the sphere is outside, while one that
    // touches the plane in the planar case is inside.
    return SquaredDistancePointToBox(region.sphere.m_Center, bounds) < region.sphere.m_Radius * region.sphere.m_Radius;
}
