/*
 * Finds the owner of an allocated view ID by dividing it by the batch size. GrantBatch fills the
 * owner table and AcceptBatch the received list; once anything has been received, OwnerOf answers
 * as a client and ignores the table.
 */
#include "Runtime/Networking/ViewIDBatchPool.h"

#include <algorithm>

void ViewIDBatchPool::Reset(uint32_t batchSize, uint32_t minimumFreeCount, int32_t serverPlayer, int32_t ownPlayer)
{
    m_BatchSize = batchSize;
    m_MinimumFreeCount = minimumFreeCount;
    m_ServerPlayer = serverPlayer;
    m_OwnPlayer = ownPlayer;
    m_BatchOwners.clear();
    m_ReceivedBatches.clear();
    m_FreeRanges.clear();
    m_OutstandingRequests = 0;
}

uint32_t ViewIDBatchPool::GrantBatch(int32_t owner)
{
    m_BatchOwners.push_back(owner);
    return static_cast<uint32_t>(m_BatchOwners.size() - 1);
}

void ViewIDBatchPool::AcceptBatch(uint32_t batchIndex)
{
    m_ReceivedBatches.push_back(batchIndex);
    // Batch 3 of size 50 becomes the range that starts at 150 with 50 IDs.
    m_FreeRanges.push_back({batchIndex * m_BatchSize, m_BatchSize});
}

int32_t ViewIDBatchPool::OwnerOf(const NetworkViewID& viewID) const
{
    if (viewID.IsScene())
        return m_ServerPlayer;
    // Without a batch size everything counts as batch 0, which also avoids dividing by zero.
    const uint32_t batch = m_BatchSize != 0 ? viewID.id / m_BatchSize : 0;
    if (m_ReceivedBatches.empty())
        return batch < m_BatchOwners.size() ? m_BatchOwners[batch] : -1;
    const bool own = std::find(m_ReceivedBatches.begin(), m_ReceivedBatches.end(), batch) != m_ReceivedBatches.end();
    return own ? m_OwnPlayer : m_ServerPlayer;
}
