#pragma once

// What the REST client sends its requests through. This build contacts no host: the player's only
// transport is the disabled one, which answers every request at once with the error "not sent" and opens
// no socket. Tests answer requests through a recording transport of their own.

#include <cstddef>
#include <cstdint>
#include <map>

#include "Runtime/Core/Containers/EngineString.h"

namespace VantoEngine::Analytics
{
// Header name to value, byte-wise ordered and case-sensitive.
using RestHeaderMap = std::map<EngineString, EngineString>;

// One request in flight, polled on the main thread; the transport keeps it alive until Release.
class IRestRequest
{
public:
    virtual bool IsDone() = 0;
    // Empty while there is no error.
    virtual EngineString GetError() = 0;
    // The response's header lines, separated by line feeds.
    virtual EngineString GetResponseHeaders() = 0;
    virtual const uint8_t* GetData() = 0;
    virtual size_t GetSize() = 0;
    virtual void Release() = 0;

protected:
    virtual ~IRestRequest() = default;
};

class IRestTransport
{
public:
    // The body is not copied: it stays the caller's until the request is released. Null when no request
    // could be made.
    virtual IRestRequest* Create(const EngineString& url, const char* body, uint32_t bodyLength,
                                 const RestHeaderMap& headers) = 0;

protected:
    virtual ~IRestTransport() = default;
};

// Every request it makes is done at once with the error "not sent"; nothing leaves the program.
IRestTransport& GetDisabledRestTransport();
} // namespace VantoEngine::Analytics
