#pragma once

#include <cstdint>

#include "Runtime/Core/Math/Quaternionf.h"
#include "Runtime/Core/Math/Vector3f.h"
#include "Runtime/Core/Utilities/GUID.h"
#include "Runtime/Networking/NetworkViewID.h"
#include "Shims/NetKit/Types.h"

class NetworkBitStream;
class Transform;
namespace netkit
{
struct RemoteCallParameters;
}

// The receiving side of the kit's network instantiate and destroy calls. A peer that instantiates names a
// prefab by asset GUID and hands out the view IDs of the prefab's network views; every peer clones the
// prefab and gives its views those IDs, and the server relays and buffers the call for later players.
// Peers are trusted: the GUID must name a prefab of the project, but any peer may spawn any such prefab.

// What an instantiate call carries ahead of its view IDs.
struct InstantiateMessage
{
    static constexpr uint8_t kWholeGameObject = 255; // else the index of the component to clone
    int32_t group = 0;
    GUID prefab;
    uint8_t componentIndex = kWholeGameObject;
    Vector3f position = Vector3f::zero;
    Quaternionf rotation = Quaternionf::identity();
    int32_t viewIDCount = 0;
};
// Reads the message up to its view IDs. False when it is cut, or when the view ID count is negative or
// more than the rest of the payload could hold.
bool ReadInstantiateMessage(NetworkBitStream& stream, InstantiateMessage& message);
// Reads `count` packed view IDs into `viewIDs`; false when the payload runs out.
bool ReadInstantiateViewIDs(NetworkBitStream& stream, NetworkViewID* viewIDs, int32_t count);

// Handlers of "__RPCNetworkInstantiate" and "__RPCNetworkDestroy", registered on the manager's peer.
void ReceiveNetworkInstantiate(const netkit::RemoteCallParameters* parameters);
void ReceiveNetworkDestroy(const netkit::RemoteCallParameters* parameters);

// Gives the network views under `transform`, depth first (a game object's components in order, then its
// children in order), the next of `viewIDs`; `remaining` counts down and goes to -1 when views outnumber
// the IDs.
void AssignReceivedViewIDs(Transform& transform, const NetworkViewID*& viewIDs, int32_t& remaining);
// Runs OnNetworkInstantiate on every script under `transform` in the same order; a script component
// without an instance is reported.
void NotifySpawnedScripts(Transform& transform, const netkit::SystemAddress& sender, uint64_t timestamp);
