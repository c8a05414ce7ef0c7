#pragma once

#include <type_traits>
#include <vector>

#include "Runtime/Core/Containers/EngineString.h"
#include "Runtime/Core/Containers/StlAllocator.h"
#include "Runtime/Serialize/TypeTreeGenerator.h"
#include "Runtime/Serialize/TypeTreeSafeReader.h"

// One element of a stored list of strings: the characters, then alignment to 4 bytes.
struct StringElement
{
    EngineString text;

    static const char* GetTypeString() { return "string"; }

    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        if constexpr (std::is_same_v<TransferFunction, TypeTreeGenerator>)
        {
            transfer.BeginArrayTransfer("Array", "Array", 0);
            char element = 0;
            transfer.TransferBasic(element, "data");
            transfer.EndArrayTransfer();
            transfer.Align();
        }
        else if constexpr (std::is_same_v<TransferFunction, TypeTreeSafeReader>)
        {
            // The element's own node is open; its characters are the "Array" inside it.
            uint32_t count = 0;
            if (transfer.BeginArrayTransfer("Array", "Array", count) == TypeTreeSafeReader::kNotFound)
                return;
            text.resize(count);
            for (uint32_t i = 0; i < count; ++i)
                transfer.Transfer(text[i], "data");
            transfer.EndArrayTransfer();
        }
        else
        {
            transfer.TransferString(text);
            transfer.Align();
        }
    }
};

using StringElements = std::vector<StringElement, stl_allocator<StringElement, kMemSerialization>>;
