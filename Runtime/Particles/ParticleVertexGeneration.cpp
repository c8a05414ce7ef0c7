#include "Runtime/Particles/ParticleVertexGeneration.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#if defined(__SSE__)
#include <xmmintrin.h>
#endif

#include "Runtime/Core/Math/Float4.h"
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

// What every quad kernel does alike around its own corners: the particle's position, the size limits, and the
// colour, velocity, sheet frame and flips that finish the quad before it is written in the layout.
class QuadWriter
{
public:
    QuadWriter(const ParticleGeometryJobData& record, const ParticleRendererSettings& settings,
               const ParticleSharedData& shared, const ParticleRenderBuffers& buffers)
        : m_Record(record), m_Store(shared.store), m_Buffers(buffers),
          m_Mask(settings.layoutMask | kParticleStreamPosition), m_VelocityToWorld(record.particleToWorld),
          m_DepthAxis(record.depthRow.x, record.depthRow.y, record.depthRow.z)
    {
        const bool texturesUsed = (m_Mask & (kParticleStreamUV | kParticleStreamUV2)) != 0;
        m_Sheet = texturesUsed && (record.flags & kParticleFlagSheetFrames) != 0 && buffers.frames != nullptr;
        m_Flip = texturesUsed && (record.flags & kParticleFlagFlip) != 0;
        m_DefaultLayout = m_Mask == kParticleStreamsDefault;
    }

    int32_t Mask() const { return m_Mask; }

    Vector3f Position(size_t i) const
    {
        return Vector3f(m_Store.positionX.data()[i], m_Store.positionY.data()[i], m_Store.positionZ.data()[i]);
    }

    // The half sizes after the limits, which act on the larger size and scale both alike; a negative lower
    // limit collapses the quad, and so does death.
    [[gnu::always_inline]] inline void LimitSizes(ParticleQuad& quad, const Vector3f& position, size_t i) const
    {
        const float depth = Dot(m_DepthAxis, position) + m_Record.depthRow.w;
        const float sx = m_Buffers.sizeX[i];
        const float sy = m_Buffers.sizeY[i];
        const float larger = std::max(sx, sy);
        const float lower = m_Record.sizeOffsetMin + m_Record.sizeSlopeMin * depth;
        const float upper = m_Record.sizeOffsetMax + m_Record.sizeSlopeMax * depth;
        float half = lower >= 0.0f ? 0.5f * std::max(larger, lower) : 0.0f;
        if (upper >= 0.0f)
            half = std::min(half, 0.5f * upper);
        const float k = larger > 0.0f ? half / larger : 0.0f;
        const bool dead = !(m_Store.age.data()[i] < 100.0f);
        quad.halfWidth = dead ? 0.0f : sx * k;
        quad.halfHeight = dead ? 0.0f : sy * k;
    }

    // The particle's velocity in world space, without the camera's.
    Vector3f WorldVelocity(size_t i) const { return m_VelocityToWorld.MultiplyVector3(ParticleVelocity(i)); }

    Vector3f ParticleVelocity(size_t i) const
    {
        const ParticleStore& store = m_Store;
        return Vector3f(store.velocityX.data()[i] + store.animatedVelocityX.data()[i],
                        store.velocityY.data()[i] + store.animatedVelocityY.data()[i],
                        store.velocityZ.data()[i] + store.animatedVelocityZ.data()[i]);
    }

    // The quad's corners, normals, centre, rotation and half sizes are set; the rest comes from particle i.
    void Finish(uint8_t*& out, ParticleQuad& quad, size_t i)
    {
        if ((m_Mask & kParticleStreamTangent) != 0)
            quad.tangent = UnitOrZero(quad.corners[1] - quad.corners[0]);
        quad.color = m_Buffers.colors[i];
        if ((m_Mask & kParticleStreamVelocity) != 0)
            quad.velocity = WorldVelocity(i);
        quad.tables = &kDefaultUVTables;
        if (m_Sheet)
        {
            FillSheetTables(m_SheetTables, m_Buffers.frames[i], m_Record);
            quad.tables = &m_SheetTables;
        }
        int swap = 0;
        if (m_Flip)
        {
            const uint32_t seed = m_Store.randomSeed.data()[i];
            // Flipping U swaps corners 0 and 1 and 2 and 3; flipping V swaps 0 with 3 and 1 with 2.
            if (ParticleRandom01(seed, kFlipUSalt) < m_Record.flipU)
                swap ^= 1;
            if (ParticleRandom01(seed, kFlipVSalt) < m_Record.flipV)
                swap ^= 3;
        }
        for (int c = 0; c < 4; ++c)
            quad.cornerTable[c] = c ^ swap;
        if (m_DefaultLayout)
            WriteDefaultQuadVertices(out, quad);
        else
            WriteQuadVertices(out, quad, m_Mask, m_Store, i);
    }

private:
    const ParticleGeometryJobData& m_Record;
    const ParticleStore& m_Store;
    const ParticleRenderBuffers& m_Buffers;
    int32_t m_Mask;
    Matrix3x3f m_VelocityToWorld;
    Vector3f m_DepthAxis;
    bool m_Sheet = false;
    bool m_Flip = false;
    bool m_DefaultLayout = false;
    UVTables m_SheetTables;
};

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

