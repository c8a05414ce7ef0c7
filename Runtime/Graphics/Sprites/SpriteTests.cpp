/*
 * Checks a sprite's stored form, its mesh and its texture coordinates. The helpers build a sample
 * record, run a sprite through the stream writer or a chosen reader, and compare two sprites.
 * Serialization tests mostly start from bytes made by the tools' writer and compare fields, bytes
 * or sizes after a read; for older layouts they edit the generated type tree and the bytes
 * together, since the checked reader walks one by the other. Mesh tests call Initialize instead.
 * Computed coordinates need an awake with a texture set, so tests look at the mesh before and
 * after it.
 */
#include "Runtime/Graphics/Sprites/Sprite.h"

#include <gtest/gtest.h>

#include <string>
#include <type_traits>
#include <vector>

#include "Runtime/Core/Image/TextureFormat.h"
#include "Runtime/Core/Math/ColorRGBA32.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Graphics/Sprites/SplashLogoTestSupport.h"
#include "Runtime/Graphics/Sprites/SpriteTestSupport.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Objects/AllTypesForTests.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Serialize/MemoryCacheReader.h"
#include "Runtime/Serialize/MemoryCacheWriter.h"
#include "Runtime/Serialize/ReferenceRemapper.h"
#include "Runtime/Serialize/StreamReader.h"
#include "Runtime/Serialize/StreamWriter.h"
#include "Runtime/Serialize/SwappedStreamReader.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Runtime/Serialize/TypeTreeGenerator.h"
#include "Runtime/Serialize/TypeTreeSafeReader.h"
#include "Testing/LogCapture.h"
#include "Tools/Serialize/SpriteWriter.h"

namespace
{
using SpriteTest = SpriteTestBase;

// Takes a non-const sprite because writing can change it: if another holder shares the mesh, the
// sprite ends up with a private copy. The bytes are complete only after CompleteWriting has passed
// on what the cached writer still holds.
dynamic_array<uint8_t> SpriteWriteStream(Sprite& sprite)
{
    dynamic_array<uint8_t> bytes(kMemTest);
    MemoryCacheWriter cache(bytes);
    StreamWriter writer(0);
    writer.GetCachedWriter().InitWrite(cache);
    sprite.TransferWrite(writer);
    EXPECT_TRUE(writer.GetCachedWriter().CompleteWriting());
    return bytes;
}

// Returns the position where the reader stopped. Callers compare it with the byte count to prove
// that the whole record was consumed, trailing padding included.
template <typename Reader> size_t SpriteReadStream(Sprite& sprite, const dynamic_array<uint8_t>& bytes)
{
    MemoryCacheReader cache(bytes);
    Reader reader(0, kMemTest);
    reader.GetCachedReader().InitRead(cache, 0, bytes.size());
    // Settled at compile time, because each reader type goes with its own transfer method and the
    // call for the other one must not be instantiated.
    if constexpr (std::is_same_v<Reader, SwappedStreamReader>)
        sprite.TransferSwappedRead(reader);
    else
        sprite.TransferRead(reader);
    return reader.GetCachedReader().End();
}

// The atlas offset (5, 6) differs from the default (-1, -1), so a lost field shows up in a
// comparison. The index count is the variable part: 6 indices take 12 bytes, while 3 take 6 and
// need padding. The added indices are zero, which is enough where only their count and bytes are
// checked.
SpriteRecord SampleSpriteRecord(size_t indexCount)
{
    SpriteRecord record = MakeRectSprite("Sample", {}, 100.0f, 50.0f, 0.0f, 0.0f, 100.0f);
    record.border = {1.0f, 2.0f, 3.0f, 4.0f};
    record.extrude = 3;
    record.settingsRaw = 0x43;
    record.atlasRectOffset = {5.0f, 6.0f};
    record.indices.resize(indexCount);
    return record;
}

// Compares one component of several fields, the vertex positions and the number of indices.
// Texture coordinates are left out, so a test that cares about them has to check them itself. The
// casts are needed to call GetSharedData through a const sprite.
void ExpectSameSpriteFields(const Sprite& a, const Sprite& b)
{
    EXPECT_STREQ(a.GetName(), b.GetName());
    EXPECT_EQ(a.GetRect().width, b.GetRect().width);
    EXPECT_EQ(a.GetRect().height, b.GetRect().height);
    EXPECT_EQ(a.GetBorder().w, b.GetBorder().w);
    EXPECT_EQ(a.GetPixelsToUnits(), b.GetPixelsToUnits());
    EXPECT_EQ(a.GetExtrude(), b.GetExtrude());
    const SpriteRenderData& ra = a.GetRenderData();
    const SpriteRenderData& rb = b.GetRenderData();
    EXPECT_EQ(ra.settingsRaw, rb.settingsRaw);
    EXPECT_EQ(ra.atlasRectOffset.y, rb.atlasRectOffset.y);
    EXPECT_EQ(ra.uvTransform.y, rb.uvTransform.y);
    auto& sa = const_cast<SpriteRenderData&>(ra).GetSharedData()->vertices;
    auto& sb = const_cast<SpriteRenderData&>(rb).GetSharedData()->vertices;
    // Stops before the loop can index past the shorter array. It leaves this helper only; the
    // calling test goes on after the failure.
    ASSERT_EQ(sa.size(), sb.size());
    for (size_t i = 0; i < sa.size(); ++i)
    {
        EXPECT_EQ(sa[i].pos.x, sb[i].pos.x);
        EXPECT_EQ(sa[i].pos.y, sb[i].pos.y);
    }
    EXPECT_EQ(const_cast<SpriteRenderData&>(ra).GetSharedData()->indices.size(),
              const_cast<SpriteRenderData&>(rb).GetSharedData()->indices.size());
}
} // namespace

