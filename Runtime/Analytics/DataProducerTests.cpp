/*
 * Runs the producer against a real job scheduler and a temporary archive folder, checking what the
 * listener hears and what lands on disk. The test thread queues events and supplies the clock by
 * hand, while blocks are filled on the scheduler's thread. Drain is the meeting point: after it,
 * the results of the jobs queued so far can be checked. The fixture leaves the producer ready but
 * not started, so a test calls Start with its own limits.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "Runtime/Analytics/CloudJobScheduler.h"
#include "Runtime/Analytics/DataProducer.h"
#include "Runtime/Analytics/EventArchive.h"
#include "Runtime/Analytics/QueuedEvent.h"
#include "Testing/TemporaryFolder.h"
#include "Testing/ThreadWait.h"

using namespace VantoEngine::Analytics;

namespace
{
// What the dispatcher would see: each closed block's events and format, in closing order.
class RecordingListener final : public IDataProducerListener
{
public:
    // Holds copies of the strings, because the producer resets the block once the callback returns
    // and its events cannot be read later.
    struct Closed
    {
        std::vector<std::string> texts;
        std::string format;
        std::string folder;
    };

    void OnDataBlockOpened(DataBlock& block) override
    {
        std::lock_guard<std::mutex> lock(mutex);
        opened.emplace_back(block.folderName.c_str());
    }
    void OnDataBlockClosed(DataBlock& block) override
    {
        Closed closed{{}, block.formatString.c_str(), block.folderName.c_str()};
        for (const QueuedEvent* event : block.events)
            closed.texts.emplace_back(event->text.c_str());
        std::lock_guard<std::mutex> lock(mutex);
        blocks.push_back(std::move(closed));
    }
    // Returns a copy made under the lock, so a test can walk it while the job thread appends
    // further blocks.
    std::vector<Closed> Blocks()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return blocks;
    }

    std::mutex mutex;
    std::vector<Closed> blocks;
    std::vector<std::string> opened;
};

class DataProducerTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Folder.Create("vanto-producer"));
        m_Root = m_Folder.GetPath().c_str();
        ASSERT_TRUE(m_Scheduler.Start());
        ASSERT_TRUE(m_Producer.Initialize(m_Root, m_Scheduler));
        m_Producer.SetListener(&m_Listener);
    }
    // The order matters: Stop may leave the last close to a pending job, Drain waits for it, and
    // only then does the scheduler stop. Stop's result is ignored, as some tests end with the
    // producer already stopped or off.
    void TearDown() override
    {
        m_Producer.Stop();
        Drain();
        m_Scheduler.Stop();
    }

    // Every job queued so far has run: the queue has one thread and keeps order.
    void Drain()
    {
        // The flag lives on this stack frame, so the wait below also keeps it valid for the job.
        // The lambda captures nothing because the scheduler takes a plain function and a data
        // pointer.
        std::atomic<bool> done{false};
        m_Scheduler.ScheduleJob([](void* flag) { static_cast<std::atomic<bool>*>(flag)->store(true); }, &done);
        ASSERT_TRUE(WaitUntil([&] { return done.load(); }));
    }

    void Queue(const char* text, int32_t kind = 0, uint32_t flags = 0, const char* url = "")
    {
        QueuedEvent* event = QueuedEvent::Create();
        event->text = text;
        event->kind = kind;
        event->flags = flags;
        event->targetUrl = url;
        EXPECT_TRUE(m_Producer.QueueEvent(event));
        // Drops the creator's reference at once; the one QueueEvent took keeps the event alive
        // until its job has run.
        event->Release();
    }

    // Drains first because the job thread owns the blocks, and gives 0 both for no open block and
    // for an open but empty one.
    size_t OpenEventCount()
    {
        Drain();
        const uint32_t slot = m_Producer.GetOpenSlot();
        return slot == DataProducer::kNoSlot ? 0 : m_Producer.GetBlock(slot).events.size();
    }

    TemporaryFolder m_Folder;
    EngineString m_Root;
    CloudJobScheduler m_Scheduler;
    DataProducer m_Producer;
    RecordingListener m_Listener;
};

using Texts = std::vector<std::string>;

TEST_F(DataProducerTest, StateChanges)
{
    DataProducer off;
    EXPECT_FALSE(off.Start("{}", 2, 10));
    EXPECT_FALSE(off.Shutdown());
    // The fixture's producer is ready here, so queueing, pausing and stopping are refused, and so
    // is a second Initialize.
    QueuedEvent* event = QueuedEvent::Create();
    EXPECT_FALSE(m_Producer.QueueEvent(event)) << "ready, not started";
    EXPECT_EQ(1, event->referenceCount.load()) << "a refused event stays the caller's";
    event->Release();
    EXPECT_FALSE(m_Producer.Pause(true));
    EXPECT_FALSE(m_Producer.Stop());
    EXPECT_FALSE(m_Producer.Initialize(m_Root, m_Scheduler));
    ASSERT_TRUE(m_Producer.Start("{}", 2, 10));
    EXPECT_TRUE(m_Producer.Start("{\"other\":1}", 5, 1)) << "running: nothing changes";
    EXPECT_TRUE(m_Producer.Pause(false));
    EXPECT_FALSE(m_Producer.Pause(false));
    EXPECT_TRUE(m_Producer.Stop());
    EXPECT_EQ(DataProducer::kReady, m_Producer.GetState());
    EXPECT_TRUE(m_Producer.Shutdown());
    EXPECT_FALSE(m_Producer.Shutdown());
}

// Five events with at most two a block: two closed blocks and one open, and every way it closes.
TEST_F(DataProducerTest, MaximumTwoFiveEventsAndEachWayTheLastBlockCloses)
{
    // Each value is one route by which the block holding e5 gets closed.
    enum class Close
    {
        Timeout,
        PauseWithClose,
        Flush,
        Stop
    };
    // Each of the four rounds archives three blocks, {e1,e2}, {e3,e4} and {e5}, which makes the 12
    // counted at the end.
    for (const Close close : {Close::Timeout, Close::PauseWithClose, Close::Flush, Close::Stop})
    {
        // Cleared without the lock, which works because the previous round ended with a Drain and
        // no job is adding blocks.
        m_Listener.blocks.clear();
        ASSERT_TRUE(m_Producer.Start("{\"s\":1}", 2, 30));
        for (const char* text : {"e1", "e2", "e3", "e4", "e5"})
            Queue(text);
        ASSERT_EQ(1u, OpenEventCount());
        ASSERT_EQ(2u, m_Listener.Blocks().size());
        EXPECT_EQ((Texts{"e1", "e2"}), m_Listener.Blocks()[0].texts);
        EXPECT_EQ((Texts{"e3", "e4"}), m_Listener.Blocks()[1].texts);

        switch (close)
        {
        case Close::Timeout:
            m_Producer.UpdateFlushTimer(100); // the first frame that sees the block starts its timer
            m_Producer.UpdateFlushTimer(129);
            Drain();
            EXPECT_EQ(2u, m_Listener.Blocks().size()) << "29 seconds is not yet the timeout";
            m_Producer.UpdateFlushTimer(130);
            break;
        case Close::PauseWithClose:
            ASSERT_TRUE(m_Producer.Pause(true));
            break;
        case Close::Flush:
            ASSERT_TRUE(m_Producer.ScheduleCloseOpenBlock());
            break;
        case Close::Stop:
            ASSERT_TRUE(m_Producer.Stop());
            break;
        }
        Drain();
        if (close == Close::Stop)
        {
            // Stopped: closed on disk without telling the listener, for the dispatcher's scan.
            EXPECT_EQ(2u, m_Listener.Blocks().size());
        }
        else
        {
            ASSERT_EQ(3u, m_Listener.Blocks().size()) << static_cast<int>(close);
            EXPECT_EQ((Texts{"e5"}), m_Listener.Blocks()[2].texts);
        }
        EXPECT_EQ(DataProducer::kNoSlot, m_Producer.GetOpenSlot());
        // Brings the producer back to ready so the next Start applies its settings. In the stop
        // round it is refused and changes nothing.
        m_Producer.Stop();
        Drain();
    }
    // Every block lives on in the archive, oldest first.
    EXPECT_EQ(12u, ListArchivedBlocks(m_Root).size());
}

TEST_F(DataProducerTest, SingleEventTravelsAloneAndFormatChangesStartABlock)
{
    // The limit of 10 is never reached, so each close here comes from a format change. The five
    // events make five blocks, and only the one with "c" is still open at the end.
    ASSERT_TRUE(m_Producer.Start("{}", 10, 30));
    Queue("a");
    Queue("single", kQueuedEventSingle, 0, "https://example.invalid/one");
    Queue("b");
    Queue("line", kQueuedEventLineFormat);
    Queue("c");
    EXPECT_EQ(1u, OpenEventCount());
    const std::vector<RecordingListener::Closed> blocks = m_Listener.Blocks();
    ASSERT_EQ(4u, blocks.size());
    EXPECT_EQ(Texts{"a"}, blocks[0].texts);
    EXPECT_EQ("", blocks[0].format);
    EXPECT_EQ(Texts{"single"}, blocks[1].texts);
    // The number before the bar is the value of kQueuedEventSingle and the rest is the event's own
    // url.
    EXPECT_EQ("3|https://example.invalid/one", blocks[1].format);
    EXPECT_EQ(Texts{"b"}, blocks[2].texts);
    EXPECT_EQ(Texts{"line"}, blocks[3].texts);
    EXPECT_EQ("2", blocks[3].format);
}

TEST_F(DataProducerTest, FlagBitsCloseAndSaveTheBlock)
{
    ASSERT_TRUE(m_Producer.Start("{}", 100, 30));
    Queue("x");
    // The closing event still joins the block it closes, so "x" and "last" travel together and "y"
    // opens the next one.
    Queue("last", 0, kQueuedEventClosesBlock);
    Queue("y");
    EXPECT_EQ(1u, OpenEventCount());
    ASSERT_EQ(1u, m_Listener.Blocks().size());
    EXPECT_EQ((Texts{"x", "last"}), m_Listener.Blocks()[0].texts);

    // Bit 1 on a block's first event: on disk at once, and the dispatcher hears the folder.
    m_Producer.ScheduleCloseOpenBlock();
    // The flush queued just before closes the block with "y". That makes this the first event of a
    // new block, which the opened callback requires.
    Queue("urgent", 0, kQueuedEventSavesBlock);
    Drain();
    ASSERT_EQ(1u, m_Listener.opened.size());
    const std::string folder = m_Folder.GetPath() + "/" + m_Listener.opened[0];
    // Nothing has closed the block yet, so the file can only come from the save that the flag
    // asked for.
    EXPECT_TRUE(std::filesystem::is_regular_file(folder + "/e"));
}

TEST_F(DataProducerTest, TimeoutZeroPauseAndRestart)
{
    ASSERT_TRUE(m_Producer.Start("{}", 100, 0));
    Queue("a");
    Drain();
    // The first call sets the start to 7, and the elapsed 0 is not below the timeout of 0, so the
    // close is scheduled in that same call. The Drain before it is needed because the job thread
    // arms the timer.
    m_Producer.UpdateFlushTimer(7);
    Drain();
    ASSERT_EQ(1u, m_Listener.Blocks().size()) << "timeout 0 closes on the first frame after the event";

    // Paused without close: the block stays open and its timer does not fire.
    Queue("b");
    Drain();
    ASSERT_TRUE(m_Producer.Pause(false));
    // Returns at once because the timer runs only in the running state, however late the clock.
    m_Producer.UpdateFlushTimer(1000);
    EXPECT_EQ(1u, OpenEventCount());
    // Running again: the timer is cleared and the old block keeps its mark, so time alone never closes it.
    ASSERT_TRUE(m_Producer.Start("{}", 100, 0));
    m_Producer.UpdateFlushTimer(2000);
    m_Producer.UpdateFlushTimer(3000);
    EXPECT_EQ(1u, OpenEventCount());
    EXPECT_EQ(1u, m_Listener.Blocks().size());
    m_Producer.ScheduleCloseOpenBlock();
    Drain();
    EXPECT_EQ(2u, m_Listener.Blocks().size());
}

TEST_F(DataProducerTest, ArchiveStaysUnderItsCap)
{
    m_Producer.SetArchiveCapacity(600);
    // One event a block gives 20 blocks of 100 characters of text each. That is at least 2000
    // bytes against a capacity of 600, so the older blocks have to be trimmed. The last text is
    // 'a' + 19, the letter 't'.
    ASSERT_TRUE(m_Producer.Start("{}", 1, 30));
    for (int i = 0; i < 20; ++i)
        Queue(std::string(100, static_cast<char>('a' + i)).c_str());
    Drain();
    const std::vector<EngineString> kept = ListArchivedBlocks(m_Root);
    uint64_t bytes = 0;
    for (const EngineString& name : kept)
        bytes += GetArchivedBlockSize(m_Root, name);
    EXPECT_LE(bytes, 600u);
    ASSERT_FALSE(kept.empty());
    // The newest block survived.
    DataBlock newest;
    newest.rootFolder = m_Root;
    char buffer[256];
    ASSERT_TRUE(newest.Load(kept.back(), buffer, sizeof(buffer)));
    ASSERT_EQ(1u, newest.events.size());
    EXPECT_EQ(std::string(100, 't'), newest.events[0]->text.c_str());
}

// The main thread queues while the job thread groups and timed closes race the adds: nothing is lost.
TEST_F(DataProducerTest, TimedClosesRacingAddsLoseNoEvent)
{
    // With a timeout of 0, any frame that finds an armed block schedules its close, so timed
    // closes and closes at seven events mix freely.
    ASSERT_TRUE(m_Producer.Start("{}", 7, 0));
    constexpr uint32_t kEvents = 2000;
    for (uint32_t i = 0; i < kEvents; ++i)
    {
        Queue("{}");
        m_Producer.UpdateFlushTimer(i);
    }
    // Drains before counting, so both the open and the closed totals are taken after the last add
    // and the last close.
    const size_t open = OpenEventCount();
    size_t closed = 0;
    for (const auto& block : m_Listener.Blocks())
    {
        EXPECT_LE(block.texts.size(), 7u);
        closed += block.texts.size();
    }
    EXPECT_EQ(kEvents, closed + open);
}

// A pause that closes the open block queues its close on the job thread; a stop at once after it must
// not close the same block again on the main thread while that job runs.
TEST_F(DataProducerTest, StopRightAfterAClosingPauseClosesEachBlockOnce)
{
    constexpr int kRounds = 300;
    for (int i = 0; i < kRounds; ++i)
    {
        ASSERT_TRUE(m_Producer.Start("{}", 100, 30));
        Queue(std::to_string(i).c_str());
        // Waits until no event is pending. Stop then takes its own path to close the block on this
        // thread, against the close job that Pause has just queued; whichever gets m_CloseMutex
        // second finds no open slot.
        Drain();
        ASSERT_TRUE(m_Producer.Pause(true));
        ASSERT_TRUE(m_Producer.Stop());
    }
    Drain();
    EXPECT_EQ(DataProducer::kNoSlot, m_Producer.GetOpenSlot());
    std::vector<std::string> archived;
    char buffer[64];
    for (const EngineString& name : ListArchivedBlocks(m_Root))
    {
        DataBlock block;
        block.rootFolder = m_Root;
        ASSERT_TRUE(block.Load(name, buffer, sizeof(buffer)));
        for (const QueuedEvent* event : block.events)
            archived.emplace_back(event->text.c_str());
        block.Reset();
    }
    // Both lists are sorted as text, so "10" comes before "2" in each and the archive's order does
    // not matter. Comparing whole lists catches a lost event as well as one stored twice.
    std::sort(archived.begin(), archived.end());
    std::vector<std::string> expected;
    for (int i = 0; i < kRounds; ++i)
        expected.push_back(std::to_string(i));
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(expected, archived);
}
} // namespace
