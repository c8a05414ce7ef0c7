#pragma once

// The records of the legacy peer networking: a connected player (NetworkPlayer), a network view across
// peers (NetworkViewID), the circumstances of a received message (NetworkMessageInfo) and the lookup of
// a network view by its identifier (NetworkView). Everything they tell about the network is asked of
// the natives, keyed by the record's contents; they cross to the natives by address. HostData, one game
// of the master server's host list, is a plain record the engine fills.

#include <cstdint>

#include "ScriptingAPI/Core/Behaviour.h"
#include "Shims/ScriptRuntime/ManagedObject.h"
#include "Shims/ScriptRuntime/Metadata.h"

namespace VantoEngine
{
struct NetworkPlayer
{
    SCRIPTRT_MANAGED_CLASS(NetworkPlayer)
    int32_t index = 0; // -1: the unassigned player

    // Ignores both arguments: a player cannot be made from an address. Logs an error, yields player 0.
    static NetworkPlayer Make(scriptrt::String* ip, int32_t port);
    void Construct(scriptrt::String* ip, int32_t port);

    static bool op_Equality(NetworkPlayer lhs, NetworkPlayer rhs) { return lhs.index == rhs.index; }
    static bool op_Inequality(NetworkPlayer lhs, NetworkPlayer rhs) { return lhs.index != rhs.index; }
    int32_t GetHashCode() const { return index; }
    bool Equals(scriptrt::ManagedObject* other) const;
    scriptrt::String* ToString() const;

    scriptrt::String* get_ipAddress() const;
    int32_t get_port() const;
    scriptrt::String* get_guid() const;
    static scriptrt::String* get_externalIP();
    static int32_t get_externalPort();
    static NetworkPlayer get_unassigned() { return NetworkPlayer{-1}; }

    static scriptrt::String* Internal_GetIPAddress(int32_t index);
    static int32_t Internal_GetPort(int32_t index);
    static scriptrt::String* Internal_GetExternalIP();
    static int32_t Internal_GetExternalPort();
    static scriptrt::String* Internal_GetLocalIP();
    static int32_t Internal_GetLocalPort();
    static int32_t Internal_GetPlayerIndex();
    static scriptrt::String* Internal_GetGUID(int32_t index);
    static scriptrt::String* Internal_GetLocalGUID();
};
static_assert(sizeof(NetworkPlayer) == 4);

class NetworkView;

struct NetworkViewID
{
    SCRIPTRT_MANAGED_CLASS(NetworkViewID)
    // Owned by the natives; the scripting side copies, hashes and hands them back.
    int32_t a = 0;
    int32_t b = 0;
    int32_t c = 0;

    static NetworkViewID get_unassigned();
    static bool op_Equality(NetworkViewID lhs, NetworkViewID rhs);
    static bool op_Inequality(NetworkViewID lhs, NetworkViewID rhs);
    // No native: the hash must stay cheap and usable with no connection.
    int32_t GetHashCode() const { return a ^ b ^ c; }
    bool Equals(scriptrt::ManagedObject* other) const;
    bool get_isMine() const;
    NetworkPlayer get_owner() const;
    scriptrt::String* ToString() const;

    static bool Internal_IsMine(NetworkViewID value);
    static void Internal_GetOwner(NetworkViewID value, NetworkPlayer* player);
    static scriptrt::String* Internal_GetString(NetworkViewID value);
    static bool Internal_Compare(NetworkViewID lhs, NetworkViewID rhs);
};
static_assert(sizeof(NetworkViewID) == 12);

class NetworkView final : public Behaviour
{
    SCRIPTRT_MANAGED_CLASS(NetworkView)
public:
    static NetworkView* Find(NetworkViewID viewID);
};

struct NetworkMessageInfo
{
    SCRIPTRT_MANAGED_CLASS(NetworkMessageInfo)
    double m_TimeStamp = 0.0;
    NetworkPlayer m_Sender;
    NetworkViewID m_ViewID;

    double get_timestamp() const { return m_TimeStamp; }
    NetworkPlayer get_sender() const { return m_Sender; }
    // Logs an error on every read for a message without a view, and returns what the engine gives then.
    NetworkView* get_networkView();
    NetworkView* NullNetworkView();
};
static_assert(sizeof(NetworkMessageInfo) == 24);
static_assert(offsetof(NetworkMessageInfo, m_Sender) == 8);
static_assert(offsetof(NetworkMessageInfo, m_ViewID) == 12);

constexpr const char* kNetworkPlayerFromAddressError =
    "NetworkPlayer cannot be made from an address and port; use the players the network reports.";
constexpr const char* kNetworkMessageWithoutViewError =
    "This message was not sent to a network view; its networkView is the null view.";
// One game of the master server's host list, its fields in the order of the engine's host record. The
// engine's table of common classes resolves it at start; nothing in it asks the natives.
class HostData final : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(HostData)
public:
    int32_t m_Nat = 0;
    scriptrt::String* m_GameType = nullptr;
    scriptrt::String* m_GameName = nullptr;
    int32_t m_ConnectedPlayers = 0;
    int32_t m_PlayerLimit = 0;
    scriptrt::TypedArray<scriptrt::String*>* m_IP = nullptr;
    int32_t m_Port = 0;
    bool m_PasswordProtected = false;
    scriptrt::String* m_Comment = nullptr;
    scriptrt::String* m_GUID = nullptr;
};
} // namespace VantoEngine
