/*
 * Checks the geometry paths of a GfxDevice against an in-memory device that records its draws and
 * finished writes, so the tests can compare the drawn vertices themselves. The tests build up from
 * immediate mode to geometry jobs that fill mapped ranges, then dynamic batching and the chunks of
 * the dynamic vertex buffer. The later tests put a GfxDeviceClient in front of the same kind of
 * device, with and without a worker, and several of them compare the result with a direct run.
 * Behind a threaded client the real device's records may be read only after Finish, because the
 * worker makes them. Job tests allocate a handle, schedule with it and end it before they look at
 * the result or let the job's data go.
 */
#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstring>
#include <optional>
#include <thread>
#include <vector>

#include "Runtime/Core/Jobs/JobSystem.h"
#include "Runtime/Core/Math/Matrix4x4f.h"
#include "Runtime/GfxDevice/DynamicVBO.h"
#include "Runtime/GfxDevice/GeometryJobs.h"
#include "Runtime/GfxDevice/GeometryMemoryDeviceTestSupport.h"
#include "Runtime/GfxDevice/GfxDeviceClient.h"
#include "Runtime/GfxDevice/GfxDeviceTestSupport.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Testing/LogCapture.h"

namespace
{
// The position of a drawn immediate-mode vertex.
std::array<float, 3> DrawnPosition(const std::vector<uint8_t>& vertex)
{
    // Copies the first twelve bytes, so the vertex must hold at least that many. This also suits
    // the batching tests, whose vertices start with three floats too. memcpy is used because the
    // source is a plain byte vector.
    std::array<float, 3> p{};
    std::memcpy(p.data(), vertex.data(), sizeof p);
    return p;
}

using Triangle = std::array<std::array<float, 3>, 3>;

// Triangles of a strip as drawn: every second one turned round so that all face the same way.
std::vector<Triangle> StripTriangles(const std::vector<std::array<float, 3>>& strip)
{
    std::vector<Triangle> triangles;
    // Written as i + 2 < size rather than i < size - 2, because size is unsigned and the
    // subtraction would wrap for a strip of fewer than two vertices. Such a strip gives no
    // triangles.
    for (size_t i = 0; i + 2 < strip.size(); ++i)
    {
        // Vertices a b c d give (a, b, c) and then (c, b, d). Parity is counted from the start of
        // the strip passed in, so a chunk's triangles match those of the whole strip only if the
        // chunk starts at an even vertex of it. Vertex 766 does, counted from 0.
        if (i % 2 == 0)
            triangles.push_back({strip[i], strip[i + 1], strip[i + 2]});
        else
            triangles.push_back({strip[i + 1], strip[i], strip[i + 2]});
    }
    return triangles;
}

// A global job queue of the given size for one test, and the one there was before put back afterwards.
class ScopedJobQueue
{
public:
    explicit ScopedJobQueue(int workers)
    {
        // Asked before anything is created, since the destructor acts on the answer. If a queue
        // already exists it stays in use and `workers` has no effect.
        m_HadQueue = HasJobQueue();
        if (!m_HadQueue)
            CreateWorkerJobQueue("Geometry Test Jobs", "Geometry Worker", workers);
    }
    ~ScopedJobQueue()
    {
        // Destroys just what the constructor created. The tests declare the queue before the
        // device, so it is destroyed after the device and still exists while the device goes down.
        if (!m_HadQueue)
            DestroyJobSystem();
    }

private:
    bool m_HadQueue = false;
};

class GfxDeviceGeometry : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The copy has to be taken before the flag changes, because TearDown writes it back. With
        // native quads off, quads are drawn as triangles, and the expected counts rely on that:
        // 1000 quad vertices come out as 1500.
        m_Caps = GetGraphicsCaps();
        GetGraphicsCaps().hasNativeQuad = false;
        m_Frame = DynamicVBO::GetMainThreadFrame();
    }
    // The capabilities are global and returned by reference, so without this the changed flag
    // would leak into whatever test runs next in the process.
    void TearDown() override { GetGraphicsCaps() = m_Caps; }

    GraphicsCaps m_Caps;
    uint32_t m_Frame = 0;
};
} // namespace

// ---- Immediate mode ----

TEST_F(GfxDeviceGeometry, A800VertexStripSplitsInto768And34WithNoTriangleLost)
{
    // The device is declared inside the test, so its list of draws starts empty and holds just
    // this strip's chunks.
    GeometryMemoryDevice device;
    std::vector<std::array<float, 3>> strip;
    device.ImmediateBegin(kPrimitiveTriangleStrip, nullptr);
    for (int i = 0; i < 800; ++i)
    {
        // x grows with each vertex, so no two vertices are equal and a lost, doubled or swapped
        // one shows up in the triangle comparison. The alternating y makes a real zigzag instead
        // of a line.
        const std::array<float, 3> p{float(i), float(i % 2), 0.5f};
        strip.push_back(p);
        // The colour is set before the vertex because a vertex takes the colour current at its own
        // call. Red equals the vertex number, which the last check of this test uses.
        device.ImmediateColor(float(i), 0, 0, 1);
        device.ImmediateVertex(p[0], p[1], p[2]);
    }
    device.ImmediateEnd();

    ASSERT_EQ(2u, device.draws.size());
    EXPECT_EQ(768u, device.draws[0].vertices.size());
    EXPECT_EQ(34u, device.draws[1].vertices.size());
    // The second chunk begins with strip vertices 767 and 768 (counted from 1).
    EXPECT_EQ(strip[766], DrawnPosition(device.draws[1].vertices[0]));
    EXPECT_EQ(strip[767], DrawnPosition(device.draws[1].vertices[1]));
    std::vector<Triangle> drawn;
    for (const auto& draw : device.draws)
    {
        EXPECT_EQ(kPrimitiveTriangleStrip, draw.topology);
        EXPECT_EQ(GfxDevice::kImmediateStride, draw.stride);
        std::vector<std::array<float, 3>> positions;
        for (const auto& vertex : draw.vertices)
            positions.push_back(DrawnPosition(vertex));
        const auto triangles = StripTriangles(positions);
        drawn.insert(drawn.end(), triangles.begin(), triangles.end());
    }
    // A strip of n vertices holds n - 2 triangles: 766 from the first chunk and 32 from the
    // second, together 798 = 800 - 2. The chunks hold 802 vertices because two are repeated at the
    // break.
    EXPECT_EQ(766u + 32u, drawn.size());
    EXPECT_EQ(StripTriangles(strip), drawn);
    // The repeated vertex keeps its own colour, not the one current at the break.
    float red = 0;
    // Byte 24 is where the colour starts, after twelve bytes of position and twelve of normal.
    std::memcpy(&red, device.draws[1].vertices[0].data() + 24, sizeof red);
    EXPECT_EQ(766.0f, red);
}

TEST_F(GfxDeviceGeometry, StripsAtTheChunkLimitsKeepEveryTriangle)
{
    struct Case
    {
        int vertices;
        std::vector<size_t> drawn; // vertices of each draw
    };
    // The first chunk takes 768 vertices and a later one takes two repeated vertices plus up to
    // 766 new ones. For 1535 that means vertices 0 to 767, then 766 to 1533, then 1532 to 1534,
    // which are the sizes 768, 768 and 3. With 1534 the third chunk would hold the two repeats
    // alone, so it is not drawn.
    const Case cases[] = {
        {767, {767}},    {768, {768}}, // the next chunk holds only the two repeated vertices: nothing to draw
        {769, {768, 3}}, {1534, {768, 768}}, {1535, {768, 768, 3}},
    };
    for (const Case& c : cases)
    {
        GeometryMemoryDevice device;
        std::vector<std::array<float, 3>> strip;
        device.ImmediateBegin(kPrimitiveTriangleStrip, nullptr);
        for (int i = 0; i < c.vertices; ++i)
        {
            strip.push_back({float(i), float(i % 2), 0});
            device.ImmediateVertex(float(i), float(i % 2), 0);
        }
        device.ImmediateEnd();
        std::vector<size_t> sizes;
        std::vector<Triangle> drawn;
        for (const auto& draw : device.draws)
        {
            sizes.push_back(draw.vertices.size());
            std::vector<std::array<float, 3>> positions;
            for (const auto& vertex : draw.vertices)
                positions.push_back(DrawnPosition(vertex));
            const auto triangles = StripTriangles(positions);
            drawn.insert(drawn.end(), triangles.begin(), triangles.end());
        }
        EXPECT_EQ(c.drawn, sizes) << c.vertices;
        EXPECT_EQ(StripTriangles(strip), drawn) << c.vertices;
    }
}

TEST_F(GfxDeviceGeometry, TrianglesAndQuadsAcrossAChunkBreakLoseNothing)
{
    struct Case
    {
        int topology;
        int vertices;
        size_t drawnVertices; // after quads become triangles
    };
    // Both counts are above the 768 vertices of a strip chunk, so two draws are expected. 768
    // divides by 3 and by 4, so a break there cuts neither a triangle nor a quad. The 1000 quad
    // vertices are 250 quads, and 250 × 6 = 1500.
    for (const Case& c : {Case{kPrimitiveTriangles, 900, 900}, Case{kPrimitiveQuads, 1000, 1500}})
    {
        GeometryMemoryDevice device;
        device.ImmediateBegin(c.topology, nullptr);
        for (int i = 0; i < c.vertices; ++i)
            device.ImmediateVertex(float(i), 0, 0);
        device.ImmediateEnd();
        ASSERT_EQ(2u, device.draws.size()) << c.topology;
        size_t total = 0;
        // Tracks the largest x drawn, starting below any x in use. The total alone would not
        // notice a last vertex replaced by a copy of an earlier one.
        float last = -1;
        for (const auto& draw : device.draws)
        {
            EXPECT_EQ(kPrimitiveTriangles, draw.topology);
            total += draw.vertices.size();
            for (const auto& vertex : draw.vertices)
                last = std::max(last, DrawnPosition(vertex)[0]);
        }
        EXPECT_EQ(c.drawnVertices, total) << c.topology;
        EXPECT_EQ(float(c.vertices - 1), last) << c.topology;
    }
}

