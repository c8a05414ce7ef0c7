#include "Game/Modules/BlocLeadership.h"

#include <algorithm>
#include <limits>

#include "Game/Diplomacy/Blocs/Bloc.h"
#include "Game/Diplomacy/Blocs/BlocManager.h"
#include "Game/Diplomacy/Blocs/BlocScoring.h"
#include "Game/Diplomacy/Relations/NationRelations.h"
#include "Game/Model/Base/BinaryStream.h"
#include "Game/Model/Base/Conversions.h"
#include "Game/Model/Base/StateHash.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Nations/NationStateSet.h"
#include "Game/Modules/IntValueModule.h"
#include "Game/Modules/ModuleKind.h"
#include "Game/Modules/ModuleSession.h"
#include "Game/Modules/NationItemModule.h"
#include "Game/Rules/Ranking/WorldCycleManager.h"
#include "ScriptingAPI/Animation/AnimationCurve.h"
#include "ScriptingAPI/Math/Mathf.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
namespace
{
constexpr int64_t kIntMax = std::numeric_limits<int32_t>::max();

int32_t LeadershipClampToInt(int64_t value)
{
    return static_cast<int32_t>(std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(), kIntMax));
}

int32_t EconomyValueOf(const Nation* nation)
{
    const NationStateSet* set = nation != nullptr ? nation->GetStateSet() : nullptr;
    const IntValueModule* economy = set != nullptr ? IntValueModule::Of(set->GetEconomyModule()) : nullptr;
    return economy != nullptr ? economy->Value : 0;
}

int32_t PointsOf(const Nation* nation)
{
    IntValueModule* primary = nation != nullptr ? IntValueModule::Of(nation->GetPrimaryModule()) : nullptr;
    return primary != nullptr ? primary->GetValue() : 0;
}

const GameList<Nation*>& NoMembers()
{
    static const GameList<Nation*> none;
    return none;
}
} // namespace

BlocLeadership* BlocLeadership::New(int32_t moduleKind, Nation* moduleOwner)
{
    auto* module = static_cast<BlocLeadership*>(scriptrt::ObjectNew(StaticClass()));
    module->Construct(moduleKind, moduleOwner);
    module->valueType = kModuleValueNone;
    return module;
}

BlocLeadership* BlocLeadership::Of(NationModule* module)
{
    if (module == nullptr || !scriptrt::ClassIsSubclassOf(scriptrt::ObjectGetClass(module), StaticClass(), false))
        return nullptr;
    return static_cast<BlocLeadership*>(module);
}

BlocLeadership* BlocLeadership::OfNation(const Nation* nation)
{
    const NationStateSet* set = nation != nullptr ? nation->GetStateSet() : nullptr;
    return set != nullptr ? Of(set->GetBlocLeadership()) : nullptr;
}

bool BlocLeadership::IsActive() const
{
    return GetLedBloc() != nullptr;
}

void BlocLeadership::SetAttraction(const BlocLeadership* leader, float value)
{
    if (leader == nullptr)
        return;
    const auto found = std::find(attractionLeaders.begin(), attractionLeaders.end(), leader);
    if (found == attractionLeaders.end())
    {
        attractionLeaders.push_back(leader);
        attractionValues.push_back(value);
    }
    else
    {
        attractionValues[static_cast<size_t>(found - attractionLeaders.begin())] = value;
    }
    attractionScale = 0.0f;
    for (const float attraction : attractionValues)
        attractionScale += attraction;
}

void BlocLeadership::ClearAttractions()
{
    attractionLeaders.clear();
    attractionValues.clear();
    attractionScale = 0.0f;
}

float BlocLeadership::GetAttractionToward(const BlocLeadership* leader) const
{
    const auto found = std::find(attractionLeaders.begin(), attractionLeaders.end(), leader);
    return found != attractionLeaders.end() ? attractionValues[static_cast<size_t>(found - attractionLeaders.begin())]
                                            : 0.0f;
}

const BlocManager* BlocLeadership::GetSettings() const
{
    const Bloc* bloc = GetLedBloc();
    return bloc != nullptr ? bloc->GetManager() : GetSessionBlocManager();
}

