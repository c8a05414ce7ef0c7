/*
 * Routes remote calls between players and keeps the buffered ones for those who join later. A call
 * received by the server enters at RouteIncomingCall, which relays it, appends it to the call
 * buffer, or both; ReplayStoredCalls later sends that buffer to one player, oldest call first.
 * Purging spans both ends: a client writes its request into the shared work stream, and
 * HandlePurgeRequest decodes such a message and calls the same PurgeStoredCalls, which off a
 * client edits the buffer directly.
 */
#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Networking/NetworkLog.h"
#include "Runtime/Networking/NetworkManager.h"
#include "Runtime/Networking/NetworkMessages.h"
#include "Runtime/Networking/StatePacker.h"
#include "Shims/NetKit/Peer.h"

namespace
{

// The whole argument stream, from its first bit.
uint32_t BitsOf(const NetworkBitStream& arguments)
{
    return arguments.GetNumberOfBitsUsed();
}
} // namespace

void NetworkManager::RouteIncomingCall(const char* name, int32_t mode, const NetworkViewID& viewID, int32_t group,
                                       uint64_t timestamp, const netkit::SystemAddress& sender,
                                       const NetworkBitStream& arguments)
{
    // Mode 6, for example, splits into audience 2 (all) and the buffered bit 4, so the call is
    // both relayed and stored.
    const int32_t audience = mode & 3;
    NetLogFull(m_DebugLevel, "Relay RPC - name: %s - mode %d - sender %s", name, audience, sender.ToString().c_str());
    if (m_Role != kRoleServer)
        return;
    // Both audiences relay alike, since the sender is excluded even for kCallAll.
    if (audience == kCallOthers || audience == kCallAll)
        SendCallToOthers(name, arguments, netkit::kPriorityHigh, sender, timestamp, group);
    // Tested apart from the audience: mode 4 stores a call that is relayed to nobody. The sender's
    // index is what a later purge by player matches.
    if ((mode & kCallBuffered) != 0)
        StoreCall(name, PlayerIndexOf(sender), viewID, group, arguments);
}

void NetworkManager::SendCallToOthers(const char* name, const NetworkBitStream& arguments, netkit::Priority priority,
                                      const netkit::SystemAddress& excluded, uint64_t timestamp, int32_t group,
                                      bool withTimestamp)
{
    if (m_KitPeer == nullptr)
        return;
    // A send may not change the table, but a copy keeps the walk safe all the same.
    const std::vector<PlayerEntry> players = m_PlayerTable;
    for (const PlayerEntry& player : players)
    {
        // The group is tested against each receiver's own sending mask, so one call may reach only
        // some players. A failed send is logged and the walk goes on.
        if (player.address == excluded || !PlayerSendsGroup(player.address, group) || player.left)
            continue;
        if (!RemoteCallTo(name, arguments.GetData(), BitsOf(arguments), priority, player.address, withTimestamp,
                          timestamp))
            NetLogError(m_DebugLevel, "Couldn't send RPC function '%s'\n", name);
    }
}

// Appends without looking for an equal call, so one stored twice is replayed twice.
void NetworkManager::StoreCall(const char* name, int32_t playerIndex, const NetworkViewID& viewID, int32_t group,
                               const NetworkBitStream& arguments)
{
    StoredCall call;
    call.name = name;
    call.viewID = viewID;
    call.playerIndex = playerIndex;
    call.group = group;
    call.bitLength = BitsOf(arguments);
    // Whole bytes are copied, which is why bitLength is kept beside them: 13 used bits occupy two
    // bytes but are replayed as 13.
    call.data.assign(arguments.GetData(), arguments.GetData() + arguments.GetNumberOfBytesUsed());
    m_CallBuffer.push_back(std::move(call));
    NetLogInfo(m_DebugLevel, "Added RPC '%s' to buffer.", name);
}

