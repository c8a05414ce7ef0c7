/*
 * Makes war options and hands each nation its own copies of them, one set per war. A nation
 * creates its module on first request, and the module takes its catalogue from the current
 * session's war manager. Asking the module for a war's options copies the catalogue once and keeps
 * the result under that war, so values changed on a copy stay with that nation and war.
 */
#include "Game/Diplomacy/Wars/WarOption.h"

#include "Game/Diplomacy/Wars/War.h"
#include "Game/Diplomacy/Wars/WarManager.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Session/GameSession.h"
#include "ScriptingAPI/Core/Object.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
WarOption* WarOption::New(const char* key)
{
    auto* option = static_cast<WarOption*>(scriptrt::ObjectNew(StaticClass()));
    option->key = scriptrt::StringNew(key);
    return option;
}

// The key string is shared with the source, while the two values are copied and can then change on
// their own. Nation, war and opponent come from the arguments, never from the source option.
WarOption* WarOption::CopyFor(Nation* forNation, War* forWar, Nation* against) const
{
    auto* copy = static_cast<WarOption*>(scriptrt::ObjectNew(StaticClass()));
    copy->key = key;
    copy->firstValue = firstValue;
    copy->secondValue = secondValue;
    copy->nation = forNation;
    copy->war = forWar;
    copy->opponent = against;
    return copy;
}

WarOptionState* WarOptionState::New(scriptrt::String* key, int32_t firstValue, int32_t secondValue)
{
    auto* state = static_cast<WarOptionState*>(scriptrt::ObjectNew(StaticClass()));
    state->key = key;
    state->firstValue = firstValue;
    state->secondValue = secondValue;
    return state;
}

WarOptionEntry* WarOptionEntry::New(Nation* owner, int32_t count)
{
    auto* entry = static_cast<WarOptionEntry*>(scriptrt::ObjectNew(StaticClass()));
    entry->owner = owner;
    entry->count = count;
    return entry;
}

WarOptionModule* WarOptionModule::New(Nation* nation)
{
    auto* module = static_cast<WarOptionModule*>(scriptrt::ObjectNew(StaticClass()));
    module->nation = nation;
    const GameSession* session = GameSession::GetCurrent();
    WarManager* wars = session != nullptr ? session->GetWarManager() : nullptr;
    // The manager's list is shared, not copied, so an addition through one module is seen by every
    // module holding that list. Without a live manager or its list, the module gets an empty list
    // of its own.
    module->catalogue = VantoEngine::IsAlive(wars) && wars->warOptions != nullptr ? wars->warOptions
                                                                                  : scriptrt::List<WarOption*>::New();
    return module;
}

GameList<WarOption*>& WarOptionModule::GetOptionsFor(War* war)
{
    // A repeated call returns the same list, so pointers to its options, such as the selected one,
    // stay meaningful between calls.
    if (WarOptionList** found = optionLists.Find(war))
        return (*found)->options;
    auto* list = static_cast<WarOptionList*>(scriptrt::ObjectNew(WarOptionList::StaticClass()));
    Nation* opponent = nullptr;
    // A nation that isn't the attacker is taken to be the defender, without a check that it is in
    // the war. A null war leaves the opponent null.
    if (war != nullptr)
        opponent = war->GetAttacker() == nation ? war->GetDefender() : war->GetAttacker();
    // Null catalogue entries are skipped. The copy is taken once, so options added to the
    // catalogue later don't appear in a war already asked for.
    for (int32_t i = 0; catalogue != nullptr && i < catalogue->Count(); ++i)
        if (const WarOption* option = (*catalogue)[i])
            list->options.push_back(option->CopyFor(nation, war, opponent));
    optionLists.Set(war, list);
    return list->options;
}

// The nation's own member, kept beside the class it makes.
WarOptionModule* Nation::GetWarOptionModule()
{
    if (warOptionModule == nullptr)
        warOptionModule = WarOptionModule::New(this);
    return warOptionModule;
}

// Only the designer's three fields are registered; the nation, war and opponent of a copy are not.
SCRIPTRT_CLASS(WarOption, "Game.dll", "Game", "WarOption", scriptrt::ManagedObject)
{
    c.Serializable();
    c.AddField("key", &WarOption::key);
    c.AddField("firstValue", &WarOption::firstValue);
    c.AddField("secondValue", &WarOption::secondValue);
}
SCRIPTRT_CLASS(WarOptionState, "Game.dll", "Game", "WarOptionState", scriptrt::ManagedObject) {}
SCRIPTRT_CLASS(WarOptionEntry, "Game.dll", "Game", "WarOptionEntry", scriptrt::ManagedObject) {}
SCRIPTRT_CLASS(WarOptionList, "Game.dll", "Game", "WarOptionList", scriptrt::ManagedObject) {}
SCRIPTRT_CLASS(WarOptionModule, "Game.dll", "Game", "WarOptionModule", scriptrt::ManagedObject) {}
} // namespace Game
