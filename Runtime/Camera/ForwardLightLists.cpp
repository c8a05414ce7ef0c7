/*
 * Builds, for each visible node, the list of lights that reach it, sorted by falling weight. The
 * scheduling function splits the nodes into blocks and marks those drawn forward; each block then
 * tests its nodes against the lights and collects pairs in an array of its own. A combine step
 * joins the arrays in block order, turns block offsets into global ones and frees the job data.
 * The tests depend on the lights being stored in five consecutive groups, since a light's index,
 * not its type, selects the test used.
 */
#include "Runtime/Camera/ForwardLightLists.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/LightCulling.h"
#include "Runtime/Core/Jobs/JobBlockRanges.h"
#include "Runtime/Core/Jobs/JobSystem.h"
#include "Runtime/Core/Math/AABB.h"
#include "Runtime/Core/Math/Matrix4x4f.h"
#include "Runtime/Core/Math/Plane.h"
#include "Runtime/Core/Math/Sphere.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Graphics/BaseRenderer.h"
#include "Runtime/Graphics/CameraProjection.h"
#include "Runtime/Graphics/RendererScene.h"
#include "Runtime/Shaders/RuntimeShader.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/SharedMaterialData.h"

namespace
{
// One block holds about this many node-light pairs.
constexpr uint64_t kLightListPairsPerBlock = 500;
// Indices from this value up count as having no lightmap, so both 0xFFFE and 0xFFFF do.
constexpr uint16_t kNoLightmap = 0xFFFE;
constexpr uint32_t kLightFlagsProbeUsageMask = 3u << BaseRenderer::kLightProbeUsageShift;
// The two slots index a shader's pathSubShader table, where -1 means there is no subshader for
// that path.
constexpr int kLegacyDeferredRenderPathSlot = 3;
constexpr int kDeferredRenderPathSlot = 4;

// Shared by all blocks of one run. Blocks write only their own entries of `offsets` and their own
// `pairs` array, so they need no lock; the combine step frees everything.
struct LightListJobData
{
    const RenderNodeQueue* queue;
    const ActiveLights* lights;
    PerObjectLightLists* out;
    ForwardLightListInput input;
    int nodeCount;
    // Running totals: group counts 1, 2, 3, 0, 4 give ends 1, 3, 6, 6, 10, and an empty group
    // repeats the end before it.
    uint64_t groupEnds[5]; // end of the directional, spot, point, second spot, second point groups
    JobBlockRange blocks[kMaxJobBlockCount];
    int blockCount;
    uint8_t* needsLights;
    // Relative to the block's own pairs until the combine step adds the block's base.
    uint32_t* offsets;
    dynamic_array<PerObjectLight>* pairs; // one per block
};

// One qualifying material is enough to make the whole node forward. Materials without shared data,
// shader or parsed form are passed over, so a node with no usable material gives false under the
// deferred paths.
bool NodeIsDrawnForward(const RenderNode& node, int32_t renderingPath)
{
    if (renderingPath == 0 || renderingPath == 1)
        return true;
    const int slot = renderingPath == 2 ? kLegacyDeferredRenderPathSlot : kDeferredRenderPathSlot;
    for (int j = 0; j < node.materialCount; ++j)
    {
        const RenderNodeMaterial& material = node.materials[j];
        if (material.sharedData == nullptr)
            continue;
        const Shader* shader = material.sharedData->shader;
        const ShaderLab::IntShader* form = shader != nullptr ? shader->GetIntShader() : nullptr;
        if (form == nullptr)
            continue;
        // A negative custom queue means the shader's own queue applies.
        const int32_t queue = material.customRenderQueue >= 0 ? material.customRenderQueue : form->renderQueue;
        if (queue > 2500 || form->pathSubShader[slot] == -1)
            return true;
    }
    return false;
}

// True needs both lightmap indices, static and dynamic, to be unset, as well as a probe flag on
// the node with its matching kind of probe data in the input.
bool UsesProbesWithoutLightmaps(const RenderNode& node, const ForwardLightListInput& input)
{
    const uint32_t flags = node.settings.flags;
    const bool probes = ((flags & kLightFlagsProbeUsageMask) != 0 && input.lightmapProbes) ||
                        ((flags & BaseRenderer::kFixedLightProbeBit) != 0 && input.singleProbeData);
    return probes && node.settings.lightmapIndex >= kNoLightmap && node.settings.dynamicLightmapIndex >= kNoLightmap;
}

AABB LightBounds(const ActiveLight& light)
{
    return AABB(Vector3f(light.boundsCenter[0], light.boundsCenter[1], light.boundsCenter[2]),
                Vector3f(light.boundsExtents[0], light.boundsExtents[1], light.boundsExtents[2]));
}

// The cheap box test comes first, as the cone test needs four matrices multiplied per pair.
bool SpotReachesNode(const ActiveLight& active, const RenderNode& node)
{
    if (!IntersectAABBAABB(node.worldAABB, LightBounds(active)))
        return false;
    const SharedLightData& light = *active.lightData;
    const float range = light.m_Range;
    Matrix4x4f projection;
    projection.SetPerspectiveCotan(light.m_CotanHalfSpotAngle, std::max(range * 0.00001f, 0.0001f), range);
    Matrix4x4f flip;
    flip.SetScale(Vector3f(1.0f, 1.0f, -1.0f));
    // Read from the right, this goes node to world to light space, flips z for the projection,
    // then projects. The planes therefore come out in the node's local space and can be tested
    // against localAABB directly.
    Matrix4x4f matrix = projection;
    matrix *= flip;
    matrix *= light.m_WorldToLight;
    matrix *= node.worldMatrix;
    Plane planes[6];
    ExtractProjectionPlanes(matrix, planes);
    return IntersectAABBFrustum(node.localAABB, planes);
}

// The world box rejects most distant nodes cheaply; the second test uses the node's oriented box,
// which is tighter when the node is rotated.
bool PointReachesNode(const ActiveLight& active, const RenderNode& node)
{
    const Sphere sphere(Vector3f(active.boundingSphere.x, active.boundingSphere.y, active.boundingSphere.z),
                        active.boundingSphere.w);
    return IntersectAABBSphere(node.worldAABB, sphere) &&
           IntersectTransformedAABBSphere(node.localAABB, node.worldMatrix, node.transformType, sphere);
}

float LightWeight(const ActiveLight& active, const RenderNode& node)
{
    const SharedLightData& light = *active.lightData;
    float weight = active.luminance;
    if (light.m_Type == kLightDirectional)
    {
        if (light.m_Shadows.m_Type != 0)
            weight *= 16.0f;
    }
    else
    {
        const float range = light.m_Type == kLightArea ? light.m_AreaRange : light.m_Range;
        const float d2 = SqrMagnitude(node.worldAABB.m_Center - light.GetWorldPosition());
        // Falls from 1 at the light's position to 1/26 at its range; at half the range it is 1 /
        // (1 + 6.25), about 0.14.
        weight *= 1.0f / (1.0f + 25.0f * d2 / (range * range));
    }
    switch (active.renderMode)
    {
    case kLightRenderModeImportant:
        // The shift of 1000 ranks these above automatic lights as long as ordinary weights stay
        // well below it.
        return weight + 1000.0f;
    case kLightRenderModeNotImportant:
        return weight - 1000.0f;
    default:
        return weight;
    }
}

// Handles one block of nodes and may run beside other blocks, so it only reads the queue and the
// lights.
void ForwardLightListJob(void* userData, unsigned blockIndex)
{
    auto& job = *static_cast<LightListJobData*>(userData);
    const JobBlockRange& block = job.blocks[blockIndex];
    dynamic_array<PerObjectLight>& pairs = job.pairs[blockIndex];
    const ActiveLight* lights = job.lights->lights.data();
    const uint64_t* ends = job.groupEnds;
    for (uint64_t i = block.startIndex; i < block.startIndex + block.count; ++i)
    {
        uint32_t offset = static_cast<uint32_t>(pairs.size());
        if (job.needsLights[i] == 0)
        {
            // The entry is still written, as a start equal to the next node's start makes an empty
            // list.
            job.offsets[i] = offset;
            continue;
        }
        const RenderNode& node = job.queue->GetNode(static_cast<int>(i));
        bool allLights = node.settings.lightmapIndex >= kNoLightmap;
        // Outside path 0, a probe-lit node without lightmaps skips lights of bakeType 1 just as a
        // lightmapped node does.
        if (job.input.renderingPath != 0 && UsesProbesWithoutLightmaps(node, job.input))
            allLights = false;
        const uint32_t layerBit = 1u << (static_cast<uint32_t>(node.layer) & 31u);
        bool secondGroup = false;
        for (uint64_t l = 0; l < ends[4]; ++l)
        {
            const ActiveLight& light = lights[l];
            if (!allLights && light.bakeType == 1)
                continue;
            if ((light.cullingMask & layerBit) == 0)
                continue;
            bool reaches;
            if (l < ends[0])
                reaches = true;
            else if (l < ends[1] || (l >= ends[2] && l < ends[3]))
                reaches = SpotReachesNode(light, node);
            else
                reaches = PointReachesNode(light, node);
            if (!reaches)
                continue;
            pairs.push_back({static_cast<uint32_t>(l), LightWeight(light, node)});
            secondGroup |= l >= ends[2];
        }
        // Sorts only this node's tail of the array. Equal weights end up in no defined order.
        std::sort(pairs.begin() + offset, pairs.end(),
                  [](const PerObjectLight& a, const PerObjectLight& b) { return a.weight > b.weight; });
        // The mark goes in after the sort, which still needs the plain offset.
        if (secondGroup)
            offset |= PerObjectLightLists::kOffScreenBit;
        job.offsets[i] = offset;
    }
}

// The arrays were built with placement new in raw memory, so their destructors are called by hand
// before that memory is freed.
void FreeLightListJob(LightListJobData* job)
{
    for (int b = 0; b < job->blockCount; ++b)
        job->pairs[b].~dynamic_array<PerObjectLight>();
    VANTO_FREE(kMemTempJobAlloc, job->pairs);
    VANTO_FREE(kMemTempJobAlloc, job->needsLights);
    VANTO_FREE(kMemTempJobAlloc, job->offsets);
    VantoDelete(job, kMemTempJobAlloc);
}

// Must run after every block has finished. It walks the blocks in order, which keeps the lists in
// node order.
void ForwardLightListCombine(void* userData)
{
    auto* job = static_cast<LightListJobData*>(userData);
    PerObjectLightLists& out = *job->out;
    size_t total = 0;
    for (int b = 0; b < job->blockCount; ++b)
        total += job->pairs[b].size();
    out.lights.clear();
    out.lights.reserve(total);
    out.offsets.resize_uninitialized(static_cast<size_t>(job->nodeCount) + 1);
    for (int b = 0; b < job->blockCount; ++b)
    {
        const JobBlockRange& block = job->blocks[b];
        const uint32_t base = static_cast<uint32_t>(out.lights.size());
        // With 7 pairs in earlier blocks, a local offset of 3 becomes 10. The off-screen bit
        // survives the addition while the totals stay below it.
        for (uint64_t i = block.startIndex; i < block.startIndex + block.count; ++i)
            out.offsets[i] = job->offsets[i] + base;
        const dynamic_array<PerObjectLight>& pairs = job->pairs[b];
        if (!pairs.empty())
        {
            const size_t at = out.lights.size();
            out.lights.resize_uninitialized(at + pairs.size());
            std::memcpy(out.lights.data() + at, pairs.data(), pairs.size() * sizeof(PerObjectLight));
        }
    }
    // The extra last entry lets every node's list end at its successor's start, the last node's
    // included.
    out.offsets[static_cast<size_t>(job->nodeCount)] = static_cast<uint32_t>(out.lights.size());
    FreeLightListJob(job);
}
} // namespace

