/*
 * Runs one web request over a platform connection. Start copies the headers, reads the whole
 * upload into memory, and creates and starts the connection, which reports back through plain
 * functions that get this object as udata. These callbacks fill the status helper, the download
 * handler and the error, while the owner polls IsDone or blocks in Wait. The error code and abort
 * flag are atomics, and m_Lock covers the error text and the writes to the status helper.
 */
#include "Runtime/Networking/WebRequest/IOSWebRequest.h"

#include <vector>

#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Networking/WebRequest/DownloadHandler.h"
#include "Runtime/Networking/WebRequest/ResponseHeaders.h"
#include "Runtime/Networking/WebRequest/UploadHandler.h"
#include "Runtime/Settings/PlayerSettings.h"
#include "Shims/OS/WebConnection/WebConnection.h"

namespace
{
// udata is the this pointer that Start passes to CreateWebConnection, so the cast restores exactly
// the type that went in.
IOSWebRequest* Self(void* udata)
{
    return static_cast<IOSWebRequest*>(udata);
}

void WebRequestOnResponse(void* udata, int status, int expectedLength, const char* headerText)
{
    Self(udata)->OnResponse(status, expectedLength, headerText);
}

void WebRequestOnData(void* udata, const uint8_t* bytes, int length, int expectedLength)
{
    Self(udata)->OnData(bytes, length, expectedLength);
}

void WebRequestOnError(void* udata, int code, const char* description)
{
    Self(udata)->OnError(code, description);
}

void WebRequestOnFinished(void* udata)
{
    Self(udata)->OnFinished();
}

void WebRequestOnBytesSent(void* udata, int64_t totalSent, int64_t /*totalExpected*/)
{
    Self(udata)->OnBytesSent(totalSent);
}

// The platform's log is the console, not the engine's log.
void WebRequestPlatformLog(const char* message)
{
    PrintfConsole("%s\n", message);
}

// The entries are matched by position, so their order must follow the members of
// WebConnectionCallbacks: the error callback comes before the data callback.
const WebConnectionCallbacks kCallbacks = {&WebRequestOnResponse,  &WebRequestOnError,    &WebRequestOnData,
                                           &WebRequestOnBytesSent, &WebRequestOnFinished, &WebRequestPlatformLog};

const char* MethodName(int32_t kind, const char* customMethod)
{
    switch (kind)
    {
    case IOSWebRequest::kMethodGet:
        return "GET";
    case IOSWebRequest::kMethodPost:
        return "POST";
    case IOSWebRequest::kMethodPut:
        return "PUT";
    case IOSWebRequest::kMethodHead:
        return "HEAD";
    case IOSWebRequest::kMethodCustom:
        // A null custom name becomes an empty string, so the connection never gets a null method.
        return customMethod != nullptr ? customMethod : "";
    default:
        return "unknown";
    }
}

bool IsRedirectCode(int64_t code)
{
    // Accepts 300 to 303, 305, 307 and 308. For example 302 counts as a redirect, while 304 does
    // not.
    return code >= 300 && code <= 308 && code != 304 && code != 306;
}

// Plain http is allowed unless the player settings say otherwise.
bool AllowsPlainHttp()
{
    const PlayerSettings* settings = GetPlayerSettingsPtr();
    return settings == nullptr || settings->iosAllowHTTPDownload;
}
} // namespace

// Translates the platform's codes into the engine's error numbers. Several can share one result:
// -1201 to -1206 all become 23. A code without a case becomes kWebRequestErrorUnknown.
int32_t MapPlatformWebError(int32_t platformCode)
{
    switch (platformCode)
    {
    case -999:
        return kWebRequestErrorAborted;
    case -1003:
        return 7;
    case -1004:
        return 8;
    case -1007:
        return 18;
    case -1009:
        return 38;
    case -1010:
        return 30;
    case -1015:
    case -1016:
        return 26;
    case -1102:
        return 12;
    case -1200:
        return 16;
    case -1201:
    case -1202:
    case -1203:
    case -1204:
    case -1205:
    case -1206:
        return 23;
    case -3003:
        return 11;
    case -72007:
        return 14;
    case 122:
        return 27;
    case 300:
        return 20;
    case 303:
        return 32;
    case 305:
        return 5;
    case 306:
        return 6;
    default:
        return kWebRequestErrorUnknown;
    }
}

IOSWebRequest::~IOSWebRequest()
{
    DestroyWebConnection(m_Connection);
}

