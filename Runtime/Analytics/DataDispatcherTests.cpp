/*
 * Drives the dispatcher through its sending protocol by playing both of its neighbours: the tests
 * hand over blocks as the producer would and answer requests through a recording transport. Most
 * tests share a fixture in which a stepped scheduler and a settable clock take the place of the
 * job thread and real time, so nothing moves until a test calls Update and then RunAll.
 * Expectations are read from the recorded URLs, headers and bodies, from the pending wait, and
 * from whether the block's folder still exists. The last test uses the real scheduler and its
 * thread instead, because it checks a race that stepped jobs cannot produce.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "Runtime/Analytics/CloudJobScheduler.h"
#include "Runtime/Analytics/DataDispatcher.h"
#include "Runtime/Analytics/DispatchBodies.h"
#include "Runtime/Analytics/EventArchive.h"
#include "Runtime/Analytics/QueuedEvent.h"
#include "Runtime/Analytics/RecordingRestTransport.h"
#include "Runtime/Serialize/Json/JSONDocument.h"
#include "Testing/TemporaryFolder.h"
#include "Testing/ThreadWait.h"

namespace VantoEngine::Analytics
{
namespace
{
// Jobs wait until the test runs them, on the test's thread, so each step of the protocol can be seen.
class SteppedJobScheduler final : public ICloudJobScheduler
{
public:
    bool Start() override { return true; }
    bool Stop() override { return true; }
    bool ScheduleJob(JobFunc function, void* data) override
    {
        m_Jobs.emplace_back(function, data);
        return true;
    }
    // Runs until the queue is empty, including jobs that the running ones add, so one call carries
    // a chain of follow-up jobs to its end.
    void RunAll()
    {
        while (!m_Jobs.empty())
        {
            // The entry is copied and erased before the call, because a job may schedule another
            // one, and growing the vector would invalidate a reference into it.
            const auto [function, data] = m_Jobs.front();
            m_Jobs.erase(m_Jobs.begin());
            function(data);
        }
    }

private:
    std::vector<std::pair<JobFunc, void*>> m_Jobs;
};

// The dispatcher's Clock is a plain function pointer that cannot carry state, so the time lives
// here. It is atomic because the dispatcher may read its clock from another thread than the one
// that sets it.
std::atomic<uint32_t> s_DispatcherNow{1000};
uint32_t DispatcherTestClock()
{
    return s_DispatcherNow.load();
}

class DataDispatcherTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Folder.Create("vanto-dispatcher"));
        m_Archive = (m_Folder.GetPath() + "/ArchivedEvents").c_str();
        std::filesystem::create_directories(m_Archive.c_str());
        // The clock outlives a single test, so it is put back here; the tests that compute
        // absolute times, such as 1000 + 60 = 1060, rely on this start.
        s_DispatcherNow = 1000;
        m_Dispatcher.SetClock(&DispatcherTestClock);
        ASSERT_TRUE(m_Dispatcher.Initialize(m_Archive, m_Buffer, sizeof(m_Buffer), m_Scheduler));
        m_Config.jsonEventsUrl = "https://events.invalid/json";
        m_Config.lineEventsUrl = "https://events.invalid/lines";
        // The block has to be saved under the folder the dispatcher was initialized with, since
        // finished blocks are deleted from there and the tests check that.
        m_Block.rootFolder = m_Archive;
    }

    // Starts the dispatcher and runs the first archive scan. Pass false when the archive already
    // holds a block worth sending, because the scan then leaves a request in flight and the
    // dispatcher busy.
    void Start(bool idleAfterScan = true)
    {
        ASSERT_TRUE(m_Dispatcher.Start(m_Config));
        m_Scheduler.RunAll();
        ASSERT_EQ(idleAfterScan, m_Dispatcher.IsIdle());
    }

    // A closed, archived block of the given texts, handed over as the producer would.
    void CloseBlock(const std::vector<std::string>& texts, const char* header = "{}", const char* format = "")
    {
        m_Block.sessionHeader = header;
        m_Block.formatString = format;
        m_Block.headerDirty = true;
        for (const std::string& text : texts)
        {
            QueuedEvent* event = QueuedEvent::Create();
            event->text = text.c_str();
            m_Block.AddEvent(event);
            // Gives up the creator's reference; the block still has the event, which the Save
            // below writes out.
            event->Release();
        }
        ASSERT_TRUE(m_Block.Save());
        // The path is noted before the hand-over because the dispatcher works on the block inside
        // that call: a block with nothing valid to send is already deleted when it returns.
        m_BlockFolder = m_Archive.c_str() + std::string("/") + m_Block.folderName.c_str();
        m_Dispatcher.OnDataBlockClosed(m_Block);
    }

    // Answers the newest request, lets the main thread see it and runs the jobs it queued.
    void Answer(int status, const char* error = nullptr)
    {
        m_Transport.Last().Answer(status);
        if (error != nullptr)
            m_Transport.Last().error = error;
        // Update makes the client see the answer. A failure starts its wait right there, while a
        // success queues the job that removes the delivered events and sends the next batch, so
        // RunAll has to come second.
        m_Dispatcher.Update();
        m_Scheduler.RunAll();
    }

    TemporaryFolder m_Folder;
    EngineString m_Archive;
    // Declaration order matters from here: the client keeps a reference to the transport and the
    // dispatcher one to the client, so each must be built before, and destroyed after, the one
    // that uses it.
    RecordingRestTransport m_Transport;
    RestClient m_Client{m_Transport};
    DataDispatcher m_Dispatcher{m_Client};
    SteppedJobScheduler m_Scheduler;
    // The dispatcher keeps a pointer to this config, so a test can change a field after Start and
    // the next request or retry uses the new value.
    DispatchConfig m_Config;
    DataBlock m_Block;
    std::string m_BlockFolder;
    // The dispatcher's read buffer for archived blocks. It is smaller than the 5000-character
    // event of the damaged-block test, which depends on that.
    char m_Buffer[2048] = {};
};

// Gives count distinct valid events, {"i":0} up to {"i":count-1}, so a body shows exactly which
// events a request carried.
std::vector<std::string> Numbered(int count)
{
    std::vector<std::string> texts;
    for (int i = 0; i < count; ++i)
        texts.push_back("{\"i\":" + std::to_string(i) + "}");
    return texts;
}

TEST_F(DataDispatcherTest, ABlockOfFiveGoesAsTwoTwoAndOne)
{
    m_Config.maxEventsPerRequest = 2;
    Start();
    CloseBlock(Numbered(5));
    EXPECT_FALSE(m_Dispatcher.IsIdle());
    for (int i = 0; i < 3; ++i)
    {
        // Only one request is out at a time: the first goes with the hand-over, and each answer
        // but the last brings one more.
        ASSERT_EQ(static_cast<size_t>(i + 1), m_Transport.Count());
        Answer(200);
    }
    ASSERT_EQ(3u, m_Transport.Count());
    const char* bodies[] = {R"({"header":{},"events":[{"i":0},{"i":1}]})",
                            R"({"header":{},"events":[{"i":2},{"i":3}]})", R"({"header":{},"events":[{"i":4}]})"};
    for (size_t i = 0; i < 3; ++i)
    {
        EXPECT_EQ("https://events.invalid/json", std::string(m_Transport.At(i).url.c_str()));
        EXPECT_EQ(bodies[i], m_Transport.At(i).body);
        EXPECT_EQ(i < 2 ? "2" : "1", m_Transport.Header(i, "event_count"));
        // Counts back-to-back requests, here 1, 2 and 3, whereas the retry count below stays at 1
        // because each batch is on its first attempt.
        EXPECT_EQ(std::to_string(i + 1), m_Transport.Header(i, "continuous_request"));
        EXPECT_EQ("1", m_Transport.Header(i, "data_retry_count"));
        EXPECT_EQ("0", m_Transport.Header(i, "expired_session_dropped"));
        EXPECT_EQ(32u, m_Transport.Header(i, "data_block_id").size());
        EXPECT_EQ("application/json", m_Transport.Header(i, "Content-Type"));
        EXPECT_EQ("*/*", m_Transport.Header(i, "Accept"));
    }
    // A new batch gets a new id. A resend keeps the old one, as the retry test checks.
    EXPECT_NE(m_Transport.Header(0, "data_block_id"), m_Transport.Header(1, "data_block_id"));
    EXPECT_TRUE(m_Dispatcher.IsIdle());
    EXPECT_FALSE(std::filesystem::exists(m_BlockFolder)) << "delivered blocks leave the archive";
}

