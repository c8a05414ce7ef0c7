/*
 * Decides whether an actor may be offered an item entry toward a target, and gives the first
 * reason found against it. GetOfferToward screens the pair of nations, then OfferKindRefusal
 * applies the bloc rules and the test of the entry's kind, with the longer tests in helpers of
 * their own. The order of the tests matters, since it settles which reason is reported when
 * several hold. ResolveTargetOf and FindRebelOf walk the same member list, one giving the member
 * and the other that member's rebel nation.
 */
#include "Game/Data/ScenarioDefinition.h"
#include "Game/Data/SpecialMode.h"
#include "Game/Diplomacy/Blocs/Bloc.h"
#include "Game/Diplomacy/Wars/War.h"
#include "Game/Diplomacy/Wars/WarFront.h"
#include "Game/Diplomacy/Wars/WarManager.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Nations/NationDefinition.h"
#include "Game/Model/Nations/NationStateSet.h"
#include "Game/Model/Provinces/Province.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/Modules/ArmyModule.h"
#include "Game/Modules/BlocLeadership.h"
#include "Game/Rules/Items/ItemRegistryEntry.h"

namespace Game
{
namespace
{
using Refusal = ItemOfferRefusal;

// The war manager's agreements: kind 0 a truce, kind 1 a pact.
constexpr int32_t kOfferPactAgreementKind = 1;

bool OfferLeadsOwnBloc(const Nation& nation)
{
    // A nation without a bloc leads none, so callers that need a leader also refuse blocless
    // nations.
    const Bloc* bloc = nation.GetBloc();
    return bloc != nullptr && bloc->GetLeader() == &nation;
}

bool OfferInUnledBloc(const Nation& nation)
{
    // False for a nation without a bloc as well as for a leader; only a member under another
    // leader gives true.
    return nation.GetBloc() != nullptr && !OfferLeadsOwnBloc(nation);
}

// Some province of the target that the actor borders and does not claim.
bool OfferHasForeignProvinces(const Nation& actor, Nation* target)
{
    // Without a definition the actor claims nothing, so the first non-null province in the list is
    // enough.
    const NationDefinition* definition = actor.GetDefinition();
    for (const Province* province : actor.GetEntriesToward(target))
        if (province != nullptr && (definition == nullptr || !definition->Contains(province->GetKey())))
            return true;
    return false;
}

Refusal OfferRebelRefusal(Nation& target)
{
    // Tested before the rebel is looked up, so a member that does not lead its bloc gets
    // NotBlocLeader even when its group has a rebel nation.
    if (OfferInUnledBloc(target))
        return Refusal::NotBlocLeader;
    Nation* rebel = ItemRegistryEntry::FindRebelOf(&target);
    if (rebel == nullptr)
        return Refusal::NoRebel;
    const GameList<War*>& wars = rebel->GetWars();
    // Only the rebel's first war is looked at. An empty list, a null entry, a war without a link
    // or a link without a side for the rebel all end as NoRebelWar below.
    const WarFront* link = !wars.empty() && wars.front() != nullptr ? wars.front()->GetLink() : nullptr;
    const FrontSide* side = link != nullptr ? link->GetSideOf(rebel) : nullptr;
    if (side == nullptr)
        return Refusal::NoRebelWar;
    return side->IsReinforced() ? Refusal::RebelReinforced : Refusal::None;
}

bool OfferAtWar(const Nation& actor, const Nation& target)
{
    for (const War* war : const_cast<Nation&>(actor).GetWars())
        if (War::AreOpponents(war, &actor, &target))
            return true;
    return false;
}

// The relations action: none while a pact (the war manager's agreement of kind 1) joins the two, in a
// scenario whose mode flag is set, or toward a nation at war with the actor; toward a bloc only its
// leader, of a bloc of several, and that only outside the special mode.
Refusal OfferPactRefusal(Nation& actor, Nation& target)
{
    // Without a war manager or its agreements no pact can be found, and the remaining tests still
    // run.
    const WarManager* wars = WarManager::Current();
    const AgreementRegistry* agreements = wars != nullptr ? wars->GetAgreements() : nullptr;
    if (agreements != nullptr && agreements->Find(&actor, &target, kOfferPactAgreementKind) != nullptr)
        return Refusal::PactInForce;
    const GameSession* session = GameSession::GetCurrent();
    const ScenarioDefinition* scenario = session != nullptr ? session->GetCurrentScenario() : nullptr;
    if (scenario != nullptr && scenario->IsAlternateMode())
        return Refusal::ScenarioMode;
    if (OfferAtWar(actor, target))
        return Refusal::AtWar;
    const Bloc* targetBloc = target.GetBloc();
    // The preference is read last, only toward the leader of a bloc of several.
    if (targetBloc != nullptr &&
        (!OfferLeadsOwnBloc(target) || targetBloc->GetMembers().size() < 2 || SpecialMode::IsOn()))
        return Refusal::TargetInBloc;
    return Refusal::None;
}

Refusal OfferKindRefusal(const ItemRegistryEntry& entry, Nation& actor, Nation& target)
{
    const int32_t kind = entry.GetKind();
    const Bloc* targetBloc = target.GetBloc();
    // The null test keeps two nations without a bloc from counting as members of the same one.
    const bool sameBloc = targetBloc != nullptr && targetBloc == actor.GetBloc();
    // The bloc project is the one kind aimed inside the actor's own bloc.
    if (kind == ItemRegistryEntry::kBlocProjectKind)
        return sameBloc ? Refusal::None : Refusal::NotInActorsBloc;
    // Kinds other than kOwnBlocKind stop here inside the actor's bloc, so their cases below only
    // see targets outside it. kOwnBlocKind has no case of its own and goes on to the marked test.
    if (sameBloc && kind != ItemRegistryEntry::kOwnBlocKind)
        return Refusal::OwnBloc;
    switch (kind)
    {
    case ItemRegistryEntry::kUnledTargetKind:
        if (OfferInUnledBloc(target))
            return Refusal::NotBlocLeader;
        break;
    case ItemRegistryEntry::kBlocLeaderKind:
        if (!OfferLeadsOwnBloc(target))
            return Refusal::NotBlocLeader;
        break;
    case ItemRegistryEntry::kWarEffortKind:
    {
        const ArmyModule* army = ArmyModule::Of(target.GetModuleOfKind(ArmyModule::kKind));
        // An active module with 0 points is refused just like a missing or inactive one.
        if (army == nullptr || !army->IsActive() || army->GetPoints() == 0)
            return Refusal::NoWarEffort;
        break;
    }
    case ItemRegistryEntry::kLeadershipKind:
    case ItemRegistryEntry::kLeadershipKindB:
    {
        const NationStateSet* set = target.GetStateSet();
        const BlocLeadership* leadership = set != nullptr ? BlocLeadership::Of(set->GetBlocLeadership()) : nullptr;
        if (leadership == nullptr || !leadership->IsActive())
            return Refusal::NoLeadership;
        break;
    }
    case ItemRegistryEntry::kRebelKind:
        if (const Refusal refusal = OfferRebelRefusal(target); refusal != Refusal::None)
            return refusal;
        break;
    case ItemRegistryEntry::kForeignProvinceKind:
        if (!OfferHasForeignProvinces(actor, &target))
            return Refusal::NoForeignProvinces;
        break;
    case ItemRegistryEntry::kClaimedProvinceKind:
        // The claim runs from the actor to the target here; kStartCooldownKind below asks for the
        // reverse, a claim of the target on the actor's provinces.
        if (actor.GetDefinition() == nullptr || !actor.GetDefinition()->ClaimsAnyProvinceOf(&target))
            return Refusal::NoClaim;
        break;
    case ItemRegistryEntry::kStartCooldownKind:
        if (target.GetDefinition() == nullptr || !target.GetDefinition()->ClaimsAnyProvinceOf(&actor))
            return Refusal::NoClaim;
        break;
    case ItemRegistryEntry::kPactKind:
        if (const Refusal refusal = OfferPactRefusal(actor, target); refusal != Refusal::None)
            return refusal;
        break;
    default:
        break;
    }
    // Cases that pass break out of the switch instead of returning, so that this test still
    // reaches them: a marked entry also needs a target in a bloc, whatever its kind.
    if (entry.IsMarked() && targetBloc == nullptr)
        return Refusal::NoBloc;
    return Refusal::None;
}
} // namespace

ItemOffer ItemRegistryEntry::GetOfferToward(Nation* actor, Nation* target) const
{
    // The rules behind this take references and rely on both nations being present and distinct.
    if (!Nation::IsAlive(actor) || !Nation::IsAlive(target) || actor == target)
        return {Refusal::NoTarget};
    return {OfferKindRefusal(*this, *actor, *target)};
}

Nation* ItemRegistryEntry::FindRebelOf(Nation* focused)
{
    if (!Nation::IsAlive(focused))
        return nullptr;
    // The first member with a rebel wins, so list order decides when several have one.
    // ResolveTargetOf must keep the same condition, or the order would be aimed at one member and
    // judged by another's rebel.
    for (Nation* member : focused->GetBlocMemberList())
        if (member != nullptr && member->GetRebelNation() != nullptr)
            return member->GetRebelNation();
    return nullptr;
}

Nation* ItemRegistryEntry::ResolveTargetOf(int32_t kind, Nation* focused)
{
    // Other kinds get the nation back unchecked, null included; the liveness test applies to the
    // rebel kind only.
    if (kind != kRebelKind)
        return focused;
    if (!Nation::IsAlive(focused))
        return nullptr;
    for (Nation* member : focused->GetBlocMemberList())
        if (member != nullptr && member->GetRebelNation() != nullptr)
            return member;
    return nullptr;
}
} // namespace Game
