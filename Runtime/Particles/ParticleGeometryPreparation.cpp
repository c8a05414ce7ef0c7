// The per-camera preparation of particle renderers: one job record per renderer with particles, in a mesh list
// and a billboard list, each scheduled on the device's geometry jobs into one shared chunk; the mesh batch table;
// and the vertex format of the renderer's stream layout.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Strings/Format.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Graphics/Camera.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Graphics/Mesh/VertexData.h"
#include "Runtime/Graphics/Mesh/VertexFormat.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Particles/ParticleGeometryJob.h"
#include "Runtime/Particles/ParticleSystem.h"
#include "Runtime/Particles/ParticleSystemRenderer.h"
#include "Runtime/Particles/ParticleTrailJob.h"

namespace
{
// Compares bits, not values: 0 and -0 count as different, and a NaN equals an identical NaN. A
// false mismatch only costs a rebuild of the geometry, while a match means that the matrices are
// exactly the same.
bool SameMatrix(const Matrix4x4f& a, const Matrix4x4f& b)
{
    return std::memcmp(a.m_Data, b.m_Data, sizeof a.m_Data) == 0;
}

// A finite limit or its fallback: 0 for a minimum, -1 (none) for a maximum.
float FiniteOr(float value, float fallback)
{
    // Catches infinities and also NaN, which a product such as 0 times infinity gives.
    return std::isfinite(value) ? value : fallback;
}

// Works for a positive multiple that need not be a power of two, as vertex strides are not: 100
// rounded to 24 is (100 + 23) / 24 * 24 = 120. The multiple must not be zero, which is why
// renderers with a stride of zero are skipped before they reach a list.
int32_t RoundUpTo(int64_t value, int32_t multiple)
{
    return static_cast<int32_t>((value + multiple - 1) / multiple * multiple);
}
} // namespace

// Builds the channel table by appending fields one after another, so the order of the add calls is
// the byte order within a vertex. Moving a call shifts the offsets of the channels that follow it.
// With normal and colour in the mask, position starts at 0, the normal at 12, the colour at 24 and
// the next field at 28.
VertexFormat* GetParticleVertexFormat(int32_t mask, int meshTexCoords)
{
    ChannelInfoArray channels;
    uint32_t offset = 0;
    const auto add = [&channels, &offset](int channel, uint8_t format, uint8_t dimension, uint32_t bytes)
    {
        ChannelInfo& info = channels[channel];
        // Only the first field of a channel sets its offset and format; a later one widens the
        // channel. This describes the data correctly only when the fields lie next to each other:
        // two one-float streams added in a row to the last texture coordinate make it two floats
        // wide from the first one's offset.
        if (info.dimension == 0)
        {
            info.offset = static_cast<uint8_t>(offset);
            info.format = format;
        }
        info.dimension = static_cast<uint8_t>(info.dimension + dimension);
        offset += bytes;
    };
    add(kVertexChannelPosition, kElementFloat32, 3, 12);
    if ((mask & kParticleStreamNormal) != 0)
        add(kVertexChannelNormal, kElementFloat32, 3, 12);
    if ((mask & kParticleStreamColor) != 0)
        add(kVertexChannelColor, kElementUNorm8, 4, 4);
    // The second mesh texture coordinate takes four floats (16 bytes), the others two (8 bytes).
    for (int k = 0; k < meshTexCoords; ++k)
        add(kVertexChannelTexCoord0 + k, kElementFloat32, k == 1 ? 4 : 2, k == 1 ? 16 : 8);
    // The other streams take texture coordinates in bit order; from the fourth on they share the last one.
    int texCoord = 0;
    for (int bit = 4; bit < kParticleStreamCount; ++bit)
        if ((mask & (1 << bit)) != 0)
        {
            // These streams consist of floats, so the byte size divided by four is the dimension:
            // 12 bytes make three components.
            add(kVertexChannelTexCoord0 + std::min(texCoord, 3), kElementFloat32,
                static_cast<uint8_t>(kParticleStreamBytes[bit] / 4), kParticleStreamBytes[bit]);
            ++texCoord;
        }
    if ((mask & kParticleStreamTangent) != 0)
        add(kVertexChannelTangent, kElementFloat32, 4, 16);
    return &GetVertexFormatCache().GetOrCreate(channels);
}

