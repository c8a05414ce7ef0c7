/*
 * Holds what the platform requests share: creation, reference counting, disposal, waiting and
 * error text. Create builds an iPhoneWWW, and the final Release destroys it through the virtual
 * destructor. CallWhenDone takes a reference and registers a record with the delayed-call manager;
 * PollWaitForDone tests that record and resumes the waiter, and WWWWaitCleanup gives the reference
 * back.
 */
#include "Runtime/Networking/WebRequest/WWW.h"

#include <algorithm>
#include <cstring>

#include "Runtime/Core/Jobs/JobSystem.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Core/Utilities/EngineVersion.h"
#include "Runtime/Networking/WebRequest/iPhoneWWW.h"
#include "Runtime/Objects/Object.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Time/DelayedCallManager.h"
#include "Runtime/Time/TimeSinceStartup.h"

namespace
{
// One coroutine waiting on a request (CallWhenDone).
struct WWWWaitRecord
{
    WWW* request;
    WWW::WaitCallback callback;
    int32_t waitingInstanceID;
    void* userData;
    WWW::WaitCleanup cleanup;
};

// Matches by record address, so one wait can be detached while others under the same instance ID
// stay.
bool SameRecord(void* userData, void* record)
{
    return userData == record;
}

// Serves both endings of a wait: PollWaitForDone calls it after the resume, and the delayed-call
// manager gets it as the clean-up for a call that is dropped.
void WWWWaitCleanup(void* userData)
{
    auto* record = static_cast<WWWWaitRecord*>(userData);
    if (record->request != nullptr)
        record->request->Release();
    if (record->cleanup != nullptr)
        record->cleanup(record->userData);
    VantoDelete(record, kMemWebRequest);
}

void CancelAndRelease(void* userData)
{
    WWW* request = static_cast<WWW*>(userData);
    // The abort comes first, since the release may delete the request.
    request->Cancel();
    request->Release();
}
} // namespace

WWW::WWW(bool cached, uint64_t hashLow, uint64_t hashHigh, uint32_t expectedCRC)
    : m_Cached(cached), m_CacheHashLow(hashLow), m_CacheHashHigh(hashHigh), m_ExpectedCRC(expectedCRC)
{
}

WWW* WWW::Create(const char* url, const uint8_t* body, int32_t bodyLength, const WebHeaderMap& headers, bool cached,
                 uint64_t hashLow, uint64_t hashHigh, uint32_t expectedCRC)
{
    // The caller's map is const, so the version header goes into a copy.
    WebHeaderMap copy = headers;
    // Case-sensitive on purpose: "https" qualifies, "HTTP" does not.
    if (url != nullptr && std::strncmp(url, "http", 4) == 0)
        copy[EngineString(kVersionHeader)] = GetEngineVersionText();
    return VANTO_NEW(iPhoneWWW, kMemWebRequest)(url != nullptr ? url : "", body, bodyLength, copy, cached, hashLow,
                                                hashHigh, expectedCRC);
}

Object* WWW::GetLoadedAssetBundle()
{
    if (!IsDone())
        return nullptr;
    BlockUntilDone();
    const int32_t instanceID = GetAssetBundle();
    // The ID is resolved again on each call, so a bundle that has since been unloaded is not
    // returned through a stale pointer.
    Object* object = instanceID != 0 ? InstanceIDToObjectThreadSafe(instanceID, false) : nullptr;
    return object != nullptr && object->IsDerivedFrom(&TypeOf::AssetBundle) ? object : nullptr;
}

void WWW::Release()
{
    if (m_RefCount.fetch_sub(1, std::memory_order_seq_cst) == 1)
    {
        this->~WWW();
        FreeWithLabel(this, kMemWebRequest);
    }
}

void WWW::Dispose(bool cancel)
{
    if (!cancel)
    {
        Release();
        return;
    }
    if (!HasJobQueue())
    {
        CancelAndRelease(this);
        return;
    }
    // The job takes over the caller's reference, so the caller must not use the request after
    // this.
    JobFence fence;
    ScheduleJob(fence, &CancelAndRelease, this);
}

// Tested every frame until the request is done. The resumed coroutine may stop every wait of its
// object, so the call is detached first and the record freed only after the resume.
bool WWW::PollWaitForDone(Object* object, void* userData)
{
    auto* record = static_cast<WWWWaitRecord*>(userData);
    // A record without a request counts as done and resumes at once.
    if (record->request != nullptr && !record->request->IsDone())
        return true;
    GetDelayedCallManager().DetachCallDelayed(record->waitingInstanceID, &WWW::PollWaitForDone, &SameRecord, record);
    record->callback(object, record->userData);
    WWWWaitCleanup(record);
    return true;
}

void WWW::CallWhenDone(WaitCallback callback, Object* waiting, void* userData, WaitCleanup cleanup)
{
    // This reference keeps the request alive for the polls even if the scripts dispose of it
    // meanwhile.
    Retain();
    const int32_t instanceID = waiting != nullptr ? waiting->GetInstanceID() : 0;
    WWWWaitRecord* record = VANTO_NEW(WWWWaitRecord, kMemWebRequest){this, callback, instanceID, userData, cleanup};
    GetDelayedCallManager().CallDelayed(&WWW::PollWaitForDone, instanceID, record, &WWWWaitCleanup,
                                        kRunDynamicFrameRate | kWaitForNextFrame, 0.0f, -1.0f);
}

EngineString WWW::GetError()
{
    Mutex::AutoLock lock(m_ErrorLock);
    return m_Error;
}

void WWW::SetError(const EngineString& error)
{
    Mutex::AutoLock lock(m_ErrorLock);
    m_Error = error;
}

EngineString WWW::GetResponseHeaders()
{
    return m_ResponseHeaders;
}

// With 500 of 2000 bytes after 2 seconds the rate is 250 per second, and the remaining 1500 give 6
// seconds. Nothing received, or a total that is unknown or already reached, gives 0.
double WWW::CalculateEta(uint64_t received, uint64_t expectedTotal, double startTime)
{
    const double elapsed = std::max(GetTimeSinceStartup() - startTime, 0.1);
    const double rate = static_cast<double>(received) / elapsed;
    const double remaining = expectedTotal > received ? static_cast<double>(expectedTotal - received) : 0.0;
    return rate > 0.0 ? remaining / rate : 0.0;
}
