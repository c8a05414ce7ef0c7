/*
 * Draws one camera's list of visible objects with forward lighting, opaque or transparent.
 * RenderForwardLoop builds a loop object, has PrepareObjects turn the list into pass entries and
 * packed light blocks, then calls Execute. Execute renders shadow maps, sorts the entries on a
 * job, splits them into slices and hands those to the device, where ForwardLoopSlice draws each
 * with its own shader pass context. Slices share the loop's objects, entries and light data, which
 * must stay unchanged while they draw. Extra nodes, callbacks with a render queue of their own,
 * are woven in between entries by queue.
 */
#include "Runtime/Camera/RenderLoops/ForwardShaderRenderLoop.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Runtime/Camera/CameraRender.h"
#include "Runtime/Camera/ForwardLights.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/LightCulling.h"
#include "Runtime/Camera/RenderLoops/RenderNodeBatcher.h"
#include "Runtime/Camera/RenderLoops/RenderNodeShadingInputs.h"
#include "Runtime/Camera/RenderLoops/RenderSort.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/Camera/SavedRenderTarget.h"
#include "Runtime/Camera/ShadowSupport.h"
#include "Runtime/Core/Interfaces/IVRDevice.h"
#include "Runtime/Core/Interfaces/ModuleInterfaceSlots.h"
#include "Runtime/Core/Jobs/JobSystem.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceAsyncCommand.h"
#include "Runtime/Graphics/BaseRenderer.h"
#include "Runtime/Graphics/BuiltinTextures.h"
#include "Runtime/Graphics/Camera.h"
#include "Runtime/Graphics/DeviceMatrices.h"
#include "Runtime/Graphics/LightProbes.h"
#include "Runtime/Graphics/LightmapSettings.h"
#include "Runtime/Graphics/QualitySettings.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Graphics/RendererScene.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Objects/TransformHierarchy.h"
#include "Runtime/Settings/BuildSettings.h"
#include "Runtime/Shaders/RuntimeShader.h"
#include "Runtime/Shaders/SerializedShader.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderKeywords.h"
#include "Runtime/Shaders/ShaderPass.h"
#include "Runtime/Shaders/ShaderPassContext.h"
#include "Runtime/Shaders/SharedMaterialData.h"
#include "Runtime/Shaders/SoftVegetation.h"

namespace
{
// Lightmap indices below this value count as a baked lightmap in PrepareObjects, so 0xFFFE and
// 0xFFFF both mean that the node has none.
constexpr uint16_t kForwardNoLightmap = 0xFFFE;
constexpr uint32_t kMinimumSliceEntries = 128;
constexpr int32_t kTransparentQueueLow = 2501;
// An exclusive bound, equal to the transparent list's low end: an extra node at queue 2500 runs in
// the opaque list's closing run, while one at 2501 is left to the transparent list.
constexpr int32_t kOpaqueQueueHigh = 2501;
constexpr int32_t kTransparentQueueHigh = 5000;
// The draw state flags share one word with the sub-shader index, which takes bits 0 to 14. A new
// flag must stay clear of that range and of the bits below, or different states would compare as
// equal.
constexpr uint32_t kDrawStateOddNegativeScale = 1u << 15;
constexpr uint32_t kDrawStateLODFade = 0x10000;
constexpr uint32_t kDrawStateLODFadeNegative = 0x20000;
constexpr uint32_t kDrawStateReceivesShadows = 0x40000;
constexpr uint32_t kDrawStateLightProbes = 0x80000;
constexpr uint32_t kNodeDrawInstancing = 2;
// What the probe blend of one loop reads: the current probes and the scene's ambient probe.
struct ProbeBlendSource
{
    // Not null when BlendBakedProbes runs, because PrepareObjects installs that callback only if
    // the probes exist and their count is above zero.
    const LightProbes* probes = nullptr;
    SphericalHarmonicsL2 ambient;
};

// The probe lighting of a node lit by probes (its ambient is not added); a node that found no cell gets the ambient
// probe.
void BlendBakedProbes(const void* userData, const ForwardLightObject& object, const ActiveLight*,
                      SphericalHarmonicsL2& lighting, float& mainLightOcclusion)
{
    // The user data is a local of PrepareObjects, so the callback may be used only while that
    // method is assigning lights.
    const ProbeBlendSource& source = *static_cast<const ProbeBlendSource*>(userData);
    mainLightOcclusion = 1.0f;
    lighting = BlendLightProbeSample(source.probes, object.probeSample, object.fixedProbe, source.ambient);
}

// Stands in when there is no scene or the scene has no active lights, so that light assignment can
// take a reference in either case. The static keeps that reference valid after the return.
const ActiveLights& EmptyActiveLights()
{
    static const ActiveLights s_Empty;
    return s_Empty;
}

bool IsStaticBatched(const RenderNode& node)
{
    return node.settings.staticBatchInfo.subMeshCount != 0;
}

// Negative: a first; positive: b first; 0: no decision.
int CompareStaticBatches(const RenderObjectData& a, const RenderNode& na, const RenderObjectData& b,
                         const RenderNode& nb)
{
    const bool sa = IsStaticBatched(na);
    const bool sb = IsStaticBatched(nb);
    if (sa && sb)
    {
        // The IDs are compared as unsigned numbers, so a negative ID sorts after the positive
        // ones: -2 becomes 4294967294 and comes after 5.
        if (a.materialID != b.materialID)
            return static_cast<uint32_t>(a.materialID) < static_cast<uint32_t>(b.materialID) ? -1 : 1;
        if (na.meshID != nb.meshID)
            return na.meshID < nb.meshID ? -1 : 1;
        const uint16_t fa = na.settings.staticBatchInfo.firstSubMesh;
        const uint16_t fb = nb.settings.staticBatchInfo.firstSubMesh;
        if (fa != fb)
            return fa < fb ? -1 : 1;
        return 0;
    }
    // Static batched nodes go ahead of the others, which keeps their runs unbroken. Two nodes that
    // are not batched give 0 and leave the choice to the later sort keys.
    if (sa != sb)
        return sa ? -1 : 1;
    return 0;
}

// Sorts pass entries for drawing. It holds plain pointers to the loop's objects and the queue's
// nodes, so neither array may move or change while the sort job runs. The last tie-break is the
// object index, which makes the result independent of the order the sort visits entries in.
struct ForwardEntryLess
{
    const RenderObjectData* objects;
    const RenderNode* nodes;
    bool opaque;
    bool frontToBack;

