#pragma once

// The cloud services' REST layer: a client holding the URL, the body, the request headers and the parsed
// response of one request at a time, and the downloader that takes the response and tells its listener
// when the request is over. Requests go through an IRestTransport; no host is contacted in this build
// (see RestTransport.h). Poll and every downloader callback run on the main thread.

#include <cstddef>
#include <cstdint>

#include "Runtime/Analytics/RestTransport.h"

namespace VantoEngine::Analytics
{
class RestDownloader;

class IRestDownloaderListener
{
public:
    virtual void OnRestDownloaderDone(RestDownloader& downloader) = 0;

protected:
    virtual ~IRestDownloaderListener() = default;
};

class RestDownloader
{
public:
    RestDownloader() = default;
    virtual ~RestDownloader() = default;
    RestDownloader(const RestDownloader&) = delete;
    RestDownloader& operator=(const RestDownloader&) = delete;

    // Bytes taken; the base discards them all.
    virtual size_t OnData(const uint8_t* data, size_t length);
    virtual void OnSuccess();
    virtual void OnFailure();
    bool IsDone() const { return m_Done; }
    bool IsFailed() const { return m_Failed; }
    void Reset() { m_Done = m_Failed = false; }
    void SetListener(IRestDownloaderListener* listener) { m_Listener = listener; }

private:
    void Finish(bool failed);

    bool m_Done = false;
    bool m_Failed = false;
    IRestDownloaderListener* m_Listener = nullptr;
};

// Splits at line feeds: the first "HTTP..." line before any header gives the status, "name: value" lines
// fill the map (names lower-cased, a later line replaces), others are ignored. An error text sets the
// status to its leading number; without one a status still 0 becomes 200. False for an empty text.
bool ParseHttpResponseHeaders(const EngineString& text, RestHeaderMap& headers, int32_t& status,
                              const EngineString* error);

class IRestClient
{
public:
    virtual void SetUrl(const EngineString& url) = 0;
    // Not copied: the owner keeps the bytes alive until the request ends. Length 0 is no body.
    virtual void SetBody(const char* data, uint32_t length) = 0;
    virtual void Reset() = 0;
    virtual bool Get() = 0;
    virtual bool Post() = 0;
    virtual bool IsDone() = 0;
    virtual void Abort() = 0;
    virtual bool RequiresPolling() const = 0;
    virtual void Poll() = 0;
    virtual int32_t GetResponseCode() = 0;
    virtual void SetDownloader(RestDownloader* downloader) = 0;
    virtual void SetRequestHeader(const EngineString& name, const EngineString& value) = 0;
    virtual const EngineString* GetRequestHeader(const EngineString& name) const = 0;
    // The name as given first, then lower-cased.
    virtual const EngineString* GetResponseHeader(const EngineString& name) = 0;
    virtual RestHeaderMap& GetRequestHeaders() = 0;
    virtual const RestHeaderMap& GetResponseHeaders() = 0;
    virtual ~IRestClient() = default;
};

// Statuses 200 to 204 are success; anything else, or a request that failed before it was done, is failure.
class RestClient final : public IRestClient
{
public:
    explicit RestClient(IRestTransport& transport = GetDisabledRestTransport()) : m_Transport(&transport) {}
    // Releases the request only: the downloader is not the client's and may be gone already.
    ~RestClient() override { ReleaseRequest(); }
    RestClient(const RestClient&) = delete;
    RestClient& operator=(const RestClient&) = delete;

    // Only between requests.
    void SetTransport(IRestTransport& transport) { m_Transport = &transport; }

    void SetUrl(const EngineString& url) override { m_Url = url; }
    void SetBody(const char* data, uint32_t length) override
    {
        m_Body = data;
        m_BodyLength = length;
    }
    void Reset() override;
    bool Get() override { return Send(); }
    bool Post() override { return Send(); }
    bool IsDone() override { return m_Request != nullptr && m_Request->IsDone(); }
    void Abort() override {}
    bool RequiresPolling() const override { return true; }
    void Poll() override;
    int32_t GetResponseCode() override;
    void SetDownloader(RestDownloader* downloader) override { m_Downloader = downloader; }
    void SetRequestHeader(const EngineString& name, const EngineString& value) override
    {
        m_RequestHeaders[name] = value;
    }
    const EngineString* GetRequestHeader(const EngineString& name) const override;
    const EngineString* GetResponseHeader(const EngineString& name) override;
    RestHeaderMap& GetRequestHeaders() override { return m_RequestHeaders; }
    const RestHeaderMap& GetResponseHeaders() override;

private:
    enum Result : int32_t
    {
        kNotParsed = 0,
        kSucceeded = 1,
        kFailed = 2,
    };

    bool Send();
    void ParseResponse();
    void ReleaseRequest();

    IRestTransport* m_Transport;
    EngineString m_Url;
    const char* m_Body = nullptr;
    uint32_t m_BodyLength = 0;
    RestDownloader* m_Downloader = nullptr;
    IRestRequest* m_Request = nullptr;
    int32_t m_Status = 0;
    Result m_Result = kNotParsed;
    RestHeaderMap m_RequestHeaders;
    RestHeaderMap m_ResponseHeaders;
};
} // namespace VantoEngine::Analytics