const GameList<Nation*>& BlocLeadership::GetMembers() const
{
    const Bloc* bloc = GetLedBloc();
    return bloc != nullptr ? bloc->GetMembers() : NoMembers();
}

Nation* BlocLeadership::FindCandidate(const Nation* nation) const
{
    if (nation == nullptr)
        return nullptr;
    const GameList<Nation*>& members = GetMembers();
    const auto found = std::find(members.begin(), members.end(), nation);
    return found != members.end() ? *found : nullptr;
}

void BlocLeadership::RecountMembers()
{
    const Bloc* bloc = GetLedBloc();
    if (bloc == nullptr)
        return;
    const BlocManager* settings = GetSettings();
    const float factor = settings != nullptr ? settings->contributionFactor : 0.0f;
    int64_t strength = 0;
    const GameList<Nation*>& members = bloc->GetMembers();
    for (auto it = members.rbegin(); it != members.rend(); ++it)
    {
        const BlocLeadership* member = OfNation(*it);
        if (member == nullptr)
            continue;
        // A member without any attraction has a share of 0, not 0/0.
        const float share =
            member->attractionScale != 0.0f ? member->GetAttractionToward(this) / member->attractionScale : 0.0f;
        const int32_t contribution =
            std::clamp(VantoEngine::Mathf::FloorToInt(factor * share * static_cast<float>(EconomyValueOf(*it))), 0,
                       std::numeric_limits<int32_t>::max());
        strength = std::min(kIntMax, strength + contribution);
    }
    memberStrength = static_cast<int32_t>(strength);
}

int32_t BlocLeadership::GetRateComponent() const
{
    using VantoEngine::Mathf;
    const float strength = static_cast<float>(memberStrength);
    return LeadershipClampToInt(static_cast<int64_t>(Mathf::FloorToInt((strengthRate + strengthBonus) * strength)) +
                                Mathf::FloorToInt(extraStrengthRate * strength));
}

int32_t BlocLeadership::GetCurveComponent(NationModule* drift) const
{
    const BlocManager* settings = GetSettings();
    if (settings == nullptr || settings->strengthCurve == nullptr)
        return 0;
    const IntValueModule* component = IntValueModule::Of(drift);
    const float x = static_cast<float>(component != nullptr ? component->Value : 0);
    return VantoEngine::Mathf::FloorToInt(settings->strengthCurve->Evaluate(x) * static_cast<float>(memberStrength));
}

int32_t BlocLeadership::GetFirstCurveComponent() const
{
    return owner != nullptr ? GetCurveComponent(owner->GetKind13Module()) : 0;
}

int32_t BlocLeadership::GetSecondCurveComponent() const
{
    return owner != nullptr ? GetCurveComponent(owner->GetKind14Module()) : 0;
}

int32_t BlocLeadership::GetDevelopmentComponent() const
{
    const WorldCycleManager* tiers = GetSessionTierSettings();
    const BlocManager* settings = GetSettings();
    const float development = tiers != nullptr ? tiers->globalGrowth : 0.0f;
    const float factor = settings != nullptr ? settings->developmentStrengthFactor : 0.0f;
    return VantoEngine::Mathf::FloorToInt(development * factor * static_cast<float>(memberStrength));
}

int32_t BlocLeadership::GetTotal()
{
    if (!IsActive())
        return 0;
    RecountMembers();
    const int64_t total = static_cast<int64_t>(memberStrength) + GetRateComponent() + GetFirstCurveComponent() +
                          GetSecondCurveComponent() + GetDevelopmentComponent();
    return static_cast<int32_t>(std::clamp<int64_t>(total, 0, kIntMax));
}

int32_t BlocLeadership::GetMemberBonus()
{
    const int32_t total = GetTotal();
    if (total <= 0)
        return 0;
    const BlocManager* settings = GetSettings();
    const float rate = settings != nullptr ? settings->memberBonusRate : 0.0f;
    return VantoEngine::Mathf::FloorToInt(rate * static_cast<float>(total));
}

