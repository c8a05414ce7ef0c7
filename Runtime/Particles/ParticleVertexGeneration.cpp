#include "Runtime/Particles/ParticleVertexGeneration.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#if defined(__SSE__)
#include <xmmintrin.h>
#endif

#include "Runtime/Core/Math/Matrix3x3f.h"
#include "Runtime/Particles/ParticleGeometryJob.h"
#include "Runtime/Particles/ParticleRandom.h"
#include "Runtime/Particles/ParticleSystem.h"

namespace
{
// Salts of the per-particle random values the vertices carry.
constexpr uint32_t kFlipVSalt = 13945730u;
constexpr uint32_t kFlipUSalt = 693089735u;
constexpr uint32_t kRandomStreamSalt = 1068538453u;
constexpr float kDegenerateLengthSquared = 1e-5f;

// The nearest integer, ties to even, by the float's own rounding at 2^23.
float NearestInteger(float x)
{
    const float shift = std::copysign(8388608.0f, x);
    const float shifted = x + shift;
    return shifted - shift;
}

// sin(2 pi x) on [-0.25, 0.25].
float QuarterTurnSine(float x)
{
    const float x2 = x * x;
    return x * (6.283185f + x2 * (-41.34166f + x2 * (81.60182f + x2 * (-76.56862f + x2 * 39.657032f))));
}

// 1 / sqrt(x) from the hardware's estimate refined by two Newton steps: a square root and a division would
// be the dearest instructions of a quad.
[[gnu::always_inline]] inline float ReciprocalSqrt(float x)
{
#if defined(__SSE__)
    float y = _mm_cvtss_f32(_mm_rsqrt_ss(_mm_set_ss(x)));
    y *= 1.5f - 0.5f * x * y * y;
    return y * (1.5f - 0.5f * x * y * y);
#else
    return 1.0f / std::sqrt(x);
#endif
}

// Unit vector, or zero for a vector too short to have a direction.
[[gnu::always_inline]] inline Vector3f UnitOrZero(const Vector3f& v)
{
    const float lengthSquared = Dot(v, v);
    return lengthSquared > 0.0f ? v * ReciprocalSqrt(lengthSquared) : Vector3f::zero;
}

// Ry(y) Rx(x) Rz(z) from the angles' sines and cosines.
Matrix3x3f EulerFromSinCos(float sx, float cx, float sy, float cy, float sz, float cz)
{
    return Matrix3x3f(cy * cz + sy * sx * sz, sy * sx * cz - cy * sz, sy * cx, //
                      cx * sz, cx * cz, -sx,                                   //
                      cy * sx * sz - sy * cz, sy * sz + cy * sx * cz, cy * cx);
}

Matrix3x3f Multiply(const Matrix3x3f& a, const Matrix3x3f& b)
{
    Matrix3x3f out = a;
    out *= b;
    return out;
}

// sin and cos of an angle in radians. The kernels' helpers are forced inline: called out of line they make
// the loop spill its per-particle values to the stack.
[[gnu::always_inline]] inline void FastSinCos(float radians, float& sine, float& cosine)
{
    const float a = radians * 0.15915494f;
    cosine = QuarterTurnSine(0.25f - std::fabs(a - NearestInteger(a)));
    const float b = a - 0.25f;
    sine = QuarterTurnSine(0.25f - std::fabs(b - NearestInteger(b)));
}

// The axes of a billboard's basis.
struct BillboardAxes
{
    Vector3f right;
    Vector3f up;
    Vector3f normal;
};

BillboardAxes AxesOf(const Matrix3x3f& basis)
{
    return {basis.GetColumn(0), basis.GetColumn(1), basis.GetColumn(2)};
}

// Axes turned by the particle's rotation: the z angle alone about the normal, or the three Euler angles.
template <bool kRotation3D>
[[gnu::always_inline]] inline BillboardAxes RotatedAxes(const BillboardAxes& axes, float rx, float ry, float rz)
{
    float sz = 0.0f;
    float cz = 0.0f;
    FastSinCos(rz, sz, cz);
    if constexpr (!kRotation3D)
        return {axes.right * cz - axes.up * sz, axes.up * cz + axes.right * sz, axes.normal};
    else
    {
        float sx = 0.0f;
        float cx = 0.0f;
        float sy = 0.0f;
        float cy = 0.0f;
        FastSinCos(rx, sx, cx);
        FastSinCos(ry, sy, cy);
        Matrix3x3f basis;
        basis.SetColumn(0, axes.right);
        basis.SetColumn(1, axes.up);
        basis.SetColumn(2, axes.normal);
        // E(-rx, -ry, -rz): the sines change sign.
        return AxesOf(Multiply(basis, EulerFromSinCos(-sx, cx, -sy, cy, -sz, cz)));
    }
}

// The Facing alignment's basis of one particle: its normal axis points away from the camera.
BillboardAxes FacingAxes(const Vector3f& centre, const Vector3f& cameraPosition, const Vector3f& cameraUp)
{
    const Vector3f toParticle = centre - cameraPosition;
    const Vector3f forward =
        Dot(toParticle, toParticle) > kDegenerateLengthSquared ? UnitOrZero(toParticle) : Vector3f(0.0f, 0.0f, 1.0f);
    const Vector3f side = Cross(cameraUp, forward);
    const Vector3f right = Dot(side, side) > kDegenerateLengthSquared ? UnitOrZero(side) : Vector3f(1.0f, 0.0f, 0.0f);
    return {right, Cross(forward, right), forward};
}

struct UVTables
{
    float uv[4][2] = {{0.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 0.0f}, {0.0f, 0.0f}};
    float uv2[4][4] = {
        {0.0f, 1.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f, 0.0f}};
};

// The rectangles of the particle's sheet frame (UV) and of the next frame with the blend towards it (UV2).
// Tiles run left to right and rows from the top of the texture down.
void FillSheetTables(UVTables& tables, float frame, const ParticleGeometryJobData& record)
{
    const float tilesX = static_cast<float>(record.flags & kParticleFlagTilesXMask);
    const float reciprocalX = tilesX != 0.0f ? 1.0f / tilesX : 0.0f;
    const float f = frame * record.sheetTileCount;
    float n = std::trunc(f);
    if (n > f)
        n -= 1.0f;
    const auto rectangle = [&record, tilesX](float tile, float row, float(&corners)[4][2])
    {
        const float left = record.invTilesX * (tile - tilesX * row);
        const float bottom = (1.0f - record.invTilesY) - record.invTilesY * row;
        const float right = left + record.invTilesX;
        const float top = bottom + record.invTilesY;
        const float values[4][2] = {{left, top}, {right, top}, {right, bottom}, {left, bottom}};
        std::memcpy(corners, values, sizeof values);
    };
    const uint32_t channels = (record.flags & kParticleFlagUVChannelMask) >> kParticleFlagUVChannelShift;
    if ((channels & 1u) != 0)
        rectangle(n, std::floor(f * reciprocalX), tables.uv);
    if ((channels & 2u) != 0)
    {
        float next[4][2];
        rectangle(n + 1.0f, std::floor(reciprocalX + f * reciprocalX), next);
        for (int c = 0; c < 4; ++c)
        {
            tables.uv2[c][0] = next[c][0];
            tables.uv2[c][1] = next[c][1];
            tables.uv2[c][2] = f - n;
            tables.uv2[c][3] = f;
        }
    }
}

void Append(uint8_t*& out, const void* data, size_t bytes)
{
    std::memcpy(out, data, bytes);
    out += bytes;
}

void AppendVector(uint8_t*& out, const Vector3f& v)
{
    const float values[3] = {v.x, v.y, v.z};
    Append(out, values, sizeof values);
}

// What one particle's four vertices share, and what differs per corner.
struct ParticleQuad
{
    Vector3f corners[4];
    Vector3f normals[4];
    Vector3f centre;
    Vector3f tangent;
    Vector3f rotation;
    Vector3f velocity;
    float halfWidth;
    float halfHeight;
    uint32_t color;
    int cornerTable[4];
    const UVTables* tables;
};

const UVTables kDefaultUVTables;

// The default layout (position, normal, colour, UV) written directly: the same bytes as the general writer.
[[gnu::always_inline]] inline void WriteDefaultQuadVertices(uint8_t*& out, const ParticleQuad& quad)
{
    const float(&uv)[4][2] = quad.tables->uv;
    const auto vertex = [&out, &quad, &uv](int c)
    {
        std::memcpy(out, &quad.corners[c], 12);
        std::memcpy(out + 12, &quad.normals[c], 12);
        std::memcpy(out + 24, &quad.color, 4);
        std::memcpy(out + 28, uv[quad.cornerTable[c]], 8);
        out += 36;
    };
    vertex(0);
    vertex(1);
    vertex(2);
    vertex(3);
}

void WriteQuadVertices(uint8_t*& out, const ParticleQuad& quad, int32_t mask, const ParticleStore& store, size_t i)
{
    float random[4] = {};
    if ((mask & kParticleStreamRandom) != 0)
    {
        const uint32_t seed = store.randomSeed.data()[i];
        random[0] = ParticleRandom01(seed, kRandomStreamSalt);
        random[1] = ParticleRandom01(seed, kRandomStreamSalt + 1u);
        random[2] = ParticleRandom01(seed, kRandomStreamSalt + 2u);
        // The fourth value changes as the particle ages.
        random[3] = ParticleRandom01(seed + kRandomStreamSalt, static_cast<uint32_t>(store.age.data()[i] * 100000.0f));
    }
    const float zeros[4] = {};
    const auto custom = [&store, i, &zeros](int which)
    {
        const dynamic_array<ParticleVectorRecord>& data = store.vectorData[which];
        return data.capacity() != 0 ? data.data()[i].value : zeros;
    };
    for (int c = 0; c < 4; ++c)
    {
        AppendVector(out, quad.corners[c]);
        if ((mask & kParticleStreamNormal) != 0)
            AppendVector(out, quad.normals[c]);
        if ((mask & kParticleStreamColor) != 0)
            Append(out, &quad.color, 4);
        if ((mask & kParticleStreamUV) != 0)
            Append(out, quad.tables->uv[quad.cornerTable[c]], 8);
        if ((mask & kParticleStreamUV2) != 0)
            Append(out, quad.tables->uv2[quad.cornerTable[c]], 16);
        if ((mask & kParticleStreamCenter) != 0)
        {
            const float centre[4] = {quad.centre.x, quad.centre.y, quad.centre.z, static_cast<float>(c)};
            Append(out, centre, sizeof centre);
        }
        if ((mask & kParticleStreamSize) != 0)
            AppendVector(out, Vector3f(2.0f * quad.halfWidth, 2.0f * quad.halfHeight, 0.0f));
        if ((mask & kParticleStreamRotation) != 0)
            AppendVector(out, quad.rotation);
        if ((mask & kParticleStreamVelocity) != 0)
            AppendVector(out, quad.velocity);
        if ((mask & kParticleStreamLifetime) != 0)
        {
            const float lifetime[2] = {store.age.data()[i] * 0.01f, store.lifetimeRate.data()[i]};
            Append(out, lifetime, sizeof lifetime);
        }
        if ((mask & kParticleStreamCustom1) != 0)
            Append(out, custom(0), 16);
        if ((mask & kParticleStreamCustom2) != 0)
            Append(out, custom(1), 16);
        if ((mask & kParticleStreamRandom) != 0)
            Append(out, random, sizeof random);
        if ((mask & kParticleStreamTangent) != 0)
        {
            const float tangent[4] = {quad.tangent.x, quad.tangent.y, quad.tangent.z, -1.0f};
            Append(out, tangent, sizeof tangent);
        }
    }
}

// The billboard basis of the View, World and Local alignments, scaled by the emitter scale with its y and z
// trading places; the View basis for any alignment value it does not know.
Matrix3x3f AlignmentBasis(const ParticleGeometryJobData& record, int32_t alignment)
{
    Matrix3x3f basis = alignment == kParticleAlignWorld   ? Matrix3x3f::identity
                       : alignment == kParticleAlignLocal ? Matrix3x3f(record.emitterWorldRotation)
                                                          : Matrix3x3f(record.cameraToWorld);
    const float rowScale[3] = {record.particleScale.x, record.particleScale.z, record.particleScale.y};
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            basis.Get(row, column) *= rowScale[row];
    return basis;
}

// One call's billboard kernel: the z-angle or Euler-angle rotation and whether the pivot applies outside
// the Facing alignment are fixed at compile time, so that the loop keeps no per-particle branch on them.
template <bool kRotation3D, bool kPivot>
void GenerateBillboardQuads(uint8_t* vertices, const ParticleGeometryJobData& record,
                            const ParticleRendererSettings& settings, const ParticleSharedData& shared,
                            const ParticleRenderBuffers& buffers)
{
    const ParticleStore& store = shared.store;
    const size_t count = store.GetCount();
    if (count == 0 || vertices == nullptr)
        return;
    const int32_t mask = settings.layoutMask | kParticleStreamPosition;
    const int32_t alignment = settings.renderAlignment;
    const bool facing = alignment == kParticleAlignFacing;
    const bool pivoted = kPivot || facing;
    const Vector3f pivot = pivoted ? settings.pivot : Vector3f::zero;
    const BillboardAxes axes = AxesOf(AlignmentBasis(record, alignment));
    const Vector3f cameraPosition = record.cameraToWorld.GetPosition();
    const Vector3f cameraUp = record.cameraToWorld.GetAxisY();
    const bool uniform = (record.flags & kParticleFlagUniformRotation) != 0 && !facing;
    BillboardAxes uniformAxes = axes;
    if (uniform)
    {
        // One rotation for all, with exact sine and cosine.
        const Vector3f angles = kRotation3D ? Vector3f(-store.rotationX[0], -store.rotationY[0], -store.rotationZ[0])
                                            : Vector3f(0.0f, 0.0f, -store.rotationZ[0]);
        Matrix3x3f euler;
        EulerToMatrix(angles, euler);
        uniformAxes = AxesOf(Multiply(AlignmentBasis(record, alignment), euler));
    }
    const bool texturesUsed = (mask & (kParticleStreamUV | kParticleStreamUV2)) != 0;
    const bool sheet = texturesUsed && (record.flags & kParticleFlagSheetFrames) != 0 && buffers.frames != nullptr;
    const bool flip = texturesUsed && (record.flags & kParticleFlagFlip) != 0;
    const bool normals = (mask & kParticleStreamNormal) != 0;
    const bool defaultLayout = mask == kParticleStreamsDefault;
    // Square quads on one shared basis without pivot all have the same corner directions: the normals' unit
    // vectors are found once, and a particle only scales them by the sign of its size.
    const bool sharedDirections = uniform && !pivoted && buffers.sizeY == buffers.sizeX;
    const Vector3f direction0 = UnitOrZero(uniformAxes.up - uniformAxes.right) * record.normalSpread;
    const Vector3f direction1 = UnitOrZero(uniformAxes.up + uniformAxes.right) * record.normalSpread;
    const Matrix3x3f velocityToWorld(record.particleToWorld);
    const Vector3f depthAxis(record.depthRow.x, record.depthRow.y, record.depthRow.z);
    const float* positionX = store.positionX.data();
    const float* positionY = store.positionY.data();
    const float* positionZ = store.positionZ.data();
    const float* rotationX = kRotation3D ? store.rotationX.data() : nullptr;
    const float* rotationY = kRotation3D ? store.rotationY.data() : nullptr;
    const float* rotationZ = store.rotationZ.data();
    const float* age = store.age.data();

    UVTables sheetTables;
    // Reused from particle to particle: each field is written before the streams that read it, and clearing
    // the whole record per particle would cost more than the rest of its writes.
    ParticleQuad quad;
    uint8_t* out = vertices;
    const size_t traversal = RoundUpToGroup(count);
    for (size_t p = 0; p < traversal; ++p)
    {
        const size_t i = buffers.order != nullptr ? buffers.order[p].index : p;
        const Vector3f position(positionX[i], positionY[i], positionZ[i]);
        quad.centre = record.particleToWorld.MultiplyPoint3(position);
        const float depth = Dot(depthAxis, position) + record.depthRow.w;

        // Size limits act on the larger size and scale both alike; a negative lower limit collapses the quad.
        const float sx = buffers.sizeX[i];
        const float sy = buffers.sizeY[i];
        const float larger = std::max(sx, sy);
        const float lower = record.sizeOffsetMin + record.sizeSlopeMin * depth;
        const float upper = record.sizeOffsetMax + record.sizeSlopeMax * depth;
        float half = lower >= 0.0f ? 0.5f * std::max(larger, lower) : 0.0f;
        if (upper >= 0.0f)
            half = std::min(half, 0.5f * upper);
        const float k = larger > 0.0f ? half / larger : 0.0f;
        const bool dead = !(age[i] < 100.0f);
        const float hw = dead ? 0.0f : sx * k;
        const float hh = dead ? 0.0f : sy * k;
        quad.halfWidth = hw;
        quad.halfHeight = hh;

        const float rz = rotationZ[i];
        const float rx = kRotation3D ? rotationX[i] : rz;
        const float ry = kRotation3D ? rotationY[i] : rz;
        quad.rotation = Vector3f(rx, ry, rz);
        BillboardAxes turned = uniformAxes;
        if (facing)
            turned = RotatedAxes<kRotation3D>(FacingAxes(quad.centre, cameraPosition, cameraUp), rx, ry, rz);
        else if (!uniform)
            turned = RotatedAxes<kRotation3D>(axes, rx, ry, rz);

        // The pivot's z moves the quad by the size x, even with 3D sizes.
        Vector3f pivotShift = Vector3f::zero;
        if (pivoted)
            pivotShift = turned.normal * (pivot.z * sx) + turned.right * (pivot.x * sx) + turned.up * (pivot.y * sy);
        const Vector3f across = turned.right * hw;
        const Vector3f above = turned.up * hh;
        const Vector3f origin = quad.centre + pivotShift;
        quad.corners[0] = origin - across + above;
        quad.corners[1] = origin + across + above;
        quad.corners[2] = origin + across - above;
        quad.corners[3] = origin - across - above;

        if (normals)
        {
            // Corners 2 and 3 take the mirrored directions of 0 and 1, even when a pivot makes the quad
            // asymmetric.
            Vector3f spread0;
            Vector3f spread1;
            if (sharedDirections)
            {
                const float sign = hw > 0.0f ? 1.0f : hw < 0.0f ? -1.0f : 0.0f;
                spread0 = direction0 * sign;
                spread1 = direction1 * sign;
            }
            else
            {
                spread0 = UnitOrZero(pivotShift - across + above) * record.normalSpread;
                spread1 = UnitOrZero(pivotShift + across + above) * record.normalSpread;
            }
            quad.normals[0] = record.normalBase + spread0;
            quad.normals[1] = record.normalBase + spread1;
            quad.normals[2] = record.normalBase - spread0;
            quad.normals[3] = record.normalBase - spread1;
        }
        if ((mask & kParticleStreamTangent) != 0)
            quad.tangent = UnitOrZero(quad.corners[1] - quad.corners[0]);
        quad.color = buffers.colors[i];
        if ((mask & kParticleStreamVelocity) != 0)
            quad.velocity = velocityToWorld.MultiplyVector3(
                Vector3f(store.velocityX.data()[i] + store.animatedVelocityX.data()[i],
                         store.velocityY.data()[i] + store.animatedVelocityY.data()[i],
                         store.velocityZ.data()[i] + store.animatedVelocityZ.data()[i]));
        quad.tables = &kDefaultUVTables;
        if (sheet)
        {
            FillSheetTables(sheetTables, buffers.frames[i], record);
            quad.tables = &sheetTables;
        }
        int swap = 0;
        if (flip)
        {
            const uint32_t seed = store.randomSeed.data()[i];
            // Flipping U swaps corners 0 and 1 and 2 and 3; flipping V swaps 0 with 3 and 1 with 2.
            if (ParticleRandom01(seed, kFlipUSalt) < record.flipU)
                swap ^= 1;
            if (ParticleRandom01(seed, kFlipVSalt) < record.flipV)
                swap ^= 3;
        }
        for (int c = 0; c < 4; ++c)
            quad.cornerTable[c] = c ^ swap;
        if (defaultLayout)
            WriteDefaultQuadVertices(out, quad);
        else
            WriteQuadVertices(out, quad, mask, store, i);
    }
}

// The four billboard kernels: Euler-angle or z rotation, with the pivot in every alignment or only in Facing.
void GenerateBillboards3D(uint8_t* vertices, const ParticleGeometryJobData& record,
                          const ParticleRendererSettings& settings, const ParticleSharedData& shared,
                          const ParticleRenderBuffers& buffers)
{
    GenerateBillboardQuads<true, true>(vertices, record, settings, shared, buffers);
}

void GenerateBillboards(uint8_t* vertices, const ParticleGeometryJobData& record,
                        const ParticleRendererSettings& settings, const ParticleSharedData& shared,
                        const ParticleRenderBuffers& buffers)
{
    GenerateBillboardQuads<false, true>(vertices, record, settings, shared, buffers);
}

void GenerateBillboards3DNoPivot(uint8_t* vertices, const ParticleGeometryJobData& record,
                                 const ParticleRendererSettings& settings, const ParticleSharedData& shared,
                                 const ParticleRenderBuffers& buffers)
{
    GenerateBillboardQuads<true, false>(vertices, record, settings, shared, buffers);
}

void GenerateBillboardsNoPivot(uint8_t* vertices, const ParticleGeometryJobData& record,
                               const ParticleRendererSettings& settings, const ParticleSharedData& shared,
                               const ParticleRenderBuffers& buffers)
{
    GenerateBillboardQuads<false, false>(vertices, record, settings, shared, buffers);
}
} // namespace

void ParticleFastSinCos(float radians, float& sine, float& cosine)
{
    FastSinCos(radians, sine, cosine);
}

void GenerateParticleQuads(uint8_t* vertices, const ParticleGeometryJobData& record,
                           const ParticleRendererSettings& settings, const ParticleSharedData& shared,
                           const ParticleRenderBuffers& buffers)
{
    if (settings.renderMode != kParticleRenderBillboard)
        return;
    if (shared.store.hasRotation3D)
        GenerateBillboards3D(vertices, record, settings, shared, buffers);
    else
        GenerateBillboards(vertices, record, settings, shared, buffers);
}

void GenerateParticleQuadsNoPivot(uint8_t* vertices, const ParticleGeometryJobData& record,
                                  const ParticleRendererSettings& settings, const ParticleSharedData& shared,
                                  const ParticleRenderBuffers& buffers)
{
    if (settings.renderMode != kParticleRenderBillboard)
        return;
    if (shared.store.hasRotation3D)
        GenerateBillboards3DNoPivot(vertices, record, settings, shared, buffers);
    else
        GenerateBillboardsNoPivot(vertices, record, settings, shared, buffers);
}
