/*
 * Measures a scripted remote call against a hand-read packet carrying the same arguments, with
 * both ends living in one process and driven from the benchmark loop. Session sets up the script
 * classes, then two managers with matching objects, and joins them over loopback before either
 * benchmark asks for peer addresses. The current manager sits in one global slot, so Session::Use
 * has to select a manager before it is set up, polled or destroyed. A scripted call shows its
 * arrival only through s_Received, which the RPC loop watches while pumping; the packet loop reads
 * from the receiving peer directly.
 */
#include <benchmark/benchmark.h>

#include <cstdarg>
#include <string>

#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Networking/NetworkBitStream.h"
#include "Runtime/Networking/NetworkManager.h"
#include "Runtime/Networking/NetworkView.h"
#include "Runtime/Networking/NetworkViewRPC.h"
#include "Runtime/Networking/StatePacker.h"
#include "Runtime/ObjectUtility/GameObjectUtility.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/GameObjectTestSupport.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Scripting/CommonScriptingClasses.h"
#include "Runtime/Scripting/NovaBehaviour.h"
#include "Runtime/Scripting/ScriptingAssemblies.h"
#include "Shims/NetKit/Peer.h"
#include "Shims/ScriptRuntime/CoreLibrary.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

// A remote call with an int, a string and a vector between two loopback network managers, there and back:
// the client calls the server's script, whose method calls the client's script in turn. Beside it the same
// arguments as a plain reliable packet each way between the two managers' kit peers, read by hand.
namespace
{
constexpr const char* kBenchAssembly = "NetworkRPCBenchmarks.dll";

class BenchEngineObject : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(BenchEngineObject)
public:
    void* cachedPtr = nullptr;
};
class BenchNovaBehaviour : public BenchEngineObject
{
    SCRIPTRT_MANAGED_CLASS(BenchNovaBehaviour)
};
class BenchRPC : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(BenchRPC)
};
struct BenchVector3
{
    SCRIPTRT_MANAGED_CLASS(BenchVector3)
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
};
// Counts hits on both sides, because both targets share this process. It is not reset between
// runs, so a reader has to compare it with a value taken before its own call.
int64_t s_Received = 0;
class BenchTarget : public BenchNovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(BenchTarget)
public:
    // This parameter list dictates what WriteArguments sends: an int, a string and a vector, in
    // that order.
    void Hit(int32_t amount, scriptrt::String* who, BenchVector3 where)
    {
        benchmark::DoNotOptimize(amount);
        benchmark::DoNotOptimize(who);
        benchmark::DoNotOptimize(where.z);
        ++s_Received;
    }
};
SCRIPTRT_CLASS(BenchEngineObject, kBenchAssembly, "VantoEngine", "Object", scriptrt::ManagedObject)
{
    c.AddField("m_CachedPtr", &BenchEngineObject::cachedPtr, scriptrt::kFieldPrivate);
}
SCRIPTRT_CLASS(BenchNovaBehaviour, kBenchAssembly, "VantoEngine", "NovaBehaviour", BenchEngineObject) {}
SCRIPTRT_CLASS(BenchRPC, kBenchAssembly, "VantoEngine", "RPC", scriptrt::ManagedObject) {}
// Registered as a value type because Hit receives the vector by value, not as an object reference.
SCRIPTRT_VALUE_TYPE(BenchVector3, kBenchAssembly, "VantoEngine", "Vector3")
{
    c.AddField("x", &BenchVector3::x);
    c.AddField("y", &BenchVector3::y);
    c.AddField("z", &BenchVector3::z);
}
SCRIPTRT_CLASS(BenchTarget, kBenchAssembly, "Game", "Target", BenchNovaBehaviour)
{
    // The attribute is the same class that Session stores in the common table as rpc, so the mark
    // on the method and the class looked up for it agree.
    c.AddMethod<&BenchTarget::Hit>("Hit").attributes.push_back(BenchRPC::StaticClass());
}

