/*
 * Fits the shadow cameras of one light and writes every result into the job header.
 * RunShadowMapJob copies the light's settings, gathers the casters, resets the world-to-shadow
 * matrices and then fits by light type; the order matters because fitting reads the light type and
 * the caster box. A directional light gets an orthographic camera per cascade, the cascades are
 * packed as tiles of one atlas, and each caster receives a bit mask of the cascades it may reach.
 * A cascade that cannot be fitted is marked invalid, and the later steps pass over it.
 */
#include "Runtime/Camera/ShadowCascadeFitting.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/RenderLoops/SkyboxRendering.h"
#include "Runtime/Camera/ShadowCasterCullingPlanes.h"
#include "Runtime/Camera/ShadowMapJobHeader.h"
#include "Runtime/Core/Jobs/JobSystem.h"
#include "Runtime/Core/Math/Frustum.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/SharedMaterialData.h"

namespace
{
constexpr float kFitInfinity = std::numeric_limits<float>::infinity();

// Clip space −1 … 1 to texture space 0 … 1.
Matrix4x4f TextureSpaceMatrix()
{
    Matrix4x4f t = Matrix4x4f::identity;
    t.Get(0, 0) = t.Get(1, 1) = t.Get(2, 2) = 0.5f;
    // The offset is in the w column and so scales with w: x = -w becomes 0 and x = w becomes w.
    // The matrix therefore also works before the perspective divide, which the spot light's matrix
    // relies on.
    t.Get(0, 3) = t.Get(1, 3) = t.Get(2, 3) = 0.5f;
    return t;
}

// With column vectors the right-hand matrix applies first, so Product(view, translate) moves a
// point before rotating it.
Matrix4x4f Product(const Matrix4x4f& a, const Matrix4x4f& b)
{
    Matrix4x4f out = a;
    out *= b;
    return out;
}

void GrowBox(Vector3f& min, Vector3f& max, const AABB& box)
{
    min = Min(min, box.GetMin());
    max = Max(max, box.GetMax());
}

// Uses the average of the corners and the farthest distance from it. This is not the smallest
// possible sphere, but for corners in camera space it does not change as the camera turns, which
// the stable fit depends on.
void BoundingSphere(const Vector3f corners[8], Vector3f& centre, float& radius)
{
    centre = Vector3f::zero;
    for (int i = 0; i < 8; ++i)
        centre = centre + corners[i] * 0.125f;
    radius = 0.0f;
    for (int i = 0; i < 8; ++i)
        radius = std::max(radius, Magnitude(corners[i] - centre));
}

// Leaves a finite placeholder camera; the cleared flag is what keeps the cascade out of the mask
// tests and the atlas.
void SetDefaultCamera(ShadowCascadeInfo& cascade)
{
    cascade.lightToWorld = Matrix4x4f::identity;
    cascade.projection.SetOrtho(-1.0f, 1.0f, -1.0f, 1.0f, 0.1f, 10.0f);
    cascade.valid = false;
}

// Builds one caster entry per node that has at least one shadow caster pass, each entry owning a
// range of casterParts. Entries point at the bounds inside the node queue, so the queue's nodes
// must stay in place while the casters are in use. The box in the header grows from the value it
// arrives with and must start out empty.
void CollectCasters(ShadowMapJobHeader& header)
{
    const bool directional = header.lightType == kLightDirectional;
    Vector3f outsideMin(kFitInfinity, kFitInfinity, kFitInfinity);
    Vector3f outsideMax(-kFitInfinity, -kFitInfinity, -kFitInfinity);
    const int count = header.nodeQueue.GetNodeCount();
    for (int i = 0; i < count; ++i)
    {
        const RenderNode& node = header.nodeQueue.GetNode(i);
        // For other light types this stays false, so their box comes from the fallback after the
        // loop.
        const bool inCamera = directional && IntersectAABBFrustum(node.worldAABB, header.cullData.cameraFrustumPlanes);
        const int64_t firstPart = static_cast<int64_t>(header.casterParts.size());
        const int subMeshCount = node.settings.staticBatchInfo.subMeshCount;
        for (int j = 0; j < node.materialCount; ++j)
        {
            SharedMaterialData* material = node.materials[j].sharedData;
            if (material == nullptr || material->shader == nullptr)
                continue;
            Shader* shader = material->shader;
            const auto [pass, passIndex] = shader->GetShadowCasterPass(shader->GetActiveSubShaderIndex());
            if (pass == nullptr)
                continue;
            // Materials beyond the batch's sub-meshes reuse the last one: with 2 sub-meshes,
            // material index 3 maps to firstSubMesh + 1. A count of 0 means no clamping.
            ShadowCasterPart part;
            part.subMeshIndex = node.settings.staticBatchInfo.firstSubMesh +
                                (subMeshCount == 0 || subMeshCount > j ? j : subMeshCount - 1);
            part.passIndex = static_cast<int32_t>(passIndex);
            part.shader = shader;
            part.material = material;
            header.casterParts.push_back(part);
        }
        const int64_t endPart = static_cast<int64_t>(header.casterParts.size());
        if (endPart == firstPart)
            continue;
        header.casters.push_back({&node.worldAABB, static_cast<uint32_t>(i), 1u, firstPart, endPart});
        if (inCamera)
            GrowBox(header.casterBoundsMin, header.casterBoundsMax, node.worldAABB);
        else
            GrowBox(outsideMin, outsideMax, node.worldAABB);
    }
    // Casters in view define the box; only without any do the others count.
    if (IsEmptyShadowBox(header.casterBoundsMin, header.casterBoundsMax))
    {
        header.casterBoundsMin = Min(header.casterBoundsMin, outsideMin);
        header.casterBoundsMax = Max(header.casterBoundsMax, outsideMax);
    }
}

void FitCascade(ShadowMapJobHeader& header, int k)
{
    ShadowCascadeInfo& cascade = header.cascades[k];
    cascade.lightToWorld = Matrix4x4f::identity;
    cascade.sphereCenter = Vector3f::zero;
    // Only the stable fit replaces this radius. Otherwise its square, 1e18, ends up in the split
    // sphere.
    cascade.sphereRadius = -1e9f;
    if (IsEmptyShadowBox(header.casterBoundsMin, header.casterBoundsMax))
    {
        SetDefaultCamera(cascade);
        return;
    }
    const ShadowCullData& cull = header.cullData;
    const float nearPlane = cull.projectionNear;
    const float farPlane = cull.projectionFar;
    const bool stable = header.projectionMode == 1;
    float scale = 1.0f;
    // The close fit takes its corners in world space; the stable fit replaces this with the
    // inverse projection and so works in camera space until the sphere's centre is transformed.
    Matrix4x4f cornerMatrix = cull.shadowClipToWorld;
    if (stable)
    {
        if (!header.stableProjection.Invert(cornerMatrix))
            cornerMatrix = Matrix4x4f::identity;
        const Vector4f p = cornerMatrix.MultiplyVector4(Vector4f(1, 1, 1, 1));
        if (std::fabs(p.w) > 1e-7f)
        {
            // r is the far corner's distance divided by the far plane. The scale puts the far
            // corners of the shadowed range on a sphere centred kf shadow distances ahead of the
            // camera with radius 1 - kf, which reaches exactly one shadow distance forward. At a
            // 60 degree field of view and square aspect, r * r is 1.667 and kf 0.267, giving a
            // scale of about 0.713; r = 1 would give 1.
            const float r = Magnitude(Vector3f(p.x, p.y, p.z) / p.w) / farPlane;
            float kf = 0.4f;
            if (!cull.orthographic)
            {
                const float t = 1.0f - cull.fieldOfView / 180.0f;
                kf = t < 0.0f ? 0.0f : std::min(t, 1.0f) * 0.4f;
            }
            scale = (kf + std::sqrt(kf * kf + (1 - kf) * (1 - kf) * r * r - kf * kf * r * r)) / (r * r);
        }
    }
    const float fraction = (cull.shadowDistance * scale - nearPlane) / (farPlane - nearPlane);
    // The fraction is the share of the near-to-far range that receives shadows: near 0.3, far 1000
    // and distance 150 at scale 1 give about 0.15. Writing the test as a negation also sends NaN
    // to the default camera.
    if (!(fraction > 0.00001f))
    {
        SetDefaultCamera(cascade);
        return;
    }
    Vector3f corners[8];
    GetFrustumCorners(cornerMatrix, corners);
    const float from = fraction * header.splitPercentages[k];
    const float to = fraction * header.splitPercentages[k + 1];
    cascade.nearDistance = nearPlane + (farPlane - nearPlane) * from;
    cascade.farDistance = nearPlane + (farPlane - nearPlane) * to;
    Vector3f sub[8];
    SliceFrustumCorners(corners, sub, from, to);

    dynamic_array<Vector3f> points(kMemTempJobAlloc);
    if (!stable)
    {
        // Trimming the slice to the visible bounds spends no texels on empty space. With nothing
        // left there is nothing to fit.
        ClipFrustumToBox(sub, MinMaxAABB(header.visibleBounds->GetMin(), header.visibleBounds->GetMax()), points);
        if (points.empty())
        {
            SetDefaultCamera(cascade);
            return;
        }
    }
    const Matrix4x4f& light = header.light->m_LightToWorld;
    const Vector3f right = light.GetAxisX();
    const Vector3f up = light.GetAxisY();
    const Vector3f forward = light.GetAxisZ();
    const Vector3f boxCentre = (header.casterBoundsMin + header.casterBoundsMax) * 0.5f;
    const float reach = Magnitude(header.casterBoundsMax - header.casterBoundsMin) * 0.5f;
    // Starts behind the caster box, against the light. Light-space coordinates are measured from
    // here and converted back by adding the same origin, so its exact place does not alter the
    // fitted volume.
    const Vector3f origin = boxCentre - forward * (reach * 1.2f);
    Vector3f lightMin(kFitInfinity, kFitInfinity, kFitInfinity);
    Vector3f lightMax(-kFitInfinity, -kFitInfinity, -kFitInfinity);
    if (stable)
    {
        Vector3f centre;
        float radius;
        BoundingSphere(sub, centre, radius);
        cascade.farDistance = std::min(cull.shadowDistance, radius + std::fabs(centre.z));
        cascade.sphereCenter = header.stableCameraToWorld.MultiplyPoint3(centre);
        cascade.sphereRadius = radius;
        const Vector3f d = cascade.sphereCenter - origin;
        const Vector3f c(Dot(d, right), Dot(d, up), Dot(d, forward));
        // The extent is always twice the radius on each axis, so the texel size does not vary with
        // camera rotation.
        lightMin = c - Vector3f(radius, radius, radius);
        lightMax = c + Vector3f(radius, radius, radius);
    }
    else
    {
        for (const Vector3f& p : points)
        {
            const Vector3f d = p - origin;
            const Vector3f l(Dot(d, right), Dot(d, up), Dot(d, forward));
            lightMin = Min(lightMin, l);
            lightMax = Max(lightMax, l);
        }
    }
    float ex = lightMax.x - lightMin.x;
    float ey = lightMax.y - lightMin.y;
    const float ez = lightMax.z - lightMin.z;
    // Tiles share one atlas, so each gets a border of about 10 texels in total, half on each side.
    // An extent of 100 over 1024 texels grows to about 100.98, and the texel size below is taken
    // from the widened extent.
    if (header.cascadeCount > 1)
    {
        ex += ex / static_cast<float>(header.tileWidth) * 10.0f;
        ey += ey / static_cast<float>(header.tileHeight) * 10.0f;
    }
    cascade.texelSizeX = ex / static_cast<float>(header.tileWidth);
    cascade.texelSizeY = ey / static_cast<float>(header.tileHeight);
    const Vector3f c = (lightMin + lightMax) * 0.5f;
    const Vector3f world = origin + right * c.x + up * c.y + forward * c.z;
    // Whole texels only, in double precision: far from the origin single precision would shimmer.
    const float dx = static_cast<float>(std::fmod(static_cast<double>(Dot(world, right)), double(cascade.texelSizeX)));
    const float dy = static_cast<float>(std::fmod(static_cast<double>(Dot(world, up)), double(cascade.texelSizeY)));
    const float half = ez * 0.5f;
    // The camera sits 1.2 halves behind the centre, so the volume spans 0.2 to 2.2 halves and the
    // planes leave 0.1 on each side. With ez = 20 that is a volume from 2 to 22 and planes at 1
    // and 23. An offset of 2 moves the near plane to -19, which an orthographic projection
    // accepts; negative offsets are ignored.
    cascade.projectionNear = 0.1f * half - 10.0f * std::max(header.nearPlaneOffset, 0.0f);
    cascade.projectionFar = 2.3f * half;
    // Subtracting the remainders leaves a multiple of the texel size along right and up: 10.37
    // with a texel of 0.25 becomes 10.25. Depth along the light is not snapped.
    const Vector3f position = world - right * dx - up * dy - forward * (half * 1.2f);
    cascade.lightToWorld.SetBasisAndPosition(position, right, up, forward);
    cascade.projection.SetOrtho(-ex * 0.5f, ex * 0.5f, -ey * 0.5f, ey * 0.5f, cascade.projectionNear,
                                cascade.projectionFar);
    Matrix4x4f viewToWorld;
    // lightToWorld looks along +z, whereas the view matrix must look along -z to match the
    // projection, hence the negated forward axis.
    viewToWorld.SetBasisAndPosition(position, right, up, -forward);
    if (!viewToWorld.Invert(cascade.worldToView))
        cascade.worldToView = Matrix4x4f::identity;
    Matrix4x4f projection;
    // Only the clip and texture matrices get reversed depth; cascade.projection keeps the ordinary
    // form.
    ApplyReversedDepth(header.reversedDepth, cascade.projection, projection);
    cascade.worldToClip = Product(projection, cascade.worldToView);
    cascade.worldToShadowTexture = Product(TextureSpaceMatrix(), cascade.worldToClip);
    cascade.valid = true;
}

// Which cascades each caster can reach: by the stable fit's spheres in the light's right/up plane, and with more
// than one cascade by each cascade's slice of the shadow range.
void ComputeCascadeMasks(ShadowMapJobHeader& header)
{
    const int n = header.cascadeCount;
    const bool stable = header.projectionMode == 1;
    // A single close-fitted cascade has neither spheres nor splits to test, so casters keep the
    // mask they were collected with.
    if (n == 1 && !stable)
        return;
    const ShadowCullData& cull = header.cullData;
    const Matrix4x4f& light = header.light->m_LightToWorld;
    const Vector3f right = light.GetAxisX();
    const Vector3f up = light.GetAxisY();
    Plane planes[kMaxShadowCascades][kMaxShadowCasterCullingPlanes];
    int planeCounts[kMaxShadowCascades] = {};
    if (n > 1)
    {
        for (int k = 0; k < n; ++k)
        {
            if (!header.cascades[k].valid)
                continue;
            Plane frustum[6];
            std::copy(cull.shadowFrustumPlanes, cull.shadowFrustumPlanes + 6, frustum);
            const float nearSplit = header.splitDistances[k];
            const float farSplit = header.splitDistances[k + 1];
            // The near plane's term moves out to the near split, the far plane's in to the far split.
            frustum[4].m_Distance = cull.shadowFrustumPlanes[4].m_Distance - (nearSplit - cull.nearDistance);
            frustum[5].m_Distance = cull.shadowFrustumPlanes[5].m_Distance - (cull.shadowDistance - farSplit);
            ShadowCasterPlaneInput input;
            input.orthographic = cull.orthographic;
            input.frustumPlanes = frustum;
            input.clipToWorld = cull.shadowClipToWorld;
            input.cameraPosition = cull.position;
            input.lightType = kLightDirectional;
            input.lightVector = header.lightDirection;
            // Bits 0 to 3 exclude the side planes, bit 4 the first cascade's near plane and bit 5
            // the last one's far plane. With four cascades the masks are 0x1F, 0x0F, 0x0F and
            // 0x2F, so only the splits between cascades count.
            input.excludedPlanes = 0xFu | (k == 0 ? 1u << 4 : 0u) | (k == n - 1 ? 1u << 5 : 0u);
            input.nearFactor = cull.projectionNear != 0.0f ? nearSplit / cull.projectionNear : 1.0f;
            input.farFactor = cull.projectionFar != 0.0f ? farSplit / cull.projectionFar : 1.0f;
            planeCounts[k] = CalculateShadowCasterCullingPlanes(input, planes[k]);
        }
    }
    for (ShadowCasterEntry& caster : header.casters)
    {
        // Starts with every cascade allowed, 0xF for four, and the tests only remove bits. An
        // invalid cascade removes none.
        caster.cascadeMask = (1u << n) - 1u;
        const AABB& bounds = *caster.bounds;
        for (int k = 0; k < n; ++k)
        {
            const ShadowCascadeInfo& cascade = header.cascades[k];
            if (!cascade.valid)
                continue;
            if (stable)
            {
                // Compares circles in the plane across the light, ignoring depth, since a caster
                // far up the light can still shadow the sphere. With a bounds radius of 2 and a
                // sphere radius of 10, an offset of 9, 9 gives 162 against 144 and drops the
                // cascade.
                const Vector3f d = bounds.m_Center - cascade.sphereCenter;
                const float x = Dot(d, right);
                const float y = Dot(d, up);
                const float reach = Magnitude(bounds.m_Extent) + cascade.sphereRadius;
                if (x * x + y * y > reach * reach)
                    caster.cascadeMask &= ~(1u << k);
            }
            if (n > 1 && (caster.cascadeMask & (1u << k)) != 0 &&
                !IntersectAABBPlanes(bounds, planes[k], planeCounts[k]))
                caster.cascadeMask &= ~(1u << k);
        }
    }
}

void FitDirectional(ShadowMapJobHeader& header)
{
    const int n = header.cascadeCount;
    // Two cascades lie side by side and four form a 2 by 2 grid, so a 2048 square map has tiles of
    // 1024 by 2048 or 1024 by 1024. The tile size must be known before FitCascade derives texel
    // sizes from it.
    header.cascadeColumns = n == 2 || n == 4 ? 2 : 1;
    header.cascadeRows = n == 4 ? 2 : 1;
    header.tileWidth = header.width / header.cascadeColumns;
    header.tileHeight = header.height / header.cascadeRows;
    header.cascadeCursor = 0;
    for (int r = 0; r < header.cascadeRows; ++r)
        for (int c = 0; c < header.cascadeColumns; ++c)
        {
            const int k = header.cascadeCursor++;
            if (k >= n)
                continue;
            FitCascade(header, k);
            const ShadowCascadeInfo& cascade = header.cascades[k];
            header.splitSpheres[k] = Vector4f(cascade.sphereCenter.x, cascade.sphereCenter.y, cascade.sphereCenter.z,
                                              cascade.sphereRadius * cascade.sphereRadius);
        }
    // Needs all cascades fitted first, because it reads their valid flags and spheres.
    ComputeCascadeMasks(header);
    for (int r = 0, k = 0; r < header.cascadeRows; ++r)
        for (int c = 0; c < header.cascadeColumns; ++c, ++k)
        {
            if (k >= n || !header.cascades[k].valid)
                continue;
            // Shrinks the cascade's 0 to 1 range into its tile. For the fourth of four, c and r
            // are both 1, so x and y become half their value plus 0.5. Skipped cascades keep the
            // matrix set by RunShadowMapJob.
            Matrix4x4f atlas = Matrix4x4f::identity;
            atlas.Get(0, 0) = 1.0f / static_cast<float>(header.cascadeColumns);
            atlas.Get(1, 1) = 1.0f / static_cast<float>(header.cascadeRows);
            atlas.Get(0, 3) = static_cast<float>(c) / static_cast<float>(header.cascadeColumns);
            atlas.Get(1, 3) = static_cast<float>(r) / static_cast<float>(header.cascadeRows);
            header.worldToShadow[k] = Product(atlas, header.cascades[k].worldToShadowTexture);
        }
}

// Puts a floor under the light's own near plane, one hundredth of the range but at most 0.1: a
// range of 5 gives 0.05, a range of 50 gives 0.1.
float LocalNearPlane(const ShadowMapJobHeader& header)
{
    return std::max(header.light->m_Shadows.m_NearPlane, std::min(header.lightRange * 0.01f, 0.1f));
}

// Six square 90 degree views cover all directions around the light. Each moves the light to the
// origin before rotating, and looks along -back. No world-to-shadow matrix is written for this
// light type.
void FitPoint(ShadowMapJobHeader& header)
{
    const float znear = LocalNearPlane(header);
    const float zfar = header.lightRange * 1.01f;
    Matrix4x4f translate;
    translate.SetTranslate(-header.lightPosition);
    for (int f = 0; f < 6; ++f)
    {
        const float* basis = kCubemapFaceBases[f];
        const Vector3f right(basis[0], basis[1], basis[2]);
        const Vector3f up(basis[3], basis[4], basis[5]);
        const Vector3f back(basis[6], basis[7], basis[8]);
        Matrix4x4f view;
        view.SetBasisTransposed(right, up, back);
        header.cubeFaceViews[f] = Product(view, translate);
        header.cubeFaceDirections[f] = -back;
        header.cubeFaceProjections[f].SetPerspective(90.0f, 1.0f, znear, zfar);
    }
}

void FitSpot(ShadowMapJobHeader& header)
{
    Matrix4x4f mirror;
    // The light faces +z in its own space and the projection expects -z, so z is flipped after the
    // world-to-light transform.
    mirror.SetScale(Vector3f(1.0f, 1.0f, -1.0f));
    header.spotView = Product(mirror, header.light->m_WorldToLight);
    header.spotProjection.SetPerspectiveCotan(header.light->m_CotanHalfSpotAngle, LocalNearPlane(header),
                                              header.lightRange);
    Matrix4x4f projection;
    ApplyReversedDepth(header.reversedDepth, header.spotProjection, projection);
    header.worldToShadow[0] = Product(Product(TextureSpaceMatrix(), projection), header.spotView);
}

void ShadowMapJobFunction(void* userData)
{
    RunShadowMapJob(*static_cast<ShadowMapJobHeader*>(userData));
}
} // namespace

