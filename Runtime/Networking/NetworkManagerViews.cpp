/*
 * Keeps the manager's lists of network views and does the work that depends on them: lookup by ID,
 * choice of scene IDs, delivery of state updates and exchange of view ID batches. AddView and
 * RemoveView keep a view in at most one of the synced and unsynced lists, which lookups search;
 * m_EveryView is maintained separately and decides new scene IDs. The lists hold plain pointers,
 * so a view has to be taken out before it is destroyed.
 */
#include <algorithm>

#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Networking/NetworkLog.h"
#include "Runtime/Networking/NetworkManager.h"
#include "Runtime/Networking/NetworkView.h"
#include "Runtime/Networking/StatePacker.h"
#include "Shims/NetKit/Peer.h"
#include "Shims/NetKit/RemoteCalls.h"

namespace
{
// std::remove closes the gaps and keeps the order, and erase cuts off the rest. A view that is not
// listed changes nothing.
void Erase(std::vector<NetworkView*>& views, const NetworkView& view)
{
    views.erase(std::remove(views.begin(), views.end(), &view), views.end());
}
} // namespace

void NetworkManager::AddView(NetworkView& view, bool synchronised)
{
    // Removing first lets the same call move a view between the lists and keeps it from being
    // listed twice.
    RemoveView(view);
    (synchronised ? m_SyncedViews : m_UnsyncedViews).push_back(&view);
}

void NetworkManager::RemoveView(NetworkView& view)
{
    Erase(m_SyncedViews, view);
    Erase(m_UnsyncedViews, view);
}

void NetworkManager::AddToEveryView(NetworkView& view)
{
    if (std::find(m_EveryView.begin(), m_EveryView.end(), &view) == m_EveryView.end())
        m_EveryView.push_back(&view);
}

void NetworkManager::RemoveFromEveryView(NetworkView& view)
{
    Erase(m_EveryView, view);
}

// Logs an error and returns null when neither list has the ID, so callers must test the result.
NetworkView* NetworkManager::LookupView(const NetworkViewID& viewID) const
{
    for (const std::vector<NetworkView*>* list : {&m_SyncedViews, &m_UnsyncedViews})
    {
        for (NetworkView* view : *list)
        {
            if (view->GetViewID() == viewID)
                return view;
        }
    }
    ErrorString(("View ID " + viewID.Describe() + " not found during lookup. Strange behaviour may occur").c_str());
    return nullptr;
}

// Takes the highest scene ID plus one and leaves gaps unfilled: 3 and 7 give 8. Without scene
// views the result is 1, since 0 counts as unusable in RepairSceneViewID.
NetworkViewID NetworkManager::NextSceneViewID() const
{
    uint32_t largest = 0;
    for (const NetworkView* view : m_EveryView)
    {
        if (view->GetViewID().IsScene())
            largest = std::max(largest, view->GetViewID().id);
    }
    return NetworkViewID{0, largest + 1, NetworkViewID::kScene};
}

NetworkViewID NetworkManager::RepairSceneViewID(const NetworkView& view, const NetworkViewID& viewID) const
{
    bool usable = viewID.id != 0 && viewID.IsScene();
    for (const std::vector<NetworkView*>* list : {&m_SyncedViews, &m_UnsyncedViews})
    {
        // The view itself is left out of the comparison, since it may already be listed under this
        // very ID.
        for (const NetworkView* other : *list)
            usable = usable && (other == &view || other->GetViewID() != viewID);
    }
    if (usable)
        return viewID;
    WarningString(("Fixing invalid scene view ID " + viewID.Describe()).c_str());
    return NextSceneViewID();
}

