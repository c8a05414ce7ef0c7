// The trails a camera sees are prepared in one batch of the device's geometry jobs and drawn from its chunk.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "Runtime/Core/Jobs/JobSystem.h"
#include "Runtime/GfxDevice/GeometryMemoryDeviceTestSupport.h"
#include "Runtime/Graphics/Camera.h"
#include "Runtime/Graphics/LineParameters.h"
#include "Runtime/Graphics/LineRibbon.h"
#include "Runtime/Graphics/Mesh/StaticVertexFormat.h"
#include "Runtime/Graphics/Mesh/VertexFormat.h"
#include "Runtime/Graphics/MeshRendererTestSupport.h"
#include "Runtime/Graphics/TrailRenderer.h"
#include "Runtime/ObjectUtility/GameObjectUtility.h"
#include "Runtime/Objects/GameObjectTestSupport.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Platform/ShellScreenManager.h"

namespace
{
// Each batch the preparation handed over: its items' vertex counts and strides and the topology.
class TrailJobDevice final : public GeometryMemoryDevice
{
public:
    // One scheduling call. The stride is that of the last item, which is enough because every
    // trail uses kVertexStride.
    struct Batch
    {
        std::vector<uint32_t> vertexCounts;
        uint32_t stride = 0;
        int topology = 0;
    };
    void ScheduleDynamicVBOGeometryJobs(DynamicVBOGeometryJobFunc job, DynamicVBOCombineFunc combine, void* data,
                                        int count, int topology, DynamicVBOChunkHandle* chunk) override
    {
        Batch batch;
        batch.topology = topology;
        // Read before the call is passed on: the base device may run the jobs and free the block,
        // items included.
        const DynamicVBOGeometryJobItem* items = static_cast<DynamicVBOGeometryJobData*>(data)->items;
        for (int i = 0; i < count; ++i)
        {
            batch.vertexCounts.push_back(items[i].vertexCount);
            batch.stride = items[i].vertexStride;
        }
        batches.push_back(batch);
        GeometryMemoryDevice::ScheduleDynamicVBOGeometryJobs(job, combine, data, count, topology, chunk);
    }
    std::vector<Batch> batches;
};

// Owns a camera and the trails made by MakeTrail, with the recording device installed in place of
// the real one. Tests call Prepare, then look at the recorded batches or at what DrawnPositions
// gets back through the node's callback.
class TrailGeometryTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        InitializeMeshRendererClassesForTests();
        Camera::InitializeClass();
        TrailRenderer::InitializeClass();
        GetMessageHandler().ResolveCallbacks();
        m_Screen.SetScreenSize(64, 64);
        SetScreenManager(&m_Screen);
        m_Swap.Install(device);
        StaticVertexFormat::ResolveAll();
        m_CameraObject = &CreateGameObject("camera", {"Transform", "Camera"});
        // Trails with z = 0 lie 5 units in front of the camera, which looks along +z.
        m_CameraObject->QueryTransform()->SetPosition(Vector3f(0.0f, 0.0f, -5.0f));
        camera = static_cast<Camera*>(m_CameraObject->QueryComponentByType(&TypeOf::Camera));
    }
    void TearDown() override
    {
        // Objects go first, then the pending renderer work, then the class. The vertex
        // declarations are forgotten while the test device that made them is still installed.
        for (GameObject* gameObject : m_Objects)
            DestroyGameObjectHierarchy(*gameObject);
        DestroyGameObjectHierarchy(*m_CameraObject);
        Renderer::ProcessPendingRenderers(true);
        TrailRenderer::CleanupClass();
        GetVertexFormatCache().ForgetDeclarations();
        m_Swap.Restore();
        SetScreenManager(nullptr);
        ResetMessageHandlerForTests();
    }

    // A trail sampled at each x along the x axis, a second apart, the transform left at the last.
    TrailRenderer& MakeTrail(std::initializer_list<float> xs)
    {
        std::vector<Vector3f> points;
        for (float x : xs)
            points.emplace_back(x, 0.0f, 0.0f);
        return MakeTrail(points);
    }
    // An empty list gives a trail that was never updated and so has no points.
    TrailRenderer& MakeTrail(const std::vector<Vector3f>& points)
    {
        GameObject& gameObject = CreateGameObject("trail", {"Transform", "TrailRenderer"});
        m_Objects.push_back(&gameObject);
        auto& trail = *static_cast<TrailRenderer*>(gameObject.QueryComponentByType(&TypeOf::TrailRenderer));
        // Samples are a second apart and the longest trail has 187 of them, so the default
        // lifetime of 5 s would drop most of its points.
        trail.SetTime(1000.0f);
        float t = 0.0f;
        for (const Vector3f& p : points)
        {
            gameObject.QueryTransform()->SetPosition(p);
            trail.UpdateTrail(t);
            t += 1.0f;
        }
        return trail;
    }

    void Prepare(std::vector<BaseRenderer*> trails)
    {
        TrailRenderer::PrepareGeometryJobs(trails.data(), static_cast<int>(trails.size()), camera,
                                           camera->GetWorldToCameraMatrix());
    }

    // The node of the trail drawn once; the positions the device read.
    std::vector<Vector3f> DrawnPositions(TrailRenderer& trail)
    {
        RenderNodeQueue queue;
        RenderNodeCullEntry entry;
        entry.renderer = &trail;
        entry.nodeIndex = static_cast<uint32_t>(queue.AddNode());
        std::vector<Vector3f> positions;
        // With nothing to draw the node is refused, and the caller sees an empty list.
        if (trail.FillRenderNode(queue, entry) == -1)
            return positions;
        EXPECT_EQ(0x50001, queue.GetNode(0).batchFlags);
        // Drops draws recorded earlier, so the result holds just this node's vertices.
        device.draws.clear();
        const uint32_t channels[1] = {(1u << kVertexChannelPosition) | (1u << kVertexChannelColor)};
        queue.GetNode(0).drawCallback(queue.GetNodes(), 0, channels, 0);
        for (const GeometryMemoryDevice::Draw& draw : device.draws)
            for (const std::vector<uint8_t>& vertex : draw.vertices)
            {
                Vector3f p;
                // The position is the first 12 bytes of each vertex.
                std::memcpy(&p, vertex.data(), sizeof p);
                positions.push_back(p);
            }
        return positions;
    }

    TrailJobDevice device;
    Camera* camera = nullptr;

