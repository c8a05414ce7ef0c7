#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Serialize/MemoryCacheReader.h"
#include "Runtime/Serialize/MemoryCacheWriter.h"
#include "Runtime/Serialize/ReferenceRemapper.h"
#include "Runtime/Serialize/StreamReader.h"
#include "Runtime/Serialize/StreamWriter.h"
#include "Runtime/Serialize/SwappedStreamReader.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Runtime/Serialize/TypeTreeGenerator.h"
#include "Runtime/Serialize/TypeTreeSafeReader.h"

// Runs the animation records through the transfer kinds as their owners do: the record is the root, and
// the user data (a blob's allocator) is set before the transfer.

template <typename T> dynamic_array<uint8_t> WriteAnimationRecord(T& record, void* userData = nullptr)
{
    dynamic_array<uint8_t> bytes(kMemTest);
    MemoryCacheWriter cache(bytes);
    StreamWriter writer(0);
    writer.SetUserData(userData);
    writer.GetCachedWriter().InitWrite(cache);
    record.Transfer(writer);
    EXPECT_TRUE(writer.GetCachedWriter().CompleteWriting());
    return bytes;
}

// Whether the read stayed inside the data; every byte must have been read.
template <typename Reader, typename T>
bool ReadAnimationRecord(const dynamic_array<uint8_t>& bytes, T& record, void* userData = nullptr)
{
    MemoryCacheReader cache(bytes);
    Reader reader(0, kMemTest);
    reader.SetUserData(userData);
    reader.GetCachedReader().InitRead(cache, 0, bytes.size());
    record.Transfer(reader);
    const bool inside = !reader.GetCachedReader().IsOutOfData();
    const size_t end = reader.GetCachedReader().End();
    if (inside)
    {
        EXPECT_EQ(bytes.size(), end);
    }
    return inside;
}

template <typename T> void GenerateAnimationRecordTree(T& record, TypeTree& tree)
{
    tree.Init();
    TypeTreeGenerator generator(0, tree, &record, sizeof(record));
    generator.BeginTransfer("Base", T::GetTypeString(), &record, 0);
    record.Transfer(generator);
    generator.EndTransfer();
}

template <typename T>
bool ReadAnimationRecordChecked(const TypeTree& tree, const dynamic_array<uint8_t>& bytes, T& record,
                                void* userData = nullptr, uint32_t flags = 0)
{
    MemoryCacheReader cache(bytes);
    TypeTreeSafeReader reader(flags, kMemTest, cache, 0, bytes.size(), tree.Root());
    reader.SetUserData(userData);
    if (reader.BeginTransfer("Base", T::GetTypeString(), nullptr, true) == TypeTreeSafeReader::kNotFound)
        return false;
    record.Transfer(reader);
    reader.EndTransfer();
    return !reader.IsOutOfData();
}

// The first node of the tree with this name (depth first), or a null iterator.
inline TypeTreeIterator FindAnimationTreeNode(const TypeTreeIterator& node, const char* name)
{
    if (std::string(node.GetName()) == name)
        return node;
    for (TypeTreeIterator child = node.FirstChild(); !child.IsNull(); child = child.Next())
    {
        const TypeTreeIterator found = FindAnimationTreeNode(child, name);
        if (!found.IsNull())
            return found;
    }
    return TypeTreeIterator();
}

// Every reference the remapper visits, in order, with the meta flags in force; each is answered with
// its identifier plus 1000.
class AnimationReferenceLog : public GenerateIDFunctor
{
public:
    struct Visit
    {
        int32_t instanceID;
        uint32_t metaFlags;
    };
    int32_t GenerateInstanceID(int32_t instanceID, uint32_t metaFlags) override
    {
        visits.push_back({instanceID, metaFlags});
        return instanceID + 1000;
    }
    std::vector<int32_t> VisitedIDs() const
    {
        std::vector<int32_t> ids;
        for (const Visit& visit : visits)
            ids.push_back(visit.instanceID);
        return ids;
    }
    std::vector<Visit> visits;
};

template <typename T> std::vector<AnimationReferenceLog::Visit> RemapAnimationRecord(T& record, bool writeBack)
{
    AnimationReferenceLog log;
    ReferenceRemapper remapper(0, writeBack);
    remapper.SetGenerateIDFunctor(&log);
    record.Transfer(remapper);
    return log.visits;
}
