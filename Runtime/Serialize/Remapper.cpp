/*
 * Keeps the two-way mapping between instance identifiers and objects stored in files. One file at
 * a time may own a contiguous range, where the mapping is plain arithmetic and needs no map
 * entries; everything else lives in two maps that must mirror each other. Lookups therefore try
 * the range first and the maps second. New identifiers are handed out upwards from
 * m_HighestInstanceID in steps of two.
 */
#include "Runtime/Serialize/Remapper.h"

#include <cstdint>

#include "Runtime/Core/Log/LogAssert.h"

bool Remapper::InstanceIDToIdentifier(int32_t instanceID, SerializedObjectIdentifier& identifier) const
{
    if (IsInContiguousRange(instanceID))
    {
        identifier.serializedFileIndex = m_ContiguousFile;
        // With a base of 12, instance 16 is local identifier 2, the inverse of the sum in
        // IdentifierToInstanceID.
        identifier.localIdentifierInFile = (instanceID - m_ContiguousBase) / 2;
        return true;
    }
    auto found = m_InstanceIDToSerializedObject.find(instanceID);
    if (found == m_InstanceIDToSerializedObject.end())
    {
        identifier = SerializedObjectIdentifier{-1, 0};
        return false;
    }
    identifier = found->second;
    return true;
}

int32_t Remapper::IdentifierToInstanceID(const SerializedObjectIdentifier& identifier)
{
    // File index -1 marks a null reference, the same value that a failed InstanceIDToIdentifier
    // leaves behind.
    if (identifier.serializedFileIndex == -1)
        return 0;
    // Local identifiers outside the range (references to objects the file does not hold) take the
    // map, whose identifiers all lie above the range.
    if (identifier.serializedFileIndex == m_ContiguousFile && identifier.localIdentifierInFile >= 0 &&
        identifier.localIdentifierInFile <= (m_ContiguousEnd - m_ContiguousBase) / 2)
        return m_ContiguousBase + static_cast<int32_t>(2 * identifier.localIdentifierInFile);
    auto found = m_SerializedObjectToInstanceID.find(identifier);
    if (found != m_SerializedObjectToInstanceID.end())
        return found->second;
    // Stored objects take positive identifiers only: never step past the largest one into the
    // negative identifiers of runtime objects.
    if (m_HighestInstanceID > INT32_MAX - 2)
    {
        ErrorString("No instance identifiers are left for objects stored in files; the object is not loaded and "
                    "references to it read as null.");
        return 0;
    }
    // Both maps get the new pair, so asking again for the same stored object returns the same
    // identifier.
    m_HighestInstanceID += 2;
    m_SerializedObjectToInstanceID.emplace(identifier, m_HighestInstanceID);
    m_InstanceIDToSerializedObject.emplace(m_HighestInstanceID, identifier);
    return m_HighestInstanceID;
}

bool Remapper::SetupContiguousRange(int32_t fileIndex, int64_t largestLocalID)
{
    // One file may take at most half of the identifiers still free, so that a huge local
    // identifier in one file cannot exhaust them for every later object.
    const int64_t base = int64_t(m_HighestInstanceID) + 2;
    // Each local identifier uses up two instance identifiers, so dividing by 4 caps the range at
    // half of what is left. It also keeps the end computed below within 32 bits. A refusal leaves
    // any earlier range as it was.
    if (largestLocalID < 0 || base > INT32_MAX || largestLocalID > (int64_t(INT32_MAX) - base) / 4)
        return false;
    m_ContiguousBase = static_cast<int32_t>(base);
    m_ContiguousEnd = static_cast<int32_t>(base + 2 * largestLocalID);
    m_ContiguousFile = fileIndex;
    // Moving the mark to the end of the range keeps later identifiers above it: from 10, a largest
    // local identifier of 3 gives the range 12 to 18, and the next one handed out is 20.
    m_HighestInstanceID = m_ContiguousEnd;
    return true;
}

// m_HighestInstanceID is not lowered, so identifiers from the dropped range are not handed out
// again.
void Remapper::ClearContiguousRange()
{
    m_ContiguousBase = 0;
    m_ContiguousEnd = 0;
    m_ContiguousFile = -1;
}

bool Remapper::Add(const SerializedObjectIdentifier& identifier, int32_t instanceID)
{
    SerializedObjectIdentifier mapped;
    // Refuses 0 and any pair with either side already taken, in the maps or in the range, since a
    // second entry would make the two directions disagree.
    if (instanceID == 0 || InstanceIDToIdentifier(instanceID, mapped) ||
        m_SerializedObjectToInstanceID.count(identifier) != 0 ||
        (identifier.serializedFileIndex == m_ContiguousFile && identifier.localIdentifierInFile >= 0 &&
         identifier.localIdentifierInFile <= (m_ContiguousEnd - m_ContiguousBase) / 2))
        return false;
    m_SerializedObjectToInstanceID.emplace(identifier, instanceID);
    m_InstanceIDToSerializedObject.emplace(instanceID, identifier);
    return true;
}

void Remapper::Remove(int32_t instanceID)
{
    auto found = m_InstanceIDToSerializedObject.find(instanceID);
    if (found == m_InstanceIDToSerializedObject.end())
        return;
    // This erase reads its key through found, so it has to come before found itself is erased.
    m_SerializedObjectToInstanceID.erase(found->second);
    m_InstanceIDToSerializedObject.erase(found);
}

// Only map entries go; a contiguous range set up for the file stays until ClearContiguousRange.
void Remapper::RemoveFile(int32_t fileIndex)
{
    // The extreme local identifiers bracket every entry of the file, which relies on the map being
    // ordered by file index first.
    auto first = m_SerializedObjectToInstanceID.lower_bound(SerializedObjectIdentifier{fileIndex, INT64_MIN});
    auto last = m_SerializedObjectToInstanceID.upper_bound(SerializedObjectIdentifier{fileIndex, INT64_MAX});
    for (auto i = first; i != last;)
    {
        if (i->first.serializedFileIndex != fileIndex)
        {
            ErrorString("i->first.serializedFileIndex != serializedFileIndex");
            ++i;
            continue;
        }
        // The reverse entry goes first, while i still holds its key; the next erase then yields
        // the following position.
        m_InstanceIDToSerializedObject.erase(i->second);
        i = m_SerializedObjectToInstanceID.erase(i);
    }
}
