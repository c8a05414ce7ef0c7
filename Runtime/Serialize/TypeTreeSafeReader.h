#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Memory/MemLabel.h"
#include "Runtime/Serialize/CachedReader.h"
#include "Runtime/Serialize/TransferBase.h"
#include "Runtime/Serialize/TransferFlags.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Runtime/Serialize/TypeTreeConversion.h"
#include "Runtime/Serialize/TypeTreeGenerator.h"

class AllowNameConversionTable;
class CacheReaderBase;
class Object;

// Reads an object whose stored layout (the stored type tree) differs from the running class's layout.
// The class asks for its fields by name and type in its own order; each is found among the stored nodes,
// read at its stored byte position when the types agree, converted through the registered function when
// they do not, and left untouched when it is not stored. Every read is positioned, so Align does nothing.
// Stored counts are untrusted: a count whose elements cannot fit in the rest of the object's stored
// range reads as 0 and marks the reader out of data.
class TypeTreeSafeReader : public TransferBase
{
public:
    // BeginTransfer results.
    static constexpr int kNotFound = 0;
    static constexpr int kMatchesType = 1;
    // Same type, fixed size and no alignment: elements of an array lie at consecutive positions.
    static constexpr int kFastPathMatchesType = 2;
    static constexpr int kNeedsConversion = -1;

    // Reads [basePosition, basePosition + size) of cache; oldBaseType is the stored tree's root, which
    // must outlive the reader.
    TypeTreeSafeReader(uint32_t flags, MemLabelIdentifier label, CacheReaderBase& cache, size_t basePosition,
                       size_t size, const TypeTreeIterator& oldBaseType);
    TypeTreeSafeReader(const TypeTreeSafeReader&) = delete;
    TypeTreeSafeReader& operator=(const TypeTreeSafeReader&) = delete;

    // Opens the stored root "Base" with the object's class name as its type, runs the object's
    // TransferSafeRead (which transfers the fields only) inside it and closes it. False when a read fell
    // outside the stored range; the fields read before stay read and the rest hold zeros or their old values.
    [[nodiscard]] bool ReadObject(Object& object);

    // Old field names consulted before the global table; the table must outlive the reader.
    void SetNameConversionTable(const AllowNameConversionTable* table) { m_NameTable = table; }

    CachedReader& GetCachedReader() { return m_Cache; }
    MemLabelIdentifier GetMemLabel() const { return m_Label; }
    bool IsOutOfData() const { return m_Cache.IsOutOfData(); }
    bool DidReadLastProperty() const { return m_DidReadLastProperty; }

    template <typename T> void Transfer(T& data, const char* name, uint32_t = 0)
    {
        ConversionFunction converter = nullptr;
        const int result = BeginTransfer(name, TypeTreeTypeName<T>(), &converter, false);
        if (result == kNotFound)
            return;
        if (result == kNeedsConversion)
        {
            if (converter != nullptr)
                converter(&data, *this);
        }
        else if constexpr (kIsStreamScalar<T>)
            TransferBasic(data);
        else
            data.Transfer(*this);
        EndTransfer();
    }

    // Reads the current field's stored bytes as a T, reversed under TransferFlags::SwapEndianness.
    // A stored bool may hold any byte; every non-zero one reads as true.
    template <typename T> void TransferBasic(T& data)
    {
        if constexpr (std::is_same_v<T, bool>)
        {
            uint8_t byte = 0;
            m_Cache.ReadValueAt(byte, m_Positions.back().position);
            data = byte != 0;
        }
        else
        {
            m_Cache.ReadValueAt(data, m_Positions.back().position);
            if (IsFlagSet(TransferFlags::SwapEndianness))
                data = SwapBytes(data);
        }
    }

    void Align() {}

    template <typename String> void TransferString(String& data, const char* name = "", uint32_t = 0)
    {
        TransferContainer(data, name, "string");
    }

    // Containers offer resize() and operator[].
    template <typename Container> void TransferSTLStyleArray(Container& data, const char* name = "", uint32_t = 0)
    {
        TransferContainer(data, name, "vector");
    }

