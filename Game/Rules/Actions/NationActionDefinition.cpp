/*
 * Carries one designer-defined effect onto a nation's module and, where it is tracked, back off
 * again. CreateAction settles the subject nation, the tracking and the value and has the module
 * make the record; Apply writes the number and files that record; End unfiles it and takes the
 * number back. The record joins the steps, as it holds the value, the text and the measured
 * change. The display methods read module templates instead and need no nation. Write and Read
 * leave the records out, so a restored action goes through CreateAction again before Apply can
 * re-file it.
 */
#include "Game/Rules/Actions/NationActionDefinition.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <iterator>
#include <string>

#include "Game/Data/Keys.h"
#include "Game/Data/Text/TextTable.h"
#include "Game/Model/Base/BinaryStream.h"
#include "Game/Model/Base/Conversions.h"
#include "Game/Model/Base/GameLog.h"
#include "Game/Model/Definitions/ProvinceInfo.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Nations/NationDefinition.h"
#include "Game/Model/Provinces/Province.h"
#include "Game/Model/Session/DebugOptions.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/Model/Time/GameClock.h"
#include "Game/Model/Time/TimeGroup.h"
#include "Game/Model/World/WorldIndex.h"
#include "Game/Model/World/WorldRegistry.h"
#include "Game/Modules/ModuleFormat.h"
#include "Game/Modules/ModuleKind.h"
#include "Game/Modules/NationActionRecord.h"
#include "Game/Modules/NationModule.h"
#include "Game/Rules/Modules/NationModuleRegistry.h"
#include "Game/Rules/Modules/NationModuleTemplates.h"
#include "Game/Rules/Programs/NationalProgram.h"
#include "Game/Rules/Programs/ProgramRegistry.h"
#include "Game/Rules/Programs/ProgramStateModule.h"
#include "ScriptingAPI/Math/Random.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
namespace
{
// Target types of a field info, as CheckTarget takes them.
enum ActionTargetType : int32_t
{
    // These numbers arrive in a field info's parameterB and parameterC through Validate. A number
    // without an entry here ends in CheckTarget's default case and passes.
    kTargetNation = 1,
    kTargetProvince = 2,
    kTargetUnitType = 4,
    kTargetNamed = 5,
    kTargetProvinceList = 12,
};

scriptrt::String* ActionEmptyText()
{
    // Made on the first call and shared from then on, so the text helpers can hand out an empty
    // text instead of null without a new object each time.
    static scriptrt::String* const empty = scriptrt::StringNew("");
    return empty;
}

bool ActionTextIsEmpty(const scriptrt::String* text)
{
    return text == nullptr || text->Length() == 0;
}

// The fixed keys as texts, made once (statics: the collector keeps them).
enum class ActionFixedKey
{
    NoField,
    NationName,
    TargetNationName,
    TargetSuffix,
};

bool ActionKeyIs(const scriptrt::String* text, ActionFixedKey fixed)
{
    // The enumerator is the index into this array, so the two lists must keep the same order; a
    // key added to one has to be added to the other at the same place.
    static scriptrt::String* const keys[] = {
        scriptrt::StringNew(Keys::kActionNoFieldKey), scriptrt::StringNew(Keys::kActionNationNameKey),
        scriptrt::StringNew(Keys::kActionTargetNationNameKey), scriptrt::StringNew(Keys::kActionTargetSuffixKey)};
    return text != nullptr && scriptrt::StringEquals(text, keys[static_cast<int>(fixed)]);
}

scriptrt::String* ActionNationNameKey(const Nation* nation)
{
    // Gives an empty text, not null, when the nation, its definition or its name key is absent, so
    // the result can go straight into a record or a definition.
    if (nation == nullptr || nation->GetDefinition() == nullptr)
        return ActionEmptyText();
    scriptrt::String* nameKey = nation->GetDefinition()->GetNameTextKey();
    return nameKey != nullptr ? nameKey : ActionEmptyText();
}

scriptrt::String* ActionProvinceNameKey(const Province* province)
{
    if (province == nullptr)
        return ActionEmptyText();
    // The map data's name key wins over the province's own name; the empty text is the last
    // resort.
    if (province->GetInfo() != nullptr && province->GetInfo()->nameKey != nullptr)
        return province->GetInfo()->nameKey;
    return province->GetName() != nullptr ? province->GetName() : ActionEmptyText();
}

Nation* ActionPlayerNation()
{
    GameSession* session = GameSession::GetCurrent();
    return session != nullptr ? session->GetPlayerNation() : nullptr;
}

// The session's registry; without a session (tools, tests) the one the nation belongs to.
WorldRegistry* ActionRegistry(const Nation* hint)
{
    GameSession* session = GameSession::GetCurrent();
    if (session != nullptr && session->GetWorldRegistry() != nullptr)
        return session->GetWorldRegistry();
    return hint != nullptr ? hint->GetWorldRegistry() : nullptr;
}

// Without a text table a display text is its key.
scriptrt::String* ActionLookUpText(scriptrt::String* textKey)
{
    TextTable* texts = TextTable::GetInstance();
    return VantoEngine::IsAlive(texts) ? texts->Get(textKey) : textKey;
}

NationModule* ActionTemplateOfKind(int32_t kind)
{
    // Templates come from the session only. Without one, each display method falls back by itself:
    // GetOrder to the authored order, FormatValueText to a plain number, GetFieldFlag to false.
    GameSession* session = GameSession::GetCurrent();
    NationModuleTemplates* templates = session != nullptr ? session->GetModuleTemplates() : nullptr;
    return templates != nullptr ? templates->FindTemplate(kind) : nullptr;
}

// A module's number as a float; 0 without the module.
float ActionModuleNumber(NationModule* module)
{
    return module != nullptr ? module->GetValueNumber() : 0.0f;
}

double ActionNumberOf(const MemberValue& number)
{
    // Both number types are widened to double, which holds each 32-bit integer exactly, so the
    // difference between two integer readings loses nothing.
    return number.type == MemberType::Int ? static_cast<double>(number.intValue) : number.floatValue;
}

// Kind 20 only: the module's nation has its kind-20 module recompute (its value-changed step).
void ActionRefreshKind20(const NationActionDefinition& definition, NationModule* module)
{
    // Called after a record has been filed or taken out, so that the recompute sees the changed
    // list.
    if (definition.kind != NationActionDefinition::kRefreshedKind || module == nullptr)
        return;
    Nation* nation = module->GetNation();
    NationModule* kind20 =
        Nation::IsAlive(nation) ? nation->GetModuleOfKind(NationActionDefinition::kRefreshedKind) : nullptr;
    if (kind20 != nullptr)
        kind20->Refresh();
}

void ActionRemoveEveryFiling(NationModule* module, NationActionRecord* filed)
{
    GameList<NationActionRecord*>& records = module->GetActionRecords();
    // The same pointer can stand in the list several times, once for each Apply. The erase takes
    // them all out and keeps the other records in their order.
    records.erase(std::remove(records.begin(), records.end(), filed), records.end());
}

void ActionLogUnknownTarget(scriptrt::String* context, scriptrt::String* callerName, int32_t type,
                            scriptrt::String* targetKey)
{
    constexpr int32_t labels = static_cast<int32_t>(std::size(Keys::kActionTargetTypeLabels));
    // The type comes from module data, so a number outside the label table gives an empty label
    // instead of a read past its end.
    const char* label = type >= 0 && type < labels ? Keys::kActionTargetTypeLabels[type] : "";
    GameLog::Error(scriptrt::StringToUTF8(context) + ": \"" + scriptrt::StringToUTF8(callerName) + "\": \"" +
                   scriptrt::StringToUTF8(targetKey) + "\" " + Keys::kActionUnknownTarget + " " + label);
}
} // namespace