    bool operator()(const ForwardPassEntry& ea, const ForwardPassEntry& eb) const
    {
        const RenderObjectData& a = objects[ea.objectIndex];
        const RenderObjectData& b = objects[eb.objectIndex];
        const RenderNode& na = nodes[a.nodeIndex];
        const RenderNode& nb = nodes[b.nodeIndex];
        // The node's sorting key outranks the render queue, so the queue can drop from one entry
        // to the next where the sorting key rises. The queue walk in ForwardLoopSlice has to cope
        // with that.
        if (na.settings.sortingKey != nb.settings.sortingKey)
            return na.settings.sortingKey < nb.settings.sortingKey;
        if (a.queue != b.queue)
            return a.queue < b.queue;
        const bool firstA = (ea.bits & kForwardEntryFirstPass) != 0;
        const bool firstB = (eb.bits & kForwardEntryFirstPass) != 0;
        const uint32_t passA = ea.bits & kForwardEntryPassIndexMask;
        const uint32_t passB = eb.bits & kForwardEntryPassIndexMask;
        // Transparent entries compare distance before the first-pass flag, so the passes of one
        // object stay next to each other and blend at that object's depth. Opaque entries skip
        // this block.
        if (!opaque)
        {
            if (a.distanceKey != b.distanceKey)
                return a.distanceKey < b.distanceKey;
            // A canvas's batches share their bounds: the order they were handed over in decides.
            if (na.kindData != nb.kindData)
                return na.kindData < nb.kindData;
            if (a.materialID != b.materialID && a.materialIndex != b.materialIndex)
                return a.materialIndex < b.materialIndex;
        }
        // For opaque entries with the same sorting key and queue, all first passes come before any
        // later pass. Objects A and B with two passes each are drawn as A0, B0, A1, B1, with A and
        // B in the order the keys below give.
        if (firstA != firstB)
            return firstA;
        if (const int order = CompareStaticBatches(a, na, b, nb); order != 0)
            return order < 0;
        // Only the top byte of the distance key counts here. Entries in the same coarse distance
        // bucket go on to be grouped by lightmap, shader and material, which saves state changes
        // at the price of exact depth order.
        if (frontToBack && DistanceKeyTopByte(a.distanceKey) != DistanceKeyTopByte(b.distanceKey))
            return DistanceKeyTopByte(a.distanceKey) < DistanceKeyTopByte(b.distanceKey);
        if (RenderNodeLightmapKey(na) != RenderNodeLightmapKey(nb))
            return RenderNodeLightmapKey(na) < RenderNodeLightmapKey(nb);
        if (a.shaderID != b.shaderID)
            return a.shaderID < b.shaderID;
        if (a.materialID != b.materialID)
            return a.materialID < b.materialID;
        // The transparent order ends here, with pass index and then object index. The batch key
        // and the remaining ties below apply to opaque entries only.
        if (!opaque)
            return passA == passB ? ea.objectIndex < eb.objectIndex : passA < passB;
        if (passA != passB)
            return passA < passB;
        if (a.batchKey != b.batchKey)
            return a.batchKey > b.batchKey;
        if (a.distanceKey != b.distanceKey)
            return a.distanceKey > b.distanceKey;
        if (na.kindData != nb.kindData)
            return na.kindData > nb.kindData;
        return ea.objectIndex < eb.objectIndex;
    }
};

// Rebuilds the comparator inside the sort job from the two 64-bit words that Execute handed to the
// scheduler: the loop's address and the front-to-back switch. The loop must therefore outlive the
// sort.
ForwardEntryLess MakeForwardEntryLess(uint64_t loopWord, uint64_t frontToBack)
{
    const auto* loop = reinterpret_cast<const ForwardShaderRenderLoop*>(static_cast<uintptr_t>(loopWord));
    return ForwardEntryLess{loop->objects.data(), loop->context->nodeQueue->GetNodes(), loop->opaque, frontToBack != 0};
}

// The input of one slice. Each slice owns a copy of the pass context, so keywords switched while
// drawing one slice do not reach another. The range from start to end excludes end.
struct ForwardSliceScratch final : public GfxDeviceAsyncCommandArg
{
    ShaderPassContext passContext;
    uint32_t start = 0;
    uint32_t end = 0;
    int32_t extraNodeStart = 0; // among the queue's extra nodes
    // Execute sets this to the low end of the list's queue range. When ForwardExtraNodeStarts
    // runs, it replaces the value for later slices with the highest queue that earlier slices have
    // reached.
    int32_t queueLow = 0;
    int32_t queueHigh = 0;
    bool isLast = false;
};

// Points to the loop and to Execute's local array of scratches, so the job has to finish before
// that array goes.
struct ExtraNodeStartsJob
{
    ForwardShaderRenderLoop* loop;
    ForwardSliceScratch** scratches;
    int scratchCount;
};

// Tells each slice which extra node to begin with, so that slices drawing side by side neither
// repeat nor miss one. It reads the pass entries in sorted order and must run after the sort, and
// the slices must wait for it. It copies the queues into flat arrays, lets
// ComputeForwardExtraNodeStarts do the walk and writes the results back into the scratches.
void ForwardExtraNodeStarts(void* userData)
{
    auto& job = *static_cast<ExtraNodeStartsJob*>(userData);
    const ForwardShaderRenderLoop& loop = *job.loop;
    const RenderNodeQueue& queue = *loop.context->nodeQueue;
    const int extraCount = queue.GetExtraNodeCount();
    dynamic_array<int32_t> entryQueues(kMemTempJobAlloc);
    entryQueues.resize_uninitialized(loop.passEntries.size());
    for (size_t i = 0; i < loop.passEntries.size(); ++i)
        entryQueues[i] = loop.objects[loop.passEntries[i].objectIndex].queue;
    dynamic_array<int32_t> extraQueues(kMemTempJobAlloc);
    extraQueues.resize_uninitialized(static_cast<size_t>(extraCount));
    for (int i = 0; i < extraCount; ++i)
        extraQueues[static_cast<size_t>(i)] = queue.GetExtraNode(i).queue;
    dynamic_array<ForwardSlice> slices(kMemTempJobAlloc);
    dynamic_array<int32_t> starts(kMemTempJobAlloc);
    dynamic_array<int32_t> lows(kMemTempJobAlloc);
    slices.resize_uninitialized(static_cast<size_t>(job.scratchCount));
    starts.resize_uninitialized(static_cast<size_t>(job.scratchCount));
    lows.resize_uninitialized(static_cast<size_t>(job.scratchCount));
    for (int s = 0; s < job.scratchCount; ++s)
        slices[static_cast<size_t>(s)] = {job.scratches[s]->start, job.scratches[s]->end};
    // The walk starts where the first slice does.
    lows[0] = job.scratches[0]->queueLow;
    ComputeForwardExtraNodeStarts(entryQueues.data(), slices.data(), job.scratchCount, extraQueues.data(), extraCount,
                                  starts.data(), lows.data());
    for (int s = 0; s < job.scratchCount; ++s)
    {
        job.scratches[s]->extraNodeStart = starts[static_cast<size_t>(s)];
        job.scratches[s]->queueLow = lows[static_cast<size_t>(s)];
    }
}

// What decides whether consecutive entries may share one batcher run.
struct ForwardDrawState
{
    LightSetKey key{};
    // Points into the loop's light data, which no longer grows once PrepareObjects is done.
    const ForwardLightBlock* lights = nullptr;
    // A default state is not valid and so differs from every other state. Resetting the remembered
    // state to it forces the next entry to set up everything again.
    bool valid = false;
};

// Compares the light pointers position by position, so the same lights in another order count as a
// difference. The ambient coefficients are left out on purpose: ForwardLoopSlice compares them on
// its own and flushes when they change.
bool LightBlocksDiffer(const ForwardLightBlock& a, const ForwardLightBlock& b)
{
    if (a.mainLight != b.mainLight || a.pixelCount != b.pixelCount || a.vertexCount != b.vertexCount)
        return true;
    for (int i = 0; i < a.pixelCount + a.vertexCount; ++i)
        if (a.GetLights()[i] != b.GetLights()[i])
            return true;
    return std::fabs(a.pixelFade - b.pixelFade) > 1e-6f || std::fabs(a.vertexFade - b.vertexFade) > 1e-6f ||
           std::fabs(a.mainLightOcclusion - b.mainLightOcclusion) > 1e-6f;
}

bool ForwardDrawStateDiffers(const ForwardDrawState& a, const ForwardDrawState& b)
{
    if (!a.valid || !b.valid || LightSetDiffers(a.key, b.key) != 0)
        return true;
    if (a.lights == nullptr || b.lights == nullptr)
        return true;
    return LightBlocksDiffer(*a.lights, *b.lights);
}

// The flush comes first because draws already collected in the batcher belong to the old
// coefficients and would otherwise be drawn with the new ones.
void SetForwardSH(RenderNodeBatcher& batcher, const float* s)
{
    batcher.Flush();
    SetAmbientSH(batcher.GetProperties(), s);
}

// Walks the queue's extra nodes for one slice. The position is kept between calls and only moves
// forward, so a slice runs an extra node at most once. The nodes have to be in ascending queue
// order, since a run stops at the first one that is not accepted.
struct ExtraNodeRunner
{
    const RenderNodeQueue& queue;
    int next;

