#pragma once

// Test support: an object's stored form through each transfer kind, and reads of hand-built older layouts
// through their type trees.

#include <cstdint>
#include <type_traits>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Objects/AllTypesForTests.h"
#include "Runtime/Objects/Object.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Serialize/MemoryCacheReader.h"
#include "Runtime/Serialize/MemoryCacheWriter.h"
#include "Runtime/Serialize/ReferenceRemapper.h"
#include "Runtime/Serialize/StreamReader.h"
#include "Runtime/Serialize/StreamWriter.h"
#include "Runtime/Serialize/SwappedStreamReader.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Runtime/Serialize/TypeTreeGenerator.h"
#include "Runtime/Serialize/TypeTreeSafeReader.h"

inline dynamic_array<uint8_t> WriteStored(Object& object)
{
    dynamic_array<uint8_t> bytes(kMemTest);
    MemoryCacheWriter cache(bytes);
    StreamWriter writer(0);
    writer.GetCachedWriter().InitWrite(cache);
    object.TransferWrite(writer);
    EXPECT_TRUE(writer.GetCachedWriter().CompleteWriting());
    return bytes;
}

// Reads with StreamReader, SwappedStreamReader or, with the object's own type tree, TypeTreeSafeReader; false
// when the bytes ran out or were not all used.
template <typename Reader> bool ReadStored(Object& object, const dynamic_array<uint8_t>& bytes)
{
    MemoryCacheReader cache(bytes);
    if constexpr (std::is_same_v<Reader, TypeTreeSafeReader>)
    {
        TypeTree tree(kMemTest);
        GenerateTypeTree(object, tree, 0);
        TypeTreeSafeReader reader(0, kMemTest, cache, 0, bytes.size(), tree.Root());
        return reader.ReadObject(object);
    }
    else
    {
        Reader reader(0, kMemTest);
        reader.GetCachedReader().InitRead(cache, 0, bytes.size());
        if constexpr (std::is_same_v<Reader, SwappedStreamReader>)
            object.TransferSwappedRead(reader);
        else
            object.TransferRead(reader);
        return !reader.GetCachedReader().IsOutOfData() && reader.GetCachedReader().End() == bytes.size();
    }
}

// Writes `stored` (an object laying out an older form) with its type tree and reads it into `read` with the
// type-tree-checked reader.
inline bool ReadThroughTypeTree(Object& stored, Object& read)
{
    TypeTree tree(kMemTest);
    GenerateTypeTree(stored, tree, 0);
    const dynamic_array<uint8_t> bytes = WriteStored(stored);
    MemoryCacheReader cache(bytes);
    TypeTreeSafeReader reader(0, kMemTest, cache, 0, bytes.size(), tree.Root());
    return reader.ReadObject(read);
}

template <typename T> T* NewTestObject()
{
    auto* object = static_cast<T*>(Object::AssignNewInstanceID(VANTO_NEW(T, kMemTest)(kMemTest)));
    object->Reset();
    return object;
}

inline std::vector<uint8_t> AsVector(const dynamic_array<uint8_t>& bytes)
{
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

// Adds `shift` to every non-null reference the remap kind visits, writing back.
inline void RemapStored(Object& object, int32_t shift)
{
    struct Shift final : GenerateIDFunctor
    {
        int32_t by;
        int32_t GenerateInstanceID(int32_t instanceID, uint32_t) override
        {
            return instanceID != 0 ? instanceID + by : 0;
        }
    } functor;
    functor.by = shift;
    ReferenceRemapper remapper(0, true);
    remapper.SetGenerateIDFunctor(&functor);
    object.TransferRemap(remapper);
}
