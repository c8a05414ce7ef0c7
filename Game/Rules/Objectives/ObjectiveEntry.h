#pragma once

// A line listed with an objective: designer flags, a number, a text key and its display text, a second
// text, and optionally a link to an item registry entry that supplies the number and the text when the
// objective's texts are prepared. Designer data; main thread only.

#include <cstdint>

#include "Shims/ScriptRuntime/CoreLibrary.h"

namespace Game
{
class ItemRegistry;

class ObjectiveEntry : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(ObjectiveEntry)
public:
    // All four texts empty.
    static ObjectiveEntry* New();
    // Every field but the linked registry entry, which the copy finds again when its texts are prepared.
    static ObjectiveEntry* Copy(const ObjectiveEntry& other);

    // The display text from the text key. A linked entry whose registry key names one of the registry's
    // mirrored entries then keeps that entry and takes its identifier as the number and its display
    // name as the text; a key that names none leaves the entry unlinked with its key's text.
    void Localize(const ItemRegistry* registry);

    bool flag1 = false;
    int32_t number = 0;
    bool flag2 = false;
    scriptrt::String* textKey = nullptr;
    scriptrt::String* displayText = nullptr;
    bool flag3 = false;
    scriptrt::String* secondText = nullptr;
    bool linked = false;
    scriptrt::String* registryKey = nullptr;
    bool flag4 = false;
    int32_t amount = 0;
    scriptrt::ManagedObject* linkedEntry = nullptr;
};
} // namespace Game
