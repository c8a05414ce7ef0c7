/*
 * Draws a camera's depth pass from shadow caster passes, and a second kind of pass with a
 * replacement shader, over a scene's whole node queue or a given object list. After waiting on the
 * scene's fill fence, a builder turns the material slots it accepts into entries holding a sort
 * key and a node index. A job sorts the entries, and the device then runs a slice function on each
 * index range. Slices look nodes up again by index, so the queue must stay unchanged until drawing
 * ends. Depth slices merge neighbouring entries with equal state; replacement slices draw each
 * entry alone.
 */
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
// These state bits sit above the 15-bit sub-shader index that DepthPassSlice packs into the same
// word, so one integer compare covers sub-shader, transform sign and fade direction.
constexpr uint32_t kDepthStateOddNegativeScale = 1u << 15;
constexpr uint32_t kDepthStateLODFade = 0x10000;
constexpr uint32_t kDepthStateLODFadeNegative = 0x20000;
constexpr uint32_t kDepthPassNodeInstancing = 2;

// The shader is stored because it may be the replacement and not the material's own. The node is
// held by index and looked up again in the queue when drawn.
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
    // The raw float bits order by size among values of one sign, and the 10 bits kept below are
    // the sign, the exponent and one mantissa bit. In front of the camera depth is negative, so
    // the field grows with distance: -1 gives 766, -1.5 gives 767 and -2 gives 768, while -1.2
    // shares the value of -1. Positive depths sort ahead of negative ones.
    uint32_t bits = 0;
    std::memcpy(&bits, &depth, sizeof bits);
    const StaticBatchInfo& batch = node.settings.staticBatchInfo;
    // Ranking the static batch mesh above depth keeps pieces of one combined mesh adjacent. Nodes
    // outside a static batch share the highest value, so they come at the end of their
    // sub-shader's group, ordered by depth.
    const uint64_t staticMesh = batch.subMeshCount != 0 ? (static_cast<uint64_t>(node.meshID) & 0x3FFFu) : 0x3FFFu;
    // The fields are 8, 14, 10, 8, 8 and 16 bits wide and fill the word without overlap; widening
    // one means narrowing another. Masking lets different materials or meshes share a value, which
    // costs only grouping, since DepthPassSlice compares the real material pointers before it
    // extends a batch.
    return (static_cast<uint64_t>(subShaderIndex & 0xFF) << 56) | (staticMesh << 42) |
           (static_cast<uint64_t>(bits >> 22) << 32) |
           (static_cast<uint64_t>((static_cast<uint32_t>(materialID) >> 1) & 0xFFu) << 24) |
           (static_cast<uint64_t>(batch.firstSubMesh & 0xFFu) << 16) | (static_cast<uint64_t>(node.meshID) & 0xFFFFu);
}

// Fade, sorting key and priority are copied from the node, so the sort job can compare entries
// without reading the node queue.
struct ReplacementEntry
{
    uint64_t drawKey;
    int32_t nodeIndex;
    int32_t subShaderIndex;
    int32_t materialIndex;
    float lodFade;
    uint32_t sortingKey;
    uint16_t sortPriority;
};

// The sort jobs' comparators; neither reads the record's two words.
struct DepthEntryLess
{
    bool operator()(const DepthEntry& a, const DepthEntry& b) const { return a.sortKey < b.sortKey; }
};
DepthEntryLess MakeDepthEntryLess(uint64_t, uint64_t)
{
    return {};
}

struct ReplacementOrderLess
{
    bool operator()(const ReplacementEntry& a, const ReplacementEntry& b) const
    {
        // The braces fill the fields by position, so their order here must follow the declaration
        // of ReplacementSortFields.
        return ReplacementEntryLess({a.sortingKey, a.drawKey, a.sortPriority},
                                    {b.sortingKey, b.drawKey, b.sortPriority});
    }
};
ReplacementOrderLess MakeReplacementOrderLess(uint64_t, uint64_t)
{
    return {};
}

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
    // With firstSubMesh 4 and subMeshCount 2, slot 0 draws submesh 4, slot 1 draws 5, and slot 3
    // is clamped to 5 as well. A count of 0 means no static batch range, so slot 3 then gives
    // firstSubMesh + 3.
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

// Per-slice argument for both slice functions. The context is a separate copy because a slice
// changes keywords in it, and slices may run at the same time.
struct DepthPassScratch final : public GfxDeviceAsyncCommandArg
{
    ShaderPassContext passContext;
    int start = 0;
    int count = 0;
};

