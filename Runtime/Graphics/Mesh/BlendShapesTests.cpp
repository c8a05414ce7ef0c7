/*
 * Checks blend shapes at two levels: first by calling the BlendShapes functions on hand-built
 * vertices, then through a Mesh that deforms its own vertex stream. The direct tests wrap
 * vertices, weights and shapes with ShapedInput and pass them to ApplyToBuffer and ApplyToSamples.
 * Sources mostly start at zero, which makes the output equal to the added deltas. A random test
 * compares both forms with ReferenceApply, a separate double-precision calculation of the frame
 * choice. The mesh tests reuse AddAxisChannel and follow the shapes through an upload, vertex
 * count changes and a clear.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <vector>

#include "Runtime/Graphics/Mesh/BlendShapes.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Graphics/Mesh/MeshTestSupport.h"

namespace
{
// Position, normal, tangent (4 floats) and one spare float that nothing may touch: 44 bytes a vertex.
struct ShapedVertex
{
    // Position has to stay first: the input carries offsets for the normal and the tangent but
    // none for the position, which is taken at byte 0.
    float position[3];
    float normal[3];
    float tangent[4];
    // Sits right behind the tangent, so a write that runs past w would change it.
    float spare;
};
constexpr uint32_t kShapedStride = sizeof(ShapedVertex);

// The result only borrows: it keeps raw pointers to the vertices, the weights and the shapes, so
// all three must outlive the call it is passed to.
BlendShapeInput ShapedInput(const std::vector<ShapedVertex>& vertices, const BlendShapeData& data,
                            const std::vector<float>& weights)
{
    BlendShapeInput input;
    input.vertices = vertices.data();
    input.vertexCount = static_cast<uint32_t>(vertices.size());
    input.stride = kShapedStride;
    input.normalOffset = offsetof(ShapedVertex, normal);
    input.tangentOffset = offsetof(ShapedVertex, tangent);
    input.hasNormals = true;
    input.hasTangents = true;
    input.weights = weights.data();
    input.weightCount = static_cast<uint32_t>(weights.size());
    input.shapes = &data;
    return input;
}

BlendShapeVertex ShapeEntry(uint32_t index, Vector3f position, Vector3f normal = {0, 0, 0},
                            Vector3f tangent = {0, 0, 0})
{
    BlendShapeVertex entry;
    entry.index = index;
    entry.vertex = position;
    entry.normal = normal;
    entry.tangent = tangent;
    return entry;
}

// Appends a channel whose frame k moves vertex 0 by 1 along axis k, so that the output position shows the
// weight each frame was applied with.
void AddAxisChannel(BlendShapeData& data, const std::vector<float>& fullWeights)
{
    MeshBlendShapeChannel channel;
    channel.name = "Smile";
    // Taken before any frame is appended, so it names the channel's first frame. A second
    // one-frame channel added to the same data gets 1.
    channel.frameIndex = static_cast<int32_t>(data.shapes.size());
    channel.frameCount = static_cast<int32_t>(fullWeights.size());
    data.channels.push_back(channel);
    // Three is the most frames a channel can have here, since frame k uses component k of a
    // three-float vector.
    for (size_t k = 0; k < fullWeights.size(); ++k)
    {
        MeshBlendShape frame;
        frame.firstVertex = static_cast<uint32_t>(data.vertices.size());
        frame.vertexCount = 1;
        frame.hasNormals = true;
        frame.hasTangents = true;
        Vector3f axis(0, 0, 0);
        (&axis.x)[k] = 1.0f;
        // One vector serves as position, normal and tangent delta, so all three channels show the
        // same frame weight.
        data.vertices.push_back(ShapeEntry(0, axis, axis, axis));
        data.shapes.push_back(frame);
        // Full weights run parallel to the frames: fullWeights[i] belongs to shapes[i] across the
        // channels, so both must grow together.
        data.fullWeights.push_back(fullWeights[k]);
    }
}

std::vector<ShapedVertex> ZeroVertices(size_t count)
{
    std::vector<ShapedVertex> vertices(count);
    std::memset(vertices.data(), 0, vertices.size() * sizeof(ShapedVertex));
    return vertices;
}
} // namespace

// Each case gives the weight every frame ends up applied with (a frame k moves along axis k), in both forms.
TEST(BlendShapes, AChannelWeightSelectsItsFramesByFullWeight)
{
    struct Case
    {
        std::vector<float> fullWeights;
        float weight;
        Vector3f applied;
    };
    // Between two frames the share is linear: weight 30 in {10, 20, 40} lies (30 - 20) / (40 - 20)
    // = 0.5 of the way from frame 1 to frame 2, so each gets 0.5. Below the first full weight the
    // first frame is scaled alone: 25 in {50, 100} gives 25 / 50 = 0.5. A weight equal to a full
    // weight, such as 50, gives that frame 1 and its neighbour nothing.
    const Case cases[] = {
        {{100}, 50, {0.5f, 0, 0}},
        {{100}, 200, {1, 0, 0}},
        {{100}, 0.00005f, {0, 0, 0}},
        {{100}, -20, {0, 0, 0}},
        {{50, 100}, 75, {0.5f, 0.5f, 0}},
        {{50, 100}, 25, {0.5f, 0, 0}},
        {{50, 100}, 50, {1, 0, 0}},
        {{50, 100}, 100, {0, 1, 0}},
        {{50, 100}, 0.00005f, {0, 0, 0}},
        // Past the last full weight the last frame applies fully instead of reading past the channel.
        {{50, 100}, 300, {0, 1, 0}},
        {{10, 20, 40}, 30, {0, 0.5f, 0.5f}},
        {{10, 20, 40}, 15, {0.5f, 0.5f, 0}},
        {{10, 20, 40}, 1000, {0, 0, 1}},
    };
    for (const Case& c : cases)
    {
        BlendShapeData data;
        AddAxisChannel(data, c.fullWeights);
        const std::vector<float> weights = {c.weight};
        // The shapes name vertex 0 alone; vertex 1 is there to show that a vertex without an entry
        // stays put.
        const std::vector<ShapedVertex> source = ZeroVertices(2);
        std::vector<ShapedVertex> output = ZeroVertices(2);
        BlendShapes::ApplyToBuffer(ShapedInput(source, data, weights), output.data());
        const float* p = output[0].position;
        EXPECT_FLOAT_EQ(c.applied.x, p[0]) << c.fullWeights.size() << " frames, weight " << c.weight;
        EXPECT_FLOAT_EQ(c.applied.y, p[1]) << c.fullWeights.size() << " frames, weight " << c.weight;
        EXPECT_FLOAT_EQ(c.applied.z, p[2]) << c.fullWeights.size() << " frames, weight " << c.weight;
        EXPECT_FLOAT_EQ(c.applied.y, output[0].normal[1]) << c.weight;
        EXPECT_FLOAT_EQ(c.applied.z, output[0].tangent[2]) << c.weight;
        EXPECT_EQ(0.0f, output[1].position[0]);

        // Vertex 0 stands in two lanes and has to move in both; lanes 0 and 3 name the unmoved
        // vertex 1.
        const uint32_t indices[4] = {1, 0, 0, 1};
        float positions[12] = {};
        float normals[12] = {};
        BlendShapes::ApplyToSamples(ShapedInput(source, data, weights), indices, positions, normals);
        EXPECT_FLOAT_EQ(c.applied.x, positions[1]) << c.weight;
        EXPECT_FLOAT_EQ(c.applied.y, positions[4 + 2]) << c.weight;
        EXPECT_FLOAT_EQ(c.applied.z, positions[8 + 1]) << c.weight;
        EXPECT_FLOAT_EQ(c.applied.y, normals[4 + 1]) << c.weight;
        EXPECT_EQ(0.0f, positions[0] + positions[4] + positions[8] + positions[3] + positions[7] + positions[11]);
    }
}

TEST(BlendShapes, OnlyTheChannelsBothBufferAndFrameHoldChange)
{
    BlendShapeData data;
    AddAxisChannel(data, {100});
    std::vector<ShapedVertex> source = ZeroVertices(1);
    // Neither value occurs in the zeroed output, so finding -1 and 7 there later proves that they
    // were copied from the source and then left alone.
    source[0].tangent[3] = -1.0f;
    source[0].spare = 7.0f;
    const std::vector<float> weights = {100};
    struct Case
    {
        const char* what;
        bool bufferNormals, bufferTangents, frameNormals, frameTangents;
        bool normalMoves, tangentMoves;
    };
    // A normal moves when buffer and frame both hold normals. A tangent needs all four flags: the
    // last two cases have tangents on both sides, yet they stay because one side lacks normals.
    const Case cases[] = {
        {"all", true, true, true, true, true, true},
        {"frame without tangents", true, true, true, false, true, false},
        {"buffer without tangents", true, false, true, true, true, false},
        {"tangents without buffer normals", false, true, true, true, false, false},
        {"tangents without frame normals", true, true, false, true, false, false},
    };
    for (const Case& c : cases)
    {
        data.shapes[0].hasNormals = c.frameNormals;
        data.shapes[0].hasTangents = c.frameTangents;
        data.vertices[0] = ShapeEntry(0, {1, 2, 3}, {4, 5, 6}, {7, 8, 9});
        BlendShapeInput input = ShapedInput(source, data, weights);
        input.hasNormals = c.bufferNormals;
        input.hasTangents = c.bufferTangents;
        std::vector<ShapedVertex> output = ZeroVertices(1);
        BlendShapes::ApplyToBuffer(input, output.data());
        EXPECT_EQ(3.0f, output[0].position[2]) << c.what;
        EXPECT_EQ(c.normalMoves ? 6.0f : 0.0f, output[0].normal[2]) << c.what;
        EXPECT_EQ(c.tangentMoves ? 9.0f : 0.0f, output[0].tangent[2]) << c.what;
        EXPECT_EQ(-1.0f, output[0].tangent[3]) << c.what;
        EXPECT_EQ(7.0f, output[0].spare) << c.what;
    }
}

// The sample form finds entries by binary search; indices between, before and after them are left alone.
TEST(BlendShapes, SamplesOfVerticesAFrameDoesNotMoveStayUnchanged)
{
    BlendShapeData data;
    MeshBlendShapeChannel channel;
    channel.frameCount = 1;
    data.channels.push_back(channel);
    MeshBlendShape frame;
    frame.vertexCount = 3;
    frame.hasNormals = true;
    data.shapes.push_back(frame);
    data.fullWeights.push_back(100);
    // Entries go in by ascending index, the order a binary search depends on.
    for (uint32_t index : {2u, 5u, 9u})
        data.vertices.push_back(ShapeEntry(index, {float(index), 0, 0}, {0, 1, 0}));
    const std::vector<ShapedVertex> source = ZeroVertices(12);
    const std::vector<float> weights = {100};
    // Against the entries 2, 5 and 9, lane 0 hits the middle one, 0 lies before the first, 7
    // between two and 11 after the last.
    const uint32_t indices[4] = {5, 0, 7, 11};
    float positions[12] = {1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3};
    float normals[12] = {};
    BlendShapes::ApplyToSamples(ShapedInput(source, data, weights), indices, positions, normals);
    // Lane 0 alone changes: x goes from 1 to 1 + 5 = 6, and its normal y, at index 4, becomes 1.
    const float expectedPositions[12] = {6, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3};
    const float expectedNormals[12] = {0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0};
    for (int i = 0; i < 12; ++i)
    {
        EXPECT_EQ(expectedPositions[i], positions[i]) << i;
        EXPECT_EQ(expectedNormals[i], normals[i]) << i;
    }
    // Without normals in the record the normals stay.
    BlendShapeInput input = ShapedInput(source, data, weights);
    input.hasNormals = false;
    float noNormals[12] = {};
    BlendShapes::ApplyToSamples(input, indices, positions, noNormals);
    // The second call adds to what the first one left: 6 + 5 = 11.
    EXPECT_EQ(11.0f, positions[0]);
    EXPECT_EQ(0.0f, noNormals[4]);
}

// Stored shapes are outside input: frames past the entries, entries past the vertices and channels past the
// frames are skipped, and fewer weights than channels leave the rest out.
TEST(BlendShapes, ShapesThatPointOutsideTheirDataAreSkipped)
{
    struct Case
    {
        const char* what;
        void (*damage)(BlendShapeData&);
    };
    // The undamaged data has one channel, one frame and one entry, so a count of 2 or a frame
    // index of 1 is already one too far, and index 4 is the first past four vertices. The start
    // 0xFFFFFFFF plus the count 1 wraps to 0 in 32 bits, which a range check on the plain sum
    // would let pass.
    const Case cases[] = {
        {"frame past the entries", [](BlendShapeData& d) { d.shapes[0].vertexCount = 2; }},
        {"frame start past the entries", [](BlendShapeData& d) { d.shapes[0].firstVertex = 0xFFFFFFFFu; }},
        {"entry past the vertices", [](BlendShapeData& d) { d.vertices[0].index = 4; }},
        {"channel past the frames", [](BlendShapeData& d) { d.channels[0].frameIndex = 1; }},
        {"negative frame index", [](BlendShapeData& d) { d.channels[0].frameIndex = -1; }},
        {"no frames", [](BlendShapeData& d) { d.channels[0].frameCount = 0; }},
        {"fewer full weights than frames", [](BlendShapeData& d) { d.fullWeights.clear(); }},
    };
    for (const Case& c : cases)
    {
        BlendShapeData data;
        AddAxisChannel(data, {100});
        c.damage(data);
        const std::vector<ShapedVertex> source = ZeroVertices(4);
        const std::vector<float> weights = {100};
        std::vector<ShapedVertex> output = ZeroVertices(4);
        BlendShapes::ApplyToBuffer(ShapedInput(source, data, weights), output.data());
        for (const ShapedVertex& v : output)
            EXPECT_EQ(0.0f, v.position[0] + v.position[1] + v.position[2]) << c.what;
        const uint32_t indices[4] = {0, 1, 2, 3};
        float positions[12] = {};
        float normals[12] = {};
        BlendShapes::ApplyToSamples(ShapedInput(source, data, weights), indices, positions, normals);
        EXPECT_EQ(0.0f, positions[0]) << c.what;
    }
    // Two channels that both move vertex 0 along x, but one weight. The first gives 50 / 100 =
    // 0.5; anything applied for the second would be added on top.
    BlendShapeData data;
    AddAxisChannel(data, {100});
    AddAxisChannel(data, {100});
    const std::vector<ShapedVertex> source = ZeroVertices(1);
    const std::vector<float> weights = {50};
    std::vector<ShapedVertex> output = ZeroVertices(1);
    BlendShapes::ApplyToBuffer(ShapedInput(source, data, weights), output.data());
    EXPECT_FLOAT_EQ(0.5f, output[0].position[0]);
}

namespace
{
// The frame selection worked out in double precision, frame by frame.
void ReferenceApply(const BlendShapeData& data, const std::vector<float>& weights, std::vector<double>& out)
{
    // Adds one frame at share x to `out`, which holds nine sums per vertex: position, normal and
    // tangent, three components each. The source values are not in it; the caller adds them.
    auto apply = [&](size_t frame, double x)
    {
        // The small-weight limit is tested twice, here on a frame's share and further down on the
        // channel's weight: 0.005 with a full weight of 100 passes there but is dropped here as
        // 0.00005.
        if (x <= 1e-4)
            return;
        // A single frame gets w / fw[0] unchecked, so a weight of 200 on a full weight of 100
        // arrives as 2 and is capped.
        x = std::min(x, 1.0);
        const MeshBlendShape& shape = data.shapes[frame];
        for (uint32_t e = shape.firstVertex; e < shape.firstVertex + shape.vertexCount; ++e)
        {
            const BlendShapeVertex& v = data.vertices[e];
            const float* deltas[3] = {&v.vertex.x, &v.normal.x, &v.tangent.x};
            // Vertex 2, normal (part 1), y (axis 1) lands at (2 * 3 + 1) * 3 + 1 = 22.
            for (int part = 0; part < 3; ++part)
                for (int axis = 0; axis < 3; ++axis)
                    out[(v.index * 3 + part) * 3 + axis] += double(deltas[part][axis]) * x;
        }
    };
    for (size_t c = 0; c < data.channels.size(); ++c)
    {
        const double w = weights[c];
        if (w <= 1e-4)
            continue;
        const size_t first = data.channels[c].frameIndex;
        const size_t n = data.channels[c].frameCount;
        const float* fw = data.fullWeights.data() + first;
        if (n == 1 || w < fw[0])
            apply(first, w / fw[0]);
        else if (w >= fw[n - 1])
            apply(first + n - 1, 1.0);
        else
            for (size_t j = 0; j + 1 < n; ++j)
                if (w >= fw[j] && w <= fw[j + 1])
                {
                    // Share of the upper frame; the lower one gets the rest, so both add up to 1.
                    // Increasing full weights keep the divisor above zero.
                    const double t = (w - fw[j]) / (double(fw[j + 1]) - fw[j]);
                    apply(first + j, 1.0 - t);
                    apply(first + j + 1, t);
                    // A weight on an inner full weight fits two intervals. With {10, 20, 40} and
                    // 20, the first gives frame 1 all of it; without the break the second interval
                    // would add frame 1 again.
                    break;
                }
    }
}
} // namespace

TEST(BlendShapes, RandomSparseShapesMatchADoublePrecisionReference)
{
    std::mt19937 random(285);
    std::uniform_real_distribution<float> delta(-2.0f, 2.0f);
    for (int round = 0; round < 20; ++round)
    {
        const size_t vertexCount = 64 + random() % 200;
        BlendShapeData data;
        const int channels = 1 + int(random() % 8);
        std::vector<float> weights;
        for (int c = 0; c < channels; ++c)
        {
            MeshBlendShapeChannel channel;
            channel.frameIndex = static_cast<int32_t>(data.shapes.size());
            channel.frameCount = 1 + int(random() % 3);
            // Each frame adds 10 to 69, so a channel's full weights strictly increase, as the
            // frame selection requires.
            float fullWeight = 0.0f;
            for (int f = 0; f < channel.frameCount; ++f)
            {
                MeshBlendShape frame;
                frame.firstVertex = static_cast<uint32_t>(data.vertices.size());
                frame.hasNormals = frame.hasTangents = true;
                // About one vertex in four gets an entry. Walking v upwards keeps a frame's
                // entries sorted by index, which the sample form's search needs.
                for (uint32_t v = 0; v < vertexCount; ++v)
                    if (random() % 4 == 0)
                        data.vertices.push_back(ShapeEntry(v, {delta(random), delta(random), delta(random)},
                                                           {delta(random), delta(random), delta(random)},
                                                           {delta(random), delta(random), delta(random)}));
                frame.vertexCount = static_cast<uint32_t>(data.vertices.size()) - frame.firstVertex;
                data.shapes.push_back(frame);
                fullWeight += 10.0f + float(random() % 60);
                data.fullWeights.push_back(fullWeight);
            }
            data.channels.push_back(channel);
            // Yields -10 to 209.9 in steps of 0.1. Three frames reach a full weight of at most
            // 207, so weights below zero, between frames and past the last frame can all come up.
            weights.push_back(float(random() % 2200) / 10.0f - 10.0f);
        }
        std::vector<ShapedVertex> source = ZeroVertices(vertexCount);
        for (ShapedVertex& v : source)
            for (float* f : {&v.position[0], &v.position[1], &v.position[2], &v.normal[0], &v.normal[1], &v.normal[2],
                             &v.tangent[0], &v.tangent[1], &v.tangent[2]})
                *f = delta(random);
        std::vector<ShapedVertex> output = ZeroVertices(vertexCount);
        BlendShapes::ApplyToBuffer(ShapedInput(source, data, weights), output.data());

        std::vector<double> reference(vertexCount * 9, 0.0);
        ReferenceApply(data, weights, reference);
        for (size_t v = 0; v < vertexCount; ++v)
        {
            const float* parts[3][2] = {{source[v].position, output[v].position},
                                        {source[v].normal, output[v].normal},
                                        {source[v].tangent, output[v].tangent}};
            // The tolerance grows with the channel count, as each channel can add float rounding:
            // with 8 channels it is 2e-5 * 8 * 3 = 0.00048.
            for (int part = 0; part < 3; ++part)
                for (int axis = 0; axis < 3; ++axis)
                    ASSERT_NEAR(double(parts[part][0][axis]) + reference[(v * 3 + part) * 3 + axis],
                                parts[part][1][axis], 2e-5 * channels * 3)
                        << "round " << round << " vertex " << v << " part " << part;
        }

        const uint32_t indices[4] = {0, uint32_t(vertexCount / 3), uint32_t(vertexCount / 2),
                                     uint32_t(vertexCount - 1)};
        // Starting from zero, the samples hold the bare sums and compare with the reference
        // without the source.
        float positions[12] = {};
        float normals[12] = {};
        BlendShapes::ApplyToSamples(ShapedInput(source, data, weights), indices, positions, normals);
        for (int lane = 0; lane < 4; ++lane)
            for (int axis = 0; axis < 3; ++axis)
            {
                EXPECT_NEAR(reference[(indices[lane] * 3 + 0) * 3 + axis], positions[axis * 4 + lane], 1e-4)
                    << round << " " << lane;
                EXPECT_NEAR(reference[(indices[lane] * 3 + 1) * 3 + axis], normals[axis * 4 + lane], 1e-4)
                    << round << " " << lane;
            }
    }
}

using MeshBlendShapesTest = MeshDeviceTest;

// The mesh deforms the stream its blend shapes asked for: positions, normals and tangents, nothing else.
TEST_F(MeshBlendShapesTest, TheMeshDeformsItsPositionStreamOnTheCpu)
{
    Mesh& mesh = MakeMesh();
    const Vector3f positions[3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    const Vector3f normals[3] = {{0, 0, 1}, {0, 0, 1}, {0, 0, 1}};
    const Vector4f tangents[3] = {{1, 0, 0, -1}, {1, 0, 0, -1}, {1, 0, 0, -1}};
    const float uv[6] = {};
    mesh.SetVertices(positions, 3);
    mesh.SetNormals(normals, 3);
    mesh.SetTangents(tangents, 3);
    mesh.SetUv(0, uv, 2, 3);
    BlendShapeData data;
    AddAxisChannel(data, {50, 100});
    // Frame 0 keeps moving vertex 0 along x, while frame 1 now moves vertex 2 along y, so each
    // frame shows on a vertex of its own.
    data.vertices[1].index = 2;
    mesh.SetBlendShapeData(data);
    EXPECT_EQ(0x83u, mesh.GetVertexData().GetStream(0).channelMask);

    const float weights[1] = {75};
    dynamic_array<uint8_t> deformed(kMemTest);
    ASSERT_TRUE(mesh.ApplyBlendShapes(weights, 1, deformed));
    const VertexData& vertices = mesh.GetVertexData();
    const uint32_t stride = vertices.GetStream(0).stride;
    ASSERT_EQ(size_t(stride) * 3, deformed.size());
    auto read = [&](uint32_t vertex, int channel, int component)
    {
        float value;
        std::memcpy(&value, deformed.data() + vertex * stride + vertices.GetChannel(channel).offset + component * 4, 4);
        return value;
    };
    EXPECT_FLOAT_EQ(0.5f, read(0, kVertexChannelPosition, 0));
    // Vertex 2 starts at y = 1 and gets 0.5 from frame 1; vertex 1 has no entry and keeps x = 1.
    EXPECT_FLOAT_EQ(1.5f, read(2, kVertexChannelPosition, 1));
    EXPECT_FLOAT_EQ(1.0f, read(1, kVertexChannelPosition, 0));
    EXPECT_FLOAT_EQ(0.5f, read(0, kVertexChannelNormal, 0));
    // 1 + 0.5 along x: the result is the plain sum, not scaled back to unit length.
    EXPECT_FLOAT_EQ(1.5f, read(0, kVertexChannelTangent, 0));
    EXPECT_FLOAT_EQ(-1.0f, read(0, kVertexChannelTangent, 3));
    // The mesh's own vertices stay as set, also once they were uploaded: every frame deforms them again.
    Vector3f kept[3];
    mesh.GetVertices(kept);
    EXPECT_EQ(0.0f, kept[0].x);
    mesh.UploadAndReleaseCpuData(true);
    dynamic_array<uint8_t> again(kMemTest);
    ASSERT_TRUE(mesh.ApplyBlendShapes(weights, 1, again));
    EXPECT_TRUE(std::equal(deformed.begin(), deformed.end(), again.begin(), again.end()));
}

namespace
{
// Reads at the very start of a vertex, so it relies on the position being the first channel of
// stream 0.
float DeformedX(const Mesh& mesh, const dynamic_array<uint8_t>& deformed, uint32_t vertex)
{
    float x;
    std::memcpy(&x, deformed.data() + size_t(vertex) * mesh.GetVertexData().GetStream(0).stride, sizeof(x));
    return x;
}
} // namespace

// Shapes outlive a vertex count change: entries past a shrunk mesh are skipped, and a grown mesh deforms the
// vertices the entries name, the new ones staying as set.
TEST_F(MeshBlendShapesTest, AVertexCountChangeAfterTheShapesMovesOnlyTheNamedVerticesThatExist)
{
    Mesh& mesh = MakeMesh();
    const Vector3f positions[5] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {2, 2, 2}, {3, 3, 3}};
    mesh.SetVertices(positions, 3);
    BlendShapeData data;
    AddAxisChannel(data, {100});
    // Vertex 2 is the last of three: it vanishes when the mesh shrinks to two vertices and exists
    // again when it grows to five.
    data.vertices[0].index = 2;
    mesh.SetBlendShapeData(data);
    const float weights[1] = {100};
    dynamic_array<uint8_t> deformed(kMemTest);

    mesh.SetVertices(positions, 2);
    ASSERT_TRUE(mesh.ApplyBlendShapes(weights, 1, deformed));
    ASSERT_EQ(size_t(mesh.GetVertexData().GetStream(0).stride) * 2, deformed.size());
    EXPECT_EQ(1.0f, DeformedX(mesh, deformed, 1));

    // The shapes are not set again: vertex 2 goes from x = 0 to 1 by the entry kept since before
    // the shrink.
    mesh.SetVertices(positions, 5);
    ASSERT_TRUE(mesh.ApplyBlendShapes(weights, 1, deformed));
    ASSERT_EQ(size_t(mesh.GetVertexData().GetStream(0).stride) * 5, deformed.size());
    EXPECT_EQ(1.0f, DeformedX(mesh, deformed, 2));
    EXPECT_EQ(2.0f, DeformedX(mesh, deformed, 3));
    EXPECT_EQ(3.0f, DeformedX(mesh, deformed, 4));
}

// A cleared mesh has no blend shapes: the old ones must not move the vertices set after the clear.
TEST_F(MeshBlendShapesTest, ClearingTheMeshDropsItsBlendShapes)
{
    for (const bool keepLayout : {true, false})
    {
        Mesh& mesh = MakeMesh();
        const Vector3f positions[3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
        mesh.SetVertices(positions, 3);
        BlendShapeData data;
        AddAxisChannel(data, {100});
        mesh.SetBlendShapeData(data);
        mesh.Clear(keepLayout);
        EXPECT_TRUE(mesh.GetBlendShapeData().channels.empty()) << keepLayout;
        EXPECT_TRUE(mesh.GetBlendShapeData().vertices.empty()) << keepLayout;

        // The same vertices and a full weight again: shapes that survived the clear would move
        // vertex 0 to x = 1.
        mesh.SetVertices(positions, 3);
        const float weights[1] = {100};
        dynamic_array<uint8_t> deformed(kMemTest);
        // Having no shapes is not a failure: the call still returns true and gives the vertices as
        // set.
        ASSERT_TRUE(mesh.ApplyBlendShapes(weights, 1, deformed)) << keepLayout;
        EXPECT_EQ(0.0f, DeformedX(mesh, deformed, 0)) << keepLayout;
    }
}