TEST_F(GfxDeviceGeometry, ImmediateEndBelowOnePrimitiveDrawsNothingButReleasesTheChunk)
{
    GeometryMemoryDevice device;
    device.ImmediateBegin(kPrimitiveTriangles, nullptr);
    // Two vertices are one short of a triangle, so nothing can be drawn, yet the end must still
    // close the primitive.
    device.ImmediateVertex(0, 0, 0);
    device.ImmediateVertex(1, 0, 0);
    device.ImmediateEnd();
    EXPECT_TRUE(device.draws.empty());
    // Closed: a new primitive opens and draws.
    device.ImmediateBegin(kPrimitiveTriangles, nullptr);
    for (int i = 0; i < 3; ++i)
        device.ImmediateVertex(float(i), 1, 0);
    device.ImmediateEnd();
    ASSERT_EQ(1u, device.draws.size());
    EXPECT_EQ(3u, device.draws[0].vertices.size());
    // An end with nothing open does nothing.
    device.ImmediateEnd();
    EXPECT_EQ(1u, device.draws.size());
}

TEST_F(GfxDeviceGeometry, ImmediateStateFollowsItsCallsAndTheMaskPicksTheDeclaredChannels)
{
    GeometryMemoryDevice device;
    // The mask is passed by address, and a null pointer in the other tests means no mask is given.
    // Bit 0 stands for position and bit 2 for colour, as the layout checks at the end of the test
    // show.
    const unsigned mask = 0x5; // position and colour
    device.ImmediateBegin(kPrimitiveTriangles, &mask);
    // A second begin while open is ignored: the first topology and mask stay.
    device.ImmediateBegin(kPrimitiveLines, nullptr);
    // Normal, colour and texture coordinates are current state that the next vertices pick up, so
    // they have to be set before the vertex loop.
    device.ImmediateNormal(0, 1, 0);
    device.ImmediateColor(0.25f, 0.5f, 0.75f, 1.0f);
    device.ImmediateTexCoordAll(1, 2, 3);
    // Comes after the call that sets every unit, so unit 2 alone differs. In the opposite order
    // that call would overwrite it, and the check for 7, 8, 9 would fail.
    device.ImmediateTexCoord(2, 7, 8, 9);
    device.ImmediateTexCoord(4, 5, 5, 5); // no such unit
    for (int i = 0; i < 3; ++i)
        device.ImmediateVertex(float(i), 0, 0);
    device.ImmediateEnd();
    ASSERT_EQ(1u, device.draws.size());
    EXPECT_EQ(kPrimitiveTriangles, device.draws[0].topology);
    GfxDevice::ImmediateVertexState drawn;
    // The whole vertex state is stored whatever the mask says. The normal therefore reads back as
    // (0, 1, 0) here although the declared layout below gives it dimension 0.
    std::memcpy(&drawn, device.draws[0].vertices[2].data(), sizeof drawn);
    EXPECT_EQ(Vector3f(2, 0, 0), drawn.position);
    EXPECT_EQ(Vector3f(0, 1, 0), drawn.normal);
    EXPECT_EQ(0.5f, drawn.color.g);
    EXPECT_EQ(Vector3f(1, 2, 3), drawn.texCoords[0]);
    EXPECT_EQ(Vector3f(7, 8, 9), drawn.texCoords[2]);
    EXPECT_EQ(Vector3f(1, 2, 3), drawn.texCoords[3]);
    ASSERT_FALSE(device.declarations.empty());
    const ChannelInfoArray& layout = device.declarations.back();
    EXPECT_EQ(3, layout[kVertexChannelPosition].dimension);
    EXPECT_EQ(0, layout[kVertexChannelNormal].dimension);
    EXPECT_EQ(4, layout[kVertexChannelColor].dimension);
    // Colour stays at byte 24 although the normal before it is not declared. Leaving a channel out
    // of the mask does not pack the vertex tighter.
    EXPECT_EQ(24, layout[kVertexChannelColor].offset);
    EXPECT_EQ(0, layout[kVertexChannelTexCoord0].dimension);
}

TEST_F(GfxDeviceGeometry, AFailedChunkDropsTheVerticesAndDrawsNothing)
{
    GeometryMemoryDevice device;
    // Set before the primitive begins, so the very first chunk fails. Six vertices would make two
    // triangles, so the empty draw list comes from the failure and not from an unfinished
    // primitive.
    device.failWrites = true;
    device.ImmediateBegin(kPrimitiveTriangles, nullptr);
    for (int i = 0; i < 6; ++i)
        device.ImmediateVertex(float(i), 0, 0);
    device.ImmediateEnd();
    EXPECT_TRUE(device.draws.empty());
}

TEST_F(GfxDeviceGeometry, ImmediateShapesDrawACubeAndADodecahedronAndReportAnUnknownOne)
{
    GeometryMemoryDevice device;
    // A cube centred on (1, 2, 3) with half extent 0.5. Its corner coordinates, such as 0.5 and
    // 1.5, are exact in a float, so the distances can be compared without a tolerance.
    device.ImmediateShape(0, 1, 2, 3, 0.5f);
    ASSERT_EQ(1u, device.draws.size());
    // 6 quads as 12 triangles, every corner on the cube.
    ASSERT_EQ(36u, device.draws[0].vertices.size());
    for (const auto& vertex : device.draws[0].vertices)
    {
        const auto p = DrawnPosition(vertex);
        EXPECT_EQ(0.5f, std::abs(p[0] - 1));
        EXPECT_EQ(0.5f, std::abs(p[1] - 2));
        EXPECT_EQ(0.5f, std::abs(p[2] - 3));
    }
    device.ImmediateShape(1, 0, 0, 0, 2.0f);
    ASSERT_EQ(2u, device.draws.size());
    // Twelve pentagons of three triangles each make 36 triangles, or 108 vertices.
    ASSERT_EQ(108u, device.draws[1].vertices.size());
    for (const auto& vertex : device.draws[1].vertices)
    {
        const auto p = DrawnPosition(vertex);
        // The corners of a regular dodecahedron lie at one distance from its centre, here 1.258408
        // for size 1 and about 2.5168 for size 2. The small tolerance takes up the rounding of the
        // square root and of the constant.
        EXPECT_NEAR(2.0f * 1.258408f, std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]), 0.01f);
    }
    // Created before the unknown shape is requested, so that the message falls within the capture.
    LogCapture log;
    device.ImmediateShape(2, 0, 0, 0, 1);
    EXPECT_EQ(2u, device.draws.size());
    EXPECT_TRUE(log.Contains("Unknown ImmediateShape"));
}

// ---- Geometry jobs ----

namespace
{
struct FillJob
{
    // Must stay the first member. The instructions carry the address of `output`, the job function
    // receives that same address, and FillGeometryJob casts it back to a FillJob.
    GeometryJobOutput output;
    uint32_t value = 0;
    // Optional count of finished runs. It is atomic because jobs that share it may run on
    // different workers at once.
    std::atomic<int>* runs = nullptr;
};

void FillGeometryJob(void* data)
{
    auto* job = static_cast<FillJob*>(data);
    // A range that could not be mapped, or was not asked for, arrives as null and is skipped. The
    // sizes are in bytes, hence the division by 4 for words and by 2 for indices.
    if (job->output.vertexData != nullptr)
        for (uint32_t i = 0; i < job->output.vertexSize / 4; ++i)
            static_cast<uint32_t*>(job->output.vertexData)[i] = job->value + i;
    // Indices keep the low 16 bits of the sum: a job with value 98000 writes 32464 first.
    if (job->output.indexData != nullptr)
        for (uint32_t i = 0; i < job->output.indexSize / 2; ++i)
            static_cast<uint16_t*>(job->output.indexData)[i] = static_cast<uint16_t>(job->value + i);
    // Counted after the writes, so a count that has gone up means the ranges are filled.
    if (job->runs != nullptr)
        job->runs->fetch_add(1);
}
} // namespace

