#pragma once

#include <cstdint>

#include "Runtime/Navigation/Mesh/dtNavMeshQuery.h"

// One sliced path search at a time for the crowd, run on the main thread within an iteration budget per
// update; the finished path waits for the agent that asked until it is fetched or has aged out.
struct dtPathRequestQueue
{
    // 0 when idle.
    uint32_t requestNumber;
    float startPos[3], endPos[3];
    dtNavRef startRef, endRef;
    dtNavRef* path;
    int32_t pathCount;
    int32_t pathCapacity;
    // 0 before the search starts.
    dtResult status;
    // Updates seen since the search finished.
    int32_t keepAlive;
    uint32_t changeStamp;
    dtQueryFilter filter;
    // Starts at 1; never hands out 0.
    uint32_t nextNumber;
    int32_t growthStep;
    dtNavMeshQuery* query;

    // Destroys the old query and result; false on any failure.
    bool Init(int32_t step, int32_t maxSearchNodes, const dtNavMesh& mesh);
    void Release();
    // The new request's number, or 0 while another request is active.
    uint32_t Request(dtNavRef start, dtNavRef end, const float* startPosition, const float* endPosition,
                     const dtQueryFilter& requestFilter);
    // Returns the search iterations used.
    int Update(int maxIterations);
    // Copies at most capacity references; outCount is the number copied.
    dtResult Fetch(uint32_t number, dtNavRef* outPath, int* outCount, float* outEndPos, uint32_t* outStamp,
                   int capacity);
    // Drops the active request, finished or not.
    void Clear()
    {
        requestNumber = 0;
        status = 0;
    }
};
