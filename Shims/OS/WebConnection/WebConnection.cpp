/*
 * Runs http, https and file requests on worker threads and passes responses, data, progress and
 * errors to the callbacks given at creation. CreateWebConnection checks the request,
 * StartWebConnection queues it, and a queue worker calls Run, which makes one libcurl transfer for
 * each redirect hop or authentication retry. During a transfer the header callback feeds
 * HttpResponseHead and leaves in m_Pending what Run must do next. Reports and cancelling share a
 * lock, so no report begins once a cancel has returned. Creator and queue each hold a reference,
 * and the creator gives up its own through DestroyWebConnection.
 */
#include "Shims/OS/WebConnection/WebConnection.h"

#include <curl/curl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <list>
#include <mutex>
#include <string_view>
#include <thread>
#include <vector>

#include "Shims/OS/WebConnection/HttpResponseHead.h"

namespace
{
constexpr int kMaxRedirects = 16;
constexpr long kConnectTimeoutSeconds = 60;
// A transfer that moves less than one byte a second for this long has timed out.
constexpr long kStallSeconds = 60;

constexpr const char kPlainHttpWarning[] =
    "You are using download over http. Currently vanto adds NSAllowsArbitraryLoads to Info.plist to simplify "
    "transition, but it will be removed soon. Please consider updating to https.";

char LowerAscii(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
    {
        if (LowerAscii(a[i]) != LowerAscii(b[i]))
            return false;
    }
    return true;
}

// Also finds a NUL, which would cut the text short once it is passed on as a C string.
bool HasLineBreak(std::string_view text)
{
    return text.find_first_of("\r\n") != std::string_view::npos || text.find('\0') != std::string_view::npos;
}

// Visible ASCII only: a space or line break in the method would split the request line.
bool IsValidMethod(std::string_view method)
{
    if (method.empty())
        return false;
    for (char c : method)
    {
        if (c <= 32 || c >= 127)
            return false;
    }
    return true;
}

// Other 3xx codes, such as 304, are not followed and reach the engine as final responses.
bool IsRedirectStatus(int status)
{
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

// The parts of a URL the connection decides on, read with the transfer library's own parser.
struct UrlParts
{
    std::string url; // the whole URL without credentials
    std::string scheme;
    std::string host;
    std::string port;
    std::string user;
    std::string password;
    bool hasUser = false;
};

// A missing part and a failed read both give an empty string. libcurl allocates the text, so it is
// copied and then returned through curl_free.
std::string TakeUrlPart(CURLU* handle, CURLUPart part, unsigned flags)
{
    char* text = nullptr;
    if (curl_url_get(handle, part, &text, flags) != CURLUE_OK || text == nullptr)
        return std::string();
    std::string result(text);
    curl_free(text);
    return result;
}

// Reads `url`, resolved against `base` when one is given. Credentials are moved out of the URL
// into the parts; path, query and fragment are kept.
bool ParseUrl(const char* url, const char* base, UrlParts& parts)
{
    if (url == nullptr || HasLineBreak(url))
        return false;
    CURLU* handle = curl_url();
    if (handle == nullptr)
        return false;
    bool ok = true;
    // With the base already in the handle, setting the second URL resolves it as a relative
    // reference: path "/x/y" and reference "z" give "/x/z". An absolute URL replaces the base.
    if (base != nullptr)
        ok = curl_url_set(handle, CURLUPART_URL, base, 0) == CURLUE_OK;
    ok = ok && curl_url_set(handle, CURLUPART_URL, url, 0) == CURLUE_OK;
    if (ok)
    {
        parts.scheme = TakeUrlPart(handle, CURLUPART_SCHEME, 0);
        parts.host = TakeUrlPart(handle, CURLUPART_HOST, 0);
        // Fills in the scheme's default port, so an https URL without a port and one that spells
        // out 443 compare as the same origin.
        parts.port = TakeUrlPart(handle, CURLUPART_PORT, CURLU_DEFAULT_PORT);
        char* user = nullptr;
        if (curl_url_get(handle, CURLUPART_USER, &user, CURLU_URLDECODE) == CURLUE_OK && user != nullptr)
        {
            parts.hasUser = true;
            parts.user = user;
            curl_free(user);
            parts.password = TakeUrlPart(handle, CURLUPART_PASSWORD, CURLU_URLDECODE);
            // The credentials must leave the handle before the whole URL is read back below, or
            // they would stay in parts.url.
            curl_url_set(handle, CURLUPART_USER, nullptr, 0);
            curl_url_set(handle, CURLUPART_PASSWORD, nullptr, 0);
        }
        parts.url = TakeUrlPart(handle, CURLUPART_URL, 0);
        for (char& c : parts.scheme)
            c = LowerAscii(c);
        // The host is not required, because a file URL normally has none.
        ok = !parts.url.empty() && !parts.scheme.empty();
    }
    curl_url_cleanup(handle);
    return ok;
}

void EnsureTransferLibrary()
{
    // Connections may be created on several threads at once; call_once lets one of them initialize
    // libcurl while the others wait for it.
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}
} // namespace

// Folds libcurl's result codes into the engine's smaller set. A code without a case of its own
// becomes kWebErrorBadServerResponse, and so would CURLE_OK, so call this for failures alone.
int32_t MapTransferFailure(int curlCode)
{
    switch (static_cast<CURLcode>(curlCode))
    {
    case CURLE_UNSUPPORTED_PROTOCOL:
        return kWebErrorUnsupportedURL;
    case CURLE_URL_MALFORMAT:
        return kWebErrorBadURL;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
        return kWebErrorCannotFindHost;
    case CURLE_COULDNT_CONNECT:
        return kWebErrorCannotConnectToHost;
    case CURLE_OPERATION_TIMEDOUT:
        return kWebErrorTimedOut;
    case CURLE_TOO_MANY_REDIRECTS:
        return kWebErrorTooManyRedirects;
    case CURLE_WEIRD_SERVER_REPLY:
    case CURLE_GOT_NOTHING:
    case CURLE_HTTP2:
    case CURLE_HTTP2_STREAM:
        return kWebErrorBadServerResponse;
    case CURLE_PARTIAL_FILE:
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
        return kWebErrorNetworkConnectionLost;
    case CURLE_BAD_CONTENT_ENCODING:
        return kWebErrorCannotDecodeContentData;
    case CURLE_FILE_COULDNT_READ_FILE:
        return kWebErrorFileDoesNotExist;
    case CURLE_REMOTE_ACCESS_DENIED:
        return kWebErrorNoPermissionsToReadFile;
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_SSL_ENGINE_NOTFOUND:
    case CURLE_SSL_ENGINE_SETFAILED:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_SHUTDOWN_FAILED:
        return kWebErrorSecureConnectionFailed;
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
    case CURLE_SSL_INVALIDCERTSTATUS:
        return kWebErrorServerCertificateUntrusted;
    case CURLE_SSL_CRL_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
        return kWebErrorServerCertificateHasUnknownRoot;
    case CURLE_SSL_CERTPROBLEM:
        return kWebErrorClientCertificateRejected;
    case CURLE_ABORTED_BY_CALLBACK:
        return kWebErrorCancelled;
    default:
        return kWebErrorBadServerResponse;
    }
}

// One request across all its hops. The setup fields are filled before the queue takes the object
// and belong to the worker from then on. What other threads may still touch has its own
// protection: atomics for the cancel flag and reference count, m_DoneMutex for the done flag.
class VantoWWWConnectionDelegate
{
public:
    VantoWWWConnectionDelegate(void* udata, const WebConnectionCallbacks& callbacks)
        : m_UData(udata), m_Callbacks(callbacks)
    {
    }

