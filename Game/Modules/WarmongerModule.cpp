/*
 * Keeps a nation's warmonger points in the base class's integer value and turns them into a
 * relation value for a judging nation. The monthly step and other changes go through SetValue,
 * which has the nation's attitudes recomputed after a store. The module can also declare war for
 * its owner, either by a direct call or through the member table that scenario actions use.
 */
#include "Game/Modules/WarmongerModule.h"

#include <algorithm>

#include "Game/Diplomacy/Relations/NationRelations.h"
#include "Game/Diplomacy/Wars/War.h"
#include "Game/Diplomacy/Wars/WarFront.h"
#include "Game/Diplomacy/Wars/WarManager.h"
#include "Game/Model/Base/BinaryStream.h"
#include "Game/Model/Base/StateHash.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Modules/ActionParameter.h"
#include "Game/Modules/ModuleSession.h"
#include "Game/Modules/StockRules.h"
#include "Game/Rules/Stages/NationStageTable.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
namespace
{
// Writing this member carries out the declaration; reading it merely gives the shared text-form
// parameter. Other members are left to the base table linked below.
const ModuleMember kWarmongerMembers[] = {
    {"DeclareWarOnNamed", MemberType::Object,
     [](NationModule&) { return MemberValue::Object(ActionParameter::Shared(ActionParameter::Form::Text)); },
     [](NationModule& m, const MemberValue& v)
     {
         // A value that is no action parameter, or one marked ignore, declares nothing.
         if (const ActionParameter* p = ActionParameter::Of(v.object); p != nullptr && !p->ignore)
             static_cast<WarmongerModule&>(m).DeclareWarOnNamed(p->keyText, p->secondText);
     },
     kMemberPlain},
};
const ModuleMemberTable kWarmongerMemberTable{kWarmongerMembers, &IntValueModule::MemberTable()};
} // namespace

WarmongerModule* WarmongerModule::New(int32_t moduleKind, Nation* moduleOwner)
{
    auto* module = static_cast<WarmongerModule*>(scriptrt::ObjectNew(StaticClass()));
    module->ConstructInt(moduleKind, moduleOwner);
    return module;
}

int32_t WarmongerModule::GetDecay() const
{
    // Summed in 64 bits so that large modifiers can't overflow. The lower bound keeps a negative
    // sum from raising the points: 5 - 8 + 1 = -2 gives a decay of 0.
    const int64_t decay = static_cast<int64_t>(StockRules::WarmongerDecay()) + modifier1 + modifier2;
    return static_cast<int32_t>(std::clamp<int64_t>(decay, 0, INT32_MAX));
}

void WarmongerModule::Update()
{
    // With 3 points and a decay of 5 the result is 0, not -2. Points already at 0 stay equal, so
    // SetValue returns without recomputing attitudes.
    SetValue(static_cast<int32_t>(std::max<int64_t>(0, static_cast<int64_t>(Value) - GetDecay())));
}

void WarmongerModule::SetValue(int32_t x)
{
    if (x == Value)
        return;
    // Stored before the relations are told, so that the recomputation can read the new points.
    // Without an owner or session relations the value is still stored.
    IntValueModule::SetValue(std::max(0, x));
    if (NationRelations* relations = GetSessionRelations(); owner != nullptr && relations != nullptr)
        relations->RecomputeAttitudeFor(owner);
}

float WarmongerModule::GetWarmongerRelationValue(const Nation* judge) const
{
    const NationStage* record = judge != nullptr ? judge->GetIndexedRecord() : nullptr;
    return record != nullptr ? record->GetJudgementValue(static_cast<float>(Value)) : 0.0f;
}

bool WarmongerModule::DeclareWarOnNamed(const scriptrt::String* firstName, const scriptrt::String* secondName)
{
    if (owner == nullptr)
        return false;
    Nation* target = FindNationNamed(firstName);
    // The second name is tried when the first finds no nation or finds the owner itself; an empty
    // second name is skipped.
    if ((target == nullptr || target == owner) && secondName != nullptr && secondName->Length() > 0)
        target = FindNationNamed(secondName);
    WarManager* wars = GetSessionWarManager();
    if (target == nullptr || target == owner || wars == nullptr)
        return false;
    War* war = wars->StartWar(owner, target, true, false);
    if (war == nullptr)
        return false;
    // A computer-led owner that attacks the player matches neither branch: no front is made, but
    // the war has started and the result is still true.
    if (!owner->IsPlayer() && !target->IsPlayer())
        war->CreateLink(0)->Start();
    else if (owner->IsPlayer())
        war->CreateLink(0);
    return true;
}

const ModuleMemberTable& WarmongerModule::GetMemberTable() const
{
    return kWarmongerMemberTable;
}

void WarmongerModule::WriteBinary(BinaryWriter& writer)
{
    // The base's data comes first and modifier1 after it; ReadBinary must keep the same order or
    // the rest of the stream is misread.
    IntValueModule::WriteBinary(writer);
    writer.WriteInt32(modifier1);
}

void WarmongerModule::ReadBinary(BinaryReader& reader)
{
    IntValueModule::ReadBinary(reader);
    modifier1 = reader.ReadInt32();
}

void WarmongerModule::AddToStateHash(StateHash& hash) const
{
    IntValueModule::AddToStateHash(hash);
    // Both modifiers enter the decay, so a difference in either would lead to different points
    // later.
    hash.AddInt(modifier1);
    hash.AddInt(modifier2);
}

SCRIPTRT_CLASS(WarmongerModule, "Game.dll", "Game", "WarmongerModule", IntValueModule)
{
    c.Serializable();
    c.AddField("modifier1", &WarmongerModule::modifier1);
}
} // namespace Game
