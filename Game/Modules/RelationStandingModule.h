#pragma once

// A nation's relation standing (kind 19): the two numbers every relation of the nation adds (a
// relation bonus and a shared term summed with the partner's), the breakdown of the relation toward
// the nation focused on the map, and the relation conditions scenario events ask by name.

#include "Game/Modules/FloatValueModule.h"

namespace Game
{
class RelationStandingModule : public FloatValueModule
{
    SCRIPTRT_MANAGED_CLASS(RelationStandingModule)
public:
    static constexpr int32_t kKind = 19;
    // The answer of a relation asked of a nation that does not exist.
    static constexpr float kNoNationRelation = -100.0f;
    static constexpr float kNeutralRelation = 50.0f;

    static RelationStandingModule* New(int32_t kind, Nation* owner);
    static RelationStandingModule* Of(NationModule* module) { return NationModule::As<RelationStandingModule>(module); }

    float relationBonus = 0.0f; // not saved
    float sharedTerm = 0.0f;    // not saved

    // The relation toward the nation the map camera focuses, broken down into the stat lines (the
    // neutral base and the pair record's factors), answering the shared term's line; 0 with the stat
    // lines untouched without a focused nation or without a pair record for the two (the owner itself
    // focused). Display only: the rules read the stored value (GetValueObject).
    float GetValue() override;
    MemberValue GetValueObject() override;

    // The player's nation's shared term grows by the amount; nothing without a player nation.
    static void AddPlayerSharedTerm(float amount);
    // The named nation's relation bonus grows by the amount; nothing for a name without a nation.
    static void AddRelationBonus(const scriptrt::String* nationName, float amount);

    // What the relations manager adds of this nation to every relation, and to each pair's module term.
    float GetRelationBonus() const override { return relationBonus; }
    float GetPairBonus() const override { return sharedTerm; }

    // Event actions on relations. A name is trimmed; one that names no nation does nothing (false).
    // The accumulated term of the owner's pair with the named nation grows by the amount.
    bool ChangeRelationWith(const scriptrt::String* nationName, float amount);
    // The same-bloc refresh of every member pair of the owner's bloc with the amount; false without one.
    bool ChangeOwnBlocRelations(float amount);
    // The same for the named nation's bloc, and the bloc-effect term of its member pairs.
    static bool ChangeBlocRelationsOf(const scriptrt::String* nationName, float amount);
    static bool ChangeBlocSecondTermOf(const scriptrt::String* nationName, float amount);

    // The relation between the owner and the named nation (the player's nation); -100 when there is
    // no such nation.
    float GetRelationWith(const scriptrt::String* nationName) const;
    float GetRelationWithPlayer() const;
    // Whether the flag the state set's kind-21 module keeps for the named nation equals `expected`;
    // a name without a nation has the flag clear.
    bool HasStateFlagFor(const scriptrt::String* nationName, bool expected) const;
    // Whether a running action concerns the nation, for the player's view of it: a relation action
    // when the nation is its other nation; a bloc relation action (of the owner's own bloc unless the
    // definition acts on its target, of the other nation's bloc, or of the bloc of the nation its text
    // names) when the player belongs to that bloc; any other action always. Never for the player.
    static bool ConcernsNation(const NationActionRecord* record, const Nation* nation);
    // Whether a member of the owner's bloc has the name, negated on request; without a bloc `negate`.
    bool IsInOwnBloc(const scriptrt::String* nationName, bool negate) const;

    // The session's relations manager's answer; without one (tools, tests) 50 plus both nations'
    // relation bonus, within 0..100. 0 when either nation is missing.
    static float GetRelation(const Nation* a, const Nation* b);

    // The stored value, not the breakdown GetValue answers for the focused nation.
    void WriteBinary(BinaryWriter& writer) override;
    // The scenario actions by name (each relation action under its own name), and the conditions:
    // "GetRelationWith" and "HasStateFlagFor" / "IsInOwnBloc" (the condition's argument names the
    // nation, its flag is `expected` / `negate`), "GetRelationWithPlayer".
    const ModuleMemberTable& GetMemberTable() const override;
    std::span<const char* const> GetStatNamesType() const override;
};
} // namespace Game