NationActionDefinition* NationActionDefinition::New()
{
    auto* definition = static_cast<NationActionDefinition*>(scriptrt::ObjectNew(StaticClass()));
    definition->key = scriptrt::StringNew(Keys::kActionNoFieldKey);
    definition->name = ActionEmptyText();
    definition->targetText = ActionEmptyText();
    definition->scaledMultiplier = 1.0f;
    return definition;
}

bool NationActionDefinition::IsNationNamingKey() const
{
    // With these two keys targetText is itself what gets written, so Apply must not overwrite it
    // with the target's name, and End's inverse write has to use it too.
    return ActionKeyIs(key, ActionFixedKey::NationName) || ActionKeyIs(key, ActionFixedKey::TargetNationName);
}

Nation* NationActionDefinition::GetSubjectNation(Nation* actor, Nation* target) const
{
    // The creating, applying and ending steps all choose their module's nation here. With actor A,
    // target B and actsOnTarget set the subject is B; with no target, or the flag clear, it is A.
    return actsOnTarget && target != nullptr ? target : actor;
}

Nation* NationActionDefinition::FindTargetNation() const
{
    return FindTargetNation(nullptr);
}

Nation* NationActionDefinition::FindTargetNation(const Nation* hint) const
{
    // With any other source targetText is not the name of a nation to look up, so the search is
    // skipped.
    if (targetTextSource != 0 || ActionTextIsEmpty(targetText))
        return nullptr;
    WorldRegistry* registry = ActionRegistry(hint);
    return registry != nullptr ? registry->FindNationByName(targetText) : nullptr;
}

