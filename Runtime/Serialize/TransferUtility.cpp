#include "Runtime/Serialize/TransferUtility.h"

#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Objects/Object.h"
#include "Runtime/Serialize/MemoryCacheReader.h"
#include "Runtime/Serialize/MemoryCacheWriter.h"
#include "Runtime/Serialize/StreamReader.h"
#include "Runtime/Serialize/StreamWriter.h"
#include "Runtime/Serialize/TransferFlags.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Runtime/Serialize/TypeTreeGenerator.h"

void WriteObjectToVector(Object& object, dynamic_array<uint8_t>& data, uint32_t flags)
{
    data.clear();
    MemoryCacheWriter cache(data);
    StreamWriter writer(flags);
    writer.GetCachedWriter().InitWrite(cache);
    object.TransferWrite(writer);
    const size_t written = writer.GetCachedWriter().GetPosition();
    if (!writer.GetCachedWriter().CompleteWriting() || written != data.size())
        ErrorString("Error while writing serialized data.");
}

void ReadObjectFromVector(Object& object, const dynamic_array<uint8_t>& data, uint32_t flags)
{
    MemoryCacheReader cache(data);
    StreamReader reader(flags, object.GetMemoryLabel());
    reader.GetCachedReader().InitRead(cache, 0, data.size());
    object.TransferRead(reader);
    if (reader.GetCachedReader().End() > data.size())
        ErrorString("Error while reading serialized data.");
}

void CopySerialized(Object& source, Object& destination)
{
    const char* const kMismatch = "Source and Destination Types do not match";
    if (source.GetType()->runtimeTypeIndex != destination.GetType()->runtimeTypeIndex)
    {
        ErrorString(kMismatch);
        return;
    }
    if (source.NeedsTypeTreeCheck(destination))
    {
        TypeTree sourceTree(kMemSerialization);
        TypeTree destinationTree(kMemSerialization);
        GenerateTypeTree(source, sourceTree, TransferFlags::IgnoreGameObjectLink);
        GenerateTypeTree(destination, destinationTree, TransferFlags::IgnoreGameObjectLink);
        if (!IsTypeTreeEqual(sourceTree.Root(), destinationTree.Root()))
        {
            ErrorString(kMismatch);
            return;
        }
    }
    dynamic_array<uint8_t> data(kMemSerialization);
    WriteObjectToVector(source, data, TransferFlags::IgnoreGameObjectLink);
    ReadObjectFromVector(destination, data, TransferFlags::IgnoreGameObjectLink);
    destination.CheckConsistency();
    destination.AwakeFromLoad(0);
}
