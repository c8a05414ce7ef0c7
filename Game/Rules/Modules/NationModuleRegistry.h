#pragma once

// Kind -> module class: creates a kind's module for an owner nation and keeps one ownerless
// prototype per kind (kind 28 lives only as that prototype). Main thread only.
// also called ModuleFactory

#include <cstdint>
#include <span>

namespace Game
{
class Nation;
class NationModule;

class NationModuleRegistry
{
public:
    // Variant 0: the kind's own class; 1: a plain IntValueModule; 2: a plain FloatValueModule; any
    // other: null, nothing created. The module is registered at its owner (when not null) and
    // initialised (stat lines, OnCreated). A kind outside 0..28 is a caller error.
    static NationModule* CreateModule(int32_t kind, Nation* owner, int32_t variant);
    // The kind's ownerless prototype, made on the first request and kept for the process.
    static NationModule* GetPrototype(int32_t kind);
    // The stat names of the kind's class (empty when it has none).
    static std::span<const char* const> GetEntryTypeOfKind(int32_t kind);
    // Kind 28: the shared prototype whatever the nation; null for a null nation; else the module
    // the nation registered under the kind, or null.
    static NationModule* FindModuleOfKind(Nation* nation, int32_t kind);
};
} // namespace Game
