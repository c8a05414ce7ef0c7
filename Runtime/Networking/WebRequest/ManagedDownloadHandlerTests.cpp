/*
 * Tests the ring-buffered download handler with a script class registered in the runtime. The
 * fixture creates one script object that records what it is given, and Make builds a handler for
 * it and puts it on the pending list. Tests then play the connection thread by calling AcceptData
 * and MarkComplete, and the frame slot by calling UpdateManagedDownloadHandlers. Where both run on
 * one thread, the data must fit the ring or waiting must be off, since nobody else could make
 * space.
 */
#include "Runtime/Networking/WebRequest/ManagedDownloadHandler.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Scripting/ScriptingArrays.h"
#include "Shims/ScriptRuntime/CoreLibrary.h"
#include "Shims/ScriptRuntime/ScannedTestFixture.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace handlertests
{
// A script's download handler: keeps what it is given, and refuses more once told to.
class ScriptHandler : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(ScriptHandler)
public:
    // Only the first `count` bytes belong to this chunk; a preallocated array may be longer. A
    // false return makes the handler abort. The record pointers must be set before the first
    // delivery, which SetUp does.
    bool ReceiveData(scriptrt::TypedArray<uint8_t>* data, int32_t count)
    {
        const auto* bytes = GetScriptingArrayStart<uint8_t>(reinterpret_cast<ScriptingArray*>(data));
        received->append(reinterpret_cast<const char*>(bytes), static_cast<size_t>(count));
        chunks->push_back(count);
        return !refuse;
    }
    void ReceiveContentLength(int32_t length) { lengths->push_back(length); }

    // Native-side records (the collector does not scan these).
    std::string* received = nullptr;
    std::vector<int32_t>* chunks = nullptr;
    std::vector<int32_t>* lengths = nullptr;
    bool refuse = false;
};
} // namespace handlertests
using handlertests::ScriptHandler;

// The assembly name must match the one SetUp opens, and the method names those Make looks up.
SCRIPTRT_CLASS(ScriptHandler, "WebRequestHandlerTests.dll", "VantoEngine", "ScriptHandler", ManagedObject)
{
    c.AddMethod<&ScriptHandler::ReceiveData>("ReceiveData");
    c.AddMethod<&ScriptHandler::ReceiveContentLength>("ReceiveContentLength");
}

namespace
{
// Its managed fields are scanned by the collector.
class ManagedDownloadHandlerTest : public ::testing::Test, public scriptrt::ScannedTestFixture
{
protected:
    // The order matters: the runtime must be up before the assembly is opened, and the class
    // available before its object is created. The records live in the fixture and so outlast the
    // deliveries made in TearDown.
    void SetUp() override
    {
        scriptrt::Initialize();
        ASSERT_NE(nullptr, scriptrt::OpenAssembly("WebRequestHandlerTests.dll"));
        m_Script = static_cast<ScriptHandler*>(CreateScriptingObject(ScriptHandler::StaticClass()));
        m_Script->received = &m_Received;
        m_Script->chunks = &m_Chunks;
        m_Script->lengths = &m_Lengths;
    }

    // Gives up the reference each handler got at creation; the pending list holds its own. Marking
    // completion lets the list drain, and the loop is needed because a handler with bytes left
    // takes one pass to deliver them and another to finish.
    void TearDown() override
    {
        // Whatever a failed test left pending is finished off.
        for (ManagedDownloadHandler* handler : m_Handlers)
        {
            handler->MarkComplete();
            ReleaseDownloadHandler(handler);
        }
        while (GetPendingManagedDownloadHandlerCount() != 0)
            UpdateManagedDownloadHandlers();
    }

    // The creation reference is kept until TearDown, so tests may still query a handler that has
    // left the pending list. A `preallocated` of 0 passes no array, and each chunk then gets a new
    // one.
    ManagedDownloadHandler* Make(uint32_t ring, size_t preallocated)
    {
        ScriptingArray* array =
            preallocated != 0 ? CreateScriptingArray(scriptrt::ClassFor<uint8_t>(), 1, preallocated) : nullptr;
        auto* handler = VANTO_NEW(ManagedDownloadHandler, kMemWebRequest)(
            m_Script, scriptrt::ClassGetMethodFromName(ScriptHandler::StaticClass(), "ReceiveData", -1),
            scriptrt::ClassGetMethodFromName(ScriptHandler::StaticClass(), "ReceiveContentLength", -1), array, ring);
        AddPendingManagedDownloadHandler(handler);
        m_Handlers.push_back(handler);
        return handler;
    }

    // The period of 26 does not divide the ring sizes, so bytes misplaced by a whole ring show up:
    // at a distance of 64 the letter differs by 12.
    static std::string Pattern(size_t size)
    {
        std::string text(size, '\0');
        for (size_t i = 0; i < size; ++i)
            text[i] = static_cast<char>('a' + i % 26);
        return text;
    }

