#pragma once

// Help for the particle transfer tests: the big-endian form of written stream bytes, rebuilt from the
// object's type tree, a remapper that records the references it visits, and a record read back in every kind.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "Runtime/Animation/AnimationTransferTestSupport.h"
#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Serialize/ReferenceRemapper.h"
#include "Runtime/Serialize/TransferFlags.h"
#include "Runtime/Serialize/TypeTree.h"

namespace particletests
{
inline size_t AlignedToFour(size_t position)
{
    return (position + 3u) & ~size_t(3u);
}

// Rewrites little-endian stream bytes of `node` from `position` as a big-endian writer lays them out;
// returns the position after the node.
inline size_t SwapNodeBytes(const TypeTreeIterator& node, dynamic_array<uint8_t>& bytes, size_t position)
{
    const TypeTreeNode& info = node.GetNode();
    if (info.m_IsArray != 0)
    {
        uint32_t count = 0;
        std::memcpy(&count, bytes.data() + position, 4);
        std::reverse(bytes.data() + position, bytes.data() + position + 4);
        position += 4;
        const TypeTreeIterator element = node.FirstChild().Next();
        for (uint32_t i = 0; i < count; ++i)
            position = SwapNodeBytes(element, bytes, position);
    }
    else if (node.FirstChild().IsNull())
    {
        // A 32-bit colour keeps its byte order in either file.
        if (std::strcmp(node.GetName(), "rgba") != 0)
            std::reverse(bytes.data() + position, bytes.data() + position + info.m_ByteSize);
        position += static_cast<size_t>(info.m_ByteSize);
    }
    else
        for (TypeTreeIterator child = node.FirstChild(); !child.IsNull(); child = child.Next())
            position = SwapNodeBytes(child, bytes, position);
    if ((info.m_MetaFlag & TransferMetaFlags::AlignAfter) != 0)
        position = AlignedToFour(position);
    return position;
}

// Keeps every identifier it is shown.
class ParticleRecordingRemap final : public GenerateIDFunctor
{
public:
    int32_t GenerateInstanceID(int32_t instanceID, uint32_t) override
    {
        visited.push_back(instanceID);
        return instanceID;
    }
    std::vector<int32_t> visited;
};

template <typename T> std::vector<uint8_t> WrittenBytes(T& record)
{
    const dynamic_array<uint8_t> bytes = WriteAnimationRecord(record);
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

// Every kind reads back the written record so that writing it again gives the same bytes.
template <typename T> void ExpectEveryKindReadsWhatWasWritten(T& written)
{
    const dynamic_array<uint8_t> bytes = WriteAnimationRecord(written);
    const std::vector<uint8_t> expected(bytes.begin(), bytes.end());
    TypeTree tree(kMemTest);
    GenerateAnimationRecordTree(written, tree);
    dynamic_array<uint8_t> swapped = bytes;
    ASSERT_EQ(SwapNodeBytes(tree.Root(), swapped, 0), bytes.size()) << "the tree describes every written byte";

    T plain;
    ASSERT_TRUE(ReadAnimationRecord<StreamReader>(bytes, plain));
    EXPECT_EQ(WrittenBytes(plain), expected) << "stream read";
    T fromSwapped;
    ASSERT_TRUE(ReadAnimationRecord<SwappedStreamReader>(swapped, fromSwapped));
    EXPECT_EQ(WrittenBytes(fromSwapped), expected) << "swapped stream read";
    T checked;
    ASSERT_TRUE(ReadAnimationRecordChecked(tree, bytes, checked));
    EXPECT_EQ(WrittenBytes(checked), expected) << "checked read";
    T checkedSwapped;
    ASSERT_TRUE(ReadAnimationRecordChecked(tree, swapped, checkedSwapped, nullptr, TransferFlags::SwapEndianness));
    EXPECT_EQ(WrittenBytes(checkedSwapped), expected) << "checked swapped read";
}
} // namespace particletests
