#include "Runtime/Serialize/TypeTree.h"

#include <cstring>

#include "Runtime/Core/Assert.h"
#include "Runtime/Serialize/CommonString.h"

namespace
{
constexpr uint32_t kNoByteOffset = 0xFFFFFFFFu;
constexpr uint32_t kAlignAfterFlag = 0x4000;

TypeTreeNode MakeNode(uint8_t level)
{
    return TypeTreeNode{1, level, 0, 0, 0, -1, -1, 0};
}
} // namespace

TypeTree::TypeTree(MemLabelIdentifier label) : m_Nodes(label), m_StringBuffer(label), m_ByteOffsets(label)
{
    Init();
}

void TypeTree::Init()
{
    m_Nodes.clear();
    m_Nodes.push_back(MakeNode(0));
    m_StringBuffer.clear();
    m_ByteOffsets.clear();
}

TypeTreeIterator TypeTree::AddChild(const TypeTreeIterator& parent)
{
    VANTO_ASSERT(parent.GetTree() == this);
    const uint8_t parentLevel = m_Nodes[parent.GetPosition()].m_Level;
    VANTO_ASSERT(parentLevel < 0xFF);
    m_Nodes.push_back(MakeNode(static_cast<uint8_t>(parentLevel + 1)));
    return TypeTreeIterator(this, m_Nodes.size() - 1);
}

void TypeTree::SetString(uint32_t& slot, const char* text)
{
    const int32_t common = FindCommonStringOffset(text);
    if (common >= 0)
    {
        slot = static_cast<uint32_t>(common) | kCommonStringFlag;
        return;
    }

    const size_t length = std::strlen(text);
    const size_t size = m_StringBuffer.size();
    const char* buffer = m_StringBuffer.data();
    for (size_t position = 0; position < size;)
    {
        const size_t entryLength = strnlen(buffer + position, size - position);
        if (entryLength == length && std::memcmp(buffer + position, text, length) == 0 && position + length < size)
        {
            slot = static_cast<uint32_t>(position);
            return;
        }
        position += entryLength + 1;
    }

    m_StringBuffer.resize_uninitialized(size + length + 1);
    std::memcpy(m_StringBuffer.data() + size, text, length + 1);
    slot = static_cast<uint32_t>(size);
}

void TypeTree::SetByteOffset(size_t position, uint32_t value)
{
    if (m_ByteOffsets.size() < position + 1)
        m_ByteOffsets.resize_initialized(position + 1, kNoByteOffset);
    m_ByteOffsets[position] = value;
}

TypeTreeIterator TypeTreeIterator::Father() const
{
    const dynamic_array<TypeTreeNode>& nodes = m_Tree->GetNodes();
    const uint8_t level = nodes[m_Position].m_Level;
    if (level == 0)
        return TypeTreeIterator();
    for (size_t i = m_Position; i-- > 0;)
    {
        if (nodes[i].m_Level == level - 1)
            return TypeTreeIterator(m_Tree, i);
    }
    return TypeTreeIterator();
}

TypeTreeIterator TypeTreeIterator::LastChild() const
{
    TypeTreeIterator child = FirstChild();
    if (child.IsNull())
        return child;
    for (TypeTreeIterator next = child.Next(); !next.IsNull(); next = next.Next())
        child = next;
    return child;
}

uint32_t TypeTreeIterator::GetByteOffset() const
{
    const dynamic_array<uint32_t>& offsets = m_Tree->GetByteOffsets();
    return m_Position < offsets.size() ? offsets[m_Position] : kNoByteOffset;
}

TypeTreeIterator TypeTreeIterator::FindByPath(const char* path) const
{
    const char* dot = std::strchr(path, '.');
    const size_t length = dot != nullptr ? static_cast<size_t>(dot - path) : std::strlen(path);
    for (TypeTreeIterator child = FirstChild(); !child.IsNull(); child = child.Next())
    {
        const char* name = child.GetName();
        if (std::strlen(name) == length && std::memcmp(name, path, length) == 0)
            return dot != nullptr ? child.FindByPath(dot + 1) : child;
    }
    return TypeTreeIterator();
}

bool IsTypeTreeEqual(const TypeTreeIterator& a, const TypeTreeIterator& b)
{
    const TypeTreeNode& nodeA = a.GetNode();
    const TypeTreeNode& nodeB = b.GetNode();
    if (nodeA.m_ByteSize != nodeB.m_ByteSize || nodeA.m_Version != nodeB.m_Version ||
        (nodeA.m_MetaFlag & kAlignAfterFlag) != (nodeB.m_MetaFlag & kAlignAfterFlag) ||
        std::strcmp(a.GetName(), b.GetName()) != 0 || std::strcmp(a.GetType(), b.GetType()) != 0)
        return false;

    TypeTreeIterator childA = a.FirstChild();
    TypeTreeIterator childB = b.FirstChild();
    for (; !childA.IsNull() && !childB.IsNull(); childA = childA.Next(), childB = childB.Next())
    {
        if (!IsTypeTreeEqual(childA, childB))
            return false;
    }
    return childA.IsNull() && childB.IsNull();
}