TEST_F(GfxDeviceGeometry, GeometryJobsFillMappedRangesAndEndingTheHandleUnmapsThem)
{
    for (int workers : {0, 1, 4})
    {
        // With 0 the test makes no queue of its own, and the jobs still have to be run by the time
        // their handles are ended. The optional is declared before the device so that the queue
        // outlives it.
        std::optional<ScopedJobQueue> queue;
        if (workers != 0)
            queue.emplace(workers);
        GeometryMemoryDevice device;
        GfxBuffer* vertices = device.CreateVertexBuffer();
        GfxBuffer* indices = device.CreateIndexBuffer();
        // The hundred jobs use 100 × 40 = 4000 bytes of vertices, and the last index range ends at
        // 99 × 10 + 10 = 1000 bytes. Both fit, so no mapping fails for lack of room.
        device.UpdateBuffer(vertices, 0, 0, 4096, nullptr, false);
        device.UpdateBuffer(indices, 0, 0, 1024, nullptr, false);
        std::atomic<int> runs{0};
        // Sized once and never grown: the instructions point into its elements, and a reallocation
        // would leave those pointers dangling.
        std::vector<FillJob> jobs(100);
        std::vector<GeometryJobInstruction> instructions(jobs.size());
        for (size_t i = 0; i < jobs.size(); ++i)
        {
            jobs[i].value = uint32_t(i * 1000);
            jobs[i].runs = &runs;
            instructions[i] = {device.AllocateGeometryJobHandle(), &jobs[i].output,  vertices, uint32_t(i * 40), 40,
                               i % 2 == 0 ? indices : nullptr,     uint32_t(i * 10), 10};
        }
        device.ScheduleGeometryJobs(FillGeometryJob, instructions.data(), int(instructions.size()));
        for (const auto& instruction : instructions)
            device.EndGeometryJob(instruction.handle);
        // No further wait is needed before reading the count, because ending a handle waits for
        // its job.
        EXPECT_EQ(100, runs.load()) << workers;
        // Each of the hundred jobs unmaps a vertex range, and the fifty even ones unmap an index
        // range as well.
        EXPECT_EQ(150u, device.endWrites.size()) << workers;
        auto* memory = static_cast<GeometryMemoryDevice::MemoryBuffer*>(vertices);
        EXPECT_FALSE(memory->mapped);
        for (size_t i = 0; i < jobs.size(); ++i)
        {
            uint32_t word = 0;
            // A range of 40 bytes holds ten words, and byte 36 is the last of them, holding value
            // + 9. For job 3 that is byte 156 with the value 3009. Reading the last word shows
            // that the range was filled to its end.
            std::memcpy(&word, memory->bytes.data() + i * 40 + 36, 4);
            EXPECT_EQ(i * 1000 + 9, word) << i;
        }
        // An ended handle is stale: ending it again does nothing.
        device.EndGeometryJob(instructions[0].handle);
        EXPECT_EQ(150u, device.endWrites.size());
        device.DeleteBuffer(vertices);
        device.DeleteBuffer(indices);
    }
}

TEST_F(GfxDeviceGeometry, AnUnmappedRangeReachesTheJobAsNullAndIsNeverEnded)
{
    GeometryMemoryDevice device;
    GfxBuffer* vertices = device.CreateVertexBuffer();
    device.UpdateBuffer(vertices, 0, 0, 64, nullptr, false);
    FillJob job;
    // A non-null start value proves that the device stores null itself when the mapping fails,
    // instead of leaving the field alone.
    job.output.vertexData = &job; // overwritten by the device
    // Beyond the buffer: the mapping fails.
    const GeometryJobInstruction instruction{
        device.AllocateGeometryJobHandle(), &job.output, vertices, 32, 64, nullptr, 0, 0};
    device.ScheduleGeometryJobs(FillGeometryJob, &instruction, 1);
    EXPECT_EQ(nullptr, job.output.vertexData);
    // The size is still the 64 bytes asked for, although 32 + 64 = 96 runs past the 64-byte
    // buffer. A job must therefore test the pointer, since the size says nothing about a failed
    // mapping.
    EXPECT_EQ(64u, job.output.vertexSize);
    device.EndGeometryJob(instruction.handle);
    EXPECT_TRUE(device.endWrites.empty());
    device.DeleteBuffer(vertices);
}

TEST_F(GfxDeviceGeometry, AHandleScheduledTwiceFinishesItsFirstJobBeforeTheSecond)
{
    ScopedJobQueue queue(2);
    GeometryMemoryDevice device;
    GfxBuffer* vertices = device.CreateVertexBuffer();
    device.UpdateBuffer(vertices, 0, 0, 64, nullptr, false);
    std::atomic<int> runs{0};
    FillJob jobs[2];
    // One handle for both instructions. An entry keeps track of one open job at a time, which is
    // why the device has to deal with the first before it takes the second.
    const uint32_t handle = device.AllocateGeometryJobHandle();
    GeometryJobInstruction instructions[2];
    for (int i = 0; i < 2; ++i)
    {
        jobs[i].value = uint32_t(10 * (i + 1));
        jobs[i].runs = &runs;
        instructions[i] = {handle, &jobs[i].output, vertices, uint32_t(32 * i), 32, nullptr, 0, 0};
    }
    // The same entry twice in one call: the first job is waited for and unmapped, never left mapped.
    device.ScheduleGeometryJobs(FillGeometryJob, instructions, 2);
    // Checked before any explicit end: scheduling the second job has already waited for the first
    // and unmapped it. The second range stays mapped until the handle is ended below, which brings
    // the count to two.
    EXPECT_EQ(1u, device.endWrites.size());
    device.EndGeometryJob(handle);
    EXPECT_EQ(2, runs.load());
    EXPECT_EQ(2u, device.endWrites.size());
    device.DeleteBuffer(vertices);
}

TEST_F(GfxDeviceGeometry, AJobWaitsForItsDependencyAndTheFrameEndFinishesOpenJobs)
{
    ScopedJobQueue queue(2);
    GeometryMemoryDevice device;
    GfxBuffer* vertices = device.CreateVertexBuffer();
    device.UpdateBuffer(vertices, 0, 0, 16, nullptr, false);
    // The dependency writes the value the geometry job copies.
    struct Before
    {
        std::atomic<uint32_t> value{0};
    } before;
    JobFence dependency;
    ScheduleJob(
        dependency, [](void* data) { static_cast<Before*>(data)->value.store(4242); }, &before);
    FillJob job;
    // The fence and the user data travel in the output structure, so they must be filled in before
    // scheduling. `before` has to stay alive until both jobs have finished.
    job.output.dependency = dependency;
    job.output.userData = &before;
    const GeometryJobInstruction instruction{
        device.AllocateGeometryJobHandle(), &job.output, vertices, 0, 16, nullptr, 0, 0};
    device.ScheduleGeometryJobs(
        [](void* data)
        {
            // Here the data pointer is used as the output itself, with no surrounding structure
            // needed. The value is 4242 only if the dependency ran first; without the wait it
            // could still be 0.
            auto* output = static_cast<GeometryJobOutput*>(data);
            const uint32_t value = static_cast<Before*>(output->userData)->value.load();
            std::memcpy(output->vertexData, &value, 4);
        },
        &instruction, 1);
    // Stands in for ending the handle: it waits for the open job and unmaps its range, so the
    // buffer can be read afterwards.
    device.EndGeometryJobFrame();
    // The test's own copy of the fence is still set and is waited for separately, before `before`
    // goes out of scope.
    SyncFence(dependency);
    uint32_t written = 0;
    std::memcpy(&written, static_cast<GeometryMemoryDevice::MemoryBuffer*>(vertices)->bytes.data(), 4);
    EXPECT_EQ(4242u, written);
    EXPECT_EQ(1u, device.endWrites.size());
    // The frame end made every handle stale.
    EXPECT_FALSE(device.IsGeometryJobHandleValid(instruction.handle));
    device.DeleteBuffer(vertices);
}

namespace
{
struct ChunkJobs
{
    // Must stay first. The device is given the address of the whole structure and reads the item
    // list and the handle through it, while the callbacks cast the same address back to ChunkJobs.
    DynamicVBOGeometryJobData data;
    DynamicVBOGeometryJobItem items[3];
    // Counts runs of the combine callback. It is atomic because that callback may run on a worker.
    std::atomic<int> combined{0};
};

// Runs once for each item, possibly on several workers at the same time. An item writes just its
// own ranges, so no lock is needed. The byte value index + 1 tells the items apart.
void FillChunkItem(void* data, unsigned index)
{
    auto* jobs = static_cast<ChunkJobs*>(data);
    const DynamicVBOGeometryJobItem& item = jobs->items[index];
    if (item.vertexPointer != nullptr)
        std::memset(item.vertexPointer, int(index + 1), size_t(item.vertexCount) * item.vertexStride);
    for (uint32_t i = 0; item.indexPointer != nullptr && i < item.indexCount; ++i)
        item.indexPointer[i] = static_cast<uint16_t>(index * 100 + i);
}
} // namespace

