/*
 * Keeps stability statistics over a nation's provinces together with the summed effect of its
 * running actions. A change enters through ApplyChange, directly or by nation name from a scenario
 * action, and then passes through Refresh, which renews the action sum, the provinces' modifiers,
 * the statistics and the displayed breakdown in that order. Provinces read the action sum and the
 * two totals back through the getters, so those fields are shared state between the module and the
 * map. Saving and loading rebuild the action sum from the action records whenever there is an
 * owner.
 */
#include "Game/Modules/ProvinceAggregateModule.h"

#include <iterator>

#include "Game/Data/Keys.h"
#include "Game/Diplomacy/Relations/NationRelations.h"
#include "Game/Model/Base/BinaryStream.h"
#include "Game/Model/Base/StateHash.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Provinces/Province.h"
#include "Game/Modules/ActionParameter.h"
#include "Game/Modules/ModuleSession.h"
#include "Game/Modules/NationActionRecord.h"
#include "Game/Rules/Actions/NationActionDefinition.h"
#include "Game/Rules/Map/MapCameraController.h"
#include "Game/Rules/Separatism/ProvinceSeparatism.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
namespace
{
// This member works as a call rather than as a stored value: reading it hands out a shared
// parameter object to fill in, and assigning that object carries out the change. An object that is
// no ActionParameter, or one marked ignore, does nothing.
const ModuleMember kProvinceAggregateMembers[] = {
    {"ApplyToNamedNation", MemberType::Object,
     [](NationModule&) { return MemberValue::Object(ActionParameter::Shared(ActionParameter::Form::Float)); },
     [](NationModule&, const MemberValue& v)
     {
         if (const ActionParameter* p = ActionParameter::Of(v.object); p != nullptr && !p->ignore)
             ProvinceAggregateModule::ApplyToNamedNation(p->keyText, p->floatAmount);
     },
     kMemberPlain},
};
const ModuleMemberTable kProvinceAggregateMemberTable{kProvinceAggregateMembers, &FloatValueModule::MemberTable()};
} // namespace

// The kind comes from the caller and is not checked against kKind. Without session relations both
// totals keep their initial 0.
ProvinceAggregateModule* ProvinceAggregateModule::New(int32_t moduleKind, Nation* moduleOwner)
{
    auto* module = static_cast<ProvinceAggregateModule*>(scriptrt::ObjectNew(StaticClass()));
    module->ConstructFloat(moduleKind, moduleOwner);
    // The two totals start from the relations manager's settings.
    if (const NationRelations* relations = GetSessionRelations())
    {
        module->totalA = relations->provinceTotalAStart;
        module->totalB = relations->provinceTotalBStart;
    }
    return module;
}

// A timed record worth 1.5 and an untimed one whose definition says -2 give -0.5. Without an owner
// the previous sum stays, and a record without a definition adds nothing.
void ProvinceAggregateModule::RecomputeActionSum()
{
    if (owner == nullptr)
        return;
    // Summed in a local and stored once at the end, so actionSum never holds a partial result.
    float sum = 0.0f;
    for (const NationActionRecord* record : actionRecords)
    {
        const NationActionDefinition* definition = record != nullptr ? record->definition : nullptr;
        if (definition == nullptr)
            continue;
        sum += definition->tracking == NationActionDefinition::kTrackingTimed ? record->value : definition->value;
    }
    actionSum = sum;
}

// Recomputes before answering, unlike GetStabilityTerm, which returns the sum as last stored.
float ProvinceAggregateModule::GetActionSum()
{
    RecomputeActionSum();
    return actionSum;
}

// Stabilities of 3 and 5 beside a null entry give an average of 4 and a maximum of 5, since null
// entries are not counted. Both numbers are reset before the owner check, so a module without an
// owner reports 0 for each.
void ProvinceAggregateModule::ComputeProvinceStats()
{
    provinceAverage = 0.0f;
    provinceMaximum = 0.0f;
    if (owner == nullptr)
        return;
    float sum = 0.0f;
    int32_t count = 0;
    for (Province* province : owner->GetProvinces())
    {
        if (province == nullptr)
            continue;
        if (province->GetOwner() == nullptr)
            province->SetOwner(owner);
        const float stability = province->GetStability();
        // The comparison is strict and starts from 0, so the first of several equal provinces is
        // kept, and with only negative stabilities the maximum stays 0.
        if (provinceMaximum < stability)
        {
            provinceMaximum = stability;
            maxProvince = province;
        }
        sum += stability;
        ++count;
    }
    provinceAverage = count > 0 ? sum / static_cast<float>(count) : 0.0f;
}

// Shifts each province's stability by x. The average and maximum are not renewed here; they follow
// at the next ComputeProvinceStats or Refresh.
void ProvinceAggregateModule::AddToProvinces(float x)
{
    if (owner == nullptr)
        return;
    for (Province* province : owner->GetProvinces())
    {
        if (province != nullptr)
            province->SetStability(province->GetStability() + x);
    }
}

void ProvinceAggregateModule::ClearProvinces()
{
    if (owner == nullptr)
        return;
    for (Province* province : owner->GetProvinces())
    {
        if (province != nullptr)
            province->SetStability(0.0f);
    }
}

// Without an owner the value does not change, but the refresh and the text formatting still run;
// Refresh copes with a missing owner.
void ProvinceAggregateModule::ApplyChange(float x)
{
    if (owner != nullptr)
        SetValue(GetValue() + x);
    Refresh();
    FormatText();
}

