/*
 * Builds the list of active lights for one view from the light manager's real-time lights.
 * CullLights appends directional lights first, then tests spot and point lights against the
 * culling planes in job blocks that share one record, and turns the packed survivors into entries
 * with screen rectangles, bounds and shadow flags. On-screen lights come before off-screen ones,
 * with spots ahead of points in both groups, so index ranges of the list have a meaning. Shadow
 * slots are handed out over such ranges once their entries are filled. Appended lights hold a
 * reference until ActiveLights::Clear, which first waits for the shadow culling fences.
 */
#include "Runtime/Camera/LightCulling.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/LightManager.h"
#include "Runtime/Core/Image/TextureFormat.h"
#include "Runtime/Core/Jobs/JobBlockRanges.h"
#include "Runtime/Core/Jobs/JobSystem.h"
#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Graphics/QualitySettings.h"
#include "Runtime/Graphics/Texture.h"
#include "Runtime/Settings/PlayerSettings.h"

namespace
{
constexpr size_t kLightCullMinimumBlockSize = 16;
// Sized for the point light's cube of six quads; the spot pyramid uses five faces, four of them
// triangles.
constexpr int kLightHullMaxFaces = 6;
constexpr int kLightHullMaxFaceVertices = 4;
// A clipped convex face gains at most one vertex per clip.
constexpr int kLightClippedFaceMaxVertices = kLightHullMaxFaceVertices + 1;

AdditionalLightsCallbackArray s_AdditionalLightsCallbacks;

// A spot or point light gathered for the culling jobs.
struct LocalLightCandidate
{
    // Not owned by this struct: CullLights takes a reference for each gathered light and drops it
    // at the end, while AppendAdditionalLight relies on its caller's light.
    SharedLightData* data;
    Vector3f center;
    float radius;
};

// The jobs' shared record: each block writes only its own range of the per-light arrays and counts; the
// combine step packs the blocks' survivors in block order.
struct LocalLightCullJobData
{
    // Borrowed from CullLights, which waits for the jobs before its locals go away.
    const LightCullingInput* input = nullptr;
    const LocalLightCandidate* lights = nullptr;
    JobBlockRange blocks[kMaxJobBlockCount] = {};
    int blockCount = 0;
    // Holds indices into lights, not lights. A block writes from its own startIndex onwards, so
    // the entries have gaps until the combine step closes them.
    int* visible = nullptr;
    int* offScreen = nullptr;
    // Runs parallel to offScreen, so the two must be moved together.
    float* offScreenFade = nullptr;
    int visibleCount[kMaxJobBlockCount] = {};
    int offScreenCount[kMaxJobBlockCount] = {};
    // Rectangles and eye masks are indexed by the light's own index, not by survivor position, so
    // packing leaves them where they are.
    float (*rects)[2][4] = nullptr;
    uint8_t* eyeMasks = nullptr;
    // The totals stay 0 when there are no local lights and no job runs.
    int totalVisible = 0;
    int totalOffScreen = 0;
};

// The spot light's pyramid: apex, then the four base corners.
void GetSpotLightCorners(const Matrix4x4f& lightToWorld, float range, float cotanHalfAngle, Vector3f corners[5])
{
    // Dividing by the cotangent multiplies by the tangent of the half angle: range 10 with
    // cotangent 2 gives a half width of 5.
    const float halfWidth = range / cotanHalfAngle;
    const Vector3f apex = lightToWorld.GetPosition();
    const Vector3f x = lightToWorld.GetAxisX() * halfWidth;
    const Vector3f y = lightToWorld.GetAxisY() * halfWidth;
    const Vector3f base = apex + lightToWorld.GetAxisZ() * range;
    corners[0] = apex;
    // The base corners run round the square, so neighbours in the array share an edge;
    // BuildLightHull depends on this order.
    corners[1] = base - x - y;
    corners[2] = base + x - y;
    corners[3] = base + x + y;
    corners[4] = base - x + y;
}

// Writes the light's convex hull as separate faces and returns how many are filled: 5 for a spot
// light, 6 otherwise. Entries past that count are left uninitialised.
int BuildLightHull(const LocalLightCandidate& light, Vector3f faces[kLightHullMaxFaces][kLightHullMaxFaceVertices],
                   int vertexCounts[kLightHullMaxFaces])
{
    const SharedLightData& data = *light.data;
    if (data.m_Type == kLightSpot)
    {
        Vector3f c[5];
        GetSpotLightCorners(data.m_LightToWorld, data.m_Range, data.m_CotanHalfSpotAngle, c);
        const Vector3f base[4] = {c[1], c[2], c[3], c[4]};
        for (int i = 0; i < 4; ++i)
            faces[0][i] = base[i];
        vertexCounts[0] = 4;
        for (int i = 0; i < 4; ++i)
        {
            faces[i + 1][0] = c[0];
            faces[i + 1][1] = base[i];
            // The remainder closes the ring: for i = 3 the last side joins base corner 3 back to
            // corner 0.
            faces[i + 1][2] = base[(i + 1) % 4];
            vertexCounts[i + 1] = 3;
        }
        return 5;
    }
    const Vector3f p = data.GetWorldPosition();
    const float r = data.m_Range;
    // Each face of the cube of half-size r: axis a fixed at ±r, the other two running round the square.
    for (int axis = 0; axis < 3; ++axis)
    {
        // Picks the other two axes in cyclic order: axis 1 gives u = 2 and v = 0.
        const int u = (axis + 1) % 3;
        const int v = (axis + 2) % 3;
        for (int side = 0; side < 2; ++side)
        {
            // Two faces per axis, so axis 2 with side 1 fills face 5, the last.
            const int face = axis * 2 + side;
            const float offsets[4][2] = {{-r, -r}, {r, -r}, {r, r}, {-r, r}};
            for (int i = 0; i < 4; ++i)
            {
                Vector3f q = p;
                q[axis] += side == 0 ? -r : r;
                q[u] += offsets[i][0];
                q[v] += offsets[i][1];
                faces[face][i] = q;
            }
            vertexCounts[face] = 4;
        }
    }
    return 6;
}

// Clips each face against the plane (keeping plane · p >= 0), projects what remains and widens the box.
void ClipAndProjectBounds(const Vector3f faces[][kLightHullMaxFaceVertices], const int* vertexCounts, int faceCount,
                          const Vector4f& plane, const Matrix4x4f& worldToClip, float minMax[4])
{
    for (int f = 0; f < faceCount; ++f)
    {
        Vector3f clipped[kLightClippedFaceMaxVertices];
        int count = 0;
        const int n = vertexCounts[f];
        // Walks the edges of the face, keeping vertices on the positive side and adding a point
        // wherever an edge crosses the plane. Clipping must come before the projection, because
        // under a perspective matrix points behind the camera would divide by a negative w and
        // land mirrored on the screen.
        for (int i = 0; i < n; ++i)
        {
            const Vector3f& a = faces[f][i];
            const Vector3f& b = faces[f][(i + 1) % n];
            const float da = plane.x * a.x + plane.y * a.y + plane.z * a.z + plane.w;
            const float db = plane.x * b.x + plane.y * b.y + plane.z * b.z + plane.w;
            if (da >= 0.0f)
                clipped[count++] = a;
            // The ends lie on different sides, so da - db cannot be zero. With da = 3 and db = -1
            // the new point lies 3 / 4 of the way from a to b.
            if ((da >= 0.0f) != (db >= 0.0f))
                clipped[count++] = a + (b - a) * (da / (da - db));
        }
        for (int i = 0; i < count; ++i)
        {
            const Vector4f p = worldToClip.MultiplyVector4(Vector4f(clipped[i], 1.0f));
            float x = 0.0f;
            float y = 0.0f;
            // A w this close to zero would blow up the division, so such a point counts as the
            // screen centre.
            if (std::fabs(p.w) > 1e-7f)
            {
                x = p.x / p.w;
                y = p.y / p.w;
            }
            minMax[0] = std::min(minMax[0], x);
            minMax[1] = std::min(minMax[1], y);
            minMax[2] = std::max(minMax[2], x);
            minMax[3] = std::max(minMax[3], y);
        }
    }
    // Limits the box to the clip square. If no vertex survived, the minima stay at positive
    // infinity and the maxima at negative infinity, which the caller sees as an empty box.
    minMax[0] = std::max(minMax[0], -1.0f);
    minMax[1] = std::max(minMax[1], -1.0f);
    minMax[2] = std::min(minMax[2], 1.0f);
    minMax[3] = std::min(minMax[3], 1.0f);
}

// The light's rectangle per eye and the mask of eyes in which it is not empty.
uint8_t ComputeLightScreenRects(const LightCullingInput& input, const LocalLightCandidate& light, float rects[2][4])
{
    Vector3f faces[kLightHullMaxFaces][kLightHullMaxFaceVertices];
    int vertexCounts[kLightHullMaxFaces];
    const int faceCount = BuildLightHull(light, faces, vertexCounts);
    const Vector3f& f = input.viewDirection;
    // The plane's distance along the view direction, taken at the near projection distance;
    // viewDirection has to be of unit length for this to hold.
    const float b = Dot(f, input.cameraPosition + f * input.projectionNear);
    // Pushes the plane slightly forward, by an amount that grows with the range and the
    // coordinates, as rounding error does. With b = 30 and range 10 the offset becomes 30.004.
    const float offset = b + 0.0001f * (light.data->m_Range + std::fabs(b));
    const Vector4f plane(f.x, f.y, f.z, -offset);
    const int eyes = input.stereo ? 2 : 1;
    uint8_t mask = 0;
    for (int eye = 0; eye < eyes; ++eye)
    {
        // Both eyes share the hull and the clip plane; only the projection differs.
        const Matrix4x4f& matrix = input.stereo ? input.eyeWorldToClip[eye] : input.worldToClip;
        float minMax[4] = {std::numeric_limits<float>::infinity(), std::numeric_limits<float>::infinity(),
                           -std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity()};
        ClipAndProjectBounds(faces, vertexCounts, faceCount, plane, matrix, minMax);
        float* rect = rects[eye];
        // Strict comparisons reject zero-width boxes as well as those wholly off one side: x from
        // -2 to -1.5 clamps to a minimum of -1 and a maximum of -1.5, and fails.
        if (minMax[0] < minMax[2] && minMax[1] < minMax[3])
        {
            // Maps -1..1 to 0..1 and stores position and size, not two corners: x from -0.5 to 0.5
            // becomes position 0.25 and width 0.5.
            rect[0] = (minMax[0] + 1.0f) * 0.5f;
            rect[1] = (minMax[1] + 1.0f) * 0.5f;
            rect[2] = (minMax[2] - minMax[0]) * 0.5f;
            rect[3] = (minMax[3] - minMax[1]) * 0.5f;
            // Bit 0 is the first eye and bit 1 the second, so a light seen by both gives 3.
            // Without stereo only bit 0 can be set.
            mask |= static_cast<uint8_t>(1u << eye);
        }
        else
            rect[0] = rect[1] = rect[2] = rect[3] = 0.0f;
    }
    return mask;
}

// Sorts one block's lights into visible, off-screen and dropped. It runs alongside other blocks,
// so it may write only within its own range and to its own count entries.
void CullLocalLightsBlock(void* userData, unsigned blockIndex)
{
    LocalLightCullJobData& job = *static_cast<LocalLightCullJobData*>(userData);
    const JobBlockRange& block = job.blocks[blockIndex];
    const int start = static_cast<int>(block.startIndex);
    int visible = 0;
    int offScreen = 0;
    for (int i = start; i < start + static_cast<int>(block.count); ++i)
    {
        const LocalLightCandidate& light = job.lights[i];
        const float d = DistanceOutsidePlanes(light.center, job.input->cullingPlanes, job.input->cullingPlaneCount);
        // The distance is 0 inside the planes, so a light there is visible if its radius is above
        // zero; a zero radius fails both tests and the light is dropped.
        if (d < light.radius)
        {
            // The survivor count never runs ahead of i - start, so the write stays inside the
            // block's range.
            job.visible[start + visible++] = i;
            job.eyeMasks[i] = ComputeLightScreenRects(*job.input, light, job.rects[i]);
        }
        else if (d < 2.0f * light.radius)
        {
            job.offScreen[start + offScreen] = i;
            // Falls from 1 at one radius outside to 0 at two: with radius 10 and distance 15 the
            // fade is 0.5. Lights further out are not kept.
            job.offScreenFade[start + offScreen] = 1.0f - (d - light.radius) / light.radius;
            ++offScreen;
        }
    }
    job.visibleCount[blockIndex] = visible;
    job.offScreenCount[blockIndex] = offScreen;
}

// Packs in place, and must run after the blocks have finished. Writing never overtakes reading, as
// earlier blocks yield no more survivors than they had lights. If two blocks of 16 keep 5 and 7,
// the second block's entries move from 16 onwards to 5 onwards, for a total of 12.
void CombineLocalLightBlocks(void* userData)
{
    LocalLightCullJobData& job = *static_cast<LocalLightCullJobData*>(userData);
    int visible = 0;
    int offScreen = 0;
    for (int b = 0; b < job.blockCount; ++b)
    {
        const int start = static_cast<int>(job.blocks[b].startIndex);
        for (int i = 0; i < job.visibleCount[b]; ++i)
            job.visible[visible++] = job.visible[start + i];
        for (int i = 0; i < job.offScreenCount[b]; ++i)
        {
            job.offScreenFade[offScreen] = job.offScreenFade[start + i];
            job.offScreen[offScreen++] = job.offScreen[start + i];
        }
    }
    job.totalVisible = visible;
    job.totalOffScreen = offScreen;
}

void FillCookie(ActiveLight& active, const SharedLightData& data)
{
    // Follows the light's flag even if the texture turns out to be null; the binding then keeps
    // its default values.
    active.hasCookie = data.m_HasCookie;
    active.cookieTexture = TextureBinding{};
    const Texture* cookie = data.m_HasCookie ? data.GetCookie() : nullptr;
    if (cookie == nullptr)
        return;
    active.cookieTexture.textureID = static_cast<int32_t>(cookie->GetTextureID());
    active.cookieTexture.dimension = cookie->GetDimension();
    const Vector2f texel = cookie->GetTexelSize();
    active.cookieTexture.texelSize[0] = texel.x;
    active.cookieTexture.texelSize[1] = texel.y;
    active.cookieTexture.texelSize[2] = static_cast<float>(cookie->GetDataWidth());
    active.cookieTexture.texelSize[3] = static_cast<float>(cookie->GetDataHeight());
    const Vector4f decode = GetTextureDecodeValues(cookie->GetUsageMode(), GetActiveColorSpace() == 1);
    active.cookieTexture.hdrDecode[0] = decode.x;
    active.cookieTexture.hdrDecode[1] = decode.y;
    active.cookieTexture.hdrDecode[2] = decode.z;
    active.cookieTexture.hdrDecode[3] = decode.w;
}

// Fills what directional and local lights have in common. Shadow slot, visibility and screen
// rectangles are left to the caller.
void FillCommon(ActiveLight& active, const SharedLightData& data)
{
    // A non-negative baked index gives 1, which FillLocalActiveLight later uses to hide lights
    // that need no real-time drawing.
    active.bakeType = data.m_BakedIndex >= 0 ? 1 : 0;
    active.cullingMask = data.m_CullingMask;
    FillCookie(active, data);
    active.renderMode = data.m_RenderMode;
    active.type = data.m_Type;
    active.luminance = GetLightLuminance(data);
}

// Adds up the squared gap on each axis between the sphere's centre and the box; an axis within the
// box adds nothing. Gaps of 3 and 4 give 25, so the radius must exceed 5, and mere touching does
// not count.
bool BoxMeetsSphere(const float center[3], const float extents[3], const Vector3f& sphereCenter, float radius)
{
    float distance = 0.0f;
    for (int i = 0; i < 3; ++i)
    {
        const float low = center[i] - extents[i];
        const float high = center[i] + extents[i];
        const float v = sphereCenter[i];
        if (v < low)
            distance += (low - v) * (low - v);
        else if (v > high)
            distance += (v - high) * (v - high);
    }
    return distance < radius * radius;
}

// Completes an entry for a spot or point light, on screen or off. Null rects stand for an
// off-screen light and give zero rectangles. The later steps depend on the earlier ones: bounds
// and nearest depth come first, then shadow visibility, then the baked-light check that reads it.
void FillLocalActiveLight(ActiveLight& active, const LocalLightCandidate& light, const LightCullingInput& input,
                          const LightCullView& view, const float rects[2][4], bool onScreen, float fade)
{
    const SharedLightData& data = *light.data;
    FillCommon(active, data);
    active.shadowSlot = -1;
    active.litOnScreen = onScreen;
    active.offScreen = !onScreen;
    active.fade = fade;
    for (int eye = 0; eye < 2; ++eye)
        for (int i = 0; i < 4; ++i)
            active.screenRects[eye][i] = rects != nullptr ? rects[eye][i] : 0.0f;
    active.stereo = onScreen && input.stereo;
    active.boundingSphere = Vector4f(light.center, light.radius);
    active.position = data.GetWorldPosition();
    active.range = data.m_Range;

    const Vector3f& c = light.center;
    const float r = light.radius;
    // Depth of the sphere's centre along the view direction, measured from the camera, since d0 is
    // minus the camera's own depth.
    const float z = Dot(view.forward, c) + view.d0;
    // Both planes are drawn inwards a little, so a light just short of one still counts as
    // crossing it: a far distance of 1000 is tested as 999.
    const float nearPlane = input.nearDistance * 1.001f;
    const float farPlane = input.farDistance * 0.999f;
    float dist;
    if (data.m_Type == kLightSpot)
    {
        Vector3f corners[5];
        GetSpotLightCorners(data.m_LightToWorld, data.m_Range, data.m_CotanHalfSpotAngle, corners);
        float minDepth = std::numeric_limits<float>::infinity();
        float maxDepth = -std::numeric_limits<float>::infinity();
        // The box starts as the single apex point and grows over the corners.
        Vector3f low = corners[0];
        Vector3f high = corners[0];
        for (const Vector3f& p : corners)
        {
            const float depth = Dot(view.forward, p) + view.d0;
            minDepth = std::min(minDepth, depth);
            maxDepth = std::max(maxDepth, depth);
            for (int i = 0; i < 3; ++i)
            {
                low[i] = std::min(low[i], p[i]);
                high[i] = std::max(high[i], p[i]);
            }
        }
        active.crossesNearPlane = minDepth <= nearPlane;
        active.crossesFarPlane = farPlane <= maxDepth;
        // The cone lies within both the sphere and the pyramid's depth span, so the larger of the
        // two lower bounds is the tighter one: z = 20, r = 8 and minDepth = 15 give 15, not 12.
        dist = std::max(z - r, minDepth);
        // A spot light starting beyond the far distance keeps its entry in the list but loses its
        // rectangles, and AssignShadowedLightSlots will pass over it.
        if (dist > input.farDistance)
        {
            active.litOnScreen = false;
            for (auto& rect : active.screenRects)
                rect[0] = rect[1] = rect[2] = rect[3] = 0.0f;
        }
        for (int i = 0; i < 3; ++i)
        {
            active.boundsCenter[i] = (low[i] + high[i]) * 0.5f;
            active.boundsExtents[i] = (high[i] - low[i]) * 0.5f;
        }
    }
    else
    {
        dist = z - r;
        for (int i = 0; i < 3; ++i)
        {
            active.boundsCenter[i] = c[i];
            active.boundsExtents[i] = r;
        }
        // The crossing tests use 1.27 radii where dist uses one. With z = 10 and r = 8 the near
        // side comes to -0.16 and crosses the near plane, though dist is 2.
        active.crossesNearPlane = z - 1.27f * r <= nearPlane;
        active.crossesFarPlane = farPlane <= z + 1.27f * r;
    }

    // Shadows need the light's nearest depth to be inside the shadow distance, and a view that
    // allows shadows at all.
    active.shadowsVisible = dist < input.shadowDistance ? view.shadowsPossible : false;
    if (active.shadowsVisible && input.useCullingSphere)
    {
        const float reach = r + input.cullingSphereRadius;
        // Compares squares to avoid a root, and accepts spheres that just touch.
        const bool spheresMeet = SqrMagnitude(c - input.cullingSphereCenter) <= reach * reach;
        const Vector3f boxCenter(active.boundsCenter[0], active.boundsCenter[1], active.boundsCenter[2]);
        // The box can be tighter than the sphere, above all for a narrow spot light, so both must
        // meet the culling sphere. A box centre inside the sphere settles the question without the
        // per-axis test.
        const bool boxMeets = Magnitude(boxCenter - input.cullingSphereCenter) < input.cullingSphereRadius ||
                              BoxMeetsSphere(active.boundsCenter, active.boundsExtents, input.cullingSphereCenter,
                                             input.cullingSphereRadius);
        active.shadowsVisible = spheresMeet && boxMeets;
    }
    // Its direct light is in the lightmaps unless its shadows still need drawing.
    if (active.bakeType == 1 && !active.shadowsVisible)
    {
        active.litOnScreen = false;
        for (auto& rect : active.screenRects)
            rect[0] = rect[1] = rect[2] = rect[3] = 0.0f;
    }
}
} // namespace

