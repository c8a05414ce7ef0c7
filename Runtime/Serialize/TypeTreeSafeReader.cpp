#include "Runtime/Serialize/TypeTreeSafeReader.h"

#include <cstring>
#include <limits>

#include "Runtime/Core/Assert.h"
#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Objects/Object.h"
#include "Runtime/Serialize/AllowNameConversionTable.h"
#include "Runtime/Serialize/StoredCountBounds.h"

namespace
{
constexpr size_t kInitialStackCapacity = 64;
constexpr uint32_t kAlignFlags = TransferMetaFlags::AlignAfter | TransferMetaFlags::ChildAligns;

bool IsFixedSize(const TypeTreeNode& node)
{
    return node.m_ByteSize >= 0 && (node.m_MetaFlag & kAlignFlags) == 0;
}

// Skipping such a node adds its byte size (and aligns); any other node is walked.
bool IsSkippedBySize(const TypeTreeNode& node)
{
    return node.m_ByteSize >= 0 && (node.m_MetaFlag & TransferMetaFlags::ChildAligns) == 0;
}

size_t AlignedAfter(const TypeTreeNode& node, size_t position)
{
    return (node.m_MetaFlag & TransferMetaFlags::AlignAfter) != 0 ? (position + 3) & ~size_t(3) : position;
}

// Field and type names are short: an inline compare beats the library call.
bool SameText(const char* a, const char* b)
{
    while (*a != '\0' && *a == *b)
    {
        ++a;
        ++b;
    }
    return *a == *b;
}

bool Contains(const AllowNameConversionTable::OldNames* names, const char* name)
{
    return names != nullptr && names->count(name) != 0;
}

// The fewest bytes a node's value can take in stored form: its size when fixed, the count of an
// array, else what its children take at the least (0 for a class without fields).
size_t TypeTreeMinimumStoredBytes(const TypeTreeIterator& node)
{
    const TypeTreeNode& stored = node.GetNode();
    if (stored.m_ByteSize > 0)
        return static_cast<size_t>(stored.m_ByteSize);
    if (stored.m_IsArray != 0)
        return sizeof(int32_t);
    size_t bytes = 0;
    for (TypeTreeIterator child = node.FirstChild(); !child.IsNull(); child = child.Next())
        bytes += TypeTreeMinimumStoredBytes(child);
    return bytes;
}

// The "data" child of an "Array" node; end when the stored tree lacks it.
TypeTreeIterator ElementOf(const TypeTreeIterator& array)
{
    const TypeTreeIterator size = array.FirstChild();
    return size.IsNull() ? size : size.Next();
}
} // namespace

TypeTreeSafeReader::TypeTreeSafeReader(uint32_t flags, MemLabelIdentifier label, CacheReaderBase& cache,
                                       size_t basePosition, size_t size, const TypeTreeIterator& oldBaseType)
    : TransferBase(flags), m_Label(label), m_BasePosition(basePosition), m_End(basePosition + size),
      m_OldBaseType(oldBaseType), m_Positions(kMemSerialization), m_Arrays(kMemSerialization)
{
    m_Cache.InitRead(cache, basePosition, size);
    m_Positions.reserve(kInitialStackCapacity);
    m_Arrays.reserve(kInitialStackCapacity);
}

bool TypeTreeSafeReader::ReadObject(Object& object)
{
    VANTO_ASSERT(m_Positions.empty());
    const TypeRecord* type = object.GetType();
    BeginTransfer("Base", type != nullptr ? type->className : "", nullptr, true);
    object.TransferSafeRead(*this);
    EndTransfer();
    return !m_Cache.IsOutOfData();
}

void TypeTreeSafeReader::PushPosition(const TypeTreeIterator& node, const char* requestedType, size_t position)
{
    m_Positions.push_back(PositionEntry{node, requestedType, position, 1, node.FirstChild(), position});
}

TypeTreeIterator TypeTreeSafeReader::FindChild(PositionEntry& entry, const char* name, size_t& position)
{
    position = entry.cachedPosition;
    for (TypeTreeIterator child = entry.cachedChild; !child.IsNull(); child = child.Next())
    {
        if (SameText(child.GetName(), name))
            return child;
        Skip(child, position);
    }

    // Out of order or renamed: walk all children again, accepting old names too.
    const AllowNameConversionTable::OldNames* local =
        m_NameTable != nullptr ? m_NameTable->Find(entry.requestedType, name) : nullptr;
    const AllowNameConversionTable* globalTable = GetAllowNameConversionTable();
    const AllowNameConversionTable::OldNames* global =
        globalTable != nullptr ? globalTable->Find(entry.requestedType, name) : nullptr;
    position = entry.position;
    for (TypeTreeIterator child = entry.node.FirstChild(); !child.IsNull(); child = child.Next())
    {
        const char* childName = child.GetName();
        if (SameText(childName, name) || Contains(local, childName) || Contains(global, childName))
            return child;
        Skip(child, position);
    }
    return TypeTreeIterator();
}