    // Relaxed order is enough, since a new reference is taken from one that is already held.
    void Retain() { m_RefCount.fetch_add(1, std::memory_order_relaxed); }
    void Release()
    {
        // The release half publishes this holder's writes, and the acquire half lets the last
        // holder see those of the others before the object is deleted.
        if (m_RefCount.fetch_sub(1, std::memory_order_acq_rel) == 1)
            delete this;
    }

    // Set up by CreateWebConnection, read-only once started.
    UrlParts m_Url;
    // Stays as created, while a redirect may change m_Url, m_Method, m_Headers and m_Body. Run
    // compares it with m_Url to decide whether the credentials may be sent.
    UrlParts m_OriginalUrl;
    std::string m_Method;
    WebHeaderList m_Headers;
    std::vector<uint8_t> m_Body;
    bool m_AllowPlainHttp = true;
    int32_t m_SetupError = 0; // a failure found before any transfer
    std::string m_SetupErrorText;
    std::atomic<bool> m_ManuallyHandleRedirect{false};

    void Run();
    void SignalCompletion();
    void Wait();
    bool IsDone();
    void Cancel();

private:
    // A libcurl callback can only let a transfer go on or abort it. This records why, and Run acts
    // on it after curl_easy_perform returns.
    enum class Pending
    {
        kNone,
        kFollowRedirect,
        kChallenge,
        kStopped, // the transfer was ended on purpose (manual redirect)
        kMalformed,
    };

    // Calls the engine unless the connection was cancelled; the lock keeps Cancel from returning
    // while a call is under way, so the engine's record outlives every call.
    template <class Call> bool Notify(const Call& call)
    {
        // The mutex is recursive so that a callback may cancel its own connection on the same
        // thread without deadlocking.
        std::lock_guard<std::recursive_mutex> lock(m_CallbackMutex);
        if (m_Cancelled.load(std::memory_order_relaxed))
            return false;
        call();
        return true;
    }

    void ReportError(int code, const char* message)
    {
        Notify([&] { m_Callbacks.reportError(m_UData, code, message); });
    }
    // The two reports take the lock separately, so a cancel between them suppresses the finish.
    void FailAndFinish(int code, const char* message)
    {
        ReportError(code, message);
        Notify([&] { m_Callbacks.reportFinished(m_UData); });
    }
    void HandleResponse(int status, const std::vector<HttpResponseHead::Field>& fields, uint64_t contentLength);
    bool OnHeadComplete();
    void ConfigureTransfer(CURL* easy, struct curl_slist*& headerList, bool offerCredentials);
    bool PrepareRedirect(std::string& failureText, int& failureCode);

    static size_t HeaderCallback(char* data, size_t size, size_t count, void* self);
    static size_t WriteCallback(char* data, size_t size, size_t count, void* self);
    static int ProgressCallback(void* self, curl_off_t, curl_off_t, curl_off_t, curl_off_t uploaded);

    void* m_UData;
    WebConnectionCallbacks m_Callbacks;
    // The first reference is the creator's, dropped by DestroyWebConnection.
    std::atomic<int32_t> m_RefCount{1};
    std::atomic<bool> m_Cancelled{false};
    std::recursive_mutex m_CallbackMutex;

    std::mutex m_DoneMutex;
    std::condition_variable m_DoneCondition;
    bool m_Done = false;

