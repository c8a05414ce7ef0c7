/*
 * Turns the bytes of a request into a route, and a route's path into a file on disk. ReadHead
 * works on the bytes gathered so far and keeps no state, so after NeedMore it is called again with
 * the longer buffer and scans from the start. Its target goes to ParseTarget, which splits first
 * and decodes after. ResolveFile expects that decoded path, since its check for ".." compares
 * plain text.
 */
#include "Game/Rules/Console/ConsoleRequest.h"

#if VANTO_DEVELOPER_CONSOLE

#include <sys/stat.h>

#include <climits>
#include <cstdlib>
#include <memory>

namespace Game
{
namespace
{
// The end of the line starting at `from` (the index of its '\n'), or npos.
size_t ConsoleLineEnd(std::string_view bytes, size_t from)
{
    return bytes.find('\n', from);
}

std::string_view ConsoleTrimCarriageReturn(std::string_view line)
{
    if (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    return line;
}

int ConsoleHexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// %XX decoded ('+' kept); false for a broken escape or a decoded control character.
bool ConsoleDecode(std::string_view text, std::string& decoded)
{
    decoded.clear();
    for (size_t i = 0; i < text.size(); ++i)
    {
        char c = text[i];
        if (c == '%')
        {
            // Both digits must lie inside the text: in "a%2" the '%' is at 1 and the size is 3, so
            // 1 + 2 >= 3 refuses it.
            if (i + 2 >= text.size())
                return false;
            const int high = ConsoleHexDigit(text[i + 1]);
            const int low = ConsoleHexDigit(text[i + 2]);
            if (high < 0 || low < 0)
                return false;
            // "%2e" gives 2 * 16 + 14 = 46, which is '.'.
            c = static_cast<char>(high * 16 + low);
            i += 2;
        }
        // Checked after decoding, so "%00" is refused like a raw zero byte, which would otherwise
        // cut the path short at c_str(). The cast keeps bytes from 0x80 up, as in UTF-8 names,
        // from counting as negative where char is signed.
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
            return false;
        decoded += c;
    }
    return true;
}
} // namespace

ConsoleHeadResult ConsoleRequest::ReadHead(std::string_view bytes, ConsoleRequestHead& head)
{
    const size_t lineEnd = ConsoleLineEnd(bytes, 0);
    // The line break itself must have an index below 8192. Without one, fewer than 8192 bytes may
    // still grow into a line; from 8192 on, waiting cannot help.
    if (lineEnd == std::string_view::npos || lineEnd >= kMaximumHeadBytes)
        return lineEnd == std::string_view::npos && bytes.size() < kMaximumHeadBytes ? ConsoleHeadResult::NeedMore
                                                                                     : ConsoleHeadResult::LineTooLong;
    // The head ends at the first empty line.
    size_t from = lineEnd + 1;
    for (;;)
    {
        const size_t end = ConsoleLineEnd(bytes, from);
        if (end == std::string_view::npos || end >= kMaximumHeadBytes)
            return end == std::string_view::npos && bytes.size() < kMaximumHeadBytes ? ConsoleHeadResult::NeedMore
                                                                                     : ConsoleHeadResult::HeadTooLong;
        // A line holding just "\r" counts as empty, so CRLF and bare LF both end the head.
        if (ConsoleTrimCarriageReturn(bytes.substr(from, end - from)).empty())
            break;
        from = end + 1;
    }
    const std::string_view line = ConsoleTrimCarriageReturn(bytes.substr(0, lineEnd));
    const size_t firstSpace = line.find(' ');
    // When there is no first space, npos is passed on, and the check below refuses the line. That
    // check also refuses an empty method (a space at 0) and an empty target (two spaces in a row).
    const size_t secondSpace = firstSpace == std::string_view::npos ? firstSpace : line.find(' ', firstSpace + 1);
    if (firstSpace == 0 || secondSpace == std::string_view::npos || secondSpace == firstSpace + 1)
        return ConsoleHeadResult::Malformed;
    const std::string_view method = line.substr(0, firstSpace);
    const std::string_view target = line.substr(firstSpace + 1, secondSpace - firstSpace - 1);
    const std::string_view version = line.substr(secondSpace + 1);
    for (const char c : method)
    {
        if (c < 'A' || c > 'Z')
            return ConsoleHeadResult::Malformed;
    }
    for (const char c : target)
    {
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f)
            return ConsoleHeadResult::Malformed;
    }
    // The size is tested first, so reading index 7 stays in range. Text after the version, even
    // one space, makes it longer than 8 and is refused.
    if (version.size() != 8 || version.substr(0, 7) != "HTTP/1." || version[7] < '0' || version[7] > '9')
        return ConsoleHeadResult::Malformed;
    // The head is written only here, so the caller's value is unchanged for every result but
    // Complete.
    head.method = std::string(method);
    head.target = std::string(target);
    return ConsoleHeadResult::Complete;
}

ConsoleRoute ConsoleRequest::ParseTarget(std::string_view target)
{
    ConsoleRoute route;
    const size_t question = target.find('?');
    const std::string_view path = target.substr(0, question);
    const std::string_view query =
        question == std::string_view::npos ? std::string_view() : target.substr(question + 1);
    constexpr std::string_view files = "/files/";
    constexpr std::string_view command = "/command/";
    std::string decoded;
    if (path.substr(0, files.size()) == files)
    {
        // An empty path passes here and is left for ResolveFile to refuse.
        if (!ConsoleDecode(path.substr(files.size()), decoded))
            return ConsoleRoute{};
        route.kind = ConsoleRouteKind::File;
        route.path = decoded;
        // Exact match: another query, such as "download=1", is ignored and the file is still a
        // File route.
        route.asAttachment = query == "download";
        return route;
    }
    if (path.substr(0, command.size()) != command || !ConsoleDecode(path.substr(command.size()), decoded) ||
        decoded.empty())
        return ConsoleRoute{};
    route.kind = ConsoleRouteKind::Command;
    route.path = decoded;
    size_t from = 0;
    while (!query.empty() && from <= query.size())
    {
        const size_t amp = query.find('&', from);
        // Splitting comes before decoding, so "%26" puts a '&' inside an argument. Empty parts are
        // skipped: "a&&b" gives two arguments.
        const std::string_view part = query.substr(from, amp == std::string_view::npos ? amp : amp - from);
        if (!part.empty())
        {
            if (!ConsoleDecode(part, decoded))
                return ConsoleRoute{};
            route.arguments.push_back(decoded);
        }
        if (amp == std::string_view::npos)
            break;
        from = amp + 1;
    }
    return route;
}

bool ConsoleRequest::ResolveFile(const std::string& realFolder, const std::string& relative, std::string& resolved)
{
    if (relative.empty() || relative[0] == '/' || realFolder.empty())
        return false;
    size_t from = 0;
    for (;;)
    {
        const size_t slash = relative.find('/', from);
        // Compares whole components, so "a..b" is a valid name while "sub/../x" is refused even if
        // it would stay inside.
        if (relative.compare(from, slash == std::string::npos ? std::string::npos : slash - from, "..") == 0)
            return false;
        if (slash == std::string::npos)
            break;
        from = slash + 1;
    }
    const std::string candidate = realFolder + "/" + relative;
    // With a null buffer realpath allocates the result, which must be released with free. It
    // returns null when a part of the path does not exist.
    const std::unique_ptr<char, decltype(&std::free)> real(::realpath(candidate.c_str(), nullptr), &std::free);
    if (real == nullptr)
        return false;
    const std::string path = real.get();
    // Strictly below the folder: a link out of it resolves elsewhere and is refused here.
    if (path.size() <= realFolder.size() + 1 || path.compare(0, realFolder.size(), realFolder) != 0 ||
        path[realFolder.size()] != '/')
        return false;
    // Follows the checks on the path, so nothing outside the folder is examined here. Directories
    // and devices are refused.
    struct stat status = {};
    if (::stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode))
        return false;
    resolved = path;
    return true;
}

const char* ConsoleRequest::ContentTypeOf(const std::string& path)
{
    struct Extension
    {
        const char* suffix;
        const char* type;
    };
    static constexpr Extension kTypes[] = {
        {".txt", "text/plain; charset=utf-8"},
        {".json", "application/json"},
        {".html", "text/html; charset=utf-8"},
        {".png", "image/png"},
        {".jpg", "image/jpeg"},
        {".tsv", "text/tab-separated-values"},
    };
    for (const Extension& extension : kTypes)
    {
        const std::string_view suffix = extension.suffix;
        // The match is case-sensitive: "a.TXT" gets the general type at the end.
        if (path.size() >= suffix.size() && path.compare(path.size() - suffix.size(), suffix.size(), suffix) == 0)
            return extension.type;
    }
    return "application/octet-stream";
}
} // namespace Game
#endif