TEST_F(SpriteTest, ConstructionGivesTheDocumentedDefaults)
{
    Sprite& sprite = NewSprite();
    EXPECT_EQ(100.0f, sprite.GetPixelsToUnits());
    const SpriteRenderData& rd = sprite.GetRenderData();
    // The offset of -1 and the mapping (1, 0, 1, 0) are also what a sprite keeps when older data
    // lacks those fields.
    EXPECT_EQ(-1.0f, rd.atlasRectOffset.x);
    EXPECT_EQ(1.0f, rd.uvTransform.x);
    EXPECT_EQ(1.0f, rd.uvTransform.z);
    EXPECT_TRUE(rd.IsUVDirty());
    // A new sprite already owns an empty mesh with a single reference, so the shared data can be
    // dereferenced before anything is read.
    EXPECT_TRUE(sprite.GetRenderData().GetSharedData()->vertices.empty());
    EXPECT_EQ(1, sprite.GetRenderData().GetSharedData()->GetRefCount());
}

// The tools' bytes read back and written again unchanged, with the index run padded to 4 bytes.
TEST_F(SpriteTest, StreamFormRoundTripsTheToolsBytesAndPadsAnOddIndexRun)
{
    const struct
    {
        size_t indices;
        // Bytes that bring the 2-byte indices up to a multiple of 4: three indices take 6 bytes,
        // so 2 more follow.
        size_t padding;
    } cases[] = {{6, 0}, {3, 2}, {0, 0}};
    // Set by the first case, so the case with six indices has to stay at the head of the table.
    size_t sixIndexSize = 0;
    for (const auto& c : cases)
    {
        dynamic_array<uint8_t> tool(kMemTest);
        WriteSprite(SampleSpriteRecord(c.indices), false, tool);
        Sprite& sprite = NewSprite();
        EXPECT_EQ(tool.size(), SpriteReadStream<StreamReader>(sprite, tool)) << c.indices;
        EXPECT_EQ(4u, sprite.GetRenderData().GetSharedData()->vertices.size());
        EXPECT_EQ(c.indices, sprite.GetRenderData().GetSharedData()->indices.size());
        const dynamic_array<uint8_t> written = SpriteWriteStream(sprite);
        ASSERT_EQ(tool.size(), written.size()) << c.indices;
        EXPECT_TRUE(std::equal(tool.begin(), tool.end(), written.begin())) << c.indices;
        if (c.indices == 6)
        {
            sixIndexSize = tool.size();
        }
        else
        {
            // Against the six-index record, three indices save 2 * 3 = 6 bytes and add 2 of
            // padding, which makes it 4 bytes shorter. With no indices it is 12 shorter.
            EXPECT_EQ(sixIndexSize - 2 * (6 - c.indices) + c.padding, tool.size()) << c.indices;
        }
    }
}

