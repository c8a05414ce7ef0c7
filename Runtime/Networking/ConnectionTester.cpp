/*
 * Drives a connection test as a small state machine over a private network peer. Start opens the
 * peer and connects it to the tester; Poll, called repeatedly, drains the received packets, sends
 * the request once the connection stands and turns the answer into a status. The test mode doubles
 * as the running flag: a verdict, a timeout or Finish sets it to 0, after which Poll only repeats
 * the stored status.
 */
#include "Runtime/Networking/ConnectionTester.h"

#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Networking/NetworkBitStream.h"
#include "Runtime/Networking/NetworkClock.h"
#include "Runtime/Networking/NetworkLog.h"
#include "Runtime/Networking/NetworkManager.h"
#include "Shims/NetKit/Peer.h"

namespace
{
// The first byte of a packet names its message: 253 opens the request sent from here, while 108
// and 254 open the tester's answers.
constexpr uint8_t kMessageTestRequest = 253;
constexpr uint8_t kMessageNatTypeReport = 108;
constexpr uint8_t kMessageTestedReachable = 254;

// The tester's NAT-type codes, as statuses.
int32_t StatusOfNatType(uint8_t code)
{
    // Indexed by the code: 0 gives 2, 3 gives 5, 4 gives 6. Codes from 5 up lie outside the table
    // and count as a failed test, -2.
    constexpr int32_t kStatuses[] = {2, 7, 8, 5, 6};
    return code < sizeof(kStatuses) / sizeof(kStatuses[0]) ? kStatuses[code] : -2;
}
} // namespace

// Defined here because the header only forward-declares the peer. A peer made by Create has to go
// back through Destroy, not delete.
void ConnectionTestRun::PeerDeleter::operator()(netkit::Peer* peer) const
{
    netkit::Peer::Destroy(peer);
}

// The clock starts at construction, so time that passes before Start counts towards the timeout.
ConnectionTestRun::ConnectionTestRun(int32_t testMode, const netkit::SystemAddress& tester)
    : m_TestMode(testMode), m_Peer(netkit::Peer::Create()), m_Plugin(std::make_unique<netkit::NatPunchthroughClient>()),
      m_Tester(tester), m_StartTime(GetNetworkWallClock())
{
}

// The plugin is detached while both it and the peer are alive, then freed before the peer;
// otherwise the peer could be left pointing at a freed plugin.
ConnectionTestRun::~ConnectionTestRun()
{
    if (m_AttachedPlugin != nullptr && m_Peer != nullptr)
        m_Peer->DetachPlugin(m_AttachedPlugin);
    m_AttachedPlugin = nullptr;
    m_Plugin.reset();
    m_Peer.reset();
}

bool ConnectionTestRun::Start()
{
    // An address still 0 names no tester: nothing is opened for it.
    if (m_Tester.binaryAddress == 0)
        return false;
    netkit::SocketDescriptor descriptor;
    if (m_Peer->Startup(1, 0, &descriptor, 1) != netkit::StartupResult::kStarted)
    {
        NetLogError(CurrentNetworkDebugLevel(), "Failed to initialize network interface for the connection test.");
        return false;
    }
    // A refused plugin does not stop the run. The attached pointer then stays null, which only the
    // punch-through test in mode 1 trips over.
    if (m_Peer->AttachPlugin(m_Plugin.get()))
        m_AttachedPlugin = m_Plugin.get();
    if (!m_Peer->Connect(m_Tester.ToString(false).c_str(), m_Tester.port, "", 0, 0, 12, 500, 0))
    {
        NetLogError(CurrentNetworkDebugLevel(), "Failed to connect to connection tester at %s",
                    m_Tester.ToString().c_str());
        return false;
    }
    return true;
}

// The peer is stopped but not destroyed, so GetPeer stays valid until the run itself goes.
void ConnectionTestRun::ShutDown()
{
    m_Peer->Shutdown(200, 0, netkit::kPriorityLow);
}

void ConnectionTestRun::Finish(int32_t status)
{
    m_Status = status;
    // With mode 0 Poll skips both the timeout and the packets, so the given status stays.
    m_TestMode = 0;
    ShutDown();
}