void ProvinceAggregateModule::ApplyToNamedNation(const scriptrt::String* nationName, float x)
{
    Nation* nation = FindNationNamed(nationName);
    if (ProvinceAggregateModule* module = nation != nullptr ? Of(nation->GetKind20Module()) : nullptr)
        module->ApplyChange(x);
}

// A record without a definition or name counts as another action. For the named action the result
// is true only if the record's province is the very object passed in, so a null province gives
// false.
bool ProvinceAggregateModule::IsOtherAction(const NationActionRecord* record, const Province* province)
{
    const NationActionDefinition* definition = record != nullptr ? record->definition : nullptr;
    if (definition == nullptr || definition->name == nullptr ||
        scriptrt::StringToUTF8(definition->name) != Keys::kProvinceActionName)
        return true;
    return province != nullptr && record->province == static_cast<const scriptrt::ManagedObject*>(province);
}

void ProvinceAggregateModule::UpdateBreakdown()
{
    if (owner == nullptr)
        return;
    // The nation terms may belong to a nation other than the owner, because the camera's focus
    // wins; the breakdown is therefore not a source for the owner's own figures.
    const MapCameraController* camera = GetSessionMapCamera();
    const Nation* focused = camera != nullptr ? camera->GetFocusedNation() : nullptr;
    const ProvinceModifierTerms terms = Province::ComputeModifierTerms(focused != nullptr ? *focused : *owner);
    const Province* selected = camera != nullptr ? camera->GetSelectedProvince() : nullptr;
    const ProvinceSeparatism* separatism = selected != nullptr ? selected->GetSeparatism() : nullptr;
    // The position in this array is the index of the stat that shows the number, so reordering or
    // inserting an entry moves every later term to another line.
    const float lines[] = {
        terms.policy,
        terms.tierBonus,
        terms.drift,
        terms.stage,
        terms.war,
        selected != nullptr ? selected->GetPenaltyTotal() : 0.0f,
        selected != nullptr ? selected->termC : 0.0f,
        separatism != nullptr ? separatism->GetLevelModifier() : 0.0f,
        separatism != nullptr ? separatism->GetConversionModifier() : 0.0f,
    };
    // Runs over all the terms even when there are fewer stats; a term without a stat is passed on
    // with null.
    for (int32_t i = 0; i < static_cast<int32_t>(std::size(lines)); ++i)
        TrackFloat(stats != nullptr && i < stats->Count() ? (*stats)[i] : nullptr, lines[i]);
}

void ProvinceAggregateModule::Refresh()
{
    // The action sum comes first because the provinces take it into their stability target through
    // GetStabilityTerm; recomputing their modifiers earlier would use the old sum.
    RecomputeActionSum();
    if (owner != nullptr)
        for (Province* province : owner->GetProvinces())
            if (province != nullptr)
                province->RecomputeModifier();
    // The statistics follow the modifier pass, and this is also where provinces without an owner
    // receive one.
    ComputeProvinceStats();
    UpdateBreakdown();
}

std::span<const char* const> ProvinceAggregateModule::GetStatNamesType() const
{
    return Keys::kProvinceAggregateStatNames;
}

const ModuleMemberTable& ProvinceAggregateModule::GetMemberTable() const
{
    return kProvinceAggregateMemberTable;
}

void ProvinceAggregateModule::WriteBinary(BinaryWriter& writer)
{
    FloatValueModule::WriteBinary(writer);
    // Brings the sum up to date before it is written. The average and maxProvince are not written
    // here; ComputeProvinceStats supplies them again.
    RecomputeActionSum();
    writer.WriteFloat(actionSum);
    writer.WriteFloat(provinceMaximum);
    writer.WriteFloat(totalA);
    writer.WriteFloat(totalB);
}

void ProvinceAggregateModule::ReadBinary(BinaryReader& reader)
{
    FloatValueModule::ReadBinary(reader);
    // The action sum follows the running actions, not the stored number.
    static_cast<void>(reader.ReadFloat());
    RecomputeActionSum();
    provinceMaximum = reader.ReadFloat();
    totalA = reader.ReadFloat();
    totalB = reader.ReadFloat();
}

void ProvinceAggregateModule::AddToStateHash(StateHash& hash) const
{
    // Covers the five floats on top of the base state; maxProvince, being a pointer, is left out.
    FloatValueModule::AddToStateHash(hash);
    for (float number : {provinceAverage, actionSum, provinceMaximum, totalA, totalB})
        hash.AddFloat(number);
}

SCRIPTRT_CLASS(ProvinceAggregateModule, "Game.dll", "Game", "ProvinceAggregateModule", FloatValueModule)
{
    // These fields are registered for serialization by name, separately from the binary stream,
    // and include the average and maxProvince, which that stream does not carry.
    c.Serializable();
    c.AddField("provinceAverage", &ProvinceAggregateModule::provinceAverage);
    c.AddField("actionSum", &ProvinceAggregateModule::actionSum);
    c.AddField("provinceMaximum", &ProvinceAggregateModule::provinceMaximum);
    c.AddField("maxProvince", &ProvinceAggregateModule::maxProvince);
    c.AddField("totalA", &ProvinceAggregateModule::totalA);
    c.AddField("totalB", &ProvinceAggregateModule::totalB);
}
} // namespace Game