// Fills what depends on camera, emitter and renderer settings. It leaves the shared pointer alone
// and takes no reference, so it can also fill a temporary record that is simply dropped. Callers
// set the shared pointer themselves, and the mesh path adds its batch table afterwards because
// this method resets it.
void ParticleSystemRenderer::FillJobData(const ParticleSystemRenderer& renderer, ParticleSystem& system,
                                         const Camera& camera, const Matrix4x4f& worldToCamera,
                                         ParticleGeometryJobData& record, float viewWidth)
{
    const ParticleSystemPlayState& state = system.GetPlayState();
    const bool worldSpace = system.GetSettings().moveWithTransform == kParticleWorldSpace;
    record.worldToCamera = worldToCamera;
    // A view matrix without an inverse, such as one with a zero scale, falls back to identity so
    // that the job does not compute with an undefined matrix.
    if (!worldToCamera.InvertAffine(record.cameraToWorld))
        record.cameraToWorld = Matrix4x4f::identity;
    // World-space particles are stored in world coordinates already, so their matrix is identity
    // and particleToCamera comes out equal to worldToCamera.
    record.particleToWorld = worldSpace ? Matrix4x4f::identity : state.localToWorld;
    MultiplyMatrices3x4(worldToCamera, record.particleToWorld, record.particleToCamera);
    const Transform* transform =
        system.GetGameObjectPtr() != nullptr ? system.GetGameObjectPtr()->QueryTransform() : nullptr;
    // Only the rotation is taken, without position or scale; a system without a game object or
    // transform counts as unrotated.
    record.emitterWorldRotation.SetTR(Vector3f::zero,
                                      transform != nullptr ? transform->GetRotation() : Quaternionf::identity());
    record.cameraVelocity = camera.GetVelocity();
    // The camera's own view gives the depth the size limits scale with.
    Matrix4x4f depthMatrix;
    // The view passed in as worldToCamera may differ from the camera's own, so the depth is
    // derived separately here and not read from particleToCamera.
    MultiplyMatrices3x4(camera.GetWorldToCameraMatrix(), record.particleToWorld, depthMatrix);
    record.depthRow = depthMatrix.GetRow(2);
    const ParticleRendererSettings& settings = renderer.GetSettings();
    if (camera.GetOrthographic())
    {
        // An orthographic view is equally wide at every depth, so the limits are plain offsets: a
        // minimum of 0.01 in a view 20 units wide is 0.2 units.
        record.sizeSlopeMin = record.sizeSlopeMax = 0.0f;
        record.sizeOffsetMin = FiniteOr(settings.minParticleSize * viewWidth, 0.0f);
        record.sizeOffsetMax = FiniteOr(settings.maxParticleSize * viewWidth, -1.0f);
    }
    else
    {
        // Camera space looks down -z, so depths ahead are negative and the minus sign makes slope
        // times depth positive. With a far plane at 100 that is 200 wide, perDepth is -2; a
        // minimum of 0.01 gives a slope of -0.02, and at depth -10 a size of 0.2, which is 0.01 of
        // the 20 units visible there.
        const float perDepth = -viewWidth / camera.GetFar();
        record.sizeSlopeMin = FiniteOr(settings.minParticleSize * perDepth, 0.0f);
        record.sizeSlopeMax = FiniteOr(settings.maxParticleSize * perDepth, -1.0f);
        record.sizeOffsetMin = record.sizeOffsetMax = 0.0f;
    }
    record.particleScale = state.particleScale;
    // The sheet's tiles, 1 by 1 without the texture-sheet module; the flag bits hold at most 4095 of each.
    const UVModule& sheet = system.GetUVModule();
    // The upper bound is what twelve bits hold; a larger count would spill into the neighbouring
    // bits. A count of zero or less becomes 1.
    const auto tiles = [&sheet](int32_t count) { return sheet.enabled ? uint32_t(std::clamp(count, 1, 4095)) : 1u; };
    // A sheet of 4 by 2 tiles gives 4 | (2 << 12) = 0x2004. This assigns the whole word, so
    // further flag bits have to be added after this method has run.
    record.flags = tiles(sheet.tilesX) | (tiles(sheet.tilesY) << kParticleFlagTilesYShift);
    record.settings = settings;
    record.meshBatches = ParticleMeshBatches();
    // Changes the record's copy of the settings only, so it must follow the copy above; the
    // renderer keeps the alignment it was given.
    if (system.GetShapeModule().enabled && system.GetShapeModule().alignToDirection)
        record.settings.renderAlignment = kParticleAlignLocal;
}

