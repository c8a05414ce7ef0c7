/*
 * Works out what a nation's debt costs each month and pays debt back from the treasury. The debt
 * is the inherited Value, while the treasury is looked up through the owner's state set on each
 * call, so no pointer to it is kept. GetRepayable and GetMonthlyCharge only answer numbers; Repay
 * changes both values. The two rates pass through the member table, the binary form, the state
 * hash and the class registration, so a change to one of these usually needs the same change in
 * the others.
 */
#include "Game/Modules/DebtModule.h"

#include <algorithm>

#include "Game/Data/FloatSettings.h"
#include "Game/Model/Base/BinaryStream.h"
#include "Game/Model/Base/Checked.h"
#include "Game/Model/Base/StateHash.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Nations/NationStateSet.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/Rules/Ranking/WorldCycleManager.h"
#include "Game/Rules/Stages/NationStageTable.h"
#include "ScriptingAPI/Core/Object.h"
#include "ScriptingAPI/Math/Mathf.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
namespace
{
DebtModule& DebtOf(NationModule& module)
{
    // The cast is unchecked. It holds because the table below is handed out by DebtModule's own
    // GetMemberTable.
    return static_cast<DebtModule&>(module);
}

const ModuleMember kDebtMembers[] = {
    {"chargeRate", MemberType::Float, [](NationModule& m) { return MemberValue::Float(DebtOf(m).chargeRate); },
     [](NationModule& m, const MemberValue& v) { DebtOf(m).chargeRate = v.floatValue; }, kMemberPlain},
    {"secondRate", MemberType::Float, [](NationModule& m) { return MemberValue::Float(DebtOf(m).secondRate); },
     [](NationModule& m, const MemberValue& v) { DebtOf(m).secondRate = v.floatValue; }, kMemberPlain},
};
const ModuleMemberTable kDebtMemberTable{kDebtMembers, &IntValueModule::MemberTable()};
} // namespace

DebtModule* DebtModule::New(int32_t moduleKind, Nation* moduleOwner)
{
    auto* module = static_cast<DebtModule*>(scriptrt::ObjectNew(StaticClass()));
    module->ConstructInt(moduleKind, moduleOwner);
    return module;
}

DebtModule& DebtModule::OfNation(const Nation& nation)
{
    const NationStateSet& set = Checked::Ref(nation.GetStateSet(), "the nation's state set");
    return Checked::Ref(Of(set.GetDebt()), "the nation's debt");
}

IntValueModule* DebtModule::GetTreasury() const
{
    return owner != nullptr && owner->GetStateSet() != nullptr ? IntValueModule::Of(owner->GetStateSet()->GetTreasury())
                                                               : nullptr;
}

int32_t DebtModule::GetRepayable() const
{
    const IntValueModule* treasury = GetTreasury();
    // A missing treasury counts as 0 cash. Cash 40 with debt 70 answers 40.
    return std::min(treasury != nullptr ? treasury->Value : 0, Value);
}

int32_t DebtModule::GetMonthlyCharge() const
{
    GameSession* session = GameSession::GetCurrent();
    const WorldCycleManager* cycle = session != nullptr ? session->GetWorldCycle() : nullptr;
    const NationStageTable* table = session != nullptr ? session->GetStageTable() : nullptr;
    // A destroyed manager is treated like a missing one: the charge uses the neutral factor 1.
    const float factor = VantoEngine::IsAlive(const_cast<WorldCycleManager*>(cycle)) ? cycle->chargeFactor : 1.0f;
    float curve = 1.0f;
    // The curve stays at 1 unless the owner has its kind-13 module and the table holds curve 4.
    // The component is clamped first, so the curve is asked only within the component's range.
    if (IntValueModule* component = owner != nullptr ? IntValueModule::Of(owner->GetKind13Module()) : nullptr;
        component != nullptr && table != nullptr && table->HasCurve(4))
        curve = table->EvaluateCurve4(
            std::clamp(component->GetValue(), Nation::ComponentMinimum, Nation::ComponentMaximum));
    // With the other factors at 1, a rate of 0.01 on a debt of 250 gives 2.5, charged as 3.
    return VantoEngine::Mathf::CeilToInt(factor * chargeRate * curve * static_cast<float>(Value));
}

void DebtModule::Repay(int32_t amount)
{
    IntValueModule* treasury = GetTreasury();
    // A negative amount would raise debt and cash together: not a repayment.
    if (amount <= 0 || treasury == nullptr || treasury->GetValue() < amount || GetValue() < amount)
        return;
    // Both balances were checked before the first write, so a refused payment changes neither.
    // Paying 30 from cash 80 against debt 50 leaves 50 and 20.
    SetValue(GetValue() - amount);
    treasury->SetValue(treasury->GetValue() - amount);
    GameSession* session = GameSession::GetCurrent();
    FloatSettings* settings = session != nullptr ? session->GetFloatSettings() : nullptr;
    if (owner != nullptr && owner->IsPlayer() && VantoEngine::IsAlive(settings))
        settings->PlaySound(settings->GetPaymentSound());
}

void DebtModule::WriteBinary(BinaryWriter& writer)
{
    IntValueModule::WriteBinary(writer);
    writer.WriteFloat(chargeRate);
    writer.WriteFloat(secondRate);
}

void DebtModule::ReadBinary(BinaryReader& reader)
{
    // Reads in the exact order WriteBinary writes: base part, chargeRate, secondRate. The stream
    // carries no names, so another order would swap the rates.
    IntValueModule::ReadBinary(reader);
    chargeRate = reader.ReadFloat();
    secondRate = reader.ReadFloat();
}

void DebtModule::AddToStateHash(StateHash& hash) const
{
    IntValueModule::AddToStateHash(hash);
    hash.AddFloat(chargeRate);
    hash.AddFloat(secondRate);
}

const ModuleMemberTable& DebtModule::GetMemberTable() const
{
    return kDebtMemberTable;
}

SCRIPTRT_CLASS(DebtModule, "Game.dll", "Game", "DebtModule", IntValueModule)
{
    c.Serializable();
    c.AddField("chargeRate", &DebtModule::chargeRate);
    c.AddField("secondRate", &DebtModule::secondRate);
}
} // namespace Game
