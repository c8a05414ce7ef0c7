/*
 * Creates and evaluates small managed records: event participants, stock bonuses, scaled amounts
 * and weighted entries. They hold plain references and numbers without calling each other. A bonus
 * acts on the module host of the nation passed in, looked up at the time of the call, while the
 * other records compute from their own fields.
 */
#include "Game/Modules/ActionRecords.h"

#include "Game/Model/Definitions/DefinitionRecord.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Nations/NationDefinition.h"
#include "Game/Modules/NationModuleHost.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
EventParty* EventParty::New()
{
    return static_cast<EventParty*>(scriptrt::ObjectNew(StaticClass()));
}

EventParty* EventParty::New(Nation* nation)
{
    EventParty* party = New();
    party->mode = kNationMode;
    party->nation = nation;
    return party;
}

// The two one-argument overloads differ by pointer type alone, so a bare nullptr is ambiguous and
// needs a cast.
EventParty* EventParty::New(DefinitionRecord* object)
{
    EventParty* party = New();
    party->mode = kObjectMode;
    party->object = object;
    return party;
}

scriptrt::String* EventParty::GetText() const
{
    if (mode == kObjectMode)
        return object != nullptr ? object->displayName : nullptr;
    // A nation without a definition has no name key, so it answers null just as a missing nation
    // does.
    if (mode == kNationMode)
        return nation != nullptr && nation->GetDefinition() != nullptr ? nation->GetDefinition()->GetNameTextKey()
                                                                       : nullptr;
    return nullptr;
}

BonusAdjustment* BonusAdjustment::New(scriptrt::String* key, int32_t amount)
{
    auto* adjustment = static_cast<BonusAdjustment*>(scriptrt::ObjectNew(StaticClass()));
    adjustment->key = key;
    adjustment->amount = amount;
    return adjustment;
}

bool BonusAdjustment::Apply(Nation* nation) const
{
    NationModuleHost* host = nation != nullptr ? nation->GetModuleHost() : nullptr;
    // The result is the host's own answer to AddBonus; without a host nothing is changed and the
    // answer is false.
    return host != nullptr && host->AddBonus(key, amount);
}

bool BonusAdjustment::Revert(Nation* nation) const
{
    NationModuleHost* host = nation != nullptr ? nation->GetModuleHost() : nullptr;
    // The negation of the smallest amount has no 32-bit form: the largest stands in.
    return host != nullptr && host->AddBonus(key, amount == INT32_MIN ? INT32_MAX : -amount);
}

ScaledValue* ScaledValue::New()
{
    return static_cast<ScaledValue*>(scriptrt::ObjectNew(StaticClass()));
}

float ScaledValue::GetValue() const
{
    // Changing base or multiplier has no effect on the result until scaled is set, and fixed has
    // none afterwards.
    return scaled ? base * multiplier : fixed;
}

void ScaledValue::SetStep(int32_t count, float total)
{
    // The total is spread over the gaps between the steps: 5 steps and a total of 8 give -(8 / 4)
    // = -2. A count of 1 or less is kept away from the division.
    step = count > 1 ? -(total / static_cast<float>(count - 1)) : 0.0f;
}

WeightedChoice* WeightedChoice::New(float weight, int32_t code)
{
    auto* choice = static_cast<WeightedChoice*>(scriptrt::ObjectNew(StaticClass()));
    choice->weight = weight;
    choice->code = code;
    return choice;
}

int32_t WeightedChoice::Compare(const WeightedChoice* a, const WeightedChoice* b)
{
    // Comparing instead of subtracting keeps a small difference from being cut to 0: 1.2 against
    // 1.5 gives -1. The code plays no part in the order.
    return a->weight < b->weight ? -1 : (b->weight < a->weight ? 1 : 0);
}

SCRIPTRT_CLASS(EventParty, "Game.dll", "Game", "EventParty", scriptrt::ManagedObject) {}

SCRIPTRT_CLASS(BonusAdjustment, "Game.dll", "Game", "BonusAdjustment", scriptrt::ManagedObject)
{
    // The names given here are the keys under which the fields are registered, so they stay
    // independent of any renaming in C++.
    c.Serializable();
    c.AddField("key", &BonusAdjustment::key);
    c.AddField("amount", &BonusAdjustment::amount);
}

SCRIPTRT_CLASS(ScaledValue, "Game.dll", "Game", "ScaledValue", scriptrt::ManagedObject)
{
    c.Serializable();
    c.AddField("reference", &ScaledValue::reference);
    c.AddField("step", &ScaledValue::step);
    c.AddField("scaled", &ScaledValue::scaled);
    c.AddField("base", &ScaledValue::base);
    c.AddField("fixed", &ScaledValue::fixed);
    c.AddField("multiplier", &ScaledValue::multiplier);
    c.AddField("secondReference", &ScaledValue::secondReference);
}

SCRIPTRT_CLASS(WeightedChoice, "Game.dll", "Game", "WeightedChoice", scriptrt::ManagedObject) {}
} // namespace Game