    // Runs the extra nodes from `next` while their queue passes `accept`.
    template <typename Accept> void Run(ShaderPassContext& pass, ForwardDrawState& remembered, Accept accept)
    {
        const int count = queue.GetExtraNodeCount();
        for (; next < count && accept(queue.GetExtraNode(next).queue); ++next)
        {
            const RenderNodeExtra& extra = queue.GetExtraNode(next);
            // A node of another kind or without a callback is passed over, but the position still
            // moves past it.
            if (extra.kind != 1 || extra.callback == nullptr)
                continue;
            pass.keywords.Disable(kKeywordInstancingOn);
            // The callback gets the pass context and may change it or the device state, so the
            // remembered state is dropped and the next entry applies its pass anew.
            remembered = ForwardDrawState();
            // Extra nodes are numbered after the ordinary ones: with 10 nodes, the extra node at
            // position 2 is passed index 12.
            extra.callback(extra.queue, queue.GetNodeCount() + next, &pass, extra.userData);
        }
    }
};

// Draws one slice of the sorted entries on the device it is given. For each entry it first runs
// the extra nodes that are due, then compares the entry's state with the remembered one. If they
// differ it flushes, sets keywords and lights and applies the pass; otherwise the node joins the
// current batcher run. Additive entries bypass the run and are drawn once per pixel light.
void ForwardLoopSlice(GfxDeviceAsyncCommandArg* command, void* userData)
{
    auto& scratch = *static_cast<ForwardSliceScratch*>(command);
    const auto& loop = *static_cast<const ForwardShaderRenderLoop*>(userData);
    GfxDevice& device = *scratch.device;
    RenderLoopContext& context = *loop.context;
    const RenderNodeQueue& queue = *context.nodeQueue;
    ShaderPassContext& pass = scratch.passContext;

    // Additive lights replace the scissor rectangle, so the state found on entry is kept here and
    // put back after such a draw and again at the end of the slice.
    const bool scissorWasOn = device.IsScissorEnabled();
    const RectInt savedScissor = device.GetScissorRect();
    RenderNodeBatcher batcher(&context, queue, (loop.flags & kForwardLoopDynamicBatching) != 0,
                              (loop.flags & kForwardLoopInstancing) != 0);
    LightmapSTSetter lightmapST(batcher);
    LODFadeSetter lodFade(batcher);
    ReflectionProbeSetter reflections(batcher);
    const ReflectionProbeSnapshot* probes = context.scene != nullptr ? &context.scene->reflectionProbes : nullptr;
    batcher.GetProperties().SetVector(kBuiltinVectorLightmapST, Vector4f(1.0f, 1.0f, 0.0f, 0.0f));
    batcher.GetProperties().SetVector(kBuiltinVectorDynamicLightmapST, Vector4f(1.0f, 1.0f, 0.0f, 0.0f));
    batcher.GetProperties().SetVector(kBuiltinVectorLODFade, Vector4f(0.0f, 0.0f, 0.0f, 0.0f));
    // The slice starts from no ambient: what an earlier loop left must not reach the first draws or extra nodes.
    static const float kZeroSH[27] = {};
    // Mirrors the coefficients last given to the batcher. It has to be updated together with
    // SetForwardSH, or a needed change would be skipped.
    float currentSH[27] = {};
    SetForwardSH(batcher, kZeroSH);

    ForwardDrawState remembered;
    // In a slice after the first, this position already lies past the extra nodes that earlier
    // slices run.
    ExtraNodeRunner extras{queue, scratch.extraNodeStart};
    const int32_t queueLow = scratch.queueLow;
    int32_t currentQueue = queueLow;
    // Extra nodes below this list's range belong to an earlier list.
    while (extras.next < queue.GetExtraNodeCount() && queue.GetExtraNode(extras.next).queue < queueLow)
        ++extras.next;
    int32_t previousLightMode = -1;

    for (uint32_t r = scratch.start; r < scratch.end; ++r)
    {
        const ForwardPassEntry& entry = loop.passEntries[r];
        const RenderObjectData& object = loop.objects[entry.objectIndex];
        const RenderNode& node = queue.GetNode(static_cast<int>(object.nodeIndex));
        const ForwardLightBlock& lights =
            GetForwardLightBlock(loop.lightData, loop.lightDataOffsets[entry.objectIndex]);

        // On a step up in queue, for example from 2000 to 2450, the collected draws go out first,
        // then the extra nodes up to and including 2450, then the entry itself. An entry with a
        // lower queue leaves currentQueue as it is, so the walk never goes back.
        if (object.queue > currentQueue)
        {
            batcher.Flush();
            extras.Run(pass, remembered, [&object](int32_t q) { return q <= object.queue; });
            currentQueue = object.queue;
        }

        SharedMaterialData* material = node.materials[object.materialIndex].sharedData;
        Shader* shader = object.shader;
        const ShaderLab::IntShader* form = shader != nullptr ? shader->GetIntShader() : nullptr;
        // Such an entry is left out without touching the remembered state or light mode, so the
        // next entry is still compared with what was really set up last.
        if (material == nullptr || form == nullptr || object.subShaderIndex < 0 ||
            static_cast<size_t>(object.subShaderIndex) >= form->subShaders.size())
            continue;
        const int passIndex = static_cast<int>(entry.bits & kForwardEntryPassIndexMask);
        ShaderLab::Pass& shaderPass = *form->subShaders[static_cast<size_t>(object.subShaderIndex)]->GetPass(passIndex);

        ForwardDrawState state;
        uint32_t stateFlags = static_cast<uint32_t>(object.subShaderIndex) & 0x7FFFu;
        const bool oddNegative = (node.transformType & kOddNegativeScaleTransform) != 0;
        if (oddNegative)
            stateFlags |= kDrawStateOddNegativeScale;
        if (node.lodFade != 0.0f)
            stateFlags |= kDrawStateLODFade;
        if (node.lodFade < 0.0f)
            stateFlags |= kDrawStateLODFadeNegative;
        // Both sides must agree: the loop has usable shadow maps, which ActivateShadows reports
        // through the flag, and the renderer is set to receive shadows.
        const bool receives =
            (loop.flags & kForwardLoopShadows) != 0 && (node.settings.flags & BaseRenderer::kReceiveShadowsBit) != 0;
        if (receives)
            stateFlags |= kDrawStateReceivesShadows;
        // Lit by probes: the entry is marked for lightmaps or probes while the node has no lightmap of either kind.
        const bool probeLit = (entry.bits & kForwardEntryLightmapOrProbes) != 0 &&
                              node.settings.lightmapIndex >= kLightmapIndexNoStatic &&
                              node.settings.dynamicLightmapIndex >= kLightmapIndexNoStatic;
        if (probeLit)
            stateFlags |= kDrawStateLightProbes;
        // Material, shader and pass are compared by address, not by content.
        state.key.words[0] = reinterpret_cast<uintptr_t>(material);
        state.key.words[1] = reinterpret_cast<uintptr_t>(shader);
        state.key.words[2] = reinterpret_cast<uintptr_t>(&shaderPass);
        // The lightmap key fills the upper 32 bits and the flags the lower. Sub-shader 1 on a
        // mirrored node that receives shadows gives flags of 0x1 + 0x8000 + 0x40000 = 0x48001.
        state.key.words[3] = (uint64_t(RenderNodeLightmapKey(node)) << 32) | stateFlags;
        state.lights = &lights;
        state.valid = true;

        // Only nodes whose renderer may be instanced (batching flag bit 1: mesh renderers that are not statically
        // batched) ask for it; sprites, particles and the like draw through the pass's plain programs.
        uint32_t nodeDrawFlags =
            (loop.flags & kForwardLoopInstancing) != 0 ? (node.batchFlags & kNodeDrawInstancing) : 0u;
        // Lightmapped and probe-lit entries are not drawn instanced, even if their renderer would
        // allow it.
        if ((entry.bits & kForwardEntryLightmapOrProbes) != 0)
            nodeDrawFlags &= ~kNodeDrawInstancing;
        // An instanced pass does not take a node that may not be instanced: the pass is applied again for it.
        const bool refusedByInstancing = batcher.IsInstancingActive() && (nodeDrawFlags & kNodeDrawInstancing) == 0;

        bool changed = false;
        // An additive entry always sets up its state again, and so does the entry after one,
        // because the additive draws have replaced the light setup that the remembered state
        // stands for.
        if (entry.lightMode == ShaderLab::kLightModeForwardAdd ||
            previousLightMode == ShaderLab::kLightModeForwardAdd || ForwardDrawStateDiffers(state, remembered) ||
            refusedByInstancing)
        {
            // The collected draws still need the old keywords, textures and lights, so they have
            // to go out before any of these change.
            batcher.Flush();
            remembered = state;
            const bool fading = (stateFlags & kDrawStateLODFade) != 0;
            const bool negative = (stateFlags & kDrawStateLODFadeNegative) != 0;
            // The sign of the fade picks the variant: a fade of 0.25 gives 1, -0.25 gives -1
            // because both flags are set, and 0 gives 0.
            SetLODFadeKeywords(pass, fading && negative ? -1 : (fading ? 1 : 0));
            SetWorldTransformSign(device, oddNegative);
            if (loop.lightmaps != nullptr)
                SetupLightmapTextures(*loop.lightmaps, node.settings.lightmapIndex, node.settings.dynamicLightmapIndex,
                                      pass);
            if (probeLit)
                pass.keywords.Enable(loop.lightProbesKeyword);
            else
                pass.keywords.Disable(loop.lightProbesKeyword);
            changed = true;
        }
        previousLightMode = entry.lightMode;

        // These values are set for each entry, even when the state did not change, because the
        // state key does not hold them. The key records only whether the node fades and with which
        // sign, not by how much.
        lightmapST.Set(node);
        if (probes != nullptr)
            reflections.SetIfChanged(SelectReflectionProbes(*probes, node));
        lodFade.Set(node.lodFade);

        // Only forward base passes get the object's ambient. Other modes use zeros, so additive
        // passes do not add the ambient light a second time.
        const float* sh = entry.lightMode == ShaderLab::kLightModeForwardBase ? lights.ambient.m_Coefficients : kZeroSH;
        // Compares bytes, so equal coefficients on neighbouring entries cost no flush and the run
        // can go on.
        if (std::memcmp(sh, currentSH, sizeof currentSH) != 0)
        {
            SetForwardSH(batcher, sh);
            std::memcpy(currentSH, sh, sizeof currentSH);
        }

        if (entry.lightMode == ShaderLab::kLightModeForwardAdd)
        {
            for (int j = 0; j < lights.pixelCount; ++j)
            {
                const ActiveLight& light = *lights.GetPixelLight(j);
                // Only the last pixel light is scaled by the block's fade. With three lights and a
                // fade of 0.4 the factors are 1, 1 and 0.4.
                const float fade = j == lights.pixelCount - 1 ? lights.pixelFade : 1.0f;
                SetupForwardAddLight(device, light, pass, loop.lightTextures[0], loop.lightTextures[1], fade);
                if ((loop.flags & kForwardLoopShadows) != 0)
                    SelectForwardShadow(device, pass, loop.shadows, &light, receives);
                // Lights other than directional ones are limited to a screen rectangle. It is
                // undone right after the draw, so that the next light or object is not clipped by
                // it.
                const bool local = light.type != kLightDirectional;
                if (local)
                    SetLightScissorRect(device, light, light.stereo, context.targetRect, false);
                batcher.DrawSingle(pass, *material, shader, shaderPass, passIndex, nullptr, object.nodeIndex,
                                   object.subMeshIndex);
                if (local)
                {
                    if (scissorWasOn)
                        device.SetScissorRect(savedScissor);
                    else
                        device.DisableScissor();
                }
            }
            // The object has been drawn already, so it must not be added to the batcher as well.
            continue;
        }
        // Lights are set up only when the state changed. An unchanged state includes the same
        // lights, so the previous setup still holds for this entry.
        if (changed)
        {
            switch (entry.lightMode)
            {
            case ShaderLab::kLightModeVertex:
            case ShaderLab::kLightModeVertexLM:
            case ShaderLab::kLightModeVertexLMRGBM:
                device.SetWorldMatrix(Matrix4x4f::identity);
                SetupVertexLitLights(device, lights.vertexCount, lights.GetLights() + lights.pixelCount, pass);
                break;
            case ShaderLab::kLightModeForwardBase:
                SetupForwardBaseLights(device, lights, pass, loop.lightTextures[0], loop.lightTextures[1]);
                if ((loop.flags & kForwardLoopShadows) != 0)
                    SelectForwardShadow(device, pass, loop.shadows, lights.mainLight, receives);
                break;
            // Other modes, such as passes that are always drawn, run with no vertex lights, which
            // also clears those of an earlier entry.
            default:
                SetupVertexLitLights(device, 0, nullptr, pass);
                break;
            }
            batcher.ApplyPass(pass, *material, shader, shaderPass, passIndex, nodeDrawFlags,
                              (entry.bits & kForwardEntryTwoPasses) != 0, nullptr);
        }
        // This only collects the node. It is drawn with the pass applied last, at the latest by
        // the flush at the end of the slice.
        batcher.Add({object.nodeIndex, object.subMeshIndex});
    }
    // The remaining draws must go out before the closing extra nodes run and while the keywords
    // they were collected under still stand.
    batcher.Flush();
    pass.keywords.Disable(kKeywordInstancingOn);
    if (scissorWasOn)
        device.SetScissorRect(savedScissor);
    else
        device.DisableScissor();
    // Extra nodes beyond the last entry's queue belong to the last slice alone. If earlier slices
    // ran them too, they would be drawn more than once and too early.
    if (scratch.isLast)
    {
        const int32_t queueHigh = scratch.queueHigh;
        extras.Run(pass, remembered, [queueHigh](int32_t q) { return q < queueHigh; });
    }
}

} // namespace