float NationActionDefinition::ComputeValue(Nation* nation) const
{
    if (nation == nullptr)
        return amount;
    // Scaling multiplies, so a missing base wipes the amount out: 0.5 with source 1 gives 6 for a
    // nation of 12 provinces and 0 for one without any. With source 2 or 3 a nation that lacks the
    // module gets 0, not the plain amount.
    switch (scalingSource)
    {
    case 1:
        return amount * static_cast<float>(nation->GetProvinces().size());
    case 2:
        return amount * ActionModuleNumber(nation->GetModuleOfKind(8));
    case 3:
        return amount * ActionModuleNumber(nation->GetKind3Module());
    default:
        return amount;
    }
}

float NationActionDefinition::GetEffectiveValue() const
{
    // A scaled definition ignores both amount and record: base 40 with multiplier 1.5 gives 60.
    // Clone sets the base to 0, so a scaled copy is worth 0 until its owner fills the base in.
    if (scaled)
        return scaledBase * scaledMultiplier;
    // The record's number goes first because ApplyRecordModifier may have refreshed it since
    // CreateAction; the definition's own value serves only before a record exists.
    return record != nullptr ? record->value : value;
}

NationActionRecord* NationActionDefinition::CreateActionShort(Nation* actor, Nation* target, scriptrt::String* text,
                                                              scriptrt::ManagedObject* recordList)
{
    // The settings left at their defaults mean duration 0, no lasting list and no source name, so
    // the missing-duration warning stays silent on this path.
    ActionCreation creation;
    creation.text = text;
    creation.recordList = recordList;
    return CreateAction(actor, target, creation);
}

NationActionRecord* NationActionDefinition::CreateAction(Nation* actor, Nation* target, const ActionCreation& creation)
{
    if (actor == nullptr)
        return nullptr;
    // Headless there is no map camera: no selected province and no focused nation.
    scriptrt::ManagedObject* province = nullptr;
    // Stored before the records are made: CreateRecord copies it into a timed record's timer, and
    // Apply later derives the end day from it.
    duration = creation.duration;
    if (target == nullptr)
        target = FindTargetNation(actor);
    // The subject as Apply and End resolve it: without a target an action on the target falls back to
    // the actor, so the records sit where the value is written.
    Nation* subject = GetSubjectNation(actor, target);
    Nation* other = subject == actor ? target : actor;
    // A kind-4 action on another nation that has no name of its own is labelled with the actor, so
    // the record on the target tells who caused it. This must come before CreateRecord, which
    // copies the name.
    if (actsOnTarget && kind == kNamedByActorKind && ActionTextIsEmpty(name))
        name = ActionNationNameKey(actor);
    // A tracked action without a duration is only reported, not refused. The test uses the
    // authored tracking, as the field info has not had its say yet.
    if (duration < 1 && tracking != kTrackingNone && !ActionTextIsEmpty(creation.sourceName))
        GameLog::Warning(std::string(Keys::kActionNoDurationWarning) + ": kind " + std::to_string(kind) + ", key \"" +
                         scriptrt::StringToUTF8(key) + "\", source \"" + scriptrt::StringToUTF8(creation.sourceName) +
                         "\"");
    NationModule* module = NationModuleRegistry::FindModuleOfKind(subject, kind);
    if (module == nullptr)
    {
        if (subject != nullptr)
            GameLog::Warning(Keys::kActionNoModuleWarning + std::to_string(kind));
        return nullptr;
    }
    // The member's field info overrules the authored tracking: 1 forces reversal, 2 forces none,
    // and other numbers keep what the designer set. These are not the tracking constants, where 2
    // means timed. An authored 2 with parameterA 2 thus becomes 0, and Apply writes the number
    // without filing a record. It has to happen before CreateRecord, which reads tracking for the
    // timer.
    if (const ModuleFieldInfo* info = module->FindFieldInfo(key))
    {
        if (info->parameterA == 1)
            tracking = kTrackingReversed;
        else if (info->parameterA == 2)
            tracking = kTrackingNone;
    }
    // Has to precede both CreateRecord calls, as each copies this number. The mirror therefore
    // carries the amount scaled by the subject nation, not by its own.
    value = ComputeValue(subject);
    record = CreateRecord(subject, province, false, creation);
    // Kinds other than 19 get null here, which also clears a mirror left from an earlier creation
    // and makes Apply and End skip their mirror steps.
    mirrorRecord = kind == kMirroredKind ? CreateRecord(other, province, true, creation) : nullptr;
    if (record != nullptr)
    {
        record->partner = mirrorRecord;
        if (mirrorRecord != nullptr)
            mirrorRecord->partner = record;
        // The list receives the subject's record only; the mirror is reached through its partner
        // pointer.
        if (creation.lastingList != nullptr && tracking == kTrackingTimed)
            creation.lastingList->Add(record);
        record->targetText = targetText;
    }
    // A day above 0 set here stops Apply from working one out. With 0 or less, the end day already
    // in the definition stays, and Apply computes one only if that is 0.
    if (creation.endDay > 0)
        endDay = creation.endDay;
    return record;
}

