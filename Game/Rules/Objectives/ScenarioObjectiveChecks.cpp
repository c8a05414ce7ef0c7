// The load-time checks of an objective's data: each reference to a nation, province, item, list entry
// or date that leads nowhere is one warning naming the objective. Nothing is repaired: the objective
// stays in play and its condition simply never holds.

#include <string>

#include "Game/Data/Keys.h"
#include "Game/Model/World/WorldIndex.h"
#include "Game/Model/World/WorldRegistry.h"
#include "Game/Modules/DateCondition.h"
#include "Game/Rules/Conditions/ModuleCondition.h"
#include "Game/Rules/Objectives/ScenarioObjective.h"
#include "ScriptingAPI/Core/Object.h"
#include "ScriptingAPI/Logging/Debug.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
namespace
{
// A null text equals no name, so a condition without a member name falls through the kind checks
// below and gives no warning.
bool CheckNameIs(const scriptrt::String* text, const char* name)
{
    return text != nullptr && scriptrt::StringToUTF8(text) == name;
}

// Looks for an equal text, not the same string object. A missing list holds nothing: with
// rankingNames or listedNames left null in the context, each reference into that list is reported.
bool CheckListHolds(const GameList<scriptrt::String*>* names, const scriptrt::String* name)
{
    if (names == nullptr)
        return false;
    for (const scriptrt::String* entry : *names)
        if (scriptrt::StringEquals(entry, name))
            return true;
    return false;
}

// Sends each condition to the check of its module kind. Conditions with an argumentSource other
// than kSourceNone are passed over, so a bad text left in their argument gives no warning.
void CheckList(const ScenarioObjective& objective, const ObjectiveCheckContext& context,
               scriptrt::List<TargetedModuleCondition*>* conditions)
{
    // The null test is part of the loop condition, so an absent list simply runs no rounds.
    for (int32_t i = 0; conditions != nullptr && i < conditions->Count(); ++i)
    {
        const TargetedModuleCondition* condition = (*conditions)[i];
        if (condition == nullptr || condition->argumentSource != TargetedModuleCondition::kSourceNone)
            continue;
        scriptrt::String* argument = condition->ArgumentText();
        // Only these four kinds have members whose argument is looked up. The kind picks the
        // method, and the method then decides by member name whether there is anything to check.
        switch (condition->moduleKind)
        {
        case 13:
            objective.CheckKind13Reference(context, condition->memberName, argument);
            break;
        case 17:
            objective.CheckKind17Reference(context, condition->memberName, argument);
            break;
        case 19:
            objective.CheckKind19Reference(context, condition->memberName, argument);
            break;
        case 22:
            objective.CheckKind22Reference(context, condition->memberName, argument);
            break;
        default:
            break;
        }
    }
}

// Unlike CheckList this visits each non-null condition whatever its kind or argument source, and
// leaves the verdict to the condition itself. The pattern tells the two lists apart.
void CheckReferences(Nation* player, scriptrt::List<TargetedModuleCondition*>* conditions, const char* pattern,
                     scriptrt::String* identifier)
{
    for (int32_t i = 0; conditions != nullptr && i < conditions->Count(); ++i)
        if (TargetedModuleCondition* condition = (*conditions)[i])
            condition->CheckReference(player, scriptrt::StringNew(pattern), identifier);
}
} // namespace

// Common way out for the kind checks. It only logs, which is why the checks can be const and go on
// to the next condition after a bad one.
void ScenarioObjective::Warn(const char* pattern, const scriptrt::String* argument) const
{
    // Slot 0 is the objective's identifier and slot 1 the bad reference, so a pattern passed to
    // Warn must count on that order. A null argument becomes an empty text, which keeps slot 1
    // filled.
    VantoEngine::ObjectArray* arguments = scriptrt::NewArray<scriptrt::ManagedObject*>(2);
    (*arguments)[0] = identifier;
    (*arguments)[1] = argument != nullptr ? const_cast<scriptrt::String*>(argument) : scriptrt::StringNew("");
    VantoEngine::Debug::LogWarningFormat(scriptrt::StringNew(pattern), arguments);
}

