#pragma once

#include <cstdint>

#include "Runtime/Core/Math/AABB.h"
#include "Runtime/Core/Math/Matrix4x4f.h"
#include "Runtime/GfxDevice/DynamicVBO.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Graphics/Renderer.h"
#include "Runtime/Particles/ParticleGeometryJob.h"
#include "Runtime/Particles/ParticleRendererSettings.h"

class Camera;
class Mesh;
class ParticleSystemRenderer;
class ParticleSystem;
class VertexFormat;
class Matrix3x3f;

// What the preparation pass last produced for a renderer, read by its draw callbacks.
struct ParticleRendererFrameCache
{
    DynamicVBOChunkHandle particleChunk;
    int32_t vertexByteOffset = 0;
    int32_t indexByteOffset = 0;
    int32_t particleCount = 0;
    Matrix4x4f particleToWorld = Matrix4x4f::identity;
    // Mesh mode's draws: the batch ends (its mesh references belong to the job).
    ParticleMeshBatches meshBatches;
    Matrix4x4f viewMatrix;
    Matrix4x4f worldToClip;
    int32_t cameraStamp = 0;
    VertexFormat* vertexFormat = nullptr;
    int32_t stride = 0;
    bool mirrored = false;
    DynamicVBOChunkHandle trailChunk;
    int32_t trailVertexCount = 0;
    int32_t trailVertexOffset = 0;
    VertexFormat* trailVertexFormat = nullptr;
};

// What a particle render node draws: the frame cache's chunk and range, copied when the node is filled.
struct ParticleRenderNodeData
{
    Matrix4x4f worldToCamera;
    DynamicVBOChunkHandle particleChunk;
    int32_t vertexByteOffset = 0;
    int32_t indexByteOffset = 0;
    int32_t particleCount = 0;
    Matrix4x4f particleToWorld;
    ParticleMeshBatches meshBatches;
    VertexFormat* vertexFormat = nullptr;
    int32_t stride = 0;
    bool mirrored = false;
    DynamicVBOChunkHandle trailChunk;
    int32_t trailVertexCount = 0;
    int32_t trailVertexOffset = 0;
    VertexFormat* trailVertexFormat = nullptr;
    uint16_t renderMode = kParticleRenderBillboard;
};

// A mesh slot's link on its mesh's list of users: the mesh going away clears the slot.
struct ParticleMeshListener
{
    MeshUserNode node;
    ParticleSystemRenderer* renderer = nullptr;
    int slot = 0;
};

// The device vertex format of a stream layout, from the shared format cache (main thread). A mesh layout
// without UV streams carries the mesh's `meshTexCoords` texture coordinates instead (the second of four floats).
VertexFormat* GetParticleVertexFormat(int32_t mask, int meshTexCoords = 0);

// A draw covers at most this many quads, so that 16-bit indices reach every vertex.
constexpr uint32_t kMaxParticleQuadsPerDraw = 16384;

// Draws the particle system on its game object. Geometry is built per camera and frame: the preparation pass
// fills one job record per renderer and the device's geometry jobs write the quads into one shared chunk of the
// dynamic vertex buffer, which the draw callbacks of the renderer's node then draw from. Material slot 0 draws
// the particles, slot 1 the trails.
class ParticleSystemRenderer final : public Renderer
{
public:
    explicit ParticleSystemRenderer(MemLabelIdentifier label);
    ~ParticleSystemRenderer() override;
    const TypeRecord* GetType() const override;
    static const char* GetClassStringStatic() { return "ParticleSystemRenderer"; }
    VANTO_DECLARE_TRANSFERS;

    // Ensures two material slots and resolves the meshes.
    void AwakeFromLoad(int32_t awakeMode) override;
    // Leaves the meshes' lists of users.
    void CleanupBeforeDestroy() override;
    // Size limits and the normal bend brought into range.
    void CheckConsistency() override;
    void Reset() override;
    // The renderer's and then the particle system's visibility handlers.
    void BecameVisible() override;
    void BecameInvisible() override;
    // World bounds are the particle system's, as it stored them.
    void UpdateTransformInfo() override;
    void UpdateLocalAABB() override;
    // Drawn only while the game object has a particle system.
    void UpdateRenderer() override;
    int FillRenderNode(RenderNodeQueue& queue, RenderNodeCullEntry& entry) override;

    ParticleRendererSettings& GetSettings() { return m_Settings; }
    const ParticleRendererSettings& GetSettings() const { return m_Settings; }
    int32_t GetMeshReference(int slot) const { return m_MeshRefs[slot]; }
    // Resolves the meshes again, as a load would.
    void SetMeshReference(int slot, int32_t meshID);
    const ParticleRendererFrameCache& GetFrameCache() const { return m_FrameCache; }
    // The chunk the trail job of this camera writes.
    void SetTrailChunk(const DynamicVBOChunkHandle& chunk) { m_FrameCache.trailChunk = chunk; }

    // Written by the particle system: its world-space bounds, which the renderer culls by.
    void SetParticleBounds(const Vector3f& centre, const Vector3f& extents);
    const AABB& GetParticleBounds() const { return m_ParticleBounds; }
    ParticleSystem* FindParticleSystem() const;