private:
    GfxDeviceTestSwap m_Swap;
    ShellScreenManager m_Screen;
    GameObject* m_CameraObject = nullptr;
    std::vector<GameObject*> m_Objects;
};

TEST_F(TrailGeometryTest, TrailsOfOneCameraAreOneBatchOfStrips)
{
    TrailRenderer& three = MakeTrail({0.0f, 1.0f, 2.0f});
    TrailRenderer& empty = MakeTrail({});
    TrailRenderer& one = MakeTrail({5.0f});
    one.GetParametersForWrite().numCapVertices = 2;
    Prepare({&three, &empty, &one});
    ASSERT_EQ(1u, device.batches.size());
    // Three points and the head make 4 positions with 2 vertices each, 8 in all. One point and the
    // head make 4, and the two cap vertices set above add 16, giving 20. The empty trail adds no
    // item at all.
    EXPECT_EQ((std::vector<uint32_t>{8, 20}), device.batches[0].vertexCounts);
    EXPECT_EQ(24u, device.batches[0].stride);
    EXPECT_EQ(kPrimitiveTriangleStrip, device.batches[0].topology);
    EXPECT_EQ(0, three.GetGeometryCache().vertexByteOffset);
    // The second job starts right after the first trail's 8 vertices, at byte 192; the empty trail
    // between them leaves no gap.
    EXPECT_EQ(8 * 24, one.GetGeometryCache().vertexByteOffset);
    // The jobs gave their references back.
    EXPECT_EQ(1, three.GetPointStorage()->GetRefCount());
    EXPECT_EQ(1, three.GetParameters().GetRefCount());
    EXPECT_TRUE(DrawnPositions(empty).empty());
}

TEST_F(TrailGeometryTest, SameViewInOneFrameReusesTheGeometry)
{
    TrailRenderer& trail = MakeTrail({0.0f, 1.0f});
    Prepare({&trail});
    Prepare({&trail});
    // The second call found a valid chunk with equal mask and matrices, so it scheduled nothing.
    EXPECT_EQ(1u, device.batches.size());
    // Another culling mask, then another view, are prepared again.
    camera->SetCullingMask(1u);
    Prepare({&trail});
    EXPECT_EQ(2u, device.batches.size());
    // Moving the camera changes the view matrix while the chunk is still valid, so this covers the
    // matrix comparison alone.
    camera->GetGameObject().QueryTransform()->SetPosition(Vector3f(1.0f, 0.0f, -5.0f));
    Prepare({&trail});
    EXPECT_EQ(3u, device.batches.size());
    // A new frame's chunks are new: everything is built again.
    device.EndDynamicVBOFrame(DynamicVBO::BeginFrame());
    Prepare({&trail});
    EXPECT_EQ(4u, device.batches.size());
}