void ScenarioObjective::CheckConditionKinds(const ObjectiveCheckContext& context) const
{
    // Completion conditions go first, so their warnings precede those of the start list, each list
    // in its own order.
    CheckList(*this, context, completionConditions);
    CheckList(*this, context, startConditions);
}

// The member name decides what the argument refers to, and the first match ends the chain. A name
// outside the chain gives no warning, as not each member of this kind holds a reference.
void ScenarioObjective::CheckKind22Reference(const ObjectiveCheckContext& context, const scriptrt::String* member,
                                             scriptrt::String* argument) const
{
    if (CheckNameIs(member, Keys::kObjectiveItemMember))
    {
        // Without an itemExists callback no item can be confirmed, so each item reference warns.
        if (context.itemExists == nullptr || !context.itemExists(argument))
            Warn(Keys::kObjectiveItemMissing, argument);
    }
    else if (CheckNameIs(member, Keys::kObjectiveFirstNationMember) ||
             CheckNameIs(member, Keys::kObjectiveSecondNationMember))
        CheckNationName(context, argument);
    else if (CheckNameIs(member, Keys::kObjectiveFirstProvinceMember) ||
             CheckNameIs(member, Keys::kObjectiveSecondProvinceMember))
        CheckProvinceKey(context, argument);
    else if (CheckNameIs(member, Keys::kObjectiveListedEntryMember))
    {
        if (!CheckListHolds(context.listedNames, argument))
            Warn(Keys::kObjectiveListedMissing, argument);
    }
    else if (CheckNameIs(member, Keys::kObjectiveDateMember))
    {
        // The date is judged by its text alone, without the context: "after-1900-1-2" passes,
        // "after-1900-1" is reported.
        if (!DateCondition::IsValid(argument))
            Warn(Keys::kObjectiveDateInvalid, argument);
    }
}

void ScenarioObjective::CheckKind13Reference(const ObjectiveCheckContext& context, const scriptrt::String* member,
                                             scriptrt::String* argument) const
{
    // The member test comes first, so other members of this kind never reach the list.
    if (CheckNameIs(member, Keys::kObjectiveRankingMember) && !CheckListHolds(context.rankingNames, argument))
        Warn(Keys::kObjectiveRankingMissing, argument);
}

void ScenarioObjective::CheckKind17Reference(const ObjectiveCheckContext& context, const scriptrt::String* member,
                                             scriptrt::String* argument) const
{
    // A context without an index counts as place not found. The lookup is Find, not the FindByKey
    // used for province keys.
    if (CheckNameIs(member, Keys::kObjectivePlaceMember) &&
        (context.index == nullptr || context.index->Find(argument) == nullptr))
        Warn(Keys::kObjectivePlaceMissing, argument);
}

void ScenarioObjective::CheckKind19Reference(const ObjectiveCheckContext& context, const scriptrt::String* member,
                                             scriptrt::String* argument) const
{
    // The relation members all name a nation, so one loop serves them; returning at the first
    // match keeps it to one warning per condition.
    for (const char* name : Keys::kObjectiveRelationMembers)
        if (CheckNameIs(member, name))
        {
            CheckNationName(context, argument);
            return;
        }
}

// Shared by kinds 19 and 22, which gives both the same warning. Without a registry each name
// counts as unknown.
void ScenarioObjective::CheckNationName(const ObjectiveCheckContext& context, scriptrt::String* name) const
{
    if (context.registry == nullptr || context.registry->FindNationByName(name) == nullptr)
        Warn(Keys::kObjectiveNationMissing, name);
}

void ScenarioObjective::CheckProvinceKey(const ObjectiveCheckContext& context, scriptrt::String* key) const
{
    if (context.index == nullptr || context.index->FindByKey(key) == nullptr)
        Warn(Keys::kObjectiveProvinceMissing, key);
}

// Separate from CheckConditionKinds: it needs the player's nation rather than a context, and
// either can run without the other.
void ScenarioObjective::CheckConditionReferences(Nation* player) const
{
    CheckReferences(player, completionConditions, Keys::kObjectiveCompletionReference, identifier);
    CheckReferences(player, startConditions, Keys::kObjectiveStartReference, identifier);
}
} // namespace Game
