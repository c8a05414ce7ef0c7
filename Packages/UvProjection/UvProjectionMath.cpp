/*
 * Computes a texture coordinate for each vertex, by the camera's clip matrix or by the direction
 * around the camera, and splits triangles that cross the texture's seam. ProjectUvs picks the
 * projection once, then its loop projects, mirrors, scales and checks each vertex. FitTexture
 * supplies the scale and margin for settings whose texture keeps its aspect. SplitSeams is a
 * separate pass over finished coordinates, so its threshold and period must be in the same scale
 * as those.
 */
#include "Packages/UvProjection/UvProjectionMath.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <numbers>

#include "Packages/UvProjection/SphereCoords.h"

namespace Packages::UvProjection
{
namespace
{
// Below this clip-space w a point lies on the camera's plane and has no place in the view.
constexpr float kMinimumW = 1e-7f;
constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;

VantoEngine::Vector2 CameraViewUv(const UvProjectionSettings& settings, VantoEngine::Vector3 vertex, bool& placed)
{
    const VantoEngine::Matrix4x4& m = settings.meshToClip;
    const float x = ((m.m00 * vertex.x + m.m01 * vertex.y) + m.m02 * vertex.z) + m.m03;
    const float y = ((m.m10 * vertex.x + m.m11 * vertex.y) + m.m12 * vertex.z) + m.m13;
    const float w = ((m.m30 * vertex.x + m.m31 * vertex.y) + m.m32 * vertex.z) + m.m33;
    // Only the size of w is tested, so a point behind the camera, with negative w, is placed too.
    placed = std::fabs(w) > kMinimumW;
    if (!placed)
        return {0.0f, 0.0f};
    // Dividing by w gives -1 to 1 across the view, which is moved to 0 to 1.
    VantoEngine::Vector2 c{(x / w + 1.0f) * 0.5f, (y / w + 1.0f) * 0.5f};
    // The margin is taken off before stretching. For a square texture in a 1920 by 1080 view the
    // offset is 0.21875 and the scale 1.778, so x = 0.21875 becomes 0 and x = 0.78125 becomes 1.
    if (settings.fitted)
        c = {(c.x - settings.fit.offset.x) * settings.fit.scale.x,
             (c.y - settings.fit.offset.y) * settings.fit.scale.y};
    return c;
}

VantoEngine::Vector2 SphericalUv(const UvProjectionSettings& settings, VantoEngine::Vector3 vertex)
{
    SphereCoords s;
    s.minRadius = kMinSphereRadius;
    s.maxRadius = settings.sphereRadiusLimit;
    s.minPolar = 0.0f;
    s.maxPolar = kTwoPi;
    s.minElevation = -std::numbers::pi_v<float>;
    s.maxElevation = std::numbers::pi_v<float>;
    // Only the two angles are read afterwards, so the radius limits do not affect the result. The
    // polar angle wraps, as is the default of SphereCoords.
    s.FromPoint(settings.meshToCamera.MultiplyPoint(vertex));
    // The camera's +x direction has polar angle 0 and gives u = 1; +z has pi/2 and gives 0.75. The
    // elevation from a point stays within a quarter turn either way, so v runs from -0.5 to 0.5
    // before the shift.
    const float u = 1.0f - s.polar / kTwoPi;
    const float v = s.elevation / std::numbers::pi_v<float>;
    // Fitted, the elevation is not shifted into 0..1: the fit's own scale places it.
    if (settings.fitted)
        return {u * settings.fit.scale.x, v * settings.fit.scale.y};
    return {u, v + 0.5f};
}
} // namespace

// All three arguments must be positive, as each ends up in a divisor. For 1920 by 1080 and aspect
// 2 the view is narrower than the texture, so the height shrinks to 960: scale y is 1.125 and
// offset y is 60 / 1080. With equal aspects the scale stays 1 and the offset 0.
TextureFit FitTexture(float width, float height, float aspect)
{
    float fittedWidth = width;
    float fittedHeight = height;
    const float viewAspect = width / height;
    if (viewAspect > aspect)
        fittedWidth = height * aspect;
    else if (viewAspect < aspect)
        fittedHeight = width / aspect;
    TextureFit fit;
    fit.scale = {width / fittedWidth, height / fittedHeight};
    fit.offset = {(width - fittedWidth) * 0.5f / width, (height - fittedHeight) * 0.5f / height};
    return fit;
}

namespace
{
// One loop per projection, so that the per-vertex work carries no test of the kind.
template <bool Spherical>
int32_t ProjectLoop(const UvProjectionSettings& settings, std::span<const VantoEngine::Vector3> vertices,
                    std::span<VantoEngine::Vector2> uvs)
{
    int32_t unplaced = 0;
    for (size_t i = 0; i < vertices.size(); ++i)
    {
        bool placed = true;
        VantoEngine::Vector2 c;
        if constexpr (Spherical)
            c = SphericalUv(settings, vertices[i]);
        else
            c = CameraViewUv(settings, vertices[i], placed);
        // Mirroring comes before scaling: u = 0.25 flipped with a scale of 2 gives 1.5, while the
        // other order would give 0.5.
        if (settings.flipU)
            c.x = 1.0f - c.x;
        if (settings.flipV)
            c.y = 1.0f - c.y;
        c = {c.x * settings.uvScale, c.y * settings.uvScale};
        // Tested after the flips, because they would turn the (0, 0) of an unplaced vertex into
        // (1, 1).
        if (!placed || !std::isfinite(c.x) || !std::isfinite(c.y))
        {
            c = {0.0f, 0.0f};
            ++unplaced;
        }
        uvs[i] = c;
    }
    return unplaced;
}
} // namespace

int32_t ProjectUvs(const UvProjectionSettings& settings, std::span<const VantoEngine::Vector3> vertices,
                   std::span<VantoEngine::Vector2> uvs)
{
    return settings.type == UVProjectionType::Spherical ? ProjectLoop<true>(settings, vertices, uvs)
                                                        : ProjectLoop<false>(settings, vertices, uvs);
}

SeamSplitResult SplitSeams(std::span<const int32_t> triangles, std::span<const VantoEngine::Vector3> vertices,
                           std::span<const VantoEngine::Vector3> normals, std::span<const VantoEngine::Vector2> uvs,
                           float threshold, float period)
{
    SeamSplitResult result;
    // The old vertices keep their places at the front, so triangles that need no split keep their
    // indices.
    result.vertices.assign(vertices.begin(), vertices.end());
    const bool hasNormals = normals.size() == vertices.size();
    if (hasNormals)
        result.normals.assign(normals.begin(), normals.end());
    // Copies are indexed by the vertex count, so there must be one uv per vertex for the arrays to
    // stay in step.
    result.uvs.assign(uvs.begin(), uvs.end());
    result.triangles.reserve(triangles.size());
    // An incomplete triangle at the end of the list is left out.
    for (size_t t = 0; t + 2 < triangles.size(); t += 3)
    {
        const int32_t corners[3] = {triangles[t], triangles[t + 1], triangles[t + 2]};
        // A corner past the arrays names no vertex: the triangle cannot be drawn and is dropped.
        if (std::any_of(std::begin(corners), std::end(corners),
                        [&](int32_t corner) {
                            return corner < 0 || static_cast<size_t>(corner) >= vertices.size() ||
                                   static_cast<size_t>(corner) >= uvs.size();
                        }))
            continue;
        float u[3];
        for (int k = 0; k < 3; ++k)
            u[k] = uvs[static_cast<size_t>(corners[k])].x;
        if (std::fabs(u[1] - u[0]) <= threshold && std::fabs(u[2] - u[1]) <= threshold &&
            std::fabs(u[0] - u[2]) <= threshold)
        {
            result.triangles.insert(result.triangles.end(), corners, corners + 3);
            continue;
        }
        // -1 means that the corner keeps its original vertex.
        int32_t copy[3] = {-1, -1, -1};
        auto copyCorner = [&](int k)
        {
            const auto source = static_cast<size_t>(corners[k]);
            // The lowered value is also kept in u, so the edges compared later see the corner
            // where it now lies.
            u[k] -= period;
            copy[k] = static_cast<int32_t>(result.vertices.size());
            result.vertices.push_back(vertices[source]);
            if (hasNormals)
                result.normals.push_back(normals[source]);
            result.uvs.push_back({u[k], uvs[source].y});
        };
        // With threshold 0.5 and period 1, u = 0.9, 0.1, 0.95 first copies corner 0 to -0.1, then
        // corner 2 to -0.05, which leaves a triangle running from -0.1 to 0.1.
        if (u[1] - u[0] > threshold)
            copyCorner(1);
        else if (u[0] - u[1] > threshold)
            copyCorner(0);
        if (u[2] - u[1] > threshold)
            copyCorner(2);
        else if (u[1] - u[2] > threshold)
        {
            copyCorner(1);
            copy[2] = -1;
        }
        // The closing edge can be too long when the other two are not: 0.1, 0.4, 0.8 differs by
        // 0.7 only here, and corner 2 is copied to -0.2.
        if (u[0] - u[2] > threshold)
            copyCorner(0);
        else if (u[2] - u[0] > threshold)
            copyCorner(2);
        // Copies are not shared: a vertex on the high side of two seam triangles is copied for
        // each of them.
        for (int k = 0; k < 3; ++k)
            result.triangles.push_back(copy[k] < 0 ? corners[k] : copy[k]);
    }
    return result;
}
} // namespace Packages::UvProjection