// Gathers the usable meshes, then walks the particles in drawing order and closes a batch whenever
// the next mesh would not fit. Each mesh entry it fills holds a reference that the job's release
// step gives back, so a caller that receives a nonzero meshCount must pass the table on to a job.
// With no usable mesh it returns without holding a reference.
void ParticleSystemRenderer::BuildMeshBatches(const ParticleSystemRenderer& renderer, ParticleMeshBatches& batches,
                                              const ParticleSystem& system, const ParticleSortEntry* order)
{
    batches = ParticleMeshBatches();
    int32_t vertexCounts[kParticleMaxMeshes] = {};
    for (int m = 0; m < kParticleMaxMeshes; ++m)
    {
        Mesh* mesh = renderer.GetMesh(m);
        // The first unusable slot ends the search, so the entries stay dense from 0 to meshCount -
        // 1, the range ChooseParticleMesh picks from. If slot 1 is empty, meshes in slots 2 and 3
        // are not used either.
        if (mesh == nullptr || mesh->GetVertexCount() == 0 || mesh->GetVertexData().GetDataPtr() == nullptr ||
            mesh->GetSubMeshCount() != 1)
            break;
        // Strips and quads are drawn from the triangle list the upload keeps beside them.
        const SubMesh& meshPart = mesh->GetSubMesh(0);
        if (meshPart.topology != kPrimitiveTriangles && meshPart.triangleListIndexCount == 0)
            break;
        SharedMeshData* data = mesh->AcquireSharedMeshData();
        const SubMesh& subMesh = data->subMeshes[0];
        ParticleMeshBatches::MeshEntry& entry = batches.meshes[m];
        entry.data = data;
        const bool triangles = subMesh.topology == kPrimitiveTriangles;
        SubMesh listRange = subMesh;
        if (!triangles)
        {
            listRange.firstByte = subMesh.triangleListFirstByte;
            listRange.indexCount = subMesh.triangleListIndexCount;
        }
        // If the shared data does not hold the whole range, the mesh keeps its slot with no
        // indices: its particles still take up vertices but add nothing to the index totals.
        entry.indices = data->HasAllIndices(listRange) ? data->GetSubMeshIndexData(listRange) : nullptr;
        entry.indexCount = entry.indices != nullptr ? static_cast<int32_t>(listRange.indexCount) : 0;
        vertexCounts[m] = static_cast<int32_t>(mesh->GetVertexCount());
        batches.maxMeshVertexCount = std::max(batches.maxMeshVertexCount, vertexCounts[m]);
        ++batches.meshCount;
    }
    const int meshCount = batches.meshCount;
    if (meshCount == 0)
        return;
    const ParticleStore& store = system.GetStore();
    const auto particleCount = static_cast<int32_t>(store.GetCount());
    int64_t vertices = 0;
    int64_t indices = 0;
    int64_t batchStart = 0;
    for (int32_t k = 0; k < particleCount; ++k)
    {
        const size_t i = order != nullptr ? order[k].index : size_t(k);
        // The choice depends on the particle's seed and the mesh count, not on its place in the
        // order. A particle without a mesh takes no room in any batch.
        const int m = meshCount == 1 ? 0 : ChooseParticleMesh(store.randomSeed[i], meshCount);
        if (m < 0)
            continue;
        // Tests before adding, so that particle k opens the next batch when it does not fit. With
        // a mesh of 24 vertices, 2730 particles make 65520 and fit; one more would reach 65544, so
        // the batch ends after 2730.
        if (vertices + vertexCounts[m] >= batchStart + kParticleMeshBatchVertexLimit)
        {
            const int end = batches.batchCount++;
            // The end is exclusive, and the vertex and index ends are running totals over the
            // whole renderer. A batch's own size is the difference from the previous batch's end.
            batches.batchEndParticle[end] = k;
            batches.batchEndVertex[end] = static_cast<int32_t>(vertices);
            batches.batchEndIndex[end] = static_cast<int32_t>(indices);
            batchStart = vertices;
            // With the table full, particle k and those after it are left out. The last stored
            // ends then cover exactly the particles that are drawn, and the caller sizes its
            // buffers from them.
            if (batches.batchCount == kParticleMaxMeshBatches)
            {
                const size_t needed = size_t(particleCount) * size_t(vertexCounts[0]);
                constexpr int kLimit = kParticleMaxMeshBatches * (kParticleMeshBatchVertexLimit + 1) - 8;
                ReportLogMessage(
                    Format("Mesh particle system has too many vertices - some particles will be ignored (%zu "
                           "exceeds limit of %d)",
                           std::max(needed, size_t(kLimit) + 1), kLimit)
                        .c_str(),
                    0, "", 506, kLogModeWarning, 0, 0, 0);
                return;
            }
        }
        vertices += vertexCounts[m];
        indices += batches.meshes[m].indexCount;
    }
    // The eighth batch closed in the loop returns there, so at most seven are closed at this point
    // and the slot exists. Closing one here unconditionally means that a table with a usable mesh
    // has at least one batch.
    const int end = batches.batchCount++;
    batches.batchEndParticle[end] = particleCount;
    batches.batchEndVertex[end] = static_cast<int32_t>(vertices);
    batches.batchEndIndex[end] = static_cast<int32_t>(indices);
}

