/*
 * Opens a serialized file, parses its metadata into tables of types, objects, scripts and external
 * references, and fills objects from their stored bytes. InitializeRead has to run first: it sets
 * the reader and the readable range, then ReadHeader checks the sizes, loads the metadata block
 * and passes it to ReadMetadata. Objects name their type by index into m_Types and types name
 * their script by index into m_Scripts, so entries are only appended, not moved. The object table
 * ends up sorted by identifier, which FindObject relies on. ReadObject chooses its reader by
 * comparing the stored type tree with the layout of the running class.
 */
#include "Runtime/Serialize/SerializedFile.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <string_view>

#include "Runtime/Core/Containers/StlAllocator.h"
#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Core/Strings/Format.h"
#include "Runtime/Core/Utilities/EngineVersion.h"
#include "Runtime/Objects/Object.h"
#include "Runtime/Objects/TypeRegistry.h"
#include "Runtime/Serialize/CachedReader.h"
#include "Runtime/Serialize/FileCacherRead.h"
#include "Runtime/Serialize/StreamReader.h"
#include "Runtime/Serialize/SwappedStreamReader.h"
#include "Runtime/Serialize/TransferBase.h"
#include "Runtime/Serialize/TransferFlags.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Runtime/Serialize/TypeTreeGenerator.h"
#include "Runtime/Serialize/TypeTreeSafeReader.h"

namespace
{
// Four 32-bit words and, from version 9 on, the byte order byte at offset 16; in those versions
// the metadata starts right after these 20 bytes.
constexpr size_t kHeaderSize = 20;
constexpr uint32_t kInvalidSize = 0xFFFFFFFFu;
constexpr int32_t kTargetPlatform = 9;
constexpr int32_t kNovaBehaviourClassID = 114;
constexpr int32_t kTerrainClassID = 218;
constexpr int64_t kBuiltinTerrainScriptPathID = 12000;
constexpr char kDefaultResourcesPath[] = "library/vanto default resources";
constexpr uint32_t kDefaultResourcesGUID[4] = {0, 0, 14, 0};
// Marks the generation of the running tree that a stored tree is compared with.
constexpr uint32_t kReferenceTypeTreeFlag = 0x2000;
// Present in the options of every serialized file, and so in every read from one.
constexpr uint32_t kSerializedFileOptionFlag = 0x100;
constexpr uint32_t kBuiltinHideFlags = 63;

// Shared by all files and used only to word the mismatch report; while it is null the script is
// reported as unknown.
SerializedFile::ScriptClassNameLookup s_ScriptClassNameLookup = nullptr;

// The header words are big-endian whatever byte order the metadata has. Building the value from
// single bytes works on any host: 00 00 00 11 in hexadecimal gives 17.
uint32_t ReadBigEndian32(const uint8_t* bytes)
{
    return (uint32_t(bytes[0]) << 24) | (uint32_t(bytes[1]) << 16) | (uint32_t(bytes[2]) << 8) | uint32_t(bytes[3]);
}

// Class identifiers that older writers stored for classes now known under another one.
int32_t ReplacementOfDeprecatedClass(int32_t classID)
{
    switch (classID)
    {
    case 241:
        return 240;
    case 243:
        return 273;
    case 245:
        return 272;
    case 1012:
        return 1011;
    default:
        return classID;
    }
}

const TypeRecord* FindTypeRecord(int32_t classID)
{
    return classID == -1 ? nullptr : GetTypeRegistry().FindTypeByPersistentID(classID);
}

bool HashIsZero(const uint32_t (&hash)[4])
{
    return (hash[0] | hash[1] | hash[2] | hash[3]) == 0;
}

// Fewest metadata bytes each record can take, so that a stored count is checked against the bytes left
// before anything is sized by it. A string takes at least its terminator.
size_t MinimumTypeRecordBytes(int version, bool hasTypeTrees)
{
    // Version 17 needs 4 + 1 + 2 + 16 = 23 bytes, or 31 with a blob tree. The script hash is not
    // counted, because only some entries store one and this must stay a lower bound.
    size_t bytes = 4;
    if (version >= 16)
        bytes += 1;
    if (version >= 17)
        bytes += 2;
    if (version >= 13)
        bytes += 16;
    if (hasTypeTrees)
        bytes += TypeTree::IsBlobFormat(version) ? 8 : 2 + 4 + 4 + 4 + 4;
    return bytes;
}

size_t MinimumObjectRecordBytes(int version)
{
    // Version 17 gives 8 + 12 = 20 bytes, version 15 gives 20 + 2 + 2 + 1 = 25. Alignment padding
    // between records is left out, since it can be absent.
    size_t bytes = (version >= 14 ? 8 : 4) + 12;
    if (version < 16)
        bytes += 2;
    if (version <= 16)
        bytes += 2;
    if (version == 15 || version == 16)
        bytes += 1;
    return bytes;
}

size_t MinimumScriptReferenceBytes(int version)
{
    // A 4-byte file index and an identifier of 8 bytes, or of 4 before version 14.
    return version >= 14 ? 12 : 8;
}

size_t MinimumExternalReferenceBytes(int version)
{
    // From version 6 on this is 22: one empty text, 16 bytes of GUID, 4 of type and one empty
    // path.
    return (version >= 6 ? 1 : 0) + (version >= 5 ? 20 : 0) + 1;
}
} // namespace

// Reads the metadata buffer in the file's byte order. Every read is bounds-checked; a failure is sticky
// and later reads yield zeros.
class SerializedFile::MetadataReader
{
public:
    // Keeps pointers into the caller's buffer, which must outlive the reader and the views that
    // ReadString returns.
    MetadataReader(const uint8_t* begin, const uint8_t* end, bool swap)
        : m_Begin(begin), m_Cursor(begin), m_End(end), m_Swap(swap)
    {
    }

