#include "Game/Modules/ScoreModule.h"

#include "Game/Model/Base/BinaryStream.h"
#include "Game/Model/Base/StateHash.h"
#include "Game/Model/Nations/Nation.h"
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

ScoreModule* ScoreModule::Of(NationModule* module)
{
    if (module == nullptr || !scriptrt::ClassIsSubclassOf(scriptrt::ObjectGetClass(module), StaticClass(), false))
        return nullptr;
    return static_cast<ScoreModule*>(module);
}

void ScoreModule::SetValue(int32_t x)
{
    IntValueModule::SetValue(x);
    if (owner != nullptr && owner->IsPlayer() && owner->GetWorldRegistry() != nullptr)
        owner->GetWorldRegistry()->RankNations();
}

void ScoreModule::Grow(float x)
{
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

float ScoreModule::ComputeTribute(float) const
{
    // Only a bloc's leader collects, from its other members; until nations hold blocs no nation leads
    // one.
    return 0.0f;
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