int TypeTreeSafeReader::BeginTransfer(const char* name, const char* typeName, ConversionFunction* converter,
                                      bool allowOtherType)
{
    if (converter != nullptr)
        *converter = nullptr;
    m_DidReadLastProperty = false;

    if (m_Positions.empty())
    {
        if (std::strcmp(name, m_OldBaseType.GetName()) != 0)
            ErrorString("name != m_OldBaseType.Name ()");
        PushPosition(m_OldBaseType, typeName, m_BasePosition);
        return kMatchesType;
    }

    PositionEntry& entry = m_Positions.back();
    // The field asked for is usually the one the search stands at. Its iterator is taken word by word: the
    // words were just stored one by one, and one wide load across both would wait for those stores.
    size_t position = entry.cachedPosition;
    TypeTreeIterator match(entry.cachedChild.GetTree(), entry.cachedChild.GetPosition());
    if (match.IsNull() || !SameText(match.GetName(), name))
        match = FindChild(entry, name, position);
    if (match.IsNull())
        return kNotFound;
    entry.cachedChild = match;
    entry.cachedPosition = position;

    const TypeTreeNode& node = match.GetNode();
    // An element of the array being read: its position follows from the element index.
    if (entry.node.GetNode().m_IsArray != 0 && match != entry.node.FirstChild() && !m_Arrays.empty())
    {
        ArrayEntry& array = m_Arrays.back();
        const uint32_t index = array.index;
        if (IsFixedSize(node))
            position += size_t(index) * static_cast<size_t>(node.m_ByteSize);
        else
        {
            uint32_t at = 0;
            if (index >= array.cachedIndex)
            {
                at = array.cachedIndex;
                position = array.cachedPosition;
            }
            for (; at < index && position <= m_End; ++at)
                Skip(match, position);
            array.cachedIndex = index;
            array.cachedPosition = position;
            array.elementNode = match.GetPosition();
        }
        ++array.index;
    }

    // `entry` may move when the stack grows.
    PushPosition(match, typeName, position);

    if (!allowOtherType && !SameText(match.GetType(), typeName))
    {
        if (converter != nullptr)
            *converter = FindConverter(match.GetType(), typeName);
        return kNeedsConversion;
    }
    return IsFixedSize(node) ? kFastPathMatchesType : kMatchesType;
}

void TypeTreeSafeReader::EndTransfer()
{
    const PositionEntry& closed = m_Positions.back();
    RememberEnd(closed);
    if (m_Positions.size() > 1)
        StepPast(m_Positions[m_Positions.size() - 2], closed);
    m_Positions.pop_back();
    m_DidReadLastProperty = true;
}

// Classes ask for their fields in stored order, so the next search starts after the field just closed when
// its end is known. Elements of an array keep the search at "data": their positions follow from the index.
void TypeTreeSafeReader::StepPast(PositionEntry& parent, const PositionEntry& closed)
{
    if (parent.node.GetNode().m_IsArray != 0 || parent.cachedChild != closed.node || m_Cache.IsOutOfData())
        return;
    size_t end = closed.position;
    if (!FindKnownEnd(closed.node, end))
        return;
    parent.cachedChild = closed.node.Next();
    parent.cachedPosition = end;
}

// Field ends are remembered only from what is known without reading: reading here could report damage in
// data the class never asks for.
bool TypeTreeSafeReader::FindKnownEnd(const TypeTreeIterator& node, size_t& position) const
{
    const TypeTreeNode& stored = node.GetNode();
    if (IsSkippedBySize(stored))
    {
        position = AlignedAfter(stored, position + static_cast<size_t>(stored.m_ByteSize));
        return true;
    }
    const SkipMemo& memo = m_SkipMemo[node.GetPosition() % kSkipMemoSize];
    if (memo.node != node.GetPosition() || memo.start != position)
        return false;
    position = memo.end;
    return true;
}

void TypeTreeSafeReader::Remember(const TypeTreeIterator& node, size_t start, size_t end)
{
    m_SkipMemo[node.GetPosition() % kSkipMemoSize] = SkipMemo{node.GetPosition(), start, end};
}

