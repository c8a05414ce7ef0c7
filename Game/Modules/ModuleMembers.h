#pragma once

// Named members of a module class: what action definitions and scenario scripts reach by name. Each
// class publishes one table (name, type, getter, setter, category) that points at its base class's
// table; a lookup walks from the class to the base. A name no table holds does nothing. Query members
// (named functions with arguments) are published in the same table.

#include <atomic>
#include <cstdint>
#include <span>

namespace scriptrt
{
class ManagedObject;
class String;
} // namespace scriptrt

namespace Game
{
class NationModule;

enum class MemberType : int32_t
{
    None = 0, // no such member
    Bool,
    Int,
    Float,
    Text,
    Object,
};

// A member's value as its getter answers it; `type` None for a member that does not exist.
struct MemberValue
{
    MemberType type = MemberType::None;
    bool boolValue = false;
    int32_t intValue = 0;
    float floatValue = 0.0f;
    scriptrt::String* text = nullptr;
    scriptrt::ManagedObject* object = nullptr;

    static MemberValue Bool(bool value) { return {MemberType::Bool, value, 0, 0.0f, nullptr, nullptr}; }
    static MemberValue Int(int32_t value) { return {MemberType::Int, false, value, 0.0f, nullptr, nullptr}; }
    static MemberValue Float(float value) { return {MemberType::Float, false, 0, value, nullptr, nullptr}; }
    static MemberValue Text(scriptrt::String* value) { return {MemberType::Text, false, 0, 0.0f, value, nullptr}; }
    static MemberValue Object(scriptrt::ManagedObject* value)
    {
        return {MemberType::Object, false, 0, 0.0f, nullptr, value};
    }
};

// Category marks that filter members for some action kinds.
enum MemberCategory : int32_t
{
    kMemberPlain = 0,
    kMemberDisplay = 1, // display settings of the module, not its numbers
};

struct ModuleMember
{
    const char* name;
    MemberType type;
    MemberValue (*get)(NationModule& module);
    void (*set)(NationModule& module, const MemberValue& value); // null: read-only
    int32_t category;
};

// How a query member takes its arguments: the first form (argument, number, flag), the second adds a
// text (argument, number, flag, text), the third takes two objects (argument, second argument).
enum class QueryForm : int32_t
{
    First = 1,
    Second = 2,
    Third = 3,
};

// The declared result of a query, as conditions record it (`valueType`): 3 bool, 7, 9, 11 the 16-,
// 32- and 64-bit integers, 13 float, 18 text.
enum QueryResultCode : int32_t
{
    kQueryResultBool = 3,
    kQueryResultInt16 = 7,
    kQueryResultInt32 = 9,
    kQueryResultInt64 = 11,
    kQueryResultFloat = 13,
    kQueryResultText = 18,
};

struct QueryArguments
{
    scriptrt::ManagedObject* argument = nullptr;
    float number = 0.0f;
    bool flag = false;
    scriptrt::String* text = nullptr;                  // second form
    scriptrt::ManagedObject* secondArgument = nullptr; // third form

    // The argument when it is a text (a nation's name), else null.
    const scriptrt::String* ArgumentText() const;
};

// A named function of a module that conditions call when no value member of that name exists.
struct ModuleQuery
{
    const char* name;
    QueryForm form;
    int32_t resultCode; // QueryResultCode
    MemberValue (*call)(NationModule& module, const QueryArguments& arguments);
};

struct ModuleMemberIndex;

struct ModuleMemberTable
{
    std::span<const ModuleMember> members;
    const ModuleMemberTable* base = nullptr; // null for the root class
    std::span<const ModuleQuery> queries = {};
    // The names of this class and its bases, made on the first lookup and kept for the process: scenario
    // data resolves names on every action and condition.
    mutable std::atomic<const ModuleMemberIndex*> index{nullptr};

    // The first member of that name, this class first; null when none has it.
    const ModuleMember* Find(const scriptrt::String* name) const;
    // The first query of that name, this class first; null when none has it.
    const ModuleQuery* FindQuery(const scriptrt::String* name) const;
};
} // namespace Game