namespace
{
// One of the preparation's lists: its records and the renderers that receive its chunk.
struct PreparedList
{
    ParticleGeometryJobList* jobs = nullptr;
    // Runs parallel to the records. The shared index record has no renderer, so it is appended
    // after all the others.
    dynamic_array<ParticleSystemRenderer*> renderers{kMemTempAlloc};
    int count = 0;
    int64_t vertexBytes = 0;
    int64_t indexBytes = 0;
    uint32_t largestQuadCount = 0;

    // The next record, its vertices starting on a multiple of the stride.
    ParticleGeometryJobData& Add(ParticleSystemRenderer& renderer, uint32_t vertexCount, uint32_t indexCount,
                                 uint32_t stride, int32_t& vertexByteOffset, int32_t& indexByteOffset)
    {
        jobs->header.items[count] = {nullptr, nullptr, vertexCount, indexCount, stride, 0};
        // Renderers in one list may have different strides, and rounding makes the offset a whole
        // number of this renderer's vertices. After 100 vertices of 24 bytes (2400), a stride of
        // 36 starts at 2412.
        vertexByteOffset = RoundUpTo(vertexBytes, static_cast<int32_t>(stride));
        vertexBytes = int64_t(vertexByteOffset) + int64_t(vertexCount) * stride;
        // Indices are 16 bits wide throughout the list, so they are packed without padding.
        indexByteOffset = static_cast<int32_t>(indexBytes);
        indexBytes += int64_t(2) * indexCount;
        renderers.push_back(&renderer);
        // The array was allocated with room for the whole list, so a returned reference stays
        // valid when more records are added. The count moves on last because the item above is
        // stored at the same position.
        return jobs->records[count++];
    }

    // Hands the list to the device's jobs, which then own and free it; returns the chunk they write.
    DynamicVBOChunkHandle Schedule(GfxDevice& device, int topology)
    {
        DynamicVBOChunkHandle chunk;
        // No job will run for an empty list, so nothing else would free it. The handle returned is
        // the default one, and no renderer is waiting for it.
        if (count == 0)
        {
            ParticleSystemRenderer::ReleaseGeometryJobs(jobs);
            return chunk;
        }
        jobs->count = count;
        jobs->header.jobHandle = device.AllocateGeometryJobHandle();
        // Copied out first, because the jobs may finish and free the list as soon as they are
        // scheduled; reading the header afterwards would touch freed memory.
        const uint32_t jobHandle = jobs->header.jobHandle;
        device.ScheduleDynamicVBOGeometryJobs(&ParticleSystemRenderer::GeometryJob,
                                              &ParticleSystemRenderer::ReleaseGeometryJobs, jobs, count, topology,
                                              &chunk);
        device.EndGeometryJob(jobHandle);
        return chunk;
    }
};
} // namespace

