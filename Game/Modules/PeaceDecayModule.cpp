/*
 * Lowers a stored float once per monthly call while its owner is at peace. The step is worked out
 * anew each time from the owner's war state, the shared peace rate and two bonuses, so a war
 * pauses the decay without touching the value.
 */
#include "Game/Modules/PeaceDecayModule.h"

#include <algorithm>

#include "Game/Model/Base/BinaryStream.h"
#include "Game/Model/Base/StateHash.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Modules/StockRules.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
PeaceDecayModule* PeaceDecayModule::New(int32_t moduleKind, Nation* moduleOwner)
{
    auto* module = static_cast<PeaceDecayModule*>(scriptrt::ObjectNew(StaticClass()));
    module->ConstructFloat(moduleKind, moduleOwner);
    return module;
}

float PeaceDecayModule::GetDecrement() const
{
    if (owner == nullptr || owner->IsAtWar())
        return 0.0f;
    // Negative bonuses can stop the decay but not turn it into growth: rate 1 with bonuses -3 and
    // 0.5 gives 0, not -1.5.
    return std::max(0.0f, StockRules::PeaceRate() + bonus1 + bonus2);
}

void PeaceDecayModule::Update()
{
    if (GetValue() > 0.0f)
        SetValue(GetValue() - GetDecrement());
}

void PeaceDecayModule::WriteBinary(BinaryWriter& writer)
{
    FloatValueModule::WriteBinary(writer);
    writer.WriteFloat(bonus1);
}

void PeaceDecayModule::ReadBinary(BinaryReader& reader)
{
    FloatValueModule::ReadBinary(reader);
    bonus1 = reader.ReadFloat();
}

void PeaceDecayModule::AddToStateHash(StateHash& hash) const
{
    FloatValueModule::AddToStateHash(hash);
    hash.AddFloat(bonus1);
    hash.AddFloat(bonus2);
}

SCRIPTRT_CLASS(PeaceDecayModule, "Game.dll", "Game", "PeaceDecayModule", FloatValueModule)
{
    c.Serializable();
    c.AddField("bonus1", &PeaceDecayModule::bonus1);
}
} // namespace Game
