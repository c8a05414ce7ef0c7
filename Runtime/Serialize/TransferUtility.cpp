#include "Runtime/Serialize/TransferUtility.h"

#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Objects/Object.h"
#include "Runtime/Serialize/MemoryCacheReader.h"
#include "Runtime/Serialize/MemoryCacheWriter.h"
#include "Runtime/Serialize/StreamReader.h"
#include "Runtime/Serialize/StreamWriter.h"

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
