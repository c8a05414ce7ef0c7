#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "Runtime/Networking/MasterServerInterface.h"
#include "Runtime/Networking/NetworkClock.h"
#include "Runtime/Networking/NetworkManager.h"
#include "Runtime/Networking/NetworkingTestSupport.h"
#include "Runtime/ObjectUtility/GameObjectUtility.h"
#include "Runtime/Objects/GameObjectTestSupport.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Objects/MessageIdentifiers.h"
#include "Shims/NetKit/Address.h"
#include "Shims/NetKit/DataTable.h"
#include "Shims/NetKit/Peer.h"
#include "Shims/NetKit/Plugins.h"
#include "Testing/LogCapture.h"

// The master-server client against a stand-in master server: a bare kit peer on loopback that accepts
// connections, reads the database requests the interface sends through the kit and sends the master
// server's messages by hand; the wall clock is the test's.
namespace master_server_tests
{
using namespace networking_test_support;

namespace
{
// One script message as a callback received it. Name and value are kept together because one name
// carries several codes, such as the different events of OnMasterServerEvent.
struct Heard
{
    std::string message;
    int32_t value;
};
// Global because the message callbacks are plain functions with no fixture to reach; SetUp empties
// it so that no test counts another's messages.
std::vector<Heard> s_Heard;
double s_Now = 1000;
double TestClock()
{
    return s_Now;
}

// The int32_t read here has to agree with the &TypeOf::Int given when the callback is registered.
// The string pushed is the exact text the tests compare with.
void OnFailed(Object*, int, const MessageData& data)
{
    s_Heard.push_back({"OnFailedToConnectToMasterServer", data.GetData<int32_t>()});
}
void OnDisconnected(Object*, int, const MessageData& data)
{
    s_Heard.push_back({"OnDisconnectedFromMasterServer", data.GetData<int32_t>()});
}
void OnEvent(Object*, int, const MessageData& data)
{
    s_Heard.push_back({"OnMasterServerEvent", data.GetData<int32_t>()});
}

struct HeardRequest
{
    netkit::Peer* stand;
    netkit::SystemAddress sender;
    netkit::DatabaseRequest request;
};

class MasterServerInterfaceTest : public testing::Test
{
protected:
    void SetUp() override
    {
        EnsureGameObjectClassesInitialized();
        s_Now = 1000;
        // Read before the test's own interface takes the slot, so that TearDown can put this one
        // back.
        m_PreviousMaster = GetManagerByIndex(ManagerContext::kMasterServerInterface);
        MessageHandler& handler = GetMessageHandler();
        handler.Cleanup();
        handler.Initialize(GetTypeRegistry(), &TypeOf::Object);
        // The callbacks are registered for Projector, which is why the listener object below is
        // created with that component.
        handler.RegisterMessageCallback(&TypeOf::Projector, kOnFailedToConnectToMasterServer, &OnFailed, &TypeOf::Int);
        handler.RegisterMessageCallback(&TypeOf::Projector, kOnDisconnectedFromMasterServer, &OnDisconnected,
                                        &TypeOf::Int);
        handler.RegisterMessageCallback(&TypeOf::Projector, kOnMasterServerEvent, &OnEvent, &TypeOf::Int);
        handler.ResolveCallbacks();
        m_Listener = &CreateGameObject("Listener", {"Transform", "Projector"});
        m_Listener->UpdateSupportedMessages();
        s_Heard.clear();

        // Installed before the interface is produced, because its construction already reads the
        // time: the clock must be the test's by then for the 10 s step at the end to count from
        // 1000 to 1010.
        m_Net.Install(&TestClock);
        m_Master = static_cast<MasterServerInterface*>(
            Object::Produce(&TypeOf::MasterServerInterface, 0, kMemTest, kCreateObjectDefault));
        SetManagerByIndex(ManagerContext::kMasterServerInterface, m_Master);
        s_Now += 10; // registrations are refused within 2 s of the last one, which starts at construction
    }

    // Undoes SetUp in an order that leaves no stale pointer: the table gets the previous manager
    // back before this test's interface is freed, and the interface goes before the network
    // manager whose peer it registers through.
    void TearDown() override
    {
        DestroyGameObjectHierarchy(*m_Listener);
        SetManagerByIndex(ManagerContext::kMasterServerInterface, m_PreviousMaster);
        DestroyAndFreeObject(m_Master);
        m_Net.Remove();
        m_Stand.clear();
        ResetMessageHandlerForTests();
    }

    // A stand-in master server listening on loopback.
    netkit::Peer& MakeStandIn()
    {
        m_Stand.emplace_back(netkit::Peer::Create());
        netkit::Peer& peer = *m_Stand.back();
        netkit::SocketDescriptor descriptor;
        descriptor.hostAddress = "127.0.0.1";
        EXPECT_EQ(netkit::StartupResult::kStarted, peer.Startup(4, 0, &descriptor, 1));
        peer.SetMaximumIncomingConnections(4);
        return peer;
    }

