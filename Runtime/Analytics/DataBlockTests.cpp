#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Runtime/Analytics/DataBlock.h"
#include "Runtime/Analytics/EventArchive.h"
#include "Runtime/Analytics/QueuedEvent.h"
#include "Testing/TemporaryFolder.h"

using namespace VantoEngine::Analytics;

namespace
{
std::string ReadArchiveFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::stringstream content;
    content << file.rdbuf();
    return content.str();
}

void WriteArchiveFile(const std::string& path, const std::string& content)
{
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << content;
}

QueuedEvent* MakeArchiveEvent(const char* text, uint32_t flags = 0)
{
    QueuedEvent* event = QueuedEvent::Create();
    event->text = text;
    event->flags = flags;
    return event;
}

class DataBlockTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Folder.Create("vanto-datablock"));
        m_Block.rootFolder = m_Folder.GetPath().c_str();
    }

    void Add(const char* text, uint32_t flags = 0)
    {
        QueuedEvent* event = MakeArchiveEvent(text, flags);
        m_Block.AddEvent(event);
        event->Release();
    }

    std::string BlockPath(const char* file) const
    {
        return m_Folder.GetPath() + "/" + m_Block.folderName.c_str() + "/" + file;
    }

    // Loads the block's folder into a fresh block with a read buffer of `bufferSize` bytes.
    bool Reload(DataBlock& loaded, const EngineString& name, size_t bufferSize = 2048)
    {
        loaded.rootFolder = m_Folder.GetPath().c_str();
        std::string buffer(bufferSize, '\0');
        return loaded.Load(name, buffer.data(), buffer.size());
    }

    TemporaryFolder m_Folder;
    DataBlock m_Block;
};

TEST(SessionHeaderChecksum, FixedValues)
{
    // Folder names of blocks archived by an earlier run depend on these.
    EXPECT_EQ(0x572d0f21u, SessionHeaderChecksum(EngineString()));
    EXPECT_EQ(0xf72f301du, SessionHeaderChecksum(EngineString("{\"sessionid\":1}")));
}

TEST_F(DataBlockTest, EmptyHeaderStillNamesTheFolder)
{
    Add("{\"a\":1}");
    m_Block.headerDirty = true;
    ASSERT_TRUE(m_Block.Save());
    char expected[48];
    std::snprintf(expected, sizeof(expected), "%llu.572d0f21", static_cast<unsigned long long>(m_Block.id));
    EXPECT_STREQ(expected, m_Block.folderName.c_str());
    EXPECT_EQ(m_Block.creationTime, m_Block.id / 100000);
    EXPECT_EQ(m_Block.sequenceNumber, m_Block.id % 100000);
    EXPECT_TRUE(std::filesystem::is_regular_file(BlockPath("s")));
    EXPECT_EQ("", ReadArchiveFile(BlockPath("s")));
    EXPECT_FALSE(std::filesystem::exists(BlockPath("g")));
    EXPECT_FALSE(m_Block.dirty);
    EXPECT_FALSE(m_Block.headerDirty);
}

TEST_F(DataBlockTest, FlagsArchiveAsPrefixAndRoundTrip)
{
    m_Block.sessionHeader = "{\"session\":7}";
    m_Block.formatString = "2";
    m_Block.headerDirty = true;
    Add("{\"a\":1}", 5);
    Add("{\"a\":1}", 0);
    Add("(not a flag", 0);
    ASSERT_TRUE(m_Block.Save());
    EXPECT_EQ("(5){\"a\":1}\n{\"a\":1}\n(not a flag\n", ReadArchiveFile(BlockPath("e")));
    EXPECT_EQ("{\"session\":7}", ReadArchiveFile(BlockPath("s")));
    EXPECT_EQ("2", ReadArchiveFile(BlockPath("g")));

    // A later run reads back the same events, header and format.
    DataBlock loaded;
    ASSERT_TRUE(Reload(loaded, m_Block.folderName));
    EXPECT_EQ(m_Block.id, loaded.id);
    EXPECT_EQ(m_Block.creationTime, loaded.creationTime);
    EXPECT_STREQ("{\"session\":7}", loaded.sessionHeader.c_str());
    EXPECT_STREQ("2", loaded.formatString.c_str());
    ASSERT_EQ(3u, loaded.events.size());
    const std::pair<const char*, uint32_t> expected[] = {{"{\"a\":1}", 5}, {"{\"a\":1}", 0}, {"(not a flag", 0}};
    for (size_t i = 0; i < 3; ++i)
    {
        EXPECT_STREQ(expected[i].first, loaded.events[i]->text.c_str()) << i;
        EXPECT_EQ(expected[i].second, loaded.events[i]->flags) << i;
        EXPECT_EQ(1, loaded.events[i]->referenceCount.load()) << i;
    }
}

