// One mesh particle's vertices in the renderer's stream layout.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "Runtime/Core/Math/Matrix3x3f.h"
#include "Runtime/GfxDevice/VertexDeclarationCache.h"
#include "Runtime/Graphics/Mesh/SharedMeshData.h"
#include "Runtime/Particles/ParticleColorMultiply.h"
#include "Runtime/Particles/ParticleGeometryJob.h"
#include "Runtime/Particles/ParticleRandom.h"
#include "Runtime/Particles/ParticleSystem.h"
#include "Runtime/Particles/ParticleSystemRenderer.h"

namespace
{
// What a missing channel reads for every vertex: zeros, or opaque white for colours.
alignas(16) constexpr uint8_t kZeroChannel[16] = {};
constexpr uint32_t kWhiteChannel = 0xFFFFFFFFu;

// A mesh channel read through its pointer and stride, so that interleaved vertices need no unpacking; a missing
// channel reads one constant with stride 0, so that the vertex loop has no branch for it.
struct ChannelReader
{
    const uint8_t* data = kZeroChannel;
    uint32_t stride = 0;
    bool present = false;

    template <class T> T Read(uint32_t vertex) const
    {
        T value;
        std::memcpy(&value, data + size_t(vertex) * stride, sizeof value);
        return value;
    }
};

// The channel when it holds at least `dimension` elements of `format`; else the constant `missing`.
ChannelReader Channel(const VertexData& vertices, int channel, int format, int dimension,
                      const void* missing = kZeroChannel)
{
    const ChannelInfo& info = vertices.GetChannel(channel);
    if (!vertices.HasChannel(channel) || info.format != format || info.dimension < dimension)
        return {static_cast<const uint8_t*>(missing), 0, false};
    return {vertices.GetChannelPointer(channel), vertices.GetChannelStride(channel), true};
}

struct Vector2
{
    float x, y;
};

void Append(uint8_t*& out, const void* value, size_t bytes)
{
    std::memcpy(out, value, bytes);
    out += bytes;
}

void AppendVector(uint8_t*& out, const Vector3f& v)
{
    Append(out, &v, 12);
}

// What the custom streams carry of one particle, the same for each of its vertices.
struct ParticleStreamValues
{
    Vector3f centre;
    Vector3f size;
    Vector3f rotation;
    Vector3f velocity;
    float lifetime[2];
    float custom[2][4];
    float random[4];
};

ParticleStreamValues StreamValues(const ParticleStore& store, size_t i, const Matrix4x4f& particleMatrix,
                                  const Matrix3x3f& rotation)
{
    ParticleStreamValues values{};
    values.centre = particleMatrix.GetPosition();
    const float sx = store.sizeX[i];
    values.size = store.hasSize3D ? Vector3f(sx, store.sizeY[i], store.sizeZ[i]) : Vector3f(sx, sx, sx);
    const float rz = store.rotationZ[i];
    values.rotation = store.hasRotation3D ? Vector3f(store.rotationX[i], store.rotationY[i], rz) : Vector3f(rz, rz, rz);
    values.velocity = rotation.MultiplyVector3(Vector3f(store.velocityX[i] + store.animatedVelocityX[i],
                                                        store.velocityY[i] + store.animatedVelocityY[i],
                                                        store.velocityZ[i] + store.animatedVelocityZ[i]));
    values.lifetime[0] = store.age[i] * 0.01f;
    values.lifetime[1] = store.lifetimeRate[i];
    for (int which = 0; which < 2; ++which)
        if (store.vectorData[which].capacity() != 0)
            std::memcpy(values.custom[which], store.vectorData[which][i].value, sizeof values.custom[which]);
    const uint32_t seed = store.randomSeed[i];
    for (uint32_t k = 0; k < 3; ++k)
        values.random[k] = ParticleRandom01(seed, k);
    values.random[3] = ParticleRandom01(seed, static_cast<uint32_t>(store.age[i] * 100000.0f));
    return values;
}

void AppendStreamValues(uint8_t*& out, int32_t mask, const ParticleStreamValues& values, uint32_t vertex)
{
    if ((mask & kParticleStreamCenter) != 0)
    {
        const float centre[4] = {values.centre.x, values.centre.y, values.centre.z, static_cast<float>(vertex)};
        Append(out, centre, 16);
    }
    if ((mask & kParticleStreamSize) != 0)
        AppendVector(out, values.size);
    if ((mask & kParticleStreamRotation) != 0)
        AppendVector(out, values.rotation);
    if ((mask & kParticleStreamVelocity) != 0)
        AppendVector(out, values.velocity);
    if ((mask & kParticleStreamLifetime) != 0)
        Append(out, values.lifetime, 8);
    if ((mask & kParticleStreamCustom1) != 0)
        Append(out, values.custom[0], 16);
    if ((mask & kParticleStreamCustom2) != 0)
        Append(out, values.custom[1], 16);
    if ((mask & kParticleStreamRandom) != 0)
        Append(out, values.random, 16);
}

// Where the particle's sheet frame puts the mesh's texture coordinates: the streams of the record's UV channel
// mask are moved into the frame's tile (stream 1 into the next frame's, with the blend towards it and the frame).
struct SheetMapping
{
    SheetMapping(const ParticleGeometryJobData& record, float frameValue)
    {
        channels = (record.flags & kParticleFlagUVChannelMask) >> kParticleFlagUVChannelShift;
        const uint32_t tiles = std::max<uint32_t>(record.flags & kParticleFlagTilesXMask, 1u);
        frame = record.sheetTileCount * frameValue;
        const float whole = std::trunc(frame);
        blend = frame - whole;
        invTilesX = record.invTilesX;
        invTilesY = record.invTilesY;
        for (int k = 0; k < 2; ++k)
        {
            const auto n = static_cast<uint32_t>(std::max(whole + float(k), 0.0f));
            tileU[k] = invTilesX * static_cast<float>(n % tiles);
            tileV[k] = 1.0f - invTilesY - invTilesY * static_cast<float>(n / tiles);
        }
    }

