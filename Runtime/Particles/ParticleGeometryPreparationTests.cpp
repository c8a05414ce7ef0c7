#include <gtest/gtest.h>

#include <vector>

#include "Runtime/Graphics/CullingTestSupport.h"
#include "Runtime/ObjectUtility/GameObjectUtility.h"
#include "Runtime/Particles/TestData/ParticleRendererTestSupport.h"

namespace
{
using particletests::ParticleJobDevice;
using particletests::ParticleRendererTest;
using particletests::ReadDefaultVertex;

class ParticleGeometryPreparationTest : public ParticleRendererTest
{
protected:
    // The vertices one draw of the renderer's node reads, in the order the triangles use them.
    std::vector<std::vector<uint8_t>> DrawnVertices(BaseRenderer& renderer)
    {
        DrawNode(renderer, 0);
        EXPECT_EQ(device.draws.size(), 1u);
        return device.draws.empty() ? std::vector<std::vector<uint8_t>>() : device.draws[0].vertices;
    }
};

TEST_F(ParticleGeometryPreparationTest, FiveBillboardsAskForEightQuadsAndTheSharedIndexList)
{
    Camera& camera = MakeCamera();
    ParticleSystemRenderer& renderer = MakeRenderedSystem(5);
    Prepare({&renderer}, camera);
    ASSERT_EQ(device.lists.size(), 1u);
    const ParticleJobDevice::List& list = device.lists[0];
    // Without native quads the list is drawn as triangles through one index list.
    EXPECT_EQ(list.topology, kPrimitiveTriangles);
    const std::vector<ParticleJobDevice::Item> expected = {{32, 0, 36}, {0, 48, 1}};
    EXPECT_EQ(list.items, expected);
    const ParticleRendererFrameCache& cache = renderer.GetFrameCache();
    EXPECT_EQ(cache.particleCount, 5);
    EXPECT_EQ(cache.stride, 36);
    EXPECT_EQ(cache.vertexByteOffset, 0);
    EXPECT_TRUE(device.GetDynamicVBO()->IsHandleValid(cache.particleChunk));
    // The job gave its reference to the store back.
    EXPECT_EQ(renderer.FindParticleSystem()->GetStore().GetReferenceCount(), 1);
}

// The stretched and plane-aligned modes go into the billboard list and their quads are drawn.
TEST_F(ParticleGeometryPreparationTest, EveryQuadModeIsPreparedAndDrawn)
{
    Camera& camera = MakeCamera();
    for (const uint16_t mode :
         {kParticleRenderStretch, kParticleRenderHorizontalBillboard, kParticleRenderVerticalBillboard})
    {
        ParticleSystemRenderer& renderer = MakeRenderedSystem(1, "Mode");
        renderer.GetSettings().renderMode = mode;
        renderer.FindParticleSystem()->GetStore().velocityX[0] = 2.0f;
        device.lists.clear();
        device.EndDynamicVBOFrame(DynamicVBO::BeginFrame());
        Prepare({&renderer}, camera);
        ASSERT_EQ(device.lists.size(), 1u) << mode;
        EXPECT_EQ(device.lists[0].items[0], (ParticleJobDevice::Item{16, 0, 36})) << mode;
        const std::vector<std::vector<uint8_t>> drawn = DrawnVertices(renderer);
        ASSERT_FALSE(drawn.empty()) << mode;
        // A real quad: its first three corners span an area.
        const Vector3f a = ReadDefaultVertex(drawn[0].data()).position;
        const Vector3f b = ReadDefaultVertex(drawn[1].data()).position;
        const Vector3f c = ReadDefaultVertex(drawn[2].data()).position;
        EXPECT_GT(Magnitude(Cross(b - a, c - a)), 0.01f) << mode;
    }
}

TEST_F(ParticleGeometryPreparationTest, ARendererDrawnTwiceByOneCameraIsPreparedOnce)
{
    Camera& camera = MakeCamera();
    ParticleSystemRenderer& renderer = MakeRenderedSystem(3);
    Prepare({&renderer}, camera);
    Prepare({&renderer}, camera);
    EXPECT_EQ(device.lists.size(), 1u);
    // Another view is prepared again.
    camera.GetGameObject().QueryTransform()->SetPosition(Vector3f(1.0f, 0.0f, -5.0f));
    Prepare({&renderer}, camera);
    EXPECT_EQ(device.lists.size(), 2u);
    // And so is the next frame, whose chunks are new.
    device.EndDynamicVBOFrame(DynamicVBO::BeginFrame());
    Prepare({&renderer}, camera);
    EXPECT_EQ(device.lists.size(), 3u);
}

TEST_F(ParticleGeometryPreparationTest, EachRenderersVerticesStartOnAMultipleOfItsStride)
{
    Camera& camera = MakeCamera();
    ParticleSystemRenderer& first = MakeRenderedSystem(5, "First");
    ParticleSystemRenderer& second = MakeRenderedSystem(2, "Second");
    // Position, colour, UV and UV2: 40 bytes.
    second.GetSettings().useCustomVertexStreams = true;
    second.GetSettings().vertexStreamMask =
        kParticleStreamPosition | kParticleStreamColor | kParticleStreamUV | kParticleStreamUV2;
    ParticleSystemRenderer& empty = MakeRenderedSystem(0, "Empty");
    Prepare({&first, &empty, &second}, camera);
    ASSERT_EQ(device.lists.size(), 1u);
    const std::vector<ParticleJobDevice::Item> expected = {{32, 0, 36}, {16, 0, 40}, {0, 48, 1}};
    EXPECT_EQ(device.lists[0].items, expected) << "a renderer without particles gets no job";
    EXPECT_EQ(second.GetFrameCache().stride, 40);
    // 32 vertices of 36 bytes end at 1152, rounded up to 1160.
    EXPECT_EQ(second.GetFrameCache().vertexByteOffset, 1160);
    EXPECT_FALSE(device.GetDynamicVBO()->IsHandleValid(empty.GetFrameCache().particleChunk));
}

// Many systems prepared with 1 and N workers write the same vertices.
TEST_F(ParticleGeometryPreparationTest, JobsOnWorkersWriteWhatTheMainThreadWrites)
{
    Camera& camera = MakeCamera();
    std::vector<BaseRenderer*> renderers;
    for (int i = 0; i < 12; ++i)
    {
        ParticleSystemRenderer& renderer = MakeRenderedSystem(37 + i, "Many");
        ParticleStore& store = renderer.FindParticleSystem()->GetStore();
        for (size_t p = 0; p < store.GetCount(); ++p)
        {
            store.positionX[p] = 0.1f * float(p) - 2.0f;
            store.positionY[p] = 0.05f * float(i);
            store.rotationZ[p] = 0.3f * float(p);
        }
        renderer.GetSettings().sortMode = kParticleSortDistance;
        renderers.push_back(&renderer);
    }
    std::vector<std::vector<std::vector<uint8_t>>> results;
    for (const int workers : {0, 4})
    {
        CullingTestWorkers pool(workers);
        device.EndDynamicVBOFrame(DynamicVBO::BeginFrame());
        Prepare(renderers, camera);
        std::vector<std::vector<uint8_t>> drawn;
        for (BaseRenderer* renderer : renderers)
        {
            for (const std::vector<uint8_t>& vertex : DrawnVertices(*renderer))
                drawn.push_back(vertex);
        }
        results.push_back(drawn);
    }
    EXPECT_EQ(results[0], results[1]);
}

// Every quad mode with trails, on 1 and N workers: the same particle and trail vertices. Between preparations the main
// thread changes the modes and destroys a renderer: each record keeps what it was prepared with and gives its
// references back.
TEST_F(ParticleGeometryPreparationTest, QuadModesAndTrailsOnWorkersWriteWhatTheMainThreadWrites)
{
    Camera& camera = MakeCamera();
    std::vector<BaseRenderer*> renderers;
    std::vector<ParticleSystem*> systems;
    for (int i = 0; i < 8; ++i)
    {
        ParticleSystemRenderer& renderer = MakeRenderedSystem(20 + size_t(i), "Moded");
        renderer.GetSettings().renderMode = uint16_t(i % 4);
        ParticleSystem& system = *renderer.FindParticleSystem();
        system.GetTrailModule().enabled = true;
        system.EnsureArrays();
        ParticleStore& store = system.GetStore();
        for (size_t p = 0; p < store.GetCount(); ++p)
        {
            store.positionX[p] = 0.1f * float(p) - 1.0f;
            store.velocityY[p] = 1.0f + 0.1f * float(i);
            for (int k = 0; k < 3; ++k)
                store.PushTrailPoint(p, Vector3f(store.positionX[p], -0.2f * float(3 - k), 0.0f));
        }
        renderers.push_back(&renderer);
        systems.push_back(&system);
    }
    const auto drawTrails = [this](BaseRenderer& renderer)
    {
        DrawNode(renderer, 1);
        return device.draws.empty() ? std::vector<std::vector<uint8_t>>() : device.draws[0].vertices;
    };
    std::vector<std::vector<std::vector<uint8_t>>> results;
    for (const int workers : {0, 4})
    {
        CullingTestWorkers pool(workers);
        device.EndDynamicVBOFrame(DynamicVBO::BeginFrame());
        Prepare(renderers, camera);
        std::vector<std::vector<uint8_t>> drawn;
        for (BaseRenderer* renderer : renderers)
        {
            const std::vector<std::vector<uint8_t>> quads = DrawnVertices(*renderer);
            const std::vector<std::vector<uint8_t>> trails = drawTrails(*renderer);
            EXPECT_FALSE(quads.empty());
            EXPECT_FALSE(trails.empty());
            drawn.insert(drawn.end(), quads.begin(), quads.end());
            drawn.insert(drawn.end(), trails.begin(), trails.end());
        }
        results.push_back(drawn);
    }
    EXPECT_EQ(results[0], results[1]);

    CullingTestWorkers pool(4);
    for (int frame = 0; frame < 6; ++frame)
    {
        device.EndDynamicVBOFrame(DynamicVBO::BeginFrame());
        Prepare(renderers, camera);
        for (BaseRenderer* renderer : renderers)
        {
            auto& settings = static_cast<ParticleSystemRenderer*>(renderer)->GetSettings();
            settings.renderMode = uint16_t((settings.renderMode + 1) % 4);
        }
        if (frame == 2)
        {
            DestroyObjectWithChecks(&static_cast<ParticleSystemRenderer*>(renderers.back())->GetGameObject());
            renderers.pop_back();
            systems.pop_back();
        }
    }
    for (ParticleSystem* system : systems)
        EXPECT_EQ(system->GetStore().GetReferenceCount(), 1);
}

// The particle update writes the stores again right after the preparation: every job on the workers must be
// done with them by then, so each frame's quads show that frame's particles and not the next frame's.
TEST_F(ParticleGeometryPreparationTest, TheStoresMayBeWrittenAsSoonAsThePreparationReturns)
{
    Camera& camera = MakeCamera();
    std::vector<BaseRenderer*> renderers;
    std::vector<ParticleStore*> stores;
    for (int i = 0; i < 8; ++i)
    {
        ParticleSystemRenderer& renderer = MakeRenderedSystem(300, "Updated");
        renderers.push_back(&renderer);
        stores.push_back(&renderer.FindParticleSystem()->GetStore());
    }
    CullingTestWorkers pool(4);
    for (int frame = 0; frame < 20; ++frame)
    {
        for (ParticleStore* store : stores)
            for (size_t p = 0; p < store->GetCount(); ++p)
                store->positionX[p] = static_cast<float>(frame);
        device.EndDynamicVBOFrame(DynamicVBO::BeginFrame());
        Prepare(renderers, camera);
        // What the next update does first.
        for (ParticleStore* store : stores)
            for (size_t p = 0; p < store->GetCount(); ++p)
                store->positionX[p] = -1000.0f;
        for (BaseRenderer* renderer : renderers)
        {
            const std::vector<std::vector<uint8_t>> drawn = DrawnVertices(*renderer);
            ASSERT_GE(drawn.size(), 6u);
            const float left = ReadDefaultVertex(drawn.back().data()).position.x;
            const float right = ReadDefaultVertex(drawn[drawn.size() - 5].data()).position.x;
            EXPECT_FLOAT_EQ(0.5f * (left + right), static_cast<float>(frame)) << "frame " << frame;
        }
    }
}
} // namespace