// Cuts the entries into consecutive slices, at most one per job. 1000 entries for 4 jobs give
// chunks of 251: 0-251, 251-502, 502-753 and 753-1000. 300 entries would give chunks of 76, which
// the minimum raises to 128, so three slices are enough: 0-128, 128-256 and 256-300.
void SplitForwardSlices(uint32_t entryCount, int jobs, dynamic_array<ForwardSlice>& out)
{
    out.clear();
    const uint32_t workers = static_cast<uint32_t>(std::max(jobs, 1));
    const uint32_t chunk = std::max(entryCount / workers + 1, kMinimumSliceEntries);
    uint32_t start = 0;
    // The body runs at least once, so an empty list still yields the slice 0-0. That slice is
    // needed to run the extra nodes of a list without objects.
    do
    {
        const uint32_t end = std::min(entryCount, start + chunk);
        out.push_back({start, end});
        start = end;
    } while (start < entryCount);
}

// Decides whether an object draws a shader pass. In vertex-lit mode the lightmap state picks
// exactly one of the three vertex modes; in forward mode, base passes are taken always and
// additive passes only if pixel lights are left for them. Passes marked as always drawn fit both
// modes.
bool ForwardPassUsable(int32_t lightMode, uint32_t passFlags, const ForwardPassQuery& query)
{
    if ((passFlags & ShaderLab::kPassFlagSoftVegetation) != 0 && !query.softVegetation)
        return false;
    if (query.vertexLit)
    {
        switch (lightMode)
        {
        case ShaderLab::kLightModeAlways:
            return true;
        case ShaderLab::kLightModeVertex:
            return !query.lightmapped;
        case ShaderLab::kLightModeVertexLM:
            return query.lightmapped && !query.rgbmLightmaps;
        case ShaderLab::kLightModeVertexLMRGBM:
            return query.lightmapped && query.rgbmLightmaps;
        default:
            return false;
        }
    }
    switch (lightMode)
    {
    case ShaderLab::kLightModeAlways:
    case ShaderLab::kLightModeForwardBase:
        return true;
    case ShaderLab::kLightModeForwardAdd:
        return query.hasAdditionalPixelLights;
    default:
        return false;
    }
}

