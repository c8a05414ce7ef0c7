/*
 * Builds a serialized file in memory from types, objects, script references and externals gathered
 * beforehand, and can save it to disk. Types come before their objects, since objects name them by
 * index. Write places the object data, has WriteMetadata describe it in a separate buffer, then
 * joins header, metadata and data in the order the format version asks for. Objects passed as live
 * instances are streamed and, for a big-endian file, reversed along their type tree; raw bytes are
 * taken as they are, so the caller must supply them in the file's byte order.
 */
#include "Tools/Serialize/SerializedFileWriter.h"

#include <cstdio>
#include <cstring>

#include "Runtime/Core/Assert.h"
#include "Runtime/Core/Utilities/EngineVersion.h"
#include "Runtime/Objects/Object.h"
#include "Runtime/Serialize/SerializedFile.h"
#include "Runtime/Serialize/TransferBase.h"
#include "Runtime/Serialize/TransferFlags.h"
#include "Runtime/Serialize/TransferUtility.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Runtime/Serialize/TypeTreeGenerator.h"
#include "Tools/Serialize/TypeTreeWriter.h"

namespace
{
constexpr size_t kHeaderSize = 20;
constexpr size_t kObjectAlignment = 8;
constexpr size_t kDataAlignment = 16;
constexpr int32_t kNovaBehaviourClassID = 114;

size_t AlignUp(size_t value, size_t alignment)
{
    // Works only for powers of two, as the mask clears the low bits: 20 with alignment 8 gives 27
    // & ~7 = 24, and 24 stays 24.
    return (value + alignment - 1) & ~(alignment - 1);
}

// Appends metadata fields in the file's byte order; padding counts from the metadata's first byte.
class MetadataWriter
{
public:
    MetadataWriter(dynamic_array<uint8_t>& out, bool bigEndian)
        : m_Out(out), m_Start(out.size()), m_BigEndian(bigEndian)
    {
    }

    template <typename T> void Write(T value)
    {
        if (m_BigEndian)
            value = SwapBytes(value);
        WriteBytes(&value, sizeof(value));
    }

    void WriteWords(const uint32_t (&words)[4])
    {
        for (uint32_t word : words)
            Write(word);
    }

    void WriteString(const char* text) { WriteBytes(text, std::strlen(text) + 1); }

    void AlignTo4()
    {
        while ((m_Out.size() - m_Start) % 4 != 0)
            m_Out.push_back(0);
    }

    void WriteBytes(const void* bytes, size_t size)
    {
        const size_t at = m_Out.size();
        m_Out.resize_uninitialized(at + size);
        if (size != 0)
            std::memcpy(m_Out.data() + at, bytes, size);
    }

    size_t Position() const { return m_Out.size(); }

private:
    dynamic_array<uint8_t>& m_Out;
    size_t m_Start;
    bool m_BigEndian;
};

void PutBigEndian32(uint8_t* bytes, uint32_t value)
{
    bytes[0] = static_cast<uint8_t>(value >> 24);
    bytes[1] = static_cast<uint8_t>(value >> 16);
    bytes[2] = static_cast<uint8_t>(value >> 8);
    bytes[3] = static_cast<uint8_t>(value);
}

void ReverseBytes(uint8_t* bytes, size_t size)
{
    for (size_t i = 0; i < size / 2; ++i)
    {
        const uint8_t keep = bytes[i];
        bytes[i] = bytes[size - 1 - i];
        bytes[size - 1 - i] = keep;
    }
}

void SwapNode(const TypeTreeIterator& node, dynamic_array<uint8_t>& data, size_t& position)
{
    const TypeTreeNode& stored = node.GetNode();
    const TypeTreeIterator firstChild = node.FirstChild();
    if (stored.m_IsArray != 0)
    {
        VANTO_ASSERT(position + 4 <= data.size());
        uint32_t count = 0;
        // The count is read before it is reversed, so the data must still be in the host's order.
        // A second pass would not undo the first: on a little-endian host a count of 3 would be
        // read back as 50331648.
        std::memcpy(&count, data.data() + position, sizeof(count));
        ReverseBytes(data.data() + position, sizeof(count));
        position += sizeof(count);
        // An array node's first child describes the count handled above; the second describes the
        // elements and is walked again for each one.
        const TypeTreeIterator element = firstChild.Next();
        for (uint32_t i = 0; i < count; ++i)
            SwapNode(element, data, position);
    }
    else if (!firstChild.IsNull())
    {
        for (TypeTreeIterator child = firstChild; !child.IsNull(); child = child.Next())
            SwapNode(child, data, position);
    }
    else
    {
        // Only leaves are reversed as a unit: 01 02 03 04 becomes 04 03 02 01, and a single byte
        // stays as it is.
        const size_t size = static_cast<size_t>(stored.m_ByteSize);
        VANTO_ASSERT(stored.m_ByteSize >= 0 && position + size <= data.size());
        ReverseBytes(data.data() + position, size);
        position += size;
    }
    // Padding is skipped, not reversed, and counts from the start of the object's data: a count
    // and three single bytes end at 7, and the flag moves the position on to 8.
    if ((stored.m_MetaFlag & TransferMetaFlags::AlignAfter) != 0)
        position = AlignUp(position, 4);
}
} // namespace