    template <typename T> bool Read(T& value)
    {
        // Compares with the bytes left instead of moving the cursor first, so the cursor cannot
        // pass the end.
        if (m_Failed || static_cast<size_t>(m_End - m_Cursor) < sizeof(T))
        {
            m_Failed = true;
            // Clearing the value lets callers make several reads in a row and test Failed() once
            // at the end.
            value = T();
            return false;
        }
        // Values can lie at odd addresses, for example after a text, so they are copied rather
        // than read through a cast pointer.
        std::memcpy(&value, m_Cursor, sizeof(T));
        m_Cursor += sizeof(T);
        if (m_Swap)
            value = SwapBytes(value);
        return true;
    }

    // Copies the bytes as stored, without swapping; on failure the destination keeps what it held.
    bool ReadBytes(void* destination, size_t size)
    {
        if (m_Failed || static_cast<size_t>(m_End - m_Cursor) < size)
        {
            m_Failed = true;
            return false;
        }
        std::memcpy(destination, m_Cursor, size);
        m_Cursor += size;
        return true;
    }

    template <size_t N> bool ReadWords(uint32_t (&words)[N])
    {
        if (!ReadBytes(words, sizeof(words)))
            return false;
        if (m_Swap)
        {
            // Each word is swapped by itself, so the order of the words stays as in the file.
            for (uint32_t& word : words)
                word = SwapBytes(word);
        }
        return true;
    }

    // A text ends at its terminator or, at the latest, at the end of the metadata.
    std::string_view ReadString()
    {
        // Reaching the end is not a failure here, unlike in Read: the result is just empty. From
        // the bytes "ab", 0, "c" the call returns "ab" and leaves the cursor on "c". The view
        // points into the metadata buffer.
        if (m_Failed || m_Cursor == m_End)
            return {};
        const uint8_t* terminator = static_cast<const uint8_t*>(std::memchr(m_Cursor, 0, m_End - m_Cursor));
        const uint8_t* stop = terminator != nullptr ? terminator : m_End;
        std::string_view text(reinterpret_cast<const char*>(m_Cursor), static_cast<size_t>(stop - m_Cursor));
        m_Cursor = terminator != nullptr ? terminator + 1 : m_End;
        return text;
    }

    // Padding counts from the start of the metadata.
    bool AlignTo4()
    {
        // At offset 5 this is 4 - 1 = 3 bytes, which leads to 8; at offset 8 the outer remainder
        // turns 4 into 0.
        const size_t padding = (4 - static_cast<size_t>(m_Cursor - m_Begin) % 4) % 4;
        return Skip(padding);
    }

    bool Skip(size_t size)
    {
        if (m_Failed || static_cast<size_t>(m_End - m_Cursor) < size)
        {
            m_Failed = true;
            return false;
        }
        m_Cursor += size;
        return true;
    }

    // Whether `count` records of at least `minimumBytes` each can still be in the metadata.
    bool CanHold(uint32_t count, size_t minimumBytes)
    {
        // The product is formed in 64 bits, so it cannot wrap: a count of 0xFFFFFFFF with 23 bytes
        // each asks for almost 99 billion bytes and fails here, before the caller reserves memory
        // for it.
        if (!m_Failed && uint64_t(count) * minimumBytes > static_cast<uint64_t>(m_End - m_Cursor))
            m_Failed = true;
        return !m_Failed;
    }

    // Returned by reference so that the type tree parser can move it past the tree; the next Read
    // goes on from there.
    const uint8_t*& Cursor() { return m_Cursor; }
    const uint8_t* End() const { return m_End; }
    bool Swap() const { return m_Swap; }
    bool Failed() const { return m_Failed; }
    // Makes a failure sticky that was found by code working on the cursor directly.
    void Fail() { m_Failed = true; }

private:
    // Kept only as the origin for AlignTo4.
    const uint8_t* m_Begin;
    const uint8_t* m_Cursor;
    const uint8_t* m_End;
    bool m_Swap;
    bool m_Failed = false;
};

void SerializedFile::SetScriptClassNameLookup(ScriptClassNameLookup lookup)
{
    s_ScriptClassNameLookup = lookup;
}

SerializedFile::SerializedFile(MemLabelIdentifier label)
    : m_Label(label), m_Types(label), m_Objects(label), m_Scripts(label)
{
}

SerializedFile::~SerializedFile()
{
    for (SerializedType& type : m_Types)
    {
        // FindOrCreateType lets further entries point at the same tree without owning it, so only
        // the entry that read the tree may delete it; otherwise a shared tree would be deleted
        // twice.
        if (type.m_OwnsOldType)
            VantoDelete(type.m_OldType, kMemTypeTree);
    }
    if (m_Reader != nullptr)
        VantoDelete(m_Reader, m_Label);
    // The file owns the images from the moment InitializeRead stored them.
    for (CacheReaderBase* image : m_ResourceImages)
    {
        if (image != nullptr)
            VantoDelete(image, m_Label);
    }
}

void SerializedFile::Release()
{
    // fetch_sub returns the count before the decrement, so 1 means that this was the last
    // reference. The acquire-release order makes what other threads did before their own release
    // visible to the thread that deletes.
    if (m_RefCount.fetch_sub(1, std::memory_order_acq_rel) == 1)
        VantoDelete(this, kMemSerialization);
}