void ApplyReversedDepth(bool reversedDepth, const Matrix4x4f& projection, Matrix4x4f& out)
{
    out = projection;
    // Indices 2, 6, 10 and 14 are the z row in column-major storage. Negating it swaps the ends of
    // clip depth, so the near plane lands at 1 and the far plane at -1.
    if (reversedDepth)
        for (int index : {2, 6, 10, 14})
            out[index] = -out[index];
}

void RunShadowMapJob(ShadowMapJobHeader& header)
{
    const SharedLightData& light = *header.light;
    header.lightPosition = light.m_LightToWorld.GetPosition();
    header.lightDirection = light.m_LightToWorld.GetAxisZ();
    header.lightRange = light.m_Type == kLightArea ? light.m_AreaRange : light.m_Range;
    header.shadowType = light.m_Shadows.m_Type;
    header.shadowBias = light.m_Shadows.m_Bias;
    header.shadowNormalBias = light.m_Shadows.m_NormalBias;
    header.lightType = light.m_Type;
    CollectCasters(header);
    for (Matrix4x4f& matrix : header.worldToShadow)
    {
        matrix.SetZero();
        // Reversed depth: unused cascades put every point at depth 1, the far end.
        if (header.reversedDepth)
            matrix.Get(2, 3) = 1.0f;
    }
    // Without casters the matrices above are still reset, but no camera is fitted and the cascades
    // are left untouched.
    if (header.casters.empty())
        return;
    if (header.lightType == kLightDirectional)
        FitDirectional(header);
    else if (header.lightType == kLightPoint)
        FitPoint(header);
    else
        FitSpot(header);
}

// The job works on the caller's header directly, so the header and the light it points to must
// stay alive and unchanged until setupFence completes. Without a job queue the work is finished on
// return and the fence is not touched.
void ScheduleShadowMapJob(ShadowMapJobHeader& header)
{
    if (!HasJobQueue())
    {
        RunShadowMapJob(header);
        return;
    }
    ScheduleJob(header.setupFence, &ShadowMapJobFunction, &header);
}
