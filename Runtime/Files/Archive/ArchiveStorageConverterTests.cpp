/*
 * Runs archives of several layouts through ArchiveStorageConverter and reads the results back. The
 * fixture builds the input, Convert feeds it in chosen chunks with or without the worker thread,
 * and Outcome collects what the converter and the listener reported. The first conversion of a
 * layout is checked for its data and node paths by ExpectHolds, and the other chunkings are
 * compared with it. The remaining tests damage, shorten or refuse the input and expect Finish to
 * return false.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <random>
#include <string>

#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Files/Archive/ArchiveStorageConverter.h"
#include "Runtime/Files/Archive/ArchiveStorageReader.h"
#include "Runtime/Files/Archive/ArchiveWriter.h"
#include "Runtime/Files/Archive/TestData/ArchiveTestBuilder.h"
#include "Testing/LogCapture.h"
#include "Testing/TemporaryFolder.h"

using namespace archive_test;

namespace
{
constexpr uint32_t kBundleBlockSize = 131072;

// Chooses the output on the header, as the bundle download does, and counts the calls.
class Listener final : public IArchiveStorageConverterListener
{
public:
    Listener(std::string path, uint32_t target) : m_Path(std::move(path)), m_Target(target) {}

    // Relies on the converter publishing the header before the callback: GetRequiredDiskSpace
    // would answer 0 otherwise.
    bool OnHeaderRead(ArchiveStorageConverter& converter, ArchiveStorageReader&) override
    {
        ++headerCalls;
        EXPECT_EQ(directoryCalls, 0);
        EXPECT_GT(converter.GetRequiredDiskSpace(), 0u);
        return acceptHeader && converter.BeginOutput(m_Path.c_str(), m_Target, kBundleBlockSize);
    }
    bool OnDirectoryRead(ArchiveStorageConverter& converter, ArchiveStorageReader& reader) override
    {
        ++directoryCalls;
        EXPECT_EQ(headerCalls, 1);
        EXPECT_TRUE(reader.IsDirectoryRead());
        EXPECT_NE(converter.GetNodes(), nullptr);
        return true;
    }

    int headerCalls = 0;
    int directoryCalls = 0;
    bool acceptHeader = true;

private:
    std::string m_Path;
    uint32_t m_Target;
};

enum class Chunks
{
    kWhole,
    kSingleBytes,
    kRandom,
};

struct Outcome
{
    bool finished = false;
    int failedFeed = 0; // the -1 a Feed gave, if any
    Bytes output;
    int headerCalls = 0;
    int directoryCalls = 0;
    float progress = 0;
    uint64_t requiredSpace = 0;
};

class ArchiveConverterTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_Folder.Create("vanto-converter")); }

    std::string PathOf(const std::string& name) const { return m_Folder.GetPath() + "/" + name; }

    static Bytes ReadFile(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(in), {});
    }

    // An archive of `data` from the writer, with nodes of `nodeSize` bytes.
    Bytes WriterArchive(const Bytes& data, bool streamed, uint32_t type, uint32_t blockSize, uint64_t nodeSize)
    {
        const std::string path = PathOf("source-" + std::to_string(m_Sources++));
        ArchiveWriter writer;
        EXPECT_TRUE(writer.Initialize(path.c_str()));
        EXPECT_TRUE(writer.BeginBlock(streamed, type, 1, blockSize));
        EXPECT_TRUE(writer.AddData(data.data(), data.size()));
        // The last node takes what is left: 300001 bytes in nodes of 100000 make CAB-0 to CAB-3,
        // the last with 1 byte.
        for (uint64_t offset = 0, i = 0; offset < data.size(); offset += nodeSize, ++i)
        {
            const std::string node = "CAB-" + std::to_string(i);
            EXPECT_TRUE(writer.AddNode(node.c_str(), 4, offset, std::min<uint64_t>(nodeSize, data.size() - offset)));
        }
        uint32_t crc = 0;
        EXPECT_TRUE(writer.Finalize(crc));
        return ReadFile(path);
    }

    // feedLength cuts the input short, and random chunks depend on seed alone, so a failing
    // chunking can be repeated. After a failed Feed the loop stops but Finish still runs, and
    // returns false because the failure stays set.
    Outcome Convert(const Bytes& input, Chunks chunks, bool threaded, uint32_t target, uint32_t seed = 1,
                    size_t feedLength = SIZE_MAX)
    {
        const std::string path = PathOf("out-" + std::to_string(m_Outputs++));
        Listener listener(path, target);
        Outcome outcome;
        {
            // The inner scope destroys the converter before ReadFile: a rewrite's ArchiveWriter
            // lives until the destructor, so the file is read only when nothing writes to it any
            // more.
            ArchiveStorageConverter converter(&listener, threaded);
            std::mt19937 random(seed);
            const size_t length = std::min(feedLength, input.size());
            for (size_t position = 0; position < length;)
            {
                size_t n = chunks == Chunks::kWhole         ? length
                           : chunks == Chunks::kSingleBytes ? 1
                                                            : random() % 70000 + 1;
                // Random chunks are 1 to 70000 bytes; the last of any kind is cut to what remains,
                // so kWhole takes one pass.
                n = std::min(n, length - position);
                if (converter.Feed(input.data() + position, n) < 0)
                {
                    outcome.failedFeed = -1;
                    break;
                }
                position += n;
            }
            // Starts at 1 so that the 0 expected below shows that Finish set it, on failure too.
            uint32_t crc = 1;
            outcome.finished = converter.Finish(crc);
            EXPECT_EQ(crc, 0u);
            outcome.progress = converter.GetProgress();
            outcome.requiredSpace = converter.GetRequiredDiskSpace();
        }
        outcome.output = ReadFile(path);
        outcome.headerCalls = listener.headerCalls;
        outcome.directoryCalls = listener.directoryCalls;
        return outcome;
    }

    // The output read back through the reader: its data and its directory.
    void ExpectHolds(const Bytes& output, const Bytes& data, const std::vector<std::string>& nodePaths)
    {
        const std::string path = PathOf("check");
        // The temporary stream closes at the end of the statement, so the reader opened next sees
        // the whole file. The path is reused, hence trunc.
        std::ofstream(path, std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(output.data()), static_cast<std::streamsize>(output.size()));
        ArchiveStorageReader* reader = VANTO_NEW(ArchiveStorageReader, kMemFile)();
        ASSERT_EQ(reader->Initialize(path.c_str(), 0), 0);
        Bytes read(data.size());
        uint64_t count = 0;
        EXPECT_TRUE(reader->Read(0, read.size(), read.data(), &count));
        EXPECT_EQ(count, data.size());
        EXPECT_TRUE(read == data);
        std::vector<std::string> paths;
        for (const ArchiveNode& node : reader->GetNodes())
            paths.emplace_back(node.path.c_str());
        EXPECT_EQ(paths, nodePaths);
        reader->CloseArchiveFile();
        reader->Release();
    }

    TemporaryFolder m_Folder;
    int m_Sources = 0;
    int m_Outputs = 0;
};

// For 300001 bytes the first 150000 are random. In blocks of 65536 the first two are random
// throughout, the third in its first 18928 bytes, and the rest stay compressible, so one archive
// holds both kinds of block.
Bytes MixedData(size_t size, uint32_t seed)
{
    // A random half LZ4 cannot shrink, so such blocks are stored raw.
    Bytes data = Compressible(size, seed);
    std::mt19937 random(seed);
    for (size_t i = 0; i < size / 2; ++i)
        data[i] = static_cast<uint8_t>(random());
    return data;
}

std::vector<std::string> NodePaths(const char* prefix, size_t count)
{
    std::vector<std::string> paths;
    for (size_t i = 0; i < count; ++i)
        paths.push_back(prefix + std::to_string(i));
    return paths;
}
} // namespace

// Each layout is converted to both targets, then again with other chunkings and with the worker.
// Chunk borders and thread timing must not show in the output, so these runs have to equal the
// first byte for byte.
TEST_F(ArchiveConverterTest, EveryLayoutConvertsTheSameInAnyChunking)
{
    const Bytes mixed = MixedData(300001, 3);
    const Bytes compressible = Compressible(300001, 4);
    const std::vector<Node> fsNodes = {{"a", 0, 100000, 4}, {"b", 100000, 200001, 0}};
    // The whole payload, directory included, is the data of these layouts, so the read-back is
    // compared with all of it.
    const Bytes legacyPayload = LegacyPayload({{"level0", Compressible(150000, 5)}, {"res.bin", MixedData(90000, 6)}});

    struct Case
    {
        const char* name;
        Bytes input;
        const Bytes* data;
        std::vector<std::string> nodes;
        // Whether the output must equal the input, for target 2 and for target 0.
        bool copiedTo2;
        bool copiedTo0;
    };
    const std::vector<std::string> writerNodes = NodePaths("CAB-", 4);
    // Raw blocks are copied for target 0 and pure LZ4 for target 2. A mix of both is rewritten
    // either way, since each target finds a block that does not match, and LZMA matches neither.
    const std::vector<Case> cases = {
        {"raw blocks", WriterArchive(mixed, false, kStoreRaw, 65536, 100000), &mixed, writerNodes, false, true},
        {"lz4 blocks, some raw", WriterArchive(mixed, false, kStoreLz4, 65536, 100000), &mixed, writerNodes, false,
         false},
        {"lz4 blocks", WriterArchive(compressible, false, kStoreLz4, 65536, 100000), &compressible, writerNodes, true,
         false},
        {"streamed raw", WriterArchive(mixed, true, kStoreRaw, 0xFFFFFFFF, 100000), &mixed, writerNodes, false, true},
        {"lzma blocks, info in front",
         BuildFS(mixed, 100000, kStoreLzma, false, fsNodes),
         &mixed,
         {"a", "b"},
         false,
         false},
        {"lz4 blocks, lzma info at the end",
         BuildFS(compressible, 40000, kStoreLz4, false, fsNodes, kStoreLzma, true),
         &compressible,
         {"a", "b"},
         true,
         false},
        {"streamed lzma", BuildFS(mixed, 300001, kStoreLzma, true, fsNodes), &mixed, {"a", "b"}, false, false},
        {"web", BuildLegacy(true, legacyPayload), &legacyPayload, {"level0", "res.bin"}, false, false},
        {"raw stream", BuildLegacy(false, legacyPayload), &legacyPayload, {"level0", "res.bin"}, false, true},
    };

    for (const Case& c : cases)
    {
        for (uint32_t target : {uint32_t(kStoreLz4), uint32_t(kStoreRaw)})
        {
            SCOPED_TRACE(std::string(c.name) + " to " + std::to_string(target));
            const Outcome whole = Convert(c.input, Chunks::kWhole, false, target);
            ASSERT_TRUE(whole.finished);
            EXPECT_EQ(whole.headerCalls, 1);
            EXPECT_EQ(whole.directoryCalls, 1);
            EXPECT_EQ(whole.progress, 1.0f);
            // GetRequiredDiskSpace promises an upper bound, so it may exceed the output but not
            // fall below it.
            EXPECT_GE(whole.requiredSpace, whole.output.size());
            const bool copied = target == kStoreLz4 ? c.copiedTo2 : c.copiedTo0;
            EXPECT_EQ(whole.output == c.input, copied);
            ExpectHolds(whole.output, *c.data, c.nodes);
            if (!copied)
            {
                // Rewritten: LZ4 blocks (raw where LZ4 does not shrink) or one streamed raw block.
                const std::string path = PathOf("blocks");
                std::ofstream(path, std::ios::binary | std::ios::trunc)
                    .write(reinterpret_cast<const char*>(whole.output.data()),
                           static_cast<std::streamsize>(whole.output.size()));
                ArchiveStorageReader* reader = VANTO_NEW(ArchiveStorageReader, kMemFile)();
                ASSERT_EQ(reader->Initialize(path.c_str(), 0), 0);
                for (const ArchiveBlock& block : reader->GetBlocks())
                {
                    if (target == kStoreRaw)
                        EXPECT_EQ(block.flags, uint16_t(kBlockStreamed));
                    else
                        EXPECT_TRUE(block.flags == kStoreLz4 || block.flags == kStoreRaw) << block.flags;
                }
                reader->CloseArchiveFile();
                reader->Release();
            }

            for (bool threaded : {false, true})
            {
                for (Chunks chunks : {Chunks::kWhole, Chunks::kSingleBytes, Chunks::kRandom})
                {
                    if (!threaded && chunks == Chunks::kWhole)
                        continue;
                    SCOPED_TRACE(std::to_string(int(chunks)) + (threaded ? " threaded" : ""));
                    const Outcome other = Convert(c.input, chunks, threaded, target, 7);
                    ASSERT_TRUE(other.finished);
                    EXPECT_EQ(other.headerCalls, 1);
                    EXPECT_EQ(other.directoryCalls, 1);
                    EXPECT_TRUE(other.output == whole.output);
                }
            }
        }
    }
}

// Each input is wrong in its header or tables, so no listener call may happen and the message must
// appear once, whether the reader logs it or the converter.
TEST_F(ArchiveConverterTest, UnreadableHeadersFailAtOnce)
{
    const Bytes data = MixedData(70000, 8);
    Bytes unknown = WriterArchive(data, false, kStoreLz4, 65536, 70000);
    // Seven letters replace seven, so the zero that ends the signature stays and the text reads as
    // an unknown signature.
    std::memcpy(unknown.data(), "VantoXY", 7);

    // The oldest container keeps its tables anywhere in the file: it cannot be read as it arrives.
    Bytes container;
    PutText(container, "VantoArchive");
    Put64(container, 21);
    container.resize(70000, 0);

    // Blocks that claim more than the stream's stated size.
    Bytes oversized = BuildFS(data, 65536, kStoreLz4, false, {{"a", 0, 70000}});
    // Only the last of the 8 bytes is set: the size becomes 100, far less than the blocks made
    // from 70000 bytes.
    for (int i = 0; i < 8; ++i)
        oversized[26 + i] = i == 7 ? 100 : 0; // the stated size, big-endian after the texts

    // A whole block whose stored size is far beyond what its unpacked size can take, in a stream
    // that states 4 GiB: a short download must not make the reader allocate gigabytes for it.
    Bytes inflated = BuildFS(data, 65536, kStoreLz4, false, {{"a", 0, 70000}});
    for (int i = 0; i < 8; ++i)
        inflated[26 + i] = i == 3 ? 1 : 0; // a stated size of 4 GiB
    // 0xF0000000 is 4026531840, still below the stated 4294967296, so a check against that size
    // alone would let it pass.
    const uint8_t storedSize[4] = {0xF0, 0, 0, 0};
    // Offset 70: 46 bytes of header, the 16 reserved bytes, 4 more, then the 4-byte unpacked size
    // that precedes the first record's stored size.
    std::memcpy(inflated.data() + 46 + 16 + 4 + 4, storedSize, 4);

    for (const Bytes* input : {&unknown, &container, &oversized, &inflated})
    {
        for (bool threaded : {false, true})
        {
            LogCapture log;
            const Outcome outcome = Convert(*input, Chunks::kWhole, threaded, kStoreLz4);
            EXPECT_FALSE(outcome.finished);
            if (!threaded)
            {
                // A threaded Feed only queues the bytes and may return before the worker fails, so
                // this is expected of the unthreaded run alone.
                EXPECT_EQ(outcome.failedFeed, -1);
            }
            EXPECT_EQ(outcome.headerCalls, 0);
            EXPECT_EQ(log.CountOf("Unable to read header from archive file: "), 1u);
        }
    }
}

TEST_F(ArchiveConverterTest, IncompleteStreamsFinishFalse)
{
    const Bytes data = MixedData(200000, 9);
    const Bytes lz4 = WriterArchive(Compressible(200000, 9), false, kStoreLz4, 65536, 50000);
    const Bytes web = BuildLegacy(true, LegacyPayload({{"level0", data}}));
    const Bytes front = BuildFS(data, 65536, kStoreLzma, false, {{"a", 0, 200000}});
    for (const Bytes* input : {&lz4, &web, &front})
    {
        for (bool threaded : {false, true})
        {
            // 20 bytes pass the first probe of more than 12 but do not complete the header; one
            // missing byte is the narrowest cut, which for the writer's archive falls in the block
            // information at its end.
            for (size_t cut : {size_t(20), input->size() / 2, input->size() - 1})
            {
                SCOPED_TRACE(std::to_string(cut) + " of " + std::to_string(input->size()) +
                             (threaded ? " threaded" : ""));
                const Outcome outcome = Convert(*input, Chunks::kRandom, threaded, kStoreRaw, 3, cut);
                EXPECT_FALSE(outcome.finished);
                // A short stream looks like one still arriving, so Feed reports nothing and only
                // Finish can tell.
                EXPECT_EQ(outcome.failedFeed, 0);
            }
        }
    }
}

TEST_F(ArchiveConverterTest, DamagedBlocksFailTheConversionWithoutBlockingTheFeeder)
{
    // Large enough that the threaded rewrite bounds its ring well below the stream's size, so
    // a feeder still feeding after the worker failed would wait forever unless released.
    const Bytes data = Compressible(8u << 20, 10);
    Bytes input = BuildFS(data, 65536, kStoreLz4, false, {{"a", 0, data.size()}});
    // A third of the way in lies past the block information at the front, so the header is read,
    // OnHeaderRead runs once and the damage shows when a block is decoded.
    const size_t middle = input.size() / 3;
    for (size_t i = middle; i < middle + 4000; ++i)
        input[i] = static_cast<uint8_t>(i * 7);
    for (bool threaded : {false, true})
    {
        SCOPED_TRACE(threaded ? "threaded" : "unthreaded");
        // Target 0 forces a rewrite of these LZ4 blocks; PumpCopy would pass the damaged bytes on
        // without decoding them.
        const Outcome outcome = Convert(input, Chunks::kRandom, threaded, kStoreRaw, 5);
        EXPECT_FALSE(outcome.finished);
        EXPECT_EQ(outcome.headerCalls, 1);
    }
}

TEST_F(ArchiveConverterTest, ListenerRefusalsStopTheConversion)
{
    const Bytes input = WriterArchive(Compressible(50000, 2), false, kStoreLz4, 65536, 50000);
    const std::string path = PathOf("refused");
    Listener listener(path, kStoreLz4);
    listener.acceptHeader = false;
    ArchiveStorageConverter converter(&listener, false);
    EXPECT_EQ(converter.Feed(input.data(), input.size()), 1); // the block information at the end is missing
    uint32_t crc = 0;
    // Finish makes the tail readable, so the header is read and refused inside this call.
    EXPECT_FALSE(converter.Finish(crc));
    EXPECT_EQ(listener.headerCalls, 1);
    EXPECT_EQ(listener.directoryCalls, 0);
    EXPECT_EQ(converter.Feed(input.data(), 1), -1);
}

TEST_F(ArchiveConverterTest, UnwritableCopyOutputIsReported)
{
    // LZ4 blocks with an LZ4 target take the copy branch, the one that opens the file through
    // FileAccessor and logs this message.
    const Bytes input = WriterArchive(Compressible(50000, 2), false, kStoreLz4, 65536, 50000);
    const std::string path = PathOf("missing/folder/out");
    Listener listener(path, kStoreLz4);
    LogCapture log;
    ArchiveStorageConverter converter(&listener, false);
    (void)converter.Feed(input.data(), input.size());
    uint32_t crc = 0;
    // The failed open makes OnHeaderRead return false, which fails the conversion wherever the
    // header was reached, in Feed or in Finish.
    EXPECT_FALSE(converter.Finish(crc));
    EXPECT_EQ(log.CountOf("Unable to open archive file for writing: '" + path + "'"), 1u);
}