namespace
{
// The trail list: one record per renderer with trail vertices, in the chunk of a strip of its own.
struct PreparedTrails
{
    ParticleTrailJobList* jobs = nullptr;
    dynamic_array<ParticleSystemRenderer*> renderers{kMemTempAlloc};
    int count = 0;
    int64_t vertexBytes = 0;

    // The renderer's trails for this camera, when its trail module has points to draw.
    void Add(ParticleSystemRenderer& renderer, ParticleRendererFrameCache& cache, ParticleSystem& system,
             const ParticleGeometryJobData& particles)
    {
        TrailModule& trail = system.GetTrailModule();
        const size_t total = trail.enabled ? trail.CalculateVertexCount(system.GetStore()) : 0;
        // Written before the early return, so a renderer without trail points has a count of zero
        // and not one from an earlier camera.
        cache.trailVertexCount = static_cast<int32_t>(total);
        if (total == 0)
            return;
        cache.trailVertexFormat = GetParticleTrailVertexFormat();
        jobs->header.items[count] = {nullptr, nullptr, static_cast<uint32_t>(total), 0, kParticleTrailVertexStride, 0};
        // All trail records share one stride, so the running total is a multiple of it and needs
        // no rounding.
        cache.trailVertexOffset = static_cast<int32_t>(vertexBytes);
        vertexBytes += int64_t(kParticleTrailVertexStride) * int64_t(total);
        ParticleTrailJobData& record = jobs->records[count++];
        const bool worldSpace = system.GetSettings().moveWithTransform == kParticleWorldSpace;
        // Set when the trail points are in world space but the particles are not. The points then
        // go to the camera through worldToCamera, as the particles' matrix would apply the
        // emitter's transform to them again. When both are in world space, particleToCamera
        // already equals worldToCamera.
        record.toWorld = trail.worldSpace && !worldSpace;
        record.toCamera = record.toWorld ? particles.worldToCamera : particles.particleToCamera;
        record.cameraToWorld = particles.cameraToWorld;
        record.emitterToWorld = system.GetPlayState().localToWorld;
        record.particleScale = system.GetPlayState().particleScale;
        record.sizeAffectsWidth = trail.sizeAffectsWidth;
        record.inheritParticleColor = trail.inheritParticleColor;
        record.meshMode = renderer.GetSettings().renderMode == kParticleRenderMesh;
        // A reference of its own beside the particle record's, since the two lists are released
        // independently of each other.
        record.shared = system.AcquireShared();
        renderers.push_back(&renderer);
    }

    void Schedule(GfxDevice& device)
    {
        DynamicVBOChunkHandle chunk;
        if (count == 0)
        {
            ReleaseParticleTrailJobs(jobs);
            return;
        }
        jobs->count = count;
        jobs->header.jobHandle = device.AllocateGeometryJobHandle();
        // Read before scheduling for the same reason as in PreparedList: the list belongs to the
        // jobs from then on.
        const uint32_t jobHandle = jobs->header.jobHandle;
        device.ScheduleDynamicVBOGeometryJobs(&ParticleTrailJob, &ReleaseParticleTrailJobs, jobs, count,
                                              kPrimitiveTriangleStrip, &chunk);
        device.EndGeometryJob(jobHandle);
        for (ParticleSystemRenderer* renderer : renderers)
            renderer->SetTrailChunk(chunk);
    }
};
} // namespace

