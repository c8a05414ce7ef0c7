#include <cstring>
#include <utility>

#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Serialize/CommonString.h"
#include "Runtime/Serialize/TransferBase.h"
#include "Runtime/Serialize/TypeTree.h"

namespace
{
constexpr uint32_t kMaxChildCount = 5000;
constexpr int kMaxDepth = 50;
constexpr size_t kBlobHeaderSize = 8;
constexpr const char* kHeaderInvalidMessage = "Fatal error while reading file. Header is invalid!";

uint32_t LoadU32(const uint8_t* bytes, bool swap)
{
    uint32_t value;
    std::memcpy(&value, bytes, sizeof(value));
    return swap ? SwapBytes(value) : value;
}

void SwapNode(TypeTreeNode& node)
{
    node.m_Version = SwapBytes(node.m_Version);
    node.m_TypeStrOffset = SwapBytes(node.m_TypeStrOffset);
    node.m_NameStrOffset = SwapBytes(node.m_NameStrOffset);
    node.m_ByteSize = SwapBytes(node.m_ByteSize);
    node.m_Index = SwapBytes(node.m_Index);
    node.m_MetaFlag = SwapBytes(node.m_MetaFlag);
}

// A stored reference must name a terminated text: a common one inside the common buffer, an own one
// starting inside the tree's buffer with its terminator before the buffer ends.
bool IsValidStringReference(uint32_t reference, const uint8_t* strings, uint32_t stringSize)
{
    if ((reference & kCommonStringFlag) != 0)
        return (reference & ~kCommonStringFlag) < kCommonStringBufferSize;
    return reference < stringSize && std::memchr(strings + reference, '\0', stringSize - reference) != nullptr;
}

bool ReadBlob(TypeTree& tree, const uint8_t*& cursor, const uint8_t* end, bool swap)
{
    const size_t available = static_cast<size_t>(end - cursor);
    if (available < kBlobHeaderSize)
        return false;
    const uint32_t nodeCount = LoadU32(cursor, swap);
    const uint32_t stringSize = LoadU32(cursor + 4, swap);
    // 64-bit arithmetic: 24 * n + m cannot wrap for 32-bit n and m.
    const uint64_t required = kBlobHeaderSize + uint64_t(nodeCount) * sizeof(TypeTreeNode) + stringSize;
    if (nodeCount == 0 || required > available)
        return false;

    const uint8_t* storedNodes = cursor + kBlobHeaderSize;
    const uint8_t* strings = storedNodes + size_t(nodeCount) * sizeof(TypeTreeNode);
    uint8_t previousLevel = 0;
    for (uint32_t i = 0; i < nodeCount; ++i)
    {
        TypeTreeNode node;
        std::memcpy(&node, storedNodes + size_t(i) * sizeof(TypeTreeNode), sizeof(node));
        if (swap)
            SwapNode(node);
        const bool levelValid = i == 0 ? node.m_Level == 0 : node.m_Level <= previousLevel + 1;
        if (!levelValid || !IsValidStringReference(node.m_TypeStrOffset, strings, stringSize) ||
            !IsValidStringReference(node.m_NameStrOffset, strings, stringSize))
            return false;
        previousLevel = node.m_Level;
    }

    dynamic_array<TypeTreeNode>& nodes = tree.GetNodes();
    nodes.resize_uninitialized(nodeCount, true);
    std::memcpy(nodes.data(), storedNodes, size_t(nodeCount) * sizeof(TypeTreeNode));
    if (swap)
    {
        for (TypeTreeNode& node : nodes)
            SwapNode(node);
    }
    dynamic_array<char>& buffer = tree.GetStringBuffer();
    buffer.resize_uninitialized(stringSize, true);
    if (stringSize != 0)
        std::memcpy(buffer.data(), strings, stringSize);
    // A stored tree describes no object in memory.
    tree.GetByteOffsets().clear();
    cursor = strings + stringSize;
    return true;
}

class RecursiveTreeReader
{
public:
    RecursiveTreeReader(const uint8_t* cursor, const uint8_t* end, int formatVersion, bool swap)
        : m_Cursor(cursor), m_End(end), m_FormatVersion(formatVersion), m_Swap(swap)
    {
    }