NationActionRecord* NationActionDefinition::CreateRecord(Nation* nation, scriptrt::ManagedObject* province,
                                                         bool mirrored, const ActionCreation& creation)
{
    // Looked up per nation, since a mirrored pair has its two records made by two different
    // modules.
    NationModule* module = NationModuleRegistry::FindModuleOfKind(nation, kind);
    if (module == nullptr)
    {
        if (nation != nullptr)
            GameLog::Warning(Keys::kActionNoModuleWarning + std::to_string(kind));
        return nullptr;
    }
    NationActionRecord* created = module->CreateActionRecord(this, nation);
    created->mirrored = mirrored;
    created->province = province;
    // Every record carries the value it stands for: the effective value of an unscaled definition.
    created->value = value;
    // Only a timed record gets a timer; for the other trackings the timer fields stay as the
    // module made them.
    if (tracking == kTrackingTimed)
    {
        created->timerDuration = duration;
        created->timerValue = value;
    }
    const ModuleFieldInfo* info = module->FindFieldInfo(key);
    // The picture is the flag of the nation this record is made for, so a record and its mirror
    // can show different flags.
    if (info != nullptr && info->flagA && nation != nullptr && nation->GetDefinition() != nullptr)
        created->picture = nation->GetDefinition()->flagSprite;
    created->name = name;
    created->text = creation.text != nullptr ? creation.text : ActionEmptyText();
    // Object and list are replaced only when given, so whatever the module put there while making
    // the record survives.
    if (creation.extraObject != nullptr)
        created->object = creation.extraObject;
    if (creation.recordList != nullptr)
        created->list = creation.recordList;
    return created;
}

void NationActionDefinition::WriteModifier(NationModule& module, NationActionRecord* actionRecord,
                                           scriptrt::String* text, scriptrt::ManagedObject* object, float writtenAmount)
{
    // The change is measured around the write rather than taken from the amount, because the
    // module may round or clamp. If it caps a member at 100, adding 10 to 95 records a change of
    // 5, and End later takes out 5, not 10.
    const MemberValue before = module.GetModifiedValue(key);
    module.ApplyModifier(operation, key, text, object, writtenAmount);
    const MemberValue after = module.GetModifiedValue(key);
    // A difference makes sense only between readings of one type. If the type changed, nothing is
    // noted for this write.
    if (tracking == kTrackingReversed && actionRecord != nullptr && before.type == after.type)
        actionRecord->RecordApplied(after.type, ActionNumberOf(before), ActionNumberOf(after));
}

// Needs a CreateAction that returned a record. Each further call writes the amount again and files
// the record again; End later removes all those filings together.
void NationActionDefinition::Apply(Nation* actor, Nation* target, scriptrt::String* text, bool applyModifier)
{
    if (record == nullptr || actor == nullptr)
        return;
    const bool namingKey = IsNationNamingKey();
    // For a nation the player does not run, the given target's name replaces the authored text.
    // This sits before modifierText is chosen, so the module and the record get the same text.
    if (!actor->IsPlayer() && target != nullptr && !namingKey)
    {
        targetText = ActionNationNameKey(target);
        record->text = targetText;
    }
    // A nation-naming key hands its targetText to the module; other keys hand over the record's
    // text, which CreateRecord never leaves null.
    scriptrt::String* modifierText = namingKey ? targetText : record->text;
    if (target == nullptr)
        target = FindTargetNation(actor);
    // Only an unset end day is worked out, so applying again does not prolong the action. With
    // duration 30, a first apply on day 100 gives 130, and a second on day 110 keeps 130. Without
    // a clock the current day counts as 0.
    if (endDay == 0)
    {
        GameClock* clock = TimeGroup::GetClock();
        // The longest duration ends on the last day there is, not a day that wrapped into the past.
        const int64_t end = static_cast<int64_t>(duration) + (clock != nullptr ? clock->GetDay() : 0);
        endDay = static_cast<int32_t>(std::clamp<int64_t>(end, INT32_MIN, INT32_MAX));
    }
    // An explicit text wins over both choices above. It is taken only after the target lookup,
    // which reads the old targetText, so passing a text does not change which nation is acted on.
    if (text != nullptr)
    {
        targetText = text;
        record->text = text;
        modifierText = text;
    }
    Nation* subject = GetSubjectNation(actor, target);
    NationModule* module = NationModuleRegistry::FindModuleOfKind(subject, kind);
    // A kind-28 action with a text moves the program whose key it is while option bit 1 is set.
    if (kind == kProgramStateModuleKind && text != nullptr && DebugOptions::HasFlag(1))
        if (ProgramRegistry* programs = ProgramRegistry::GetCurrent())
            if (NationalProgram* program = programs->FindByKey(text))
                module = program->GetStateModule();
    // With applyModifier false the number is left alone, because a restored game's values already
    // contain it; the filing below still takes place.
    if (module != nullptr && applyModifier)
        WriteModifier(*module, record, modifierText, extra, GetEffectiveValue());
    // An action applied once is finished after its write: no record is filed, so the module keeps
    // no trace beyond the changed number.
    if (module == nullptr || tracking == kTrackingNone)
        return;
    module->GetActionRecords().push_back(record);
    // End reverses only while this is set, so an action that was created but never applied takes
    // nothing out.
    record->running = true;
    ActionRefreshKind20(*this, module);
    Nation* other = subject == target ? actor : target;
    record->otherNation = other;
    if (mirrorRecord == nullptr)
        return;
    NationModule* otherModule = NationModuleRegistry::FindModuleOfKind(other, kind);
    // When both parties lead to the same module, as when a nation acts on itself, the mirror is
    // not filed, so the list does not show the action twice.
    if (otherModule != nullptr && otherModule != module)
    {
        otherModule->GetActionRecords().push_back(mirrorRecord);
        mirrorRecord->otherNation = subject;
    }
}

