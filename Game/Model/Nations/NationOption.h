#pragma once

// One option a nation may hold as its active option: a name (a text key, shown through the text table)
// and an icon. A nation takes a copy of each of the session's option templates when it is made; at most
// one of its copies is applied at a time (Nation::SetActiveOption).

#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace VantoEngine
{
class Object;
} // namespace VantoEngine

namespace Game
{
class Nation;

class NationOption : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(NationOption)
public:
    // Scene data.
    scriptrt::String* nameKey = nullptr;
    VantoEngine::Object* sprite = nullptr; // optional
    // State.
    bool applied = false;

    // A fresh copy of the template: its name and icon, not applied.
    NationOption* Copy() const;
    // The name key's text; the empty text without a key.
    scriptrt::String* GetNameText() const;
    bool IsApplied() const { return applied; }
    // Becomes the nation's active option, or stops being it.
    void Apply(Nation* nation);
    void Release(Nation* nation);
};
} // namespace Game
