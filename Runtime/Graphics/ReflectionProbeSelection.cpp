/*
 * Chooses the reflection cubes a render node samples and the weight between them.
 * SelectReflectionProbes works from a snapshot and the node: it collects the probes whose boxes
 * meet the node's sample bounds, or takes the node's fixed probe, sorts them, keeps the first two
 * and fills a free slot from the default blend. The snapshot has to be filled beforehand, and its
 * cube bounds and cube data share one probe index.
 */
#include "Runtime/Graphics/ReflectionProbeSelection.h"

#include <algorithm>
#include <cstring>

#include "Runtime/Core/Image/TextureFormat.h"
#include "Runtime/Graphics/BaseRenderer.h"
#include "Runtime/Graphics/BuiltinTextures.h"
#include "Runtime/Graphics/ReflectionProbeCandidates.h"
#include "Runtime/Graphics/ReflectionProbeManager.h"
#include "Runtime/Objects/Transform.h"

namespace
{
// Floor for the node's volume and for every overlap, so that the blend never divides by zero.
constexpr float kMinimumProbeVolume = 0.00001f;

// Copies raw bytes over elements the resize leaves unconstructed, so T has to be a plain value
// type that owns nothing.
template <typename T> void CopyProbeArray(dynamic_array<T>& destination, const dynamic_array<T>& source)
{
    destination.resize_uninitialized(source.size());
    // An empty array may have a null data pointer, which memcpy must not get even for zero bytes.
    if (!source.empty())
        std::memcpy(static_cast<void*>(destination.data()), source.data(), source.size() * sizeof(T));
}

float ProbeBoxVolume(const AABB& box)
{
    // Extents are half sizes, so each axis adds a factor of 2: extents of 1, 1, 1 give 8.
    return 8.0f * box.m_Extent.x * box.m_Extent.y * box.m_Extent.z;
}

// Shared faces still count as inside, so two equal boxes each lie inside the other.
bool ProbeBoxLiesInside(const AABB& inner, const AABB& outer)
{
    const Vector3f innerMin = inner.GetMin(), innerMax = inner.GetMax();
    const Vector3f outerMin = outer.GetMin(), outerMax = outer.GetMax();
    return innerMin.x >= outerMin.x && innerMin.y >= outerMin.y && innerMin.z >= outerMin.z &&
           innerMax.x <= outerMax.x && innerMax.y <= outerMax.y && innerMax.z <= outerMax.z;
}

AABB ProbeBoxUnion(const AABB& a, const AABB& b)
{
    const Vector3f low = Min(a.GetMin(), b.GetMin());
    const Vector3f high = Max(a.GetMax(), b.GetMax());
    return AABB((low + high) * 0.5f, (high - low) * 0.5f);
}

void FillProbeSample(ReflectionProbeSample& sample, const AABB& bounds, const CubeProbeData& data)
{
    sample.bounds = bounds;
    sample.texture = data.texture;
    sample.decode = data.decode;
    sample.position = data.position;
    sample.boxProjection = data.boxProjection;
}

// Needs at least one candidate, in sorted order, because candidate 0 fills sample 0 and the result
// is its weight. Usage 3 stands for a probe taken whole.
float ProbeBlendFactor(const ReflectionProbeSnapshot& snapshot, const AABB& sampleBounds, int usage,
                       const ProbeCandidate* candidates, size_t count)
{
    if (usage == 3)
        return 1.0f;
    const float volume = std::max(kMinimumProbeVolume, ProbeBoxVolume(sampleBounds));
    const float w1 = candidates[0].weight;
    const int32_t i1 = candidates[0].importance;
    const float w2 = count > 1 ? candidates[1].weight : 0.0f;
    const int32_t i2 = count > 1 ? candidates[1].importance : -1;
    // Every overlap found by the search is above zero, so this holds exactly when there is a
    // second candidate.
    if (w2 > 0.0f)
    {
        if (i1 > i2)
            return w1 / volume;
        if (i1 < i2)
            return 1.0f - w2 / volume;
        const AABB& first = snapshot.cubeBounds[static_cast<size_t>(candidates[0].probeIndex)];
        const AABB& second = snapshot.cubeBounds[static_cast<size_t>(candidates[1].probeIndex)];
        // The inner box gets its share of the node and the outer one the rest: an overlap of 2 in
        // a node of 8 gives 0.25.
        if (ProbeBoxLiesInside(first, second))
            return w1 / volume;
        // Here the inner probe is sample 1, so sample 0 gets what it leaves: 1 - 2/8 = 0.75.
        if (ProbeBoxLiesInside(second, first))
            return 1.0f - w2 / volume;
        // Neither box holds the other, so the overlaps are weighed against each other: 6 and 4
        // give 0.6.
        return w1 / (w1 + w2);
    }
    // With usage 2 a lone probe fades into the default in slot 1: a node of 8 covered by 4 gives
    // 0.5.
    if (usage == 2)
        return std::clamp(w1 / volume, 0.0f, 1.0f);
    return 1.0f;
}
} // namespace

