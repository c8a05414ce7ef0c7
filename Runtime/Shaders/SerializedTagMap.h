#pragma once

#include <cstdint>
#include <map>
#include <type_traits>

#include "Runtime/Core/Containers/EngineString.h"
#include "Runtime/Core/Containers/StlAllocator.h"
#include "Runtime/Serialize/StoredForms.h"
#include "Runtime/Serialize/StringElement.h"
#include "Runtime/Serialize/TransferKindTraits.h"
#include "Runtime/Shaders/ShaderTags.h"

// Tags of a sub-shader or pass: stored as (name, value) texts, held as tag identifiers (ShaderTags.h).
struct SerializedTagMap
{
    using TagMap =
        std::map<int32_t, int32_t, std::less<int32_t>, stl_allocator<std::pair<const int32_t, int32_t>, kMemShader>>;
    TagMap tags;

    static const char* GetTypeString() { return "SerializedTagMap"; }
    template <typename TransferFunction> void Transfer(TransferFunction& transfer);
};

// One stored tag: name and value texts, each aligned.
struct SerializedTagPair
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

template <typename TransferFunction> void SerializedTagMap::Transfer(TransferFunction& transfer)
{
    std::vector<SerializedTagPair, stl_allocator<SerializedTagPair, kMemSerialization>> pairs;
    if constexpr (!kIsReadingTransfer<TransferFunction>)
    {
        for (const auto& [name, value] : tags)
            pairs.push_back(SerializedTagPair{{GetShaderTagName(name)}, {GetShaderTagName(value)}});
    }
    StoredMap<decltype(pairs)> stored{pairs};
    transfer.Transfer(stored, "tags");
    if constexpr (kIsReadingTransfer<TransferFunction>)
    {
        if (!DidReadLastField(transfer))
            return;
        // The first of two equal names stays; then, in byte order of the names, each pair sets its entry, so
        // that of two names with one identifier (they differ only in letter case) the later one wins.
        std::map<EngineString, const EngineString*> byName;
        for (const SerializedTagPair& pair : pairs)
            byName.emplace(pair.first.text, &pair.second.text);
        for (const auto& [name, value] : byName)
        {
            // Texts the full tag table refused are left out.
            const int32_t nameID = GetShaderTagID(name);
            const int32_t valueID = GetShaderTagID(*value);
            if (nameID >= 0 && valueID >= 0)
                tags[nameID] = valueID;
        }
    }
}