    // Transfer state, touched only by the worker thread.
    HttpResponseHead m_Head;
    Pending m_Pending = Pending::kNone;
    bool m_IsHttp = true;
    bool m_HeadDone = false;
    bool m_ResponseReported = false;
    bool m_HeaderBlockBuilt = false;
    int64_t m_Status = 200;
    // The body length announced to the engine; zero when it is unknown.
    uint64_t m_EstimatedLength = 0;
    // Counts authentication challenges over the connection's whole life and is not cleared between
    // hops, so the second challenge fails the request wherever it comes from.
    int32_t m_RetryCount = 0;
    int64_t m_LastBytesSent = 0;
    std::string m_ResponseHeader;
    std::string m_RedirectLocation;
    int m_RedirectStatus = 0;
};

namespace
{
// A queue of connections with its own worker threads, started as work arrives up to a maximum.
// Shutdown cancels every connection and joins the workers, so that none outlives the engine's
// memory; later work starts new workers.
class ConnectionQueue
{
public:
    explicit ConnectionQueue(int maximumThreads) : m_MaximumThreads(std::max(1, maximumThreads)) {}

    // Takes over one reference from the caller. It is released after Run, or at once when the
    // connection is cancelled instead of run.
    void Push(VantoWWWConnectionDelegate* connection)
    {
        std::unique_lock<std::mutex> lock(m_Mutex);
        if (m_ShuttingDown)
        {
            // Queued while the workers are being joined: cancelled as the queued ones were.
            lock.unlock();
            connection->Cancel();
            connection->Release();
            return;
        }
        m_Waiting.push_back(connection);
        // A worker is added when more connections wait than workers are idle: with one idle and
        // two waiting, a new one starts if the maximum allows. At the maximum, a notification that
        // finds nobody idle does no harm, since a busy worker looks at the queue again before it
        // sleeps.
        if (static_cast<int>(m_Waiting.size()) > m_IdleThreads && static_cast<int>(m_Workers.size()) < m_MaximumThreads)
        {
            Worker& worker = m_Workers.emplace_back();
            // The new thread blocks on m_Mutex until Push returns, so its entry is complete before
            // the loop reads it.
            worker.thread = std::thread(&ConnectionQueue::WorkerLoop, this, &worker);
        }
        else
            m_Condition.notify_one();
    }

    // Answers whether every worker ended within the timeout; those that did not are left detached.
    bool Shutdown(std::chrono::steady_clock::time_point deadline)
    {
        std::deque<VantoWWWConnectionDelegate*> waiting;
        std::vector<VantoWWWConnectionDelegate*> running;
        {
            std::lock_guard<std::mutex> lock(m_Mutex);
            m_ShuttingDown = true;
            waiting.swap(m_Waiting);
            for (Worker& worker : m_Workers)
            {
                worker.stop = true;
                if (worker.running != nullptr)
                {
                    // Once the lock is dropped, the worker may finish and release its own
                    // reference; this one keeps the connection alive until it has been cancelled
                    // below.
                    worker.running->Retain();
                    running.push_back(worker.running);
                }
            }
        }
        // Wakes the idle workers so that they see their stop flag.
        m_Condition.notify_all();
        // Cancelled outside the queue's lock: a connection's callback may be queuing another one.
        for (VantoWWWConnectionDelegate* connection : waiting)
        {
            connection->Cancel();
            connection->Release();
        }
        for (VantoWWWConnectionDelegate* connection : running)
        {
            connection->Cancel();
            connection->Release();
        }

        std::list<Worker> workers;
        bool allEnded = true;
        {
            std::unique_lock<std::mutex> lock(m_Mutex);
            // Waiting releases the lock, which the workers need in order to mark themselves ended.
            // A deadline already past still checks the condition once.
            allEnded = m_Ended.wait_until(lock, deadline, [this] { return AllWorkersEnded(); });
            workers.swap(m_Workers);
            // Cleared under the same lock that empties m_Workers, so the next Push finds a queue
            // ready to start new workers.
            m_ShuttingDown = false;
            // A worker still in a transfer keeps its entry: it ends by itself and writes to it.
            for (auto it = workers.begin(); it != workers.end();)
            {
                // Taken before the splice, which moves the node into the other list and would lead
                // the loop there.
                const auto next = std::next(it);
                if (!it->ended)
                {
                    it->thread.detach();
                    // Splicing moves the node without changing its address, so the pointer held by
                    // the detached worker stays valid.
                    m_Abandoned.splice(m_Abandoned.end(), workers, it);
                }
                it = next;
            }
        }
        // These workers have already marked themselves ended, so joining waits only for their
        // threads to return.
        for (Worker& worker : workers)
            worker.thread.join();
        return allEnded;
    }

private:
    // Apart from the thread itself, the members are read and written under the queue's mutex.
    struct Worker
    {
        std::thread thread;
        VantoWWWConnectionDelegate* running = nullptr;
        bool stop = false;
        bool ended = false;
    };

    bool AllWorkersEnded() const
    {
        return std::all_of(m_Workers.begin(), m_Workers.end(), [](const Worker& worker) { return worker.ended; });
    }

