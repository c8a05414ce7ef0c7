/*
 * Turns a redirect target into an absolute URL by splitting base and reference into components,
 * choosing each component from one or the other, and joining them again. ResolveRedirect is the
 * script entry: it rejects null and empty targets, returns one that carries a scheme unchanged,
 * and sends the rest to ResolveUriReference. The split yields views into the given text, so that
 * text must outlive the parts. Relative paths are merged before dot segments are removed, because
 * ".." has to climb through the directories of the base.
 */
#include "ScriptingAPI/Networking/RequestUrlUtility.h"

#include <optional>

#include "Shims/ScriptRuntime/CoreLibrary.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace VantoEngine
{
namespace
{
// ASCII only and independent of the locale, so bytes of a multi-byte UTF-8 character do not count
// as letters.
bool UrlIsAlpha(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// The five components of a URI reference (RFC 3986 appendix B); an absent component is nullopt.
struct UriParts
{
    std::optional<std::string_view> scheme;
    std::optional<std::string_view> authority;
    std::string_view path;
    std::optional<std::string_view> query;
    std::optional<std::string_view> fragment;
};

UriParts UrlSplit(std::string_view text)
{
    UriParts parts;
    if (UriReferenceHasScheme(text))
    {
        const size_t colon = text.find(':');
        parts.scheme = text.substr(0, colon);
        text.remove_prefix(colon + 1);
    }
    if (const size_t hash = text.find('#'); hash != std::string_view::npos)
    {
        parts.fragment = text.substr(hash + 1);
        text = text.substr(0, hash);
    }
    if (const size_t question = text.find('?'); question != std::string_view::npos)
    {
        parts.query = text.substr(question + 1);
        text = text.substr(0, question);
    }
    if (text.starts_with("//"))
    {
        text.remove_prefix(2);
        const size_t slash = text.find('/');
        // Without a slash the authority takes all the remaining text and the path is empty, as for
        // "//h".
        parts.authority = text.substr(0, slash);
        text = slash == std::string_view::npos ? std::string_view() : text.substr(slash);
    }
    parts.path = text;
    return parts;
}

// Section 5.2.4.
std::string UrlRemoveDotSegments(std::string_view input)
{
    // Segments move from input to output until the input is empty. For "/a/b/../c" the output
    // grows to "/a/b", drops back to "/a" at "/../", and ends as "/a/c".
    std::string output;
    while (!input.empty())
    {
        if (input.starts_with("../"))
            input.remove_prefix(3);
        else if (input.starts_with("./"))
            input.remove_prefix(2);
        else if (input.starts_with("/./"))
            input.remove_prefix(2);
        else if (input == "/.")
            input = "/";
        else if (input.starts_with("/../") || input == "/..")
        {
            // Dropping three characters keeps the following slash, so "/../c" becomes "/c". The
            // last output segment goes together with its slash; with an empty output nothing is
            // removed, so "/../x" ends as "/x".
            input = input.size() == 3 ? std::string_view("/") : input.substr(3);
            const size_t last = output.rfind('/');
            output.erase(last == std::string::npos ? 0 : last);
        }
        else if (input == "." || input == "..")
            input = {};
        else
        {
            // The search skips a leading slash, so "/b/c" yields "/b". Starting at 0 would find
            // that slash, give an empty segment and never shorten the input.
            const size_t next = input.find('/', input[0] == '/' ? 1 : 0);
            const std::string_view segment = input.substr(0, next);
            output += segment;
            input.remove_prefix(segment.size());
        }
    }
    return output;
}

// Section 5.2.3.
std::string UrlMerge(const UriParts& base, std::string_view referencePath)
{
    if (base.authority.has_value() && base.path.empty())
        return "/" + std::string(referencePath);
    // The text after the last slash of the base is replaced: "/a/b" with "c" gives "/a/c".
    const size_t last = base.path.rfind('/');
    if (last == std::string_view::npos)
        return std::string(referencePath);
    return std::string(base.path.substr(0, last + 1)) + std::string(referencePath);
}
} // namespace

// A '/', '?' or '#' before the first colon ends the scan, so "a/b:c" counts as relative.
bool UriReferenceHasScheme(std::string_view reference)
{
    if (reference.empty() || !UrlIsAlpha(reference[0]))
        return false;
    for (size_t i = 1; i < reference.size(); ++i)
    {
        const char c = reference[i];
        if (c == ':')
            return true;
        if (!UrlIsAlpha(c) && !(c >= '0' && c <= '9') && c != '+' && c != '-' && c != '.')
            return false;
    }
    return false;
}

bool ResolveUriReference(std::string_view baseText, std::string_view referenceText, std::string& resolved)
{
    const UriParts base = UrlSplit(baseText);
    // Leaves `resolved` untouched on failure.
    if (!base.scheme.has_value())
        return false;
    const UriParts reference = UrlSplit(referenceText);
    // Section 5.2.2 (strict: a reference with a scheme is taken as it is).
    std::string_view scheme;
    // Scheme and query stay views into the arguments, so `resolved` must not be the string behind
    // either text: it is overwritten while they are still read.
    std::optional<std::string> authority;
    std::string path;
    std::optional<std::string_view> query;
    if (reference.scheme.has_value())
    {
        scheme = *reference.scheme;
        if (reference.authority)
            authority = std::string(*reference.authority);
        path = UrlRemoveDotSegments(reference.path);
        query = reference.query;
    }
    else
    {
        scheme = *base.scheme;
        if (reference.authority.has_value())
        {
            authority = std::string(*reference.authority);
            path = UrlRemoveDotSegments(reference.path);
            query = reference.query;
        }
        else
        {
            if (base.authority)
                authority = std::string(*base.authority);
            // An empty path keeps the base path as it stands: "?q" replaces the query, while "#f"
            // keeps the base query too.
            if (reference.path.empty())
            {
                path = std::string(base.path);
                query = reference.query.has_value() ? reference.query : base.query;
            }
            else
            {
                path = UrlRemoveDotSegments(reference.path.starts_with('/') ? std::string(reference.path)
                                                                            : UrlMerge(base, reference.path));
                query = reference.query;
            }
        }
    }
    // Section 5.3.
    resolved.assign(scheme);
    resolved += ':';
    if (authority.has_value())
        resolved += "//" + *authority;
    resolved += path;
    if (query.has_value())
        resolved += "?" + std::string(*query);
    // The fragment comes from the reference alone; one on the base is dropped.
    if (reference.fragment.has_value())
        resolved += "#" + std::string(*reference.fragment);
    return true;
}

scriptrt::String* RequestUrlUtility::ResolveRedirect(scriptrt::String* baseUrl, scriptrt::String* redirectUrl)
{
    if (redirectUrl == nullptr)
        scriptrt::RaiseCoreException("NullReferenceException", "Object reference not set to an instance of an object");
    if (redirectUrl->Length() == 0)
        scriptrt::RaiseCoreException("IndexOutOfRangeException", "Index was outside the bounds of the array.");
    const std::string redirect = scriptrt::StringToUTF8(redirectUrl);
    // A reference starting with '/' is relative; anything else may be absolute.
    if (redirect[0] != '/' && UriReferenceHasScheme(redirect))
        return redirectUrl;
    std::string resolved;
    if (!ResolveUriReference(scriptrt::StringToUTF8(baseUrl), redirect, resolved))
        scriptrt::RaiseCoreException("FormatException", "Invalid URI: the base URL is not absolute.");
    return scriptrt::StringNew(resolved.c_str());
}

SCRIPTRT_CLASS(RequestUrlUtility, "VantoEngine.dll", "VantoEngine", "RequestUrlUtility", scriptrt::ManagedObject)
{
    // Sealed together with abstract is how the runtime marks a static class: it can be neither
    // derived from nor instantiated.
    c.Sealed().Abstract();
    c.AddMethod<&RequestUrlUtility::ResolveRedirect>("ResolveRedirect");
}
} // namespace VantoEngine