// Returns 0 on success, -1 when the file is damaged or unusable and 1 when its format is newer
// than the supported one. A negative size means up to the end of the real file.
int SerializedFile::InitializeRead(const char* path, CacheReaderBase** resourceImages, size_t cacheSize,
                                   uint32_t options, size_t offset, int64_t size)
{
    m_Path = path;
    m_BaseOffset = offset;
    m_Reader = VANTO_NEW(FileCacherRead, m_Label)(path, cacheSize);
    // What lies beyond the real file cannot be read, whatever the caller allows.
    const size_t fileLength = m_Reader->GetFileLength();
    m_FileEnd = fileLength;
    // In a file of 1000 bytes, offset 200 and size 300 give an end of 500; size 900 exceeds the
    // 800 bytes left, so the end stays 1000. The offset is tested first because the subtraction
    // would wrap otherwise.
    if (size >= 0 && offset <= fileLength && static_cast<uint64_t>(size) < fileLength - offset)
        m_FileEnd = offset + static_cast<size_t>(size);
    if (resourceImages != nullptr)
    {
        for (int i = 0; i < kResourceImageCount; ++i)
            m_ResourceImages[i] = resourceImages[i];
    }
    m_Options = options | kSerializedFileOptionFlag;
    return ReadHeader();
}

int SerializedFile::ReadHeader()
{
    // The first test guards the second: with an offset beyond the end the difference would wrap to
    // a huge value and pass as large enough.
    if (m_FileEnd < m_BaseOffset || m_FileEnd - m_BaseOffset < kHeaderSize)
        return -1;
    uint8_t header[kHeaderSize];
    m_Reader->DirectRead(header, m_BaseOffset, kHeaderSize);
    const uint32_t metadataSize = ReadBigEndian32(header);
    const uint32_t fileSize = ReadBigEndian32(header + 4);
    const uint32_t version = ReadBigEndian32(header + 8);
    uint32_t dataOffset = ReadBigEndian32(header + 12);
    if (metadataSize == kInvalidSize || version == 1)
        return -1;
    // Compared as unsigned before the cast below, so a huge version is refused here instead of
    // turning negative.
    if (version > static_cast<uint32_t>(kMaxSupportedFormatVersion))
        return 1;
    m_FormatVersion = static_cast<int>(version);

    const uint64_t available = m_FileEnd - m_BaseOffset;
    uint8_t endianness = 0;
    uint64_t metadataStart = 0;
    uint64_t metadataLength = 0;
    uint64_t dataEnd = 0;
    // From version 9 on the metadata follows the header and object offsets count from dataOffset.
    // Before that the metadata closes the file, led by its byte order byte, and object offsets
    // count from the start of the file.
    if (version >= 9)
    {
        if (dataOffset > fileSize || fileSize > available || fileSize == 0 || fileSize == kInvalidSize)
            return -1;
        // The metadata must lie inside the file; it is read into memory before anything else is checked.
        if (kHeaderSize + uint64_t(metadataSize) > fileSize)
            return -1;
        endianness = header[16];
        metadataStart = kHeaderSize;
        metadataLength = metadataSize;
        dataEnd = fileSize;
    }
    else
    {
        if (metadataSize == 0 || metadataSize > fileSize || fileSize > available)
            return -1;
        // With a file size of 1000 and a metadata size of 200, the byte order byte is at 800, the
        // metadata takes 801 to 999 and object data must end by 800.
        const uint64_t start = fileSize - metadataSize;
        m_Reader->DirectRead(&endianness, m_BaseOffset + start, 1);
        metadataStart = start + 1;
        metadataLength = metadataSize - 1;
        dataOffset = 0;
        dataEnd = start;
    }
    // An absolute position in the real file, while dataEnd counts from m_BaseOffset. The stream
    // readers in ReadObject get it as their limit.
    m_DataEnd = m_BaseOffset + static_cast<size_t>(dataEnd);
    // The only valid values are 0, read as it is, and 1, which swaps both the metadata and the
    // object data.
    if (endianness > 1)
        return -1;
    m_SwapEndian = endianness == 1;

    // Lives only for this call, so whatever is kept from the metadata has to be copied out, as
    // ReadMetadata does with path names.
    dynamic_array<uint8_t> metadata(kMemTempAlloc);
    metadata.resize_uninitialized(static_cast<size_t>(metadataLength));
    if (metadataLength != 0)
        m_Reader->DirectRead(metadata.data(), m_BaseOffset + static_cast<size_t>(metadataStart),
                             static_cast<size_t>(metadataLength));
    MetadataReader reader(metadata.data(), metadata.data() + metadata.size(), m_SwapEndian);
    if (!ReadMetadata(reader, dataOffset, dataEnd))
        return -1;
    // Has to wait until all metadata is read, because it looks at the script and external tables,
    // which are stored after the objects.
    RemapDeprecatedClasses();
    return 0;
}

