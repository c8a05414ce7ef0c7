/*
 * Fills a texture with per-pixel motion for one camera and publishes it to later shaders. A quad
 * over the whole target first writes the motion caused by the camera alone, then objects that need
 * their own vectors are drawn over it. Those objects become entries in a shared loop object, which
 * a job sorts and the device draws in slices. The loop object holds the list copy, the entries and
 * a reference on the motion material's data, and must outlive both the sort and the slices.
 */
#include "Runtime/Camera/RenderLoops/MotionVectorLoop.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "Runtime/Camera/BuiltinPassShaders.h"
#include "Runtime/Camera/CameraRender.h"
#include "Runtime/Camera/RenderLoops/CameraRenderLoop.h"
#include "Runtime/Camera/RenderLoops/DeferredShadingLoop.h"
#include "Runtime/Camera/RenderLoops/RenderNodeBatcher.h"
#include "Runtime/Camera/RenderLoops/RenderSort.h"
#include "Runtime/Core/Jobs/JobSystem.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Core/Threads/ThreadSharedObject.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceAsyncCommand.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Graphics/BaseRenderer.h"
#include "Runtime/Graphics/Camera.h"
#include "Runtime/Graphics/DeviceMatrices.h"
#include "Runtime/Graphics/GraphicsSettings.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Graphics/RenderTexturePool.h"
#include "Runtime/Graphics/RendererScene.h"
#include "Runtime/Objects/TransformHierarchy.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/RuntimeShader.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderPass.h"
#include "Runtime/Shaders/ShaderPassContext.h"
#include "Runtime/Shaders/SharedMaterialData.h"

namespace
{
constexpr uint32_t kMotionVectorMinimumSlice = 128;
// The quad uses passes 1 and 2 of the motion shader, so a shader with fewer than three passes is
// refused before anything is drawn.
constexpr int kMotionVectorPassCount = 3;
constexpr int kCameraPassTargetDepth = 1;
constexpr int kCameraPassOwnDepth = 2;
constexpr int kMotionModeCameraOnly = 0;
constexpr int kMotionModeForceNoMotion = 2;
constexpr int kMotionOwnDepthFormat = 2;

// The mode is a two-bit field in the node's flags, so the result is 0 to 3. Values other than the
// two named above take the normal path of comparing matrices.
int NodeMotionMode(const RenderNode& node)
{
    return static_cast<int>((node.settings.flags >> BaseRenderer::kMotionVectorsShift) & 3u);
}

bool NodeHasLastPositionData(const RenderNode& node)
{
    return (node.settings.flags & BaseRenderer::kHasLastPositionDataBit) != 0;
}

// The first "MOTIONVECTORS" pass of the shader's active sub-shader, with its index; null for none.
ShaderLab::Pass* FindMotionVectorPass(const Shader* shader, int32_t& passIndex)
{
    const ShaderLab::IntShader* form = shader != nullptr ? shader->GetIntShader() : nullptr;
    // No sub-shader may be active, or the index may not fit the list; both count as having no such
    // pass. `passIndex` is then left untouched, so callers give it a start value.
    if (form == nullptr || form->activeSubShader < 0 ||
        form->activeSubShader >= static_cast<int>(form->subShaders.size()))
        return nullptr;
    const ShaderLab::SubShader& subShader = *form->subShaders[static_cast<size_t>(form->activeSubShader)];
    for (int p = 0; p < subShader.GetPassCount(); ++p)
        if (subShader.GetPass(p)->lightMode == ShaderLab::kLightModeMotionVectors)
        {
            passIndex = p;
            return subShader.GetPass(p);
        }
    return nullptr;
}

int MotionShaderPassCount(const Shader& shader)
{
    const ShaderLab::IntShader* form = shader.GetIntShader();
    if (form == nullptr || form->activeSubShader < 0 ||
        form->activeSubShader >= static_cast<int>(form->subShaders.size()))
        return 0;
    return form->subShaders[static_cast<size_t>(form->activeSubShader)]->GetPassCount();
}

// One camera's motion-vector draw, shared with the sort job and the device's slices.
class MotionVectorRenderLoop final : public ThreadSharedObject
{
public:
    MotionVectorRenderLoop(RenderLoopContext& loopContext, SharedMaterialData* material)
        : ThreadSharedObject(kMemTempJobAlloc), context(&loopContext), objects(kMemTempJobAlloc),
          entries(kMemTempJobAlloc), materialData(material)
    {
    }

