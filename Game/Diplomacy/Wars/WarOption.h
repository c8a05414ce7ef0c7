#pragma once

// A nation's choices in its wars: the war manager's catalogue of designer options, copied for each
// war of the nation on first use (each copy knows its nation, war and opponent), the one option the
// nation has selected, two readiness flags and a value the computer's war planning reads, and the
// entries a war-option notification tells about. Held by the nation beside its modules, with no module
// kind. A saved war keeps each side's selection as a WarOptionState and selects it again on load.

#include <cstdint>

#include "Game/Model/Base/GameList.h"
#include "Game/Model/Base/OrderedMap.h"
#include "Shims/ScriptRuntime/CoreLibrary.h"

namespace Game
{
class BinaryReader;
class BinaryWriter;
class Nation;
class War;

class WarOption : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(WarOption)
public:
    static WarOption* New(const char* key);

    // Designer data.
    scriptrt::String* key = nullptr;
    int32_t firstValue = 0;
    int32_t secondValue = 0;

    // The copy for one war.
    WarOption* CopyFor(Nation* nation, War* war, Nation* opponent) const;

    scriptrt::String* GetKey() const { return key; }
    War* GetWar() const { return war; }
    Nation* GetNation() const { return nation; }
    Nation* GetOpponent() const { return opponent; }
    int32_t GetFirstValue() const { return firstValue; }
    void SetFirstValue(int32_t value) { firstValue = value; }
    int32_t GetSecondValue() const { return secondValue; }
    void SetSecondValue(int32_t value) { secondValue = value; }

private:
    Nation* nation = nullptr;
    War* war = nullptr;
    Nation* opponent = nullptr;
};

// The saved form of a side's selected option.
class WarOptionState : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(WarOptionState)
public:
    static WarOptionState* New(scriptrt::String* key, int32_t firstValue, int32_t secondValue);

    scriptrt::String* GetKey() const { return key; }
    void SetKey(scriptrt::String* value) { key = value; }
    int32_t GetFirstValue() const { return firstValue; }
    void SetFirstValue(int32_t value) { firstValue = value; }
    int32_t GetSecondValue() const { return secondValue; }
    void SetSecondValue(int32_t value) { secondValue = value; }

    scriptrt::String* key = nullptr;
    int32_t firstValue = 0;
    int32_t secondValue = 0;
};

// Something under way in a nation's war options that the player is told about until it is finished or
// its count has run out.
class WarOptionEntry : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(WarOptionEntry)
public:
    static WarOptionEntry* New(Nation* owner, int32_t count);

    Nation* owner = nullptr;
    int32_t count = 0;
    bool finished = false;

    Nation* GetOwner() const { return owner; }
    int32_t GetCount() const { return count; }
    bool IsFinished() const { return finished; }
};

// The options of one war.
class WarOptionList : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(WarOptionList)
public:
    GameList<WarOption*> options;
};

class WarOptionModule : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(WarOptionModule)
public:
    // Its catalogue is the session's war manager's options (none without one).
    static WarOptionModule* New(Nation* nation);

    // The options copied for each war; the designer's own.
    scriptrt::List<WarOption*>* catalogue = nullptr;
    bool firstFlag = false;
    bool secondFlag = false;
    int32_t value = 0;

    // The war's options, copied from the catalogue on the first call for the war.
    GameList<WarOption*>& GetOptionsFor(War* war);
    WarOption* GetSelectedOption() const { return selected; }
    void SelectOption(WarOption* option) { selected = option; }
    // The first flag clear and the second set.
    bool IsReady() const { return !firstFlag && secondFlag; }
    int32_t GetValue() const { return value; }
    Nation* GetNation() const { return nation; }
    GameList<WarOptionEntry*>& GetEntries() { return entries; }

private:
    Nation* nation = nullptr;
    OrderedMap<War*, WarOptionList*> optionLists;
    WarOption* selected = nullptr;
    GameList<WarOptionEntry*> entries;
};
} // namespace Game