// A field whose search has reached its last stored child ends one skip after that child, or where the search
// stands once it has stepped past that child.
void TypeTreeSafeReader::RememberEnd(const PositionEntry& entry)
{
    const TypeTreeNode& node = entry.node.GetNode();
    if (IsSkippedBySize(node) || node.m_IsArray != 0 || m_Cache.IsOutOfData())
        return;
    // No child left to search: the search already stands past the last child.
    size_t end = entry.cachedPosition;
    if (entry.cachedChild.IsNull())
    {
        Remember(entry.node, entry.position, AlignedAfter(node, end));
        return;
    }
    if (!entry.cachedChild.Next().IsNull())
        return;
    if (FindKnownEnd(entry.cachedChild, end))
        Remember(entry.node, entry.position, AlignedAfter(node, end));
}

// An array whose stored count was read in place ends after its count and its elements: fixed-size
// elements by arithmetic, others one skip after the last element once that one's position is known.
void TypeTreeSafeReader::RememberArrayEnd(const ArrayEntry& array, const PositionEntry& entry)
{
    const TypeTreeNode& node = entry.node.GetNode();
    if (!array.countReadInPlace || node.m_IsArray == 0 || IsSkippedBySize(node) || m_Cache.IsOutOfData())
        return;
    size_t end = entry.position + sizeof(uint32_t);
    const ArrayForm form = FormOfArray(entry.node);
    const TypeTreeIterator element =
        form.element == kNoElement ? TypeTreeIterator() : TypeTreeIterator(entry.node.GetTree(), form.element);
    if (!element.IsNull() && array.count != 0)
    {
        if (IsFixedSize(element.GetNode()))
            end += size_t(array.count) * static_cast<size_t>(element.GetNode().m_ByteSize);
        else
        {
            if (array.cachedIndex != array.count - 1 || array.elementNode != element.GetPosition())
                return;
            // Skipping stops once past the stored range, as Skip does.
            end = array.cachedPosition;
            if (end <= m_End && !FindKnownEnd(element, end))
                return;
        }
    }
    Remember(entry.node, entry.position, AlignedAfter(node, end));
}

uint32_t TypeTreeSafeReader::ReadCountAt(size_t position)
{
    uint32_t count = 0;
    m_Cache.ReadUInt32At(count, position);
    return IsFlagSet(TransferFlags::SwapEndianness) ? SwapBytes(count) : count;
}

void TypeTreeSafeReader::Skip(const TypeTreeIterator& node, size_t& position)
{
    const TypeTreeNode& stored = node.GetNode();
    if (IsSkippedBySize(stored))
    {
        position = AlignedAfter(stored, position + static_cast<size_t>(stored.m_ByteSize));
        return;
    }
    // Once out of data, reads outside the locked block give zeros, so a remembered end may no longer be
    // what skipping again would give.
    if (m_Cache.IsOutOfData())
    {
        SkipVariable(node, position);
        return;
    }
    const size_t start = position;
    if (FindKnownEnd(node, position))
        return;
    SkipVariable(node, position);
    if (!m_Cache.IsOutOfData())
        Remember(node, start, position);
}
void TypeTreeSafeReader::SkipVariable(const TypeTreeIterator& node, size_t& position)
{
    const TypeTreeNode& stored = node.GetNode();
    if (stored.m_IsArray != 0)
    {
        const uint32_t count = ReadCountAt(position);
        position += sizeof(uint32_t);
        const TypeTreeIterator element = ElementOf(node);
        if (!element.IsNull())
        {
            if (IsFixedSize(element.GetNode()))
                position += size_t(count) * static_cast<size_t>(element.GetNode().m_ByteSize);
            else
            {
                // A hostile count must not cost time either: stop past the stored range, and stop when an
                // element occupies no bytes (every further one would start at the same place).
                for (uint32_t i = 0; i < count && position <= m_End; ++i)
                {
                    const size_t before = position;
                    Skip(element, position);
                    if (position == before)
                        break;
                }
            }
        }
    }
    else
    {
        for (TypeTreeIterator child = node.FirstChild(); !child.IsNull(); child = child.Next())
            Skip(child, position);
    }
    if ((stored.m_MetaFlag & TransferMetaFlags::AlignAfter) != 0)
        position = (position + 3) & ~size_t(3);
}

uint32_t TypeTreeSafeReader::BoundCount(uint32_t count, const ArrayForm& form)
{
    // The count was just read, so the cache stands right after it.
    if (!StoredCountFits(m_Cache, count, form.minimumElementBytes))
        return 0;
    return count;
}

// What an array node's stored children say depends on the nodes alone, which do not change while they are
// read, so it is worked out once per node.
TypeTreeSafeReader::ArrayForm TypeTreeSafeReader::FormOfArray(const TypeTreeIterator& array)
{
    ArrayForm& memo = m_ArrayForms[array.GetPosition() % kArrayFormMemoSize];
    if (memo.node == array.GetPosition())
        return memo;
    ArrayForm form;
    form.node = array.GetPosition();
    const TypeTreeIterator first = array.FirstChild();
    form.countInPlace = !first.IsNull() && IsSkippedBySize(first.GetNode()) && SameText(first.GetName(), "size") &&
                        SameText(first.GetType(), "int");
    const TypeTreeIterator element = ElementOf(array);
    if (!element.IsNull())
    {
        form.element = element.GetPosition();
        form.minimumElementBytes = TypeTreeMinimumStoredBytes(element);
    }
    memo = form;
    return form;
}

