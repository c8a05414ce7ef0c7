#pragma once

// Module kinds: the integer that decides a module's class and where its nation keeps it.

#include <cstdint>

namespace Game
{
constexpr int32_t kModuleKindCount = 29;
// The one kind that lives only as a shared prototype, never per nation.
constexpr int32_t kProgramStateModuleKind = 28;
// The nation's script module: its members are the scenario's named actions.
constexpr int32_t kScriptModuleKind = 22;

constexpr bool IsModuleKind(int32_t kind)
{
    return kind >= 0 && kind < kModuleKindCount;
}

// How a modifier combines with the current value (a nation action definition's operation).
enum ModifierOperation : int32_t
{
    kModifierAdd = 0,
    kModifierMultiply = 1,
    kModifierSet = 2, // any value other than add and multiply sets
};

// What `valueType` says of a module.
enum ModuleValueType : int32_t
{
    kModuleValueNone = 0,
    kModuleValueInt = 1,
    kModuleValueFloat = 2,
};

// How a module or field info shows numbers.
enum ValueDisplayMode : int32_t
{
    kDisplaySigned = 0,
    kDisplayPercent = 1, // value x 100
    kDisplayOnePart = 2, // without sign
};
} // namespace Game
