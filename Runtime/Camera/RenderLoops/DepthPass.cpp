#include "Runtime/Camera/RenderLoops/DepthPass.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "Runtime/Camera/RenderLoops/CameraRenderLoop.h"
#include "Runtime/Camera/RenderLoops/RenderNodeBatcher.h"
#include "Runtime/Camera/RenderLoops/RenderSort.h"
#include "Runtime/Camera/ShadowSupport.h"
#include "Runtime/Core/Jobs/JobSystem.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceAsyncCommand.h"
#include "Runtime/Graphics/Camera.h"
#include "Runtime/Graphics/CullResults.h"
#include "Runtime/Graphics/QualitySettings.h"
#include "Runtime/Graphics/RenderManager.h"
#include "Runtime/Graphics/RendererScene.h"
#include "Runtime/Objects/TransformHierarchy.h"
#include "Runtime/Settings/BuildSettings.h"
#include "Runtime/Shaders/RuntimeShader.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderPass.h"
#include "Runtime/Shaders/ShaderPassContext.h"
#include "Runtime/Shaders/ShaderTags.h"
#include "Runtime/Shaders/SharedMaterialData.h"

namespace
{
constexpr int kDepthPassLightShadowBias = 50;
constexpr uint32_t kDepthStateOddNegativeScale = 1u << 15;
constexpr uint32_t kDepthStateLODFade = 0x10000;
constexpr uint32_t kDepthStateLODFadeNegative = 0x20000;
constexpr uint32_t kDepthPassNodeInstancing = 2;

struct DepthEntry
{
    uint64_t sortKey;
    int32_t nodeIndex;
    int32_t subShaderIndex;
    Shader* shader;
    int32_t materialIndex;
};

// Sub-shader, static batch, coarse depth (nearest first in front of the camera), material, first submesh, mesh.
uint64_t DepthSortKey(int subShaderIndex, const RenderNode& node, float depth, int32_t materialID)
{
    uint32_t bits = 0;
    std::memcpy(&bits, &depth, sizeof bits);
    const StaticBatchInfo& batch = node.settings.staticBatchInfo;
    const uint64_t staticMesh = batch.subMeshCount != 0 ? (static_cast<uint64_t>(node.meshID) & 0x3FFFu) : 0x3FFFu;
    return (static_cast<uint64_t>(subShaderIndex & 0xFF) << 56) | (staticMesh << 42) |
           (static_cast<uint64_t>(bits >> 22) << 32) |
           (static_cast<uint64_t>((static_cast<uint32_t>(materialID) >> 1) & 0xFFu) << 24) |
           (static_cast<uint64_t>(batch.firstSubMesh & 0xFFu) << 16) | (static_cast<uint64_t>(node.meshID) & 0xFFFFu);
}

struct ReplacementEntry
{
    uint64_t drawKey;
    int32_t nodeIndex;
    int32_t subShaderIndex;
    int32_t materialIndex;
    float lodFade;
    uint32_t sortingKey;
};

struct ReplacementPass
{
    SharedRendererScene* scene = nullptr;
    Shader* shader = nullptr;
    std::vector<ReplacementEntry> entries;
    Matrix4x4f worldToCamera = Matrix4x4f::identity;
    bool dynamicBatching = false;
};

// The submesh a material slot draws: its own, or the last of a static batch's range.
int DrawnSubMesh(const RenderNode& node, int slot)
{
    const StaticBatchInfo& batch = node.settings.staticBatchInfo;
    const int subMeshCount = batch.subMeshCount;
    return batch.firstSubMesh + (subMeshCount == 0 || subMeshCount > slot ? slot : subMeshCount - 1);
}

struct DepthPass
{
    SharedRendererScene* scene = nullptr;
    std::vector<DepthEntry> entries;
    Matrix4x4f worldToCamera = Matrix4x4f::identity;
    int32_t shadowProjection = 0;
    bool dynamicBatching = false;
};

struct DepthPassScratch final : public GfxDeviceAsyncCommandArg
{
    ShaderPassContext passContext;
    int start = 0;
    int count = 0;
};

void DepthPassSlice(GfxDeviceAsyncCommandArg* command, void* userData)
{
    auto& scratch = *static_cast<DepthPassScratch*>(command);
    const DepthPass& pass = *static_cast<const DepthPass*>(userData);
    GfxDevice& device = *command->device;
    ShaderPassContext& context = scratch.passContext;
    const RenderNodeQueue& queue = pass.scene->nodeQueue;
    RenderNodeBatcher batcher(&context, queue, pass.dynamicBatching, true);
    LODFadeSetter lodFade(batcher);
    device.SetViewMatrix(pass.worldToCamera);
    // No depth or normal bias: the depth texture holds the surfaces where they are.
    Vector4f bias = device.GetBuiltinVector(kDepthPassLightShadowBias);
    bias.x = bias.z = 0.0f;
    device.SetBuiltinVector(kDepthPassLightShadowBias, bias);
    SetShadowKeywords(context, 1, 1, pass.shadowProjection, false, true);

    const SharedMaterialData* previousMaterial = nullptr;
    const Shader* previousShader = nullptr;
    const ShaderLab::Pass* previousPass = nullptr;
    uint32_t previousFlags = ~0u;
    for (int i = scratch.start; i < scratch.start + scratch.count; ++i)
    {
        const DepthEntry& entry = pass.entries[static_cast<size_t>(i)];
        const RenderNode& node = queue.GetNode(entry.nodeIndex);
        SharedMaterialData* material = node.materials[entry.materialIndex].sharedData;
        const auto [casterPass, casterIndex] = entry.shader->GetShadowCasterPass(entry.subShaderIndex);
        if (material == nullptr || casterPass == nullptr)
            continue;
        const bool oddNegative = (node.transformType & kOddNegativeScaleTransform) != 0;
        uint32_t flags = static_cast<uint32_t>(entry.subShaderIndex) & 0x7FFFu;
        if (oddNegative)
            flags |= kDepthStateOddNegativeScale;
        if (node.lodFade != 0.0f)
            flags |= kDepthStateLODFade;
        if (node.lodFade < 0.0f)
            flags |= kDepthStateLODFadeNegative;
        lodFade.Set(node.lodFade);
        const uint32_t drawFlags = node.batchFlags & kDepthPassNodeInstancing;
        if (material != previousMaterial || entry.shader != previousShader || casterPass != previousPass ||
            flags != previousFlags || !batcher.CanExtendBatch(node, drawFlags))
        {
            batcher.Flush();
            const bool fading = (flags & kDepthStateLODFade) != 0;
            SetLODFadeKeywords(context, fading && (flags & kDepthStateLODFadeNegative) != 0 ? -1 : (fading ? 1 : 0));
            SetWorldTransformSign(device, oddNegative);
            batcher.ApplyPass(context, *material, entry.shader, *casterPass, static_cast<int>(casterIndex), drawFlags,
                              false, nullptr);
            previousMaterial = material;
            previousShader = entry.shader;
            previousPass = casterPass;
            previousFlags = flags;
        }
        const StaticBatchInfo& batch = node.settings.staticBatchInfo;
        const int subMeshCount = batch.subMeshCount;
        const int slot = entry.materialIndex;
        const int subMesh = batch.firstSubMesh + (subMeshCount == 0 || subMeshCount > slot ? slot : subMeshCount - 1);
        batcher.Add({static_cast<uint32_t>(entry.nodeIndex), static_cast<uint32_t>(subMesh)});
    }
    batcher.Flush();
    context.keywords.Disable(kKeywordInstancingOn);
}
void ReplacementPassSlice(GfxDeviceAsyncCommandArg* command, void* userData)
{
    auto& scratch = *static_cast<DepthPassScratch*>(command);
    const ReplacementPass& pass = *static_cast<const ReplacementPass*>(userData);
    GfxDevice& device = *command->device;
    ShaderPassContext& context = scratch.passContext;
    const RenderNodeQueue& queue = pass.scene->nodeQueue;
    RenderNodeBatcher batcher(&context, queue, pass.dynamicBatching, true);
    device.SetViewMatrix(pass.worldToCamera);
    const ShaderLab::IntShader* form = pass.shader->GetIntShader();
    for (int i = scratch.start; i < scratch.start + scratch.count; ++i)
    {
        const ReplacementEntry& entry = pass.entries[static_cast<size_t>(i)];
        const RenderNode& node = queue.GetNode(entry.nodeIndex);
        SharedMaterialData* material = node.materials[entry.materialIndex].sharedData;
        if (material == nullptr || form == nullptr ||
            static_cast<size_t>(entry.subShaderIndex) >= form->subShaders.size())
            continue;
        SetLODFade(device, context, entry.lodFade);
        SetWorldTransformSign(device, (node.transformType & kOddNegativeScaleTransform) != 0);
        ShaderLab::SubShader& subShader = *form->subShaders[static_cast<size_t>(entry.subShaderIndex)];
        for (int p = 0; p < subShader.GetPassCount(); ++p)
            batcher.DrawSingle(context, *material, pass.shader, *subShader.GetPass(p), p, nullptr,
                               static_cast<uint32_t>(entry.nodeIndex),
                               static_cast<uint32_t>(DrawnSubMesh(node, entry.materialIndex)));
    }
    context.keywords.Disable(kKeywordInstancingOn);
}

// The slices as device commands, each with its own copy of the caller's context.
template <typename Pass>
void ExecuteSlices(Pass& pass, int entryCount, GfxDeviceAsyncFunc slice, ShaderPassContext& context, bool jobs)
{
    const std::vector<int> starts = SplitDepthPassSlices(jobs ? GetJobQueueThreadCount() : 1, entryCount);
    std::vector<std::unique_ptr<DepthPassScratch>> scratches;
    std::vector<GfxDeviceAsyncCommandArg*> commands;
    for (size_t s = 0; s + 1 < starts.size(); ++s)
    {
        auto scratch = std::make_unique<DepthPassScratch>();
        scratch->passContext.CopyFrom(context);
        scratch->passContext.executingCommandBuffer = false;
        scratch->start = starts[s];
        scratch->count = starts[s + 1] - starts[s];
        commands.push_back(scratch.get());
        scratches.push_back(std::move(scratch));
    }
    GetGfxDevice().ExecuteAsync(static_cast<int>(commands.size()), slice, commands.data(), &pass, nullptr);
}

Matrix4x4f CurrentWorldToCamera()
{
    const Camera* camera = GetRenderManager().GetCurrentCamera();
    return camera != nullptr ? camera->GetWorldToCameraMatrix() : Matrix4x4f::identity;
}
} // namespace