AdditionalLightsCallbackArray& GetAdditionalLightsCallbacks()
{
    return s_AdditionalLightsCallbacks;
}

// Adds a light outside the gathered set to a view that CullLights has prepared. It does not test
// the culling planes: a light is refused only if the view has no input or its rectangle is empty
// in each eye, and the list is then unchanged.
bool AppendAdditionalLight(const LightCullView& view, ActiveLights& out, SharedLightData& data)
{
    if (view.input == nullptr)
        return false;
    const LocalLightCandidate light{&data, data.GetWorldPosition(),
                                    data.m_Type == kLightArea ? data.m_AreaRange : data.m_Range};
    // Zeroed because without stereo only the first eye's rectangle is computed, while both are
    // copied into the entry.
    float rects[2][4] = {};
    if (ComputeLightScreenRects(*view.input, light, rects) == 0)
        return false;
    ActiveLight& active = out.Append(data);
    FillLocalActiveLight(active, light, *view.input, view, rects, true, 1.0f);
    return true;
}

ActiveLights::ActiveLights() : lights(kMemTempJobAlloc), shadowedLights(kMemTempJobAlloc) {}

ActiveLights::~ActiveLights()
{
    Clear();
}

void ActiveLights::Clear()
{
    for (ShadowedLightRecord& record : shadowedLights)
    {
        // Waits for the record's culling job before its index lists are freed, so that no job is
        // left using the memory.
        SyncFence(record.cullingFence);
        for (VisibleIndices& list : record.visibleCasters)
            VANTO_FREE(kMemTempJobAlloc, list.indices);
    }
    // Gives back the references taken in Append, which must happen while the entries still exist.
    for (ActiveLight& light : lights)
        light.lightData->Release();
    lights.clear_dealloc();
    shadowedLights.clear_dealloc();
    hasMainLight = false;
    directionalCount = onScreenSpotCount = onScreenPointCount = offScreenSpotCount = offScreenPointCount = 0;
    directionalShadows = false;
}

