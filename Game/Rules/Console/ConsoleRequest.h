#pragma once

// What the developer console reads of a request from outside: the request head (bounded to 8 KiB, the
// request line included), the target split into a route, and a file path resolved below the one folder
// files are served from. Pure functions over bytes and the file system; any thread.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace Game
{
struct ConsoleRequestHead
{
    std::string method;
    std::string target;
};

enum class ConsoleHeadResult
{
    Complete,
    NeedMore,    // no end of the head yet, and still below the bound
    LineTooLong, // the request line did not end within the bound
    HeadTooLong, // the headers did not end within the bound
    Malformed,   // not "METHOD /target HTTP/1.x"
};

enum class ConsoleRouteKind
{
    None,
    File,
    Command,
};

struct ConsoleRoute
{
    ConsoleRouteKind kind = ConsoleRouteKind::None;
    std::string path; // File: below the served folder, as given (decoded); Command: the command's name
    std::vector<std::string> arguments; // Command: the query's parts, decoded, in order
    bool asAttachment = false;          // File: "?download"
};

class ConsoleRequest
{
public:
    static constexpr size_t kMaximumHeadBytes = 8192;

    // Reads the head at the start of `bytes` (lines end with CRLF or LF; an empty line ends the head).
    static ConsoleHeadResult ReadHead(std::string_view bytes, ConsoleRequestHead& head);
    // "/files/<path>[?download]" and "/command/<name>[?arg&arg…]" with %XX decoded; anything else, a
    // bad escape or a decoded control character is None.
    static ConsoleRoute ParseTarget(std::string_view target);
    // The real path of `relative` below `realFolder` (itself a real path): false for an empty, absolute
    // or ".."-holding path, and for one whose real path (symbolic links followed) is not a regular file
    // strictly below the folder.
    static bool ResolveFile(const std::string& realFolder, const std::string& relative, std::string& resolved);
    // The content type a file's extension gives ("application/octet-stream" for the rest).
    static const char* ContentTypeOf(const std::string& path);
};
} // namespace Game