    RenderLoopContext* context;
    // A copy of the camera's opaque list. Entries refer to it by index, so it must not be
    // reordered once they are built.
    dynamic_array<RenderObjectData> objects;
    dynamic_array<MotionVectorEntry> entries;
    SharedMaterialData* materialData;

protected:
    ~MotionVectorRenderLoop() override
    {
        if (materialData != nullptr)
            materialData->Release();
    }
};

// What one slice owns: its own shader context and the half-open range of entries from `start` up
// to, but not including, `end`.
struct MotionVectorScratch final : public GfxDeviceAsyncCommandArg
{
    ShaderPassContext passContext;
    uint32_t start = 0;
    uint32_t end = 0;
};

// Rebuilds the comparison inside the sort job from the loop's address, carried as an integer; the
// second word is unused. The result points into the loop's objects and the queue's nodes, so both
// must stay in place until the sort ends.
MotionVectorEntryLess MakeMotionVectorEntryLess(uint64_t loopWord, uint64_t)
{
    const auto* loop = reinterpret_cast<const MotionVectorRenderLoop*>(static_cast<uintptr_t>(loopWord));
    return MotionVectorEntryLess{loop->objects.data(), loop->context->nodeQueue->GetNodes()};
}

// Draws one range of the sorted entries. It reads the shared loop without changing it and writes
// per-object values into its own context, so slices do not disturb each other's properties.
void MotionVectorSlice(GfxDeviceAsyncCommandArg* command, void* userData)
{
    auto& scratch = *static_cast<MotionVectorScratch*>(command);
    const auto& loop = *static_cast<const MotionVectorRenderLoop*>(userData);
    GfxDevice& device = *scratch.device;
    RenderLoopContext& context = *loop.context;
    const RenderNodeQueue& queue = *context.nodeQueue;
    ShaderPassContext& pass = scratch.passContext;
    static const FastPropertyName s_HasLastPositionData("_HasLastPositionData");
    static const FastPropertyName s_ForceNoMotion("_ForceNoMotion");
    static const FastPropertyName s_DepthBias("_MotionVectorDepthBias");
    static const FastPropertyName s_NonJitteredVP("_NonJitteredVP");
    static const FastPropertyName s_PreviousVP("_PreviousVP");
    static const FastPropertyName s_PreviousM("_PreviousM");

    RenderNodeBatcher batcher(&context, queue, false, false);
    for (uint32_t i = scratch.start; i < scratch.end; ++i)
    {
        const MotionVectorEntry& entry = loop.entries[i];
        const RenderObjectData& object = loop.objects[static_cast<size_t>(entry.objectIndex)];
        const RenderNode& node = queue.GetNode(static_cast<int>(object.nodeIndex));
        // Anything still waiting must be drawn before the fade, transform sign and matrices change
        // to this object's values.
        batcher.Flush();
        SetLODFade(device, pass, node.lodFade);
        SetWorldTransformSign(device, (node.transformType & kOddNegativeScaleTransform) != 0);
        pass.properties.SetFloat(s_HasLastPositionData, 0, NodeHasLastPositionData(node) ? 1.0f : 0.0f);
        pass.properties.SetFloat(s_ForceNoMotion, 0, NodeMotionMode(node) == kMotionModeForceNoMotion ? 1.0f : 0.0f);
        pass.properties.SetFloat(s_DepthBias, 0, -0.001f);
        pass.properties.SetMatrix(s_NonJitteredVP, entry.nonJitteredViewProjection, 0);
        pass.properties.SetMatrix(s_PreviousVP, entry.previousViewProjection, 0);
        pass.properties.SetMatrix(s_PreviousM, entry.previousModel, 0);
        // Previous matrices differ from object to object, so each entry is a draw of its own and
        // nothing is merged.
        batcher.DrawSingle(pass, *entry.materialData, entry.shader, *entry.pass, entry.passIndex, nullptr,
                           object.nodeIndex, object.subMeshIndex);
    }
    batcher.Flush();
    // The last object may have been mirrored, so the sign is put back for the draws that follow.
    SetWorldTransformSign(device, false);
}

// The camera's own motion over the whole target, from the camera depth texture, under a 0..1 orthographic projection.
void DrawCameraMotion(Camera& camera, Material& material, bool ownDepth, ShaderPassContext& pass, GfxDevice& device)
{
    const DeviceMatricesState saved(device);
    SetupOrthoProjection(device, 0.0f, camera.GetProjectionFar());
    material.SetPass(ownDepth ? kCameraPassOwnDepth : kCameraPassTargetDepth, pass);
    // The whole target: its corners carry the world points of the camera's viewport corners.
    const float rect[4] = {0.0f, 0.0f, 1.0f, 1.0f};
    DrawCameraQuad(camera, rect, camera.GetProjectionNear());
}
} // namespace

