#pragma once

// One pooled item of a module entry list: shows one module entry (a stat line) or one module effect
// in its label, and answers whether it has something to show.

#include "Game/UI/Foundation/NationComponent.h"

namespace Game
{
class ModuleStat;
class NationModuleEffect;
class Province;

class ModuleEntryItem : public NationComponent
{
    SCRIPTRT_MANAGED_CLASS(ModuleEntryItem)
public:
    // State.
    ModuleStat* entry = nullptr;
    NationModuleEffect* effect = nullptr;

    // The entry's name and value; nothing to show for a hidden entry.
    virtual bool ShowEntry(ModuleStat* value);
    // The effect's text; nothing to show for an empty text.
    virtual bool ShowEffect(NationModuleEffect* value, Nation* focused, Province* selected);
};
} // namespace Game
