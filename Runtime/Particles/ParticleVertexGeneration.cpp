#include "Runtime/Particles/ParticleVertexGeneration.h"

#include <algorithm>
#include <cmath>
#include <cstring>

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

// Unit vector, or zero for a vector too short to have a direction.
Vector3f UnitOrZero(const Vector3f& v)
{
    const float lengthSquared = Dot(v, v);
    return lengthSquared > 0.0f ? v * (1.0f / std::sqrt(lengthSquared)) : Vector3f::zero;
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

// A basis turned by the particle's rotation: the z angle alone, or the three Euler angles.
Matrix3x3f RotatedBasis(const Matrix3x3f& basis, bool rotation3D, float rx, float ry, float rz)
{
    float sz = 0.0f;
    float cz = 0.0f;
    ParticleFastSinCos(rz, sz, cz);
    if (!rotation3D)
    {
        const Vector3f right = basis.GetColumn(0);
        const Vector3f up = basis.GetColumn(1);
        Matrix3x3f out = basis;
        out.SetColumn(0, right * cz - up * sz);
        out.SetColumn(1, up * cz + right * sz);
        return out;
    }
    float sx = 0.0f;
    float cx = 0.0f;
    float sy = 0.0f;
    float cy = 0.0f;
    ParticleFastSinCos(rx, sx, cx);
    ParticleFastSinCos(ry, sy, cy);
    // E(-rx, -ry, -rz): the sines change sign.
    return Multiply(basis, EulerFromSinCos(-sx, cx, -sy, cy, -sz, cz));
}

// The Facing alignment's basis of one particle: its normal axis points away from the camera.
Matrix3x3f FacingBasis(const Vector3f& centre, const Vector3f& cameraPosition, const Vector3f& cameraUp)
{
    const Vector3f toParticle = centre - cameraPosition;
    const Vector3f forward =
        Dot(toParticle, toParticle) > kDegenerateLengthSquared ? UnitOrZero(toParticle) : Vector3f(0.0f, 0.0f, 1.0f);
    const Vector3f side = Cross(cameraUp, forward);
    const Vector3f right = Dot(side, side) > kDegenerateLengthSquared ? UnitOrZero(side) : Vector3f(1.0f, 0.0f, 0.0f);
    Matrix3x3f basis;
    basis.SetColumn(0, right);
    basis.SetColumn(1, Cross(forward, right));
    basis.SetColumn(2, forward);
    return basis;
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
void WriteDefaultQuadVertices(uint8_t*& out, const ParticleQuad& quad)
{
    for (int c = 0; c < 4; ++c)
    {
        const float* uv = quad.tables->uv[quad.cornerTable[c]];
        const float values[9] = {quad.corners[c].x,
                                 quad.corners[c].y,
                                 quad.corners[c].z,
                                 quad.normals[c].x,
                                 quad.normals[c].y,
                                 quad.normals[c].z,
                                 0.0f,
                                 uv[0],
                                 uv[1]};
        std::memcpy(out, values, 24);
        std::memcpy(out + 24, &quad.color, 4);
        std::memcpy(out + 28, values + 7, 8);
        out += 36;
    }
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

void GenerateBillboards(uint8_t* vertices, const ParticleGeometryJobData& record,
                        const ParticleRendererSettings& settings, const ParticleSharedData& shared,
                        const ParticleRenderBuffers& buffers, bool withPivot)
{
    const ParticleStore& store = shared.store;
    const size_t count = store.GetCount();
    if (count == 0 || vertices == nullptr)
        return;
    const int32_t mask = settings.layoutMask | kParticleStreamPosition;
    const int32_t alignment = settings.renderAlignment;
    const bool facing = alignment == kParticleAlignFacing;
    const Vector3f pivot = withPivot || facing ? settings.pivot : Vector3f::zero;
    const bool rotation3D = store.hasRotation3D;
    const Matrix3x3f basis = AlignmentBasis(record, alignment);
    const Vector3f cameraPosition = record.cameraToWorld.GetPosition();
    const Vector3f cameraUp = record.cameraToWorld.GetAxisY();
    const bool uniform = (record.flags & kParticleFlagUniformRotation) != 0 && !facing;
    Matrix3x3f uniformBasis;
    if (uniform)
    {
        // One rotation for all, with exact sine and cosine.
        const Vector3f angles = rotation3D ? Vector3f(-store.rotationX[0], -store.rotationY[0], -store.rotationZ[0])
                                           : Vector3f(0.0f, 0.0f, -store.rotationZ[0]);
        Matrix3x3f euler;
        EulerToMatrix(angles, euler);
        uniformBasis = Multiply(basis, euler);
    }
    const bool texturesUsed = (mask & (kParticleStreamUV | kParticleStreamUV2)) != 0;
    const bool sheet = texturesUsed && (record.flags & kParticleFlagSheetFrames) != 0 && buffers.frames != nullptr;
    const bool flip = texturesUsed && (record.flags & kParticleFlagFlip) != 0;
    const Matrix3x3f velocityToWorld(record.particleToWorld);
    const Vector3f depthAxis(record.depthRow.x, record.depthRow.y, record.depthRow.z);

    UVTables sheetTables;
    uint8_t* out = vertices;
    const size_t traversal = RoundUpToGroup(count);
    for (size_t p = 0; p < traversal; ++p)
    {
        const size_t i = buffers.order != nullptr ? buffers.order[p].index : p;
        const Vector3f position(store.positionX.data()[i], store.positionY.data()[i], store.positionZ.data()[i]);
        ParticleQuad quad;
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
        const bool dead = !(store.age.data()[i] < 100.0f);
        quad.halfWidth = dead ? 0.0f : sx * k;
        quad.halfHeight = dead ? 0.0f : sy * k;

        const float rz = store.rotationZ.data()[i];
        const float rx = rotation3D ? store.rotationX.data()[i] : rz;
        const float ry = rotation3D ? store.rotationY.data()[i] : rz;
        quad.rotation = Vector3f(rx, ry, rz);
        Matrix3x3f turned;
        if (facing)
            turned = RotatedBasis(FacingBasis(quad.centre, cameraPosition, cameraUp), rotation3D, rx, ry, rz);
        else if (uniform)
            turned = uniformBasis;
        else
            turned = RotatedBasis(basis, rotation3D, rx, ry, rz);
        const Vector3f right = turned.GetColumn(0);
        const Vector3f up = turned.GetColumn(1);
        const Vector3f normalAxis = turned.GetColumn(2);

        // The pivot's z moves the quad by the size x, even with 3D sizes.
        const Vector3f shift = quad.centre + normalAxis * (pivot.z * sx);
        const float pivotX = pivot.x * sx;
        const float pivotY = pivot.y * sy;
        const float hw = quad.halfWidth;
        const float hh = quad.halfHeight;
        quad.corners[0] = shift + right * (pivotX - hw) + up * (pivotY + hh);
        quad.corners[1] = shift + right * (pivotX + hw) + up * (pivotY + hh);
        quad.corners[2] = shift + right * (pivotX + hw) + up * (pivotY - hh);
        quad.corners[3] = shift + right * (pivotX - hw) + up * (pivotY - hh);

        if ((mask & kParticleStreamNormal) != 0)
        {
            // Corners 2 and 3 take the mirrored directions of 0 and 1, even when a pivot makes the quad
            // asymmetric.
            const Vector3f spread0 = UnitOrZero(quad.corners[0] - quad.centre) * record.normalSpread;
            const Vector3f spread1 = UnitOrZero(quad.corners[1] - quad.centre) * record.normalSpread;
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
        if (mask == kParticleStreamsDefault)
            WriteDefaultQuadVertices(out, quad);
        else
            WriteQuadVertices(out, quad, mask, store, i);
    }
}
} // namespace

void ParticleFastSinCos(float radians, float& sine, float& cosine)
{
    const float a = radians * 0.15915494f;
    cosine = QuarterTurnSine(0.25f - std::fabs(a - NearestInteger(a)));
    const float b = a - 0.25f;
    sine = QuarterTurnSine(0.25f - std::fabs(b - NearestInteger(b)));
}

void GenerateParticleQuads(uint8_t* vertices, const ParticleGeometryJobData& record,
                           const ParticleRendererSettings& settings, const ParticleSharedData& shared,
                           const ParticleRenderBuffers& buffers)
{
    if (settings.renderMode == kParticleRenderBillboard)
        GenerateBillboards(vertices, record, settings, shared, buffers, true);
}

void GenerateParticleQuadsNoPivot(uint8_t* vertices, const ParticleGeometryJobData& record,
                                  const ParticleRendererSettings& settings, const ParticleSharedData& shared,
                                  const ParticleRenderBuffers& buffers)
{
    if (settings.renderMode == kParticleRenderBillboard)
        GenerateBillboards(vertices, record, settings, shared, buffers, false);
}