// Orders by sorting key, queue and the distance's top byte, all ascending, then by batch key and
// full distance, both descending. The coarse distance comes first so that objects at roughly the
// same depth can group by batch key: there, key 7 draws before key 3. The object index settles
// ties, so distinct entries never compare equal and the order is repeatable.
bool MotionVectorEntryLess::operator()(const MotionVectorEntry& ea, const MotionVectorEntry& eb) const
{
    const RenderObjectData& a = objects[ea.objectIndex];
    const RenderObjectData& b = objects[eb.objectIndex];
    const RenderNode& na = nodes[a.nodeIndex];
    const RenderNode& nb = nodes[b.nodeIndex];
    if (na.settings.sortingKey != nb.settings.sortingKey)
        return na.settings.sortingKey < nb.settings.sortingKey;
    if (a.queue != b.queue)
        return a.queue < b.queue;
    if (DistanceKeyTopByte(a.distanceKey) != DistanceKeyTopByte(b.distanceKey))
        return DistanceKeyTopByte(a.distanceKey) < DistanceKeyTopByte(b.distanceKey);
    if (a.batchKey != b.batchKey)
        return a.batchKey > b.batchKey;
    if (a.distanceKey != b.distanceKey)
        return a.distanceKey > b.distanceKey;
    return ea.objectIndex < eb.objectIndex;
}

// Decides whether the camera quad's motion is enough for an object. Camera-only objects are always
// left to the quad; previous positions, a pass of its own or forced no motion always need a draw.
// Otherwise the object is drawn when its matrix changed by more than about 0.00001, so a still
// object costs nothing.
bool MotionVectorObjectDrawn(const RenderNode& node, bool ownPass)
{
    const int mode = NodeMotionMode(node);
    if (mode == kMotionModeCameraOnly)
        return false;
    if (NodeHasLastPositionData(node) || ownPass || mode == kMotionModeForceNoMotion)
        return true;
    return !CompareApproximately(node.worldMatrix, node.previousWorldMatrix, 1e-5f);
}

// Also guards the caller: a true result means the shader exists, which lets it be dereferenced
// later without another test.
bool MotionVectorsSupported()
{
    Shader* shader = GetBuiltinPassShader(kBuiltinMotionVectors);
    return shader != nullptr && shader->IsSupported() &&
           GetGraphicsCaps().supportsRenderTextureFormat[kRTFormatMotionVectors];
}

