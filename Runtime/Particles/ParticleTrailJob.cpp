// The trail geometry job: every particle's trail as a ribbon through its position and its recorded points, built by
// the graphics layer's line builder in camera space and written as one strip for all particles of a renderer.
#include "Runtime/Particles/ParticleTrailJob.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Graphics/LineParameters.h"
#include "Runtime/Graphics/LineRibbon.h"
#include "Runtime/Graphics/Mesh/StaticVertexFormat.h"
#include "Runtime/Graphics/Mesh/VertexFormat.h"
#include "Runtime/Particles/ParticleColorMultiply.h"
#include "Runtime/Particles/ParticleRandom.h"
#include "Runtime/Particles/ParticleSystem.h"

namespace
{
// Each salt gives its own random value from the same particle seed, so the lifetime colour, the
// trail colour and the width vary independently, yet stay the same for a particle from frame to
// frame.
constexpr uint32_t kLifetimeColorSalt = 0x591BC05Cu;
constexpr uint32_t kTrailColorSalt = 0x6CF2AC20u;
constexpr uint32_t kTrailWidthSalt = 0xFEDC345Bu;
// A Vector3f is 12 bytes, so up to 166 points (1992 bytes) fit on the stack; 167 points need 2004
// bytes and go to job memory.
constexpr size_t kStackPointBytes = 2000;

// Position, colour and texture coordinate 0 in the default element types: the 24 bytes of LineRibbonVertex.
StaticVertexFormat s_TrailVertexFormat((1u << kVertexChannelPosition) | (1u << kVertexChannelColor) |
                                       (1u << kVertexChannelTexCoord0));

// Rounds up to the next multiple of 16 and leaves exact multiples alone: 20 becomes 32, and 32
// stays 32.
size_t AlignUp16(size_t bytes)
{
    return (bytes + 15) & ~size_t(15);
}

// Gradients are evaluated four at a time, so a single value is repeated in all four places and the
// first result is taken.
ColorRGBA32 EvaluateGradient(const MinMaxGradient& gradient, float t, float r)
{
    const float times[4] = {t, t, t, t};
    const float randoms[4] = {r, r, r, r};
    ColorRGBA32 colors[4];
    gradient.EvaluateGroup(times, randoms, colors);
    return colors[0];
}

// The scratch of one job: the points of a trail and the line builder's arrays, for the longest trail.
struct TrailScratch
{
    // The extra point is the particle's own position, which leads its recorded points. A negative
    // maximum counts as 0.
    explicit TrailScratch(int32_t maxPositions) : capacity(size_t(std::max(maxPositions, 0)) + 1)
    {
        const size_t pointBytes = capacity * sizeof(Vector3f);
        points = pointBytes < kStackPointBytes
                     ? stackPoints
                     : static_cast<Vector3f*>(VANTO_MALLOC_ALIGNED(kMemTempJobAlloc, pointBytes, 16));
        // The line builder's four arrays share one allocation. Each size is rounded up to 16 so
        // that the next array starts aligned: for 5 points that is 80, 32, 48 and 48 bytes, 208 in
        // all.
        const size_t builtBytes = AlignUp16(capacity * 4 * sizeof(float));
        const size_t lengthBytes = AlignUp16(capacity * sizeof(float));
        const size_t sideBytes = AlignUp16(capacity * sizeof(Vector2f));
        block =
            static_cast<uint8_t*>(VANTO_MALLOC_ALIGNED(kMemTempJobAlloc, builtBytes + lengthBytes + 2 * sideBytes, 16));
        line.points = reinterpret_cast<float*>(block);
        line.segmentLengths = reinterpret_cast<float*>(block + builtBytes);
        line.sides = reinterpret_cast<Vector2f*>(block + builtBytes + lengthBytes);
        line.mitres = reinterpret_cast<Vector2f*>(block + builtBytes + lengthBytes + sideBytes);
        // Corner or cap vertices would add to the two per point and break the count of 2c + 4 that
        // the vertex room is based on.
        line.cornerVertices = 0;
        line.capVertices = 0;
        line.alignment = LineParameters::kFaceView;
    }
    ~TrailScratch()
    {
        // The points are freed only if they were allocated, which the address tells; short trails
        // use the array inside the object.
        if (points != stackPoints)
            VANTO_FREE(kMemTempJobAlloc, points);
        VANTO_FREE(kMemTempJobAlloc, block);
    }
    // A copy would free the same block a second time, and its points could refer to the other
    // object's stack array.
    TrailScratch(const TrailScratch&) = delete;
    TrailScratch& operator=(const TrailScratch&) = delete;