void NetworkManager::ReplayStoredCalls(const PlayerEntry& player)
{
    if (m_KitPeer == nullptr)
        return;
    // Stored calls carry no time of their own, so the whole replay is stamped with the moment it
    // starts.
    const uint64_t now = netkit::GetTimeMs();
    for (const StoredCall& call : m_CallBuffer)
    {
        if (!RemoteCallTo(call.name.c_str(), call.data.data(), call.bitLength, netkit::kPriorityHigh, player.address,
                          true, now))
            ErrorString("Couldn't send buffered RPCs to client");
    }
}

void NetworkManager::SendCallToPlayer(const char* name, const NetworkBitStream& arguments, int32_t playerIndex)
{
    const PlayerEntry* player = PlayerEntryWithIndex(playerIndex);
    // A missing peer is reported with the same message as an unknown player.
    if (player == nullptr || m_KitPeer == nullptr)
    {
        NetLogError(m_DebugLevel, "Couldn't relay RPC call '%s' because the player %d is not connected", name,
                    playerIndex);
        return;
    }
    if (!RemoteCallTo(name, arguments.GetData(), BitsOf(arguments), netkit::kPriorityHigh, player->address, true,
                      netkit::GetTimeMs()))
        NetLogError(m_DebugLevel, "Couldn't relay RPC call '%s'", name);
}

void NetworkManager::PurgeStoredCalls(int32_t playerIndex, const NetworkViewID& viewID, uint32_t groupMask)
{
    // A client only forwards the request and leaves its own buffer untouched. The fields must be
    // written in the order HandlePurgeRequest reads them.
    if (m_Role == kRoleClient)
    {
        m_WorkStream.Reset();
        m_WorkStream.WriteUInt8(kMessagePurgeRequest);
        m_WorkStream.WriteInt32(playerIndex);
        WriteViewIDBits(m_WorkStream, viewID);
        m_WorkStream.WriteUInt32(groupMask);
        if (SendWorkStream(m_HostAddress))
            NetLogInfo(m_DebugLevel, "Sent remove RPCs player command to server");
        else
            NetLogError(m_DebugLevel, "Failed to send remove RPCs command to network");
        return;
    }
    int removed = 0;
    for (auto call = m_CallBuffer.begin(); call != m_CallBuffer.end();)
    {
        // All three filters must hold. Mask 8 selects group 3, as 8 >> 3 leaves bit 0 set; the &
        // 31 keeps the shift within the mask's 32 bits.
        const bool matches = (groupMask >> (call->group & 31) & 1u) != 0 &&
                             (viewID.IsUnassigned() || viewID == call->viewID) &&
                             (playerIndex == -1 || playerIndex == call->playerIndex);
        if (!matches)
        {
            ++call;
            continue;
        }
        NetLogInfo(m_DebugLevel, "RPC %s with %s, player ID %d and group %d, removed from RPC buffer.",
                   call->name.c_str(), call->viewID.Describe().c_str(), call->playerIndex, call->group);
        // Erasing destroys the call, so it is logged first. The returned iterator already stands
        // on the next call, hence no increment here.
        call = m_CallBuffer.erase(call);
        ++removed;
    }
    NetLogInfo(m_DebugLevel, "%d RPC function were removed with RemoveRPC", removed);
}

void NetworkManager::HandlePurgeRequest()
{
    // Needs a packet under dispatch, as m_CurrentPacket is null between frames.
    const netkit::Packet& packet = *m_CurrentPacket;
    m_WorkStream = NetworkBitStream(packet.data, packet.length * 8);
    int32_t playerIndex = 0;
    NetworkViewID viewID;
    uint32_t groupMask = 0;
    // Steps over the message identifier, the one byte written ahead of the player index.
    m_WorkStream.SkipBits(8);
    m_WorkStream.ReadInt32(playerIndex);
    ReadViewIDBits(m_WorkStream, viewID);
    m_WorkStream.ReadUInt32(groupMask);
    m_WorkStream.Reset();
    PurgeStoredCalls(playerIndex, viewID, groupMask);
}
