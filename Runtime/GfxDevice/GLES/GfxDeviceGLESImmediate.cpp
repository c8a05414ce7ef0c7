// The OpenGL ES device's immediate mode.
#include <cstddef>

#include "Runtime/GfxDevice/DrawBuffersRange.h"
#include "Runtime/GfxDevice/GLES/GfxDeviceGLES.h"
#include "Runtime/GfxDevice/VertexDeclarationCache.h"

namespace
{
// Every vertex carries all channels as floats: position, normal, colour, four texture coordinates.
static_assert(sizeof(GfxDevice::ImmediateVertexState) == 88);
// The limit applied in ImmediateVertex is 64 times this, 49152 vertices. That number divides by 2,
// 3 and 4, so a full list of lines, triangles or quads ends on a whole primitive.
constexpr size_t kImmediateMaxVertices = 768;

ChannelInfoArray ImmediateLayout()
{
    using Vertex = GfxDevice::ImmediateVertexState;
    // The offsets are 0, 12 and 24, then 40, 52, 64 and 76 for the texture coordinates. The last
    // one ends at 88, the asserted size, and all of them fit the byte-sized offset field.
    ChannelInfoArray layout{};
    layout.channels[kVertexChannelPosition] = {0, offsetof(Vertex, position), 0, 3};
    layout.channels[kVertexChannelNormal] = {0, offsetof(Vertex, normal), 0, 3};
    layout.channels[kVertexChannelColor] = {0, offsetof(Vertex, color), 0, 4};
    for (int unit = 0; unit < 4; ++unit)
        layout.channels[kVertexChannelTexCoord0 + unit] = {
            0, static_cast<uint8_t>(offsetof(Vertex, texCoords) + unit * sizeof(Vector3f)), 0, 3};
    return layout;
}
} // namespace

void GfxDeviceGLES::ImmediateBegin(int topology, const unsigned*)
{
    // A topology of zero or more marks an open primitive. A nested begin is ignored, and the first
    // topology and its vertices stay.
    if (m_ImmediateTopology >= 0)
        return;
    m_ImmediateTopology = topology;
    m_ImmediateVertices.clear();
    // Colour, normal and texture coordinates start from their defaults, so values set before the
    // begin do not carry over.
    m_ImmediateVertex = ImmediateVertexState();
}

// Appends a copy of the current vertex, so attributes must be set before the position they belong
// to and stay in force for later vertices. Outside a begin/end pair, or at the limit, the call is
// dropped silently.
void GfxDeviceGLES::ImmediateVertex(float x, float y, float z)
{
    if (m_ImmediateTopology < 0 || m_ImmediateVertices.size() >= kImmediateMaxVertices * 64)
        return;
    m_ImmediateVertex.position = Vector3f(x, y, z);
    m_ImmediateVertices.push_back(m_ImmediateVertex);
}

void GfxDeviceGLES::ImmediateNormal(float x, float y, float z)
{
    m_ImmediateVertex.normal = Vector3f(x, y, z);
}

void GfxDeviceGLES::ImmediateColor(float r, float g, float b, float a)
{
    m_ImmediateVertex.color = ColorRGBAf(r, g, b, a);
}

void GfxDeviceGLES::ImmediateTexCoordAll(float u, float v, float w)
{
    for (Vector3f& coordinate : m_ImmediateVertex.texCoords)
        coordinate = Vector3f(u, v, w);
}

void GfxDeviceGLES::ImmediateTexCoord(int unit, float u, float v, float w)
{
    if (unit >= 0 && unit < 4)
        m_ImmediateVertex.texCoords[unit] = Vector3f(u, v, w);
}

void GfxDeviceGLES::ImmediateEnd()
{
    if (m_ImmediateTopology < 0)
        return;
    int topology = m_ImmediateTopology;
    // Closed before any early outcome below, so a primitive that draws nothing still allows the
    // next begin.
    m_ImmediateTopology = -1;
    // GL has no quads: each becomes two triangles.
    dynamic_array<ImmediateVertexState> triangles(kMemTempAlloc);
    const dynamic_array<ImmediateVertexState>* vertices = &m_ImmediateVertices;
    if (topology == kPrimitiveQuads)
    {
        // The division drops an incomplete last quad: 10 vertices give 2 quads and 12 triangle
        // vertices. Quad 1 reads corners 4, 5, 6, 4, 6, 7.
        const size_t quads = m_ImmediateVertices.size() / 4;
        triangles.reserve(quads * 6);
        for (size_t quad = 0; quad < quads; ++quad)
            for (size_t corner : {0, 1, 2, 0, 2, 3})
                triangles.push_back(m_ImmediateVertices[quad * 4 + corner]);
        vertices = &triangles;
        topology = kPrimitiveTriangles;
    }
    // Too few vertices for one primitive, such as two for a triangle list, create no buffer and no
    // draw.
    if (GetPrimitiveCount(static_cast<int>(vertices->size()), topology) > 0)
    {
        GfxBuffer* buffer = CreateVertexBuffer();
        UpdateBuffer(buffer, 0, 0, vertices->size() * sizeof(ImmediateVertexState), vertices->data(), false);
        const VertexStreamSource stream{buffer, sizeof(ImmediateVertexState)};
        DrawBuffersRange range;
        range.topology = topology;
        range.vertexCount = static_cast<uint32_t>(vertices->size());
        DrawBuffers(nullptr, &stream, 1, &range, 1, GetVertexDeclaration(ImmediateLayout()), nullptr);
        // GL keeps the storage alive until the draw has read it.
        DeleteBuffer(buffer);
    }
    m_ImmediateVertices.clear();
}
