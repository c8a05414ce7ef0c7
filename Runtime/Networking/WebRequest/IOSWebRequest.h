#pragma once

#include <atomic>
#include <cstdint>
#include <map>

#include "Runtime/Core/Containers/EngineString.h"
#include "Runtime/Core/Threads/Mutex.h"

class DownloadHandler;
class UploadHandler;
class StatusHelper;
class VantoWWWConnectionDelegate;

// Request header fields, ordered by name.
using WebHeaderMap = std::map<EngineString, EngineString, std::less<>,
                              stl_allocator<std::pair<const EngineString, EngineString>, kMemWebRequest>>;

// Engine web error numbers (the ones the platform codes map to).
enum WebRequestError : int32_t
{
    kWebRequestErrorNone = 0,
    kWebRequestErrorUnknown = 2,
    kWebRequestErrorAborted = 17,
};

// The engine web error number of a platform error code or HTTP status; 2 for every code not listed.
int32_t MapPlatformWebError(int32_t platformCode);

// The engine side of one platform connection. Start, Abort, Wait and destruction run on the owner's
// thread; the On... callbacks run on the connection's thread. The status object and error text are
// written there under GetLock(), which readers on other threads take too.
class IOSWebRequest
{
public:
    enum MethodKind : int32_t
    {
        kMethodGet = 0,
        kMethodPost = 1,
        kMethodPut = 2,
        kMethodHead = 3,
        kMethodCustom = 4,
    };

    IOSWebRequest() = default;
    ~IOSWebRequest();
    IOSWebRequest(const IOSWebRequest&) = delete;
    IOSWebRequest& operator=(const IOSWebRequest&) = delete;

    // Starts the connection; answers the error number (17 when aborted before, or when the upload
    // handler cannot be read). A mode of -1 completes the download handler when the connection
    // finishes. The handlers are not owned and must outlive the request.
    int32_t Start(const char* url, int32_t mode, int32_t methodKind, const char* customMethod,
                  const WebHeaderMap* headers, UploadHandler* upload, DownloadHandler* download, StatusHelper* status,
                  bool manualRedirect);
    // Cancels the connection (no further callback runs) and sets error 17.
    void Abort();
    // Blocks until the connection has finished or was aborted; at once when there is none.
    void Wait();
    bool IsDone() const;
    void WaitAndAbort();

    EngineString GetError() const;
    int32_t GetErrorCode() const { return m_ErrorCode.load(std::memory_order_acquire); }
    bool IsAborted() const { return m_Aborted.load(std::memory_order_acquire); }
    Mutex& GetLock() const { return m_Lock; }

    // The connection's callbacks.
    void OnResponse(int status, int expectedLength, const char* headerText);
    void OnData(const uint8_t* bytes, int length, int expectedLength);
    void OnError(int platformCode, const char* description);
    void OnFinished();
    void OnBytesSent(int64_t totalSent);

private:
    UploadHandler* m_UploadHandler = nullptr;
    DownloadHandler* m_DownloadHandler = nullptr;
    StatusHelper* m_Status = nullptr;
    EngineString m_Error;
    VantoWWWConnectionDelegate* m_Connection = nullptr;
    std::atomic<bool> m_Aborted{false};
    bool m_CompleteDownloadOnFinish = false;
    std::atomic<int32_t> m_ErrorCode{0};
    mutable Mutex m_Lock;
};
