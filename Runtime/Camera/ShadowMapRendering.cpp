/*
 * Draws one light's shadow map, from taking a pooled texture to running the light's last command
 * buffers. RenderShadowMap waits for the set-up job, sets the light's constants, cuts the casters
 * into slices and hands one command per slice to the device. RenderShadowMapCommand then sets up
 * the camera of each cube face, cascade or spot map and calls RenderShadowCasters, which sorts the
 * caster parts by key and draws them in batches. The commands share the header and only read it;
 * what they change lies in their own scratch, with its copies of the casters and the pass context.
 */
#include "Runtime/Camera/ShadowMapRendering.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "Runtime/Camera/BillboardCameraParams.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/RenderLoops/RenderNodeBatcher.h"
#include "Runtime/Camera/RenderLoops/RenderSort.h"
#include "Runtime/Camera/ShadowMapJobHeader.h"
#include "Runtime/Core/Jobs/JobSystem.h"
#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceAsyncCommand.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Graphics/CameraProjection.h"
#include "Runtime/Graphics/DeviceMatrices.h"
#include "Runtime/Graphics/GraphicsSettings.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Graphics/RenderTexturePool.h"
#include "Runtime/Settings/BuildSettings.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderPassContext.h"
#include "Runtime/Shaders/SharedMaterialData.h"