void ClearReflectionBlend(ReflectionProbeBlend& blend)
{
    std::memset(static_cast<void*>(&blend), 0, sizeof blend);
}

ReflectionProbeBlend BlackReflectionBlend()
{
    ReflectionProbeBlend blend;
    ClearReflectionBlend(blend);
    // The factor stays 0, which does not matter while both samples are the same.
    for (ReflectionProbeSample& sample : blend.samples)
    {
        sample.texture = static_cast<int32_t>(GetBuiltinTextures().GetBlackCubeTextureID());
        sample.decode = GetTextureDecodeValues(0, false);
    }
    return blend;
}

void ReflectionProbeSnapshot::CopyFrom(const ReflectionProbeManager& manager)
{
    CopyProbeArray(cubeBounds, manager.GetCubeProbeBounds());
    CopyProbeArray(cubeData, manager.GetCubeProbeData());
    CopyProbeArray(planarFrames, manager.GetPlanarProbeFrames());
    CopyProbeArray(planarData, manager.GetPlanarProbeData());
    defaultBlend = manager.GetDefaultBlend();
}

void ComputeReflectionProbeAnchor(const Transform* anchor, const AABB& worldBounds, AABB& sampleBounds,
                                  int16_t& fixedIndex, int16_t& fixedImportance)
{
    fixedIndex = -1;
    fixedImportance = -1;
    sampleBounds = worldBounds;
    // Only the centre moves. The extents stay, and with them the volume the blend divides by.
    if (anchor != nullptr)
        sampleBounds.m_Center = anchor->GetPosition();
}

float ReflectionProbeOverlapVolume(const AABB& a, const AABB& b)
{
    const Vector3f low = Max(a.GetMin(), b.GetMin());
    const Vector3f high = Min(a.GetMax(), b.GetMax());
    // Strict comparisons let touching boxes meet; they then get the least volume.
    if (high.x < low.x || high.y < low.y || high.z < low.z)
        return -1.0f;
    return std::max(kMinimumProbeVolume, (high.x - low.x) * (high.y - low.y) * (high.z - low.z));
}

ReflectionProbeBlend SelectReflectionProbes(const ReflectionProbeSnapshot& snapshot, const RenderNode& node)
{
    const size_t probeCount = snapshot.cubeBounds.size();
    int usage = node.GetReflectionProbeUsage();
    if (usage == 0 || probeCount == 0)
        return snapshot.defaultBlend;
    const AABB& sampleBounds = node.reflectionProbeSampleBounds;

    dynamic_array<ProbeCandidate> candidates(kMemTempAlloc);
    const int fixed = node.fixedReflectionProbeIndex;
    // An index past the probes is treated as no fixed probe and falls through to the search.
    if (fixed >= 0 && static_cast<size_t>(fixed) < probeCount)
    {
        // A fixed probe is taken without an overlap test, even far from the node. As the only
        // candidate it leaves slot 1 to the default.
        candidates.push_back({fixed, 1.0f, node.fixedReflectionProbeImportance});
        usage = 3;
    }
    else
    {
        candidates.reserve(probeCount);
        for (size_t i = 0; i < probeCount; ++i)
        {
            const float overlap = ReflectionProbeOverlapVolume(sampleBounds, snapshot.cubeBounds[i]);
            if (overlap >= 0.0f)
                candidates.push_back({static_cast<int64_t>(i), overlap, snapshot.cubeData[i].importance});
        }
        if (candidates.empty())
            return snapshot.defaultBlend;
        // Has to run before the slots are filled and the factor is computed, as both read
        // candidates 0 and 1.
        SortProbeCandidates({sampleBounds.m_Center, snapshot.cubeBounds.data()}, candidates.data(),
                            static_cast<int>(candidates.size()));
    }

    ReflectionProbeBlend blend;
    for (size_t slot = 0; slot < 2; ++slot)
    {
        if (slot < candidates.size())
        {
            const size_t probe = static_cast<size_t>(candidates[slot].probeIndex);
            FillProbeSample(blend.samples[slot], snapshot.cubeBounds[probe], snapshot.cubeData[probe]);
        }
        else
            blend.samples[slot] = snapshot.defaultBlend.samples[slot];
    }
    blend.blendFactor = ProbeBlendFactor(snapshot, sampleBounds, usage, candidates.data(), candidates.size());
    // Widens the copies in the blend, never the snapshot other nodes read: x from 0 to 5 with a
    // node from -1 to 1 becomes -1 to 5.
    for (ReflectionProbeSample& sample : blend.samples)
        if (sample.boxProjection > 0.0f)
            sample.bounds = ProbeBoxUnion(sample.bounds, sampleBounds);
    return blend;
}
