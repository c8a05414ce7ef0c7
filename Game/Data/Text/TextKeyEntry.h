#pragma once

// A text key kept in scene data with a number beside it, and the text it gave at the last Localize.

#include <cstdint>

#include "Shims/ScriptRuntime/CoreLibrary.h"

namespace Game
{
class TextTable;

class TextKeyEntry : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(TextKeyEntry)
public:
    static constexpr int32_t kDefaultNumber = 30;

    // The empty key, the default number and no text.
    static TextKeyEntry* New();

    scriptrt::String* textKey = nullptr;
    int32_t number = kDefaultNumber;
    scriptrt::String* text = nullptr; // the localised text

    // The table's text of the key; without a table, the key itself.
    void Localize(TextTable* table);
};
} // namespace Game