namespace
{
constexpr int kBuiltinVectorWorldSpaceLightPos0 = 34;
constexpr int kBuiltinVectorLightPositionRange = 42;
constexpr int kBuiltinVectorLightShadowBias = 50;

// Node batching-flag bit asking for instancing.
constexpr uint32_t kShadowCasterDrawInstancing = 2;

struct ShadowSortEntry
{
    uint64_t key;
    // Index into the command's own caster list, while partIndex points into the header's shared
    // casterParts.
    uint32_t casterIndex;
    uint32_t partIndex;
};

// One device command of a map: its casters (their masks are its own to write) and, for point lights, the cube faces
// it draws.
struct ShadowMapJobHeaderScratch final : public GfxDeviceAsyncCommandArg
{
    RenderTexture* target = nullptr;
    // A copy for each command, so keywords switched while drawing one slice do not reach another
    // slice or the caller's context.
    ShaderPassContext passContext;
    std::vector<ShadowCasterEntry> casters;
    bool dynamicBatching = false;
    // Both ends are included, so the defaults 0 and 5 cover the whole cube.
    int firstFace = 0;
    int lastFace = 5;
};

// Works in two passes: it collects a sort entry for each part of the casters whose mask holds the
// bit, then walks the sorted entries and flushes the batcher before any state changes that the
// nodes waiting in it depend on. View, world, depth bias and cull mode are reset at the end, but
// the light's bias vector is not, so a caller that needs the normal bias sets it before each call.
void RenderShadowCasters(uint32_t maskBit, ShadowMapJobHeader& header, ShaderPassContext& context,
                         std::vector<ShadowCasterEntry>& casters, bool dynamicBatching)
{
    GfxDevice& device = GetGfxDevice();
    const Matrix4x4f savedView = device.GetViewMatrix();
    const Matrix4x4f savedWorld = device.GetWorldMatrix();
    std::vector<ShadowSortEntry> entries;
    entries.reserve(header.casterParts.size());
    // The remainder keeps the shift below 32, as shifting a 32-bit value further is undefined.
    const uint32_t bit = 1u << (maskBit % 32);
    for (size_t c = 0; c < casters.size(); ++c)
    {
        const ShadowCasterEntry& caster = casters[c];
        if ((caster.cascadeMask & bit) == 0)
            continue;
        const RenderNode& node = header.nodeQueue.GetNode(static_cast<int>(caster.nodeIndex));
        for (int64_t p = caster.firstPart; p < caster.endPart; ++p)
        {
            const ShadowCasterPart& part = header.casterParts[static_cast<size_t>(p)];
            const uint32_t materialKey = static_cast<uint32_t>(part.material->ownerInstanceID);
            entries.push_back(
                {ShadowCasterSortKey(node, part.subMeshIndex, materialKey, header.cullData.cameraWorldToClip),
                 static_cast<uint32_t>(c), static_cast<uint32_t>(p)});
        }
    }
    SortRenderEntries(entries.data(), entries.data() + entries.size(), static_cast<int64_t>(entries.size()),
                      [](const ShadowSortEntry& a, const ShadowSortEntry& b) { return a.key < b.key; });
    device.GetFrameStats().draws.shadowCasters += static_cast<int32_t>(entries.size());
    // Leaves before any device state has been changed, so there is nothing to put back.
    if (entries.empty())
        return;

    device.SetGlobalDepthBias(1.0f, 1.0f);
    SetLODFade(device, context, 0.0f);
    RenderNodeBatcher batcher(&context, header.nodeQueue, dynamicBatching, true);
    LODFadeSetter lodFade(batcher);
    // The caller has stored the bias for this map already; z holds the normal bias, and the second
    // vector differs only in having none.
    const Vector4f withNormal = device.GetBuiltinVector(kBuiltinVectorLightShadowBias);
    const Vector4f withoutNormal(withNormal.x, withNormal.y, 0.0f, withNormal.w);
    bool noNormalBias = false;
    int fadeMode = 0;
    // -1 is also the value set at the end of each call, so the device is first told of a cull mode
    // when a two-sided caster turns up.
    int cullMode = -1;
    // No entry can match this start value, since a key shifted down by 40 has at most 24 bits; the
    // first entry therefore always gets its pass looked up.
    uint64_t previousMaterialBits = ~0ull;
    for (const ShadowSortEntry& entry : entries)
    {
        const ShadowCasterEntry& caster = casters[entry.casterIndex];
        const RenderNode& node = header.nodeQueue.GetNode(static_cast<int>(caster.nodeIndex));
        const ShadowCasterPart& part = header.casterParts[entry.partIndex];
        const bool nodeNoNormalBias = ShadowCasterSkipsNormalBias(node.settings.flags);
        if (nodeNoNormalBias != noNormalBias)
        {
            // Nodes already in the batch were added under the old bias and must be drawn before it
            // changes.
            batcher.Flush();
            device.SetBuiltinVector(kBuiltinVectorLightShadowBias, nodeNoNormalBias ? withoutNormal : withNormal);
            noNormalBias = nodeNoNormalBias;
        }
        lodFade.Set(node.lodFade);
        // Only the sign of the fade selects the keywords: 0.3 gives 1, -0.3 gives -1 and 0 gives
        // 0.
        const int nodeFadeMode = node.lodFade < 0.0f ? -1 : (node.lodFade > 0.0f ? 1 : 0);
        // Keeps the 23 material bits and the two-sided bit above them. Material 5 gives 5 when
        // one-sided and 8388613 when two-sided, so a change of sidedness alone also starts a new
        // batch and reaches the cull mode check below.
        const uint64_t materialBits = entry.key >> 40;
        const uint32_t drawFlags = static_cast<uint32_t>(node.batchFlags) & kShadowCasterDrawInstancing;
        // When only CanExtendBatch refuses, the batch is flushed but the pass stays applied,
        // because material and fade are unchanged.
        if (nodeFadeMode != fadeMode || materialBits != previousMaterialBits ||
            !batcher.CanExtendBatch(node, drawFlags))
        {
            batcher.Flush();
            SetLODFadeKeywords(context, nodeFadeMode);
            const int wanted = node.GetCastShadows() == 2 ? 0 : -1;
            if (wanted != cullMode)
            {
                device.SetForceCullMode(wanted);
                cullMode = wanted;
            }
            // The pass is applied again when the fade keywords change too, so the node gets the variant it needs.
            if (materialBits != previousMaterialBits || nodeFadeMode != fadeMode)
            {
                const auto [pass, passIndex] = part.shader->GetShadowCasterPass(part.shader->GetActiveSubShaderIndex());
                if (pass != nullptr)
                    batcher.ApplyPass(context, *part.material, part.shader, *pass, static_cast<int>(passIndex),
                                      drawFlags, false, nullptr);
            }
            previousMaterialBits = materialBits;
            fadeMode = nodeFadeMode;
        }
        batcher.Add({caster.nodeIndex, static_cast<uint32_t>(part.subMeshIndex)});
    }
    // The last batch is still pending here and needs the cascade's or face's view, the depth bias
    // and the cull mode, so it goes out before they are reset.
    batcher.Flush();
    device.SetViewMatrix(savedView);
    device.SetWorldMatrix(savedWorld);
    device.SetGlobalDepthBias(0.0f, 0.0f);
    device.SetForceCullMode(-1);
    // The same context draws the next face or cascade, which must not inherit instancing from this
    // one.
    context.keywords.Disable(kKeywordInstancingOn);
}

// Point lights clear each face inside the command that draws it. Other maps are cleared once,
// before the commands start, because several commands draw into the same surface and a clear in
// one would wipe out the casters of another.
void ClearTarget(GfxDevice& device)
{
    const ColorRGBAf white(1.0f, 1.0f, 1.0f, 1.0f);
    device.Clear(7, &white, 1.0f, 0);
}

// Runs once per slice, with the slice as the command argument and the shared header as user data.
// Wireframe and the user backface mode are saved first and restored last, so the map's settings do
// not leak into later drawing.
void RenderShadowMapCommand(GfxDeviceAsyncCommandArg* command, void* userData)
{
    ShadowMapJobHeaderScratch& slice = *static_cast<ShadowMapJobHeaderScratch*>(command);
    ShadowMapJobHeader& header = *static_cast<ShadowMapJobHeader*>(userData);
    RenderTexture& target = *slice.target;
    ShaderPassContext& context = slice.passContext;
    GfxDevice& device = *command->device;
    const bool wireframe = device.GetWireframe();
    device.SetWireframe(false);
    const bool backface = device.GetUserBackfaceMode();
    const bool point = header.lightType == kLightPoint;
    device.SetUserBackfaceMode(point);
    {
        // Billboards in the map face the light, not the camera; the camera's orientation is back once the map is drawn.
        BillboardCameraParamsScope billboards(context.keywords, device);
        if (point)
        {
            billboards.SetFromCamera(true, Matrix4x4f::identity, header.lightPosition);
            for (int face = slice.firstFace; face <= slice.lastFace; ++face)
            {
                RenderTexture::SetActive(&target, 0, face, 0, 12);
                ClearTarget(device);
                device.SetProjectionMatrix(header.cubeFaceProjections[face]);
                device.SetViewMatrix(header.cubeFaceViews[face]);
                SetCameraWorldClipPlanes(device);
                // Projection times view takes world positions to the face's clip space, so the
                // planes come out in world space like the caster bounds.
                Matrix4x4f faceClip = header.cubeFaceProjections[face];
                faceClip *= header.cubeFaceViews[face];
                Plane planes[6];
                ExtractProjectionPlanes(faceClip, planes);
                // The masks are rewritten for each face and reuse bit 0, which is the bit
                // RenderShadowCasters is asked for below. A box that straddles two faces passes
                // both tests and is drawn in both. Writing is allowed because the list is this
                // slice's own copy.
                for (ShadowCasterEntry& caster : slice.casters)
                    caster.cascadeMask = IntersectAABBPlanes(*caster.bounds, planes, 4) ? 1u : 0u;
                RenderShadowCasters(0, header, context, slice.casters, slice.dynamicBatching);
            }
        }
        else if (header.lightType == kLightDirectional)
        {
            RenderTexture::SetActive(&target, 0, -1, 0, 12);
            // k numbers the tiles row by row: with 2 columns and tiles of 1024, cascade 3 is at r
            // 1, c 1 and starts at (1024, 1024). The grid may have more tiles than cascades; a
            // spare tile, or one whose cascade is not valid, keeps the clear value.
            for (int r = 0, k = 0; r < header.cascadeRows; ++r)
                for (int c = 0; c < header.cascadeColumns; ++c, ++k)
                {
                    if (k >= header.cascadeCount || !header.cascades[k].valid)
                        continue;
                    const ShadowCascadeInfo& cascade = header.cascades[k];
                    device.SetProjectionMatrix(cascade.projection);
                    device.SetViewMatrix(cascade.worldToView);
                    SetCameraWorldClipPlanes(device);
                    billboards.SetFromCamera(false, cascade.worldToView, Vector3f(0.0f, 0.0f, 0.0f));
                    // Read after this cascade's projection is set, as it belongs to that matrix.
                    // It scales a distance along the light into device depth, and its sign follows
                    // the device's depth direction: a bias of 0.05 with -0.02 here gives x =
                    // 0.001.
                    const float m22 = device.GetDeviceProjectionMatrix().Get(2, 2);
                    const float softScale = ShadowNormalBiasSoftScale(header, GetGraphicsCaps());
                    device.SetBuiltinVector(
                        kBuiltinVectorLightShadowBias,
                        Vector4f(-(header.shadowBias * m22), 1.0f,
                                 header.shadowNormalBias * softScale * std::max(cascade.texelSizeX, cascade.texelSizeY),
                                 0.0f));
                    const RectInt tile{c * header.tileWidth, r * header.tileHeight, header.tileWidth,
                                       header.tileHeight};
                    device.SetViewport(tile);
                    // One cascade: the outer texel ring keeps the clear value, so receivers sampling past the map's
                    // edge read "not shadowed".
                    if (header.cascadeCount == 1)
                        device.SetScissorRect({tile.x + 1, tile.y + 1, tile.width - 2, tile.height - 2});
                    // k is also the bit tested in each caster's mask, so only casters marked for
                    // this cascade are drawn.
                    RenderShadowCasters(static_cast<uint32_t>(k), header, context, slice.casters,
                                        slice.dynamicBatching);
                    if (header.cascadeCount == 1)
                        device.DisableScissor();
                }
        }
        else
        {
            RenderTexture::SetActive(&target, 0, -1, 0, 12);
            device.SetProjectionMatrix(header.spotProjection);
            device.SetViewMatrix(header.spotView);
            SetCameraWorldClipPlanes(device);
            billboards.SetFromCamera(false, header.spotView, Vector3f(0.0f, 0.0f, 0.0f));
            // z stays 0, so spot maps get no normal bias.
            device.SetBuiltinVector(kBuiltinVectorLightShadowBias,
                                    Vector4f(SpotShadowBias(header, GetGraphicsCaps()), 0, 0, 0));
            RenderShadowCasters(0, header, context, slice.casters, slice.dynamicBatching);
        }
    }
    device.SetUserBackfaceMode(backface);
    device.SetWireframe(wireframe);
}
} // namespace

