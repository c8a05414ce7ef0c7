// The geometry job's Mesh mode: a transformed copy of one of the renderer's meshes per particle.
#include <cmath>

#include "Runtime/Core/Math/Matrix3x3f.h"
#include "Runtime/Core/Math/QuaternionMath.h"
#include "Runtime/Graphics/Mesh/SharedMeshData.h"
#include "Runtime/Particles/ParticleGeometryJob.h"
#include "Runtime/Particles/ParticleRandom.h"
#include "Runtime/Particles/ParticleSystem.h"
#include "Runtime/Particles/ParticleSystemRenderer.h"

namespace
{
constexpr uint32_t kMeshChoiceSalt = 0xBC524E5Fu;
constexpr int kEulerOrderZXY = 4;

Quaternionf ParticleRotation(const ParticleStore& store, size_t i)
{
    if (store.hasRotation3D)
        return EulerToQuaternion(Vector3f(store.rotationX[i], store.rotationY[i], store.rotationZ[i]), kEulerOrderZXY);
    Vector3f axis(store.rotationAxisX[i], store.rotationAxisY[i], store.rotationAxisZ[i]);
    const float lengthSquared = Dot(axis, axis);
    // Without an axis of its own the particle turns about y.
    axis = lengthSquared > 1e-5f ? axis * (1.0f / std::sqrt(lengthSquared)) : Vector3f(0.0f, 1.0f, 0.0f);
    const float half = 0.5f * store.rotationZ[i];
    const float sine = std::sin(half);
    return Quaternionf(axis.x * sine, axis.y * sine, axis.z * sine, std::cos(half));
}
} // namespace

int ChooseParticleMesh(uint32_t seed, int meshCount)
{
    const float r = ParticleRandom01(seed, kMeshChoiceSalt);
    for (int mesh = 0; mesh < meshCount; ++mesh)
        if (float(mesh) / float(meshCount) <= r && r <= float(mesh + 1) / float(meshCount))
            return mesh;
    return -1;
}

void ParticleSystemRenderer::WriteMeshParticles(uint8_t* vertices, uint16_t* indices,
                                                const ParticleGeometryJobData& record,
                                                const ParticleRenderBuffers& buffers)
{
    const ParticleStore& store = record.shared->store;
    const ParticleMeshBatches& batches = record.meshBatches;
    const Vector3f& pivot = record.settings.pivot;
    const bool worldSpace = (record.flags & kParticleFlagLocalSpace) == 0;
    int32_t batchVertices = 0;
    int batch = 0;
    for (size_t j = 0; j < store.GetCount(); ++j)
    {
        const size_t i = buffers.order != nullptr ? buffers.order[j].index : j;
        const int m = batches.meshCount == 1 ? 0 : ChooseParticleMesh(store.randomSeed[i], batches.meshCount);
        if (m < 0)
            continue;
        const ParticleMeshBatches::MeshEntry& mesh = batches.meshes[m];
        const auto meshVertices = static_cast<int32_t>(mesh.data->vertexData.GetVertexCount());
        if (batchVertices + meshVertices >= kParticleMeshBatchVertexLimit)
        {
            // The preparation reported the particles past the eighth batch; they are not drawn.
            if (batch == kParticleMaxMeshBatches - 1)
                return;
            ++batch;
            batchVertices = 0;
        }
        // A dead particle collapses onto its pivot point.
        const bool dead = store.age[i] >= 100.0f;
        const Vector3f size = dead ? Vector3f::zero : Vector3f(buffers.sizeX[i], buffers.sizeY[i], buffers.sizeZ[i]);
        const Vector3f pivotOffset(size.x * pivot.x, -(size.y * pivot.z), size.z * pivot.y);
        Matrix4x4f particleMatrix;
        particleMatrix.SetTR(Vector3f(store.positionX[i], store.positionY[i], store.positionZ[i]),
                             ParticleRotation(store, i));
        const Matrix3x3f rotation(particleMatrix);
        const Vector3f scale = worldSpace ? Scale(size, record.particleScale) : size;
        for (int row = 0; row < 3; ++row)
        {
            particleMatrix.Get(row, 0) *= scale.x;
            particleMatrix.Get(row, 1) *= scale.y;
            particleMatrix.Get(row, 2) *= scale.z;
        }
        vertices =
            WriteMeshVertices(vertices, mesh, i, record, buffers.colors[i], particleMatrix, rotation, pivotOffset);
        for (int32_t k = 0; k < mesh.indexCount; ++k)
            *indices++ = static_cast<uint16_t>(mesh.indices[k] + batchVertices);
        batchVertices += meshVertices;
    }
}