// Seen head-on, a ribbon of width 1 through the head and the points lies in world space at y = ±0.5.
TEST_F(TrailGeometryTest, RibbonIsDrawnInWorldSpaceAlongThePoints)
{
    TrailRenderer& trail = MakeTrail({0.0f, 1.0f, 3.0f});
    Prepare({&trail});
    const std::vector<Vector3f> drawn = DrawnPositions(trail);
    ASSERT_EQ(8u, drawn.size());
    // The transform stays at the last point, so the head and the newest point are both at x = 3
    // and the ribbon starts with a segment of no length.
    const float xs[4] = {3.0f, 3.0f, 1.0f, 0.0f};
    for (size_t i = 0; i < drawn.size(); ++i)
    {
        // Two vertices belong to each position: vertices 4 and 5 are both at xs[2] = 1. The
        // tolerance covers rounding on the way into view space and back.
        EXPECT_NEAR(xs[i / 2], drawn[i].x, 1e-4f) << i;
        // The absolute value leaves open which side of the ribbon comes first.
        EXPECT_NEAR(0.5f, std::fabs(drawn[i].y), 1e-4f) << i;
        EXPECT_NEAR(0.0f, drawn[i].z, 1e-4f) << i;
    }
    // The next frame's stale chunk draws nothing.
    device.EndDynamicVBOFrame(DynamicVBO::BeginFrame());
    EXPECT_TRUE(DrawnPositions(trail).empty());
}
// On worker threads every trail's job writes, at its own offset of the shared chunk, exactly the ribbon the line
// builder gives for the head and the points from the newest back; long trails take the jobs' heap road.
TEST_F(TrailGeometryTest, JobsOnWorkersWriteEachTrailsRibbon)
{
    std::vector<TrailRenderer*> trails;
    std::vector<std::vector<Vector3f>> expectedPoints;
    for (int s = 0; s < 12; ++s)
    {
        std::vector<Vector3f> points;
        // The counts run 1, 17, 34 up to 187. With the head added, trails 10 and 11 have 171 and
        // 188 positions and exceed the 166 a job keeps on its stack; trail 9 with 154 still fits.
        const int count = s == 0 ? 1 : s * 17;
        // Neighbours are at least 0.3 apart in x, above the default minimum distance of 0.1, so
        // each point is sampled and the expected list matches the ring.
        for (int k = 0; k < count; ++k)
            points.emplace_back(0.3f * static_cast<float>(k), std::sin(0.2f * static_cast<float>(k + s)),
                                0.1f * static_cast<float>(s));
        TrailRenderer& trail = MakeTrail(points);
        // Corners cycle through 0 to 2 and caps through 0 and 1, so all six pairs occur and trails
        // differ in vertices per point.
        trail.GetParametersForWrite().numCornerVertices = s % 3;
        trail.GetParametersForWrite().numCapVertices = s % 2;
        trails.push_back(&trail);
        // The head sits on the newest point.
        std::vector<Vector3f> ribbon{points.back()};
        ribbon.insert(ribbon.end(), points.rbegin(), points.rend());
        expectedPoints.push_back(ribbon);
    }
    const Matrix4x4f& worldToCamera = camera->GetWorldToCameraMatrix();
    Matrix4x4f cameraToWorld;
    // The same inversion PrepareGeometryJobs does for a trail facing the view, so expected and
    // drawn vertices can be compared for exact equality.
    ASSERT_TRUE(worldToCamera.InvertAffine(cameraToWorld));

    // A running job system is taken down so that each round has its own number of workers, and is
    // created again at the end.
    const bool hadQueue = HasJobQueue();
    if (hadQueue)
        DestroyJobSystem();
    for (int workers : {1, 4})
    {
        CreateWorkerJobQueue("Trail Test Jobs", "Trail Test Worker", workers);
        // A new frame makes the chunks of the previous round stale. Without it the round with 4
        // workers would find the same view, reuse the geometry and run no job.
        device.EndDynamicVBOFrame(DynamicVBO::BeginFrame());
        Prepare(std::vector<BaseRenderer*>(trails.begin(), trails.end()));
        // Vertices and reference counts are read only once the workers are gone, so no job is
        // still writing them.
        DestroyJobSystem();
        for (size_t i = 0; i < trails.size(); ++i)
        {
            const std::vector<Vector3f>& points = expectedPoints[i];
            std::vector<LineRibbonVertex> expected(trails[i]->GetVertexCount());
            LineRibbonVertex* cursor = expected.data();
            BuildLineRibbon(cursor, trails[i]->GetParameters(), worldToCamera, cameraToWorld, points.data(),
                            points.size());
            // The builder has to fill exactly GetVertexCount vertices, the same number the items
            // reserve in the chunk.
            ASSERT_EQ(expected.data() + expected.size(), cursor) << i;
            const std::vector<Vector3f> drawn = DrawnPositions(*trails[i]);
            ASSERT_EQ(expected.size(), drawn.size()) << workers << " trail " << i;
            for (size_t v = 0; v < drawn.size(); ++v)
                ASSERT_EQ(Vector3f(expected[v].x, expected[v].y, expected[v].z), drawn[v])
                    << workers << " trail " << i << " vertex " << v;
            // Both the stack and the heap path have to give back the job's reference, leaving the
            // trail as the sole holder.
            EXPECT_EQ(1, trails[i]->GetPointStorage()->GetRefCount()) << i;
        }
    }
    if (hadQueue)
        CreateJobSystem();
}
} // namespace