// Replays the queue walk of ForwardLoopSlice without drawing. Both inputs' queues are expected in
// the order they will be drawn, and outQueueLow[0] must be set by the caller. Take a low of 0,
// extra queues 1000, 2100 and 2450, a first slice with queue 2000 and a second with 2450. The
// first slice starts at extra node 0 and runs the one at 1000; the second starts at 1 with a low
// of 2000 and runs the other two.
void ComputeForwardExtraNodeStarts(const int32_t* entryQueues, const ForwardSlice* slices, int sliceCount,
                                   const int32_t* extraQueues, int extraCount, int32_t* outExtraStart,
                                   int32_t* outQueueLow)
{
    int32_t extra = 0;
    int32_t current = sliceCount > 0 ? outQueueLow[0] : 0;
    for (int s = 0; s < sliceCount; ++s)
    {
        outExtraStart[s] = extra;
        outQueueLow[s] = current;
        for (uint32_t r = slices[s].start; r < slices[s].end; ++r)
        {
            if (entryQueues[r] <= current)
                continue;
            // Uses the same inclusive test as the drawing loop. If one changed without the other,
            // slices would skip extra nodes or run them twice.
            while (extra < extraCount && extraQueues[extra] <= entryQueues[r])
                ++extra;
            current = entryQueues[r];
        }
    }
}