TEST_F(DataDispatcherTest, TheTwentyFirstBackToBackRequestWaitsAMinute)
{
    m_Config.maxEventsPerRequest = 1;
    Start();
    CloseBlock(Numbered(22));
    // The hand-over sends request 1 and the first 19 answers send requests 2 to 20. The twentieth
    // answer reaches the default limit of 20, so it starts the wait instead of request 21.
    for (int i = 0; i < 20; ++i)
        Answer(200);
    ASSERT_EQ(20u, m_Transport.Count()) << "the 21st is held";
    EXPECT_EQ(60u, m_Dispatcher.GetWait());
    // The wait began at 1000 and lasts 60 seconds: at 1059 only 59 have passed and the request
    // stays held, at 1060 it goes out.
    s_DispatcherNow = 1059;
    m_Dispatcher.Update();
    m_Scheduler.RunAll();
    EXPECT_EQ(20u, m_Transport.Count());
    s_DispatcherNow = 1060;
    m_Dispatcher.Update();
    m_Scheduler.RunAll();
    ASSERT_EQ(21u, m_Transport.Count());
    // The run starts over at 1 after the pause. The held request was not sent before, so it is no
    // retry, and its body starts with event 20, so nothing was skipped or repeated.
    EXPECT_EQ("1", m_Transport.Header(20, "continuous_request"));
    EXPECT_EQ("1", m_Transport.Header(20, "data_retry_count"));
    EXPECT_EQ("{\"header\":{},\"events\":[{\"i\":20}]}", m_Transport.At(20).body);
    Answer(200);
    EXPECT_EQ("2", m_Transport.Header(21, "continuous_request"));
}