TEST_F(DataBlockTest, LinesParseByTheirPrefix)
{
    struct Case
    {
        const char* line;
        uint32_t flags;
        const char* text;
    };
    const Case cases[] = {
        {"(5)", 5, ""},    {"(x){\"a\":1}", 0, "(x){\"a\":1}"}, {"(12){\"b\":2}", 12, "{\"b\":2}"}, {"(3", 0, "(3"},
        {"()x", 0, "()x"}, {"(-1)x", 4294967295u, "x"},         {"{\"c\":3}", 0, "{\"c\":3}"},
    };
    for (const Case& c : cases)
    {
        DataBlock block;
        ASSERT_TRUE(block.ParseQueuedEventLine(c.line)) << c.line;
        ASSERT_EQ(1u, block.events.size());
        EXPECT_EQ(c.flags, block.events[0]->flags) << c.line;
        EXPECT_STREQ(c.text, block.events[0]->text.c_str()) << c.line;
        EXPECT_EQ(0u, block.id) << "loading assigns no id";
    }
    DataBlock block;
    EXPECT_FALSE(block.ParseQueuedEventLine(""));
    EXPECT_TRUE(block.events.empty());
}

TEST_F(DataBlockTest, LoadReadsLinesAcrossPiecesAndDropsAnUnfinishedLastLine)
{
    const std::string name = "1700000000000.0000abcd";
    std::filesystem::create_directory(m_Folder.GetPath() + "/" + name);
    const std::string longLine(5000, 'x');
    WriteArchiveFile(m_Folder.GetPath() + "/" + name + "/e", "(1)first\n\n" + longLine + "\nunfinished");
    DataBlock loaded;
    ASSERT_TRUE(Reload(loaded, EngineString(name.c_str()), 7));
    ASSERT_EQ(2u, loaded.events.size());
    EXPECT_STREQ("first", loaded.events[0]->text.c_str());
    EXPECT_EQ(1u, loaded.events[0]->flags);
    EXPECT_EQ(longLine, loaded.events[1]->text.c_str());
    EXPECT_EQ(17000000u, loaded.creationTime);
    // No "s": the header result is false, the events carry the load.
    EXPECT_TRUE(loaded.sessionHeader.empty());
}

TEST_F(DataBlockTest, LoadDropsLinesPastTheLengthLimit)
{
    const std::string name = "5.00000000";
    std::filesystem::create_directory(m_Folder.GetPath() + "/" + name);
    WriteArchiveFile(m_Folder.GetPath() + "/" + name + "/e", "a\n" + std::string(200 * 1024, 'y') + "\nb\n");
    DataBlock loaded;
    ASSERT_TRUE(Reload(loaded, EngineString(name.c_str()), 2048));
    ASSERT_EQ(2u, loaded.events.size());
    EXPECT_STREQ("a", loaded.events[0]->text.c_str());
    EXPECT_STREQ("b", loaded.events[1]->text.c_str());
}

// The limit holds whatever piece size the reader uses: a line of exactly 64 KiB loads, one byte more is
// dropped, and the lines around it are read either way.
TEST_F(DataBlockTest, LineLengthLimitIsExactForEveryPieceSize)
{
    constexpr size_t kLimit = 64 * 1024;
    for (const size_t lineLength : {kLimit, kLimit + 1})
    {
        for (const size_t bufferSize : {size_t{1}, size_t{7}, size_t{2048}, kLimit, kLimit + 3, size_t{200000}})
        {
            SCOPED_TRACE(testing::Message() << "line " << lineLength << ", pieces of " << bufferSize);
            const std::string name = std::to_string(lineLength) + "." + std::to_string(bufferSize);
            std::filesystem::create_directory(m_Folder.GetPath() + "/" + name);
            WriteArchiveFile(m_Folder.GetPath() + "/" + name + "/e", "a\n" + std::string(lineLength, 'y') + "\nb\n");
            DataBlock loaded;
            ASSERT_TRUE(Reload(loaded, EngineString(name.c_str()), bufferSize));
            std::vector<size_t> lengths;
            for (const QueuedEvent* event : loaded.events)
                lengths.push_back(event->text.size());
            const std::vector<size_t> expected =
                lineLength == kLimit ? std::vector<size_t>{1, kLimit, 1} : std::vector<size_t>{1, 1};
            EXPECT_EQ(expected, lengths);
            loaded.Reset();
        }
    }
}

TEST_F(DataBlockTest, LoadResults)
{
    const std::string root = m_Folder.GetPath() + "/";
    // A name without leading digits: id and creation time 0; only "s" present: loads with no events.
    std::filesystem::create_directory(root + "odd");
    WriteArchiveFile(root + "odd/s", "{\"h\":1}");
    DataBlock headerOnly;
    EXPECT_TRUE(Reload(headerOnly, EngineString("odd")));
    EXPECT_EQ(0u, headerOnly.id);
    EXPECT_EQ(0u, headerOnly.creationTime);
    EXPECT_TRUE(headerOnly.events.empty());

    // An empty "e" and no "s": nothing to load.
    std::filesystem::create_directory(root + "9.1");
    WriteArchiveFile(root + "9.1/e", "");
    DataBlock empty;
    EXPECT_FALSE(Reload(empty, EngineString("9.1")));

    // No buffer: false with the list untouched.
    DataBlock unbuffered;
    unbuffered.rootFolder = m_Folder.GetPath().c_str();
    unbuffered.ParseQueuedEventLine("kept");
    EXPECT_FALSE(unbuffered.Load(EngineString("9.1"), nullptr, 0));
    EXPECT_EQ(1u, unbuffered.events.size());
}