int TypeTreeSafeReader::BeginArrayTransfer(const char* name, const char* typeName, uint32_t& count)
{
    count = 0;
    if (BeginTransfer(name, typeName, nullptr, false) == kNotFound)
        return kNotFound;

    const size_t arrayPosition = m_Positions.back().position;
    // Whether the count was read where a skip of this array reads it.
    bool countReadInPlace = false;
    // The search of the array just opened stands at its first child.
    const ArrayForm form = FormOfArray(m_Positions.back().node);
    if (form.countInPlace)
    {
        // The usual stored form: read in place, as opening and closing "size" would.
        count = ReadCountAt(arrayPosition);
        countReadInPlace = true;
        m_DidReadLastProperty = true;
        count = BoundCount(count, form);
    }
    else
    {
        ConversionFunction converter = nullptr;
        const int sizeResult = BeginTransfer("size", "int", &converter, false);
        if (sizeResult != kNotFound)
        {
            if (sizeResult != kNeedsConversion)
            {
                TransferBasic(count);
                countReadInPlace = m_Positions.back().position == arrayPosition;
            }
            else if (converter != nullptr)
                converter(&count, *this);
            EndTransfer();
            count = BoundCount(count, form);
        }
    }
    m_Arrays.push_back(ArrayEntry{0, std::numeric_limits<size_t>::max(),
                                  static_cast<uint32_t>(std::numeric_limits<int32_t>::max()), count, countReadInPlace,
                                  ~size_t(0)});
    return kMatchesType;
}
size_t TypeTreeSafeReader::FindScalarRun(const char* typeName, size_t elementSize)
{
    PositionEntry& entry = m_Positions.back();
    if (m_Arrays.empty() || entry.node.GetNode().m_IsArray == 0 || entry.cachedPosition != entry.position)
        return kNoRun;
    const TypeTreeIterator size = entry.cachedChild;
    if (size.IsNull() || size != entry.node.FirstChild())
        return kNoRun;
    const size_t element = ScalarRunElement(entry.node, size, typeName, elementSize);
    if (element == kNoRun)
        return kNoRun;
    // What the lookup does: skip "size", cache "data" and count the first element.
    entry.cachedChild = TypeTreeIterator(size.GetTree(), element);
    entry.cachedPosition =
        AlignedAfter(size.GetNode(), entry.position + static_cast<size_t>(size.GetNode().m_ByteSize));
    ++m_Arrays.back().index;
    m_DidReadLastProperty = true;
    return entry.cachedPosition + size_t(m_Arrays.back().index - 1) * elementSize;
}

// The form depends on the stored nodes alone, which do not change while they are read, so it is worked out
// once per array node and element type. The type names are TypeTreeTypeName's static texts: one pointer
// names one text.
size_t TypeTreeSafeReader::ScalarRunElement(const TypeTreeIterator& array, const TypeTreeIterator& size,
                                            const char* typeName, size_t elementSize)
{
    ScalarRunMemo& memo = m_ScalarRunMemo[array.GetPosition() % kScalarRunMemoSize];
    if (memo.node == array.GetPosition() && memo.typeName == typeName && memo.elementSize == elementSize)
        return memo.element;
    size_t found = kNoRun;
    const TypeTreeIterator element = size.Next();
    if (IsSkippedBySize(size.GetNode()) && SameText(size.GetName(), "size") && !element.IsNull() &&
        IsFixedSize(element.GetNode()) && static_cast<size_t>(element.GetNode().m_ByteSize) == elementSize &&
        SameText(element.GetName(), "data") && SameText(element.GetType(), typeName))
        found = element.GetPosition();
    memo = ScalarRunMemo{array.GetPosition(), typeName, elementSize, found};
    return found;
}

void TypeTreeSafeReader::EndArrayTransfer()
{
    RememberArrayEnd(m_Arrays.back(), m_Positions.back());
    m_Arrays.pop_back();
    EndTransfer();
}

void TypeTreeSafeReader::TransferTypeless(uint32_t& count, const char* name, uint32_t)
{
    if (BeginArrayTransfer(name, "TypelessData", count) != kNotFound)
        EndArrayTransfer();
    else
        count = 0;
}

void TypeTreeSafeReader::TransferTypelessData(uint32_t count, void* buffer)
{
    if (count != 0 && buffer != nullptr)
        m_Cache.ReadDirect(buffer, count);
}
