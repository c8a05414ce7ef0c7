#pragma once

// A configuration of the nation objects the session's manager makes: the two key lists a new object
// is given.

#include "Shims/ScriptRuntime/CoreLibrary.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
class NationObjectEntry : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(NationObjectEntry)
public:
    static NationObjectEntry* New();

    scriptrt::List<scriptrt::String*>* firstKeys = nullptr;
    scriptrt::List<scriptrt::String*>* secondKeys = nullptr;
};
} // namespace Game