bool ShadowCasterSkipsNormalBias(uint32_t rendererFlags)
{
    // The whole four-bit field has to equal 1, not just its lowest bit: flags 4 give 1 and skip
    // the bias, flags 12 give 3 and keep it.
    return ((rendererFlags >> 2) & 0xFu) == 1u;
}

float ShadowNormalBiasSoftScale(const ShadowMapJobHeader& header, const GraphicsCaps& caps)
{
    // Every condition has to hold; a quality shadow distance of 0, for one, is enough to bring the
    // factor back to 1.
    const bool soft = header.shadowType == 2 && caps.shaderCaps > 29 && header.useCascades && header.buildHasShadows &&
                      header.buildHasSoftShadows && header.qualityShadowDistance > 0.0f && header.qualityShadows > 1 &&
                      !caps.disablesSoftShadows;
    return soft ? 2.5f : 1.0f;
}

float PointShadowBias(const ShadowMapJobHeader& header, const GraphicsCaps& caps)
{
    return caps.doublesShadowBias ? header.shadowBias * 2.0f : header.shadowBias;
}

float SpotShadowBias(const ShadowMapJobHeader& header, const GraphicsCaps& caps)
{
    // Builds on the point light's value, so both adjustments can apply: 0.05 becomes 0.1 where the
    // device doubles it, and -0.1 with reversed depth as well.
    return PointShadowBias(header, caps) * (header.reversedDepth ? -1.0f : 1.0f);
}

