/*
 * Resolves member and query names of a module class to their table entries. The first lookup on a
 * table builds one index over it and its base tables and publishes it atomically; later lookups
 * from any thread reuse it. The index holds pointers into the tables, so these must stay in place
 * and unchanged once a name has been looked up.
 */
#include "Game/Modules/ModuleMembers.h"

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
// Every name once, the class's own before its bases' (the first of a name wins, as a walk from the class
// to its base would find it).
struct ModuleMemberIndex
{
    std::vector<std::u16string> names; // reserved whole first: the keys below view into it
    std::unordered_map<std::u16string_view, const ModuleMember*> members;
    std::unordered_map<std::u16string_view, const ModuleQuery*> queries;
};

namespace
{
std::u16string MemberNameText(const char* name)
{
    // Member names are ASCII.
    std::u16string text;
    for (const char* unit = name; *unit != '\0'; ++unit)
        text.push_back(static_cast<char16_t>(static_cast<unsigned char>(*unit)));
    return text;
}

const ModuleMemberIndex* BuildMemberIndex(const ModuleMemberTable& table)
{
    auto* index = new ModuleMemberIndex();
    size_t count = 0;
    for (const ModuleMemberTable* t = &table; t != nullptr; t = t->base)
        count += t->members.size() + t->queries.size();
    // Room for every name, duplicates included, is needed up front: a growing vector would move
    // its strings and could leave map keys viewing freed memory.
    index->names.reserve(count);
    for (const ModuleMemberTable* t = &table; t != nullptr; t = t->base)
    {
        // emplace keeps an entry already present, so with the class visited before its base, a
        // redefined name resolves to the class's own.
        for (const ModuleMember& member : t->members)
            index->members.emplace(index->names.emplace_back(MemberNameText(member.name)), &member);
        for (const ModuleQuery& query : t->queries)
            index->queries.emplace(index->names.emplace_back(MemberNameText(query.name)), &query);
    }
    return index;
}

const ModuleMemberIndex& MemberIndexOf(const ModuleMemberTable& table)
{
    const ModuleMemberIndex* index = table.index.load(std::memory_order_acquire);
    if (index != nullptr)
        return *index;
    const ModuleMemberIndex* built = BuildMemberIndex(table);
    // The strong form fails only when another index is present, and then stores that one in index,
    // which the last return relies on.
    if (table.index.compare_exchange_strong(index, built, std::memory_order_acq_rel))
        return *built;
    // Another thread's index came first: it serves, this one goes.
    delete built;
    return *index;
}

std::u16string_view MemberNameView(const scriptrt::String* name)
{
    return {name->Chars(), static_cast<size_t>(name->Length())};
}
} // namespace

const scriptrt::String* QueryArguments::ArgumentText() const
{
    // The cast below is unchecked, so the runtime class is compared first.
    if (argument == nullptr || scriptrt::ObjectGetClass(argument) != scriptrt::ClassFor<scriptrt::String*>())
        return nullptr;
    return static_cast<const scriptrt::String*>(argument);
}

const ModuleMember* ModuleMemberTable::Find(const scriptrt::String* name) const
{
    if (name == nullptr)
        return nullptr;
    const ModuleMemberIndex& found = MemberIndexOf(*this);
    const auto entry = found.members.find(MemberNameView(name));
    return entry != found.members.end() ? entry->second : nullptr;
}

const ModuleQuery* ModuleMemberTable::FindQuery(const scriptrt::String* name) const
{
    if (name == nullptr)
        return nullptr;
    // Queries have their own map, so a query may share a name with a member.
    const ModuleMemberIndex& found = MemberIndexOf(*this);
    const auto entry = found.queries.find(MemberNameView(name));
    return entry != found.queries.end() ? entry->second : nullptr;
}
} // namespace Game
