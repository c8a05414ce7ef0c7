/*
 * Keeps typed key-value preferences in memory and saves them as one checksummed binary file. The
 * first access that needs the values loads the file; later reads and changes work on the in-memory
 * map, and changes reach the disk only through Synchronize. A single mutex guards the shared
 * store, and the public store methods take it themselves or through StoreValue, while the helpers
 * below them expect it to be held. A running file size is updated with each change, so that a
 * value that would push the file past its limit is refused before it is stored. Problems are
 * reported with the mutex held, so the installed report function must not call back into the
 * store.
 */
#include "Shims/OS/UserDefaults.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

#include "Shims/OS/Folders.h"
#include "Shims/OS/Report.h"

namespace
{
// File layout, integers little-endian:
//   the 8 bytes of kMagic
//   u32 entry count
//   per entry: u8 kind, u32 key length, key bytes, u32 value length, value bytes
//     kind 's': the value is the string's bytes
//     kind 'n': the value is 9 bytes, the type code then 8 bytes: the integer (two's complement)
//               for integer codes, the IEEE double for "f" and "d"
//   u64 FNV-1a over every byte before it
constexpr char kMagic[8] = {'V', 'P', 'R', 'E', 'F', 'S', '1', '\n'};
constexpr uint8_t kKindString = 's';
constexpr uint8_t kKindNumber = 'n';
constexpr size_t kNumberSize = 9;
// An empty store still takes 8 + 4 + 8 = 20 bytes: magic, entry count and checksum.
constexpr size_t kFixedSize = sizeof(kMagic) + 4 + 8;
constexpr size_t kEntryOverhead = 1 + 4 + 4;
constexpr const char* kFileName = "prefs";

using ValueMap = std::map<std::string, osshim::DefaultsValue, std::less<>>;

// Guarded by s_Mutex. While `loaded` is false the values say nothing about the file; `dirty` means
// there are changes that Synchronize has yet to write.
struct Store
{
    std::string filePath; // empty: the default file
    ValueMap values;
    size_t fileSize = kFixedSize; // the size the values take in the file
    bool loaded = false;
    bool dirty = false;
};

std::mutex s_Mutex;
// Made on first use and never destroyed: callers may still use the store while the process's
// statics go away.
Store& GetStore()
{
    static Store* const store = new Store;
    return *store;
}

bool IsKnownTypeCode(char code)
{
    // strchr also finds the terminating zero, so without the first test a zero code would count as
    // known.
    return code != 0 && (std::strchr(osshim::kIntegerTypeCodes, code) != nullptr || code == 'f' || code == 'd');
}

size_t EntrySize(const std::string& key, const osshim::DefaultsValue& value)
{
    // Must agree with what Serialize writes, or the size limit is checked against a wrong total. A
    // number under "volume" takes 9 + 6 + 9 = 24 bytes, so a store holding only that takes 44.
    return kEntryOverhead + key.size() + (value.IsNumber() ? kNumberSize : value.text.size());
}

uint64_t Fnv1a(const char* data, size_t size)
{
    uint64_t hash = 14695981039346656037ull;
    for (size_t i = 0; i < size; ++i)
    {
        // The cast stops bytes above 0x7F from being sign-extended into the upper bits of the hash
        // where char is signed. The multiplication is meant to wrap modulo 2^64.
        hash ^= static_cast<uint8_t>(data[i]);
        hash *= 1099511628211ull;
    }
    return hash;
}

void AppendUInt(std::string& out, uint64_t value, int bytes)
{
    // Shifting rather than copying memory fixes the byte order on any host: 0x1234 in four bytes
    // is written 34 12 00 00.
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

uint64_t NumberBits(const osshim::DefaultsValue& value)
{
    if (value.IsFloatingNumber())
    {
        // Copies the bit pattern, not the numeric value, so fractions survive the trip through an
        // integer; DecodeValue does the reverse.
        uint64_t bits;
        std::memcpy(&bits, &value.real, sizeof(bits));
        return bits;
    }
    return static_cast<uint64_t>(value.integer);
}

// A bounds-checked cursor over the file's bytes.
class Reader
{
public:
    Reader(const char* data, size_t size) : m_Data(data), m_Size(size) {}

    bool ReadUInt(uint64_t& value, int bytes)
    {
        // The position never passes the size, so the subtraction cannot wrap. A read that does not
        // fit consumes nothing.
        if (m_Size - m_Position < static_cast<size_t>(bytes))
            return false;
        value = 0;
        for (int i = 0; i < bytes; ++i)
            value |= static_cast<uint64_t>(static_cast<uint8_t>(m_Data[m_Position + i])) << (8 * i);
        m_Position += bytes;
        return true;
    }

    bool ReadBytes(std::string& out)
    {
        uint64_t length = 0;
        // The length comes from the file, so it is compared with the bytes left before anything is
        // allocated or copied.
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

std::string Serialize(const ValueMap& values)
{
    // The map iterates in key order, so equal contents give identical files whatever order the
    // keys were set in.
    std::string out(kMagic, sizeof(kMagic));
    AppendUInt(out, values.size(), 4);
    for (const auto& [key, value] : values)
    {
        out.push_back(static_cast<char>(value.IsNumber() ? kKindNumber : kKindString));
        AppendUInt(out, key.size(), 4);
        out.append(key);
        if (value.IsNumber())
        {
            AppendUInt(out, kNumberSize, 4);
            out.push_back(value.typeCode);
            AppendUInt(out, NumberBits(value), 8);
        }
        else
        {
            AppendUInt(out, value.text.size(), 4);
            out.append(value.text);
        }
    }
    // The hash is computed before the append begins, so it covers everything except its own eight
    // bytes.
    AppendUInt(out, Fnv1a(out.data(), out.size()), 8);
    return out;
}

// Fills `value` from the payload of an entry of the given kind; false when it is malformed.
bool DecodeValue(uint64_t kind, std::string&& payload, osshim::DefaultsValue& value)
{
    if (kind == kKindString)
    {
        value.kind = osshim::DefaultsValue::Kind::kString;
        value.text = std::move(payload);
        return true;
    }
    // The size test comes before payload[0] is read, so an empty payload is turned away without
    // being indexed.
    if (kind != kKindNumber || payload.size() != kNumberSize || !IsKnownTypeCode(payload[0]))
        return false;
    value.kind = osshim::DefaultsValue::Kind::kNumber;
    value.typeCode = payload[0];
    uint64_t bits = 0;
    Reader(payload.data() + 1, 8).ReadUInt(bits, 8);
    // IsFloatingNumber depends on the kind and type code, so both are set before this choice.
    if (value.IsFloatingNumber())
        std::memcpy(&value.real, &bits, sizeof(bits));
    else
        value.integer = static_cast<int64_t>(bits);
    return true;
}

// Null on success, else what is wrong; `values` is left empty on failure.
const char* Parse(const std::string& bytes, ValueMap& values)
{
    values.clear();
    // The size test comes first: it keeps memcmp within the buffer and the subtraction below from
    // wrapping.
    if (bytes.size() < kFixedSize || std::memcmp(bytes.data(), kMagic, sizeof(kMagic)) != 0)
        return "not a preferences file";
    const size_t bodySize = bytes.size() - 8;
    Reader checksum(bytes.data() + bodySize, 8);
    uint64_t stored = 0;
    if (!checksum.ReadUInt(stored, 8) || stored != Fnv1a(bytes.data(), bodySize))
        return "checksum mismatch";

    // Limited to the bytes between magic and checksum, so an overlong entry cannot take the
    // checksum for its own data.
    Reader reader(bytes.data() + sizeof(kMagic), bodySize - sizeof(kMagic));
    uint64_t count = 0;
    if (!reader.ReadUInt(count, 4))
        return "truncated";
    // Nothing is allocated from the count. One that is too large ends at the first failed read,
    // and one that is too small is caught by the AtEnd test.
    for (uint64_t i = 0; i < count; ++i)
    {
        uint64_t kind = 0;
        std::string key;
        std::string payload;
        if (!reader.ReadUInt(kind, 1) || !reader.ReadBytes(key) || !reader.ReadBytes(payload))
        {
            values.clear();
            return "truncated";
        }
        osshim::DefaultsValue value;
        // The value is decoded before it is moved into the map. A repeated key makes emplace
        // report false and fails the whole file.
        if (!DecodeValue(kind, std::move(payload), value) || !values.emplace(std::move(key), std::move(value)).second)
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

std::string DefaultFilePath()
{
    const std::string folder = osshim::GetUserFolderPath(osshim::UserFolder::kPreferences);
    // An empty result means there is no folder for the file: Load then starts empty and
    // Synchronize fails.
    return folder.empty() ? folder : folder + "/" + kFileName;
}

std::string FilePath(const Store& store)
{
    return store.filePath.empty() ? DefaultFilePath() : store.filePath;
}

void ReportFormatted(const char* format, const std::string& path, const char* reason)
{
    // The first pass only measures. The second is given one byte more than the length, because its
    // terminating zero lands on the string's own terminator. The format must take exactly two
    // strings, in the order of the arguments.
    const int length = std::snprintf(nullptr, 0, format, path.c_str(), reason);
    if (length < 0)
        return;
    std::string message(static_cast<size_t>(length), '\0');
    std::snprintf(message.data(), message.size() + 1, format, path.c_str(), reason);
    osshim::Report(message.c_str());
}

void ReportReadError(const std::string& path, const char* reason)
{
    ReportFormatted("Failed to read the player preferences from '%s': %s. Starting with empty preferences.", path,
                    reason);
}

void ReportWriteError(const std::string& path, const char* reason)
{
    ReportFormatted("Failed to write the player preferences to '%s': %s.", path, reason);
}

// A missing file, or a missing folder on its path, is an empty store, not an error.
void Load(Store& store)
{
    // Set before anything can fail, so a missing or unreadable file is not tried again on each
    // access. Every early return leaves an empty map and the matching fixed size.
    store.loaded = true;
    store.dirty = false;
    store.values.clear();
    store.fileSize = kFixedSize;
    const std::string path = FilePath(store);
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
    // Checks the descriptor already open, so the answer concerns the very file that is read below.
    // The size limit also bounds the buffer allocated from it.
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) ||
        static_cast<uint64_t>(status.st_size) > osshim::UserDefaults::kMaxFileSize)
    {
        ::close(fd);
        ReportReadError(path, "not a regular file of a readable size");
        return;
    }
    std::string bytes(static_cast<size_t>(status.st_size), '\0');
    size_t done = 0;
    while (done < bytes.size())
    {
        const ssize_t got = ::read(fd, bytes.data() + done, bytes.size() - done);
        if (got < 0 && errno == EINTR)
            continue;
        // Zero means the file became shorter after fstat; the length comparison below then reports
        // a short read.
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
    {
        ReportReadError(path, fault);
        return;
    }
    // Parse accepts a file only if its entries fill it exactly, so its length equals the total
    // that StoreValue and RemoveObjectForKey go on adjusting.
    store.fileSize = bytes.size();
}

Store& LoadedStore()
{
    // The caller must hold s_Mutex, which also keeps two threads from loading at once.
    Store& store = GetStore();
    if (!store.loaded)
        Load(store);
    return store;
}

bool WriteAll(int fd, const std::string& bytes)
{
    size_t done = 0;
    while (done < bytes.size())
    {
        // write may accept only part of the data, so the loop goes on from where it stopped, and
        // an interrupted call is repeated.
        const ssize_t wrote = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (wrote < 0 && errno == EINTR)
            continue;
        if (wrote < 0)
            return false;
        if (wrote == 0)
        {
            // A write of zero bytes does not set errno, and the caller builds its message from it.
            errno = EIO;
            return false;
        }
        done += static_cast<size_t>(wrote);
    }
    return true;
}

std::string ParentFolder(const std::string& path)
{
    // "a/b/prefs" gives "a/b", "/prefs" gives "/", and a bare "prefs" gives an empty string, which
    // WriteAtomically treats as the current folder.
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return std::string();
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

// Writes a sibling temporary file, flushes it to the disk, then renames it over the file, so
// that a reader sees either the old file or the new one whole.
bool WriteAtomically(const std::string& path, const std::string& bytes)
{
    const std::string folder = ParentFolder(path);
    if (!folder.empty() && !osshim::CreateFolderWithParents(folder))
    {
        ReportWriteError(path, std::strerror(errno));
        return false;
    }
    // Kept beside the target because rename cannot cross file systems. mkostemp replaces the X's
    // in place, so the string then holds the real name, and it creates the file readable and
    // writable by its owner only.
    std::string temporary = path + ".XXXXXX";
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0)
    {
        ReportWriteError(path, std::strerror(errno));
        return false;
    }
    // The data is flushed before the rename; otherwise a crash could leave the final name on a
    // file whose contents never reached the disk.
    const bool written = WriteAll(fd, bytes) && ::fsync(fd) == 0;
    // Saved at once, since close may overwrite errno.
    const int writeError = errno;
    // close stands first in the condition so that the descriptor is released even when writing
    // failed. The message below then gives the earlier of the two errors.
    if (::close(fd) != 0 || !written)
    {
        const int closeError = errno;
        ::unlink(temporary.c_str());
        ReportWriteError(path, std::strerror(written ? closeError : writeError));
        return false;
    }
    if (::rename(temporary.c_str(), path.c_str()) != 0)
    {
        // Saved because unlink may change errno.
        const int renameError = errno;
        ::unlink(temporary.c_str());
        ReportWriteError(path, std::strerror(renameError));
        return false;
    }
    // Makes the rename itself durable.
    const int folderFd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // The new file is already in place here, so failing to open the folder does not turn the
    // result into a failure.
    if (folderFd >= 0)
    {
        ::fsync(folderFd);
        ::close(folderFd);
    }
    return true;
}

bool StoreValue(std::string_view key, osshim::DefaultsValue&& value)
{
    std::lock_guard<std::mutex> lock(s_Mutex);
    Store& store = LoadedStore();
    const auto found = store.values.find(key);
    const size_t oldSize = found == store.values.end() ? 0 : EntrySize(found->first, found->second);
    // The old entry is taken out before the new one is counted. If a 44-byte store holds a number
    // under "volume", replacing it with the text "high" gives 44 - 24 + (9 + 6 + 4) = 39.
    const size_t newSize = store.fileSize - oldSize + EntrySize(std::string(key), value);
    // Tested before the map is touched, so a refused value leaves the previous one in place.
    if (newSize > osshim::UserDefaults::kMaxFileSize)
    {
        ReportFormatted("Failed to store the player preference '%s': %s.", std::string(key),
                        "the preferences file would grow past its size limit");
        return false;
    }
    if (found == store.values.end())
        store.values.emplace(std::string(key), std::move(value));
    else
        found->second = std::move(value);
    store.fileSize = newSize;
    // Set even when the new value equals the old one; values are not compared.
    store.dirty = true;
    return true;
}

osshim::DefaultsValue MakeInteger(char typeCode, int64_t integer)
{
    osshim::DefaultsValue value;
    value.kind = osshim::DefaultsValue::Kind::kNumber;
    value.typeCode = typeCode;
    value.integer = integer;
    return value;
}

osshim::DefaultsValue MakeReal(char typeCode, double real)
{
    osshim::DefaultsValue value;
    value.kind = osshim::DefaultsValue::Kind::kNumber;
    value.typeCode = typeCode;
    value.real = real;
    return value;
}
} // namespace

bool osshim::DefaultsValue::IsIntegerNumber() const
{
    return IsNumber() && typeCode != 0 && std::strchr(kIntegerTypeCodes, typeCode) != nullptr;
}

std::optional<osshim::DefaultsValue> osshim::UserDefaults::ValueForKey(std::string_view key)
{
    std::lock_guard<std::mutex> lock(s_Mutex);
    const Store& store = LoadedStore();
    const auto found = store.values.find(key);
    if (found == store.values.end())
        return std::nullopt;
    // Returns a copy made under the lock, so later changes to the store do not affect what the
    // caller holds.
    return found->second;
}

bool osshim::UserDefaults::SetInteger(std::string_view key, int64_t value)
{
    return StoreValue(key, MakeInteger('q', value));
}

bool osshim::UserDefaults::SetBool(std::string_view key, bool value)
{
    return StoreValue(key, MakeInteger('c', value ? 1 : 0));
}

bool osshim::UserDefaults::SetFloat(std::string_view key, float value)
{
    // Widening a float to double is exact, so a finite value converts back to the same float.
    return StoreValue(key, MakeReal('f', value));
}

bool osshim::UserDefaults::SetDouble(std::string_view key, double value)
{
    return StoreValue(key, MakeReal('d', value));
}

bool osshim::UserDefaults::SetString(std::string_view key, std::string_view value)
{
    DefaultsValue entry;
    entry.kind = DefaultsValue::Kind::kString;
    // Copied by length, so zero bytes inside the value are kept.
    entry.text.assign(value.data(), value.size());
    return StoreValue(key, std::move(entry));
}

bool osshim::UserDefaults::SetValue(std::string_view key, const DefaultsValue& value)
{
    // DecodeValue rejects an unknown code, and Parse then drops every entry. Refusing it here
    // keeps one bad value from making the whole file unreadable.
    if (value.IsNumber() && !IsKnownTypeCode(value.typeCode))
        return false;
    DefaultsValue copy = value;
    return StoreValue(key, std::move(copy));
}

void osshim::UserDefaults::RemoveObjectForKey(std::string_view key)
{
    std::lock_guard<std::mutex> lock(s_Mutex);
    Store& store = LoadedStore();
    const auto found = store.values.find(key);
    // Removing an absent key does not mark the store dirty, so it causes no write.
    if (found == store.values.end())
        return;
    store.fileSize -= EntrySize(found->first, found->second);
    store.values.erase(found);
    store.dirty = true;
}

bool osshim::UserDefaults::Synchronize()
{
    std::lock_guard<std::mutex> lock(s_Mutex);
    Store& store = LoadedStore();
    // Without pending changes this succeeds and leaves the file untouched, even if there is no
    // folder to write to.
    if (!store.dirty)
        return true;
    const std::string path = FilePath(store);
    if (path.empty())
    {
        ReportWriteError(path, "no configuration folder");
        return false;
    }
    if (!WriteAtomically(path, Serialize(store.values)))
        return false;
    // Cleared only after a successful write, so after a failure the changes stay pending and the
    // next call tries again.
    store.dirty = false;
    return true;
}

void osshim::UserDefaults::SetFilePath(std::string_view path)
{
    std::lock_guard<std::mutex> lock(s_Mutex);
    Store& store = GetStore();
    store.filePath.assign(path.data(), path.size());
    // Changes not yet synchronized are dropped, not written to the old path. The new file is read
    // on the next access that needs the values, and an empty path selects the default file again.
    store.values.clear();
    store.fileSize = kFixedSize;
    store.loaded = false;
    store.dirty = false;
}

std::string osshim::UserDefaults::GetFilePath()
{
    std::lock_guard<std::mutex> lock(s_Mutex);
    // Uses GetStore rather than LoadedStore, so asking for the path does not read the file.
    return FilePath(GetStore());
}
