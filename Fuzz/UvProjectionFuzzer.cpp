// Projects texture coordinates for a mesh taken from the input (a clip matrix, vertices, their
// coordinates and triangle indices that may name anything) in both projections, then splits its seams,
// and checks the output: every coordinate is finite, and the split's arrays agree and name only
// vertices it holds.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "Packages/UvProjection/UvProjectionMath.h"

namespace
{
// The fixed fields take 82 bytes and vertices at most 3060, so a longer input would mostly add
// indices.
constexpr size_t kUvProjectionFuzzMaxBytes = 1 << 14;

struct UvFuzzReader
{
    const uint8_t* data;
    size_t size;
    size_t at = 0;

    // A failed read changes neither value nor position, and at never passes size, so the
    // subtraction cannot wrap. The copy goes through memcpy because fields after the flags byte
    // are unaligned.
    template <class T> bool Read(T& value)
    {
        if (size - at < sizeof(T))
            return false;
        std::memcpy(&value, data + at, sizeof(T));
        at += sizeof(T);
        return true;
    }
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace Packages::UvProjection;
    if (size > kUvProjectionFuzzMaxBytes)
        return 0;
    UvFuzzReader in{data, size};
    UvProjectionSettings settings;
    float matrix[16];
    for (float& element : matrix)
        if (!in.Read(element))
            return 0;
    std::memcpy(&settings.meshToClip.m00, matrix, sizeof(matrix));
    settings.meshToCamera = settings.meshToClip;
    uint8_t flags = 0;
    float aspect = 0.0f;
    float threshold = 0.0f;
    // The order of these reads is the input layout; changing it gives stored inputs another
    // meaning.
    if (!in.Read(flags) || !in.Read(aspect) || !in.Read(threshold) || !in.Read(settings.uvScale) ||
        !in.Read(settings.sphereRadiusLimit))
        return 0;
    settings.flipU = (flags & 1) != 0;
    settings.flipV = (flags & 2) != 0;
    // The aspect is a raw float: the comparison rejects NaN, zero and negatives, isfinite rejects
    // infinity, and fitting then stays off.
    settings.fitted = (flags & 4) != 0 && aspect > 0.0f && std::isfinite(aspect);
    if (settings.fitted)
        settings.fit = FitTexture(1920.0f, 1080.0f, aspect);
    uint8_t vertexCount = 0;
    if (!in.Read(vertexCount))
        return 0;
    std::vector<VantoEngine::Vector3> vertices(vertexCount);
    for (VantoEngine::Vector3& vertex : vertices)
        if (!in.Read(vertex.x) || !in.Read(vertex.y) || !in.Read(vertex.z))
            return 0;
    std::vector<int32_t> triangles;
    int16_t index = 0;
    // Takes the rest of the input two bytes at a time and ignores an odd last byte. Indices may be
    // negative or beyond the vertices, and their number need not be a multiple of three.
    while (in.Read(index))
        triangles.push_back(index);

    std::vector<VantoEngine::Vector2> uvs(vertices.size());
    // Both projections write to the same array, so the seam split below works on the spherical
    // coordinates.
    for (const UVProjectionType type : {UVProjectionType::CameraView, UVProjectionType::Spherical})
    {
        settings.type = type;
        ProjectUvs(settings, vertices, uvs);
        for (const VantoEngine::Vector2& uv : uvs)
            if (!std::isfinite(uv.x) || !std::isfinite(uv.y))
                std::abort();
    }
    // The scale is a raw float too, so a NaN or infinite one is replaced by a period of 1; the
    // threshold goes in unfiltered.
    const float period = std::isfinite(settings.uvScale) ? settings.uvScale : 1.0f;
    const SeamSplitResult split = SplitSeams(triangles, vertices, {}, uvs, threshold, period);
    if (split.uvs.size() != split.vertices.size() || split.triangles.size() % 3 != 0)
        std::abort();
    // The sizes were compared first, so a corner within the vertices is also within the
    // coordinates.
    for (const int32_t corner : split.triangles)
        if (corner < 0 || static_cast<size_t>(corner) >= split.vertices.size())
            std::abort();
    return 0;
}