TEST_F(GfxDeviceGeometry, DynamicVBOJobsShareOneChunkAlignedToEachItemsStride)
{
    ScopedJobQueue queue(3);
    GeometryMemoryDevice device;
    ChunkJobs jobs;
    jobs.data.items = jobs.items;
    jobs.data.jobHandle = device.AllocateGeometryJobHandle();
    // The pointers start as null and the device fills them in while scheduling. The sizes read as
    // vertex count, index count and stride: 3 vertices of 12 bytes with 6 indices, then 2 vertices
    // of 16 bytes without indices, then 3 indices without vertices.
    jobs.items[0] = {nullptr, nullptr, 3, 6, 12, 0};
    jobs.items[1] = {nullptr, nullptr, 2, 0, 16, 0};
    jobs.items[2] = {nullptr, nullptr, 0, 3, 0, 0};
    DynamicVBOChunkHandle chunk;
    device.ScheduleDynamicVBOGeometryJobs(
        FillChunkItem, [](void* data) { static_cast<ChunkJobs*>(data)->combined.fetch_add(1); }, &jobs, 3,
        kPrimitiveTriangles, &chunk);
    // The pointers can be checked before the job has ended because they are set by the time
    // scheduling returns.
    ASSERT_NE(nullptr, chunk.vertexPointer);
    auto* base = static_cast<uint8_t*>(chunk.vertexPointer);
    EXPECT_EQ(base, jobs.items[0].vertexPointer);
    // 36 bytes rounded up to the next multiple of 16.
    EXPECT_EQ(base + 48, jobs.items[1].vertexPointer);
    EXPECT_EQ(nullptr, jobs.items[2].vertexPointer);
    EXPECT_EQ(nullptr, jobs.items[1].indexPointer);
    // Index ranges follow one another in item order. Item 1 asks for none and takes no room, so
    // item 2 starts right after the six of item 0.
    EXPECT_EQ(chunk.indexPointer + 6, jobs.items[2].indexPointer);
    device.EndGeometryJob(jobs.data.jobHandle);
    // The combine callback runs once for the whole job and not once per item. Ending the handle
    // waits for it too.
    EXPECT_EQ(1, jobs.combined.load());
    // The chunk was given back: drawing it reads what the jobs wrote.
    const uint32_t channels = 1;
    device.GetDynamicVBO()->DrawChunk(chunk, &channels, 1, nullptr, nullptr, 0);
    ASSERT_EQ(1u, device.draws.size());
    EXPECT_EQ(48u, device.draws[0].stride); // the least common multiple of 12 and 16
    // Drawn without ranges, the chunk covers all its indices: 6 + 0 + 3 = 9.
    EXPECT_EQ(9u, device.draws[0].vertices.size());
}

namespace
{
// One item of four vertices, filled with one byte value.
struct ValueChunkJob
{
    DynamicVBOGeometryJobData data;
    DynamicVBOGeometryJobItem item;
    uint8_t value = 0;
};

// The index is ignored because these jobs have a single item.
void FillValueChunkItem(void* data, unsigned)
{
    auto* job = static_cast<ValueChunkJob*>(data);
    if (job->item.vertexPointer != nullptr)
        std::memset(job->item.vertexPointer, job->value, size_t(job->item.vertexCount) * job->item.vertexStride);
}
} // namespace

TEST_F(GfxDeviceGeometry, ASecondDynamicVBOJobNeverTakesOrReleasesTheChunkOfAnOpenOne)
{
    ScopedJobQueue queue(2);
    // Both ways of overlapping are covered: two handles open together, and one handle scheduled
    // again while its first job is still open.
    for (bool sameHandle : {false, true})
    {
        GeometryMemoryDevice device;
        ValueChunkJob jobs[2];
        DynamicVBOChunkHandle chunks[2];
        const uint32_t firstHandle = device.AllocateGeometryJobHandle();
        for (int j = 0; j < 2; ++j)
        {
            jobs[j].data.items = &jobs[j].item;
            // The first job always uses the first handle. The second allocates a new one unless
            // the round is about sharing.
            jobs[j].data.jobHandle = (sameHandle || j == 0) ? firstHandle : device.AllocateGeometryJobHandle();
            jobs[j].item = {nullptr, nullptr, 4, 0, 16, 0};
            // The jobs write 0x10 and 0x20, so a chunk handed to both would show the wrong byte
            // when it is drawn.
            jobs[j].value = uint8_t(0x10 * (j + 1));
            device.ScheduleDynamicVBOGeometryJobs(FillValueChunkItem, nullptr, &jobs[j], 1, kPrimitiveTriangles,
                                                  &chunks[j]);
        }
        // In the shared round this ends one handle twice. The second call finds it stale and does
        // nothing, so the loop needs no special case.
        for (const ValueChunkJob& job : jobs)
            device.EndGeometryJob(job.data.jobHandle);
        // Each chunk was given back once, with its own job's vertices in it.
        const uint32_t channels = 1;
        for (int j = 0; j < 2; ++j)
        {
            // Emptied so that the checks below see just the draw of this chunk.
            device.draws.clear();
            device.GetDynamicVBO()->DrawChunk(chunks[j], &channels, 1, nullptr, nullptr, 0);
            ASSERT_EQ(1u, device.draws.size()) << sameHandle << j;
            ASSERT_EQ(4u, device.draws[0].vertices.size()) << sameHandle << j;
            for (const auto& vertex : device.draws[0].vertices)
                for (uint8_t byte : vertex)
                    ASSERT_EQ(jobs[j].value, byte) << "same handle " << sameHandle << ", job " << j;
        }
        // One finished write for each chunk, as no indices were asked for. A chunk released twice
        // or never would change the count.
        EXPECT_EQ(2u, device.endWrites.size()) << sameHandle;
    }
}

TEST_F(GfxDeviceGeometry, AJobWhoseDependencyIsAlreadyDoneRunsAtOnce)
{
    ScopedJobQueue queue(2);
    GeometryMemoryDevice device;
    GfxBuffer* vertices = device.CreateVertexBuffer();
    device.UpdateBuffer(vertices, 0, 0, 16, nullptr, false);
    std::atomic<int> runs{0};
    FillJob jobs[2];
    JobFence done;
    ScheduleJob(
        done, [](void*) {}, nullptr);
    SyncFenceNoClear(done); // finished but still set
    // The copy is taken between the two waits, so job 0 carries a finished fence that is still
    // set, while job 1 gets the cleared one. Moved after the second wait, both jobs would test the
    // cleared case.
    jobs[0].output.dependency = done;
    SyncFence(done); // finished and cleared
    jobs[1].output.dependency = done;
    GeometryJobInstruction instructions[2];
    for (int i = 0; i < 2; ++i)
    {
        jobs[i].value = uint32_t(100 * (i + 1));
        jobs[i].runs = &runs;
        // Each job gets 8 bytes, or two words: job 0 fills words 0 and 1, job 1 fills words 2 and
        // 3. That is why the checks below look at words 0 and 2.
        instructions[i] = {
            device.AllocateGeometryJobHandle(), &jobs[i].output, vertices, uint32_t(8 * i), 8, nullptr, 0, 0};
    }
    device.ScheduleGeometryJobs(FillGeometryJob, instructions, 2);
    for (const auto& instruction : instructions)
        device.EndGeometryJob(instruction.handle);
    EXPECT_EQ(2, runs.load());
    EXPECT_EQ(2u, device.endWrites.size());
    const auto* memory = static_cast<GeometryMemoryDevice::MemoryBuffer*>(vertices);
    uint32_t words[4] = {};
    std::memcpy(words, memory->bytes.data(), sizeof words);
    EXPECT_EQ(100u, words[0]);
    EXPECT_EQ(200u, words[2]);
    device.DeleteBuffer(vertices);
}

// ---- Dynamic batching ----

TEST_F(GfxDeviceGeometry, TheEligibilityTestKeepsTheVertexAndAttributeLimits)
{
    // The first flag says that the mesh has index data and the second that its layout can be
    // batched. Both are needed.
    const DynamicBatchMeshInfo batchable{true, true};
    struct Case
    {
        DynamicBatchMeshInfo mesh;
        unsigned mask;
        unsigned vertices;
        bool expected;
    };
    // Two limits apply together: at most 300 vertices, and at most 900 for vertices times
    // channels, with both limits themselves still allowed. 301 vertices with one channel are far
    // below 900, so the vertex limit alone refuses them.
    const Case cases[] = {
        {batchable, 0x7, 300, true},    // 3 channels × 300 = 900
        {batchable, 0xF, 300, false},   // 4 channels × 300 = 1200
        {batchable, 0x1, 301, false},   // too many vertices whatever the channels
        {batchable, 0xF, 225, true},    // 4 × 225 = 900
        {{false, true}, 0x1, 3, false}, // no index data
        {{true, false}, 0x1, 3, false}, // the layout cannot be batched
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, GfxDevice::CanDynamicBatchMesh(c.mesh, c.mask, c.vertices))
            << c.mask << " " << c.vertices;
}

namespace
{
// Position and a 4-byte colour: 16 bytes a vertex, batched without normals.
struct BatchVertex
{
    float x, y, z;
    uint32_t colour;
};

VertexDataSource BatchSource(const std::vector<BatchVertex>& vertices)
{
    // Only the address of the vertices is kept, so the vector must stay alive while the source is
    // in use.
    VertexDataSource source;
    source.vertices = vertices.data();
    source.stride = sizeof(BatchVertex);
    // The part that is not transformed is the colour: four bytes, right after the three position
    // floats.
    source.extraOffset = 12;
    source.extraBytes = 4;
    return source;
}
} // namespace

