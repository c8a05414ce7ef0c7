/*
 * Checks how layouts are shared and how declarations choose their streams, using a test device
 * that records each declaration request and the contents of its buffers. Some tests call
 * VertexFormat directly and others go through Mesh::GetMeshBuffers, which shows that the
 * declaration and the bound streams agree. The format cache is shared by all of these tests, so
 * they compare counts and ids relative to earlier values.
 */
#include <gtest/gtest.h>

#include <vector>

#include "Runtime/Graphics/Mesh/MeshTestSupport.h"
#include "Runtime/Graphics/Mesh/VertexFormat.h"

namespace
{
using VertexFormatTest = MeshDeviceTest;

// Channels not listed keep dimension 0 and so count as absent. A record is written as stream,
// offset, format, dimension.
ChannelInfoArray VertexFormatLayout(std::initializer_list<std::pair<int, ChannelInfo>> channels)
{
    ChannelInfoArray layout{};
    for (const auto& [channel, info] : channels)
        layout[channel] = info;
    return layout;
}
} // namespace

TEST_F(VertexFormatTest, IdenticalChannelRecordsShareOneFormat)
{
    // A layout no earlier run asked for: the cache outlives the test.
    static uint8_t s_Run = 0;
    // Gives 100 on the first run in a process and 101 on the next, so the first lookup below
    // creates a format and the count grows by one.
    const uint8_t offset = static_cast<uint8_t>(100 + s_Run++);
    const ChannelInfoArray a =
        VertexFormatLayout({{0, {0, 0, kElementFloat32, 3}}, {3, {1, offset, kElementFloat32, 2}}});
    ChannelInfoArray b = a;
    const size_t before = GetVertexFormatCache().GetCount();
    VertexFormat& first = GetVertexFormatCache().GetOrCreate(a);
    // `b` is a separate copy, so this passes only if the lookup compares contents rather than
    // addresses.
    EXPECT_EQ(&first, &GetVertexFormatCache().GetOrCreate(b));
    EXPECT_EQ(before + 1, GetVertexFormatCache().GetCount());
    b[kVertexChannelTexCoord0].offset = static_cast<uint8_t>(offset + 100);
    VertexFormat& other = GetVertexFormatCache().GetOrCreate(b);
    EXPECT_NE(&first, &other);
    // Ids rise by one per created format, and the repeated lookup above used none up.
    EXPECT_EQ(first.GetId() + 1, other.GetId());
    EXPECT_EQ(0x09u, other.GetAvailableChannels());
}

TEST_F(VertexFormatTest, AMissingUVSetReadsTheUVSetBeforeIt)
{
    VertexFormat& format = GetVertexFormatCache().GetOrCreate(
        VertexFormatLayout({{0, {0, 0, kElementFloat32, 3}}, {3, {0, 12, kElementFloat32, 2}}}));
    // 0x19 asks for position, UV0 and UV1, of which the layout has the first two.
    format.GetVertexDeclaration(m_Device, 0x19);
    ASSERT_EQ(1u, m_Device.declarationRequests.size());
    const ChannelInfoArray& asked = m_Device.declarationRequests[0];
    // The whole UV0 record is reused, so stream, offset, format and dimension all match.
    EXPECT_TRUE(std::memcmp(&asked[kVertexChannelTexCoord0], &asked[kVertexChannelTexCoord1], 4) == 0);
    EXPECT_EQ(12, asked[kVertexChannelTexCoord1].offset);

    // A mesh with positions and UV0, drawn by a pass that reads UV1 too, gets no default stream for it.
    Mesh& mesh = MakeMesh();
    std::vector<Vector3f> positions(3, Vector3f(0.0f, 0.0f, 0.0f));
    const float uv[6] = {0, 0, 1, 0, 0, 1};
    mesh.SetVertices(positions.data(), 3);
    mesh.SetUv(0, uv, 2, 3);
    MeshDrawBuffers buffers;
    ASSERT_TRUE(mesh.GetMeshBuffers(buffers, 0x19));
    // The single stream is the mesh's own. UV1 reads UV0's data from it, so nothing has to be
    // appended.
    EXPECT_EQ(1, buffers.streamCount);
}

