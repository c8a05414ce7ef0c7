/*
 * Checks canvas batching at three levels: depths worked out from hand-made records, draw calls and
 * buffer bytes after a whole canvas update, and builds scheduled straight from an element array.
 * Fast grid depths are compared with a slow reference that looks at record pairs directly, while
 * the canvas tests read back what reached the device through its recorded buffer contents. Vertex
 * and index bytes are meaningful once the geometry job has been waited for, so the tests update or
 * wait first and read afterwards. Canvas tests hold a reference to the live batch data, so its
 * fields change under them with the next update.
 */
#include "Runtime/UI/CanvasBatching.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "Runtime/GfxDevice/ShaderPropertySheet.h"
#include "Runtime/Graphics/Mesh/SharedGfxBuffer.h"
#include "Runtime/Graphics/Mesh/SharedMeshData.h"
#include "Runtime/UI/CanvasGeometryTestSupport.h"
#include "Testing/LogCapture.h"

namespace
{
using UI::BatchRecord;
using UI::Canvas;
using UI::CanvasRenderer;

class CanvasBatchingTest : public CanvasGeometryTest
{
protected:
    // Returned by value, so the bytes serve as a snapshot that a later rebuild or deletion of the
    // buffer can't alter.
    std::vector<uint8_t> Bytes(GfxBuffer* buffer) { return m_Device.contents[buffer]; }
    // Reads the whole index buffer as 16-bit values, in buffer order across draw calls. The values
    // are relative to each draw call's first vertex, so they can't be used as positions in the
    // full vertex buffer without adding that base.
    std::vector<uint16_t> Indices(const UI::CanvasBatchData& data)
    {
        const std::vector<uint8_t>& bytes = m_Device.contents[data.indexBuffer->GetBuffer()];
        std::vector<uint16_t> out(bytes.size() / 2);
        std::memcpy(out.data(), bytes.data(), out.size() * 2);
        return out;
    }
    // Gives -1 when the sheet has no texture under that name, so a missing binding shows up as a
    // failed comparison and not as a read at a negative offset.
    static int32_t TextureOf(const UI::CanvasDrawCall& call, const char* name)
    {
        const int offset = call.properties->FindTexture(FastPropertyName(name));
        return offset < 0 ? -1 : call.properties->GetTextureValueAt(offset).textureID;
    }
};

// The rectangle is stored as minimum and maximum corners, not as position and size. Flags keep
// their defaults, so the record is flat, unclipped and no placeholder; records made with the
// default material and texture have matching keys.
BatchRecord Record(float xMin, float yMin, float xMax, float yMax, int32_t material = 1, int32_t texture = 1)
{
    BatchRecord record;
    record.canvasRect = Vector4f(xMin, yMin, xMax, yMax);
    record.materialID = material;
    record.textureID = texture;
    record.drawable = true;
    return record;
}

// Covers both corners of each record, placeholders and tilted ones included. An empty list leaves
// the default bounds, which the cell size test treats as not valid.
MinMaxAABB BoundsOf(const std::vector<BatchRecord>& records)
{
    MinMaxAABB bounds;
    for (const BatchRecord& r : records)
    {
        bounds.Encapsulate(Vector3f(r.canvasRect.x, r.canvasRect.y, 0));
        bounds.Encapsulate(Vector3f(r.canvasRect.z, r.canvasRect.w, 0));
    }
    return bounds;
}

// Every earlier record of the current run is looked at: what the grid must agree with.
std::vector<int32_t> BruteForceDepths(const std::vector<BatchRecord>& records)
{
    std::vector<int32_t> depths(records.size());
    // Greatest depth handed out so far, over all runs. The next special record goes one above it,
    // so it lies over everything before it.
    int32_t greatest = 0;
    // Depth at which the current run starts. Overlap results below are kept relative to it and it
    // is added back when the depth is stored.
    int32_t base = 0;
    size_t runStart = 0;
    bool special = false;
    for (size_t i = 0; i < records.size(); ++i)
    {
        const BatchRecord& r = records[i];
        if (r.placeholder || !r.flat)
        {
            // A placeholder or tilted record takes a depth of its own, and several in a row each
            // get a new one. If the very first record is special it gets depth 1, since the
            // counter is raised before it is stored.
            special = true;
            depths[i] = ++greatest;
            continue;
        }
        if (special)
        {
            // The first ordinary record after a special one opens a new run above it. For
            // ordinary, tilted, ordinary the depths are 0, 1, 2, even if nothing overlaps. Moving
            // the run start also keeps special records out of the loops below, so the depth minus
            // the base is never negative there.
            special = false;
            base = greatest + 1;
            greatest = base;
            runStart = i;
        }
        int32_t top = -1;
        for (size_t j = runStart; j < i; ++j)
        {
            const Vector4f& a = r.canvasRect;
            const Vector4f& b = records[j].canvasRect;
            // The comparisons are strict, so shared edges don't count. With one rectangle ending
            // at x 100 and the next starting there, 100 < 100 fails and both may stay at the same
            // depth.
            if (a.x < b.z && a.y < b.w && a.z > b.x && a.w > b.y)
                top = std::max(top, depths[j] - base);
        }
        // With no overlap the top is -1, which puts the record at the base depth of its run.
        int32_t g = top + 1;
        if (top >= 0)
        {
            // The record may stay at the top depth if it can batch with every record it overlaps
            // there; a single mismatch lifts it by one. Overlapped records at lower depths don't
            // matter, as they are drawn earlier anyway.
            bool all = true;
            for (size_t j = runStart; j < i; ++j)
            {
                const Vector4f& a = r.canvasRect;
                const Vector4f& b = records[j].canvasRect;
                if (depths[j] - base == top && a.x < b.z && a.y < b.w && a.z > b.x && a.w > b.y &&
                    !UI::CanBatchRecords(records[j], r))
                    all = false;
            }
            g = all ? top : top + 1;
        }
        depths[i] = base + g;
        greatest = std::max(greatest, depths[i]);
    }
    return depths;
}

// ---- Depths

TEST(CanvasBatchDepths, TypicalLayoutsGiveTheirDepths)
{
    struct Case
    {
        const char* name;
        std::vector<BatchRecord> records;
        std::vector<int32_t> depths;
    };
    // Its rectangle touches neither neighbour in the case below, so the higher depths there come
    // from the flat flag alone and not from overlap.
    BatchRecord tilted = Record(20, 20, 40, 40);
    tilted.flat = false;
    BatchRecord placeholder = Record(0, 0, 800, 600);
    placeholder.placeholder = true;
    // In the image, text, image case the text overlaps the first image with another texture and
    // goes to 1. The last image starts at 120, clear of the first one's edge at 100, but overlaps
    // the text, which ends at 150, and so goes to 2. The touching case uses a second material,
    // since with equal keys the depth would be 0 even if the edges counted as overlap.
    const std::vector<Case> cases = {
        {"apart, same key", {Record(0, 0, 10, 10), Record(500, 500, 510, 510)}, {0, 0}},
        {"image, text, image",
         {Record(0, 0, 100, 100), Record(50, 50, 150, 150, 1, 2), Record(120, 120, 200, 200)},
         {0, 1, 2}},
        {"overlapping, same key", {Record(0, 0, 100, 100), Record(50, 50, 150, 150)}, {0, 0}},
        {"touching edges do not overlap", {Record(0, 0, 100, 100), Record(100, 0, 200, 100, 2)}, {0, 0}},
        {"a tilted element resets the grid", {Record(0, 0, 10, 10), tilted, Record(500, 500, 510, 510)}, {0, 1, 2}},
        {"a placeholder forces later ones above", {Record(0, 0, 10, 10), placeholder, Record(0, 0, 10, 10)}, {0, 1, 2}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.depths, UI::AssignBatchDepths(c.records, 0.1f, 80, BoundsOf(c.records))) << c.name;
}

// Both sides work on the same random records, so the check doesn't depend on the exact layout a
// seed gives. The seed and cell in the message allow a failing layout to be built again.
TEST(CanvasBatchDepths, GridDepthsEqualABruteForceOverlapReference)
{
    for (uint32_t seed = 1; seed <= 40; ++seed)
    {
        std::mt19937 random(seed);
        std::uniform_real_distribution<float> position(-200.0f, 1000.0f);
        std::uniform_real_distribution<float> size(1.0f, 300.0f);
        // Three values each for material and texture give nine keys, few enough that overlapping
        // records often match and often don't.
        std::uniform_int_distribution<int> key(1, 3);
        // The range includes both ends, so each special kind comes up about once in 31 records.
        // That leaves ordinary runs long enough to build up depth between resets.
        std::uniform_int_distribution<int> kind(0, 30);
        std::vector<BatchRecord> records;
        for (int i = 0; i < 150; ++i)
        {
            const float x = position(random);
            const float y = position(random);
            BatchRecord r = Record(x, y, x + size(random), y + size(random), key(random), key(random));
            const int k = kind(random);
            r.flat = k != 0;
            r.placeholder = k == 1;
            r.clipEnabled = k == 2;
            records.push_back(r);
        }
        // The reference cell may change how much work the grid does but not the depths. Positions
        // and sizes keep the layout between -200 and 1300, so a cell of 5000 is larger than its
        // whole extent.
        for (int32_t cell : {1, 7, 80, 5000})
            ASSERT_EQ(BruteForceDepths(records), UI::AssignBatchDepths(records, 0.1f, cell, BoundsOf(records)))
                << "seed " << seed << " cell " << cell;
    }
}

// With one record the wide bounds are ignored and 120 wins over the reference of 80. With two, a
// tenth of the 2000 extent gives 200, and a reference of 300 beats that share in turn.
TEST(CanvasBatchDepths, CellSizeHasAFloorOf120WithFewerThanTwoRecords)
{
    const MinMaxAABB bounds(Vector3f(0, 0, 0), Vector3f(2000, 100, 0));
    EXPECT_EQ(120, UI::ComputeDepthCellSize(1, bounds, 0.1f, 80));
    EXPECT_EQ(200, UI::ComputeDepthCellSize(2, bounds, 0.1f, 80));
    EXPECT_EQ(120, UI::ComputeDepthCellSize(2, MinMaxAABB(), 0.1f, 80)) << "no valid bounds";
    EXPECT_EQ(300, UI::ComputeDepthCellSize(5, bounds, 0.1f, 300));
}

TEST_F(CanvasBatchingTest, BucketSizeZeroReadsAsATenth)
{
    Canvas& canvas = MakeCanvas("Root");
    canvas.SetStoredSortingBucketNormalizedSize(0.0f);
    const UI::CanvasBatchParameters parameters = UI::GetCanvasBatchParameters(canvas);
    EXPECT_FLOAT_EQ(0.1f, parameters.bucketSize);
    // 80 is a tenth of the 800 wide screen. The later size of 0.001 would give 0.8, which comes
    // out as 1, so the cell never shrinks to zero.
    EXPECT_EQ(80, parameters.referenceCell) << "800 x 600 screen";
    EXPECT_TRUE(parameters.screenSpace);
    canvas.SetStoredSortingBucketNormalizedSize(0.001f);
    EXPECT_EQ(1, UI::GetCanvasBatchParameters(canvas).referenceCell) << "below 2 is raised to 1";
}

// ---- Batches through the canvas

TEST_F(CanvasBatchingTest, TwoApartImagesShareOneDrawCallAndTheirGeometryLandsInTheBuffers)
{
    Canvas& canvas = MakeCanvas("Root");
    Material& material = MakeMaterial();
    Texture2D& texture = MakeTexture();
    const uint8_t red[4] = {255, 0, 0, 255};
    MakeImage("A", *canvas.GetRectTransform(), MakeQuadMesh(0, 0, 10, 10, 0, red), material, &texture);
    // This mesh is given no colours of its own, so the bytes checked for its vertices come from
    // the element colour set next.
    CanvasRenderer& b = MakeImage("B", *canvas.GetRectTransform(), MakeQuadMesh(300, 200, 20, 20), material, &texture);
    b.SetColor(ColorRGBAf(0.0f, 1.0f, 0.0f, 0.5f));
    UpdateCanvases();

    const UI::CanvasBatchData& data = canvas.GetBatchData();
    ASSERT_EQ(1u, data.batches.size());
    ASSERT_EQ(1, data.drawCallCount);
    EXPECT_EQ(material.GetInstanceID(), data.batches[0].materialID);
    const DrawBuffersRange& range = data.drawCalls[0].range;
    EXPECT_EQ(8u, range.vertexCount);
    EXPECT_EQ(12u, range.indexCount);
    EXPECT_EQ(0u, range.firstIndex);
    EXPECT_EQ(static_cast<int32_t>(texture.GetTextureID()), TextureOf(data.drawCalls[0], "_MainTex"));

    // Each quad's own indices are 0, 1, 2, 2, 3, 0. The second quad follows four vertices in the
    // same draw call, so its indices are raised by 4.
    const std::vector<uint16_t> expectedIndices = {0, 1, 2, 2, 3, 0, 4, 5, 6, 6, 7, 4};
    EXPECT_EQ(expectedIndices, Indices(data));
    const std::vector<uint8_t> vertices = Bytes(data.vertexBuffer->GetBuffer());
    // Must stop the test on failure, because the copies below read at fixed offsets within these
    // eight vertices of 60 bytes.
    ASSERT_GE(vertices.size(), 8u * 60);
    Vector3f position;
    // Vertex 6 is the third corner of the second quad: 300 + 20 and 200 + 20. The position takes
    // the first 12 bytes of a vertex.
    std::memcpy(&position, vertices.data() + 6 * 60, 12);
    EXPECT_NEAR(320.0f, position.x, 1e-3f);
    EXPECT_NEAR(220.0f, position.y, 1e-3f);
    // Mesh colour times element colour, as bytes.
    EXPECT_EQ(255, vertices[0 * 60 + 24]);
    EXPECT_EQ(0, vertices[0 * 60 + 25]);
    // Vertex 4 is the first of the second quad, and its colour bytes start at offset 24. The alpha
    // of 0.5 gives 127.5, which is stored rounded up as 128.
    EXPECT_EQ(0, vertices[4 * 60 + 24]);
    EXPECT_EQ(255, vertices[4 * 60 + 25]);
    EXPECT_EQ(128, vertices[4 * 60 + 27]);
    float normal[3];
    std::memcpy(normal, vertices.data() + 12, 12);
    EXPECT_EQ(-1.0f, normal[2]) << "a missing normal faces the viewer";
    float tangent[4];
    // The tangent's 16 bytes run from offset 44 to 60, the end of the vertex. The mesh has none,
    // so the default with x 1 and w -1 is expected.
    std::memcpy(tangent, vertices.data() + 44, 16);
    EXPECT_EQ(1.0f, tangent[0]);
    EXPECT_EQ(-1.0f, tangent[3]);
    EXPECT_EQ(m_Device.writesBegun, m_Device.writesEnded) << "every mapped range was given back";
}

TEST_F(CanvasBatchingTest, ADrawHoldingTheGeometryKeepsItWhileTheNextBuildWritesNewBuffers)
{
    Canvas& canvas = MakeCanvas("Root");
    Material& material = MakeMaterial();
    CanvasRenderer& image = MakeImage("A", *canvas.GetRectTransform(), MakeQuadMesh(0, 0, 10, 10), material);
    UpdateCanvases();
    const UI::CanvasBatchData& data = canvas.GetBatchData();
    ASSERT_NE(nullptr, data.vertexBuffer);
    // What a draw still to be made from this build does.
    SharedGfxBuffer* held = data.vertexBuffer;
    // The canvas is no longer the sole holder after this, which is what makes the next build take
    // a new buffer instead of overwriting this one.
    held->AddRef();
    GfxBuffer* heldBuffer = held->GetBuffer();
    // Copied before the rebuild, so the later comparison would notice any write into the held
    // buffer.
    const std::vector<uint8_t> before = Bytes(heldBuffer);

    image.SetColor(ColorRGBAf(0.0f, 1.0f, 0.0f, 1.0f));
    UpdateCanvases();
    ASSERT_NE(nullptr, data.vertexBuffer);
    EXPECT_NE(held, data.vertexBuffer);
    EXPECT_NE(heldBuffer, data.vertexBuffer->GetBuffer());
    EXPECT_EQ(before, Bytes(heldBuffer));
    EXPECT_NE(before, Bytes(data.vertexBuffer->GetBuffer()));
    // The last holder deletes the old buffer.
    held->Release();
    // The release must come after the byte comparisons, because dropping this last reference
    // removes the buffer's contents from the device.
    EXPECT_EQ(0u, m_Device.contents.count(heldBuffer));

    // Alone, the canvas writes its buffer in place.
    SharedGfxBuffer* alone = data.vertexBuffer;
    // Changes the element again so that there is something to rebuild; the extra reference is gone
    // by now, so the same shared buffer is expected afterwards.
    image.SetColor(ColorRGBAf(0.0f, 0.0f, 1.0f, 1.0f));
    UpdateCanvases();
    EXPECT_EQ(alone, data.vertexBuffer);
}

TEST_F(CanvasBatchingTest, TheGeometryJobRunsOnTheDeviceUntilItsHandleIsEnded)
{
    Canvas& canvas = MakeCanvas("Root");
    MakeImage("A", *canvas.GetRectTransform(), MakeQuadMesh(0, 0, 10, 10), MakeMaterial());
    // Starts the build without the wait, so that the job can be seen while it is still open.
    UI::GetCanvasManagerPtr()->WillRenderCanvases();
    UI::CanvasBatchData& data = canvas.GetBatchData();
    // Kept in a local so the device can be asked about the same handle after the wait, whatever
    // the batch data holds by then.
    const uint32_t handle = data.geometryJobHandle;
    ASSERT_NE(0u, handle);
    EXPECT_TRUE(m_Device.IsGeometryJobHandleValid(handle));
    EXPECT_EQ(2, m_Device.writesBegun - m_Device.writesEnded) << "both ranges mapped until the wait";
    UI::WaitForBatches(data);
    EXPECT_FALSE(m_Device.IsGeometryJobHandleValid(handle));
    EXPECT_EQ(m_Device.writesBegun, m_Device.writesEnded);
    EXPECT_EQ(nullptr, data.pendingBuild);
    // Releasing after the wait finds nothing left to end.
    UI::ReleaseBatchData(data);
    EXPECT_EQ(nullptr, data.vertexBuffer);
}

// The text overlaps both images and has another texture. Merging the two images would draw the
// front one under the text or the back one over it, so they stay apart although their keys match.
// One material still gives a single batch, which here spans three draw calls.
TEST_F(CanvasBatchingTest, ImageTextImageGiveThreeDrawCalls)
{
    Canvas& canvas = MakeCanvas("Root");
    Material& material = MakeMaterial();
    Texture2D& sprite = MakeTexture();
    Texture2D& glyphs = MakeTexture(1);
    MakeImage("Back", *canvas.GetRectTransform(), MakeQuadMesh(0, 0, 100, 100), material, &sprite);
    MakeImage("Text", *canvas.GetRectTransform(), MakeQuadMesh(50, 50, 100, 100), material, &glyphs);
    MakeImage("Front", *canvas.GetRectTransform(), MakeQuadMesh(120, 120, 80, 80), material, &sprite);
    UpdateCanvases();
    const UI::CanvasBatchData& data = canvas.GetBatchData();
    ASSERT_EQ(3, data.drawCallCount);
    EXPECT_EQ(1u, data.batches.size());
    EXPECT_EQ(static_cast<int32_t>(glyphs.GetTextureID()), TextureOf(data.drawCalls[1], "_MainTex"));
    const int sampleAdd = data.drawCalls[1].properties->FindVector(FastPropertyName("_TextureSampleAdd"));
    ASSERT_GE(sampleAdd, 0);
}

// Elements with one key may overlap and still share a call, as their order is kept by the order of
// their indices within it.
TEST_F(CanvasBatchingTest, OverlappingElementsWithOneKeyShareADrawCall)
{
    Canvas& canvas = MakeCanvas("Root");
    Material& material = MakeMaterial();
    MakeImage("A", *canvas.GetRectTransform(), MakeQuadMesh(0, 0, 100, 100), material);
    MakeImage("B", *canvas.GetRectTransform(), MakeQuadMesh(50, 50, 100, 100), material);
    UpdateCanvases();
    EXPECT_EQ(1, canvas.GetBatchData().drawCallCount);
}

// The alpha texture is not part of what keeps elements apart. The element created first supplies
// the one bound for the whole call, so the second element is drawn with that one too.
TEST_F(CanvasBatchingTest, DifferentAlphaTexturesShareADrawCallUsingTheFirstOne)
{
    Canvas& canvas = MakeCanvas("Root");
    Material& material = MakeMaterial();
    Texture2D& texture = MakeTexture();
    Texture2D& alphaA = MakeTexture();
    Texture2D& alphaB = MakeTexture();
    MakeImage("A", *canvas.GetRectTransform(), MakeQuadMesh(0, 0, 10, 10), material, &texture).SetAlphaTexture(&alphaA);
    MakeImage("B", *canvas.GetRectTransform(), MakeQuadMesh(50, 0, 10, 10), material, &texture)
        .SetAlphaTexture(&alphaB);
    UpdateCanvases();
    const UI::CanvasBatchData& data = canvas.GetBatchData();
    ASSERT_EQ(1, data.drawCallCount);
    EXPECT_EQ(static_cast<int32_t>(alphaA.GetTextureID()), TextureOf(data.drawCalls[0], "_AlphaTex"));
}

TEST_F(CanvasBatchingTest, SeventyThousandVerticesOfOneKeySplitIntoTwoDrawCalls)
{
    Canvas& canvas = MakeCanvas("Root");
    Material& material = MakeMaterial();
    // Each block has 2500 quads, so 10000 vertices and 15000 indices. Six blocks make 60000
    // vertices; a seventh would pass 65535 and therefore opens the second draw call.
    Mesh& block = MakeQuadsMesh(2500);
    for (int i = 0; i < 7; ++i)
        MakeImage("Block", *canvas.GetRectTransform(), block, material);
    UpdateCanvases();
    const UI::CanvasBatchData& data = canvas.GetBatchData();
    ASSERT_EQ(2, data.drawCallCount);
    EXPECT_LE(data.drawCalls[0].range.vertexCount, 65535u);
    EXPECT_EQ(70000u, data.drawCalls[0].range.vertexCount + data.drawCalls[1].range.vertexCount);
    EXPECT_EQ(data.drawCalls[0].range.vertexCount, data.drawCalls[1].range.firstVertex);
    // The base vertex is added to each index when drawing, which is how 16-bit indices starting
    // again at 0 can reach vertices from 60000 on.
    EXPECT_EQ(static_cast<int32_t>(data.drawCalls[1].range.firstVertex), data.drawCalls[1].range.baseVertex);
    // Indices are relative to their draw call's first vertex.
    const std::vector<uint16_t> indices = Indices(data);
    // The range counts its first index in bytes, so it is halved to get a position among the
    // 16-bit values.
    const size_t secondFirst = data.drawCalls[1].range.firstIndex / 2;
    EXPECT_EQ(0u, indices[secondFirst]);
    // The second call holds one block, so its 15000 indices refer to vertices 0 to 9999.
    EXPECT_EQ(9999u, *std::max_element(indices.begin() + static_cast<std::ptrdiff_t>(secondFirst),
                                       indices.begin() + static_cast<std::ptrdiff_t>(secondFirst + 15000)));
}

TEST_F(CanvasBatchingTest, ASubMeshTooLargeForOneDrawCallIsSkippedWithOneWarning)
{
    Canvas& canvas = MakeCanvas("Root");
    Material& material = MakeMaterial();
    // Meshes stop at 65535 vertices, but a sub-mesh descriptor read from data may claim more.
    Mesh& huge = MakeQuadsMesh(10);
    // The descriptor is changed before the element is made, because the element takes its
    // sub-meshes from the mesh at that point. The release balances the reference taken here.
    SharedMeshData* shared = huge.AcquireSharedMeshData();
    shared->subMeshes[0].vertexCount = 70000;
    shared->Release();
    MakeImage("Small", *canvas.GetRectTransform(), MakeQuadMesh(0, 0, 10, 10), material);
    LogCapture log;
    CanvasRenderer& big = MakeImage("Huge", *canvas.GetRectTransform(), huge, material);
    ASSERT_EQ(70000u, big.GetSubMeshes()[0].vertexCount);
    UpdateCanvases();
    // Forces a second build with the same oversized sub-mesh; the warning must still be counted
    // once, not once per build.
    canvas.FlagForRebuild();
    UpdateCanvases();

    const std::string warning =
        "Canvas element 'Huge' has a submesh of 70000 vertices; a canvas draw call holds at most 65535. It is not "
        "drawn.";
    EXPECT_EQ(1u, log.CountOf(warning));
    for (const LogCapture::Message& message : log.Messages())
        if (message.text == warning)
        {
            // The message is tied to the element's game object, not to the renderer component or
            // the canvas.
            EXPECT_EQ(big.GetGameObject().GetInstanceID(), message.instanceID);
        }
    const UI::CanvasBatchData& data = canvas.GetBatchData();
    ASSERT_EQ(1, data.drawCallCount);
    EXPECT_EQ(4u, data.drawCalls[0].range.vertexCount);
}

TEST_F(CanvasBatchingTest, ASubMeshReachingPastItsMeshIsLeftOutAndTheRestStaysInPlace)
{
    Canvas& canvas = MakeCanvas("Root");
    Material& material = MakeMaterial();
    // Descriptors read from data may name vertices or indices the mesh does not have.
    struct Case
    {
        const char* name;
        void (*spoil)(SubMesh&);
    };
    // The quad has 4 vertices and 6 indices, so claims of 8 and 60 each reach past its data while
    // staying far below the draw call limit.
    const Case cases[] = {
        {"vertices", [](SubMesh& s) { s.vertexCount = 8; }},
        {"indices", [](SubMesh& s) { s.indexCount = 60; }},
    };
    for (const Case& c : cases)
    {
        Mesh& bad = MakeQuadMesh(0, 0, 10, 10);
        SharedMeshData* shared = bad.AcquireSharedMeshData();
        c.spoil(shared->subMeshes[0]);
        shared->Release();
        // Made before the good element, so that leaving it out has to close the gap at the start
        // of the draw call instead of merely trimming its end.
        CanvasRenderer& spoilt = MakeImage("Bad", *canvas.GetRectTransform(), bad, material);
        CanvasRenderer& good = MakeImage("Good", *canvas.GetRectTransform(), MakeQuadMesh(300, 200, 20, 20), material);
        UpdateCanvases();

        const UI::CanvasBatchData& data = canvas.GetBatchData();
        ASSERT_EQ(1, data.drawCallCount) << c.name;
        EXPECT_EQ(4u, data.drawCalls[0].range.vertexCount) << c.name;
        EXPECT_EQ(6u, data.drawCalls[0].range.indexCount) << c.name;
        // The good quad is what the draw call's vertices and indices hold.
        const std::vector<uint8_t> vertices = Bytes(data.vertexBuffer->GetBuffer());
        Vector3f first;
        std::memcpy(&first, vertices.data(), sizeof(first));
        EXPECT_EQ(Vector3f(300, 200, 0), first) << c.name;
        const std::vector<uint16_t> indices = Indices(data);
        // Compares the six indices the draw call uses; the buffer itself may be longer, as its
        // size isn't checked here.
        EXPECT_EQ((std::vector<uint16_t>{0, 1, 2, 2, 3, 0}),
                  std::vector<uint16_t>(indices.begin(), indices.begin() + 6))
            << c.name;
        // Both elements go before the next case. A good quad left over would join the next one's
        // draw call and raise its vertex count to 8.
        DestroyGameObjectHierarchy(spoilt.GetGameObject());
        DestroyGameObjectHierarchy(good.GetGameObject());
    }
}

TEST_F(CanvasBatchingTest, UndrawableElementsAreLeftOut)
{
    struct Case
    {
        const char* name;
        void (*spoil)(CanvasRenderer&, Material&);
    };
    const Case cases[] = {
        {"culled", [](CanvasRenderer& r, Material&) { r.SetCull(true); }},
        {"transparent colour", [](CanvasRenderer& r, Material&) { r.SetColor(ColorRGBAf(1, 1, 1, 0)); }},
        {"no material", [](CanvasRenderer& r, Material&) { r.SetMaterial(nullptr, 0); }},
        {"destroyed material", [](CanvasRenderer&, Material& m) { DestroyAndFreeObject(&m); }},
        {"no mesh", [](CanvasRenderer& r, Material&) { r.SetMesh(nullptr); }},
    };
    for (const Case& c : cases)
    {
        Canvas& canvas = MakeCanvas("Root");
        Material& shared = MakeMaterial();
        // A material of its own keeps the kept element unharmed when the spoilt one's material is
        // destroyed. It also means that a spoilt element drawn by mistake would show up as a
        // second draw call.
        Material& own = MakeMaterial();
        MakeImage("Kept", *canvas.GetRectTransform(), MakeQuadMesh(0, 0, 10, 10), shared);
        CanvasRenderer& spoilt = MakeImage("Spoilt", *canvas.GetRectTransform(), MakeQuadMesh(50, 0, 10, 10), own);
        // Applied before the first update, so the element is already undrawable when the canvas is
        // built for the first time.
        c.spoil(spoilt, own);
        UpdateCanvases();
        const UI::CanvasBatchData& data = canvas.GetBatchData();
        ASSERT_EQ(1, data.drawCallCount) << c.name;
        EXPECT_EQ(4u, data.drawCalls[0].range.vertexCount) << c.name;
        EXPECT_EQ(shared.GetInstanceID(), data.batches[0].materialID) << c.name;
        DestroyGameObjectHierarchy(canvas.GetGameObject());
    }
}

TEST_F(CanvasBatchingTest, ClippingSplitsDrawCallsAndSetsTheClipRectangle)
{
    Canvas& canvas = MakeCanvas("Root");
    Material& material = MakeMaterial();
    MakeImage("Open", *canvas.GetRectTransform(), MakeQuadMesh(0, 0, 10, 10), material);
    CanvasRenderer& clipped = MakeImage("Clipped", *canvas.GetRectTransform(), MakeQuadMesh(50, 0, 10, 10), material);
    // Given as position and size. The shader gets the two corners instead: 5 + 100 = 105 and 6 +
    // 50 = 56.
    clipped.EnableRectClipping(Rectf{5.0f, 6.0f, 100.0f, 50.0f});
    UpdateCanvases();
    const UI::CanvasBatchData& data = canvas.GetBatchData();
    ASSERT_EQ(2, data.drawCallCount);
    // Tells the two calls apart by their clip flag, so the test doesn't depend on which one is
    // drawn first.
    for (const UI::CanvasDrawCall& call : data.drawCalls)
    {
        const ShaderPropertySheet& sheet = *call.properties;
        const float use = sheet.GetFloatAt(sheet.FindPropertyIndex(FastPropertyName("_UseClipRect"), kShaderPropFloat));
        const Vector4f rect =
            sheet.GetVectorAt(sheet.FindPropertyIndex(FastPropertyName("_ClipRect"), kShaderPropVector));
        // A call without clipping still has a rectangle set, an infinite one that excludes
        // nothing.
        if (use == 1.0f)
            EXPECT_EQ(Vector4f(5.0f, 6.0f, 105.0f, 56.0f), rect);
        else
            EXPECT_TRUE(std::isinf(rect.x) && rect.x < 0 && std::isinf(rect.z) && rect.z > 0);
    }
}

// ---- The build straight from elements

class CanvasBatchWorkersTest : public CanvasBatchingTest
{
protected:
    // Holds copies, so a result can be compared after its batch data and device buffers have been
    // released.
    struct Output
    {
        std::vector<uint8_t> vertices;
        std::vector<uint8_t> indices;
        std::vector<std::pair<uint32_t, uint32_t>> ranges;
    };

    // The vertex and index totals must cover the sub-meshes of all elements passed in. Runs
    // schedule, wait, copy and release in that order; the copy is taken after the wait since the
    // geometry is written by a job.
    Output Build(const std::vector<UI::CanvasRenderElement>& elements, int32_t vertices, int32_t indices)
    {
        UI::CanvasBatchData data;
        UI::CanvasBatchParameters parameters;
        UI::ScheduleBatchBuild(data, static_cast<int32_t>(elements.size()), elements.data(), vertices, indices,
                               parameters, 0.75f);
        UI::WaitForBatches(data);
        Output out{
            m_Device.contents[data.vertexBuffer->GetBuffer()], m_Device.contents[data.indexBuffer->GetBuffer()], {}};
        for (const UI::CanvasDrawCall& call : data.drawCalls)
            out.ranges.emplace_back(call.range.firstVertex, call.range.vertexCount);
        // The batch data has no destructor to drop its raw buffer references, so it must be
        // released before it goes out of scope.
        UI::ReleaseBatchData(data);
        return out;
    }
};

// The first build runs before this test creates a job queue and is the reference for the others.
// How the work is divided among threads must not show in the ranges or in a single byte of either
// buffer.
TEST_F(CanvasBatchWorkersTest, OneAndManyWorkersWriteIdenticalBuffers)
{
    Material& a = MakeMaterial();
    Material& b = MakeMaterial();
    Mesh& quad = MakeQuadMesh(0, 0, 10, 10);
    Mesh& wide = MakeQuadsMesh(3);
    // The elements carry plain pointers to this data, so the references are held until the last
    // build is done.
    SharedMeshData* quadData = quad.AcquireSharedMeshData();
    SharedMeshData* wideData = wide.AcquireSharedMeshData();
    std::mt19937 random(7);
    std::uniform_real_distribution<float> position(0.0f, 2000.0f);
    std::vector<UI::CanvasRenderElement> elements(3000);
    int32_t vertices = 0;
    int32_t indices = 0;
    for (size_t i = 0; i < elements.size(); ++i)
    {
        UI::CanvasRenderElement& e = elements[i];
        // Every third element has three quads instead of one, so elements differ in size and their
        // offsets can't be had by multiplying the index by a constant. The totals come to 20000
        // vertices and 30000 indices, well below the limit of one draw call, so the splits come
        // from keys and overlaps.
        SharedMeshData* mesh = i % 3 == 0 ? wideData : quadData;
        e.meshData = mesh;
        e.subMeshes[0] = mesh->subMeshes[0];
        e.subMeshCount = 1;
        e.materialIDs[0] = (i % 5 == 0 ? b : a).GetInstanceID();
        // Cycles with a period of 4 against 5 for the material, so all eight pairs of material and
        // texture occur.
        e.textureID = static_cast<int32_t>(i % 4);
        e.elementIndex = static_cast<int32_t>(i);
        e.canvasTransform.SetIdentity();
        e.canvasTransform.Get(0, 3) = position(random);
        e.canvasTransform.Get(1, 3) = position(random);
        e.color = ColorRGBAf(0.5f, 1.0f, 0.25f, 1.0f);
        const float x = e.canvasTransform.Get(0, 3);
        const float y = e.canvasTransform.Get(1, 3);
        // No canvas prepares these elements, so the rectangle and bounds used for batching are
        // filled in by hand, at the same place as the translation in the transform.
        e.canvasRect = Vector4f(x, y, x + 10.0f, y + 10.0f);
        e.canvasBounds = MinMaxAABB(Vector3f(x, y, 0), Vector3f(x + 10, y + 10, 0));
        vertices += static_cast<int32_t>(mesh->subMeshes[0].vertexCount);
        indices += static_cast<int32_t>(mesh->subMeshes[0].indexCount);
    }

    const Output inline_ = Build(elements, vertices, indices);
    EXPECT_GT(inline_.ranges.size(), 1u);
    for (int workers : {1, 4})
    {
        CreateWorkerJobQueue("Test Jobs", "Worker Thread", workers);
        const Output threaded = Build(elements, vertices, indices);
        // The queue is torn down before the next round creates one with another number of workers,
        // and before the comparisons, which work on copies.
        DestroyJobSystem();
        EXPECT_EQ(inline_.ranges, threaded.ranges) << workers;
        EXPECT_TRUE(inline_.vertices == threaded.vertices) << workers;
        EXPECT_TRUE(inline_.indices == threaded.indices) << workers;
    }
    quadData->Release();
    wideData->Release();
}
} // namespace