// Takes the reference that Clear releases. The returned entry lives inside the array, so a further
// Append may move it; fill it before adding another.
ActiveLight& ActiveLights::Append(SharedLightData& data)
{
    data.AddRef();
    ActiveLight light;
    light.lightData = &data;
    lights.push_back(light);
    return lights.back();
}

// Returns the smallest violation among the planes the point is behind: signed distances of -3 and
// -8 give 3. That never exceeds the true distance to the enclosed volume, so culling errs towards
// keeping lights. A point behind no plane, or an empty plane list, gives 0.
float DistanceOutsidePlanes(const Vector3f& point, const Plane* planes, int planeCount)
{
    float closest = -std::numeric_limits<float>::infinity();
    bool outside = false;
    for (int i = 0; i < planeCount; ++i)
    {
        const float distance = planes[i].GetDistanceToPoint(point);
        if (distance < 0.0f && distance > closest)
        {
            closest = distance;
            outside = true;
        }
    }
    return outside ? -closest : 0.0f;
}

// Links the lights in [begin, end) that cast visible shadows to new records, in both directions,
// and returns how many were added. Slots continue from the records already present: after two
// directional lights the next slot is 2.
int AssignShadowedLightSlots(ActiveLights& lights, size_t begin, size_t end)
{
    int added = 0;
    for (size_t i = begin; i < end; ++i)
    {
        ActiveLight& light = lights.lights[i];
        if (light.litOnScreen && light.shadowsVisible && light.lightData->m_Shadows.m_Type != 0)
        {
            light.shadowSlot = static_cast<int32_t>(lights.shadowedLights.size());
            ShadowedLightRecord record;
            record.activeLightIndex = static_cast<int32_t>(i);
            lights.shadowedLights.push_back(record);
            ++added;
        }
        else
            light.shadowSlot = -1;
    }
    return added;
}