// The order matters: the record and its mirror leave their lists first, then the number is taken
// back, then repeated filings are swept out, and the kind-20 refresh runs last on the final state.
// Tracking 0 returns early because its write is meant to stay.
void NationActionDefinition::End(Nation* actor, Nation* target)
{
    Nation* subject = GetSubjectNation(actor, target);
    NationModule* module = NationModuleRegistry::FindModuleOfKind(subject, kind);
    if (module == nullptr || tracking == kTrackingNone)
        return;
    module->RemoveActionRecord(record);
    // The mirror leaves the module it was filed with: the other party's, whichever nation acted.
    NationModule* mirrorModule = mirrorRecord != nullptr ? mirrorRecord->module : nullptr;
    // A mirror made by the subject's own module needs no second pass, as the steps for the record
    // already cover that list.
    if (mirrorModule == module)
        mirrorModule = nullptr;
    if (mirrorModule != nullptr)
    {
        mirrorModule->RemoveActionRecord(mirrorRecord);
        ActionRefreshKind20(*this, mirrorModule);
    }
    // The flag is read and then cleared before the number is touched, so a second End finds it
    // false and does not subtract again.
    const bool running = record != nullptr && record->running;
    if (record != nullptr)
        record->running = false;
    // The change is subtracted from the current number instead of putting the old one back, so
    // later effects survive. If 50 became 60 here and another action raised it to 65, ending this
    // one leaves 55.
    if (tracking == kTrackingReversed && running && record->appliedType != MemberType::None)
    {
        // What the applications wrote, after rounding and clamping, comes out again.
        const MemberValue current = module->GetModifiedValue(key);
        if (current.type == record->appliedType)
            module->RestoreModifiedValue(key, ActionNumberOf(current) - record->appliedChange);
        // Cleared so that the next Apply starts its measurement from nothing and does not carry
        // over a change already taken out.
        record->ClearApplied();
    }
    else if (tracking == kTrackingReversed && running)
    {
        // Nothing numeric was recorded (a member of another type, or records restored without their
        // change): the inverse amount, with the texts and extra value the application had, so that a
        // scenario action is undone on what it acted on; a set and a multiply by 0 cannot be inverted.
        const float effective = GetEffectiveValue();
        scriptrt::String* modifierText = IsNationNamingKey() ? targetText : record->text;
        // A multiply by 1.25 is undone by 0.8 and an add of 10 by -10. The test for 0 also keeps
        // the division from giving infinity.
        if (operation == kModifierMultiply && effective != 0.0f)
            module->ApplyModifier(operation, key, modifierText, extra, 1.0f / effective);
        else if (operation == kModifierAdd)
            module->ApplyModifier(operation, key, modifierText, extra, -effective);
    }
    if (record != nullptr)
    {
        module->RemoveActionRecordOf(this);
        // Each apply files the record again: the two removals above take out two filings at most.
        ActionRemoveEveryFiling(module, record);
        ActionRefreshKind20(*this, module);
        if (mirrorModule != nullptr)
        {
            mirrorModule->RemoveActionRecordOf(this);
            ActionRemoveEveryFiling(mirrorModule, mirrorRecord);
            ActionRefreshKind20(*this, mirrorModule);
        }
    }
}