void RenderMotionVectors(RenderLoop& owner, RenderLoopContext& context)
{
    if (context.camera == nullptr || context.nodeQueue == nullptr)
        return;
    Camera& camera = *context.camera;
    constexpr int kWanted = Camera::kDepthTextureDepth | Camera::kDepthTextureMotionVectors;
    // Both bits are required, because the quad works from the depth texture; a camera asking for
    // motion vectors alone gets none.
    if ((camera.GetDepthTextureMode() & kWanted) != kWanted || !MotionVectorsSupported())
        return;
    Shader* shader = GetBuiltinPassShader(kBuiltinMotionVectors);
    if (MotionShaderPassCount(*shader) < kMotionVectorPassCount)
        return;
    Material* material = GetBuiltinPassMaterial(kBuiltinMotionVectors);
    // The pass indices used below belong to this shader and would mean nothing on a material that
    // uses another one.
    if (material == nullptr || material->GetShader() != shader)
        return;
    // The matrices go on the material before its data is taken: a later change would copy the data, leaving the
    // objects drawn with the motion material last frame's matrices.
    const Matrix4x4f nonJittered = camera.CalculateMotionViewProjection();
    material->SetMatrix(FastPropertyName("_PreviousVP"), camera.GetPreviousViewProjectionMatrix());
    material->SetMatrix(FastPropertyName("_NonJitteredVP"), nonJittered);
    // From here on the reference is held by hand, so each early return must release it until the
    // loop object takes it over.
    SharedMaterialData* materialData = material->AcquireSharedData();
    int32_t materialPassIndex = 0;
    ShaderLab::Pass* materialPass = FindMotionVectorPass(shader, materialPassIndex);
    if (materialPass == nullptr || materialData == nullptr)
    {
        if (materialData != nullptr)
            materialData->Release();
        return;
    }

    GfxDevice& device = GetGfxDevice();
    RenderTexture* cameraTarget = camera.GetCurrentTargetTexture();
    // The target's depth is shared when there is a target without multisampling. The back buffer
    // and multisampled targets do not qualify, and the motion texture then gets a depth buffer of
    // its own.
    const bool useTargetDepth = cameraTarget != nullptr && cameraTarget->GetAntiAliasing() < 2;
    int width = 0;
    int height = 0;
    if (useTargetDepth)
    {
        width = cameraTarget->GetWidth();
        height = cameraTarget->GetHeight();
    }
    else
    {
        const Rectf pixels = camera.GetScreenPixelRect();
        // Fractions of a pixel are cut off: a width of 1279.5 becomes 1279.
        width = static_cast<int>(pixels.width);
        height = static_cast<int>(pixels.height);
    }
    RenderTexture* texture = GetRenderTexturePool().GetTemporary(
        width, height, useTargetDepth ? 0 : kMotionOwnDepthFormat, kRTFormatMotionVectors, 0, 1, 0, 1);
    if (texture == nullptr)
    {
        materialData->Release();
        return;
    }
    texture->SetName("Motion Vectors");
    texture->SetFilterMode(0);
    texture->Create(nullptr, nullptr);
    // Hands the texture to the owner's slot; it is not released in this function.
    SetRenderLoopTarget(owner, kMotionVectorsSlot, texture);
    {
        RenderSurfaceBase* color = texture->GetColorSurface();
        RenderSurfaceBase* depth = useTargetDepth ? cameraTarget->GetDepthSurface() : texture->GetDepthSurface();
        RenderTexture* textures[1] = {texture};
        RenderTexture::SetActiveSurfaces(1, &color, depth, textures, 0, -1, 0, 0);
    }

    ShaderPassContext& pass = CameraGlobalPassContext();
    // Must come before the objects: it covers the whole target and would overwrite their vectors
    // if drawn later.
    DrawCameraMotion(camera, *material, !useTargetDepth, pass, device);

    void* memory = VANTO_MALLOC_ALIGNED(kMemTempJobAlloc, sizeof(MotionVectorRenderLoop), 16);
    MotionVectorRenderLoop* loop = new (memory) MotionVectorRenderLoop(context, materialData);
    loop->objects = context.opaqueObjects;
    // There is at most one entry per object, so this room is enough and the array does not move
    // while it is filled.
    loop->entries.reserve(loop->objects.size());
    const RenderNode* nodes = context.nodeQueue->GetNodes();
    Shader* materialShader = material->GetShader();
    for (size_t k = 0; k < loop->objects.size(); ++k)
    {
        const RenderObjectData& object = loop->objects[k];
        const RenderNode& node = nodes[object.nodeIndex];
        int32_t ownIndex = 0;
        ShaderLab::Pass* ownPass = FindMotionVectorPass(object.shader, ownIndex);
        if (!MotionVectorObjectDrawn(node, ownPass != nullptr))
            continue;
        SharedMaterialData* ownMaterial = node.materials[object.materialIndex].sharedData;
        MotionVectorEntry entry{};
        // The object's own pass is used when its material is there too. Otherwise it falls back to
        // the shared motion material, even if its shader has such a pass. Entries take no
        // reference on either material's data.
        if (ownPass != nullptr && ownMaterial != nullptr)
        {
            entry.materialData = ownMaterial;
            entry.shader = object.shader;
            entry.pass = ownPass;
            entry.passIndex = ownIndex;
        }
        else
        {
            entry.materialData = materialData;
            entry.shader = materialShader;
            entry.pass = materialPass;
            entry.passIndex = materialPassIndex;
        }
        entry.objectIndex = static_cast<int32_t>(k);
        entry.previousViewProjection = camera.GetPreviousViewProjectionMatrix();
        entry.previousModel = node.previousWorldMatrix;
        entry.nonJitteredViewProjection = nonJittered;
        loop->entries.push_back(entry);
    }

    JobFence sortFence;
    // The job sorts the entries in place through raw pointers, so nothing may be added or removed
    // from here on.
    ScheduleRenderSortJob(
        sortFence, &RunRenderSortJob<MotionVectorEntry, MotionVectorEntryLess, &MakeMotionVectorEntryLess>,
        loop->entries.data(), loop->entries.data() + loop->entries.size(), static_cast<int64_t>(loop->entries.size()),
        static_cast<uint64_t>(reinterpret_cast<uintptr_t>(loop)), 0, JobFence());

    // The slices split by the job workers whether or not the other loops draw in jobs.
    const uint32_t count = static_cast<uint32_t>(loop->entries.size());
    const uint32_t jobs = static_cast<uint32_t>(std::max(GetJobQueueThreadCount(), 1));
    // Adding 1 keeps the slice count within the worker count: 1000 entries on 4 workers give
    // chunks of 251 and slices ending at 251, 502, 753 and 1000. For 100 entries the minimum of
    // 128 applies and one slice takes them all.
    const uint32_t chunk = std::max(count / jobs + 1, kMotionVectorMinimumSlice);
    dynamic_array<MotionVectorScratch*> scratches(kMemTempJobAlloc);
    uint32_t start = 0;
    // Runs at least once, so with no entries there is still one empty slice, from 0 to 0, to hand
    // to the device.
    do
    {
        auto* scratch = VANTO_NEW(MotionVectorScratch, kMemTempJobAlloc)();
        scratch->passContext.CopyFrom(pass);
        scratch->start = start;
        scratch->end = std::min(count, start + chunk);
        start = scratch->end;
        scratches.push_back(scratch);
    } while (start < count);
    // The slices read the sorted order, so the device is given the sort's fence along with them.
    device.ExecuteAsync(static_cast<int>(scratches.size()), &MotionVectorSlice,
                        reinterpret_cast<GfxDeviceAsyncCommandArg**>(scratches.data()), loop, &sortFence);
    for (MotionVectorScratch* scratch : scratches)
        VantoDelete(scratch, kMemTempJobAlloc);
    // The sort works inside the loop's arrays and must be finished before this function gives up
    // its reference.
    SyncFence(sortFence);
    device.ReleaseSharedObject(loop);

    // The camera's target becomes active again before the finished texture is published, so later
    // draws read the motion texture instead of drawing into it.
    RenderTexture::SetActive(cameraTarget);
    pass.properties.SetTexture(FastPropertyName("_CameraMotionVectorsTexture"), texture);
}