ForwardShaderRenderLoop::ForwardShaderRenderLoop(RenderLoopContext& loopContext,
                                                 const dynamic_array<RenderObjectData>& list, bool opaqueList)
    : ThreadSharedObject(kMemTempJobAlloc), context(&loopContext), opaque(opaqueList), objects(kMemTempJobAlloc),
      lightDataOffsets(kMemTempJobAlloc), lightData(kMemTempJobAlloc), passEntries(kMemTempJobAlloc)
{
    // The loop works on its own copy of the list, because PrepareObjects writes the chosen
    // sub-shader into it and the sort job and slices read it later. The raw copy requires
    // RenderObjectData to stay trivially copyable.
    objects.resize_uninitialized(list.size());
    if (!list.empty())
        std::memcpy(objects.data(), list.data(), list.size() * sizeof(RenderObjectData));
    lightDataOffsets.reserve(list.size());
    // An estimate of four light pointers per object, not a limit. The buffer may grow and move,
    // which is why light blocks are referred to by offset.
    lightData.reserve(list.size() * (sizeof(ForwardLightBlock) + 4 * sizeof(void*)));
    passEntries.reserve(list.size() * 2);
    vertexLit = context->cullingParams.renderPath == 0;
    lightProbesKeyword = GetShaderKeywordMap().Create("VANTO_LIGHTPROBES_ON");
    const QualitySettings* quality = GetQualitySettingsPtr();
    // Without pixel lights an object's block reports no additional lights, so additive passes drop
    // out.
    pixelLightCount = vertexLit || quality == nullptr ? 0 : quality->GetCurrent().pixelLightCount;
    if (const RenderSettings* settings = GetRenderSettingsPtr())
        lightTextures[0] = settings->GetSpotCookie();
    lightTextures[1] = GetBuiltinTextures().GetAttenuationTexture();
    // Transparent lists receive no shadows.
    shadowsOn = opaque && !vertexLit && ShadowsEnabled(true);
    if (const LightmapSettings* settings = GetLightmapSettings())
    {
        // Takes a reference that the destructor gives back, so the slices can read the lightmap
        // data for as long as the loop lives.
        lightmaps = settings->AcquireSharedData();
        // The slices start from the global pass state, set here on the main thread before they are recorded.
        if (ShaderPassContext* global = gShaderPassContext)
        {
            SetLightmapDecodeValues(settings->GetLightmapDecodeValues(), settings->GetRealtimeLightmapDecodeValues(),
                                    *global);
        }
    }
}

ForwardShaderRenderLoop::~ForwardShaderRenderLoop()
{
    // ActivateShadows does this as well once maps are drawn. The call here covers a loop that
    // ended earlier, for instance because it found no shadow light.
    ReleaseForwardShadows(shadows);
    ReleaseForwardScreenSpaceShadows(shadows);
    if (lightmaps != nullptr)
        const_cast<SharedLightmapSettingsData*>(lightmaps)->Release();
}