TEST_F(DataBlockTest, RewritingEventsLeavesNothingOfTheLongerFile)
{
    m_Block.headerDirty = true;
    Add("{\"first\":\"a long event text\"}");
    Add("{\"second\":2}");
    ASSERT_TRUE(m_Block.Save());
    EXPECT_FALSE(m_Block.SaveEvents()) << "a clean block writes nothing";
    m_Block.RemoveFirstEvents(1);
    ASSERT_TRUE(m_Block.SaveEvents());
    EXPECT_EQ("{\"second\":2}\n", ReadArchiveFile(BlockPath("e")));
    m_Block.RemoveFirstEvents(5);
    EXPECT_TRUE(m_Block.events.empty());
    m_Block.dirty = false;
    m_Block.RemoveFirstEvents(1);
    EXPECT_FALSE(m_Block.dirty) << "an empty list stays clean";
}

TEST_F(DataBlockTest, SaveFailsOnlyWhenNeitherHeaderNorEventsWereWritten)
{
    // The root folder is missing and is not made: the block's folder cannot be created.
    m_Block.rootFolder = (m_Folder.GetPath() + "/missing").c_str();
    Add("{}");
    m_Block.headerDirty = true;
    EXPECT_FALSE(m_Block.Save());
    EXPECT_TRUE(m_Block.dirty);
    EXPECT_TRUE(m_Block.headerDirty);

    // A clean header counts as saved even with no events to write.
    DataBlock block;
    block.rootFolder = m_Folder.GetPath().c_str();
    EXPECT_TRUE(block.Save());
}

TEST_F(DataBlockTest, MarkAndDeleteFolder)
{
    Add("{}");
    m_Block.headerDirty = true;
    ASSERT_TRUE(m_Block.Save());
    const EngineString name = m_Block.folderName;
    EXPECT_FALSE(m_Block.IsMarkedForDeletion(name));
    m_Block.MarkForDeletion(name);
    EXPECT_TRUE(m_Block.IsMarkedForDeletion(name));
    EXPECT_EQ(0u, std::filesystem::file_size(BlockPath("d")));
    EXPECT_TRUE(m_Block.DeleteFolder(name));
    EXPECT_FALSE(std::filesystem::exists(m_Folder.GetPath() + "/" + name.c_str()));
    EXPECT_TRUE(m_Block.DeleteFolder(name)) << "a folder that is gone counts as deleted";
}

TEST_F(DataBlockTest, ResetKeepsPlaceAndReleasesEvents)
{
    QueuedEvent* event = MakeArchiveEvent("{}");
    m_Block.slot = 2;
    m_Block.inUse = m_Block.heldByDispatcher = true;
    m_Block.AddEvent(event);
    EXPECT_EQ(2, event->referenceCount.load());
    m_Block.Reset();
    EXPECT_EQ(1, event->referenceCount.load());
    EXPECT_EQ(2u, m_Block.slot);
    EXPECT_STREQ(m_Folder.GetPath().c_str(), m_Block.rootFolder.c_str());
    EXPECT_EQ(0u, m_Block.id);
    EXPECT_FALSE(m_Block.inUse);
    EXPECT_FALSE(m_Block.heldByDispatcher);
    event->Release();
}

TEST_F(DataBlockTest, ArchiveCapDropsTheOldestBlocksFirst)
{
    std::vector<EngineString> names;
    for (int i = 0; i < 4; ++i)
    {
        DataBlock block;
        block.rootFolder = m_Folder.GetPath().c_str();
        block.headerDirty = true;
        QueuedEvent* event = MakeArchiveEvent(std::string(100, static_cast<char>('a' + i)).c_str());
        block.AddEvent(event);
        event->Release();
        ASSERT_TRUE(block.Save());
        names.push_back(block.folderName);
    }
    std::filesystem::create_directory(m_Folder.GetPath() + "/not-a-block");
    EXPECT_EQ(names, ListArchivedBlocks(m_Folder.GetPath().c_str()));

    // Each block holds 101 bytes; room for two, and the newest is the one being written.
    EXPECT_EQ(2u, TrimEventArchive(m_Folder.GetPath().c_str(), 250, names[3]));
    const std::vector<EngineString> kept = {names[2], names[3]};
    EXPECT_EQ(kept, ListArchivedBlocks(m_Folder.GetPath().c_str()));
    EXPECT_TRUE(std::filesystem::exists(m_Folder.GetPath() + "/not-a-block"));
    // The block being written is never dropped, even alone over the cap.
    EXPECT_EQ(1u, TrimEventArchive(m_Folder.GetPath().c_str(), 10, names[3]));
    EXPECT_EQ(std::vector<EngineString>{names[3]}, ListArchivedBlocks(m_Folder.GetPath().c_str()));
}
} // namespace
