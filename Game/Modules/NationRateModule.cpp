/*
 * Grows a nation's float value month by month: an update first recomputes the first growth part
 * from the economy and the tier's rate curve, then adds the sum of the three parts to the value
 * kept by the base class. The recomputed part stays in its field, so the rate that others read
 * holds still between refreshes. Saving, loading and hashing let the base class go first and then
 * handle this class's own fields.
 */
#include "Game/Modules/NationRateModule.h"

#include <cmath>

#include "Game/Data/Keys.h"
#include "Game/Model/Base/BinaryStream.h"
#include "Game/Model/Base/StateHash.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Nations/NationStateSet.h"
#include "Game/Modules/ModuleSessionTables.h"
#include "Game/Rules/Ranking/WorldCycleManager.h"
#include "Game/Rules/Stages/NationStageTable.h"
#include "ScriptingAPI/Math/Mathf.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
NationRateModule* NationRateModule::New(int32_t moduleKind, Nation* moduleOwner)
{
    auto* module = static_cast<NationRateModule*>(scriptrt::ObjectNew(StaticClass()));
    module->ConstructFloat(moduleKind, moduleOwner);
    return module;
}

float NationRateModule::ComputeComponent1() const
{
    const WorldCycleManager* settings = GetSessionTierSettings();
    const NationStateSet* set = owner != nullptr ? owner->GetStateSet() : nullptr;
    NationModule* economy = set != nullptr ? set->GetEconomyModule() : nullptr;
    if (settings == nullptr || settings->curve5 == nullptr || economy == nullptr)
        return 0.0f;
    const NationStage* stage = owner->GetIndexedRecord();
    // A value of 120 against a threshold of 100 puts 20 into the curve; without a stage the whole
    // 120 goes in.
    const float x =
        static_cast<float>(Nation::GetEconomicValue(economy)) - (stage != nullptr ? stage->threshold : 0.0f);
    // The absolute value keeps the clamp's bounds in order: a limit of -5 and one of 5 both give
    // -5 to 5.
    const float limit = std::fabs(settings->rateLimit);
    return VantoEngine::Mathf::Clamp(settings->EvaluateCurve5(x), -limit, limit);
}

void NationRateModule::RefreshComponent1()
{
    if (owner == nullptr)
        return;
    component1 = ComputeComponent1();
    if (stats != nullptr && stats->Count() > 0)
        TrackFloat((*stats)[0], component1);
}

void NationRateModule::Update()
{
    // The refresh must come first, or the value would grow by the previous month's component.
    RefreshComponent1();
    SetValue(GetValue() + GetTotalRate());
}

std::span<const char* const> NationRateModule::GetStatNamesType() const
{
    return Keys::kNationRateStatNames;
}

void NationRateModule::WriteBinary(BinaryWriter& writer)
{
    FloatValueModule::WriteBinary(writer);
    writer.WriteFloat(component1);
    writer.WriteFloat(rate2);
}

void NationRateModule::ReadBinary(BinaryReader& reader)
{
    FloatValueModule::ReadBinary(reader);
    // Same order as in WriteBinary; rate3 is not in the data and is left as it is.
    component1 = reader.ReadFloat();
    rate2 = reader.ReadFloat();
}

void NationRateModule::AddToStateHash(StateHash& hash) const
{
    FloatValueModule::AddToStateHash(hash);
    for (float number : {component1, rate2, rate3})
        hash.AddFloat(number);
}

SCRIPTRT_CLASS(NationRateModule, "Game.dll", "Game", "NationRateModule", FloatValueModule)
{
    c.Serializable();
    c.AddField("component1", &NationRateModule::component1);
    c.AddField("rate2", &NationRateModule::rate2);
}
} // namespace Game
