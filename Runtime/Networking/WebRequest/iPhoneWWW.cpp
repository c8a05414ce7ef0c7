/*
 * Runs one HTTP transfer and lets other threads watch it in flight. The constructor builds the
 * body handlers, registers the request for shutdown and starts the connection, whose callbacks
 * fill the buffer and update atomics that the getters read. If the received bytes carry an archive
 * signature, they are also fed to a bundle stream, created on the fly and published through an
 * atomic pointer. The destructor unregisters, waits for the connection and then releases what the
 * callbacks used.
 */
#include "Runtime/Networking/WebRequest/iPhoneWWW.h"

#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Networking/WebRequest/DownloadHandler.h"
#include "Runtime/Networking/WebRequest/UploadHandler.h"
#include "Runtime/Networking/WebRequest/WWWAssetBundleStream.h"
#include "Runtime/Networking/WebRequest/WebRequestModule.h"
#include "Runtime/Time/TimeSinceStartup.h"

// The body, reporting upload progress to its request.
class iPhoneWWWUploadHandler final : public UploadHandlerRaw
{
public:
    iPhoneWWWUploadHandler(iPhoneWWW& owner, const uint8_t* data, uint64_t length)
        : UploadHandlerRaw(data, length), m_Owner(owner)
    {
    }

    void OnBytesSent(uint64_t bytesSent) override
    {
        // An empty body would divide by zero, so it leaves the progress alone; 256 of 1024 bytes
        // sent gives 0.25.
        const uint64_t length = GetLength();
        if (length != 0)
            m_Owner.m_UploadProgress.store(static_cast<float>(bytesSent) / static_cast<float>(length),
                                           std::memory_order_relaxed);
    }

private:
    iPhoneWWW& m_Owner;
};

// The response buffer, keeping its request's ETA and started flag current.
class iPhoneWWWDownloadBuffer final : public DownloadHandlerBuffer
{
public:
    explicit iPhoneWWWDownloadBuffer(iPhoneWWW& owner) : m_Owner(owner) {}

    uint32_t AcceptData(const uint8_t* bytes, uint32_t length) override
    {
        m_Owner.m_DownloadStarted.store(true, std::memory_order_relaxed);
        // The base class stores the block first, because the signature check and the ETA both use
        // the buffer's total. Only accepted bytes are forwarded, which keeps the stream in step
        // with the buffer.
        const uint32_t accepted = DownloadHandlerBuffer::AcceptData(bytes, length);
        ForwardToBundleStream(bytes, accepted, false);
        m_Owner.m_ETA.store(
            WWW::CalculateEta(GetDataLength(), m_ExpectedLength.load(std::memory_order_relaxed), m_Owner.m_StartTime),
            std::memory_order_relaxed);
        return accepted;
    }

    void ExpectContentLength(uint32_t length) override
    {
        m_ExpectedLength.store(length, std::memory_order_relaxed);
        DownloadHandlerBuffer::ExpectContentLength(length);
    }

    void MarkComplete() override
    {
        // An empty last block tells the stream that no more data follows. A body shorter than the
        // signature length is decided here.
        ForwardToBundleStream(nullptr, 0, true);
        DownloadHandlerBuffer::MarkComplete();
    }

    uint32_t GetAnnouncedLength() const { return m_ExpectedLength.load(std::memory_order_relaxed); }

private:
    // Connection thread. Whether the body is an archive is decided once its signature is there (or
    // at the end); from then on every block also goes to the bundle stream.
    void ForwardToBundleStream(const uint8_t* bytes, uint32_t length, bool isLast)
    {
        constexpr size_t kSignatureBytes = 16;
        if (WWWAssetBundleStream* stream = m_Owner.m_BundleStream.load(std::memory_order_acquire))
        {
            stream->FeedData(bytes, length, isLast);
            return;
        }
        // With two blocks of 10 bytes, the first leaves the matter open; the second makes 20, the
        // signature is checked, and a match feeds all 20 at once. Later blocks take the branch
        // above. A body that fails is not tested again.
        if (m_Decided || (GetDataLength() < kSignatureBytes && !isLast))
            return;
        m_Decided = true;
        if (!IsStreamableArchiveSignature(GetData(), GetDataLength()))
            return;
        auto* stream = VANTO_NEW(WWWAssetBundleStream, kMemFile)(m_Owner.GetUrl(), m_Owner.GetCacheHashLow(),
                                                                 m_Owner.GetCacheHashHigh(), m_Owner.GetExpectedCRC(),
                                                                 m_Owner.IsCached());
        stream->SetPriority(m_Owner.GetPriority());
        // The reference is taken before the pointer is published. The release store pairs with the
        // acquire loads, so a thread that sees the pointer sees a built stream.
        stream->AddRef();
        m_Owner.m_BundleStream.store(stream, std::memory_order_release);
        // Everything received so far, this block included.
        stream->FeedData(GetData(), static_cast<uint32_t>(GetDataLength()), isLast);
    }

