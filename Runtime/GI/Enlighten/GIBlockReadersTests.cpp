/*
 * Checks the block readers against files made by the engine's own writers. Each test serialises a
 * system or probe set record, in some cases patches bytes or cuts the file short, writes it to a
 * temporary folder and reads it back through a stream. The checks cover the loaded bytes, the
 * position the stream ends at, and which messages reach the log. Records that were read are freed
 * by the test with the kit's matching function.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "Runtime/GI/Enlighten/GIBlockReaders.h"
#include "Runtime/GI/Enlighten/GITestSupport.h"
#include "Shims/GIKit/Allocator.h"
#include "Testing/LogCapture.h"
#include "Testing/TemporaryFolder.h"

namespace
{
using gi_test::FileStream;

class GIBlockReadersTest : public ::testing::Test
{
protected:
    // A fatal failure here makes the framework skip the test body, so no test runs without its
    // folder.
    void SetUp() override { ASSERT_TRUE(m_Folder.Create("gi-blocks")); }

    // Returns the file as bytes rather than writing it, so that a test can patch or shorten it
    // first.
    dynamic_array<uint8_t> Bytes(GIFileTag tag, const GISystemFilesRecord& system)
    {
        dynamic_array<uint8_t> bytes(kMemTempAlloc);
        WriteGISystemFile(tag, system, bytes);
        return bytes;
    }

    // Declared first, hence constructed before the other members and destroyed after them.
    gi_test::KitHooks m_Hooks;
    TemporaryFolder m_Folder;
    // The framework builds a new fixture for each test, so a test may change this record without
    // affecting another.
    GISystemFilesRecord m_System = gi_test::MakeSystem(0xAB);
};

// Each block's first byte is the writer's pattern seed for its index.
uint8_t BlockSeed(int block)
{
    // Gives 1, 17, 33 and 49 for blocks 0 to 3, so a block loaded into the wrong slot shows up in
    // its first byte.
    return static_cast<uint8_t>(block * 16 + 1);
}

TEST_F(GIBlockReadersTest, EveryRecordReadsWhole)
{
    FileStream iws(m_Folder.GetPath(), Bytes(kGIInputWorkspace, m_System));
    gikit::InputWorkspace* workspace = ReadInputWorkspace(iws.Stream(), 0xFFFFFFFFu);
    ASSERT_NE(nullptr, workspace);
    EXPECT_EQ(0, std::memcmp(m_System.guid.bytes, workspace->id, 16));
    for (int block = 0; block < gikit::InputWorkspace::kBlockCount; ++block)
    {
        ASSERT_NE(nullptr, workspace->blocks[block].data);
        EXPECT_EQ(32, workspace->blocks[block].length);
        EXPECT_EQ(block + 1, workspace->blocks[block].kind);
        EXPECT_EQ(5, workspace->blocks[block].platform);
        // Read as unsigned, to match the type of the seed.
        EXPECT_EQ(BlockSeed(block), static_cast<uint8_t*>(workspace->blocks[block].data)[0]);
        // The reader asks the kit for 16-byte alignment, and this holds it to that.
        EXPECT_EQ(0u, reinterpret_cast<uintptr_t>(workspace->blocks[block].data) % 16);
    }
    EXPECT_EQ(5, GetGIPlatform(workspace));
    // Ending exactly at the file's size shows that no header or block was left unread.
    EXPECT_EQ(iws.Size(), iws.Stream().GetPosition());
    gikit::FreeInputWorkspace(workspace);

    FileStream caw(m_Folder.GetPath(), Bytes(kGIMaterialData, m_System));
    gikit::ClusterAlbedoWorkspaceMaterialData* material = ReadClusterAlbedoWorkspaceMaterialData(caw.Stream());
    ASSERT_NE(nullptr, material);
    EXPECT_NE(nullptr, material->blocks[1].data);
    gikit::FreeClusterAlbedoWorkspaceMaterialData(material);

    GIProbeSetFilesRecord probeSet = gi_test::MakeProbeSet(0x10);
    dynamic_array<uint8_t> rpcBytes(kMemTempAlloc);
    WriteGIProbeSetFile(kGIRadProbeSetCore, probeSet, rpcBytes);
    FileStream rpc(m_Folder.GetPath(), rpcBytes);
    gikit::RadProbeSetCore* probeCore = ReadRadProbeSetCore(rpc.Stream(), 0xFFFFFFFFu);
    ASSERT_NE(nullptr, probeCore);
    EXPECT_EQ(gikit::GeoGuid::FromBytes(probeSet.guid.bytes), probeCore->GetGuid());
    for (const gikit::DataBlock& block : probeCore->blocks)
        EXPECT_NE(nullptr, block.data);
    // Each record type has its own free function, which has to match the reader that made it.
    gikit::FreeRadProbeSetCore(probeCore);
}

TEST_F(GIBlockReadersTest, TheSystemCoreReadWithMask4LeavesItsThirdBlockAndEndsAfterIt)
{
    m_System.outputWidth = 12;
    m_System.outputHeight = 6;
    FileStream rsc(m_Folder.GetPath(), Bytes(kGIRadSystemCore, m_System));
    gikit::RadSystemCore* core = ReadRadSystemCore(rsc.Stream(), 4);
    ASSERT_NE(nullptr, core);
    EXPECT_NE(nullptr, core->blocks[0].data);
    EXPECT_NE(nullptr, core->blocks[1].data);
    // The block is in the file, but as the reader drops the header of a skipped block, both its
    // pointer and its length stay empty.
    EXPECT_EQ(nullptr, core->blocks[2].data);
    EXPECT_EQ(0, core->blocks[2].length);
    // Skipping must still move past the block, or the stream would stop short of the end.
    EXPECT_EQ(rsc.Size(), rsc.Stream().GetPosition());
    EXPECT_EQ(gikit::GeoGuid::FromBytes(m_System.guid.bytes), core->GetGuid());
    EXPECT_EQ(12, core->GetOutputWidth());
    EXPECT_EQ(6, core->GetOutputHeight());
    gikit::FreeRadSystemCore(core);
}

TEST_F(GIBlockReadersTest, BlockMasksPickTheBlocks)
{
    struct Case
    {
        uint32_t mask;
        bool loaded[4];
    };
    // Block 0 has no mask bit and loads even for mask 0. Bit value 2 selects block 1, 8 block 2
    // and 16 block 3, so 8 | 16 leaves out only block 1.
    const Case cases[] = {
        {0, {true, false, false, false}},
        {2, {true, true, false, false}},
        {8 | 16, {true, false, true, true}},
        {0xFFFFFFFFu, {true, true, true, true}},
    };
    for (const Case& test : cases)
    {
        FileStream iws(m_Folder.GetPath(), Bytes(kGIInputWorkspace, m_System));
        gikit::InputWorkspace* workspace = ReadInputWorkspace(iws.Stream(), test.mask);
        ASSERT_NE(nullptr, workspace) << test.mask;
        for (int block = 0; block < 4; ++block)
            EXPECT_EQ(test.loaded[block], workspace->blocks[block].data != nullptr) << test.mask << " " << block;
        // Whatever the mask, the whole file has been passed, by reading or by seeking.
        EXPECT_EQ(iws.Size(), iws.Stream().GetPosition());
        gikit::FreeInputWorkspace(workspace);
    }
}

TEST_F(GIBlockReadersTest, ZeroAndNegativeLengthBlocksHaveNoBytes)
{
    // Both lengths are accepted as blocks without bytes, and the stored length comes back
    // unchanged, -5 included.
    for (int32_t length : {0, -5})
    {
        m_System.blockBytes = length;
        FileStream iws(m_Folder.GetPath(), Bytes(kGIInputWorkspace, m_System));
        gikit::InputWorkspace* workspace = ReadInputWorkspace(iws.Stream(), 0xFFFFFFFFu);
        ASSERT_NE(nullptr, workspace) << length;
        for (const gikit::DataBlock& block : workspace->blocks)
        {
            EXPECT_EQ(nullptr, block.data);
            EXPECT_EQ(length, block.length);
        }
        // Only the 8 + 16 bytes of magic, version and identifier, then 8 header bytes a block.
        EXPECT_EQ(24u + 4 * 8, iws.Stream().GetPosition());
        gikit::FreeInputWorkspace(workspace);
    }
}

TEST_F(GIBlockReadersTest, DamagedFilesAreRejectedWithTheirMessages)
{
    struct Case
    {
        const char* name;
        GIFileTag tag;
        size_t keep;         // bytes of the file kept
        uint32_t magic;      // 0: as written
        uint32_t version;    // 0: as written
        const char* message; // null: no message
    };
    // The cuts follow the layout. A workspace has 24 bytes before its blocks and 40 for each
    // block, 8 of header and 32 of data, so 24 + 3 * 40 + 20 = 164 leaves the last block 12 of its
    // 32 bytes. For the core, 56 + 2 * 40 + 8 + 10 = 154 leaves the third block its header and 10
    // bytes, which must fail even though mask 4 does not load that block.
    const Case cases[] = {
        {"workspace cut in its last block", kGIInputWorkspace, 24 + 3 * 40 + 20, 0, 0,
         "ReadInputWorkspace failed : corrupt data"},
        {"workspace of the wrong kind", kGIInputWorkspace, SIZE_MAX, 0x12345678, 0,
         "ReadInputWorkspace failed : invalid data format"},
        {"workspace of another version", kGIInputWorkspace, SIZE_MAX, 0, 15, nullptr},
        {"core cut in its leading part", kGIRadSystemCore, 30, 0, 0, "ReadRadSystemCore failed : corrupt data"},
        {"core cut in the block it skips", kGIRadSystemCore, 56 + 2 * 40 + 8 + 10, 0, 0,
         "ReadRadSystemCore failed : corrupt data"},
        {"core of the wrong kind", kGIRadSystemCore, SIZE_MAX, 1, 0, "ReadRadSystemCore failed : invalid data format"},
        {"empty core file", kGIRadSystemCore, 0, 0, 0, "ReadRadSystemCore failed : invalid data format"},
        {"material data cut", kGIMaterialData, 40, 0, 0,
         "ReadClusterAlbedoWorkspaceMaterialData failed : corrupt data"},
        {"material data of the wrong kind", kGIMaterialData, SIZE_MAX, 2, 0,
         "ReadClusterAlbedoWorkspaceMaterialData failed : invalid data format"},
    };
    for (const Case& test : cases)
    {
        dynamic_array<uint8_t> bytes = Bytes(test.tag, m_System);
        // The magic fills the first four bytes and the version the next four, so either can be
        // replaced without moving what follows.
        if (test.magic != 0)
            std::memcpy(bytes.data(), &test.magic, 4);
        if (test.version != 0)
            std::memcpy(bytes.data() + 4, &test.version, 4);
        FileStream file(m_Folder.GetPath(), bytes, test.keep);
        // A fresh capture for each case keeps the message counts apart.
        LogCapture log;
        void* record = nullptr;
        if (test.tag == kGIInputWorkspace)
            record = ReadInputWorkspace(file.Stream(), 0xFFFFFFFFu);
        else if (test.tag == kGIRadSystemCore)
            record = ReadRadSystemCore(file.Stream(), 4);
        else
            record = ReadClusterAlbedoWorkspaceMaterialData(file.Stream());
        EXPECT_EQ(nullptr, record) << test.name;
        // Counting all messages, and not only the expected one, also catches a second report or
        // one from a case that should be silent.
        EXPECT_EQ(test.message != nullptr ? 1u : 0u, log.Count()) << test.name;
        if (test.message != nullptr)
        {
            EXPECT_EQ(1u, log.CountOf(test.message)) << test.name;
        }
    }
}

TEST_F(GIBlockReadersTest, ABlockLongerThanTheFileIsRejectedBeforeItIsAllocated)
{
    dynamic_array<uint8_t> bytes = Bytes(kGIInputWorkspace, m_System);
    const int32_t huge = 0x7FFFFFF0;
    // Offset 28 is 24 bytes of magic, version and identifier, plus the 4 bytes of kind and
    // platform that precede the length. The value is close to 2 GiB, far more than the file holds.
    std::memcpy(bytes.data() + 24 + 4, &huge, 4); // the first block's length
    FileStream file(m_Folder.GetPath(), bytes);
    LogCapture log;
    EXPECT_EQ(nullptr, ReadInputWorkspace(file.Stream(), 0xFFFFFFFFu));
    EXPECT_EQ(1u, log.CountOf("ReadInputWorkspace failed : corrupt data"));
}

TEST_F(GIBlockReadersTest, VisibilityData)
{
    m_System.visibilityBytes = 40;
    dynamic_array<uint8_t> bytes = Bytes(kGIVisibilityData, m_System);
    {
        FileStream file(m_Folder.GetPath(), bytes);
        void* data = ReadVisibilityData(file.Stream());
        ASSERT_NE(nullptr, data);
        EXPECT_EQ(0x55, static_cast<uint8_t*>(data)[0]);
        // Visibility data is a bare allocation and not a record, so it goes back through the plain
        // free.
        gikit::Free(data);
    }
    LogCapture log;
    {
        // Of 44 bytes, 4 of length and 40 of data, 20 are kept: the length reads well, but only 16
        // of the 40 bytes it promises are there.
        FileStream cut(m_Folder.GetPath(), bytes, 20);
        EXPECT_EQ(nullptr, ReadVisibilityData(cut.Stream()));
    }
    const int32_t negative = -1;
    std::memcpy(bytes.data(), &negative, 4);
    {
        FileStream file(m_Folder.GetPath(), bytes);
        // The sign is tested before the length is converted to an unsigned size, where -1 would
        // become a huge count.
        EXPECT_EQ(nullptr, ReadVisibilityData(file.Stream()));
    }
    // The capture was opened after the successful read, so this covers the two failures: both
    // return null silently.
    EXPECT_EQ(0u, log.Count());
}

TEST(GIPlatformNames, ByCode)
{
    // Includes the codes on either side of the named ones, so that a widened case would be
    // noticed.
    const std::pair<int32_t, const char*> cases[] = {{0, "ref"}, {1, "sse"}, {2, "nil"},  {3, "nil"}, {4, "nil"},
                                                     {5, "neo"}, {6, "nil"}, {-1, "neo"}, {-2, "nil"}};
    for (const auto& [code, name] : cases)
        EXPECT_STREQ(name, GetGIPlatformName(code)) << code;
    // The record type is spelled out because it cannot be deduced from nullptr.
    EXPECT_EQ(0, GetGIPlatform<gikit::InputWorkspace>(nullptr));
}
} // namespace