TEST_F(DataDispatcherTest, InvalidEventsAreNeverSent)
{
    Start();
    // Three ways to be invalid: no JSON at all, valid JSON that is not an object, and an object
    // cut short. With no valid event left, the block is finished during the hand-over, without a
    // request or a job.
    CloseBlock({"x", "[1]", "{"});
    EXPECT_EQ(0u, m_Transport.Count());
    EXPECT_TRUE(m_Dispatcher.IsIdle());
    EXPECT_FALSE(std::filesystem::exists(m_BlockFolder));

    // Mixed with valid ones they go with their batch and are removed with it.
    m_Config.maxEventsPerRequest = 3;
    // The same block object is used again, so its old contents must go first and its root folder
    // is set anew.
    m_Block.Reset();
    m_Block.rootFolder = m_Archive;
    CloseBlock({"{\"a\":1}", "bad", "{\"b\":2}", "{\"c\":3}"}, "");
    ASSERT_EQ(1u, m_Transport.Count());
    EXPECT_EQ(R"({"events":[{"a":1},{"b":2}]})", m_Transport.Last().body);
    // The invalid event takes a place in the batch but is not counted in the header: with a limit
    // of 3, the first batch covers a, bad and b and reports 2, which leaves c for the second
    // request. The empty session header leaves the "header" key out of the body.
    EXPECT_EQ("2", m_Transport.Header(0, "event_count"));
    Answer(200);
    ASSERT_EQ(2u, m_Transport.Count());
    EXPECT_EQ(R"({"events":[{"c":3}]})", m_Transport.Last().body);
}