int32_t BlocLeadership::GetSlotCount() const
{
    const BlocScoring* scoring = BlocScoring::GetInstance();
    const int64_t extra = scoring != nullptr ? scoring->extraCandidateSlots : 0;
    return static_cast<int32_t>(std::clamp<int64_t>(extra, 0, kIntMax - 1)) + 1;
}

int32_t BlocLeadership::CountFreeSlots() const
{
    const int64_t taken = static_cast<int64_t>(GetMembers().size());
    return static_cast<int32_t>(std::max<int64_t>(0, GetSlotCount() - taken));
}

int32_t BlocLeadership::GetInvitationLimit() const
{
    const BlocScoring* scoring = BlocScoring::GetInstance();
    const IntValueModule* primary = owner != nullptr ? IntValueModule::Of(owner->GetPrimaryModule()) : nullptr;
    if (scoring == nullptr || scoring->candidateCost <= 0 || primary == nullptr)
        return 0;
    return std::clamp(CountFreeSlots(), 0, std::max(0, primary->Value / scoring->candidateCost));
}

void BlocLeadership::ToggleInvitation(Nation* nation)
{
    if (!Nation::IsAlive(nation))
        return;
    const auto found = std::find(invitations.begin(), invitations.end(), nation);
    if (found != invitations.end())
    {
        invitations.erase(found);
        return;
    }
    const BlocLeadership* theirs = OfNation(nation);
    if (static_cast<int32_t>(invitations.size()) < GetInvitationLimit() && FindCandidate(nation) == nullptr &&
        (theirs == nullptr || !theirs->IsPartner(this)))
        invitations.push_back(nation);
}

void BlocLeadership::AcceptInvitations()
{
    if (invitations.empty())
        return;
    Bloc* bloc = GetLedBloc();
    BlocManager* blocs = bloc != nullptr ? bloc->GetManager() : nullptr;
    // A join tells the membership listeners, who may change the invitations or end the bloc: the walk
    // goes over a copy and stops once the owner no longer leads the bloc it began with.
    const GameList<Nation*> invited = invitations;
    for (Nation* nation : invited)
    {
        if (blocs == nullptr || GetLedBloc() != bloc || static_cast<int32_t>(GetMembers().size()) >= GetSlotCount())
            break;
        // A nation may have left play since its invitation.
        if (Nation::IsAlive(nation) && FindCandidate(nation) == nullptr)
            blocs->JoinBloc(nation, bloc, true);
    }
    invitations.clear();
}

bool BlocLeadership::IsInvited(const Nation* nation) const
{
    return nation != nullptr && std::find(invitations.begin(), invitations.end(), nation) != invitations.end();
}

void BlocLeadership::AddPartner(BlocLeadership* other)
{
    if (other == nullptr || other == this || IsPartner(other))
        return;
    Bloc* theirs = other->GetLedBloc();
    if (owner != nullptr && theirs != nullptr && other->FindCandidate(owner) != nullptr)
        theirs->GetManager()->LeaveBloc(owner, theirs, false);
    partners.push_back(other);
    RecountMembers();
}

void BlocLeadership::RemovePartner(BlocLeadership* other)
{
    const auto found = std::find(partners.begin(), partners.end(), other);
    if (found != partners.end())
        partners.erase(found);
}

bool BlocLeadership::IsPartner(const BlocLeadership* other) const
{
    return other != nullptr && std::find(partners.begin(), partners.end(), other) != partners.end();
}

const GameList<scriptrt::String*>& BlocLeadership::GetMissingRequirements()
{
    missingRequirements.clear();
    const BlocScoring* scoring = BlocScoring::GetInstance();
    scriptrt::List<scriptrt::String*>* keys = scoring != nullptr ? scoring->requirementKeys : nullptr;
    const NationItemModule* items = owner != nullptr ? NationItemModule::Of(owner->GetItemModule()) : nullptr;
    for (int32_t i = 0; keys != nullptr && i < keys->Count(); ++i)
    {
        scriptrt::String* key = (*keys)[i];
        if (items == nullptr || !items->IsCompleted(key))
            missingRequirements.push_back(key);
    }
    return missingRequirements;
}

