#include "Runtime/Analytics/DataBlock.h"

#include <atomic>
#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>

#include "Runtime/Analytics/QueuedEvent.h"
#include "Runtime/Core/Utilities/PathNameUtility.h"
#include "Runtime/Core/Utilities/SpookyHash.h"
#include "Runtime/Files/FileAccessor.h"
#include "Runtime/Files/FileSystem.h"
#include "Runtime/Files/FileSystemEntry.h"
#include "Runtime/Files/FileUtilities.h"

namespace VantoEngine::Analytics
{
namespace
{
// Process-wide, wrapping; each id takes the next value.
std::atomic<uint16_t> s_BlockCounter{0};

// Outside bytes: a longer line in "e", or a longer "s", is not taken.
constexpr size_t kMaxArchivedLineLength = 64 * 1024;

// Block files are kept out of the device backup and rewritten whole.
bool WriteBlockFile(const EngineString& path, const char* bytes, size_t length)
{
    if (!EnsureFileExists(path))
        return false;
    static_cast<void>(SetFileFlags(path, 10, 10));
    FileAccessor accessor;
    if (!accessor.Open(GetFileSystem().ToAbsolute(path.c_str()).c_str(), kReadWritePermission))
        return false;
    uint64_t written = 0;
    bool wrote = length == 0 || (accessor.Write(length, bytes, &written) && written == length);
    wrote = accessor.SetLength(length) && wrote;
    return accessor.Close() && wrote;
}

// The whole file when it is not empty and not longer than the limit.
bool ReadSmallFile(const EngineString& path, EngineString& out)
{
    if (!IsFile(path))
        return false;
    const uint64_t length = GetFileLength(path);
    if (length == 0 || length > kMaxArchivedLineLength)
        return false;
    std::string text;
    if (!ReadStringFromFile(text, path) || text.empty())
        return false;
    out.assign(text.data(), text.size());
    return true;
}

uint32_t NowSeconds()
{
    const auto seconds =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    return static_cast<uint32_t>(seconds);
}

bool DirectoryGone(const EngineString& path)
{
    static_cast<void>(DeletePathIfExists(path, true));
    return !IsDirectoryCreated(path);
}
} // namespace

uint32_t SessionHeaderChecksum(const EngineString& header)
{
    uint64_t first = 0x12345678;
    uint64_t second = 0x12345678;
    SpookyHash::Hash128(header.data(), header.size(), &first, &second);
    return static_cast<uint32_t>(first);
}

EngineString DataBlock::PathOf(const char* file) const
{
    return AppendPathName(AppendPathName(rootFolder, folderName), EngineString(file));
}

void DataBlock::Reset()
{
    for (QueuedEvent* event : events)
        event->Release();
    events.clear();
    folderName.clear();
    formatString.clear();
    sessionHeader.clear();
    id = 0;
    creationTime = 0;
    sequenceNumber = 0;
    inUse = dirty = headerDirty = heldByDispatcher = timerArmed = closeRequested = false;
}

void DataBlock::AssignId()
{
    creationTime = NowSeconds();
    sequenceNumber = s_BlockCounter.fetch_add(1, std::memory_order_relaxed);
    id = static_cast<uint64_t>(creationTime) * 100000u + sequenceNumber;
}

bool DataBlock::AddEvent(QueuedEvent* event)
{
    event->Retain();
    events.push_back(event);
    if (id == 0)
        AssignId();
    dirty = true;
    return true;
}

void DataBlock::RemoveFirstEvents(size_t count)
{
    if (events.empty())
        return;
    const size_t removed = count < events.size() ? count : events.size();
    for (size_t i = 0; i < removed; ++i)
        events[i]->Release();
    events.erase(events.begin(), events.begin() + static_cast<std::ptrdiff_t>(removed));
    dirty = true;
}

namespace
{
std::string EventLines(const std::vector<QueuedEvent*>& events)
{
    std::string lines;
    for (const QueuedEvent* event : events)
    {
        if (event->flags != 0)
        {
            char prefix[16];
            std::snprintf(prefix, sizeof(prefix), "(%u)", event->flags);
            lines += prefix;
        }
        lines.append(event->text.data(), event->text.size());
        lines += '\n';
    }
    return lines;
}
} // namespace

bool DataBlock::Save()
{
    if (folderName.empty())
    {
        if (id == 0)
            AssignId();
        char name[48];
        std::snprintf(name, sizeof(name), "%" PRIu64 ".%08x", id, SessionHeaderChecksum(sessionHeader));
        folderName = name;
    }
    const EngineString folder = AppendPathName(rootFolder, folderName);
    if (!IsDirectoryCreated(folder) &&
        !FileSystemEntry(GetFileSystem().ToAbsolute(folder.c_str()).c_str()).CreateAsDirectory())
        return false;

    bool headerResult = true;
    if (headerDirty)
    {
        headerResult = WriteBlockFile(PathOf("s"), sessionHeader.data(), sessionHeader.size());
        if (!formatString.empty())
            static_cast<void>(WriteBlockFile(PathOf("g"), formatString.data(), formatString.size()));
    }
    const std::string lines = EventLines(events);
    const bool eventsResult = WriteBlockFile(PathOf("e"), lines.data(), lines.size()) && !events.empty();
    if (!headerResult && !eventsResult)
        return false;
    dirty = headerDirty = false;
    return true;
}

bool DataBlock::SaveEvents()
{
    if (!dirty)
        return false;
    const std::string lines = EventLines(events);
    if (!WriteBlockFile(PathOf("e"), lines.data(), lines.size()))
        return false;
    dirty = false;
    return true;
}

bool DataBlock::ParseQueuedEventLine(const std::string& line)
{
    if (line.empty())
        return false;
    QueuedEvent* event = QueuedEvent::Create();
    bool parsed = false;
    if (line[0] == '(')
    {
        const size_t close = line.find(')');
        // As "(%u)" reads it (leading blanks and a sign allowed), without its overflow.
        const char* digits = line.c_str() + 1;
        char* end = nullptr;
        const unsigned long flags = std::strtoul(digits, &end, 10);
        if (close != std::string::npos && end != digits)
        {
            event->flags = static_cast<uint32_t>(flags);
            event->text.assign(line.data() + close + 1, line.size() - close - 1);
            parsed = true;
        }
    }
    if (!parsed)
        event->text.assign(line.data(), line.size());
    events.push_back(event);
    return true;
}

void DataBlock::SplitQueuedEventLines(const char* bytes, size_t length, std::string& carry)
{
    size_t start = 0;
    for (size_t i = 0; i < length; ++i)
    {
        if (bytes[i] != '\n')
            continue;
        carry.append(bytes + start, i - start);
        if (carry.size() <= kMaxArchivedLineLength)
            ParseQueuedEventLine(carry);
        carry.clear();
        start = i + 1;
    }
    // A line past the limit is dropped, but its end must still be found: keep one byte over the limit.
    const size_t rest = length - start;
    if (carry.size() + rest > kMaxArchivedLineLength)
        carry.resize(kMaxArchivedLineLength + 1, '\0');
    else
        carry.append(bytes + start, rest);
}

bool DataBlock::Load(const EngineString& name, char* buffer, size_t bufferSize)
{
    id = std::strtoull(name.c_str(), nullptr, 10);
    if (name.empty() || name[0] < '0' || name[0] > '9')
        id = 0;
    creationTime = static_cast<uint32_t>(id / 100000);
    sequenceNumber = static_cast<uint16_t>(id % 100000);
    folderName = name;

    bool eventsResult = false;
    FileAccessor accessor;
    if (buffer != nullptr && bufferSize != 0 &&
        accessor.Open(GetFileSystem().ToAbsolute(PathOf("e").c_str()).c_str(), kReadPermission))
    {
        for (QueuedEvent* event : events)
            event->Release();
        events.clear();
        const uint64_t length = accessor.GetSize();
        uint64_t total = 0;
        std::string carry;
        while (total < length)
        {
            const uint64_t want = length - total < bufferSize ? length - total : bufferSize;
            uint64_t read = 0;
            if (!accessor.Read(want, buffer, &read) || read == 0)
                break;
            SplitQueuedEventLines(buffer, static_cast<size_t>(read), carry);
            total += read;
        }
        eventsResult = length != 0 && total == length;
        accessor.Close();
    }

    const bool headerResult = ReadSmallFile(PathOf("s"), sessionHeader);
    static_cast<void>(ReadSmallFile(PathOf("g"), formatString));
    if (headerResult || eventsResult)
        dirty = headerDirty = false;
    return headerResult || eventsResult;
}

bool DataBlock::IsMarkedForDeletion(const EngineString& name) const
{
    return IsFileCreated(AppendPathName(AppendPathName(rootFolder, name), EngineString("d")));
}

void DataBlock::MarkForDeletion(const EngineString& name) const
{
    const EngineString marker = AppendPathName(AppendPathName(rootFolder, name), EngineString("d"));
    static_cast<void>(WriteBlockFile(marker, nullptr, 0));
}

bool DataBlock::DeleteFolder(const EngineString& name)
{
    const EngineString folder = AppendPathName(rootFolder, name);
    folderLocked = eventsDeleted = eventsLocked = headerDeleted = headerLocked = false;
    if (DirectoryGone(folder) || DirectoryGone(folder))
        return true;

    if (IsDirectoryCreated(folder))
    {
        FileSystemEntry folderEntry(GetFileSystem().ToAbsolute(folder.c_str()).c_str());
        folderLocked = folderEntry.Lock(kFileLockExclusive);
        const std::pair<const char*, std::pair<bool*, bool*>> files[] = {{"e", {&eventsDeleted, &eventsLocked}},
                                                                         {"s", {&headerDeleted, &headerLocked}}};
        for (const auto& [file, results] : files)
        {
            const EngineString path = AppendPathName(folder, EngineString(file));
            if (!IsFileCreated(path) || DeletePathIfExists(path, false))
            {
                *results.first = true;
                *results.second = false;
                continue;
            }
            FileSystemEntry fileEntry(GetFileSystem().ToAbsolute(path.c_str()).c_str());
            *results.second = fileEntry.Lock(kFileLockExclusive);
            static_cast<void>(WriteBlockFile(path, "\n", 1));
            if (*results.second)
                static_cast<void>(fileEntry.Lock(kFileLockUnlock));
            *results.first = DeletePathIfExists(path, false);
        }
        if (folderLocked)
            static_cast<void>(folderEntry.Lock(kFileLockUnlock));
    }
    return DirectoryGone(folder);
}
} // namespace VantoEngine::Analytics