    ScriptHandler* m_Script = nullptr;
    std::string m_Received;
    std::vector<int32_t> m_Chunks;
    std::vector<int32_t> m_Lengths;
    std::vector<ManagedDownloadHandler*> m_Handlers;
};

TEST_F(ManagedDownloadHandlerTest, DeliversLengthThenChunksThenFinishes)
{
    ManagedDownloadHandler* handler = Make(256, 40);
    const std::string data = Pattern(100);
    handler->ExpectContentLength(100);
    // 100 bytes fit the ring of 256, so the call returns without a reader.
    EXPECT_EQ(100u, handler->AcceptData(reinterpret_cast<const uint8_t*>(data.data()), 100));
    handler->MarkComplete(); // completion before delivery must not lose the bytes
    UpdateManagedDownloadHandlers();
    EXPECT_EQ(std::vector<int32_t>{100}, m_Lengths);
    EXPECT_EQ((std::vector<int32_t>{40, 40, 20}), m_Chunks); // the preallocated array bounds each chunk
    EXPECT_EQ(data, m_Received);
    EXPECT_EQ(100u, handler->GetReceived());
    // The first pass saw bytes in the ring and so could not finish. The second finds it empty and
    // complete, and removes the handler.
    EXPECT_EQ(1u, GetPendingManagedDownloadHandlerCount());
    UpdateManagedDownloadHandlers();
    EXPECT_EQ(0u, GetPendingManagedDownloadHandlerCount());
}

TEST_F(ManagedDownloadHandlerTest, RefusingScriptAbortsTheHandler)
{
    ManagedDownloadHandler* handler = Make(64, 0);
    m_Script->refuse = true;
    const std::string data = Pattern(10);
    handler->AcceptData(reinterpret_cast<const uint8_t*>(data.data()), 10);
    UpdateManagedDownloadHandlers();
    // The refusal aborts and removes the handler within the same pass.
    EXPECT_TRUE(handler->IsAborted());
    EXPECT_EQ(0u, GetPendingManagedDownloadHandlerCount());
    // The abort flag is tested before any copying, so not a single byte is taken.
    EXPECT_EQ(0u, handler->AcceptData(reinterpret_cast<const uint8_t*>(data.data()), 10));
}

TEST_F(ManagedDownloadHandlerTest, SmallRingCarriesALargeBodyAcrossThreads)
{
    // The body is over 312 times the size of the ring, so the writer must wait and the positions
    // pass the end of the ring again and again.
    ManagedDownloadHandler* handler = Make(64, 0);
    const std::string data = Pattern(20000);
    std::atomic<bool> written{false};
    std::thread producer(
        [&]
        {
            size_t at = 0;
            while (at < data.size())
            {
                const uint32_t piece = static_cast<uint32_t>(std::min<size_t>(1000, data.size() - at));
                const uint32_t accepted =
                    handler->AcceptData(reinterpret_cast<const uint8_t*>(data.data()) + at, piece);
                // With waiting on, a call takes the whole piece unless the handler was aborted, so
                // 0 can only mean an abort.
                if (accepted == 0)
                    break; // aborted
                at += accepted;
            }
            handler->MarkComplete();
            written = true;
        });
    // Reading must come before the join: the writer waits for space that only this loop makes, and
    // joining first would block both threads.
    while (GetPendingManagedDownloadHandlerCount() != 0)
        UpdateManagedDownloadHandlers();
    producer.join();
    EXPECT_TRUE(written);
    EXPECT_EQ(data, m_Received);
}

// The reader spins over an empty ring while the writer puts its last bytes in and marks the
// download complete straight after: bytes that land between the reader's look at the ring and its
// look at completion are still owed. Many short transfers, so the two interleave every way.
TEST_F(ManagedDownloadHandlerTest, BytesWrittenJustBeforeCompletionAreDelivered)
{
    const std::string data = Pattern(8);
    for (int transfer = 0; transfer < 400; ++transfer)
    {
        // One string collects across all transfers, so it is emptied before each.
        m_Received.clear();
        ManagedDownloadHandler* handler = Make(64, 0);
        std::thread producer(
            [&]
            {
                // Eight bytes never fill a ring of 64, so the writer does not wait and reaches
                // completion at once.
                handler->AcceptData(reinterpret_cast<const uint8_t*>(data.data()), 8);
                handler->MarkComplete();
            });
        while (GetPendingManagedDownloadHandlerCount() != 0)
            UpdateManagedDownloadHandlers();
        // Joined before the assertion, because a failed one returns from the test, and destroying
        // a thread that is still joinable ends the program.
        producer.join();
        ASSERT_EQ(data, m_Received) << "transfer " << transfer;
    }
}

TEST_F(ManagedDownloadHandlerTest, WithoutWaitingAFullRingTakesOnlyWhatFits)
{
    ManagedDownloadHandler* handler = Make(16, 0);
    // Must precede the write: this thread is also the reader, so waiting for space would never
    // end.
    handler->SetNoWaiting(true);
    const std::string data = Pattern(40);
    // The ring takes 16 of the 40 bytes; the other 24 remain with the caller and are not kept for
    // later.
    EXPECT_EQ(16u, handler->AcceptData(reinterpret_cast<const uint8_t*>(data.data()), 40));
    UpdateManagedDownloadHandlers();
    // The handler is neither complete nor aborted here and stays pending, so TearDown finishes it.
    EXPECT_EQ(data.substr(0, 16), m_Received);
}
} // namespace