TEST_F(GfxDeviceGeometry, ABatchTransformsEachMeshAndDrawsThemAllInOneCall)
{
    GeometryMemoryDevice device;
    const std::vector<BatchVertex> quad = {{0, 0, 0, 1}, {1, 0, 0, 2}, {1, 1, 0, 3}, {0, 1, 0, 4}};
    const uint16_t indices[6] = {0, 1, 2, 0, 2, 3};
    const ChannelAssignments channels{0x5};
    // Begin opens the chunk for the whole batch, so its room has to cover all the meshes to come.
    // Ten quads need 40 vertices and 60 indices, well within the 400 and 600 asked for here.
    device.BeginDynamicBatching(&channels, 0x5, sizeof(BatchVertex), nullptr, 400, 600, kPrimitiveTriangles);
    for (int i = 0; i < 10; ++i)
    {
        Matrix4x4f transform;
        // Mesh i moves by 10 × i along x. The quads are one unit wide, so the drawn x shows which
        // mesh a vertex came from.
        transform.SetTranslate(Vector3f(float(i * 10), 0, 0));
        device.DynamicBatchAddMesh(transform, BatchSource(quad), 0, 4, indices, 6, 0);
    }
    device.EndDynamicBatching(0);
    ASSERT_EQ(1u, device.draws.size());
    ASSERT_EQ(60u, device.draws[0].vertices.size());
    for (int i = 0; i < 10; ++i)
        for (int k = 0; k < 6; ++k)
        {
            // The draw is compared index by index: vertex 6 × i + k must be source vertex
            // indices[k] of mesh i, moved in x and with its colour untouched.
            BatchVertex drawn;
            std::memcpy(&drawn, device.draws[0].vertices[size_t(i * 6 + k)].data(), sizeof drawn);
            const BatchVertex& source = quad[indices[k]];
            EXPECT_EQ(source.x + float(i * 10), drawn.x);
            EXPECT_EQ(source.colour, drawn.colour);
        }
    const auto& draws = device.GetFrameStats().draws;
    EXPECT_EQ(1, draws.dynamicBatches);
    EXPECT_EQ(10, draws.dynamicBatchedMeshes);
    EXPECT_EQ(20, draws.dynamicBatchedPrimitives);
    // Counts the 4 source vertices of each mesh, 40 in all, and not the 60 that the indices expand
    // to.
    EXPECT_EQ(40, draws.dynamicBatchedVertices);
    // The vertices are already transformed when they are written, so a world matrix other than
    // identity would move them a second time.
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(Matrix4x4f::identity[i], device.GetWorldMatrix()[i]) << i;
}

TEST_F(GfxDeviceGeometry, ABatchLeavesOutMeshesWhoseIndicesWouldPassSixteenBits)
{
    GeometryMemoryDevice device;
    // 256 vertices a mesh, 85 triangles over them; 257 meshes would need index 65536.
    std::vector<BatchVertex> mesh;
    for (int v = 0; v < 256; ++v)
        mesh.push_back({float(v), 0, 0, 0});
    std::vector<uint16_t> indices;
    for (int i = 0; i < 255; ++i)
        indices.push_back(static_cast<uint16_t>(i));
    const ChannelAssignments channels{0x5};
    device.BeginDynamicBatching(&channels, 0x5, sizeof(BatchVertex), nullptr, 70000, 70000, kPrimitiveTriangles);
    // Mesh m starts at vertex 256 × m. Mesh 255 ends at 65535, the largest 16-bit index, so 256
    // meshes fit and the last four of the 260 are left out.
    for (int m = 0; m < 260; ++m)
    {
        Matrix4x4f transform;
        transform.SetTranslate(Vector3f(float(m * 1000), 0, 0));
        device.DynamicBatchAddMesh(transform, BatchSource(mesh), 0, 256, indices.data(), 255, 0);
    }
    device.EndDynamicBatching(0);
    ASSERT_EQ(1u, device.draws.size());
    ASSERT_EQ(256u * 255u, device.draws[0].vertices.size());
    for (size_t i = 0; i < device.draws[0].vertices.size(); ++i)
    {
        BatchVertex drawn;
        std::memcpy(&drawn, device.draws[0].vertices[i].data(), sizeof drawn);
        // Each mesh draws 255 indices, so i / 255 is the mesh and i % 255 the vertex in it: i =
        // 256 gives mesh 1, vertex 1 and x = 1001. The sum is done in integers, and the largest
        // value, 255254, is still exact in a float.
        ASSERT_EQ(float(i / 255 * 1000 + i % 255), drawn.x) << i;
    }
    EXPECT_EQ(256, device.GetFrameStats().draws.dynamicBatchedMeshes);
}

TEST_F(GfxDeviceGeometry, StripsJoinWithDegenerateTrianglesAndQuadsBecomeTriangles)
{
    {
        GeometryMemoryDevice device;
        const std::vector<BatchVertex> strip = {{0, 0, 0, 0}, {0, 1, 0, 0}, {1, 0, 0, 0}};
        const uint16_t indices[3] = {0, 1, 2};
        device.BeginDynamicBatching(nullptr, 0x1, sizeof(BatchVertex), nullptr, 100, 100, kPrimitiveTriangleStrip);
        for (int i = 0; i < 2; ++i)
        {
            Matrix4x4f transform;
            // The shift by 10 lets x alone tell the two strips apart, 0 and 1 against 10 and 11.
            transform.SetTranslate(Vector3f(float(i * 10), 0, 0));
            device.DynamicBatchAddMesh(transform, BatchSource(strip), 0, 3, indices, 3, 0);
        }
        device.EndDynamicBatching(0);
        ASSERT_EQ(1u, device.draws.size());
        // 3, then the joint (last, first new), the 3 new ones and the odd mesh's repeated last index.
        std::vector<float> xs;
        for (const auto& vertex : device.draws[0].vertices)
            xs.push_back(DrawnPosition(vertex)[0]);
        EXPECT_EQ((std::vector<float>{0, 0, 1, 1, 10, 10, 10, 11, 11}), xs);
        // The second mesh's first real triangle starts at an even position: same winding as the first.
        EXPECT_EQ(0u, (xs.size() - 4 - 1) % 2);
    }
    {
        GeometryMemoryDevice device;
        const std::vector<BatchVertex> quad = {{0, 0, 0, 0}, {1, 0, 0, 0}, {1, 1, 0, 0}, {0, 1, 0, 0}};
        const uint16_t indices[4] = {0, 1, 2, 3};
        // Two quads fill the 8 vertices and 8 indices asked for exactly. The conversion then turns
        // 8 quad indices into 12 triangle indices, so the room is stated in what the caller adds
        // and not in what is drawn.
        device.BeginDynamicBatching(nullptr, 0x1, sizeof(BatchVertex), nullptr, 8, 8, kPrimitiveQuads);
        device.DynamicBatchAddMesh(Matrix4x4f::identity, BatchSource(quad), 0, 4, indices, 4, 0);
        device.DynamicBatchAddMesh(Matrix4x4f::identity, BatchSource(quad), 0, 4, indices, 4, 0);
        device.EndDynamicBatching(0);
        ASSERT_EQ(1u, device.draws.size());
        EXPECT_EQ(kPrimitiveTriangles, device.draws[0].topology);
        EXPECT_EQ(12u, device.draws[0].vertices.size());
        // Counted after the conversion, as four triangles and not as two quads.
        EXPECT_EQ(4, device.GetFrameStats().draws.dynamicBatchedPrimitives);
    }
}

TEST_F(GfxDeviceGeometry, WithoutAChunkTheBatchIgnoresItsMeshesAndItsEnd)
{
    GeometryMemoryDevice device;
    // Set before the batch begins, so Begin gets no chunk. The calls after it are still made, as a
    // caller would make them, and have to cope with that.
    device.failWrites = true;
    const std::vector<BatchVertex> quad = {{0, 0, 0, 0}, {1, 0, 0, 0}, {1, 1, 0, 0}};
    const uint16_t indices[3] = {0, 1, 2};
    device.BeginDynamicBatching(nullptr, 0x1, sizeof(BatchVertex), nullptr, 8, 8, kPrimitiveTriangles);
    device.DynamicBatchAddMesh(Matrix4x4f::identity, BatchSource(quad), 0, 3, indices, 3, 0);
    device.EndDynamicBatching(0);
    EXPECT_TRUE(device.draws.empty());
    // A batch that never drew is not counted in the statistics either.
    EXPECT_EQ(0, device.GetFrameStats().draws.dynamicBatches);
}

TEST_F(GfxDeviceGeometry, AppendedGeometryAdvancesByItsLayoutsStrideAndRebasesIndices)
{
    struct Case
    {
        unsigned flags;
        size_t stride;
    };
    // The stride follows from the flags: 24 bytes with none, 12 more with bit 1 and another 16
    // with bit 7. If the stride were wrong, both the write position and the x of the second vertex
    // would be off.
    for (const Case& c : {Case{0, 24}, Case{1u << 1, 36}, Case{(1u << 1) | (1u << 7), 52}})
    {
        std::vector<float> source(2 * c.stride / 4, 0.0f);
        source[0] = 1;            // first vertex x
        source[c.stride / 4] = 2; // second vertex x
        // Eight spare bytes after the two vertices keep the value 0xEE unless something writes
        // past the end.
        std::vector<uint8_t> out(2 * c.stride + 8, 0xEE);
        uint16_t indexOut[4] = {};
        const uint16_t indices[3] = {0, 1, 1};
        // Both write pointers are moved on by the call, so that a caller can append the next mesh
        // where this one stopped.
        uint8_t* vertexWrite = out.data();
        uint16_t* indexWrite = indexOut;
        Matrix4x4f transform;
        transform.SetTranslate(Vector3f(5, 0, 0));
        // The last argument is the first vertex number of this mesh. It is added to the indices,
        // so 0, 1, 1 become 7, 8, 8.
        GfxDevice::AppendTransformedGeometry(vertexWrite, indexWrite, c.flags, source.data(), transform, 2, indices, 3,
                                             7);
        EXPECT_EQ(out.data() + 2 * c.stride, vertexWrite) << c.flags;
        EXPECT_EQ(indexOut + 3, indexWrite);
        EXPECT_EQ(7, indexOut[0]);
        EXPECT_EQ(8, indexOut[2]);
        float x = 0;
        std::memcpy(&x, out.data() + c.stride, 4);
        // The source x of 2 moved by 5. It is the second vertex that is read, which also checks
        // that the output advanced by one whole stride.
        EXPECT_EQ(7.0f, x) << c.flags;
        EXPECT_EQ(0xEE, out[2 * c.stride]) << "nothing past the last vertex";
    }
}

