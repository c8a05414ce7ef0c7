/*
 * Checks sprite renderers from their settings down to the vertex bytes a graphics device receives.
 * Most drawing tests create sprites and renderers through the fixture, turn them into render
 * nodes, call the nodes' draw callbacks singly or as a batch, and read the result from a device
 * that keeps its draws in memory. The single draw serves as the reference for the batched one, and
 * the direct device as the reference for the threaded client. Other tests cover texture overrides,
 * material keywords, serialization, sprite lifetime, node building on workers, animation binding
 * and rect sizing. The recording device and the batch queue belong to the fixture, and each draw
 * helper clears the draws of the one before.
 */
#include "Runtime/Graphics/Sprites/SpriteRenderer.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "Runtime/Animation/AnimationModuleTestSupport.h"
#include "Runtime/Core/Interfaces/IRenderingFrame.h"
#include "Runtime/Core/Math/QuaternionMath.h"
#include "Runtime/GfxDevice/ColorSpaceTestSupport.h"
#include "Runtime/GfxDevice/GeometryMemoryDeviceTestSupport.h"
#include "Runtime/GfxDevice/GfxDeviceClient.h"
#include "Runtime/GfxDevice/ShaderPropertySheet.h"
#include "Runtime/Graphics/CullingTestSupport.h"
#include "Runtime/Graphics/RectTransform.h"
#include "Runtime/Graphics/RenderNodePreparation.h"
#include "Runtime/Graphics/Sprites/SpriteRendererTestSupport.h"
#include "Runtime/Graphics/Sprites/SpriteRendering.h"
#include "Runtime/Objects/ObjectStreamTestSupport.h"
#include "Testing/LogCapture.h"
#include "Tools/Serialize/RendererWriter.h"
#include "Tools/Serialize/SpriteWriter.h"

namespace
{
// Batched sprite draws as they reach the device: the chunks of each draw's fill jobs, and the overrides each
// draw applies.
class SpriteBatchDevice final : public GeometryMemoryDevice
{
public:
    // Notes the chunk count, then passes the call on, so the geometry is still produced. One entry
    // is added per scheduled draw: 65 sprites in one draw add a single 2.
    void ScheduleDynamicVBOGeometryJobs(DynamicVBOGeometryJobFunc job, DynamicVBOCombineFunc combine, void* data,
                                        int count, int topology, DynamicVBOChunkHandle* chunk) override
    {
        scheduledChunks.push_back(count);
        GeometryMemoryDevice::ScheduleDynamicVBOGeometryJobs(job, combine, data, count, topology, chunk);
    }
    // Keeps the sheet's address and not its contents, so a test can compare it with a node's block
    // only while that node is still in its queue.
    void SetShaderPropertiesShared(const ShaderPropertySheet* properties) override
    {
        appliedSheets.push_back(properties);
        GeometryMemoryDevice::SetShaderPropertiesShared(properties);
    }

    std::vector<int> scheduledChunks;
    std::vector<const ShaderPropertySheet*> appliedSheets;
};

// One drawn vertex of a sprite layout, read back from its bytes.
struct DrawnSpriteVertex
{
    Vector3f position;
    Vector3f normal;
    ColorRGBA32 color;
    Vector2f uv;
    Vector4f tangent;
};

// Reads the fields in the order in which the layout packs them, with no padding: position 12
// bytes, normal 12, colour 4, texture coordinates 8, tangent 16. The normal is there only with bit
// 0x02 and the tangent only with bit 0x80, so 0x0D gives 12 + 4 + 8 = 24 bytes and 0x8F gives 52.
// A field the layout lacks is not filled in, so callers must test the same bits before they look
// at it.
DrawnSpriteVertex ReadSpriteVertex(const std::vector<uint8_t>& bytes, uint32_t channels)
{
    DrawnSpriteVertex vertex;
    size_t offset = 0;
    const auto read = [&](void* out, size_t size)
    {
        std::memcpy(out, bytes.data() + offset, size);
        offset += size;
    };
    read(&vertex.position, 12);
    if ((channels & 2u) != 0)
        read(&vertex.normal, 12);
    read(&vertex.color, 4);
    read(&vertex.uv, 8);
    if ((channels & 0x80u) != 0)
        read(&vertex.tangent, 16);
    EXPECT_EQ(bytes.size(), offset) << "the layout's vertex size";
    return vertex;
}

// Compares each axis on its own with a tolerance of 1e-5, as values that went through a matrix
// need not match bit for bit.
void ExpectNearVector(const Vector3f& expected, const Vector3f& actual, const std::string& what)
{
    for (int axis = 0; axis < 3; ++axis)
        EXPECT_NEAR(expected[axis], actual[axis], 1e-5f) << what << " axis " << axis;
}

class SpriteRendererTest : public SpriteRendererTestBase
{
protected:
    void SetUp() override
    {
        SpriteRendererTestBase::SetUp();
        // The device goes in after the base set-up and comes out before the base tear-down, so the
        // base fixture starts and ends with the device that was there before.
        m_Swap.Install(device);
    }
    void TearDown() override
    {
        // The renderers are destroyed while the test's device is still installed. The base
        // TearDown calls the same method again and then finds empty lists.
        DestroySpriteRenderers();
        m_Swap.Restore();
        SpriteRendererTestBase::TearDown();
    }

