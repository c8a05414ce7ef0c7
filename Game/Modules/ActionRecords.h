#pragma once

// Small records beside the action definitions: a participant of scenario events and rebellions, a
// stock bonus adjustment, a scaled amount, and the weighted entries of a chance condition.

#include <cstdint>

#include "Shims/ScriptRuntime/CoreLibrary.h"

namespace Game
{
class DefinitionRecord;
class Nation;

// A nation (mode 0) or a named record (mode 1) taking part in an event.
class EventParty : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(EventParty)
public:
    static constexpr int32_t kNationMode = 0;
    static constexpr int32_t kObjectMode = 1;

    static EventParty* New();
    static EventParty* New(Nation* nation);
    static EventParty* New(DefinitionRecord* object);

    int32_t GetMode() const { return mode; }
    Nation* GetPartyNation() const { return nation; }
    void SetPartyNation(Nation* value) { nation = value; }
    DefinitionRecord* GetObject() const { return object; }
    void SetObject(DefinitionRecord* value) { object = value; }
    // Mode 1: the record's display text; mode 0: the nation's name key; none without them or in another mode.
    scriptrt::String* GetText() const;

    int32_t mode = kNationMode;
    Nation* nation = nullptr;
    DefinitionRecord* object = nullptr;
};

// Extra units of one stock definition granted to (or taken back from) a nation's module host.
class BonusAdjustment : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(BonusAdjustment)
public:
    static BonusAdjustment* New(scriptrt::String* key, int32_t amount);

    scriptrt::String* key = nullptr;
    int32_t amount = 0;

    // The host's bonus of the key changed by the amount (Revert: by its negation); false when the key
    // names no stock definition of the host, or the nation has no host.
    bool Apply(Nation* nation) const;
    bool Revert(Nation* nation) const;
};

// An amount that is either fixed or a base scaled by a multiplier; the step spreads a total over steps.
class ScaledValue : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(ScaledValue)
public:
    static ScaledValue* New();

    scriptrt::ManagedObject* reference = nullptr;
    float step = 0.0f;
    bool scaled = false;
    float base = 0.0f;
    float fixed = 0.0f;
    float multiplier = 1.0f;
    scriptrt::ManagedObject* secondReference = nullptr;

    // base x multiplier when scaled, else fixed.
    float GetValue() const;
    // step := -(total / (count - 1)); one step or fewer has no gap to spread over, and the step is 0.
    void SetStep(int32_t count, float total);
};

// One entry of a weighted choice: its weight and the code it resolves with.
class WeightedChoice : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(WeightedChoice)
public:
    static WeightedChoice* New(float weight, int32_t code);

    float weight = 0.0f;
    int32_t code = 0;

    // By weight, ascending: negative, 0 or positive as for a sort.
    static int32_t Compare(const WeightedChoice* a, const WeightedChoice* b);
};
} // namespace Game