// Turns the object list into what the slices draw from. For each object it settles the sub-shader,
// gathers the candidate lights, packs the chosen ones into a light block and adds an entry for
// each usable pass. It must run before Execute, which sorts these entries and reads the flags and
// shadow receivers collected here.
void ForwardShaderRenderLoop::PrepareObjects()
{
    RenderLoopContext& loopContext = *context;
    const RenderNodeQueue& queue = *loopContext.nodeQueue;
    SharedRendererScene* scene = loopContext.scene;
    const ActiveLights& activeLights =
        scene != nullptr && scene->activeLights != nullptr ? *scene->activeLights : EmptyActiveLights();
    const PerObjectLightLists* lists = nullptr;
    if (scene != nullptr)
    {
        scene->forwardLights.Sync();
        // Each node's range ends where the next one starts, so 10 nodes need 11 offsets. Lists of
        // another size do not match this queue and are ignored; the objects then have no candidate
        // lights.
        if (scene->forwardLights.HasLists() &&
            scene->forwardLights.offsets.size() == static_cast<size_t>(queue.GetNodeCount()) + 1)
            lists = &scene->forwardLights;
    }
    ForwardPassQuery query;
    query.vertexLit = vertexLit;
    query.softVegetation = GetSoftVegetation();
    // No device here reports RGBM-encoded lightmaps.
    query.rgbmLightmaps = false;
    ForwardLightProbeContext probeContext;
    probeContext.ambient = SceneAmbientProbe();
    ProbeBlendSource blendSource;
    blendSource.probes = GetLightProbes();
    blendSource.ambient = probeContext.ambient;
    const int32_t probeCount = blendSource.probes != nullptr ? blendSource.probes->GetData().GetProbeCount() : 0;
    // The count is tested first, which also keeps a null probe pointer from being followed.
    const bool probeCells = probeCount > 0 && !blendSource.probes->GetData().m_Tetrahedralization.m_Tetrahedra.empty();
    if (probeCount > 0)
    {
        probeContext.sampleProbes = &BlendBakedProbes;
        probeContext.userData = &blendSource;
    }
    dynamic_array<ForwardLightCandidate> candidates(kMemTempAlloc);
    const QualitySettings* quality = GetQualitySettingsPtr();
    const float shadowDistance = quality != nullptr ? quality->GetShadowDistance() : 0.0f;

    for (uint32_t k = 0; k < objects.size(); ++k)
    {
        RenderObjectData& object = objects[k];
        const RenderNode& node = queue.GetNode(static_cast<int>(object.nodeIndex));
        uint8_t objectFlags = 0;
        const bool lightmapped = node.settings.lightmapIndex < kForwardNoLightmap;
        if (lightmapped)
            objectFlags |= kForwardObjectLightmapped;
        // Lit by probes: a node that samples them while the probes have cells, or one given a fixed probe while
        // they have positions; never a node with a baked or realtime lightmap.
        const bool fixedProbe = (node.settings.flags & BaseRenderer::kFixedLightProbeBit) != 0;
        if (UsesLightProbes(node, probeCells, probeCount > 0))
            objectFlags |= kForwardObjectProbes;
        // Pushed before any early exit so that offsets and objects keep the same index. An object
        // skipped below has no block at this offset, but it has no entries either, so the offset
        // is not read.
        lightDataOffsets.push_back(static_cast<uint32_t>(lightData.size()));

        const ShaderLab::IntShader* form = object.shader != nullptr ? object.shader->GetIntShader() : nullptr;
        if (form == nullptr || form->subShaders.empty())
            continue;
        int subShaderIndex = object.subShaderIndex;
        // A replacement shader's sub-shader was chosen by its tag: it stays outside the vertex-lit mode.
        const bool replacementChosen = subShaderIndex >= 0 && !vertexLit;
        const bool hasActive =
            form->activeSubShader >= 0 && static_cast<size_t>(form->activeSubShader) < form->subShaders.size();
        // Without a preset index, forward mode takes the shader's active sub-shader. If there is
        // none, or the whole loop is vertex lit, the object falls back to the sub-shader stored
        // for the vertex-lit path, chosen by whether it is lightmapped. A single object can thus
        // be vertex lit within a forward loop.
        if (subShaderIndex == -1 && !vertexLit && hasActive)
            subShaderIndex = form->activeSubShader;
        else if (!replacementChosen)
        {
            subShaderIndex = form->pathSubShader[lightmapped ? 1 : 0];
            objectFlags |= kForwardObjectVertexLit;
        }
        if (subShaderIndex < 0 || static_cast<size_t>(subShaderIndex) >= form->subShaders.size())
            continue;
        // Stored in the loop's copy because ForwardLoopSlice looks up the pass through it.
        object.subShaderIndex = static_cast<int16_t>(subShaderIndex);
        const ShaderLab::SubShader& subShader = *form->subShaders[static_cast<size_t>(subShaderIndex)];
        uint8_t builderFlags = objectFlags;
        if ((objectFlags & kForwardObjectVertexLit) == 0)
        {
            // Tells the light assignment which kinds of light this sub-shader has no use for.
            // Vertex-lit objects leave both flags unset.
            if (!subShader.hasForwardAdd)
                builderFlags |= kForwardLightNoAdditivePass;
            if (subShader.forwardBaseOnlyDirectional)
                builderFlags |= kForwardLightShaderTakesNoLights;
        }

        candidates.clear();
        bool skipOffScreen = false;
        if (lists != nullptr)
        {
            // An offset word also carries the off-screen bit, so both ends are masked before use.
            // Ends of 12 and 15 give the lights 12, 13 and 14.
            const uint32_t first = lists->offsets[object.nodeIndex];
            const uint32_t begin = first & PerObjectLightLists::kLightIndexMask;
            const uint32_t end = lists->offsets[object.nodeIndex + 1] & PerObjectLightLists::kLightIndexMask;
            skipOffScreen = (first & PerObjectLightLists::kOffScreenBit) != 0;
            for (uint32_t i = begin; i < end; ++i)
                candidates.push_back({static_cast<int32_t>(lists->lights[i].lightIndex), lists->lights[i].weight});
        }
        ForwardLightObject lightObject;
        lightObject.layer = static_cast<uint32_t>(node.layer);
        lightObject.boundsCenter = node.worldAABB.m_Center;
        lightObject.boundsExtents = node.worldAABB.m_Extent;
        lightObject.lightProbeUsage = node.GetLightProbeUsage();
        lightObject.probeSample = &node.lightProbeSample;
        lightObject.fixedProbe = fixedProbe;
        ForwardLightSettings settings;
        settings.flags = builderFlags;
        settings.pixelLightLimit = pixelLightCount;
        settings.probeContext = &probeContext;
        const size_t offset = AssignForwardLights(lightData, candidates.data(), static_cast<int>(candidates.size()),
                                                  activeLights, lightObject, skipOffScreen, settings);
        // Replaces the provisional offset with the one the block was really stored at.
        lightDataOffsets.back() = static_cast<uint32_t>(offset);
        // Read through the offset again, since storing the block may have moved the buffer.
        const bool additionalLights = GetForwardLightBlock(lightData, offset).pixelCount > 0;
        if (shadowsOn && (node.settings.flags & BaseRenderer::kReceiveShadowsBit) != 0 &&
            (objectFlags & kForwardObjectVertexLit) == 0)
            CollectForwardShadowReceivers(shadows, GetForwardLightBlock(lightData, offset), node.worldAABB, true,
                                          shadowDistance, loopContext.worldToCamera);

        query.lightmapped = lightmapped;
        query.hasAdditionalPixelLights = additionalLights;
        // Set per object, not per loop, because of the vertex-lit fallback above.
        query.vertexLit = (objectFlags & kForwardObjectVertexLit) != 0;
        int usable = 0;
        // Counting stops at two, as the flag below only needs to know whether the object is drawn
        // by more than one pass.
        for (int p = 0; p < subShader.GetPassCount() && usable < 2; ++p)
        {
            const ShaderLab::Pass& pass = *subShader.GetPass(p);
            if (ForwardPassUsable(pass.lightMode, pass.passFlags, query))
                ++usable;
        }
        // The first usable pass gets the flag, whatever its index in the sub-shader. If pass 0 is
        // not usable and pass 1 is, pass 1 is the first.
        bool first = true;
        for (int p = 0; p < subShader.GetPassCount(); ++p)
        {
            const ShaderLab::Pass& pass = *subShader.GetPass(p);
            if (!ForwardPassUsable(pass.lightMode, pass.passFlags, query))
                continue;
            uint32_t bits = static_cast<uint32_t>(p) & kForwardEntryPassIndexMask;
            if (first)
                bits |= kForwardEntryFirstPass;
            if (usable >= 2)
                bits |= kForwardEntryTwoPasses;
            if ((objectFlags & (kForwardObjectLightmapped | kForwardObjectProbes)) != 0)
                bits |= kForwardEntryLightmapOrProbes;
            if (pass.GetType() == kSerializedPassGrab)
            {
                bits |= kForwardEntryGrab;
                // One grab pass in the list is enough for Execute to draw the whole list as a
                // single slice.
                flags |= kForwardLoopGrabPass;
            }
            // The entry stores the object's index, so sorting moves the small entries and leaves
            // the objects and their light offsets in place.
            passEntries.push_back({k, bits, pass.lightMode});
            first = false;
        }
    }
}

// Renders the shadow maps for the lights that PrepareObjects found receivers for. Drawing them
// changes the render target and matrices, so both are put back before the loop's own drawing
// starts.
void ForwardShaderRenderLoop::ActivateShadows()
{
    RenderLoopContext& loopContext = *context;
    PrepareForwardShadows(shadows, loopContext.shadowCache, loopContext.cullResults);
    // With no shadow light, nothing is drawn and the device state stays as it was. The shadow flag
    // stays unset too, so no object receives shadows.
    if (shadows.mainShadowLight == nullptr && shadows.shadowLights.empty())
        return;
    GfxDevice& device = GetGfxDevice();
    const SavedRenderTarget saved(device);
    // The loop's projection (the transparent loop's may be the non-jittered one) comes back after the maps.
    const Matrix4x4f projection = device.GetProjectionMatrix();
    ActivateForwardShadows(shadows, loopContext.shadowCache, CameraGlobalPassContext(), loopContext.camera);
    // Drawn maps live on in the camera's cache; the jobs that made them go here, on the main thread.
    ReleaseForwardShadows(shadows);
    saved.Restore();
    device.SetProjectionMatrix(projection);
    device.SetViewMatrix(loopContext.worldToCamera);
    // Comes after the projection and view are back in place, since the clip planes belong to the
    // camera and not to the shadow maps.
    SetCameraWorldClipPlanes(device);
    if (shadows.inUse)
        flags |= kForwardLoopShadows;
    if (shadows.soft)
        flags |= kForwardLoopSoftShadows;
}

