#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "Runtime/Networking/NetworkManager.h"
#include "Runtime/Networking/PingWorker.h"
#include "Runtime/Objects/GameObjectTestSupport.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Testing/LogCapture.h"

// Echo measurements through the network manager's ping worker. Only the loopback address is pinged; where
// the kernel refuses the datagram socket (outside its ping group range) the ping ends with -1.
namespace ping_worker_tests
{
namespace
{
class PingWorkerTest : public testing::Test
{
protected:
    void SetUp() override
    {
        EnsureGameObjectClassesInitialized();
        m_Previous = GetManagerByIndex(ManagerContext::kNetworkManager);
        m_Manager =
            static_cast<NetworkManager*>(Object::Produce(&TypeOf::NetworkManager, 0, kMemTest, kCreateObjectDefault));
        SetManagerByIndex(ManagerContext::kNetworkManager, m_Manager);
    }
    void TearDown() override
    {
        if (m_Manager != nullptr)
            DestroyAndFreeObject(m_Manager);
        SetManagerByIndex(ManagerContext::kNetworkManager, m_Previous);
    }

    // Runs the manager's frames until the ping is done. The limit only ends a broken test.
    bool PumpUntilDone(PingTime& ping)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!ping.IsDone())
        {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            m_Manager->PollAndSync();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    NetworkManager* m_Manager = nullptr;
    Object* m_Previous = nullptr;
};
} // namespace

TEST(IcmpChecksumTest, SumsWordsInMemoryOrderAndChecksItself)
{
    // The worked example of the Internet checksum's definition.
    const uint8_t example[] = {0x00, 0x01, 0xF2, 0x03, 0xF4, 0xF5, 0xF6, 0xF7};
    const uint16_t checksum = IcmpChecksum(example, sizeof(example));
    uint8_t stored[2];
    std::memcpy(stored, &checksum, 2);
    EXPECT_EQ(0x22, stored[0]);
    EXPECT_EQ(0x0D, stored[1]);

    // An echo request with its checksum in place sums to zero, at an odd length too.
    for (size_t length : {64u, 63u})
    {
        std::vector<uint8_t> request(length, 'X');
        request[0] = 8;
        std::memset(request.data() + 1, 0, 7);
        const uint16_t sum = IcmpChecksum(request.data(), request.size());
        std::memcpy(request.data() + 2, &sum, 2);
        EXPECT_EQ(0, IcmpChecksum(request.data(), request.size())) << length;
    }
    EXPECT_EQ(0xFFFF, IcmpChecksum(nullptr, 0));
}

TEST_F(PingWorkerTest, PingingTheLoopbackAnswersOrReportsMinusOneWhereRefused)
{
    LogCapture log;
    PingTime* ping = m_Manager->QueuePing("127.0.0.1");
    ASSERT_TRUE(PumpUntilDone(*ping));
    if (log.Contains("Cannot open socket"))
        EXPECT_EQ(-1, ping->GetTime());
    else
        EXPECT_LE(0, ping->GetTime());
    ping->Release();
}

// Addresses the worker refuses: each ping still ends, with -1 and its message.
TEST_F(PingWorkerTest, AnUnusableAddressEndsThePingWithMinusOne)
{
    struct Case
    {
        const char* address;
        const char* error;
    };
    const Case cases[] = {
        {"", "No IP present in PingTime structure."},
        {"::ffff:127.0.0.1", "Ping address is IPv4 mapped to IPv6, but we do not handle mapped addresses."},
    };
    LogCapture log;
    std::vector<PingTime*> pings;
    for (const Case& c : cases)
        pings.push_back(m_Manager->QueuePing(c.address));
    EXPECT_EQ(2u, m_Manager->GetPendingPingCount());
    for (size_t i = 0; i < pings.size(); ++i)
    {
        SCOPED_TRACE(cases[i].error);
        ASSERT_TRUE(PumpUntilDone(*pings[i]));
        EXPECT_EQ(-1, pings[i]->GetTime());
        EXPECT_TRUE(log.Contains(cases[i].error));
        pings[i]->Release();
    }
}

// Records still queued when the manager goes are released by it; the callers' references stay good.
TEST_F(PingWorkerTest, DestroyingTheManagerReleasesTheQueuedPings)
{
    PingTime* first = m_Manager->QueuePing("127.0.0.1");
    PingTime* second = m_Manager->QueuePing("127.0.0.1");
    m_Manager->PollAndSync(); // the first goes to the worker
    DestroyAndFreeObject(m_Manager);
    m_Manager = nullptr;
    EXPECT_TRUE(first->IsDone());
    EXPECT_FALSE(second->IsDone());
    EXPECT_EQ(-1, second->GetTime());
    first->Release();
    second->Release();
}
} // namespace ping_worker_tests
