/*
 * Tests the native request against a loopback server: headers, choice of method, errors,
 * redirects, buffer size, cancelling, shutdown and waits. Most tests use Fetch, which creates a
 * request and blocks until it is done, while those about running requests create one on a route
 * that stalls. Requests are counted by reference, so each test gives back what it holds, and
 * several check the count itself. The wait tests add a time manager and a delayed-call manager and
 * step them by hand, one Frame at a time.
 */
#include "Runtime/Networking/WebRequest/WWW.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "Runtime/Core/Jobs/WorkerJobQueue.h"
#include "Runtime/Core/Utilities/EngineVersion.h"
#include "Runtime/Networking/WebRequest/WebRequestModule.h"
#include "Runtime/Networking/WebRequest/WebRequestTestSupport.h"
#include "Runtime/Networking/WebRequest/iPhoneWWW.h"
#include "Runtime/ObjectUtility/GameObjectUtility.h"
#include "Runtime/Objects/GameObjectTestSupport.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Time/DelayedCallManager.h"
#include "Runtime/Time/TimeManager.h"
#include "Runtime/Time/TimeSinceStartup.h"
#include "Testing/TemporaryFolder.h"

namespace
{
using web_test::HttpRequest;
using web_test::LoopbackHttpServer;

// The length is passed because the downloaded bytes need not end in a zero.
std::string Text(WWW& request)
{
    return std::string(reinterpret_cast<const char*>(request.GetData()), request.GetSize());
}

// Runs a request to completion; the caller releases it.
WWW* Fetch(const std::string& url, const std::string& body = "", const WebHeaderMap& headers = {}, int32_t length = -2)
{
    // A length of -2 means the size of the body; -1 could not serve for that, as it is a value
    // under test. An empty body goes in as a null pointer. The body outlives the transfer, since
    // the call below blocks until the end.
    WWW* request = WWW::Create(url.c_str(), body.empty() ? nullptr : reinterpret_cast<const uint8_t*>(body.data()),
                               length == -2 ? static_cast<int32_t>(body.size()) : length, headers);
    request->BlockUntilDone();
    return request;
}

class WWWTest : public ::testing::Test
{
protected:
    LoopbackHttpServer m_Server{&web_test::EngineRoute};
};

TEST_F(WWWTest, VersionHeaderOnlyOnLowerCaseHttpSchemes)
{
    const std::string port = std::to_string(m_Server.GetPort());
    struct Case
    {
        std::string url;
        bool stamped;
    };
    // All three reach the same server and differ only in the spelling of the scheme.
    const Case cases[] = {
        {"http://127.0.0.1:" + port + "/echo", true},
        {"HTTP://127.0.0.1:" + port + "/echo", false},
        {"Http://127.0.0.1:" + port + "/echo", false},
    };
    WebHeaderMap headers;
    // With a value of the caller's own in place, both outcomes are visible: a stamped request
    // replaces it, and the others send it unchanged.
    headers["X-Vanto-Version"] = "caller's own";
    headers["X-Other"] = "kept";
    for (const Case& c : cases)
    {
        WWW* request = Fetch(c.url, "", headers);
        EXPECT_EQ("GET:", Text(*request)) << c.url;
        request->Release();
    }
    // The requests ran one after another, so the record follows the order of the cases.
    const std::vector<HttpRequest> requests = m_Server.Requests();
    ASSERT_EQ(3u, requests.size());
    EXPECT_EQ(GetEngineVersionText(), requests[0].Header("X-Vanto-Version"));
    EXPECT_EQ("caller's own", requests[1].Header("X-Vanto-Version"));
    EXPECT_EQ("caller's own", requests[2].Header("X-Vanto-Version"));
    EXPECT_EQ("kept", requests[0].Header("X-Other"));
}

TEST_F(WWWTest, FileUrlsGetNoVersionHeader)
{
    // mkstemp writes the final name over the X characters, so the path must be a writable string
    // and is correct only after that call.
    std::string path = TemporaryDirectory() + "/vanto_www_fileXXXXXX";
    const int descriptor = mkstemp(path.data());
    ASSERT_GE(descriptor, 0);
    ASSERT_EQ(4, write(descriptor, "data", 4));
    close(descriptor);
    WWW* request = Fetch(std::string("file://") + path);
    // The request has finished and holds the data in memory, so the file can go before the checks.
    unlink(path.c_str());
    EXPECT_EQ("data", Text(*request));
    EXPECT_TRUE(request->IsDone());
    EXPECT_TRUE(request->GetError().empty());
    request->Release();
}

TEST_F(WWWTest, BodyChoosesGetOrPost)
{
    struct Case
    {
        std::string body;
        int32_t length;
        const char* expected;
    };
    // The length decides: "ignored" has a body pointer but length 0 and still goes out as a GET.
    // The 9 is the full length of the last body.
    const Case cases[] = {
        {"", -1, "GET:"},
        {"ignored", 0, "GET:"},
        {"x", 1, "POST:x"},
        {"abc=1&d=2", 9, "POST:abc=1&d=2"},
    };
    for (const Case& c : cases)
    {
        WWW* request = Fetch(m_Server.Url("/echo"), c.body, {}, c.length);
        EXPECT_EQ(c.expected, Text(*request));
        EXPECT_TRUE(request->IsDone());
        EXPECT_EQ(1.0f, request->GetProgress());
        // Upload progress must be complete for a GET as well, which has nothing to upload.
        EXPECT_EQ(1.0f, request->GetUploadProgress());
        EXPECT_EQ(0.0, request->GetETA());
        EXPECT_EQ(WWW::kTypePlatform, request->GetType());
        EXPECT_NE(std::string::npos, request->GetResponseHeaders().find("X-Reply: yes\r\n"));
        request->Release();
    }
}

TEST_F(WWWTest, NotFoundReportsTheErrorAndKeepsTheBody)
{
    WWW* request = Fetch(m_Server.Url("/missing"));
    EXPECT_TRUE(request->IsDone());
    EXPECT_EQ("Not Found", request->GetError());
    EXPECT_EQ("no such page", Text(*request));
    // The status code is not part of the WWW interface, so the test casts to the platform class.
    EXPECT_EQ(404, static_cast<iPhoneWWW*>(request)->GetStatusCode());
    request->Release();
}

TEST_F(WWWTest, MovedIsFollowed)
{
    WWW* request = Fetch(m_Server.Url("/moved"));
    EXPECT_EQ("GET:", Text(*request));
    // The status belongs to the final reply, not to the redirect before it.
    EXPECT_EQ(200, static_cast<iPhoneWWW*>(request)->GetStatusCode());
    request->Release();
    // The server sees both steps, the first address and then the one it pointed to.
    ASSERT_EQ(2u, m_Server.Requests().size());
    EXPECT_EQ("/echo?from=moved", m_Server.Requests()[1].target);
}

TEST_F(WWWTest, DownloadBufferIsSizedByTheContentLength)
{
    WWW* request = Fetch(m_Server.Url("/big"));
    auto* platform = static_cast<iPhoneWWW*>(request);
    // That is 3145739 bytes; the odd 11 keep the size from being a round number of blocks.
    const size_t expected = 3 * 1024 * 1024 + 11;
    EXPECT_EQ(expected, platform->GetExpectedLength());
    // An assertion rather than an expectation, as the loop below reads this many bytes.
    ASSERT_EQ(expected, request->GetSize());
    bool intact = true;
    // The pattern repeats every 251 bytes, a prime, so data moved by a power of two cannot match
    // by chance. The loop stops at the first difference and so reports one failure instead of
    // millions.
    for (size_t i = 0; i < expected && intact; ++i)
        intact = request->GetData()[i] == static_cast<uint8_t>(i % 251);
    EXPECT_TRUE(intact);
    request->Release();
}

TEST_F(WWWTest, CancelledRequestIsDoneAndReleasesWithoutBlocking)
{
    WWW* request = WWW::Create(m_Server.Url("/stall").c_str(), nullptr, 0, {});
    // Done must hold as soon as Cancel returns, without waiting for the server.
    request->Cancel();
    EXPECT_TRUE(request->IsDone());
    EXPECT_EQ(17, static_cast<iPhoneWWW*>(request)->GetErrorCode());
    request->Release(); // waits for nothing: the connection was cancelled
}

TEST_F(WWWTest, DisposeWithCancelAbortsOffTheCallingThread)
{
    WWW* request = WWW::Create(m_Server.Url("/stall").c_str(), nullptr, 0, {});
    request->Retain(); // to watch it after the disposal
    // Dispose gives up the creation reference, leaving only the one taken above.
    request->Dispose(true);
    // The abort happens on another thread, so the test has to wait for its effect.
    while (!request->IsTransferDone())
        std::this_thread::yield();
    // The disposal's reference may go a little after the transfer ends, so the count gets a wait
    // of its own.
    while (request->GetRefCount() != 1)
        std::this_thread::yield();
    request->Release();
}

TEST_F(WWWTest, ModuleShutdownAbortsRunningRequestsAndStopsItsQueue)
{
    WWW* running = WWW::Create(m_Server.Url("/stall").c_str(), nullptr, 0, {});
    WWW* finished = Fetch(m_Server.Url("/echo"));
    // Both requests exist before the module starts, so the cleanup must find requests it did not
    // see being created.
    WebRequestModuleInitialized();
    ASSERT_NE(nullptr, GetWebRequestJobQueue());
    EXPECT_EQ(16, GetWebRequestJobQueue()->GetWorkerCount());
    EXPECT_STREQ("VantoWebRequestJobs", GetWebRequestJobQueue()->GetName());
    EXPECT_FALSE(running->IsDone());
    // Has to abort the stalled request and take down the queue before it returns, as the checks
    // follow without a wait.
    WebRequestModuleCleanup();
    EXPECT_EQ(nullptr, GetWebRequestJobQueue());
    EXPECT_TRUE(running->IsDone());
    EXPECT_EQ(17, static_cast<iPhoneWWW*>(running)->GetErrorCode());
    EXPECT_EQ(0, static_cast<iPhoneWWW*>(finished)->GetErrorCode()); // finished ones are left alone
    // The cleanup aborts requests but leaves the caller's references alone, so both are still
    // released here.
    running->Release();
    finished->Release();
}

TEST(WWWEta, RemainingOverRate)
{
    // Static, so that the lambda can read it without a capture.
    static double s_Now = 0.0;
    SetTimeSinceStartupSource([] { return s_Now; });
    s_Now = 10.0;
    EXPECT_DOUBLE_EQ(8.0, WWW::CalculateEta(100, 500, 8.0));   // 50 B/s, 400 left
    EXPECT_DOUBLE_EQ(0.0, WWW::CalculateEta(600, 500, 8.0));   // more than announced
    // The start equals the current time, so the elapsed time is raised to 0.1 s: 100 bytes make
    // 1000 B/s, and the 900 left take 0.9 s.
    EXPECT_DOUBLE_EQ(0.9, WWW::CalculateEta(100, 1000, 10.0)); // elapsed at least 0.1 s
    // The source is global, so the real clock is put back for later tests.
    SetTimeSinceStartupSource(nullptr);
}

// Coroutine waits through the delayed-call manager.
class WWWWaitTest : public WWWTest
{
protected:
    void SetUp() override
    {
        EnsureGameObjectClassesInitialized();
        time.ResetTime(true);
        // Waits find their managers through these global slots, so both are filled before a test
        // starts one.
        SetManagerByIndex(ManagerContext::kTimeManager, &time);
        SetManagerByIndex(ManagerContext::kDelayedCallManager, &calls);
        waiter = &CreateGameObject("Waiter", {});
        // Kept apart from the pointer, because a test may destroy the waiter and only the ID can
        // then be looked up.
        waiterID = waiter->GetInstanceID();
        s_Events.clear();
    }

