/*
 * Carries a scenario objective from designer data to its reward. CopyDesign makes a live copy,
 * ResolveTarget draws a nation and then a province, CanStart tests the start conditions,
 * PrepareCompletionConditions readies the completion ones, and IsComplete tests those. Both tests
 * go through EvaluateConditions, which also rebuilds textParameters, so the parameters held belong
 * to whichever list was evaluated last. GrantReward and ApplyProgramReward pay out and may trigger
 * a follow-up event; neither looks at the completed flag, so the caller decides when and how often
 * to pay.
 */
#include "Game/Rules/Objectives/ScenarioObjective.h"

#include <algorithm>
#include <string>

#include "Game/Data/Keys.h"
#include "Game/Data/Text/JoinedText.h"
#include "Game/Data/Text/TextTable.h"
#include "Game/Diplomacy/Events/ScenarioEventManager.h"
#include "Game/Model/Base/GameLog.h"
#include "Game/Model/Definitions/ProvinceInfo.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Nations/NationDefinition.h"
#include "Game/Model/Provinces/Province.h"
#include "Game/Model/World/WorldRegistry.h"
#include "Game/Modules/ModuleSession.h"
#include "Game/Modules/NationModule.h"
#include "Game/Rules/Conditions/ModuleCondition.h"
#include "Game/Rules/Items/ItemRegistry.h"
#include "Game/Rules/Objectives/ObjectiveEntry.h"
#include "Game/Rules/Objectives/ObjectiveLink.h"
#include "Game/Rules/Objectives/ObjectiveManager.h"
#include "Game/Rules/Objectives/ObjectiveTextParameter.h"
#include "Game/Rules/Programs/NationalProgram.h"
#include "Game/Rules/Tutorials/TutorialManager.h"
#include "ScriptingAPI/Logging/Debug.h"
#include "ScriptingAPI/Math/Random.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "Shims/ScriptRuntime/TextFormatting.h"

