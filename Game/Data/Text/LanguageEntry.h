#pragma once

// One selectable display language: its name for the language list and its table files, read in list
// order (a key of an earlier table wins).

#include "Game/Data/Text/TextTableSource.h"
#include "ScriptingAPI/Core/NovaBehaviour.h"

namespace Game
{
class LanguageEntry : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(LanguageEntry)
public:
    // The list starts empty (scene data fills it).
    void Awake();

    scriptrt::List<TextTableSource*>* GetTables() { return tables; }
    scriptrt::String* GetDisplayName() { return displayName; }

    scriptrt::List<TextTableSource*>* tables = nullptr;
    scriptrt::String* displayName = nullptr;
};
} // namespace Game
