#pragma once

// VantoEngine.UI.IndexedSet<T>: the collection behind the library's registries. A list gives iteration
// by index and sorting; a map from member to its position gives constant-time membership, position
// lookups and removals. A removal moves the last member into the hole, so the set keeps no order.
// Members are compared by the map's equality (identity for the library's references). Callers iterate
// by index from 0 to Count - 1: asking for an enumerator is refused, so a loop allocates nothing; a loop
// whose calls may take their own member out goes through VisitEach.
// Main thread only.
//
// One body serves every element class: IndexedSetBase works on object references and reads the
// element class from its own class record ("IndexedSet`1" over T); IndexedSet<T> types it for C++.

#include <cstdint>
#include <type_traits>

#include "Shims/ScriptRuntime/CoreLibrary.h"
#include "UILibrary/Core/ManagedReference.h"
#include "UILibrary/Core/UIGenerics.h"

namespace VantoEngine::UI
{
scriptrt::Class* IndexedSetDefinition(); // "IndexedSet`1"

class IndexedSetBase : public scriptrt::ManagedObject
{
public:
    // The managed constructor: an empty list and map over the element class.
    void Construct();

    // The item must not be in the set: for one that is, the map's duplicate-key error is raised before
    // anything changes.
    void Add(scriptrt::ManagedObject* item);
    // False, and nothing changes, when the item is in the set.
    bool AddUnique(scriptrt::ManagedObject* item);
    bool Remove(scriptrt::ManagedObject* item);
    // The former last member takes the freed position; every other keeps its own.
    void RemoveAt(int32_t index);
    bool Contains(scriptrt::ManagedObject* item);
    int32_t IndexOf(scriptrt::ManagedObject* item); // -1 when absent
    int32_t get_Count() const { return m_List->Count(); }
    bool get_IsReadOnly() const { return false; }
    // Positions outside 0 .. Count - 1 raise the list's out-of-range error.
    scriptrt::ManagedObject* get_Item(int32_t index) const
    {
        if (static_cast<uint32_t>(index) >= static_cast<uint32_t>(m_List->Count()))
            RaiseOutOfRange(index);
        return m_List->items->At<scriptrt::ManagedObject*>(static_cast<size_t>(index));
    }
    // The old member leaves the set; `value` takes its position.
    void set_Item(int32_t index, scriptrt::ManagedObject* value);
    void Clear();
    // The members in list order into `array` from `arrayIndex`; the argument errors of an array copy.
    void CopyTo(scriptrt::Array* array, int32_t arrayIndex);
    // Positional insertion means nothing without an order: always the not-supported error.
    void Insert(int32_t index, scriptrt::ManagedObject* item);
    // Always the not-implemented error: iterate by index.
    scriptrt::ManagedObject* GetEnumerator();

    // `predicate` and `comparison` receive `context` first. A null predicate is the null-reference error
    // once there is a member to test.
    using Predicate = bool (*)(void* context, scriptrt::ManagedObject* item);
    using Comparison = int32_t (*)(void* context, scriptrt::ManagedObject* a, scriptrt::ManagedObject* b);
    // Each member is tested once; the survivors keep no particular order.
    void RemoveAll(Predicate predicate, void* context);
    // In place and unstable (members that compare equal may end in any order), then every position is
    // mapped again; members already in order are left as they are. It never reads outside the list and
    // never loses a member, even when the comparison is inconsistent or raises (the positions are
    // mapped again on the way out).
    void Sort(Comparison comparison, void* context);

    scriptrt::GenericList* m_List = nullptr;
    scriptrt::GenericDictionary* m_Positions = nullptr;

private:
    [[noreturn]] void RaiseOutOfRange(int32_t index) const;
    void MapPositions();
};

template <class T> class IndexedSet final : public IndexedSetBase
{
public:
    using Ref = ManagedRef<T>;

    static scriptrt::Class* StaticClass()
    {
        static scriptrt::Class* const s_Class = MakeUIGenericClass(IndexedSetDefinition(), scriptrt::ClassFor<T*>(),
                                                                   &scriptrt::ConstructObject<IndexedSet>);
        return s_Class;
    }
    static IndexedSet* New()
    {
        auto* set = static_cast<IndexedSet*>(scriptrt::ObjectNew(StaticClass()));
        if (set == nullptr)
            scriptrt::RaiseCoreException("OutOfMemoryException", "Out of memory making an indexed set.");
        set->Construct();
        return set;
    }

    Ref operator[](int32_t index) const { return static_cast<Ref>(get_Item(index)); }

    // Calls `call` with every member from position 0 up, the count read again on every step. A member
    // that leaves during its own call hands its position to the last member, which is visited there
    // instead of being passed over.
    template <class F> void VisitEach(F call)
    {
        for (int32_t i = 0; i < get_Count();)
        {
            Ref item = (*this)[i];
            call(item);
            if (i < get_Count() && (*this)[i] == item)
                ++i;
        }
    }

    // Any callable taking a Ref: a function pointer, a lambda.
    template <class P> void RemoveAll(P predicate)
    {
        if constexpr (std::is_pointer_v<P>)
            if (predicate == nullptr)
                return IndexedSetBase::RemoveAll(nullptr, nullptr);
        IndexedSetBase::RemoveAll([](void* context, scriptrt::ManagedObject* item)
                                  { return static_cast<bool>((*static_cast<P*>(context))(static_cast<Ref>(item))); },
                                  &predicate);
    }
    // Any callable taking two Refs and answering negative, zero or positive.
    template <class C> void Sort(C comparison)
    {
        IndexedSetBase::Sort(
            [](void* context, scriptrt::ManagedObject* a, scriptrt::ManagedObject* b)
            { return static_cast<int32_t>((*static_cast<C*>(context))(static_cast<Ref>(a), static_cast<Ref>(b))); },
            &comparison);
    }
};
} // namespace VantoEngine::UI
