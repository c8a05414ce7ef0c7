/*
 * Checks that a streamed resource survives the serializers. Write turns a value into bytes through
 * the stream writer, GenerateTree records the same Transfer calls as a type tree, and the tests
 * read the bytes back through a plain, a byte-swapping or a tree-guided reader. Both helpers run
 * the value's one templated Transfer, so bytes and tree agree in field order.
 */
#include "Runtime/Files/StreamedResource.h"

#include <gtest/gtest.h>

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Serialize/BasicTypeConverters.h"
#include "Runtime/Serialize/MemoryCacheReader.h"
#include "Runtime/Serialize/MemoryCacheWriter.h"
#include "Runtime/Serialize/StreamReader.h"
#include "Runtime/Serialize/StreamWriter.h"
#include "Runtime/Serialize/SwappedStreamReader.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Runtime/Serialize/TypeTreeGenerator.h"
#include "Runtime/Serialize/TypeTreeSafeReader.h"

namespace
{
// Places the tested struct one level down under the name m_Resource. The tree then has the
// resource as the root's first child, and the tree-guided reader can match it by that name in both
// layouts.
template <typename T> struct Holder
{
    T value;
    template <typename TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(value, "m_Resource");
    }
};

// The layout of a writer that stored the offset and size in 32 bits.
struct NarrowResource
{
    EngineString m_Source;
    uint32_t m_Offset = 0;
    uint32_t m_Size = 0;
    // The same type and field names as StreamedResource, so that the reader sees one struct whose
    // two integers differ in width, not another type.
    static const char* GetTypeString() { return "StreamedResource"; }
    template <typename TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.TransferString(m_Source, "m_Source");
        transfer.Align();
        transfer.Transfer(m_Offset, "m_Offset");
        transfer.Transfer(m_Size, "m_Size");
    }
};

template <typename T> dynamic_array<uint8_t> Write(T& value)
{
    dynamic_array<uint8_t> bytes(kMemDefault);
    MemoryCacheWriter cache(bytes);
    StreamWriter writer(0);
    writer.GetCachedWriter().InitWrite(cache);
    value.Transfer(writer);
    // Writing into the local array has to be completed before the array is returned.
    EXPECT_TRUE(writer.GetCachedWriter().CompleteWriting());
    return bytes;
}

template <typename T> void GenerateTree(T& value, TypeTree& tree)
{
    tree.Init();
    TypeTreeGenerator generator(0, tree, &value, sizeof(value));
    generator.BeginTransfer("Base", "ResourceHolder", &value, 0);
    value.Transfer(generator);
    generator.EndTransfer();
}

StreamedResource MakeResource()
{
    StreamedResource resource;
    resource.m_Source = "archive:/sounds.resource";
    resource.m_Offset = 0x0000000500000010ull;
    resource.m_Size = 4096;
    return resource;
}

TEST(StreamedResource, StreamFormIsStringAlignedThenTwo64BitValues)
{
    Holder<StreamedResource> written{MakeResource()};
    const dynamic_array<uint8_t> bytes = Write(written);
    // 4-byte length, 24 characters (already aligned), two 8-byte values.
    ASSERT_EQ(4u + 24u + 16u, bytes.size());

    Holder<StreamedResource> read;
    MemoryCacheReader cache(bytes);
    StreamReader reader(0, kMemDefault);
    reader.GetCachedReader().InitRead(cache, 0, bytes.size());
    read.Transfer(reader);
    EXPECT_EQ(written.value, read.value);
}

TEST(StreamedResource, SwappedReaderReversesTheLengthAndBothValuesWhole)
{
    // Big-endian length 1, the letter and three padding bytes, then 5 and 0x10 as the high and low
    // halves of the offset, and 0x1000 = 4096 as the size: 4 + 4 + 8 + 8 = 24 bytes. Swapping the
    // offset as two separate halves would exchange 5 and 0x10.
    const uint8_t big[] = {0, 0, 0, 1, 'a', 0, 0, 0, 0, 0, 0, 5, 0, 0, 0, 0x10, 0, 0, 0, 0, 0, 0, 0x10, 0};
    dynamic_array<uint8_t> bytes(kMemDefault);
    bytes.assign(big, big + sizeof(big));
    Holder<StreamedResource> read;
    MemoryCacheReader cache(bytes);
    SwappedStreamReader reader(0, kMemDefault);
    reader.GetCachedReader().InitRead(cache, 0, bytes.size());
    read.Transfer(reader);
    EXPECT_EQ("a", read.value.m_Source);
    EXPECT_EQ(0x0000000500000010ull, read.value.m_Offset);
    EXPECT_EQ(4096u, read.value.m_Size);
}

TEST(StreamedResource, TypeTreeNamesItsThreeFields)
{
    Holder<StreamedResource> holder;
    TypeTree tree(kMemDefault);
    GenerateTree(holder, tree);
    const TypeTreeIterator resource = tree.Root().FirstChild();
    EXPECT_STREQ("StreamedResource", resource.GetType());
    const TypeTreeIterator source = resource.FirstChild();
    EXPECT_STREQ("m_Source", source.GetName());
    EXPECT_STREQ("string", source.GetType());
    EXPECT_STREQ("UInt64", source.Next().GetType());
    EXPECT_STREQ("m_Size", source.Next().Next().GetName());
    EXPECT_EQ(8, source.Next().Next().GetNode().m_ByteSize);
}

TEST(StreamedResource, OlderNarrowLayoutIsConvertedWhenRead)
{
    // The tree below describes 32-bit integers where the struct asks for 64-bit ones; the reader
    // needs the registered conversions to widen 12 and 34.
    RegisterBasicTypeConversions();
    Holder<NarrowResource> old;
    old.value.m_Source = "res";
    old.value.m_Offset = 12;
    old.value.m_Size = 34;
    TypeTree tree(kMemDefault);
    GenerateTree(old, tree);
    const dynamic_array<uint8_t> bytes = Write(old);

    MemoryCacheReader cache(bytes);
    TypeTreeSafeReader reader(0, kMemDefault, cache, 0, bytes.size(), tree.Root());
    Holder<StreamedResource> read;
    // The holder is entered by hand, matching the Base node from GenerateTree; read.Transfer then
    // looks for m_Resource inside it.
    ASSERT_NE(TypeTreeSafeReader::kNotFound, reader.BeginTransfer("Base", "ResourceHolder", nullptr, true));
    read.Transfer(reader);
    reader.EndTransfer();
    EXPECT_EQ("res", read.value.m_Source);
    EXPECT_EQ(12u, read.value.m_Offset);
    EXPECT_EQ(34u, read.value.m_Size);
}

TEST(StreamedResource, EqualityComparesSourceOffsetAndSize)
{
    const StreamedResource a = MakeResource();
    StreamedResource b = a;
    EXPECT_EQ(a, b);
    b.m_Size += 1;
    EXPECT_FALSE(a == b);
}
} // namespace
