/*
 * Argument tables of tweens sit in one list that is searched from the front, by target, by id or
 * by identity. Each function reaches the list through Tables, so a search before the first launch
 * finds an empty list, not a null one. The first match ends a search, so of two tweens sharing a
 * target or an id the newer is taken.
 */
#include "Game/Tween/TweenRegistry.h"

#include "Game/Model/Base/ManagedListEdit.h"
#include "Game/Tween/TweenArguments.h"
#include "Game/Tween/TweenEngine.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game::TweenRegistry
{
scriptrt::List<scriptrt::Hashtable*>& Tables()
{
    if (TweenEngine::registry == nullptr)
        TweenEngine::registry = scriptrt::List<scriptrt::Hashtable*>::New();
    return *TweenEngine::registry;
}

void AddNewest(scriptrt::Hashtable* table)
{
    InsertListItemAt(Tables(), 0, table);
}

scriptrt::Hashtable* FindForObject(VantoEngine::GameObject* target)
{
    scriptrt::List<scriptrt::Hashtable*>& tables = Tables();
    for (int32_t i = 0; i < tables.Count(); ++i)
    {
        scriptrt::Hashtable* table = tables[i];
        if (VantoEngine::Object::op_Equality(TweenArguments::ReadGameObject(table, TweenKey::Target), target))
            return table;
    }
    return nullptr;
}

bool RemoveFirstWithId(scriptrt::String* id)
{
    scriptrt::List<scriptrt::Hashtable*>& tables = Tables();
    for (int32_t i = 0; i < tables.Count(); ++i)
    {
        if (scriptrt::StringEquals(TweenArguments::ReadText(tables[i], TweenKey::Id), id))
        {
            // Removal ends the walk, so one call takes out one table; a second with the same id
            // needs another call.
            RemoveListItemAt(tables, i);
            return true;
        }
    }
    return false;
}

bool Remove(scriptrt::Hashtable* table)
{
    scriptrt::List<scriptrt::Hashtable*>& tables = Tables();
    for (int32_t i = 0; i < tables.Count(); ++i)
    {
        if (tables[i] == table)
        {
            RemoveListItemAt(tables, i);
            return true;
        }
    }
    return false;
}
} // namespace Game::TweenRegistry
