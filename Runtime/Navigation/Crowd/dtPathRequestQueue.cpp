/*
 * Runs one path search in slices and holds its result for the caller that asked. Request records
 * the inputs and hands out a number, Update begins, steps and finishes the search over as many
 * calls as it needs, and Fetch matches the number, copies the path out and frees the slot.
 * requestNumber and status carry the state between them: status goes from 0 to in progress to
 * final, and the slot stays taken until Fetch or Clear. Init has to succeed before Update can
 * search, since Update dereferences query.
 */
#include "Runtime/Navigation/Crowd/dtPathRequestQueue.h"

#include <algorithm>
#include <cstring>

#include "Runtime/Navigation/Mesh/dtNavGeometry.h"
#include "Runtime/Navigation/Mesh/dtNavMemory.h"

namespace
{
// A finished result outlives this many updates unfetched.
constexpr int32_t kKeepAliveUpdates = 2;

bool IsFinal(dtResult status)
{
    return dtSucceeded(status) || dtFailed(status);
}
} // namespace

bool dtPathRequestQueue::Init(int32_t step, int32_t maxSearchNodes, const dtNavMesh& mesh)
{
    Release();
    growthStep = step;
    // Numbering carries on across Init, so a number handed out earlier does not match the next
    // request.
    nextNumber = nextNumber == 0 ? 1 : nextNumber;
    requestNumber = 0;
    status = 0;
    query = createQuery(mesh, maxSearchNodes);
    path = static_cast<dtNavRef*>(navAlloc(static_cast<size_t>(step) * sizeof(dtNavRef)));
    if (query == nullptr || path == nullptr)
    {
        Release();
        return false;
    }
    pathCapacity = step;
    return true;
}

void dtPathRequestQueue::Release()
{
    destroyQuery(query);
    query = nullptr;
    navFree(path);
    path = nullptr;
    pathCount = 0;
    pathCapacity = 0;
    Clear();
}

uint32_t dtPathRequestQueue::Request(dtNavRef start, dtNavRef end, const float* startPosition, const float* endPosition,
                                     const dtQueryFilter& requestFilter)
{
    if (requestNumber != 0)
        return 0;
    requestNumber = nextNumber;
    nextNumber = nextNumber == 0xFFFFFFFFu ? 1 : nextNumber + 1;
    startRef = start;
    endRef = end;
    dtCopy(startPos, startPosition);
    dtCopy(endPos, endPosition);
    filter = requestFilter;
    status = 0;
    pathCount = 0;
    keepAlive = 0;
    return requestNumber;
}

int dtPathRequestQueue::Update(int maxIterations)
{
    if (requestNumber == 0)
        return 0;
    if (IsFinal(status))
    {
        // With the limit at 2, the first two updates after the finish keep the result and the
        // third drops it.
        if (keepAlive++ >= kKeepAliveUpdates)
            Clear();
        return 0;
    }
    int used = 0;
    if (status == 0)
    {
        status = beginPathSearch(*query, startRef, endRef, startPos, endPos, filter);
        changeStamp = query->mesh->changeCount;
    }
    if (dtInProgress(status))
        status = stepPathSearch(*query, maxIterations, &used);
    if (dtSucceeded(status))
    {
        // The result of finishing and copying replaces status, so the detail bits of the search
        // are set aside here and merged back below.
        const dtResult details = status & ResultDetailMask;
        int found = 0;
        dtResult result = finishPathSearch(*query, &found);
        if (!dtFailed(result))
        {
            if (found > pathCapacity)
            {
                // Rounds up to a multiple of growthStep, which must be positive: with a step of 4,
                // 9 references give 12 / 4 * 4 = 12. path and pathCapacity change together, so
                // after a failed growth copyPath is still bounded by the old array.
                const int32_t grown = (found + growthStep - 1) / growthStep * growthStep;
                if (auto* array =
                        static_cast<dtNavRef*>(navRealloc(path, static_cast<size_t>(grown) * sizeof(dtNavRef))))
                {
                    path = array;
                    pathCapacity = grown;
                }
            }
            result = copyPath(*query, path, &pathCount, pathCapacity);
        }
        status = details | result;
    }
    return used;
}

dtResult dtPathRequestQueue::Fetch(uint32_t number, dtNavRef* outPath, int* outCount, float* outEndPos,
                                   uint32_t* outStamp, int capacity)
{
    if (number == 0 || number != requestNumber)
        return ResultFailure;
    const dtResult finished = status;
    // Clear resets just the number and status, which is why status is saved first and the path,
    // endPos and changeStamp can still be read below.
    Clear();
    const int count = std::min(pathCount, capacity);
    std::memcpy(outPath, path, static_cast<size_t>(std::max(count, 0)) * sizeof(dtNavRef));
    *outCount = count;
    dtCopy(outEndPos, endPos);
    *outStamp = (finished & ResultOutOfNodes) != 0 ? 0 : changeStamp;
    return ResultSuccess | (finished & ResultDetailMask);
}
