#pragma once

#include <cstdint>

#include "Runtime/Networking/NetworkViewID.h"
#include "Runtime/Scripting/ScriptingObject.h"
#include "Shims/NetKit/Types.h"

class GameObject;
class NetworkBitStream;
class NetworkView;
class NovaBehaviour;
namespace Vanto
{
class Component;
}
namespace netkit
{
class Peer;
struct RemoteCallParameters;
} // namespace netkit

// Remote calls received for a network view run a method of one of its object's scripts: the first script,
// in component order, that has a method of the call's name carrying the RPC attribute and runs it without
// an exception. The arguments are read from the payload in the method's declaration order.

// The script cache reports every method carrying the RPC attribute; the name becomes a remote call handled
// by ReceiveViewRPC on the network manager's peer, now when there is one and on every peer made later:
// classes load long before any network play, and maybe before the manager is loaded. Main thread only.
void RegisterRPCName(const char* methodName);
void RegisterKnownRPCNames(netkit::Peer& peer);
// The handler of every such remote call.
void ReceiveViewRPC(const netkit::RemoteCallParameters* parameters);
// True when some script ran the call.
bool InvokeRPCOnScripts(GameObject& gameObject, const char* name, NetworkBitStream& stream,
                        const netkit::SystemAddress& sender, const NetworkViewID& viewID, uint64_t timestamp,
                        NetworkView& view);
// 1 found with the attribute, 0 not declared by this script, -1 an error (reported).
int FindRPCMethod(Vanto::Component& component, const char* name, ScriptingMethod& method, NetworkView& view);
// True when the method ran without an exception.
bool InvokeRPCMethod(NovaBehaviour& behaviour, ScriptingMethod method, NetworkBitStream& stream,
                     const netkit::SystemAddress& sender, const NetworkViewID& viewID, uint64_t timestamp,
                     NetworkView& view);
bool IsSupportedArrayElement(const ScriptingClass* elementClass);