namespace Game
{
namespace
{
// A null text matches no name, so callers can pass a member name unchecked.
bool ObjectiveNameIs(const scriptrt::String* text, const char* name)
{
    return text != nullptr && scriptrt::StringToUTF8(text) == name;
}

// One empty string is shared by all the objectives made here. Code should replace such a field
// with another string and not alter the string it points to.
scriptrt::String* ObjectiveEmptyText()
{
    static scriptrt::String* const empty = scriptrt::StringNew("");
    return empty;
}

// Returns the definition's key, not its display name: events are triggered with it, and a text
// parameter of kind 6 finds the nation by it. A missing nation or definition gives null.
scriptrt::String* ObjectiveDefinitionName(const Nation* nation)
{
    if (nation == nullptr || nation->GetDefinition() == nullptr)
        return nullptr;
    return nation->GetDefinition()->key;
}

const WorldRegistry* ObjectiveRegistryOf(const Nation* evaluator)
{
    return evaluator != nullptr ? evaluator->GetWorldRegistry() : nullptr;
}

// Arguments are matched to marks by position, the first taking the mark for 0. Each search starts
// again at the front of the partly filled pattern and replaces one occurrence; an argument without
// a mark is left out.
std::string ObjectiveFill(std::string pattern, std::initializer_list<std::string> arguments)
{
    int32_t index = 0;
    for (const std::string& argument : arguments)
    {
        const std::string mark = PlaceholderMark(index++);
        if (const size_t at = pattern.find(mark); at != std::string::npos)
            pattern.replace(at, mark.size(), argument);
    }
    return pattern;
}

// Conditions carry progress and a bound target, so each objective needs its own. The result is a
// list even when the source is null, and null entries are dropped, so positions in the copy can
// differ from those in the source.
scriptrt::List<TargetedModuleCondition*>* ObjectiveCopyConditions(scriptrt::List<TargetedModuleCondition*>* from)
{
    auto* copy = scriptrt::List<TargetedModuleCondition*>::New();
    for (int32_t i = 0; from != nullptr && i < from->Count(); ++i)
        if (TargetedModuleCondition* condition = (*from)[i])
            copy->Add(TargetedModuleCondition::Copy(*condition));
    return copy;
}
} // namespace

ScenarioObjective* ScenarioObjective::New()
{
    auto* objective = static_cast<ScenarioObjective*>(scriptrt::ObjectNew(StaticClass()));
    scriptrt::String* empty = ObjectiveEmptyText();
    objective->hintKey = empty;
    objective->identifier = empty;
    objective->title = empty;
    objective->titleKey = empty;
    objective->description = empty;
    objective->descriptionKey = empty;
    objective->restrictingNation = empty;
    objective->followUpEventKey = empty;
    objective->alsoCompletes = empty;
    objective->targetNationName = empty;
    objective->targetProvinceKey = empty;
    objective->startConditions = scriptrt::List<TargetedModuleCondition*>::New();
    objective->completionConditions = scriptrt::List<TargetedModuleCondition*>::New();
    objective->entries = scriptrt::List<ObjectiveEntry*>::New();
    objective->links = scriptrt::List<ObjectiveLink*>::New();
    return objective;
}

// Starts from New, so whatever is not assigned below keeps its fresh value: targets, completed,
// started, deadline and text parameters. A new designer field has to be added here too, or copies
// silently lose it.
ScenarioObjective* ScenarioObjective::CopyDesign(const ScenarioObjective& from)
{
    ScenarioObjective* copy = New();
    copy->hintKey = from.hintKey;
    copy->flagA = from.flagA;
    copy->openWindowOnStart = from.openWindowOnStart;
    copy->identifier = from.identifier;
    copy->title = from.title;
    copy->titleKey = from.titleKey;
    copy->description = from.description;
    copy->descriptionKey = from.descriptionKey;
    copy->nationRestricted = from.nationRestricted;
    copy->restrictingNation = from.restrictingNation;
    copy->rewardAmount1 = from.rewardAmount1;
    copy->rewardAmount2 = from.rewardAmount2;
    copy->rewardAmount3 = from.rewardAmount3;
    copy->rewardAmount4 = from.rewardAmount4;
    copy->price = from.price;
    copy->spareAmount = from.spareAmount;
    copy->followUpEventKey = from.followUpEventKey;
    copy->followUpDelay = from.followUpDelay;
    copy->alsoCompletes = from.alsoCompletes;
    copy->startConditions = ObjectiveCopyConditions(from.startConditions);
    copy->completionConditions = ObjectiveCopyConditions(from.completionConditions);
    for (int32_t i = 0; from.entries != nullptr && i < from.entries->Count(); ++i)
        if (ObjectiveEntry* entry = (*from.entries)[i])
            copy->entries->Add(ObjectiveEntry::Copy(*entry));
    // The copy gets its own list, but the links in it are the same objects. Changing a link
    // through one objective shows in the others.
    for (int32_t i = 0; from.links != nullptr && i < from.links->Count(); ++i)
        copy->links->Add((*from.links)[i]);
    copy->targetMode = from.targetMode;
    copy->targetNationName = from.targetNationName;
    copy->provinceMode = from.provinceMode;
    copy->excludeCapital = from.excludeCapital;
    copy->onceOnly = from.onceOnly;
    copy->progressReward = from.progressReward;
    copy->progressPenalty = from.progressPenalty;
    copy->programFlag = from.programFlag;
    return copy;
}

// Passing null clears only the pointer: the index and key of the last real target stay. After
// SetTarget(nation 7, null) the index is 7 and targetProvinceKey is whatever it was before.
void ScenarioObjective::SetTarget(Nation* nation, Province* province)
{
    targetNation = nation;
    if (nation != nullptr)
        targetNationIndex = nation->GetIndex();
    targetProvince = province;
    if (province != nullptr)
        targetProvinceKey = ProvinceKeyOf(province);
}

// Writes only the two target pointers; targetNationIndex and targetProvinceKey are left to
// SetTarget. The random and linked modes share the drawing code at the end by choosing a candidate
// list, while the other modes return from inside the switch.
void ScenarioObjective::ResolveTarget(Nation* evaluator, scriptrt::String* targetName)
{
    const WorldRegistry* registry = ObjectiveRegistryOf(evaluator);
    const GameList<Nation*>* candidates = nullptr;
    switch (targetMode)
    {
    case kTargetRandomNation:
        candidates = registry != nullptr ? &registry->GetNations() : nullptr;
        break;
    case kTargetLinkedNation:
        candidates = evaluator != nullptr ? &GetLinkedNations(evaluator) : nullptr;
        break;
    case kTargetNamedNation:
        if (Nation* named = registry != nullptr ? registry->FindNationByName(targetName) : nullptr)
            targetNation = named;
        else
        {
            targetNation = nullptr;
            targetProvince = nullptr;
        }
        return;
    default:
        targetNation = nullptr;
        targetProvince = nullptr;
        return;
    }
    // There is no list without an evaluator, or without its registry in the random mode. Both
    // targets are cleared so that no earlier draw survives.
    if (candidates == nullptr)
    {
        targetNation = nullptr;
        targetProvince = nullptr;
        return;
    }
    // The nation must be drawn first, because the province is picked from it or from the
    // evaluator's entries toward it. If no nation was found, the province becomes null as well.
    targetNation = PickRandomNation(*candidates, evaluator);
    targetProvince = PickTargetProvince(evaluator);
}

Nation* ScenarioObjective::PickRandomNation(const GameList<Nation*>& nations, const Nation* excluded)
{
    const int32_t count = static_cast<int32_t>(nations.size());
    if (count < 2)
        return nullptr;
    // Draws again on a null entry or the excluded nation, with a bound so that a list holding
    // nothing else cannot loop forever. With two nations, one of them excluded, each draw misses
    // half the time, so running out of draws is practically impossible.
    for (int32_t draw = 0; draw < kMaxNationDraws; ++draw)
    {
        // The draw is used directly as an index, so it has to stay within 0 to count - 1.
        Nation* drawn = nations[static_cast<size_t>(VantoEngine::Random::Range(0, count))];
        if (drawn != excluded && drawn != nullptr)
            return drawn;
    }
    return nullptr;
}

// Missing information at any step gives the shared empty text and not null, so the result can be
// stored or shown as it is.
scriptrt::String* ScenarioObjective::ProvinceKeyOf(const Province* province)
{
    if (province == nullptr || province->GetInfo() == nullptr || province->GetInfo()->key == nullptr)
        return ObjectiveEmptyText();
    return province->GetInfo()->key;
}

// Hands out the nation's own list by reference, not a copy. The nation must not be null;
// ResolveTarget checks that before calling.
GameList<Nation*>& ScenarioObjective::GetLinkedNations(Nation* nation)
{
    return nation->GetLinkedNations();
}

// Makes a single draw and returns null when there is nothing to draw from, which includes
// kProvinceNone. That null matters later: CanStart refuses an objective whose province mode asks
// for a province that is not there.
Province* ScenarioObjective::PickTargetProvince(Nation* evaluator) const
{
    if (targetNation == nullptr)
        return nullptr;
    const GameList<Province*>* provinces = nullptr;
    if (provinceMode == kProvinceTowardTarget)
        provinces = evaluator != nullptr ? &evaluator->GetEntriesToward(targetNation) : nullptr;
    else if (provinceMode == kProvinceOfTarget)
        provinces = &targetNation->GetProvinces();
    if (provinces == nullptr || provinces->empty())
        return nullptr;
    const int32_t count = static_cast<int32_t>(provinces->size());
    Province* drawn = (*provinces)[static_cast<size_t>(VantoEngine::Random::Range(0, count))];
    // An excluded capital is not drawn again; the result is simply no province. With four
    // provinces, one of them the capital, about one draw in four ends this way, and the caller has
    // to resolve the target again to get another chance.
    if (drawn != nullptr && drawn->IsCapital() && excludeCapital)
        return nullptr;
    return drawn;
}

// Targets are checked before the conditions, so a missing one returns without calling
// EvaluateConditions and leaves textParameters as they were. An objective without start conditions
// does not start through here, because an empty list evaluates to false.
bool ScenarioObjective::CanStart(Nation* evaluator)
{
    if (targetMode != kTargetNone)
    {
        if (targetNation == nullptr)
            return false;
        if (provinceMode != kProvinceNone && targetProvince == nullptr)
            return false;
    }
    return EvaluateConditions(evaluator, startConditions);
}

void ScenarioObjective::PrepareCompletionConditions(Nation* evaluator)
{
    const WorldRegistry* registry = ObjectiveRegistryOf(evaluator);
    for (int32_t i = 0; completionConditions != nullptr && i < completionConditions->Count(); ++i)
    {
        TargetedModuleCondition* condition = (*completionConditions)[i];
        if (condition == nullptr)
            continue;
        if (condition->tracksProgress)
        {
            // The target is bound before the reference is captured, so that the condition already
            // knows it at that moment. Calling this again later would capture a new reference.
            condition->BindTarget(targetNation, targetProvince);
            condition->CaptureReference(evaluator);
        }
        // This test does not depend on tracksProgress. If several conditions match, the last one
        // decides conditionProvince, and it becomes null when that one's province is not found.
        if (condition->moduleKind == 22 &&
            (ObjectiveNameIs(condition->memberName, Keys::kObjectiveFirstProvinceMember) ||
             ObjectiveNameIs(condition->memberName, Keys::kObjectiveSecondProvinceMember)))
            conditionProvince = registry != nullptr ? registry->FindProvince(condition->ArgumentText()) : nullptr;
    }
}

bool ScenarioObjective::IsComplete(Nation* evaluator)
{
    return EvaluateConditions(evaluator, completionConditions);
}

// Works strictly from left to right, with no precedence of AND over OR. Conditions A, B, C with
// connectors 1 and 0 on A and B give (A or B) and C: with A true, B false and C false, the running
// result goes true, true, false. No condition is skipped once the result is settled, since each
// one also supplies text parameters.
bool ScenarioObjective::EvaluateConditions(Nation* evaluator, scriptrt::List<TargetedModuleCondition*>* conditions)
{
    const WorldRegistry* registry = ObjectiveRegistryOf(evaluator);
    // The two target parameters are added before the check for an empty list, so entries 0 and 1
    // exist after every call, and the conditions' values start at index 2.
    textParameters.clear();
    textParameters.push_back(ObjectiveTextParameter::New(6, ObjectiveDefinitionName(targetNation), 0.0f, registry));
    textParameters.push_back(ObjectiveTextParameter::New(5, ProvinceKeyOf(targetProvince), 0.0f, registry));
    if (conditions == nullptr || conditions->Count() == 0)
        return false;
    bool result = false;
    int32_t connector = 1; // the first condition joins the running false by OR
    for (int32_t i = 0; i < conditions->Count(); ++i)
    {
        TargetedModuleCondition* condition = (*conditions)[i];
        bool holds = false;
        if (condition != nullptr)
        {
            // One failing condition must not stop the others. After a throw, holds is still false,
            // and the log entry names the objective, the module kind, the member and the message.
            try
            {
                holds = condition->Evaluate(evaluator, targetNation, targetProvince);
            }
            catch (const scriptrt::ManagedException& failure)
            {
                auto* exception = static_cast<scriptrt::Exception*>(failure.Object());
                GameLog::Error(ObjectiveFill(Keys::kObjectiveConditionFailedPattern,
                                             {scriptrt::StringToUTF8(identifier), std::to_string(condition->moduleKind),
                                              scriptrt::StringToUTF8(condition->memberName),
                                              scriptrt::StringToUTF8(exception->GetMessage())}));
            }
            // Runs after a failure too, so a condition that throws still takes its places and the
            // later parameters keep their positions.
            AddConditionParameters(*condition, registry);
        }
        if (connector == 0)
            result = result && holds;
        else if (connector == 1)
            result = result || holds;
        // The connector stored on this condition joins the next one, so the last condition's
        // connector has no effect. A null entry counts as false and joins what follows by AND.
        connector = condition != nullptr ? condition->connector : 0;
    }
    return result;
}

TargetedModuleCondition* ScenarioObjective::FindCompletionCondition(int32_t moduleKind, const char* memberName) const
{
    for (int32_t i = 0; completionConditions != nullptr && i < completionConditions->Count(); ++i)
    {
        TargetedModuleCondition* condition = (*completionConditions)[i];
        if (condition != nullptr && condition->moduleKind == moduleKind &&
            ObjectiveNameIs(condition->memberName, memberName))
            return condition;
    }
    return nullptr;
}

// The number of parameters a condition adds depends on its kind, member and value type. Since they
// are found by position, changing that number moves the parameters of all later conditions.
void ScenarioObjective::AddConditionParameters(const TargetedModuleCondition& condition, const WorldRegistry* registry)
{
    // Added ahead of the ordinary value. A condition of this sort that tracks progress therefore
    // gives two parameters, first the threshold and then the progress value.
    if (condition.moduleKind == 17 && ObjectiveNameIs(condition.memberName, Keys::kObjectivePlaceMember))
        AddValueParameter(condition, condition.threshold, registry);
    if (condition.tracksProgress)
    {
        AddValueParameter(condition, condition.progressValue, registry);
        return;
    }
    switch (condition.valueType)
    {
    case ModuleCondition::kValueTypeFlag:
        AddArgumentParameter(condition, registry);
        break;
    case ModuleCondition::kValueTypeNumber:
        AddValueParameter(condition, condition.threshold, registry);
        break;
    case ModuleCondition::kValueTypeText:
        // The null key becomes an empty text, so the parameter shows nothing but still holds its
        // position. The progress value stays readable through GetValue.
        textParameters.push_back(ObjectiveTextParameter::New(8, nullptr, condition.progressValue, registry));
        break;
    default:
        break;
    }
}

// Chooses how a number is shown from the module kind and member. The default is kind 3, the plain
// value in the one-decimal format; kinds 0 and 1 multiply by a hundred, so 0.4 is formatted as 40,
// and kind 2 rounds up to a whole number.
void ScenarioObjective::AddValueParameter(const TargetedModuleCondition& condition, float value,
                                          const WorldRegistry* registry)
{
    const scriptrt::String* member = condition.memberName;
    int32_t kind = 3;
    scriptrt::String* key = nullptr;
    switch (condition.moduleKind)
    {
    case 3:
        kind = ObjectiveNameIs(member, Keys::kObjectiveWholeNumberMember) ? 2 : 3;
        break;
    case 8:
        kind = ObjectiveNameIs(member, Keys::kObjectiveSecondFormatMember) ? 1 : 3;
        break;
    case 10:
    case 20:
        kind = 0;
        break;
    case 17:
        if (ObjectiveNameIs(member, Keys::kObjectivePercentMember))
            kind = 0;
        else if (ObjectiveNameIs(member, Keys::kObjectivePlaceMember))
        {
            // The display is only the rounded value. The argument travels along as the key, for
            // readers that call GetKey.
            kind = 2;
            key = condition.ArgumentText();
        }
        else
            return;
        break;
    case 19:
        if (ObjectiveNameIs(member, Keys::kObjectiveRelationMembers[0]))
        {
            // The nation named by the argument is shown instead of the number; the value is stored
            // but does not appear in the display.
            kind = 6;
            key = condition.ArgumentText();
        }
        break;
    default:
        break;
    }
    textParameters.push_back(ObjectiveTextParameter::New(kind, key, value, registry));
}

// For flag conditions. Outside module kind 22 the expected boolean is shown as the fixed word
// "True" or "False", which kind 8 passes through without the text table.
void ScenarioObjective::AddArgumentParameter(const TargetedModuleCondition& condition, const WorldRegistry* registry)
{
    if (condition.moduleKind != 22)
    {
        textParameters.push_back(ObjectiveTextParameter::New(
            8, scriptrt::StringNew(condition.booleanValue ? "True" : "False"), 0.0f, registry));
        return;
    }
    // The start value is -1 because 0 is a valid parameter kind. A member that matches none of the
    // names leaves it there and adds nothing.
    int32_t kind = -1;
    if (ObjectiveNameIs(condition.memberName, Keys::kObjectiveItemMember))
        kind = 7;
    else if (ObjectiveNameIs(condition.memberName, Keys::kObjectiveSecondProvinceMember))
        kind = 5;
    else if (ObjectiveNameIs(condition.memberName, Keys::kObjectiveSecondNationMember))
        kind = 6;
    if (kind >= 0)
        textParameters.push_back(ObjectiveTextParameter::New(kind, condition.ArgumentText(), 0.0f, registry));
}

// Formats the pattern only to see whether it throws; the resulting text is discarded. A null
// pattern passes without a warning.
void ScenarioObjective::CheckFormat(scriptrt::String* pattern, const GameList<scriptrt::String*>& arguments) const
{
    if (pattern == nullptr)
        return;
    VantoEngine::ObjectArray* values = scriptrt::NewArray<scriptrt::ManagedObject*>(arguments.size());
    for (size_t i = 0; i < arguments.size(); ++i)
        (*values)[i] = arguments[i];
    try
    {
        scriptrt::FormatComposite(pattern, values);
    }
    catch (const scriptrt::ManagedException&)
    {
        // The warning's own arguments go in a fresh array, identifier first and pattern second, in
        // the order the message's placeholders count them.
        VantoEngine::ObjectArray* told = scriptrt::NewArray<scriptrt::ManagedObject*>(2);
        (*told)[0] = identifier;
        (*told)[1] = pattern;
        VantoEngine::Debug::LogWarningFormat(scriptrt::StringNew(Keys::kMissionBadPattern), told);
    }
}

void ScenarioObjective::Validate(const GameList<scriptrt::String*>& arguments,
                                 const ObjectiveCheckContext& context) const
{
    CheckFormat(description, arguments);
    CheckConditionKinds(context);
}

void ScenarioObjective::Localize()
{
    // The target text is taken by reference and overwritten only by a non-empty result. Running
    // this again is therefore harmless: a failed lookup keeps the text already there.
    const auto lookUp = [](scriptrt::String* key, scriptrt::String*& into)
    {
        scriptrt::String* text = key != nullptr && key->Length() > 0 ? TextTable::LookUp(key) : nullptr;
        if (text != nullptr && text->Length() > 0)
            into = text;
    };
    lookUp(titleKey, title);
    lookUp(descriptionKey, description);
    const ItemRegistry* registry = ItemRegistry::GetCurrent();
    for (int32_t i = 0; entries != nullptr && i < entries->Count(); ++i)
        if (ObjectiveEntry* entry = (*entries)[i])
            entry->Localize(registry);
}

void ScenarioObjective::CueHint() const
{
    if (hintKey == nullptr || hintKey->Length() == 0)
        return;
    // The hint is dropped, not queued, when the session has no tutorial manager.
    if (TutorialManager* tutorials = TutorialManager::OfSession())
        tutorials->Request(hintKey);
}

// Pays first, then refreshes the window, then triggers the event. A nation that is not alive gets
// none of these.
void ScenarioObjective::GrantReward(Nation* nation) const
{
    if (!Nation::IsAlive(nation))
        return;
    // The order matters: each amount goes to the module kind at the same index in
    // Keys::kObjectiveRewardKinds. A zero amount skips the module lookup, while a negative one is
    // applied as a deduction.
    const int32_t rewards[] = {rewardAmount1, rewardAmount2, rewardAmount3, rewardAmount4};
    for (size_t i = 0; i < std::size(rewards); ++i)
    {
        NationModule* module = rewards[i] != 0 ? nation->GetModuleOfKind(Keys::kObjectiveRewardKinds[i]) : nullptr;
        if (module == nullptr)
            continue;
        // Score decides the ranking: adding to it marks the world for re-ranking.
        if (module == nation->GetKind1Module())
            nation->AddToModule1(rewards[i]);
        else
            module->ApplyModifier(kModifierAdd, scriptrt::StringNew(Keys::kConditionDefaultMember), nullptr, nullptr,
                                  static_cast<float>(rewards[i]));
    }
    // The objectives window shows the values just paid.
    if (ObjectiveScreens::Hooks.refreshWindow != nullptr)
        ObjectiveScreens::Hooks.refreshWindow();
    // The definition is looked up before triggering, so an unknown key ends the method quietly.
    // The delay is raised to at least 0 and then increased by one: -3 and 0 both give 1 day, and 4
    // gives 5.
    ScenarioEventManager* events = ScenarioEventManager::GetCurrent();
    if (followUpEventKey == nullptr || followUpEventKey->Length() == 0 || events == nullptr ||
        events->FindDefinition(followUpEventKey) == nullptr)
        return;
    // Never on the day of the reward.
    events->TriggerEvent(followUpEventKey, ObjectiveDefinitionName(nation), std::max(followUpDelay, 0) + 1, false);
}

// Adds to the current progress, so 40 with a reward of 15 becomes 55. Unlike GrantReward, it pays
// none of the four module rewards.
void ScenarioObjective::ApplyProgramReward(NationalProgram* program) const
{
    if (program == nullptr)
        return;
    program->SetProgress(program->GetProgress() + static_cast<float>(progressReward));
    ScenarioEventManager* events = ScenarioEventManager::GetCurrent();
    if (events == nullptr || events->FindDefinition(followUpEventKey) == nullptr)
        return;
    // The event goes to the session's player nation, as no nation is passed in.
    const Nation* player = GetSessionPlayerNation();
    events->TriggerEvent(followUpEventKey, ObjectiveDefinitionName(player), std::max(followUpDelay, 0) + 1, false);
}

// Each field is registered under a name of its own. title and description are absent from the
// list: Localize fills them from titleKey and descriptionKey, which are registered.
SCRIPTRT_CLASS(ScenarioObjective, "Game.dll", "Game", "ScenarioObjective", scriptrt::ManagedObject)
{
    c.Serializable();
    c.AddField("hintKey", &ScenarioObjective::hintKey);
    c.AddField("flagA", &ScenarioObjective::flagA);
    c.AddField("openWindowOnStart", &ScenarioObjective::openWindowOnStart);
    c.AddField("identifier", &ScenarioObjective::identifier);
    c.AddField("titleKey", &ScenarioObjective::titleKey);
    c.AddField("descriptionKey", &ScenarioObjective::descriptionKey);
    c.AddField("nationRestricted", &ScenarioObjective::nationRestricted);
    c.AddField("restrictingNation", &ScenarioObjective::restrictingNation);
    c.AddField("rewardAmount1", &ScenarioObjective::rewardAmount1);
    c.AddField("rewardAmount2", &ScenarioObjective::rewardAmount2);
    c.AddField("rewardAmount3", &ScenarioObjective::rewardAmount3);
    c.AddField("rewardAmount4", &ScenarioObjective::rewardAmount4);
    c.AddField("price", &ScenarioObjective::price);
    c.AddField("spareAmount", &ScenarioObjective::spareAmount);
    c.AddField("followUpEventKey", &ScenarioObjective::followUpEventKey);
    c.AddField("followUpDelay", &ScenarioObjective::followUpDelay);
    c.AddField("alsoCompletes", &ScenarioObjective::alsoCompletes);
    c.AddField("startConditions", &ScenarioObjective::startConditions);
    c.AddField("completionConditions", &ScenarioObjective::completionConditions);
    c.AddField("entries", &ScenarioObjective::entries);
    c.AddField("targetMode", &ScenarioObjective::targetMode);
    c.AddField("targetNationName", &ScenarioObjective::targetNationName);
    c.AddField("provinceMode", &ScenarioObjective::provinceMode);
    c.AddField("excludeCapital", &ScenarioObjective::excludeCapital);
    c.AddField("earliestStartDay", &ScenarioObjective::earliestStartDay);
    c.AddField("onceOnly", &ScenarioObjective::onceOnly);
    c.AddField("progressReward", &ScenarioObjective::progressReward);
    c.AddField("progressPenalty", &ScenarioObjective::progressPenalty);
    c.AddField("programFlag", &ScenarioObjective::programFlag);
    c.AddField("links", &ScenarioObjective::links);
}
} // namespace Game