    // Holds the lock except while it runs or releases a connection, so other workers and Push can
    // proceed during a transfer.
    void WorkerLoop(Worker* worker)
    {
        std::unique_lock<std::mutex> lock(m_Mutex);
        for (;;)
        {
            ++m_IdleThreads;
            m_Condition.wait(lock, [this, worker] { return worker->stop || !m_Waiting.empty(); });
            --m_IdleThreads;
            // Stop is tested before the queue, so a stopped worker takes no further work, even if
            // connections are waiting.
            if (worker->stop)
                break;
            VantoWWWConnectionDelegate* connection = m_Waiting.front();
            m_Waiting.pop_front();
            worker->running = connection;
            lock.unlock();
            connection->Run();
            lock.lock();
            // Cleared while the worker still holds its reference, so Shutdown cannot pick up a
            // pointer to a connection that has been deleted.
            worker->running = nullptr;
            lock.unlock();
            connection->Release();
            lock.lock();
        }
        // Set under the lock as the loop's last use of the entry, which Shutdown may destroy after
        // joining the thread.
        worker->ended = true;
        m_Ended.notify_all();
    }

    std::mutex m_Mutex;
    std::condition_variable m_Condition;
    std::condition_variable m_Ended;
    std::deque<VantoWWWConnectionDelegate*> m_Waiting;
    std::list<Worker> m_Workers; // a list: each worker keeps a pointer to its entry
    std::list<Worker> m_Abandoned;
    int m_IdleThreads = 0;
    bool m_ShuttingDown = false;
    const int m_MaximumThreads;
};

struct ConnectionQueues
{
    ConnectionQueue* web;
    ConnectionQueue* file;
};

ConnectionQueues& GetConnectionQueues()
{
    // Never destroyed: a worker that outlived a shutdown's timeout may still use its queue at exit.
    static ConnectionQueues queues = []
    {
        // sysconf answers -1 on failure, which becomes one processor. With 8 processors the limits
        // are 40 web workers and 8 file workers.
        const long processors = std::max(1L, sysconf(_SC_NPROCESSORS_ONLN));
        return ConnectionQueues{new ConnectionQueue(static_cast<int>(5 * processors)),
                                new ConnectionQueue(static_cast<int>(processors))};
    }();
    return queues;
}

// Open connections and name lookups are shared by every worker, so that a request reuses a kept-alive
// connection whichever worker runs it.
std::mutex s_ShareLocks[CURL_LOCK_DATA_LAST];

void LockShare(CURL*, curl_lock_data data, curl_lock_access, void*)
{
    // The access mode is ignored and each lock is exclusive; UnlockShare is not told the mode, so
    // it could not tell a shared lock from an exclusive one.
    s_ShareLocks[data].lock();
}

void UnlockShare(CURL*, curl_lock_data data, void*)
{
    s_ShareLocks[data].unlock();
}

CURLSH* GetTransferShare()
{
    // Never cleaned up: handles of detached workers use it until the process ends.
    static CURLSH* share = []
    {
        // If this fails the result stays null, and ConfigureTransfer then runs each transfer
        // without a share.
        CURLSH* created = curl_share_init();
        if (created != nullptr)
        {
            curl_share_setopt(created, CURLSHOPT_LOCKFUNC, &LockShare);
            curl_share_setopt(created, CURLSHOPT_UNLOCKFUNC, &UnlockShare);
            curl_share_setopt(created, CURLSHOPT_SHARE, CURL_LOCK_DATA_CONNECT);
            curl_share_setopt(created, CURLSHOPT_SHARE, CURL_LOCK_DATA_DNS);
            curl_share_setopt(created, CURLSHOPT_SHARE, CURL_LOCK_DATA_SSL_SESSION);
        }
        return created;
    }();
    return share;
}

// A fresh handle for every transfer: a handle reset and reused after one transfer has been seen to
// read freed memory on a later response's folded header line. Kept-alive connections are reused
// all the same, through the share.
struct TransferHandle
{
    CURL* easy = curl_easy_init();
    TransferHandle() = default;
    TransferHandle(const TransferHandle&) = delete;
    TransferHandle& operator=(const TransferHandle&) = delete;
    ~TransferHandle()
    {
        if (easy != nullptr)
            curl_easy_cleanup(easy);
    }
};

// Zero stands for unknown and is the answer for missing, empty, overlong or non-numeric text, such
// as "12, 12". With at most 15 digits the value cannot overflow 64 bits.
uint64_t ParseContentLength(const std::string* text)
{
    if (text == nullptr || text->empty() || text->size() > 15)
        return 0;
    uint64_t value = 0;
    for (char c : *text)
    {
        if (c < '0' || c > '9')
            return 0;
        value = value * 10 + static_cast<uint64_t>(c - '0');
    }
    return value;
}
} // namespace

// Builds the header block and reports the response. The first line has a fixed form with our own
// reason phrase, such as "Status: HTTP/1.1 404 Not Found", whatever version and phrase the server
// sent. Each field follows on its own line in the order received.
void VantoWWWConnectionDelegate::HandleResponse(int status, const std::vector<HttpResponseHead::Field>& fields,
                                                uint64_t contentLength)
{
    m_Status = status;
    std::string block;
    block.reserve(1024);
    block += "Status: HTTP/1.1 ";
    block += std::to_string(status);
    block += ' ';
    block += HttpReasonPhrase(status);
    block += '\n';
    for (const HttpResponseHead::Field& field : fields)
    {
        block += field.name;
        block += ": ";
        block += field.value;
        block += '\n';
    }
    m_ResponseHeader = std::move(block);
    m_HeaderBlockBuilt = true;
    // A 3xx response is announced with length zero even when it carried a Content-Length.
    m_EstimatedLength = contentLength >= 1 && (status < 300 || status > 399) ? contentLength : 0;
    // An HTTP error is reported before the response but does not end the transfer: the body is
    // still delivered and Run still reports the finish.
    if (status >= 400)
        ReportError(status, HttpReasonPhrase(status));
    const int expected = static_cast<int>(static_cast<uint32_t>(m_EstimatedLength));
    Notify([&] { m_Callbacks.reportResponse(m_UData, status, expected, m_ResponseHeader.c_str()); });
    m_ResponseReported = true;
}

// Decides what the response whose head just ended is: an interim answer, a redirect to follow or
// to report, an authentication challenge, or the final response. False stops the transfer.
bool VantoWWWConnectionDelegate::OnHeadComplete()
{
    const int status = m_Head.GetStatus();
    if (status < 200)
    {
        m_Head.Reset(); // interim answer: the real head follows
        return true;
    }
    m_HeadDone = true;
    const std::string* location = m_Head.Find("Location");
    // A redirect status without a Location cannot be followed and is handed on as a final
    // response.
    if (IsRedirectStatus(status) && location != nullptr)
    {
        if (!m_ManuallyHandleRedirect.load(std::memory_order_relaxed))
        {
            m_Pending = Pending::kFollowRedirect;
            // Nothing is reported for this hop. The transfer runs on while WriteCallback drops the
            // body, since aborting it would cost the kept-alive connection.
            m_RedirectLocation = *location;
            m_RedirectStatus = status;
            return true;
        }
        // Reported with the absolute target, then the request ends without following it.
        UrlParts target;
        // A copy is edited. If the location cannot be resolved, the field keeps the text the
        // server sent.
        std::vector<HttpResponseHead::Field> fields = m_Head.GetFields();
        if (ParseUrl(location->c_str(), m_Url.url.c_str(), target))
        {
            for (HttpResponseHead::Field& field : fields)
            {
                if (EqualsIgnoringCase(field.name, "Location"))
                    field.value = target.url;
            }
        }
        HandleResponse(status, fields, 0);
        // Answering false makes HeaderCallback abort the transfer, which libcurl returns as an
        // error. Run recognizes this mark before it looks at the result code.
        m_Pending = Pending::kStopped;
        return false;
    }
    // A 401 that names no authentication scheme is an ordinary error response, and its body goes
    // to the engine.
    if (status == 401 && m_Head.Find("WWW-Authenticate") != nullptr)
    {
        m_Pending = Pending::kChallenge;
        return true;
    }
    HandleResponse(status, m_Head.GetFields(), ParseContentLength(m_Head.Find("Content-Length")));
    return true;
}

// libcurl passes one complete header line per call. An answer other than the number of bytes given
// aborts the transfer, so zero serves as the stop signal here.
size_t VantoWWWConnectionDelegate::HeaderCallback(char* data, size_t size, size_t count, void* userData)
{
    auto* self = static_cast<VantoWWWConnectionDelegate*>(userData);
    const size_t bytes = size * count;
    if (self->m_Cancelled.load(std::memory_order_relaxed))
        return 0;
    // File transfers produce no HTTP head; trailers after the head are not part of it.
    if (!self->m_IsHttp || self->m_HeadDone)
        return bytes;
    switch (self->m_Head.AddLine(std::string_view(data, bytes)))
    {
    case HttpResponseHead::kNeedMore:
        return bytes;
    case HttpResponseHead::kComplete:
        return self->OnHeadComplete() ? bytes : 0;
    case HttpResponseHead::kMalformed:
        self->m_Pending = Pending::kMalformed;
        return 0;
    }
    return 0;
}

// Claiming the bytes without delivering them discards a body and lets the transfer go on;
// answering zero aborts it.
size_t VantoWWWConnectionDelegate::WriteCallback(char* data, size_t size, size_t count, void* userData)
{
    auto* self = static_cast<VantoWWWConnectionDelegate*>(userData);
    const size_t bytes = size * count;
    if (self->m_IsHttp && (self->m_Pending != Pending::kNone || !self->m_HeadDone))
        return bytes; // the body of a redirect or of a challenge is not the engine's
    // A file has no head to trigger the response report, so its first block of data does. Run
    // makes the report itself when a file yields no data.
    if (!self->m_IsHttp && !self->m_ResponseReported)
    {
        // Not an HTTP response: status 200, no header block unless one was built before.
        self->m_Status = 200;
        const int expected = static_cast<int>(static_cast<uint32_t>(self->m_EstimatedLength));
        self->Notify(
            [&]
            {
                self->m_Callbacks.reportResponse(self->m_UData, 200, expected,
                                                 self->m_HeaderBlockBuilt ? self->m_ResponseHeader.c_str() : nullptr);
            });
        self->m_ResponseReported = true;
    }
    const int expected = static_cast<int>(static_cast<uint32_t>(self->m_EstimatedLength));
    const bool delivered = self->Notify(
        [&]
        {
            self->m_Callbacks.reportData(self->m_UData, reinterpret_cast<const uint8_t*>(data), static_cast<int>(bytes),
                                         expected);
        });
    return delivered ? bytes : 0;
}

// libcurl calls this regularly even when no data moves, so a cancelled transfer ends without
// waiting for the next block. A nonzero answer aborts it. Upload totals are passed on only when
// they have grown.
int VantoWWWConnectionDelegate::ProgressCallback(void* userData, curl_off_t, curl_off_t, curl_off_t,
                                                 curl_off_t uploaded)
{
    auto* self = static_cast<VantoWWWConnectionDelegate*>(userData);
    if (self->m_Cancelled.load(std::memory_order_relaxed))
        return 1;
    if (uploaded > self->m_LastBytesSent)
    {
        self->m_LastBytesSent = uploaded;
        const int64_t expected = static_cast<int64_t>(self->m_Body.size());
        self->Notify([&] { self->m_Callbacks.reportBytesSent(self->m_UData, uploaded, expected); });
    }
    return 0;
}

// Sets up one hop from the connection's current state. The handle keeps pointers to this object,
// its body and headerList, so these must stay in place until the transfer ends; the caller then
// frees the list.
void VantoWWWConnectionDelegate::ConfigureTransfer(CURL* easy, struct curl_slist*& headerList, bool offerCredentials)
{
    if (CURLSH* share = GetTransferShare())
        curl_easy_setopt(easy, CURLOPT_SHARE, share);
    curl_easy_setopt(easy, CURLOPT_URL, m_Url.url.c_str());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https,file");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L); // redirects are checked and followed here
    // Workers run many transfers side by side, and libcurl must not use signals for its timeouts
    // in a process with several threads.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_1));
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT, kConnectTimeoutSeconds);
    // There is no limit on the total time, so a long download may go on as long as it keeps
    // moving.
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, kStallSeconds);
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &HeaderCallback);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, this);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &WriteCallback);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, this);
    curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, &ProgressCallback);
    curl_easy_setopt(easy, CURLOPT_XFERINFODATA, this);
    // Progress calls are off by default; without this line ProgressCallback would not run and a
    // stalled transfer could not be cancelled promptly.
    curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);

    // Tested first, so a HEAD request goes out without its body even if one was given.
    if (m_Method == "HEAD")
        curl_easy_setopt(easy, CURLOPT_NOBODY, 1L);
    else if (!m_Body.empty())
    {
        // The explicit size lets a body contain zero bytes. libcurl does not copy the data, so
        // m_Body must not change during the transfer.
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(m_Body.size()));
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, reinterpret_cast<const char*>(m_Body.data()));
        // Setting the body turns the request into a POST; this replaces just the method word, so a
        // PUT is sent with the same body.
        if (m_Method != "POST")
            curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, m_Method.c_str());
    }
    else if (m_Method == "GET")
        curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    else if (m_Method == "POST")
    {
        curl_easy_setopt(easy, CURLOPT_POST, 1L);
        // States that the body is empty; otherwise libcurl would ask its read callback for data.
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(0));
    }
    else
        curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, m_Method.c_str());

    headerList = nullptr;
    bool hasExpect = false;
    for (const auto& [name, value] : m_Headers)
    {
        hasExpect = hasExpect || EqualsIgnoringCase(name, "Expect");
        // "Name;" is the transfer library's way to send a field with an empty value.
        const std::string line = value.empty() ? name + ";" : name + ": " + value;
        // libcurl copies the text, so the temporary line may go out of scope.
        headerList = curl_slist_append(headerList, line.c_str());
    }
    if (!hasExpect)
        headerList = curl_slist_append(headerList, "Expect:"); // no interim "100 Continue" round trip
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headerList);

    if (offerCredentials)
    {
        curl_easy_setopt(easy, CURLOPT_HTTPAUTH, static_cast<long>(CURLAUTH_BASIC));
        // Taken from the original URL, because a redirect strips the credentials from m_Url.
        curl_easy_setopt(easy, CURLOPT_USERNAME, m_OriginalUrl.user.c_str());
        curl_easy_setopt(easy, CURLOPT_PASSWORD, m_OriginalUrl.password.c_str());
    }
}

