#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "Runtime/Networking/NetworkViewID.h"

// Allocated view IDs come in batches of consecutive numbers: the server grants batch b to a player (batch
// b holds the IDs b × size .. b × size + size - 1) and remembers the owner; a client keeps the batches it was
// granted and their free ranges.
class ViewIDBatchPool
{
public:
    struct FreeRange
    {
        uint32_t first = 0;
        uint32_t count = 0;
    };

    ViewIDBatchPool() { Reset(50, 100, 0, -1); }

    void Reset(uint32_t batchSize, uint32_t minimumFreeCount, int32_t serverPlayer, int32_t ownPlayer);
    // Server: the new batch's index.
    uint32_t GrantBatch(int32_t owner);
    // Client: a batch the server granted.
    void AcceptBatch(uint32_t batchIndex);
    // The player a view ID belongs to: scene IDs to the server; on the server the batch's owner (-1 past the
    // granted batches); on a client itself for its own batches, else the server.
    int32_t OwnerOf(const NetworkViewID& viewID) const;

    uint32_t GetBatchSize() const { return m_BatchSize; }
    uint32_t GetMinimumFreeCount() const { return m_MinimumFreeCount; }
    int32_t GetOutstandingRequests() const { return m_OutstandingRequests; }
    void CountReceivedBatch() { --m_OutstandingRequests; }
    const std::vector<int32_t>& GetBatchOwners() const { return m_BatchOwners; }
    const std::vector<uint32_t>& GetReceivedBatches() const { return m_ReceivedBatches; }
    const std::vector<FreeRange>& GetFreeRanges() const { return m_FreeRanges; }

private:
    std::vector<int32_t> m_BatchOwners;
    std::vector<uint32_t> m_ReceivedBatches;
    std::vector<FreeRange> m_FreeRanges;
    uint32_t m_BatchSize = 50;
    uint32_t m_MinimumFreeCount = 100;
    int32_t m_OutstandingRequests = 0;
    int32_t m_OwnPlayer = -1;
    int32_t m_ServerPlayer = 0;
};
