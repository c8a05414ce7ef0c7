/*
 * Maps a request path to a canned HTTP response, so client tests can meet errors, redirects, empty
 * replies, stalls and large bodies on the local machine. The query is dropped before matching, and
 * a path that matches no branch gets the echo reply.
 */
#pragma once

// Routes of the loopback server shared by the web-request tests.

#include <string>

#include "Shims/OS/WebConnection/TestData/LoopbackHttpServer.h"

namespace web_test
{
inline HttpResponse Reply(int status, const std::string& reason, const std::string& body)
{
    HttpResponse response;
    response.status = status;
    response.reason = reason;
    response.body = body;
    return response;
}

// "/echo" answers "<method>:<body>"; the other paths answer as their names say.
inline HttpResponse EngineRoute(const HttpRequest& request)
{
    // Without a '?', find gives npos and substr keeps the whole target.
    const std::string path = request.target.substr(0, request.target.find('?'));
    if (path == "/missing")
        return Reply(404, "Not Found", "no such page");
    if (path == "/moved" || path == "/found")
    {
        HttpResponse response = Reply(path == "/moved" ? 301 : 302, "Redirect", "redirect body");
        // For "/moved" this gives "/echo?from=moved", whose path is "/echo", so a client that
        // follows it ends at the echo reply.
        response.headers.emplace_back("Location", "/echo?from=" + path.substr(1));
        return response;
    }
    if (path == "/not-modified")
        return Reply(304, "Not Modified", "");
    if (path == "/stall")
    {
        HttpResponse response = Reply(200, "OK", "first");
        response.stallAfterBody = 1000;
        return response;
    }
    if (path == "/big")
    {
        HttpResponse response;
        // 3,145,739 bytes, so the body does not end on a KiB boundary.
        response.generatedBytes = 3 * 1024 * 1024 + 11;
        return response;
    }
    HttpResponse response = Reply(200, "OK", request.method + ":" + request.body);
    response.headers.emplace_back("X-Reply", "yes");
    return response;
}
} // namespace web_test