    // A 4 × 2 texture cut whole, pivot a quarter in, one pixel a unit: the sprite spans x −1..3, y −0.5..1.5.
    Sprite& NewOffCentreSprite() { return NewRectSprite(NewTexture(4, 2), 0.25f, 0.25f); }
    // A sprite whose mesh the test gives: `vertices` at the origin and `indices` naming the first vertices.
    Sprite& NewMeshSprite(uint32_t vertices, uint32_t indices)
    {
        Sprite& sprite = NewRectSprite(NewTexture(2, 2));
        // Unsharing comes before the mesh reference is taken, so that the edits below go to the
        // data this sprite holds from then on.
        sprite.GetRenderData().UnshareData();
        SharedSpriteRenderData& mesh = SpriteMesh(sprite);
        mesh.vertices.resize_initialized(vertices, SpriteVertex());
        mesh.indices.resize_initialized(indices, 0);
        // The indices run 0, 1, 2, 0, 1, 2 and so on, so they are valid for any mesh of three or
        // more vertices, however many indices a case asks for.
        for (uint32_t i = 0; i < indices; ++i)
            mesh.indices[i] = static_cast<uint16_t>(i % 3);
        return sprite;
    }
    // The drawn vertices of one node of the renderer, drawn alone under the requested channels.
    std::vector<std::vector<uint8_t>> DrawAlone(SpriteRenderer& renderer, uint32_t channels)
    {
        // The queue is local, so the node lives only for this call, and the vertices are returned
        // as a copy. The result is empty when there is no node, and also when the node made no
        // draw or more than one; a caller that must tell these apart looks at device.draws. A
        // renderer without a sprite fails the index check here, whereas one whose sprite has an
        // empty mesh still gets a node.
        RenderNodeQueue queue;
        const int index = renderer.AddAsRenderNode(queue);
        EXPECT_GE(index, 0);
        device.draws.clear();
        if (index >= 0)
            queue.GetNode(index).drawCallback(queue.GetNodes(), index, &channels, 0);
        return device.draws.size() == 1 ? device.draws[0].vertices : std::vector<std::vector<uint8_t>>();
    }
    // The renderers' nodes drawn as one batched run, each node `repeat` times over; the queue stays until the
    // next call.
    void DrawBatched(const std::vector<SpriteRenderer*>& renderers, uint32_t channels, int repeat = 1)
    {
        // Uses the member queue and not a local one, because tests compare the property blocks of
        // its nodes with the applied sheets after this returns.
        m_Queue.Clear();
        std::vector<int> indices;
        for (SpriteRenderer* renderer : renderers)
        {
            const int index = renderer->AddAsRenderNode(m_Queue);
            EXPECT_GE(index, 0);
            // A repeated node is the same index several times over, so thousands of sprites can be
            // drawn from one renderer without creating thousands of game objects.
            indices.insert(indices.end(), static_cast<size_t>(repeat), index);
        }
        // All three records are cleared together, so that their entries describe this batch alone.
        // This happens even when another device is installed, so draws needed later must be copied
        // first.
        device.draws.clear();
        device.scheduledChunks.clear();
        device.appliedSheets.clear();
        std::vector<RenderNodeReference> items;
        for (int index : indices)
            items.push_back({uint32_t(index), 0});
        RenderNodeBatch batch;
        batch.items = items.data();
        batch.count = static_cast<int>(items.size());
        // The first node's callback draws the whole run. The list of renderers must therefore not
        // be empty, and each must have given a node.
        m_Queue.GetNode(indices[0]).batchedDrawCallback(m_Queue.GetNodes(), batch, &channels);
    }

