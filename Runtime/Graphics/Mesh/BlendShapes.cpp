/*
 * Turns channel weights into vertex offsets, either over a whole vertex buffer or for four sampled
 * vertices. Both entry points walk the channels, let ForEachSelectedFrame pick one frame or two
 * neighbours with their blend weights, and add each frame's scaled deltas to the output.
 * Contributions of several channels therefore sum. Frames and channels whose ranges leave the
 * stored arrays are skipped.
 */
#include "Runtime/Graphics/Mesh/BlendShapes.h"

#include <algorithm>
#include <cstring>

namespace
{
constexpr float kNegligibleWeight = 0.0001f;

// Copies through a local array because the address comes from a byte stride and offset, and need
// not be aligned for float.
void AddScaled(uint8_t* at, const Vector3f& delta, float weight)
{
    float value[3];
    std::memcpy(value, at, sizeof(value));
    value[0] += delta.x * weight;
    value[1] += delta.y * weight;
    value[2] += delta.z * weight;
    std::memcpy(at, value, sizeof(value));
}

// One loop per channel set, so that the vertex loop tests nothing but the index.
template <bool kNormals, bool kTangents>
void AddFrameDeltas(const BlendShapeVertex* entries, uint32_t count, const BlendShapeInput& input, uint8_t* output,
                    float weight)
{
    for (uint32_t i = 0; i < count; ++i)
    {
        const BlendShapeVertex& entry = entries[i];
        // An index outside the mesh is skipped, so no write lands past the output buffer.
        if (entry.index >= input.vertexCount)
            continue;
        uint8_t* vertex = output + size_t(entry.index) * input.stride;
        AddScaled(vertex, entry.vertex, weight);
        if constexpr (kNormals)
            AddScaled(vertex + input.normalOffset, entry.normal, weight);
        if constexpr (kTangents)
            AddScaled(vertex + input.tangentOffset, entry.tangent, weight);
    }
}

// The frame's entries, or none when the frame points outside the shape data.
const BlendShapeVertex* FrameEntries(const MeshBlendShape& frame, const BlendShapeData& data)
{
    // Summed in 64 bits: in 32 bits a first vertex of 4294967295 with a count of 2 would wrap to 1
    // and pass the check.
    if (uint64_t(frame.firstVertex) + frame.vertexCount > data.vertices.size())
        return nullptr;
    return data.vertices.data() + frame.firstVertex;
}

// Calls apply(frame, weight) for the frames a channel's weight selects.
template <typename Apply>
void ForEachSelectedFrame(const BlendShapeData& data, uint32_t channel, float weight, Apply apply)
{
    // Written as a negated comparison so that a NaN weight is refused along with negligible and
    // negative ones.
    if (!(weight > kNegligibleWeight))
        return;
    const MeshBlendShapeChannel& c = data.channels[channel];
    const int64_t first = c.frameIndex;
    const int64_t n = c.frameCount;
    // A frame counts only if it has both a shape and a full weight.
    const int64_t frames = int64_t(std::min(data.shapes.size(), data.fullWeights.size()));
    if (first < 0 || n <= 0 || first + n > frames)
        return;
    const float* fullWeights = data.fullWeights.data() + first;
    const MeshBlendShape* shapes = data.shapes.data() + first;
    // Below the first full weight the frame fades in from the unmoved mesh: weight 25 of 100
    // applies it at 0.25. A single frame also comes here above its full weight; 150 of 100 gives
    // 1.5, which the apply functions clamp to 1.
    if (n == 1 || weight < fullWeights[0])
    {
        apply(shapes[0], weight / fullWeights[0]);
        return;
    }
    // Past the last frame's full weight the search would leave the channel: that frame applies fully.
    if (weight >= fullWeights[n - 1])
    {
        apply(shapes[n - 1], 1.0f);
        return;
    }
    // With full weights 50, 100 and 200 and a weight of 125, j stops at 1 and t is (125 - 100) /
    // 100 = 0.25: frame 1 applies at 0.75, frame 2 at 0.25. The last full weight is above the
    // weight here, so j + 1 stays in the channel.
    int64_t j = 0;
    while (j < n - 1 && fullWeights[j + 1] < weight)
        ++j;
    const float span = fullWeights[j + 1] - fullWeights[j];
    // Two equal full weights give no span to divide by: for 50, 50, 100 at weight 50 the second
    // frame applies fully.
    const float t = span > 0.0f ? (weight - fullWeights[j]) / span : 1.0f;
    apply(shapes[j], 1.0f - t);
    apply(shapes[j + 1], t);
}

uint32_t ChannelCount(const BlendShapeInput& input)
{
    if (input.shapes == nullptr || input.weights == nullptr)
        return 0;
    // Channels without a weight, and weights without a channel, are ignored.
    return std::min<uint32_t>(input.weightCount, static_cast<uint32_t>(input.shapes->channels.size()));
}
} // namespace