// The fields carry no tags, so each one must be read or skipped in stored order; a version test
// that is off by one shifts everything behind it. The tables are filled in place, so after a
// failure they hold what was read up to then.
bool SerializedFile::ReadMetadata(MetadataReader& reader, uint32_t dataOffset, uint64_t dataEnd)
{
    const int version = m_FormatVersion;
    std::string_view engineVersion;
    if (version >= 7)
        engineVersion = reader.ReadString();
    if (version >= 8)
    {
        int32_t platform = 0;
        if (!reader.Read(platform))
            return false;
        m_TargetPlatform = platform;
        if (platform != kTargetPlatform)
        {
            ErrorString(Format("The file can not be loaded because it was created for another build target that is "
                               "not compatible with this platform.\nPlease make sure to build AssetBundles using the "
                               "build target platform that it is used by.\nFile's Build target is: %d\n",
                               platform)
                            .c_str());
            return false;
        }
    }
    // Before version 13 there is no flag and trees are present in the metadata.
    m_HasTypeTrees = true;
    if (version >= 13)
    {
        uint8_t hasTypeTrees = 0;
        if (!reader.Read(hasTypeTrees))
            return false;
        m_HasTypeTrees = hasTypeTrees != 0;
    }

    uint32_t typeCount = 0;
    if (!reader.Read(typeCount) || !reader.CanHold(typeCount, MinimumTypeRecordBytes(version, m_HasTypeTrees)))
        return false;
    m_Types.reserve(typeCount);
    // Keeps the identifiers exactly as stored: ReadType folds negative ones into -1, but objects
    // before version 16 refer to an entry by its stored number.
    dynamic_array<int32_t> rawTypeIDs(kMemTempAlloc);
    rawTypeIDs.reserve(typeCount);
    for (uint32_t i = 0; i < typeCount; ++i)
    {
        SerializedType type;
        int32_t rawTypeID = 0;
        const bool read = ReadType(reader, type, rawTypeID);
        // Kept even when incomplete: the file owns whatever tree it holds.
        m_Types.push_back(type);
        if (!read)
            return false;
        rawTypeIDs.push_back(rawTypeID);
    }

    // These four bytes are not used, but the object count follows them.
    if (version >= 7 && version <= 13 && !reader.Skip(4))
        return false;
    if (!ReadObjects(reader, rawTypeIDs, dataOffset, dataEnd))
        return false;

    // Without type trees ReadObject cannot compare layouts, so the engine version has to match
    // instead. Files with trees, without objects or opened as built-in resources are exempt.
    if (!m_Objects.empty() && !m_HasTypeTrees && (m_Options & TransferFlags::BuiltinResourceFile) == 0)
    {
        // The view need not be followed by a terminator, which the comparison and the message
        // need, so it is copied.
        const EngineString stored(engineVersion.data(), engineVersion.size());
        if (!IsEngineVersionAccepted(stored.c_str()))
        {
            ErrorString((Format("Invalid serialized file version. File: \"%s\". Expected version: ", m_Path.c_str()) +
                         kEngineVersionText + Format(". Actual version: %s.", stored.c_str()))
                            .c_str());
            return false;
        }
    }

    if (version >= 11)
    {
        uint32_t scriptCount = 0;
        if (!reader.Read(scriptCount) || !reader.CanHold(scriptCount, MinimumScriptReferenceBytes(version)))
            return false;
        m_Scripts.reserve(m_Scripts.size() + scriptCount);
        for (uint32_t i = 0; i < scriptCount; ++i)
        {
            LocalSerializedObjectIdentifier script;
            reader.Read(script.localSerializedFileIndex);
            if (version >= 14)
            {
                reader.AlignTo4();
                reader.Read(script.localIdentifierInFile);
            }
            else
            {
                // Read as a signed 32-bit value and widened, so a negative identifier stays
                // negative.
                int32_t pathID = 0;
                reader.Read(pathID);
                script.localIdentifierInFile = pathID;
            }
            if (reader.Failed())
                return false;
            m_Scripts.push_back(script);
        }
    }

    uint32_t externalCount = 0;
    if (!reader.Read(externalCount) || !reader.CanHold(externalCount, MinimumExternalReferenceBytes(version)))
        return false;
    m_Externals.reserve(externalCount);
    for (uint32_t i = 0; i < externalCount; ++i)
    {
        ExternalReference external;
        // The text is not kept; the read only moves the cursor to the GUID.
        if (version >= 6)
            reader.ReadString();
        if (version >= 5)
        {
            reader.ReadWords(external.guid);
            reader.Read(external.type);
        }
        const std::string_view path = reader.ReadString();
        if (reader.Failed())
            return false;
        external.pathName.assign(path.data(), path.size());
        m_Externals.push_back(std::move(external));
    }

    if (version >= 5)
        reader.ReadString();
    return !reader.Failed();
}

bool SerializedFile::ReadType(MetadataReader& reader, SerializedType& type, int32_t& rawTypeID)
{
    const int version = m_FormatVersion;
    int32_t classID = 0;
    reader.Read(classID);
    rawTypeID = classID;
    if (version >= 16)
    {
        uint8_t stripped = 0;
        reader.Read(stripped);
        type.m_IsStrippedType = stripped != 0;
    }
    if (version >= 17)
        reader.Read(type.m_ScriptTypeIndex);
    // Folds all negative identifiers into -1, the mark for an entry without a class; before
    // version 16 such an entry takes its class from the first object that names it.
    type.m_PersistentTypeID = classID < 0 ? -1 : classID;
    if (version >= 13)
    {
        // The script hash is present only for entries without a class and for class 114. Reading
        // it for others would take the old type hash in its place and shift the rest of the
        // record.
        if (type.m_PersistentTypeID == -1 || type.m_PersistentTypeID == kNovaBehaviourClassID)
            reader.ReadWords(type.m_ScriptID);
        reader.ReadWords(type.m_OldTypeHash);
    }
    if (reader.Failed())
        return false;
    type.m_Type = FindTypeRecord(type.m_PersistentTypeID);
    if (!m_HasTypeTrees)
        return true;

    // Trees are stored as one blob in versions 10 and 12 to 17 ("10 and above 11") and in the recursive form
    // in 11 and below 10; TypeTree::ReadFromFile makes that switch.
    TypeTree* tree = VANTO_NEW(TypeTree, kMemTypeTree)(kMemTypeTree);
    tree->Init();
    if (!TypeTree::ReadFromFile(*tree, reader.Cursor(), reader.End(), version, reader.Swap()))
    {
        // No entry holds the tree yet, so it has to be deleted here; after the assignments below
        // the destructor does it.
        VantoDelete(tree, kMemTypeTree);
        reader.Fail();
        return false;
    }
    type.m_OldType = tree;
    type.m_OwnsOldType = true;
    return true;
}