    size_t capacity;
    Vector3f stackPoints[kStackPointBytes / sizeof(Vector3f)];
    Vector3f* points = nullptr;
    uint8_t* block = nullptr;
    LineRibbonScratch line{};
};

// The width factor of a particle's trail from its render size: the stored size through the enabled size modules.
float SizeFactor(const ParticleSharedData& shared, size_t i, bool meshMode)
{
    const ParticleStore& store = shared.store;
    float sizes[3];
    EvaluateParticleSizes(shared.sizeModule, shared.sizeBySpeedModule, store.Unpack(i), store.hasSize3D, sizes);
    if (!store.hasSize3D)
        return sizes[0];
    // Uneven sizes are reduced to one width by their geometric mean: sizes 1, 8 and 27 of a mesh
    // give the cube root of 216, which is 6. For other modes depth does not count, so 4 by 9 gives
    // 6.
    return meshMode ? std::cbrt(sizes[0] * sizes[1] * sizes[2]) : std::sqrt(sizes[0] * sizes[1]);
}

// Fills the whole range from begin to end, whatever the store holds, because the number of
// vertices was fixed before the job ran. Each particle adds one ribbon at the cursor, and the
// remainder is padded at the end.
void BuildTrails(const ParticleTrailJobData& record, LineRibbonVertex* begin, LineRibbonVertex* end)
{
    LineRibbonVertex* cursor = begin;
    const ParticleStore& store = record.shared->store;
    const TrailModule& trail = record.shared->trailModule;
    if (!store.hasTrailData || store.trailMaxPositions <= 0)
    {
        // The vertices are already counted for drawing, so they are zeroed and collapse into
        // nothing instead of showing what the memory held before.
        std::fill(begin, end, LineRibbonVertex{});
        return;
    }
    TrailScratch scratch(store.trailMaxPositions);
    // The cube root of the absolute product gives one factor for all axes: a scale of 1, -8, 1
    // widens trails by 2, and mirroring never makes the width negative.
    const float scale = std::cbrt(std::fabs(record.particleScale.x * record.particleScale.y * record.particleScale.z));
    const bool tile = trail.textureMode == TrailModule::kTextureTile;
    for (size_t i = 0; i < store.GetCount(); ++i)
    {
        // The scratch arrays were sized for trailMaxPositions, so a larger count must not get past
        // this point.
        const int32_t c = std::min(store.trailCount[i], store.trailMaxPositions);
        if (c <= 0)
            continue;
        // The preparation counted these vertices; a store that changed since cannot write past them.
        if (end - cursor < 2 * c + 4)
            break;
        Vector3f* points = scratch.points;
        for (int32_t k = 1; k <= c; ++k)
        {
            // Recorded points are stored oldest first, while the ribbon runs from the particle
            // backwards. With c = 3, points 1, 2 and 3 take the stored points 2, 1 and 0.
            const ParticleVectorRecord& stored = store.TrailPoint(i, c - k);
            points[k] = Vector3f(stored.value[0], stored.value[1], stored.value[2]);
        }
        const Vector3f position(store.positionX[i], store.positionY[i], store.positionZ[i]);
        // For toWorld the recorded points are already in world space, so the particle's position
        // has to be moved there too before toCamera is applied to the whole line.
        points[0] = record.toWorld ? record.emitterToWorld.MultiplyPoint3(position) : position;
        // A dead particle left behind by its world-space trail starts the ribbon at its newest point.
        if (record.toWorld && store.age[i] > 100.0f)
            points[0] = points[1];

        const float width = scale * (record.sizeAffectsWidth ? SizeFactor(*record.shared, i, record.meshMode) : 1.0f);
        // White leaves the trail's own colours unchanged when they are multiplied with it.
        const ColorRGBA32 base =
            record.inheritParticleColor
                ? EvaluateParticleColor(record.shared->colorModule, record.shared->colorBySpeedModule, store.Unpack(i))
                : ColorRGBA32(255, 255, 255, 255);
        const uint32_t seed = store.randomSeed[i];
        // Ages are percentages and can pass 100 for a particle that its trail keeps alive, so the
        // gradient position is held at 1.
        const float age = std::clamp(store.age[i] * 0.01f, 0.0f, 1.0f);
        const ColorRGBA32 lifetime = ModulateColor(
            base, EvaluateGradient(trail.colorOverLifetime, age, ParticleRandom01(seed, kLifetimeColorSalt)));
        // Both random values are drawn once per particle, so all points of a ribbon use the same
        // blend and neither colour nor width jumps along it.
        const float colorRandom = ParticleRandom01(seed, kTrailColorSalt);
        const float widthRandom = ParticleRandom01(seed, kTrailWidthSalt);

        // The count includes the particle's position and must be set for each particle before
        // PrepareLineRibbon, which fills the scratch arrays and the total length.
        scratch.line.count = c + 1;
        float total = 0.0f;
        PrepareLineRibbon(scratch.line, total, record.toCamera, points);
        const float inverse = 1.0f / total;
        float along = 0.0f;
        MinMaxCurve::EvaluationCache widthCache;
        for (int32_t k = 0; k <= c; ++k)
        {
            along += scratch.line.segmentLengths[k];
            // The lengths are summed one by one, so rounding can carry the last point slightly
            // past the total; the clamp keeps it at 1.
            const float t = std::clamp(along * inverse, 0.0f, 1.0f);
            const ColorRGBA32 color = ModulateColor(EvaluateGradient(trail.colorOverTrail, t, colorRandom), lifetime);
            // Half the width, because the two vertices of a point are moved by h to either side of
            // it.
            const float h = 0.5f * width * trail.widthOverTrail.Evaluate(t, widthRandom, widthCache);
            // Tiling repeats the texture by distance, stretching fits it once: halfway along a
            // trail of length 6, u is 3 when tiled and 0.5 otherwise.
            const float u = tile ? t * total : t;
            const float* point = scratch.line.points + 4 * k;
            const bool endPoint = k == 0 || k == c;
            // The ends take their segment's side; the points between, the joint's mitre, which faces the other way.
            const Vector2f d = endPoint ? scratch.line.sides[k] : scratch.line.mitres[k - 1];
            const float sign = endPoint ? 1.0f : -1.0f;
            // The offset is applied in camera space, where x and y lie across the view, and
            // cameraToWorld then takes the vertex back to world space. The cursor is captured by
            // reference and moves on with each vertex.
            const auto write = [&](float side, float v)
            {
                WriteRibbonVertex(cursor, record.cameraToWorld, point[0] + side * h * d.x, point[1] + side * h * d.y,
                                  point[2], color, u, v);
            };
            // The first and last vertices are written twice, so the triangles linking one ribbon
            // to the next in the strip have no area. For c = 3 that makes 4 * 2 + 2 = 10 vertices,
            // which is 2c + 4.
            if (k == 0)
                write(sign, 1.0f);
            write(sign, 1.0f);
            write(-sign, 0.0f);
            if (k == c)
                write(-sign, 0.0f);
        }
    }
    // Whatever the ribbons left of the counted room repeats the last vertex (or is zero): degenerate, never undefined.
    if (cursor != end)
        std::fill(cursor, end, cursor != begin ? cursor[-1] : LineRibbonVertex{});
}

void ReleaseTrailRecord(ParticleTrailJobData& record)
{
    if (record.shared != nullptr)
        ParticleSystem::ReleaseShared(record.shared);
    // Clearing the pointer lets the job and the later release of the list both call this, while
    // the reference is given back only once.
    record.shared = nullptr;
}
} // namespace