TEST_F(DataDispatcherTest, ResponsesDecideBetweenRemovingAndRetrying)
{
    m_Config.maxEventsPerRequest = 1;
    m_Config.retryDelays = {5, 10, 20};
    Start();
    CloseBlock(Numbered(3));
    // Failures walk the list from its second entry and stay on the last one.
    const struct
    {
        int status;
        const char* error;
        // A transport error counts as a failure even with status 200, and 304 is retried too,
        // being neither a 2xx nor a 4xx. With delays {5, 10, 20} the waits are 10, 20 and 20, so
        // the clock goes from 1000 to 1010, 1030 and 1050.
        uint32_t wait;
    } failures[] = {{503, nullptr, 10}, {200, "connection reset", 20}, {304, nullptr, 20}};
    uint32_t now = 1000;
    for (size_t i = 0; i < std::size(failures); ++i)
    {
        Answer(failures[i].status, failures[i].error);
        EXPECT_EQ(failures[i].wait, m_Dispatcher.GetWait()) << failures[i].status;
        EXPECT_EQ(i + 1, m_Transport.Count()) << "nothing is resent before the wait is over";
        // Moves the clock to exactly the end of the wait, which is enough for the next Update to
        // release the retry.
        now += failures[i].wait;
        s_DispatcherNow = now;
        m_Dispatcher.Update();
        m_Scheduler.RunAll();
        ASSERT_EQ(i + 2, m_Transport.Count());
        // Counts attempts, not failures: the first send was 1, so the resend after the first
        // failure carries 2.
        EXPECT_EQ(std::to_string(i + 2), m_Transport.Header(i + 1, "data_retry_count"));
        EXPECT_EQ(m_Transport.At(0).body, m_Transport.Last().body) << "the same request again";
        EXPECT_EQ(m_Transport.Header(0, "data_block_id"), m_Transport.Header(i + 1, "data_block_id"));
    }
    // A 4xx drops the events as if delivered; a 2xx goes on.
    Answer(404);
    EXPECT_EQ(0u, m_Dispatcher.GetWait());
    EXPECT_EQ(R"({"header":{},"events":[{"i":1}]})", m_Transport.Last().body);
    // The retry count belongs to the batch, so it is back at 1 once the refused event has been
    // dropped and the next one goes out.
    EXPECT_EQ("1", m_Transport.Header(m_Transport.Count() - 1, "data_retry_count"));
    Answer(204);
    EXPECT_EQ(R"({"header":{},"events":[{"i":2}]})", m_Transport.Last().body);
    Answer(200);
    EXPECT_TRUE(m_Dispatcher.IsIdle());
    EXPECT_FALSE(std::filesystem::exists(m_BlockFolder));
}

TEST_F(DataDispatcherTest, AnEmptyRetryListWaitsAMinuteAndResetGoesBackToTheFirstDelay)
{
    Start();
    CloseBlock(Numbered(1));
    Answer(500);
    EXPECT_EQ(60u, m_Dispatcher.GetWait());

    // The new list takes effect without another Start. The reset then changes the wait already
    // pending, from 60 seconds to the first entry, 7, which an ordinary failure would skip.
    m_Config.retryDelays = {7, 30};
    m_Dispatcher.ResetRetryDelay();
    EXPECT_EQ(7u, m_Dispatcher.GetWait());
}

