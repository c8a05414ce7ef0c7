#pragma once

#include <cstdint>
#include <functional>
#include <map>

#include "Runtime/Core/Containers/StlAllocator.h"

// An object's place among all files: the file's index in the persistence manager's path table
// and the object's local identifier in that file.
struct SerializedObjectIdentifier
{
    int32_t serializedFileIndex = -1;
    int64_t localIdentifierInFile = 0;

    bool operator==(const SerializedObjectIdentifier& other) const = default;
    bool operator<(const SerializedObjectIdentifier& other) const
    {
        if (serializedFileIndex != other.serializedFileIndex)
            return serializedFileIndex < other.serializedFileIndex;
        return localIdentifierInFile < other.localIdentifierInFile;
    }
};

// The two-way map between file locations and the positive, even instance identifiers of objects
// stored in files. A contiguous range maps a whole file without entries: the object with local
// identifier n gets base + 2n. Guarded by the persistence manager's main lock.
class Remapper
{
public:
    using ForwardMap = std::map<SerializedObjectIdentifier, int32_t, std::less<SerializedObjectIdentifier>,
                                stl_allocator<std::pair<const SerializedObjectIdentifier, int32_t>, kMemSerialization>>;
    using ReverseMap = std::map<int32_t, SerializedObjectIdentifier, std::less<int32_t>,
                                stl_allocator<std::pair<const int32_t, SerializedObjectIdentifier>, kMemSerialization>>;

    // False for identifiers of no file.
    [[nodiscard]] bool InstanceIDToIdentifier(int32_t instanceID, SerializedObjectIdentifier& identifier) const;
    // File -1 gives 0; inside the contiguous range base + 2n; otherwise an identifier seen for the
    // first time gets the highest one handed out + 2. When none is left, an error and 0.
    int32_t IdentifierToInstanceID(const SerializedObjectIdentifier& identifier);

    // Reserves base = highest + 2 .. base + 2 * largestLocalID for the file and makes the end the
    // highest. Refused (false, nothing changed) when the range would take more than half of the
    // identifiers still free or the largest identifier is negative: such a file is mapped object by
    // object instead.
    [[nodiscard]] bool SetupContiguousRange(int32_t fileIndex, int64_t largestLocalID);
    void ClearContiguousRange();
    // Whether the identifier lies in the contiguous range set up now.
    bool IsInContiguousRange(int32_t instanceID) const
    {
        return m_ContiguousFile != -1 && instanceID >= m_ContiguousBase && instanceID <= m_ContiguousEnd;
    }

    // Maps an object that exists already (one made at run time) to a place in a file, so that writing
    // that file stores it there. False, nothing changed, when either side is mapped already.
    [[nodiscard]] bool Add(const SerializedObjectIdentifier& identifier, int32_t instanceID);
    void Remove(int32_t instanceID);
    // Removes every entry of the file; an entry of another file met inside the file's key range
    // is reported as an internal error.
    void RemoveFile(int32_t fileIndex);

    int32_t GetHighestInstanceID() const { return m_HighestInstanceID; }
    void SetHighestInstanceID(int32_t highest) { m_HighestInstanceID = highest; }
    const ForwardMap& GetForwardMap() const { return m_SerializedObjectToInstanceID; }

private:
    ForwardMap m_SerializedObjectToInstanceID;
    ReverseMap m_InstanceIDToSerializedObject;
    int32_t m_HighestInstanceID = 0;
    int32_t m_ContiguousBase = 0;
    int32_t m_ContiguousEnd = 0;
    int32_t m_ContiguousFile = -1;
};
