#pragma once

#include <memory>
#include <vector>

#include "Runtime/Core/Jobs/JobSystem.h"
#include "Runtime/Core/Math/Random.h"
#include "Runtime/Graphics/BaseRenderer.h"
#include "Runtime/Graphics/CullResults.h"
#include "Runtime/Graphics/RendererScene.h"

// A drawable without a component: kind, layer and shadow casting as the test sets them. Its fill writes a node
// tagged with the renderer's identifier, or refuses (-1) when told to.
class CullingTestRenderer final : public BaseRenderer
{
public:
    CullingTestRenderer(uint32_t kind, int id) : BaseRenderer(kind), m_Id(id) {}
    int FillRenderNode(RenderNodeQueue& queue, RenderNodeCullEntry& entry) override
    {
        ++fills;
        if (refuseFill)
            return -1;
        RenderNode& node = queue.GetNode(static_cast<int>(entry.nodeIndex));
        node.rendererInstanceID = m_Id;
        node.materials = entry.scratch != nullptr
                             ? static_cast<RenderNodeMaterial*>(ReservePageBufferBytes(*entry.scratch, 64))
                             : nullptr;
        return static_cast<int>(entry.nodeIndex);
    }
    int GetLayer() const override { return 0; }
    int GetMaterialCount() const override { return 0; }
    int32_t GetMaterial(int) const override { return 0; }
    void UpdateTransformInfo() override {}

    bool refuseFill = false;
    int fills = 0;

private:
    int m_Id;
};

// The job system with a given number of workers for one test; 0 runs every job inline.
class CullingTestWorkers
{
public:
    explicit CullingTestWorkers(int workers)
    {
        m_Owned = !HasJobQueue() && workers > 0;
        if (m_Owned)
            CreateWorkerJobQueue("Culling Test Jobs", "Culling Test Worker", workers);
    }
    ~CullingTestWorkers()
    {
        if (m_Owned)
            DestroyJobSystem();
    }
    CullingTestWorkers(const CullingTestWorkers&) = delete;
    CullingTestWorkers& operator=(const CullingTestWorkers&) = delete;

private:
    bool m_Owned = false;
};

// Random renderers in a 200-unit cube, of random layers and sizes, some pending removal, some without renderer.
struct CullingTestScene
{
    std::vector<std::unique_ptr<CullingTestRenderer>> renderers;
    std::vector<RendererSceneEntry> entries;
    std::vector<AABB> bounds;

    CullingTestScene(int count, uint32_t seed)
    {
        Rand random;
        SeedRandom(random, seed);
        for (int i = 0; i < count; ++i)
        {
            // Kinds whose builders no module registers (kind 1 is the mesh renderer's); tests register kind 5.
            static constexpr uint32_t kKinds[] = {2, 4, 5, 6};
            renderers.push_back(std::make_unique<CullingTestRenderer>(kKinds[random.Get() % 4], i));
            RendererSceneEntry entry;
            entry.renderer = random.Get() % 50 == 0 ? nullptr : renderers.back().get();
            entry.layer = static_cast<int32_t>(random.Get() % 32);
            entry.flags = random.Get() % 40 == 0 ? RendererSceneEntry::kRemovalPending : 0;
            entries.push_back(entry);
            const Vector3f center((random.GetFloat() - 0.5f) * 200.0f, (random.GetFloat() - 0.5f) * 200.0f,
                                  (random.GetFloat() - 0.5f) * 200.0f);
            const Vector3f extent(random.GetFloat() * 3.0f, random.GetFloat() * 3.0f, random.GetFloat() * 3.0f);
            bounds.push_back(AABB(center, extent));
        }
    }
};