// Writes the amount once more without filing the record, marking it running or moving the end day,
// so Apply has to have done that already. Under tracking 1 the extra change goes into the same
// record, which lets End take out both writes. The effective value is read first, so a scaled
// definition follows a base its owner has changed.
void NationActionDefinition::ApplyRecordModifier(Nation* actor, NationActionRecord* actionRecord, Nation* target)
{
    NationModule* module = NationModuleRegistry::FindModuleOfKind(GetSubjectNation(actor, target), kind);
    if (module == nullptr || actionRecord == nullptr)
        return;
    actionRecord->value = GetEffectiveValue();
    WriteModifier(*module, actionRecord, actionRecord->text, nullptr, actionRecord->value);
}

scriptrt::String* NationActionDefinition::GetTargetText(Nation* nation, Nation* other) const
{
    Nation* player = ActionPlayerNation();
    switch (targetTextSource)
    {
    case 0:
        return targetText;
    case 1:
        return ActionNationNameKey(player);
    case 2:
    // The player's nation gets the empty text here; other nations, and everyone when there is no
    // player, keep the authored one.
    case 3:
        // The focused nation and the selected province are the map camera's; headless there is none.
        return nation != player || player == nullptr ? targetText : ActionEmptyText();
    case 4:
    {
        // The province is drawn from the other nation when one is given and from the acting nation
        // otherwise.
        const Nation* holder = other != nullptr ? other : nation;
        if (holder == nullptr || holder->GetProvinces().empty())
            return ActionEmptyText();
        const int32_t count = static_cast<int32_t>(holder->GetProvinces().size());
        // The check for an empty list above guarantees a count of at least 1. Each call draws
        // anew, so a caller that shows the name and needs it again must keep the returned text.
        return ActionProvinceNameKey(holder->GetProvinces()[VantoEngine::Random::Range(0, count)]);
    }
    default:
        return ActionEmptyText();
    }
}

// Works from the authored amount, not from the computed value, so the text shows the effect before
// any scaling by provinces or modules.
scriptrt::String* NationActionDefinition::FormatValueText() const
{
    NationModule* moduleTemplate = ActionTemplateOfKind(kind);
    if (moduleTemplate == nullptr)
        return FormatNumber(amount, 2);
    float shown = amount;
    // A module that holds whole numbers shows whole numbers: 2.7 appears as 2. The conversion
    // saturates, so an amount beyond the 32-bit range stays at the limit.
    if (moduleTemplate->valueType == kModuleValueInt)
        shown = static_cast<float>(SaturatingTruncToInt32(amount));
    const ModuleFieldInfo* info = moduleTemplate->FindFieldInfo(key);
    scriptrt::String* text = info != nullptr ? info->FormatEffect(operation, false, shown) : FormatNumber(shown, 2);
    if (ActionKeyIs(key, ActionFixedKey::TargetSuffix))
    {
        std::string suffix = Keys::kActionTargetSuffixPattern;
        // The pattern must contain {0}: if find came back without a position, replace would throw
        // std::out_of_range.
        suffix.replace(suffix.find("{0}"), 3, scriptrt::StringToUTF8(ActionLookUpText(targetText)));
        text = scriptrt::StringConcat(text, scriptrt::StringNew(suffix.c_str()));
    }
    return text;
}

int32_t NationActionDefinition::GetOrder() const
{
    NationModule* moduleTemplate = ActionTemplateOfKind(kind);
    if (moduleTemplate == nullptr)
        return order;
    // A member's own number decides the order; a definition with the no-field key, or with a key
    // the template does not know, takes its place from the module's display order.
    const ModuleFieldInfo* info =
        ActionKeyIs(key, ActionFixedKey::NoField) ? nullptr : moduleTemplate->FindFieldInfo(key);
    return info != nullptr ? info->number : moduleTemplate->displayOrder;
}

bool NationActionDefinition::CompareByOrder(const NationActionDefinition* a, const NationActionDefinition* b)
{
    // Strictly less, as a sort needs: equal orders count as equal, and a stable sort keeps them as
    // authored. Both pointers must be set, so empty entries have to be kept away from this
    // comparison.
    return a->GetOrder() < b->GetOrder();
}

bool NationActionDefinition::CheckParameterText(const NationActionDefinition* copy)
{
    if (copy == nullptr || copy->key == nullptr)
        return false;
    // The comparison is exact, including upper and lower case: kind 22 accepts "Hidden" but not
    // "hidden".
    const std::string text = scriptrt::StringToUTF8(copy->key);
    if (copy->kind == kCounterKind)
        return text == Keys::kSecondaryCounterName;
    if (copy->kind == kListedKind)
        return std::find(std::begin(kListedNames), std::end(kListedNames), text) != std::end(kListedNames);
    return false;
}

bool NationActionDefinition::GetFieldFlag() const
{
    NationModule* moduleTemplate = ActionTemplateOfKind(kind);
    const ModuleFieldInfo* info = moduleTemplate != nullptr ? moduleTemplate->FindFieldInfo(key) : nullptr;
    return info != nullptr && info->flagB;
}

