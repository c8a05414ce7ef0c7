// The per-camera preparation of particle renderers: one job record per renderer with particles, scheduled on
// the device's geometry jobs into one shared chunk, and the vertex format of the renderer's stream layout.
#include <cmath>
#include <cstring>

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Graphics/Camera.h"
#include "Runtime/Graphics/Mesh/VertexData.h"
#include "Runtime/Graphics/Mesh/VertexFormat.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Particles/ParticleGeometryJob.h"
#include "Runtime/Particles/ParticleSystem.h"
#include "Runtime/Particles/ParticleSystemRenderer.h"

namespace
{
bool SameMatrix(const Matrix4x4f& a, const Matrix4x4f& b)
{
    return std::memcmp(a.m_Data, b.m_Data, sizeof a.m_Data) == 0;
}

// A finite limit or its fallback: 0 for a minimum, -1 (none) for a maximum.
float FiniteOr(float value, float fallback)
{
    return std::isfinite(value) ? value : fallback;
}

void FillJobData(const ParticleSystemRenderer& renderer, ParticleSystem& system, const Camera& camera,
                 const Matrix4x4f& worldToCamera, float viewWidth, ParticleGeometryJobData& record)
{
    const ParticleSystemPlayState& state = system.GetPlayState();
    const bool worldSpace = system.GetSettings().moveWithTransform == kParticleWorldSpace;
    record.worldToCamera = worldToCamera;
    if (!worldToCamera.InvertAffine(record.cameraToWorld))
        record.cameraToWorld = Matrix4x4f::identity;
    record.particleToWorld = worldSpace ? Matrix4x4f::identity : state.localToWorld;
    MultiplyMatrices3x4(worldToCamera, record.particleToWorld, record.particleToCamera);
    const Transform* transform =
        system.GetGameObjectPtr() != nullptr ? system.GetGameObjectPtr()->QueryTransform() : nullptr;
    record.emitterWorldRotation.SetTR(Vector3f::zero,
                                      transform != nullptr ? transform->GetRotation() : Quaternionf::identity());
    record.cameraVelocity = camera.GetVelocity();
    // The camera's own view gives the depth the size limits scale with.
    Matrix4x4f depthMatrix;
    MultiplyMatrices3x4(camera.GetWorldToCameraMatrix(), record.particleToWorld, depthMatrix);
    record.depthRow = depthMatrix.GetRow(2);
    const ParticleRendererSettings& settings = renderer.GetSettings();
    if (camera.GetOrthographic())
    {
        record.sizeSlopeMin = record.sizeSlopeMax = 0.0f;
        record.sizeOffsetMin = FiniteOr(settings.minParticleSize * viewWidth, 0.0f);
        record.sizeOffsetMax = FiniteOr(settings.maxParticleSize * viewWidth, -1.0f);
    }
    else
    {
        const float perDepth = -viewWidth / camera.GetFar();
        record.sizeSlopeMin = FiniteOr(settings.minParticleSize * perDepth, 0.0f);
        record.sizeSlopeMax = FiniteOr(settings.maxParticleSize * perDepth, -1.0f);
        record.sizeOffsetMin = record.sizeOffsetMax = 0.0f;
    }
    record.particleScale = state.particleScale;
    // The texture-sheet module's tiles are 1 by 1 until it carries its own settings.
    record.flags = 1u | (1u << kParticleFlagTilesYShift);
    record.settings = settings;
    if (system.GetShapeModule().enabled && system.GetShapeModule().alignToDirection)
        record.settings.renderAlignment = kParticleAlignLocal;
}

int32_t RoundUpTo(int64_t value, int32_t multiple)
{
    return static_cast<int32_t>((value + multiple - 1) / multiple * multiple);
}
} // namespace