// ---- Through the client ----

void SlowFillGeometryJob(void* data)
{
    // The delay keeps the job unfinished for a while after it is scheduled. An end that did not
    // wait would then return with the run count still at 0.
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    FillGeometryJob(data);
}

// Behind the threaded client the job runs on the worker's side; ending its handle must still wait for it, since
// the caller frees the job's inputs right after.
TEST_F(GfxDeviceGeometry, EndingAHandleBehindTheThreadedClientWaitsForItsJob)
{
    // Declared before the client that uses it, so it is destroyed after the client.
    GeometryMemoryDevice real;
    GfxDeviceClient client(true, 0, 1 << 20);
    client.AttachRealDevice(&real, false);
    GfxBuffer* vertices = client.CreateVertexBuffer();
    std::vector<uint8_t> zeros(64, 0);
    client.UpdateBuffer(vertices, 0, 0, zeros.size(), zeros.data(), false);
    std::atomic<int> runs{0};
    FillJob job;
    job.value = 5;
    job.runs = &runs;
    const GeometryJobInstruction instruction{
        client.AllocateGeometryJobHandle(), &job.output, vertices, 0, 8, nullptr, 0, 0};
    client.ScheduleGeometryJobs(SlowFillGeometryJob, &instruction, 1);
    client.EndGeometryJob(instruction.handle);
    // Read right after the end, with no Finish in between: a Finish would hide a missing wait.
    EXPECT_EQ(1, runs.load());
    client.DeleteBuffer(vertices);
    client.Finish();
}

TEST_F(GfxDeviceGeometry, TheClientEndsOnlyItsOwnLiveHandlesAndTheRealDeviceUnmaps)
{
    for (bool threaded : {false, true})
    {
        GeometryMemoryDevice real;
        {
            GfxDeviceClient client(threaded, 0, 1 << 20);
            client.AttachRealDevice(&real, false);
            GfxBuffer* vertices = client.CreateVertexBuffer();
            std::vector<uint8_t> zeros(64, 0);
            client.UpdateBuffer(vertices, 0, 0, zeros.size(), zeros.data(), false);
            FillJob job;
            job.value = 77;
            const GeometryJobInstruction instruction{
                client.AllocateGeometryJobHandle(), &job.output, vertices, 0, 8, nullptr, 0, 0};
            client.ScheduleGeometryJobs(FillGeometryJob, &instruction, 1);
            // The version part of a handle begins at bit 24, so the slot is the same and just the
            // version differs. The live job must not be ended by this call.
            client.EndGeometryJob(instruction.handle + (1u << 24)); // another version: stale
            client.EndGeometryJob(instruction.handle);
            client.EndGeometryJob(instruction.handle); // already ended
            // The real device unmaps on the worker's side when threaded, so its records are
            // complete only after this. Three end calls must have led to one finished write.
            client.Finish();
            EXPECT_EQ(1u, real.endWrites.size()) << threaded;
            // The client hands out a buffer object of its own, so the real one has to be fetched
            // before it can be read as a MemoryBuffer.
            auto* memory = static_cast<GeometryMemoryDevice::MemoryBuffer*>(GetRealBuffer(vertices));
            ASSERT_NE(nullptr, memory);
            uint32_t first = 0;
            std::memcpy(&first, memory->bytes.data(), 4);
            EXPECT_EQ(77u, first) << threaded;
            client.DeleteBuffer(vertices);
            client.Finish();
        }
    }
}

// ---- The client's dynamic vertex buffer ----

namespace
{
struct ClientChunkCase
{
    const char* name;
    uint32_t stride;
    uint32_t vertices;
    uint32_t indices;
    int topology;
    // What is given back at the release, which may be less than was asked for. The draw uses these
    // numbers.
    uint32_t releasedVertices;
    uint32_t releasedIndices;
};

// Indexed and plain triangles, quads turned into triangles with and without indices, a release short of the
// request, and a chunk four times the ring of the threaded client below.
constexpr ClientChunkCase kClientChunkCases[] = {
    {"indexed triangles", 12, 6, 9, kPrimitiveTriangles, 6, 9},
    {"plain triangles", 16, 9, 0, kPrimitiveTriangles, 9, 0},
    {"plain quads", 8, 8, 0, kPrimitiveQuads, 8, 0},
    {"indexed quads", 8, 4, 8, kPrimitiveQuads, 4, 8},
    {"fewer vertices released", 12, 10, 0, kPrimitiveTriangles, 6, 0},
    {"larger than the ring", 32, 2048, 3000, kPrimitiveTriangles, 2046, 2997},
};
// 16384 bytes. The last case needs 32 × 2048 = 65536 bytes for its vertices alone, so it cannot
// lie in the ring in one piece.
constexpr uint32_t kClientChunkRing = 1u << 14;

// Every case filled, released and drawn through the device's dynamic vertex buffer, in one frame.
void DriveClientChunks(GfxDevice& device)
{
    DynamicVBO* vbo = device.GetDynamicVBO();
    ASSERT_NE(nullptr, vbo);
    for (const ClientChunkCase& c : kClientChunkCases)
    {
        DynamicVBOChunkHandle chunk;
        // An ASSERT in a helper returns from the helper alone. The tests therefore go on and
        // compare the number of draws themselves.
        ASSERT_TRUE(vbo->GetChunk(c.stride, c.vertices, c.indices, c.topology, chunk)) << c.name;
        auto* bytes = static_cast<uint8_t*>(chunk.vertexPointer);
        // The byte pattern repeats after 256 bytes and starts at the stride, so shifted data or
        // data of another stride does not match. With stride 12 it runs 12, 19, 26 and so on.
        for (uint32_t i = 0; i < c.stride * c.vertices; ++i)
            bytes[i] = static_cast<uint8_t>(i * 7 + c.stride);
        // The remainder keeps the indices below the released vertex count, since a vertex past it
        // is never written to the real buffer. With 6 vertices they run 0, 5, 4, 3, 2, 1, 0, 5, 4.
        for (uint32_t i = 0; i < c.indices; ++i)
            chunk.indexPointer[i] = static_cast<uint16_t>((i * 5) % c.releasedVertices);
        // The order is fixed: get, fill, release, draw. The contents are handed over at the
        // release, so nothing may be written through the chunk's pointers afterwards.
        vbo->ReleaseChunk(chunk, c.releasedVertices, c.releasedIndices);
        const uint32_t channels = 1;
        vbo->DrawChunk(chunk, &channels, 1, nullptr, nullptr, 0);
    }
}

// Main and render frame counters moved apart (as other buffers and frames leave them), then a frame end through
// `device`: its buffer, made later on the worker, must accept the frame's handles.
void EndFrameAfterDrift(GfxDevice& device)
{
    // Two frames are begun without telling the device, and the number of the third is passed to
    // it. The main counter thus runs ahead of what the device has seen.
    DynamicVBO::BeginFrame();
    DynamicVBO::BeginFrame();
    device.EndDynamicVBOFrame(DynamicVBO::BeginFrame());
}
} // namespace

TEST_F(GfxDeviceGeometry, ChunksThroughTheClientReachTheRealBufferAsDirectOnes)
{
    std::vector<GeometryMemoryDevice::Draw> direct;
    std::vector<size_t> directWrites;
    {
        GeometryMemoryDevice device;
        EndFrameAfterDrift(device);
        DriveClientChunks(device);
        // Copied out because the device, and its records with it, goes away at the end of this
        // block.
        direct = device.draws;
        directWrites = device.endWrites;
    }
    ASSERT_EQ(std::size(kClientChunkCases), direct.size());
    for (bool threaded : {false, true})
    {
        GeometryMemoryDevice real;
        // Made on this thread before the client takes the device.
        ASSERT_FALSE(real.GetDynamicVBO()->IsOffMainThread());
        {
            GfxDeviceClient client(threaded, 0, kClientChunkRing);
            client.AttachRealDevice(&real, false);
            EndFrameAfterDrift(client);
            DriveClientChunks(client);
            // Waits until the worker has made the draws. The checks that follow read the real
            // device's lists from this thread.
            client.Finish();
            // The worker's chunks went through a buffer of its own, stamped by the render frame counter.
            EXPECT_EQ(threaded, real.GetDynamicVBO()->IsOffMainThread());
        }
        // An ASSERT, because the loop below indexes both lists by the length of the first.
        ASSERT_EQ(direct.size(), real.draws.size()) << threaded;
        for (size_t i = 0; i < direct.size(); ++i)
        {
            EXPECT_EQ(direct[i].topology, real.draws[i].topology) << kClientChunkCases[i].name << threaded;
            EXPECT_EQ(direct[i].stride, real.draws[i].stride) << kClientChunkCases[i].name << threaded;
            EXPECT_EQ(direct[i].vertices, real.draws[i].vertices) << kClientChunkCases[i].name << threaded;
        }
        // Only the released vertices travelled and were written: 6 × 12 bytes of the short release.
        EXPECT_EQ(directWrites, real.endWrites) << threaded;
    }
    // Makes sure that the comparison above did include the short release: 72 bytes written,
    // although 10 × 12 = 120 were asked for.
    EXPECT_NE(directWrites.end(), std::find(directWrites.begin(), directWrites.end(), size_t(6 * 12)));
}