namespace BlendShapes
{
void ApplyFrame(const MeshBlendShape& frame, const BlendShapeData& data, const BlendShapeInput& input, void* output,
                float weight)
{
    if (!(weight > kNegligibleWeight))
        return;
    weight = std::min(weight, 1.0f);
    const BlendShapeVertex* entries = FrameEntries(frame, data);
    if (entries == nullptr)
        return;
    auto* out = static_cast<uint8_t*>(output);
    // Tangents go with normals only: a buffer or frame with tangents but no normals gets positions.
    const bool normals = input.hasNormals && frame.hasNormals;
    if (normals && input.hasTangents && frame.hasTangents)
        AddFrameDeltas<true, true>(entries, frame.vertexCount, input, out, weight);
    else if (normals)
        AddFrameDeltas<true, false>(entries, frame.vertexCount, input, out, weight);
    else
        AddFrameDeltas<false, false>(entries, frame.vertexCount, input, out, weight);
}

// The arrays hold four x, then four y, then four z values, so lane 2 uses elements 2, 6 and 10.
// Deltas are added to what the caller put there.
void ApplyFrameToSamples(const MeshBlendShape& frame, const BlendShapeData& data, const BlendShapeInput& input,
                         const uint32_t indices[4], float positions[12], float normals[12], float weight)
{
    if (!(weight > kNegligibleWeight))
        return;
    weight = std::min(weight, 1.0f);
    const BlendShapeVertex* entries = FrameEntries(frame, data);
    if (entries == nullptr)
        return;
    const BlendShapeVertex* end = entries + frame.vertexCount;
    const bool withNormals = input.hasNormals && frame.hasNormals;
    for (int lane = 0; lane < 4; ++lane)
    {
        // Needs entries sorted by index. A vertex the frame does not move is not found, and its
        // lane stays as it was.
        const BlendShapeVertex* found = std::lower_bound(
            entries, end, indices[lane], [](const BlendShapeVertex& e, uint32_t index) { return e.index < index; });
        if (found == end || found->index != indices[lane])
            continue;
        positions[lane] += found->vertex.x * weight;
        positions[4 + lane] += found->vertex.y * weight;
        positions[8 + lane] += found->vertex.z * weight;
        if (withNormals)
        {
            normals[lane] += found->normal.x * weight;
            normals[4 + lane] += found->normal.y * weight;
            normals[8 + lane] += found->normal.z * weight;
        }
    }
}

// The source vertices are copied first, as the deltas are added in place. The output needs room
// for vertexCount * stride bytes and must not overlap the input.
void ApplyToBuffer(const BlendShapeInput& input, void* output)
{
    if (input.vertexCount != 0)
        std::memcpy(output, input.vertices, size_t(input.vertexCount) * input.stride);
    const uint32_t channels = ChannelCount(input);
    for (uint32_t c = 0; c < channels; ++c)
        ForEachSelectedFrame(*input.shapes, c, input.weights[c],
                             [&](const MeshBlendShape& frame, float weight)
                             { ApplyFrame(frame, *input.shapes, input, output, weight); });
}

void ApplyToSamples(const BlendShapeInput& input, const uint32_t indices[4], float positions[12], float normals[12])
{
    const uint32_t channels = ChannelCount(input);
    for (uint32_t c = 0; c < channels; ++c)
        ForEachSelectedFrame(*input.shapes, c, input.weights[c],
                             [&](const MeshBlendShape& frame, float weight) {
                                 ApplyFrameToSamples(frame, *input.shapes, input, indices, positions, normals, weight);
                             });
}
} // namespace BlendShapes
