#pragma once

// VantoEngine.RequestUrlUtility: a redirect's target against the request's URL, by the URI reference
// resolution of RFC 3986 (section 5.2, dot segments removed).

#include <string>
#include <string_view>

#include "Shims/ScriptRuntime/ManagedObject.h"
#include "Shims/ScriptRuntime/Metadata.h"

namespace VantoEngine
{
class RequestUrlUtility final : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(RequestUrlUtility)
public:
    // An absolute redirect comes back verbatim; a relative one is resolved against the base URL.
    // NullReferenceException for a null redirect, IndexOutOfRangeException for an empty one,
    // FormatException for a base URL that is not absolute.
    static scriptrt::String* ResolveRedirect(scriptrt::String* baseUrl, scriptrt::String* redirectUrl);
};

// The resolution itself (UTF-8 texts); false when `base` is not an absolute URI.
bool ResolveUriReference(std::string_view base, std::string_view reference, std::string& resolved);
// True when `reference` starts with a scheme ("http:").
bool UriReferenceHasScheme(std::string_view reference);
} // namespace VantoEngine
