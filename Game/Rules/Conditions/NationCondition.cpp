/*
 * Tests one numbered measure of a nation against a threshold, a text or a yes-or-no fact.
 * Evaluate, EvaluatePair and CaptureBaseline all lead into the one switch in EvaluateKind and
 * differ only in the second nation and the capture flag they pass. Each case fetches its value,
 * usually from a module looked up by kind, and hands it to a Compare method or to ApplyTruth,
 * which apply the comparison code. A relative condition needs CaptureBaseline first, which stores
 * factor times the value for later comparisons. Evaluation can also write foundName, so it is not
 * free of side effects.
 */
#include "Game/Rules/Conditions/NationCondition.h"

#include <string>

#include "Game/Data/Keys.h"
#include "Game/Diplomacy/Blocs/Bloc.h"
#include "Game/Diplomacy/Relations/NationRelations.h"
#include "Game/Model/Base/Conversions.h"
#include "Game/Model/Base/GameLog.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Nations/NationDefinition.h"
#include "Game/Model/Nations/NationStateSet.h"
#include "Game/Model/Provinces/Province.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/Model/Time/CalendarDate.h"
#include "Game/Model/Time/GameClock.h"
#include "Game/Model/Time/TimeGroup.h"
#include "Game/Model/World/WorldIndex.h"
#include "Game/Model/World/WorldRegistry.h"
#include "Game/Modules/CapabilityModule.h"
#include "Game/Modules/EconomicTierModule.h"
#include "Game/Modules/KindTwentyOneModule.h"
#include "Game/Modules/MainStateModule.h"
#include "Game/Modules/ModuleSession.h"
#include "Game/Modules/ModuleSessionTables.h"
#include "Game/Modules/NationItemModule.h"
#include "Game/Modules/NationModule.h"
#include "Game/Rules/Items/ItemRegistry.h"
#include "Game/Rules/Items/NationItemEntry.h"
#include "Game/Rules/Ranking/WorldCycleManager.h"
#include "Game/Rules/Stages/NationStageTable.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
namespace
{
// Created on the first call and then shared by every condition that New makes.
scriptrt::String* NationConditionEmptyText()
{
    static scriptrt::String* const empty = scriptrt::StringNew("");
    return empty;
}

// Comparison codes: 0 equal (and any unknown code), 1 not equal, 2 greater, 3 less.
template <typename T> bool NationConditionCompare(int32_t comparison, T value, T threshold)
{
    // Values are compared exactly, without a tolerance, so "equal" on a computed float holds only
    // for the identical number.
    switch (comparison)
    {
    case 3:
        return value < threshold;
    case 2:
        return value > threshold;
    case 1:
        return value != threshold;
    default:
        return value == threshold;
    }
}

// The value of the nation's module of the kind as a value module answers it; nothing (None) without
// the module.
MemberValue NationConditionModuleValue(Nation* nation, int32_t kind)
{
    // The empty value is neither Int nor Float, which is how the two readers below notice a
    // missing module and return false.
    NationModule* module = nation->GetModuleOfKind(kind);
    return module != nullptr ? module->GetValueObject() : MemberValue{};
}

// A float is cut toward zero, 7.9 to 7 and -7.9 to -7, and limited to the int32 range. On false,
// value is left untouched.
bool NationConditionIntOf(Nation* nation, int32_t kind, int32_t& value)
{
    const MemberValue number = NationConditionModuleValue(nation, kind);
    if (number.type == MemberType::Int)
        value = number.intValue;
    else if (number.type == MemberType::Float)
        value = SaturatingTruncToInt32(number.floatValue);
    else
        return false;
    return true;
}

// Large integers lose precision on the way to float: 16,777,217 becomes 16,777,216.
bool NationConditionFloatOf(Nation* nation, int32_t kind, float& value)
{
    const MemberValue number = NationConditionModuleValue(nation, kind);
    if (number.type == MemberType::Int)
        value = static_cast<float>(number.intValue);
    else if (number.type == MemberType::Float)
        value = number.floatValue;
    else
        return false;
    return true;
}

// The current session's registry takes precedence; the nation's own serves when there is no
// session or the session has no registry yet. Callers still check the result for null.
WorldRegistry* NationConditionRegistry(const Nation* nation)
{
    GameSession* session = GameSession::GetCurrent();
    if (session != nullptr && session->GetWorldRegistry() != nullptr)
        return session->GetWorldRegistry();
    return nation->GetWorldRegistry();
}

// An unknown key is logged, not raised, so the rest of a condition list still runs. The entry is
// repeated each time such a condition is evaluated.
void NationConditionLogUnknownKey(int32_t kind, const scriptrt::String* key)
{
    GameLog::Error(Keys::kConditionUnknownKey + std::to_string(kind) + ", key \"" + scriptrt::StringToUTF8(key) + "\"");
}

// "day-month-year"; false unless exactly three whole numbers that make a date.
bool NationConditionParseDate(const scriptrt::String* text, CalendarDate& date)
{
    const std::string written = scriptrt::StringToUTF8(text);
    int32_t parts[3] = {};
    int32_t count = 0;
    size_t start = 0;
    while (true)
    {
        const size_t end = written.find('-', start);
        const std::string part = written.substr(start, end == std::string::npos ? std::string::npos : end - start);
        // A fourth part is refused here, as are empty parts, so "1--2" and a trailing dash fail.
        // Allowing digits only, and at most nine of them, keeps stoi from throwing: 999,999,999
        // still fits an int32. Signs and spaces are refused too, while leading zeros pass.
        if (count == 3 || part.empty() || part.size() > 9 || part.find_first_not_of("0123456789") != std::string::npos)
            return false;
        parts[count++] = std::stoi(part);
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    // The text runs day, month, year but IsValid takes year first: "24-3-1950" is checked as
    // (1950, 3, 24). Two parts such as "3-1950" end the loop normally and are refused by the
    // count.
    if (count != 3 || !CalendarDate::IsValid(parts[2], parts[1], parts[0]))
        return false;
    // The date is written only once everything has passed, so a refused text leaves the caller's
    // value unchanged.
    date.dayOfMonth = parts[0];
    date.month = parts[1];
    date.year = parts[2];
    return true;
}

// Returns the sign of a minus b, with the year deciding before the month and the month before the
// day: 31-12-1949 against 1-1-1950 gives -1.
int32_t NationConditionCompareDates(const CalendarDate& a, const CalendarDate& b)
{
    if (a.year != b.year)
        return a.year < b.year ? -1 : 1;
    if (a.month != b.month)
        return a.month < b.month ? -1 : 1;
    if (a.dayOfMonth != b.dayOfMonth)
        return a.dayOfMonth < b.dayOfMonth ? -1 : 1;
    return 0;
}

// The registry's item template of the name (kind 25); null without a registry or such a template.
const NationItemEntry* NationConditionItemTemplate(const scriptrt::String* key)
{
    // The search is linear and the first template of the name wins if there are several.
    ItemRegistry* items = GetSessionItemRegistry();
    scriptrt::List<NationItemEntry*>* templates = items != nullptr ? items->GetItemTemplates() : nullptr;
    for (int32_t i = 0; templates != nullptr && i < templates->Count(); ++i)
    {
        const NationItemEntry* entry = (*templates)[i];
        if (entry != nullptr && scriptrt::StringEquals(entry->GetName(), key))
            return entry;
    }
    return nullptr;
}

// The nation's item module holds an item of the id (kinds 25 and 36).
bool NationConditionHoldsItem(const Nation* nation, int32_t id)
{
    // A nation without an item module holds nothing. Kind 25 gets the id from a template found by
    // name, kind 36 straight from intThreshold.
    const NationItemModule* items = NationItemModule::Of(nation->GetItemModule());
    return items != nullptr && items->FindEntryById(id) != nullptr;
}

// Kind 3: the kind-7 amount over the kind-8 value, as integers; 0 for a divisor of 0.
bool NationConditionEconomicShare(Nation* nation, float& share)
{
    int32_t amount = 0;
    int32_t economy = 0;
    // Both modules must answer with a number; otherwise the condition is false whatever its
    // comparison code.
    if (!NationConditionIntOf(nation, 7, amount) || !NationConditionIntOf(nation, 8, economy))
        return false;
    // The division happens before the cast, so the share is a whole number: 250 over 100 gives
    // 2.0, and an amount below the economy gives 0.
    share = economy == 0 ? 0.0f : static_cast<float>(amount / economy);
    return true;
}
} // namespace

NationCondition* NationCondition::New()
{
    auto* condition = static_cast<NationCondition*>(scriptrt::ObjectNew(StaticClass()));
    // The three texts start as the shared empty text instead of null, so key and text lookups have
    // a string to work with from the start.
    condition->textValue = NationConditionEmptyText();
    condition->key = NationConditionEmptyText();
    condition->foundName = NationConditionEmptyText();
    return condition;
}

bool NationCondition::Evaluate(Nation* nation)
{
    return EvaluateKind(*this, nation, false, nullptr);
}

// The second nation matters to kinds 37, 40, 41 and 43, which then measure it instead of the
// first, and to 42 and 44, which test the pair. Other kinds ignore it.
bool NationCondition::EvaluatePair(Nation* nation, Nation* other)
{
    return EvaluateKind(*this, nation, false, other);
}

// For a relative numeric condition false is the normal answer after storing the baseline, not a
// sign of failure. A condition that is not relative is simply evaluated.
bool NationCondition::CaptureBaseline(Nation* nation)
{
    return EvaluateKind(*this, nation, true, nullptr);
}

bool NationCondition::Combine(bool accumulated, Nation* nation)
{
    // Evaluated before the connector is looked at, so foundName and log entries appear even when
    // the accumulated result already decides the outcome.
    const bool result = Evaluate(nation);
    // This condition's own connector joins it to the results before it, unlike ModuleCondition,
    // where the connector joins to the next one. The starting value therefore matters: with
    // connector 0 a start of false stays false.
    if (connector == 1)
        return accumulated || result;
    if (connector == 0)
        return accumulated && result;
    // Any other connector yields true and discards both the accumulated result and this one.
    return true;
}

Nation* NationCondition::ChooseSubject(Nation* nation, Nation* other)
{
    return other != nullptr ? other : nation;
}

// Code 0 asks for the fact and code 1 for its opposite. Other codes are false either way, whereas
// the numeric comparison treats unknown codes as "equal".
bool NationCondition::ApplyTruth(int32_t comparisonCode, bool truth)
{
    if (comparisonCode == 0)
        return truth;
    return comparisonCode == 1 && !truth;
}

bool NationCondition::CompareInt(int32_t value, bool capture)
{
    // Capturing applies only to relative conditions; for the others the flag has no effect and the
    // comparison below runs.
    if (relative && capture)
    {
        baseline = factor * static_cast<float>(value);
        return false;
    }
    // The baseline is kept as a float and cut only here: a value of 7 with factor 1.5 stores 10.5,
    // and later integers are compared with 10.
    const int32_t threshold = relative ? SaturatingTruncToInt32(baseline) : intThreshold;
    return NationConditionCompare(comparison, value, threshold);
}

// Unlike the integer version, the stored baseline is used uncut, so 10.5 stays 10.5.
bool NationCondition::CompareFloat(float value, bool capture)
{
    if (relative && capture)
    {
        baseline = factor * value;
        return false;
    }
    const float threshold = relative ? baseline : floatThreshold;
    return NationConditionCompare(comparison, value, threshold);
}

// Texts have no order, so codes 2 and 3 never hold. There is no capture flag either: a text
// condition has no baseline and gives its normal answer during a capture.
bool NationCondition::CompareText(const scriptrt::String* text) const
{
    if (comparison == 0)
        return scriptrt::StringEquals(textValue, text);
    return comparison == 1 && !scriptrt::StringEquals(textValue, text);
}

bool NationCondition::EvaluateKind(NationCondition& c, Nation* nation, bool capture, Nation* other)
{
    // Checked once here because the cases below call through the nation without testing it again.
    if (nation == nullptr)
        scriptrt::RaiseCoreException("ArgumentNullException", "a nation condition needs its nation");
    int32_t whole = 0;
    float number = 0.0f;
    switch (c.kind)
    {
    case 1:
        return c.CompareText(nation->GetDefinition() != nullptr ? nation->GetDefinition()->key : nullptr);
    case 2:
        // The pattern of most numeric kinds: the reader's false ends the test before the
        // comparison, so without the module even "not equal" does not hold.
        return NationConditionFloatOf(nation, 20, number) && c.CompareFloat(number, capture);
    case 3:
        return NationConditionEconomicShare(nation, number) && c.CompareFloat(number, capture);
    case 4:
        return NationConditionIntOf(nation, 6, whole) && c.CompareInt(whole, capture);
    case 5:
        return NationConditionIntOf(nation, 7, whole) && c.CompareInt(whole, capture);
    case 6:
        return NationConditionFloatOf(nation, 3, number) && c.CompareFloat(number, capture);
    case 8:
        return NationConditionIntOf(nation, 8, whole) && c.CompareInt(whole, capture);
    // Kinds 6 and 10 read the stored value of these same two modules; these two read the rate
    // instead.
    case 7:
    case 11:
    {
        // The total rate of the growth (kind 3) or rate (kind 10) module: the sum of its components.
        NationModule* module = nation->GetModuleOfKind(c.kind == 7 ? 3 : 10);
        return module != nullptr && c.CompareFloat(module->GetRate(), capture);
    }
    case 10:
        return NationConditionFloatOf(nation, 10, number) && c.CompareFloat(number, capture);
    // Only for these three is the condition's kind also the module's kind. Elsewhere the numbers
    // differ, for example condition kind 4 reads module kind 6.
    case 13:
    case 14:
    case 15:
        return NationConditionIntOf(nation, c.kind, whole) && c.CompareInt(whole, capture);
    case 16:
        return NationConditionFloatOf(nation, 21, number) && c.CompareFloat(number, capture);
    case 19:
        return NationConditionIntOf(nation, 4, whole) && c.CompareInt(whole, capture);
    case 20:
        return NationConditionFloatOf(nation, 5, number) && c.CompareFloat(number, capture);
    case 21:
        // Yes-or-no kinds like this one take no part in capturing; CaptureBaseline returns their
        // normal answer and leaves the baseline alone.
        return ApplyTruth(c.comparison, nation->IsAtWar());
    case 22:
        return ApplyTruth(c.comparison, nation->GetSpecialFlag());
    case 23:
        return ApplyTruth(c.comparison, nation->GetRebelNation() != nullptr);
    case 28:
    {
        WorldRegistry* registry = NationConditionRegistry(nation);
        Nation* named = registry != nullptr ? registry->FindNationByName(c.key) : nullptr;
        if (named == nullptr)
        {
            NationConditionLogUnknownKey(c.kind, c.key);
            return false;
        }
        const NationRelations* relations = GetSessionRelations();
        // Without session relations the relation counts as 0 and is still compared, so "less than
        // 10" would hold.
        return c.CompareFloat(relations != nullptr ? relations->GetRelation(nation, named) : 0.0f, capture);
    }
    case 30:
    {
        WorldRegistry* registry = NationConditionRegistry(nation);
        Nation* named = registry != nullptr ? registry->FindNationByName(c.key) : nullptr;
        if (named == nullptr)
        {
            NationConditionLogUnknownKey(c.kind, c.key);
            return false;
        }
        const NationStateSet* states = nation->GetStateSet();
        const KindTwentyOneModule* flags =
            states != nullptr ? KindTwentyOneModule::Of(states->GetKind21Module()) : nullptr;
        // A missing state set or module counts as no flag, so code 1 holds in that case.
        return ApplyTruth(c.comparison, flags != nullptr && flags->HasFlagFor(named));
    }
    case 29:
    {
        WorldRegistry* registry = NationConditionRegistry(nation);
        WorldIndex* index = registry != nullptr ? registry->GetWorldIndex() : nullptr;
        // The key is checked against the world first. Otherwise a mistyped key would merely count
        // as not contained, and code 1 would turn that into true.
        if (index == nullptr || index->FindByKey(c.key) == nullptr)
        {
            NationConditionLogUnknownKey(c.kind, c.key);
            return false;
        }
        return ApplyTruth(c.comparison, nation->GetDefinition() != nullptr && nation->GetDefinition()->Contains(c.key));
    }
    case 33:
        // No such check is made here: a key that matches no province of the nation gives false for
        // code 0 and true for code 1, with nothing logged.
        return ApplyTruth(c.comparison, nation->FindProvince(c.key) != nullptr);
    case 37:
    {
        const GameList<Province*> foreign = ChooseSubject(nation, other)->GetForeignProvinces();
        if (!foreign.empty())
            c.foundName = foreign.front()->GetName();
        // The negation binds first, so this compares "has foreign provinces" with expectedFlag.
        // With none present and expectedFlag false the two agree, and code 0 holds.
        return ApplyTruth(c.comparison, !foreign.empty() == c.expectedFlag);
    }
    case 38:
    {
        GameClock* clock = TimeGroup::GetClock();
        return clock != nullptr && c.CompareInt(clock->GetMonth(), capture);
    }
    case 39:
    {
        GameClock* clock = TimeGroup::GetClock();
        CalendarDate date;
        // The text is parsed at every evaluation, and one that is not a date makes the condition
        // false without a log entry.
        if (clock == nullptr || !NationConditionParseDate(c.textValue, date))
            return false;
        const int32_t order = NationConditionCompareDates(clock->GetDate(), date);
        // Here codes 2 and 3 include the day itself, unlike the numeric comparison: on the very
        // date order is 0, so codes 0, 2 and 3 all hold. Unknown codes are false instead of
        // "equal".
        switch (c.comparison)
        {
        case 0:
            return order == 0;
        case 1:
            return order != 0;
        case 2:
            return order >= 0;
        case 3:
            return order <= 0;
        default:
            return false;
        }
    }
    case 40:
        // One matching province is enough, so "not equal" means that some province differs, not
        // that all do. The economy is cut to an integer first: 12.9 equals a threshold of 12.
        for (Province* province : ChooseSubject(nation, other)->GetProvinces())
        {
            if (province != nullptr && c.CompareInt(SaturatingTruncToInt32(province->GetEconomy()), capture))
            {
                c.foundName = province->GetName();
                return true;
            }
        }
        return false;
    case 42:
    {
        // These requirements come before the comparison code, so code 1 does not turn a missing
        // second nation or an unset flag into true.
        if (other == nullptr || !nation->GetSpecialFlag())
            return false;
        bool found = false;
        // The search stops at the first entry of the other nation whose key belongs to this
        // nation's definition, and that province supplies foundName.
        for (Province* province : other->GetEntriesToward(nation))
        {
            if (province != nullptr && nation->GetDefinition() != nullptr &&
                nation->GetDefinition()->Contains(province->GetKey()))
            {
                c.foundName = province->GetName();
                found = true;
                break;
            }
        }
        return ApplyTruth(c.comparison, found == c.expectedFlag);
    }
    case 44:
    {
        const Bloc* bloc = nation->GetBloc();
        // No bloc or no second nation counts as not being a member, so with expectedFlag false and
        // code 0 the condition holds.
        const bool member = bloc != nullptr && other != nullptr && bloc->HasMember(other);
        return ApplyTruth(c.comparison, member == c.expectedFlag);
    }
    case 0:
    {
        const NationStage* stage = nation->GetIndexedRecord();
        return c.CompareText(stage != nullptr ? stage->titleKey : nullptr);
    }
    case 9:
    {
        // Reads the rate of the module whose value kind 8 reads.
        NationModule* economy = nation->GetModuleOfKind(8);
        return economy != nullptr && c.CompareFloat(economy->GetRate(), capture);
    }
    case 17:
    {
        const CapabilityModule* capability = CapabilityModule::Of(nation->GetModuleOfKind(12));
        return capability != nullptr && c.CompareInt(capability->GetTotal(), capture);
    }
    case 18:
    {
        const MainStateModule* mainState = MainStateModule::Of(nation->GetModuleOfKind(17));
        return mainState != nullptr && c.CompareFloat(mainState->GetUsageRatio(), capture);
    }
    case 25:
    {
        // The key is a template's name, and the id found through it is what the nation's items are
        // searched for. An unknown name is logged instead of counting as "not held".
        const NationItemEntry* entry = NationConditionItemTemplate(c.key);
        if (entry == nullptr)
        {
            NationConditionLogUnknownKey(c.kind, c.key);
            return false;
        }
        return ApplyTruth(c.comparison, NationConditionHoldsItem(nation, entry->GetIdentifier()));
    }
    case 36:
        // intThreshold serves as an item id here, not as a limit, and an unknown id is just not
        // held.
        return ApplyTruth(c.comparison, NationConditionHoldsItem(nation, c.intThreshold));
    case 26:
        return ApplyTruth(c.comparison, nation->GetBloc() != nullptr);
    case 27:
        // A nation outside any bloc is not a leader, so code 1 holds for it as well.
        return ApplyTruth(c.comparison, nation->GetBloc() != nullptr && nation->GetBloc()->GetLeader() == nation);
    case 31:
    {
        const WorldCycleManager* cycle = GetSessionTierSettings();
        // The value belongs to the session, so every nation gets the same answer. Passing false
        // means that a capture run stores no baseline for this kind.
        return cycle != nullptr && c.CompareFloat(cycle->GetCycleValue(), false);
    }
    case 41:
        for (Province* province : ChooseSubject(nation, other)->GetProvinces())
        {
            if (province != nullptr && c.CompareFloat(province->GetUnhappiness(), false))
            {
                c.foundName = province->GetName();
                return true;
            }
        }
        return false;
    case 43:
    {
        const NationStateSet* states = ChooseSubject(nation, other)->GetStateSet();
        const KeyedEntry* entry = states != nullptr ? states->GetRegistryEntry() : nullptr;
        // The entry's id is compared as a number, and a nation without an entry fails every
        // comparison code.
        return entry != nullptr && c.CompareInt(entry->id, capture);
    }
    case 12:
    {
        const EconomicTierModule* tier = EconomicTierModule::Of(nation->GetModuleOfKind(26));
        const EconomicTierRecord* record = tier != nullptr ? tier->GetTierRecord() : nullptr;
        return record != nullptr && c.CompareText(record->name);
    }
    default:
        // 24, 32, 34, 35 and kinds above 44 measure nothing.
        return false;
    }
}

// The second value is true for exactly the kinds whose case in EvaluateKind reads key: 25, 28, 29,
// 30 and 33. A new or changed kind has to be updated in both switches.
NationCondition::ParameterShape NationCondition::GetParameterShape(int32_t kind)
{
    switch (kind)
    {
    case 0:
    case 1:
    case 12:
    case 39:
        // These four read textValue, kind 39 as a date and the others as plain text.
        return {1, false};
    case 4:
    case 5:
    case 6:
    case 8:
    case 13:
    case 14:
    case 15:
    case 17:
    case 19:
    case 20:
    case 36:
    case 38:
    case 40:
    case 43:
        return {2, false};
    case 21:
    case 22:
    case 23:
    case 26:
    case 27:
    case 37:
    case 42:
    case 44:
        return {3, false};
    case 29:
    case 33:
        return {3, true};
    case 25:
    case 30:
        return {4, true};
    case 28:
        return {0, true};
    default:
        // Covers the float measures that need no key as well as the kinds that measure nothing.
        return {0, false};
    }
}

SCRIPTRT_CLASS(NationCondition, "Game.dll", "Game", "NationCondition", scriptrt::ManagedObject)
{
    c.Serializable();
    c.AddField("kind", &NationCondition::kind);
    c.AddField("comparison", &NationCondition::comparison);
    c.AddField("floatThreshold", &NationCondition::floatThreshold);
    c.AddField("textValue", &NationCondition::textValue);
    c.AddField("intThreshold", &NationCondition::intThreshold);
    c.AddField("expectedFlag", &NationCondition::expectedFlag);
    c.AddField("key", &NationCondition::key);
    // A result of evaluation, not a setting, so it is kept out of the serialized data.
    c.AddField("foundName", &NationCondition::foundName, scriptrt::kFieldPublicNotSerialized);
    c.AddField("connector", &NationCondition::connector);
    c.AddField("relative", &NationCondition::relative);
    c.AddField("factor", &NationCondition::factor);
    // Registered like the settings, without the flag that excludes foundName, so a captured
    // reference is serialized along with its condition.
    c.AddField("baseline", &NationCondition::baseline);
    c.AddField("reference", &NationCondition::reference);
}
} // namespace Game