// The caller must have placed m_WorkStream at the message's identifier, or at the timestamp in
// front of it.
void NetworkManager::HandleStateMessage(const netkit::SystemAddress& sender)
{
    NetworkBitStream& stream = m_WorkStream;
    uint8_t identifier = 0;
    stream.ReadUInt8(identifier);
    NetworkMessageInfo info;
    // With a timestamp, the real identifier follows the time and replaces the first one. The time
    // is divided by 1000, so 2500 becomes 2.5.
    if (identifier == netkit::kMessageTimestamp)
    {
        uint64_t time = 0;
        stream.ReadUInt64(time);
        stream.ReadUInt8(identifier);
        info.timestamp = static_cast<double>(time) / 1000.0;
    }
    NetworkViewID viewID;
    ReadViewIDBits(stream, viewID);
    info.sender = PlayerIndexOf(sender);
    info.viewID = viewID;
    NetworkView* view = LookupView(viewID);
    if (view == nullptr)
    {
        NetLogError(m_DebugLevel, "Received state update for view id' %s' but the NetworkView doesn't exist",
                    viewID.Describe().c_str());
        return;
    }
    const PlayerEntry* player = PlayerEntryOf(sender);
    // Each group has one bit: with receivingGroups 0b1010, group 3 gives 1 and passes, while group
    // 2 gives 0 and is ignored. A sender missing from the player table is ignored as well.
    if (player == nullptr || (player->receivingGroups >> view->GetGroup() & 1u) == 0)
    {
        NetLogInfo(m_DebugLevel,
                   "Received state update for view '%s' and ignored it because the channel %d is disabled.\n",
                   viewID.Describe().c_str(), view->GetGroup());
        return;
    }
    if (m_Role == kRoleClient)
    {
        if (view->GetOwnerAddress().binaryAddress != 0)
        {
            NetLogError(m_DebugLevel,
                        "State update for an object this players owns has been received. Packet was ignored.");
            return;
        }
        // In a relayed game m_HostAddress holds the proxy's address, so this test works there too.
        if (sender != m_HostAddress)
        {
            NetLogError(m_DebugLevel,
                        "State update was received from someone else than the server. Packet was ignored. Sender "
                        "was %s",
                        sender.ToString().c_str());
            return;
        }
    }
    view->ApplyStateMessage(stream, info, identifier);
}

// The granting end of the batch exchange. As a static callback it has to fetch the manager itself,
// and it ignores calls meant for another peer.
void NetworkManager::OnRequestViewIDBatch(const netkit::RemoteCallParameters* parameters)
{
    NetworkManager* manager = GetNetworkManagerPtr();
    if (manager == nullptr || manager->GetPeer() != parameters->recipient)
        return;
    const int32_t player = manager->PlayerIndexOf(parameters->sender);
    if (player == -1)
    {
        NetLogError(manager->m_DebugLevel, "Failed to send RPC batch to because he is not in the player list!");
        return;
    }
    const uint32_t batch = manager->m_BatchPool.GrantBatch(player);
    NetworkBitStream stream;
    stream.WriteUInt32(batch);
    if (manager->RemoteCallTo("__RPCReceiveViewIDBatch", stream.GetData(), stream.GetNumberOfBitsUsed(),
                              netkit::kPriorityHigh, parameters->sender, false, 0))
        NetLogFull(manager->m_DebugLevel, "Sent batch %u of size %u to %d\n", batch,
                   manager->m_BatchPool.GetBatchSize(), player);
    else
        NetLogError(manager->m_DebugLevel, "Failed to send RPC batch to client!");
}

void NetworkManager::OnReceiveViewIDBatch(const netkit::RemoteCallParameters* parameters)
{
    NetworkManager* manager = GetNetworkManagerPtr();
    if (manager == nullptr || manager->GetPeer() != parameters->recipient)
        return;
    NetworkBitStream stream(parameters->input, parameters->numberOfBitsOfData);
    uint32_t batch = 0;
    // An unreadable batch or a sender other than the host leaves the pool unchanged.
    if (!stream.ReadUInt32(batch) || parameters->sender != manager->m_HostAddress)
    {
        NetLogError(manager->m_DebugLevel, "Failed receiving RPC batch index");
        return;
    }
    manager->m_BatchPool.AcceptBatch(batch);
    // ApplyHostWelcome accepts its batches without this call, so only batches that arrive by
    // remote call are counted here.
    manager->m_BatchPool.CountReceivedBatch();
}
