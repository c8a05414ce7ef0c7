/*
 * Checks the archive reader against archives that are written by the archive writer, built by test
 * helpers or assembled byte by byte, always starting from known source bytes. A test typically
 * writes such an archive to a temporary folder or to the memory file system, opens it, reads
 * ranges of the uncompressed data and compares them with the source. Open hands back a reader with
 * one reference and the file held open, so a test calls CloseArchiveFile and then Release, in that
 * order. Other tests damage the archive, read from several threads at once or rewrite the file
 * during reads. All random data comes from fixed seeds, so the inputs are the same in each run.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <functional>
#include <random>
#include <thread>

#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Files/Archive/ArchiveStorageReader.h"
#include "Runtime/Files/Archive/ArchiveWriter.h"
#include "Runtime/Files/Archive/TestData/ArchiveTestBuilder.h"
#include "Runtime/Files/FileSystem.h"
#include "Testing/AllocatorTotals.h"
#include "Testing/LogCapture.h"
#include "Testing/TemporaryFolder.h"

using namespace archive_test;

namespace
{
// Fixture that gives each test its own temporary folder, with helpers to write an archive, open it
// and compare its contents. GoogleTest makes a new fixture object per test, so file names may
// repeat between tests without meeting.
class ArchiveReaderTest : public ::testing::Test
{
protected:
    // A fatal failure here makes GoogleTest skip the test body, so no test runs without its
    // folder.
    void SetUp() override { ASSERT_TRUE(m_Folder.Create("vanto-archive")); }

    std::string PathOf(const char* name) const { return m_Folder.GetPath() + "/" + name; }

    std::string WriteFile(const char* name, const Bytes& bytes) const
    {
        std::string path = PathOf(name);
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before a reader opens the path. An existing file is cut to nothing first, which lets
        // loops reuse one name for many archives.
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        return path;
    }

    static Bytes ReadFile(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        // The stream iterators copy raw bytes without skipping whitespace. A file that can't be
        // opened gives an empty result instead of an error.
        return Bytes(std::istreambuf_iterator<char>(in), {});
    }

    // Writes `data` with the writer as nodes of `nodeSize` bytes.
    std::string WriteArchive(const char* name, const Bytes& data, bool streamed, uint32_t type, uint32_t blockSize,
                             uint64_t nodeSize)
    {
        std::string path = PathOf(name);
        ArchiveWriter writer;
        EXPECT_TRUE(writer.Initialize(path.c_str()));
        EXPECT_TRUE(writer.BeginBlock(streamed, type, 1, blockSize));
        // Fed in uneven pieces, so buffering across calls is exercised.
        for (size_t start = 0; start < data.size(); start += 7777)
            EXPECT_TRUE(writer.AddData(data.data() + start, std::min<size_t>(7777, data.size() - start)));
        // The nodes cover the data without gaps, and the last one is cut to what is left. With
        // 700001 bytes and a node size of 100000 this makes folder/node0 to folder/node7, the last
        // holding 1 byte.
        for (uint64_t offset = 0, i = 0; offset < data.size(); offset += nodeSize, ++i)
        {
            std::string nodePath = "folder/node" + std::to_string(i);
            EXPECT_TRUE(
                writer.AddNode(nodePath.c_str(), 4, offset, std::min<uint64_t>(nodeSize, data.size() - offset)));
        }
        // Starts at 1 so that the 0 expected below has to be written by Finalize.
        uint32_t crc = 1;
        EXPECT_TRUE(writer.Finalize(crc));
        EXPECT_EQ(crc, 0u);
        return path;
    }

    // On success the caller owns one reference and one open of the file, and must give back both.
    // On failure the only reference is dropped here and null is returned, so callers expecting
    // success assert on the pointer before they use it. A result other than `expected` is recorded
    // as a test failure either way.
    static ArchiveStorageReader* Open(const std::string& path, int expected = 0)
    {
        ArchiveStorageReader* reader = VANTO_NEW(ArchiveStorageReader, kMemFile)();
        int result = reader->Initialize(path.c_str(), 0);
        EXPECT_EQ(result, expected) << path;
        if (result != 0)
        {
            reader->Release();
            return nullptr;
        }
        return reader;
    }

    // Reads random ranges (many straddling block boundaries) and compares with the source.
    static void ExpectReadsMatch(ArchiveStorageReader& reader, const Bytes& data, uint32_t seed)
    {
        // The data must not be empty, since the offsets below are taken modulo its size. This is a
        // fatal check because the later comparisons index the source by the reader's idea of the
        // size.
        ASSERT_EQ(reader.GetUncompressedDataSize(), data.size());
        std::mt19937 random(seed);
        Bytes buffer;
        for (int i = 0; i < 200; ++i)
        {
            uint64_t offset = random() % data.size();
            uint64_t size = random() % 150000;
            buffer.assign(size, 0);
            uint64_t read = 0;
            ASSERT_TRUE(reader.Read(offset, size, buffer.data(), &read)) << offset;
            // A range may run past the end, and the reader must then succeed with fewer bytes. Of
            // 700001 bytes, a read of 150000 from offset 699000 has to give exactly 1001.
            uint64_t expected = std::min<uint64_t>(size, data.size() - offset);
            ASSERT_EQ(read, expected) << offset << " " << size;
            ASSERT_TRUE(std::equal(buffer.begin(), buffer.begin() + read, data.begin() + offset)) << offset;
        }
        // The whole data front to back and back to front in 10000-byte steps.
        buffer.assign(data.size(), 0);
        uint64_t read = 0;
        ASSERT_TRUE(reader.Read(0, data.size(), buffer.data(), &read));
        EXPECT_EQ(buffer, data);
        // Going backwards makes each read start before the previous one, the hardest order for
        // streamed blocks, which decode only forwards. The last step is shortened to end at 0:
        // with 300007 bytes it reads the remaining 7.
        for (uint64_t end = data.size(); end > 0;)
        {
            uint64_t start = end > 10000 ? end - 10000 : 0;
            ASSERT_TRUE(reader.Read(start, end - start, buffer.data(), &read));
            ASSERT_EQ(read, end - start);
            ASSERT_TRUE(std::equal(buffer.begin(), buffer.begin() + read, data.begin() + start));
            end = start;
        }
    }

    TemporaryFolder m_Folder;
};

Bytes RandomData(size_t size, uint32_t seed)
{
    // Half random, half compressible, so LZ4 both shrinks and fails to shrink blocks.
    Bytes data = Compressible(size, seed);
    // Only the first half is overwritten, so random and compressible bytes lie in separate
    // stretches and whole blocks fall into each. Tests that need both kinds of block depend on
    // this split.
    std::mt19937 random(seed);
    for (size_t i = 0; i < size / 2; ++i)
        data[i] = static_cast<uint8_t>(random());
    return data;
}

// The stored bytes of the first block of a BuildFS archive (they follow its header and info).
size_t FirstBlockStoredSize(const Bytes& bytes)
{
    // The header takes 46 bytes; in the info after it come 16 bytes, the 4-byte block count and
    // then the first block's entry, which starts with its 4-byte unpacked size. The stored size
    // therefore sits at byte 70. This holds only while the info is uncompressed and placed right
    // after the header.
    return ReadBigEndian32(bytes.data() + 46 + 16 + 4 + 4);
}

// Scrambles the middle of the second block's stored bytes of a BuildFS archive.
void ScrambleSecondBlock(Bytes& bytes)
{
    // The stored size of the info is the 32-bit field at byte 34 of the header. Adding header,
    // info and first block gives the start of the second block's bytes.
    const size_t infoSize = ReadBigEndian32(bytes.data() + 26 + 8);
    const size_t secondStart = 46 + infoSize + FirstBlockStoredSize(bytes);
    std::mt19937 random(1);
    // Overwrites 180 bytes, from 20 up to 199 within the block. The block must have at least 200
    // stored bytes, or the loop would run into whatever follows it. Header and info stay intact,
    // so the archive still opens.
    for (size_t i = secondStart + 20; i < secondStart + 200; ++i)
        bytes[i] = static_cast<uint8_t>(random());
}

// Of 100000-byte blocks whose second one was scrambled: the first still reads back whole, the second
// fails or does not give the source back.
void ExpectOnlySecondBlockDamaged(ArchiveStorageReader& reader, const Bytes& data)
{
    Bytes buffer(100000);
    uint64_t read = 0;
    ASSERT_TRUE(reader.Read(0, 100000, buffer.data(), &read));
    EXPECT_TRUE(std::equal(buffer.begin(), buffer.end(), data.begin()));
    // Both outcomes are accepted because an LZ4 block carries no checksum: damaged input can still
    // decode to the right number of wrong bytes. What must not happen is a successful read that
    // gives back the source.
    const bool ok = reader.Read(100000, 100000, buffer.data(), &read);
    EXPECT_TRUE(!ok || !std::equal(buffer.begin(), buffer.begin() + read, data.begin() + 100000));
}

// Closes the file before returning, so a reader opened afterwards finds all the bytes. The ASSERT
// macros leave only this helper, not the calling test, which goes on and meets a failed write when
// it opens the archive.
void WriteMemoryFile(const char* path, const Bytes& bytes)
{
    FileAccessor accessor;
    uint64_t written = 0;
    ASSERT_TRUE(accessor.Open(path, kFileModeWrite));
    ASSERT_TRUE(accessor.Write(bytes.size(), bytes.data(), &written));
    ASSERT_EQ(written, bytes.size());
    ASSERT_TRUE(accessor.Close());
}

// A path in the memory file system, deleted with the file system's last user.
struct MemoryArchiveFile
{
    // The path is kept as a pointer, so the string must outlive this object; the tests pass
    // literals. Declare the object before any reader of the file, so that it is destroyed last.
    // Its destructor deletes the file while its own hold on the file system still stands, and only
    // then lets go.
    explicit MemoryArchiveFile(const char* path) : kPath(path) { GetFileSystem().RetainMemoryFileSystem(); }
    ~MemoryArchiveFile()
    {
        static_cast<void>(GetFileSystem().Delete(kPath, false));
        GetFileSystem().ReleaseMemoryFileSystem();
    }
    const char* const kPath;
};
} // namespace

TEST_F(ArchiveReaderTest, WriterArchivesReadBackForEveryBlockKind)
{
    struct Case
    {
        const char* name;
        bool streamed;
        uint32_t type;
        uint32_t blockSize;
    };
    // The block size 65543 divides neither the data nor the 100000-byte nodes, so blocks, nodes
    // and reads end at different places. It cuts 700001 bytes into ten full blocks and one of
    // 44571.
    const Case cases[] = {
        {"raw", false, kStoreRaw, 65543},
        {"lz4", false, kStoreLz4, 65543},
        {"lz4-small", false, kStoreLz4, 4096},
        {"streamed-raw", true, kStoreRaw, 0xFFFFFFFF},
    };
    Bytes data = RandomData(700001, 11);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::string path = WriteArchive(c.name, data, c.streamed, c.type, c.blockSize, 100000);
        ArchiveStorageReader* reader = Open(path);
        ASSERT_NE(reader, nullptr);
        EXPECT_TRUE(reader->IsDirectoryRead());
        EXPECT_EQ(reader->GetHeader().signature, "VantoFS");
        EXPECT_EQ(reader->GetHeader().formatVersion, 6u);
        EXPECT_EQ(reader->GetHeader().size, ReadFile(path).size());
        // 700001 bytes in nodes of 100000 need eight nodes; the last starts at 700000 and holds
        // the one remaining byte.
        ASSERT_EQ(reader->GetNodes().size(), 8u);
        EXPECT_EQ(reader->GetNodes()[7].path, "folder/node7");
        EXPECT_EQ(reader->GetNodes()[7].size, 1u);
        if (c.type == kStoreLz4)
        {
            // Random blocks do not shrink and are stored raw among the LZ4 ones.
            bool raw = false;
            bool lz4 = false;
            for (const ArchiveBlock& block : reader->GetBlocks())
                (block.GetCompression() == kStoreRaw ? raw : lz4) = true;
            EXPECT_TRUE(raw && lz4);
        }
        ExpectReadsMatch(*reader, data, 5);

        // Starts at 7 so that the 0 checked after the empty read must come from the reader.
        uint64_t read = 7;
        uint8_t byte = 0;
        // A read that begins exactly at the end fails, unlike one that begins before the end and
        // crosses it, which succeeds with fewer bytes. A read of no bytes at a valid offset
        // succeeds.
        EXPECT_FALSE(reader->Read(data.size(), 1, &byte, &read));
        EXPECT_TRUE(reader->Read(10, 0, &byte, &read));
        EXPECT_EQ(read, 0u);
        // This balances the open that Initialize left behind. As it is the last close it also
        // frees the cache, so the count is checked after it, while the reference still keeps the
        // reader alive.
        reader->CloseArchiveFile();
        EXPECT_EQ(reader->GetCachedBlockCount(), 0u);
        reader->Release();
    }
}

TEST_F(ArchiveReaderTest, HandBuiltLayoutsAndCompressionKindsReadBack)
{
    struct Case
    {
        const char* name;
        uint32_t type;
        bool streamed;
        uint32_t infoType;
        bool infoAtEnd;
    };
    const Case cases[] = {
        {"lzma", kStoreLzma, false, 0, false},        {"lzma-streamed", kStoreLzma, true, 0, true},
        {"lz4-info-lz4", kStoreLz4, false, 2, false}, {"lz4-info-lzma", kStoreLz4, false, 1, true},
        {"raw-at-start", kStoreRaw, false, 0, false},
    };
    // In blocks of 100000, 300007 bytes leave a last block of only 7, so a very short block is
    // decoded for each kind. Node "b" starts at 10 with 299997 bytes and so ends exactly at the
    // end of the data.
    Bytes data = Compressible(300007, 4);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::string path = WriteFile(c.name, BuildFS(data, 100000, c.type, c.streamed,
                                                     {{"a", 0, 10}, {"b", 10, 300000 - 3}}, c.infoType, c.infoAtEnd));
        ArchiveStorageReader* reader = Open(path);
        ASSERT_NE(reader, nullptr);
        EXPECT_EQ(reader->HasStreamedCompressedBlocks(), c.streamed && c.type != kStoreRaw);
        ASSERT_EQ(reader->GetNodes().size(), 2u);
        EXPECT_EQ(reader->GetNodes()[1].path, "b");
        ExpectReadsMatch(*reader, data, 6);
        reader->CloseArchiveFile();
        reader->Release();
    }
}

TEST_F(ArchiveReaderTest, StreamedBlocksAreHeldInPiecesAndRestartWhenReadBackwards)
{
    Bytes data = Compressible(1000000, 8);
    // The whole archive is one streamed block of 1000000 bytes, so the two reads below can't be
    // served from separate blocks.
    std::string path = WriteFile("streamed", BuildFS(data, 1000000, kStoreLzma, true, {{"x", 0, 1000000}}));
    ArchiveStorageReader* reader = Open(path);
    ASSERT_NE(reader, nullptr);
    Bytes buffer(100);
    uint64_t read = 0;
    // With pieces of 65536 bytes, offset 900000 lies in the piece that starts at 851968, after
    // thirteen others. The decoder has to pass through all of those to reach it.
    ASSERT_TRUE(reader->Read(900000, 100, buffer.data(), &read));
    EXPECT_TRUE(std::equal(buffer.begin(), buffer.end(), data.begin() + 900000));
    // Offset 5 lies behind what has been decoded, and LZMA can't run backwards, so the block has
    // to be decoded again from its start. The bound below checks that this does not pile up
    // records.
    ASSERT_TRUE(reader->Read(5, 100, buffer.data(), &read));
    EXPECT_TRUE(std::equal(buffer.begin(), buffer.end(), data.begin() + 5));
    EXPECT_LE(reader->GetCachedBlockCount(), 2u);
    reader->CloseArchiveFile();
    reader->Release();
}

TEST_F(ArchiveReaderTest, ThreadsShareCachedBlocks)
{
    Bytes data = RandomData(2000000, 21);
    std::string path = WriteArchive("shared", data, false, kStoreLz4, 131072, 2000000);
    ArchiveStorageReader* reader = Open(path);
    ASSERT_NE(reader, nullptr);
    std::atomic<int> mismatches{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
    {
        // The thread number is captured by value because the loop changes it while earlier threads
        // run. Everything else is shared by reference, which is sound because the threads are
        // joined before any of it goes out of scope.
        threads.emplace_back(
            [&, t]
            {
                std::mt19937 random(t);
                Bytes buffer(50000);
                for (int i = 0; i < 300; ++i)
                {
                    // The offset is limited so that the full buffer fits before the end of the
                    // data. A short read is therefore an error here, and `read` must equal the
                    // buffer size.
                    uint64_t offset = random() % (data.size() - buffer.size());
                    uint64_t read = 0;
                    if (!reader->Read(offset, buffer.size(), buffer.data(), &read) || read != buffer.size() ||
                        !std::equal(buffer.begin(), buffer.end(), data.begin() + offset))
                        ++mismatches;
                }
            });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(mismatches.load(), 0);
    // The data fills 16 blocks of 131072 bytes, and a 50000-byte read touches at most two of them.
    // Four threads thus use at most 8 at once, so the cache may not keep a record for each block
    // it has seen.
    EXPECT_LE(reader->GetCachedBlockCount(), 8u);
    reader->CloseArchiveFile();
    reader->Release();
}

TEST_F(ArchiveReaderTest, ThreadsOpeningAndClosingOneReaderNeverShareFreedRecords)
{
    // The async-read thread and the loading thread open, read and close files of one bundle
    // while the other may be the last to close. The hook holds a record between being sized
    // and being filled, where a close on the other thread used to free it.
    Bytes data = RandomData(600000, 23);
    std::string path = WriteArchive("open-close", data, false, kStoreLz4, 65536, 600000);
    ArchiveStorageReader* reader = Open(path);
    ASSERT_NE(reader, nullptr);
    // Drops the open left by Initialize, so the count starts at zero and a thread's open can be
    // the first and its close the last. With that open still held, no close in the loop would free
    // the cache.
    reader->CloseArchiveFile();
    // The hook is static, shared by all readers, so it is set before the threads start and cleared
    // only after they are joined. Left in place, it would slow down the tests that follow.
    ArchiveStorageReader::SetBlockFillHookForTests([] { std::this_thread::sleep_for(std::chrono::milliseconds(2)); });
    std::atomic<int> mismatches{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 2; ++t)
    {
        threads.emplace_back(
            [&, t]
            {
                std::mt19937 random(t + 100);
                Bytes buffer(20000);
                for (int i = 0; i < 60; ++i)
                {
                    if (!reader->OpenArchiveFile())
                    {
                        ++mismatches;
                        reader->CloseArchiveFile();
                        continue;
                    }
                    uint64_t offset = random() % (data.size() - buffer.size());
                    uint64_t read = 0;
                    if (!reader->Read(offset, buffer.size(), buffer.data(), &read) || read != buffer.size() ||
                        !std::equal(buffer.begin(), buffer.end(), data.begin() + offset))
                        ++mismatches;
                    reader->CloseArchiveFile();
                }
            });
    }
    for (std::thread& thread : threads)
        thread.join();
    ArchiveStorageReader::SetBlockFillHookForTests(nullptr);
    EXPECT_EQ(mismatches.load(), 0);
    // Checked before Release, which gives up the test's only reference.
    EXPECT_EQ(reader->GetCachedBlockCount(), 0u); // the last close freed them
    reader->Release();
}

TEST_F(ArchiveReaderTest, WholeBlockReadsMatchCachedReadsAndLeaveTheCacheAlone)
{
    Bytes data = RandomData(400000, 24);
    for (uint32_t type : {uint32_t(kStoreLz4), uint32_t(kStoreLzma)})
    {
        SCOPED_TRACE(type);
        Bytes bytes = BuildFS(data, 65536, type, false, {{"x", 0, 400000}});
        ArchiveStorageReader* reader = Open(WriteFile("whole", bytes));
        ASSERT_NE(reader, nullptr);
        Bytes buffer(65536 * 3);
        uint64_t read = 0;
        // Block-aligned reads of whole blocks go straight to the buffer.
        ASSERT_TRUE(reader->Read(65536, buffer.size(), buffer.data(), &read));
        // The range covers blocks 1 to 3 in full, from 65536 up to 262144. The random half of the
        // data ends at 200000, so it includes random and compressible bytes alike.
        ASSERT_EQ(read, buffer.size());
        EXPECT_TRUE(std::equal(buffer.begin(), buffer.end(), data.begin() + 65536));
        EXPECT_EQ(reader->GetCachedBlockCount(), 0u);
        // A read that starts inside a block caches that one block only.
        ASSERT_TRUE(reader->Read(65536 + 10, 65536 * 2, buffer.data(), &read));
        EXPECT_TRUE(std::equal(buffer.begin(), buffer.begin() + read, data.begin() + 65536 + 10));
        // The read ran from 65546 to 196618: the last 65526 bytes of block 1, all of block 2 and
        // the first 10 bytes of block 3. One record is all the cache may hold after it.
        EXPECT_EQ(reader->GetCachedBlockCount(), 1u);
        // A whole block already cached is copied from its record.
        ASSERT_TRUE(reader->Read(65536, 65536, buffer.data(), &read));
        EXPECT_TRUE(std::equal(buffer.begin(), buffer.begin() + 65536, data.begin() + 65536));
        reader->CloseArchiveFile();
        reader->Release();
    }
}

TEST_F(ArchiveReaderTest, BlocksOfAnUnknownTypeFailEveryReadButAreReportedOnce)
{
    Bytes data = Compressible(100000, 25);
    Bytes bytes = BuildFS(data, 50000, 4, false, {{"x", 0, 100000}});
    ArchiveStorageReader* reader = Open(WriteFile("type4", bytes));
    ASSERT_NE(reader, nullptr);
    LogCapture log;
    Bytes buffer(1000);
    uint64_t read = 0;
    for (int i = 0; i < 5; ++i)
    {
        EXPECT_FALSE(reader->Read(i * 20000, buffer.size(), buffer.data(), &read));
        EXPECT_FALSE(reader->Read(0, 50000, buffer.data(), &read));
    }
    // Ten reads failed above, with offsets 0 to 40000 in the first 50000-byte block and 60000 and
    // 80000 in the second. One message is allowed for all of them, since the decompressor factory
    // is asked once per type and not once per block or read.
    EXPECT_EQ(log.CountOf("Decompressing this format (4) is not supported on this platform."), 1u);
    reader->CloseArchiveFile();
    reader->Release();
}

TEST_F(ArchiveReaderTest, LegacyLayoutsReadIntoTheSameModel)
{
    Bytes data = Compressible(5000, 9);
    // "VantoRaw": the directory is the first bytes of the data.
    Bytes payload;
    // The directory is a count followed by name, offset and size for each file, with offsets
    // counted from the start of the payload. It is padded to 100 bytes, where "level0" begins;
    // "readme.txt" follows at 1100 and ends at 5000, the end of the payload.
    Put32(payload, 2);
    PutText(payload, "level0");
    Put32(payload, 100);
    Put32(payload, 1000);
    PutText(payload, "readme.txt");
    Put32(payload, 1100);
    Put32(payload, 3900);
    payload.resize(100, 0);
    payload.insert(payload.end(), data.begin(), data.begin() + 4900);
    Bytes raw;
    PutText(raw, "VantoRaw");
    Put32(raw, 3);
    PutText(raw, "5.x.x");
    PutText(raw, "5.6.1f1");
    Put32(raw, 0);
    // The header size counts its own field as well. The 28 bytes added here are the seven 32-bit
    // values written next, and the assertion after them catches a field that is added without
    // changing this sum.
    uint32_t headerSize = static_cast<uint32_t>(raw.size() + 4 + 8 + 8 + 4 + 4);
    Put32(raw, headerSize);
    Put32(raw, 1);
    Put32(raw, 1);
    Put32(raw, static_cast<uint32_t>(payload.size()));
    Put32(raw, static_cast<uint32_t>(payload.size()));
    Put32(raw, static_cast<uint32_t>(headerSize + payload.size()));
    Put32(raw, 0);
    ASSERT_EQ(raw.size(), headerSize);
    raw.insert(raw.end(), payload.begin(), payload.end());
    ArchiveStorageReader* reader = Open(WriteFile("raw", raw));
    ASSERT_NE(reader, nullptr);
    ASSERT_EQ(reader->GetNodes().size(), 2u);
    // The stored directory has no flags, so the reader has to work them out from the file name:
    // "level0" counts as a serialized file, "readme.txt" does not.
    EXPECT_EQ(reader->GetNodes()[0].flags, uint32_t(kNodeSerializedFile));
    EXPECT_EQ(reader->GetNodes()[1].flags, 0u);
    Bytes buffer(1000);
    uint64_t read = 0;
    // Offsets count from the start of the payload, directory included, so the first source byte is
    // found at 100.
    ASSERT_TRUE(reader->Read(100, 1000, buffer.data(), &read));
    EXPECT_TRUE(std::equal(buffer.begin(), buffer.end(), data.begin()));
    reader->CloseArchiveFile();
    reader->Release();

    // "VantoArchive": header at H, tables at H + D, two blocks (LZ4 and raw).
    Bytes first = Lz4Encode(data.data(), 3000);
    Bytes archive;
    PutText(archive, "VantoArchive");
    Put64(archive, 21);
    Put32(archive, 5);
    PutText(archive, "5.x.x");
    PutText(archive, "5.6.1f1");
    archive.resize(archive.size() + 24, 0);
    // The offset counts from the header at byte 21, not from the start of the file. Here 63 bytes
    // are written already; adding 4 for this field and taking off 21 gives 46, so the tables start
    // at byte 67, right behind the field.
    uint32_t directoryOffset = static_cast<uint32_t>(archive.size() + 4 - 21);
    Put32(archive, directoryOffset);
    // The data begins after the tables, whose length is not known yet, so a 0 is written now and
    // its position kept. The loop further down puts in the real value, highest byte first. Unlike
    // the table offset, it counts from the start of the file.
    size_t dataOffsetAt = archive.size();
    Put32(archive, 0);
    Put32(archive, 1);
    Put64(archive, 0);
    Put64(archive, 5000);
    Put32(archive, 4);
    PutText(archive, "all");
    // The block table gives boundaries instead of sizes. Two blocks have the uncompressed
    // boundaries 0, 3000 and 5000; then comes the stored start 0 and, for each block, its type and
    // the stored position where it ends.
    Put32(archive, 2);
    Put64(archive, 0);
    Put64(archive, 3000);
    Put64(archive, 5000);
    Put64(archive, 0);
    Put32(archive, kStoreLz4);
    Put32(archive, 0);
    Put64(archive, first.size());
    Put32(archive, kStoreRaw);
    Put32(archive, 0);
    Put64(archive, first.size() + 2000);
    Put32(archive, 0);
    Put32(archive, 0);
    uint32_t dataOffset = static_cast<uint32_t>(archive.size());
    for (int i = 0; i < 4; ++i)
        archive[dataOffsetAt + i] = static_cast<uint8_t>(dataOffset >> (24 - 8 * i));
    archive.insert(archive.end(), first.begin(), first.end());
    archive.insert(archive.end(), data.begin() + 3000, data.end());
    reader = Open(WriteFile("archive", archive));
    ASSERT_NE(reader, nullptr);
    ASSERT_EQ(reader->GetBlocks().size(), 2u);
    ExpectReadsMatch(*reader, data, 3);
    reader->CloseArchiveFile();
    reader->Release();
}

TEST_F(ArchiveReaderTest, DamagedArchivesAreRefusedWithTheirResult)
{
    Bytes data = RandomData(200000, 31);
    std::string goodPath = WriteArchive("good", data, false, kStoreLz4, 65536, 50000);
    const Bytes good = ReadFile(goodPath);
    // Header layout of the writer: "VantoFS\0", version at 8, texts, then size, sizes, flags.
    const size_t sizeAt = 8 + 4 + 6 + 8;
    // These offsets follow the fields in order: the archive size at 26, the stored info size at
    // 34, the full info size at 38 and the flags at 42.
    const size_t storedInfoAt = sizeAt + 8;
    const size_t fullInfoAt = storedInfoAt + 4;
    // The writer puts the info at the end of the file, so its start is found by counting back its
    // stored size.
    const size_t infoAt = good.size() - ReadBigEndian32(good.data() + storedInfoAt);
    const size_t blockCountAt = infoAt + 16;
    // Each block entry takes 10 bytes: unpacked size, stored size and 2 bytes of flags. The 4
    // bytes added last are the node count, which the "huge node count" case reaches by stepping
    // back from here.
    const size_t firstNodeAt = blockCountAt + 4 + 10 * ReadBigEndian32(good.data() + blockCountAt) + 4;

    auto set32 = [](Bytes& b, size_t at, uint32_t v) { WriteBigEndian32(b.data() + at, v); };
    auto set64 = [](Bytes& b, size_t at, uint64_t v) { WriteBigEndian64(b.data() + at, v); };
    struct Case
    {
        const char* name;
        std::function<void(Bytes&)> damage;
        int result;
    };
    // Each damage function expects an intact copy, because the offsets were computed for one. For
    // example, "node past the end" moves the 50000-byte first node to offset 199999, so it would
    // end at 249999 in 200000 bytes of data.
    const Case cases[] = {
        {"empty", [](Bytes& b) { b.clear(); }, -1},
        {"signature only", [](Bytes& b) { b.resize(8); }, 1},
        {"unknown signature", [](Bytes& b) { b[5] = 'X'; }, -1},
        {"cut in the texts", [](Bytes& b) { b.resize(15); }, 1},
        {"version 7", [&](Bytes& b) { set32(b, 8, 7); }, -1},
        {"full info smaller than stored",
         [&](Bytes& b) { set32(b, fullInfoAt, ReadBigEndian32(b.data() + storedInfoAt) - 1); }, -1},
        {"truncated tail", [](Bytes& b) { b.resize(b.size() - 30); }, 1},
        {"size past the end", [&](Bytes& b) { set64(b, sizeAt, b.size() + 1000); }, 1},
        {"size zero with info at end", [&](Bytes& b) { set64(b, sizeAt, 0); }, 1},
        {"huge block count", [&](Bytes& b) { set32(b, blockCountAt, 0x10000000); }, 1},
        {"huge node count", [&](Bytes& b) { set32(b, firstNodeAt - 4, 0xFFFFFFFF); }, 1},
        {"node past the end", [&](Bytes& b) { set64(b, firstNodeAt, 199999); }, -1},
        {"node size overflows", [&](Bytes& b) { set64(b, firstNodeAt + 8, ~0ull); }, -1},
        {"stored sizes past the file", [&](Bytes& b) { set32(b, blockCountAt + 4 + 4, 0x7FFFFFFF); }, -1},
        {"raw block of wrong size",
         [&](Bytes& b)
         {
             // Sets the unpacked size to 1 and then the type to raw while leaving the stored size
             // alone. A raw block is stored unchanged, so two different sizes can't both be right.
             set32(b, blockCountAt + 4, 1);
             b[blockCountAt + 4 + 9] = 0;
         },
         -1},
        {"block info compressed as type 9", [&](Bytes& b) { b[fullInfoAt + 7] = 9; }, -1},
        {"unterminated node path", [&](Bytes& b) { b.back() = 'x'; }, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A fresh copy for each case keeps the damage from adding up.
        Bytes damaged = good;
        c.damage(damaged);
        std::string path = WriteFile("damaged", damaged);
        LogCapture log;
        ArchiveStorageReader* reader = Open(path, c.result);
        EXPECT_EQ(reader, nullptr);
        bool logged = log.Contains("Unable to read header from archive file: " + path);
        // The message belongs to refused archives (-1) only. A result of 1, unreadable, must come
        // without it, so this check covers its absence as well.
        EXPECT_EQ(logged, c.result == -1);
    }
}

TEST_F(ArchiveReaderTest, CorruptedBlocksFailTheirReads)
{
    Bytes data = Compressible(300000, 41);
    struct Case
    {
        const char* name;
        uint32_t type;
        bool streamed;
    };
    const Case cases[] = {{"lz4", kStoreLz4, false}, {"lzma", kStoreLzma, false}, {"lzma-streamed", kStoreLzma, true}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Bytes bytes = BuildFS(data, 100000, c.type, c.streamed, {{"x", 0, 300000}});
        ScrambleSecondBlock(bytes);
        ArchiveStorageReader* reader = Open(WriteFile(c.name, bytes));
        // Opening must still succeed, since only block data was changed. The damage may show only
        // when that block is read.
        ASSERT_NE(reader, nullptr);
        ExpectOnlySecondBlockDamaged(*reader, data);
        reader->CloseArchiveFile();
        reader->Release();
    }
}

// The in-memory file system keeps a file's bytes in 8192-byte pieces, so each LZ4 block of this archive
// spans several of them: it reads back as from a local file, and a damaged block fails there too.
TEST_F(ArchiveReaderTest, ArchivesInTheMemoryFileSystemReadAcrossItsPieces)
{
    struct MemoryFiles
    {
        MemoryFiles() { GetFileSystem().RetainMemoryFileSystem(); }
        ~MemoryFiles()
        {
            for (const char* path : {kIntact, kDamaged})
                static_cast<void>(GetFileSystem().Delete(path, false));
            GetFileSystem().ReleaseMemoryFileSystem();
        }
        // The paths are members, so the destructor can delete the files by the same names before
        // it releases the file system.
        const char* const kIntact = "mem:/reader-test-intact.vanto3d";
        const char* const kDamaged = "mem:/reader-test-damaged.vanto3d";
    } memory;
    const Bytes data = Compressible(300000, 43);
    Bytes bytes = BuildFS(data, 100000, kStoreLz4, false, {{"x", 0, 300000}});
    // A block of more than 16384 stored bytes can't fit into two 8192-byte pieces, so decoding it
    // has to cross at least two piece boundaries.
    ASSERT_GT(FirstBlockStoredSize(bytes), 2 * 8192u);
    // The intact file must come first, because the scrambling below changes `bytes` itself.
    for (const char* path : {memory.kIntact, memory.kDamaged})
    {
        SCOPED_TRACE(path);
        // Compares pointers, not text. That works because the loop takes its paths from these very
        // members.
        const bool damaged = path == memory.kDamaged;
        if (damaged)
            ScrambleSecondBlock(bytes);
        WriteMemoryFile(path, bytes);
        ArchiveStorageReader* reader = Open(path);
        ASSERT_NE(reader, nullptr);
        if (damaged)
            ExpectOnlySecondBlockDamaged(*reader, data);
        else
            ExpectReadsMatch(*reader, data, 43);
        reader->CloseArchiveFile();
        reader->Release();
    }
}

// The store lends its pieces to the decoder: reading a whole LZ4 block of an in-memory archive allocates
// nothing like a buffer for the block's stored bytes.
TEST_F(ArchiveReaderTest, AWholeBlockOfAnInMemoryArchiveIsDecodedWithoutCopyingItsStoredBytes)
{
    const MemoryArchiveFile memory("mem:/reader-test-lent.vanto3d");
    constexpr uint64_t kBlock = 100000;
    const Bytes data = Compressible(300000, 45);
    const Bytes bytes = BuildFS(data, kBlock, kStoreLz4, false, {{"x", 0, data.size()}});
    const size_t stored = FirstBlockStoredSize(bytes);
    ASSERT_GT(stored, 2 * 8192u);
    WriteMemoryFile(memory.kPath, bytes);
    ArchiveStorageReader* reader = Open(memory.kPath);
    ASSERT_NE(reader, nullptr);
    Bytes buffer(kBlock);
    // Taken after opening the archive and allocating the output buffer, so neither is counted. The
    // counter adds up allocations and does not drop on a free, so even a buffer released before
    // Read returns would show.
    const size_t before = SumOverAllocators(&BaseAllocator::GetCumulativeAllocatedBytes);
    uint64_t read = 0;
    ASSERT_TRUE(reader->Read(0, kBlock, buffer.data(), &read));
    const size_t allocated = SumOverAllocators(&BaseAllocator::GetCumulativeAllocatedBytes) - before;
    EXPECT_EQ(read, kBlock);
    EXPECT_TRUE(std::equal(buffer.begin(), buffer.end(), data.begin()));
    // A copy of the stored bytes would add at least `stored` to the total. Half of that leaves
    // room for small allocations and still catches such a copy.
    EXPECT_LT(allocated, stored / 2);
    reader->CloseArchiveFile();
    reader->Release();
}

// Blocks of an in-memory archive are decoded from the store's pieces with no file mutex held: threads
// reading whole blocks (decoded into their buffers) and parts (through the cache) at once all get
// their bytes.
TEST_F(ArchiveReaderTest, ThreadsReadOneArchiveInTheMemoryFileSystemAtOnce)
{
    const MemoryArchiveFile memory("mem:/reader-test-threads.vanto3d");
    constexpr uint64_t kBlock = 100000;
    const Bytes data = Compressible(800000, 44);
    WriteMemoryFile(memory.kPath, BuildFS(data, kBlock, kStoreLz4, false, {{"x", 0, data.size()}}));
    ArchiveStorageReader* reader = Open(memory.kPath);
    ASSERT_NE(reader, nullptr);
    std::atomic<int> mismatches{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
    {
        threads.emplace_back(
            [&, t]
            {
                std::mt19937 random(static_cast<uint32_t>(t));
                Bytes buffer(kBlock);
                for (int i = 0; i < 60; ++i)
                {
                    // Even rounds read a whole block at a block boundary, odd rounds a range at
                    // any offset. Both keep inside the 800000 bytes: an odd round starts below
                    // 700000 and reads 1 to 100000 bytes, so `read` must always equal `size`.
                    const bool whole = i % 2 == 0;
                    const uint64_t offset =
                        whole ? random() % (data.size() / kBlock) * kBlock : random() % (data.size() - buffer.size());
                    const uint64_t size = whole ? kBlock : random() % kBlock + 1;
                    uint64_t read = 0;
                    if (!reader->Read(offset, size, buffer.data(), &read) || read != size ||
                        !std::equal(buffer.begin(), buffer.begin() + static_cast<ptrdiff_t>(size),
                                    data.begin() + static_cast<ptrdiff_t>(offset)))
                        ++mismatches;
                }
            });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(mismatches.load(), 0);
    reader->CloseArchiveFile();
    reader->Release();
}

// An archive of one LZ4 block stored as `block`, which decodes to `unpacked` bytes: written raw, then
// its block and node marked as LZ4 of that size.
Bytes OneLz4BlockArchive(const Bytes& block, uint32_t unpacked)
{
    Bytes bytes = BuildFS(block, static_cast<uint32_t>(block.size()), kStoreRaw, false, {{"x", 0, block.size()}});
    constexpr size_t kFirstBlockAt = 46 + 16 + 4;
    // The unpacked size in the block entry changes, while the stored size keeps the length of
    // `block`. The entry starts at byte 66, and the low byte of its flags, which holds the type,
    // is 9 bytes further on.
    WriteBigEndian32(bytes.data() + kFirstBlockAt, unpacked);
    bytes[kFirstBlockAt + 9] = kStoreLz4;
    // The node has to agree with the new size. Past the 10-byte block entry, the node count and
    // the 8-byte node offset comes a 64-bit size; the added 4 reaches its low half at byte 92, and
    // the high half stays zero.
    WriteBigEndian32(bytes.data() + kFirstBlockAt + 10 + 4 + 8 + 4, unpacked);
    return bytes;
}

// A block is read from an in-memory archive exactly as from the same archive on disk, also where its
// bytes break the format's rules in ways the library's decoding lets pass, or are plainly damaged.
TEST_F(ArchiveReaderTest, AnInMemoryArchiveReadsItsOddBlocksAsTheSameArchiveOnDisk)
{
    const MemoryArchiveFile memory("mem:/reader-test-odd.vanto3d");
    struct Case
    {
        const char* name;
        Bytes block;
        uint32_t unpacked;
        bool intact = false;
    };
    const std::vector<Case> cases = {
        // Its second sequence's literals end six bytes before the input's end, not eight.
        {"literals too near the input's end",
         {0xAB, 0x40, 0xDA, 0x3D, 0x68, 0x97, 0xED, 0x1D, 0x1A, 0xF3, 0xC5, 0x04, 0x00, 0xDE, 0x54, 0xD3, 0x24,
          0x07, 0x3E, 0x52, 0x82, 0xCB, 0x71, 0x5E, 0xE4, 0xAA, 0xE6, 0x15, 0x00, 0x32, 0x43, 0x41, 0x58},
         59},
        {"a match from before the output's start",
         {0x50, 'a', 'b', 'c', 'd', 'e', 6, 0, 0x80, 's', 't', 'u', 'v', 'w', 'x', 'y', 'z'},
         17},
        {"an intact block",
         {0x50, 'a', 'b', 'c', 'd', 'e', 5, 0, 0x80, 's', 't', 'u', 'v', 'w', 'x', 'y', 'z'},
         17,
         true},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        const Bytes bytes = OneLz4BlockArchive(test.block, test.unpacked);
        WriteMemoryFile(memory.kPath, bytes);
        struct Outcome
        {
            bool ok = false;
            uint64_t read = 0;
            Bytes buffer;
        };
        auto readBlock = [&test](const std::string& path)
        {
            Outcome outcome;
            // Zero-filled so that the full buffers can be compared even after a failed or short
            // read. Bytes the reader did not touch are then equal on both sides.
            outcome.buffer.assign(test.unpacked, 0);
            ArchiveStorageReader* reader = Open(path);
            if (reader == nullptr)
                return outcome;
            outcome.ok = reader->Read(0, test.unpacked, outcome.buffer.data(), &outcome.read);
            reader->CloseArchiveFile();
            reader->Release();
            return outcome;
        };
        const Outcome onDisk = readBlock(WriteFile("odd.vanto3d", bytes));
        const Outcome inMemory = readBlock(memory.kPath);
        // The disk result is the measure here, whether it is success or failure. The buffers are
        // compared also when the read fails, so any bytes written before the failure have to match
        // too.
        EXPECT_EQ(inMemory.ok, onDisk.ok);
        EXPECT_EQ(inMemory.read, onDisk.read);
        EXPECT_EQ(inMemory.buffer, onDisk.buffer);
        // The intact block shows the archive is built as meant.
        EXPECT_TRUE(!test.intact || (onDisk.ok && onDisk.read == test.unpacked));
    }
}

// Opening an in-memory file for writing cuts it to nothing and frees its pieces; a block being decoded
// from those pieces on another thread holds them until it is done, and every read that succeeds gives
// the right bytes.
TEST_F(ArchiveReaderTest, AnInMemoryArchiveRewrittenWhileItsBlocksAreDecodedNeverReadsFreedPieces)
{
    const MemoryArchiveFile memory("mem:/reader-test-rewritten.vanto3d");
    constexpr uint64_t kBlock = 100000;
    const Bytes data = Compressible(600000, 46);
    const Bytes bytes = BuildFS(data, kBlock, kStoreLz4, false, {{"x", 0, data.size()}});
    WriteMemoryFile(memory.kPath, bytes);
    std::atomic<int> mismatches{0};
    for (int round = 0; round < 20; ++round)
    {
        ArchiveStorageReader* reader = Open(memory.kPath);
        ASSERT_NE(reader, nullptr);
        // Made anew in each round. The reading threads refer to it, so they must be joined before
        // the round ends.
        std::atomic<bool> rewriting{true};
        std::vector<std::thread> readers;
        for (int t = 0; t < 2; ++t)
        {
            readers.emplace_back(
                [&, t]
                {
                    Bytes buffer(kBlock);
                    // Each thread starts at its own number, so one begins with block 0 and the
                    // other with block 1, and both then go round the six blocks.
                    for (uint64_t i = static_cast<uint64_t>(t); rewriting.load(); ++i)
                    {
                        const uint64_t offset = i % (data.size() / kBlock) * kBlock;
                        uint64_t read = 0;
                        // A failed or short read is fine while the file is being rewritten. Only a
                        // read that reports a whole block is compared, and the source is the right
                        // answer at any moment because the same bytes are written back.
                        if (reader->Read(offset, kBlock, buffer.data(), &read) && read == kBlock &&
                            !std::equal(buffer.begin(), buffer.end(), data.begin() + static_cast<ptrdiff_t>(offset)))
                            ++mismatches;
                    }
                });
        }
        // The same bytes written back in memory-file-block steps, so readers also meet the file cut short.
        FileAccessor accessor;
        bool rewritten = accessor.Open(memory.kPath, kFileModeWrite);
        for (size_t start = 0; rewritten && start < bytes.size(); start += 8192)
        {
            uint64_t written = 0;
            rewritten = accessor.Write(std::min<size_t>(8192, bytes.size() - start), bytes.data() + start, &written);
        }
        // Close comes first in the expression so that it runs even after a failed write.
        rewritten = accessor.Close() && rewritten;
        // Must come before the joins, since the reading loops end only when this turns false.
        rewriting = false;
        for (std::thread& thread : readers)
            thread.join();
        reader->CloseArchiveFile();
        reader->Release();
        // Checked only after the joins: returning from the test with a thread still joinable would
        // end the whole program.
        ASSERT_TRUE(rewritten) << round;
    }
    EXPECT_EQ(mismatches.load(), 0);
}

TEST_F(ArchiveReaderTest, WebStreamsSkipTheLzmaSizeAndFindTheirDirectoryWhileRead)
{
    Bytes payload;
    Put32(payload, 1);
    PutText(payload, "sharedassets0.assets");
    Put32(payload, 64);
    Put32(payload, 100000);
    payload.resize(64, 0);
    Bytes body = Compressible(100000, 12);
    payload.insert(payload.end(), body.begin(), body.end());
    Bytes packed = LzmaEncode(payload.data(), payload.size());
    // The stream starts with the 5 LZMA property bytes, then the 8-byte unpacked size, then the
    // coded data. The encoder's output has no size field, so it is inserted here.
    Bytes stream(packed.begin(), packed.begin() + 5);
    Put64(stream, payload.size());
    stream.insert(stream.end(), packed.begin() + 5, packed.end());

    Bytes web;
    PutText(web, "VantoWeb");
    Put32(web, 3);
    PutText(web, "5.x.x");
    PutText(web, "5.6.1f1");
    Put32(web, 0);
    uint32_t headerSize = static_cast<uint32_t>(web.size() + 4 + 8 + 8 + 4 + 4);
    Put32(web, headerSize);
    Put32(web, 1);
    Put32(web, 1);
    Put32(web, static_cast<uint32_t>(stream.size()));
    Put32(web, static_cast<uint32_t>(payload.size()));
    Put32(web, static_cast<uint32_t>(headerSize + stream.size()));
    Put32(web, 0);
    web.insert(web.end(), stream.begin(), stream.end());

    ArchiveStorageReader* reader = Open(WriteFile("web", web));
    ASSERT_NE(reader, nullptr);
    EXPECT_FALSE(reader->IsDirectoryRead());
    EXPECT_TRUE(reader->HasStreamedCompressedBlocks());
    // The reader leaves the 8-byte size out of the block's stored size.
    EXPECT_EQ(reader->GetBlocks()[0].storedSize, stream.size() - 8);
    Bytes buffer(payload.size());
    uint64_t read = 0;
    // Ten bytes hold the file count and just the first 6 characters of the name, too little to
    // build the directory from. The bytes seen here must be kept until the next read brings the
    // rest.
    ASSERT_TRUE(reader->Read(0, 10, buffer.data(), &read));
    EXPECT_FALSE(reader->IsDirectoryRead()); // the directory is not whole yet
    ASSERT_TRUE(reader->Read(10, payload.size() - 10, buffer.data() + 10, &read));
    EXPECT_EQ(buffer, payload);
    // No separate call reads the directory; it appears once enough data has passed through Read.
    // The node list is looked at only after this check.
    ASSERT_TRUE(reader->IsDirectoryRead());
    ASSERT_EQ(reader->GetNodes().size(), 1u);
    EXPECT_EQ(reader->GetNodes()[0].path, "sharedassets0.assets");
    EXPECT_EQ(reader->GetNodes()[0].flags, uint32_t(kNodeSerializedFile));
    reader->CloseArchiveFile();
    reader->Release();
}

TEST_F(ArchiveReaderTest, WriterRefusesMisuseWithItsMessages)
{
    std::string path = PathOf("misuse");
    ArchiveWriter writer;
    ASSERT_TRUE(writer.Initialize(path.c_str()));
    LogCapture log;
    uint8_t byte = 1;
    EXPECT_FALSE(writer.AddData(&byte, 1));
    EXPECT_TRUE(log.Contains("BeginBlock must be called before adding any data to the archive '" + path + "'!"));
    EXPECT_FALSE(writer.BeginBlock(false, kStoreLzma, 1, 100));
    EXPECT_TRUE(log.Contains("Compressing this format (1) is not supported on this platform."));
    // The refused BeginBlock above must leave the writer usable, so a valid one still succeeds.
    ASSERT_TRUE(writer.BeginBlock(false, kStoreRaw, 1, 100));
    // With blocks of 100 bytes, 250 bytes become three blocks of 100, 100 and 50.
    ASSERT_TRUE(writer.AddData(Compressible(250, 1).data(), 250));
    EXPECT_TRUE(writer.AddNode("a", 0, 0, 100));
    // The range from 100 to 110 is free, so the repeated name is the only reason to refuse it.
    EXPECT_FALSE(writer.AddNode("a", 0, 100, 10));
    EXPECT_TRUE(log.Contains("Node 'a' already exists in the archive"));
    // The range from 99 to 109 shares just one byte with "a", which covers 0 to 99. "c" below
    // starts at 100, where "a" ends, and touching without overlap is allowed.
    EXPECT_FALSE(writer.AddNode("b", 0, 99, 10));
    EXPECT_TRUE(log.Contains("Node 'b' overlaps with existing node 'a' in the archive"));
    EXPECT_TRUE(writer.AddNode("c", 0, 100, 150));
    uint32_t crc = 0;
    ASSERT_TRUE(writer.Finalize(crc));
    ASSERT_EQ(writer.GetBlocks().size(), 3u);
    EXPECT_EQ(writer.GetBlocks()[2].unpackedSize, 50u); // the last, shorter block

    // A whole block of 0 bytes could never be filled: refused instead of looping.
    ArchiveWriter empty;
    ASSERT_TRUE(empty.Initialize(PathOf("zero-block").c_str()));
    // Beginning a block of size 0 is accepted; the refusal comes with the first data.
    ASSERT_TRUE(empty.BeginBlock(false, kStoreLz4, 1, 0));
    EXPECT_FALSE(empty.AddData(&byte, 1));
    EXPECT_TRUE(log.Contains("A block of the archive '" + PathOf("zero-block") + "' must hold at least one byte!"));

    ArchiveStorageReader* reader = Open(path);
    ASSERT_NE(reader, nullptr);
    // Only "a" and "c" are there: a refused node leaves nothing behind in the archive.
    ASSERT_EQ(reader->GetNodes().size(), 2u);
    EXPECT_EQ(reader->GetNodes()[1].path, "c");
    EXPECT_EQ(reader->GetHeader().flags, uint32_t(kBlockInfoAtEnd | kDirectoryInBlockInfo));
    reader->CloseArchiveFile();
    reader->Release();
}

TEST_F(ArchiveReaderTest, RandomlyDamagedArchivesNeverCrashTheReader)
{
    Bytes data = RandomData(40000, 51);
    const Bytes sources[] = {
        ReadFile(WriteArchive("mutation-lz4", data, false, kStoreLz4, 8192, 10000)),
        BuildFS(data, 16384, kStoreLzma, true, {{"x", 0, 40000}}, kStoreLz4),
        BuildFS(data, 16384, kStoreLzma, false, {{"x", 0, 40000}}, kStoreLzma, true),
    };
    std::mt19937 random(77);
    Bytes buffer(data.size());
    int accepted = 0;
    for (const Bytes& source : sources)
    {
        for (int round = 0; round < 300; ++round)
        {
            Bytes damaged = source;
            // Replaces one to four bytes at random places, and about one archive in four is also
            // cut to a random length, possibly to nothing.
            int flips = 1 + random() % 4;
            for (int i = 0; i < flips; ++i)
                damaged[random() % damaged.size()] = static_cast<uint8_t>(random());
            if (random() % 4 == 0)
                damaged.resize(random() % damaged.size());
            // The contents are first parsed from memory, so that only archives whose header and
            // info are still accepted are written to disk and opened.
            ArchiveMemorySource memory(damaged.data(), damaged.size());
            ArchiveContents contents;
            if (ReadArchiveContents(memory, 0, contents) != kArchiveReadOk)
                continue;
            ++accepted;
            LogCapture quiet;
            ArchiveStorageReader* reader = VANTO_NEW(ArchiveStorageReader, kMemFile)();
            if (reader->Initialize(WriteFile("mutated", damaged).c_str(), 0) == 0)
            {
                // Damage may have changed this total, so it can be far larger than the real data.
                // Each read asks for no more than the 40000 bytes the buffer holds, and the first
                // failed read ends the loop. The bytes are not compared, since wrong contents are
                // expected here.
                uint64_t total = reader->GetUncompressedDataSize();
                for (uint64_t offset = 0; offset < total; offset += buffer.size())
                {
                    uint64_t read = 0;
                    if (!reader->Read(offset, std::min<uint64_t>(buffer.size(), total - offset), buffer.data(), &read))
                        break;
                }
                reader->CloseArchiveFile();
            }
            // The reference is dropped whether or not Initialize succeeded, while the file is
            // closed only after a success.
            reader->Release();
        }
    }
    // Most single flips land in block data, which the header read cannot see.
    EXPECT_GT(accepted, 0);
}