TEST_F(GfxDeviceGeometry, EmptyReleasesAndDrawsOfNothingRecordNothing)
{
    GeometryMemoryDevice real;
    {
        GfxDeviceClient client(true, 0, kClientChunkRing);
        client.AttachRealDevice(&real, false);
        EndFrameAfterDrift(client);
        DynamicVBO* vbo = client.GetDynamicVBO();
        // The write offset of the command stream tells whether a call recorded anything: it moves
        // if a command was added and stays put if not.
        ThreadedStreamBuffer& stream = *client.GetCommandStream();
        const uint32_t channels = 1;
        struct Step
        {
            const char* name;
            uint32_t indices;        // asked for
            uint32_t released[2];    // vertices, indices
            bool drawWithEmptyRange; // else no ranges
            bool drawRecorded;       // no ranges after a release of some vertices: recorded, drawing nothing there
        };
        const Step steps[] = {
            {"no vertices released", 0, {0, 0}, false, false},
            {"no indices released after asking for some", 6, {4, 0}, false, true},
            {"a range of no vertices", 6, {4, 0}, true, false},
        };
        for (const Step& step : steps)
        {
            DynamicVBOChunkHandle chunk;
            ASSERT_TRUE(vbo->GetChunk(16, 4, step.indices, kPrimitiveTriangles, chunk)) << step.name;
            std::memset(chunk.vertexPointer, 1, 64);
            // Taken once and used for both checks. That works because none of these releases may
            // record anything, so a later difference can come only from the draw.
            const uint32_t before = stream.GetWriteOffset();
            vbo->ReleaseChunk(chunk, step.released[0], step.released[1]);
            EXPECT_EQ(before, stream.GetWriteOffset()) << step.name;
            // A range with the right stride but no vertices and no indices. It must be dropped
            // before it becomes a command.
            const DynamicVBOChunkRange empty{16, 0, 0, 0, 0};
            vbo->DrawChunk(chunk, &channels, 1, nullptr, step.drawWithEmptyRange ? &empty : nullptr,
                           step.drawWithEmptyRange ? 1 : 0);
            EXPECT_EQ(step.drawRecorded, before != stream.GetWriteOffset()) << step.name;
        }
        client.Finish();
    }
    // Not even the recorded draw may start a write, since no release passed on any contents.
    EXPECT_EQ(0, real.beginWrites);
    EXPECT_TRUE(real.draws.empty());
}

TEST_F(GfxDeviceGeometry, ANonSerializingClientHandsOutTheRealBuffersMemory)
{
    GeometryMemoryDevice real;
    GfxDeviceClient client(false, 0, kClientChunkRing);
    client.AttachRealDevice(&real, false);
    DynamicVBO* vbo = client.GetDynamicVBO();
    // The client has a dynamic vertex buffer object of its own, yet the memory it hands out below
    // belongs to the real one.
    ASSERT_NE(real.GetDynamicVBO(), vbo);
    DynamicVBOChunkHandle chunk;
    ASSERT_TRUE(vbo->GetChunk(16, 3, 0, kPrimitiveTriangles, chunk));
    const auto& buffers = static_cast<GenericDynamicVBO*>(real.GetDynamicVBO())->GetVertexBuffers();
    ASSERT_EQ(1u, buffers.size());
    auto* memory = static_cast<GeometryMemoryDevice::MemoryBuffer*>(buffers[0]);
    // The chunk is the first in a new buffer, so it starts at the buffer's first byte. Equal
    // addresses mean that the caller writes straight into it and no copy is made at the release.
    EXPECT_EQ(memory->bytes.data(), chunk.vertexPointer);
    std::memset(chunk.vertexPointer, 9, 48);
    vbo->ReleaseChunk(chunk, 3, 0);
    const uint32_t channels = 1;
    vbo->DrawChunk(chunk, &channels, 1, nullptr, nullptr, 0);
    // No worker in between: the draw is there at once.
    ASSERT_EQ(1u, real.draws.size());
    EXPECT_EQ(std::vector<uint8_t>(16, 9), real.draws[0].vertices[2]);
}

namespace
{
// One item of a quad's four vertices and six indices; the vertex bytes count up from `first`.
struct QuadChunkJob
{
    // First for the same reason as in ChunkJobs: the device and the fill function are given one
    // address for the whole job.
    DynamicVBOGeometryJobData data;
    DynamicVBOGeometryJobItem item;
    uint8_t first = 0;
};

void FillQuadChunkItem(void* data, unsigned)
{
    auto* job = static_cast<QuadChunkJob*>(data);
    auto* bytes = static_cast<uint8_t*>(job->item.vertexPointer);
    // The null test sits in the loop condition, so a job without vertex memory writes none and
    // still goes on to its indices.
    for (uint32_t i = 0; bytes != nullptr && i < job->item.vertexCount * job->item.vertexStride; ++i)
        bytes[i] = static_cast<uint8_t>(job->first + i);
    const uint16_t quad[6] = {0, 1, 2, 0, 2, 3};
    if (job->item.indexPointer != nullptr)
        std::memcpy(job->item.indexPointer, quad, sizeof quad);
}

// Two jobs of a frame, each filling a chunk, ended and drawn by their ranges.
void DriveChunkJobs(GfxDevice& device)
{
    // A job fills 4 × 16 = 64 bytes, so the values run from 3 to 66 and from 101 to 164. They do
    // not overlap, and a mix-up of the two chunks changes the drawn bytes.
    for (uint8_t first : {uint8_t(3), uint8_t(101)})
    {
        QuadChunkJob job;
        job.first = first;
        job.data.items = &job.item;
        job.data.jobHandle = device.AllocateGeometryJobHandle();
        job.item = {nullptr, nullptr, 4, 6, 16, 0};
        DynamicVBOChunkHandle chunk;
        device.ScheduleDynamicVBOGeometryJobs(FillQuadChunkItem, nullptr, &job, 1, kPrimitiveTriangles, &chunk);
        // `job` lives for one turn of the loop, so its handle must be ended here, before the
        // memory that the workers write through goes away.
        device.EndGeometryJob(job.data.jobHandle);
        const uint32_t channels = 1;
        // The whole chunk: stride 16, vertices 0 to 3 and indices 0 to 5.
        const DynamicVBOChunkRange range{16, 0, 4, 0, 6};
        device.GetDynamicVBO()->DrawChunk(chunk, &channels, 1, nullptr, &range, 1);
    }
}
} // namespace

TEST_F(GfxDeviceGeometry, DynamicVBOJobsBehindTheThreadedClientDrawTheDirectBytes)
{
    ScopedJobQueue queue(2);
    std::vector<GeometryMemoryDevice::Draw> direct;
    {
        GeometryMemoryDevice device;
        EndFrameAfterDrift(device);
        DriveChunkJobs(device);
        direct = device.draws;
    }
    ASSERT_EQ(2u, direct.size());
    ASSERT_EQ(6u, direct[1].vertices.size());
    // The third index is 2, so the first byte is 101 + 2 × 16 = 133. This ties the direct run to
    // known bytes before it serves as the reference for the client.
    EXPECT_EQ(101 + 2 * 16, direct[1].vertices[2][0]);
    for (bool threaded : {false, true})
    {
        GeometryMemoryDevice real;
        {
            GfxDeviceClient client(threaded, 0, kClientChunkRing);
            client.AttachRealDevice(&real, false);
            EndFrameAfterDrift(client);
            DriveChunkJobs(client);
            client.Finish();
        }
        ASSERT_EQ(direct.size(), real.draws.size()) << threaded;
        for (size_t i = 0; i < direct.size(); ++i)
            EXPECT_EQ(direct[i].vertices, real.draws[i].vertices) << threaded << i;
    }
}

namespace
{
// Holds the worker inside a plugin callback until the test opens the gate, so the main thread can run ahead.
std::atomic<bool> s_ChunkWorkerGate{true};

void WaitAtChunkWorkerGate(int)
{
    // Sleeps while the value is false and tests it again after waking, so a wake-up without an
    // open gate does not let the worker through.
    while (!s_ChunkWorkerGate.load())
        s_ChunkWorkerGate.wait(false);
}

void OpenChunkWorkerGate()
{
    // The value is stored before the notification. The other way round, a woken waiter could still
    // read false and go back to sleep with nobody left to wake it.
    s_ChunkWorkerGate.store(true);
    s_ChunkWorkerGate.notify_all();
}

// One plain chunk of three 16-byte vertices, every byte `fill`, released and drawn whole.
void DrawFilledChunk(DynamicVBO& vbo, uint8_t fill)
{
    DynamicVBOChunkHandle chunk;
    ASSERT_TRUE(vbo.GetChunk(16, 3, 0, kPrimitiveTriangles, chunk));
    // 48 bytes are the three vertices of 16 bytes.
    std::memset(chunk.vertexPointer, fill, 48);
    vbo.ReleaseChunk(chunk, 3, 0);
    const uint32_t channels = 1;
    vbo.DrawChunk(chunk, &channels, 1, nullptr, nullptr, 0);
}
} // namespace

