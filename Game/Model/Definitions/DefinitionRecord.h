#pragma once

// The base of the designer's definition records (provinces, civilisations, unit types, ...): every
// record has its key and its name texts in the same place.

#include "Shims/ScriptRuntime/CoreLibrary.h"

namespace Game
{
class DefinitionRecord : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(DefinitionRecord)
public:
    scriptrt::String* key = nullptr;
    scriptrt::String* displayName = nullptr; // the name the selection lists show
    scriptrt::String* nameKey = nullptr;
};
} // namespace Game
