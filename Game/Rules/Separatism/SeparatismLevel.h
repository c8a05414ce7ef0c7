#pragma once

// One level of separatism in a province (designer data of the separatism manager's ordered list): how
// long the province stays in it and what it adds to the province's stability while it is there. The
// manager links the list into a chain (previous, next, index).

#include <cstdint>

#include "Shims/ScriptRuntime/CoreLibrary.h"

namespace Game
{
class SeparatismLevel : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(SeparatismLevel)
public:
    static SeparatismLevel* New();

    scriptrt::String* id = nullptr; // names the level in saved games
    scriptrt::String* textKey = nullptr;
    int32_t daysToNextLevel = 30;
    float provinceModifier = 0.0f; // added to the province's stability terms while in this level
    SeparatismLevel* previous = nullptr;
    SeparatismLevel* next = nullptr;
    int32_t index = 0;
    scriptrt::String* displayText = nullptr;

    bool IsFirst() const { return previous == nullptr; }
    bool IsLast() const { return next == nullptr; }
    // The first level of the chain this level belongs to.
    SeparatismLevel* GetFirstOfChain();
    // The display text of the text key.
    void LoadDisplayText();
};
} // namespace Game