TEST_F(VertexFormatTest, AMissingNormalReadsTheDefaultStreamAfterTheMeshStreams)
{
    Mesh& mesh = MakeMesh();
    std::vector<Vector3f> positions(3, Vector3f(0.0f, 0.0f, 0.0f));
    mesh.SetVertices(positions.data(), 3);
    MeshDrawBuffers buffers;
    // 0x03 asks for position and normal. The mesh fills stream 0 only, so the default stream
    // becomes number 1.
    ASSERT_TRUE(mesh.GetMeshBuffers(buffers, 0x03));
    ASSERT_EQ(2, buffers.streamCount);
    // Two words of four bytes per vertex, so three vertices need at least 24 bytes.
    EXPECT_EQ(8u, buffers.streams[1].stride);
    // Kind 1 holds (0, 0, 1, 0) then (1, 0, 0, 0) per vertex.
    const std::vector<uint8_t>& defaults = m_Device.contents.at(buffers.streams[1].buffer);
    ASSERT_GE(defaults.size(), 3u * 8);
    // As UNorm8, 255 reads as 1.0: the first word is the normal (0, 0, 1) and the second is the
    // tangent's.
    EXPECT_EQ((std::vector<uint8_t>{0, 0, 255, 0, 255, 0, 0, 0}),
              std::vector<uint8_t>(defaults.begin(), defaults.begin() + 8));
    const ChannelInfoArray& asked = m_Device.declarationRequests.back();
    EXPECT_EQ(1, asked[kVertexChannelNormal].stream);
    EXPECT_EQ(0, asked[kVertexChannelNormal].offset);
    EXPECT_EQ(kElementUNorm8, asked[kVertexChannelNormal].format);
    EXPECT_EQ(4, asked[kVertexChannelNormal].dimension);

    // Asking again is answered by the format.
    const size_t requests = m_Device.declarationRequests.size();
    VertexDeclaration* first = buffers.declaration;
    // The same mask gives the same key, so the stored pointer is returned and the device sees no
    // new request.
    ASSERT_TRUE(mesh.GetMeshBuffers(buffers, 0x03));
    EXPECT_EQ(first, buffers.declaration);
    EXPECT_EQ(requests, m_Device.declarationRequests.size());
}

TEST_F(VertexFormatTest, AdditionalStreamsFollowTheFormatsOwnAndDefaultsComeLast)
{
    VertexFormat& format = GetVertexFormatCache().GetOrCreate(
        VertexFormatLayout({{0, {0, 0, kElementFloat32, 3}}, {3, {1, 0, kElementFloat32, 2}}}));
    VertexFormat& additional = GetVertexFormatCache().GetOrCreate(VertexFormatLayout({{2, {0, 0, kElementUNorm8, 4}}}));
    EXPECT_EQ(2, format.GetStreamCount());
    // 0x8D asks for position, colour, UV0 and tangent.
    format.GetVertexDeclaration(m_Device, 0x8D, &additional);
    const ChannelInfoArray& asked = m_Device.declarationRequests.back();
    // The format owns streams 0 and 1, so the additional format's stream 0 moves to 2 and defaults
    // start at 3. The tangent takes that one and reads its second word, at byte 4.
    EXPECT_EQ(2, asked[kVertexChannelColor].stream);
    EXPECT_EQ(3, asked[kVertexChannelTangent].stream);
    EXPECT_EQ(4, asked[kVertexChannelTangent].offset);
    // Without the additional format the key differs and the colour comes from a default stream.
    format.GetVertexDeclaration(m_Device, 0x8D);
    const ChannelInfoArray& alone = m_Device.declarationRequests.back();
    // Colour is the lower channel, so its default stream takes number 2 and the tangent's, being
    // of the other kind, takes 3.
    EXPECT_EQ(2, alone[kVertexChannelColor].stream);
    EXPECT_EQ(0, alone[kVertexChannelColor].offset);
    EXPECT_EQ(3, alone[kVertexChannelTangent].stream);
}
