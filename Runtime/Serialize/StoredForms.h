#pragma once

#include <type_traits>

#include "Runtime/Serialize/TransferBase.h"
#include "Runtime/Serialize/TypeTreeGenerator.h"
#include "Runtime/Serialize/TypeTreeSafeReader.h"

// A scalar whose stored type name is not its C++ type's ("Type*" for a class identifier, "bool" for a
// byte that must be written back exactly as read). The bytes are those of T.
template <class T, const char* TypeName> struct ScalarStoredAs
{
    static_assert(kIsStreamScalar<T>);
    T value{};

    static const char* GetTypeString() { return TypeName; }

    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        if constexpr (std::is_same_v<TransferFunction, TypeTreeGenerator>)
            transfer.SetActiveByteSize(static_cast<int32_t>(sizeof(T)));
        else if constexpr (std::is_same_v<TransferFunction, TypeTreeSafeReader>)
            transfer.TransferBasic(value);
        else
            transfer.Transfer(value, "");
    }
};

// A list stored under another container name ("map", "set"): the same bytes as a "vector".
template <class Container, const char* TypeString> struct StoredListNamed
{
    Container& elements;

    static const char* GetTypeString() { return TypeString; }

    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        using Element = std::remove_cvref_t<decltype(*elements.begin())>;
        if constexpr (std::is_same_v<TransferFunction, TypeTreeGenerator>)
        {
            transfer.BeginArrayTransfer("Array", "Array", 0);
            Element element{};
            transfer.Transfer(element, "data");
            transfer.EndArrayTransfer();
        }
        else if constexpr (std::is_same_v<TransferFunction, TypeTreeSafeReader>)
        {
            uint32_t count = 0;
            if (transfer.BeginArrayTransfer("Array", "Array", count) == TypeTreeSafeReader::kNotFound)
                return;
            elements.resize(count);
            for (uint32_t i = 0; i < count; ++i)
                transfer.Transfer(elements[i], "data");
            transfer.EndArrayTransfer();
        }
        else
            transfer.TransferSTLStyleArray(elements);
    }
};
inline constexpr char kStoredMapTypeString[] = "map";
inline constexpr char kStoredSetTypeString[] = "set";
template <class Container> using StoredMap = StoredListNamed<Container, kStoredMapTypeString>;
template <class Container> using StoredSet = StoredListNamed<Container, kStoredSetTypeString>;

// The referenced class of a PPtr field whose class has no code in this build: only its name, for the
// stored type name "PPtr<Name>".
template <const char* Name> struct ClassNamed
{
    static const char* GetClassStringStatic() { return Name; }
};