TEST_F(SpriteTest, ABigEndianFileReadSwappedGivesTheSameSprite)
{
    dynamic_array<uint8_t> little(kMemTest);
    dynamic_array<uint8_t> big(kMemTest);
    // Three indices bring the padding into the swapped form as well.
    WriteSprite(SampleSpriteRecord(3), false, little);
    WriteSprite(SampleSpriteRecord(3), true, big);
    Sprite& fromLittle = NewSprite();
    Sprite& fromBig = NewSprite();
    SpriteReadStream<StreamReader>(fromLittle, little);
    EXPECT_EQ(big.size(), SpriteReadStream<SwappedStreamReader>(fromBig, big));
    ExpectSameSpriteFields(fromLittle, fromBig);
    // Comparing the two sprites would miss an error that both reads share, so one value is also
    // checked against the record. Left unswapped, 0x43 would come out as 0x43000000.
    EXPECT_EQ(0x43u, fromBig.GetRenderData().settingsRaw);
}

// The type-tree-checked reader over the generated tree, and absent fields keeping their defaults.
TEST_F(SpriteTest, TheCheckedReaderFollowsTheGeneratedTree)
{
    Sprite& source = NewSprite();
    dynamic_array<uint8_t> tool(kMemTest);
    WriteSprite(SampleSpriteRecord(6), false, tool);
    SpriteReadStream<StreamReader>(source, tool);
    TypeTree tree(kMemTest);
    tree.Init();
    TypeTreeGenerator generator(0, tree, nullptr, 0);
    // The generator records the fields that the transfer visits, so the tree describes the current
    // layout and can serve below as the tree the bytes were stored with.
    source.TransferTypeTree(generator);
    const TypeTreeIterator rd = TypeTreeIterator(&tree, 0).FindByPath("m_RD");
    ASSERT_FALSE(rd.IsNull());
    EXPECT_STREQ("SpriteRenderData", rd.GetType());
    const TypeTreeIterator vertex = TypeTreeIterator(&tree, 0).FindByPath("m_RD.vertices.Array.data");
    ASSERT_FALSE(vertex.IsNull());
    EXPECT_STREQ("SpriteVertex", vertex.GetType());
    const TypeTreeIterator index = TypeTreeIterator(&tree, 0).FindByPath("m_RD.indices.Array.data");
    ASSERT_FALSE(index.IsNull());
    EXPECT_STREQ("UInt16", index.GetType());

    const dynamic_array<uint8_t> bytes = SpriteWriteStream(source);
    Sprite& copy = NewSprite();
    MemoryCacheReader cache(bytes);
    // The root describes how the bytes were stored, and the reader matches it with the fields the
    // sprite asks for. Both have the same layout here, so the copy must equal the source.
    TypeTreeSafeReader reader(0, kMemTest, cache, 0, bytes.size(), tree.Root());
    ASSERT_TRUE(reader.ReadObject(copy));
    ExpectSameSpriteFields(source, copy);
}