void SwapStreamDataByTypeTree(const TypeTree& tree, dynamic_array<uint8_t>& data)
{
    size_t position = 0;
    SwapNode(tree.Root(), data, position);
}

SerializedFileWriter::SerializedFileWriter(int formatVersion, bool bigEndian)
    : m_FormatVersion(formatVersion), m_BigEndian(bigEndian), m_EngineVersion(kEngineVersionText)
{
    VANTO_ASSERT(formatVersion >= 2 && formatVersion <= SerializedFile::kMaxSupportedFormatVersion);
}

uint32_t SerializedFileWriter::AddType(const Type& type)
{
    m_Types.push_back(type);
    return static_cast<uint32_t>(m_Types.size() - 1);
}

SerializedFileWriter::ObjectRecord& SerializedFileWriter::AddObject(int64_t pathID, uint32_t typeIndex,
                                                                    const void* bytes, size_t size)
{
    VANTO_ASSERT(typeIndex < m_Types.size());
    ObjectRecord& record = m_Objects.emplace_back();
    record.pathID = pathID;
    record.typeIndex = typeIndex;
    const int32_t classID = m_Types[typeIndex].classID;
    // Script types keep their own negative ID in the type list, while their objects carry 114: a
    // type with -3 gives a record whose classID is 114.
    record.classID = static_cast<int16_t>(classID < 0 ? kNovaBehaviourClassID : classID);
    record.stripped = m_Types[typeIndex].stripped;
    record.scriptIndex = m_Types[typeIndex].scriptIndex;
    record.data.assign(static_cast<const uint8_t*>(bytes), static_cast<const uint8_t*>(bytes) + size);
    return record;
}

SerializedFileWriter::ObjectRecord& SerializedFileWriter::AddObject(int64_t pathID, uint32_t typeIndex, Object& object)
{
    dynamic_array<uint8_t> data(kMemDefault);
    WriteObjectToVector(object, data, 0);
    if (m_BigEndian)
    {
        // The tree must describe exactly the bytes written above, as the walk has nothing else to
        // keep it in step; one field more or less would reverse the wrong groups of bytes from
        // there on.
        TypeTree tree(kMemTypeTree);
        GenerateTypeTree(object, tree, 0);
        SwapStreamDataByTypeTree(tree, data);
    }
    return AddObject(pathID, typeIndex, data.data(), data.size());
}

void SerializedFileWriter::AddScriptReference(int32_t fileIndex, int64_t pathID)
{
    m_Scripts.push_back({fileIndex, pathID});
}

void SerializedFileWriter::AddExternalReference(const char* pathName, const uint32_t guid[4], int32_t type)
{
    External& external = m_Externals.emplace_back();
    external.pathName = pathName;
    // The guid parameter is really a pointer, so the size is taken from the member: 16 bytes,
    // which the caller's array must hold.
    std::memcpy(external.guid, guid, sizeof(external.guid));
    external.type = type;
}