TEST_F(DataDispatcherTest, ArchivedBlocksAreSentAndExpiredOnesDropped)
{
    // Made in 2001: long past the 30-day expiry.
    const std::string expired = m_Archive.c_str() + std::string("/100000000000000.00000000");
    // The digits before the dot hold the creation time in seconds times 100000, plus a running
    // number: 100000000000000 / 100000 is 1000000000, in September 2001. Expiry goes by real time
    // and not by the test clock, for which this block would lie in the future and so not expire.
    std::filesystem::create_directories(expired);
    DataBlock archived;
    archived.rootFolder = m_Archive;
    archived.sessionHeader = "{\"s\":1}";
    archived.headerDirty = true;
    QueuedEvent* event = QueuedEvent::Create();
    event->text = "{\"kept\":1}";
    archived.AddEvent(event);
    event->Release();
    ASSERT_TRUE(archived.Save());
    const std::string kept = m_Archive.c_str() + std::string("/") + archived.folderName.c_str();
    // Empties only the object in memory; the saved files stay, so the scan has to load the block
    // from disk.
    archived.Reset();

    Start(false);
    EXPECT_FALSE(std::filesystem::exists(expired));
    ASSERT_EQ(1u, m_Transport.Count());
    EXPECT_EQ(R"({"header":{"s":1},"events":[{"kept":1}]})", m_Transport.Last().body);
    // Tells the service how many expired blocks were dropped, here the one from 2001.
    EXPECT_EQ("1", m_Transport.Header(0, "expired_session_dropped"));
    Answer(200);
    EXPECT_FALSE(std::filesystem::exists(kept));
    EXPECT_TRUE(m_Dispatcher.IsIdle());
}

TEST_F(DataDispatcherTest, DamagedArchivedBlocksAreSentForWhatTheyHoldOrDropped)
{
    const std::string big = "{\"big\":\"" + std::string(5000, 'x') + "\"}";
    // An event counts only if its line ends with a newline: the second event of the cut block is
    // dropped, and so is a lone {"a":1} without one. Empty lines are skipped, and a missing header
    // file just leaves the header out of the body.
    const struct
    {
        const char* events; // null: no "e" file
        const char* header; // null: no "s" file
        std::string sent;   // empty: nothing sent
    } cases[] = {
        {nullptr, nullptr, ""},        {"", "", ""},
        {nullptr, "{}", ""},           {"{\"a\":1}\n{\"b\"", "{}", R"({"header":{},"events":[{"a":1}]})"},
        {"{\"a\":1}", nullptr, ""},    {"\n\n{\"a\":1}\n", nullptr, R"({"events":[{"a":1}]})"},
        {"not json\n[1]\n", "{}", ""},
    };
    // Empty, header-only, cut, header-less and invalid blocks, then one event longer than the read buffer.
    const std::string bigCase = big + "\n";
    const uint64_t now = static_cast<uint64_t>(std::time(nullptr));
    // Runs one round more than there are cases; the extra one is the oversized event, whose text
    // is built at run time.
    for (size_t i = 0; i <= std::size(cases); ++i)
    {
        SCOPED_TRACE(i);
        const bool bigOne = i == std::size(cases);
        // Uses the archive's naming, seconds times 100000 plus a number, with the current time, so
        // no folder is expired and each round has its own.
        const std::string folder = m_Archive.c_str() + std::string("/") + std::to_string(now * 100000 + i);
        std::filesystem::create_directories(folder);
        const char* events = bigOne ? bigCase.c_str() : cases[i].events;
        const char* header = bigOne ? nullptr : cases[i].header;
        if (events != nullptr)
            std::ofstream(folder + "/e", std::ios::binary) << events;
        if (header != nullptr)
            std::ofstream(folder + "/s", std::ios::binary) << header;
        const std::string expected = bigOne ? R"({"events":[)" + big + "]}" : cases[i].sent;

        const size_t before = m_Transport.Count();
        // Only the first round can use Start, because starting a running dispatcher changes
        // nothing; later rounds ask for a new scan directly.
        if (i == 0)
            Start(expected.empty());
        else
        {
            m_Dispatcher.ScheduleDispatchNext();
            m_Scheduler.RunAll();
        }
        if (expected.empty())
        {
            EXPECT_EQ(before, m_Transport.Count());
        }
        else
        {
            ASSERT_EQ(before + 1, m_Transport.Count());
            EXPECT_EQ(expected, m_Transport.Last().body);
            Answer(200);
        }
        // The folder must go even when nothing could be sent, or later scans would find the same
        // damaged block again.
        EXPECT_FALSE(std::filesystem::exists(folder));
        EXPECT_TRUE(m_Dispatcher.IsIdle());
    }
}