// Drops the message and prints nothing. Session installs it only while the common class table is
// built.
bool IgnoreConsole(int, const char*, va_list)
{
    return true;
}

// Both views get this one ID, so the header written by Call names the matching view on whichever
// manager receives it.
const NetworkViewID kViewID{0, 7, NetworkViewID::kScene};

void WriteArguments(NetworkBitStream& stream)
{
    // With false the packer writes; the raw benchmark passes true to read. It takes its values by
    // reference in both modes, hence the local variables.
    StatePacker packer(stream, false);
    int32_t amount = 12;
    Vector3f where(4.0f, 5.0f, 6.0f);
    packer.SerializeInt(amount);
    stream.WriteString("remote");
    packer.SerializeVector3(where, 0.0f);
}

// A server and a joined client, each with the scripted view.
struct Session
{
    NetworkManager* server = nullptr;
    NetworkManager* client = nullptr;

    static void Use(NetworkManager* manager) { SetManagerByIndex(ManagerContext::kNetworkManager, manager); }
    void Pump()
    {
        // Each manager is made current before it is polled, and the client is left current
        // afterwards.
        for (NetworkManager* manager : {server, client})
        {
            Use(manager);
            manager->PollAndSync();
        }
    }
    Session()
    {
        EnsureGameObjectClassesInitialized();
        // Not the engine assembly: the common table misses its other names, unheard.
        const ConsolePrintOverride previous = SetConsolePrintOverride(&IgnoreConsole);
        scriptrt::Initialize();
        ScriptingImage* image = scriptrt::OpenAssembly(kBenchAssembly);
        SetLoadedScriptingImages(&image, 1);
        SetScriptingClassForNativeType(TypeOf::NovaBehaviour, BenchNovaBehaviour::StaticClass());
        // Destroying the table first makes the next call build it against the image loaded above
        // instead of reusing one from an earlier session.
        CommonScriptingClasses::Destroy();
        CommonScriptingClasses* common = GetCommonScriptingClasses();
        SetConsolePrintOverride(previous);
        // These two entries are set by hand once the table exists; rebuilding it later would lose
        // them.
        common->rpc = BenchRPC::StaticClass();
        common->vector3 = BenchVector3::StaticClass();
        for (NetworkManager** slot : {&server, &client})
        {
            *slot = static_cast<NetworkManager*>(
                Object::Produce(&TypeOf::NetworkManager, 0, kMemDefault, kCreateObjectDefault));
            (*slot)->Reset();
            // RegisterRPCName takes no manager argument, so the slot has to be set before it runs.
            Use(*slot);
            RegisterRPCName("Hit");
            GameObject& gameObject = CreateGameObjectWithHideFlags("Target", false, 0, {"Transform"});
            auto* behaviour = static_cast<NovaBehaviour*>(AddComponentInternal(gameObject, 114));
            behaviour->SetScriptClass(BenchTarget::StaticClass());
            auto* view =
                static_cast<NetworkView*>(AddComponentInternal(gameObject, TypeOf::NetworkView.persistentTypeID));
            view->SetViewID(kViewID);
            // Activation comes last, when the script class and the view ID are already in place.
            gameObject.Activate();
        }
        Use(server);
        server->InitializeServer(4, 0, "127.0.0.1");
        Use(client);
        // The port is read back from the server's peer, so the server must be initialized before
        // the client connects.
        client->Connect("127.0.0.1", server->GetPeer()->GetInternalId().port, "");
        // Both ends have to see the connection: the benchmarks take the first entry of the
        // server's player list, which would throw if the list were still empty.
        while (!client->IsClient() || server->GetPlayers().empty())
            Pump();
    }
    ~Session()
    {
        // Each manager is current during its own destruction, and the slot is cleared at the end
        // so that it does not keep a pointer to a freed object.
        for (NetworkManager* manager : {client, server})
        {
            Use(manager);
            DestroyAndFreeObject(manager);
        }
        Use(nullptr);
    }
};

