#pragma once

// Display texts by key. Lookups take a view of the key, so a caller that trimmed it allocates
// nothing; entries are walked in the order they were added. Storage is on the collected heap.

#include <cstdint>
#include <functional>
#include <string_view>
#include <unordered_map>

#include "Game/Model/Base/GameList.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
std::u16string_view TextView(const scriptrt::String* text); // empty for null
// The runtime's white space (spaces, tabs, line ends, the Unicode spaces and separators).
bool IsTextWhiteSpace(char16_t unit);
// Without white space at either end.
std::u16string_view TrimText(std::u16string_view text);

class TextDictionary : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(TextDictionary)
public:
    static TextDictionary* New();

    int32_t Count() const { return static_cast<int32_t>(m_Entries.size()); }
    bool Contains(std::u16string_view key) const { return m_Index.find(key) != m_Index.end(); }
    // Null when the key is absent.
    scriptrt::String* Find(std::u16string_view key) const;
    // Adds the pair unless the key is present; a present key keeps its text. False when it was present.
    bool Add(scriptrt::String* key, scriptrt::String* text);
    void Clear();

    template <class F> void ForEach(F&& visit) const
    {
        for (const Entry& entry : m_Entries)
            visit(entry.key, entry.text);
    }

private:
    struct Entry
    {
        scriptrt::String* key;
        scriptrt::String* text;
    };
    // The views point into the keys the entries hold, which keeps them alive.
    using Index = std::unordered_map<std::u16string_view, size_t, std::hash<std::u16string_view>, std::equal_to<>,
                                     GameListAllocator<std::pair<const std::u16string_view, size_t>>>;
    GameList<Entry> m_Entries;
    Index m_Index;
};
} // namespace Game
