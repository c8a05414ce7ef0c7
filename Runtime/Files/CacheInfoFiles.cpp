#include "Runtime/Files/CacheInfoFiles.h"

#include <algorithm>
#include <cstdlib>

#include "Runtime/Core/Strings/Format.h"
#include "Runtime/Core/Utilities/PathNameUtility.h"
#include "Runtime/Files/FileAccessor.h"
#include "Runtime/Files/FileSystem.h"
#include "Runtime/Files/FileSystemEntry.h"

namespace
{
// Info files are a few lines; anything larger is not one.
constexpr uint64_t kMaximumInfoFileSize = 1 << 20;
constexpr uint32_t kNoBackupMask = 10;

FileSystemEntry InfoEntryOf(const EngineString& path)
{
    return FileSystemEntry(GetFileSystem().ToAbsolute(path.c_str()).c_str());
}
} // namespace

bool WriteCacheInfoText(const EngineString& path, const EngineString& text)
{
    FileAccessor accessor;
    if (!accessor.Open(InfoEntryOf(path), kFileModeWrite))
        return false;
    (void)accessor.GetEntry().SetFileFlags(kNoBackupMask, kNoBackupMask);
    uint64_t written = 0;
    const bool wrote = accessor.Write(text.size(), text.data(), &written) && written == text.size();
    return accessor.Close() && wrote;
}

bool ReadCacheInfoLines(const EngineString& path, std::vector<EngineString>& lines)
{
    FileAccessor accessor;
    if (!accessor.Open(InfoEntryOf(path), kFileModeRead))
        return false;
    const uint64_t size = accessor.GetSize();
    if (size > kMaximumInfoFileSize)
    {
        (void)accessor.Close();
        return false;
    }
    EngineString text(static_cast<size_t>(size), '\0');
    uint64_t bytesRead = 0;
    const bool read = size == 0 || (accessor.Read(size, text.data(), &bytesRead) && bytesRead == size);
    (void)accessor.Close();
    if (!read)
        return false;
    size_t start = 0;
    while (start <= text.size())
    {
        size_t end = text.find('\n', start);
        if (end == EngineString::npos)
            end = text.size();
        if (end > start)
            lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return true;
}

int32_t ParseCacheInfoNumber(const EngineString& text)
{
    return static_cast<int32_t>(std::strtoll(text.c_str(), nullptr, 10));
}

uint32_t WriteCacheEntryInfo(const EngineString& folder, const std::vector<EngineString>& fileNames, int64_t time)
{
    EngineString text = Format("%i\n%i\n%i\n", -1, static_cast<int32_t>(time), static_cast<int32_t>(fileNames.size()));
    for (const EngineString& name : fileNames)
    {
        text += name;
        text += '\n';
    }
    if (!WriteCacheInfoText(AppendPathName(folder, kCacheInfoFileName), text))
        return 0;
    return static_cast<uint32_t>(text.size());
}

bool ReadCacheEntryInfo(const EngineString& folder, int64_t& time, std::vector<EngineString>* fileNames)
{
    std::vector<EngineString> lines;
    if (!ReadCacheInfoLines(AppendPathName(folder, kCacheInfoFileName), lines) || lines.empty() ||
        ParseCacheInfoNumber(lines[0]) >= 0)
        return false;
    if (lines.size() >= 2)
        time = ParseCacheInfoNumber(lines[1]);
    if (lines.size() < 3)
        return false;
    if (fileNames == nullptr)
        return true;
    const int32_t count = ParseCacheInfoNumber(lines[2]);
    if (count < 0)
        return false;
    const size_t following = lines.size() - 3;
    // Never more names than lines: a damaged count must not size the list.
    fileNames->assign(std::min<size_t>(static_cast<size_t>(count), following), EngineString());
    for (size_t i = 0; i < fileNames->size(); ++i)
        (*fileNames)[i] = lines[3 + i];
    return following >= 1 && following >= static_cast<size_t>(count);
}
