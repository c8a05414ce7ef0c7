/*
 * Checks how StreamingInfo is stored, described in a type tree and read back, and how
 * ResourceImage loads a file. The stream tests send an Owner through TransferStreamingInfo with
 * the writer and both readers. The type-tree tests build a tree with the generator, and one of
 * them then drives the checked reader with a stored type name that differs from the current one.
 * The last two tests load real files, one complete and one that yields less than it reports.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "Runtime/Objects/AllTypesForTests.h"
#include "Runtime/Objects/Object.h"
#include "Runtime/Serialize/MemoryCacheReader.h"
#include "Runtime/Serialize/MemoryCacheWriter.h"
#include "Runtime/Serialize/ReferenceRemapper.h"
#include "Runtime/Serialize/ResourceImage.h"
#include "Runtime/Serialize/StreamReader.h"
#include "Runtime/Serialize/StreamWriter.h"
#include "Runtime/Serialize/StreamingInfo.h"
#include "Runtime/Serialize/SwappedStreamReader.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Runtime/Serialize/TypeTreeGenerator.h"
#include "Runtime/Serialize/TypeTreeSafeReader.h"
#include "Testing/LogCapture.h"
#include "Testing/TemporaryFolder.h"

namespace
{
struct Owner
{
    StreamingInfo info;
    // Stored directly behind the info, so it reads back as 0xAB only if the path and its padding
    // were consumed exactly.
    uint8_t after = 0xAB;
    template <typename TransferFunction> void Transfer(TransferFunction& transfer)
    {
        TransferStreamingInfo(transfer, info, "m_StreamData");
        transfer.Transfer(after, "after");
    }
};

dynamic_array<uint8_t> Write(Owner& owner)
{
    dynamic_array<uint8_t> bytes(kMemTest);
    MemoryCacheWriter cache(bytes);
    StreamWriter writer(0);
    writer.GetCachedWriter().InitWrite(cache);
    owner.Transfer(writer);
    EXPECT_TRUE(writer.GetCachedWriter().CompleteWriting());
    return bytes;
}

// The result of End is not used here; the byte behind the info shows whether the reader stopped in
// the right place.
template <typename Reader> Owner Read(const dynamic_array<uint8_t>& bytes)
{
    Owner owner;
    MemoryCacheReader cache(bytes);
    Reader reader(0, kMemTest);
    reader.GetCachedReader().InitRead(cache, 0, bytes.size());
    owner.Transfer(reader);
    reader.GetCachedReader().End();
    return owner;
}

TEST(StreamingInfoTest, StreamFormSizesAndRoundTrip)
{
    const struct
    {
        const char* path;
        // Offset, size and path length take 12 bytes, the characters are padded to a multiple of
        // 4, and the trailing byte adds 1. So "abc" and "abcd" both give 12 + 4 + 1 = 17, and the
        // 25-character path gives 12 + 28 + 1 = 41.
        size_t bytes; // the owner's trailing byte included
    } cases[] = {{"", 13}, {"abc", 17}, {"abcd", 17}, {"archive:/CAB-1/CAB-1.resS", 41}};
    for (const auto& c : cases)
    {
        Owner owner;
        owner.info.offset = 0x10203040;
        owner.info.size = 77;
        owner.info.path = c.path;
        const dynamic_array<uint8_t> bytes = Write(owner);
        EXPECT_EQ(c.bytes, bytes.size()) << c.path;
        const Owner back = Read<StreamReader>(bytes);
        EXPECT_EQ(owner.info.offset, back.info.offset);
        EXPECT_EQ(owner.info.size, back.info.size);
        EXPECT_EQ(owner.info.path, back.info.path);
        EXPECT_EQ(0xAB, back.after);
    }
}

TEST(StreamingInfoTest, SwappedStreamReversesTheCounts)
{
    // Bytes 0, 0, 1, 0 are 256 with the high byte first; a little-endian read without swapping
    // would give 65536. The path's length is swapped too, but its characters are not.
    const uint8_t stored[] = {0, 0, 0, 9, 0, 0, 1, 0, 0, 0, 0, 2, 'h', 'i', 0, 0, 0xAB};
    dynamic_array<uint8_t> bytes(kMemTest);
    bytes.assign(stored, stored + sizeof(stored));
    const Owner back = Read<SwappedStreamReader>(bytes);
    EXPECT_EQ(9u, back.info.offset);
    EXPECT_EQ(256u, back.info.size);
    EXPECT_EQ("hi", back.info.path);
    EXPECT_EQ(0xAB, back.after);
}

TEST(StreamingInfoTest, TypeTreeNode)
{
    Owner owner;
    TypeTree tree(kMemTest);
    tree.Init();
    TypeTreeGenerator generator(0, tree, &owner, sizeof(owner));
    // Called directly and not through Owner::Transfer, so the field itself becomes the root of the
    // tree.
    TransferStreamingInfo(generator, owner.info, "m_StreamData");
    const TypeTreeIterator field = tree.Root();
    ASSERT_FALSE(field.IsNull());
    EXPECT_STREQ("m_StreamData", field.GetName());
    EXPECT_STREQ("StreamingInfo", field.GetType());
    const struct
    {
        const char* name;
        const char* type;
    } children[] = {{"offset", "unsigned int"}, {"size", "unsigned int"}, {"path", "string"}};
    TypeTreeIterator child = field.FirstChild();
    for (const auto& expected : children)
    {
        ASSERT_FALSE(child.IsNull());
        EXPECT_STREQ(expected.name, child.GetName());
        EXPECT_STREQ(expected.type, child.GetType());
        child = child.Next();
    }
    // The Align at the end of StreamingInfo::Transfer adds no child of its own, so the path is the
    // last one.
    EXPECT_TRUE(child.IsNull());
}

// An older layout that stored the same members under another type name.
struct OldStreamData
{
    uint32_t offset = 0;
    uint32_t size = 0;
    EngineString path;
    static const char* GetTypeString() { return "StreamedResource"; }
    template <typename TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(offset, "offset");
        transfer.Transfer(size, "size");
        transfer.TransferString(path, "path");
        transfer.Align();
    }
};

// The least object that ReadObject can fill: it overrides the checked read and passes its one
// field to TransferStreamingInfo.
class StreamingOwner : public EditorExtension
{
public:
    StreamingOwner() : EditorExtension(kMemTest) {}
    const TypeRecord* GetType() const override { return &TypeOf::TextAsset; }
    void TransferSafeRead(TypeTreeSafeReader& transfer) override
    {
        TransferStreamingInfo(transfer, m_Info, "m_StreamData");
    }
    StreamingInfo m_Info;
};

TEST(StreamingInfoTest, CheckedReadAcceptsAnyStoredTypeName)
{
    EnsureAllTypesInitialized();
    OldStreamData old;
    old.offset = 64;
    old.size = 4096;
    old.path = "sharedassets0.resS";

    TypeTree tree(kMemTest);
    tree.Init();
    TypeTreeGenerator generator(0, tree, nullptr, 0);
    // The tree is put together by hand: a base node for the object with the old struct as its
    // field. The field has the name the owner asks for but another type name, which is the case
    // under test.
    generator.BeginTransfer("Base", "TextAsset", nullptr, 0);
    generator.Transfer(old, "m_StreamData");
    generator.EndTransfer();

    dynamic_array<uint8_t> bytes(kMemTest);
    {
        MemoryCacheWriter cache(bytes);
        StreamWriter writer(0);
        writer.GetCachedWriter().InitWrite(cache);
        // Only the field is written, because the base node has no stored bytes of its own. The
        // order of members must match the tree built above, which the reader follows.
        old.Transfer(writer);
        ASSERT_TRUE(writer.GetCachedWriter().CompleteWriting());
    }

    StreamingOwner owner;
    MemoryCacheReader cache(bytes);
    TypeTreeSafeReader reader(0, kMemTest, cache, 0, bytes.size(), tree.Root());
    EXPECT_TRUE(reader.ReadObject(owner));
    EXPECT_EQ(64u, owner.m_Info.offset);
    EXPECT_EQ(4096u, owner.m_Info.size);
    EXPECT_EQ("sharedassets0.resS", owner.m_Info.path);
}

TEST(ResourceImageTest, ReadsTheWholeFile)
{
    TemporaryFolder folder;
    ASSERT_TRUE(folder.Create("resource-image"));
    const std::string path = folder.GetPath() + "/data.resG";
    std::string contents;
    // The pattern makes neighbouring bytes differ. The length reaches into the second cache block
    // without filling it, so block 1 must end at the end of the file and not at a full block.
    for (int i = 0; i < 70000; ++i)
        contents.push_back(static_cast<char>(i * 31));
    FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(nullptr, file);
    std::fwrite(contents.data(), 1, contents.size(), file);
    std::fclose(file);

    ResourceImage image(path.c_str());
    ASSERT_EQ(contents.size(), image.GetSize());
    EXPECT_EQ(0, std::memcmp(contents.data(), image.GetData(), contents.size()));
    EXPECT_EQ(0u, reinterpret_cast<uintptr_t>(image.GetData()) % 16);
    uint8_t* start = nullptr;
    uint8_t* end = nullptr;
    image.LockCacheBlock(1, &start, &end);
    EXPECT_EQ(image.GetData() + ResourceImage::kCacheSize, start);
    EXPECT_EQ(image.GetData() + contents.size(), end);
}

// A file whose reported length is more than it yields (as one that shrank after its length was
// taken) must not hand on the bytes it never gave.
TEST(ResourceImageTest, ShortReadIsReportedAndLeavesTheImageEmpty)
{
    // On Linux, files of this kind usually report a fixed length larger than their text, which
    // gives a short read without a race. The test skips itself where the file cannot be opened or
    // where loading it logs nothing.
    const char* const kShortFile = "/sys/devices/system/cpu/online";
    FILE* probe = std::fopen(kShortFile, "rb");
    if (probe == nullptr)
        GTEST_SKIP() << "no file that reports more bytes than it yields";
    std::fclose(probe);

    LogCapture capture;
    ResourceImage image(kShortFile);
    if (capture.Count() == 0)
        GTEST_SKIP() << kShortFile << " reported its real length";
    EXPECT_EQ(1u, capture.CountOf("Resource image couldn't be loaded completely"));
    EXPECT_EQ(0u, image.GetSize());
    EXPECT_EQ(nullptr, image.GetData());
    // Both pointers start non-null, so the checks below show that LockCacheBlock itself sets them
    // to null for an empty image.
    uint8_t* start = reinterpret_cast<uint8_t*>(1);
    uint8_t* end = reinterpret_cast<uint8_t*>(1);
    image.LockCacheBlock(0, &start, &end);
    EXPECT_EQ(nullptr, start);
    EXPECT_EQ(nullptr, end);
}
} // namespace
