#pragma once

#include <cstddef>
#include <cstdint>

#include "Runtime/Core/Math/Matrix4x4f.h"
#include "Runtime/Core/Math/Vector3f.h"
#include "Runtime/Core/Math/Vector4f.h"
#include "Runtime/GfxDevice/GeometryJobs.h"
#include "Runtime/Particles/ParticleRendererSettings.h"

class ParticleStore;
class SharedMeshData;
struct ParticleSharedData;

inline constexpr int kParticleMaxMeshes = 4;
inline constexpr int kParticleMaxMeshBatches = 8;
// A mesh batch's vertices stay below this, so that its 16-bit indices reach all of them.
inline constexpr int32_t kParticleMeshBatchVertexLimit = 65535;

// Flag bits of ParticleGeometryJobData::flags.
enum ParticleGeometryFlags : uint32_t
{
    kParticleFlagTilesXMask = 0xFFFu,
    kParticleFlagTilesYShift = 12,
    kParticleFlagUVChannelShift = 24,
    kParticleFlagUVChannelMask = 0xFu << kParticleFlagUVChannelShift,
    kParticleFlagSheetFrames = 1u << 28,
    kParticleFlagFlip = 1u << 29,
    kParticleFlagUniformRotation = 1u << 30,
    kParticleFlagLocalSpace = 1u << 31,
};

// Mesh mode: the renderer's usable meshes as the jobs read them, and where each draw of at most
// kParticleMeshBatchVertexLimit vertices ends (particle in drawing order, vertex and index totals before it).
struct ParticleMeshBatches
{
    struct MeshEntry
    {
        int32_t indexCount = 0;
        const uint16_t* indices = nullptr;
        // Held with a reference from the preparation until the job's release step.
        SharedMeshData* data = nullptr;
    };
    uint16_t meshCount = 0;
    uint16_t batchCount = 0;
    int32_t maxMeshVertexCount = 0;
    int32_t batchEndParticle[kParticleMaxMeshBatches] = {};
    int32_t batchEndVertex[kParticleMaxMeshBatches] = {};
    int32_t batchEndIndex[kParticleMaxMeshBatches] = {};
    MeshEntry meshes[kParticleMaxMeshes];
};

// One renderer's geometry for one camera: what the preparation pass snapshots of camera, emitter and
// renderer, completed by the job with the per-frame camera vectors. Holds one reference to the shared
// particle data (store and render-side modules) from scheduling until the job's release step.
struct ParticleGeometryJobData
{
    Matrix4x4f worldToCamera = Matrix4x4f::identity;
    Matrix4x4f cameraToWorld = Matrix4x4f::identity;
    Matrix4x4f particleToWorld = Matrix4x4f::identity;
    Matrix4x4f particleToCamera = Matrix4x4f::identity;
    Matrix4x4f emitterWorldRotation = Matrix4x4f::identity;
    // Given in world space; the job rewrites it in camera space.
    Vector3f cameraVelocity = Vector3f::zero;
    uint32_t flags = 1u | (1u << kParticleFlagTilesYShift);
    // View depth of a particle-space point p: depthRow.xyz · p + depthRow.w.
    Vector4f depthRow;
    // Size limits: slope × depth (perspective) plus offset (orthographic); a maximum of -1 is none.
    float sizeSlopeMin = 0.0f;
    float sizeSlopeMax = 0.0f;
    float sizeOffsetMin = 0.0f;
    float sizeOffsetMax = 0.0f;
    float sheetTileCount = 1.0f;
    float invTilesX = 1.0f;
    float invTilesY = 1.0f;
    Vector3f axisX = Vector3f::zero;
    Vector3f axisY = Vector3f::zero;
    float normalSpread = 0.0f;
    Vector3f normalBase = Vector3f::zero;
    Vector3f particleScale = Vector3f::one;
    // The texture-sheet module's flip probabilities in [0, 1], read when flags bit 29 is set.
    float flipU = 0.0f;
    float flipV = 0.0f;
    ParticleMeshBatches meshBatches;
    ParticleRendererSettings settings;
    ParticleSharedData* shared = nullptr;
};

// How a particle is ordered for drawing: the key's bits compare as an unsigned integer, larger first.
struct ParticleSortEntry
{
    uint32_t index;
    float key;
};

// The job's per-frame copies of colours and sizes, the sheet frames and the draw order, one block of
// temporary job memory; every array has room for the particle count rounded up to four.
struct ParticleRenderBuffers
{
    uint32_t* colors = nullptr;
    float* sizeX = nullptr;
    // sizeX itself without 3D sizes.
    float* sizeY = nullptr;
    float* sizeZ = nullptr;
    // Null unless the sheet has more than one tile.
    float* frames = nullptr;
    // Null unless the renderer sorts.
    ParticleSortEntry* order = nullptr;
    void* block = nullptr;

    void Allocate(size_t count, bool withFrames, bool hasSize3D, bool sorted);
    void Free();
};

// The device's job block of one list: the header it reads, one item and one record per renderer.
struct ParticleGeometryJobList
{
    DynamicVBOGeometryJobData header;
    ParticleGeometryJobData* records = nullptr;
    int count = 0;
};

// One list's block with room for `count` items and records (temporary job memory); freed by
// ReleaseGeometryJobs once every job of the list is done.
ParticleGeometryJobList* AllocateParticleGeometryJobList(int count);

// Which of `meshCount` meshes the particle of `seed` is drawn with; -1 for none.
int ChooseParticleMesh(uint32_t seed, int meshCount);
