// An objective's run-time state in a save: written from the live objective, read into a fresh one, and
// taken over by the live objective of the same identifier. The designer part comes from the scenario.

#include "Game/Model/Base/BinaryStream.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Provinces/Province.h"
#include "Game/Model/World/WorldRegistry.h"
#include "Game/Rules/Conditions/ModuleCondition.h"
#include "Game/Rules/Objectives/ObjectiveTextParameter.h"
#include "Game/Rules/Objectives/ScenarioObjective.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
namespace
{
// A parameter: kind, value, the key's length at least. A progress value: one float.
constexpr size_t kSavedParameterLeast = 4 + 4 + 1;
// Must equal what StateWriteProgress puts out per condition, one WriteFloat, because ReadCount is
// given it as the size of an entry.
constexpr size_t kSavedProgressBytes = 4;

// Writes a count, then one float per condition. A null list gives a count of 0, the same bytes as
// an empty one.
void StateWriteProgress(BinaryWriter& writer, scriptrt::List<TargetedModuleCondition*>* conditions)
{
    const int32_t count = conditions != nullptr ? conditions->Count() : 0;
    writer.WriteInt32(count);
    for (int32_t i = 0; i < count; ++i)
    {
        const TargetedModuleCondition* condition = (*conditions)[i];
        // A null condition still takes up a float, since the values are matched to conditions by
        // position on loading.
        writer.WriteFloat(condition != nullptr ? condition->progressValue : 0.0f);
    }
}

// Fills the list with new conditions that carry a progress value and nothing else from the save.
// They only serve as the source for CopyConditionProgress and are not meant to be evaluated.
void StateReadProgress(BinaryReader& reader, scriptrt::List<TargetedModuleCondition*>* into)
{
    const int32_t count = reader.ReadCount(kSavedProgressBytes);
    // A failed reader ends the loop early; ReadState then drops the whole objective, including an
    // entry added from the failed read.
    for (int32_t i = 0; i < count && !reader.Failed(); ++i)
    {
        TargetedModuleCondition* condition = TargetedModuleCondition::New();
        condition->progressValue = reader.ReadFloat();
        into->Add(condition);
    }
}
} // namespace

// The order of the writes is the save format: ReadState has to read the same fields in the same
// order and widths.
void ScenarioObjective::WriteState(BinaryWriter& writer)
{
    // Index and key are refreshed from the live pointers first, which is why this method is not
    // const. No nation gives -1.
    targetNationIndex = targetNation != nullptr ? targetNation->GetIndex() : -1;
    targetProvinceKey = ProvinceKeyOf(targetProvince);
    writer.WriteText(identifier);
    writer.WriteInt32(targetNationIndex);
    writer.WriteText(targetProvinceKey);
    writer.WriteBool(completed);
    writer.WriteInt32(earliestStartDay);
    writer.WriteBool(started);
    writer.WriteInt32(static_cast<int32_t>(textParameters.size()));
    for (const ObjectiveTextParameter* parameter : textParameters)
    {
        writer.WriteInt32(parameter->GetKind());
        writer.WriteFloat(parameter->GetValue());
        writer.WriteText(parameter->GetKey());
    }
    StateWriteProgress(writer, startConditions);
    StateWriteProgress(writer, completionConditions);
}

// The result holds index and key but no resolved target nation or province; ApplySavedState looks
// those up. Null is returned when the data runs short.
ScenarioObjective* ScenarioObjective::ReadState(BinaryReader& reader, const WorldRegistry* registry)
{
    ScenarioObjective* loaded = New();
    loaded->identifier = reader.ReadText();
    loaded->targetNationIndex = reader.ReadInt32();
    loaded->targetProvinceKey = reader.ReadText();
    loaded->completed = reader.ReadBool();
    loaded->earliestStartDay = reader.ReadInt32();
    loaded->started = reader.ReadBool();
    const int32_t parameters = reader.ReadCount(kSavedParameterLeast);
    for (int32_t i = 0; i < parameters && !reader.Failed(); ++i)
    {
        // Read into locals because the stream has kind, value, key while New takes the key before
        // the value, and C++ leaves the evaluation order of call arguments open.
        const int32_t kind = reader.ReadInt32();
        const float value = reader.ReadFloat();
        scriptrt::String* key = reader.ReadText();
        loaded->textParameters.push_back(ObjectiveTextParameter::New(kind, key, value, registry));
    }
    StateReadProgress(reader, loaded->startConditions);
    StateReadProgress(reader, loaded->completionConditions);
    // One test at the end covers all reads above, so no partly read objective gets out.
    return reader.Failed() ? nullptr : loaded;
}

// Replaces the run-time fields only; target mode, province mode and the conditions' own settings
// stay as they are.
void ScenarioObjective::ApplySavedState(const ScenarioObjective& loaded, const WorldRegistry* registry)
{
    identifier = loaded.identifier;
    targetNationIndex = loaded.targetNationIndex;
    targetProvinceKey = loaded.targetProvinceKey;
    completed = loaded.completed;
    earliestStartDay = loaded.earliestStartDay;
    started = loaded.started;
    // Needs the index and key copied above. An index of -1 gives no nation, and without a registry
    // both targets become null.
    targetNation = registry != nullptr ? registry->GetNationByIndex(targetNationIndex) : nullptr;
    targetProvince = registry != nullptr ? registry->FindProvince(targetProvinceKey) : nullptr;
    // The parameters are made anew with this registry instead of sharing the loaded ones. `loaded`
    // must be another objective, or clear() would empty the list being read.
    textParameters.clear();
    for (const ObjectiveTextParameter* parameter : loaded.textParameters)
        textParameters.push_back(
            ObjectiveTextParameter::New(parameter->GetKind(), parameter->GetKey(), parameter->GetValue(), registry));
    CopyConditionProgress(startConditions, loaded.startConditions);
    CopyConditionProgress(completionConditions, loaded.completionConditions);
}

// Matches by position, so the conditions must stand in the order they had when saved. Surplus
// entries on either side are ignored.
void ScenarioObjective::CopyConditionProgress(scriptrt::List<TargetedModuleCondition*>* live,
                                              scriptrt::List<TargetedModuleCondition*>* loaded)
{
    if (live == nullptr || loaded == nullptr)
        return;
    for (int32_t i = 0; i < live->Count() && i < loaded->Count(); ++i)
    {
        TargetedModuleCondition* condition = (*live)[i];
        const TargetedModuleCondition* saved = (*loaded)[i];
        if (condition != nullptr && saved != nullptr)
            condition->progressValue = saved->progressValue;
    }
}
} // namespace Game