// Draws the prepared entries. Returns false if one of the two camera events around the drawing
// does; after a false from the first, nothing is drawn.
bool ForwardShaderRenderLoop::Execute(bool clearTarget)
{
    RenderLoopContext& loopContext = *context;
    const RenderNodeQueue& queue = *loopContext.nodeQueue;
    GfxDevice& device = GetGfxDevice();
    // Callbacks raised below can destroy shaders. Comparing the count later shows whether the
    // objects may still point to one that is gone.
    const uint32_t shadersDestroyed = Shader::GetDestroyedCount();

    if (shadowsOn)
        ActivateShadows();

    // Opaque objects go front to back: no device here makes distance sorting unnecessary.
    const bool frontToBack = true;
    const uint32_t entryCount = static_cast<uint32_t>(passEntries.size());
    JobFence sortFence;
    // Starts sorting early, so it can run beside the clear and the event below. From here until
    // the fence is synced, neither the entries nor the objects may be changed.
    ScheduleRenderSortJob(sortFence, &RunRenderSortJob<ForwardPassEntry, ForwardEntryLess, &MakeForwardEntryLess>,
                          passEntries.data(), passEntries.data() + entryCount, entryCount,
                          static_cast<uint64_t>(reinterpret_cast<uintptr_t>(this)), frontToBack ? 1 : 0, JobFence());

    device.SetViewMatrix(loopContext.worldToCamera);
    if (clearTarget && loopContext.camera != nullptr)
        CameraClearTarget(*loopContext.camera, false);
    else
        device.RenderTargetHint();
    if (RenderSettings* settings = GetRenderSettingsPtr())
        settings->PushAmbientVectors();
    if (opaque && (flags & kForwardLoopNoVROcclusion) == 0)
        if (IVRDevice* vr = GetIVRDevice())
            vr->DrawOcclusionMesh();

    // However the drawing leaves (a draw may throw or a camera event destroy the camera), the jobs are done
    // before the entries go, and the scratches give back their context references.
    dynamic_array<ForwardSliceScratch*> scratches(kMemTempJobAlloc);
    JobFence extraFence;
    // Declared after the fences and the scratch array, so it is destroyed before them and can
    // still use them.
    struct SliceRelease
    {
        RenderLoopContext& context;
        JobFence& sort;
        JobFence& extra;
        dynamic_array<ForwardSliceScratch*>& scratches;
        ~SliceRelease()
        {
            SyncFence(sort);
            SyncFence(extra);
            for (ForwardSliceScratch* scratch : scratches)
            {
                VantoDelete(scratch, kMemTempJobAlloc);
                // Matches the reference taken for each scratch when it was created.
                context.Release();
            }
        }
    } release{loopContext, sortFence, extraFence, scratches};

    if (!RaiseRenderLoopEvent(loopContext, opaque ? kCameraEventBeforeForwardOpaque : kCameraEventBeforeForwardAlpha))
        return false;
    if (Shader::GetDestroyedCount() != shadersDestroyed)
    {
        // The comparator reads the objects, so the sort has to be finished before they are edited.
        SyncFence(sortFence);
        ForgetDestroyedShaders(objects);
    }

    const BuildSettings* build = GetBuildSettingsPtr();
    const bool jobsEnabled = gShaderPassContext != nullptr && gShaderPassContext->jobifiedRendering;
    // Dynamic batching is used only if the build asks for it, and not with jobified rendering or
    // for a loop within the deferred path.
    if (build != nullptr && build->enableDynamicBatching && !jobsEnabled && !inDeferredPath)
        flags |= kForwardLoopDynamicBatching;
    flags |= kForwardLoopInstancing;

    const int jobs = (flags & kForwardLoopGrabPass) != 0 ? 1 : GetRenderLoopSliceCount();
    dynamic_array<ForwardSlice> slices(kMemTempJobAlloc);
    SplitForwardSlices(entryCount, jobs, slices);
    const ShaderPassContext* defaults = gShaderPassContext;
    scratches.reserve(slices.size());
    for (size_t s = 0; s < slices.size(); ++s)
    {
        ForwardSliceScratch* scratch = VANTO_NEW(ForwardSliceScratch, kMemTempJobAlloc)();
        // Each slice starts from the same global keywords and properties, whatever order the
        // slices run in.
        if (defaults != nullptr)
            scratch->passContext.CopyFrom(*defaults);
        scratch->start = slices[s].start;
        scratch->end = slices[s].end;
        scratch->extraNodeStart = 0;
        scratch->queueLow = opaque ? 0 : kTransparentQueueLow;
        scratch->queueHigh = opaque ? kOpaqueQueueHigh : kTransparentQueueHigh;
        // Exactly one slice is the last, even for an empty list, because the split yields at least
        // one.
        scratch->isLast = s + 1 == slices.size();
        loopContext.AddRef();
        scratches.push_back(scratch);
    }
    // Names the fence the drawing waits for. If the extra node job is scheduled, its fence is
    // enough, since that job itself waits for the sort.
    const JobFence* drawAfter = &sortFence;
    ExtraNodeStartsJob extraJob{this, scratches.data(), static_cast<int>(scratches.size())};
    // A single slice needs no walk: it starts at extra node 0 with the list's own low queue, which
    // the scratch already holds.
    if (scratches.size() >= 2 && entryCount != 0 && queue.GetExtraNodeCount() != 0)
    {
        if (HasJobQueue())
        {
            ScheduleJobDepends(extraFence, &ForwardExtraNodeStarts, &extraJob, sortFence);
            drawAfter = &extraFence;
        }
        else
        {
            // Without a job queue the walk runs right here, so the sort must be synced first.
            SyncFence(sortFence);
            ForwardExtraNodeStarts(&extraJob);
        }
    }
    // The cast of the pointer array relies on the command argument base lying at the very start of
    // each scratch.
    device.ExecuteAsync(static_cast<int>(scratches.size()), &ForwardLoopSlice,
                        reinterpret_cast<GfxDeviceAsyncCommandArg**>(scratches.data()), this, drawAfter);
    device.SetViewMatrix(loopContext.worldToCamera);
    return RaiseRenderLoopEvent(loopContext, opaque ? kCameraEventAfterForwardOpaque : kCameraEventAfterForwardAlpha);
}

// Runs one whole forward loop, from copying the list to the closing event, and returns what
// Execute returns. The caller's flags are added to those the loop already has.
bool RenderForwardLoop(RenderLoopContext& context, const dynamic_array<RenderObjectData>& objects, bool opaque,
                       bool clearTarget, bool inDeferredPath, uint8_t flags)
{
    void* memory = VANTO_MALLOC_ALIGNED(kMemTempJobAlloc, sizeof(ForwardShaderRenderLoop), 16);
    ForwardShaderRenderLoop* loop = new (memory) ForwardShaderRenderLoop(context, objects, opaque);
    loop->inDeferredPath = inDeferredPath;
    loop->flags |= flags;
    // Hands the loop to the device for release on each way out, including an exception from the
    // two calls below. The device does the release because slices may use the loop on its side.
    struct LoopRelease
    {
        ForwardShaderRenderLoop* loop;
        ~LoopRelease() { GetGfxDevice().ReleaseSharedObject(loop); }
    } release{loop};
    loop->PrepareObjects();
    return loop->Execute(clearTarget);
}
