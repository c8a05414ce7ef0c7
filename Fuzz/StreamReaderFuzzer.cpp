// Reads the input's bytes into a fresh object of the class it names, through the stream reader or the
// byte-swapping one, as a serialized file's objects are read when their layout matches, then frees it.
#include <cstddef>
#include <cstdint>

#include "Fuzz/FuzzEngine.h"
#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Objects/Object.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Objects/TypeRegistry.h"
#include "Runtime/Serialize/MemoryCacheReader.h"
#include "Runtime/Serialize/StreamReader.h"
#include "Runtime/Serialize/SwappedStreamReader.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    InitializeEngineForFuzzing();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < kStreamInputHeaderSize)
        return 0;
    const int32_t classID = data[0] | (data[1] << 8);
    const bool swapped = (data[2] & 1) != 0;
    Object* object =
        Object::Produce(GetTypeRegistry().FindTypeByPersistentID(classID), 0, kMemBaseObject, kCreateObjectDefault);
    if (object == nullptr)
        return 0;

    dynamic_array<uint8_t> bytes(kMemSerialization);
    bytes.assign(data + kStreamInputHeaderSize, data + size);
    MemoryCacheReader cache(bytes);
    // The flags a serialized file's read carries: the file's 0x100, 0x1 always, 0x200 when swapped.
    if (swapped)
    {
        SwappedStreamReader reader(0x301, kMemSerialization);
        reader.GetCachedReader().InitRead(cache, 0, bytes.size());
        object->TransferSwappedRead(reader);
    }
    else
    {
        StreamReader reader(0x101, kMemSerialization);
        reader.GetCachedReader().InitRead(cache, 0, bytes.size());
        object->TransferRead(reader);
    }
    DestroyAndFreeObject(object);
    return 0;
}
