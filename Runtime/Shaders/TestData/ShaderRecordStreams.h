#pragma once

#include <cstdint>
#include <vector>

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Objects/AllTypesForTests.h"
#include "Runtime/Objects/Object.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Serialize/MemoryCacheReader.h"
#include "Runtime/Serialize/MemoryCacheWriter.h"
#include "Runtime/Serialize/StreamReader.h"
#include "Runtime/Serialize/StreamWriter.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Runtime/Serialize/TypeTreeGenerator.h"
#include "Runtime/Serialize/TypeTreeSafeReader.h"

// Reads a shader record's stream form with Reader (StreamReader or SwappedStreamReader); false when the
// bytes ran out or were not all used.
template <typename Reader, typename Record> bool ReadShaderRecord(const uint8_t* data, size_t size, Record& record)
{
    dynamic_array<uint8_t> bytes(kMemSerialization);
    bytes.assign(data, data + size);
    MemoryCacheReader cache(bytes);
    Reader reader(0, kMemSerialization);
    reader.GetCachedReader().InitRead(cache, 0, bytes.size());
    record.Transfer(reader);
    const bool outOfData = reader.GetCachedReader().IsOutOfData();
    return !outOfData && reader.GetCachedReader().End() == bytes.size();
}

template <typename Reader, typename Record> bool ReadShaderRecord(const std::vector<uint8_t>& bytes, Record& record)
{
    return ReadShaderRecord<Reader>(bytes.data(), bytes.size(), record);
}

// Writes `stored` (a record in an older or foreign layout) with its type tree, then reads the bytes into
// `record` with the type-tree-checked reader, as a serialized file of another version would be read.
template <typename Stored, typename Record> bool ReadShaderRecordThroughTypeTree(Stored& stored, Record& record)
{
    class RecordOwner : public EditorExtension
    {
    public:
        explicit RecordOwner(Record& owned) : EditorExtension(kMemSerialization), m_Record(owned) {}
        const TypeRecord* GetType() const override { return &TypeOf::TextAsset; }
        void TransferSafeRead(TypeTreeSafeReader& transfer) override { transfer.Transfer(m_Record, "record"); }

    private:
        Record& m_Record;
    };

    EnsureAllTypesInitialized();
    TypeTree tree(kMemSerialization);
    tree.Init();
    TypeTreeGenerator generator(0, tree, nullptr, 0);
    generator.BeginTransfer("Base", "TextAsset", nullptr, 0);
    generator.Transfer(stored, "record");
    generator.EndTransfer();

    dynamic_array<uint8_t> bytes(kMemSerialization);
    {
        MemoryCacheWriter cache(bytes);
        StreamWriter writer(0);
        writer.GetCachedWriter().InitWrite(cache);
        stored.Transfer(writer);
        if (!writer.GetCachedWriter().CompleteWriting())
            return false;
    }
    RecordOwner owner(record);
    MemoryCacheReader cache(bytes);
    TypeTreeSafeReader reader(0, kMemSerialization, cache, 0, bytes.size(), tree.Root());
    return reader.ReadObject(owner);
}