// One call from `from` to `to`: the view's header, then the arguments.
void Call(NetworkManager& from, const netkit::SystemAddress& to)
{
    NetworkBitStream payload;
    WriteViewIDBits(payload, kViewID);
    // The mode takes three bits, so the arguments after it need not start on a byte boundary. That
    // is why the payload size is passed in bits below.
    payload.WriteRightAligned(kCallServer, 3);
    WriteArguments(payload);
    // The call goes straight to the peer, so the current manager does not matter when sending,
    // only when pumping.
    from.GetPeer()->RemoteCall("Hit", payload.GetData(), payload.GetNumberOfBitsUsed(), netkit::kPriorityHigh,
                               netkit::kReliableOrdered, 0, to, false, true, netkit::GetTimeMs());
}

void BM_ScriptRPCRoundTrip(benchmark::State& state)
{
    Session session;
    const netkit::SystemAddress serverAddress = session.client->GetHostAddress();
    const netkit::SystemAddress clientAddress = session.server->GetPlayers().at(0).address;
    for (auto _ : state)
    {
        // If the counter stands at 10, the first loop pumps until it reaches 11 and the second
        // until it reaches 12. The reply is sent only after the first call has landed.
        const int64_t before = s_Received;
        Call(*session.client, serverAddress);
        while (s_Received == before)
            session.Pump();
        Call(*session.server, clientAddress);
        while (s_Received == before + 1)
            session.Pump();
    }
    state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(BM_ScriptRPCRoundTrip)->Unit(benchmark::kMicrosecond);

// Blocks until a user message arrives, freeing every other packet on the way. The caller owns the
// returned packet and must give it back to the same peer.
netkit::Packet* WaitForUserPacket(netkit::Peer& peer)
{
    for (;;)
        if (netkit::Packet* packet = peer.Receive())
        {
            if (packet->data[0] == netkit::kFirstUserMessage)
                return packet;
            peer.DeallocatePacket(packet);
        }
}

// The same arguments in a plain reliable packet, read back by hand on each side.
void BM_RawReliablePacketRoundTrip(benchmark::State& state)
{
    Session session;
    netkit::Peer& client = *session.client->GetPeer();
    netkit::Peer& server = *session.server->GetPeer();
    const netkit::SystemAddress serverAddress = session.client->GetHostAddress();
    const netkit::SystemAddress clientAddress = session.server->GetPlayers().at(0).address;
    auto exchange = [](netkit::Peer& from, netkit::Peer& to, const netkit::SystemAddress& target)
    {
        NetworkBitStream message;
        message.WriteUInt8(netkit::kFirstUserMessage);
        WriteArguments(message);
        from.Send(message.GetData(), message.GetNumberOfBytesUsed(), netkit::kPriorityHigh, netkit::kReliableOrdered, 0,
                  target, false);
        netkit::Packet* packet = WaitForUserPacket(to);
        // The length is in bytes and the stream counts bits: a 20-byte packet gives 160 bits, of
        // which the first 8 are the message number skipped next.
        NetworkBitStream read(packet->data, packet->length * 8);
        read.SkipBits(8);
        StatePacker packer(read, true);
        int32_t amount = 0;
        std::string who;
        Vector3f where;
        // Reads must follow the order of WriteArguments, since the stream carries no field names.
        packer.SerializeInt(amount);
        read.ReadString(who);
        packer.SerializeVector3(where, 0.0f);
        benchmark::DoNotOptimize(amount);
        benchmark::DoNotOptimize(where.z);
        to.DeallocatePacket(packet);
    };
    for (auto _ : state)
    {
        exchange(client, server, serverAddress);
        exchange(server, client, clientAddress);
    }
    state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(BM_RawReliablePacketRoundTrip)->Unit(benchmark::kMicrosecond);
} // namespace