int32_t ConnectionTestRun::Poll()
{
    const int32_t debugLevel = CurrentNetworkDebugLevel();
    // Checked before the peer's state, so that a run whose peer never started also ends with -2
    // instead of staying at -1.
    if (m_TestMode > 0 && GetNetworkWallClock() - m_StartTime >= kTimeoutSeconds)
    {
        WarningString("Timeout during connection test");
        m_TestMode = 0;
        // Kept, so that the failure is still what later polls answer.
        m_Status = -2;
        return -2;
    }
    if (!m_Peer->IsActive() || m_TestMode <= 0)
        return m_Status;
    while (netkit::Packet* packet = m_Peer->Receive())
    {
        const std::string sender = packet->systemAddress.ToString();
        // An empty packet has no first byte to read; -1 sends it to the default branch.
        const int identifier = packet->length > 0 ? packet->data[0] : -1;
        switch (identifier)
        {
        case netkit::kMessageConnectionAccepted:
            SendTestRequest();
            break;
        case netkit::kMessageConnectionAttemptFailed:
            NetLogInfo(debugLevel, "Failed to connect to connection tester at %s", sender.c_str());
            m_Status = -2;
            ShutDown();
            break;
        case netkit::kMessageAlreadyConnected:
            NetLogInfo(debugLevel, "Already connected to connection tester, attempting to trigger new test.");
            SendTestRequest();
            break;
        case netkit::kMessageNoFreeIncomingConnections:
            NetLogError(debugLevel, "The connection tester is not accepting new connections, test finished.");
            m_Status = -2;
            ShutDown();
            break;
        case netkit::kMessageDisconnectionNotification:
            NetLogInfo(debugLevel, "Disconnected from connection tester.");
            m_Status = -2;
            ShutDown();
            break;
        case netkit::kMessageConnectionLost:
            NetLogError(debugLevel, "Lost connection to connection tester.");
            m_Status = -2;
            ShutDown();
            break;
        case netkit::kMessageBanned:
            NetLogInfo(debugLevel, "The connection tester has banned this connection.");
            m_Status = -2;
            ShutDown();
            break;
        case kMessageNatTypeReport:
            // The bytes 108, 3 give status 5. A report without a code byte is treated as code
            // 0xFF, which maps to -2.
            m_Status = StatusOfNatType(packet->length > 1 ? packet->data[1] : 0xFF);
            if (m_Status == -2)
                NetLogError(debugLevel, "Connection Tester returned invalid NAT type.");
            m_TestMode = 0;
            ShutDown();
            break;
        case kMessageTestedReachable:
            m_Status = 3;
            m_TestMode = 0;
            ShutDown();
            break;
        // An unknown message is logged and the run goes on waiting.
        default:
            NetLogInfo(debugLevel, "Received invalid message type %d from connection tester at %s", identifier,
                       sender.c_str());
            break;
        }
        // Freed after the switch, since the branches still read the packet's data.
        m_Peer->DeallocatePacket(packet);
    }
    return m_Status;
}

void ConnectionTestRun::SendTestRequest()
{
    const int32_t debugLevel = CurrentNetworkDebugLevel();
    // Mode 1 starts the punch-through by way of the plugin; other modes send a request packet
    // instead.
    if (m_TestMode == 1)
    {
        NetLogInfo(debugLevel, "Starting NAT connection test.");
        if (m_AttachedPlugin == nullptr || m_AttachedPlugin->OpenNat(m_Peer->GetGuidFromSystemAddress(m_Tester),
                                                                     m_Tester) != netkit::RequestResult::kSent)
            NetLogError(debugLevel, "The NAT connection test could not be started: the network kit has no NAT "
                                    "punch-through client.");
        return;
    }
    const NetworkManager* manager = GetNetworkManagerPtr();
    // The port is the network manager's, not that of this run's peer; it is 0 when there is no
    // manager.
    const uint16_t port = manager != nullptr ? manager->LocalPort() : 0;
    NetworkBitStream request;
    request.WriteUInt8(kMessageTestRequest);
    // Widened to 32 bits, so the request is the message byte followed by a four-byte integer.
    request.WriteInt32(port);
    m_Peer->Send(request.GetData(), request.GetNumberOfBytesUsed(), netkit::kPriorityHigh, netkit::kReliable, 0,
                 m_Tester, false);
    NetLogInfo(debugLevel, "Connection Tester requesting test on external IP and port %d", port);
}
