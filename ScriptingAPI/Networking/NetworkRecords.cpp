/*
 * Gives scripts their view of peers, network views and received messages by passing each record,
 * or its index, to native functions. The call handles at the top pair a C++ signature with the
 * native's signature text, and the methods below go through them. A player picks between queries
 * about the local peer and queries by index, while a view identifier is passed by address and
 * leaves even equality to the engine. A message joins the two: it compares its view identifier
 * with the unassigned one before looking the view up. The registration blocks at the end expose
 * fields and methods to the script runtime under their script names.
 */
#include "ScriptingAPI/Networking/NetworkRecords.h"

#include <string>

#include "ScriptingAPI/Binding/InternalCall.h"
#include "ScriptingAPI/Logging/Debug.h"
#include "ScriptingAPI/Math/ValueEquality.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace VantoEngine
{
namespace
{
using scriptrt::String;
// The template signature and the text describe the same function twice, and the compiler cannot
// compare them. Change both together: System.Int32 in the text stands beside int32_t here, and a
// returned string beside String*.
const Binding::InternalCall<String*(int32_t)>
    s_NetworkPlayerGetIPAddress("VantoEngine.NetworkPlayer::Internal_GetIPAddress(System.Int32)");
const Binding::InternalCall<int32_t(int32_t)>
    s_NetworkPlayerGetPort("VantoEngine.NetworkPlayer::Internal_GetPort(System.Int32)");
const Binding::InternalCall<String*()>
    s_NetworkPlayerGetExternalIP("VantoEngine.NetworkPlayer::Internal_GetExternalIP()");
const Binding::InternalCall<int32_t()>
    s_NetworkPlayerGetExternalPort("VantoEngine.NetworkPlayer::Internal_GetExternalPort()");
const Binding::InternalCall<String*()> s_NetworkPlayerGetLocalIP("VantoEngine.NetworkPlayer::Internal_GetLocalIP()");
const Binding::InternalCall<int32_t()>
    s_NetworkPlayerGetLocalPort("VantoEngine.NetworkPlayer::Internal_GetLocalPort()");
const Binding::InternalCall<int32_t()>
    s_NetworkPlayerGetPlayerIndex("VantoEngine.NetworkPlayer::Internal_GetPlayerIndex()");
const Binding::InternalCall<String*(int32_t)>
    s_NetworkPlayerGetGUID("VantoEngine.NetworkPlayer::Internal_GetGUID(System.Int32)");
const Binding::InternalCall<String*()>
    s_NetworkPlayerGetLocalGUID("VantoEngine.NetworkPlayer::Internal_GetLocalGUID()");

// A trailing & in the signature text means the record travels by address, so the C++ side takes a
// pointer. Here the native writes the result through that pointer instead of returning it.
const Binding::InternalCall<void(NetworkViewID*)>
    s_NetworkViewIDGetUnassigned("VantoEngine.NetworkViewID::INTERNAL_get_unassigned(VantoEngine.NetworkViewID&)");
const Binding::InternalCall<bool(const NetworkViewID*)>
    s_NetworkViewIDIsMine("VantoEngine.NetworkViewID::INTERNAL_CALL_Internal_IsMine(VantoEngine.NetworkViewID&)");
// The first pointer is input and the second is output: the owner is written into the caller's
// NetworkPlayer.
const Binding::InternalCall<void(const NetworkViewID*, NetworkPlayer*)>
    s_NetworkViewIDGetOwner("VantoEngine.NetworkViewID::INTERNAL_CALL_Internal_GetOwner(VantoEngine.NetworkViewID&,"
                            "VantoEngine.NetworkPlayer&)");
const Binding::InternalCall<String*(const NetworkViewID*)>
    s_NetworkViewIDGetString("VantoEngine.NetworkViewID::INTERNAL_CALL_Internal_GetString(VantoEngine.NetworkViewID&)");
const Binding::InternalCall<bool(const NetworkViewID*, const NetworkViewID*)>
    s_NetworkViewIDCompare("VantoEngine.NetworkViewID::INTERNAL_CALL_Internal_Compare(VantoEngine.NetworkViewID&,"
                           "VantoEngine.NetworkViewID&)");
const Binding::InternalCall<NetworkView*(const NetworkViewID*)>
    s_NetworkViewFind("VantoEngine.NetworkView::INTERNAL_CALL_Find(VantoEngine.NetworkViewID&)");
// The signature text lists no parameter, yet the C++ type takes a pointer: that pointer is the
// record the method is called on.
const Binding::InternalCall<NetworkView*(NetworkMessageInfo*)>
    s_NetworkMessageInfoNullNetworkView("VantoEngine.NetworkMessageInfo::NullNetworkView()");
} // namespace

// Goes through Construct, so a player made from native code gets the same logged error and the
// same index as one made by a script constructor.
NetworkPlayer NetworkPlayer::Make(String* ip, int32_t port)
{
    NetworkPlayer made;
    made.Construct(ip, port);
    return made;
}

// The parameters are unnamed because neither is read. The index is written explicitly, so calling
// this on a record that already holds a player resets it. The result is player 0, which does not
// compare equal to the unassigned player with index -1.
void NetworkPlayer::Construct(String*, int32_t)
{
    Debug::LogError(scriptrt::StringNew(kNetworkPlayerFromAddressError));
    index = 0;
}

// Agrees with op_Equality and GetHashCode, since all three look at the index alone. A null from
// UnboxExact is answered with false before the index is read.
bool NetworkPlayer::Equals(scriptrt::ManagedObject* other) const
{
    const NetworkPlayer* player = ValueEquality::UnboxExact<NetworkPlayer>(other);
    return player != nullptr && player->index == index;
}

// The text is the index in decimal: "3" for player 3, "-1" for the unassigned player.
String* NetworkPlayer::ToString() const
{
    return scriptrt::StringNew(std::to_string(index).c_str());
}

// This peer's own player is answered by the local queries; the own index is asked anew each time,
// since it changes as connections come and go.
String* NetworkPlayer::get_ipAddress() const
{
    // If the local peer has index 2, a record holding 2 gets the local address, while a record
    // holding 5 passes 5 to the query by index. Each read therefore makes two native calls.
    return index == s_NetworkPlayerGetPlayerIndex() ? s_NetworkPlayerGetLocalIP() : s_NetworkPlayerGetIPAddress(index);
}

// Uses the same test as get_ipAddress. The address, port and GUID getters must keep that test in
// step, or one record could give the address of one peer and the port of another.
int32_t NetworkPlayer::get_port() const
{
    return index == s_NetworkPlayerGetPlayerIndex() ? s_NetworkPlayerGetLocalPort() : s_NetworkPlayerGetPort(index);
}

String* NetworkPlayer::get_guid() const
{
    return index == s_NetworkPlayerGetPlayerIndex() ? s_NetworkPlayerGetLocalGUID() : s_NetworkPlayerGetGUID(index);
}

// Static, so the answer does not depend on the index of a record.
String* NetworkPlayer::get_externalIP()
{
    return s_NetworkPlayerGetExternalIP();
}
int32_t NetworkPlayer::get_externalPort()
{
    return s_NetworkPlayerGetExternalPort();
}
// The Internal_ methods forward directly, without the test for the local peer. Passing the local
// index here still reaches the query by index, unlike get_ipAddress.
String* NetworkPlayer::Internal_GetIPAddress(int32_t player)
{
    return s_NetworkPlayerGetIPAddress(player);
}
int32_t NetworkPlayer::Internal_GetPort(int32_t player)
{
    return s_NetworkPlayerGetPort(player);
}
String* NetworkPlayer::Internal_GetExternalIP()
{
    return s_NetworkPlayerGetExternalIP();
}
int32_t NetworkPlayer::Internal_GetExternalPort()
{
    return s_NetworkPlayerGetExternalPort();
}
String* NetworkPlayer::Internal_GetLocalIP()
{
    return s_NetworkPlayerGetLocalIP();
}
int32_t NetworkPlayer::Internal_GetLocalPort()
{
    return s_NetworkPlayerGetLocalPort();
}
int32_t NetworkPlayer::Internal_GetPlayerIndex()
{
    return s_NetworkPlayerGetPlayerIndex();
}
String* NetworkPlayer::Internal_GetGUID(int32_t player)
{
    return s_NetworkPlayerGetGUID(player);
}
String* NetworkPlayer::Internal_GetLocalGUID()
{
    return s_NetworkPlayerGetLocalGUID();
}

// The engine decides what the unassigned identifier looks like, so it is asked on each call rather
// than assumed to be all zeros. The record is zeroed first, so the native receives initialised
// storage.
NetworkViewID NetworkViewID::get_unassigned()
{
    NetworkViewID value{};
    s_NetworkViewIDGetUnassigned(&value);
    return value;
}

// The three fields are not compared here; the native decides. Both parameters are copies, so their
// addresses stay valid for the call and the caller's records are out of its reach. GetHashCode
// combines the fields as a ^ b ^ c, so hashed lookups rely on identifiers the native calls equal
// having the same combination.
bool NetworkViewID::op_Equality(NetworkViewID lhs, NetworkViewID rhs)
{
    return s_NetworkViewIDCompare(&lhs, &rhs);
}

// Negates the same native comparison, so both operators rest on one rule.
bool NetworkViewID::op_Inequality(NetworkViewID lhs, NetworkViewID rhs)
{
    return !s_NetworkViewIDCompare(&lhs, &rhs);
}

bool NetworkViewID::Equals(scriptrt::ManagedObject* other) const
{
    const NetworkViewID* id = ValueEquality::UnboxExact<NetworkViewID>(other);
    // A null result from UnboxExact means not equal, and no native call is made.
    if (id == nullptr)
        return false;
    // The native gets the addresses of two local copies, not of this record or of the storage
    // UnboxExact points to.
    NetworkViewID self = *this;
    NetworkViewID copy = *id;
    return s_NetworkViewIDCompare(&self, &copy);
}

bool NetworkViewID::get_isMine() const
{
    return Internal_IsMine(*this);
}

// The player starts with index 0, so that is what comes back if the native leaves it untouched,
// not the unassigned player.
NetworkPlayer NetworkViewID::get_owner() const
{
    NetworkPlayer player{};
    Internal_GetOwner(*this, &player);
    return player;
}

String* NetworkViewID::ToString() const
{
    return Internal_GetString(*this);
}

bool NetworkViewID::Internal_IsMine(NetworkViewID value)
{
    return s_NetworkViewIDIsMine(&value);
}
// The identifier is copied, but the player pointer is passed on as it is, so the native writes
// straight into the caller's storage.
void NetworkViewID::Internal_GetOwner(NetworkViewID value, NetworkPlayer* player)
{
    s_NetworkViewIDGetOwner(&value, player);
}
String* NetworkViewID::Internal_GetString(NetworkViewID value)
{
    return s_NetworkViewIDGetString(&value);
}
bool NetworkViewID::Internal_Compare(NetworkViewID lhs, NetworkViewID rhs)
{
    return s_NetworkViewIDCompare(&lhs, &rhs);
}

// The native's result is returned unchecked, so a null reaches the caller as null.
NetworkView* NetworkView::Find(NetworkViewID viewID)
{
    return s_NetworkViewFind(&viewID);
}

NetworkView* NetworkMessageInfo::get_networkView()
{
    // Tested before the lookup, so an unassigned identifier does not reach Find. The test itself
    // costs two native calls, one for the unassigned value and one for the comparison.
    if (NetworkViewID::op_Equality(m_ViewID, NetworkViewID::get_unassigned()))
    {
        Debug::LogError(scriptrt::StringNew(kNetworkMessageWithoutViewError));
        return NullNetworkView();
    }
    return NetworkView::Find(m_ViewID);
}

NetworkView* NetworkMessageInfo::NullNetworkView()
{
    return s_NetworkMessageInfoNullNetworkView(this);
}

// The strings are the names the script runtime sees, and the member pointers tie them to the C++
// members. Renaming a C++ member leaves the script name alone; changing a string changes what
// scripts must ask for.
SCRIPTRT_VALUE_TYPE(NetworkPlayer, "VantoEngine.dll", "VantoEngine", "NetworkPlayer")
{
    c.AddField("index", &NetworkPlayer::index, scriptrt::kFieldPrivate);
    c.AddMethod<&NetworkPlayer::Construct>(".ctor");
    c.AddMethod<&NetworkPlayer::op_Equality>("op_Equality");
    c.AddMethod<&NetworkPlayer::op_Inequality>("op_Inequality");
    // GetHashCode, Equals and ToString override the virtual methods of the base object type, hence
    // the virtual flag.
    c.AddMethod<&NetworkPlayer::GetHashCode>("GetHashCode", scriptrt::kMethodPublic | scriptrt::kMethodVirtual);
    c.AddMethod<&NetworkPlayer::Equals>("Equals", scriptrt::kMethodPublic | scriptrt::kMethodVirtual);
    c.AddMethod<&NetworkPlayer::ToString>("ToString", scriptrt::kMethodPublic | scriptrt::kMethodVirtual);
    c.AddMethod<&NetworkPlayer::get_ipAddress>("get_ipAddress");
    c.AddMethod<&NetworkPlayer::get_port>("get_port");
    c.AddMethod<&NetworkPlayer::get_guid>("get_guid");
    c.AddMethod<&NetworkPlayer::get_externalIP>("get_externalIP");
    c.AddMethod<&NetworkPlayer::get_externalPort>("get_externalPort");
    c.AddMethod<&NetworkPlayer::get_unassigned>("get_unassigned");
    c.AddMethod<&NetworkPlayer::Internal_GetIPAddress>("Internal_GetIPAddress");
    c.AddMethod<&NetworkPlayer::Internal_GetPort>("Internal_GetPort");
    c.AddMethod<&NetworkPlayer::Internal_GetExternalIP>("Internal_GetExternalIP");
    c.AddMethod<&NetworkPlayer::Internal_GetExternalPort>("Internal_GetExternalPort");
    c.AddMethod<&NetworkPlayer::Internal_GetLocalIP>("Internal_GetLocalIP");
    c.AddMethod<&NetworkPlayer::Internal_GetLocalPort>("Internal_GetLocalPort");
    c.AddMethod<&NetworkPlayer::Internal_GetPlayerIndex>("Internal_GetPlayerIndex");
    c.AddMethod<&NetworkPlayer::Internal_GetGUID>("Internal_GetGUID");
    c.AddMethod<&NetworkPlayer::Internal_GetLocalGUID>("Internal_GetLocalGUID");
}

SCRIPTRT_VALUE_TYPE(NetworkViewID, "VantoEngine.dll", "VantoEngine", "NetworkViewID")
{
    c.AddField("a", &NetworkViewID::a, scriptrt::kFieldPrivate);
    c.AddField("b", &NetworkViewID::b, scriptrt::kFieldPrivate);
    // The leading c is the builder this block fills; the quoted name and the member pointer refer
    // to the record's int32_t field.
    c.AddField("c", &NetworkViewID::c, scriptrt::kFieldPrivate);
    c.AddMethod<&NetworkViewID::get_unassigned>("get_unassigned");
    c.AddMethod<&NetworkViewID::op_Equality>("op_Equality");
    c.AddMethod<&NetworkViewID::op_Inequality>("op_Inequality");
    c.AddMethod<&NetworkViewID::GetHashCode>("GetHashCode", scriptrt::kMethodPublic | scriptrt::kMethodVirtual);
    c.AddMethod<&NetworkViewID::Equals>("Equals", scriptrt::kMethodPublic | scriptrt::kMethodVirtual);
    c.AddMethod<&NetworkViewID::ToString>("ToString", scriptrt::kMethodPublic | scriptrt::kMethodVirtual);
    c.AddMethod<&NetworkViewID::get_isMine>("get_isMine");
    c.AddMethod<&NetworkViewID::get_owner>("get_owner");
    c.AddMethod<&NetworkViewID::Internal_IsMine>("Internal_IsMine");
    c.AddMethod<&NetworkViewID::Internal_GetString>("Internal_GetString");
    c.AddMethod<&NetworkViewID::Internal_Compare>("Internal_Compare");
}

SCRIPTRT_CLASS(NetworkView, "VantoEngine.dll", "VantoEngine", "NetworkView", Behaviour)
{
    c.Sealed();
    c.AddMethod<&NetworkView::Find>("Find");
}

SCRIPTRT_VALUE_TYPE(NetworkMessageInfo, "VantoEngine.dll", "VantoEngine", "NetworkMessageInfo")
{
    // The double takes bytes 0 to 7, the sender 8 to 11 and the identifier 12 to 23, which gives
    // the 24 bytes asserted in the header. A changed field has to be carried through the struct,
    // its asserts and this list.
    c.AddField("m_TimeStamp", &NetworkMessageInfo::m_TimeStamp, scriptrt::kFieldPrivate);
    c.AddField("m_Sender", &NetworkMessageInfo::m_Sender, scriptrt::kFieldPrivate);
    c.AddField("m_ViewID", &NetworkMessageInfo::m_ViewID, scriptrt::kFieldPrivate);
    c.AddMethod<&NetworkMessageInfo::get_timestamp>("get_timestamp");
    c.AddMethod<&NetworkMessageInfo::get_sender>("get_sender");
    c.AddMethod<&NetworkMessageInfo::get_networkView>("get_networkView");
    c.AddMethod<&NetworkMessageInfo::NullNetworkView>("NullNetworkView");
}

SCRIPTRT_CLASS(HostData, "VantoEngine.dll", "VantoEngine", "HostData", scriptrt::ManagedObject)
{
    using Self = HostData;
    c.Sealed();
    // Fields only, listed in the order the class declares them. That order follows the engine's
    // host record, so a field is added or moved in both places together.
    c.AddField("m_Nat", &Self::m_Nat);
    c.AddField("m_GameType", &Self::m_GameType);
    c.AddField("m_GameName", &Self::m_GameName);
    c.AddField("m_ConnectedPlayers", &Self::m_ConnectedPlayers);
    c.AddField("m_PlayerLimit", &Self::m_PlayerLimit);
    c.AddField("m_IP", &Self::m_IP);
    c.AddField("m_Port", &Self::m_Port);
    c.AddField("m_PasswordProtected", &Self::m_PasswordProtected);
    c.AddField("m_Comment", &Self::m_Comment);
    c.AddField("m_GUID", &Self::m_GUID);
}
} // namespace VantoEngine