std::vector<int> SplitDepthPassSlices(int workers, int entryCount)
{
    const int n = std::max(1, std::min(std::max(workers, 1), entryCount / 256 + 1));
    const int perJob = entryCount / n;
    std::vector<int> starts(static_cast<size_t>(n) + 1);
    for (int i = 0; i < n; ++i)
        starts[static_cast<size_t>(i)] = i * perJob;
    starts.back() = entryCount;
    return starts;
}

void RenderDepthPassForScene(SharedRendererScene& scene, const ReplacementShaderInfo& replacement,
                             bool noDynamicBatching, ShaderPassContext& context)
{
    // The cull's jobs may still be filling the queue.
    SyncFence(scene.fillFence);
    const RenderNodeQueue& queue = scene.nodeQueue;
    const int nodeCount = queue.GetNodeCount();
    if (nodeCount == 0)
        return;
    Shader* replacementShader = ResolveReplacementShader(replacement);
    if (replacement.shaderID != 0 && replacementShader == nullptr)
        return;
    DepthPass pass;
    pass.scene = &scene;
    pass.worldToCamera = CurrentWorldToCamera();
    const QualitySettings* quality = GetQualitySettingsPtr();
    pass.shadowProjection = quality != nullptr ? quality->GetCurrent().shadowProjection : 0;
    const BuildSettings* build = GetBuildSettingsPtr();
    const bool jobs = gShaderPassContext != nullptr && gShaderPassContext->jobifiedRendering;
    pass.dynamicBatching = build != nullptr && build->enableDynamicBatching && !noDynamicBatching && !jobs;

    const Matrix4x4f& m = pass.worldToCamera;
    for (int i = 0; i < nodeCount; ++i)
    {
        const RenderNode& node = queue.GetNode(i);
        if (node.GetCastShadows() == 3)
            continue;
        const Vector3f& c = node.worldAABB.m_Center;
        const float depth = c.x * m[2] + c.y * m[6] + c.z * m[10] + m[14];
        for (int j = 0; j < node.materialCount; ++j)
        {
            const RenderNodeMaterial& slot = node.materials[j];
            if (slot.sharedData == nullptr)
                continue;
            const SharedMaterialData& material = *slot.sharedData;
            Shader* shader = replacementShader != nullptr ? replacementShader : material.shader;
            if (shader == nullptr || shader->GetIntShader() == nullptr)
                continue;
            int32_t renderQueue = slot.customRenderQueue;
            if (renderQueue < 0)
                renderQueue = material.shader != nullptr && material.shader->GetIntShader() != nullptr
                                  ? material.shader->GetIntShader()->renderQueue
                                  : 2000;
            if (renderQueue > kLastOpaqueRenderQueue)
                continue;
            const int subShaderIndex = replacementShader != nullptr
                                           ? FindReplacementSubShader(*replacementShader, replacement.tagID, material)
                                           : shader->GetActiveSubShaderIndex();
            if (subShaderIndex < 0 || shader->GetShadowCasterPass(subShaderIndex).first == nullptr)
                continue;
            pass.entries.push_back(
                {DepthSortKey(subShaderIndex, node, depth, material.ownerInstanceID), i, subShaderIndex, shader, j});
        }
    }
    if (pass.entries.empty())
        return;
    SortRenderEntries(pass.entries.data(), pass.entries.data() + pass.entries.size(),
                      static_cast<int64_t>(pass.entries.size()),
                      [](const DepthEntry& a, const DepthEntry& b) { return a.sortKey < b.sortKey; });

    ExecuteSlices(pass, static_cast<int>(pass.entries.size()), &DepthPassSlice, context, jobs);
}

