#pragma once

// One peace term of the war manager's list: its identifier, its name (from its name key at start),
// whether it is the default term, and the objects that go with it (filled at start).

#include "Shims/ScriptRuntime/CoreLibrary.h"

namespace Game
{
class PeaceTerm : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(PeaceTerm)
public:
    static PeaceTerm* New(const char* identifier, const char* nameKey, bool isDefault);

    // The name is the text of the name key; the empty text when no table holds the key.
    void Localise();

    scriptrt::String* identifier = nullptr;
    scriptrt::String* nameKey = nullptr;
    scriptrt::String* name = nullptr; // not saved
    bool isDefault = false;
    scriptrt::List<scriptrt::ManagedObject*>* objects = nullptr;
};
} // namespace Game