int ComputeShadowSliceCount(bool pointLight, int workers, int casterCount)
{
    workers = std::max(workers, 1);
    // Both limits have to be met, and the largest split is tried first: 8 workers with 400 casters
    // give 3, and 2 workers with 1000 casters give 2. The results all divide 6, which
    // RenderShadowMap needs to share out the faces evenly.
    if (pointLight)
    {
        if (workers >= 6 && casterCount >= 769)
            return 6;
        if (workers >= 3 && casterCount >= 385)
            return 3;
        if (workers >= 2 && casterCount >= 257)
            return 2;
        return 1;
    }
    // 300 casters with 8 workers give 300 / 128 + 1 = 3 slices. With no casters the answer is
    // still 1.
    return std::max(1, std::min(workers, casterCount / 128 + 1));
}

std::vector<int> SplitShadowCasters(bool pointLight, int slices, int casterCount)
{
    std::vector<int> starts(static_cast<size_t>(slices) + 1, 0);
    if (pointLight)
    {
        std::fill(starts.begin() + 1, starts.end(), casterCount);
        return starts;
    }
    // slices must be at least 1, as it divides here. The division rounds down and the last slice
    // takes the remainder: 10 casters in 3 slices start at 0, 3 and 6, with 10 as the end.
    const int per = casterCount / slices;
    for (int i = 0; i < slices; ++i)
        starts[static_cast<size_t>(i)] = per * i;
    starts.back() = casterCount;
    return starts;
}