// Fills the object table and, for versions up to 16, also completes the type table: there the
// stripped flag and the script index are stored with each object rather than with its type, so
// entries are set from their first object and split when later objects differ.
bool SerializedFile::ReadObjects(MetadataReader& reader, const dynamic_array<int32_t>& rawTypeIDs, uint32_t dataOffset,
                                 uint64_t dataEnd)
{
    const int version = m_FormatVersion;
    uint32_t objectCount = 0;
    if (!reader.Read(objectCount) || !reader.CanHold(objectCount, MinimumObjectRecordBytes(version)))
        return false;

    // Before 16 objects name their class entry by its stored identifier; the first entry declaring one wins.
    using RawTypeMap = std::map<int32_t, uint32_t, std::less<int32_t>,
                                stl_allocator<std::pair<const int32_t, uint32_t>, kMemSerialization>>;
    RawTypeMap rawTypes;
    if (version < 16)
    {
        for (uint32_t i = 0; i < rawTypeIDs.size(); ++i)
            rawTypes.emplace(rawTypeIDs[i], i);
    }
    // Script references extracted from the data of old files, to their index in the script table.
    using ScriptMap = std::map<std::pair<int32_t, int64_t>, int16_t, std::less<std::pair<int32_t, int64_t>>,
                               stl_allocator<std::pair<const std::pair<int32_t, int64_t>, int16_t>, kMemSerialization>>;
    ScriptMap extractedScripts;
    // Up to 16 the first object of a class entry sets its stripped flag and script index.
    dynamic_array<uint8_t> typeSeen(kMemSerialization);

    m_Objects.reserve(objectCount);
    for (uint32_t i = 0; i < objectCount; ++i)
    {
        int64_t pathID = 0;
        if (version >= 14)
        {
            reader.AlignTo4();
            reader.Read(pathID);
        }
        else
        {
            int32_t shortPathID = 0;
            reader.Read(shortPathID);
            pathID = shortPathID;
        }
        uint32_t byteStart = 0;
        uint32_t byteSize = 0;
        uint32_t typeReference = 0;
        int16_t classID = 0;
        int16_t scriptIndex = -1;
        uint8_t stripped = 0;
        // A version 17 record is the identifier, start, size and type index, 20 bytes. Version 15
        // adds class, script index and stripped flag for 25 bytes, so the next record can need
        // three bytes of padding, which AlignTo4 skips.
        reader.Read(byteStart);
        reader.Read(byteSize);
        reader.Read(typeReference);
        if (version < 16)
            reader.Read(classID);
        if (version < 11)
            reader.Skip(2);
        else if (version <= 16)
            reader.Read(scriptIndex);
        if (version == 15 || version == 16)
            reader.Read(stripped);
        if (reader.Failed())
            return false;

        // dataEnd is below 2^32, so a range that fits cannot have wrapped 32 bits.
        const uint64_t start = uint64_t(dataOffset) + byteStart;
        if (start + byteSize > dataEnd)
            return false;
        // The stored start already includes dataOffset, so code that reads the object adds only
        // m_BaseOffset.
        SerializedObjectEntry entry = {pathID, static_cast<uint32_t>(start), byteSize, 0};

        if (version >= 16)
        {
            if (typeReference >= m_Types.size())
                return false;
            entry.typeIndex = typeReference;
        }
        else
        {
            if (m_Types.empty())
                return false;
            const auto found = rawTypes.find(static_cast<int32_t>(typeReference));
            // An unknown identifier falls back to entry 0; if that entry has another class, the
            // test below moves the object to a fitting one.
            entry.typeIndex = found != rawTypes.end() ? found->second : 0;
            SerializedType& type = m_Types[entry.typeIndex];
            if (type.m_PersistentTypeID == -1)
            {
                type.m_PersistentTypeID = classID;
                type.m_Type = FindTypeRecord(classID);
                // ReadObject then leaves m_Equals untested, and an untested entry that has a tree
                // is read through the checked reader.
                type.m_EqualityCanBeTested = false;
            }
            if (type.m_PersistentTypeID != classID)
            {
                // No source is given, so an entry created here has no tree. The call can grow
                // m_Types and move its elements, so the reference `type` must not be used after
                // it.
                entry.typeIndex = FindOrCreateType(classID, stripped != 0, scriptIndex, -1);
                m_Types[entry.typeIndex].m_EqualityCanBeTested = false;
            }
        }

        if (version <= 16)
        {
            // Records before version 11 hold no script index, so the script is found in the
            // object's own data and entered in m_Scripts the first time it appears.
            if (version < 11 && m_Types[entry.typeIndex].m_PersistentTypeID == kNovaBehaviourClassID)
            {
                LocalSerializedObjectIdentifier script;
                if (!ExtractScriptReference(m_Types[entry.typeIndex], entry, script))
                {
                    ErrorString("Script extraction failure");
                    return false;
                }
                const auto key = std::make_pair(script.localSerializedFileIndex, script.localIdentifierInFile);
                auto known = extractedScripts.find(key);
                if (known == extractedScripts.end())
                {
                    // The script index is 16 bits wide; a file naming more scripts cannot be represented.
                    if (m_Scripts.size() > 0x7FFF)
                        return false;
                    // The index is the size before the push, so these two steps must stay in this
                    // order. The highest index that can be given out is 32767.
                    known = extractedScripts.emplace(key, static_cast<int16_t>(m_Scripts.size())).first;
                    m_Scripts.push_back(script);
                }
                scriptIndex = known->second;
            }

            // The table may have grown above; the new flags start as not seen.
            typeSeen.resize_initialized(m_Types.size(), 0);
            SerializedType& type = m_Types[entry.typeIndex];
            if (typeSeen[entry.typeIndex] == 0)
            {
                type.m_IsStrippedType = stripped != 0;
                type.m_ScriptTypeIndex = scriptIndex;
                typeSeen[entry.typeIndex] = 1;
            }
            else if (type.m_IsStrippedType != (stripped != 0))
            {
                // Objects sharing an entry must agree on the stripped flag, and a difference ends
                // the load. A different script index is no error and leads to an entry of its own
                // below.
                ErrorString(Format("Invalid serialized file. File: \"%s\"", m_Path.c_str()).c_str());
                return false;
            }
            else if (type.m_ScriptTypeIndex != scriptIndex)
            {
                // If this entry was set to script 0 and the object has script 1, the object moves
                // to an entry of the same class with script 1. Passing the current entry as source
                // lets a new one take over its tree. `type` may be dangling after the call.
                entry.typeIndex = FindOrCreateType(type.m_PersistentTypeID, stripped != 0, scriptIndex,
                                                   static_cast<int64_t>(entry.typeIndex));
                typeSeen.resize_initialized(m_Types.size(), 0);
                // The flag and script index of this entry are set already, so the next object that
                // lands on it is compared with them instead of counting as its first.
                typeSeen[entry.typeIndex] = 1;
            }
        }
        m_Objects.push_back(entry);
    }

    // Lookups binary-search the table; writers keep it sorted, a file that does not is sorted here.
    const auto byPathID = [](const SerializedObjectEntry& a, const SerializedObjectEntry& b)
    { return a.pathID < b.pathID; };
    // The stable sort keeps the stored order among equal identifiers, so FindObject gives the one
    // stored first, as it would in a sorted file.
    if (!std::is_sorted(m_Objects.begin(), m_Objects.end(), byPathID))
        std::stable_sort(m_Objects.begin(), m_Objects.end(), byPathID);
    return true;
}