    // Runs the frames of both managers and the stand-ins (whose packets go to `heard`) until the
    // condition holds. The limit only ends a broken test.
    bool PumpUntil(const std::function<bool()>& done, std::vector<std::pair<netkit::Peer*, int>>* heard = nullptr)
    {
        // Measured on the real clock, since s_Now stands still during the loop and a limit based
        // on it would never be reached.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        // The condition is tested before the first frame, so one that already holds returns true
        // without polling anything.
        while (!done())
        {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            // Both managers have to run: the network manager receives on the peer used for
            // registration, the interface polls its own query peer. Leaving one out would stall
            // the tests that depend on that connection.
            m_Net.manager->PollAndSync();
            m_Master->Poll();
            for (PeerPointer& stand : m_Stand)
            {
                while (netkit::Packet* packet = stand->Receive())
                {
                    if (heard != nullptr)
                        heard->push_back({stand.get(), packet->data[0]});
                    if (packet->data[0] == netkit::kMessageNewIncomingConnection)
                        m_Incoming[stand.get()] = packet->systemAddress;
                    // A new request for each packet, as the previous one may have been moved from.
                    // The 3 is the length of the request header, matching the three bytes the
                    // round-trip test checks; packets that do not decode are simply not recorded.
                    netkit::DatabaseRequest request;
                    if (netkit::DecodeDatabaseRequest(packet->data, packet->length, 3, request))
                        m_Requests.push_back({stand.get(), packet->systemAddress, std::move(request)});
                    // Given back to the peer it came from, and only after the identifier, the
                    // address and the request have been read out of it.
                    stand->DeallocatePacket(packet);
                }
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    // The running server registered with a stand-in: its update-row request has reached it.
    netkit::Peer& RegisterWithStandIn(const char* gameName = "Night race")
    {
        // The order matters: without a running server the registration is refused with event 2,
        // and without a master address it fails at once with -5. The checks are EXPECT_ because
        // ASSERT_ cannot be used in a function that returns a value.
        EXPECT_EQ(0, m_Net.manager->InitializeServer(4, 0, "127.0.0.1"));
        netkit::Peer& stand = MakeStandIn();
        EXPECT_TRUE(m_Master->SetMasterServerAddress("127.0.0.1", stand.GetInternalId().port));
        m_Master->RegisterHost("Racing", gameName, "fast");
        EXPECT_TRUE(m_Master->IsRegistrationPending());
        // Pending lasts while the connection is being made. The row goes out once it is accepted,
        // so the request's arrival here is also the point from which the flags can be checked.
        EXPECT_TRUE(PumpUntil([&] { return RequestCount(netkit::kMessageDatabaseUpdateRow) == 1; }));
        EXPECT_FALSE(m_Master->IsRegistrationPending());
        EXPECT_TRUE(m_Master->IsRegistered());
        return stand;
    }
    size_t RequestCount(uint8_t identifier) const
    {
        size_t count = 0;
        for (const HeardRequest& heard : m_Requests)
            count += heard.request.identifier == identifier;
        return count;
    }
    // Needs at least one recorded request, so callers wait for one first. The reference may dangle
    // once further pumping adds to the vector; tests that go on pumping take a copy.
    const HeardRequest& LastRequest() const { return m_Requests.back(); }

    static size_t HeardCount(const std::string& message, int32_t value)
    {
        size_t count = 0;
        for (const Heard& heard : s_Heard)
            count += heard.message == message && heard.value == value;
        return count;
    }

    // Hands a message to the interface without any connection, so a test can choose damaged bytes
    // and any sender. The bytes are taken by value: the caller's vector can be cut short and
    // delivered again, and the packet's pointer is good only until this call returns.
    void Deliver(std::vector<uint8_t> bytes, const netkit::SystemAddress& from)
    {
        netkit::Packet packet;
        packet.systemAddress = from;
        packet.data = bytes.data();
        packet.length = static_cast<uint32_t>(bytes.size());
        // The length has to be given in both units and they must agree: the three bytes {200, 1,
        // 2} make 24 bits.
        packet.bitSize = packet.length * 8;
        m_Master->HandlePacket(packet);
    }

    TestNetworkManager m_Net;
    MasterServerInterface* m_Master = nullptr;
    GameObject* m_Listener = nullptr;
    Object* m_PreviousMaster = nullptr;
    std::vector<PeerPointer> m_Stand;
    std::map<netkit::Peer*, netkit::SystemAddress> m_Incoming;
    std::vector<HeardRequest> m_Requests;
};

// The kit's wire form of an address: inverted address bytes, then the port most significant byte first.
void AppendWireAddress(std::vector<uint8_t>& bytes, const netkit::SystemAddress& address)
{
    // The address is copied in the order it has in memory; only the port below is put into a byte
    // order by hand.
    uint32_t inverted = ~address.binaryAddress;
    uint8_t raw[4];
    std::memcpy(raw, &inverted, 4);
    bytes.insert(bytes.end(), raw, raw + 4);
    // Port 50123 is 0xC3CB, so it is written as 0xC3 and then 0xCB.
    bytes.push_back(static_cast<uint8_t>(address.port >> 8));
    bytes.push_back(static_cast<uint8_t>(address.port));
}
} // namespace

// Nothing names a master server: registration and queries fail at once, open no socket and leave nothing
// pending, so a later attempt is made afresh.
TEST_F(MasterServerInterfaceTest, WithNoMasterServerNamedRegistrationAndQueriesFailCleanly)
{
    // A server has to be running, or the registration would be refused for that reason (event 2)
    // before the missing address mattered.
    ASSERT_EQ(0, m_Net.manager->InitializeServer(4, 0, "127.0.0.1"));
    // Baseline for the comparison further down: an equal count shows that neither failed call sent
    // anything through the server's peer.
    const uint64_t sentBefore = m_Net.manager->GetPeer()->GetStatistics().datagramsSent;
    LogCapture log;
    m_Master->RegisterHost("Racing", "Night race", "");
    EXPECT_TRUE(log.Contains("Cannot resolve master server address, you must be connected to the internet before "
                             "using it or set the address to something accessible to you."));
    EXPECT_TRUE(log.Contains("Internal error while attempting to connect to master server\n"));
    EXPECT_EQ(1u, HeardCount("OnFailedToConnectToMasterServer", -5));
    EXPECT_FALSE(m_Master->IsRegistrationPending());
    EXPECT_FALSE(m_Master->IsRegistered());

    m_Master->QueryHostList("Racing");
    EXPECT_TRUE(log.Contains("Internal error while attempting to connect to master server."));
    // The value tells the two failures apart: -5 comes from a registration, -3 from a query.
    EXPECT_EQ(1u, HeardCount("OnFailedToConnectToMasterServer", -3));
    EXPECT_FALSE(m_Master->IsQueryPending());
    // The query peer object exists even though it was never started, so it can be asked for its
    // state without a null check here.
    EXPECT_FALSE(m_Master->GetQueryPeer()->IsActive());
    EXPECT_EQ(sentBefore, m_Net.manager->GetPeer()->GetStatistics().datagramsSent);

    // The clock has not moved since the first attempt. A second failure is heard, so a failed
    // registration does not start the 2 s span in which further ones are ignored.
    m_Master->RegisterHost("Racing", "Night race", "");
    EXPECT_EQ(2u, HeardCount("OnFailedToConnectToMasterServer", -5));
}

// Each row breaks one requirement and expects its own error text and exactly one event, with
// nothing stored and nothing left pending.
TEST_F(MasterServerInterfaceTest, ARegistrationMissingAFieldOrAServerIsRefusedWithItsEvent)
{
    struct Case
    {
        const char* type;
        const char* name;
        bool serverRunning;
        const char* error;
        int32_t event;
    };
    // The row without a server comes last, since it closes the connections that the first two rows
    // open.
    const Case cases[] = {
        {"", "Night race", true, "Empty game type given during host registration, aborting", 0},
        {"Racing", "", true, "Empty game name given during host registration, aborting", 1},
        {"Racing", "Night race", false, "It's not possible to register a host until it is running.", 2},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.error);
        if (c.serverRunning)
            ASSERT_EQ(0, m_Net.manager->InitializeServer(4, 0, "127.0.0.1"));
        else
            m_Net.manager->CloseConnections(0, true);
        // Cleared after the server was started or stopped, so that the exact count of one message
        // below covers the registration alone.
        s_Heard.clear();
        LogCapture log;
        m_Master->RegisterHost(c.type, c.name, "");
        EXPECT_TRUE(log.Contains(c.error));
        ASSERT_EQ(1u, s_Heard.size());
        EXPECT_EQ("OnMasterServerEvent", s_Heard[0].message);
        EXPECT_EQ(c.event, s_Heard[0].value);
        // The last two rows pass "Racing", so this shows that a refused call does not store its
        // game type.
        EXPECT_EQ("", m_Master->GetGameType());
        EXPECT_FALSE(m_Master->IsRegistrationPending());
    }
}

// The registration waits for the connection, then goes out once it is accepted; a second one within 2 s
// does nothing, one after that registers anew.
TEST_F(MasterServerInterfaceTest, ASecondRegistrationWithinTwoSecondsDoesNothing)
{
    RegisterWithStandIn();
    EXPECT_EQ("Racing", m_Master->GetGameType());
    const std::vector<netkit::DatabaseCell>& row = m_Master->GetHostRow();
    // This is kHostRowColumns; the tests address the cells by position: 1 name, 2 connected
    // players, 3 player limit, 5 addresses, 6 port, 7 comment.
    ASSERT_EQ(8u, row.size());
    EXPECT_EQ("Night race", row[1].text);
    EXPECT_EQ(1.0, row[2].number);          // the server itself
    EXPECT_EQ(5.0, row[3].number);          // four connections and the server
    EXPECT_EQ(0u, row[5].text.size() % 16); // whole 16-byte address slots
    EXPECT_EQ(m_Net.manager->LocalPort(), row[6].number);
    EXPECT_EQ("fast", row[7].text);

    // Now 1.5 s after the registration. The later step makes it 2.5 s from the registration but
    // only 1 s from the ignored call, so the test also shows that an ignored call does not restart
    // the 2 s span.
    s_Now += 1.5;
    m_Master->RegisterHost("Rally", "Day race", "");
    EXPECT_EQ("Racing", m_Master->GetGameType());

    // Requests arrive in order: had the first call sent one, it would come before this one.
    s_Now += 1;
    m_Master->RegisterHost("Rally", "Day race", "");
    EXPECT_EQ("Rally", m_Master->GetGameType());
    ASSERT_TRUE(PumpUntil([&] { return LastRequest().request.tableName == "Rally"; }));
    // One for "Racing" and one for "Rally"; a third would mean that the ignored call had sent a
    // row too.
    EXPECT_EQ(2u, RequestCount(netkit::kMessageDatabaseUpdateRow));
}

// A host update rebuilds the row first and sends nothing when no value changed.
TEST_F(MasterServerInterfaceTest, AnUnchangedHostRowSendsNothing)
{
    RegisterWithStandIn();
    // Well past both the 2 s span and the default update rate of 10, so too little elapsed time
    // cannot be why the first update stays silent.
    s_Now += 30;
    EXPECT_FALSE(m_Master->RebuildHostRow());
    m_Master->SendHostUpdate();

    // In order again: only the changed row follows the registration.
    m_Master->SetDedicatedServer(true);
    m_Master->SendHostUpdate();
    // Waits for at least two, so that a surplus arriving in the same frame still ends the loop and
    // is then caught by the exact check, instead of running into the time limit.
    ASSERT_TRUE(PumpUntil([&] { return RequestCount(netkit::kMessageDatabaseUpdateRow) >= 2; }));
    EXPECT_EQ(2u, RequestCount(netkit::kMessageDatabaseUpdateRow));
    // A dedicated server does not count itself: the players go from 1 to 0 and the limit from 5 to
    // 4.
    EXPECT_EQ(0.0, m_Master->GetHostRow()[2].number);
    EXPECT_EQ(4.0, m_Master->GetHostRow()[3].number);
    ASSERT_EQ(8u, LastRequest().request.cells.size());
    EXPECT_EQ(0.0, LastRequest().request.cells[2].number);
}

// Messages of the master server reach the interface through the network manager's own dispatch.
TEST_F(MasterServerInterfaceTest, TheMasterServersMessagesArriveThroughTheNetworkManager)
{
    LogCapture log;
    netkit::Peer& stand = RegisterWithStandIn();
    ASSERT_TRUE(PumpUntil([&] { return m_Incoming.count(&stand) != 0; }));
    // After the identifier byte come four bytes, most significant first: 00 01 02 03 is read as
    // 0x010203, or 66051.
    const uint8_t identifier[] = {200, 0x00, 0x01, 0x02, 0x03};
    ASSERT_TRUE(stand.Send(identifier, sizeof(identifier), netkit::kPriorityHigh, netkit::kReliableOrdered, 0,
                           m_Incoming[&stand], false));
    const std::string text = "Maintenance at noon";
    // The four length bytes count only the text, 19 here, and not the five bytes in front of it.
    std::vector<uint8_t> message = {202, 0, 0, 0, static_cast<uint8_t>(text.size())};
    message.insert(message.end(), text.begin(), text.end());
    ASSERT_TRUE(stand.Send(message.data(), static_cast<uint32_t>(message.size()), netkit::kPriorityHigh,
                           netkit::kReliableOrdered, 0, m_Incoming[&stand], false));
    // Waiting for the text is enough for both messages: they are sent reliable and ordered on the
    // same channel, so the identifier is handled first.
    ASSERT_TRUE(PumpUntil([&] { return log.Contains("Message from master server: " + text); }));
    EXPECT_EQ(0x010203, m_Master->GetHostIdentifier());
    // s_Heard still holds everything since the registration began, so event 3 was raised once for
    // the registration and its identifier together.
    EXPECT_EQ(1u, HeardCount("OnMasterServerEvent", 3));
}

// The messages are injected directly, which allows lengths that do not fit their content.
TEST_F(MasterServerInterfaceTest, ShortOrUnknownMessagesAreReportedAndReadNoFurther)
{
    const netkit::SystemAddress from = Loopback(4000);
    struct Case
    {
        std::vector<uint8_t> bytes;
        const char* error;
    };
    // The first announces 256 bytes of text and carries one. The second has two of the four
    // identifier bytes, the third six of the twelve that two wire addresses take, and 210 is an
    // identifier the interface does not handle. The last three consist of the identifier alone and
    // have error texts of their own.
    const Case cases[] = {
        {{202, 0, 0, 1, 0, 'a'}, "Unknown message from master server (127.0.0.1|4000) 202"},
        {{200, 1, 2}, "Unknown message from master server (127.0.0.1|4000) 200"},
        {{201, 1, 2, 3, 4, 5, 6}, "Unknown message from master server (127.0.0.1|4000) 201"},
        {{210}, "Unknown message from master server (127.0.0.1|4000) 210"},
        {{79}, "Unkown game type"},
        {{80}, "Incorrect master server password"},
        {{22}, "Temporarily banned from the master server"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.error);
        LogCapture log;
        Deliver(c.bytes, from);
        EXPECT_TRUE(log.Contains(c.error));
    }
    // Still the initial value: the two bytes of the short identifier message were not taken as
    // part of a number.
    EXPECT_EQ(-1, m_Master->GetHostIdentifier());
    // The ban is also told to the scripts, with the message identifier itself as the value.
    EXPECT_EQ(1u, HeardCount("OnFailedToConnectToMasterServer", 22));
}

// Rows of a host list: complete ones become hosts, an address block of whole 16-byte slots ends at the
// first empty slot, one of another size keeps the host without addresses, rows missing a field are skipped.
TEST_F(MasterServerInterfaceTest, AHostListReplyKeepsTheCompleteRows)
{
    // The query fails here, but the stored type is still needed: the reply's rows carry no game
    // type, and each host gets the one last asked for.
    m_Master->QueryHostList("Racing"); // stores the game type (no master server to ask)
    netkit::DataTable table;
    for (int column = 0; column < 13; ++column)
    {
        const bool bytes = column == 5 || column == 9 || column == 11 || column == 12;
        table.columns.push_back(
            {"c" + std::to_string(column), bytes ? netkit::CellKind::kText : netkit::CellKind::kNumber});
    }
    auto makeRow = [](const std::string& name, const std::string& addresses, double port)
    {
        // Cells 0 to 3 keep their defaults, as a host is read from column 4 on: the eight
        // registration cells in order, then the guid in column 12.
        netkit::DataTableRow row;
        row.cells.resize(13);
        auto number = [&](int column, double value) { row.cells[column] = {true, value, {}}; };
        auto bytes = [&](int column, const std::string& value) { row.cells[column] = {true, 0, value}; };
        number(4, 1);
        bytes(5, name);
        // A fraction shows how the number is converted: 3.9 has to come out as 3 connected
        // players, not 4.
        number(6, 3.9);
        number(7, 8);
        number(8, 1);
        bytes(9, addresses);
        number(10, port);
        bytes(11, "");
        bytes(12, "1234");
        return row;
    };
    std::string two(32, '\0');
    std::memcpy(&two[0], "10.0.0.7", 8);
    std::string twoWithSecond = two;
    std::memcpy(&twoWithSecond[16], "192.168.1.2", 11);
    table.rows.push_back(makeRow("First", two, 25000));
    // 40 bytes are two slots and a half, so the block is rejected as a whole and not read up to
    // its last full slot.
    table.rows.push_back(makeRow("Second", std::string(40, 'x'), 25001));
    table.rows.push_back(makeRow("", two, 25002));   // no name
    table.rows.push_back(makeRow("Fourth", two, 0)); // no port
    table.rows.push_back(makeRow("Fifth", twoWithSecond, 25003));
    std::vector<uint8_t> bytes = {78};
    std::vector<uint8_t> serialised;
    ASSERT_TRUE(netkit::SerializeTable(table, serialised));
    bytes.insert(bytes.end(), serialised.begin(), serialised.end());

    LogCapture log;
    Deliver(bytes, Loopback(4000));
    EXPECT_TRUE(log.Contains("Malformed data inside IP information packet. Size was 40.000000"));
    // Once for the row without a name and once for the one without a port. The 40-byte block has
    // its own message and does not cost its row.
    EXPECT_EQ(2u, log.CountOf("Received malformed data in the host list from the master server\n"));
    const std::vector<HostData>& hosts = m_Master->GetHostList();
    ASSERT_EQ(3u, hosts.size());
    EXPECT_EQ("First", hosts[0].gameName);
    EXPECT_EQ("Racing", hosts[0].gameType);
    EXPECT_EQ(std::vector<std::string>{"10.0.0.7"}, hosts[0].ip);
    EXPECT_EQ(3, hosts[0].connectedPlayers);
    EXPECT_EQ(8, hosts[0].playerLimit);
    EXPECT_TRUE(hosts[0].passwordProtected);
    EXPECT_EQ(25000, hosts[0].port);
    EXPECT_EQ("1234", hosts[0].guid);
    EXPECT_EQ("Second", hosts[1].gameName);
    EXPECT_TRUE(hosts[1].ip.empty());
    EXPECT_EQ((std::vector<std::string>{"10.0.0.7", "192.168.1.2"}), hosts[2].ip);
    // One event for the whole reply, however many rows it holds.
    EXPECT_EQ(1u, HeardCount("OnMasterServerEvent", 4));

    // Damaged bytes leave the list empty and still tell the scripts.
    bytes.resize(bytes.size() - 3);
    // Three bytes short of a whole table. The three hosts of the first reply must be gone as well,
    // so a reply that cannot be read still replaces the old list.
    Deliver(bytes, Loopback(4000));
    EXPECT_TRUE(m_Master->GetHostList().empty());
    EXPECT_EQ(2u, HeardCount("OnMasterServerEvent", 4));
}

// Another peer's row may carry any value: a long name stays whole, address slots filled to their last byte
// (no terminator) give 16-character texts and no more, and numbers beyond an integer read as 0, so a
// port that is not a number, or too large, drops the row like a missing one.
TEST_F(MasterServerInterfaceTest, AHostRowWithHugeOrOutOfRangeFieldsIsReadWithinItsBytes)
{
    m_Master->QueryHostList("Racing");
    netkit::DataTable table;
    for (int column = 0; column < 13; ++column)
    {
        const bool bytes = column == 5 || column == 9 || column == 11 || column == 12;
        table.columns.push_back(
            {"c" + std::to_string(column), bytes ? netkit::CellKind::kText : netkit::CellKind::kNumber});
    }
    auto makeRow = [](const std::string& name, const std::string& addresses, double port, double players)
    {
        netkit::DataTableRow row;
        row.cells.resize(13);
        auto number = [&](int column, double value) { row.cells[column] = {true, value, {}}; };
        auto bytes = [&](int column, const std::string& value) { row.cells[column] = {true, 0, value}; };
        // Infinity, -1e300 and NaN fall outside what an int32_t can hold in three different ways;
        // each has to read as 0, which for column 8 means no password.
        number(4, std::numeric_limits<double>::infinity());
        bytes(5, name);
        number(6, players);
        number(7, -1e300);
        number(8, std::numeric_limits<double>::quiet_NaN());
        bytes(9, addresses);
        number(10, port);
        // 70000 is more than a 16-bit length can express (65535), so a length cut to that size on
        // the way would show in the comment's size below. The long name does the same with 100000.
        bytes(11, std::string(70000, 'c'));
        bytes(12, "1234");
        return row;
    };
    // Eleven slots, 176 bytes without a single zero. Neither a terminator nor an empty slot ends
    // the reading, so it has to stop at 16 characters in each slot and at the end of the block.
    std::string full;
    for (int slot = 0; slot < 11; ++slot)
        full += std::string(15, static_cast<char>('a' + slot)) + "!";
    const std::string longName(100000, 'n');
    table.rows.push_back(makeRow(longName, full, 25000, 1e300));
    table.rows.push_back(makeRow("NotANumberPort", full, std::numeric_limits<double>::quiet_NaN(), 1));
    table.rows.push_back(makeRow("HugePort", full, 1e12, 1));
    // The edge that is still accepted: 2147483647 is the largest int32_t. It is kept as the port
    // unchanged, so 1e12 above is dropped for not fitting the integer, not for exceeding a port's
    // range.
    table.rows.push_back(makeRow("LastIntegerPort", full.substr(0, 16), 2147483647.0, -2147483647.0));
    std::vector<uint8_t> bytes = {78};
    std::vector<uint8_t> serialised;
    ASSERT_TRUE(netkit::SerializeTable(table, serialised));
    bytes.insert(bytes.end(), serialised.begin(), serialised.end());

    LogCapture log;
    Deliver(bytes, Loopback(4000));
    // One for the NaN port and one for 1e12, both read as 0 and so treated as missing.
    EXPECT_EQ(2u, log.CountOf("Received malformed data in the host list from the master server\n"));
    const std::vector<HostData>& hosts = m_Master->GetHostList();
    ASSERT_EQ(2u, hosts.size());
    EXPECT_EQ(longName, hosts[0].gameName);
    EXPECT_EQ(70000u, hosts[0].comment.size());
    ASSERT_EQ(11u, hosts[0].ip.size());
    EXPECT_EQ(std::string(15, 'a') + "!", hosts[0].ip[0]);
    EXPECT_EQ(std::string(15, 'k') + "!", hosts[0].ip[10]);
    EXPECT_EQ(0, hosts[0].connectedPlayers);
    EXPECT_EQ(0, hosts[0].playerLimit);
    EXPECT_EQ(0, hosts[0].useNat);
    EXPECT_FALSE(hosts[0].passwordProtected);
    EXPECT_EQ("LastIntegerPort", hosts[1].gameName);
    EXPECT_EQ(2147483647, hosts[1].port);
    EXPECT_EQ(-2147483647, hosts[1].connectedPlayers);
    EXPECT_EQ(1u, HeardCount("OnMasterServerEvent", 4));
}

// A client redirected to another master server drops its query connection and asks the new one for the
// stored game type; the network manager keeps the master server and facilitator it left.
TEST_F(MasterServerInterfaceTest, ARedirectOnAClientQueriesTheNewMasterServer)
{
    netkit::Peer& first = MakeStandIn();
    netkit::Peer& second = MakeStandIn();
    ASSERT_TRUE(m_Master->SetMasterServerAddress("127.0.0.1", first.GetInternalId().port));
    LogCapture log;
    m_Master->QueryHostList("Racing");
    EXPECT_TRUE(m_Master->IsQueryPending());
    ASSERT_TRUE(PumpUntil([&] { return RequestCount(netkit::kMessageDatabaseQueryRequest) == 1; }));
    EXPECT_EQ(&first, LastRequest().stand);
    EXPECT_EQ("Racing", LastRequest().request.tableName);

    // The message is 13 bytes: the identifier, then six for the new master server and six for the
    // facilitator, in that order.
    std::vector<uint8_t> redirect = {201};
    const netkit::SystemAddress next = Loopback(second.GetInternalId().port);
    const netkit::SystemAddress facilitator = Loopback(50123);
    AppendWireAddress(redirect, next);
    AppendWireAddress(redirect, facilitator);
    Deliver(redirect, m_Master->GetMasterServerAddress());
    EXPECT_EQ(next, m_Master->GetMasterServerAddress());
    EXPECT_EQ(Loopback(first.GetInternalId().port), m_Net.manager->GetRetiredMasterEndpoint());
    EXPECT_EQ(facilitator, m_Net.manager->GetFacilitatorEndpoint());
    // The test makes no second query call, so this pending query was started by the redirect
    // itself.
    EXPECT_TRUE(m_Master->IsQueryPending());
    EXPECT_EQ("Racing", m_Master->GetGameType());
    ASSERT_TRUE(PumpUntil([&] { return RequestCount(netkit::kMessageDatabaseQueryRequest) == 2; }));
    EXPECT_EQ(&second, LastRequest().stand);
    EXPECT_EQ("Racing", LastRequest().request.tableName);
}

// A whole round trip through the kit: the registration row reaches the stand-in, whose identifier then names
// the periodic update and the removal, and a query gets the stored row back as a host. The stand-in answers
// as a master server would, with the row's cells in the host-list columns (and the sender's address when
// the machine has no address besides the loopback).
TEST_F(MasterServerInterfaceTest, ARegistrationAndAHostListQueryRoundTripThroughTheKit)
{
    netkit::Peer& stand = RegisterWithStandIn();
    // A copy, since the pumping below adds to m_Requests and the sender is still needed for two
    // later steps.
    const HeardRequest registration = LastRequest();
    EXPECT_EQ(std::vector<uint8_t>({0x02, 0x00, 0x00}), registration.request.header);
    EXPECT_EQ("Racing", registration.request.tableName);
    EXPECT_EQ("", registration.request.password);
    EXPECT_EQ(1, registration.request.updateMode);
    // The first registration names no row because the master server has not assigned one yet; from
    // identifier 42 on, requests carry it.
    EXPECT_FALSE(registration.request.hasRowId);
    ASSERT_EQ(8u, registration.request.cells.size());
    EXPECT_EQ("Night race", registration.request.cells[1].text);
    EXPECT_EQ(m_Net.manager->LocalPort(), registration.request.cells[6].number);
    EXPECT_EQ("fast", registration.request.cells[7].text);

    const uint8_t identifier[] = {200, 0, 0, 0, 42};
    ASSERT_TRUE(stand.Send(identifier, sizeof(identifier), netkit::kPriorityHigh, netkit::kReliableOrdered, 0,
                           registration.sender, false));
    ASSERT_TRUE(PumpUntil([&] { return m_Master->GetHostIdentifier() == 42; }));

    // Past the update rate a changed row goes by itself, as an update of row 42.
    s_Now += 30;
    // Nothing asks for an update here. The frames run by the pump find the update rate of 10
    // exceeded by the 30 s step and send the changed row themselves.
    m_Master->SetDedicatedServer(true);
    ASSERT_TRUE(PumpUntil([&] { return RequestCount(netkit::kMessageDatabaseUpdateRow) == 2; }));
    const netkit::DatabaseRequest update = LastRequest().request;
    EXPECT_TRUE(update.hasRowId);
    EXPECT_EQ(42u, update.rowId);
    ASSERT_EQ(8u, update.cells.size());
    EXPECT_EQ(0.0, update.cells[2].number);

    m_Master->QueryHostList("Racing");
    ASSERT_TRUE(PumpUntil([&] { return RequestCount(netkit::kMessageDatabaseQueryRequest) == 1; }));
    const HeardRequest query = LastRequest();
    EXPECT_EQ("Racing", query.request.tableName);
    netkit::DataTable table;
    for (int column = 0; column < 13; ++column)
    {
        const bool bytes = column == 5 || column == 9 || column == 11 || column == 12;
        table.columns.push_back(
            {"c" + std::to_string(column), bytes ? netkit::CellKind::kText : netkit::CellKind::kNumber});
    }
    netkit::DataTableRow row;
    row.rowId = 42;
    row.cells.resize(13);
    // The eight cells move up by four columns: the name from cell 1 to column 5, the port from
    // cell 6 to column 10.
    for (int cell = 0; cell < 8; ++cell)
        row.cells[4 + cell] = {true, update.cells[cell].number, update.cells[cell].text};
    if (row.cells[9].bytes.empty())
    {
        // One whole slot, nine characters and seven zeros; a block of just nine bytes would be
        // rejected for its size.
        row.cells[9].bytes.assign(16, '\0');
        row.cells[9].bytes.replace(0, 9, "127.0.0.1");
    }
    // Taken from the connection of the registering peer, not of the query peer, so that the host's
    // guid can be compared with the network manager's own at the end.
    row.cells[12] = {true, 0, stand.GetGuidFromSystemAddress(registration.sender).ToString()};
    table.rows.push_back(row);
    std::vector<uint8_t> reply = {netkit::kMessageDatabaseQueryReply};
    std::vector<uint8_t> serialised;
    ASSERT_TRUE(netkit::SerializeTable(table, serialised));
    reply.insert(reply.end(), serialised.begin(), serialised.end());
    // The answer goes to the query's sender, as the query came through a different peer from the
    // registration.
    ASSERT_TRUE(stand.Send(reply.data(), static_cast<uint32_t>(reply.size()), netkit::kPriorityHigh,
                           netkit::kReliableOrdered, 0, query.sender, false));
    ASSERT_TRUE(PumpUntil([&] { return HeardCount("OnMasterServerEvent", 4) == 1; }));
    const std::vector<HostData>& hosts = m_Master->GetHostList();
    ASSERT_EQ(1u, hosts.size());
    EXPECT_EQ("Night race", hosts[0].gameName);
    EXPECT_EQ("Racing", hosts[0].gameType);
    EXPECT_EQ(m_Net.manager->LocalPort(), hosts[0].port);
    // The values of the dedicated server, 0 and 4, and not the 1 and 5 first registered: the host
    // comes from the updated row.
    EXPECT_EQ(0, hosts[0].connectedPlayers);
    EXPECT_EQ(4, hosts[0].playerLimit);
    EXPECT_EQ("fast", hosts[0].comment);
    EXPECT_FALSE(hosts[0].ip.empty());
    EXPECT_EQ(m_Net.manager->OwnGuidText(), hosts[0].guid);

    m_Master->UnregisterHost();
    ASSERT_TRUE(PumpUntil([&] { return RequestCount(netkit::kMessageDatabaseRemoveRow) == 1; }));
    EXPECT_EQ(42u, LastRequest().request.rowId);
    EXPECT_EQ("Racing", LastRequest().request.tableName);
    // The identifier is forgotten, although the removal request still named row 42, so it is
    // cleared only after it has gone into the request.
    EXPECT_EQ(-1, m_Master->GetHostIdentifier());
}

// A game name of one character is registered but never updated periodically, whatever changes.
TEST_F(MasterServerInterfaceTest, AOneCharacterNameIsNeverUpdatedPeriodically)
{
    RegisterWithStandIn("N");
    s_Now += 30;
    // This changes the row, and the 30 s are past the update rate, so the length of the name is
    // the only reason left for sending nothing.
    m_Master->SetDedicatedServer(true);
    for (int frame = 0; frame < 20; ++frame)
        m_Master->Poll();
    EXPECT_EQ(1.0, m_Master->GetHostRow()[2].number); // no update even rebuilt the row
    m_Master->SendHostUpdate();                       // asked for, the changed row still goes
    ASSERT_TRUE(PumpUntil([&] { return RequestCount(netkit::kMessageDatabaseUpdateRow) == 2; }));
}

// Twenty seconds after the last query, with nothing registered, the query peer closes.
TEST_F(MasterServerInterfaceTest, TheQueryPeerClosesTwentySecondsAfterTheLastQuery)
{
    netkit::Peer& stand = MakeStandIn();
    ASSERT_TRUE(m_Master->SetMasterServerAddress("127.0.0.1", stand.GetInternalId().port));
    m_Master->QueryHostList("Racing");
    // Active as soon as the query is made, without waiting for a connection.
    ASSERT_TRUE(m_Master->GetQueryPeer()->IsActive());
    // Exactly 20 s does not close the peer yet; the step to 21 s does. The limit has to be
    // exceeded, not just reached.
    s_Now += 20;
    m_Master->Poll();
    EXPECT_TRUE(m_Master->GetQueryPeer()->IsActive());
    s_Now += 1;
    m_Master->Poll();
    EXPECT_FALSE(m_Master->GetQueryPeer()->IsActive());
}

// The fields are first moved off their defaults, by a full registration and two setters, so that
// the checks do not pass merely because nothing was ever set.
TEST_F(MasterServerInterfaceTest, ShutdownOnQuitReturnsEveryFieldToItsFirstValue)
{
    RegisterWithStandIn();
    m_Master->SetUpdateRate(3);
    m_Master->SetDedicatedServer(true);
    m_Master->ShutdownOnQuit();
    // Address 0 means that no master server is named, so the interface is back in the state where
    // registrations and queries fail at once.
    EXPECT_EQ(0u, m_Master->GetMasterServerAddress().binaryAddress);
    EXPECT_EQ(MasterServerInterface::kDefaultPort, m_Master->GetMasterServerAddress().port);
    EXPECT_EQ("", m_Master->GetGameType());
    EXPECT_EQ(10, m_Master->GetUpdateRate());
    EXPECT_FALSE(m_Master->GetDedicatedServer());
    EXPECT_EQ(-1, m_Master->GetHostIdentifier());
    EXPECT_FALSE(m_Master->IsRegistered());
}
} // namespace master_server_tests