// Moves the connection to the redirect target, or answers false with the failure to report.
bool VantoWWWConnectionDelegate::PrepareRedirect(std::string& failureText, int& failureCode)
{
    UrlParts target;
    if (!ParseUrl(m_RedirectLocation.c_str(), m_Url.url.c_str(), target))
    {
        failureCode = kWebErrorRedirectToNonExistentLocation;
        failureText = "The redirect location could not be read.";
        return false;
    }
    // Keeps a server from steering the request to a local file, a scheme Run would otherwise
    // accept.
    if (target.scheme != "http" && target.scheme != "https")
    {
        failureCode = kWebErrorUnsupportedURL;
        failureText = "A redirect may lead only to an http or https URL.";
        return false;
    }
    // Applies even when plain http is allowed, since the request began this hop encrypted.
    if (m_Url.scheme == "https" && target.scheme == "http")
    {
        failureCode = kWebErrorSecureConnectionRequired;
        failureText = "A redirect from https to http was refused.";
        return false;
    }
    if (target.scheme == "http" && !m_AllowPlainHttp)
    {
        failureCode = kWebErrorSecureConnectionRequired;
        failureText = "The resource could not be loaded because a secure connection is required.";
        return false;
    }
    // Compares with the hop just made, not with the original URL. Fields removed on leaving a host
    // stay removed, even if a later redirect leads back to it.
    const bool sameOrigin =
        target.scheme == m_Url.scheme && EqualsIgnoringCase(target.host, m_Url.host) && target.port == m_Url.port;
    if (!sameOrigin)
    {
        // Credentials the caller put into header fields stay with the host they were meant for.
        std::erase_if(m_Headers,
                      [](const auto& header)
                      {
                          return EqualsIgnoringCase(header.first, "Authorization") ||
                                 EqualsIgnoringCase(header.first, "Cookie") ||
                                 EqualsIgnoringCase(header.first, "Proxy-Authorization");
                      });
    }
    // A 303 turns the request into a GET unless it is a HEAD, while 301 and 302 do so for POST
    // alone. A PUT answered with 302 is therefore repeated as a PUT with its body, and 307 and 308
    // keep both method and body.
    if (m_RedirectStatus == 303 || ((m_RedirectStatus == 301 || m_RedirectStatus == 302) && m_Method == "POST"))
    {
        if (m_Method != "HEAD")
            m_Method = "GET";
        m_Body.clear();
    }
    target.hasUser = false; // credentials in a redirect location are never used
    target.user.clear();
    target.password.clear();
    // Comes last, because the old URL is the base for resolving the location and the reference for
    // the origin test.
    m_Url = std::move(target);
    return true;
}