// Sorting by this key in ascending order brings equal materials together, then equal meshes within
// them, which keeps pass changes few and batches long. Depth sits lowest, so it only orders parts
// that agree in everything above it, nearest first.
uint64_t ShadowCasterSortKey(const RenderNode& node, int32_t subMeshIndex, uint32_t materialKey,
                             const Matrix4x4f& cameraWorldToClip)
{
    uint64_t key = 0;
    const StaticBatchInfo& batch = node.settings.staticBatchInfo;
    if (batch.subMeshCount == 0)
    {
        const Vector3f& c = node.worldAABB.m_Center;
        const Vector4f row2 = cameraWorldToClip.GetRow(2);
        const Vector4f row3 = cameraWorldToClip.GetRow(3);
        const float w = row3.x * c.x + row3.y * c.y + row3.z * c.z + row3.w;
        // Behind the camera (w not above 0) the quotient flips past the far end: such a centre is nearest.
        const float z = w > 0.0f ? (row2.x * c.x + row2.y * c.y + row2.z * c.z + row2.w) / w : 0.0f;
        // Clamped before the conversion below, since turning a negative float into an unsigned
        // integer is undefined. A depth of 0.5 becomes 8191.
        const float depth = z < 0.0f ? 0.0f : std::min(z, 1.0f);
        key |= static_cast<uint64_t>(static_cast<uint32_t>(depth * 16383.0f)) & 0xFFFFu;
        key |= (static_cast<uint64_t>(static_cast<uint32_t>(subMeshIndex)) & 0xFFu) << 16;
    }
    else
        key |= static_cast<uint64_t>(batch.firstSubMesh);
    key |= (static_cast<uint64_t>(static_cast<uint32_t>(node.meshID)) & 0xFFFFu) << 24;
    // 23 bits starting at bit 40 end at bit 62, which leaves bit 63 free for the two-sided mark.
    key |= (static_cast<uint64_t>(materialKey) & 0x7FFFFFu) << 40;
    if (node.GetCastShadows() == 2)
        key |= 1ull << 63;
    return key;
}