void NationActionDefinition::Validate(Nation* actor, Nation*, scriptrt::String* callerName) const
{
    // The field info is read from the actor's module, also for an action on the target. If the
    // actor lacks the module or the key is not one of its fields, nothing is checked or logged.
    NationModule* module = NationModuleRegistry::FindModuleOfKind(actor, kind);
    const ModuleFieldInfo* info = module != nullptr ? module->FindFieldInfo(key) : nullptr;
    if (info == nullptr)
        return;
    WorldRegistry* registry = ActionRegistry(actor);
    // The field info says what each text must name: parameterB is the type for targetText and
    // parameterC the type for name. The literal passed along tells the log reader which of the two
    // failed.
    CheckTarget(info->parameterB, scriptrt::StringNew("targetText"), callerName, targetText, registry);
    CheckTarget(info->parameterC, scriptrt::StringNew("name"), callerName, name, registry);
    if (kind == kProgramStateModuleKind)
        GameLog::Error(std::string(Keys::kActionProgramTargets) + " " + std::to_string(info->parameterB) + " and " +
                       std::to_string(info->parameterC) + ": \"" + scriptrt::StringToUTF8(callerName) + "\": \"" +
                       scriptrt::StringToUTF8(name) + "\"");
}

bool NationActionDefinition::CheckTarget(int32_t type, scriptrt::String* context, scriptrt::String* callerName,
                                         scriptrt::String* targetKey)
{
    // No nation is at hand as a hint, so without a session there is no registry, and a non-empty
    // key of a type with a lookup is reported as unknown.
    return CheckTarget(type, context, callerName, targetKey, ActionRegistry(nullptr));
}

bool NationActionDefinition::CheckTarget(int32_t type, scriptrt::String* context, scriptrt::String* callerName,
                                         scriptrt::String* targetKey, WorldRegistry* registry)
{
    if (ActionTextIsEmpty(targetKey))
        return true;
    GameSession* session = GameSession::GetCurrent();
    // The session's index goes first and the registry's is the fallback. With neither, each lookup
    // by index counts as not found rather than as unchecked.
    WorldIndex* index = session != nullptr && session->GetWorldIndex() != nullptr ? session->GetWorldIndex()
                        : registry != nullptr                                     ? registry->GetWorldIndex()
                                                                                  : nullptr;
    bool found = true;
    switch (type)
    {
    case kTargetNation:
        found = registry != nullptr && registry->FindNationByName(targetKey) != nullptr;
        break;
    case kTargetProvince:
        found = index != nullptr && index->FindByKey(targetKey) != nullptr;
        break;
    case kTargetUnitType:
        found = index != nullptr && index->Find(targetKey) != nullptr;
        break;
    case kTargetNamed:
        found = index != nullptr && index->FindByName(targetKey) != nullptr;
        break;
    case kTargetProvinceList:
    {
        const std::string keys = scriptrt::StringToUTF8(targetKey);
        size_t start = 0;
        // Keys are separated by semicolons: "a;b" looks up "a", then "b". The first unknown key
        // ends the loop, and the single log entry below names the whole list. A trailing semicolon
        // leaves an empty last part that is looked up as well, because start may equal the length.
        while (found && start <= keys.size())
        {
            const size_t end = keys.find(';', start);
            const std::string part = keys.substr(start, end == std::string::npos ? std::string::npos : end - start);
            found = index != nullptr && index->FindByKey(scriptrt::StringNew(part.c_str())) != nullptr;
            if (end == std::string::npos)
                break;
            start = end + 1;
        }
        break;
    }
    default:
        // Events, shared definitions, items, keyed entries, tiers and buildings are checked by the
        // classes that hold them once they exist; other types name nothing to check.
        break;
    }
    if (!found)
        ActionLogUnknownTarget(context, callerName, type, targetKey);
    return found;
}

void NationActionDefinition::ClearRecords()
{
    // Only the definition's pointers are dropped; records already filed stay in their modules. End
    // needs these pointers, so it has to run first. Afterwards Apply does nothing until
    // CreateAction makes new records.
    record = nullptr;
    mirrorRecord = nullptr;
}

// The copy gets neither records, nor the third object, nor the duration, so two copies never share
// a running record and each needs its own CreateAction. Texts and the extra object are shared by
// pointer.
NationActionDefinition* NationActionDefinition::Clone() const
{
    NationActionDefinition* copy = New();
    copy->kind = kind;
    copy->order = order;
    copy->key = key;
    copy->scalingSource = scalingSource;
    copy->amount = amount;
    copy->value = value;
    copy->name = name;
    copy->extra = extra;
    copy->skipOnReapply = skipOnReapply;
    copy->targetText = targetText;
    copy->actsOnTarget = actsOnTarget;
    copy->note = note;
    copy->usesTarget = usesTarget;
    copy->tracking = tracking;
    copy->operation = operation;
    copy->targetTextSource = targetTextSource;
    copy->scaled = scaled;
    copy->scaledBase = 0.0f;
    copy->scaledMultiplier = scaledMultiplier;
    // An end day that is already fixed goes along, so the copy ends with its source instead of
    // counting anew from its own first apply.
    copy->endDay = endDay;
    return copy;
}

