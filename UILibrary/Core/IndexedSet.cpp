/*
 * Implements a set of managed references held twice: in a list for access by index, and in a
 * dictionary from member to list index. Between calls, m_Positions maps each list member to its
 * current index and holds nothing else, so a change to one must be matched in the other. Single
 * removals fill the hole from the end, while Sort lets the map go stale as it swaps and then
 * rebuilds it. Construct must run before any other operation, since the list and the map are null
 * until then.
 */
#include "UILibrary/Core/IndexedSet.h"

#include <utility>

#include "ScriptingAPI/Core/ManagedCasts.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace VantoEngine::UI
{
namespace
{
using scriptrt::ManagedObject;

ManagedObject* IndexedSetNew(scriptrt::Class* klass)
{
    ManagedObject* made = scriptrt::ObjectNew(klass);
    if (made == nullptr)
        scriptrt::RaiseCoreException("OutOfMemoryException", "Out of memory making an indexed set.");
    return made;
}

void IndexedSetBody(scriptrt::ClassBuilder& c, scriptrt::Class* t)
{
    scriptrt::Class* int32 = scriptrt::ClassFor<int32_t>();
    c.AddField("m_List", scriptrt::MakeGenericClass(scriptrt::GenericListDefinition(), {t}),
               static_cast<uint32_t>(scriptrt::OffsetOf(&IndexedSetBase::m_List)), scriptrt::kFieldPrivate, nullptr);
    c.AddField("m_Positions", scriptrt::MakeGenericClass(scriptrt::GenericDictionaryDefinition(), {t, int32}),
               static_cast<uint32_t>(scriptrt::OffsetOf(&IndexedSetBase::m_Positions)), scriptrt::kFieldPrivate,
               nullptr);
    c.AddMethod<&IndexedSetBase::Construct>(".ctor");
    c.AddMethod<&IndexedSetBase::Add>("Add");
    c.AddMethod<&IndexedSetBase::AddUnique>("AddUnique");
    c.AddMethod<&IndexedSetBase::Remove>("Remove");
    c.AddMethod<&IndexedSetBase::RemoveAt>("RemoveAt");
    c.AddMethod<&IndexedSetBase::Contains>("Contains");
    c.AddMethod<&IndexedSetBase::IndexOf>("IndexOf");
    c.AddMethod<&IndexedSetBase::get_Count>("get_Count");
    c.AddMethod<&IndexedSetBase::get_IsReadOnly>("get_IsReadOnly");
    c.AddMethod<&IndexedSetBase::get_Item>("get_Item");
    c.AddMethod<&IndexedSetBase::set_Item>("set_Item");
    c.AddMethod<&IndexedSetBase::Clear>("Clear");
    c.AddMethod<&IndexedSetBase::CopyTo>("CopyTo");
    c.AddMethod<&IndexedSetBase::Insert>("Insert");
    c.AddMethod<&IndexedSetBase::GetEnumerator>("GetEnumerator");
    ReferenceParametersAs(c, t);
}
} // namespace

scriptrt::Class* IndexedSetDefinition()
{
    // Built once, on the first call, so callers get the same definition whatever the order of
    // static initialisation.
    static scriptrt::Class* const s_Definition = MakeUIGenericDefinition(
        "IndexedSet", sizeof(IndexedSetBase), &scriptrt::ConstructObject<IndexedSetBase>, &IndexedSetBody);
    return s_Definition;
}
const scriptrt::ClassRegistrar s_IndexedSetRegistrar(&IndexedSetDefinition);

void IndexedSetBase::Construct()
{
    scriptrt::Class* element = UIGenericArgument(this);
    m_List = static_cast<scriptrt::GenericList*>(
        IndexedSetNew(scriptrt::MakeGenericClass(scriptrt::GenericListDefinition(), {element})));
    // The key and value classes here have to match the field types that IndexedSetBody declares.
    m_Positions = static_cast<scriptrt::GenericDictionary*>(IndexedSetNew(
        scriptrt::MakeGenericClass(scriptrt::GenericDictionaryDefinition(), {element, scriptrt::ClassFor<int32_t>()})));
}

void IndexedSetBase::Add(ManagedObject* item)
{
    // The map first: a duplicate raises there and the list stays as it was.
    const int32_t position = m_List->Count();
    // The count before the append is the index the item is about to get, 3 in a set of three. The
    // false flag refuses an existing key, where RemoveAt passes true to overwrite one.
    m_Positions->AddEntry(item, &position, false);
    m_List->AddElement(item);
}

bool IndexedSetBase::AddUnique(ManagedObject* item)
{
    const int32_t position = m_List->Count();
    // One map operation both tests for the item and records its position; the list is touched only
    // if it succeeds.
    if (!m_Positions->TryAddEntry(item, &position))
        return false;
    m_List->AddElement(item);
    return true;
}

bool IndexedSetBase::Remove(ManagedObject* item)
{
    const int32_t position = IndexOf(item);
    if (position < 0)
        return false;
    RemoveAt(position);
    return true;
}

void IndexedSetBase::RemoveAt(int32_t index)
{
    // Raises for a bad index before anything changes.
    ManagedObject* item = get_Item(index);
    m_Positions->RemoveEntry(item);
    const int32_t last = m_List->Count() - 1;
    // Skipped for the last member: it has just left the map, and AddEntry would put it back.
    if (index != last)
    {
        ManagedObject* moved = m_List->items->At<ManagedObject*>(static_cast<size_t>(last));
        m_List->items->At<ManagedObject*>(static_cast<size_t>(index)) = moved;
        // With abcd and index 1, b has left the map, d is copied to slot 1 and remapped from 3 to
        // 1, and dropping slot 3 leaves adc.
        m_Positions->AddEntry(moved, &index, true);
    }
    m_List->RemoveAt(last);
}

bool IndexedSetBase::Contains(ManagedObject* item)
{
    return m_Positions->FindValue(item) != nullptr;
}

int32_t IndexedSetBase::IndexOf(ManagedObject* item)
{
    const void* position = m_Positions->FindValue(item);
    // Absence is told by the null pointer and not by the value, so a member at position 0 counts
    // as found.
    return position != nullptr ? *static_cast<const int32_t*>(position) : -1;
}

void IndexedSetBase::set_Item(int32_t index, ManagedObject* value)
{
    ManagedObject* old = get_Item(index);
    // A value held at another position would then stand twice in the list: the map's duplicate-key
    // error, before anything changes.
    const int32_t held = IndexOf(value);
    // Called for its error alone: the value is already a key, so the insert is refused. In abc,
    // setting item 0 to c finds c held at 2 and raises here.
    if (held >= 0 && held != index)
        m_Positions->AddEntry(value, &index, false);
    // Removing before adding also covers a value equal to the old member, which simply gets its
    // entry back at the same index.
    m_Positions->RemoveEntry(old);
    m_List->items->At<ManagedObject*>(static_cast<size_t>(index)) = value;
    m_Positions->AddEntry(value, &index, true);
}

void IndexedSetBase::Clear()
{
    m_List->Clear();
    m_Positions->Clear();
}

void IndexedSetBase::CopyTo(scriptrt::Array* array, int32_t arrayIndex)
{
    if (array == nullptr)
        scriptrt::Raise(scriptrt::ArgumentNullException("array"));
    scriptrt::Class* target = scriptrt::ObjectGetClass(array)->elementClass;
    // An array of plain ManagedObject references takes the members of any set; otherwise the set's
    // element class must fit the array's.
    if (target != scriptrt::ClassFor<ManagedObject*>() &&
        !scriptrt::ClassIsSubclassOf(UIGenericArgument(this), target, true))
        scriptrt::RaiseCoreException("ArrayTypeMismatchException",
                                     "The array's elements cannot hold the set's members.");
    if (arrayIndex < 0)
        scriptrt::RaiseCoreException("ArgumentOutOfRangeException", "The start index is negative.");
    const int32_t count = m_List->Count();
    // The signed 64-bit difference may go negative: length 2 and index 5 give -3, which is refused
    // even for an empty set. Length 5 and index 2 leave room for exactly three members.
    if (static_cast<int64_t>(array->Length()) - arrayIndex < count)
        scriptrt::RaiseCoreException(
            "ArgumentException", "The array is too short for the set's %d members from index %d.", count, arrayIndex);
    for (int32_t i = 0; i < count; ++i)
        array->At<ManagedObject*>(static_cast<size_t>(arrayIndex + i)) = get_Item(i);
}

void IndexedSetBase::Insert(int32_t, ManagedObject*)
{
    scriptrt::RaiseCoreException("NotSupportedException",
                                 "An indexed set keeps no order, so it cannot insert at a position.");
}

ManagedObject* IndexedSetBase::GetEnumerator()
{
    scriptrt::RaiseCoreException("NotImplementedException",
                                 "An indexed set is not enumerated; walk its positions from 0 to Count - 1.");
}

void IndexedSetBase::RemoveAll(Predicate predicate, void* context)
{
    int32_t i = 0;
    while (i < m_List->Count())
    {
        if (predicate == nullptr)
            RaiseNullReference();
        ManagedObject* item = get_Item(i);
        // The former last member moves into position i, which is tested next.
        if (predicate(context, item))
            Remove(item);
        else
            ++i;
    }
}

void IndexedSetBase::Sort(Comparison comparison, void* context)
{
    // The pointer and the count are kept for the whole sort, so the comparison must not add or
    // remove members. With a count of 0 or 1 the storage is never read.
    auto** items = static_cast<ManagedObject**>(m_List->items != nullptr ? m_List->items->Data() : nullptr);
    const int32_t count = m_List->Count();
    // Members already in order (the usual case of a frame's queue) stay where they are.
    bool ordered = true;
    for (int32_t i = 1; i < count && ordered; ++i)
        ordered = comparison(context, items[i - 1], items[i]) <= 0;
    if (ordered)
        return;
    // Heap sort by swaps only: in place, no allocation, bounded by the list whatever the comparison
    // answers, and every member is still in the list if the comparison raises midway.
    struct Remap // however the sort ends, every member is mapped to where it now stands
    {
        IndexedSetBase& set;
        // Declared after the early return, so an ordered list skips the remapping. Until it runs,
        // the map still holds the positions from before the sort.
        ~Remap() { set.MapPositions(); }
    } const remap{*this};
    // Moves the member at root down, swapping it with its larger child until neither child is
    // larger. Only indexes below end take part: 1, 3, 2 with root 0 and end 3 becomes 3, 1, 2.
    const auto siftDown = [&](int32_t root, int32_t end)
    {
        for (int32_t child = 2 * root + 1; child < end; child = 2 * root + 1)
        {
            // A node may have a left child only: with end 4, root 1 has child 3, and index 4 must
            // not be read.
            if (child + 1 < end && comparison(context, items[child], items[child + 1]) < 0)
                ++child;
            if (comparison(context, items[root], items[child]) >= 0)
                return;
            std::swap(items[root], items[child]);
            root = child;
        }
    };
    // Starts at the last node that has a child: for 8 members that is 3, whose child is 7.
    for (int32_t root = count / 2 - 1; root >= 0; --root)
        siftDown(root, count);
    // The heap's largest member goes to the end, the heap shrinks by one and the new root is
    // sifted down, so the sorted tail grows from the back.
    for (int32_t end = count - 1; end > 0; --end)
    {
        std::swap(items[0], items[end]);
        siftDown(0, end);
    }
}

void IndexedSetBase::RaiseOutOfRange(int32_t index) const
{
    // The list's own error and message.
    m_List->ElementAddress(index);
    RaiseNullReference(); // not reached: the list raised
}

// Overwrites positions but removes no entries, so it is enough only when the list holds the same
// members as the map in another order, as after Sort.
void IndexedSetBase::MapPositions()
{
    for (int32_t i = 0; i < m_List->Count(); ++i)
        m_Positions->AddEntry(m_List->items->At<ManagedObject*>(static_cast<size_t>(i)), &i, true);
}
} // namespace VantoEngine::UI
