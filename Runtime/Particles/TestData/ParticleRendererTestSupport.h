#pragma once

// Particle systems with renderers on game objects, a camera over a 64 × 64 screen and a device whose buffers
// are memory: the device records the geometry jobs it was asked for and the vertices each draw reads.

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Runtime/GfxDevice/GeometryMemoryDeviceTestSupport.h"
#include "Runtime/Graphics/Camera.h"
#include "Runtime/Graphics/Mesh/VertexFormat.h"
#include "Runtime/Graphics/Renderer.h"
#include "Runtime/Particles/ParticleGeometryJob.h"
#include "Runtime/Particles/ParticleSystemRenderer.h"
#include "Runtime/Particles/TestData/ParticleWorldTestSupport.h"
#include "Runtime/Platform/ShellScreenManager.h"

namespace particletests
{
// Each geometry-job list as the preparation handed it over: its items' counts and strides and the topology.
class ParticleJobDevice final : public GeometryMemoryDevice
{
public:
    struct Item
    {
        uint32_t vertexCount;
        uint32_t indexCount;
        uint32_t stride;
        bool operator==(const Item&) const = default;
    };
    struct List
    {
        std::vector<Item> items;
        int topology;
    };

    void ScheduleDynamicVBOGeometryJobs(DynamicVBOGeometryJobFunc job, DynamicVBOCombineFunc combine, void* data,
                                        int count, int topology, DynamicVBOChunkHandle* chunk) override
    {
        List list{{}, topology};
        const DynamicVBOGeometryJobItem* items = static_cast<DynamicVBOGeometryJobData*>(data)->items;
        for (int i = 0; i < count; ++i)
            list.items.push_back({items[i].vertexCount, items[i].indexCount, items[i].vertexStride});
        lists.push_back(list);
        GeometryMemoryDevice::ScheduleDynamicVBOGeometryJobs(job, combine, data, count, topology, chunk);
    }

    std::vector<List> lists;
};

inline constexpr int kParticleScreenSize = 64;

class ParticleRendererTest : public ParticleWorldTest
{
protected:
    void SetUp() override
    {
        ParticleWorldTest::SetUp();
        Renderer::InitializeClass();
        Camera::InitializeClass();
        ParticleSystemRenderer::InitializeClass();
        GetMessageHandler().ResolveCallbacks();
        m_Screen.SetScreenSize(kParticleScreenSize, kParticleScreenSize);
        SetScreenManager(&m_Screen);
        m_Swap.Install(device);
        m_MemoryDeviceInstalled = true;
    }
    void TearDown() override
    {
        ParticleWorldTest::TearDown();
        Renderer::ProcessPendingRenderers(true);
        ParticleSystemRenderer::CleanupClass();
        GetVertexFormatCache().ForgetDeclarations();
        RemoveMemoryDevice();
        SetScreenManager(nullptr);
    }
    // For a test that draws on a device of its own.
    void RemoveMemoryDevice()
    {
        if (m_MemoryDeviceInstalled)
            m_Swap.Restore();
        m_MemoryDeviceInstalled = false;
    }

    // A camera at `position` looking along +z with a 60-degree view.
    Camera& MakeCamera(const Vector3f& position = Vector3f(0.0f, 0.0f, -5.0f))
    {
        GameObject& gameObject = MakeObject("Camera");
        EngineString error;
        AddComponentInternal(gameObject, TypeOf::Camera.persistentTypeID, &error);
        gameObject.QueryTransform()->SetPosition(position);
        return *static_cast<Camera*>(gameObject.QueryComponentByType(&TypeOf::Camera));
    }

    // A stopped system with `count` white particles of size 1 at the origin, and its renderer.
    ParticleSystemRenderer& MakeRenderedSystem(size_t count, const char* name = "Effect")
    {
        ParticleSystem& system = MakeSystem(name);
        system.Stop(kParticleStopEmittingAndClear);
        system.GetSettings().moveWithTransform = kParticleWorldSpace;
        AddParticles(system, count, 5.0f);
        EngineString error;
        Vanto::Component* component =
            AddComponentInternal(system.GetGameObject(), TypeOf::ParticleSystemRenderer.persistentTypeID, &error);
        EXPECT_NE(nullptr, component) << error.c_str();
        return *static_cast<ParticleSystemRenderer*>(component);
    }

    void Prepare(std::vector<BaseRenderer*> renderers, Camera& camera)
    {
        ParticleSystemRenderer::PrepareGeometryJobs(renderers.data(), static_cast<int>(renderers.size()), &camera,
                                                    camera.GetWorldToCameraMatrix());
    }

    // Fills the renderer's node and draws its material slot `subset` once on the memory device, whose draws are left
    // in device.draws (none when the node cannot be filled).
    void DrawNode(BaseRenderer& renderer, uint32_t subset)
    {
        RenderNodeQueue queue;
        RenderNodeCullEntry entry;
        entry.renderer = &renderer;
        entry.nodeIndex = static_cast<uint32_t>(queue.AddNode());
        const bool filled = renderer.FillRenderNode(queue, entry) != -1;
        EXPECT_TRUE(filled);
        device.draws.clear();
        if (!filled)
            return;
        const uint32_t channels[1] = {0x0F};
        const RenderNodeReference item{0, subset};
        RenderNodeBatch batch;
        batch.items = &item;
        batch.count = 1;
        queue.GetNode(0).batchedDrawCallback(queue.GetNodes(), batch, channels);
    }

    ParticleJobDevice device;

private:
    GfxDeviceTestSwap m_Swap;
    bool m_MemoryDeviceInstalled = false;
    ShellScreenManager m_Screen;
};

// One vertex of the default layout (position, normal, colour, UV), read back from its 36 bytes.
struct ParticleTestVertex
{
    Vector3f position;
    Vector3f normal;
    uint32_t color;
    float u, v;
};

inline ParticleTestVertex ReadDefaultVertex(const uint8_t* bytes)
{
    ParticleTestVertex vertex{};
    std::memcpy(&vertex.position, bytes, 12);
    std::memcpy(&vertex.normal, bytes + 12, 12);
    std::memcpy(&vertex.color, bytes + 24, 4);
    std::memcpy(&vertex.u, bytes + 28, 4);
    std::memcpy(&vertex.v, bytes + 32, 4);
    return vertex;
}
} // namespace particletests