// The stream holds bare values without names, so Read must take them in exactly this order and
// with the same types. Besides the running state, extra and note are also left out.
void NationActionDefinition::Write(BinaryWriter& writer) const
{
    writer.WriteInt32(kind);
    writer.WriteInt32(order);
    writer.WriteText(key);
    writer.WriteInt32(scalingSource);
    writer.WriteFloat(amount);
    writer.WriteFloat(value);
    writer.WriteText(name);
    writer.WriteBool(skipOnReapply);
    writer.WriteText(targetText);
    writer.WriteBool(actsOnTarget);
    writer.WriteBool(usesTarget);
    writer.WriteInt32(tracking);
    writer.WriteInt32(operation);
    writer.WriteInt32(targetTextSource);
    writer.WriteBool(scaled);
    writer.WriteFloat(scaledBase);
    writer.WriteFloat(scaledMultiplier);
    writer.WriteInt32(endDay);
}

// The fields are filled even when the values turn out to be unusable, so the caller has to look at
// the reader's state before using the definition. Members that Write leaves out keep what they
// had.
void NationActionDefinition::Read(BinaryReader& reader)
{
    kind = reader.ReadInt32();
    order = reader.ReadInt32();
    key = reader.ReadText();
    scalingSource = reader.ReadInt32();
    amount = reader.ReadFloat();
    value = reader.ReadFloat();
    name = reader.ReadText();
    skipOnReapply = reader.ReadBool();
    targetText = reader.ReadText();
    actsOnTarget = reader.ReadBool();
    usesTarget = reader.ReadBool();
    tracking = reader.ReadInt32();
    operation = reader.ReadInt32();
    targetTextSource = reader.ReadInt32();
    scaled = reader.ReadBool();
    scaledBase = reader.ReadFloat();
    scaledMultiplier = reader.ReadFloat();
    endDay = reader.ReadInt32();
    // Outside bytes: a kind or tracking outside its values would reach module lookups and reversal.
    if (!IsModuleKind(kind) || tracking < kTrackingNone || tracking > kTrackingTimed)
        reader.MarkFailed();
}

SCRIPTRT_CLASS(NationActionDefinition, "Game.dll", "Game", "NationActionDefinition", scriptrt::ManagedObject)
{
    c.Serializable();
    c.AddField("kind", &NationActionDefinition::kind);
    c.AddField("order", &NationActionDefinition::order);
    c.AddField("key", &NationActionDefinition::key);
    c.AddField("scalingSource", &NationActionDefinition::scalingSource);
    c.AddField("amount", &NationActionDefinition::amount);
    c.AddField("value", &NationActionDefinition::value);
    c.AddField("name", &NationActionDefinition::name);
    c.AddField("extra", &NationActionDefinition::extra);
    c.AddField("skipOnReapply", &NationActionDefinition::skipOnReapply);
    c.AddField("targetText", &NationActionDefinition::targetText);
    c.AddField("actsOnTarget", &NationActionDefinition::actsOnTarget);
    c.AddField("note", &NationActionDefinition::note);
    c.AddField("usesTarget", &NationActionDefinition::usesTarget);
    c.AddField("tracking", &NationActionDefinition::tracking);
    c.AddField("operation", &NationActionDefinition::operation);
    c.AddField("targetTextSource", &NationActionDefinition::targetTextSource);
    c.AddField("scaled", &NationActionDefinition::scaled);
    c.AddField("scaledBase", &NationActionDefinition::scaledBase);
    c.AddField("scaledMultiplier", &NationActionDefinition::scaledMultiplier);
    // The records, the third object and the duration belong to one run of the action and are
    // marked as not serialized. endDay is serialized, which lets a restored action keep its end
    // although the duration is gone.
    c.AddField("record", &NationActionDefinition::record, scriptrt::kFieldPublicNotSerialized);
    c.AddField("mirrorRecord", &NationActionDefinition::mirrorRecord, scriptrt::kFieldPublicNotSerialized);
    c.AddField("third", &NationActionDefinition::third, scriptrt::kFieldPublicNotSerialized);
    c.AddField("endDay", &NationActionDefinition::endDay);
    c.AddField("duration", &NationActionDefinition::duration, scriptrt::kFieldPublicNotSerialized);
}
} // namespace Game