void CullLights(LightManager& manager, const LightCullingInput& input, ActiveLights& out)
{
    // Drops the previous result first, so one ActiveLights object can be reused from call to call.
    out.Clear();
    const size_t listed = manager.CountLights();
    // With callbacks registered the work goes on even without listed lights, because a callback
    // may add some.
    if (listed == 0 && GetAdditionalLightsCallbacks().GetCount() == 0)
        return;

    // Gather the real-time lights: directional ones apart, spot and point ones with their spheres.
    dynamic_array<SharedLightData*> directional(kMemTempJobAlloc);
    dynamic_array<LocalLightCandidate> local(kMemTempJobAlloc);
    directional.reserve(listed);
    local.reserve(listed);
    for (Light& light : manager.GetAllLights())
    {
        SharedLightData& data = light.GetLightData();
        if (!IsRealtimeLight(data, input.cullingMask))
            continue;
        switch (data.m_Type)
        {
        case kLightDirectional:
            directional.push_back(&data);
            break;
        case kLightSpot:
        case kLightPoint:
        {
            // The sphere is centred on the apex and must reach the rim of the cone's base, which
            // is further away than the range. Range 10 with a half angle of 60 degrees has an
            // inverse cosine of 2, so the radius is 20.
            const float radius = data.m_Type == kLightSpot ? data.m_Range * data.m_InvCosHalfSpotAngle : data.m_Range;
            data.AddRef();
            local.push_back({&data, data.GetWorldPosition(), radius});
            break;
        }
        default:
            ErrorStringObject("Unsupported light type", light.GetInstanceID());
            break;
        }
    }

    // The additional-light callbacks may change or destroy lights before every gathered one is appended.
    struct GatheredLightReferences
    {
        dynamic_array<LocalLightCandidate>& lights;
        // Runs on leaving the function. The guard is declared after the local array, so it is
        // destroyed first and can still read the entries.
        ~GatheredLightReferences()
        {
            for (LocalLightCandidate& light : lights)
                light.data->Release();
        }
    } gatheredReferences{local};

    // Directional lights: the main one first.
    const int main = FindMainLight(directional.data(), static_cast<int>(directional.size()));
    // Directional lights have no place or extent: they get infinite bounds and a full-screen
    // rectangle for both eyes, and skip the plane test.
    auto appendDirectional = [&out](SharedLightData& data)
    {
        ActiveLight& active = out.Append(data);
        FillCommon(active, data);
        active.shadowSlot = -1;
        active.shadowsVisible = true;
        active.litOnScreen = true;
        const float infinity = std::numeric_limits<float>::infinity();
        for (int i = 0; i < 3; ++i)
            active.boundsExtents[i] = infinity;
        for (auto& rect : active.screenRects)
        {
            rect[0] = rect[1] = 0.0f;
            rect[2] = rect[3] = 1.0f;
        }
        if (data.m_Shadows.m_Type != 0)
            out.directionalShadows = true;
    };
    if (main >= 0)
    {
        appendDirectional(*directional[static_cast<size_t>(main)]);
        out.hasMainLight = true;
    }
    // Passes over the main light, which is already in the list. If none was found, main is
    // negative and matches no index.
    for (size_t i = 0; i < directional.size(); ++i)
        if (static_cast<int>(i) != main)
            appendDirectional(*directional[i]);
    // Must be taken now, while the list holds nothing but directional lights.
    out.directionalCount = out.lights.size();
    // Gives directional lights the first slots, without the quality and render path conditions
    // applied to local lights at the end.
    AssignShadowedLightSlots(out, 0, out.lights.size());

    // Spot and point lights against the culling planes, in job blocks.
    const size_t localCount = local.size();
    LocalLightCullJobData job;
    dynamic_array<int> visible(kMemTempJobAlloc);
    dynamic_array<int> offScreen(kMemTempJobAlloc);
    dynamic_array<float> offScreenFade(kMemTempJobAlloc);
    dynamic_array<uint8_t> eyeMasks(kMemTempJobAlloc);
    dynamic_array<float> rects(kMemTempJobAlloc);
    // These three can start uninitialised because only the packed front part is read after the
    // combine step.
    visible.resize_uninitialized(localCount);
    offScreen.resize_uninitialized(localCount);
    offScreenFade.resize_uninitialized(localCount);
    eyeMasks.resize_initialized(localCount, 0);
    // Eight floats per light: two eyes with four values each, viewed below as [2][4] blocks.
    rects.resize_initialized(localCount * 8, 0.0f);
    if (localCount != 0)
    {
        job.input = &input;
        job.lights = local.data();
        job.visible = visible.data();
        job.offScreen = offScreen.data();
        job.offScreenFade = offScreenFade.data();
        job.eyeMasks = eyeMasks.data();
        job.rects = reinterpret_cast<float(*)[2][4]>(rects.data());
        job.blockCount = SplitRangeIntoJobBlocks(job.blocks, localCount, kLightCullMinimumBlockSize);
        if (HasJobQueue())
        {
            JobFence fence;
            ScheduleJobForEachWithCombine(fence, &CullLocalLightsBlock, &job, job.blockCount, JobFence(),
                                          &CombineLocalLightBlocks);
            // The job record and its arrays are locals, so the wait has to come before anything
            // reads them or the function leaves.
            SyncFence(fence);
        }
        else
        {
            // Without a job queue the same two functions run here in the same order, blocks first
            // and then one combine, with the same result.
            for (int b = 0; b < job.blockCount; ++b)
                CullLocalLightsBlock(&job, static_cast<unsigned>(b));
            CombineLocalLightBlocks(&job);
        }
    }
    // Cuts the arrays down to the packed survivors; the loops below go by their sizes.
    visible.resize_uninitialized(static_cast<size_t>(job.totalVisible));
    offScreen.resize_uninitialized(static_cast<size_t>(job.totalOffScreen));
    offScreenFade.resize_uninitialized(static_cast<size_t>(job.totalOffScreen));

    LightCullView view;
    view.forward = input.viewDirection;
    view.d0 = -Dot(input.viewDirection, input.cameraPosition);
    view.farDistance = input.farDistance;
    // A shadow distance no greater than the near distance rules out shadows for the local lights
    // of this view.
    view.shadowsPossible = input.shadowDistance > input.nearDistance;
    view.input = &input;

    // On-screen spot lights, then point lights, each followed by the lights the callbacks add.
    const size_t firstLocal = out.lights.size();
    for (const int type : {static_cast<int>(kLightSpot), static_cast<int>(kLightPoint)})
    {
        uint64_t counter = 0;
        for (const int index : visible)
        {
            const LocalLightCandidate& light = local[static_cast<size_t>(index)];
            if (light.data->m_Type != type)
                continue;
            // The sphere passed the plane test but the projected hull is empty in each eye. The
            // light joins the off-screen list at full fade, and the later loop picks it up there.
            if (eyeMasks[static_cast<size_t>(index)] == 0)
            {
                offScreen.push_back(index);
                offScreenFade.push_back(1.0f);
                continue;
            }
            ActiveLight& active = out.Append(*light.data);
            FillLocalActiveLight(active, light, input, view, job.rects[index], true, 1.0f);
            ++counter;
        }
        GetAdditionalLightsCallbacks().Invoke(view, out, counter, type);
        (type == kLightSpot ? out.onScreenSpotCount : out.onScreenPointCount) = counter;
    }
    // Marks the end of the on-screen entries, callback additions included, before off-screen ones
    // follow.
    const size_t endOnScreen = out.lights.size();

    // Off-screen spot lights, then point lights.
    for (const int type : {static_cast<int>(kLightSpot), static_cast<int>(kLightPoint)})
    {
        uint64_t counter = 0;
        for (size_t i = 0; i < offScreen.size(); ++i)
        {
            const LocalLightCandidate& light = local[static_cast<size_t>(offScreen[i])];
            if (light.data->m_Type != type)
                continue;
            ActiveLight& active = out.Append(*light.data);
            // No rectangles are passed, so the entry gets zeros and is flagged off-screen, with
            // the fade from the cull job or 1 if it was moved over above.
            FillLocalActiveLight(active, light, input, view, nullptr, false, offScreenFade[i]);
            ++counter;
        }
        (type == kLightSpot ? out.offScreenSpotCount : out.offScreenPointCount) = counter;
    }

    const QualitySettings* quality = GetQualitySettingsPtr();
    // The range leaves out directional lights, which have their slots already, and off-screen
    // lights. If the condition fails, the gathered local lights keep the slot of -1 they were
    // filled with.
    if (quality != nullptr && quality->GetCurrent().shadows != 0 && input.renderPath != 0)
        AssignShadowedLightSlots(out, firstLocal, endOnScreen);
}
