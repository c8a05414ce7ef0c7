// The geometry job's Mesh mode: a transformed copy of one of the renderer's meshes per particle.
#include <algorithm>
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
    const size_t stride = record.settings.vertexStride;
    // The draws take the batches the preparation counted over this same drawing order. Each batch is still filled
    // only up to its counted size, and what a batch leaves of its indices becomes degenerate triangles, so that
    // nothing can land in another batch's range or past the chunk.
    int batch = 0;
    int32_t batchVertices = 0;
    int32_t batchIndices = 0;
    const auto batchStart = [&](const int32_t* ends) { return batch == 0 ? 0 : ends[batch - 1]; };
    const auto closeBatch = [&]
    {
        const int32_t counted = batches.batchEndIndex[batch] - batchStart(batches.batchEndIndex);
        std::fill(indices + batchStart(batches.batchEndIndex) + batchIndices,
                  indices + batchStart(batches.batchEndIndex) + counted, uint16_t(0));
    };
    for (size_t j = 0; j < store.GetCount(); ++j)
    {
        const size_t i = buffers.order != nullptr ? buffers.order[j].index : j;
        const int m = batches.meshCount == 1 ? 0 : ChooseParticleMesh(store.randomSeed[i], batches.meshCount);
        if (m < 0)
            continue;
        const ParticleMeshBatches::MeshEntry& mesh = batches.meshes[m];
        const auto meshVertices = static_cast<int32_t>(mesh.data->vertexData.GetVertexCount());
        while (batchVertices + meshVertices > batches.batchEndVertex[batch] - batchStart(batches.batchEndVertex) ||
               batchIndices + mesh.indexCount > batches.batchEndIndex[batch] - batchStart(batches.batchEndIndex))
        {
            closeBatch();
            // The preparation reported the particles past the eighth batch; they are not drawn.
            if (++batch == batches.batchCount)
                return;
            batchVertices = batchIndices = 0;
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
        uint8_t* out = vertices + stride * size_t(batchStart(batches.batchEndVertex) + batchVertices);
        WriteMeshVertices(out, mesh, i, record, buffers, particleMatrix, rotation, pivotOffset);
        uint16_t* indexOut = indices + batchStart(batches.batchEndIndex) + batchIndices;
        for (int32_t k = 0; k < mesh.indexCount; ++k)
            indexOut[k] = static_cast<uint16_t>(mesh.indices[k] + batchVertices);
        batchVertices += meshVertices;
        batchIndices += mesh.indexCount;
    }
    for (; batch < batches.batchCount; ++batch, batchIndices = 0)
        closeBatch();
}
