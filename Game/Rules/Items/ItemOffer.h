#pragma once

// Why an entry of the item registry is not offered by one nation toward another: the answer of
// ItemRegistryEntry::GetOfferToward, read by the map's action rings, the context menu's registry
// buttons and the computer's rules alike. Whether an offered entry can also start now is the item
// module's question (NationItemModule::CanStart, CanStartToward, CanStartSecondary).

#include <cstdint>

namespace Game
{
enum class ItemOfferRefusal : int32_t
{
    None = 0,           // offered
    NoTarget,           // no actor, no target, or the actor itself
    OwnBloc,            // the target shares the actor's bloc and the kind is not the members' own
    NotInActorsBloc,    // a kind toward a member of the actor's own bloc, and the target is none
    NotBlocLeader,      // the target is in a bloc it does not lead (or, for the leaders' kind, in none)
    NoLeadership,       // the target's bloc leadership is not active
    NoWarEffort,        // the target's war effort is not active or holds no points
    NoBloc,             // the entry needs a target in a bloc
    NoRebel,            // no member of the target's group has a rebel nation
    NoRebelWar,         // the rebel nation fights no war with a front that has its side
    RebelReinforced,    // the rebel nation's side is already reinforced
    NoForeignProvinces, // every province the actor borders of the target is one the actor claims
    NoClaim,            // the claim the kind needs between the two is missing
    AtWar,              // the two are at war
    TargetInBloc,       // the target is neither unaligned nor the leader of a bloc of several members (in
                        // the special mode: not unaligned)
    PactInForce,        // a pact already joins the two
    ScenarioMode,       // the current scenario's mode keeps the relations action out
};

struct ItemOffer
{
    ItemOfferRefusal refusal = ItemOfferRefusal::None;
    bool IsOffered() const { return refusal == ItemOfferRefusal::None; }
};
} // namespace Game