// Reading may run while a renderer holds the mesh: the holder keeps the old data.
TEST_F(SpriteTest, ReadingAndWritingASharedMeshMakesAPrivateCopyFirst)
{
    Sprite& sprite = NewSprite();
    dynamic_array<uint8_t> tool(kMemTest);
    WriteSprite(SampleSpriteRecord(6), false, tool);
    SpriteReadStream<StreamReader>(sprite, tool);
    SharedSpriteRenderData* held = sprite.GetRenderData().GetSharedData();
    held->AddRef();
    // The sprite and the holder share the mesh, a count of 2. Writing moves the sprite to a copy
    // and drops its reference, which leaves the held mesh with a count of 1 and its 4 vertices.
    const dynamic_array<uint8_t> written = SpriteWriteStream(sprite);
    EXPECT_TRUE(std::equal(tool.begin(), tool.end(), written.begin()));
    EXPECT_NE(held, sprite.GetRenderData().GetSharedData());
    EXPECT_EQ(1, held->GetRefCount());
    EXPECT_EQ(4u, held->vertices.size());

    dynamic_array<uint8_t> empty(kMemTest);
    SpriteRecord none = SampleSpriteRecord(0);
    none.vertices.clear();
    WriteSprite(none, false, empty);
    // This is the copy made by the write above, now shared in its turn. The next read brings in no
    // vertices, so filling the shared mesh in place would empty this one too.
    SharedSpriteRenderData* second = sprite.GetRenderData().GetSharedData();
    second->AddRef();
    SpriteReadStream<StreamReader>(sprite, empty);
    EXPECT_EQ(4u, second->vertices.size()) << "the reader filled a copy";
    EXPECT_TRUE(sprite.GetRenderData().GetSharedData()->vertices.empty());
    // Each Release pairs with an AddRef above. For the first mesh it drops the last reference, so
    // the pointer must not be used afterwards.
    held->Release();
    second->Release();
}

// Texture coordinates are not stored: zero until the awake, then the quad's corners map onto the texture.
TEST_F(SpriteTest, TheAwakeComputesTextureCoordinatesWhenTheTextureResolves)
{
    Sprite& sprite = NewSprite();
    ReadRectSprite(sprite, nullptr, 64.0f, 32.0f);
    // With no texture to map onto, the mesh stays marked dirty, so a later awake can still do the
    // work.
    sprite.AwakeFromLoad(0);
    EXPECT_TRUE(sprite.GetRenderData().IsUVDirty()) << "no texture: nothing computed";

    Texture2D& texture = NewTexture(64, 32);
    sprite.GetRenderData().texture = PPtr<Texture2D>(&texture);
    // Kept across the awake, so the checks below rely on the coordinates being written into this
    // same mesh.
    const auto& vertices = sprite.GetRenderData().GetSharedData()->vertices;
    ASSERT_EQ(4u, vertices.size());
    EXPECT_EQ(0.0f, vertices[1].uv.x);
    sprite.AwakeFromLoad(0);
    EXPECT_FALSE(sprite.GetRenderData().IsUVDirty());
    // The corners run top left, top right, bottom left, bottom right. The sprite covers the whole
    // 64 x 32 texture, so they land on 0 and 1, with 1 at the top.
    const float expected[4][2] = {{0.0f, 1.0f}, {1.0f, 1.0f}, {0.0f, 0.0f}, {1.0f, 0.0f}};
    for (size_t i = 0; i < 4; ++i)
    {
        EXPECT_FLOAT_EQ(expected[i][0], vertices[i].uv.x) << i;
        EXPECT_FLOAT_EQ(expected[i][1], vertices[i].uv.y) << i;
    }
}

// Stored bytes cut anywhere: what is missing reads as zero, and no count grows past the stored one.
TEST_F(SpriteTest, CutStoredFormsNeverReachPastTheirBytes)
{
    dynamic_array<uint8_t> whole(kMemTest);
    WriteSprite(SampleSpriteRecord(6), false, whole);
    LogCapture quiet;
    // As 5 is not a multiple of 4, the cuts also fall inside 4-byte fields: lengths 5, 10 and 15
    // leave remainders of 1, 2 and 3. Length 0 covers empty input.
    for (size_t length = 0; length < whole.size(); length += 5)
    {
        dynamic_array<uint8_t> cut(kMemTest);
        cut.assign(whole.begin(), whole.begin() + length);
        Sprite& sprite = NewSprite();
        SpriteReadStream<StreamReader>(sprite, cut);
        EXPECT_LE(sprite.GetRenderData().GetSharedData()->vertices.size(), 4u) << length;
        EXPECT_LE(sprite.GetRenderData().GetSharedData()->indices.size(), 6u) << length;
    }
}

