/*
 * Keeps one clamped integer per nation and turns each change of it into three published stage
 * terms. SetValue stores the number, has OnValueChanged look up the matching stage in the
 * session's table, then formats the text. Without an owner, stats, table or stage the number still
 * changes, but the stats keep their earlier figures. The scenario condition is a separate,
 * read-only path that finds a nation by name and compares its total.
 */
#include "Game/Modules/DriftTotalModule.h"

#include <algorithm>

#include "Game/Data/Keys.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Modules/ModuleSession.h"
#include "Game/Modules/ModuleSessionTables.h"
#include "Game/Rules/Stages/NationStageTable.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
namespace
{
// These index the three-slot array in OnValueChanged, so a further entry needs a larger array and
// loop limit there.
enum DriftTotalStat : int32_t
{
    kDriftTotalStatFirstTerm = 0,
    kDriftTotalStatSecondTerm,
    kDriftTotalStatThirdTerm,
};

// The threshold condition by name: the condition's argument names the nation, its threshold is x and
// its flag asks for strictly above.
const ModuleQuery kDriftTotalQueries[] = {
    {"MeetsThreshold", QueryForm::First, kQueryResultBool,
     [](NationModule&, const QueryArguments& a)
     { return MemberValue::Bool(DriftTotalModule::MeetsThreshold(a.ArgumentText(), a.flag, a.number)); }},
};
const ModuleMemberTable kDriftTotalMemberTable{{}, &IntValueModule::MemberTable(), kDriftTotalQueries};
} // namespace

DriftTotalModule* DriftTotalModule::New(int32_t moduleKind, Nation* moduleOwner)
{
    auto* module = static_cast<DriftTotalModule*>(scriptrt::ObjectNew(StaticClass()));
    module->ConstructInt(moduleKind, moduleOwner);
    // Only an owned module carries the bounds as data; SetValue clamps by the constants either
    // way.
    if (moduleOwner != nullptr)
    {
        module->hasMinimum = true;
        module->minimum = static_cast<float>(kMinimum);
        module->hasMaximum = true;
        module->maximum = static_cast<float>(kMaximum);
    }
    return module;
}

void DriftTotalModule::SetValue(int32_t x)
{
    // The test uses x before clamping: with 60 held, a 75 passes it, is stored as 60 and refreshes
    // stats and text again.
    if (x == Value)
        return;
    Value = std::clamp(x, kMinimum, kMaximum);
    // Must follow the assignment, since the stage is chosen from the stored value.
    OnValueChanged();
    FormatText();
}

void DriftTotalModule::OnValueChanged()
{
    if (owner == nullptr || stats == nullptr)
        return;
    const NationStageTable* table = GetSessionStageTable();
    const NationStage* record = table != nullptr ? table->GetStage(Nation::GetTierForValue(table, Value)) : nullptr;
    if (record == nullptr)
        return;
    // Slots start as null, so a shorter stats list leaves gaps instead of being read past its end.
    ModuleStat* lines[] = {nullptr, nullptr, nullptr};
    for (int32_t i = 0; i < 3 && i < stats->Count(); ++i)
        lines[i] = (*stats)[i];
    TrackFloat(lines[kDriftTotalStatFirstTerm], record->firstTerm);
    TrackFloat(lines[kDriftTotalStatSecondTerm], record->secondTerm);
    TrackFloat(lines[kDriftTotalStatThirdTerm], record->thirdTerm);
}

std::span<const char* const> DriftTotalModule::GetStatNamesType() const
{
    return Keys::kDriftTotalStatNames;
}

const ModuleMemberTable& DriftTotalModule::GetMemberTable() const
{
    return kDriftTotalMemberTable;
}

bool DriftTotalModule::MeetsThreshold(const scriptrt::String* nationName, bool strict, float x)
{
    const Nation* nation = FindNationNamed(nationName);
    const IntValueModule* total = nation != nullptr ? Of(nation->GetKind16Module()) : nullptr;
    if (total == nullptr)
        return false;
    // Whole numbers from 0 to 60 are exact in a float, so equality with x is reliable.
    const float value = static_cast<float>(total->Value);
    return strict ? x < value : x <= value;
}

SCRIPTRT_CLASS(DriftTotalModule, "Game.dll", "Game", "DriftTotalModule", IntValueModule)
{
    c.Serializable();
}
} // namespace Game
