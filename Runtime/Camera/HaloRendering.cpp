/*
 * Turns the halo list into one triangle-strip draw whose vertices are written by geometry jobs.
 * RenderHalos culls the list on the calling thread and copies the survivors into batches inside a
 * single memory block. It hands that block to the device, whose jobs call WriteHaloVertices for
 * each copied halo, which in turn fades the colour by depth. The jobs read just the block, so
 * everything they need must be in it before scheduling, and the caller must not touch it
 * afterwards.
 */
#include "Runtime/Camera/HaloRendering.h"

#include <cmath>
#include <new>

#include "Runtime/Camera/BuiltinPassShaders.h"
#include "Runtime/Camera/LightGlowVertex.h"
#include "Runtime/Core/Math/Matrix3x3f.h"
#include "Runtime/Core/Math/Matrix4x4f.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/GfxDevice/DynamicVBO.h"
#include "Runtime/GfxDevice/GeometryJobs.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/GfxDevice/ShaderPropertySheet.h"
#include "Runtime/Graphics/Camera.h"
#include "Runtime/Graphics/CullResults.h"
#include "Runtime/Graphics/GraphicsSettings.h"
#include "Runtime/Graphics/RenderManager.h"

namespace
{
// The halos of one draw, in one block of job memory: the header the device reads first, one item per batch, then
// the batches. The combining step frees it.
struct HaloJobData
{
    DynamicVBOGeometryJobData header;
    bool linear = false;
    HaloBatch* batches = nullptr;
};

// Both offsets are rounded up to a multiple of 16, so a header ending at byte 40 would put the
// items at 48. The capacity must cover every batch filled later, as the block can't grow.
HaloJobData* AllocateHaloJobData(int batchCapacity)
{
    const size_t itemsOffset = (sizeof(HaloJobData) + 15) & ~size_t(15);
    const size_t batchesOffset =
        (itemsOffset + sizeof(DynamicVBOGeometryJobItem) * size_t(batchCapacity) + 15) & ~size_t(15);
    const size_t bytes = batchesOffset + sizeof(HaloBatch) * size_t(batchCapacity);
    auto* block = static_cast<uint8_t*>(VANTO_MALLOC_ALIGNED(kMemTempJobAlloc, bytes, 16));
    auto* data = new (block) HaloJobData();
    auto* items = reinterpret_cast<DynamicVBOGeometryJobItem*>(block + itemsOffset);
    auto* batches = reinterpret_cast<HaloBatch*>(block + batchesOffset);
    for (int i = 0; i < batchCapacity; ++i)
    {
        new (&items[i]) DynamicVBOGeometryJobItem();
        new (&batches[i]) HaloBatch();
    }
    data->header.items = items;
    data->batches = batches;
    return data;
}

// Releases the raw memory without running destructors, so nothing stored in the block may own a
// resource.
void FreeHaloJobData(void* data)
{
    VANTO_FREE(kMemTempJobAlloc, data);
}

// Runs once per batch. Halo i starts at vertex i * 21 of the item's range, halo 3 at 63, so jobs
// never write into each other's vertices.
void HaloGeometryJob(void* data, unsigned index)
{
    const auto& job = *static_cast<const HaloJobData*>(data);
    auto* out = static_cast<LightGlowVertex*>(job.header.items[index].vertexPointer);
    if (out == nullptr)
        return;
    const HaloBatch& batch = job.batches[index];
    for (int i = 0; i < batch.count; ++i)
        WriteHaloVertices(batch.halos[i], batch.cameraPosition, batch.stereo, job.linear, out + i * kHaloVertexCount);
}

// The square round P, corner by corner from the left edge's middle; its texture coordinates run over the whole
// falloff texture.
constexpr float kHaloRing[9][4] = {{-1, 0, 0, 0.5f}, {-1, -1, 0, 0},  {0, -1, 0.5f, 0},
                                   {1, -1, 1, 0},    {1, 0, 1, 0.5f}, {1, 1, 1, 1},
                                   {0, 1, 0.5f, 1},  {-1, 1, 0, 1},   {-1, 0, 0, 0.5f}};
} // namespace

// Needs viewZ <= -size, which RenderHalos checks; nearer than that, e could fall below zero and
// wrap to a huge unsigned factor. At viewZ = -1.5 * size, e is 129 and a byte of 200 becomes 100.
ColorRGBA32 FadeHaloColor(ColorRGBA32 color, float viewZ, float size)
{
    if (viewZ <= -2.0f * size)
        return color;
    const auto e = static_cast<uint32_t>(static_cast<int32_t>(std::floor(-255.0f * viewZ / size - 255.0f + 0.5f)) + 1);
    const uint32_t c = color.GetUInt32();
    // Two channels at a time: each byte × e / 256 stays within its 16-bit lane.
    const uint32_t low = (((c & 0x00FF00FFu) * e) >> 8) & 0x00FF00FFu;
    // These two bytes were shifted down before the multiplication, so their scaled values already
    // sit in the right place and need no shift back.
    const uint32_t high = (((c >> 8) & 0x00FF00FFu) * e) & 0xFF00FF00u;
    return ColorRGBA32::FromUInt32(low | high);
}