// Finds where the script reference lies by adding up the sizes of the fields that the stored tree
// lists before "m_Script", then reads it straight from the object's data. Fails without a tree,
// without such a field or when the reference would not fit in the object.
bool SerializedFile::ExtractScriptReference(const SerializedType& type, const SerializedObjectEntry& object,
                                            LocalSerializedObjectIdentifier& script)
{
    if (type.m_OldType == nullptr)
        return false;
    uint64_t offset = 0;
    bool found = false;
    for (TypeTreeIterator child = type.m_OldType->Root().FirstChild(); !child.IsNull(); child = child.Next())
    {
        if (std::strcmp(child.GetName(), "m_Script") == 0)
        {
            found = true;
            break;
        }
        const TypeTreeNode& node = child.GetNode();
        // A field with size -1 has no fixed length in the tree, so the position of what follows
        // cannot be computed.
        if (node.m_ByteSize == -1)
            return false;
        offset += static_cast<uint32_t>(node.m_ByteSize);
        // Rounds up to a multiple of 4: 13 becomes 16, while 16 stays.
        if ((node.m_MetaFlag & TransferMetaFlags::AlignAfter) != 0)
            offset = (offset + 3) & ~uint64_t(3);
    }
    // The two values must lie inside the object's own bytes.
    if (!found || offset + 8 > object.byteSize)
        return false;
    uint32_t values[2];
    m_Reader->DirectRead(values, m_BaseOffset + object.byteStart + static_cast<size_t>(offset), sizeof(values));
    // DirectRead delivers the bytes as stored, so the swap that the stream readers do has to be
    // made by hand.
    if (m_SwapEndian)
    {
        values[0] = SwapBytes(values[0]);
        values[1] = SwapBytes(values[1]);
    }
    script.localSerializedFileIndex = static_cast<int32_t>(values[0]);
    // The conversion goes through a signed 32-bit value, so the widening keeps the sign.
    script.localIdentifierInFile = static_cast<int32_t>(values[1]);
    return true;
}

bool SerializedFile::IsEngineVersionAccepted(const char* version) const
{
    // A text with a line feed is judged only by the build revision after it; what stands before
    // does not count. Without one the whole text must equal the engine's version text.
    const char* lineFeed = std::strchr(version, '\n');
    if (lineFeed != nullptr)
        return std::strcmp(lineFeed + 1, kSerializedFileBuildRevision) == 0;
    return std::strcmp(version, kEngineVersionText) == 0;
}

// Returns an index, not a reference, since adding an entry can move the table. A source of -1
// means that a new entry gets no tree and no hash.
uint32_t SerializedFile::FindOrCreateType(int32_t classID, bool stripped, int16_t scriptIndex, int64_t sourceTypeIndex)
{
    // Without a source, or with one of the same class, any entry that agrees in class, flag and
    // script will do. With a source of another class the entry must come from that very source,
    // because it carries that source's stored layout.
    const bool sameClassAsSource = sourceTypeIndex < 0 || m_Types[sourceTypeIndex].m_PersistentTypeID == classID;
    for (size_t i = 0; i < m_Types.size(); ++i)
    {
        const SerializedType& type = m_Types[i];
        if (type.m_PersistentTypeID != classID || type.m_IsStrippedType != stripped ||
            type.m_ScriptTypeIndex != scriptIndex)
            continue;
        // An entry of another class is derived once per source, not once per object that needs it.
        if (sameClassAsSource || type.m_DerivedFrom == sourceTypeIndex)
            return static_cast<uint32_t>(i);
    }

    SerializedType created;
    created.m_PersistentTypeID = classID;
    created.m_Type = FindTypeRecord(classID);
    created.m_IsStrippedType = stripped;
    created.m_ScriptTypeIndex = scriptIndex;
    if (sourceTypeIndex >= 0)
    {
        const SerializedType& source = m_Types[sourceTypeIndex];
        // Tree and hash go together. A source whose hash is zero passes on neither, and objects of
        // the new entry are then read by the plain stream readers.
        if (!HashIsZero(source.m_OldTypeHash))
        {
            created.m_OldType = source.m_OldType;
            std::memcpy(created.m_OldTypeHash, source.m_OldTypeHash, sizeof(created.m_OldTypeHash));
        }
        if (!sameClassAsSource)
            created.m_DerivedFrom = static_cast<int32_t>(sourceTypeIndex);
    }
    // Ends the life of the reference `source`, as the push can move the elements.
    m_Types.push_back(created);
    return static_cast<uint32_t>(m_Types.size() - 1);
}

