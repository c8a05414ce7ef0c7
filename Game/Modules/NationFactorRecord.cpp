/*
 * Holds four factors, a flag and a share that a nation module keeps about another nation. Setters
 * store the factors as given and GetTotal limits their sum, while the share is limited on the way
 * in. Write and Read must agree on one order of values, and AddToStateHash follows that order with
 * the nation's index in front.
 */
#include "Game/Modules/NationFactorRecord.h"

#include <algorithm>
#include <cmath>

#include "Game/Data/Keys.h"
#include "Game/Model/Base/BinaryStream.h"
#include "Game/Model/Base/GameLog.h"
#include "Game/Model/Base/StateHash.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Nations/NationDefinition.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
namespace
{
float FactorRecordUnit(float value)
{
    // NaN is tested first because std::clamp would hand it back unchanged.
    return std::isnan(value) ? 0.0f : std::clamp(value, 0.0f, 1.0f);
}
} // namespace

NationFactorRecord* NationFactorRecord::New(Nation* other, int32_t otherIndex)
{
    auto* record = static_cast<NationFactorRecord*>(scriptrt::ObjectNew(StaticClass()));
    record->nation = other;
    record->nationIndex = otherIndex;
    return record;
}

float NationFactorRecord::GetTotal() const
{
    // Limiting happens after the sum, so 2.0 and -1.5 give 0.5 and not 0.
    return FactorRecordUnit(factorA + factorB + factorC + factorD);
}

void NationFactorRecord::CheckCapital() const
{
    if (nation == nullptr || nation->GetCapitalView() != nullptr)
        return;
    const NationDefinition* definition = nation->GetDefinition();
    // A nation without a definition still gets the warning, with an empty name.
    GameLog::Warning(std::string(Keys::kFactorRecordWithoutCapital) +
                     (definition != nullptr ? scriptrt::StringToUTF8(definition->displayName) : std::string()));
}

void NationFactorRecord::SetShare(float value)
{
    share = FactorRecordUnit(value);
}

void NationFactorRecord::Write(BinaryWriter& writer) const
{
    // The share precedes factorD here, unlike in the member list.
    writer.WriteFloat(factorA);
    writer.WriteFloat(factorB);
    writer.WriteFloat(factorC);
    writer.WriteBool(flag);
    writer.WriteFloat(share);
    writer.WriteFloat(factorD);
}

void NationFactorRecord::Read(BinaryReader& reader)
{
    // Values go into locals first, so a failure at the last one leaves the record whole.
    const float a = reader.ReadFloat();
    const float b = reader.ReadFloat();
    const float c = reader.ReadFloat();
    const bool readFlag = reader.ReadBool();
    const float readShare = reader.ReadFloat();
    const float d = reader.ReadFloat();
    if (reader.Failed())
        return;
    factorA = a;
    factorB = b;
    factorC = c;
    flag = readFlag;
    SetShare(readShare);
    factorD = d;
}

void NationFactorRecord::AddToStateHash(StateHash& hash) const
{
    // The index stands for the nation, since a pointer differs between runs.
    hash.AddInt(nationIndex);
    hash.AddFloat(factorA);
    hash.AddFloat(factorB);
    hash.AddFloat(factorC);
    hash.AddBool(flag);
    hash.AddFloat(share);
    hash.AddFloat(factorD);
}

SCRIPTRT_CLASS(NationFactorRecord, "Game.dll", "Game", "NationFactorRecord", scriptrt::ManagedObject) {}
} // namespace Game