void RenderReplacementPassForScene(SharedRendererScene& scene, Shader& replacement, const char* tagName,
                                   ShaderPassContext& context)
{
    SyncFence(scene.fillFence);
    const RenderNodeQueue& queue = scene.nodeQueue;
    const int nodeCount = queue.GetNodeCount();
    if (nodeCount == 0 || replacement.GetIntShader() == nullptr)
        return;
    const int32_t tagID = tagName != nullptr && tagName[0] != '\0' ? GetShaderTagID(tagName) : -1;
    ReplacementPass pass;
    pass.scene = &scene;
    pass.shader = &replacement;
    pass.worldToCamera = CurrentWorldToCamera();
    const BuildSettings* build = GetBuildSettingsPtr();
    const bool jobs = gShaderPassContext != nullptr && gShaderPassContext->jobifiedRendering;
    pass.dynamicBatching = build != nullptr && build->enableDynamicBatching && !jobs;
    const Matrix4x4f& m = pass.worldToCamera;
    for (int i = 0; i < nodeCount; ++i)
    {
        const RenderNode& node = queue.GetNode(i);
        const Vector3f& c = node.worldAABB.m_Center;
        const float depth = c.x * m[2] + c.y * m[6] + c.z * m[10] + m[14];
        for (int j = 0; j < node.materialCount; ++j)
        {
            const SharedMaterialData* material = node.materials[j].sharedData;
            if (material == nullptr)
                continue;
            const int subShaderIndex = FindReplacementSubShader(replacement, tagID, *material);
            if (subShaderIndex < 0)
                continue;
            pass.entries.push_back({DepthSortKey(subShaderIndex, node, depth, material->ownerInstanceID), i,
                                    subShaderIndex, j, node.lodFade, node.settings.sortingKey});
        }
    }
    if (pass.entries.empty())
        return;
    SortRenderEntries(pass.entries.data(), pass.entries.data() + pass.entries.size(),
                      static_cast<int64_t>(pass.entries.size()),
                      [](const ReplacementEntry& a, const ReplacementEntry& b)
                      { return a.sortingKey != b.sortingKey ? a.sortingKey < b.sortingKey : a.drawKey < b.drawKey; });
    ExecuteSlices(pass, static_cast<int>(pass.entries.size()), &ReplacementPassSlice, context, jobs);
}
