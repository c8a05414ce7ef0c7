#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "Runtime/Serialize/TransferBase.h"
#include "Runtime/Serialize/TypeTree.h"

class Object;

// Type name of a field in type trees: the basic types by their fixed names; a composite type names
// itself with `static const char* GetTypeString()`.
template <typename T> constexpr const char* TypeTreeTypeName()
{
    if constexpr (std::is_enum_v<T>)
        return TypeTreeTypeName<std::underlying_type_t<T>>();
    else if constexpr (std::is_same_v<T, bool>)
        return "bool";
    else if constexpr (std::is_same_v<T, char>)
        return "char";
    else if constexpr (std::is_same_v<T, float>)
        return "float";
    else if constexpr (std::is_same_v<T, double>)
        return "double";
    else if constexpr (std::is_integral_v<T>)
    {
        constexpr bool kSigned = std::is_signed_v<T>;
        if constexpr (sizeof(T) == 1)
            return kSigned ? "SInt8" : "UInt8";
        else if constexpr (sizeof(T) == 2)
            return kSigned ? "SInt16" : "UInt16";
        else if constexpr (sizeof(T) == 4)
            return kSigned ? "int" : "unsigned int";
        else
        {
            static_assert(sizeof(T) == 8);
            return kSigned ? "SInt64" : "UInt64";
        }
    }
    else
        return T::GetTypeString();
}

// The transfer kind that builds a class's type tree: one node per field, in transfer order.
class TypeTreeGenerator : public TransferBase
{
public:
    // Byte offsets are recorded for fields that lie inside [object, object + objectSize).
    TypeTreeGenerator(uint32_t flags, TypeTree& tree, const void* objectAddress, size_t objectSize);

    // A second memory region whose fields are recorded with bit 31 set (the scripting object of a
    // scripted behaviour).
    void SetSecondRegion(const void* address, size_t size);

    template <typename T> void Transfer(T& data, const char* name, uint32_t metaFlags = 0)
    {
        if constexpr (kIsStreamScalar<T>)
            TransferBasic(data, name, metaFlags);
        else
        {
            BeginTransfer(name, TypeTreeTypeName<T>(), &data, metaFlags);
            data.Transfer(*this);
            EndTransfer();
        }
    }

    template <typename T> void TransferBasic(T& data, const char* name = "", uint32_t metaFlags = 0)
    {
        static_assert(kIsStreamScalar<T>);
        BeginTransfer(name, TypeTreeTypeName<T>(), &data, metaFlags);
        SetActiveByteSize(static_cast<int32_t>(sizeof(T)));
        EndTransfer();
    }

    void BeginTransfer(const char* name, const char* typeName, const void* data, uint32_t metaFlags);
    void EndTransfer();
    void BeginArrayTransfer(const char* name, const char* typeName, uint32_t metaFlags);
    void EndArrayTransfer();
    void SetVersion(int version);
    // Flags a type sets on its own node after it was opened; fields opened later inherit them.
    void AddMetaFlag(uint32_t flags);
    void Align();

    // A string field: "string" holding an "Array" of "char", aligned after the characters.
    template <typename String> void TransferString(String& data, const char* name = "", uint32_t metaFlags = 0)
    {
        BeginTransfer(name, "string", &data, metaFlags);
        BeginArrayTransfer("Array", "Array", metaFlags);
        char element = 0;
        ++m_ElementDepth;
        TransferBasic(element, "data");
        --m_ElementDepth;
        EndArrayTransfer();
        Align();
        EndTransfer();
    }

    // A growable array field: "vector" holding an "Array" whose "data" describes one element.
    template <typename Container>
    void TransferSTLStyleArray(Container& data, const char* name = "", uint32_t metaFlags = 0)
    {
        using Element = std::remove_cvref_t<decltype(*data.begin())>;
        BeginTransfer(name, "vector", &data, metaFlags);
        BeginArrayTransfer("Array", "Array", metaFlags);
        Element element{};
        ++m_ElementDepth;
        Transfer(element, "data");
        --m_ElementDepth;
        EndArrayTransfer();
        EndTransfer();
    }

    void TransferTypeless(uint32_t& count, const char* name, uint32_t metaFlags = 0);
    void TransferTypelessData(uint32_t count, const void* buffer);

    const TypeTreeIterator& GetActiveNode() const { return m_ActiveNode; }
    // For a composite type that is stored as one scalar under its own type name.
    void SetActiveByteSize(int32_t size);

private:
    TypeTreeNode& ActiveNode();

    TypeTree& m_Tree;
    TypeTreeIterator m_ActiveNode;
    const uint8_t* m_ObjectAddress;
    size_t m_ObjectSize;
    const uint8_t* m_SecondAddress = nullptr;
    size_t m_SecondSize = 0;
    int32_t m_NextIndex = 0;
    // Inside an array element the data is a stand-in, so no memory offsets are recorded.
    int m_ElementDepth = 0;
    bool m_InTypelessData = false;
};

// Resets the tree to a single root and runs the object's type-tree transfer over it.
void GenerateTypeTree(Object& object, TypeTree& tree, uint32_t flags);
