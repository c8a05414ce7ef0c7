/*
 * Converts a pass between names held as text on its records and names held as indices into one
 * shared table. Resolving turns the table round, from index to name, and copies the text out to
 * the records; rebuilding empties the table and numbers names as it meets them. Both use the same
 * walk over present programs, so records of an absent kind keep the names and indices they had.
 * Keywords share the table with parameters, so equal text takes one entry.
 */
#include "Runtime/Shaders/SerializedPassNames.h"

namespace
{
using PassNameByIndex = std::map<int32_t, const EngineString*>;

template <typename Record> void ResolvePassRecordName(Record& record, const PassNameByIndex& names)
{
    // A record marked as nameless is passed over before the lookup, so it keeps its current name.
    if (record.m_NameIndex == kNoNameIndex)
        return;
    const auto found = names.find(record.m_NameIndex);
    if (found != names.end())
        record.m_Name = *found->second;
}

template <typename List> void ResolvePassRecordNames(List& list, const PassNameByIndex& names)
{
    for (auto& record : list)
        ResolvePassRecordName(record, names);
}

// Numbers names into a table it borrows by reference. Construction empties that table, so every
// index given out earlier is void until its record is indexed again.
class PassNameIndexer
{
public:
    explicit PassNameIndexer(SerializedNameIndices& table) : m_Table(table) { m_Table.clear(); }

    int32_t Index(const EngineString& name)
    {
        // The size is taken before the insertion and becomes the new index, while a name already
        // present keeps its entry. The sequence X, Y, X therefore yields 0, 1, 0, with no gaps.
        const auto [entry, inserted] = m_Table.emplace(name, static_cast<int32_t>(m_Table.size()));
        return entry->second;
    }
    template <typename List> void IndexAll(List& list)
    {
        for (auto& record : list)
            record.m_NameIndex = Index(record.m_Name);
    }

private:
    SerializedNameIndices& m_Table;
};

// Visits by rising kind, then in list order. The rebuild numbers names in this order, so changing
// it changes the stored indices.
template <typename Visit> void ForEachPresentSubProgram(SerializedPassPrograms& pass, Visit&& visit)
{
    for (int kind = 0; kind < kSerializedProgramKindCount; ++kind)
    {
        // The shift binds tighter than the "&". A mask of 6, binary 110, visits kinds 1 and 2, the
        // vertex and fragment programs.
        if ((pass.m_ProgramMask >> kind & 1) == 0)
            continue;
        for (SerializedSubProgram& program : pass.m_Programs[kind].m_SubPrograms)
            visit(program);
    }
}
} // namespace

void ResolvePassNames(SerializedPassPrograms& pass)
{
    ResolvePassNames(pass, GetShaderKeywordMap());
}

void ResolvePassNames(SerializedPassPrograms& pass, ShaderKeywordMap& keywords)
{
    // Walked in name order without replacing, so of two names sharing an index the first by bytes stays.
    PassNameByIndex names;
    // The values point at the table's own keys, so the table must not be altered until the walk
    // below is done.
    for (const auto& [name, index] : pass.m_NameIndices)
        names.emplace(index, &name);

    ForEachPresentSubProgram(pass,
                             [&](SerializedSubProgram& program)
                             {
                                 ResolvePassRecordNames(program.m_VectorParams, names);
                                 ResolvePassRecordNames(program.m_MatrixParams, names);
                                 ResolvePassRecordNames(program.m_TextureParams, names);
                                 ResolvePassRecordNames(program.m_UAVParams, names);
                                 for (SerializedConstantBuffer& buffer : program.m_ConstantBuffers)
                                 {
                                     // A constant buffer has a name of its own besides those of
                                     // the parameters inside it.
                                     ResolvePassRecordName(buffer, names);
                                     ResolvePassRecordNames(buffer.m_VectorParams, names);
                                     ResolvePassRecordNames(buffer.m_MatrixParams, names);
                                 }
                                 ResolvePassRecordNames(program.m_ConstantBufferBindings, names);
                                 ResolvePassRecordNames(program.m_BufferParams, names);

                                 // Cleared first, so that resolving a pass again leaves no keyword
                                 // from the previous set.
                                 program.m_KeywordSet.Reset();
                                 for (const uint16_t index : program.m_KeywordIndices)
                                 {
                                     const auto found = names.find(index);
                                     // Keywords are stored by name, not by bit: Create supplies
                                     // the number the name has in this keyword map, which may
                                     // differ from the one in use when the pass was written.
                                     if (found != names.end())
                                         program.m_KeywordSet.Enable(keywords.Create(*found->second));
                                 }
                             });
}

void RebuildPassNameTable(SerializedPassPrograms& pass)
{
    RebuildPassNameTable(pass, GetShaderKeywordMap());
}

void RebuildPassNameTable(SerializedPassPrograms& pass, const ShaderKeywordMap& keywords)
{
    // This empties the table at once, so the records must already carry their names and the
    // keyword sets must be filled; nothing can be recovered from the old indices.
    PassNameIndexer indexer(pass.m_NameIndices);
    ForEachPresentSubProgram(pass,
                             [&](SerializedSubProgram& program)
                             {
                                 indexer.IndexAll(program.m_VectorParams);
                                 indexer.IndexAll(program.m_MatrixParams);
                                 indexer.IndexAll(program.m_TextureParams);
                                 indexer.IndexAll(program.m_UAVParams);
                                 // All buffer names of a sub-program are numbered before the
                                 // members of its first buffer.
                                 indexer.IndexAll(program.m_ConstantBuffers);
                                 for (SerializedConstantBuffer& buffer : program.m_ConstantBuffers)
                                 {
                                     indexer.IndexAll(buffer.m_VectorParams);
                                     indexer.IndexAll(buffer.m_MatrixParams);
                                 }
                                 indexer.IndexAll(program.m_ConstantBufferBindings);
                                 indexer.IndexAll(program.m_BufferParams);

                                 program.m_KeywordIndices.clear();
                                 // Bits are walked upwards, so the index list follows the keyword
                                 // map's numbering and not the order in which keywords were
                                 // enabled.
                                 for (int bit = 0; bit < kMaxShaderKeywords; ++bit)
                                 {
                                     if (program.m_KeywordSet.IsEnabled(bit))
                                         program.m_KeywordIndices.push_back(
                                             static_cast<uint16_t>(indexer.Index(keywords.GetKeywordName(bit))));
                                 }
                             });
}