// The order matters: nothing the set-up job fills may be read before the wait on setupFence, and
// both null returns come before that wait, so after a null the job may still be at work on the
// header.
RenderTexture* RenderShadowMap(ShadowMapJobHeader& header, ShaderPassContext& context)
{
    RenderTexturePool* pool = &GetRenderTexturePool();
    RenderTexture* target = pool->GetTemporary(header.width, header.height, 1, header.format,
                                               header.isCube ? kTemporaryRTCube : 0u, 1, 0, 1);
    if (target == nullptr)
        return nullptr;
    const GraphicsCaps& caps = GetGraphicsCaps();
    const GraphicsSettings* graphics = GetGraphicsSettingsPtr();
    const bool tierCascades = graphics != nullptr && graphics->GetTierSettings(caps.activeTier).useCascadedShadowMaps;
    // Only a native shadow map is filtered, because there the sampler blends comparison results.
    // In the other formats it would blend the stored depths or distances themselves, giving values
    // that belong to no surface.
    const bool filtered = header.format == kRTFormatShadowMap &&
                          (caps.hasNativeShadowMapFiltering || tierCascades || header.light->m_Shadows.m_Type > 1);
    target->SetName("Shadowmap");
    target->SetFilterMode(filtered ? 1 : 0);
    target->ApplySettings();
    // A pooled texture may exist already; one that cannot be created goes back to the pool here,
    // as the caller only gets null.
    if (!target->IsCreated() && !target->Create())
    {
        pool->ReleaseTemporary(target);
        return nullptr;
    }
    // The set-up job walks the node queue and keeps pointers into it: it ends before the light's command buffers
    // add their nodes, which may grow the queue.
    SyncFence(header.setupFence);
    CommandBufferEventLists& events = header.light->m_CommandBuffers;
    // Kept so that the flag returns to the caller's value, which may be true, and not simply to
    // false.
    const bool wasExecuting = context.executingCommandBuffer;
    context.executingCommandBuffer = true;
    events.PrepareEvent(0, context, header.nodeQueue);
    // Event 1 runs last but is prepared now, because the drawing commands read nodes from the
    // queue and it must not grow under them.
    events.PrepareEvent(1, context, header.nodeQueue);
    context.executingCommandBuffer = wasExecuting;

    GfxDevice& device = GetGfxDevice();
    // w tells shaders what xyz holds: 0 for a direction, 1 for a position.
    if (header.lightType == kLightDirectional)
        device.SetBuiltinVector(
            kBuiltinVectorWorldSpaceLightPos0,
            Vector4f(header.lightDirection.x, header.lightDirection.y, header.lightDirection.z, 0.0f));
    else
        device.SetBuiltinVector(kBuiltinVectorWorldSpaceLightPos0,
                                Vector4f(header.lightPosition.x, header.lightPosition.y, header.lightPosition.z, 1.0f));
    if (header.lightType == kLightPoint)
    {
        // w holds the inverse range, so a range of 10 gives 0.1; a range of 0 gives 0 and avoids
        // the division.
        device.SetBuiltinVector(kBuiltinVectorLightPositionRange,
                                Vector4f(header.lightPosition.x, header.lightPosition.y, header.lightPosition.z,
                                         header.lightRange != 0.0f ? 1.0f / header.lightRange : 0.0f));
        // One bias serves all faces, so it is set once here; cascades and spot maps set theirs
        // inside the command.
        device.SetBuiltinVector(kBuiltinVectorLightShadowBias,
                                Vector4f(PointShadowBias(header, GetGraphicsCaps()), 0, 0, 0));
    }
    else
    {
        // Cleared before event 0 runs, so that what the light's buffers draw into the map is kept.
        RenderTexture::SetActive(target, 0, -1, 0, 12);
        ClearTarget(device);
    }
    context.executingCommandBuffer = true;
    events.ExecuteEvent(0, context, header.nodeQueue);
    context.executingCommandBuffer = wasExecuting;

    const bool jobs = gShaderPassContext != nullptr && gShaderPassContext->jobifiedRendering;
    // Without jobs the count is 1, and ComputeShadowSliceCount then answers 1 for any number of
    // casters.
    const int workers = jobs ? GetJobQueueThreadCount() : 1;
    const bool point = header.lightType == kLightPoint;
    const int casterCount = static_cast<int>(header.casters.size());
    const int slices = ComputeShadowSliceCount(point, workers, casterCount);
    const std::vector<int> starts = SplitShadowCasters(point, slices, casterCount);
    // Dynamic batching as the build asks, unless the render loops run as jobs.
    const BuildSettings* build = GetBuildSettingsPtr();
    const bool dynamicBatching = build != nullptr && build->enableDynamicBatching && !context.jobifiedRendering;
    std::vector<std::unique_ptr<ShadowMapJobHeaderScratch>> scratches;
    std::vector<GfxDeviceAsyncCommandArg*> commands;
    scratches.reserve(static_cast<size_t>(slices));
    commands.reserve(static_cast<size_t>(slices));
    for (int s = 0; s < slices; ++s)
    {
        auto scratch = std::make_unique<ShadowMapJobHeaderScratch>();
        scratch->target = target;
        scratch->dynamicBatching = dynamicBatching;
        scratch->casters.assign(header.casters.begin() + starts[static_cast<size_t>(s)],
                                header.casters.begin() + starts[static_cast<size_t>(s) + 1]);
        if (point)
        {
            // With 3 slices each draws 2 faces: 0 to 1, 2 to 3 and 4 to 5.
            const int faces = 6 / slices;
            scratch->firstFace = faces * s;
            scratch->lastFace = faces * s + faces - 1;
        }
        // Copied after event 0 has run, so the slices start from whatever its buffers left in the
        // context.
        scratch->passContext.CopyFrom(context);
        scratch->passContext.executingCommandBuffer = false;
        scratch->passContext.keywords.Disable(kShaderKeywordStereoInstancingOn); // a map is drawn once, for no eye
        // The raw pointer is taken before the move below empties scratch; the object itself stays
        // where it is on the heap.
        commands.push_back(scratch.get());
        scratches.push_back(std::move(scratch));
    }
    device.ExecuteAsync(slices, &RenderShadowMapCommand, commands.data(), &header, &header.setupFence);

    // The light's after-casters buffers run once per map, whatever the number of commands that drew it, with the
    // map as their current target.
    context.executingCommandBuffer = true;
    events.ReplayEventGlobalState(1, context, target);
    // Relies on the PrepareEvent call for event 1 made before the casters were drawn.
    events.ExecuteEvent(1, context, header.nodeQueue);
    context.executingCommandBuffer = wasExecuting;
    return target;
}
