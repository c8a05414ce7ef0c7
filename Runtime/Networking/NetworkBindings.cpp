// The natives of the scripting API's NetworkPlayer, NetworkViewID, NetworkView and NetworkMessageInfo: each
// forwards to the network manager of the manager table. Without one a query answers as for no player, no
// view and no session.
#include <string>

#include "Runtime/Networking/LocalAddress.h"
#include "Runtime/Networking/NetworkManager.h"
#include "Runtime/Networking/NetworkView.h"
#include "Runtime/Networking/NetworkViewID.h"
#include "Runtime/Scripting/NativeBindings.h"
#include "Runtime/Scripting/ScriptingObject.h"
#include "Runtime/Scripting/ScriptingStrings.h"
#include "Shims/NetKit/Peer.h"

namespace
{
// The length goes along with the pointer, so the text needs no terminator. A temporary passed by a
// caller lives until this call has returned.
ScriptingString* NewString(const std::string& text)
{
    return ScriptingStringNewLen(text.data(), text.size());
}

// Gives scripts an empty string, not a null one, when there is no manager. The player number goes
// to the manager unchecked, so what an unknown number yields is decided there.
ScriptingString* NetworkPlayer_Internal_GetIPAddress(int32_t player)
{
    NetworkManager* manager = GetNetworkManagerPtr();
    return NewString(manager != nullptr ? manager->PlayerAddressText(player) : std::string());
}
int32_t NetworkPlayer_Internal_GetPort(int32_t player)
{
    NetworkManager* manager = GetNetworkManagerPtr();
    return manager != nullptr ? manager->PlayerPort(player) : 0;
}
// Unlike the query by player number, this takes no argument: it asks the manager for this peer's
// address as seen from outside.
ScriptingString* NetworkPlayer_Internal_GetExternalIP()
{
    NetworkManager* manager = GetNetworkManagerPtr();
    return NewString(manager != nullptr ? manager->ExternalAddressText() : std::string());
}
int32_t NetworkPlayer_Internal_GetExternalPort()
{
    NetworkManager* manager = GetNetworkManagerPtr();
    return manager != nullptr ? manager->ExternalPort() : 0;
}
// Does not go through the manager, so it gives the same kind of answer with or without a session.
ScriptingString* NetworkPlayer_Internal_GetLocalIP()
{
    return NewString(GetLocalIP());
}
// The port of the peer's own address while it runs.
int32_t NetworkPlayer_Internal_GetLocalPort()
{
    NetworkManager* manager = GetNetworkManagerPtr();
    return manager != nullptr ? manager->LocalPort() : 0;
}
// No player is -1 here, the same number the view ID's owner query reports for no owner; the port
// queries use 0 instead.
int32_t NetworkPlayer_Internal_GetPlayerIndex()
{
    NetworkManager* manager = GetNetworkManagerPtr();
    return manager != nullptr ? manager->OwnPlayerIndex() : -1;
}
// A GUID is passed to scripts as text, and "0" stands for none. An empty string would be a
// different answer from the one the tests expect.
ScriptingString* NetworkPlayer_Internal_GetGUID(int32_t player)
{
    NetworkManager* manager = GetNetworkManagerPtr();
    return NewString(manager != nullptr ? manager->PlayerGuidText(player) : std::string("0"));
}
ScriptingString* NetworkPlayer_Internal_GetLocalGUID()
{
    NetworkManager* manager = GetNetworkManagerPtr();
    return NewString(manager != nullptr ? manager->OwnGuidText() : std::string("0"));
}

void NetworkViewID_INTERNAL_get_unassigned(NetworkViewID* out)
{
    *out = NetworkViewID{};
}
// The null test comes first and stops the expression, so without a manager no ID counts as one's
// own.
bool NetworkViewID_INTERNAL_CALL_Internal_IsMine(const NetworkViewID* viewID)
{
    NetworkManager* manager = GetNetworkManagerPtr();
    return manager != nullptr && manager->OwnsViewID(*viewID);
}
// Delivers one number twice, through `player` and as the return value. `player` is written in both
// cases, so the caller never reads back what it held before.
int32_t NetworkViewID_INTERNAL_CALL_Internal_GetOwner(const NetworkViewID* viewID, int32_t* player)
{
    NetworkManager* manager = GetNetworkManagerPtr();
    *player = manager != nullptr ? manager->ViewIDOwner(*viewID) : -1;
    return *player;
}
// Works from the ID alone, without a manager: the scene ID with level prefix 3 and number 9 reads
// "SceneID: 9 Level Prefix: 3".
ScriptingString* NetworkViewID_INTERNAL_CALL_Internal_GetString(const NetworkViewID* viewID)
{
    return NewString(viewID->Describe());
}
// Compares the values behind the pointers. The kind takes part: prefix 3 and number 9 as a scene
// ID differ from the same pair as an allocated ID.
bool NetworkViewID_INTERNAL_CALL_Internal_Compare(const NetworkViewID* first, const NetworkViewID* second)
{
    return *first == *second;
}

// The wrapper is asked for only once a view has been found. Both a missing manager and an unknown
// ID end in null.
ScriptingObject* NetworkView_INTERNAL_CALL_Find(const NetworkViewID* viewID)
{
    NetworkManager* manager = GetNetworkManagerPtr();
    NetworkView* view = manager != nullptr ? manager->LookupView(*viewID) : nullptr;
    return view != nullptr ? GetOrCreateScriptingWrapper(view) : nullptr;
}

ScriptingObject* NetworkMessageInfo_NullNetworkView()
{
    return nullptr;
}

// Each entry pairs a name with an address whose signature the cast has erased. Nothing checks it
// later, so changing a parameter or return type here means changing whoever calls by that name as
// well.
const InternalCallEntry kNetworkPlayerCalls[] = {
    {"Internal_GetIPAddress", reinterpret_cast<const void*>(&NetworkPlayer_Internal_GetIPAddress)},
    {"Internal_GetPort", reinterpret_cast<const void*>(&NetworkPlayer_Internal_GetPort)},
    {"Internal_GetExternalIP", reinterpret_cast<const void*>(&NetworkPlayer_Internal_GetExternalIP)},
    {"Internal_GetExternalPort", reinterpret_cast<const void*>(&NetworkPlayer_Internal_GetExternalPort)},
    {"Internal_GetLocalIP", reinterpret_cast<const void*>(&NetworkPlayer_Internal_GetLocalIP)},
    {"Internal_GetLocalPort", reinterpret_cast<const void*>(&NetworkPlayer_Internal_GetLocalPort)},
    {"Internal_GetPlayerIndex", reinterpret_cast<const void*>(&NetworkPlayer_Internal_GetPlayerIndex)},
    {"Internal_GetGUID", reinterpret_cast<const void*>(&NetworkPlayer_Internal_GetGUID)},
    {"Internal_GetLocalGUID", reinterpret_cast<const void*>(&NetworkPlayer_Internal_GetLocalGUID)},
};
// Defined below its table because objects of one source file are initialised in order. Callers
// look an entry up as the class name, "::" and the entry's name.
const InternalCallRegistrar s_NetworkPlayerCalls("VantoEngine.NetworkPlayer", kNetworkPlayerCalls);

// The names are lookup keys and have to match letter for letter, prefix included. Entries
// beginning with INTERNAL_CALL_ receive the ID by pointer, as does the getter, which writes
// through it.
const InternalCallEntry kNetworkViewIDCalls[] = {
    {"INTERNAL_get_unassigned", reinterpret_cast<const void*>(&NetworkViewID_INTERNAL_get_unassigned)},
    {"INTERNAL_CALL_Internal_IsMine", reinterpret_cast<const void*>(&NetworkViewID_INTERNAL_CALL_Internal_IsMine)},
    {"INTERNAL_CALL_Internal_GetOwner", reinterpret_cast<const void*>(&NetworkViewID_INTERNAL_CALL_Internal_GetOwner)},
    {"INTERNAL_CALL_Internal_GetString",
     reinterpret_cast<const void*>(&NetworkViewID_INTERNAL_CALL_Internal_GetString)},
    {"INTERNAL_CALL_Internal_Compare", reinterpret_cast<const void*>(&NetworkViewID_INTERNAL_CALL_Internal_Compare)},
};
const InternalCallRegistrar s_NetworkViewIDCalls("VantoEngine.NetworkViewID", kNetworkViewIDCalls);

const InternalCallEntry kNetworkViewCalls[] = {
    {"INTERNAL_CALL_Find", reinterpret_cast<const void*>(&NetworkView_INTERNAL_CALL_Find)},
};
const InternalCallRegistrar s_NetworkViewCalls("VantoEngine.NetworkView", kNetworkViewCalls);

const InternalCallEntry kNetworkMessageInfoCalls[] = {
    {"NullNetworkView", reinterpret_cast<const void*>(&NetworkMessageInfo_NullNetworkView)},
};
const InternalCallRegistrar s_NetworkMessageInfoCalls("VantoEngine.NetworkMessageInfo", kNetworkMessageInfoCalls);
} // namespace
