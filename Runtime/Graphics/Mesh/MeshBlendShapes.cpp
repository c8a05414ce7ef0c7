/*
 * Stores a mesh's blend shapes and blends them into a byte buffer owned by the caller. Setting
 * shapes moves the vertices to the stream layout from GetStreamLayout when they are not in it yet.
 * ApplyBlendShapes then describes the stream that holds the positions in a BlendShapeInput and
 * leaves the arithmetic to BlendShapes::ApplyToBuffer, so the mesh itself stays unchanged.
 */
#include "Runtime/Graphics/Mesh/BlendShapes.h"
#include "Runtime/Graphics/Mesh/Mesh.h"

namespace
{
bool IsFloatChannel(const VertexData& data, int channel, int dimension, int stream)
{
    if (!data.HasChannel(channel))
        return false;
    const ChannelInfo& info = data.GetChannel(channel);
    return info.format == kElementFloat32 && info.dimension >= dimension && info.stream == stream;
}
} // namespace

void Mesh::SetBlendShapeData(const BlendShapeData& shapes)
{
    m_Shapes = shapes;
    const VertexData& vertices = m_Shared->vertexData;
    if (vertices.GetVertexCount() == 0 || vertices.GetStreamMasks() == GetStreamLayout())
        return;
    UnshareMeshData();
    m_Shared->vertexData.ResizeAndRelayout(vertices.GetVertexCount(), 0, 0, GetStreamLayout(),
                                           vertices.GetChannelFormats());
    m_Flags |= kVerticesDirty;
}

bool Mesh::ApplyBlendShapes(const float* weights, uint32_t weightCount, dynamic_array<uint8_t>& output) const
{
    // Cleared before any check, so a false return leaves the caller with an empty buffer.
    output.clear();
    const VertexData& vertices = m_Shared->vertexData;
    if (!IsFloatChannel(vertices, kVertexChannelPosition, 3, vertices.GetChannel(kVertexChannelPosition).stream) ||
        vertices.GetChannel(kVertexChannelPosition).offset != 0 || vertices.GetDataPtr() == nullptr)
        return false;
    const int stream = vertices.GetChannel(kVertexChannelPosition).stream;
    BlendShapeInput input;
    input.vertices = vertices.GetDataPtr() + vertices.GetStream(stream).offset;
    input.vertexCount = vertices.GetVertexCount();
    input.stride = vertices.GetStream(stream).stride;
    // Normals and tangents take part only as floats in the same stream as the positions, because
    // that one stream is all that is handed over.
    input.hasNormals = IsFloatChannel(vertices, kVertexChannelNormal, 3, stream);
    input.normalOffset = vertices.GetChannel(kVertexChannelNormal).offset;
    input.hasTangents = IsFloatChannel(vertices, kVertexChannelTangent, 4, stream);
    input.tangentOffset = vertices.GetChannel(kVertexChannelTangent).offset;
    input.weights = weights;
    input.weightCount = weightCount;
    input.shapes = &m_Shapes;
    // The output is a copy of one whole stream: 100 vertices with a stride of 40 need 4000 bytes.
    output.resize_uninitialized(size_t(input.vertexCount) * input.stride);
    BlendShapes::ApplyToBuffer(input, output.data());
    return true;
}