void SerializedFileWriter::WriteMetadata(dynamic_array<uint8_t>& out, const dynamic_array<uint32_t>& byteStarts,
                                         dynamic_array<size_t>& objectRecords) const
{
    const int version = m_FormatVersion;
    // Before 13 the file has no flag to say that trees are absent, so they are written whatever
    // SetHasTypeTrees was given.
    const bool hasTypeTrees = version < 13 || m_HasTypeTrees;
    MetadataWriter writer(out, m_BigEndian);
    if (version >= 7)
        writer.WriteString(m_EngineVersion.c_str());
    if (version >= 8)
        writer.Write(m_TargetPlatform);
    if (version >= 13)
        writer.Write(static_cast<uint8_t>(m_HasTypeTrees ? 1 : 0));

    writer.Write(static_cast<uint32_t>(m_Types.size()));
    for (const Type& type : m_Types)
    {
        writer.Write(type.classID);
        if (version >= 16)
            writer.Write(static_cast<uint8_t>(type.stripped ? 1 : 0));
        if (version >= 17)
            writer.Write(type.scriptIndex);
        if (version >= 13)
        {
            // The script ID is present only for script types, so from 13 on the words written here
            // take 32 bytes for them and 16 for other types.
            if (type.classID < 0 || type.classID == kNovaBehaviourClassID)
                writer.WriteWords(type.scriptID);
            writer.WriteWords(type.oldTypeHash);
        }
        if (hasTypeTrees)
        {
            // WriteTypeTree appends to the same array directly. MetadataWriter takes its position
            // from the array's size, so its next field lands right after the tree.
            VANTO_ASSERT(type.tree != nullptr);
            WriteTypeTree(*type.tree, version, m_BigEndian, out);
        }
    }

    if (version >= 7 && version <= 13)
        writer.Write(uint32_t(0));

    writer.Write(static_cast<uint32_t>(m_Objects.size()));
    objectRecords.clear();
    for (size_t i = 0; i < m_Objects.size(); ++i)
    {
        const ObjectRecord& object = m_Objects[i];
        if (version >= 14)
        {
            writer.AlignTo4();
            writer.Write(object.pathID);
        }
        else
            writer.Write(static_cast<int32_t>(object.pathID));
        // Taken after the path ID, so that it marks the byte start field; the offset is still
        // relative to the metadata buffer.
        objectRecords.push_back(writer.Position());
        writer.Write(byteStarts[i]);
        writer.Write(static_cast<uint32_t>(object.data.size()));
        // The tail of a record varies by version. In 15 it holds class ID twice (32 and 16 bits),
        // script index and stripped flag, 25 bytes with the fields before it, so the next record
        // needs three bytes of padding; in 17 it is just the type index, 20 bytes in all.
        writer.Write(version >= 16 ? object.typeIndex : static_cast<uint32_t>(m_Types[object.typeIndex].classID));
        if (version < 16)
            writer.Write(object.classID);
        if (version < 11)
            writer.Write(uint16_t(0));
        else if (version <= 16)
            writer.Write(object.scriptIndex);
        if (version == 15 || version == 16)
            writer.Write(static_cast<uint8_t>(object.stripped ? 1 : 0));
    }

    if (version >= 11)
    {
        writer.Write(static_cast<uint32_t>(m_Scripts.size()));
        for (const Script& script : m_Scripts)
        {
            writer.Write(script.fileIndex);
            if (version >= 14)
            {
                writer.AlignTo4();
                writer.Write(script.pathID);
            }
            else
                writer.Write(static_cast<int32_t>(script.pathID));
        }
    }

    writer.Write(static_cast<uint32_t>(m_Externals.size()));
    for (const External& external : m_Externals)
    {
        if (version >= 6)
            writer.WriteString("");
        if (version >= 5)
        {
            writer.WriteWords(external.guid);
            writer.Write(external.type);
        }
        writer.WriteString(external.pathName.c_str());
    }

    if (version >= 5)
        writer.WriteString("");
}