// The worker's whole handling of one connection; each pass of the loop is one transfer. Each way
// out leaves the connection marked done, so a waiting thread is released.
void VantoWWWConnectionDelegate::Run()
{
    // Cancel has already signalled completion, so there is nothing left to do.
    if (m_Cancelled.load(std::memory_order_relaxed))
        return;
    if (m_SetupError != 0)
    {
        // Faults found at creation are reported from the worker, so the engine hears of them the
        // same way as of a failed transfer.
        FailAndFinish(m_SetupError, m_SetupErrorText.c_str());
        SignalCompletion();
        return;
    }
    int redirects = 0;
    for (;;)
    {
        TransferHandle transfer;
        CURL* easy = transfer.easy;
        if (m_Cancelled.load(std::memory_order_relaxed))
            break;
        if (m_Url.scheme != "http" && m_Url.scheme != "https" && m_Url.scheme != "file")
        {
            FailAndFinish(kWebErrorUnsupportedURL, "unsupported URL");
            break;
        }
        if (m_Url.scheme == "http" && !m_AllowPlainHttp)
        {
            FailAndFinish(kWebErrorSecureConnectionRequired,
                          "The resource could not be loaded because a secure connection is required.");
            break;
        }
        if (easy == nullptr)
        {
            FailAndFinish(kWebErrorBadServerResponse, "The transfer could not be set up.");
            break;
        }
        // Credentials travel only encrypted and only to the host the URL named.
        const bool sameOrigin = m_Url.scheme == m_OriginalUrl.scheme &&
                                EqualsIgnoringCase(m_Url.host, m_OriginalUrl.host) && m_Url.port == m_OriginalUrl.port;
        // The first request goes out without credentials. They are offered after one challenge,
        // when the retry count has become 1.
        const bool offerCredentials = m_RetryCount == 1 && sameOrigin && m_Url.scheme == "https";

        // Clears what the previous hop left behind. The retry count is kept on purpose, as it must
        // outlast the hops.
        m_Head.Reset();
        m_Pending = Pending::kNone;
        m_IsHttp = m_Url.scheme != "file";
        m_HeadDone = false;
        m_ResponseReported = false;
        m_LastBytesSent = 0;
        struct curl_slist* headerList = nullptr;
        ConfigureTransfer(easy, headerList, offerCredentials);
        char errorText[CURL_ERROR_SIZE] = {};
        curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, errorText);
        const CURLcode result = curl_easy_perform(easy);
        // The buffer is destroyed before the handle, which was declared earlier, so the handle
        // must let go of it here. The header list is detached for the same reason before it is
        // freed.
        curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, nullptr);
        curl_easy_setopt(easy, CURLOPT_HTTPHEADER, nullptr);
        curl_slist_free_all(headerList);

        // Cancelling and m_Pending are tested before the result code, because a stop requested by
        // a callback also comes back as a libcurl error.
        if (m_Cancelled.load(std::memory_order_relaxed))
            break;
        if (m_Pending == Pending::kStopped)
            break; // a reported manual redirect: completion without a finish
        if (m_Pending == Pending::kMalformed)
        {
            FailAndFinish(kWebErrorBadServerResponse, "The server returned a response that could not be read.");
            break;
        }
        if (result != CURLE_OK)
        {
            // The buffer holds the more specific message but may be empty, in which case the
            // general text for the code is used.
            FailAndFinish(MapTransferFailure(result), errorText[0] != '\0' ? errorText : curl_easy_strerror(result));
            break;
        }
        if (m_Pending == Pending::kFollowRedirect)
        {
            std::string failureText;
            int failureCode = 0;
            // Sixteen redirects are followed, and the seventeenth fails the request.
            if (++redirects > kMaxRedirects)
            {
                FailAndFinish(kWebErrorTooManyRedirects, "too many HTTP redirects");
                break;
            }
            if (!PrepareRedirect(failureText, failureCode))
            {
                FailAndFinish(failureCode, failureText.c_str());
                break;
            }
            continue;
        }
        if (m_Pending == Pending::kChallenge)
        {
            // The first challenge leads to another pass if the original URL had both a user name
            // and a password and the current hop is https. Otherwise, or on a second challenge,
            // the request fails.
            const bool first = m_RetryCount++ == 0;
            if (first && m_OriginalUrl.hasUser && !m_OriginalUrl.user.empty() && !m_OriginalUrl.password.empty() &&
                m_Url.scheme == "https")
                continue;
            FailAndFinish(kWebErrorUserCancelledAuthentication, "The authentication challenge was cancelled.");
            break;
        }
        // An empty file causes no write callback, so its response has not been reported yet.
        if (!m_IsHttp && !m_ResponseReported)
        {
            const int expected = static_cast<int>(static_cast<uint32_t>(m_EstimatedLength));
            Notify(
                [&] {
                    m_Callbacks.reportResponse(m_UData, 200, expected,
                                               m_HeaderBlockBuilt ? m_ResponseHeader.c_str() : nullptr);
                });
        }
        Notify([&] { m_Callbacks.reportFinished(m_UData); });
        break;
    }
    SignalCompletion();
}