void SerializedFile::RemapDeprecatedClasses()
{
    for (SerializedObjectEntry& object : m_Objects)
    {
        // Fetched anew for each object, because the call at the end of the loop can move the
        // table.
        const SerializedType& type = m_Types[object.typeIndex];
        const int32_t classID = type.m_PersistentTypeID;
        int32_t replacement = ReplacementOfDeprecatedClass(classID);
        // A class 114 object whose script is the terrain script of the default resources is
        // treated as class 218. The script index is tested against the table since it comes from
        // the file.
        if (classID == kNovaBehaviourClassID && type.m_ScriptTypeIndex >= 0 &&
            static_cast<size_t>(type.m_ScriptTypeIndex) < m_Scripts.size())
        {
            const LocalSerializedObjectIdentifier& script = m_Scripts[type.m_ScriptTypeIndex];
            const int32_t file = script.localSerializedFileIndex;
            // File indices count the external references from 1, so index 3 is m_Externals[2]; 0
            // and negative values name none of them.
            if (file > 0 && static_cast<size_t>(file) <= m_Externals.size() &&
                script.localIdentifierInFile == kBuiltinTerrainScriptPathID)
            {
                const ExternalReference& external = m_Externals[file - 1];
                // Either match is enough; files before version 5 store no GUID and can be
                // recognised only by the path.
                if (external.pathName == kDefaultResourcesPath ||
                    std::memcmp(external.guid, kDefaultResourcesGUID, sizeof(kDefaultResourcesGUID)) == 0)
                    replacement = kTerrainClassID;
            }
        }
        // The new entry has no script, but the old one is its source, so the stored tree can come
        // along and the data is still read by the layout it was written with. Objects of one old
        // entry share one new entry.
        if (replacement != classID)
            object.typeIndex = FindOrCreateType(replacement, type.m_IsStrippedType, -1, object.typeIndex);
    }
}

const SerializedObjectEntry* SerializedFile::FindObject(int64_t pathID) const
{
    // Writers number a file's objects one after another, so the entry usually lies as far from the first as
    // its identifier: taken when it is the first entry of that identifier, which is what the search finds.
    if (!m_Objects.empty())
    {
        // With a first identifier of 1, identifier 5 gives index 4. An identifier below the first
        // wraps to a huge index and fails the range test, so one comparison covers both ends.
        const uint64_t index = static_cast<uint64_t>(pathID) - static_cast<uint64_t>(m_Objects[0].pathID);
        if (index < m_Objects.size() && m_Objects[index].pathID == pathID &&
            (index == 0 || m_Objects[index - 1].pathID != pathID))
            return &m_Objects[index];
    }
    const auto found =
        std::lower_bound(m_Objects.begin(), m_Objects.end(), pathID,
                         [](const SerializedObjectEntry& entry, int64_t id) { return entry.pathID < id; });
    // The pointer goes into m_Objects and holds only as long as that table does not change.
    return found != m_Objects.end() && found->pathID == pathID ? found : nullptr;
}

bool SerializedFile::HasObject(int64_t pathID) const
{
    return FindObject(pathID) != nullptr;
}

const TypeRecord* SerializedFile::GetTypeOfObject(int64_t pathID) const
{
    const SerializedObjectEntry* entry = FindObject(pathID);
    // Null has two meanings here: no such object, or an object whose class has no type record.
    return entry != nullptr ? m_Types[entry->typeIndex].m_Type : nullptr;
}

bool SerializedFile::GetObjectInfo(int64_t pathID, int32_t& classID, LocalSerializedObjectIdentifier& script,
                                   MemLabelIdentifier& label, const TypeRecord** type) const
{
    const SerializedObjectEntry* entry = FindObject(pathID);
    // When false is returned, none of the output arguments has been written.
    if (entry == nullptr)
        return false;
    const SerializedType& stored = m_Types[entry->typeIndex];
    classID = stored.m_PersistentTypeID;
    // Stays {-1, 0} for an object without a script and for a script index outside the table.
    script = {-1, 0};
    if (stored.m_ScriptTypeIndex >= 0 && static_cast<size_t>(stored.m_ScriptTypeIndex) < m_Scripts.size())
        script = m_Scripts[stored.m_ScriptTypeIndex];
    label = m_ObjectMemoryLabel;
    if (type != nullptr)
        *type = stored.m_Type;
    return true;
}

int64_t SerializedFile::GetHighestPathID() const
{
    // The last entry is the highest because ReadObjects leaves the table sorted; an empty file
    // gives 0.
    return m_Objects.empty() ? 0 : m_Objects.back().pathID;
}

void SerializedFile::ListProducibleObjects(dynamic_array<int64_t>& pathIDs) const
{
    pathIDs.clear();
    pathIDs.reserve(m_Objects.size());
    for (const SerializedObjectEntry& object : m_Objects)
    {
        // A class without a type record or without a factory cannot be created, so its objects are
        // left out. The result keeps the ascending order of the table.
        const TypeRecord* type = m_Types[object.typeIndex].m_Type;
        if (type != nullptr && type->factory != nullptr)
            pathIDs.push_back(object.pathID);
    }
}

