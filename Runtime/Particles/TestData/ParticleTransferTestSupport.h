#pragma once

// Help for the particle transfer tests: the big-endian form of written stream bytes, rebuilt from the
// object's type tree, and a remapper that records the references it visits.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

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
} // namespace particletests