// Four particles per step: every lane computes what the scalar kernel computes for its particle, in the same
// order of operations, so both write the same bytes.
namespace lanes
{
typedef int32_t int4 __attribute__((vector_size(16)));

[[gnu::always_inline]] inline float4 Splat(float x)
{
    return float4{x, x, x, x};
}
[[gnu::always_inline]] inline float4 Select(int4 mask, float4 yes, float4 no)
{
    return reinterpret_cast<float4>((reinterpret_cast<int4>(yes) & mask) | (reinterpret_cast<int4>(no) & ~mask));
}
// std::max and std::min lane by lane, NaN handling included.
[[gnu::always_inline]] inline float4 Max(float4 a, float4 b)
{
    return Select(a < b, b, a);
}
[[gnu::always_inline]] inline float4 Min(float4 a, float4 b)
{
    return Select(b < a, b, a);
}
[[gnu::always_inline]] inline float4 Abs(float4 x)
{
    return reinterpret_cast<float4>(reinterpret_cast<int4>(x) & int4{0x7FFFFFFF, 0x7FFFFFFF, 0x7FFFFFFF, 0x7FFFFFFF});
}
[[gnu::always_inline]] inline float4 NearestInteger(float4 x)
{
    const int4 sign = reinterpret_cast<int4>(x) & int4{INT32_MIN, INT32_MIN, INT32_MIN, INT32_MIN};
    const float4 shift = reinterpret_cast<float4>(sign | reinterpret_cast<int4>(Splat(8388608.0f)));
    const float4 shifted = x + shift;
    return shifted - shift;
}
[[gnu::always_inline]] inline float4 QuarterTurnSine(float4 x)
{
    const float4 x2 = x * x;
    return x * (6.283185f + x2 * (-41.34166f + x2 * (81.60182f + x2 * (-76.56862f + x2 * 39.657032f))));
}
[[gnu::always_inline]] inline void FastSinCos(float4 radians, float4& sine, float4& cosine)
{
    const float4 a = radians * 0.15915494f;
    cosine = QuarterTurnSine(0.25f - Abs(a - NearestInteger(a)));
    const float4 b = a - 0.25f;
    sine = QuarterTurnSine(0.25f - Abs(b - NearestInteger(b)));
}
[[gnu::always_inline]] inline float4 ReciprocalSqrt(float4 x)
{
#if defined(__SSE__)
    float4 y = reinterpret_cast<float4>(_mm_rsqrt_ps(reinterpret_cast<__m128>(x)));
    y *= 1.5f - 0.5f * x * y * y;
    return y * (1.5f - 0.5f * x * y * y);
#else
    return float4{::ReciprocalSqrt(x[0]), ::ReciprocalSqrt(x[1]), ::ReciprocalSqrt(x[2]), ::ReciprocalSqrt(x[3])};
#endif
}

// Three components of four vectors.
struct Vec
{
    float4 x, y, z;
};
[[gnu::always_inline]] inline Vec Splat(const Vector3f& v)
{
    return {Splat(v.x), Splat(v.y), Splat(v.z)};
}
[[gnu::always_inline]] inline Vec operator+(const Vec& a, const Vec& b)
{
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
[[gnu::always_inline]] inline Vec operator-(const Vec& a, const Vec& b)
{
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
[[gnu::always_inline]] inline Vec operator*(const Vec& a, float4 s)
{
    return {a.x * s, a.y * s, a.z * s};
}
[[gnu::always_inline]] inline Vec UnitOrZero(const Vec& v)
{
    const float4 lengthSquared = v.x * v.x + v.y * v.y + v.z * v.z;
    const int4 some = lengthSquared > 0.0f;
    const float4 scale = Select(some, ReciprocalSqrt(Select(some, lengthSquared, Splat(1.0f))), Splat(0.0f));
    // Lanes too short for a direction are zero, as the scalar form gives them (never 0 × infinity).
    return {Select(some, v.x * scale, Splat(0.0f)), Select(some, v.y * scale, Splat(0.0f)),
            Select(some, v.z * scale, Splat(0.0f))};
}

[[gnu::always_inline]] inline void WriteVertex(uint8_t* out, const Vec& corner, const Vec& normal, int lane,
                                               uint32_t color, const float (&uv)[2])
{
    const float values[6] = {corner.x[lane], corner.y[lane], corner.z[lane],
                             normal.x[lane], normal.y[lane], normal.z[lane]};
    std::memcpy(out, values, 24);
    std::memcpy(out + 24, &color, 4);
    std::memcpy(out + 28, uv, 8);
}
} // namespace lanes

// The billboard kernel in the default layout for z rotations outside the Facing alignment, without sheet frames
// or flips: the scalar kernel's work on four particles per step.
template <bool kPivot>
void GenerateDefaultBillboardLanes(uint8_t* vertices, const ParticleGeometryJobData& record,
                                   const ParticleRendererSettings& settings, const ParticleSharedData& shared,
                                   const ParticleRenderBuffers& buffers, const BillboardAxes& axes, bool uniform,
                                   const BillboardAxes& uniformAxes)
{
    using namespace lanes;
    const ParticleStore& store = shared.store;
    const size_t count = store.GetCount();
    const Vector3f pivot = kPivot ? settings.pivot : Vector3f::zero;
    const bool sharedDirections = uniform && !kPivot && buffers.sizeY == buffers.sizeX;
    const Vector3f direction0 = ::UnitOrZero(uniformAxes.up - uniformAxes.right) * record.normalSpread;
    const Vector3f direction1 = ::UnitOrZero(uniformAxes.up + uniformAxes.right) * record.normalSpread;
    const Vec shared0 = Splat(direction0);
    const Vec shared1 = Splat(direction1);
    const float* m = record.particleToWorld.m_Data;
    const float4 spread = Splat(record.normalSpread);
    const Vec normalBase = Splat(record.normalBase);
    const Vec right = Splat(axes.right);
    const Vec up = Splat(axes.up);
    const Vec normalAxis = Splat(axes.normal);
    const Vec uniformRight = Splat(uniformAxes.right);
    const Vec uniformUp = Splat(uniformAxes.up);
    const Vec uniformNormal = Splat(uniformAxes.normal);
    const float(&uv)[4][2] = kDefaultUVTables.uv;
    uint8_t* out = vertices;
    const size_t traversal = RoundUpToGroup(count);
    for (size_t p = 0; p < traversal; p += 4)
    {
        size_t index[4];
        for (int j = 0; j < 4; ++j)
            index[j] = buffers.order != nullptr ? buffers.order[p + size_t(j)].index : p + size_t(j);
        const auto gather = [&index](const float* values) {
            return float4{values[index[0]], values[index[1]], values[index[2]], values[index[3]]};
        };
        const float4 px = gather(store.positionX.data());
        const float4 py = gather(store.positionY.data());
        const float4 pz = gather(store.positionZ.data());
        const Vec centre = {m[0] * px + m[4] * py + m[8] * pz + m[12], m[1] * px + m[5] * py + m[9] * pz + m[13],
                            m[2] * px + m[6] * py + m[10] * pz + m[14]};
        const float4 depth =
            record.depthRow.x * px + record.depthRow.y * py + record.depthRow.z * pz + record.depthRow.w;

        const float4 sx = gather(buffers.sizeX);
        const float4 sy = gather(buffers.sizeY);
        const float4 larger = Max(sx, sy);
        const float4 lower = record.sizeOffsetMin + record.sizeSlopeMin * depth;
        const float4 upper = record.sizeOffsetMax + record.sizeSlopeMax * depth;
        float4 half = Select(lower >= 0.0f, 0.5f * Max(larger, lower), Splat(0.0f));
        half = Select(upper >= 0.0f, Min(half, 0.5f * upper), half);
        const int4 positive = larger > 0.0f;
        const float4 k = Select(positive, half / Select(positive, larger, Splat(1.0f)), Splat(0.0f));
        const int4 alive = gather(store.age.data()) < 100.0f;
        const float4 hw = Select(alive, sx * k, Splat(0.0f));
        const float4 hh = Select(alive, sy * k, Splat(0.0f));

        Vec turnedRight = uniformRight;
        Vec turnedUp = uniformUp;
        Vec turnedNormal = uniformNormal;
        if (!uniform)
        {
            float4 sz;
            float4 cz;
            FastSinCos(gather(store.rotationZ.data()), sz, cz);
            turnedRight = right * cz - up * sz;
            turnedUp = up * cz + right * sz;
            turnedNormal = normalAxis;
        }
        Vec pivotShift = {Splat(0.0f), Splat(0.0f), Splat(0.0f)};
        if constexpr (kPivot)
            pivotShift = turnedNormal * (pivot.z * sx) + turnedRight * (pivot.x * sx) + turnedUp * (pivot.y * sy);
        const Vec across = turnedRight * hw;
        const Vec above = turnedUp * hh;
        const Vec origin = centre + pivotShift;
        const Vec corners[4] = {origin - across + above, origin + across + above, origin + across - above,
                                origin - across - above};
        Vec spread0;
        Vec spread1;
        if (sharedDirections)
        {
            const float4 sign = Select(hw > 0.0f, Splat(1.0f), Select(hw < 0.0f, Splat(-1.0f), Splat(0.0f)));
            spread0 = shared0 * sign;
            spread1 = shared1 * sign;
        }
        else
        {
            spread0 = UnitOrZero(pivotShift - across + above) * spread;
            spread1 = UnitOrZero(pivotShift + across + above) * spread;
        }
        const Vec normals[4] = {normalBase + spread0, normalBase + spread1, normalBase - spread0, normalBase - spread1};
        for (int j = 0; j < 4; ++j)
        {
            const uint32_t color = buffers.colors[index[j]];
            for (int c = 0; c < 4; ++c)
            {
                WriteVertex(out, corners[c], normals[c], j, color, uv[c]);
                out += 36;
            }
        }
    }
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
    if constexpr (!kRotation3D)
    {
        if (defaultLayout && !facing && !sheet && !flip)
        {
            GenerateDefaultBillboardLanes<kPivot>(vertices, record, settings, shared, buffers, axes, uniform,
                                                  uniformAxes);
            return;
        }
    }
    const float* rotationX = kRotation3D ? store.rotationX.data() : nullptr;
    const float* rotationY = kRotation3D ? store.rotationY.data() : nullptr;
    const float* rotationZ = store.rotationZ.data();

    QuadWriter writer(record, settings, shared, buffers);
    // Reused from particle to particle: each field is written before the streams that read it, and clearing
    // the whole record per particle would cost more than the rest of its writes.
    ParticleQuad quad;
    uint8_t* out = vertices;
    const size_t traversal = RoundUpToGroup(count);
    for (size_t p = 0; p < traversal; ++p)
    {
        const size_t i = buffers.order != nullptr ? buffers.order[p].index : p;
        const Vector3f position = writer.Position(i);
        quad.centre = record.particleToWorld.MultiplyPoint3(position);
        const float sx = buffers.sizeX[i];
        const float sy = buffers.sizeY[i];
        writer.LimitSizes(quad, position, i);
        const float hw = quad.halfWidth;
        const float hh = quad.halfHeight;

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
        writer.Finish(out, quad, i);
    }
}

// The length estimate of the stretched quads: the hardware's reciprocal square root without refinement, scaled
// towards the true value; it only sets how long the fixed part of the stretch is.
[[gnu::always_inline]] inline float ReciprocalLengthEstimate(float lengthSquared)
{
#if defined(__SSE__)
    return _mm_cvtss_f32(_mm_rsqrt_ss(_mm_set_ss(lengthSquared))) * 1.0019569f;
#else
    return 1.0019569f / std::sqrt(lengthSquared);
#endif
}

// Below this the head, the tail and the camera leave no direction across the stretch.
constexpr float kNoWidthDirection = 1e-24f;

// Render mode 1: quads from the particle (head) back along its velocity relative to the camera (tail), as wide as
// the particle and flat in the image plane. All points are in camera space until the corners go to world space.
template <bool kPivot>
void GenerateStretchedQuads(uint8_t* vertices, const ParticleGeometryJobData& record,
                            const ParticleRendererSettings& settings, const ParticleSharedData& shared,
                            const ParticleRenderBuffers& buffers)
{
    const ParticleStore& store = shared.store;
    const size_t count = store.GetCount();
    if (count == 0 || vertices == nullptr)
        return;
    const Vector3f pivot = kPivot ? settings.pivot : Vector3f::zero;
    Matrix4x4f worldToCamera;
    if (!record.cameraToWorld.InvertAffine(worldToCamera))
        worldToCamera = Matrix4x4f::identity;
    const Matrix3x3f velocityToCamera(record.particleToCamera);
    const Matrix3x3f cameraRotation(record.cameraToWorld);
    const Vector3f cameraMotion = record.cameraVelocity * (record.particleScale.x * settings.cameraVelocityScale);
    const float lengthTerm = settings.lengthScale * record.particleScale.x;
    const bool normals = (settings.layoutMask & kParticleStreamNormal) != 0;

    QuadWriter writer(record, settings, shared, buffers);
    ParticleQuad quad;
    uint8_t* out = vertices;
    const size_t traversal = RoundUpToGroup(count);
    for (size_t p = 0; p < traversal; ++p)
    {
        const size_t i = buffers.order != nullptr ? buffers.order[p].index : p;
        const Vector3f position = writer.Position(i);
        quad.centre = record.particleToWorld.MultiplyPoint3(position);
        writer.LimitSizes(quad, position, i);
        const float sx = buffers.sizeX[i];
        const float sy = buffers.sizeY[i];
        const float hw = quad.halfWidth;
        const float rz = store.rotationZ.data()[i];
        quad.rotation = Vector3f(rz, rz, rz);

        const Vector3f relative = velocityToCamera.MultiplyVector3(writer.ParticleVelocity(i)) - cameraMotion;
        const float lengthSquared = Dot(relative, relative);
        const float inverse = lengthSquared > 1e-5f ? ReciprocalLengthEstimate(lengthSquared) : 0.0f;
        Vector3f head = worldToCamera.MultiplyPoint3(quad.centre) + relative * (pivot.y * sy * inverse);
        Vector3f tail = head - relative * (settings.velocityScale + lengthTerm * sy * inverse);
        const float wx = head.z * tail.y - head.y * tail.z;
        const float wy = head.x * tail.z - head.z * tail.x;
        const float widthSquared = wx * wx + wy * wy;
        Vector3f across;
        if (widthSquared > kNoWidthDirection)
        {
            const float scale = ReciprocalSqrt(widthSquared);
            const Vector3f side(wx * scale, wy * scale, 0.0f);
            head += side * (pivot.x * sx);
            tail += side * (pivot.x * sx);
            across = side * hw;
            quad.corners[0] = record.cameraToWorld.MultiplyPoint3(head + across);
            quad.corners[1] = record.cameraToWorld.MultiplyPoint3(tail + across);
            quad.corners[2] = record.cameraToWorld.MultiplyPoint3(tail - across);
            quad.corners[3] = record.cameraToWorld.MultiplyPoint3(head - across);
        }
        else
        {
            // No direction across the stretch (no relative motion, or head and tail in line with the camera): a
            // quad facing the camera with the particle's size, on the head.
            const Vector3f above(0.0f, quad.halfHeight, 0.0f);
            across = Vector3f(hw, 0.0f, 0.0f);
            quad.corners[0] = record.cameraToWorld.MultiplyPoint3(head - across + above);
            quad.corners[1] = record.cameraToWorld.MultiplyPoint3(head + across + above);
            quad.corners[2] = record.cameraToWorld.MultiplyPoint3(head + across - above);
            quad.corners[3] = record.cameraToWorld.MultiplyPoint3(head - across - above);
        }
        if (normals)
        {
            const Vector3f spread = UnitOrZero(cameraRotation.MultiplyVector3(across)) * record.normalSpread;
            quad.normals[0] = quad.normals[1] = record.normalBase + spread;
            quad.normals[2] = quad.normals[3] = record.normalBase - spread;
        }
        writer.Finish(out, quad, i);
    }
}

// Render modes 2 and 3: squares in the plane of the job's two camera-space axes (the ground, or upright facing the
// camera), turned by the z rotation; their corners lie on the diagonals at half the size from the centre.
template <bool kPivot>
void GeneratePlaneQuads(uint8_t* vertices, const ParticleGeometryJobData& record,
                        const ParticleRendererSettings& settings, const ParticleSharedData& shared,
                        const ParticleRenderBuffers& buffers)
{
    const ParticleStore& store = shared.store;
    const size_t count = store.GetCount();
    if (count == 0 || vertices == nullptr)
        return;
    const Vector3f pivot = kPivot ? settings.pivot : Vector3f::zero;
    const Matrix3x3f basis = AlignmentBasis(record, kParticleAlignView);
    const Vector3f b0 = basis.GetColumn(0);
    const Vector3f b1 = basis.GetColumn(1);
    const Vector3f b2 = basis.GetColumn(2);
    const bool normals = (settings.layoutMask & kParticleStreamNormal) != 0;

    QuadWriter writer(record, settings, shared, buffers);
    ParticleQuad quad;
    uint8_t* out = vertices;
    const size_t traversal = RoundUpToGroup(count);
    for (size_t p = 0; p < traversal; ++p)
    {
        const size_t i = buffers.order != nullptr ? buffers.order[p].index : p;
        const Vector3f position = writer.Position(i);
        quad.centre = record.particleToWorld.MultiplyPoint3(position);
        writer.LimitSizes(quad, position, i);
        const float sx = buffers.sizeX[i];
        const float sy = buffers.sizeY[i];
        const float hw = quad.halfWidth;
        const float hh = quad.halfHeight;
        const float rz = store.rotationZ.data()[i];
        quad.rotation = Vector3f(rz, rz, rz);

        float s = 0.0f;
        float c = 0.0f;
        FastSinCos(rz, s, c);
        float sphi = 0.0f;
        float cphi = 0.0f;
        FastSinCos(rz + 0.7853981f, sphi, cphi);
        Vector3f origin = quad.centre;
        if constexpr (kPivot)
            origin += b0 * (pivot.x * sx) + b1 * (pivot.z * sx * c - pivot.y * sy * s) +
                      b2 * (pivot.y * sy * c + pivot.z * sx * s);
        const Vector3f a = basis.MultiplyVector3(record.axisX * (cphi * hw) + record.axisY * (sphi * hh));
        const Vector3f b = basis.MultiplyVector3(record.axisY * (cphi * hh) - record.axisX * (sphi * hw));
        quad.corners[0] = origin + a;
        quad.corners[1] = origin + b;
        quad.corners[2] = origin - a;
        quad.corners[3] = origin - b;
        if (normals)
        {
            const Vector3f spreadA = UnitOrZero(a) * record.normalSpread;
            const Vector3f spreadB = UnitOrZero(b) * record.normalSpread;
            quad.normals[0] = record.normalBase + spreadA;
            quad.normals[1] = record.normalBase + spreadB;
            quad.normals[2] = record.normalBase - spreadA;
            quad.normals[3] = record.normalBase - spreadB;
        }
        writer.Finish(out, quad, i);
    }
}

// The kernel of the record's render mode; the billboard kernels by rotation kind.
template <bool kPivot>
void GenerateQuadsOfMode(uint8_t* vertices, const ParticleGeometryJobData& record,
                         const ParticleRendererSettings& settings, const ParticleSharedData& shared,
                         const ParticleRenderBuffers& buffers)
{
    switch (settings.renderMode)
    {
    case kParticleRenderBillboard:
        if (shared.store.hasRotation3D)
            GenerateBillboardQuads<true, kPivot>(vertices, record, settings, shared, buffers);
        else
            GenerateBillboardQuads<false, kPivot>(vertices, record, settings, shared, buffers);
        break;
    case kParticleRenderStretch:
        GenerateStretchedQuads<kPivot>(vertices, record, settings, shared, buffers);
        break;
    case kParticleRenderHorizontalBillboard:
    case kParticleRenderVerticalBillboard:
        GeneratePlaneQuads<kPivot>(vertices, record, settings, shared, buffers);
        break;
    default:
        break;
    }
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
    GenerateQuadsOfMode<true>(vertices, record, settings, shared, buffers);
}

void GenerateParticleQuadsNoPivot(uint8_t* vertices, const ParticleGeometryJobData& record,
                                  const ParticleRendererSettings& settings, const ParticleSharedData& shared,
                                  const ParticleRenderBuffers& buffers)
{
    GenerateQuadsOfMode<false>(vertices, record, settings, shared, buffers);
}