    const uint8_t* GetCursor() const { return m_Cursor; }

    bool ReadNode(TypeTree& tree, size_t position, int depth)
    {
        const char* typeName = nullptr;
        const char* fieldName = nullptr;
        uint32_t byteSize = 0;
        uint32_t index = 0xFFFFFFFFu;
        uint32_t isArray = 0;
        uint32_t version = 0;
        uint32_t metaFlags = 0;
        uint32_t childCount = 0;
        if (!ReadText(typeName) || !ReadText(fieldName) || !ReadU32(byteSize))
            return false;
        if (m_FormatVersion == 2 && !Skip(4))
            return false;
        if (m_FormatVersion != 3 && !ReadU32(index))
            return false;
        if (!ReadU32(isArray) || !ReadU32(version))
            return false;
        if (m_FormatVersion != 3 && !ReadU32(metaFlags))
            return false;
        if (!ReadU32(childCount))
            return false;

        // Older writers stored the sized integer names; the running code names them "int" and "unsigned int".
        if (std::strcmp(typeName, "SInt32") == 0)
            typeName = "int";
        else if (std::strcmp(typeName, "UInt32") == 0)
            typeName = "unsigned int";
        TypeTreeNode& node = tree.GetNodes()[position];
        tree.SetString(node.m_TypeStrOffset, typeName);
        tree.SetString(node.m_NameStrOffset, fieldName);
        node.m_ByteSize = static_cast<int32_t>(byteSize);
        node.m_Index = static_cast<int32_t>(index);
        node.m_IsArray = static_cast<uint8_t>(isArray & 0xFF);
        node.m_Version = static_cast<int16_t>(version);
        node.m_MetaFlag = metaFlags;

        if (childCount > kMaxChildCount || (childCount != 0 && depth + 1 >= kMaxDepth))
        {
            ReportLogMessage(kHeaderInvalidMessage, 0, "", __LINE__, kLogModeError, 0, 0, 0);
            return false;
        }
        for (uint32_t i = 0; i < childCount; ++i)
        {
            const size_t child = tree.AddChild(TypeTreeIterator(&tree, position)).GetPosition();
            if (!ReadNode(tree, child, depth + 1))
                return false;
        }
        return true;
    }

private:
    bool ReadU32(uint32_t& value)
    {
        if (m_End - m_Cursor < 4)
            return false;
        value = LoadU32(m_Cursor, m_Swap);
        m_Cursor += 4;
        return true;
    }

    bool Skip(size_t bytes)
    {
        if (static_cast<size_t>(m_End - m_Cursor) < bytes)
            return false;
        m_Cursor += bytes;
        return true;
    }

    bool ReadText(const char*& text)
    {
        if (m_Cursor == m_End)
            return false;
        const void* terminator = std::memchr(m_Cursor, '\0', static_cast<size_t>(m_End - m_Cursor));
        if (terminator == nullptr)
            return false;
        text = reinterpret_cast<const char*>(m_Cursor);
        m_Cursor = static_cast<const uint8_t*>(terminator) + 1;
        return true;
    }

    const uint8_t* m_Cursor;
    const uint8_t* m_End;
    int m_FormatVersion;
    bool m_Swap;
};
} // namespace

bool TypeTree::ReadFromFile(TypeTree& tree, const uint8_t*& cursor, const uint8_t* end, int formatVersion, bool swap)
{
    if (cursor > end)
        return false;
    if (IsBlobFormat(formatVersion))
        return ReadBlob(tree, cursor, end, swap);

    // The stored root fills the tree's existing root and its children are added after the nodes the
    // tree already holds. The read works on a copy so that a failure leaves the caller's tree as it was.
    TypeTree scratch(tree);
    RecursiveTreeReader reader(cursor, end, formatVersion, swap);
    if (!reader.ReadNode(scratch, 0, 0))
        return false;
    tree = std::move(scratch);
    cursor = reader.GetCursor();
    return true;
}