// The first vertex layout stored the texture coordinate after the position: the checked reader takes it.
TEST_F(SpriteTest, TheCheckedReaderTakesTheTextureCoordinatesOfTheFirstVertexLayout)
{
    Sprite& source = NewSprite();
    ReadRectSprite(source, nullptr, 64.0f, 32.0f);
    TypeTree tree(kMemTest);
    tree.Init();
    TypeTreeGenerator generator(0, tree, nullptr, 0);
    source.TransferTypeTree(generator);

    // The element node turned into version 1 with "uv" (two floats) after "pos" (three).
    dynamic_array<TypeTreeNode>& nodes = tree.GetNodes();
    size_t element = 0;
    while (element < nodes.size() && std::string(tree.GetString(nodes[element].m_TypeStrOffset)) != "SpriteVertex")
        ++element;
    // A parent comes before its children in the node list: the vertex is at element, its position
    // at + 1 and the three floats at + 2 to + 4. This check also keeps the insertion point,
    // element + 5, within the list.
    ASSERT_LT(element + 4, nodes.size());
    nodes[element].m_Version = 1;
    // 12 bytes of position plus 8 of texture coordinate.
    nodes[element].m_ByteSize = 20;
    // Taken by value, since the inserts below move the nodes. The copies also bring the right
    // levels: a copy of the position node is its sibling, and copies of the first two floats
    // become children of the new node.
    TypeTreeNode uv = nodes[element + 1];
    tree.SetString(uv.m_TypeStrOffset, "Vector2f");
    tree.SetString(uv.m_NameStrOffset, "uv");
    uv.m_ByteSize = 8;
    uv.m_Index = -1;
    TypeTreeNode u = nodes[element + 2];
    TypeTreeNode v = nodes[element + 3];
    u.m_Index = v.m_Index = -1;
    // Each insert goes to the same place and pushes the earlier ones back, so adding v, u and uv
    // in this order leaves uv, u, v behind the position's floats.
    nodes.insert(nodes.begin() + element + 5, v);
    nodes.insert(nodes.begin() + element + 5, u);
    nodes.insert(nodes.begin() + element + 5, uv);
    // Offsets kept for the old node list no longer fit the changed one.
    tree.GetByteOffsets().clear();

    // The stored bytes with (0.25, 0.75) after every position.
    const dynamic_array<uint8_t> current = SpriteWriteStream(source);
    const size_t name = 4 + 12; // "Test sprite" padded
    // The name's 16 bytes and the 88 that follow put the first vertex at byte 104. A change to the
    // stored fields ahead of the vertices has to be carried into this sum.
    const size_t firstVertex = name + 16 + 8 + 16 + 4 + 8 + 4 + 4 + 12 + 12 + 4;
    std::vector<uint8_t> spliced(current.begin(), current.begin() + firstVertex);
    const float coordinates[2] = {0.25f, 0.75f};
    const auto* extra = reinterpret_cast<const uint8_t*>(coordinates);
    for (size_t i = 0; i < 4; ++i)
    {
        // The stride grows from 12 to 20 bytes: vertex 1 is read from 104 + 12 = 116 and lands at
        // 104 + 20 = 124. Over four vertices the record gains 32 bytes.
        const uint8_t* position = current.begin() + firstVertex + 12 * i;
        spliced.insert(spliced.end(), position, position + 12);
        spliced.insert(spliced.end(), extra, extra + 8);
    }
    // The 48 bytes of positions end at byte 152, and the rest is copied unchanged.
    spliced.insert(spliced.end(), current.begin() + firstVertex + 48, current.end());
    dynamic_array<uint8_t> bytes(kMemTest);
    bytes.assign(spliced.data(), spliced.data() + spliced.size());

    Sprite& copy = NewSprite();
    MemoryCacheReader cache(bytes);
    TypeTreeSafeReader reader(0, kMemTest, cache, 0, bytes.size(), tree.Root());
    ASSERT_TRUE(reader.ReadObject(copy));
    ExpectSameSpriteFields(source, copy);
    const auto& vertices = copy.GetRenderData().GetSharedData()->vertices;
    ASSERT_EQ(4u, vertices.size());
    for (const SpriteVertex& vertex : vertices)
    {
        // Both values are exact as floats, so plain equality holds.
        EXPECT_EQ(0.25f, vertex.uv.x);
        EXPECT_EQ(0.75f, vertex.uv.y);
    }
}

