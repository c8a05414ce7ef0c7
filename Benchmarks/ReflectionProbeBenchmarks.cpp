/*
 * Times two ways of choosing reflection probes, SelectReflectionProbes and the hand-written
 * PlainSelect, over one shared scene. The scene is built on first use and only read afterwards, so
 * both see identical probes and nodes. RunSelection takes the selection as a template argument and
 * calls it for each node. PlainSelect gathers the overlapping probes, sorts them, copies up to two
 * into the blend, then works out the blend factor and last the projection boxes.
 */
#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <vector>

#include "Runtime/Graphics/BaseRenderer.h"
#include "Runtime/Graphics/ReflectionProbeSelection.h"

namespace
{
constexpr int kNodeCount = 1000;
constexpr int kProbeCount = 8;

struct SelectionScene
{
    ReflectionProbeSnapshot snapshot;
    std::vector<RenderNode> nodes;
};

// Eight probes of mixed importance tiling a 100-unit square with overlaps, and a thousand small objects scattered
// over it, all blending probes (usage 1).
const SelectionScene& GetSelectionScene()
{
    static const SelectionScene scene = []
    {
        SelectionScene made;
        std::mt19937 random(7);
        std::uniform_real_distribution<float> coordinate(-50.0f, 50.0f);
        std::uniform_real_distribution<float> extent(0.5f, 3.0f);
        for (int i = 0; i < kProbeCount; ++i)
        {
            // Four columns by two rows: probe 5 lands at x = -12.5, z = 25. The box takes
            // half-sizes, so columns 25 apart with half-width 20 overlap by 15, and rows 50 apart
            // with half-depth 30 overlap by 10.
            const Vector3f centre(-37.5f + 25.0f * static_cast<float>(i % 4), 0.0f, i < 4 ? -25.0f : 25.0f);
            made.snapshot.cubeBounds.push_back(AABB(centre, Vector3f(20.0f, 10.0f, 30.0f)));
            CubeProbeData data;
            data.texture = 100 + i;
            data.position = centre;
            data.boxProjection = (i & 1) != 0 ? 1.0f : 0.0f;
            data.importance = i % 3;
            // Bounds and data grow together, so one index names the same probe in both;
            // PlainSelect relies on that.
            made.snapshot.cubeData.push_back(data);
        }
        made.nodes.resize(kNodeCount);
        for (RenderNode& node : made.nodes)
        {
            node.settings.flags = 1u << BaseRenderer::kReflectionProbeUsageShift;
            node.reflectionProbeSampleBounds = AABB(Vector3f(coordinate(random), 0.0f, coordinate(random)),
                                                    Vector3f(extent(random), extent(random), extent(random)));
        }
        return made;
    }();
    return scene;
}

// Every node of the scene through one selection.
template <ReflectionProbeBlend (*Select)(const ReflectionProbeSnapshot&, const RenderNode&)>
void RunSelection(benchmark::State& state)
{
    // Fetched ahead of the timed loop, so building the scene on first use is not measured.
    const SelectionScene& scene = GetSelectionScene();
    for (auto _ : state)
        for (const RenderNode& node : scene.nodes)
        {
            ReflectionProbeBlend blend = Select(scene.snapshot, node);
            benchmark::DoNotOptimize(blend);
        }
    state.SetItemsProcessed(state.iterations() * kNodeCount);
}

void BM_ReflectionProbeSelection(benchmark::State& state)
{
    RunSelection<SelectReflectionProbes>(state);
}
BENCHMARK(BM_ReflectionProbeSelection);

// What one would write without the engine's pieces: a std::vector of candidates per node, each comparison
// recomputing the box centres' distances, and the same blend rules.
struct PlainCandidate
{
    size_t probe;
    float weight;
    int importance;
};

ReflectionProbeBlend PlainSelect(const ReflectionProbeSnapshot& snapshot, const RenderNode& node)
{
    const AABB& r = node.reflectionProbeSampleBounds;
    std::vector<PlainCandidate> candidates;
    for (size_t i = 0; i < snapshot.cubeBounds.size(); ++i)
    {
        const AABB& b = snapshot.cubeBounds[i];
        const Vector3f low = Max(r.GetMin(), b.GetMin());
        const Vector3f high = Min(r.GetMax(), b.GetMax());
        if (high.x < low.x || high.y < low.y || high.z < low.z)
            continue;
        // Boxes that merely touch pass the test above with zero volume. The floor keeps each
        // candidate's weight positive, so a zero w2 below can only mean that there is no second
        // candidate.
        const float volume = std::max(0.00001f, (high.x - low.x) * (high.y - low.y) * (high.z - low.z));
        candidates.push_back({i, volume, snapshot.cubeData[i].importance});
    }
    if (candidates.empty())
        return snapshot.defaultBlend;
    std::sort(candidates.begin(), candidates.end(),
              [&](const PlainCandidate& a, const PlainCandidate& b)
              {
                  if (a.importance != b.importance)
                      return a.importance > b.importance;
                  const float d = a.weight - b.weight;
                  if (d * d > 0.00001f)
                      return a.weight > b.weight;
                  return SqrMagnitude(snapshot.cubeBounds[a.probe].m_Center - r.m_Center) <
                         SqrMagnitude(snapshot.cubeBounds[b.probe].m_Center - r.m_Center);
              });
    // Starting from the default blend leaves its second sample in place when only one probe
    // overlaps.
    ReflectionProbeBlend blend = snapshot.defaultBlend;
    for (size_t slot = 0; slot < 2 && slot < candidates.size(); ++slot)
    {
        const CubeProbeData& data = snapshot.cubeData[candidates[slot].probe];
        blend.samples[slot] = {snapshot.cubeBounds[candidates[slot].probe], data.texture, data.decode, data.position,
                               data.boxProjection};
    }
    // The extents are half-sizes, hence the 8: extents of 1, 2 and 0.5 give a volume of 8.
    const float volume = std::max(0.00001f, 8.0f * r.m_Extent.x * r.m_Extent.y * r.m_Extent.z);
    const float w1 = candidates[0].weight;
    const float w2 = candidates.size() > 1 ? candidates[1].weight : 0.0f;
    const int i1 = candidates[0].importance;
    const int i2 = candidates.size() > 1 ? candidates[1].importance : -1;
    const auto inside = [](const AABB& a, const AABB& b)
    {
        const Vector3f amin = a.GetMin(), amax = a.GetMax(), bmin = b.GetMin(), bmax = b.GetMax();
        return amin.x >= bmin.x && amin.y >= bmin.y && amin.z >= bmin.z && amax.x <= bmax.x && amax.y <= bmax.y &&
               amax.z <= bmax.z;
    };
    // The factor is the first sample's share. With a node volume of 8, w1 = 6 and w2 = 4: a more
    // important first probe gets 6 / 8 = 0.75, a second box nested in the first leaves it 1 - 4 /
    // 8 = 0.5, and peers that merely overlap give 6 / 10 = 0.6.
    if (w2 <= 0.0f)
        blend.blendFactor = 1.0f;
    else if (i1 != i2)
        blend.blendFactor = i1 > i2 ? w1 / volume : 1.0f - w2 / volume;
    else if (inside(blend.samples[0].bounds, blend.samples[1].bounds))
        blend.blendFactor = w1 / volume;
    else if (inside(blend.samples[1].bounds, blend.samples[0].bounds))
        blend.blendFactor = 1.0f - w2 / volume;
    else
        blend.blendFactor = w1 / (w1 + w2);
    // Must follow the nesting tests above, which need the probes' own bounds. Each projected box
    // grows to enclose the node: a probe spanning x from -32.5 to 7.5 and a node from 6 to 10 give
    // -32.5 to 10, so centre -11.25 and half-width 21.25.
    for (ReflectionProbeSample& sample : blend.samples)
        if (sample.boxProjection > 0.0f)
        {
            const Vector3f low = Min(sample.bounds.GetMin(), r.GetMin());
            const Vector3f high = Max(sample.bounds.GetMax(), r.GetMax());
            sample.bounds = AABB((low + high) * 0.5f, (high - low) * 0.5f);
        }
    return blend;
}

void BM_ReflectionProbeSelectionPlain(benchmark::State& state)
{
    RunSelection<PlainSelect>(state);
}
BENCHMARK(BM_ReflectionProbeSelectionPlain);
} // namespace
