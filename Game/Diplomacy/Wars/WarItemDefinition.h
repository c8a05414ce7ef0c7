#pragma once

// A war item of the war manager's list: an id and four texts, given as text keys and replaced by
// their texts at start.

#include <cstdint>

#include "Shims/ScriptRuntime/CoreLibrary.h"

namespace Game
{
class WarItemDefinition : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(WarItemDefinition)
public:
    static WarItemDefinition* New(int32_t id, const char* first, const char* second, const char* third,
                                  const char* fourth);

    // Each key the text table holds becomes its text; an empty second text falls back to the first.
    void Localise();

    int32_t id = 0;
    scriptrt::String* firstText = nullptr;
    scriptrt::String* secondText = nullptr;
    scriptrt::String* thirdText = nullptr;
    scriptrt::String* fourthText = nullptr;
};
} // namespace Game