// A rectangle mesh around the pivot: four corners in world units, two triangles, and the texture
// rectangle the sprite's own; the coordinates follow at the awake.
TEST_F(SpriteTest, ASpriteMadeOverATextureGetsARectangleMeshAroundItsPivot)
{
    Texture2D& texture = NewTexture(64, 32);
    Sprite& sprite = NewSprite();
    sprite.Initialize(&texture, Rectf(0.0f, 0.0f, 64.0f, 32.0f), Vector2f(0.25f, 0.5f), 16.0f, 0, 0,
                      Vector4f(1.0f, 2.0f, 3.0f, 4.0f), false, -1.0f);
    // The offset is the pivot's distance from the rectangle's centre in pixels: (0.25 - 0.5) * 64
    // = -16 across and (0.5 - 0.5) * 32 = 0 up.
    EXPECT_FLOAT_EQ(-16.0f, sprite.GetOffset().x);
    EXPECT_FLOAT_EQ(0.0f, sprite.GetOffset().y);
    EXPECT_FLOAT_EQ(16.0f, sprite.GetPixelsToUnits());
    EXPECT_EQ(4.0f, sprite.GetBorder().w);
    const SpriteRenderData& data = sprite.GetRenderData();
    EXPECT_EQ(texture.GetInstanceID(), data.texture.GetInstanceID());
    EXPECT_TRUE(data.IsUVDirty());
    // Bit 6 follows the mesh type: clear for type 0 here, set for the traced mesh of type 1 in the
    // next test.
    EXPECT_EQ(0u, data.settingsRaw & (1u << 6));
    const auto& vertices = const_cast<SpriteRenderData&>(data).GetSharedData()->vertices;
    ASSERT_EQ(4u, vertices.size());
    // Corners are measured from the pivot and divided by 16 pixels per unit: left is -0.25 * 64 /
    // 16 = -1, right is 0.75 * 64 / 16 = 3, and top and bottom lie 0.5 * 32 / 16 = 1 away.
    const float expected[4][2] = {{-1.0f, 1.0f}, {3.0f, 1.0f}, {-1.0f, -1.0f}, {3.0f, -1.0f}};
    for (size_t i = 0; i < 4; ++i)
    {
        EXPECT_FLOAT_EQ(expected[i][0], vertices[i].pos.x) << i;
        EXPECT_FLOAT_EQ(expected[i][1], vertices[i].pos.y) << i;
    }
    const auto& indices = const_cast<SpriteRenderData&>(data).GetSharedData()->indices;
    // The two triangles share the diagonal between corners 1 and 2 and have the same winding.
    EXPECT_EQ((std::vector<uint16_t>{0, 1, 2, 2, 1, 3}), std::vector<uint16_t>(indices.begin(), indices.end()));
    EXPECT_FLOAT_EQ(64.0f, data.textureRect.width);
    EXPECT_FLOAT_EQ(0.0f, data.textureRectOffset.x);
    sprite.AwakeFromLoad(4);
    EXPECT_FALSE(data.IsUVDirty());
}

// Mesh type 1 over a CPU image at least 32 pixels square traces the opaque pixels: the texture
// rectangle shrinks to them. A smaller rectangle keeps the rectangle mesh.
TEST_F(SpriteTest, ATightSpriteOverACpuImageTracesItsOpaquePixels)
{
    Texture2D& texture = NewTexture(64, 64);
    std::vector<ColorRGBA32> pixels(64 * 64);
    // An opaque block of 32 x 32 pixels, x from 8 to 39 and y from 16 to 47, inside the 64 x 64
    // image.
    for (int y = 16; y < 48; ++y)
        for (int x = 8; x < 40; ++x)
            pixels[static_cast<size_t>(y) * 64 + x] = ColorRGBA32{255, 0, 0, 255};
    texture.SetPixels32(0, pixels.data(), static_cast<int>(pixels.size()));
    Sprite& traced = NewSprite();
    traced.Initialize(&texture, Rectf(0.0f, 0.0f, 64.0f, 64.0f), Vector2f(0.5f, 0.5f), 100.0f, 0, 1, Vector4f(), false,
                      -1.0f);
    const SpriteRenderData& data = traced.GetRenderData();
    EXPECT_NE(0u, data.settingsRaw & (1u << 6));
    EXPECT_GT(const_cast<SpriteRenderData&>(data).GetSharedData()->indices.size(), 0u);
    // Bounds rather than exact sizes, so the check does not depend on how closely the outline
    // follows the block.
    EXPECT_LT(data.textureRect.width, 64.0f);
    EXPECT_GT(data.textureRect.width, 0.0f);
    EXPECT_LT(data.textureRect.height, 64.0f);

    // The height of 64 is enough, but the width of 31 is one below the limit, and one short side
    // suffices to keep the quad. Opaque columns 8 to 30 lie inside this rectangle, so a trace
    // would have had something to follow.
    Sprite& small = NewSprite();
    small.Initialize(&texture, Rectf(0.0f, 0.0f, 31.0f, 64.0f), Vector2f(0.5f, 0.5f), 100.0f, 0, 1, Vector4f(), false,
                     -1.0f);
    EXPECT_EQ(4u, const_cast<SpriteRenderData&>(small.GetRenderData()).GetSharedData()->vertices.size());
    EXPECT_FLOAT_EQ(31.0f, small.GetRenderData().textureRect.width);
}

