#pragma once

#include <cstddef>
#include <cstdint>

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Memory/MemLabel.h"
#include "Runtime/Serialize/CommonString.h"

// One field of a type tree. This exact 24-byte layout is also the stored blob form.
struct TypeTreeNode
{
    int16_t m_Version;        // 1 when the class set none
    uint8_t m_Level;          // 0 for the root, parent's level + 1 for a child
    uint8_t m_IsArray;        // 1 for "Array" and "TypelessData" nodes
    uint32_t m_TypeStrOffset; // bit 31: offset into the common string buffer, else into the tree's own buffer
    uint32_t m_NameStrOffset;
    int32_t m_ByteSize;  // -1 when variable
    int32_t m_Index;     // position in generation order; -1 when none
    uint32_t m_MetaFlag; // TransferMetaFlags
};
static_assert(sizeof(TypeTreeNode) == 24, "TypeTreeNode is also the stored layout");

class TypeTree;

// A node position within a tree; an iterator without a tree is the end. Parent, child and sibling
// steps scan the level bytes of the flat node array.
class TypeTreeIterator
{
public:
    TypeTreeIterator() = default;
    TypeTreeIterator(const TypeTree* tree, size_t position) : m_Tree(tree), m_Position(position) {}

    bool IsNull() const { return m_Tree == nullptr; }
    const TypeTree* GetTree() const { return m_Tree; }
    size_t GetPosition() const { return m_Position; }

    // The readers walk trees field by field, so the steps they take are inline (defined below).
    TypeTreeIterator FirstChild() const;
    TypeTreeIterator Next() const;
    TypeTreeIterator Father() const;
    TypeTreeIterator LastChild() const;

    const TypeTreeNode& GetNode() const;
    const char* GetName() const;
    const char* GetType() const;
    // Offset of the field inside the object in memory; 0xFFFFFFFF when unknown.
    uint32_t GetByteOffset() const;

    // "a.b.c": each part names a child of the node before; end when a part is missing.
    TypeTreeIterator FindByPath(const char* path) const;

    bool operator==(const TypeTreeIterator& other) const
    {
        return m_Tree == other.m_Tree && (m_Tree == nullptr || m_Position == other.m_Position);
    }
    bool operator!=(const TypeTreeIterator& other) const { return !(*this == other); }

private:
    const TypeTree* m_Tree = nullptr;
    size_t m_Position = 0;
};

// The serialized layout of one class: nodes in depth-first order (node 0 is the root), the tree's own
// NUL-terminated names, and per node the field's offset in the object in memory.
class TypeTree
{
public:
    explicit TypeTree(MemLabelIdentifier label);

    // One root node, empty strings and offsets.
    void Init();

    MemLabelIdentifier GetMemLabel() const { return m_Nodes.get_label(); }

    TypeTreeIterator Root() const { return TypeTreeIterator(this, 0); }
    // Appended at the end: add a node's children before its next sibling.
    TypeTreeIterator AddChild(const TypeTreeIterator& parent);

    // A common text is stored by reference into the common buffer; else an equal text of the own
    // buffer is reused or the text is appended to it.
    void SetString(uint32_t& slot, const char* text);
    // Grows the offsets to position + 1 entries, filling with 0xFFFFFFFF.
    void SetByteOffset(size_t position, uint32_t value);
    // Resolves both kinds of reference; "" for an own offset outside the buffer.
    const char* GetString(uint32_t reference) const
    {
        if ((reference & kCommonStringFlag) != 0)
        {
            const uint32_t offset = reference & ~kCommonStringFlag;
            return offset < kCommonStringBufferSize ? GetCommonStringBuffer() + offset : "";
        }
        return reference < m_StringBuffer.size() ? m_StringBuffer.data() + reference : "";
    }

    dynamic_array<TypeTreeNode>& GetNodes() { return m_Nodes; }
    const dynamic_array<TypeTreeNode>& GetNodes() const { return m_Nodes; }
    dynamic_array<char>& GetStringBuffer() { return m_StringBuffer; }
    const dynamic_array<char>& GetStringBuffer() const { return m_StringBuffer; }
    dynamic_array<uint32_t>& GetByteOffsets() { return m_ByteOffsets; }
    const dynamic_array<uint32_t>& GetByteOffsets() const { return m_ByteOffsets; }

    // Reads the stored form the file format version uses (blob for 10 and 12 and above, recursive
    // otherwise; swap: the stored integers are big-endian). The blob form replaces the tree; the recursive
    // form fills the tree's existing root and adds the stored children after the nodes it holds. On success
    // the cursor is left just after the tree; on failure the tree and the cursor are unchanged.
    [[nodiscard]] static bool ReadFromFile(TypeTree& tree, const uint8_t*& cursor, const uint8_t* end,
                                           int formatVersion, bool swap);

    // True for the format versions whose trees are stored as one blob.
    static bool IsBlobFormat(int formatVersion) { return formatVersion == 10 || formatVersion >= 12; }

private:
    dynamic_array<TypeTreeNode> m_Nodes;
    dynamic_array<char> m_StringBuffer;
    dynamic_array<uint32_t> m_ByteOffsets;
};

inline const TypeTreeNode& TypeTreeIterator::GetNode() const
{
    return m_Tree->GetNodes()[m_Position];
}

inline const char* TypeTreeIterator::GetName() const
{
    return m_Tree->GetString(GetNode().m_NameStrOffset);
}

inline const char* TypeTreeIterator::GetType() const
{
    return m_Tree->GetString(GetNode().m_TypeStrOffset);
}

inline TypeTreeIterator TypeTreeIterator::FirstChild() const
{
    const dynamic_array<TypeTreeNode>& nodes = m_Tree->GetNodes();
    const size_t next = m_Position + 1;
    if (next < nodes.size() && nodes[next].m_Level == nodes[m_Position].m_Level + 1)
        return TypeTreeIterator(m_Tree, next);
    return TypeTreeIterator();
}

inline TypeTreeIterator TypeTreeIterator::Next() const
{
    const dynamic_array<TypeTreeNode>& nodes = m_Tree->GetNodes();
    const uint8_t level = nodes[m_Position].m_Level;
    for (size_t i = m_Position + 1; i < nodes.size(); ++i)
    {
        if (nodes[i].m_Level == level)
            return TypeTreeIterator(m_Tree, i);
        if (nodes[i].m_Level < level)
            break;
    }
    return TypeTreeIterator();
}

// Same byte size, version, names, 0x4000 meta bit and children, recursively.
bool IsTypeTreeEqual(const TypeTreeIterator& a, const TypeTreeIterator& b);
