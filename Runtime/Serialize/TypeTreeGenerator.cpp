#include "Runtime/Serialize/TypeTreeGenerator.h"

#include "Runtime/Core/Assert.h"
#include "Runtime/Objects/Object.h"
#include "Runtime/Objects/TypeRegistry.h"
#include "Runtime/Serialize/TransferFlags.h"

namespace
{
constexpr uint32_t kSecondRegionFlag = 0x80000000u;
} // namespace

TypeTreeGenerator::TypeTreeGenerator(uint32_t flags, TypeTree& tree, const void* objectAddress, size_t objectSize)
    : TransferBase(flags), m_Tree(tree), m_ObjectAddress(static_cast<const uint8_t*>(objectAddress)),
      m_ObjectSize(objectSize)
{
}

void TypeTreeGenerator::SetSecondRegion(const void* address, size_t size)
{
    m_SecondAddress = static_cast<const uint8_t*>(address);
    m_SecondSize = size;
}

TypeTreeNode& TypeTreeGenerator::ActiveNode()
{
    VANTO_ASSERT(!m_ActiveNode.IsNull());
    return m_Tree.GetNodes()[m_ActiveNode.GetPosition()];
}

void TypeTreeGenerator::BeginTransfer(const char* name, const char* typeName, const void* data, uint32_t metaFlags)
{
    TypeTreeIterator node;
    uint32_t nodeFlags = metaFlags;
    if (m_ActiveNode.IsNull())
        node = m_Tree.Root();
    else
    {
        nodeFlags = (metaFlags | ActiveNode().m_MetaFlag) & ~TransferMetaFlags::ChildAligns;
        node = m_Tree.AddChild(m_ActiveNode);
    }
    m_ActiveNode = node;

    TypeTreeNode& created = ActiveNode();
    created.m_MetaFlag = nodeFlags;
    m_Tree.SetString(created.m_TypeStrOffset, typeName);
    m_Tree.SetString(created.m_NameStrOffset, name);
    created.m_ByteSize = 0;
    const bool omitIndex =
        (nodeFlags & TransferMetaFlags::NoIndexWhenFlagged) != 0 && IsFlagSet(TransferFlags::OmitFlaggedIndices);
    created.m_Index = omitIndex ? -1 : m_NextIndex++;

    if (data == nullptr || m_ObjectAddress == nullptr || m_ElementDepth != 0)
        return;
    const uint8_t* address = static_cast<const uint8_t*>(data);
    // Unsigned differences: an address below the region start wraps to a value beyond its size.
    const uintptr_t inObject = reinterpret_cast<uintptr_t>(address) - reinterpret_cast<uintptr_t>(m_ObjectAddress);
    if (inObject < m_ObjectSize)
    {
        m_Tree.SetByteOffset(node.GetPosition(), static_cast<uint32_t>(inObject));
        return;
    }
    if (m_SecondAddress == nullptr)
        return;
    const uintptr_t inSecond = reinterpret_cast<uintptr_t>(address) - reinterpret_cast<uintptr_t>(m_SecondAddress);
    if (inSecond < m_SecondSize)
        m_Tree.SetByteOffset(node.GetPosition(), static_cast<uint32_t>(inSecond) | kSecondRegionFlag);
}

void TypeTreeGenerator::EndTransfer()
{
    const TypeTreeIterator child = m_ActiveNode;
    m_ActiveNode = child.Father();
    if (m_ActiveNode.IsNull())
        return;
    const TypeTreeNode& childNode = child.GetNode();
    TypeTreeNode& father = ActiveNode();
    if (father.m_ByteSize == -1 || childNode.m_ByteSize == -1)
        father.m_ByteSize = -1;
    else
        father.m_ByteSize += childNode.m_ByteSize;
    father.m_MetaFlag |= childNode.m_MetaFlag & TransferMetaFlags::ChildAligns;
}

void TypeTreeGenerator::BeginArrayTransfer(const char* name, const char* typeName, uint32_t metaFlags)
{
    BeginTransfer(name, typeName, nullptr, metaFlags);
    ActiveNode().m_IsArray = 1;
    int32_t size = 0;
    ++m_ElementDepth;
    TransferBasic(size, "size");
    --m_ElementDepth;
}

void TypeTreeGenerator::EndArrayTransfer()
{
    ActiveNode().m_ByteSize = -1;
    EndTransfer();
}

void TypeTreeGenerator::SetVersion(int version)
{
    ActiveNode().m_Version = static_cast<int16_t>(version);
}

void TypeTreeGenerator::AddMetaFlag(uint32_t flags)
{
    ActiveNode().m_MetaFlag |= flags;
}

void TypeTreeGenerator::Align()
{
    const TypeTreeIterator last = m_ActiveNode.LastChild();
    if (last.IsNull())
        return;
    m_Tree.GetNodes()[last.GetPosition()].m_MetaFlag |= TransferMetaFlags::AlignAfter;
    ActiveNode().m_MetaFlag |= TransferMetaFlags::ChildAligns;
}

void TypeTreeGenerator::SetActiveByteSize(int32_t size)
{
    ActiveNode().m_ByteSize = size;
}

void TypeTreeGenerator::TransferTypeless(uint32_t&, const char* name, uint32_t metaFlags)
{
    BeginArrayTransfer(name, "TypelessData", metaFlags);
    uint8_t element = 0;
    ++m_ElementDepth;
    TransferBasic(element, "data");
    --m_ElementDepth;
    EndArrayTransfer();
    Align();
    m_InTypelessData = true;
}

void TypeTreeGenerator::TransferTypelessData(uint32_t, const void*)
{
    VANTO_ASSERT(m_InTypelessData);
    m_InTypelessData = false;
}

void GenerateTypeTree(Object& object, TypeTree& tree, uint32_t flags)
{
    tree.Init();
    const TypeRecord* type = object.GetType();
    const size_t classSize = type != nullptr && type->size > 0 ? static_cast<size_t>(type->size) : 0;
    TypeTreeGenerator generator(flags, tree, &object, classSize);
    object.TransferTypeTree(generator);
}
