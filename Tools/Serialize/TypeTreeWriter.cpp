/*
 * Stores a type tree in one of two layouts, chosen by the format version. The blob form is a pair
 * of counts, the node array and the string buffer, copied nearly as they lie in memory. The
 * recursive form writes each node with its texts spelled out, followed by its children, depth
 * first. Both go through the same append helpers, which swap bytes only for big-endian output.
 */
#include "Tools/Serialize/TypeTreeWriter.h"

#include <cstring>

#include "Runtime/Serialize/TransferBase.h"
#include "Runtime/Serialize/TypeTree.h"

namespace
{
void AppendBytes(dynamic_array<uint8_t>& out, const void* bytes, size_t size)
{
    const size_t start = out.size();
    out.resize_uninitialized(start + size);
    // An empty source may have a null pointer, which memcpy must not be given even for zero bytes.
    if (size != 0)
        std::memcpy(out.data() + start, bytes, size);
}

void AppendU32(dynamic_array<uint8_t>& out, uint32_t value, bool bigEndian)
{
    // Without the swap the host's own bytes go out, so the little-endian form relies on a
    // little-endian host.
    if (bigEndian)
        value = SwapBytes(value);
    AppendBytes(out, &value, sizeof(value));
}

void AppendText(dynamic_array<uint8_t>& out, const char* text)
{
    // The terminating zero is stored too, as no length is written to mark the end.
    AppendBytes(out, text, std::strlen(text) + 1);
}

void WriteBlob(const TypeTree& tree, bool bigEndian, dynamic_array<uint8_t>& out)
{
    const dynamic_array<TypeTreeNode>& nodes = tree.GetNodes();
    const dynamic_array<char>& strings = tree.GetStringBuffer();
    AppendU32(out, static_cast<uint32_t>(nodes.size()), bigEndian);
    AppendU32(out, static_cast<uint32_t>(strings.size()), bigEndian);
    // Copies each node, so the swaps do not touch the tree. The struct's memory layout is the
    // stored layout: a field added, moved or resized changes the format, and a new multi-byte
    // field needs its own swap.
    for (TypeTreeNode node : nodes)
    {
        if (bigEndian)
        {
            node.m_Version = SwapBytes(node.m_Version);
            node.m_TypeStrOffset = SwapBytes(node.m_TypeStrOffset);
            node.m_NameStrOffset = SwapBytes(node.m_NameStrOffset);
            node.m_ByteSize = SwapBytes(node.m_ByteSize);
            node.m_Index = SwapBytes(node.m_Index);
            node.m_MetaFlag = SwapBytes(node.m_MetaFlag);
        }
        AppendBytes(out, &node, sizeof(node));
    }
    AppendBytes(out, strings.data(), strings.size());
}

void WriteRecursive(const TypeTreeIterator& it, int formatVersion, bool bigEndian, dynamic_array<uint8_t>& out)
{
    const TypeTreeNode& node = it.GetNode();
    AppendText(out, it.GetType());
    AppendText(out, it.GetName());
    AppendU32(out, static_cast<uint32_t>(node.m_ByteSize), bigEndian);
    // After the two texts a node has six 32-bit values; version 2 has seven with this zero, and
    // version 3 has four, without index and meta flag.
    if (formatVersion == 2)
        AppendU32(out, 0, bigEndian);
    if (formatVersion != 3)
        AppendU32(out, static_cast<uint32_t>(node.m_Index), bigEndian);
    AppendU32(out, node.m_IsArray, bigEndian);
    AppendU32(out, static_cast<uint32_t>(static_cast<int32_t>(node.m_Version)), bigEndian);
    if (formatVersion != 3)
        AppendU32(out, node.m_MetaFlag, bigEndian);

    // The count is stored ahead of the children, so the siblings are walked once to count them and
    // again to write them.
    uint32_t childCount = 0;
    for (TypeTreeIterator child = it.FirstChild(); !child.IsNull(); child = child.Next())
        ++childCount;
    AppendU32(out, childCount, bigEndian);
    for (TypeTreeIterator child = it.FirstChild(); !child.IsNull(); child = child.Next())
        WriteRecursive(child, formatVersion, bigEndian, out);
}
} // namespace

void WriteTypeTree(const TypeTree& tree, int formatVersion, bool bigEndian, dynamic_array<uint8_t>& out)
{
    if (TypeTree::IsBlobFormat(formatVersion))
        WriteBlob(tree, bigEndian, out);
    else
        WriteRecursive(tree.Root(), formatVersion, bigEndian, out);
}
