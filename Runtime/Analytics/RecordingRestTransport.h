#pragma once

// Tests only: a transport that keeps every request it is given and leaves it running until the test
// answers it with response-header text, a body or an error. Requests may be made on a job thread while
// the test reads them.

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "Runtime/Analytics/RestTransport.h"

namespace VantoEngine::Analytics
{
class RecordingRestTransport final : public IRestTransport
{
public:
    struct Request final : IRestRequest
    {
        EngineString url;
        std::string body;
        RestHeaderMap headers;
        bool done = false;
        std::atomic<bool> released{false};
        EngineString error;
        EngineString responseHeaders;
        std::string responseBody;

        bool IsDone() override { return done; }
        EngineString GetError() override { return error; }
        EngineString GetResponseHeaders() override { return responseHeaders; }
        const uint8_t* GetData() override { return reinterpret_cast<const uint8_t*>(responseBody.data()); }
        size_t GetSize() override { return responseBody.size(); }
        void Release() override { released = true; }
        // "HTTP/1.1 <status> X" followed by the header lines.
        void Answer(int status, const std::string& headerLines = std::string(), const std::string& data = {})
        {
            responseHeaders = EngineString(("HTTP/1.1 " + std::to_string(status) + " X\n" + headerLines).c_str());
            responseBody = data;
            done = true;
        }
    };

    IRestRequest* Create(const EngineString& url, const char* body, uint32_t bodyLength,
                         const RestHeaderMap& headers) override
    {
        auto request = std::make_unique<Request>();
        request->url = url;
        request->body.assign(body != nullptr ? body : "", body != nullptr ? bodyLength : 0);
        request->headers = headers;
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Requests.push_back(std::move(request));
        return m_Requests.back().get();
    }

    size_t Count() const
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        return m_Requests.size();
    }
    Request& At(size_t index)
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        return *m_Requests[index];
    }
    Request& Last() { return At(Count() - 1); }
    // The header's value, empty when the request did not carry it.
    std::string Header(size_t index, const char* name)
    {
        const Request& request = At(index);
        const auto found = request.headers.find(EngineString(name));
        return found != request.headers.end() ? std::string(found->second.c_str()) : std::string();
    }

private:
    mutable std::mutex m_Mutex;
    std::vector<std::unique_ptr<Request>> m_Requests;
};
} // namespace VantoEngine::Analytics