// May run more than once, from Run and from Cancel on different threads. The flag stays set, so a
// later Wait returns at once.
void VantoWWWConnectionDelegate::SignalCompletion()
{
    std::lock_guard<std::mutex> lock(m_DoneMutex);
    m_Done = true;
    m_DoneCondition.notify_all();
}

// Must not be called from one of the connection's own callbacks, since that would block the very
// worker that has to signal completion.
void VantoWWWConnectionDelegate::Wait()
{
    std::unique_lock<std::mutex> lock(m_DoneMutex);
    m_DoneCondition.wait(lock, [this] { return m_Done; });
}

bool VantoWWWConnectionDelegate::IsDone()
{
    std::lock_guard<std::mutex> lock(m_DoneMutex);
    return m_Done;
}

// Waits for a callback running on another thread, after which none begins. The transfer itself
// stops a little later, when a libcurl callback sees the flag.
void VantoWWWConnectionDelegate::Cancel()
{
    {
        std::lock_guard<std::recursive_mutex> lock(m_CallbackMutex);
        m_Cancelled.store(true, std::memory_order_relaxed);
    }
    // Waiters are released at once, so a cancelled connection counts as done while its worker may
    // still be leaving the transfer.
    SignalCompletion();
}

// Checks and stores the request without starting it. A fault does not make creation fail: it is
// kept in m_SetupError, and Run reports it once the connection is started. The caller owns the
// returned reference.
VantoWWWConnectionDelegate* CreateWebConnection(void* udata, const WebConnectionCallbacks& callbacks,
                                                const char* method, const WebHeaderList* headers, const char* url,
                                                bool allowPlainHttp)
{
    EnsureTransferLibrary();
    auto* connection = new VantoWWWConnectionDelegate(udata, callbacks);
    connection->m_Method = method != nullptr ? method : "";
    connection->m_AllowPlainHttp = allowPlainHttp;
    if (!IsValidMethod(connection->m_Method))
    {
        connection->m_SetupError = kWebErrorBadURL;
        connection->m_SetupErrorText = "The request method is not valid.";
    }
    if (headers != nullptr)
    {
        for (const auto& [name, value] : *headers)
        {
            // A line break would start a new header line, and a colon in the name would move the
            // border between name and value.
            if (name.empty() || HasLineBreak(name) || HasLineBreak(value) || name.find(':') != std::string::npos)
            {
                connection->m_SetupError = kWebErrorBadURL;
                connection->m_SetupErrorText = "Header names and values may not contain CR or LF.";
            }
        }
        connection->m_Headers = *headers;
    }
    if (!ParseUrl(url, nullptr, connection->m_Url))
    {
        // Replaces an earlier fault, so a bad URL is reported in preference to a bad method or
        // header.
        connection->m_SetupError = kWebErrorBadURL;
        connection->m_SetupErrorText = "bad URL";
    }
    connection->m_OriginalUrl = connection->m_Url;
    // Called directly on the creating thread, before any worker is involved; the log callback may
    // be null.
    if (connection->m_Url.scheme == "http" && callbacks.log != nullptr)
        callbacks.log(kPlainHttpWarning);
    return connection;
}