    bool m_Decided = false;
    iPhoneWWW& m_Owner;
    std::atomic<uint32_t> m_ExpectedLength{0};
};

iPhoneWWW::iPhoneWWW(const char* url, const uint8_t* body, int32_t bodyLength, const WebHeaderMap& headers, bool cached,
                     uint64_t hashLow, uint64_t hashHigh, uint32_t expectedCRC)
    : WWW(cached, hashLow, hashHigh, expectedCRC), m_Url(url), m_Headers(headers), m_StartTime(GetTimeSinceStartup())
{
    if (body != nullptr && bodyLength >= 1)
        m_UploadHandler = VANTO_NEW(iPhoneWWWUploadHandler, kMemWebRequest)(*this, body, bodyLength);
    m_DownloadBuffer = VANTO_NEW(iPhoneWWWDownloadBuffer, kMemWebRequest)(*this);
    RegisterRunningWebRequest(this);
    m_Request.Start(m_Url.c_str(), -1,
                    m_UploadHandler != nullptr ? IOSWebRequest::kMethodPost : IOSWebRequest::kMethodGet, nullptr,
                    &m_Headers, m_UploadHandler, m_DownloadBuffer, &m_Status, false);
}

iPhoneWWW::~iPhoneWWW()
{
    // Leaves the list first, so that AbortRunningWebRequests cannot reach a half-destroyed
    // request.
    UnregisterRunningWebRequest(this);
    // A running download is waited for unless it was cancelled first.
    m_Request.WaitAndAbort();
    if (WWWAssetBundleStream* stream = m_BundleStream.load(std::memory_order_acquire))
        stream->Release();
    // The handlers refer back to this object and the connection calls them, so they go only after
    // the wait above.
    ReleaseUploadHandler(m_UploadHandler);
    ReleaseDownloadHandler(m_DownloadBuffer);
}

const uint8_t* iPhoneWWW::GetData()
{
    return m_DownloadBuffer->GetData();
}

size_t iPhoneWWW::GetSize()
{
    return m_DownloadBuffer->GetDataLength();
}

double iPhoneWWW::GetETA()
{
    return m_DownloadBuffer->IsComplete() ? 0.0 : m_ETA.load(std::memory_order_relaxed);
}

float iPhoneWWW::GetProgress()
{
    return m_DownloadBuffer->GetProgress();
}

float iPhoneWWW::GetUploadProgress()
{
    // The first response block counts as the end of the upload. A GET has no upload handler and
    // reads 0 until that point.
    return m_DownloadStarted.load(std::memory_order_relaxed) ? 1.0f : m_UploadProgress.load(std::memory_order_relaxed);
}

EngineString iPhoneWWW::GetResponseHeaders()
{
    Mutex::AutoLock lock(m_Request.GetLock());
    return m_Status.FormatHeaders();
}

bool iPhoneWWW::IsContentComplete()
{
    return m_DownloadBuffer->IsComplete();
}

bool iPhoneWWW::IsTransferDone()
{
    // An aborted transfer counts as finished even with an incomplete buffer; otherwise the
    // connection and the buffer must both be done.
    if (m_Request.IsAborted())
        return true;
    if (!m_Request.IsDone())
        return false;
    return m_DownloadBuffer->IsComplete();
}

int64_t iPhoneWWW::GetStatusCode() const
{
    Mutex::AutoLock lock(m_Request.GetLock());
    return m_Status.GetStatusCode();
}

size_t iPhoneWWW::GetExpectedLength() const
{
    return m_DownloadBuffer->GetAnnouncedLength();
}

int32_t iPhoneWWW::GetAssetBundle()
{
    // The stream is created while data arrives, so its pointer is looked up only after this wait.
    BlockUntilDone();
    WWWAssetBundleStream* stream = GetAssetBundleStream();
    if (stream == nullptr)
        return 0;
    stream->WaitForCompletion();
    return stream->GetAssetBundle();
}

void iPhoneWWW::SetPriority(int32_t priority)
{
    // The base keeps the value for a stream created later; an existing stream is told directly.
    WWW::SetPriority(priority);
    if (WWWAssetBundleStream* stream = GetAssetBundleStream())
        stream->SetPriority(priority);
}
