/*
 * Appends float, vector and matrix properties to a sheet in two steps. Adding or setting an entry
 * writes its value into the sheet's value bytes at once but only queues its name and offset. The
 * commit then opens gaps in the name and descriptor arrays and files the queue at the end of each
 * kind's section, so the entries have a place in the sections only after it.
 */
#include "Runtime/GfxDevice/DynamicPropertySheet.h"

#include <cstring>

bool DynamicPropertySheet::AddDynamicEntry(ShaderPropertyType kind, FastPropertyName name, const void* data,
                                           size_t size)
{
    // Refusal comes before the value bytes grow. The commit has counters for these three kinds
    // only.
    if (kind < kShaderPropFloat || kind > kShaderPropMatrix || size != ShaderPropertyArrayElementSize(kind) ||
        !CanGrowValues(size, name))
        return false;
    const size_t offset = m_Values.size();
    m_Values.resize_uninitialized(offset + size);
    if (data != nullptr)
        std::memcpy(m_Values.data() + offset, data, size);
    else
        std::memset(m_Values.data() + offset, 0, size);
    m_DynamicEntries.push_back({kind, name.index, static_cast<int32_t>(offset)});
    return true;
}

bool DynamicPropertySheet::SetDynamicEntry(ShaderPropertyType kind, FastPropertyName name, const void* data,
                                           size_t size)
{
    // Searches just the entries still queued: a match is overwritten in place, anything else
    // becomes a new entry.
    for (const DynamicPropertyEntry& entry : m_DynamicEntries)
    {
        if (entry.kind != kind || entry.nameId != name.index)
            continue;
        if (size != ShaderPropertyArrayElementSize(kind))
            return false;
        if (data != nullptr)
            std::memcpy(m_Values.data() + entry.offset, data, size);
        else
            std::memset(m_Values.data() + entry.offset, 0, size);
        return true;
    }
    return AddDynamicEntry(kind, name, data, size);
}

void DynamicPropertySheet::CommitDynamicEntries()
{
    if (m_DynamicEntries.empty())
        return;
    int pending[3] = {};
    for (const DynamicPropertyEntry& entry : m_DynamicEntries)
        ++pending[entry.kind];
    // How far each section moves up: by the entries of the kinds before it.
    const int shift[kShaderPropTypeCount] = {0, pending[0], pending[0] + pending[1],
                                             pending[0] + pending[1] + pending[2],
                                             pending[0] + pending[1] + pending[2]};
    const size_t oldCount = static_cast<size_t>(GetPropertyCount());
    const size_t newCount = oldCount + m_DynamicEntries.size();
    m_Names.resize_uninitialized(newCount);
    m_Descriptors.resize_uninitialized(newCount);
    // Last section first, since each moves up into the next one's old place. With 2 floats and 1
    // vector stored and one of each queued, the vector moves from 2 to 3, the new float lands at 2
    // and the new vector at 4.
    for (int k = kShaderPropTypeCount - 1; k >= 1; --k)
    {
        const size_t start = static_cast<size_t>(m_SectionStarts[k]);
        const size_t length = static_cast<size_t>(m_SectionStarts[k + 1]) - start;
        if (shift[k] == 0 || length == 0)
            continue;
        std::memmove(m_Names.data() + start + shift[k], m_Names.data() + start, length * sizeof(int32_t));
        std::memmove(m_Descriptors.data() + start + shift[k], m_Descriptors.data() + start, length * sizeof(uint32_t));
    }
    // Where each kind's next entry goes: its section's old end, moved.
    int next[3];
    for (int k = 0; k < 3; ++k)
        next[k] = m_SectionStarts[k + 1] + shift[k];
    // Starts from section 3 on move by all queued entries; the final end marker has no shift of
    // its own and uses the last one.
    for (int k = 1; k <= kShaderPropTypeCount; ++k)
        m_SectionStarts[k] += k <= 2 ? shift[k] : shift[kShaderPropTypeCount - 1];
    for (const DynamicPropertyEntry& entry : m_DynamicEntries)
    {
        const size_t at = static_cast<size_t>(next[entry.kind]++);
        m_Names[at] = entry.nameId;
        m_Descriptors[at] = static_cast<uint32_t>(entry.offset);
    }
    m_DynamicEntries.clear();
}