void ScheduleForwardLightLists(const ForwardLightListInput& input, const RenderNodeQueue& queue,
                               const ActiveLights& lights, PerObjectLightLists& out)
{
    // Waits for an earlier job that may still be filling `out` before clearing it.
    out.Sync();
    out.lights.clear();
    out.offsets.clear();
    const int nodeCount = queue.GetNodeCount();
    const uint64_t lightCount = lights.lights.size();
    if (nodeCount <= 0 || lightCount == 0)
        return;

    auto* job = VANTO_NEW(LightListJobData, kMemTempJobAlloc)();
    job->queue = &queue;
    job->lights = &lights;
    job->out = &out;
    job->input = input;
    job->nodeCount = nodeCount;
    const uint64_t counts[5] = {lights.directionalCount, lights.onScreenSpotCount, lights.onScreenPointCount,
                                lights.offScreenSpotCount, lights.offScreenPointCount};
    uint64_t end = 0;
    for (int g = 0; g < 5; ++g)
    {
        // Clamped so that counts adding up to more than the array holds cannot index past its end.
        end = std::min(end + counts[g], lightCount);
        job->groupEnds[g] = end;
    }

    const uint64_t nodes = static_cast<uint64_t>(nodeCount);
    // Rounds up: 700 nodes and 24 lights make 16800 pairs, so 34 blocks and a block size of 20
    // nodes. With more than 500 lights per node the division can reach 0, hence the minimum of 1.
    const uint64_t c = (nodes * lightCount + kLightListPairsPerBlock - 1) / kLightListPairsPerBlock;
    const uint64_t d = c != 0 ? nodes / c : 0;
    job->blockCount = SplitRangeIntoJobBlocks(job->blocks, nodes, std::max<uint64_t>(1, d));

    job->needsLights = static_cast<uint8_t*>(VANTO_MALLOC(kMemTempJobAlloc, nodes));
    job->offsets = static_cast<uint32_t*>(VANTO_MALLOC(kMemTempJobAlloc, nodes * sizeof(uint32_t)));
    // Decided here, before scheduling, so the jobs never read materials or shaders.
    for (int i = 0; i < nodeCount; ++i)
        job->needsLights[i] = NodeIsDrawnForward(queue.GetNode(i), input.renderingPath) ? 1 : 0;
    job->pairs = static_cast<dynamic_array<PerObjectLight>*>(
        VANTO_MALLOC(kMemTempJobAlloc, sizeof(dynamic_array<PerObjectLight>) * static_cast<size_t>(job->blockCount)));
    for (int b = 0; b < job->blockCount; ++b)
    {
        new (&job->pairs[b]) dynamic_array<PerObjectLight>(kMemTempJobAlloc);
        // Room for five lights per node to start with; the array grows past that if needed.
        job->pairs[b].reserve(static_cast<size_t>(job->blocks[b].count) * 5);
    }

    if (HasJobQueue())
    {
        // From here the job data belongs to the combine step and must not be touched again.
        ScheduleJobForEach(out.fence, &ForwardLightListJob, job, job->blockCount, &ForwardLightListCombine);
        return;
    }
    for (int b = 0; b < job->blockCount; ++b)
        ForwardLightListJob(job, static_cast<unsigned>(b));
    ForwardLightListCombine(job);
}
