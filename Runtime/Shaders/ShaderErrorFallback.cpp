/*
 * Passes shader failures from rendering threads to later deferred work. The error pass is a single
 * atomic pointer, while both queues share one mutex.
 */
#include "Runtime/Shaders/ShaderErrorFallback.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <utility>

namespace ShaderLab
{
namespace
{
// Stored with release and read with acquire, so a thread that sees the pointer also sees the pass
// as it was filled in before.
std::atomic<const PassState*> s_ErrorShaderPass{nullptr};
std::mutex s_FailureQueueMutex;
// Indexed by the ShaderFailureQueue values 0 and 1.
std::vector<int32_t> s_FailureQueues[2];
} // namespace

void SetErrorShaderPass(const PassState* pass)
{
    s_ErrorShaderPass.store(pass, std::memory_order_release);
}

const PassState* GetErrorShaderPass()
{
    return s_ErrorShaderPass.load(std::memory_order_acquire);
}

void QueueShaderAfterProgramFailure(int32_t shaderInstanceID, ShaderFailureQueue queue)
{
    std::lock_guard<std::mutex> lock(s_FailureQueueMutex);
    std::vector<int32_t>& queued = s_FailureQueues[queue];
    if (std::find(queued.begin(), queued.end(), shaderInstanceID) == queued.end())
        queued.push_back(shaderInstanceID);
}

std::vector<int32_t> TakeQueuedShaders(ShaderFailureQueue queue)
{
    std::lock_guard<std::mutex> lock(s_FailureQueueMutex);
    // The swap empties the queue under the lock, so a shader failing afterwards is queued anew.
    return std::exchange(s_FailureQueues[queue], {});
}

bool AnyShaderQueued()
{
    std::lock_guard<std::mutex> lock(s_FailureQueueMutex);
    return !s_FailureQueues[kShaderRecheckQueue].empty() || !s_FailureQueues[kShaderReplacementQueue].empty();
}
} // namespace ShaderLab