    SpriteBatchDevice device;
    RenderNodeQueue m_Queue;

private:
    GfxDeviceTestSwap m_Swap;
};

// Both sets hold bits 0, 2 and 3, which give position, colour and texture coordinates. The lit set
// adds bit 1 for the normal and bit 7 for the tangent, which takes a vertex from 24 to 52 bytes.
const uint32_t kSpriteChannels = 0x0D;
const uint32_t kLitSpriteChannels = 0x8F;

TEST_F(SpriteRendererTest, ANewRendererHasTheDefaultSpriteMaterialAndNoShadowsOrProbes)
{
    SpriteRenderer& renderer = NewSpriteRenderer("New", nullptr);
    ASSERT_EQ(1, renderer.GetMaterialCount());
    // The settings were installed in SetUp before any renderer existed, so a new renderer finds
    // the fixture's material there without a test assigning one.
    EXPECT_EQ(m_DefaultMaterial->GetInstanceID(), renderer.GetMaterial(0));
    EXPECT_EQ(0, renderer.GetCastShadows());
    EXPECT_FALSE(renderer.GetReceiveShadows());
    EXPECT_EQ(0, renderer.GetReflectionProbeUsage());
    EXPECT_EQ(0, renderer.GetLightProbeUsage());
    EXPECT_EQ(1, renderer.GetMotionVectors());
    EXPECT_EQ(kRendererKindSprite, renderer.GetKind());
    EXPECT_EQ(ColorRGBAf(1, 1, 1, 1), renderer.GetColor());
    RenderNodeQueue queue;
    EXPECT_EQ(-1, renderer.AddAsRenderNode(queue)) << "nothing to draw without a sprite";
}

TEST_F(SpriteRendererTest, FlipsMirrorTheBoundsAndBothTogetherDrawTheSpriteTurnedHalfWayRound)
{
    Sprite& sprite = NewOffCentreSprite();
    SpriteRenderer& renderer = NewSpriteRenderer("Flipped", &sprite, Vector3f(10.0f, 0.0f, 0.0f));
    const struct
    {
        // The bounds are the sprite's, mirrored about its pivot: a flip negates both ends of an
        // axis and swaps them, so x −1..3 becomes −3..1 and y −0.5..1.5 becomes −1.5..0.5. The
        // pivot is off centre because a centred sprite would have the same bounds either way.
        bool flipX, flipY;
        float left, right, bottom, top;
    } cases[] = {{false, false, -1, 3, -0.5f, 1.5f},
                 {true, false, -3, 1, -0.5f, 1.5f},
                 {false, true, -1, 3, -1.5f, 0.5f},
                 {true, true, -3, 1, -1.5f, 0.5f}};
    for (const auto& c : cases)
    {
        renderer.SetFlipX(c.flipX);
        renderer.SetFlipY(c.flipY);
        const AABB& local = renderer.GetLocalAABB();
        EXPECT_NEAR(c.left, local.m_Center.x - local.m_Extent.x, 1e-6f) << c.flipX << c.flipY;
        EXPECT_NEAR(c.right, local.m_Center.x + local.m_Extent.x, 1e-6f) << c.flipX << c.flipY;
        EXPECT_NEAR(c.bottom, local.m_Center.y - local.m_Extent.y, 1e-6f) << c.flipX << c.flipY;
        EXPECT_NEAR(c.top, local.m_Center.y + local.m_Extent.y, 1e-6f) << c.flipX << c.flipY;
        // The world bounds must follow the flip as well: with the object at x = 10 the left edge
        // is 9 unflipped and 7 when flipped.
        EXPECT_NEAR(10.0f + c.left, renderer.GetWorldAABB().m_Center.x - renderer.GetWorldAABB().m_Extent.x, 1e-5f);
    }
    EXPECT_EQ(2, renderer.GetTransformType() & 7) << "always drawn as non-uniformly scaled";

    // Both flips: every vertex at minus its position, in the sprite's own space (the device adds the node's).
    const std::vector<std::vector<uint8_t>> drawn = DrawAlone(renderer, kSpriteChannels);
    // The loop above ended on the case with both flips, and the renderer is still in that state
    // here.
    const SharedSpriteRenderData& mesh = SpriteMesh(sprite);
    ASSERT_EQ(mesh.indices.size(), drawn.size());
    for (size_t i = 0; i < drawn.size(); ++i)
    {
        // The device records one vertex per index, so drawn vertex i comes from the mesh vertex
        // that index i names. The corner (3, 1.5) must be drawn at (−3, −1.5).
        const Vector3f& source = mesh.vertices[mesh.indices[i]].pos;
        ExpectNearVector(Vector3f(-source.x, -source.y, 0.0f), ReadSpriteVertex(drawn[i], kSpriteChannels).position,
                         "vertex " + std::to_string(i));
    }
}

// Every layout a pass can ask for: the tint, the texture coordinates, and in the sprite's space the normal
// (0, 0, −1) and the tangent (1, 0, 0, −1), its x negated by a horizontal flip.
TEST_F(SpriteRendererTest, EachRequestedLayoutCarriesTheTintTheUVsAndTheFixedNormalAndTangent)
{
    Sprite& sprite = NewOffCentreSprite();
    SpriteRenderer& renderer = NewSpriteRenderer("Layouts", &sprite);
    renderer.SetColor(ColorRGBAf(1.0f, 0.5f, 0.0f, 0.25f));
    const SharedSpriteRenderData& mesh = SpriteMesh(sprite);
    const struct
    {
        // The stride shows which layout was chosen. 0x09 leaves out the colour bit but still gives
        // 24 bytes, as the tint is part of every sprite layout; 0xFF asks for more than a sprite
        // has and gets the largest layout, 52 bytes.
        uint32_t requested;
        uint32_t stride;
    } layouts[] = {{0x0D, 24}, {0x0F, 36}, {0x8D, 40}, {0x8F, 52}, {0x09, 24}, {0xFF, 52}};
    for (const auto& layout : layouts)
        for (const bool flipX : {false, true})
        {
            renderer.SetFlipX(flipX);
            const std::vector<std::vector<uint8_t>> drawn = DrawAlone(renderer, layout.requested);
            // A whole-rectangle sprite is two triangles, so six indices and six recorded vertices.
            ASSERT_EQ(6u, drawn.size());
            // The bytes are read with the channels of the chosen layout and not with those
            // requested, since the two differ for 0x09 and 0xFF.
            const uint32_t channels = GetSpriteVertexChannels(GetSpriteVertexFormatIndex(layout.requested));
            EXPECT_EQ(layout.stride, GetSpriteVertexStride(GetSpriteVertexFormatIndex(layout.requested)));
            for (size_t i = 0; i < drawn.size(); ++i)
            {
                ASSERT_EQ(layout.stride, drawn[i].size()) << layout.requested;
                const DrawnSpriteVertex vertex = ReadSpriteVertex(drawn[i], channels);
                // Each channel is scaled to 255 and rounded: 0.5 gives 127.5, stored as 128, and
                // 0.25 gives 63.75, stored as 64.
                EXPECT_EQ(ColorRGBA32(255, 128, 0, 64), vertex.color);
                EXPECT_EQ(mesh.vertices[mesh.indices[i]].uv, vertex.uv);
                if ((channels & 2u) != 0)
                {
                    EXPECT_EQ(Vector3f(0.0f, 0.0f, -1.0f), vertex.normal);
                }
                if ((channels & 0x80u) != 0)
                {
                    EXPECT_EQ(Vector4f(flipX ? -1.0f : 1.0f, 0.0f, 0.0f, -1.0f), vertex.tangent);
                }
            }
        }
}

TEST_F(SpriteRendererTest, ALinearColourSpaceWritesTheTintInLinearValuesAlphaAsItIs)
{
    Sprite& sprite = NewOffCentreSprite();
    SpriteRenderer& renderer = NewSpriteRenderer("Linear", &sprite);
    renderer.SetColor(ColorRGBAf(0.5f, 0.5f, 0.5f, 0.5f));
    // The value 0.5 is about 0.214 in linear terms, and 0.214 × 255 is 54.6, stored as 55. Alpha
    // is coverage and not light, so it stays at 128.
    EXPECT_EQ(ColorRGBA32(55, 55, 55, 128), PackSpriteColor(renderer.GetColor(), true)) << "0.214 of 255";
    EXPECT_EQ(ColorRGBA32(128, 128, 128, 128), PackSpriteColor(renderer.GetColor(), false));
    // Space 1 is the linear one. The single and the batched draw are both checked in each space,
    // so that the two cannot come to disagree about the conversion.
    for (const int32_t space : {1, 0})
    {
        ScopedActiveColorSpace colorSpace(space);
        const std::vector<std::vector<uint8_t>> drawn = DrawAlone(renderer, kSpriteChannels);
        ASSERT_FALSE(drawn.empty());
        EXPECT_EQ(space == 1 ? ColorRGBA32(55, 55, 55, 128) : ColorRGBA32(128, 128, 128, 128),
                  ReadSpriteVertex(drawn[0], kSpriteChannels).color)
            << space;
        DrawBatched({&renderer}, kSpriteChannels);
        ASSERT_EQ(1u, device.draws.size());
        EXPECT_EQ(space == 1 ? ColorRGBA32(55, 55, 55, 128) : ColorRGBA32(128, 128, 128, 128),
                  ReadSpriteVertex(device.draws[0].vertices[0], kSpriteChannels).color)
            << "batched, " << space;
    }
}

// A batch draws what each node would draw alone, moved to world space on the CPU: positions, normals and
// tangents through the node's matrix, indices offset to each sprite's vertices, in one draw under the identity.
TEST_F(SpriteRendererTest, ABatchDrawsEachSpriteAsItsSingleDrawMovedToWorldSpace)
{
    // Two sprites of one texture: one set of overrides, one draw.
    Texture2D& texture = NewTexture(4, 2);
    Sprite& wide = NewRectSprite(texture, 0.25f, 0.25f);
    // The same 4 × 2 texture at 2 pixels a unit gives 2 × 1 units, x −1..1 and y −0.75..0.25. It
    // differs from the wide sprite in size and pivot, so vertices taken from the wrong sprite
    // would show.
    Sprite& square = NewRectSprite(texture, 0.5f, 0.75f, 2.0f);
    std::vector<SpriteRenderer*> renderers;
    for (int i = 0; i < 5; ++i)
    {
        SpriteRenderer& renderer =
            NewSpriteRenderer("Batched", i % 2 == 0 ? &wide : &square, Vector3f(float(i) * 3.0f, float(i), 2.0f));
        Transform& transform = *renderer.GetGameObject().QueryTransform();
        // Each renderer gets its own rotation, scale, flips and tint. The first one is unrotated,
        // the odd ones are flipped in x, and the fourth is flipped on both axes, so a value
        // carried over from a neighbour changes the result.
        transform.SetRotation(AxisAngleToQuaternion(Normalize(Vector3f(1.0f, 2.0f, 3.0f)), 0.3f * float(i)));
        transform.SetLocalScale(Vector3f(1.0f + float(i), 2.0f, 1.0f));
        renderer.SetFlipX(i % 2 == 1);
        renderer.SetFlipY(i == 3);
        renderer.SetColor(ColorRGBAf(0.1f * float(i), 0.5f, 1.0f, 1.0f));
        renderers.push_back(&renderer);
    }
    std::vector<DrawnSpriteVertex> expected;
    for (SpriteRenderer* renderer : renderers)
    {
        const Matrix4x4f& world = renderer->GetWorldMatrix();
        // The reference is the renderer's own single draw, which gives vertices in the sprite's
        // space; the node's matrix then moves them to world space here.
        for (const std::vector<uint8_t>& bytes : DrawAlone(*renderer, kLitSpriteChannels))
        {
            DrawnSpriteVertex vertex = ReadSpriteVertex(bytes, kLitSpriteChannels);
            vertex.position = world.MultiplyPoint3(vertex.position);
            vertex.normal = world.MultiplyVector3(vertex.normal);
            // The tangent goes through the matrix as a direction, so the translation is left out,
            // and it is not normalised afterwards: the fifth renderer has an x scale of 5, so its
            // tangent has length 5. Its w is not a direction and stays −1 whatever the flips.
            const Vector3f tangent =
                world.MultiplyVector3(Vector3f(vertex.tangent.x, vertex.tangent.y, vertex.tangent.z));
            vertex.tangent = Vector4f(tangent.x, tangent.y, tangent.z, -1.0f);
            expected.push_back(vertex);
        }
    }
    DrawBatched(renderers, kLitSpriteChannels);
    ASSERT_EQ(1u, device.draws.size());
    // One entry with the value 1 means one draw with one chunk, as five sprites fit well within
    // the 64 of a chunk.
    EXPECT_EQ(std::vector<int>{1}, device.scheduledChunks);
    EXPECT_EQ(0, std::memcmp(Matrix4x4f::identity.m_Data, device.GetWorldMatrix().m_Data, sizeof(Matrix4x4f)))
        << "the batch is drawn in world space";
    const std::vector<std::vector<uint8_t>>& drawn = device.draws[0].vertices;
    // Five quads give 30 vertices. They are compared by position in the list, so the batch must
    // also keep the order of its items.
    ASSERT_EQ(expected.size(), drawn.size());
    for (size_t i = 0; i < drawn.size(); ++i)
    {
        const DrawnSpriteVertex vertex = ReadSpriteVertex(drawn[i], kLitSpriteChannels);
        const std::string where = "vertex " + std::to_string(i);
        ExpectNearVector(expected[i].position, vertex.position, where);
        ExpectNearVector(expected[i].normal, vertex.normal, where + " normal");
        ExpectNearVector(Vector3f(expected[i].tangent.x, expected[i].tangent.y, expected[i].tangent.z),
                         Vector3f(vertex.tangent.x, vertex.tangent.y, vertex.tangent.z), where + " tangent");
        EXPECT_EQ(-1.0f, vertex.tangent.w);
        EXPECT_EQ(expected[i].color, vertex.color) << where;
        EXPECT_EQ(expected[i].uv, vertex.uv) << where;
    }
}

// The chunk jobs run on workers and, behind the threaded client, fill the real device's buffer from the worker
// thread: the real device draws the bytes a direct batch draws.
TEST_F(SpriteRendererTest, ABatchBehindTheThreadedClientDrawsWhatTheDirectDeviceDraws)
{
    Texture2D& texture = NewTexture(4, 4);
    Sprite& sprite = NewRectSprite(texture, 0.3f, 0.6f, 2.0f);
    std::vector<SpriteRenderer*> renderers;
    for (int i = 0; i < 150; ++i)
    {
        // The sprites stand in rows of twelve: the integer division i / 12 gives the row, so
        // number 25 is at (1, 2). Each has a position of its own, so chunks written to the wrong
        // place would show.
        SpriteRenderer& renderer = NewSpriteRenderer("Threaded", &sprite, Vector3f(float(i % 12), float(i / 12), 0));
        renderer.SetFlipX(i % 3 == 0);
        renderer.SetColor(ColorRGBAf(float(i) / 150.0f, 1.0f, 0.5f, 1.0f));
        renderers.push_back(&renderer);
    }
    // Runs once with no workers and once with three, since the bytes must not depend on which
    // thread fills a chunk.
    for (const int workers : {0, 3})
    {
        CullingTestWorkers pool(workers);
        DrawBatched(renderers, kLitSpriteChannels);
        ASSERT_EQ(1u, device.draws.size());
        // The chunks hold 64, 64 and 22 sprites.
        EXPECT_EQ(std::vector<int>{3}, device.scheduledChunks) << "150 sprites in chunks of 64";
        // This has to be a copy, because the second DrawBatched clears the device's draws even
        // though it draws through the client.
        const std::vector<std::vector<uint8_t>> direct = device.draws[0].vertices;

        // Declarations are made per device.
        GetVertexFormatCache().ForgetDeclarations();
        // Declared outside the inner block so that it outlives the client that draws to it and can
        // be read once the client is gone.
        GeometryMemoryDevice real;
        {
            GfxDeviceClient client(true, 0, 1u << 16);
            client.AttachRealDevice(&real, false);
            client.EndDynamicVBOFrame(DynamicVBO::BeginFrame());
            GfxDeviceTestSwap swap;
            swap.Install(client);
            DrawBatched(renderers, kLitSpriteChannels);
            m_Queue.Clear();
            // The client must finish before the draws are read, since the real device is driven
            // from the worker thread and may still be behind.
            client.Finish();
            swap.Restore();
            // The cache is emptied again on the way out, or the next round on the direct device
            // would find declarations made for the client.
            GetVertexFormatCache().ForgetDeclarations();
        }
        ASSERT_EQ(1u, real.draws.size()) << workers;
        EXPECT_EQ(direct, real.draws[0].vertices) << workers;
    }
}

// A draw holds up to 128 chunks of 64 sprites, 31,999 indices and 65,536 vertices; the sprite that would pass a
// limit starts the next draw.
TEST_F(SpriteRendererTest, BatchesSplitIntoChunksAndDrawsAtTheirLimits)
{
    // Each case goes up to or past one limit. Five meshes of 6000 indices make 30000 and a sixth
    // would make 36000, so it starts a new draw. Twice 15999 is 31998 and fits, while twice 16000
    // is 32000, one over. Three meshes of 20000 vertices make 60000 and a fourth would pass
    // 65,536. The last case uses triangles, because 8192 of them need only 24576 indices and as
    // many vertices, so the chunk limit is the one reached first.
    const struct
    {
        const char* what;
        int sprites;
        uint32_t vertices;
        uint32_t indices;
        std::vector<int> chunksPerDraw;
        std::vector<uint32_t> indicesPerDraw;
    } cases[] = {
        {"64 quads", 64, 4, 6, {1}, {384}},
        {"65 quads", 65, 4, 6, {2}, {390}},
        {"past the index limit", 6, 4, 6000, {1, 1}, {30000, 6000}},
        {"just within the index limit", 2, 4, 15999, {1}, {31998}},
        {"just past the index limit", 2, 4, 16000, {1, 1}, {16000, 16000}},
        {"past the vertex limit", 4, 20000, 3, {1, 1}, {9, 3}},
        {"past 128 chunks", 128 * 64 + 1, 3, 3, {128, 1}, {24576, 3}},
    };
    for (const auto& c : cases)
    {
        Sprite& sprite = NewMeshSprite(c.vertices, c.indices);
        SpriteRenderer& renderer = NewSpriteRenderer("Many", &sprite);
        DrawBatched({&renderer}, kSpriteChannels, c.sprites);
        std::vector<uint32_t> drawnIndices;
        // The device keeps one vertex per index, so the size of this list is the draw's index
        // count and not the number of mesh vertices.
        for (const GeometryMemoryDevice::Draw& draw : device.draws)
            drawnIndices.push_back(static_cast<uint32_t>(draw.vertices.size()));
        EXPECT_EQ(c.indicesPerDraw, drawnIndices) << c.what;
        EXPECT_EQ(c.chunksPerDraw, device.scheduledChunks) << c.what;
    }
}

// A draw applies one node's overrides, so a node whose overrides differ (another texture) starts a draw of
// its own; a node without a mesh is left out and does not split the run.
TEST_F(SpriteRendererTest, SpritesOfAnotherTextureDrawApartAndEmptyOnesNotAtAll)
{
    Sprite& first = NewRectSprite(NewTexture(2, 2));
    Sprite& second = NewRectSprite(NewTexture(4, 4));
    Sprite& empty = NewSprite();
    SpriteRenderer& a = NewSpriteRenderer("A", &first);
    SpriteRenderer& b = NewSpriteRenderer("B", &first, Vector3f(1, 0, 0));
    SpriteRenderer& c = NewSpriteRenderer("C", &second, Vector3f(2, 0, 0));
    SpriteRenderer& d = NewSpriteRenderer("D", &empty, Vector3f(3, 0, 0));
    SpriteRenderer& e = NewSpriteRenderer("E", &first, Vector3f(4, 0, 0));
    // Each renderer has a block of its own; the equal hashes show that the contents agree, which
    // lets the two share a draw.
    EXPECT_EQ(a.GetPropertyBlock()->GetHash(), b.GetPropertyBlock()->GetHash()) << "the same texture";
    DrawBatched({&a, &b, &c, &d, &e}, kSpriteChannels);
    // A and B share a draw and C has its own. E shows the first texture again but still gets a
    // third draw, because the run is drawn in order and sprites are not moved to join an earlier
    // draw.
    ASSERT_EQ(3u, device.draws.size());
    EXPECT_EQ(12u, device.draws[0].vertices.size()) << "A and B";
    EXPECT_EQ(6u, device.draws[1].vertices.size()) << "C";
    EXPECT_EQ(6u, device.draws[2].vertices.size()) << "E";
    ASSERT_EQ(3u, device.appliedSheets.size());
    // Nodes 0, 2 and 4 are A, C and E, the first node of each draw, and it is that node's
    // overrides that are applied.
    EXPECT_EQ(m_Queue.GetNode(0).settings.propertyBlock, device.appliedSheets[0]);
    EXPECT_EQ(m_Queue.GetNode(2).settings.propertyBlock, device.appliedSheets[1]);
    EXPECT_EQ(m_Queue.GetNode(4).settings.propertyBlock, device.appliedSheets[2]);

    // Alone, the empty one draws nothing either.
    EXPECT_TRUE(DrawAlone(d, kSpriteChannels).empty());
    // This is checked as well because the helper's empty result would also cover a node that made
    // several draws.
    EXPECT_TRUE(device.draws.empty());
}

TEST_F(SpriteRendererTest, TheSpritesTexturesReachTheOverridesAndTheSeparateAlphaKeywordFollowsTheSprite)
{
    Texture2D& texture = NewTexture(8, 4);
    Texture2D& alpha = NewTexture(8, 4);
    Sprite& plain = NewRectSprite(texture);
    Sprite& split = NewRectSprite(texture);
    split.GetRenderData().alphaTexture = PPtr<Texture2D>(&alpha);
    SpriteRenderer& renderer = NewSpriteRenderer("Textured", &split);
    Material* second = Material::NewRuntimeMaterial();
    renderer.SetMaterialCount(2);
    renderer.SetMaterial(second->GetInstanceID(), 1);
    // The second material was added while the split sprite was already shown, and setting that
    // sprite again would change nothing. Going to the plain sprite and back makes the renderer
    // update every material it now has.
    renderer.SetSprite(plain.GetInstanceID());
    renderer.SetSprite(split.GetInstanceID());

    const auto keywordOn = [](const Material& material)
    {
        for (const EngineString& keyword : material.GetShaderKeywords())
            if (keyword == "ETC1_EXTERNAL_ALPHA")
                return true;
        return false;
    };
    EXPECT_TRUE(keywordOn(*m_DefaultMaterial));
    EXPECT_TRUE(keywordOn(*second));
    const ShaderPropertySheet& sheet = *renderer.GetPropertyBlock();
    const int mainTex = sheet.FindTexture(FastPropertyName("_MainTex"));
    const int alphaTex = sheet.FindTexture(FastPropertyName("_AlphaTex"));
    ASSERT_GE(mainTex, 0);
    ASSERT_GE(alphaTex, 0);
    EXPECT_EQ(static_cast<int32_t>(texture.GetTextureID()), sheet.GetTextureValueAt(mainTex).textureID);
    EXPECT_EQ(kTexDim2D, sheet.GetTextureValueAt(mainTex).dimension);
    EXPECT_EQ(static_cast<int32_t>(alpha.GetTextureID()), sheet.GetTextureValueAt(alphaTex).textureID);
    const int texelSize = sheet.FindPropertyIndex(FastPropertyName("_MainTex_TexelSize"), kShaderPropVector);
    ASSERT_GE(texelSize, 0);
    // The texel size holds one over width and height, then width and height: for 8 × 4 that is
    // 1/8, 1/4, 8 and 4.
    EXPECT_EQ(Vector4f(0.125f, 0.25f, 8.0f, 4.0f), sheet.GetVectorAt(texelSize));

    // Changing to a sprite without an alpha texture must also turn the keyword off, or the
    // materials would go on using it for a sprite that has none.
    renderer.SetSprite(plain.GetInstanceID());
    EXPECT_FALSE(keywordOn(*m_DefaultMaterial));
    EXPECT_FALSE(keywordOn(*second));
    DestroyAndFreeObject(second);
}

// Scripts set the sprite every frame: the same sprite again must leave the renderer's materials, texture
// overrides and bounds alone.
TEST_F(SpriteRendererTest, SettingTheSameSpriteAgainRefreshesNothing)
{
    Texture2D& texture = NewTexture(8, 4);
    Texture2D& alpha = NewTexture(8, 4);
    Sprite& split = NewRectSprite(texture);
    split.GetRenderData().alphaTexture = PPtr<Texture2D>(&alpha);
    SpriteRenderer& renderer = NewSpriteRenderer("Again", nullptr);
    renderer.SetSprite(split.GetInstanceID());
    const auto keywordOn = [&]
    {
        for (const EngineString& keyword : m_DefaultMaterial->GetShaderKeywords())
            if (keyword == "ETC1_EXTERNAL_ALPHA")
                return true;
        return false;
    };
    ASSERT_TRUE(keywordOn());
    // The keyword and the texture override are both changed behind the renderer's back. If setting
    // the same sprite did any refreshing, it would put the right values back, so finding the wrong
    // ones still in place afterwards proves that nothing was done.
    m_DefaultMaterial->DisableKeyword("ETC1_EXTERNAL_ALPHA");
    const int mainTex = renderer.GetPropertyBlock()->FindTexture(FastPropertyName("_MainTex"));
    ASSERT_GE(mainTex, 0);
    renderer.GetPropertySheetForWrite().SetTextureProperty(FastPropertyName("_MainTex"),
                                                           static_cast<int32_t>(alpha.GetTextureID()), kTexDim2D, 0);

    // The sprite is the one already set, so this call must return without touching either value.
    renderer.SetSprite(split.GetInstanceID());
    EXPECT_FALSE(keywordOn()) << "the materials were refreshed";
    EXPECT_EQ(static_cast<int32_t>(alpha.GetTextureID()),
              renderer.GetPropertyBlock()->GetTextureValueAt(mainTex).textureID)
        << "the texture overrides were rewritten";
}

TEST_F(SpriteRendererTest, ALoadedSpriteWhoseIndicesNameMissingVerticesDrawsNothing)
{
    SpriteRecord record = MakeRectSprite("Broken", {}, 4.0f, 4.0f, 0.5f, 0.5f, 1.0f);
    // The quad has vertices 0 to 3, so index 7 names none. One bad index is enough to drop the
    // whole mesh, not just its triangle.
    record.indices = {0, 1, 2, 2, 1, 7};
    dynamic_array<uint8_t> bytes(kMemTest);
    WriteSprite(record, false, bytes);
    Sprite& sprite = NewSprite();
    // Capturing starts before the bytes are read, so the message is counted whether reading or
    // awaking logs it.
    LogCapture log;
    ReadObjectBytes(sprite, bytes);
    sprite.AwakeFromLoad(kDidLoadFromDisk);
    EXPECT_EQ(1u, log.CountOf("Sprite 'Broken' has a mesh whose indices name vertices it does not have; it draws "
                              "nothing."));
    EXPECT_TRUE(SpriteMesh(sprite).vertices.empty());
    EXPECT_TRUE(SpriteMesh(sprite).indices.empty());

    SpriteRenderer& renderer = NewSpriteRenderer("Broken", &sprite);
    // The renderer still has a sprite and still gets a node, but there is no mesh data to hand
    // out, so both ways of drawing must cope with a node that has none.
    EXPECT_EQ(nullptr, renderer.AcquireSharedRenderData());
    EXPECT_TRUE(DrawAlone(renderer, kSpriteChannels).empty());
    DrawBatched({&renderer}, kSpriteChannels);
    EXPECT_TRUE(device.draws.empty());
    EXPECT_TRUE(device.scheduledChunks.empty());

    // The whole mesh of a sound record stays.
    record.indices = {0, 1, 2, 2, 1, 3};
    bytes.clear();
    WriteSprite(record, false, bytes);
    Sprite& sound = NewSprite();
    ReadObjectBytes(sound, bytes);
    sound.AwakeFromLoad(kDidLoadFromDisk);
    EXPECT_EQ(6u, SpriteMesh(sound).indices.size());
}

// The tools write exactly what the component writes, and the component reads it back.
TEST_F(SpriteRendererTest, WrittenRecordsMatchTheStreamFormAndLoadTheSpriteAndFlips)
{
    Sprite& sprite = NewOffCentreSprite();
    // Only fields that differ from the defaults are set, on the record here and on the component
    // below. The byte comparison therefore also checks that the defaults of the two agree, such as
    // green and blue at 1.
    SpriteRendererRecord record;
    record.sprite = {sprite.GetInstanceID(), 0};
    record.color[0] = 0.25f;
    record.color[3] = 0.5f;
    record.flipY = true;
    record.renderer.sortingOrder = 4;
    dynamic_array<uint8_t> written(kMemTest);
    WriteSpriteRenderer(record, false, written);

    // This component is created on its own, without a game object, so the fixture does not track
    // it and the test has to free it at the end.
    auto* stored =
        static_cast<SpriteRenderer*>(Object::AssignNewInstanceID(VANTO_NEW(SpriteRenderer, kMemTest)(kMemTest)));
    stored->SetSprite(sprite.GetInstanceID());
    stored->SetColor(ColorRGBAf(0.25f, 1.0f, 1.0f, 0.5f));
    stored->SetFlipY(true);
    stored->SetSortingOrder(4);
    const dynamic_array<uint8_t> expected = WriteObjectBytes(*stored);
    // The sizes are asserted first, since the comparison reads that many bytes from both buffers.
    ASSERT_EQ(expected.size(), written.size());
    EXPECT_EQ(0, std::memcmp(expected.data(), written.data(), written.size()));

    auto* read =
        static_cast<SpriteRenderer*>(Object::AssignNewInstanceID(VANTO_NEW(SpriteRenderer, kMemTest)(kMemTest)));
    ReadObjectBytes(*read, written);
    // Loading only stores the sprite's ID. The cached pointer and the texture overrides are
    // checked after this call, which completes the load.
    read->AwakeFromLoad(kDidLoadFromDisk);
    EXPECT_EQ(sprite.GetInstanceID(), read->GetSprite());
    EXPECT_EQ(&sprite, read->GetCachedSprite());
    EXPECT_EQ(ColorRGBAf(0.25f, 1.0f, 1.0f, 0.5f), read->GetColor());
    EXPECT_FALSE(read->GetFlipX());
    EXPECT_TRUE(read->GetFlipY());
    EXPECT_NE(nullptr, read->GetPropertyBlock()) << "the sprite's texture went to the overrides";
    DestroyAndFreeObject(stored);
    DestroyAndFreeObject(read);
}

TEST_F(SpriteRendererTest, DestroyingTheSpriteClearsEveryRenderersCachedSprite)
{
    Sprite& sprite = NewOffCentreSprite();
    SpriteRenderer& first = NewSpriteRenderer("First", &sprite);
    SpriteRenderer& second = NewSpriteRenderer("Second", &sprite);
    // The sprite keeps a list of the renderers that show it. Each renderer joins it when the
    // sprite is set and leaves it when the sprite is cleared, so the count goes from 2 to 1 and
    // back to 2.
    EXPECT_EQ(2u, sprite.GetUsers().size_slow());
    second.SetSprite(0);
    EXPECT_EQ(nullptr, second.GetCachedSprite());
    EXPECT_EQ(1u, sprite.GetUsers().size_slow());
    second.SetSprite(sprite.GetInstanceID());
    // The test destroys the sprite itself, so the fixture is first told to forget it and does not
    // destroy it a second time.
    Forget(&sprite);
    DestroyAndFreeObject(&sprite);
    // Both pointers must be cleared by the sprite's destruction, as the renderers are not told by
    // anyone else and would go on using freed memory.
    EXPECT_EQ(nullptr, first.GetCachedSprite());
    EXPECT_EQ(nullptr, second.GetCachedSprite());
    RenderNodeQueue queue;
    EXPECT_EQ(-1, first.AddAsRenderNode(queue));
}

TEST_F(SpriteRendererTest, OutsideCullingSeveralMaterialsAreRefusedWithAWarning)
{
    Sprite& sprite = NewOffCentreSprite();
    SpriteRenderer& renderer = NewSpriteRenderer("Crowded", &sprite);
    // The second slot stays unset, so the number of materials alone is enough for the refusal.
    renderer.SetMaterialCount(2);
    RenderNodeQueue queue;
    LogCapture log;
    EXPECT_EQ(-1, renderer.AddAsRenderNode(queue));
    EXPECT_EQ(1u, log.CountOf("Crowded has more than 1 material attached to its SpriteRenderer. Use Debug Inspector "
                              "to reset the SpriteRenderer's material list."));
    // A refusal must leave no half-made node in the queue, besides returning −1.
    EXPECT_EQ(0, queue.GetNodeCount());
}

// The builders of kind 3 give every renderer with a sprite one node, with no probes, holding the sprite's mesh,
// the flips and the tint; on workers the renderers with stale bounds or texture coordinates wait for the main
// thread, and the result is the same.
TEST_F(SpriteRendererTest, TheNodeBuildersPrepareEveryRendererWithASpriteOnAnyNumberOfWorkers)
{
    Sprite& sprite = NewOffCentreSprite();
    Sprite& stale = NewRectSprite(NewTexture(2, 2));
    std::vector<BaseRenderer*> renderers;
    for (int i = 0; i < 300; ++i)
    {
        // Six of the 300 have no sprite: 7, 57, 107, 157, 207 and 257. Thirty others, those ending
        // in 3, show the stale one. The two groups do not overlap.
        Sprite* shown = i % 50 == 7 ? nullptr : (i % 10 == 3 ? &stale : &sprite);
        SpriteRenderer& renderer = NewSpriteRenderer("Node", shown, Vector3f(float(i), 0.0f, 0.0f));
        renderer.SetFlipX(i % 2 == 0);
        renderer.SetColor(ColorRGBAf(float(i) / 300.0f, 0.0f, 0.0f, 1.0f));
        renderers.push_back(&renderer);
    }
    std::vector<RendererSceneEntry> entries;
    // The source reads the entries and bounds as parallel arrays, and the visible list holds
    // indices into them. All three therefore need the same length here, with every renderer listed
    // as visible.
    std::vector<AABB> bounds(renderers.size());
    std::vector<int> visible;
    for (BaseRenderer* renderer : renderers)
    {
        RendererSceneEntry entry;
        entry.renderer = renderer;
        visible.push_back(static_cast<int>(entries.size()));
        entries.push_back(entry);
    }
    RenderNodeCullingData culling;
    const int count = static_cast<int>(entries.size());
    culling.sources[kRendererSourceDynamicScene] = {entries.data(), bounds.data(), count};
    culling.visible[kRendererSourceDynamicScene] = visible.data();
    culling.visibleCounts[kRendererSourceDynamicScene] = count;

    for (const int workers : {0, 4})
    {
        CullingTestWorkers pool(workers);
        // The coordinates are made stale again in each round, because the build before it has
        // already refreshed them.
        stale.GetRenderData().MarkUVDirty();
        RenderNodeQueue queue;
        BuildRenderNodes(culling, kRenderNodePrepareCamera, queue);
        // This is 300 less the six without a sprite.
        ASSERT_EQ(294, queue.GetNodeCount()) << workers;
        for (int n = 0; n < queue.GetNodeCount(); ++n)
        {
            const RenderNode& node = queue.GetNode(n);
            // The renderer is found by the ID stored in the node and not by its place in the
            // queue, so the test does not depend on the order in which workers add nodes.
            const auto* found = dynamic_cast<const SpriteRenderer*>(FindObjectInRegistry(node.rendererInstanceID));
            ASSERT_NE(nullptr, found);
            const SpriteRenderer& renderer = *found;
            const auto* data = static_cast<const SpriteRenderNodeData*>(node.customData);
            ASSERT_NE(nullptr, data);
            // The node points at the sprite's own mesh data rather than a copy, which is why it
            // has to hold a reference to it.
            EXPECT_EQ(renderer.GetCachedSprite()->GetRenderData().GetSharedData(), data->renderData);
            EXPECT_EQ(renderer.GetFlipX() ? 1 : 0, data->flipX);
            EXPECT_EQ(renderer.GetColor(), data->color);
            EXPECT_EQ(1, node.batchFlags);
            EXPECT_EQ(&DrawSpriteRenderNodesBatched, node.batchedDrawCallback);
            EXPECT_EQ(0, node.GetLightProbeUsage());
            EXPECT_EQ(-1, node.lightProbeSample.probeIndices[0]);
            EXPECT_EQ(0, std::memcmp(renderer.GetWorldMatrix().m_Data, node.worldMatrix.m_Data, sizeof(Matrix4x4f)));
        }
        // Each node holds a reference on the mesh it will draw. Clearing the queue must bring the
        // count back to 1, the sprite's own; a higher count would mean that a node kept the data
        // alive.
        EXPECT_GT(SpriteMesh(sprite).GetRefCount(), 1);
        queue.Clear();
        EXPECT_EQ(1, SpriteMesh(sprite).GetRefCount()) << "the nodes gave their references back";
    }
}

TEST_F(SpriteRendererTest, TheFramesSpriteStepRefreshesStaleTextureCoordinatesOfDrawnSpritesOnly)
{
    Texture2D& texture = NewTexture(4, 4);
    Sprite& drawn = NewRectSprite(texture);
    Sprite& unused = NewRectSprite(texture);
    SpriteRenderer& renderer = NewSpriteRenderer("Drawn", &drawn);
    // A new renderer waits in a pending list until this call puts it in the scene, so the handle
    // is checked before the step relies on it.
    Renderer::ProcessPendingRenderers(true);
    ASSERT_NE(-1, renderer.GetSceneHandle());
    const Vector2f before = SpriteMesh(drawn).vertices[0].uv;
    // A wrong value is written on purpose, so that the refresh can be seen in the coordinates
    // themselves and not just in the flag.
    SpriteMesh(drawn).vertices[0].uv = Vector2f(9.0f, 9.0f);
    Sprite::MarkAllUVsDirty();
    ASSERT_NE(nullptr, GetIRenderingFrame());
    GetIRenderingFrame()->UpdateSpriteRenderers();
    EXPECT_FALSE(drawn.GetRenderData().IsUVDirty());
    EXPECT_EQ(before, SpriteMesh(drawn).vertices[0].uv);
    // Every sprite was marked stale, but no renderer shows this one, so the step leaves it for
    // later.
    EXPECT_TRUE(unused.GetRenderData().IsUVDirty());
}

TEST_F(SpriteRendererTest, TheAnimationBindingSwapsTheSpriteThroughObjectReferenceCurvesOnly)
{
    // SetUp has already initialised the class, before the recording module existed. It is taken
    // down and initialised again so that its binding is registered with the module the test can
    // look into.
    SpriteRenderer::CleanupClass();
    RecordingAnimationModule animation;
    SpriteRenderer::InitializeClass();
    IAnimationBinding* binding = animation.Find(212, 23);
    ASSERT_NE(nullptr, binding);
    GenericBinding generic;
    // The attribute is matched only as an object reference. The same name asked for as a float
    // curve is refused, and so is a colour channel, whichever kind is asked for.
    EXPECT_FALSE(binding->MatchAttribute("m_Sprite", false, generic));
    EXPECT_FALSE(binding->MatchAttribute("m_Color.r", true, generic));
    // The field starts at a value other than 0, so that the 0 found after the match must have been
    // written by it.
    generic.attribute = 7;
    ASSERT_TRUE(binding->MatchAttribute("m_Sprite", true, generic));
    EXPECT_EQ(0u, generic.attribute);
    BoundCurve curve;
    EXPECT_EQ(213, binding->BindCurve(nullptr, generic, curve.customBindIndex)) << "a sprite reference";

    Sprite& first = NewOffCentreSprite();
    Sprite& second = NewRectSprite(NewTexture(2, 2));
    SpriteRenderer& renderer = NewSpriteRenderer("Animated", &first);
    curve.targetObject = &renderer;
    EXPECT_EQ(first.GetInstanceID(), binding->ReadReference(curve));
    // Writing goes by instance ID, and the renderer's cached sprite must change at once, just as
    // if the sprite had been set directly.
    binding->WriteReference(curve, second.GetInstanceID());
    EXPECT_EQ(&second, renderer.GetCachedSprite());
    // The binding carries references only, so reading it as a float gives 0.
    EXPECT_EQ(0.0f, binding->ReadFloat(curve));
    SpriteRenderer::CleanupClass();
    SpriteRenderer::InitializeClass();
}

TEST_F(SpriteRendererTest, ARectTransformAddedBesideTheRendererTakesTheSpritesSize)
{
    RectTransform::InitializeClass();
    // At 100 pixels a unit, 200 × 100 pixels are 2 × 1 units. The pivot is off centre in x so that
    // it cannot be mistaken for a default.
    Sprite& sprite = NewRectSprite(NewTexture(200, 100), 0.25f, 0.5f, 100.0f);
    SpriteRenderer& renderer = NewSpriteRenderer("Sized", &sprite, Vector3f(0, 0, 0), "RectTransform");
    auto* rect = dynamic_cast<RectTransform*>(renderer.GetGameObject().QueryTransform());
    ASSERT_NE(nullptr, rect);
    rect->ResetFromContext();
    EXPECT_EQ(Vector2f(2.0f, 1.0f), rect->GetSizeDelta());
    EXPECT_EQ(Vector2f(0.25f, 0.5f), rect->GetPivot());
    renderer.SetSprite(0);
    // Clearing the sprite is followed by another reset, which finds no sprite to measure and falls
    // back to one unit each way.
    rect->ResetFromContext();
    EXPECT_EQ(Vector2f(1.0f, 1.0f), rect->GetSizeDelta()) << "without a sprite";
    // The game object holds a RectTransform, so it has to go before that class is cleaned up;
    // waiting for TearDown would be too late.
    DestroySpriteRenderers();
    RectTransform::CleanupClass();
}
} // namespace