namespace
{
TypeTree SpriteGeneratedTree(Sprite& sprite)
{
    TypeTree tree(kMemTest);
    tree.Init();
    TypeTreeGenerator generator(0, tree, nullptr, 0);
    sprite.TransferTypeTree(generator);
    return tree;
}

// Removes the named node and its children from a generated tree.
void RemoveSpriteTreeNode(TypeTree& tree, const char* name)
{
    dynamic_array<TypeTreeNode>& nodes = tree.GetNodes();
    size_t first = 0;
    while (first < nodes.size() && std::string(tree.GetString(nodes[first].m_NameStrOffset)) != name)
        ++first;
    ASSERT_LT(first, nodes.size()) << name;
    // Children follow their parent at a higher level, so the run ends at the first node on the
    // same level or a lower one.
    size_t last = first + 1;
    while (last < nodes.size() && nodes[last].m_Level > nodes[first].m_Level)
        ++last;
    // Erasing moves the rest down, so the next node to remove is again at the first position.
    for (size_t i = first; i < last; ++i)
        nodes.erase(nodes.begin() + first);
    tree.GetByteOffsets().clear();
}
} // namespace

// Older data without the atlas offset and the texture mapping: the checked reader keeps the defaults.
TEST_F(SpriteTest, DataWithoutTheAtlasOffsetAndTheMappingKeepsTheirDefaults)
{
    Sprite& source = NewSprite();
    dynamic_array<uint8_t> tool(kMemTest);
    SpriteRecord record = SampleSpriteRecord(6);
    // Neither this mapping nor the record's atlas offset equals its default, so a copy that still
    // picked them up would fail the checks.
    record.uvTransform = {3.0f, 4.0f, 5.0f, 6.0f};
    WriteSprite(record, false, tool);
    SpriteReadStream<StreamReader>(source, tool);
    TypeTree tree = SpriteGeneratedTree(source);
    RemoveSpriteTreeNode(tree, "atlasRectOffset");
    RemoveSpriteTreeNode(tree, "uvTransform");
    // The stored bytes without them: the atlas offset sat before the settings, the mapping at the end.
    const size_t n = tool.size();
    dynamic_array<uint8_t> bytes(kMemTest);
    bytes.assign(tool.begin(), tool.begin() + (n - 28));
    for (size_t i = n - 20; i < n - 16; ++i)
        bytes.push_back(tool[i]);

    Sprite& copy = NewSprite();
    MemoryCacheReader cache(bytes);
    TypeTreeSafeReader reader(0, kMemTest, cache, 0, bytes.size(), tree.Root());
    ASSERT_TRUE(reader.ReadObject(copy));
    const SpriteRenderData& data = copy.GetRenderData();
    EXPECT_EQ(Vector2f(-1.0f, -1.0f), data.atlasRectOffset);
    EXPECT_EQ(Vector4f(1.0f, 0.0f, 1.0f, 0.0f), data.uvTransform);
    EXPECT_EQ(0x43u, data.settingsRaw) << "the fields after them are still read";
    EXPECT_EQ(6u, SpriteMesh(copy).indices.size());
}

