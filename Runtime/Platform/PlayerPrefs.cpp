#include "Runtime/Platform/PlayerPrefs.h"

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <sys/stat.h>
#include <unistd.h>

#include "Runtime/Core/Containers/StlAllocator.h"
#include "Runtime/Core/Init/InitCleanup.h"
#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Core/Strings/Format.h"
#include "Runtime/Core/Threads/Mutex.h"
#include "Runtime/Core/Utilities/PathNameUtility.h"
#include "Runtime/Platform/ApplicationFolders.h"

namespace
{
// File layout, integers little-endian:
//   the 8 bytes of kMagic
//   u32 entry count
//   per entry: u8 kind, u32 key length, key bytes, u32 value length, value bytes
//   u64 FNV-1a over every byte before it
constexpr char kMagic[8] = {'V', 'P', 'R', 'E', 'F', 'S', '1', '\n'};
constexpr uint8_t kKindString = 's';
constexpr size_t kMaxFileSize = 64u << 20;
constexpr const char* kFileName = "prefs";

using PreferenceMap = std::map<EngineString, EngineString, std::less<EngineString>,
                               stl_allocator<std::pair<const EngineString, EngineString>, kMemSTL, 16>>;

struct PreferenceStore
{
    EngineString filePath; // empty: the default file
    PreferenceMap values;
    bool loaded = false;
    bool dirty = false;
};

Mutex s_StoreMutex;
constinit PreferenceStore* s_Store = nullptr;

const InitCleanupRegistrar s_ReleaseAtCleanup(
    nullptr,
    [](void*)
    {
        Mutex::AutoLock lock(s_StoreMutex);
        VantoDelete(s_Store, kMemDefault);
        s_Store = nullptr;
    },
    0);

uint64_t Fnv1a(const char* data, size_t size)
{
    uint64_t hash = 14695981039346656037ull;
    for (size_t i = 0; i < size; ++i)
    {
        hash ^= static_cast<uint8_t>(data[i]);
        hash *= 1099511628211ull;
    }
    return hash;
}

void AppendUInt(EngineString& out, uint64_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// A bounds-checked cursor over the file's bytes.
class Reader
{
public:
    Reader(const char* data, size_t size) : m_Data(data), m_Size(size) {}

    bool ReadUInt(uint64_t& value, int bytes)
    {
        if (m_Size - m_Position < static_cast<size_t>(bytes))
            return false;
        value = 0;
        for (int i = 0; i < bytes; ++i)
            value |= static_cast<uint64_t>(static_cast<uint8_t>(m_Data[m_Position + i])) << (8 * i);
        m_Position += bytes;
        return true;
    }

    bool ReadBytes(EngineString& out)
    {
        uint64_t length = 0;
        if (!ReadUInt(length, 4) || m_Size - m_Position < length)
            return false;
        out.assign(m_Data + m_Position, length);
        m_Position += length;
        return true;
    }

    bool AtEnd() const { return m_Position == m_Size; }

private:
    const char* m_Data;
    size_t m_Size;
    size_t m_Position = 0;
};

EngineString Serialize(const PreferenceMap& values)
{
    EngineString out(kMagic, sizeof(kMagic));
    AppendUInt(out, values.size(), 4);
    for (const auto& [key, value] : values)
    {
        out.push_back(static_cast<char>(kKindString));
        AppendUInt(out, key.size(), 4);
        out.append(key);
        AppendUInt(out, value.size(), 4);
        out.append(value);
    }
    AppendUInt(out, Fnv1a(out.data(), out.size()), 8);
    return out;
}

// Null on success, else what is wrong; `values` is left empty on failure.
const char* Parse(const EngineString& bytes, PreferenceMap& values)
{
    values.clear();
    if (bytes.size() < sizeof(kMagic) + 4 + 8 || std::memcmp(bytes.data(), kMagic, sizeof(kMagic)) != 0)
        return "not a preferences file";
    const size_t bodySize = bytes.size() - 8;
    Reader checksum(bytes.data() + bodySize, 8);
    uint64_t stored = 0;
    if (!checksum.ReadUInt(stored, 8) || stored != Fnv1a(bytes.data(), bodySize))
        return "checksum mismatch";

    Reader reader(bytes.data() + sizeof(kMagic), bodySize - sizeof(kMagic));
    uint64_t count = 0;
    if (!reader.ReadUInt(count, 4))
        return "truncated";
    for (uint64_t i = 0; i < count; ++i)
    {
        uint64_t kind = 0;
        EngineString key;
        EngineString value;
        if (!reader.ReadUInt(kind, 1) || !reader.ReadBytes(key) || !reader.ReadBytes(value))
        {
            values.clear();
            return "truncated";
        }
        if (kind != kKindString || !values.emplace(std::move(key), std::move(value)).second)
        {
            values.clear();
            return "malformed entry";
        }
    }
    if (!reader.AtEnd())
    {
        values.clear();
        return "trailing bytes";
    }
    return nullptr;
}

EngineString DefaultFilePath()
{
    EngineString base;
    const char* configHome = std::getenv("XDG_CONFIG_HOME");
    if (configHome != nullptr && configHome[0] == '/')
    {
        base = configHome;
    }
    else
    {
        // An unset, empty or relative setting falls back to the home folder's.
        const char* home = std::getenv("HOME");
        if (home == nullptr || home[0] != '/')
            return EngineString();
        base = AppendPathName(home, ".config");
    }
    const EngineString application = GetApplicationFolderName();
    if (application.empty())
        return EngineString();
    return AppendPathName(AppendPathName(base, application), kFileName);
}

EngineString FilePath(const PreferenceStore& store)
{
    return store.filePath.empty() ? DefaultFilePath() : store.filePath;
}

void ReportReadError(const EngineString& path, const char* reason)
{
    const EngineString message = Format(
        "Failed to read the player preferences from '%s': %s. Starting with empty preferences.", path.c_str(), reason);
    ReportLogMessage(message.c_str(), 0, "", __LINE__, kLogModeError, 0, 0, 0);
}

void ReportWriteError(const EngineString& path, const char* reason)
{
    const EngineString message = Format("Failed to write the player preferences to '%s': %s.", path.c_str(), reason);
    ReportLogMessage(message.c_str(), 0, "", __LINE__, kLogModeError, 0, 0, 0);
}

// A missing file, or a missing folder on its path, is an empty store, not an error.
void Load(PreferenceStore& store)
{
    store.loaded = true;
    store.dirty = false;
    store.values.clear();
    const EngineString path = FilePath(store);
    if (path.empty())
        return;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
    {
        if (errno != ENOENT && errno != ENOTDIR)
            ReportReadError(path, std::strerror(errno));
        return;
    }
    struct stat status;
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) || static_cast<uint64_t>(status.st_size) > kMaxFileSize)
    {
        ::close(fd);
        ReportReadError(path, "not a regular file of a readable size");
        return;
    }
    EngineString bytes(static_cast<size_t>(status.st_size), '\0');
    size_t done = 0;
    while (done < bytes.size())
    {
        const ssize_t got = ::read(fd, bytes.data() + done, bytes.size() - done);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        done += static_cast<size_t>(got);
    }
    ::close(fd);
    if (done != bytes.size())
    {
        ReportReadError(path, "short read");
        return;
    }
    if (const char* fault = Parse(bytes, store.values))
        ReportReadError(path, fault);
}