void SerializedFileWriter::Write(dynamic_array<uint8_t>& out, Layout* layout) const
{
    const int version = m_FormatVersion;
    const bool metadataFirst = version >= 9;

    // Object data positions relative to the data offset: after the header for old files, whose data offset is 0.
    dynamic_array<uint32_t> byteStarts(kMemDefault);
    // Positions do not depend on the metadata's length, so they can be fixed before it is written.
    // Objects of 5 and 3 bytes start at 0 and 8 from version 9, and at 24 and 32 before it.
    size_t dataSize = metadataFirst ? 0 : kHeaderSize;
    for (const ObjectRecord& object : m_Objects)
    {
        dataSize = AlignUp(dataSize, kObjectAlignment);
        byteStarts.push_back(static_cast<uint32_t>(dataSize));
        dataSize += object.data.size();
    }

    dynamic_array<uint8_t> metadata(kMemDefault);
    dynamic_array<size_t> objectRecords(kMemDefault);
    WriteMetadata(metadata, byteStarts, objectRecords);

    out.clear();
    size_t metadataStart = 0;
    size_t dataOffset = 0;
    uint32_t storedMetadataSize = 0;
    if (metadataFirst)
    {
        metadataStart = kHeaderSize;
        // With 100 bytes of metadata the data begins at 120 rounded up to 128. A multiple of 16
        // here keeps the objects' multiples of 8 valid as file offsets.
        dataOffset = AlignUp(kHeaderSize + metadata.size(), kDataAlignment);
        storedMetadataSize = static_cast<uint32_t>(metadata.size());
        out.resize_initialized(dataOffset + dataSize, 0);
        out[16] = m_BigEndian ? 1 : 0;
        std::memcpy(out.data() + metadataStart, metadata.data(), metadata.size());
    }
    else
    {
        // If the data ends at 35, the byte-order byte sits at 40 and the metadata runs from 41 to
        // the end of the file. The stored size counts that byte too, hence the added one.
        const size_t metadataBlock = AlignUp(dataSize, kObjectAlignment);
        metadataStart = metadataBlock + 1;
        storedMetadataSize = static_cast<uint32_t>(metadata.size() + 1);
        out.resize_initialized(metadataBlock + storedMetadataSize, 0);
        out[metadataBlock] = m_BigEndian ? 1 : 0;
        std::memcpy(out.data() + metadataStart, metadata.data(), metadata.size());
    }
    for (size_t i = 0; i < m_Objects.size(); ++i)
    {
        const dynamic_array<uint8_t>& data = m_Objects[i].data;
        if (!data.empty())
            std::memcpy(out.data() + dataOffset + byteStarts[i], data.data(), data.size());
    }
    // The header words are big-endian in either kind of file, so they can be read before the byte
    // order is known.
    PutBigEndian32(out.data(), storedMetadataSize);
    PutBigEndian32(out.data() + 4, static_cast<uint32_t>(out.size()));
    PutBigEndian32(out.data() + 8, static_cast<uint32_t>(version));
    PutBigEndian32(out.data() + 12, static_cast<uint32_t>(dataOffset));

    if (layout != nullptr)
    {
        layout->metadataStart = metadataStart;
        layout->metadataSize = storedMetadataSize;
        layout->dataOffset = dataOffset;
        layout->objectRecords.clear();
        // Turns offsets within the metadata buffer into offsets within the file.
        for (size_t record : objectRecords)
            layout->objectRecords.push_back(metadataStart + record);
    }
}

bool SerializedFileWriter::WriteToFile(const char* path, Layout* layout) const
{
    dynamic_array<uint8_t> bytes(kMemDefault);
    // The layout is filled before the file is opened, so it is set even when the result is false.
    Write(bytes, layout);
    FILE* file = std::fopen(path, "wb");
    if (file == nullptr)
        return false;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // fclose is called first so that the file is closed even after a short write; its result
    // counts because buffered bytes may fail to be written only at that point.
    return std::fclose(file) == 0 && written;
}