    // The effective vertex layout: rebuilt when the stream mask or its switch changed since the last build, and
    // always in Mesh mode without custom streams, whose layout follows the first mesh.
    void UpdateVertexLayout();
    // The usable meshes of the four slots (those with one sub-mesh), packed to the front, and the largest of
    // their bounds' extents; the renderer joins each one's list of users.
    void ResolveMeshes();
    // The resolved mesh at `slot`; none past the usable ones or once the mesh was destroyed.
    Mesh* GetMesh(int slot) const { return m_Meshes[slot]; }

    // The per-camera preparation of the particle renderers the camera sees (main thread, after the particle
    // update jobs): records for the geometry jobs, scheduled on the device, their chunk handed to each renderer.
    static void PrepareGeometryJobs(BaseRenderer* const* renderers, int count, Camera* camera,
                                    const Matrix4x4f& worldToCamera);
    // The record's camera and emitter fields and its copy of the settings.
    static void FillJobData(const ParticleSystemRenderer& renderer, ParticleSystem& system, const Camera& camera,
                            const Matrix4x4f& worldToCamera, ParticleGeometryJobData& record, float viewWidth);
    // Mesh mode: the meshes' references and the particles' split into draws below 65535 vertices, at most
    // eight, over the drawing order (storage order without one); the particles past the eighth are reported and
    // not drawn.
    static void BuildMeshBatches(const ParticleSystemRenderer& renderer, ParticleMeshBatches& batches,
                                 const ParticleSystem& system, const ParticleSortEntry* order = nullptr);

    // The device's job function: the record at `index` of the list. An item with indices and no vertices is
    // the shared quad index list; a record without pointers only gives back what it holds.
    static void GeometryJob(void* list, unsigned index);
    // The device's release function, after every job of the list.
    static void ReleaseGeometryJobs(void* list);
    // Camera vectors, sorting, render colours and sizes, sheet and axis terms and the flag bits of the frame.
    static void PrepareFrameData(ParticleGeometryJobData& record, ParticleRenderBuffers& buffers);
    // The draw order for the sort mode, padded to a group of four by repeating its last entry.
    static void SortParticles(const Matrix4x4f& particleToCamera, const Matrix4x4f& cameraToParticle,
                              const ParticleStore& store, uint16_t sortMode, ParticleSortEntry* order);
    // Mesh mode: one transformed copy of its mesh per particle in drawing order, with the mesh's indices
    // rebased on each batch's first vertex.
    static void WriteMeshParticles(uint8_t* vertices, uint16_t* indices, const ParticleGeometryJobData& record,
                                   const ParticleRenderBuffers& buffers);
    // One particle's copy of a mesh in the record's layout, coloured by its render colour; with the record's sheet
    // flag and frames its texture coordinates move into its frame's tile. Returns the output behind the last vertex.
    static uint8_t* WriteMeshVertices(uint8_t* out, const ParticleMeshBatches::MeshEntry& mesh, size_t particle,
                                      const ParticleGeometryJobData& record, const ParticleRenderBuffers& buffers,
                                      const Matrix4x4f& particleMatrix, const Matrix3x3f& rotation,
                                      const Vector3f& pivotOffset);

    static void InitializeClass();
    static void CleanupClass();

private:
    static void OnMeshEvent(void* owner, int event);

    ParticleRendererSettings m_Settings;
    int32_t m_MeshRefs[kParticleMaxMeshes] = {};
    Mesh* m_Meshes[kParticleMaxMeshes] = {};
    ParticleMeshListener m_MeshListeners[kParticleMaxMeshes];
    AABB m_ParticleBounds;
    ParticleRendererFrameCache m_FrameCache;
};

// The render-node callbacks of particle nodes (custom data: ParticleRenderNodeData): the billboard modes' quads
// under the identity, in draws of at most kMaxParticleQuadsPerDraw quads; Mesh mode's batches under the
// particle-to-world matrix.
void DrawParticleRenderNode(const RenderNode* nodes, int nodeIndex, const uint32_t* channels, int subMesh);
void DrawParticleRenderNodes(const RenderNode* nodes, const RenderNodeBatch& batch, const uint32_t* channels);
void DrawParticleMeshNode(const RenderNode* nodes, int nodeIndex, const uint32_t* channels, int subMesh);
void DrawParticleMeshNodes(const RenderNode* nodes, const RenderNodeBatch& batch, const uint32_t* channels);

// The draw ranges of one node's billboards: {stride, offset, 4q, 0, 6q} per draw of q quads. Returns the number
// written (at most `capacity`).
int BuildParticleDrawRanges(const ParticleRenderNodeData& data, DynamicVBOChunkRange* ranges, int capacity);
// Draws a node's trails (material slot 1) from the trail job's chunk: one strip under the identity.
void DrawParticleTrails(const ParticleRenderNodeData& data, const uint32_t* channels);

// The draw ranges of one node's mesh batches: {stride, vertices before the batch, its vertices, indices before it,
// its indices}. Returns the batch count.
int BuildParticleMeshDrawRanges(const ParticleRenderNodeData& data, DynamicVBOChunkRange* ranges);