void WriteHaloVertices(const HaloManager::Halo& halo, const Vector3f& cameraPosition, bool stereo, bool linear,
                       LightGlowVertex* out)
{
    const float a = halo.size;
    // The fade uses view-space depth in stereo too, so viewPosition must be filled in either way.
    ColorRGBA32 color = FadeHaloColor(halo.color, halo.viewPosition.z, a);
    if (linear)
        color = LightGlowColorToLinear(color);
    Vector3f p, c, r, u;
    if (stereo)
    {
        // If no frame comes from the Y axis as up, the X axis is tried, and failing both the
        // square lies along the world axes.
        Matrix3x3f frame;
        const Vector3f toCamera = cameraPosition - halo.position;
        if (!LookRotationToMatrix(toCamera, Vector3f(0, 1, 0), frame) &&
            !LookRotationToMatrix(toCamera, Vector3f(1, 0, 0), frame))
            frame = Matrix3x3f::identity;
        p = halo.position;
        r = frame.GetColumn(0) * a;
        u = frame.GetColumn(1) * a;
        c = p - frame.GetColumn(2) * (0.333f * a);
    }
    else
    {
        p = halo.viewPosition;
        r = Vector3f(a, 0, 0);
        u = Vector3f(0, a, 0);
        // View space looks down -z, so adding to z lifts the centre towards the camera: depth -10
        // with size 2 gives -9.334.
        c = Vector3f(p.x, p.y, p.z + 0.333f * a);
    }
    for (int i = 0; i < kHaloVertexCount; ++i)
        out[i] = {c, color, Vector2f(0.5f, 0.5f)};
    // Ring corners take the even slots 2 to 18 and the centre keeps the rest. Each centre between
    // two corners forms a real triangle; the doubled centres at both ends yield only zero-area
    // ones, which join consecutive halos invisibly.
    for (int k = 0; k < 9; ++k)
    {
        const float* ring = kHaloRing[k];
        out[2 + 2 * k] = {p + r * ring[0] + u * ring[1], color, Vector2f(ring[2], ring[3])};
    }
}

void RenderHalos(HaloManager& halos, const CullResults& results, ShaderPassContext& context, const Matrix4x4f& view)
{
    dynamic_array<HaloManager::Halo>& list = halos.GetHalos();
    if (list.empty() || results.replacement.shaderID != 0)
        return;
    Material* material = GetBuiltinPassMaterial(kBuiltinLightHalo);
    RenderManager* renderManager = GetRenderManagerPtr();
    const Camera* camera = renderManager != nullptr ? renderManager->GetCurrentCamera() : nullptr;
    if (material == nullptr || camera == nullptr)
        return;
    const uint32_t cullingMask = camera->GetCullingMask();
    const Vector3f cameraPosition = camera->GetPosition();
    const bool stereo = camera->IsStereoEnabled();

    // Rounds up, so 130 halos get 3 batches. Culling can only lower the number needed.
    const int capacity = static_cast<int>((list.size() + kHaloBatchSize - 1) / kHaloBatchSize);
    HaloJobData* data = AllocateHaloJobData(capacity);
    data->linear = IsActiveColorSpaceLinear();
    int batchCount = 0;
    uint32_t vertexTotal = 0;
    // Fixes the batch's vertex count, 1344 for a full one, and moves on to the next slot.
    const auto closeBatch = [&]()
    {
        HaloBatch& batch = data->batches[batchCount];
        batch.cameraPosition = cameraPosition;
        batch.stereo = stereo;
        const uint32_t vertices = uint32_t(batch.count) * kHaloVertexCount;
        data->header.items[batchCount] = {nullptr, nullptr, vertices, 0, sizeof(LightGlowVertex), 0};
        vertexTotal += vertices;
        ++batchCount;
    };
    for (HaloManager::Halo& halo : list)
    {
        halo.viewPosition = view.MultiplyPoint3(halo.position);
        // Written so that a NaN depth is skipped too.
        if (!(halo.viewPosition.z <= -halo.size) || (halo.layerMask & cullingMask) == 0)
            continue;
        HaloBatch& batch = data->batches[batchCount];
        // Copied after viewPosition is set, so the jobs don't depend on the list staying
        // unchanged.
        batch.halos[batch.count++] = halo;
        if (batch.count == kHaloBatchSize)
            closeBatch();
    }
    // The capacity test comes first: with exactly 64 visible halos of 64, batchCount is already 1
    // and batches[1] lies past the end.
    if (batchCount < capacity && data->batches[batchCount].count > 0)
        closeBatch();
    if (batchCount == 0)
    {
        // Nothing has been scheduled yet, so the block is still this function's to free.
        FreeHaloJobData(data);
        return;
    }

    GfxDevice& device = GetGfxDevice();
    data->header.jobHandle = device.AllocateGeometryJobHandle();
    // Kept in a local because the jobs may have freed the block by the time EndGeometryJob needs
    // the handle.
    const unsigned jobHandle = data->header.jobHandle;
    DynamicVBOChunkHandle chunk;
    // From here the jobs own the block, and the last of them frees it.
    device.ScheduleDynamicVBOGeometryJobs(&HaloGeometryJob, &FreeHaloJobData, data, batchCount, kPrimitiveTriangleStrip,
                                          &chunk);
    device.EndGeometryJob(jobHandle);

    const Matrix4x4f savedView = device.GetViewMatrix();
    const Matrix4x4f savedWorld = device.GetWorldMatrix();
    // View-space vertices draw under the identity view; a stereo camera's world-space ones under each eye's.
    if (!stereo)
        device.SetViewMatrix(Matrix4x4f::identity);
    // The vertices are already in view or world space, so no object transform may apply.
    device.SetWorldMatrix(Matrix4x4f::identity);
    DrawLightGlowChunk(*material, context, chunk, 0, vertexTotal, false);
    if (!stereo)
        device.SetViewMatrix(savedView);
    device.SetWorldMatrix(savedWorld);
}
