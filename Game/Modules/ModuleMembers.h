#pragma once

// Named members of a module class: what action definitions and scenario scripts reach by name. Each
// class publishes one table (name, type, getter, setter, category) that points at its base class's
// table; a lookup walks from the class to the base. A name no table holds does nothing.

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

struct ModuleMemberTable
{
    std::span<const ModuleMember> members;
    const ModuleMemberTable* base; // null for the root class

    // The first member of that name, this class first; null when none has it.
    const ModuleMember* Find(const scriptrt::String* name) const;
};
} // namespace Game