// Appends, so the file indices already in use stay valid; the new reference has the size of the
// table after the push as its index, counted from 1. The four GUID words are copied.
void SerializedFile::AddExternalReference(const char* pathName, const uint32_t guid[4], int32_t type)
{
    ExternalReference external;
    external.pathName = pathName;
    external.type = type;
    std::memcpy(external.guid, guid, sizeof(external.guid));
    m_Externals.push_back(std::move(external));
}

void SerializedFile::ReadObject(int64_t pathID, ReadMode mode, bool persistent, const TypeTree** storedTypeTree,
                                bool* usedTypeTree, Object& object)
{
    const SerializedObjectEntry* entry = FindObject(pathID);
    // An unknown identifier leaves the object and both outputs untouched.
    if (entry == nullptr)
        return;
    SerializedType& type = m_Types[entry->typeIndex];
    // Runs once for each type entry, with its first object to be read, because building the
    // running tree needs a live object. The result is kept in m_Equals: 0 for equal, 1 for
    // different, -1 for not tested.
    if (m_HasTypeTrees && type.m_EqualityCanBeTested && type.m_Equals == -1 && type.m_OldType != nullptr)
    {
        TypeTree current(kMemTypeTree);
        GenerateTypeTree(object, current, m_Options | kReferenceTypeTreeFlag);
        type.m_Equals = IsTypeTreeEqual(type.m_OldType->Root(), current.Root()) ? 0 : 1;
    }

    object.SetIsPersistent(persistent);
    uint32_t flags = m_Options | (m_SwapEndian ? (TransferFlags::SwapEndianness | TransferFlags::FileIdentifiers)
                                               : TransferFlags::FileIdentifiers);
    if (mode == kReadThreaded)
        flags |= TransferFlags::ThreadedLoad;

    const size_t start = m_BaseOffset + entry->byteStart;
    const MemLabelIdentifier label = object.GetMemoryLabel();
    // An untested entry counts as different. The faster stream readers are used only when the
    // trees are equal or there is no stored tree to go by.
    const bool checked = type.m_OldType != nullptr && type.m_Equals != 0;
    if (checked)
    {
        // Fields that the stored tree lacks get no value from the read, so the object is reset
        // first.
        object.Reset();
        TypeTreeSafeReader reader(flags, label, *m_Reader, start, entry->byteSize, type.m_OldType->Root());
        // Every read is positioned inside the stored range, so only a read beyond it is a mismatch. The reader
        // stops at the first such read without telling how far it reached: at least one byte past the end.
        if (!reader.ReadObject(object))
        {
            // With a stored size of 40 and the cursor at 36 the report says 41, so the number read
            // is larger than the expected one in each such message.
            const size_t reached = reader.GetCachedReader().GetPosition() - start;
            ReportLayoutMismatch(type, entry->byteSize, std::max(reached, size_t(entry->byteSize) + 1), object);
        }
    }
    // The stream readers may read on past the object, up to the end of the data, so that a read longer than
    // the stored size is counted exactly for the report.
    else if (m_SwapEndian)
    {
        SwappedStreamReader reader(flags, label);
        reader.GetCachedReader().InitRead(*m_Reader, start, m_DataEnd - start);
        reader.SetObjectEnd(start + entry->byteSize);
        object.TransferSwappedRead(reader);
        const size_t read = reader.GetCachedReader().End() - start;
        // Here reading too few bytes is a mismatch as well as reading too many, since the layouts
        // are taken to be the same.
        if (read != entry->byteSize)
            ReportLayoutMismatch(type, entry->byteSize, read, object);
    }
    else
    {
        StreamReader reader(flags, label);
        reader.GetCachedReader().InitRead(*m_Reader, start, m_DataEnd - start);
        reader.SetObjectEnd(start + entry->byteSize);
        object.TransferRead(reader);
        const size_t read = reader.GetCachedReader().End() - start;
        if (read != entry->byteSize)
            ReportLayoutMismatch(type, entry->byteSize, read, object);
    }
    if (usedTypeTree != nullptr)
        *usedTypeTree = checked;
    // The tree still belongs to the file, so the caller must not delete it or use it after the
    // file is gone.
    if (storedTypeTree != nullptr)
        *storedTypeTree = type.m_OldType;
    // Done last, so nothing read from the file can replace these flags.
    if ((m_Options & TransferFlags::BuiltinResourceFile) != 0)
        object.SetHideFlags(kBuiltinHideFlags);
}

// Only writes an error; the object keeps the values it was given. The script name comes from the
// lookup hook, if one is set and knows the object.
void SerializedFile::ReportLayoutMismatch(const SerializedType& type, uint32_t expected, size_t read,
                                          Object& object) const
{
    const int readBytes = static_cast<int>(read);
    const int expectedBytes = static_cast<int>(expected);
    if (type.m_PersistentTypeID == kNovaBehaviourClassID)
    {
        EngineString scriptName;
        const EngineString script = s_ScriptClassNameLookup != nullptr && s_ScriptClassNameLookup(object, scriptName)
                                        ? Format("probably %s?", scriptName.c_str())
                                        : EngineString("script unknown or not yet loaded");
        ErrorString(Format("A script behaviour (%s) has a different serialization layout when loading. (Read %d "
                           "bytes but expected %d bytes)\nDid you #ifdef VANTO_EDITOR a section of your "
                           "serialized properties in any of your scripts?",
                           script.c_str(), readBytes, expectedBytes)
                        .c_str());
        return;
    }
    // An entry without a type record has no stored name, so the name is taken from the object.
    const char* className = type.m_Type != nullptr ? type.m_Type->className : object.GetClassName();
    ErrorString(Format("Mismatched serialization in the builtin class '%s'. (Read %d bytes but expected %d bytes)",
                       className, readBytes, expectedBytes)
                    .c_str());
}
