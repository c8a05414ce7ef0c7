#pragma once

#include <gtest/gtest.h>

#include <cstdint>

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Objects/Object.h"
#include "Runtime/Serialize/MemoryCacheReader.h"
#include "Runtime/Serialize/MemoryCacheWriter.h"
#include "Runtime/Serialize/ReferenceRemapper.h"
#include "Runtime/Serialize/StreamReader.h"
#include "Runtime/Serialize/StreamWriter.h"
#include "Runtime/Serialize/SwappedStreamReader.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Runtime/Serialize/TypeTreeGenerator.h"
#include "Runtime/Serialize/TypeTreeSafeReader.h"

// The object's stream form, as the persistence manager writes it.
inline dynamic_array<uint8_t> WriteObjectBytes(Object& object, uint32_t flags = 0)
{
    dynamic_array<uint8_t> bytes(kMemTest);
    MemoryCacheWriter cache(bytes);
    StreamWriter writer(flags);
    writer.GetCachedWriter().InitWrite(cache);
    object.TransferWrite(writer);
    EXPECT_TRUE(writer.GetCachedWriter().CompleteWriting());
    return bytes;
}

inline void ReadObjectBytes(Object& object, const dynamic_array<uint8_t>& bytes)
{
    MemoryCacheReader cache(bytes);
    StreamReader reader(0, kMemTest);
    reader.GetCachedReader().InitRead(cache, 0, bytes.size());
    object.TransferRead(reader);
}

// Reads the stream form written in the other byte order into `object`.
inline void ReadSwappedObjectBytes(Object& object, const dynamic_array<uint8_t>& bytes)
{
    MemoryCacheReader cache(bytes);
    SwappedStreamReader reader(TransferFlags::SwapEndianness, kMemTest);
    reader.GetCachedReader().InitRead(cache, 0, bytes.size());
    object.TransferSwappedRead(reader);
}

// Reads `bytes` into `object` through a stored type tree, as a file of an older layout is read.
inline bool SafeReadObjectBytes(const TypeTree& tree, const dynamic_array<uint8_t>& bytes, Object& object)
{
    MemoryCacheReader cache(bytes);
    TypeTreeSafeReader reader(0, kMemTest, cache, 0, bytes.size(), tree.Root());
    return reader.ReadObject(object);
}

// Reads `stored`'s stream form into `object` through `stored`'s generated type tree.
inline bool SafeReadObject(Object& stored, Object& object)
{
    TypeTree tree(kMemTest);
    GenerateTypeTree(stored, tree, 0);
    return SafeReadObjectBytes(tree, WriteObjectBytes(stored), object);
}

// Hands every reference of the object to `functor` and stores its answers.
inline void RemapObjectReferences(Object& object, GenerateIDFunctor& functor)
{
    ReferenceRemapper remapper(0, true);
    remapper.SetGenerateIDFunctor(&functor);
    object.TransferRemap(remapper);
}