void DepthPassSlice(GfxDeviceAsyncCommandArg* command, void* userData)
{
    // Both casts are unchecked: the command has to be a DepthPassScratch and the user data a
    // DepthPass, which holds as long as Draw pairs this function with the matching pass type.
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
    // No real flags word can equal this start value, as the flags use only the low 18 bits, so the
    // first drawable entry always applies its pass.
    uint32_t previousFlags = ~0u;
    for (int i = scratch.start; i < scratch.start + scratch.count; ++i)
    {
        const DepthEntry& entry = pass.entries[static_cast<size_t>(i)];
        const RenderNode& node = queue.GetNode(entry.nodeIndex);
        SharedMaterialData* material = node.materials[entry.materialIndex].sharedData;
        const auto [casterPass, casterIndex] = entry.shader->GetShadowCasterPass(entry.subShaderIndex);
        // A skipped entry leaves the previous-state variables alone, so entries on either side of
        // it can still share a batch.
        if (material == nullptr || casterPass == nullptr)
            continue;
        const bool oddNegative = (node.transformType & kOddNegativeScaleTransform) != 0;
        uint32_t flags = static_cast<uint32_t>(entry.subShaderIndex) & 0x7FFFu;
        if (oddNegative)
            flags |= kDepthStateOddNegativeScale;
        // A fade of 0.25 sets one bit and -0.25 sets both, which become keyword values 1 and -1
        // below; a fade of 0 sets neither and gives 0.
        if (node.lodFade != 0.0f)
            flags |= kDepthStateLODFade;
        if (node.lodFade < 0.0f)
            flags |= kDepthStateLODFadeNegative;
        lodFade.Set(node.lodFade);
        const uint32_t drawFlags = node.batchFlags & kDepthPassNodeInstancing;
        // Any difference in material, shader, pass or flags starts a new batch; with equal state
        // the batcher itself can still refuse the node. The sort makes equal neighbours likely,
        // but correctness rests on this test alone.
        if (material != previousMaterial || entry.shader != previousShader || casterPass != previousPass ||
            flags != previousFlags || !batcher.CanExtendBatch(node, drawFlags))
        {
            // The pending nodes belong to the old state, so they must be drawn before the
            // keywords, transform sign and pass change.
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
        // Same rule as DrawnSubMesh; the two have to stay in step, or the depth and replacement
        // passes would draw different submeshes for one slot.
        const int subMesh = batch.firstSubMesh + (subMeshCount == 0 || subMeshCount > slot ? slot : subMeshCount - 1);
        batcher.Add({static_cast<uint32_t>(entry.nodeIndex), static_cast<uint32_t>(subMesh)});
    }
    // A batch is otherwise flushed by the entry that ends it, and the last batch has no such
    // entry.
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
        // The cast turns a negative index into a huge one, so this one comparison rejects both
        // ends of the range.
        if (material == nullptr || form == nullptr ||
            static_cast<size_t>(entry.subShaderIndex) >= form->subShaders.size())
            continue;
        // Fade and transform sign are set again for each entry, as this loop tracks no previous
        // state.
        SetLODFade(device, context, entry.lodFade);
        SetWorldTransformSign(device, (node.transformType & kOddNegativeScaleTransform) != 0);
        ShaderLab::SubShader& subShader = *form->subShaders[static_cast<size_t>(entry.subShaderIndex)];
        // All passes of the sub-shader are drawn for one entry before the next entry starts, so
        // the sorted order holds between objects, not between passes.
        for (int p = 0; p < subShader.GetPassCount(); ++p)
            batcher.DrawSingle(context, *material, pass.shader, *subShader.GetPass(p), p, nullptr,
                               static_cast<uint32_t>(entry.nodeIndex),
                               static_cast<uint32_t>(DrawnSubMesh(node, entry.materialIndex)));
    }
    context.keywords.Disable(kKeywordInstancingOn);
}

