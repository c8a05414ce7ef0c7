#include "Game/Modules/ModuleMembers.h"

#include <cstring>

#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
namespace
{
// Member names are ASCII: compare the UTF-16 text unit by unit.
bool MemberNameEquals(const char* name, const scriptrt::String* text)
{
    const size_t length = std::strlen(name);
    if (static_cast<size_t>(text->Length()) != length)
        return false;
    for (size_t i = 0; i < length; ++i)
    {
        if (text->Chars()[i] != static_cast<char16_t>(static_cast<unsigned char>(name[i])))
            return false;
    }
    return true;
}
} // namespace

const scriptrt::String* QueryArguments::ArgumentText() const
{
    if (argument == nullptr || scriptrt::ObjectGetClass(argument) != scriptrt::ClassFor<scriptrt::String*>())
        return nullptr;
    return static_cast<const scriptrt::String*>(argument);
}

const ModuleMember* ModuleMemberTable::Find(const scriptrt::String* name) const
{
    if (name == nullptr)
        return nullptr;
    for (const ModuleMemberTable* table = this; table != nullptr; table = table->base)
    {
        for (const ModuleMember& member : table->members)
        {
            if (MemberNameEquals(member.name, name))
                return &member;
        }
    }
    return nullptr;
}

const ModuleQuery* ModuleMemberTable::FindQuery(const scriptrt::String* name) const
{
    if (name == nullptr)
        return nullptr;
    for (const ModuleMemberTable* table = this; table != nullptr; table = table->base)
    {
        for (const ModuleQuery& query : table->queries)
        {
            if (MemberNameEquals(query.name, name))
                return &query;
        }
    }
    return nullptr;
}
} // namespace Game