    bool Maps(int stream) const { return (channels >> stream & 1u) != 0; }
    Vector2 Map(int stream, Vector2 uv) const
    {
        const int k = stream == 1 ? 1 : 0;
        return {invTilesX * uv.x + tileU[k], tileV[k] + invTilesY * uv.y};
    }

    uint32_t channels = 0;
    float frame = 0.0f;
    float blend = 0.0f;
    float invTilesX = 1.0f;
    float invTilesY = 1.0f;
    float tileU[2] = {};
    float tileV[2] = {};
};

// The loop for one combination of normal, colour and tangent streams and of sheet frames, so that absent ones
// cost nothing.
template <bool kNormal, bool kColor, bool kTangent, bool kSheet>
uint8_t* WriteVertices(uint8_t* out, const VertexData& vertices, const ParticleGeometryJobData& record,
                       const ParticleStore& store, size_t particle, const ParticleRenderBuffers& buffers,
                       const Matrix4x4f& particleMatrixIn, const Matrix3x3f& rotationIn, const Vector3f& pivotIn)
{
    // Local copies: the output's bytes may alias anything reached through a reference, which would have every
    // vertex read the matrices again after each of its writes.
    const Matrix4x4f particleMatrix = particleMatrixIn;
    const Matrix3x3f rotation = rotationIn;
    const Vector3f pivotOffset = pivotIn;
    const uint32_t color = buffers.colors[particle];
    const int32_t mask = record.settings.layoutMask;
    const ChannelReader positions = Channel(vertices, kVertexChannelPosition, kElementFloat32, 3);
    const ChannelReader normals = Channel(vertices, kVertexChannelNormal, kElementFloat32, 3);
    const ChannelReader colors = Channel(vertices, kVertexChannelColor, kElementUNorm8, 4, &kWhiteChannel);
    const ChannelReader tangents = Channel(vertices, kVertexChannelTangent, kElementFloat32, 4);
    // A missing texture coordinate reads the one before it; a missing first one reads zeros.
    ChannelReader texCoords[4];
    for (int k = 0; k < 4; ++k)
    {
        texCoords[k] = Channel(vertices, kVertexChannelTexCoord0 + k, kElementFloat32, 2);
        if (!texCoords[k].present && k > 0)
            texCoords[k] = texCoords[k - 1];
    }
    const int uvStreams = record.settings.uvStreamCount;
    const bool customStreams = (mask & ~int32_t(0x3F)) != 0;
    const ParticleStreamValues values =
        customStreams ? StreamValues(store, particle, particleMatrix, rotation) : ParticleStreamValues{};
    const float zeros[2] = {};
    const SheetMapping sheet = kSheet ? SheetMapping(record, buffers.frames[particle]) : SheetMapping(record, 0.0f);
    const float blend[2] = {sheet.blend, sheet.frame};
    const uint32_t vertexCount = vertices.GetVertexCount();
    for (uint32_t v = 0; v < vertexCount; ++v)
    {
        const Vector3f position = positions.Read<Vector3f>(v) + pivotOffset;
        AppendVector(out, particleMatrix.MultiplyPoint3(position));
        if constexpr (kNormal)
            AppendVector(out, rotation.MultiplyVector3(normals.Read<Vector3f>(v)));
        if constexpr (kColor)
        {
            // White leaves the particle's colour exactly as it is: a mesh without colours needs no product.
            const uint32_t modulated = colors.present ? ModulateColor(color, colors.Read<uint32_t>(v)) : color;
            Append(out, &modulated, 4);
        }
        for (int k = 0; k < uvStreams; ++k)
        {
            Vector2 uv = texCoords[k].Read<Vector2>(v);
            if constexpr (kSheet)
            {
                if (sheet.Maps(k))
                {
                    uv = sheet.Map(k, uv);
                    Append(out, &uv, 8);
                    if (k == 1)
                        Append(out, blend, 8);
                    continue;
                }
            }
            Append(out, &uv, 8);
            if (k == 1)
                Append(out, zeros, 8);
        }
        if (customStreams)
            AppendStreamValues(out, mask, values, v);
        if constexpr (kTangent)
        {
            const Vector4f tangent = tangents.Read<Vector4f>(v);
            AppendVector(out, rotation.MultiplyVector3(Vector3f(tangent.x, tangent.y, tangent.z)));
            Append(out, &tangent.w, 4);
        }
    }
    return out;
}

using WriteVerticesFunction = uint8_t* (*)(uint8_t*, const VertexData&, const ParticleGeometryJobData&,
                                           const ParticleStore&, size_t, const ParticleRenderBuffers&,
                                           const Matrix4x4f&, const Matrix3x3f&, const Vector3f&);

// By normal (bit 0), colour (bit 1) and tangent (bit 2) presence, for the plain and the sheet writer.
template <bool kSheet>
constexpr WriteVerticesFunction kWriters[8] = {
    &WriteVertices<false, false, false, kSheet>, &WriteVertices<true, false, false, kSheet>,
    &WriteVertices<false, true, false, kSheet>,  &WriteVertices<true, true, false, kSheet>,
    &WriteVertices<false, false, true, kSheet>,  &WriteVertices<true, false, true, kSheet>,
    &WriteVertices<false, true, true, kSheet>,   &WriteVertices<true, true, true, kSheet>,
};
} // namespace

uint8_t* ParticleSystemRenderer::WriteMeshVertices(uint8_t* out, const ParticleMeshBatches::MeshEntry& mesh,
                                                   size_t particle, const ParticleGeometryJobData& record,
                                                   const ParticleRenderBuffers& buffers,
                                                   const Matrix4x4f& particleMatrix, const Matrix3x3f& rotation,
                                                   const Vector3f& pivotOffset)
{
    const int32_t mask = record.settings.layoutMask;
    const int writer = ((mask & kParticleStreamNormal) != 0 ? 1 : 0) | ((mask & kParticleStreamColor) != 0 ? 2 : 0) |
                       ((mask & kParticleStreamTangent) != 0 ? 4 : 0);
    const bool sheet = (record.flags & kParticleFlagSheetFrames) != 0 && buffers.frames != nullptr;
    return (sheet ? kWriters<true> : kWriters<false>)[writer](out, mesh.data->vertexData, record, record.shared->store,
                                                              particle, buffers, particleMatrix, rotation, pivotOffset);
}