TEST_F(GfxDeviceGeometry, ABufferMadeInAnOwnershipWindowIsNotKeptForTheWorker)
{
    GeometryMemoryDevice real;
    {
        GfxDeviceClient client(true, 0, kClientChunkRing);
        client.AttachRealDevice(&real, false);
        EndFrameAfterDrift(client);
        // Unrecorded chunks in the window go to the real device's buffer, which this thread makes.
        client.AcquireThreadOwnership();
        DrawFilledChunk(*client.GetDynamicVBO(), 5);
        client.ReleaseThreadOwnership();

        // Closed before the callback is queued; otherwise the worker could pass through before
        // this thread has moved on.
        s_ChunkWorkerGate.store(false);
        client.InvokePluginCallback(&WaitAtChunkWorkerGate, 0);
        // The worker is held by now, so this frame end and the chunk after it are recorded while
        // the worker has seen neither.
        EndFrameAfterDrift(client);
        DrawFilledChunk(*client.GetDynamicVBO(), 7);
        // The main thread starts its next frame before the worker has read this one.
        DynamicVBO::BeginFrame();
        // Must come before Finish, which waits for the worker: with the gate still closed both
        // threads would wait for ever.
        OpenChunkWorkerGate();
        client.Finish();
        EXPECT_TRUE(real.GetDynamicVBO()->IsOffMainThread());
    }
    // The first draw was made inside the window and shows 5. The second came through the worker
    // and shows 7, so the later frame did not spoil its contents.
    ASSERT_EQ(2u, real.draws.size());
    EXPECT_EQ(std::vector<uint8_t>(16, 5), real.draws[0].vertices[0]);
    EXPECT_EQ(std::vector<uint8_t>(16, 7), real.draws[1].vertices[2]);
}

TEST_F(GfxDeviceGeometry, AReleaseBeyondItsChunkTransmitsOnlyWhatTheChunkHeld)
{
    struct Case
    {
        const char* name;
        uint32_t stride, vertices, indices; // asked for
        uint32_t releasedVertices, releasedIndices;
        std::vector<size_t> writes; // what reached the real buffers
        size_t drawnVertices;
    };
    // A release is cut down to what was asked for: 400 vertices become 4, which is 64 bytes, and
    // 600 indices become 6, which is 12 bytes. A chunk without any vertex bytes sends nothing,
    // even when indices were asked for.
    const Case cases[] = {
        {"more vertices than asked", 16, 4, 0, 400, 0, {64}, 4},
        {"more indices than asked", 16, 4, 6, 4, 600, {64, 12}, 6},
        {"no stride", 0, 5, 0, 5, 0, {}, 0},
        {"no vertices, some indices", 16, 0, 6, 3, 6, {}, 0},
        {"nothing asked, something released", 16, 0, 0, 3, 3, {}, 0},
    };
    for (const Case& c : cases)
    {
        GeometryMemoryDevice real;
        {
            GfxDeviceClient client(true, 0, kClientChunkRing);
            client.AttachRealDevice(&real, false);
            EndFrameAfterDrift(client);
            DynamicVBO* vbo = client.GetDynamicVBO();
            DynamicVBOChunkHandle chunk;
            ASSERT_TRUE(vbo->GetChunk(c.stride, c.vertices, c.indices, kPrimitiveTriangles, chunk)) << c.name;
            // GetChunk also succeeds for requests of no size, so either pointer may be null here.
            if (chunk.vertexPointer != nullptr)
                std::memset(chunk.vertexPointer, 3, size_t(c.stride) * c.vertices);
            if (chunk.indexPointer != nullptr)
                for (uint32_t i = 0; i < c.indices; ++i)
                    chunk.indexPointer[i] = static_cast<uint16_t>(i % 4);
            vbo->ReleaseChunk(chunk, c.releasedVertices, c.releasedIndices);
            const uint32_t channels = 1;
            vbo->DrawChunk(chunk, &channels, 1, nullptr, nullptr, 0);
            client.Finish();
        }
        EXPECT_EQ(c.writes, real.endWrites) << c.name;
        // The vertices are summed over the draws, so an expected 0 is met both by no draw and by a
        // draw of nothing.
        size_t drawn = 0;
        for (const GeometryMemoryDevice::Draw& draw : real.draws)
            drawn += draw.vertices.size();
        EXPECT_EQ(c.drawnVertices, drawn) << c.name;
    }
}

namespace
{
// Two jobs in flight at once, of quads and of triangles: both scheduled before either is ended, then drawn.
void DriveOverlappingChunkJobs(GfxDevice& device)
{
    QuadChunkJob jobs[2];
    DynamicVBOChunkHandle chunks[2];
    const int topologies[2] = {kPrimitiveQuads, kPrimitiveTriangles};
    for (int i = 0; i < 2; ++i)
    {
        // The first bytes are 11 and 101, which gives the ranges 11 to 74 and 101 to 164. The two
        // chunks can be told apart in the draws.
        jobs[i].first = static_cast<uint8_t>(11 + 90 * i);
        jobs[i].data.items = &jobs[i].item;
        jobs[i].data.jobHandle = device.AllocateGeometryJobHandle();
        jobs[i].item = {nullptr, nullptr, 4, 6, 16, 0};
        device.ScheduleDynamicVBOGeometryJobs(FillQuadChunkItem, nullptr, &jobs[i], 1, topologies[i], &chunks[i]);
    }
    // Both handles are ended before either chunk is drawn and before `jobs` goes out of scope.
    // Scheduling the second job must have left the first one's chunk alone until here.
    for (QuadChunkJob& job : jobs)
        device.EndGeometryJob(job.data.jobHandle);
    // With its range: a chunk the caller did not release itself draws nothing without one behind the client.
    const uint32_t channels = 1;
    const DynamicVBOChunkRange range{16, 0, 4, 0, 6};
    for (const DynamicVBOChunkHandle& chunk : chunks)
        device.GetDynamicVBO()->DrawChunk(chunk, &channels, 1, nullptr, &range, 1);
}
} // namespace

TEST_F(GfxDeviceGeometry, OverlappingDynamicVBOJobsBehindTheThreadedClientDrawTheDirectBytes)
{
    ScopedJobQueue queue(2);
    std::vector<GeometryMemoryDevice::Draw> direct;
    {
        GeometryMemoryDevice device;
        EndFrameAfterDrift(device);
        DriveOverlappingChunkJobs(device);
        direct = device.draws;
    }
    ASSERT_EQ(2u, direct.size());
    for (bool threaded : {false, true})
    {
        GeometryMemoryDevice real;
        {
            GfxDeviceClient client(threaded, 0, kClientChunkRing);
            client.AttachRealDevice(&real, false);
            EndFrameAfterDrift(client);
            DriveOverlappingChunkJobs(client);
            client.Finish();
        }
        ASSERT_EQ(direct.size(), real.draws.size()) << threaded;
        for (size_t i = 0; i < direct.size(); ++i)
        {
            // The topology is compared as well, since the two jobs differ in it and the order of
            // the draws has to be kept.
            EXPECT_EQ(direct[i].topology, real.draws[i].topology) << threaded << i;
            EXPECT_EQ(direct[i].vertices, real.draws[i].vertices) << threaded << i;
        }
    }
}

TEST_F(GfxDeviceGeometry, ChunksPast32BitSizesAreRefusedDirectAndThroughTheClient)
{
    struct Case
    {
        const char* name;
        uint32_t stride, vertices, indices;
        int topology;
    };
    // The byte counts are chosen to wrap in 32 bits: 0x80000000 indices of 2 bytes are 2^32, which
    // would wrap to 0, and one index more would wrap to 2. 0x10000 × 0x10000 is 2^32 as well. A
    // size computed in 32 bits would look tiny and be accepted.
    const Case cases[] = {
        {"index bytes past 32 bits", 16, 3, 0x80000000u, kPrimitiveTriangles},
        {"quad index bytes past 32 bits", 16, 4, 0x80000001u, kPrimitiveQuads},
        {"vertex bytes past 32 bits", 0x10000, 0x10000, 0, kPrimitiveTriangles},
    };
    // Mode 0 talks to the device directly, 1 goes through a client without a worker and 2 through
    // a threaded client.
    for (int mode = 0; mode < 3; ++mode)
    {
        GeometryMemoryDevice real;
        std::optional<GfxDeviceClient> client;
        if (mode != 0)
        {
            client.emplace(mode == 2, 0, kClientChunkRing);
            client->AttachRealDevice(&real, false);
        }
        // The cast gives both branches the common base type, so the result is a reference to one
        // of the two objects and not a copy.
        GfxDevice& device = client.has_value() ? static_cast<GfxDevice&>(*client) : real;
        EndFrameAfterDrift(device);
        for (const Case& c : cases)
        {
            DynamicVBOChunkHandle chunk;
            EXPECT_FALSE(device.GetDynamicVBO()->GetChunk(c.stride, c.vertices, c.indices, c.topology, chunk))
                << c.name << mode;
            EXPECT_EQ(nullptr, chunk.vertexPointer) << c.name << mode;
            EXPECT_EQ(nullptr, chunk.indexPointer) << c.name << mode;
            // A caller may carry on with a refused chunk: releasing and drawing it must do
            // nothing, even with the original counts passed in.
            device.GetDynamicVBO()->ReleaseChunk(chunk, c.vertices, c.indices);
            const uint32_t channels = 1;
            device.GetDynamicVBO()->DrawChunk(chunk, &channels, 1, nullptr, nullptr, 0);
        }
        if (client.has_value())
            client->Finish();
        // The client is destroyed before the real device's draws are read, so that anything it
        // might still send would be counted too.
        client.reset();
        EXPECT_TRUE(real.draws.empty()) << mode;
    }
}