VertexFormat* GetParticleVertexFormat(int32_t mask)
{
    ChannelInfoArray channels;
    uint32_t offset = 0;
    const auto add = [&channels, &offset](int channel, uint8_t format, uint8_t dimension, uint32_t bytes)
    {
        ChannelInfo& info = channels[channel];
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
    // The other streams take texture coordinates in bit order; from the fourth on they share the last one.
    int texCoord = 0;
    for (int bit = 4; bit < kParticleStreamCount; ++bit)
        if ((mask & (1 << bit)) != 0)
        {
            add(kVertexChannelTexCoord0 + std::min(texCoord, 3), kElementFloat32,
                static_cast<uint8_t>(kParticleStreamBytes[bit] / 4), kParticleStreamBytes[bit]);
            ++texCoord;
        }
    if ((mask & kParticleStreamTangent) != 0)
        add(kVertexChannelTangent, kElementFloat32, 4, 16);
    return &GetVertexFormatCache().GetOrCreate(channels);
}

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

    // One record per renderer and one more for the shared quad indices.
    ParticleGeometryJobList* list = AllocateParticleGeometryJobList(count + 1);
    dynamic_array<ParticleSystemRenderer*> scheduled(kMemTempAlloc);
    scheduled.reserve(static_cast<size_t>(count));
    int64_t runningOffset = 0;
    uint32_t largestQuadCount = 0;
    int recordCount = 0;
    for (int k = 0; k < count; ++k)
    {
        auto* renderer = static_cast<ParticleSystemRenderer*>(renderers[k]);
        ParticleRendererFrameCache& cache = renderer->m_FrameCache;
        if (vbo != nullptr && vbo->IsHandleValid(cache.particleChunk) && cache.cameraStamp == stamp &&
            SameMatrix(cache.viewMatrix, worldToCamera) && SameMatrix(cache.worldToClip, worldToClip))
            continue;
        ParticleSystem* system = renderer->FindParticleSystem();
        const size_t particleCount = system != nullptr ? system->GetParticleCount() : 0;
        cache.particleCount = static_cast<int32_t>(particleCount);
        cache.viewMatrix = worldToCamera;
        cache.worldToClip = worldToClip;
        cache.cameraStamp = stamp;
        cache.particleChunk = DynamicVBOChunkHandle();
        cache.trailVertexCount = 0;
        renderer->UpdateVertexLayout();
        const ParticleRendererSettings& settings = renderer->m_Settings;
        cache.stride = settings.vertexStride;
        cache.particleToWorld = Matrix4x4f::identity;
        cache.mirrored = false;
        if (system != nullptr)
        {
            const Vector3f& scale = system->GetPlayState().particleScale;
            cache.mirrored = ((scale.x < 0.0f) != (scale.y < 0.0f)) != (scale.z < 0.0f);
        }
        // The stretched, axis-aligned and mesh modes are built by their own kernels; None draws no particles.
        if (particleCount == 0 || settings.renderMode != kParticleRenderBillboard)
            continue;

        ParticleGeometryJobData& record = list->records[recordCount];
        FillJobData(*renderer, *system, *camera, worldToCamera, viewWidth, record);
        const auto groups = static_cast<uint32_t>(RoundUpToGroup(particleCount));
        list->header.items[recordCount] = {nullptr, nullptr, 4 * groups, 0, settings.vertexStride, 0};
        cache.vertexByteOffset = RoundUpTo(runningOffset, settings.vertexStride);
        runningOffset = int64_t(cache.vertexByteOffset) + int64_t(4) * groups * settings.vertexStride;
        largestQuadCount = std::max(largestQuadCount, groups);
        // The job gives the reference back when it is done with the store.
        record.shared = system->AcquireShared();
        scheduled.push_back(renderer);
        ++recordCount;
    }
    if (recordCount == 0)
    {
        ParticleGeometry::ReleaseGeometryJobs(list);
        return;
    }
    const bool nativeQuads = GetGraphicsCaps().hasNativeQuad;
    if (!nativeQuads)
    {
        const uint32_t quads = std::min(largestQuadCount, kMaxParticleQuadsPerDraw);
        list->header.items[recordCount] = {nullptr, nullptr, 0, 6 * quads, 1, 0};
        list->records[recordCount].shared = nullptr;
        ++recordCount;
    }
    list->count = recordCount;
    list->header.jobHandle = device.AllocateGeometryJobHandle();
    const uint32_t jobHandle = list->header.jobHandle;
    DynamicVBOChunkHandle chunk;
    // From here the jobs own the list, and its release step frees it.
    device.ScheduleDynamicVBOGeometryJobs(&ParticleGeometry::GeometryJob, &ParticleGeometry::ReleaseGeometryJobs, list,
                                          recordCount, nativeQuads ? kPrimitiveQuads : kPrimitiveTriangles, &chunk);
    for (ParticleSystemRenderer* renderer : scheduled)
        renderer->m_FrameCache.particleChunk = chunk;
    device.EndGeometryJob(jobHandle);
}
