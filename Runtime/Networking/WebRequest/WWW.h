#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

#include "Runtime/Core/Containers/EngineString.h"
#include "Runtime/Core/Threads/Mutex.h"
#include "Runtime/Networking/WebRequest/IOSWebRequest.h"

class Object;

// The engine's reference-counted web request: one object per download or upload of a URL. The
// platform kind (iPhoneWWW) carries the transfer; this base owns what every kind shares. Created
// with one reference, its creator's; whoever drops the last one (any thread) deletes it.
class WWW
{
public:
    // The header every http and https request carries with the engine's version.
    static constexpr const char kVersionHeader[] = "X-Vanto-Version";

    enum RequestType : int32_t
    {
        kTypePlatform = 1,
        kTypeCached = 2,
    };

    using WaitCallback = void (*)(Object* object, void* userData);
    using WaitCleanup = void (*)(void* userData);

    WWW(const WWW&) = delete;
    WWW& operator=(const WWW&) = delete;

    // Starts a request. `body` may be null; a length of 0 or less means no body. URLs beginning
    // exactly with "http" get kVersionHeader set to the engine's version, replacing the caller's.
    static WWW* Create(const char* url, const uint8_t* body, int32_t bodyLength, const WebHeaderMap& headers,
                       bool cached = false, uint64_t hashLow = 0, uint64_t hashHigh = 0, uint32_t expectedCRC = 0);

    void Retain() { m_RefCount.fetch_add(1, std::memory_order_seq_cst); }
    void Release();
    int32_t GetRefCount() const { return m_RefCount.load(std::memory_order_acquire); }
    // The scripts' disposal: with `cancel` the abort and the release run in a job, never blocking.
    void Dispose(bool cancel);
    // Resumes `callback(waiting, userData)` in the first frame the request is done, then runs
    // `cleanup(userData)`; when the waiting object dies first only the clean-up runs. Holds a
    // reference until then. Main thread.
    void CallWhenDone(WaitCallback callback, Object* waiting, void* userData, WaitCleanup cleanup);
    // The delayed-call callback of those waits, by which stopping a behaviour's coroutines cancels them.
    static bool PollWaitForDone(Object* object, void* userData);

    virtual const uint8_t* GetData() = 0;
    virtual const uint8_t* GetPartialData() = 0;
    virtual size_t GetSize() = 0;
    virtual size_t GetPartialSize() = 0;
    virtual double GetETA() = 0;
    virtual void LockPartialData() = 0;
    virtual void UnlockPartialData() = 0;
    virtual void Cancel() = 0;
    virtual bool IsDone() { return IsTransferDone(); }
    virtual float GetProgress() = 0;
    virtual float GetUploadProgress() = 0;
    // The error text; empty when there is none. A copy, since the transfer thread may set it.
    virtual EngineString GetError();
    virtual void SetError(const EngineString& error);
    virtual const char* GetUrl() = 0;
    virtual EngineString GetResponseHeaders();
    virtual bool IsContentComplete() = 0;
    virtual void BlockUntilDone() = 0;
    virtual int32_t GetType() = 0;
    virtual bool IsCached() { return m_Cached; }
    virtual int32_t GetPriority() { return m_Priority; }
    virtual void SetPriority(int32_t priority) { m_Priority = priority; }
    // The audio clip reading this download, an engine object of the audio module.
    virtual Object* GetAudioClip() { return m_AudioClip; }
    virtual void SetAudioClip(Object* clip) { m_AudioClip = clip; }
    // The transfer has finished or been aborted.
    virtual bool IsTransferDone() = 0;
    // Main thread: waits for the download and its bundle load; the instance ID of the asset bundle
    // loaded from the downloaded archive, or 0 when the data is no bundle or did not load.
    virtual int32_t GetAssetBundle() { return 0; }
    // Main thread, the scripts' assetBundle: null while the download runs; otherwise the download is
    // completed and the object its bundle load made is returned when it is an asset bundle.
    Object* GetLoadedAssetBundle();

    uint64_t GetCacheHashLow() const { return m_CacheHashLow; }
    uint64_t GetCacheHashHigh() const { return m_CacheHashHigh; }
    uint32_t GetExpectedCRC() const { return m_ExpectedCRC; }

    // Estimated seconds left: (total - received) / (received / elapsed), elapsed at least 0.1 s.
    static double CalculateEta(uint64_t received, uint64_t expectedTotal, double startTime);

protected:
    WWW(bool cached, uint64_t hashLow, uint64_t hashHigh, uint32_t expectedCRC);
    virtual ~WWW() = default;

    EngineString m_ResponseHeaders;

private:
    Object* m_AudioClip = nullptr;
    EngineString m_Error;
    Mutex m_ErrorLock;
    bool m_Cached;
    uint64_t m_CacheHashLow;
    uint64_t m_CacheHashHigh;
    uint32_t m_ExpectedCRC;
    int32_t m_Priority = 2;
    std::atomic<int32_t> m_RefCount{1};
};
