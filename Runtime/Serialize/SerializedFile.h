#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "Runtime/Core/Containers/EngineString.h"
#include "Runtime/Core/Containers/StlAllocator.h"
#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Memory/MemLabel.h"
#include "Runtime/Core/Memory/MemoryManager.h"

class CacheReaderBase;
class FileCacherRead;
class Object;
class TypeTree;
struct TypeRecord;

// The build revision that a stored version text of the form "<anything>\n<revision>" is compared with;
// any other stored text is compared with the engine's own version text.
inline constexpr char kSerializedFileBuildRevision[] = "2";

// Where an object lives as seen from one file: file index 0 is the file itself, k > 0 its k-th
// external reference.
struct LocalSerializedObjectIdentifier
{
    int32_t localSerializedFileIndex = 0;
    int64_t localIdentifierInFile = 0;

    bool operator==(const LocalSerializedObjectIdentifier& other) const = default;
};

// One class entry of a file's metadata, or an entry derived from one for objects that disagree with it.
struct SerializedType
{
    int32_t m_PersistentTypeID = -1;    // -1 while unknown (a script class before objects name it)
    const TypeRecord* m_Type = nullptr; // null when no class is registered under the identifier
    uint32_t m_ScriptID[4] = {};
    uint32_t m_OldTypeHash[4] = {};
    bool m_IsStrippedType = false;
    bool m_EqualityCanBeTested = true;
    int16_t m_ScriptTypeIndex = -1; // into the script table
    // The stored tree; may be absent. The file owns the trees of the entries read from its metadata; a
    // derived entry shares its source's tree (trees are read-only once read), so that derived entries
    // cannot multiply the memory a file's trees take.
    TypeTree* m_OldType = nullptr;
    bool m_OwnsOldType = false;
    int8_t m_Equals = -1;       // -1 not compared, 0 stored layout equals the running one, 1 differs
    int32_t m_DerivedFrom = -1; // the entry this one was derived from with another class, or -1
};

struct SerializedObjectEntry
{
    int64_t pathID;
    uint32_t byteStart; // absolute within the serialized file: the data offset is already added
    uint32_t byteSize;
    uint32_t typeIndex; // into the type list
};

struct ExternalReference
{
    EngineString pathName;
    int32_t type = 0;
    uint32_t guid[4] = {};
};

// The reader of one serialized file: header and metadata are read and checked once by InitializeRead;
// objects are then read on demand. Used under the persistent manager's lock; only the reference count
// is touched from elsewhere. Created with a count of 1 (allocated with kMemSerialization) and destroyed
// by the Release that brings the count to 0.
class SerializedFile
{
public:
    static constexpr int kMaxSupportedFormatVersion = 17;
    static constexpr int kResourceImageCount = 3;

    enum ReadMode
    {
        kReadOnMainThread = 0,
        kReadThreaded = 1,
    };

    // The namespace-qualified class name of a scripted behaviour's script into `name`; false when its
    // m_Script names no loaded script. The scripting unit installs it; without one every script is unknown.
    using ScriptClassNameLookup = bool (*)(Object& behaviour, EngineString& name);
    static void SetScriptClassNameLookup(ScriptClassNameLookup lookup);

    explicit SerializedFile(MemLabelIdentifier label);
    SerializedFile(const SerializedFile&) = delete;
    SerializedFile& operator=(const SerializedFile&) = delete;

    // 0 opened, 1 the format version is newer than this build reads, -1 any other failure.
    // resourceImages: null or kResourceImageCount readers (each may be null), created with the file's label and
    // owned from here on.
    // size: bytes the serialized file may occupy from `offset`, or -1 for the rest of the file.
    [[nodiscard]] int InitializeRead(const char* path, CacheReaderBase** resourceImages, size_t cacheSize,
                                     uint32_t options, size_t offset, int64_t size);

    // Reads the stored bytes into an existing object; nothing when the identifier is not stored.
    // storedTypeTree receives the class entry's stored tree (may be null), usedTypeTree whether the
    // type-tree-checked reader was used.
    void ReadObject(int64_t pathID, ReadMode mode, bool persistent, const TypeTree** storedTypeTree, bool* usedTypeTree,
                    Object& object);