// The slices as device commands, each with its own copy of the caller's context.
// The device waits for `sortFence` (the entries' sort job) before the first slice; the fence is done on return.
template <typename Pass>
void ExecuteSlices(Pass& pass, int entryCount, GfxDeviceAsyncFunc slice, ShaderPassContext& context, bool jobs,
                   JobFence& sortFence)
{
    // Only the entry count is needed here, so the ranges can be cut while the sort job is still
    // moving entries around. Without jobs there is a single slice.
    const std::vector<int> starts = SplitDepthPassSlices(jobs ? GetJobQueueThreadCount() : 1, entryCount);
    std::vector<std::unique_ptr<DepthPassScratch>> scratches;
    // These are plain pointers into objects owned by the vector above. Each scratch has its own
    // heap allocation, so growing the vectors does not move it.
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
    // However the drawing leaves, the sort is done before the entries go.
    struct SortWait
    {
        JobFence& fence;
        ~SortWait() { SyncFence(fence); }
    } wait{sortFence};
    // The slice function casts the pass back from an untyped pointer, so it must match the Pass
    // type. The scratches die when this function returns, and the slices must not use them after
    // that.
    GetGfxDevice().ExecuteAsync(static_cast<int>(commands.size()), slice, commands.data(), &pass, &sortFence);
}

Matrix4x4f CurrentWorldToCamera()
{
    const Camera* camera = GetRenderManager().GetCurrentCamera();
    return camera != nullptr ? camera->GetWorldToCameraMatrix() : Matrix4x4f::identity;
}
} // namespace

bool ReplacementEntryLess(const ReplacementSortFields& a, const ReplacementSortFields& b)
{
    // Lower sorting key first, then lower draw key, then higher priority: with equal keys,
    // priority 7 is drawn before priority 2. Entries equal in all three fields compare as
    // equivalent.
    if (a.sortingKey != b.sortingKey)
        return a.sortingKey < b.sortingKey;
    if (a.drawKey != b.drawKey)
        return a.drawKey < b.drawKey;
    return a.sortPriority > b.sortPriority;
}

std::vector<int> SplitDepthPassSlices(int workers, int entryCount)
{
    // A slice is added per 256 entries, up to the worker count and never below one. Four workers
    // and 600 entries give min(4, 3) = 3 slices, with starts 0, 200, 400, 600.
    const int n = std::max(1, std::min(std::max(workers, 1), entryCount / 256 + 1));
    const int perJob = entryCount / n;
    std::vector<int> starts(static_cast<size_t>(n) + 1);
    for (int i = 0; i < n; ++i)
        starts[static_cast<size_t>(i)] = i * perJob;
    // The last slice takes the division's remainder: 770 entries in 4 slices start at 0, 192, 384
    // and 576, and the last one holds 194. Zero entries give one empty slice, {0, 0}.
    starts.back() = entryCount;
    return starts;
}

namespace
{
float ViewDepthOf(const RenderNode& node, const Matrix4x4f& m)
{
    // This is the third row of a column-major matrix applied to the centre of the world bounds, so
    // it yields view-space z. A large object is ranked by its centre, not its nearest point.
    const Vector3f& c = node.worldAABB.m_Center;
    return c.x * m[2] + c.y * m[6] + c.z * m[10] + m[14];
}

// The queue, the pass and the key of the depth pass's walks; the list and scene forms differ only in which slots
// they offer.
class DepthPassBuilder
{
public:
    DepthPassBuilder(SharedRendererScene& scene, const ReplacementShaderInfo& replacement, bool noDynamicBatching)
        : m_Replacement(replacement), m_ReplacementShader(ResolveReplacementShader(replacement))
    {
        m_Pass.scene = &scene;
        // Taken once, so the depths used for sorting and the view matrix set by the slices agree.
        m_Pass.worldToCamera = CurrentWorldToCamera();
        const QualitySettings* quality = GetQualitySettingsPtr();
        m_Pass.shadowProjection = quality != nullptr ? quality->GetCurrent().shadowProjection : 0;
        const BuildSettings* build = GetBuildSettingsPtr();
        m_Jobs = gShaderPassContext != nullptr && gShaderPassContext->jobifiedRendering;
        // Dynamic batching is turned off whenever rendering is jobified, even if the build
        // settings enable it.
        m_Pass.dynamicBatching = build != nullptr && build->enableDynamicBatching && !noDynamicBatching && !m_Jobs;
    }

    // A replacement shader named but gone: nothing is drawn.
    bool Usable() const { return m_Replacement.shaderID == 0 || m_ReplacementShader != nullptr; }
    const Matrix4x4f& WorldToCamera() const { return m_Pass.worldToCamera; }

