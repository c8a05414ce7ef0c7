#pragma once

// One briefing of a nation's definition: the texts the nation choice's briefing panel shows for it and
// the icon of its toggle. An entry with an empty scenario key belongs to every scenario; the others to
// the scenario variant of that key.

#include "Shims/ScriptRuntime/CoreLibrary.h"
#include "Shims/ScriptRuntime/ManagedObject.h"

namespace VantoEngine
{
class Object;
}

namespace Game
{
class BriefingEntry : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(BriefingEntry)
public:
    static BriefingEntry* New(const char* key, const char* titleKey, const char* textKey, const char* scenarioKey);

    scriptrt::String* key = nullptr;
    scriptrt::String* titleKey = nullptr;
    scriptrt::String* textKey = nullptr;
    VantoEngine::Object* icon = nullptr;
    scriptrt::String* scenarioKey = nullptr;
    bool hidden = false;

    // Offered in a scenario whose selected variant has the key (none: every entry is offered).
    bool BelongsTo(const scriptrt::String* variantKey) const;
};
} // namespace Game
