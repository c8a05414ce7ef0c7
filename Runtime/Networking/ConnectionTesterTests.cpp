#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "Runtime/Networking/ConnectionTester.h"
#include "Runtime/Networking/NetworkClock.h"
#include "Runtime/Networking/NetworkManager.h"
#include "Runtime/Networking/NetworkingTestSupport.h"
#include "Runtime/Objects/GameObjectTestSupport.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Shims/NetKit/Peer.h"
#include "Testing/LogCapture.h"

// The connection test against a stand-in tester: a bare kit peer on loopback that answers by hand. The wall
// clock is the test's.
namespace connection_tester_tests
{
using namespace networking_test_support;

namespace
{
double s_Now = 5000;
double TestClock()
{
    return s_Now;
}

class ConnectionTesterTest : public testing::Test
{
protected:
    void SetUp() override
    {
        EnsureGameObjectClassesInitialized();
        s_Now = 5000;
        m_Net.Install(&TestClock);
    }

    void TearDown() override
    {
        m_Net.Remove();
        m_Tester.reset();
    }

    // A running server whose connection tester is a stand-in on loopback.
    void StartWithStandIn()
    {
        ASSERT_EQ(0, m_Net.manager->InitializeServer(4, 0, "127.0.0.1"));
        m_Tester.reset(netkit::Peer::Create());
        netkit::SocketDescriptor descriptor;
        descriptor.hostAddress = "127.0.0.1";
        ASSERT_EQ(netkit::StartupResult::kStarted, m_Tester->Startup(4, 0, &descriptor, 1));
        m_Tester->SetMaximumIncomingConnections(4);
        ASSERT_TRUE(m_Net.manager->SetTesterAddress("127.0.0.1", m_Tester->GetInternalId().port));
    }

    // Runs the manager's frames and the stand-in until the condition holds; the stand-in's packets are kept.
    // The limit only ends a broken test.
    bool PumpUntil(const std::function<bool()>& done)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!done())
        {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            m_Net.manager->PollAndSync();
            while (m_Tester != nullptr)
            {
                netkit::Packet* packet = m_Tester->Receive();
                if (packet == nullptr)
                    break;
                m_Heard.push_back(
                    {packet->systemAddress, std::vector<uint8_t>(packet->data, packet->data + packet->length)});
                m_Tester->DeallocatePacket(packet);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    // The request the stand-in received, once the run asked for its test.
    const std::pair<netkit::SystemAddress, std::vector<uint8_t>>* TestRequest() const
    {
        for (const auto& heard : m_Heard)
        {
            if (!heard.second.empty() && heard.second[0] == 253)
                return &heard;
        }
        return nullptr;
    }

    void Answer(std::vector<uint8_t> bytes)
    {
        ASSERT_TRUE(m_Tester->Send(bytes.data(), static_cast<uint32_t>(bytes.size()), netkit::kPriorityHigh,
                                   netkit::kReliableOrdered, 0, TestRequest()->first, false));
    }

    TestNetworkManager m_Net;
    PeerPointer m_Tester;
    std::vector<std::pair<netkit::SystemAddress, std::vector<uint8_t>>> m_Heard;
};
} // namespace

// No tester is named: the run opens nothing, stays undetermined and fails once 61 seconds have passed;
// later frames still answer the failure.
TEST_F(ConnectionTesterTest, WithNoTesterNamedTheTestFailsAfterSixtyOneSeconds)
{
    LogCapture log;
    EXPECT_EQ(-1, m_Net.manager->TestConnection(false, false));
    ASSERT_NE(nullptr, m_Net.manager->GetTester());
    EXPECT_FALSE(m_Net.manager->GetTester()->GetPeer()->IsActive());
    EXPECT_TRUE(log.Contains("Cannot resolve connection tester address, you must be connected to the internet "
                             "before performing this or set the address to something accessible to you."));
    s_Now += 60;
    m_Net.manager->PollAndSync();
    EXPECT_EQ(-1, m_Net.manager->GetTesterStatus());
    EXPECT_FALSE(log.Contains("Timeout during connection test"));
    s_Now += 1;
    m_Net.manager->PollAndSync();
    EXPECT_EQ(-2, m_Net.manager->GetTesterStatus());
    EXPECT_TRUE(log.Contains("Timeout during connection test"));
    m_Net.manager->PollAndSync();
    EXPECT_EQ(-2, m_Net.manager->GetTesterStatus());
    EXPECT_EQ(-2, m_Net.manager->TestConnection(false, false));
    EXPECT_EQ(1u, log.CountOf("Timeout during connection test"));
}

// The run connects, asks for a test of the server's own port and turns the tester's report into a status.
TEST_F(ConnectionTesterTest, TheTestersReportBecomesTheStatus)
{
    struct Case
    {
        std::vector<uint8_t> report;
        int32_t status;
    };
    const Case cases[] = {
        {{108, 0}, 2}, {{108, 1}, 7}, {{108, 2}, 8}, {{108, 3}, 5}, {{108, 4}, 6}, {{108, 9}, -2}, {{254}, 3},
    };
    StartWithStandIn();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(static_cast<int>(c.report.back()));
        m_Heard.clear();
        LogCapture log;
        EXPECT_EQ(-1, m_Net.manager->TestConnection(false, true));
        ASSERT_TRUE(PumpUntil([&] { return TestRequest() != nullptr; }));
        const std::vector<uint8_t>& request = TestRequest()->second;
        ASSERT_EQ(5u, request.size());
        const uint32_t port =
            uint32_t{request[1]} << 24 | uint32_t{request[2]} << 16 | uint32_t{request[3]} << 8 | request[4];
        EXPECT_EQ(m_Net.manager->LocalPort(), port);
        Answer(c.report);
        ASSERT_TRUE(PumpUntil([&] { return m_Net.manager->GetTesterStatus() != -1; }));
        EXPECT_EQ(c.status, m_Net.manager->GetTesterStatus());
        EXPECT_EQ(c.status == -2, log.Contains("Connection Tester returned invalid NAT type."));
        EXPECT_EQ(0, m_Net.manager->GetTester()->GetTestMode());
        EXPECT_FALSE(m_Net.manager->GetTester()->GetPeer()->IsActive());
    }
}

TEST_F(ConnectionTesterTest, TheTesterClosingTheConnectionFailsTheTest)
{
    StartWithStandIn();
    LogCapture log;
    m_Net.manager->SetDebugLevel(1);
    m_Net.manager->TestConnection(false, false);
    ASSERT_TRUE(PumpUntil([&] { return TestRequest() != nullptr; }));
    m_Tester->CloseConnection(TestRequest()->first, true);
    ASSERT_TRUE(PumpUntil([&] { return m_Net.manager->GetTesterStatus() != -1; }));
    EXPECT_EQ(-2, m_Net.manager->GetTesterStatus());
    EXPECT_TRUE(log.Contains("Disconnected from connection tester."));
}

// The tester reaching the server's own peer ends the test as reachable.
TEST_F(ConnectionTesterTest, TheTesterConnectingToThisPeerEndsTheTestAsReachable)
{
    StartWithStandIn();
    m_Net.manager->TestConnection(false, false);
    ASSERT_TRUE(m_Tester->Connect("127.0.0.1", m_Net.manager->LocalPort(), "", 0));
    ASSERT_TRUE(PumpUntil([&] { return m_Net.manager->GetTesterStatus() != -1; }));
    EXPECT_EQ(2, m_Net.manager->GetTesterStatus());
    EXPECT_TRUE(m_Net.manager->GetPlayers().empty());
}
} // namespace connection_tester_tests