    // An opaque slot with a caster pass in the sub-shader that draws it.
    void AddSlot(const RenderNode& node, int nodeIndex, int slotIndex, float depth)
    {
        const RenderNodeMaterial& slot = node.materials[slotIndex];
        if (slot.sharedData == nullptr)
            return;
        const SharedMaterialData& material = *slot.sharedData;
        Shader* shader = m_ReplacementShader != nullptr ? m_ReplacementShader : material.shader;
        if (shader == nullptr || shader->GetIntShader() == nullptr)
            return;
        // Only a negative custom queue means unset; 0 is used as given. The fallback reads the
        // material's own shader even under a replacement, so a transparent material stays out of
        // the depth pass whatever shader would draw it.
        int32_t renderQueue = slot.customRenderQueue;
        if (renderQueue < 0)
            renderQueue = material.shader != nullptr && material.shader->GetIntShader() != nullptr
                              ? material.shader->GetIntShader()->renderQueue
                              : 2000;
        if (renderQueue > kLastOpaqueRenderQueue)
            return;
        // A replacement picks its sub-shader per material through the tag, and a negative result
        // means no match. Without one, the shader's active sub-shader is used.
        const int subShaderIndex = m_ReplacementShader != nullptr
                                       ? FindReplacementSubShader(*m_ReplacementShader, m_Replacement.tagID, material)
                                       : shader->GetActiveSubShaderIndex();
        if (subShaderIndex < 0 || shader->GetShadowCasterPass(subShaderIndex).first == nullptr)
            return;
        m_Pass.entries.push_back({DepthSortKey(subShaderIndex, node, depth, material.ownerInstanceID), nodeIndex,
                                  subShaderIndex, shader, slotIndex});
    }

    void Draw(ShaderPassContext& context)
    {
        if (m_Pass.entries.empty())
            return;
        const auto count = static_cast<int64_t>(m_Pass.entries.size());
        // The job sorts the vector's storage in place, so no entry may be added until
        // ExecuteSlices has returned with this fence done.
        JobFence sortFence;
        ScheduleRenderSortJob(sortFence, &RunRenderSortJob<DepthEntry, DepthEntryLess, &MakeDepthEntryLess>,
                              m_Pass.entries.data(), m_Pass.entries.data() + count, count, 0, 0, JobFence());
        ExecuteSlices(m_Pass, static_cast<int>(count), &DepthPassSlice, context, m_Jobs, sortFence);
    }

private:
    // Held by reference, so the caller's struct has to outlive the builder.
    const ReplacementShaderInfo& m_Replacement;
    Shader* m_ReplacementShader;
    DepthPass m_Pass;
    bool m_Jobs = false;
};

class ReplacementPassBuilder
{
public:
    // A null or empty tag name skips the lookup and leaves the tag ID at -1.
    ReplacementPassBuilder(SharedRendererScene& scene, Shader& replacement, const char* tagName)
        : m_TagID(tagName != nullptr && tagName[0] != '\0' ? GetShaderTagID(tagName) : -1)
    {
        m_Pass.scene = &scene;
        m_Pass.shader = &replacement;
        m_Pass.worldToCamera = CurrentWorldToCamera();
        const BuildSettings* build = GetBuildSettingsPtr();
        m_Jobs = gShaderPassContext != nullptr && gShaderPassContext->jobifiedRendering;
        m_Pass.dynamicBatching = build != nullptr && build->enableDynamicBatching && !m_Jobs;
    }

    const Matrix4x4f& WorldToCamera() const { return m_Pass.worldToCamera; }

    // Any slot with a material whose sub-shader the tag finds in the replacement shader.
    void AddSlot(const RenderNode& node, int nodeIndex, int slotIndex, float depth)
    {
        const SharedMaterialData* material = node.materials[slotIndex].sharedData;
        if (material == nullptr)
            return;
        // Unlike the depth builder, this one tests neither the render queue nor a caster pass, so
        // transparent materials can be drawn too.
        const int subShaderIndex = FindReplacementSubShader(*m_Pass.shader, m_TagID, *material);
        if (subShaderIndex < 0)
            return;
        m_Pass.entries.push_back({DepthSortKey(subShaderIndex, node, depth, material->ownerInstanceID), nodeIndex,
                                  subShaderIndex, slotIndex, node.lodFade, node.settings.sortingKey, node.kindData});
    }