bool BlocLeadership::HasFoundingPoints(int32_t otherCost) const
{
    const BlocScoring* scoring = BlocScoring::GetInstance();
    return static_cast<int64_t>(PointsOf(owner)) - otherCost >= (scoring != nullptr ? scoring->levelCost : 0);
}

bool BlocLeadership::CanFound(int32_t otherCost)
{
    return GetMissingRequirements().empty() && HasFoundingPoints(otherCost);
}

bool BlocLeadership::CanPayFoundingCost(int32_t otherCost) const
{
    const BlocScoring* scoring = BlocScoring::GetInstance();
    return static_cast<int64_t>(PointsOf(owner)) - otherCost >= (scoring != nullptr ? scoring->foundingPointsCost : 0);
}

void BlocLeadership::PayFoundingCost()
{
    const BlocScoring* scoring = BlocScoring::GetInstance();
    const NationStateSet* set = owner != nullptr ? owner->GetStateSet() : nullptr;
    if (scoring == nullptr || set == nullptr)
        return;
    IntValueModule::Pay(set->GetTreasury(), scoring->foundingCashCost);
    IntValueModule::Pay(owner->GetPrimaryModule(), scoring->foundingPointsCost);
}

void BlocLeadership::Dissolve(bool refreshAll)
{
    Bloc* bloc = GetLedBloc();
    BlocManager* blocs = bloc != nullptr ? bloc->GetManager() : nullptr;
    // A dissolution under way (a revoked bloc project taking back a required item) ends the bloc itself.
    if (blocs == nullptr || bloc->IsDissolving())
        return;
    Nation* nation = owner;
    blocs->LeaveBloc(nation, bloc, true);
    if (BlocScoring* scoring = BlocScoring::GetInstance())
        scoring->Unregister(this, refreshAll);
    if (NationRelations* relations = blocs->GetRelations())
        relations->RefreshNation(nation);
    if (nation->IsPlayer() && BlocManager::Screens.playDissolutionSound != nullptr)
        BlocManager::Screens.playDissolutionSound();
}

void BlocLeadership::CheckRequirements()
{
    if (IsActive() && !GetMissingRequirements().empty())
        Dissolve(true);
}

void BlocLeadership::AddEnemy(const BlocLeadership* other)
{
    if (other != nullptr && other != this && !IsEnemy(other))
        enemies.push_back(other);
}

void BlocLeadership::RemoveEnemy(const BlocLeadership* other)
{
    const auto found = std::find(enemies.begin(), enemies.end(), other);
    if (found != enemies.end())
        enemies.erase(found);
}

bool BlocLeadership::IsEnemy(const BlocLeadership* other) const
{
    return other != nullptr && std::find(enemies.begin(), enemies.end(), other) != enemies.end();
}

void BlocLeadership::WriteBinary(BinaryWriter& writer)
{
    NationModule::WriteBinary(writer);
    writer.WriteFloat(strengthRate);
    writer.WriteFloat(extraStrengthRate);
}

void BlocLeadership::ReadBinary(BinaryReader& reader)
{
    NationModule::ReadBinary(reader);
    strengthRate = reader.ReadFloat();
    extraStrengthRate = reader.ReadFloat();
}

void BlocLeadership::AddToStateHash(StateHash& hash) const
{
    NationModule::AddToStateHash(hash);
    hash.AddFloat(strengthRate);
    hash.AddFloat(extraStrengthRate);
    // A load leaves the bonus at 0 until it is set again.
    if (hash.IncludesUnsavedState())
        hash.AddFloat(strengthBonus);
}

SCRIPTRT_CLASS(BlocLeadership, "Game.dll", "Game", "BlocLeadership", NationModule)
{
    c.Serializable();
    c.AddField("strengthRate", &BlocLeadership::strengthRate);
    c.AddField("extraStrengthRate", &BlocLeadership::extraStrengthRate);
    c.AddField("strengthBonus", &BlocLeadership::strengthBonus);
}
} // namespace Game