PreferenceStore& LockedStore()
{
    if (s_Store == nullptr)
        s_Store = VANTO_NEW(PreferenceStore, kMemDefault)();
    if (!s_Store->loaded)
        Load(*s_Store);
    return *s_Store;
}

bool CreateFolders(const EngineString& folder)
{
    for (size_t seam = folder.find('/', 1);; seam = folder.find('/', seam + 1))
    {
        const EngineString prefix = folder.substr(0, seam);
        if (::mkdir(prefix.c_str(), 0700) != 0)
        {
            if (errno != EEXIST)
                return false;
            struct stat status;
            if (::stat(prefix.c_str(), &status) != 0 || !S_ISDIR(status.st_mode))
            {
                errno = ENOTDIR;
                return false;
            }
        }
        if (seam == EngineString::npos)
            return true;
    }
}

bool WriteAll(int fd, const EngineString& bytes)
{
    size_t done = 0;
    while (done < bytes.size())
    {
        const ssize_t wrote = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (wrote < 0 && errno == EINTR)
            continue;
        if (wrote < 0)
            return false;
        if (wrote == 0)
        {
            errno = EIO;
            return false;
        }
        done += static_cast<size_t>(wrote);
    }
    return true;
}

// Writes a sibling temporary file, flushes it to the disk, then renames it over the file, so
// that a reader sees either the old file or the new one whole.
bool WriteAtomically(const EngineString& path, const EngineString& bytes)
{
    const EngineString folder = DeleteLastPathNameComponent(path);
    if (!folder.empty() && !CreateFolders(folder))
    {
        ReportWriteError(path, std::strerror(errno));
        return false;
    }
    EngineString temporary = path + ".XXXXXX";
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0)
    {
        ReportWriteError(path, std::strerror(errno));
        return false;
    }
    const bool written = WriteAll(fd, bytes) && ::fsync(fd) == 0;
    const int writeError = errno;
    if (::close(fd) != 0 || !written)
    {
        ::unlink(temporary.c_str());
        ReportWriteError(path, std::strerror(written ? errno : writeError));
        return false;
    }
    if (::rename(temporary.c_str(), path.c_str()) != 0)
    {
        const int renameError = errno;
        ::unlink(temporary.c_str());
        ReportWriteError(path, std::strerror(renameError));
        return false;
    }
    // Makes the rename itself durable.
    const int folderFd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd >= 0)
    {
        ::fsync(folderFd);
        ::close(folderFd);
    }
    return true;
}
} // namespace

EngineString PlayerPrefs::GetString(std::string_view key, std::string_view defaultValue)
{
    Mutex::AutoLock lock(s_StoreMutex);
    const PreferenceStore& store = LockedStore();
    const auto found = store.values.find(EngineString(key));
    if (found == store.values.end())
        return EngineString(defaultValue);
    return found->second;
}

void PlayerPrefs::SetString(std::string_view key, std::string_view value)
{
    Mutex::AutoLock lock(s_StoreMutex);
    PreferenceStore& store = LockedStore();
    store.values[EngineString(key)].assign(value.data(), value.size());
    store.dirty = true;
}

bool PlayerPrefs::Sync()
{
    Mutex::AutoLock lock(s_StoreMutex);
    PreferenceStore& store = LockedStore();
    if (!store.dirty)
        return true;
    const EngineString path = FilePath(store);
    if (path.empty())
    {
        ReportWriteError(path, "no configuration folder");
        return false;
    }
    if (!WriteAtomically(path, Serialize(store.values)))
        return false;
    store.dirty = false;
    return true;
}

void PlayerPrefs::SetFilePath(std::string_view path)
{
    Mutex::AutoLock lock(s_StoreMutex);
    if (s_Store == nullptr)
        s_Store = VANTO_NEW(PreferenceStore, kMemDefault)();
    s_Store->filePath.assign(path);
    s_Store->values.clear();
    s_Store->loaded = false;
    s_Store->dirty = false;
}

EngineString PlayerPrefs::GetFilePath()
{
    Mutex::AutoLock lock(s_StoreMutex);
    return s_Store != nullptr ? FilePath(*s_Store) : DefaultFilePath();
}
