#pragma once

// The item system's text look-up: the loaded text table's text of the key, the key itself while no
// table is loaded.

#include "Game/Data/Text/TextTable.h"

namespace Game
{
inline scriptrt::String* LookUpItemText(scriptrt::String* key)
{
    TextTable* table = TextTable::GetInstance();
    return table != nullptr ? table->Get(key) : key;
}
} // namespace Game
