#pragma once

// One option a nation option panel offers: its title, the effects it brings (none possible) and the
// choice it stands for.

#include <cstdint>

#include "Shims/ScriptRuntime/CoreLibrary.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
class NationActionDefinition;

class OptionEntry : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(OptionEntry)
public:
    static OptionEntry* New(scriptrt::String* title, int32_t choiceId);

    scriptrt::String* title = nullptr;
    scriptrt::List<NationActionDefinition*>* effects = nullptr;
    int32_t choiceId = 0;
};
} // namespace Game