// Copies the body, so the caller's buffer is free again on return. A synchronous start blocks
// until the connection is done and has redirects reported instead of followed.
void StartWebConnection(VantoWWWConnectionDelegate* connection, const uint8_t* body, uint32_t length, bool synchronous)
{
    if (body != nullptr && length != 0)
        connection->m_Body.assign(body, body + length);
    // Set before queuing so the worker never sees a redirect before it knows how to treat it.
    if (synchronous)
        connection->m_ManuallyHandleRedirect.store(true, std::memory_order_relaxed);
    ConnectionQueues& queues = GetConnectionQueues();
    connection->Retain(); // the worker's reference
    (connection->m_Url.scheme == "file" ? queues.file : queues.web)->Push(connection);
    if (synchronous)
        connection->Wait();
}

// Also true after a cancel, so it does not say that the request succeeded.
bool IsWebConnectionDone(VantoWWWConnectionDelegate* connection)
{
    return connection->IsDone();
}

void WaitWebConnection(VantoWWWConnectionDelegate* connection)
{
    connection->Wait();
}

void AbortWebConnection(VantoWWWConnectionDelegate* connection)
{
    connection->Cancel();
}

// Accepts null. After the cancel no report begins, so the engine may drop its record, while the
// object itself lives on until the worker releases its reference.
void DestroyWebConnection(VantoWWWConnectionDelegate* connection)
{
    if (connection == nullptr)
        return;
    connection->Cancel();
    connection->Release();
}

bool ShutdownWebConnections(double timeoutSeconds)
{
    // A negative timeout counts as zero. Both queues share this one deadline, so time spent on the
    // web workers is not granted again to the file workers.
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                               std::chrono::duration<double>(std::max(0.0, timeoutSeconds)));
    ConnectionQueues& queues = GetConnectionQueues();
    // The results are stored before they are combined, so the file queue is shut down even when
    // the web queue ran out of time.
    const bool web = queues.web->Shutdown(deadline);
    const bool file = queues.file->Shutdown(deadline);
    return web && file;
}
