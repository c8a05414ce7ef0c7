#pragma once

// A map that walks its entries in insertion order, also after removals: game rules that walk a
// dictionary must visit the same entries in the same order on every run. A removed entry leaves a
// hole that later walks skip; the holes are squeezed out (order kept) once they outnumber the live
// entries. Storage is on the collected heap, so the map may sit inside a managed object and hold
// managed references. Re-inserting a removed key appends it at the end.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <unordered_map>
#include <utility>

#include "Game/Model/Base/GameList.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
// Keys that are managed strings compare by their text.
struct ManagedStringHash
{
    size_t operator()(const scriptrt::String* text) const;
};
struct ManagedStringEqual
{
    bool operator()(const scriptrt::String* a, const scriptrt::String* b) const { return scriptrt::StringEquals(a, b); }
};

template <class K, class V, class Hash = std::hash<K>, class Equal = std::equal_to<K>> class OrderedMap
{
    // Built member by member in its slot (zeroed storage): an entry copied in from a temporary would bring
    // the temporary's padding along, stale stack bytes beside the flag that the collector, scanning every
    // word, can take for a reference and so keep a whole ended game alive.
    struct Entry
    {
        Entry(const K& k, const V& v) : key(k), value(v), live(true) {}

        K key;
        V value;
        bool live;
    };
    using Index = std::unordered_map<K, size_t, Hash, Equal, GameListAllocator<std::pair<const K, size_t>>>;

public:
    class Iterator
    {
    public:
        Iterator(const Entry* at, const Entry* end) : m_At(at), m_End(end) { Skip(); }
        std::pair<const K&, const V&> operator*() const { return {m_At->key, m_At->value}; }
        Iterator& operator++()
        {
            ++m_At;
            Skip();
            return *this;
        }
        bool operator==(const Iterator& other) const { return m_At == other.m_At; }

    private:
        void Skip()
        {
            while (m_At != m_End && !m_At->live)
                ++m_At;
        }
        const Entry* m_At;
        const Entry* m_End;
    };

    int32_t Count() const { return static_cast<int32_t>(m_Index.size()); }
    bool Contains(const K& key) const { return m_Index.find(key) != m_Index.end(); }

    // Null when the key is absent.
    V* Find(const K& key)
    {
        const auto found = m_Index.find(key);
        return found == m_Index.end() ? nullptr : &m_Entries[found->second].value;
    }
    const V* Find(const K& key) const { return const_cast<OrderedMap*>(this)->Find(key); }

    // Replaces the value of a present key in place (its position stays); appends a new key.
    void Set(const K& key, const V& value)
    {
        if (V* present = Find(key))
        {
            *present = value;
            return;
        }
        m_Index.emplace(key, m_Entries.size());
        m_Entries.emplace_back(key, value);
    }

    // Appends a new key; false (and nothing changed) when the key is present.
    bool TryAdd(const K& key, const V& value)
    {
        if (!m_Index.emplace(key, m_Entries.size()).second)
            return false;
        m_Entries.emplace_back(key, value);
        return true;
    }

    // False when the key was absent.
    bool Remove(const K& key)
    {
        const auto found = m_Index.find(key);
        if (found == m_Index.end())
            return false;
        Entry& entry = m_Entries[found->second];
        entry.live = false;
        entry.key = K{};
        entry.value = V{}; // lets the collector have what the hole referenced
        m_Index.erase(found);
        if (m_Entries.size() > 2 * m_Index.size() + 8)
            Squeeze();
        return true;
    }

    void Clear()
    {
        m_Entries.clear();
        m_Index.clear();
    }

    Iterator begin() const { return Iterator(m_Entries.data(), m_Entries.data() + m_Entries.size()); }
    Iterator end() const
    {
        const Entry* last = m_Entries.data() + m_Entries.size();
        return Iterator(last, last);
    }

private:
    void Squeeze()
    {
        size_t kept = 0;
        for (size_t i = 0; i < m_Entries.size(); ++i)
        {
            if (!m_Entries[i].live)
                continue;
            if (kept != i)
                m_Entries[kept] = m_Entries[i];
            m_Index[m_Entries[kept].key] = kept;
            ++kept;
        }
        m_Entries.erase(m_Entries.begin() + static_cast<std::ptrdiff_t>(kept), m_Entries.end());
    }

    GameList<Entry> m_Entries;
    Index m_Index;
};
} // namespace Game