    // The count is 0 when the field is not stored. Afterwards the reader stands at the first data byte.
    void TransferTypeless(uint32_t& count, const char* name, uint32_t metaFlags = 0);
    // Reads count bytes at the reader's position; nothing without a buffer.
    void TransferTypelessData(uint32_t count, void* buffer);

    // Finds the stored field name (or one of its old names) below the current field. allowOtherType
    // accepts a stored field of another type as a match; otherwise such a field answers kNeedsConversion
    // with the registered function (or null) in converter. Every result but kNotFound must be closed
    // with EndTransfer.
    int BeginTransfer(const char* name, const char* typeName, ConversionFunction* converter, bool allowOtherType);
    void EndTransfer();
    // kNotFound, or kMatchesType with the stored element count; close with EndArrayTransfer.
    int BeginArrayTransfer(const char* name, const char* typeName, uint32_t& count);
    void EndArrayTransfer();

    void SetVersion(int version) { m_Positions.back().expectedVersion = version; }
    bool IsCurrentVersion() const { return StoredVersion() == m_Positions.back().expectedVersion; }
    bool IsVersion(int version) const { return StoredVersion() == version; }
    bool IsVersionAtMost(int version) const { return StoredVersion() <= version; }

    // Replaces the type name under which the current field's old field names are looked up.
    void SetCurrentTypeName(const char* typeName) { m_Positions.back().requestedType = typeName; }

private:
    struct PositionEntry
    {
        TypeTreeIterator node;
        const char* requestedType;
        size_t position;
        int expectedVersion;
        // Where the last child search ended, so that fields read in stored order cost one step each.
        TypeTreeIterator cachedChild;
        size_t cachedPosition;
    };

    // Where the data of a variable-size node that starts at `start` ends, for recently skipped or read
    // fields (one slot per node index modulo the size). Reading in stored order skips each field to find
    // the next one, each array element to find the next element, and a whole field again when a field
    // the data lacks is searched for; the data does not change while it is read, so a known end is reused.
    // Ends are learnt by skipping, or when a field's or array's last stored part has been reached.
    struct SkipMemo
    {
        size_t node = ~size_t(0);
        size_t start = 0;
        size_t end = 0;
    };
    static constexpr size_t kSkipMemoSize = 32;

    // Whether an array node holds a run of one scalar type: its element node, or kNoRun.
    struct ScalarRunMemo
    {
        size_t node = ~size_t(0);
        const char* typeName = nullptr;
        size_t elementSize = 0;
        size_t element = ~size_t(0);
    };
    static constexpr size_t kScalarRunMemoSize = 8;

    static constexpr size_t kNoElement = ~size_t(0);
    // An array node's stored form: whether its count is the usual "size" int read in place, its element node
    // (kNoElement when the stored tree lacks it) and the fewest bytes an element takes.
    struct ArrayForm
    {
        size_t node = ~size_t(0);
        size_t element = kNoElement;
        size_t minimumElementBytes = 0;
        bool countInPlace = false;
    };
    static constexpr size_t kArrayFormMemoSize = 8;

    struct ArrayEntry
    {
        uint32_t index;
        // The last element visited among variable-size elements.
        size_t cachedPosition;
        uint32_t cachedIndex;
        uint32_t count;
        // The count was read directly at the array's first byte, where a skip reads it.
        bool countReadInPlace;
        // The stored node of the variable-size elements visited.
        size_t elementNode;
    };

    int StoredVersion() const { return m_Positions.back().node.GetNode().m_Version; }
    TypeTreeIterator FindChild(PositionEntry& entry, const char* name, size_t& position);
    // Advances position past the stored data of node.
    void Skip(const TypeTreeIterator& node, size_t& position);
    // The same for a node of variable size, without the memo.
    void SkipVariable(const TypeTreeIterator& node, size_t& position);
    // Advances position past node when that needs no read: a fixed size or a remembered end.
    bool FindKnownEnd(const TypeTreeIterator& node, size_t& position) const;
    void Remember(const TypeTreeIterator& node, size_t start, size_t end);
    void RememberEnd(const PositionEntry& entry);
    void StepPast(PositionEntry& parent, const PositionEntry& closed);
    void RememberArrayEnd(const ArrayEntry& array, const PositionEntry& entry);
    uint32_t ReadCountAt(size_t position);
    // A count that cannot fit in the rest of the stored range is reported and read as 0.
    uint32_t BoundCount(uint32_t count, const ArrayForm& form);
    ArrayForm FormOfArray(const TypeTreeIterator& array);
    void PushPosition(const TypeTreeIterator& node, const char* requestedType, size_t position);
    static constexpr size_t kNoRun = ~size_t(0);
    // In the usual stored form of an array of scalars (a fixed-size "size" first, then "data" of the type,
    // fixed size and no alignment) returns the first element's position, leaving the reader as looking
    // up and closing the first element would; kNoRun for any other form.
    size_t FindScalarRun(const char* typeName, size_t elementSize);
    // The element node of an array node (whose first child is size) in that form, or kNoRun.
    size_t ScalarRunElement(const TypeTreeIterator& array, const TypeTreeIterator& size, const char* typeName,
                            size_t elementSize);

