/*
 * Drives connect clients through whole sessions and checks the states they pass and the events
 * they leave in the archive. The fixture gives each test its own folder, preference file and
 * services manager, whose handler does the real reading and archiving. A typical test starts a
 * session, pumps the handler until the cached configuration is applied, ends the session and then
 * loads the archived blocks. The session has to end before the archive is read, because
 * ArchivedEvents shuts the handler down to get its blocks written.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "Runtime/Analytics/CloudWebServicesManager.h"
#include "Runtime/Analytics/DataBlock.h"
#include "Runtime/Analytics/DeviceQueries.h"
#include "Runtime/Analytics/EventArchive.h"
#include "Runtime/Analytics/QueuedEvent.h"
#include "Runtime/Analytics/VantoAnalytics.h"
#include "Runtime/Analytics/VantoConnectClient.h"
#include "Runtime/Analytics/VantoConnectService.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Files/FileUtilities.h"
#include "Runtime/Objects/AllTypesForTests.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Platform/PlayerPrefs.h"
#include "Runtime/Player/PlayerLoop.h"
#include "Testing/TemporaryFolder.h"

using namespace VantoEngine::Analytics;

namespace
{
// Clients are local to the test bodies, so they are destroyed before TearDown removes the manager
// whose handler they use.
class VantoConnectClientTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Folder.Create("vanto-connect-client"));
        // Redirected before any client exists, since the cloud user identifier and sometimes the
        // stored values go through the preferences.
        PlayerPrefs::SetFilePath(m_Folder.GetPath() + "/prefs");
        m_Base = m_Folder.GetPath().c_str();
        // The client's handler is the services manager's.
        EnsureAllTypesInitialized();
        auto* manager = VANTO_NEW(CloudWebServicesManager, kMemBaseObject)(kMemBaseObject);
        Object::AssignNewInstanceID(manager);
        SetManagerByIndex(ManagerContext::kCloudWebServicesManager, manager);
    }
    void TearDown() override
    {
        Object* manager = GetManagerByIndex(ManagerContext::kCloudWebServicesManager);
        // The slot is emptied before the manager is destroyed, so that no lookup can return a
        // dying object.
        SetManagerByIndex(ManagerContext::kCloudWebServicesManager, nullptr);
        DestroyAndFreeObject(manager);
        PlayerPrefs::SetFilePath("");
    }

    // Every archived block of the client's service, oldest first, loaded as a later run would.
    std::vector<std::vector<std::string>> ArchivedEvents(std::vector<std::string>* headers = nullptr)
    {
        // The handler outlives the client in the manager; letting it go finishes its block writes.
        if (CloudServiceHandler* handler = GetCloudWebServicesManagerPtr()->GetServiceHandler(kCloudServiceAnalytics))
            handler->Shutdown();
        // The path holds the project name "proj", so only clients made with that identifier and
        // m_Base show up here.
        const EngineString archive((m_Folder.GetPath() + "/Vanto/proj/Analytics/ArchivedEvents").c_str());
        std::vector<std::vector<std::string>> blocks;
        for (const EngineString& name : ListArchivedBlocks(archive))
        {
            DataBlock block;
            block.rootFolder = archive;
            char buffer[64];
            EXPECT_TRUE(block.Load(name, buffer, sizeof(buffer)));
            std::vector<std::string> texts;
            for (const QueuedEvent* event : block.events)
                texts.emplace_back(event->text.c_str());
            blocks.push_back(texts);
            // Filled in step with the blocks, so headers[i] belongs to blocks[i].
            if (headers != nullptr)
                headers->emplace_back(block.sessionHeader.c_str());
        }
        return blocks;
    }

    TemporaryFolder m_Folder;
    EngineString m_Base;
};

AcceptedAnalyticsEvent Custom(const char* name)
{
    return AcceptedAnalyticsEvent(UserCustomEvent(name));
}

// The cached configuration is read on the handler's job thread and finished in its frame update.
void PumpUntilNot(VantoConnectClient& client, ConnectState state)
{
    // The limit turns a read that never arrives into a failed state check in the caller instead of
    // a test that hangs.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (client.GetState() == state && std::chrono::steady_clock::now() < giveUp)
    {
        client.GetHandler()->Update();
        std::this_thread::yield();
    }
}

// Needs a client with a data path: without one the configuration is ready within the first call,
// and the check for Configuring fails. A failed ASSERT leaves only this helper, and the test body
// goes on.
void StartRunning(VantoConnectClient& client, uint64_t sessionId, uint64_t elapsedMs)
{
    client.OnSessionStateChanged(kSessionStarted, sessionId, elapsedMs);
    ASSERT_EQ(kConnectConfiguring, client.GetState());
    PumpUntilNot(client, kConnectConfiguring);
    ASSERT_EQ(kConnectRunning, client.GetState());
}

// Shortens an event to its type so that whole sequences can be compared. A text without a type
// comes back unchanged.
std::string TypeOf(const std::string& text)
{
    const size_t start = text.find("\"type\":\"");
    if (start == std::string::npos)
        return text;
    // The searched key is 8 characters long. In {"type":"appStart"} it is found at 1, the value
    // begins at 9 and the closing quote is at 17, which gives 17 - 9 = 8 characters.
    const std::string type = text.substr(start + 8, text.find('"', start + 8) - start - 8);
    // An analytics event line stands for itself.
    return type == "custom" ? text : type;
}

// The first run must leave six events in a fixed order. The second finds the install flag and the
// device hash stored and adds only a start and a stop.
TEST_F(VantoConnectClientTest, FirstStartReportsTheInstallationThenTheHeldBackEventsAndARestartOnlyStarts)
{
    {
        VantoConnectClient client(m_Base, EngineString("proj"));
        client.Accept(Custom("held")); // before the session runs: kept
        EXPECT_EQ(1u, client.GetPendingCount());
        StartRunning(client, 77, 0);
        EXPECT_EQ(0u, client.GetPendingCount());
        client.Accept(Custom("a"));
        client.OnSessionStateChanged(kSessionEnded, 77, 0);
        EXPECT_EQ(kConnectStopped, client.GetState());
        // The end of the session released the handler, not merely stopped it.
        EXPECT_EQ(nullptr, client.GetHandler());
    }
    std::vector<std::string> headers;
    std::vector<std::string> events;
    for (const std::vector<std::string>& block : ArchivedEvents(&headers))
        for (const std::string& text : block)
            events.push_back(TypeOf(text));
    // StartRunning raises its own events before it hands over the pending list, so "held" follows
    // "deviceInfo" although it was accepted first. The running time is 0, so there is no
    // "appRunning".
    EXPECT_EQ(
        (std::vector<std::string>{"appStart", "appInstall", "deviceInfo", FormatAnalyticsEventLine(Custom("held")),
                                  FormatAnalyticsEventLine(Custom("a")), "appStop"}),
        events);
    ASSERT_FALSE(headers.empty());
    EXPECT_NE(std::string::npos, headers[0].find("\"sessionid\":77")) << headers[0];
    EXPECT_NE(std::string::npos, headers[0].find("\"appid\":\"proj\"")) << headers[0];

    // Same device and versions: the next run starts only.
    {
        VantoConnectClient next(m_Base, EngineString("proj"));
        StartRunning(next, 78, 0);
        next.OnSessionStateChanged(kSessionEnded, 78, 0);
    }
    const std::vector<std::vector<std::string>> blocks = ArchivedEvents();
    std::vector<std::string> later;
    for (size_t b = 0; b < blocks.size(); ++b)
        for (const std::string& text : blocks[b])
            later.push_back(TypeOf(text));
    // Guards the iterator arithmetic below, which needs at least two elements.
    ASSERT_GE(later.size(), 2u);
    EXPECT_EQ((std::vector<std::string>{"appStart", "appStop"}),
              std::vector<std::string>(later.end() - 2, later.end()));
    // The blocks of the first run are still in the archive, so six earlier events and two new ones
    // make eight.
    EXPECT_EQ(events.size() + 2, later.size());
}

// Prepares the stored values of an installed application whose only outdated fact is its version.
// That must give an update event next to the device report, and no second install event.
TEST_F(VantoConnectClientTest, ANewApplicationVersionPostsAnUpdateWithOnlyThatVersion)
{
    {
        VantoConnectClient client(m_Base, EngineString("proj"));
        PersistentValues& values = client.GetValues();
        values.appInstalled = true;
        values.engineVersion = GetEngineVersion();
        values.appVersion = "0.0-older";
        // Any value other than the real hash will do; with a matching one the device report, and
        // the update with it, would be skipped.
        values.appInfoHash = 1;
        // Saved now because the first configuration read loads the values again, and changes held
        // only in memory would not count.
        ASSERT_TRUE(client.SaveValues());
        StartRunning(client, 5, 0);
        EXPECT_EQ(GetApplicationVersion(), client.GetValues().appVersion);
        EXPECT_NE(1u, client.GetValues().appInfoHash);
        client.OnSessionStateChanged(kSessionEnded, 5, 0);
    }
    std::vector<std::string> texts;
    for (const std::vector<std::string>& block : ArchivedEvents())
        texts.insert(texts.end(), block.begin(), block.end());
    ASSERT_EQ(4u, texts.size());
    EXPECT_EQ("appStart", TypeOf(texts[0]));
    EXPECT_EQ("appUpdate", TypeOf(texts[1]));
    // The engine version was stored as current, so its field must be missing from the update.
    EXPECT_EQ(std::string::npos, texts[1].find("vanto_ver")) << texts[1];
    // An empty version would be found in any text, so the search is made only when there is
    // something to look for.
    if (!GetApplicationVersion().empty())
    {
        EXPECT_NE(std::string::npos, texts[1].find(GetApplicationVersion().c_str())) << texts[1];
    }
    EXPECT_EQ("deviceInfo", TypeOf(texts[2]));
    EXPECT_EQ("appStop", TypeOf(texts[3]));
}

// Walks one client through two sessions and checks what each pause and resume adds to the archive.
TEST_F(VantoConnectClientTest, PauseSendsTheRunningTimeAndResumeFollowsTheSession)
{
    VantoConnectClient client(m_Base, EngineString("proj"));
    StartRunning(client, 9, 0);
    // Set after the start, because the first read would load the stored values over it. The next
    // pause saves it, and the last lines of the test look for it.
    client.GetValues().configEtag = "\"saved\"";
    // 10500 ms are cut to 10 whole seconds, the duration expected further down.
    client.OnSessionStateChanged(kSessionPaused, 9, 10500);
    EXPECT_EQ(kConnectPaused, client.GetState());
    // Same session: straight back to running.
    client.OnSessionStateChanged(kSessionResumed, 9, 10500);
    EXPECT_EQ(kConnectRunning, client.GetState());
    // Under a second of running time: no "appRunning".
    client.OnSessionStateChanged(kSessionPaused, 9, 999);
    // A new session goes through configuring (the cached configuration stands) to running.
    client.OnSessionStateChanged(kSessionResumed, 10, 0);
    // Needs no pumping: the first read is done, so configuring is finished within the same call.
    EXPECT_EQ(kConnectRunning, client.GetState());
    client.OnSessionStateChanged(kSessionEnded, 10, 0);

    std::vector<std::string> texts;
    std::vector<std::string> headers;
    for (const std::vector<std::string>& block : ArchivedEvents(&headers))
        texts.insert(texts.end(), block.begin(), block.end());
    std::vector<std::string> running;
    for (const std::string& text : texts)
        if (TypeOf(text) == "appRunning")
            running.push_back(text);
    ASSERT_EQ(1u, running.size());
    EXPECT_NE(std::string::npos, running[0].find("\"duration\":10,")) << running[0];
    // One start for session 9 and one for session 10; the resume of session 9 adds none.
    EXPECT_EQ(2,
              std::count_if(texts.begin(), texts.end(), [](const std::string& t) { return TypeOf(t) == "appStart"; }));
    // The constructor loads the stored values, so the tag can be checked without starting a
    // session.
    VantoConnectClient next(m_Base, EngineString("proj"));
    EXPECT_STREQ("\"saved\"", next.GetValues().configEtag.c_str());
}

// Pauses while the first read is still awaited. The resume has to go back to waiting for that read
// and must not start another.
TEST_F(VantoConnectClientTest, APauseBeforeTheFirstConfigurationKeepsWaitingForIt)
{
    VantoConnectClient client(m_Base, EngineString("proj"));
    client.OnSessionStateChanged(kSessionStarted, 3, 0);
    ASSERT_EQ(kConnectConfiguring, client.GetState());
    client.OnSessionStateChanged(kSessionPaused, 3, 0);
    EXPECT_EQ(kConnectPaused, client.GetState());
    client.OnSessionStateChanged(kSessionResumed, 3, 0);
    EXPECT_EQ(kConnectConfiguring, client.GetState());
    // A request is built only once the first read has been applied, so an address here would mean
    // that configuring had already been finished.
    EXPECT_TRUE(client.GetLastConfigurationRequest().url.empty()) << "no second request while the first is awaited";
    // The one read asked for at the start brings it to running.
    PumpUntilNot(client, kConnectConfiguring);
    EXPECT_EQ(kConnectRunning, client.GetState());
}

// Ends the session right after the start, without an Update in between, so the read may still be
// running or may just have reported. Repeating it 20 times gives the job thread a chance to be at
// different points.
TEST_F(VantoConnectClientTest, AnEndWithTheConfigurationReadInFlightLeavesNothingBehind)
{
    for (int round = 0; round < 20; ++round)
    {
        VantoConnectClient client(m_Base, EngineString("proj"));
        client.OnSessionStateChanged(kSessionStarted, 3, 0);
        client.OnSessionStateChanged(kSessionEnded, 3, 0);
        EXPECT_EQ(kConnectStopped, client.GetState());
        // A later start initialises the handler again and configures as the first time.
        if (round == 0)
        {
            // The same client is used again: its handler was released by the end of session 3, so
            // this start has to fetch and initialise it once more.
            StartRunning(client, 4, 0);
            client.OnSessionStateChanged(kSessionEnded, 4, 0);
        }
    }
    if (CloudServiceHandler* handler = GetCloudWebServicesManagerPtr()->GetServiceHandler(kCloudServiceAnalytics))
        handler->Update(); // no listener left to report to
}

// The cases form one chain, each starting in the state the previous one left, so their order
// matters.
TEST_F(VantoConnectClientTest, StateRequestsGoThroughTheFilter)
{
    struct Case
    {
        ConnectState requested;
        bool taken;
        ConnectState after;
    };
    // No persistent data path: nothing to read, the configuration is ready when the change is over.
    VantoConnectClient client{EngineString(), EngineString(), EngineString("abc")};
    // Running from Initialized lands in Running here: with no read to wait for, the nested request
    // made by OnConfigurationReady is over before RequestState returns. After Stopped, Running is
    // refused until Initialized has been asked for.
    for (const Case& c :
         {Case{kConnectRunning, false, kConnectNone}, Case{kConnectPaused, false, kConnectNone},
          Case{kConnectInitialized, true, kConnectInitialized}, Case{kConnectInitialized, false, kConnectInitialized},
          Case{kConnectPaused, false, kConnectInitialized}, Case{kConnectRunning, true, kConnectRunning},
          Case{kConnectPaused, true, kConnectPaused}, Case{kConnectStopped, true, kConnectStopped},
          Case{kConnectRunning, false, kConnectStopped}})
    {
        // All cases share the two checks below, so the trace names the one that failed. It is
        // built before the request and shows the state the case started from.
        SCOPED_TRACE(testing::Message() << c.requested << " from " << client.GetState());
        EXPECT_EQ(c.taken, client.RequestState(c.requested));
        EXPECT_EQ(c.after, client.GetState());
    }
    EXPECT_STREQ("local.abc", client.GetApplicationId().c_str());
}

// The counterpart of the case above that ends in Running: with a data path the read is under way,
// and without an Update nobody applies it, so the client is still configuring. The destructor then
// has to deal with the unfinished read.
TEST_F(VantoConnectClientTest, RunningFromInitializedEntersConfiguring)
{
    VantoConnectClient client(m_Base, EngineString("proj"));
    ASSERT_TRUE(client.RequestState(kConnectInitialized));
    ASSERT_TRUE(client.RequestState(kConnectRunning));
    EXPECT_EQ(kConnectConfiguring, client.GetState());
}

TEST_F(VantoConnectClientTest, ACachedConfigurationTurningSendingOffDropsTheHeldBackEvents)
{
    {
        // The file has to be in place before the session starts, because it is read only once per
        // client.
        ASSERT_TRUE(CreateDirectoryRecursive(EngineString((m_Folder.GetPath() + "/Vanto/proj/Analytics").c_str())));
        std::FILE* file = std::fopen((m_Folder.GetPath() + "/Vanto/proj/Analytics/config").c_str(), "wb");
        ASSERT_NE(nullptr, file);
        std::fputs(R"({"connect":{"enabled":false}})", file);
        std::fclose(file);
        VantoConnectClient client(m_Base, EngineString("proj"));
        client.Accept(Custom("x"));
        // The StartRunning helper does not fit here, since it expects Running and this
        // configuration leads to Paused.
        client.OnSessionStateChanged(kSessionStarted, 1, 0);
        PumpUntilNot(client, kConnectConfiguring);
        EXPECT_EQ(kConnectPaused, client.GetState());
        // "x" was accepted while sending still counted as on, so it was pending until the
        // configuration was applied and then released.
        EXPECT_EQ(0u, client.GetPendingCount());
        client.Accept(Custom("y"));
        EXPECT_EQ(0u, client.GetPendingCount()) << "nothing piles up while sending is off";
    }
    // "appStop" is posted as immediate, which skips the pending list and with it the test for
    // sending. No other event may turn up here.
    for (const std::vector<std::string>& block : ArchivedEvents())
        for (const std::string& text : block)
            EXPECT_EQ("appStop", TypeOf(text));
}

// Each text must leave the defaults in force, with sending on, so the client reaches Running.
// StartRunning does the checking.
TEST_F(VantoConnectClientTest, AnOversizedOrBrokenCachedConfigurationIsIgnored)
{
    const std::string folder = m_Folder.GetPath() + "/Vanto/proj/Analytics";
    ASSERT_TRUE(CreateDirectoryRecursive(EngineString(folder.c_str())));
    const std::string off = R"({"connect":{"enabled":false}})";
    // The first text is valid JSON that turns sending off, 29 bytes followed by 65536 spaces. Only
    // the size limit keeps it from being applied, and without that the client would end in Paused.
    // The others are cut short, no JSON at all, and empty.
    for (const std::string& text : {off + std::string(kMaxConfigurationBytes, ' '), std::string("{\"connect\":{\"enab"),
                                    std::string("\xff\xfe"), std::string()})
    {
        std::FILE* file = std::fopen((folder + "/config").c_str(), "wb");
        ASSERT_NE(nullptr, file);
        std::fwrite(text.data(), 1, text.size(), file);
        std::fclose(file);
        VantoConnectClient client(m_Base, EngineString("proj"));
        StartRunning(client, 1, 0);
        client.OnSessionStateChanged(kSessionEnded, 1, 0);
    }
}

TEST_F(VantoConnectClientTest, CloudUserIdOfZerosIsReplacedAndKept)
{
    PlayerPrefs::SetString(kCloudUserIdPreference, "00000000000000000000000000000000");
    const EngineString id = GetCloudUserId(m_Base, EngineString("proj"));
    // A UUID has 16 bytes, and two hexadecimal digits for each make 32 characters without hyphens.
    EXPECT_EQ(32u, id.size());
    EXPECT_STRNE("00000000000000000000000000000000", id.c_str());
    // Getting the same identifier again shows that it was stored, since a fresh UUID would differ.
    EXPECT_EQ(id, GetCloudUserId(m_Base, EngineString("proj")));
}

// No session is started, because saving depends only on the data folder worked out in the
// constructor.
TEST_F(VantoConnectClientTest, WithoutAPersistentPathTheValuesLiveInThePreference)
{
    VantoConnectClient noPath{EngineString(), EngineString("proj")};
    noPath.GetValues().appVersion = "3.1";
    ASSERT_TRUE(noPath.SaveValues());
    EXPECT_NE(std::string::npos,
              std::string(PlayerPrefs::GetString(kPersistentValuesPreference).c_str()).find("\"app_ver\":\"3.1\""));
}

int s_RemoteNotifications = 0;
// The client takes a plain function for its notification, so the count has to live outside the
// test body.
void CountRemoteNotification()
{
    ++s_RemoteNotifications;
}

// Follows one cached document through two sessions: its settings are applied once, while the
// request for the download is built anew for each.
TEST_F(VantoConnectClientTest, ACachedPrefsSectionIsAppliedAndNoDownloadIsMade)
{
    const std::string folder = m_Folder.GetPath() + "/Vanto/proj/Analytics";
    ASSERT_TRUE(CreateDirectoryRecursive(EngineString(folder.c_str())));
    std::FILE* file = std::fopen((folder + "/config").c_str(), "wb");
    ASSERT_NE(nullptr, file);
    std::fputs(R"({"prefs":{"a":1,"b":2.5,"c":true,"d":"x"}})", file);
    std::fclose(file);

    // The counter outlives a single test run, so it is set back before the client is made.
    s_RemoteNotifications = 0;
    VantoConnectClient client(m_Base, EngineString("proj"), EngineString("local1"), &CountRemoteNotification);
    StartRunning(client, 4, 0);
    EXPECT_EQ(1, s_RemoteNotifications);
    const auto entries = client.GetRemoteSettings().GetEntries();
    ASSERT_EQ(4u, entries.size());
    // The kind follows the JSON value: 1 is an integer, 2.5 a float, true a boolean and "x" a
    // string.
    EXPECT_EQ(RemoteSetting::kInt, entries.at("a").kind);
    EXPECT_EQ(RemoteSetting::kFloat, entries.at("b").kind);
    EXPECT_EQ(RemoteSetting::kBool, entries.at("c").kind);
    EXPECT_EQ(RemoteSetting::kString, entries.at("d").kind);

    // The download that was due is built, never handed to the handler.
    const ConfigurationRequest& request = client.GetLastConfigurationRequest();
    // The address starts with the slash because the built-in endpoint is empty here.
    EXPECT_STREQ("/proj.json", request.url.c_str());
    EXPECT_EQ(0u, request.headers.count("If-None-Match")) << "no entity tag yet";
    EXPECT_STREQ("4", request.headers.at("sessionid").c_str());
    EXPECT_STREQ("local1", request.headers.at("localprojectid").c_str());
    EXPECT_STREQ("iPhonePlayer", request.headers.at("platform").c_str());

    // A new session configures again from the cached document, with the stored entity tag.
    client.GetValues().configEtag = "\"t1\"";
    client.OnSessionStateChanged(kSessionPaused, 4, 0);
    client.OnSessionStateChanged(kSessionResumed, 5, 0);
    EXPECT_EQ(kConnectRunning, client.GetState());
    EXPECT_STREQ("\"t1\"", client.GetLastConfigurationRequest().headers.at("If-None-Match").c_str());
    EXPECT_STREQ("5", client.GetLastConfigurationRequest().headers.at("sessionid").c_str());
    // Still one: the second pass reads no file and dispatches no document, so the settings are not
    // announced again.
    EXPECT_EQ(1, s_RemoteNotifications);
}

// Also shows that the request is built when there was no file to read: OnConfigurationReady does
// the first-read work with an empty text, all within the one session call.
TEST_F(VantoConnectClientTest, WithoutACloudProjectTheConfigurationIsTheLocalProjectsFile)
{
    VantoConnectClient client{EngineString(), EngineString(), EngineString("abc")};
    client.OnSessionStateChanged(kSessionStarted, 1, 0);
    EXPECT_EQ(kConnectRunning, client.GetState());
    EXPECT_STREQ("/localproject.json", client.GetLastConfigurationRequest().url.c_str());
    EXPECT_STREQ("local.abc", client.GetLastConfigurationRequest().headers.at("appid").c_str());
}

// Uses the process client as the analytics service finds it, through the global accessors, and
// then checks what remains after it is destroyed.
TEST_F(VantoConnectClientTest, TheProcessClientTakesTheServicesEventsAndHourlyCount)
{
    EXPECT_EQ(nullptr, GetVantoConnectClient());
    EXPECT_NE(nullptr, GetPlayerLoopSlots().frame[kCloudServicesUpdate]);
    CreateVantoConnectClient();
    VantoConnectClient* client = GetVantoConnectClient();
    ASSERT_NE(nullptr, client);
    CreateVantoConnectClient();
    EXPECT_EQ(client, GetVantoConnectClient()) << "one for the process";

    // This client takes the engine's own data path and not the test folder, so the count is set to
    // a known value instead of relying on what was loaded.
    client->GetValues().customEventCount = 0;
    VantoAnalytics* analytics = VantoAnalytics::Create();
    EXPECT_EQ(ResultOk, analytics->SendCustomEventName("counted"));
    // The service counted through GetConnectCustomEventPeriods, which passed the write on to the
    // client's persistent values.
    EXPECT_EQ(1u, client->GetValues().customEventCount);
    analytics->Release();

    DestroyVantoConnectClient();
    EXPECT_EQ(nullptr, GetVantoConnectClient());
    // With no client the period lives for the run, and the frame slot does nothing.
    GetPlayerLoopSlots().frame[kCloudServicesUpdate]();
    CustomEventPeriod period{123, 4};
    GetConnectCustomEventPeriods().WriteCustomEventPeriod(period);
    // Both calls find no client, so the count of 4 is written to the store for the run and read
    // back from it.
    EXPECT_EQ(4u, GetConnectCustomEventPeriods().ReadCustomEventPeriod().count);
}
} // namespace
