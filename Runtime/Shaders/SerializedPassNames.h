#pragma once

#include <cstdint>
#include <map>

#include "Runtime/Core/Containers/EngineString.h"
#include "Runtime/Core/Containers/StlAllocator.h"
#include "Runtime/Serialize/StoredForms.h"
#include "Runtime/Serialize/StringElement.h"
#include "Runtime/Serialize/TransferKindTraits.h"
#include "Runtime/Shaders/SerializedSubProgram.h"

// A pass's name table: every parameter name and keyword of its sub-programs, once, by dense index. Kept
// sorted by name (byte-wise).
using SerializedNameIndices = std::map<EngineString, int32_t, std::less<EngineString>,
                                       stl_allocator<std::pair<const EngineString, int32_t>, kMemShader>>;

// Program kinds of a pass; slot 0 has no stored field, slots 1 to 5 are the vertex, fragment, geometry,
// hull and domain programs.
constexpr int kSerializedProgramKindCount = 6;

// What the name-table steps see of a stored pass: the table, the mask of present programs and the
// program slots.
struct SerializedPassPrograms
{
    SerializedNameIndices m_NameIndices;
    uint32_t m_ProgramMask = 0; // bit k: program kind k is present
    SerializedProgram m_Programs[kSerializedProgramKindCount];
};

// After a read: gives every parameter of a present program its name from the table, and every
// sub-program its keyword set. An index the table lacks leaves the name as it was and sets no keyword.
void ResolvePassNames(SerializedPassPrograms& pass);
void ResolvePassNames(SerializedPassPrograms& pass, ShaderKeywordMap& keywords);
// Before a write: rebuilds the table from the names and keyword sets of the present programs, indices in
// the order names are first met.
void RebuildPassNameTable(SerializedPassPrograms& pass);
void RebuildPassNameTable(SerializedPassPrograms& pass, const ShaderKeywordMap& keywords);

// One stored row of the table: the name (aligned), then its index.
struct SerializedNameIndexPair
{
    StringElement first;
    int32_t second = 0;

    static const char* GetTypeString() { return "pair"; }
    template <typename TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(first, "first");
        transfer.Transfer(second, "second");
    }
};

// The table's stored form, a "map" of (string, int) in name order; on read the first of two equal names wins.
template <typename TransferFunction>
void TransferSerializedNameIndices(TransferFunction& transfer, SerializedNameIndices& table, const char* name)
{
    std::vector<SerializedNameIndexPair, stl_allocator<SerializedNameIndexPair, kMemSerialization>> rows;
    if constexpr (!kIsReadingTransfer<TransferFunction>)
    {
        for (const auto& [text, index] : table)
            rows.push_back(SerializedNameIndexPair{{text}, index});
    }
    StoredMap<decltype(rows)> stored{rows};
    transfer.Transfer(stored, name);
    if constexpr (kIsReadingTransfer<TransferFunction>)
    {
        if (!DidReadLastField(transfer))
            return;
        table.clear();
        for (const SerializedNameIndexPair& row : rows)
            table.emplace(row.first.text, row.second);
    }
}