TEST_F(DataDispatcherTest, TheBlockBeingWrittenStopsTheScan)
{
    DataBlock open;
    open.rootFolder = m_Archive;
    open.sessionHeader = "{}";
    QueuedEvent* event = QueuedEvent::Create();
    event->text = "{}";
    open.AddEvent(event);
    event->Release();
    ASSERT_TRUE(open.Save());
    // Must come before Start, whose scan compares against the name noted here. The folder is
    // already on disk with a valid event, so this name is all that keeps it from being sent while
    // the producer still writes to it.
    m_Dispatcher.OnDataBlockOpened(open);
    Start();
    EXPECT_EQ(0u, m_Transport.Count());
    open.Reset();
}

// The limit is inclusive: at 1000 with an expiry of 10, a block made at 990 is expired and one
// made at 991, 9 seconds old, is not.
TEST(ArchivedBlockExpiry, Cases)
{
    const struct
    {
        uint32_t created;
        uint32_t expiry;
        uint32_t now;
        bool expired;
    } cases[] = {
        {0, 10, 1000, false},    // no creation time
        {500, 0, 1000, false},   // never expires
        {2000, 10, 1000, false}, // in the future
        {990, 10, 1000, true},   // exactly the expiry old
        {991, 10, 1000, false},  {1000, 1, 1000, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.expired, IsArchivedBlockExpired(c.created, c.expiry, c.now))
            << c.created << " " << c.expiry << " " << c.now;
}

TEST_F(DataDispatcherTest, BlockFormatsChooseTheUrlAndBody)
{
    // No limit puts both events into one request for the line and envelope formats, but a
    // single-event block still sends one event per request.
    m_Config.maxEventsPerRequest = 0;
    // The start of a block's format string overrides the configured format: 3 is single event, 2
    // the line format, and an empty string falls back to the config's envelope. Text after the bar
    // replaces the URL; with none there, the whole string is used. The line format puts a
    // non-empty header on a first line of its own under the common key, and a single event goes
    // without any header.
    const struct
    {
        const char* format;
        const char* header;
        const char* url;
        const char* body;
    } cases[] = {
        {"3|", "{}", "3|", "{\"a\":1}"},
        {"3|https://one.invalid/x", "{}", "https://one.invalid/x", "{\"a\":1}"},
        {"2", "{}", "https://events.invalid/lines", "{\"common\":{}}\n{\"a\":1}\n{\"b\":2}\n"},
        {"2", "", "https://events.invalid/lines", "{\"a\":1}\n{\"b\":2}\n"},
        {"", "", "https://events.invalid/json", "{\"events\":[{\"a\":1},{\"b\":2}]}"},
    };
    Start();
    // The five rows need seven requests in all, below the limit of 20 back-to-back ones, so no
    // pause can keep the answering loop below from reaching idle.
    for (const auto& c : cases)
    {
        m_Block.Reset();
        m_Block.rootFolder = m_Archive;
        CloseBlock({"{\"a\":1}", "{\"b\":2}"}, c.header, c.format);
        EXPECT_EQ(c.url, std::string(m_Transport.Last().url.c_str())) << c.format;
        EXPECT_EQ(c.body, m_Transport.Last().body) << c.format;
        // Let the block go: single-event blocks send one event a request.
        while (!m_Dispatcher.IsIdle())
            Answer(200);
    }
}

TEST(DispatchBodies, DeleteFailedReport)
{
    DispatchConfig config;
    DataBlock block;
    block.sessionHeader = "{}";
    block.folderName = "F";
    // One file of each kind: the events file is locked and not deleted, giving result 0 and locked
    // 1, while the header file was deleted, giving result 1 and locked 0.
    block.eventsLocked = true;
    block.headerDeleted = true;
    EngineString body;
    WriteDeleteFailedBody(block, EngineString("P"), config, body);
    EXPECT_STREQ(R"({"header":{},"events":[{"type":"error","name":"delete_failed","custom_params":{"path":"P",)"
                 R"("folder":"F","files":[{"name":"e","result":0,"locked":1},{"name":"s","result":1,"locked":0}]}}]})",
                 body.c_str());

    // Paths and folder names are outside text: the report stays valid JSON and carries them unchanged.
    const std::string path = "/data/a \"quoted\" \\ back\tslash\x01";
    const std::string folder = "123\"4";
    block.folderName = folder.c_str();
    // Reuses the body of the first report, so this also checks that the text is replaced: two
    // reports in a row would not parse as one document.
    WriteDeleteFailedBody(block, EngineString(path.c_str()), config, body);
    rapidjson::Document document;
    document.Parse(body.c_str(), body.size());
    ASSERT_FALSE(document.HasParseError()) << body.c_str();
    const rapidjson::Value& params = document["events"][0]["custom_params"];
    EXPECT_EQ(path, params["path"].GetString());
    EXPECT_EQ(folder, params["folder"].GetString());
}

TEST_F(DataDispatcherTest, ARequestAnsweredWhilePausedIsHandledOnResume)
{
    m_Config.retryDelays = {5, 10};
    m_Config.maxEventsPerRequest = 2;
    Start();
    CloseBlock(Numbered(2));
    ASSERT_EQ(1u, m_Transport.Count());
    ASSERT_TRUE(m_Dispatcher.Pause());
    EXPECT_FALSE(m_Dispatcher.Pause()) << "already paused";
    // The answer arrives during the pause and stays with the transport, since Update does not poll
    // then. The first Update after the resume picks it up and starts the 10-second wait, the
    // second entry of the list.
    m_Transport.Last().Answer(503);
    m_Dispatcher.Update();
    m_Scheduler.RunAll();
    EXPECT_EQ(0u, m_Dispatcher.GetWait()) << "not polled while paused";

    ASSERT_TRUE(m_Dispatcher.Start(m_Config));
    EXPECT_TRUE(m_Dispatcher.Start(m_Config)) << "running: no change";
    // Resuming may queue a scan, and the block's folder is still in the archive. The scan must
    // leave it alone while the block is the current one.
    m_Scheduler.RunAll();
    EXPECT_EQ(1u, m_Transport.Count()) << "the block is still current: no scan sends it twice";
    m_Dispatcher.Update();
    EXPECT_EQ(10u, m_Dispatcher.GetWait());
    s_DispatcherNow += 10;
    m_Dispatcher.Update();
    m_Scheduler.RunAll();
    ASSERT_EQ(2u, m_Transport.Count());
    EXPECT_EQ(m_Transport.At(0).body, m_Transport.At(1).body);
    EXPECT_EQ("2", m_Transport.Header(1, "data_retry_count"));
    Answer(200);
    EXPECT_FALSE(std::filesystem::exists(m_BlockFolder));
    EXPECT_TRUE(m_Dispatcher.IsIdle());
    EXPECT_EQ(2u, m_Transport.Count());
}

TEST_F(DataDispatcherTest, PausedRequestDoneSavesWhatIsLeft)
{
    m_Config.maxEventsPerRequest = 2;
    Start();
    CloseBlock(Numbered(3));
    m_Transport.Last().Answer(200);
    m_Dispatcher.Update();
    // The pause falls between the answer being seen and its job running. The job still removes the
    // two delivered events, but then saves the remaining one and lets the block go instead of
    // sending the next batch.
    ASSERT_TRUE(m_Dispatcher.Pause());
    m_Scheduler.RunAll();
    EXPECT_TRUE(m_Dispatcher.IsIdle());
    EXPECT_EQ(1u, m_Transport.Count());
    DataBlock reloaded;
    reloaded.rootFolder = m_Archive;
    char buffer[64];
    // Load takes the folder's name relative to the root folder, not a full path. Finding only
    // {"i":2} shows that the delivered events will not be sent again after a restart.
    ASSERT_TRUE(
        reloaded.Load(EngineString(std::filesystem::path(m_BlockFolder).filename().c_str()), buffer, sizeof(buffer)));
    ASSERT_EQ(1u, reloaded.events.size());
    EXPECT_STREQ("{\"i\":2}", reloaded.events[0]->text.c_str());
}
} // namespace
} // namespace VantoEngine::Analytics

