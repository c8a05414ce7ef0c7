#include <cstddef>
#include <cstdint>
#include <vector>

#include "Fuzz/FuzzEngine.h"
#include "Runtime/Networking/MasterServerInterface.h"
#include "Runtime/Networking/NetworkManager.h"
#include "Runtime/Networking/NetworkView.h"
#include "Runtime/ObjectUtility/GameObjectUtility.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Objects/RegisteredTypes.h"

// What the network manager reads from other peers: a run of packets as its dispatch receives them, each an
// 8-bit length and that many bytes, all from one sender. A welcome (129) makes the sender the server, after
// which state messages (127, 128) reach the two views (scene IDs 1 and 2, observing their transforms);
// joining (131), removal requests (130) and the connection events go through their handlers too. No socket is
// opened: the manager has no peer, so what it would send is refused and logged. Every packet is also read as
// a message of the master server (host identifier, redirect, text, host-list table, connection events); the
// master-server interface is returned to its first state after each input.
namespace
{
constexpr size_t kMaxPackets = 32;

NetworkManager& FuzzManager()
{
    static NetworkManager* manager = []
    {
        InitializeEngineForFuzzing();
        auto* made = static_cast<NetworkManager*>(
            Object::Produce(&TypeOf::NetworkManager, 0, kMemDefault, kCreateObjectDefault));
        made->Reset();
        SetManagerByIndex(ManagerContext::kNetworkManager, made);
        SetManagerByIndex(ManagerContext::kMasterServerInterface,
                          Object::Produce(&TypeOf::MasterServerInterface, 0, kMemDefault, kCreateObjectDefault));
        for (uint32_t id : {1u, 2u})
        {
            GameObject& gameObject = CreateGameObject("Viewed", {"Transform", "NetworkView"});
            auto& view = *static_cast<NetworkView*>(gameObject.QueryComponentByType(&TypeOf::NetworkView));
            view.Reset();
            view.SetStateSynchronization(id == 1 ? NetworkView::kReliableDeltaCompressed : NetworkView::kUnreliable);
            view.SetViewID({0, id, NetworkViewID::kScene});
        }
        return made;
    }();
    return *manager;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    NetworkManager& manager = FuzzManager();
    size_t at = 0;
    for (size_t packets = 0; packets < kMaxPackets && at < size; ++packets)
    {
        const size_t length = data[at++];
        if (length > size - at)
            break;
        // Its own copy, so that a read past the packet lands outside the allocation.
        std::vector<uint8_t> bytes(data + at, data + at + length);
        at += length;
        netkit::Packet packet;
        packet.systemAddress = netkit::SystemAddress{0x0100007Fu, 25000, 0};
        packet.length = static_cast<uint32_t>(bytes.size());
        packet.bitSize = packet.length * 8;
        packet.data = bytes.data();
        manager.DispatchReceived(packet);
        GetMasterServerInterfacePtr()->HandlePacket(packet);
    }
    manager.CloseConnections(0, true);
    GetMasterServerInterfacePtr()->ShutdownOnQuit();
    return 0;
}