// Texture coordinates of the first vertex layout are read, and the awake recomputes them from the positions.
TEST_F(SpriteTest, StoredTextureCoordinatesAreRecomputedAtTheAwake)
{
    Sprite& sprite = NewSprite();
    ReadRectSprite(sprite, nullptr, 64.0f, 32.0f);
    // These values match no corner's 0 or 1, so a coordinate that the awake left alone would be
    // noticed.
    for (SpriteVertex& vertex : SpriteMesh(sprite).vertices)
        vertex.uv = Vector2f(0.25f, 0.75f); // as the first layout's reader leaves them
    Texture2D& texture = NewTexture(64, 32);
    sprite.GetRenderData().texture = PPtr<Texture2D>(&texture);
    sprite.AwakeFromLoad(0);
    const float expected[4][2] = {{0.0f, 1.0f}, {1.0f, 1.0f}, {0.0f, 0.0f}, {1.0f, 0.0f}};
    for (size_t i = 0; i < 4; ++i)
    {
        EXPECT_FLOAT_EQ(expected[i][0], SpriteMesh(sprite).vertices[i].uv.x) << i;
        EXPECT_FLOAT_EQ(expected[i][1], SpriteMesh(sprite).vertices[i].uv.y) << i;
    }
}

// A stored atlas-rotation field beyond the five rotations (its 4 bits allow 15) names none: the awake
// leaves the coordinates and does not read the field as a rotation.
TEST_F(SpriteTest, AStoredAtlasRotationBeyondTheKnownOnesProducesNoCoordinates)
{
    // The known rotations are 0 to 4, so 5 is the first value beyond them and 15 the largest the
    // field can hold. 8 and 9 would pass for 0 and 1 if the top bit were dropped.
    for (uint32_t field : {5u, 8u, 9u, 15u})
    {
        dynamic_array<uint8_t> bytes(kMemTest);
        SpriteRecord record = MakeRectSprite("Rotated", {}, 64.0f, 32.0f, 0.5f, 0.5f, 100.0f);
        record.settingsRaw = field << SpriteRenderData::kAtlasRotationShift;
        WriteSprite(record, false, bytes);
        Sprite& sprite = NewSprite();
        SpriteReadStream<StreamReader>(sprite, bytes);
        EXPECT_EQ(field, sprite.GetRenderData().GetAtlasRotationField());
        Texture2D& texture = NewTexture(64, 32);
        sprite.GetRenderData().texture = PPtr<Texture2D>(&texture);
        sprite.AwakeFromLoad(0);
        // The awake counts as done although it computed nothing: the dirty mark is cleared and the
        // coordinates keep their zeros.
        EXPECT_FALSE(sprite.GetRenderData().IsUVDirty()) << field;
        for (const SpriteVertex& vertex : SpriteMesh(sprite).vertices)
            EXPECT_EQ(Vector2f(0.0f, 0.0f), vertex.uv) << field;
    }
}

// The remapper sees both texture references, and replaces them only when it writes back.
TEST_F(SpriteTest, TheRemapperVisitsTheTextureAndTheAlphaTexture)
{
    Sprite& sprite = NewSprite();
    sprite.GetRenderData().texture.SetInstanceID(101);
    sprite.GetRenderData().alphaTexture.SetInstanceID(202);
    dynamic_array<TempRemapEntry> table(kMemTest);
    table.push_back({101, 303});
    table.push_back({202, 404});
    RemapFunctorTempRemapTable functor(table);
    // The order matters: the pass without writing back leaves 101 and 202 in place, so the second
    // pass can still find them in the table.
    for (const bool writeBack : {false, true})
    {
        ReferenceRemapper remapper(0, writeBack);
        remapper.SetGenerateIDFunctor(&functor);
        sprite.TransferRemap(remapper);
        EXPECT_EQ(writeBack ? 303 : 101, sprite.GetRenderData().texture.GetInstanceID());
        EXPECT_EQ(writeBack ? 404 : 202, sprite.GetRenderData().alphaTexture.GetInstanceID());
    }
}
