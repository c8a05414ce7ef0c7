#pragma once

#include <cstdint>
#include <memory>

#include "Runtime/Networking/NetworkClock.h"
#include "Runtime/Networking/NetworkManager.h"
#include "Runtime/Objects/GameObjectTestSupport.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Shims/NetKit/Address.h"
#include "Shims/NetKit/Peer.h"

// What the networking tests share: kit peers they own, loopback addresses, and a network manager of their own
// in the context's place, reading the test's wall clock.
namespace networking_test_support
{
struct PeerDestroyer
{
    void operator()(netkit::Peer* peer) const { netkit::Peer::Destroy(peer); }
};
using PeerPointer = std::unique_ptr<netkit::Peer, PeerDestroyer>;

inline netkit::SystemAddress Loopback(uint16_t port)
{
    netkit::SystemAddress address;
    netkit::ResolveAddress("127.0.0.1", port, address);
    return address;
}

// Install puts a fresh network manager in the context's place, the wall clock read from `clock`; Remove frees
// it and puts back the manager before it and the real clock.
struct TestNetworkManager
{
    NetworkManager* manager = nullptr;
    Object* previous = nullptr;

    void Install(double (*clock)())
    {
        SetNetworkWallClock(clock);
        previous = GetManagerByIndex(ManagerContext::kNetworkManager);
        manager =
            static_cast<NetworkManager*>(Object::Produce(&TypeOf::NetworkManager, 0, kMemTest, kCreateObjectDefault));
        manager->Reset();
        SetManagerByIndex(ManagerContext::kNetworkManager, manager);
    }

    void Remove()
    {
        DestroyAndFreeObject(manager);
        manager = nullptr;
        SetManagerByIndex(ManagerContext::kNetworkManager, previous);
        SetNetworkWallClock(nullptr);
    }
};
} // namespace networking_test_support