    void Draw(ShaderPassContext& context)
    {
        if (m_Pass.entries.empty())
            return;
        const auto count = static_cast<int64_t>(m_Pass.entries.size());
        JobFence sortFence;
        ScheduleRenderSortJob(sortFence,
                              &RunRenderSortJob<ReplacementEntry, ReplacementOrderLess, &MakeReplacementOrderLess>,
                              m_Pass.entries.data(), m_Pass.entries.data() + count, count, 0, 0, JobFence());
        ExecuteSlices(m_Pass, static_cast<int>(count), &ReplacementPassSlice, context, m_Jobs, sortFence);
    }

private:
    int32_t m_TagID;
    ReplacementPass m_Pass;
    bool m_Jobs = false;
};

// The list's slots in its order, at their own distance keys. An object without a shader (one a camera event
// destroyed) is left out: its material may still point at the freed shader.
template <typename Builder>
void AddListSlots(Builder& builder, const RenderNodeQueue& queue, const dynamic_array<RenderObjectData>& objects)
{
    // Insertion order does not decide drawing order, because Draw sorts the entries by key
    // afterwards.
    for (const RenderObjectData& object : objects)
        if (object.shader != nullptr)
            builder.AddSlot(queue.GetNode(static_cast<int>(object.nodeIndex)), static_cast<int>(object.nodeIndex),
                            object.materialIndex, object.distanceKey);
}
} // namespace

void RenderDepthPassForScene(SharedRendererScene& scene, const ReplacementShaderInfo& replacement,
                             bool noDynamicBatching, ShaderPassContext& context)
{
    // The cull's jobs may still be filling the queue.
    SyncFence(scene.fillFence);
    const RenderNodeQueue& queue = scene.nodeQueue;
    const int nodeCount = queue.GetNodeCount();
    if (nodeCount == 0)
        return;
    DepthPassBuilder builder(scene, replacement, noDynamicBatching);
    // This has to come before the walk: with a null replacement shader, AddSlot would fall back to
    // each material's own shader and draw it.
    if (!builder.Usable())
        return;
    for (int i = 0; i < nodeCount; ++i)
    {
        const RenderNode& node = queue.GetNode(i);
        // Only this scene walk filters on the cast-shadows value; the list form offers its objects
        // without the test.
        if (node.GetCastShadows() == 3)
            continue;
        // Computed once per node, so all its material slots share one depth and differ only in the
        // other key fields.
        const float depth = ViewDepthOf(node, builder.WorldToCamera());
        for (int j = 0; j < node.materialCount; ++j)
            builder.AddSlot(node, i, j, depth);
    }
    builder.Draw(context);
}

void RenderDepthPassForList(const dynamic_array<RenderObjectData>& objects, SharedRendererScene& scene,
                            const ReplacementShaderInfo& replacement, bool noDynamicBatching,
                            ShaderPassContext& context)
{
    // An empty list returns without waiting on the fence, since the queue is not read.
    if (objects.empty())
        return;
    SyncFence(scene.fillFence);
    DepthPassBuilder builder(scene, replacement, noDynamicBatching);
    if (!builder.Usable())
        return;
    AddListSlots(builder, scene.nodeQueue, objects);
    builder.Draw(context);
}

void RenderReplacementPassForScene(SharedRendererScene& scene, Shader& replacement, const char* tagName,
                                   ShaderPassContext& context)
{
    SyncFence(scene.fillFence);
    const RenderNodeQueue& queue = scene.nodeQueue;
    const int nodeCount = queue.GetNodeCount();
    // AddSlot and the slices work on the replacement's parsed form, so without one there is
    // nothing to match or draw.
    if (nodeCount == 0 || replacement.GetIntShader() == nullptr)
        return;
    ReplacementPassBuilder builder(scene, replacement, tagName);
    for (int i = 0; i < nodeCount; ++i)
    {
        const RenderNode& node = queue.GetNode(i);
        const float depth = ViewDepthOf(node, builder.WorldToCamera());
        for (int j = 0; j < node.materialCount; ++j)
            builder.AddSlot(node, i, j, depth);
    }
    builder.Draw(context);
}

void RenderReplacementPassForList(const dynamic_array<RenderObjectData>& objects, SharedRendererScene& scene,
                                  Shader& replacement, const char* tagName, ShaderPassContext& context)
{
    if (objects.empty() || replacement.GetIntShader() == nullptr)
        return;
    SyncFence(scene.fillFence);
    ReplacementPassBuilder builder(scene, replacement, tagName);
    AddListSlots(builder, scene.nodeQueue, objects);
    builder.Draw(context);
}
