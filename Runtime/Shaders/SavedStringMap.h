#pragma once

#include <map>
#include <vector>

#include "Runtime/Core/Containers/EngineString.h"
#include "Runtime/Core/Containers/StlAllocator.h"
#include "Runtime/Serialize/StoredForms.h"
#include "Runtime/Serialize/StringElement.h"
#include "Runtime/Serialize/TransferKindTraits.h"

// A string-to-string map as materials store their tag map: entries in byte-wise key order, each key and
// value aligned; on read the first of two equal keys wins. The map lives as long as its material, so its
// nodes take the shader label, not a thread's temporary stack.
using SavedStringMap = std::map<EngineString, EngineString, std::less<EngineString>,
                                stl_allocator<std::pair<const EngineString, EngineString>, kMemShader, 16>>;

struct SavedStringPair
{
    StringElement first;
    StringElement second;

    static const char* GetTypeString() { return "pair"; }
    template <typename TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(first, "first");
        transfer.Transfer(second, "second");
    }
};

template <typename TransferFunction>
void TransferSavedStringMap(TransferFunction& transfer, SavedStringMap& map, const char* name)
{
    std::vector<SavedStringPair, stl_allocator<SavedStringPair, kMemSerialization>> pairs;
    if constexpr (!kIsReadingTransfer<TransferFunction>)
    {
        for (const auto& [key, value] : map)
            pairs.push_back(SavedStringPair{{key}, {value}});
    }
    StoredMap<decltype(pairs)> stored{pairs};
    transfer.Transfer(stored, name);
    if constexpr (kIsReadingTransfer<TransferFunction>)
    {
        if (!DidReadLastField(transfer))
            return;
        map.clear();
        for (SavedStringPair& pair : pairs)
            map.emplace(std::move(pair.first.text), std::move(pair.second.text));
    }
}
