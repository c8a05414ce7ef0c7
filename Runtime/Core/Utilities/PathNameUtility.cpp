/*
 * Takes paths apart and joins them purely as text, returning new strings except where a function
 * works on a C string. Most functions look for '/' alone, so text with backslashes has to be
 * converted first; ReplacePathPrefix does this itself before it joins through AppendPathName.
 * Deleting the last component is one algorithm with a choice of separators.
 */
#include "Runtime/Core/Utilities/PathNameUtility.h"

#include <cstring>

namespace
{
EngineString WithForwardSlashes(const EngineString& text)
{
    EngineString result(text);
    for (char& c : result)
    {
        if (c == '\\')
            c = '/';
    }
    return result;
}
} // namespace

EngineString AppendPathName(const EngineString& a, const EngineString& b)
{
    // The empty cases leave early because back() and front() below need at least one character.
    if (b.empty())
        return a;
    if (a.empty())
        return b;

    EngineString result;
    result.reserve(a.size() + b.size() + 1);
    result.append(a);
    const bool aEndsWithSeparator = a.back() == '/';
    const bool bStartsWithSeparator = b.front() == '/';
    // One slash is dropped when both sides bring one: "a/" and "/b" give "a/b", but "a//" and "/b"
    // keep "a//b".
    if (aEndsWithSeparator && bStartsWithSeparator)
        result.append(b, 1, EngineString::npos);
    else
    {
        if (!aEndsWithSeparator && !bStartsWithSeparator)
            result.push_back('/');
        result.append(b);
    }
    return result;
}

EngineString AppendPathNameExtension(const EngineString& path, const EngineString& extension)
{
    if (extension.empty())
        return path;
    EngineString result;
    result.reserve(path.size() + extension.size() + 1);
    result.append(path);
    result.push_back('.');
    result.append(extension);
    return result;
}

EngineString GetPathNameExtension(const EngineString& path)
{
    // Searching for both characters at once finds whichever comes last. In "a.b/c" that is the
    // slash, so the dot of the folder is not taken for an extension.
    const size_t found = path.find_last_of("./");
    if (found == EngineString::npos || path[found] == '/')
        return EngineString();
    return path.substr(found + 1);
}

EngineString DeletePathNameExtension(const EngineString& path)
{
    const size_t found = path.find_last_of("./");
    if (found == EngineString::npos || path[found] == '/')
        return path;
    return path.substr(0, found);
}

EngineString GetLastPathNameComponent(const EngineString& path)
{
    const size_t slash = path.rfind('/');
    if (slash == EngineString::npos)
        return path;
    return path.substr(slash + 1);
}

EngineString DeleteLastPathNameComponent(const EngineString& path)
{
    return DeleteLastPathNameComponentWithSeparators(path, "/");
}

EngineString DeleteLastPathNameComponentWithSeparators(const EngineString& path, const char* separators)
{
    // Trailing separators are passed over first, then the last component, then the run of
    // separators before it. For "a//b/" end is 3, separator is 2 and keep is 0, which leaves "a".
    const size_t end = path.find_last_not_of(separators);
    if (end == EngineString::npos)
        return EngineString();
    const size_t separator = path.find_last_of(separators, end);
    if (separator == EngineString::npos)
        return EngineString();
    const size_t keep = path.find_last_not_of(separators, separator);
    // Nothing but separators stands before the component, as in "/a", so the parent is the root.
    if (keep == EngineString::npos)
        return EngineString("/");
    return path.substr(0, keep + 1);
}

EngineString DeleteFirstPathNameComponent(const EngineString& path)
{
    const size_t slash = path.find('/');
    if (slash == EngineString::npos)
        return EngineString();
    // For an absolute path the first component is the empty text before the root slash: "/a/b"
    // gives "a/b".
    return path.substr(slash + 1);
}

EngineString DeleteLeadingSeparator(const EngineString& path)
{
    // The size check comes first so that path[1] is read only when it exists.
    if (path.size() >= 2 && path[0] == '/' && path[1] != '/')
        return path.substr(1);
    return path;
}

char* ConvertBackslashesInPlace(char* path)
{
    for (; *path != '\0'; ++path)
    {
        if (*path == '\\')
            *path = '/';
    }
    return path;
}

const char* SkipPathPrefix(const char* path, const char* prefix, size_t prefixLength, bool anchored)
{
    const char* position = path;
    if (anchored)
    {
        if (std::strncmp(path, prefix, prefixLength) == 0)
            position = path + prefixLength;
    }
    else
    {
        // The prefix is given by length and may lack a terminator, which strstr needs, hence the
        // copy. The result points into path, so it outlives the temporary.
        const char* found = std::strstr(path, EngineString(prefix, prefixLength).c_str());
        if (found != nullptr)
            position = found + prefixLength;
    }
    while (*position == '/')
        ++position;
    return position;
}

EngineString ReplacePathPrefix(const EngineString& path, const EngineString& oldPrefix, const EngineString& newPrefix)
{
    EngineString rest = WithForwardSlashes(path);
    // Only the length of oldPrefix counts and its text is never compared, so the caller must know
    // that the path starts with it. With "old\a.txt", "old" and "new", the rest is "/a.txt" and
    // the result "new/a.txt".
    rest.erase(0, oldPrefix.size());
    return AppendPathName(WithForwardSlashes(newPrefix), rest);
}