ParticleTrailJobList* AllocateParticleTrailJobList(int count)
{
    // The list, its items and its records lie in one block, each part starting on a multiple of
    // 16, so a single free returns them all.
    const size_t itemsOffset = AlignUp16(sizeof(ParticleTrailJobList));
    const size_t recordsOffset = AlignUp16(itemsOffset + sizeof(DynamicVBOGeometryJobItem) * size_t(count));
    const size_t bytes = recordsOffset + sizeof(ParticleTrailJobData) * size_t(count);
    auto* block = static_cast<uint8_t*>(VANTO_MALLOC_ALIGNED(kMemTempJobAlloc, bytes, 16));
    auto* list = new (block) ParticleTrailJobList();
    list->header.items = new (block + itemsOffset) DynamicVBOGeometryJobItem[count];
    // Construction sets each record's shared pointer to null, so a record that is never filled in
    // has nothing to release.
    list->records = new (block + recordsOffset) ParticleTrailJobData[count];
    list->count = count;
    return list;
}

void ParticleTrailJob(void* data, unsigned index)
{
    auto& list = *static_cast<ParticleTrailJobList*>(data);
    const DynamicVBOGeometryJobItem& item = list.header.items[index];
    ParticleTrailJobData& record = list.records[index];
    // Without a vertex pointer there is nowhere to write, but the record's reference must still be
    // given back below.
    if (record.shared != nullptr && item.vertexPointer != nullptr)
    {
        auto* vertices = static_cast<LineRibbonVertex*>(item.vertexPointer);
        BuildTrails(record, vertices, vertices + item.vertexCount);
    }
    // The shared data is let go as soon as this record's ribbons are written, without waiting for
    // the other jobs of the list.
    ReleaseTrailRecord(record);
}

void ReleaseParticleTrailJobs(void* data)
{
    auto* list = static_cast<ParticleTrailJobList*>(data);
    // A job that never ran still holds its reference.
    for (int i = 0; i < list->count; ++i)
        ReleaseTrailRecord(list->records[i]);
    // The records are read in the loop above and lie inside this block, so the free has to come
    // last.
    VANTO_FREE(kMemTempJobAlloc, list);
}

VertexFormat* GetParticleTrailVertexFormat()
{
    return s_TrailVertexFormat.GetFormat();
}
