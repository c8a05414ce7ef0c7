/*
 * Keeps a nation's integer score and works out the tribute a bloc leader takes from the other
 * members. SetRate and Recalculate store the tribute in collected, and GetIncome scales that
 * stored amount when asked, so member or province changes show up just after one of the two runs
 * again.
 */
#include "Game/Modules/ScoreModule.h"

#include "Game/Diplomacy/Blocs/Bloc.h"
#include "Game/Model/Base/BinaryStream.h"
#include "Game/Model/Base/StateHash.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Provinces/Province.h"
#include "Game/Model/World/WorldRegistry.h"
#include "ScriptingAPI/Math/Mathf.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
ScoreModule* ScoreModule::New(int32_t moduleKind, Nation* moduleOwner)
{
    auto* module = static_cast<ScoreModule*>(scriptrt::ObjectNew(StaticClass()));
    module->ConstructInt(moduleKind, moduleOwner);
    return module;
}

void ScoreModule::SetValue(int32_t x)
{
    IntValueModule::SetValue(x);
    // Ranking waits while a save is being applied, when other nations' scores may not be in place
    // yet.
    if (owner != nullptr && owner->IsPlayer() && owner->GetWorldRegistry() != nullptr &&
        !owner->GetWorldRegistry()->IsApplyingSave())
        owner->GetWorldRegistry()->RankNations();
}

void ScoreModule::Grow(float x)
{
    // A score of 250 with x = 0.05 comes to about 262.5 and is stored as 262; a negative x shrinks
    // it.
    SetValue(VantoEngine::Mathf::FloorToInt(static_cast<float>(Value) * (x + 1.0f)));
}

void ScoreModule::SetRate(float x)
{
    rate = x;
    collected = ComputeTribute(x);
}

void ScoreModule::Recalculate()
{
    collected = ComputeTribute(rate);
}

float ScoreModule::GetIncome() const
{
    if (rate == 0.0f)
        return 0.0f;
    const WorldRegistry* registry = owner != nullptr ? owner->GetWorldRegistry() : nullptr;
    return collected * (registry != nullptr ? registry->GetProgressFactor() : 1.0f);
}

float ScoreModule::ComputeTribute(float x) const
{
    const Bloc* bloc = owner != nullptr ? owner->GetBloc() : nullptr;
    if (bloc == nullptr || bloc->GetLeader() != owner)
        return 0.0f;
    const WorldRegistry* registry = owner->GetWorldRegistry();
    const float scale = registry != nullptr ? registry->GetProgressFactor() : 1.0f;
    // Summed in 64 bits so that adding many members' 32-bit tributes cannot overflow.
    int64_t sum = 0;
    for (const Nation* member : bloc->GetMembers())
    {
        if (member == nullptr || member == owner)
            continue;
        float provinces = 0.0f;
        for (const Province* province : member->GetProvinces())
            if (province != nullptr)
                provinces += province->GetEconomicValue();
        // Each member is rounded up twice: at scale 1, provinces worth 41.2 count as 42, and a
        // rate of 0.1 turns 4.2 into 5.
        const int32_t total = VantoEngine::Mathf::CeilToInt(scale * provinces);
        const int32_t tribute = VantoEngine::Mathf::CeilToInt(static_cast<float>(total) * x);
        // A zero or negative tribute is left out, so no member can lower the sum.
        if (tribute > 0)
            sum += tribute;
    }
    return static_cast<float>(sum);
}

void ScoreModule::WriteBinary(BinaryWriter& writer)
{
    IntValueModule::WriteBinary(writer);
    writer.WriteFloat(rate);
    // The tribute itself, not the income: an income read back as the tribute would be scaled again
    // by every save and load.
    writer.WriteFloat(collected);
}

void ScoreModule::ReadBinary(BinaryReader& reader)
{
    // Must keep WriteBinary's order. The tribute is taken as saved and not recomputed, so loading
    // does not need the bloc's members.
    IntValueModule::ReadBinary(reader);
    rate = reader.ReadFloat();
    collected = reader.ReadFloat();
}

void ScoreModule::AddToStateHash(StateHash& hash) const
{
    IntValueModule::AddToStateHash(hash);
    hash.AddFloat(rate);
    hash.AddFloat(collected);
}

SCRIPTRT_CLASS(ScoreModule, "Game.dll", "Game", "ScoreModule", IntValueModule)
{
    c.Serializable();
    c.AddField("rate", &ScoreModule::rate);
    c.AddField("collected", &ScoreModule::collected);
}
} // namespace Game
