#pragma once

#include "Runtime/GfxDevice/ShaderPropertySheet.h"

// A value appended to a dynamic sheet's value bytes but not yet to its sections.
struct DynamicPropertyEntry
{
    int32_t kind; // section: float, vector or matrix
    int32_t nameId;
    int32_t offset; // of the value in the sheet's values
};
static_assert(sizeof(DynamicPropertyEntry) == 12);

// The render loops' scratch sheet: values are appended quickly without lookups and turned into
// ordinary (unsorted, unchecked) properties by one commit before the sheet goes to the device.
class DynamicPropertySheet : public ShaderPropertySheet
{
public:
    explicit DynamicPropertySheet(MemLabelIdentifier label) : ShaderPropertySheet(label), m_DynamicEntries(label) {}

    // Built-in values appended for the next draw and not yet committed.
    bool HasBuiltinEntries() const override { return !m_DynamicEntries.empty(); }

    // Appends the value bytes (zeros for null data) and a pending entry; false (nothing changed) for a kind other than
    // float, vector or matrix, a size other than the kind's, or a full sheet.
    bool AddDynamicEntry(ShaderPropertyType kind, FastPropertyName name, const void* data, size_t size);
    // The same, except that a pending entry of that kind and name takes the new value in place: lookups find the
    // first entry of a name, so a second one would never be seen.
    bool SetDynamicEntry(ShaderPropertyType kind, FastPropertyName name, const void* data, size_t size);
    // Moves the pending entries to the end of their sections, in order.
    void CommitDynamicEntries();
    // Empties the sheet, pending entries included.
    void ClearAll()
    {
        m_DynamicEntries.clear();
        Clear(true);
    }

private:
    dynamic_array<DynamicPropertyEntry> m_DynamicEntries;
};
