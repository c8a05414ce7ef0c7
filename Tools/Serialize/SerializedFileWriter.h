#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "Runtime/Core/Containers/EngineString.h"
#include "Runtime/Core/Containers/StlAllocator.h"
#include "Runtime/Core/Containers/dynamic_array.h"

class Object;
class TypeTree;

// Writes serialized files in the layouts SerializedFile reads: header, metadata of the chosen format
// version (metadata after the header from 9, at the end of the file before 9), object data, in either
// byte order, with the type trees in the stored form of the version.
class SerializedFileWriter
{
public:
    struct Type
    {
        // The stored identifier: before 16 also the key objects name the entry by; negative marks a script class.
        int32_t classID = 0;
        bool stripped = false;    // stored from 16
        int16_t scriptIndex = -1; // stored from 17
        uint32_t scriptID[4] = {};
        uint32_t oldTypeHash[4] = {};
        const TypeTree* tree = nullptr; // must be set when the file carries type trees; must outlive the writer
    };

    struct ObjectRecord
    {
        int64_t pathID = 0;
        uint32_t typeIndex = 0;   // into the writer's types
        int16_t classID = 0;      // stored before 16; AddObject sets the type's identifier
        int16_t scriptIndex = -1; // stored from 11 to 16
        bool stripped = false;    // stored in 15 and 16
        dynamic_array<uint8_t> data{kMemDefault};
    };

    // Where the parts of a written file lie, for tests that alter stored fields.
    struct Layout
    {
        size_t metadataStart = 0; // the first metadata byte (before 9: the byte after the byte-order byte)
        size_t metadataSize = 0;  // as stored in the header
        size_t dataOffset = 0;
        dynamic_array<size_t> objectRecords{kMemDefault}; // per object in written order: its byte start field
    };

    SerializedFileWriter(int formatVersion, bool bigEndian);

    void SetEngineVersion(const char* version) { m_EngineVersion = version; }
    void SetTargetPlatform(int32_t platform) { m_TargetPlatform = platform; }
    // Only files of version 13 and above can leave type trees out.
    void SetHasTypeTrees(bool hasTypeTrees) { m_HasTypeTrees = hasTypeTrees; }

    uint32_t AddType(const Type& type);
    // The returned record may be changed until the next AddObject.
    ObjectRecord& AddObject(int64_t pathID, uint32_t typeIndex, const void* bytes, size_t size);
    // The object's stream form; in a big-endian file every scalar and count is reversed along the object's
    // generated type tree.
    ObjectRecord& AddObject(int64_t pathID, uint32_t typeIndex, Object& object);
    void AddScriptReference(int32_t fileIndex, int64_t pathID);
    void AddExternalReference(const char* pathName, const uint32_t guid[4], int32_t type);
    size_t GetObjectCount() const { return m_Objects.size(); }

    // Objects are written in the order they were added; their data is placed at multiples of 8.
    void Write(dynamic_array<uint8_t>& out, Layout* layout = nullptr) const;
    [[nodiscard]] bool WriteToFile(const char* path, Layout* layout = nullptr) const;

private:
    struct Script
    {
        int32_t fileIndex;
        int64_t pathID;
    };
    struct External
    {
        EngineString pathName;
        uint32_t guid[4];
        int32_t type;
    };

    void WriteMetadata(dynamic_array<uint8_t>& out, const dynamic_array<uint32_t>& byteStarts,
                       dynamic_array<size_t>& objectRecords) const;

    int m_FormatVersion;
    bool m_BigEndian;
    bool m_HasTypeTrees = true;
    int32_t m_TargetPlatform = 9;
    EngineString m_EngineVersion;
    dynamic_array<Type> m_Types{kMemDefault};
    std::vector<ObjectRecord, stl_allocator<ObjectRecord, kMemDefault>> m_Objects;
    dynamic_array<Script> m_Scripts{kMemDefault};
    std::vector<External, stl_allocator<External, kMemDefault>> m_Externals;
};

// Reverses every scalar and count of stream-written data in place, walking the data along the tree that
// describes it; used to turn a little-endian object into its big-endian twin.
void SwapStreamDataByTypeTree(const TypeTree& tree, dynamic_array<uint8_t>& data);