// Walks the renderers once, adding records to the mesh, billboard and trail lists, and schedules
// the lists only after the walk. Offsets go into each renderer's frame cache during the walk; the
// chunk handles follow once the device has returned them.
void ParticleSystemRenderer::PrepareGeometryJobs(BaseRenderer* const* renderers, int count, Camera* camera,
                                                 const Matrix4x4f& worldToCamera)
{
    if (camera == nullptr || count <= 0)
        return;
    GfxDevice& device = GetGfxDevice();
    DynamicVBO* vbo = device.GetDynamicVBO();
    const Matrix4x4f& worldToClip = camera->GetWorldToClipMatrix();
    // A camera draws the same geometry for as long as its view does within the frame.
    const int32_t stamp = camera->GetInstanceID();
    const float viewWidth = camera->GetFarPlaneWorldWidth();

    PreparedList meshList;
    meshList.jobs = AllocateParticleGeometryJobList(count);
    // One record per renderer and one more for the shared quad indices.
    PreparedList billboardList;
    billboardList.jobs = AllocateParticleGeometryJobList(count + 1);
    PreparedTrails trailList;
    trailList.jobs = AllocateParticleTrailJobList(count);
    for (int k = 0; k < count; ++k)
    {
        auto* renderer = static_cast<ParticleSystemRenderer*>(renderers[k]);
        ParticleRendererFrameCache& cache = renderer->m_FrameCache;
        // Reuse needs all of these to hold: a chunk that is still valid, the same camera, and
        // unchanged view and clip matrices. The clip matrix is compared too because the projection
        // can change while the view stays. A reused renderer keeps its trail chunk as well.
        if (vbo != nullptr && vbo->IsHandleValid(cache.particleChunk) && cache.cameraStamp == stamp &&
            SameMatrix(cache.viewMatrix, worldToCamera) && SameMatrix(cache.worldToClip, worldToClip))
            continue;
        ParticleSystem* system = renderer->FindParticleSystem();
        const size_t particleCount = system != nullptr ? system->GetParticleCount() : 0;
        cache.particleCount = static_cast<int32_t>(particleCount);
        cache.viewMatrix = worldToCamera;
        cache.worldToClip = worldToClip;
        cache.cameraStamp = stamp;
        // Cleared before the early exits below, so a renderer that turns out to draw nothing does
        // not keep a chunk from an earlier view.
        cache.particleChunk = DynamicVBOChunkHandle();
        cache.trailVertexCount = 0;
        cache.meshBatches = ParticleMeshBatches();
        // Comes before the stride is read, as the cached stride and the buffer sizes below depend
        // on the layout.
        renderer->UpdateVertexLayout();
        const ParticleRendererSettings& settings = renderer->m_Settings;
        cache.stride = settings.vertexStride;
        cache.particleToWorld = Matrix4x4f::identity;
        cache.mirrored = false;
        if (system != nullptr)
        {
            const Vector3f& scale = system->GetPlayState().particleScale;
            // True for an odd number of negative axes, which turns the triangle winding around:
            // (-1, 1, 1) and (-1, -1, -1) are mirrored, (-1, -1, 1) is not.
            cache.mirrored = ((scale.x < 0.0f) != (scale.y < 0.0f)) != (scale.z < 0.0f);
        }
        cache.trailChunk = DynamicVBOChunkHandle();
        if (system != nullptr)
        {
            // Trails are drawn whatever the particles' mode.
            ParticleGeometryJobData cameraTerms;
            FillJobData(*renderer, *system, *camera, worldToCamera, cameraTerms, viewWidth);
            trailList.Add(*renderer, cache, *system, cameraTerms);
        }
        // None draws no particles, and neither does a layout without a channel (custom streams with an empty
        // mask), whose vertices have no bytes. The billboard, stretched and plane-aligned modes share one list.
        const bool mesh = settings.renderMode == kParticleRenderMesh;
        if (particleCount == 0 || settings.vertexStride == 0 || settings.renderMode >= kParticleRenderNone)
            continue;

        if (mesh)
        {
            ParticleGeometryJobData prepared;
            // Filled into a local first, because a list record can be added only once the batch
            // table has given the vertex and index totals, and a renderer without a usable mesh
            // must not leave a record behind.
            FillJobData(*renderer, *system, *camera, worldToCamera, prepared, viewWidth);
            // Sorted particles of several meshes fill the draws in the order the job writes them: the table is
            // built over the job's own drawing order, so that the draws and the written batches coincide.
            dynamic_array<ParticleSortEntry> order(kMemTempAlloc);
            // With a single mesh each particle has the same size, so the batch ends do not depend
            // on the order and the sort can be left to the job.
            if (settings.sortMode != kParticleSortNone && renderer->GetMesh(1) != nullptr)
            {
                order.resize_uninitialized(RoundUpToGroup(particleCount));
                Matrix4x4f cameraToParticle;
                if (!prepared.particleToCamera.InvertAffine(cameraToParticle))
                    cameraToParticle = Matrix4x4f::identity;
                SortParticles(prepared.particleToCamera, cameraToParticle, system->GetStore(), settings.sortMode,
                              order.data());
            }
            ParticleMeshBatches batches;
            BuildMeshBatches(*renderer, batches, *system, order.empty() ? nullptr : order.data());
            // Without a usable first mesh nothing is drawn.
            if (batches.meshCount == 0)
                continue;
            system->GetStore().EnsureRotationAxis();
            // Not negative here, as a table with at least one mesh has at least one batch. The
            // last ends are the totals of the whole renderer.
            const int last = batches.batchCount - 1;
            ParticleGeometryJobData& record =
                meshList.Add(*renderer, static_cast<uint32_t>(batches.batchEndVertex[last]),
                             static_cast<uint32_t>(batches.batchEndIndex[last]), settings.vertexStride,
                             cache.vertexByteOffset, cache.indexByteOffset);
            // Overwrites the entire record, so the local-space flag, the batch table and the
            // shared pointer have to be set after it.
            record = prepared;
            if (system->GetSettings().moveWithTransform != kParticleWorldSpace)
                record.flags |= kParticleFlagLocalSpace;
            record.meshBatches = batches;
            cache.particleToWorld = record.particleToWorld;
            // The draws read the batch ends; the mesh references are the job's.
            cache.meshBatches = batches;
            // These are plain copies of pointers without references; kept in the cache, they would
            // dangle once the job releases the meshes.
            for (ParticleMeshBatches::MeshEntry& entry : cache.meshBatches.meshes)
                entry = ParticleMeshBatches::MeshEntry();
            // The job gives the reference back when it is done with the store.
            record.shared = system->AcquireShared();
            continue;
        }
        // Space is reserved for whole groups of four particles: 5 particles take 8 quads and 32
        // vertices. The item has no indices of its own, as the list shares one set.
        const auto groups = static_cast<uint32_t>(RoundUpToGroup(particleCount));
        int32_t unusedIndexOffset = 0;
        ParticleGeometryJobData& record = billboardList.Add(*renderer, 4 * groups, 0, settings.vertexStride,
                                                            cache.vertexByteOffset, unusedIndexOffset);
        FillJobData(*renderer, *system, *camera, worldToCamera, record, viewWidth);
        billboardList.largestQuadCount = std::max(billboardList.largestQuadCount, groups);
        record.shared = system->AcquireShared();
    }
    const bool nativeQuads = GetGraphicsCaps().hasNativeQuad;
    if (billboardList.count > 0 && !nativeQuads)
    {
        // One index list sized for the largest renderer serves the smaller ones too, since each
        // reads its beginning. A largest count of 8 quads gives 48 indices.
        const uint32_t quads = std::min(billboardList.largestQuadCount, kMaxParticleQuadsPerDraw);
        // Added after the renderers' items, so item numbers and vertex offsets stay as they were
        // handed out. The other items have no indices, so this list starts at the beginning of the
        // chunk's index data.
        billboardList.jobs->header.items[billboardList.count] = {nullptr, nullptr, 0, 6 * quads, 1, 0};
        // The null pointer distinguishes this record from a renderer's: there is no particle data
        // to read or release, just indices to write.
        billboardList.jobs->records[billboardList.count].shared = nullptr;
        ++billboardList.count;
    }
    for (PreparedList* list : {&meshList, &billboardList})
    {
        const DynamicVBOChunkHandle chunk =
            list->Schedule(device, list == &meshList || !nativeQuads ? kPrimitiveTriangles : kPrimitiveQuads);
        // Every renderer of a list gets the same chunk and finds its part through the byte offsets
        // stored during the walk.
        for (ParticleSystemRenderer* renderer : list->renderers)
            renderer->m_FrameCache.particleChunk = chunk;
    }
    // The trails come last, in a strip of their own.
    trailList.Schedule(device);
}
