/*
 * Exercises the manager and its handlers through the real frame hook, with files in a temporary
 * folder. The fixture puts a manager in the manager table, and NextFrame calls the player-loop
 * slot that finds it there. Where requests matter, a recording transport keeps them until the test
 * answers by hand; the answer takes effect on the next frame, when the handler polls. Work on the
 * job thread is waited for. A transport or listener on the test's stack must outlive the handler's
 * use of it, so these tests shut down or release the handler before they return.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "Runtime/Analytics/CloudWebServicesManager.h"
#include "Runtime/Analytics/EventArchive.h"
#include "Runtime/Analytics/QueuedEvent.h"
#include "Runtime/Analytics/RecordingRestTransport.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Objects/AllTypesForTests.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Player/PlayerLoop.h"
#include "Testing/TemporaryFolder.h"
#include "Testing/ThreadWait.h"

namespace VantoEngine::Analytics
{
namespace
{
// Copies of one report's arguments, so they can be checked after the frame in which the listener
// got them.
struct Download
{
    std::string fileName;
    std::string entityTag;
    bool changed;
    int32_t status;
};

// Downloads are recorded on the main thread and reads on the job thread, so only the read count is
// atomic.
class RecordingHandlerListener final : public ICloudServiceHandlerListener
{
public:
    void OnFileDownloaded(const EngineString& fileName, const EngineString& entityTag, bool changed,
                          int32_t status) override
    {
        downloads.push_back({fileName.c_str(), entityTag.c_str(), changed, status});
    }
    void OnFileRead(const EngineString& fileName, const EngineString& text, bool success) override
    {
        readName = fileName.c_str();
        readText = text.c_str();
        readSuccess = success;
        // Raised last: a test that sees the new count also sees the name, text and result stored
        // before it.
        reads.fetch_add(1);
    }
    std::vector<Download> downloads;
    std::string readName;
    std::string readText;
    bool readSuccess = false;
    std::atomic<int> reads{0};
};

std::string FileText(const std::string& path)
{
    // Binary mode keeps the bytes as they are. A missing file gives an empty string.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class CloudWebServicesManagerTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Folder.Create("vanto-cloud-manager"));
        m_Base = m_Folder.GetPath().c_str();
        EnsureAllTypesInitialized();
        // The constructor installs the frame hook, but the hook finds this manager only once it is
        // in the table below.
        m_Manager = VANTO_NEW(CloudWebServicesManager, kMemBaseObject)(kMemBaseObject);
        Object::AssignNewInstanceID(m_Manager);
        SetManagerByIndex(ManagerContext::kCloudWebServicesManager, m_Manager);
    }
    void TearDown() override
    {
        // The table entry goes first, so the hook cannot reach a manager that is being destroyed.
        SetManagerByIndex(ManagerContext::kCloudWebServicesManager, nullptr);
        // The manager's destructor releases the handlers still in its map. One held by nobody else
        // joins its thread here, before the temporary folder is removed with the fixture.
        DestroyAndFreeObject(m_Manager);
    }
    std::string ServicePath(const char* tail = "") const { return m_Folder.GetPath() + "/Vanto/proj/Analytics" + tail; }
    // Calls the slot directly, without the rest of the player loop.
    void NextFrame() { GetPlayerLoopSlots().frame[kCloudServicesUpdate](); }

    TemporaryFolder m_Folder;
    EngineString m_Base;
    CloudWebServicesManager* m_Manager = nullptr;
};

TEST_F(CloudWebServicesManagerTest, OneHandlerPerKnownKind)
{
    CloudServiceHandler* analytics = m_Manager->GetServiceHandler(kCloudServiceAnalytics);
    ASSERT_NE(nullptr, analytics);
    // The second ask finds the map entry and adds no reference, so one Release is enough to free
    // the handler.
    EXPECT_EQ(analytics, m_Manager->GetServiceHandler(kCloudServiceAnalytics));
    EXPECT_EQ(nullptr, m_Manager->GetServiceHandler(kCloudServiceUnknown));
    EXPECT_EQ(nullptr, m_Manager->GetServiceHandler(kCloudServiceKindCount));
    CloudServiceHandler* editor = m_Manager->GetServiceHandler(kCloudServiceEditor);
    ASSERT_NE(nullptr, editor);
    EXPECT_EQ(kCloudServiceEditor, editor->GetKind());
    EXPECT_EQ(0u, m_Manager->GetFrameListSize()) << "not initialised, not updated";

    ASSERT_TRUE(analytics->Initialize(m_Base, EngineString("proj")));
    // Refused because it is already running. The folder check below shows that the first project
    // id still holds.
    EXPECT_FALSE(analytics->Initialize(m_Base, EngineString("other")));
    EXPECT_EQ(ServicePath(), analytics->GetServiceFolder().c_str());
    ASSERT_TRUE(editor->Initialize(m_Base, EngineString("proj")));
    EXPECT_EQ(2u, m_Manager->GetFrameListSize());
    // In this one walk the analytics handler answers false and stays, while the editor's answers
    // true and is unlinked.
    NextFrame();
    EXPECT_EQ(1u, m_Manager->GetFrameListSize()) << "the editor's handler leaves on its first update";
    EXPECT_TRUE(std::filesystem::is_directory(m_Folder.GetPath() + "/Vanto/proj/Editor/ArchivedEvents"));

    // Released to its last reference, a handler leaves the map and the list; a never-initialised one
    // goes without a thread or a folder.
    analytics->Release();
    EXPECT_EQ(0u, m_Manager->GetFrameListSize());
    // Clears what the first handler made, so that the last check can tell whether the second one
    // made a folder.
    std::filesystem::remove_all(ServicePath());
    // The release erased the map entry, so a new handler is made; an entry left behind would hand
    // out a freed pointer.
    CloudServiceHandler* again = m_Manager->GetServiceHandler(kCloudServiceAnalytics);
    ASSERT_NE(nullptr, again);
    EXPECT_FALSE(again->IsInitialized());
    again->Release();
    EXPECT_FALSE(std::filesystem::exists(ServicePath()));
}

TEST_F(CloudWebServicesManagerTest, PurgeFlagsDeleteOnlyInsideTheServiceFolder)
{
    // Flag 1 purges the archive, 2 the service folder and 3 both. Flag 2 alone loses the archived
    // event too, since the archive lies inside the service folder.
    const struct
    {
        uint32_t flags;
        bool archivedKept;
        bool serviceFileKept;
    } cases[] = {{0, true, true}, {1, false, true}, {2, false, false}, {3, false, false}};
    for (const auto& c : cases)
    {
        // Written anew for each case, because the case before may have purged them.
        std::filesystem::create_directories(ServicePath("/ArchivedEvents/123.0"));
        std::ofstream(ServicePath("/ArchivedEvents/123.0/e")) << "{}\n";
        std::ofstream(ServicePath("/config")) << "{}";
        // Made directly, so it has no manager: it joins no map or frame list, and the test ends it
        // itself.
        CloudServiceHandler handler(kCloudServiceAnalytics);
        ASSERT_TRUE(handler.Initialize(m_Base, EngineString("proj"), c.flags));
        // True for all four cases, as the archive folder is made again after the purges.
        EXPECT_TRUE(std::filesystem::is_directory(ServicePath("/ArchivedEvents"))) << c.flags;
        EXPECT_EQ(c.archivedKept, std::filesystem::exists(ServicePath("/ArchivedEvents/123.0/e"))) << c.flags;
        EXPECT_EQ(c.serviceFileKept, std::filesystem::exists(ServicePath("/config"))) << c.flags;
        handler.Shutdown();
    }

    // A project id that climbs out of the cloud folder, or a project folder linked to a folder outside
    // it, is refused: nothing outside is purged, made or archived into.
    const std::string outside = m_Folder.GetPath() + "/outside";
    // Laid out like a service folder, so that a purge let through would hit exactly these files.
    std::filesystem::create_directories(outside + "/Analytics/ArchivedEvents/123.0");
    std::ofstream(outside + "/Analytics/keep") << "x";
    std::ofstream(outside + "/Analytics/ArchivedEvents/123.0/e") << "{}\n";
    std::filesystem::create_directory_symlink(outside, m_Folder.GetPath() + "/Vanto/linked");
    // "../outside" climbs from "<base>/Vanto" to "<base>/outside". "linked" and "proj/../linked"
    // look as if they stay inside and are caught only once the link is resolved.
    for (const char* projectId : {"../outside", "linked", "proj/../../outside", "proj/../linked"})
    {
        CloudServiceHandler refused(kCloudServiceAnalytics);
        // Flag 3 asks for both purges, so surviving files show that the refusal came before any
        // deletion.
        EXPECT_FALSE(refused.Initialize(m_Base, EngineString(projectId), 3)) << projectId;
        EXPECT_FALSE(refused.IsInitialized()) << projectId;
        EXPECT_TRUE(std::filesystem::exists(outside + "/Analytics/keep")) << projectId;
        EXPECT_TRUE(std::filesystem::exists(outside + "/Analytics/ArchivedEvents/123.0/e")) << projectId;
    }
    CloudServiceHandler climbingElsewhere(kCloudServiceAnalytics);
    // The target does not exist yet, so this checks that a refused handler creates nothing, where
    // the cases above check that it deletes nothing.
    EXPECT_FALSE(climbingElsewhere.Initialize(m_Base, EngineString("../made"), 0));
    EXPECT_FALSE(std::filesystem::exists(m_Folder.GetPath() + "/made"));

    // A link inside the service folder is deleted as a link; the folder it names stays.
    std::filesystem::create_directories(ServicePath());
    std::filesystem::create_directory_symlink(outside, ServicePath("/shortcut"));
    CloudServiceHandler purging(kCloudServiceAnalytics);
    ASSERT_TRUE(purging.Initialize(m_Base, EngineString("proj"), 3));
    // exists follows links and the target is still there, so false means the link itself is gone.
    EXPECT_FALSE(std::filesystem::exists(ServicePath("/shortcut")));
    EXPECT_TRUE(std::filesystem::exists(outside + "/Analytics/keep"));
}

TEST_F(CloudWebServicesManagerTest, FileNamesMustStayInsideTheServiceFolder)
{
    RecordingRestTransport transport;
    CloudServiceHandler* handler = m_Manager->GetServiceHandler(kCloudServiceAnalytics);
    // Set before any request, so that the count below would show a download that got through.
    handler->SetTransport(transport);
    ASSERT_TRUE(handler->Initialize(m_Base, EngineString("proj")));
    const std::string outside = m_Folder.GetPath() + "/outside";
    std::filesystem::create_directories(outside);
    std::ofstream(outside + "/secret") << "s";
    std::filesystem::create_directory_symlink(outside, ServicePath("/linked"));

    // The service folder is three levels below the base, so three ".." reach it. In the third name
    // "sub/.." cancels out and the same climb remains. ".." alone is the project folder, and the
    // empty name is the service folder itself, which is not strictly below itself.
    for (const char* name : {"../../../outside/secret", "linked/secret", "sub/../../../../outside/secret", "..", ""})
    {
        EXPECT_FALSE(handler->WriteFile(EngineString(name), "w", 1)) << name;
        EngineString text;
        EXPECT_FALSE(handler->ReadFile(EngineString(name), text)) << name;
        EXPECT_FALSE(handler->DownloadFile(EngineString(name), EngineString("https://c.invalid/a"), nullptr)) << name;
    }
    // Each name was refused before its download was queued, so no request was made.
    EXPECT_EQ(0u, transport.Count());
    EXPECT_EQ("s", FileText(outside + "/secret"));

    // A folder is no file: reading, writing and downloading over it fail and leave it as it was.
    EngineString folderText("kept");
    // This name passes the path check, as it lies below the service folder, so these failures come
    // from the file operations themselves.
    EXPECT_FALSE(handler->ReadFile(EngineString("ArchivedEvents"), folderText));
    EXPECT_STREQ("kept", folderText.c_str());
    EXPECT_FALSE(handler->WriteFile(EngineString("ArchivedEvents"), "w", 1));
    EXPECT_FALSE(handler->DownloadFile(EngineString("ArchivedEvents"), EngineString("https://c.invalid/a"), nullptr));
    EXPECT_TRUE(std::filesystem::is_directory(ServicePath("/ArchivedEvents")));

    // Names that stay inside once resolved are fine.
    EXPECT_TRUE(handler->WriteFile(EngineString("sub/../config"), "c", 1));
    EngineString text;
    // Reading it back by its plain name shows that the write above landed directly in the service
    // folder.
    EXPECT_TRUE(handler->ReadFile(EngineString("config"), text));
    EXPECT_STREQ("c", text.c_str());
    handler->Release();
}

TEST_F(CloudWebServicesManagerTest, DownloadsRunOneAfterAnotherAndAnUnchangedOneKeepsTheFile)
{
    RecordingRestTransport transport;
    RecordingHandlerListener listener;
    CloudServiceHandler* handler = m_Manager->GetServiceHandler(kCloudServiceAnalytics);
    handler->SetTransport(transport);
    handler->SetListener(&listener);
    ASSERT_TRUE(handler->Initialize(m_Base, EngineString("proj")));
    ASSERT_TRUE(handler->WriteFile(EngineString("config"), "old", 3));

    // The quotes are part of an entity tag, and the handler compares whole header values, so both
    // sides must carry them.
    const RestHeaderMap ifNoneMatch = {{EngineString("If-None-Match"), EngineString("\"v1\"")}};
    ASSERT_TRUE(handler->DownloadFile(EngineString("config"), EngineString("https://c.invalid/a"), &ifNoneMatch));
    ASSERT_TRUE(handler->DownloadFile(EngineString("sub/other"), EngineString("https://c.invalid/b"), nullptr));
    ASSERT_EQ(1u, transport.Count()) << "the second waits for the first";
    EXPECT_EQ("\"v1\"", transport.Header(0, "If-None-Match"));
    // A frame without an answer: the front download is polled, is not done and stays in the list,
    // so nothing is reported.
    NextFrame();
    EXPECT_TRUE(listener.downloads.empty());

    // The tag answered equals the tag asked for, so the download is reported as unchanged, and the
    // file keeps its old text.
    transport.At(0).Answer(304, "ETag: \"v1\"\n");
    NextFrame();
    ASSERT_EQ(1u, listener.downloads.size());
    EXPECT_EQ("config", listener.downloads[0].fileName);
    EXPECT_EQ("\"v1\"", listener.downloads[0].entityTag);
    EXPECT_FALSE(listener.downloads[0].changed);
    EXPECT_EQ(304, listener.downloads[0].status);
    EXPECT_EQ("old", FileText(ServicePath("/config")));
    ASSERT_EQ(2u, transport.Count()) << "the second starts on the frame the first is reported";
    EXPECT_EQ("https://c.invalid/b", std::string(transport.At(1).url.c_str()));

    // No headers this time: without an ETag the changed flag keeps its starting value, true, and
    // the reported tag stays empty.
    transport.At(1).Answer(200, "", "new");
    NextFrame();
    ASSERT_EQ(2u, listener.downloads.size());
    EXPECT_TRUE(listener.downloads[1].changed) << "no ETag";
    EXPECT_EQ("", listener.downloads[1].entityTag);
    // The folder "sub" did not exist before; the download made it.
    EXPECT_EQ("new", FileText(ServicePath("/sub/other")));

    // Reads: a missing or empty file fails and leaves the text alone; the job form reports on its thread.
    EngineString text("kept");
    EXPECT_FALSE(handler->ReadFile(EngineString("missing"), text));
    // Writing no bytes succeeds and leaves an empty file, which ReadFile then treats as a failure.
    ASSERT_TRUE(handler->WriteFile(EngineString("empty"), "", 0));
    EXPECT_FALSE(handler->ReadFile(EngineString("empty"), text));
    EXPECT_STREQ("kept", text.c_str());
    ASSERT_TRUE(handler->ReadFile(EngineString("config"), text));
    EXPECT_STREQ("old", text.c_str());
    ASSERT_TRUE(handler->ReadFileAsync(EngineString("sub/other")));
    // The count reaching 1 is what makes the other fields readable on this thread.
    ASSERT_TRUE(WaitUntil([&] { return listener.reads.load() == 1; }));
    EXPECT_EQ("sub/other", listener.readName);
    EXPECT_EQ("new", listener.readText);
    EXPECT_TRUE(listener.readSuccess);
    // Joins the job thread while the listener and transport still exist. Left to TearDown, the
    // handler would end after both had left the stack.
    handler->Shutdown();
}

TEST_F(CloudWebServicesManagerTest, StartingARunningDispatcherLeavesOnlyTheExtraHeaders)
{
    RecordingRestTransport transport;
    CloudServiceHandler* handler = m_Manager->GetServiceHandler(kCloudServiceAnalytics);
    handler->SetTransport(transport);
    ASSERT_TRUE(handler->Initialize(m_Base, EngineString("proj")));
    DispatchConfig config;
    ASSERT_TRUE(handler->StartDataDispatcher(config, {{EngineString("X-One"), EngineString("1")}}));
    // A reference to the client's live map, so each later start shows through it without being
    // fetched again.
    const RestHeaderMap& headers = handler->GetClient().GetRequestHeaders();
    EXPECT_EQ(1u, headers.count(EngineString("X-One")));
    // Not among the extra headers given, so it comes from the dispatcher's own start.
    EXPECT_EQ(1u, headers.count(EngineString("Accept")));
    // Running: the extra headers replace everything and the dispatcher's own are not set again.
    ASSERT_TRUE(handler->StartDataDispatcher(config, {{EngineString("X-Two"), EngineString("2")}}));
    // The whole map is compared, so a leftover "X-One" or "Accept" would fail the check.
    const RestHeaderMap onlyExtra = {{EngineString("X-Two"), EngineString("2")}};
    EXPECT_EQ(onlyExtra, headers);
    // Once paused, the dispatcher is no longer running, so the next start sets its own headers
    // again beside the new extra one.
    ASSERT_TRUE(handler->PauseDataDispatcher());
    ASSERT_TRUE(handler->StartDataDispatcher(config, {{EngineString("X-Three"), EngineString("3")}}));
    EXPECT_EQ(0u, headers.count(EngineString("X-Two")));
    EXPECT_EQ(1u, headers.count(EngineString("X-Three")));
    EXPECT_EQ(1u, headers.count(EngineString("Content-Type")));
    EXPECT_EQ(1u, headers.count(EngineString("Accept")));
    handler->Shutdown();
}

TEST_F(CloudWebServicesManagerTest, AHandlerStillHeldOutlivesItsManager)
{
    CloudServiceHandler* handler = m_Manager->GetServiceHandler(kCloudServiceAnalytics);
    // The count is now 2, one for the map and one for the test.
    handler->Retain();
    ASSERT_TRUE(handler->Initialize(m_Base, EngineString("proj")));
    SetManagerByIndex(ManagerContext::kCloudWebServicesManager, nullptr);
    // Destroying the manager drops the map's reference and clears the handler's manager pointer;
    // the test's reference keeps the handler running.
    DestroyAndFreeObject(m_Manager);
    // TearDown needs a manager to destroy, and this one also shows that the old handler stays out
    // of a newer manager's list.
    m_Manager = VANTO_NEW(CloudWebServicesManager, kMemBaseObject)(kMemBaseObject);
    Object::AssignNewInstanceID(m_Manager);
    SetManagerByIndex(ManagerContext::kCloudWebServicesManager, m_Manager);
    EXPECT_TRUE(handler->IsInitialized());
    // With no manager there is no frame list to leave, and the rest of the shutdown runs as usual.
    EXPECT_TRUE(handler->Shutdown());
    // The last reference: the handler is freed here without touching either manager.
    handler->Release();
    EXPECT_EQ(0u, m_Manager->GetFrameListSize());
}

// The whole pipeline on its job thread: events grouped into a block, the block cut into requests that
// the main thread answers frame by frame, and the delivered block gone from the archive.
TEST_F(CloudWebServicesManagerTest, QueuedEventsAreUploadedAndLeaveTheArchive)
{
    RecordingRestTransport transport;
    CloudServiceHandler* handler = m_Manager->GetServiceHandler(kCloudServiceAnalytics);
    handler->SetTransport(transport);
    ASSERT_TRUE(handler->Initialize(m_Base, EngineString("proj")));
    DispatchConfig config;
    // With blocks of 5 events and at most 2 a request, one block is sent as 2 + 2 + 1, which makes
    // three requests.
    config.maxEventsPerRequest = 2;
    config.jsonEventsUrl = "https://events.invalid";
    ASSERT_TRUE(handler->StartDataDispatcher(config, {}));
    // The fifth event fills the block and closes it. The 3600-second timeout plays no part, so no
    // Flush is needed.
    ASSERT_TRUE(handler->StartEventSession(EngineString("{\"sessionid\":1}"), 5, 3600));
    for (int i = 0; i < 5; ++i)
    {
        QueuedEvent* event = QueuedEvent::Create();
        event->text = ("{\"n\":" + std::to_string(i) + "}").c_str();
        handler->QueueEvent(event);
        event->Release();
    }
    // Each request repeats the session header around its own slice of the events, in the order
    // they were queued.
    const char* bodies[] = {R"({"header":{"sessionid":1},"events":[{"n":0},{"n":1}]})",
                            R"({"header":{"sessionid":1},"events":[{"n":2},{"n":3}]})",
                            R"({"header":{"sessionid":1},"events":[{"n":4}]})"};
    for (size_t i = 0; i < 3; ++i)
    {
        // The next request appears only after the one before has been answered and a frame has
        // passed, so the count rises by one each round.
        ASSERT_TRUE(WaitUntil([&] { return transport.Count() == i + 1; })) << i;
        EXPECT_EQ(bodies[i], transport.At(i).body);
        transport.At(i).Answer(200);
        NextFrame();
    }
    const EngineString archive(ServicePath("/ArchivedEvents").c_str());
    // Waited for rather than checked once, because the delivered block may leave the archive some
    // time after the last frame.
    ASSERT_TRUE(WaitUntil([&] { return handler->GetDispatcher().IsIdle() && ListArchivedBlocks(archive).empty(); }));
    // No block was sent twice, and no request was made for an empty remainder.
    EXPECT_EQ(3u, transport.Count());
    handler->Shutdown();
}

TEST_F(CloudWebServicesManagerTest, ReleasingAHandlerWithWorkInFlightLetsEveryRequestGo)
{
    RecordingRestTransport transport;
    RecordingHandlerListener listener;
    CloudServiceHandler* handler = m_Manager->GetServiceHandler(kCloudServiceAnalytics);
    handler->SetTransport(transport);
    handler->SetListener(&listener);
    ASSERT_TRUE(handler->Initialize(m_Base, EngineString("proj")));
    ASSERT_TRUE(handler->WriteFile(EngineString("config"), "c", 1));
    DispatchConfig config;
    config.jsonEventsUrl = "https://events.invalid";
    ASSERT_TRUE(handler->StartDataDispatcher(config, {}));
    // One event a block, so the three events below make three blocks.
    ASSERT_TRUE(handler->StartEventSession(EngineString("{}"), 1, 3600));
    for (int i = 0; i < 3; ++i)
    {
        QueuedEvent* event = QueuedEvent::Create();
        event->text = "{}";
        handler->QueueEvent(event);
        event->Release();
    }
    // Only one of the three blocks is being uploaded; the others wait while it is unanswered.
    ASSERT_TRUE(WaitUntil([&] { return transport.Count() == 1; }));
    // This one is sent at once, beside the upload. The second download only waits in the list and
    // makes no request.
    ASSERT_TRUE(handler->DownloadFile(EngineString("a"), EngineString("https://c.invalid/a"), nullptr));
    ASSERT_TRUE(handler->DownloadFile(EngineString("b"), EngineString("https://c.invalid/b"), nullptr));
    constexpr int kReads = 50;
    for (int i = 0; i < kReads; ++i)
        ASSERT_TRUE(handler->ReadFileAsync(EngineString("config")));

    // The upload and the first download are unanswered and reads are still queued when the last
    // reference goes: reads not yet run do nothing (their records are freed), and no request is held.
    handler->Release();
    // The job thread has been joined by now, so this count is final. It can be anything from 0 to
    // 50, depending on how many reads ran before the release.
    const int readsBeforeShutdown = listener.reads.load();
    EXPECT_LE(readsBeforeShutdown, kReads);
    EXPECT_EQ(0u, m_Manager->GetFrameListSize());
    // Covers the upload and the first download, neither of which was ever answered.
    for (size_t i = 0; i < transport.Count(); ++i)
        EXPECT_TRUE(transport.At(i).released.load()) << transport.At(i).url.c_str();
    // The freed handler is no longer in the frame list, so this frame must not touch it or its
    // listener.
    NextFrame();
    EXPECT_EQ(readsBeforeShutdown, listener.reads.load());
}

// Shuts its handler down, or lets it go for good, from inside the download report.
class EndingHandlerListener final : public ICloudServiceHandlerListener
{
public:
    void OnFileDownloaded(const EngineString&, const EngineString&, bool, int32_t) override
    {
        ++reports;
        // Releasing drops the map's reference, but UpdateHandlers holds one for the length of the
        // update, so the handler is freed only after the call has unwound.
        if (release)
            handler->Release();
        else
            handler->Shutdown();
    }
    void OnFileRead(const EngineString&, const EngineString&, bool) override {}
    // Not a counted reference, so after a release the pointer must not be used again.
    CloudServiceHandler* handler = nullptr;
    bool release = false;
    int reports = 0;
};

TEST_F(CloudWebServicesManagerTest, AListenerEndingItsHandlerInsideAReportStopsItCleanly)
{
    // The first round shuts the handler down and keeps it in the map; the second lets it go
    // altogether.
    for (const bool release : {false, true})
    {
        SCOPED_TRACE(release);
        RecordingRestTransport transport;
        EndingHandlerListener listener;
        CloudServiceHandler* handler = m_Manager->GetServiceHandler(kCloudServiceAnalytics);
        CloudServiceHandler* editor = m_Manager->GetServiceHandler(kCloudServiceEditor);
        listener.handler = handler;
        listener.release = release;
        handler->SetTransport(transport);
        handler->SetListener(&listener);
        ASSERT_TRUE(handler->Initialize(m_Base, EngineString("proj")));
        // Initialised second, so it follows the analytics handler in the list and is reached only
        // if the walk gets past the blanked entry.
        ASSERT_TRUE(editor->Initialize(m_Base, EngineString("proj")));
        ASSERT_TRUE(handler->DownloadFile(EngineString("a"), EngineString("https://c.invalid/a"), nullptr));
        ASSERT_TRUE(handler->DownloadFile(EngineString("b"), EngineString("https://c.invalid/b"), nullptr));
        // Only the first download is answered; the second is still waiting when the listener ends
        // the handler.
        transport.At(0).Answer(200, "", "a");
        NextFrame();
        EXPECT_EQ(1, listener.reports);
        // One entry was blanked by the shutdown inside the report, the other by the editor's own
        // answer, and both were unlinked after the walk.
        EXPECT_EQ(0u, m_Manager->GetFrameListSize()) << "the editor's handler still had its first update";
        for (size_t i = 0; i < transport.Count(); ++i)
            EXPECT_TRUE(transport.At(i).released.load()) << "the second download is dropped: " << i;
        // Another frame shows that the ended handler is not called again.
        NextFrame();
        EXPECT_EQ(1, listener.reports);
        // In the release round the handler is already freed. In the other the map still holds it,
        // and it must go before this round's listener and transport do.
        if (!release)
        {
            EXPECT_FALSE(handler->IsInitialized());
            handler->Release();
        }
        // Empties the map entry, so that the next round gets a new editor handler that can be
        // initialised.
        editor->Release();
    }
}

TEST_F(CloudWebServicesManagerTest, OperationsOfAHandlerNotInitialisedFail)
{
    // Never given a base folder or a manager, so each call has to fail on the handler's own state.
    CloudServiceHandler handler(kCloudServiceAnalytics);
    EngineString text;
    EXPECT_FALSE(handler.Flush());
    EXPECT_FALSE(handler.DownloadFile(EngineString("a"), EngineString("u"), nullptr));
    EXPECT_FALSE(handler.WriteFile(EngineString("a"), "x", 1));
    EXPECT_FALSE(handler.ReadFile(EngineString("a"), text));
    EXPECT_FALSE(handler.ReadFileAsync(EngineString("a")));
    EXPECT_FALSE(handler.Shutdown());
    EXPECT_TRUE(handler.Update()) << "leaves the frame list";
    // An empty base folder is refused before any path is built from it.
    EXPECT_FALSE(handler.Initialize(EngineString(), EngineString("proj")));
}
} // namespace
} // namespace VantoEngine::Analytics