    bool HasObject(int64_t pathID) const;
    // Null when the identifier is not stored or no class is registered under its class identifier.
    const TypeRecord* GetTypeOfObject(int64_t pathID) const;
    // False when not stored; script is {-1, 0} for an entry without a script. With `type`, also what
    // GetTypeOfObject gives, from the same look-up.
    bool GetObjectInfo(int64_t pathID, int32_t& classID, LocalSerializedObjectIdentifier& script,
                       MemLabelIdentifier& label, const TypeRecord** type = nullptr) const;
    // 0 for an empty table.
    int64_t GetHighestPathID() const;
    // Objects whose class is registered with a factory, in table order.
    void ListProducibleObjects(dynamic_array<int64_t>& pathIDs) const;

    // Numbered from 1 in list order; 0 names the file itself.
    using ExternalList = std::vector<ExternalReference, stl_allocator<ExternalReference, kMemSerialization>>;
    const ExternalList& GetExternalReferences() const { return m_Externals; }
    void AddExternalReference(const char* pathName, const uint32_t guid[4], int32_t type);

    void Release();

    const dynamic_array<SerializedType>& GetTypes() const { return m_Types; }
    const dynamic_array<SerializedObjectEntry>& GetObjects() const { return m_Objects; }
    const dynamic_array<LocalSerializedObjectIdentifier>& GetScriptTable() const { return m_Scripts; }
    uint32_t GetOptions() const { return m_Options; }
    bool ShouldSwapEndian() const { return m_SwapEndian; }
    bool HasTypeTrees() const { return m_HasTypeTrees; }
    int GetTargetPlatform() const { return m_TargetPlatform; }
    int GetFormatVersion() const { return m_FormatVersion; }
    MemLabelIdentifier GetObjectMemoryLabel() const { return m_ObjectMemoryLabel; }
    void SetObjectMemoryLabel(MemLabelIdentifier label) { m_ObjectMemoryLabel = label; }
    const char* GetPathName() const { return m_Path.c_str(); }

private:
    class MetadataReader;
    template <typename T> friend void VantoDelete(T* object, MemLabelIdentifier label);

    ~SerializedFile();

    [[nodiscard]] int ReadHeader();
    [[nodiscard]] bool ReadMetadata(MetadataReader& reader, uint32_t dataOffset, uint64_t dataEnd);
    [[nodiscard]] bool ReadType(MetadataReader& reader, SerializedType& type, int32_t& rawTypeID);
    [[nodiscard]] bool ReadObjects(MetadataReader& reader, const dynamic_array<int32_t>& rawTypeIDs,
                                   uint32_t dataOffset, uint64_t dataEnd);
    [[nodiscard]] bool ExtractScriptReference(const SerializedType& type, const SerializedObjectEntry& object,
                                              LocalSerializedObjectIdentifier& script);
    [[nodiscard]] bool IsEngineVersionAccepted(const char* version) const;
    uint32_t FindOrCreateType(int32_t classID, bool stripped, int16_t scriptIndex, int64_t sourceTypeIndex);
    void RemapDeprecatedClasses();
    const SerializedObjectEntry* FindObject(int64_t pathID) const;
    void ReportLayoutMismatch(const SerializedType& type, uint32_t expected, size_t read, Object& object) const;

    std::atomic<int> m_RefCount{1};
    MemLabelIdentifier m_Label;
    EngineString m_Path;
    dynamic_array<SerializedType> m_Types;
    dynamic_array<SerializedObjectEntry> m_Objects;
    dynamic_array<LocalSerializedObjectIdentifier> m_Scripts;
    ExternalList m_Externals;
    FileCacherRead* m_Reader = nullptr;
    CacheReaderBase* m_ResourceImages[kResourceImageCount] = {};
    size_t m_BaseOffset = 0;
    size_t m_FileEnd = 0; // absolute end of what the serialized file may occupy
    size_t m_DataEnd = 0; // absolute end of the object data
    uint32_t m_Options = 0;
    int m_FormatVersion = 0;
    int m_TargetPlatform = -2;
    bool m_SwapEndian = false;
    bool m_HasTypeTrees = false;
    MemLabelIdentifier m_ObjectMemoryLabel = kMemBaseObject;
};
