#pragma once

#include <type_traits>
#include <vector>

#include "Runtime/Core/Containers/EngineString.h"
#include "Runtime/Core/Containers/StlAllocator.h"
#include "Runtime/Serialize/TransferKindTraits.h"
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

// A list of strings in its stored form (StringElements); a read that did not find the field leaves
// the list as it was.
template <class TransferFunction, class StringList>
void TransferStringList(TransferFunction& transfer, StringList& list, const char* name)
{
    StringElements elements;
    if constexpr (!kIsReadingTransfer<TransferFunction>)
    {
        for (const EngineString& text : list)
            elements.push_back(StringElement{text});
    }
    transfer.TransferSTLStyleArray(elements, name);
    if constexpr (kIsReadingTransfer<TransferFunction>)
    {
        if (!DidReadLastField(transfer))
            return;
        list.clear();
        for (StringElement& element : elements)
            list.push_back(std::move(element.text));
    }
}