    template <typename Container> void TransferContainer(Container& data, const char* name, const char* typeName)
    {
        // The container kind may change ("vector", "staticvector", "string"); the elements are checked.
        if (BeginTransfer(name, typeName, nullptr, true) == kNotFound)
            return;
        uint32_t count = 0;
        if (BeginArrayTransfer("Array", "Array", count) != kNotFound)
        {
            TransferElements(data, count);
            EndArrayTransfer();
        }
        EndTransfer();
    }

    // Sizes the container to count and reads the elements.
    template <typename Container> void TransferElements(Container& data, uint32_t count)
    {
        using Element = std::remove_reference_t<decltype(data[0])>;
        if constexpr (kIsStreamScalar<Element>)
        {
            if (count == 0)
            {
                ResizeForRead(data, 0, m_Label);
                return;
            }
            if constexpr (!std::is_same_v<Element, bool>)
            {
                const size_t run = FindScalarRun(TypeTreeTypeName<Element>(), sizeof(Element));
                if (run != kNoRun)
                {
                    ResizeForRead(data, count, m_Label, true);
                    ReadScalarRun(&data[0], count, run);
                    m_Arrays.back().index = count;
                    return;
                }
            }
            const int result = BeginTransfer("data", TypeTreeTypeName<Element>(), nullptr, false);
            if (result == kNotFound)
            {
                ResizeForRead(data, count, m_Label);
                return;
            }
            const size_t first = m_Positions.back().position;
            const size_t stride = static_cast<size_t>(m_Positions.back().node.GetNode().m_ByteSize);
            EndTransfer();
            if (result == kFastPathMatchesType && stride == sizeof(Element) && !std::is_same_v<Element, bool>)
            {
                // The run writes every element (zeros once out of data), so they are not zeroed first.
                ResizeForRead(data, count, m_Label, true);
                ReadScalarRun(&data[0], count, first);
                m_Arrays.back().index = count;
                return;
            }
            // The probe counted as the first element.
            m_Arrays.back().index = 0;
        }
        ResizeForRead(data, count, m_Label);
        for (uint32_t i = 0; i < count; ++i)
            Transfer(data[i], "data");
    }

    template <typename Element> void ReadScalarRun(Element* elements, uint32_t count, size_t first)
    {
        m_Cache.SetPosition(first);
        if (m_Cache.IsOutOfData())
        {
            std::memset(elements, 0, size_t(count) * sizeof(Element));
            return;
        }
        m_Cache.ReadDirect(elements, size_t(count) * sizeof(Element));
        if constexpr (sizeof(Element) > 1)
        {
            if (IsFlagSet(TransferFlags::SwapEndianness))
                for (uint32_t i = 0; i < count; ++i)
                    elements[i] = SwapBytes(elements[i]);
        }
    }

    CachedReader m_Cache;
    MemLabelIdentifier m_Label;
    size_t m_BasePosition;
    size_t m_End;
    TypeTreeIterator m_OldBaseType;
    dynamic_array<PositionEntry> m_Positions;
    dynamic_array<ArrayEntry> m_Arrays;
    const AllowNameConversionTable* m_NameTable = nullptr;
    bool m_DidReadLastProperty = false;
    SkipMemo m_SkipMemo[kSkipMemoSize];
    ScalarRunMemo m_ScalarRunMemo[kScalarRunMemoSize];
    ArrayForm m_ArrayForms[kArrayFormMemoSize];
};