int32_t IOSWebRequest::Start(const char* url, int32_t mode, int32_t methodKind, const char* customMethod,
                             const WebHeaderMap* headers, UploadHandler* upload, DownloadHandler* download,
                             StatusHelper* status, bool manualRedirect)
{
    if (m_Aborted.load(std::memory_order_acquire))
        return kWebRequestErrorAborted;
    const char* method = MethodName(methodKind, customMethod);
    WebHeaderList headerList;
    if (headers != nullptr)
    {
        headerList.reserve(headers->size());
        // Copies by pointer and length, so the list owns its strings and does not depend on a
        // terminating zero.
        for (const auto& [name, value] : *headers)
            headerList.emplace_back(std::string(name.data(), name.size()), std::string(value.data(), value.size()));
    }
    // These have to be set before the connection starts, because its callbacks use them. No
    // reference is taken here, so the caller must keep the objects alive while callbacks can still
    // arrive.
    m_UploadHandler = upload;
    m_DownloadHandler = download;
    m_Status = status;
    // Only mode -1 lets OnFinished mark the download complete; in other modes this class leaves
    // the flag alone.
    m_CompleteDownloadOnFinish = download != nullptr && mode == -1;

    std::vector<uint8_t> body;
    if (upload != nullptr)
    {
        const uint64_t wanted = upload->GetRemaining();
        body.resize(wanted);
        uint64_t got = 0;
        // Read may return less than asked for, so it is repeated: of 10 bytes, 8 may come first
        // and then 2. A result of 0 ends the loop early, and the resize below cuts the body to
        // what really came.
        while (got < wanted)
        {
            const uint64_t read = upload->Read(body.data() + got, 1, wanted - got);
            if (read == UploadHandler::kReadFailed)
            {
                // This return comes before a connection exists, so IsDone stays true and the error
                // code tells the caller what happened.
                m_ErrorCode.store(kWebRequestErrorAborted, std::memory_order_release);
                return kWebRequestErrorAborted;
            }
            if (read == 0)
                break;
            got += read;
        }
        body.resize(got);
    }
    m_Connection = CreateWebConnection(this, kCallbacks, method, headers != nullptr ? &headerList : nullptr, url,
                                       AllowsPlainHttp());
    StartWebConnection(m_Connection, body.empty() ? nullptr : body.data(), static_cast<uint32_t>(body.size()),
                       manualRedirect);
    // A callback may already have stored an error by now, so the code is read back instead of
    // returning success.
    return m_ErrorCode.load(std::memory_order_acquire);
}

void IOSWebRequest::Abort()
{
    if (m_Connection != nullptr)
    {
        AbortWebConnection(m_Connection);
        m_Aborted.store(true, std::memory_order_release);
    }
    m_ErrorCode.store(kWebRequestErrorAborted, std::memory_order_release);
}

void IOSWebRequest::Wait()
{
    if (m_Connection != nullptr)
        WaitWebConnection(m_Connection);
}

bool IOSWebRequest::IsDone() const
{
    // A request that never got a connection counts as done, so a caller polling it does not wait
    // forever.
    return m_Connection == nullptr || IsWebConnectionDone(m_Connection);
}

void IOSWebRequest::WaitAndAbort()
{
    // Waiting first lets the transfer run to its end. Abort then sets the error code to aborted,
    // whatever the result was.
    Wait();
    Abort();
}

EngineString IOSWebRequest::GetError() const
{
    // The text is copied under the lock, since OnError may be assigning it on another thread.
    Mutex::AutoLock lock(m_Lock);
    return m_Error;
}

void IOSWebRequest::OnResponse(int status, int expectedLength, const char* headerText)
{
    if (m_Status != nullptr)
    {
        Mutex::AutoLock lock(m_Lock);
        m_Status->SetStatusCode(status);
        if (headerText != nullptr)
            m_Status->ParseHeaders(headerText);
    }
    // A length of 0 is not passed on, so the handler keeps its state from before.
    if (expectedLength != 0 && m_DownloadHandler != nullptr)
        m_DownloadHandler->ExpectContentLength(static_cast<uint32_t>(expectedLength));
}

void IOSWebRequest::OnData(const uint8_t* bytes, int length, int expectedLength)
{
    // Data that arrives after an abort is dropped, as is data after OnFinished, which clears the
    // handler.
    if (m_Aborted.load(std::memory_order_acquire) || m_DownloadHandler == nullptr || length <= 0)
        return;
    // Without this check the redirect's own page would end up in front of the final body in the
    // same buffer.
    if (m_Status != nullptr && IsRedirectCode(m_Status->GetStatusCode()))
        return; // the body of a redirect
    // Repeating this for each piece is cheap: the buffer handler reallocates only when the length
    // exceeds its capacity.
    m_DownloadHandler->ExpectContentLength(static_cast<uint32_t>(expectedLength));
    m_DownloadHandler->AcceptData(bytes, static_cast<uint32_t>(length));
}

void IOSWebRequest::OnError(int platformCode, const char* description)
{
    Mutex::AutoLock lock(m_Lock);
    // The status gets the raw platform code and m_ErrorCode the mapped one: -1003 is stored as
    // -1003 here and as 7 below.
    if (m_Status != nullptr)
        m_Status->SetStatusCode(platformCode);
    if (description != nullptr)
        m_Error = description;
    m_ErrorCode.store(MapPlatformWebError(platformCode), std::memory_order_release);
}

void IOSWebRequest::OnFinished()
{
    if (m_CompleteDownloadOnFinish)
    {
        // The flag is set only with a non-null handler and is cleared before the pointer is, so a
        // second call would neither complete the download again nor use a null pointer.
        m_CompleteDownloadOnFinish = false;
        m_DownloadHandler->MarkComplete();
    }
    m_DownloadHandler = nullptr;
}

void IOSWebRequest::OnBytesSent(int64_t totalSent)
{
    if (m_UploadHandler != nullptr)
        m_UploadHandler->OnBytesSent(static_cast<uint64_t>(totalSent));
}