namespace VantoEngine::Analytics
{
namespace
{
// Queued behind the scan, this job tells the test that the job thread has got past it.
void MarkDrained(void* flag)
{
    static_cast<std::atomic<bool>*>(flag)->store(true);
}

// A producer stopped on the main thread hands its block over while the job thread's scan takes an
// archived one: only one of them may become the dispatcher's block, with one request.
TEST(DataDispatcherRace, AHandOverDuringTheScanSendsOneRequest)
{
    TemporaryFolder folder;
    ASSERT_TRUE(folder.Create("vanto-dispatcher-race"));
    const EngineString archive((folder.GetPath() + "/ArchivedEvents").c_str());
    std::filesystem::create_directories(archive.c_str());
    DispatchConfig config;
    char buffer[2048];
    // The outcome depends on thread timing, so one clean round proves little; repeating it gives
    // the two threads more chances to collide.
    for (int round = 0; round < 20; ++round)
    {
        // Expired folders (from 2001) ahead of the archived block keep the scan busy for a while.
        constexpr int kExpired = 200;
        for (int i = 0; i < kExpired; ++i)
        {
            // Starting the number at 10000 keeps it at five digits, so the names sort in the order
            // of i and all decode to the same second in 2001.
            const std::string name = "/1000000000" + std::to_string(10000 + i) + ".00000000";
            std::filesystem::create_directories(archive.c_str() + name);
            std::ofstream(archive.c_str() + name + "/e") << "{}\n";
        }
        const std::string firstExpired = archive.c_str() + std::string("/100000000010000.00000000");
        DataBlock archived;
        archived.rootFolder = archive;
        archived.sessionHeader = "{}";
        archived.headerDirty = true;
        DataBlock closed;
        closed.rootFolder = archive;
        closed.sessionHeader = "{}";
        closed.headerDirty = true;
        // Both blocks are saved and valid, so either could be sent; the one reset below can then
        // only be reached through the scan, while the other is also handed over directly.
        for (DataBlock* block : {&archived, &closed})
        {
            QueuedEvent* event = QueuedEvent::Create();
            event->text = "{}";
            block->AddEvent(event);
            event->Release();
            ASSERT_TRUE(block->Save());
        }
        archived.Reset();

        RecordingRestTransport transport;
        RestClient client(transport);
        CloudJobScheduler scheduler;
        scheduler.Start();
        {
            // The inner scope destroys the dispatcher before the scheduler is stopped and before
            // the block it may still point to is reset.
            DataDispatcher dispatcher(client);
            ASSERT_TRUE(dispatcher.Initialize(archive, buffer, sizeof(buffer), scheduler));
            ASSERT_TRUE(dispatcher.Start(config));
            // Handed over once the scan is under way.
            ASSERT_TRUE(WaitUntil([&] { return !std::filesystem::exists(firstExpired); }));
            // Runs on the test's thread while the job thread is still deleting expired folders or
            // taking the archived block, which is the overlap under test.
            dispatcher.OnDataBlockClosed(closed);
            std::atomic<bool> drained{false};
            scheduler.ScheduleJob(&MarkDrained, &drained);
            ASSERT_TRUE(WaitUntil([&] { return drained.load(); }));
            // No request is answered, so the first stays in flight and none can follow it in the
            // normal way. A second one would mean that both threads had made their block the
            // current one.
            EXPECT_EQ(1u, transport.Count()) << "round " << round;
            dispatcher.Shutdown();
        }
        scheduler.Stop();
        closed.Reset();
        // The unsent block, and any expired folders not yet reached, are still on disk; without
        // this they would be scanned in the next round.
        std::filesystem::remove_all(archive.c_str());
        std::filesystem::create_directories(archive.c_str());
    }
}
} // namespace
} // namespace VantoEngine::Analytics
