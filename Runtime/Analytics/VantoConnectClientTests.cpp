#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Analytics/CloudWebServicesManager.h"
#include "Runtime/Analytics/DataBlock.h"
#include "Runtime/Analytics/EventArchive.h"
#include "Runtime/Analytics/QueuedEvent.h"
#include "Runtime/Analytics/VantoAnalytics.h"
#include "Runtime/Analytics/VantoConnectClient.h"
#include "Runtime/Analytics/VantoConnectService.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Objects/AllTypesForTests.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Platform/PlayerPrefs.h"
#include "Runtime/Player/PlayerLoop.h"
#include "Testing/TemporaryFolder.h"

using namespace VantoEngine::Analytics;

namespace
{
class VantoConnectClientTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Folder.Create("vanto-connect-client"));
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
        SetManagerByIndex(ManagerContext::kCloudWebServicesManager, nullptr);
        DestroyAndFreeObject(manager);
        PlayerPrefs::SetFilePath("");
    }

    // Every archived block of the client's service, oldest first, loaded as a later run would.
    std::vector<std::vector<std::string>> ArchivedEvents(std::vector<std::string>* headers = nullptr)
    {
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

TEST_F(VantoConnectClientTest, SessionEventsAreArchivedAndSurviveARestart)
{
    {
        VantoConnectClient client(m_Base, EngineString("proj"));
        ASSERT_NE(nullptr, client.GetHandler());
        ASSERT_TRUE(client.GetHandler()->IsInitialized());
        // Groups of two from the configuration's queue limit.
        client.GetConfigListeners().Dispatch(R"({"connect":{"session":{"grouping":{"max_num_in_queue":2}}}})");
        client.Accept(Custom("before")); // no session yet: refused
        client.OnSessionStateChanged(kSessionStarted, 77);
        for (const char* name : {"a", "b", "c"})
            client.Accept(Custom(name));
        client.OnSessionStateChanged(kSessionEnded, 77);
    }
    std::vector<std::string> headers;
    const std::vector<std::vector<std::string>> blocks = ArchivedEvents(&headers);
    // The session's own start and stop events frame the accepted ones.
    ASSERT_EQ(3u, blocks.size());
    ASSERT_EQ(2u, blocks[0].size());
    EXPECT_EQ(0u, blocks[0][0].rfind("{\"type\":\"appStart\",\"ts\":", 0)) << blocks[0][0];
    EXPECT_EQ(FormatAnalyticsEventLine(Custom("a")), blocks[0][1]);
    EXPECT_EQ((std::vector<std::string>{FormatAnalyticsEventLine(Custom("b")), FormatAnalyticsEventLine(Custom("c"))}),
              blocks[1]);
    ASSERT_EQ(1u, blocks[2].size());
    EXPECT_EQ(0u, blocks[2][0].rfind("{\"type\":\"appStop\",\"ts\":", 0)) << blocks[2][0];
    EXPECT_EQ("{\"sessionid\":77}", headers[0]);
}

TEST_F(VantoConnectClientTest, DisabledByConfigurationArchivesNothing)
{
    {
        VantoConnectClient client(m_Base, EngineString("proj"));
        client.GetConfigListeners().Dispatch(R"({"connect":{"enabled":false}})");
        client.OnSessionStateChanged(kSessionStarted, 1);
        client.Accept(Custom("x"));
    }
    EXPECT_TRUE(ArchivedEvents().empty());
}

TEST_F(VantoConnectClientTest, ValuesAreSavedAtSessionStartAndLoadedByTheNextRun)
{
    {
        VantoConnectClient client(m_Base, EngineString("proj"));
        client.GetValues().appInstalled = true;
        client.GetValues().configEtag = "\"e1\"";
        client.OnSessionStateChanged(kSessionStarted, 5);
    }
    {
        VantoConnectClient next(m_Base, EngineString("proj"));
        EXPECT_TRUE(next.GetValues().appInstalled);
        EXPECT_STREQ("\"e1\"", next.GetValues().configEtag.c_str());
    }

    // Without a persistent data path: no archive, the values in the preference.
    VantoConnectClient noPath{EngineString(), EngineString("proj")};
    EXPECT_FALSE(noPath.GetHandler()->IsInitialized());
    noPath.GetValues().appVersion = "3.1";
    ASSERT_TRUE(noPath.SaveValues());
    EXPECT_NE(std::string::npos,
              std::string(PlayerPrefs::GetString(kPersistentValuesPreference).c_str()).find("\"app_ver\":\"3.1\""));
}

TEST_F(VantoConnectClientTest, TheProcessClientTakesTheServicesEventsAndHourlyCount)
{
    EXPECT_EQ(nullptr, GetVantoConnectClient());
    EXPECT_NE(nullptr, GetPlayerLoopSlots().frame[kCloudServicesUpdate]);
    CreateVantoConnectClient();
    VantoConnectClient* client = GetVantoConnectClient();
    ASSERT_NE(nullptr, client);
    CreateVantoConnectClient();
    EXPECT_EQ(client, GetVantoConnectClient()) << "one for the process";

    client->GetValues().customEventCount = 0;
    VantoAnalytics* analytics = VantoAnalytics::Create();
    EXPECT_EQ(ResultOk, analytics->SendCustomEventName("counted"));
    EXPECT_EQ(1u, client->GetValues().customEventCount);
    analytics->Release();

    DestroyVantoConnectClient();
    EXPECT_EQ(nullptr, GetVantoConnectClient());
    // With no client the period lives for the run, and the frame slot does nothing.
    GetPlayerLoopSlots().frame[kCloudServicesUpdate]();
    CustomEventPeriod period{123, 4};
    GetConnectCustomEventPeriods().WriteCustomEventPeriod(period);
    EXPECT_EQ(4u, GetConnectCustomEventPeriods().ReadCustomEventPeriod().count);
}
} // namespace