    void TearDown() override
    {
        // Waits left by a failed test go first, while the waiter and the managers still exist.
        calls.ClearAll();
        if (FindObjectInRegistry(waiterID) != nullptr)
            DestroyGameObjectHierarchy(*waiter);
        // The managers are members of the fixture, so the global slots must not go on pointing to
        // them.
        SetManagerByIndex(ManagerContext::kTimeManager, nullptr);
        SetManagerByIndex(ManagerContext::kDelayedCallManager, nullptr);
    }

    void Frame()
    {
        // Time moves first, so the delayed calls run at the new frame's time.
        time.Update();
        calls.Update(kRunDynamicFrameRate);
    }

    // The user data is a string owned by the test, which has to outlive the wait because both
    // callbacks read it.
    static void Resume(Object*, void* userData)
    {
        s_Events.push_back("resume:" + *static_cast<std::string*>(userData));
    }
    static void Cleanup(void* userData) { s_Events.push_back("cleanup:" + *static_cast<std::string*>(userData)); }

    // Static because the callbacks are plain functions without access to the fixture; SetUp
    // empties it for each test.
    static inline std::vector<std::string> s_Events;
    TimeManager time{kMemTest};
    DelayedCallManager calls{kMemTest};
    GameObject* waiter = nullptr;
    int32_t waiterID = 0;
};

TEST_F(WWWWaitTest, TwoWaitersEachHoldAReferenceUntilTheirCleanup)
{
    WWW* request = WWW::Create(m_Server.Url("/echo").c_str(), nullptr, 0, {});
    std::string first = "first", second = "second";
    request->CallWhenDone(&Resume, waiter, &first, &Cleanup);
    request->CallWhenDone(&Resume, waiter, &second, &Cleanup);
    // One reference from Create and one for each of the two waits.
    EXPECT_EQ(3, request->GetRefCount());
    request->Retain();
    request->Release(); // the script's own reference is gone; the waits keep it
    request->BlockUntilDone();
    Frame();
    Frame();
    // Each wait is cleaned up right after its own resume, before the next one resumes.
    const std::vector<std::string> expected = {"resume:first", "cleanup:first", "resume:second", "cleanup:second"};
    EXPECT_EQ(expected, s_Events);
    EXPECT_EQ(1, request->GetRefCount());
    request->Release();
}

TEST_F(WWWWaitTest, DestroyedWaiterOnlyCleansUp)
{
    // This request stays unfinished, so the cleanup below can only come from the waiter's end.
    WWW* request = WWW::Create(m_Server.Url("/stall").c_str(), nullptr, 0, {});
    std::string tag = "w";
    request->CallWhenDone(&Resume, waiter, &tag, &Cleanup);
    Frame();
    Frame();
    EXPECT_TRUE(s_Events.empty()); // not done yet
    DestroyGameObjectHierarchy(*waiter);
    Frame();
    // The waiter is gone, so its callback must not run, but the cleanup still has to free what the
    // wait held.
    EXPECT_EQ(std::vector<std::string>{"cleanup:w"}, s_Events);
    EXPECT_EQ(1, request->GetRefCount());
    // Cancelled first, so that the release need not wait for the stalled reply.
    request->Cancel();
    request->Release();
}
// A coroutine resumed from its wait may stop every wait of its object (stopping all coroutines,
// disabling the behaviour or deactivating the object all do) or destroy the object; the wait it was
// resumed from is cleaned up exactly once and a wait started afterwards still resumes.
TEST_F(WWWWaitTest, ResumedWaiterStoppingItsWaitsIsCleanedUpOnce)
{
    enum class Action
    {
        kStopAllWaits,
        kStopAllWaitsThenWaitAgain,
        kDestroyWaiter,
    };
    struct Case
    {
        const char* name;
        Action action;
        std::vector<std::string> events;
    };
    const Case cases[] = {
        {"stop all", Action::kStopAllWaits, {"resume:a", "cleanup:a"}},
        {"stop all, wait again",
         Action::kStopAllWaitsThenWaitAgain,
         {"resume:a", "cleanup:a", "resume:b", "cleanup:b"}},
        {"destroy waiter", Action::kDestroyWaiter, {"resume:a", "cleanup:a"}},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        s_Events.clear();
        // The case that destroys the waiter leaves none behind, so a new one is made when needed
        // and the cases may stand in any order.
        if (FindObjectInRegistry(waiterID) == nullptr)
        {
            waiter = &CreateGameObject("Waiter", {});
            waiterID = waiter->GetInstanceID();
        }
        // Static because the lambda below is passed as a plain callback and cannot capture. The
        // values that differ are set again for each case.
        static Action s_Action;
        static WWW* s_Second;
        static GameObject* s_Waiter;
        static std::string s_A = "a", s_B = "b";
        s_Action = test.action;
        s_Waiter = waiter;
        WWW* first = WWW::Create(m_Server.Url("/echo").c_str(), nullptr, 0, {});
        s_Second = WWW::Create(m_Server.Url("/echo").c_str(), nullptr, 0, {});
        // Both requests are finished beforehand, so the frames below test the handling of waits
        // and not the network.
        first->BlockUntilDone();
        s_Second->BlockUntilDone();
        first->CallWhenDone(
            [](Object* object, void* userData)
            {
                Resume(object, userData);
                const int32_t id = object->GetInstanceID();
                if (s_Action == Action::kDestroyWaiter)
                {
                    // The object is gone after this, so the callback returns without touching it
                    // again.
                    DestroyGameObjectHierarchy(*s_Waiter);
                    return;
                }
                // Cancels every wait of this object, including the one whose callback is running.
                // That one must still be cleaned up once, not a second time when the callback
                // returns.
                GetDelayedCallManager().CancelCallDelayed2(id, &WWW::PollWaitForDone, &WWW::PollWaitForDone);
                // Started after the cancel and from inside a running callback, this wait must
                // survive both.
                if (s_Action == Action::kStopAllWaitsThenWaitAgain)
                    s_Second->CallWhenDone(&Resume, object, &s_B, &Cleanup);
            },
            waiter, &s_A, &Cleanup);
        // The extra frames give a wait started during a callback time to resume, and would expose
        // a second cleanup.
        Frame();
        Frame();
        Frame();
        EXPECT_EQ(test.events, s_Events);
        // Neither a finished nor a cancelled wait may stay in the manager.
        EXPECT_EQ(0u, calls.GetCallCount());
        // Only the creation reference is left, so the wait gave its own back exactly once.
        EXPECT_EQ(1, first->GetRefCount());
        EXPECT_EQ(1, s_Second->GetRefCount());
        first->Release();
        s_Second->Release();
    }
}
} // namespace
