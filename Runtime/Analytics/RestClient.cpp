/*
 * Runs one REST request at a time by polling. Send clears the previous response and asks the
 * transport for a request; each Poll returns at once until that request is done or reports an
 * error, then parses the headers, passes the body to the downloader and signals success or
 * failure. The status and headers are held by the client, so they stay readable after the request
 * is released, until the next Reset.
 */
#include "Runtime/Analytics/RestClient.h"

#include <cctype>

#include "Runtime/Core/Strings/NumberConversion.h"

namespace VantoEngine::Analytics
{
namespace
{
EngineString Lowered(const EngineString& text)
{
    EngineString lowered(text);
    // The cast to unsigned char is needed because tolower is undefined for negative values, which
    // bytes above 127 are where char is signed.
    for (char& c : lowered)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lowered;
}
} // namespace

size_t RestDownloader::OnData(const uint8_t*, size_t length)
{
    return length;
}

void RestDownloader::OnSuccess()
{
    Finish(false);
}

void RestDownloader::OnFailure()
{
    Finish(true);
}

void RestDownloader::Finish(bool failed)
{
    m_Done = true;
    m_Failed = failed;
    // Called last, so the listener already sees the final IsDone and IsFailed.
    if (m_Listener != nullptr)
        m_Listener->OnRestDownloaderDone(*this);
}

bool ParseHttpResponseHeaders(const EngineString& text, RestHeaderMap& headers, int32_t& status,
                              const EngineString* error)
{
    status = 0;
    bool sawHeader = false;
    bool anyLine = false;
    size_t start = 0;
    while (start < text.size())
    {
        size_t end = text.find('\n', start);
        if (end == EngineString::npos)
            end = text.size();
        const EngineString line = text.substr(start, end - start);
        start = end + 1;
        if (line.empty())
            continue;
        anyLine = true;
        if (!sawHeader && line.compare(0, 4, "HTTP") == 0)
        {
            const size_t space = line.find(' ');
            if (space != EngineString::npos)
            {
                const size_t next = line.find_first_not_of(' ', space);
                if (next != EngineString::npos)
                    status = static_cast<int32_t>(StringToInt(line.c_str() + next));
            }
            continue;
        }
        const size_t colon = line.size() >= 2 ? line.find(": ") : EngineString::npos;
        if (colon == EngineString::npos)
            continue;
        // Only the first ": " splits the line: "Set-Thing: a: b" is stored as "set-thing" with the
        // value "a: b".
        headers[Lowered(line.substr(0, colon))] = line.substr(colon + 2);
        sawHeader = true;
    }
    // An error text overrides even a good status line: "503 unavailable" gives 503, and
    // "connection refused" has no leading number and gives 0.
    if (error != nullptr)
        status = static_cast<int32_t>(StringToInt(error->c_str()));
    else if (status == 0)
        status = 200;
    return anyLine;
}

void RestClient::Reset()
{
    m_Status = 0;
    m_Result = kNotParsed;
    m_ResponseHeaders.clear();
    ReleaseRequest();
    if (m_Downloader != nullptr)
        m_Downloader->Reset();
}

void RestClient::ReleaseRequest()
{
    if (m_Request != nullptr)
        m_Request->Release();
    m_Request = nullptr;
}

bool RestClient::Send()
{
    Reset();
    m_Request = m_Transport->Create(m_Url, m_Body, m_BodyLength, m_RequestHeaders);
    return m_Request != nullptr;
}

void RestClient::Poll()
{
    if (m_Downloader == nullptr || m_Request == nullptr)
        return;
    // An error ends the request even if it never becomes done. ParseResponse then does nothing,
    // the result stays kNotParsed and the failure branch below runs with status 0.
    if (!m_Request->IsDone() && m_Request->GetError().empty())
        return;
    ParseResponse();
    if (m_Result == kSucceeded)
    {
        // The bytes belong to the request, so they are handed over before it is released. The
        // release comes before OnSuccess so that a callback which sends again does not have its
        // new request released here.
        static_cast<void>(m_Downloader->OnData(m_Request->GetData(), m_Request->GetSize()));
        ReleaseRequest();
        m_Downloader->OnSuccess();
    }
    else
    {
        ReleaseRequest();
        m_Downloader->OnFailure();
    }
}

void RestClient::ParseResponse()
{
    // The result check makes parsing happen once per request, whether Poll or a getter comes
    // first.
    if (m_Request == nullptr || !m_Request->IsDone() || m_Result != kNotParsed)
        return;
    const EngineString error = m_Request->GetError();
    ParseHttpResponseHeaders(m_Request->GetResponseHeaders(), m_ResponseHeaders, m_Status,
                             error.empty() ? nullptr : &error);
    m_Result = m_Status >= 200 && m_Status <= 204 ? kSucceeded : kFailed;
}

int32_t RestClient::GetResponseCode()
{
    ParseResponse();
    return m_Status;
}

const EngineString* RestClient::GetRequestHeader(const EngineString& name) const
{
    const auto found = m_RequestHeaders.find(name);
    return found != m_RequestHeaders.end() ? &found->second : nullptr;
}

const EngineString* RestClient::GetResponseHeader(const EngineString& name)
{
    // Parsed names are stored in lower case, so "ETag" misses here and is found as "etag" on the
    // second try. The returned pointer is good only until the headers are cleared by Reset.
    auto found = m_ResponseHeaders.find(name);
    if (found == m_ResponseHeaders.end())
        found = m_ResponseHeaders.find(Lowered(name));
    return found != m_ResponseHeaders.end() ? &found->second : nullptr;
}

const RestHeaderMap& RestClient::GetResponseHeaders()
{
    ParseResponse();
    return m_ResponseHeaders;
}
} // namespace VantoEngine::Analytics
