#pragma once

// The text keys of the vote-score reason lines, one per term of a council vote's score, as the council
// screens' scene object holds them; the resolution manager keeps it in its ReasonLabels field. A key
// left unset (or a manager without the object) reads its default. The item key is a format whose {0}
// is the item's name.

#include <cstdint>

#include "ScriptingAPI/Core/NovaBehaviour.h"

namespace Game
{
// The terms of a vote's score that have a reason line, in the order the lines are written.
enum class VoteReasonTerm : int32_t
{
    Attitude = 0,
    Affinity = 1,
    Relation = 2,
    TargetRelation = 3,
    SameBloc = 4,
    Target = 5,
    Lobby = 6,
    Item = 7,
};

class VoteReasonLabels : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(VoteReasonLabels)
public:
    static constexpr int32_t kTermCount = 8;

    // Scene data.
    scriptrt::String* attitudeKey = nullptr;
    scriptrt::String* affinityKey = nullptr;
    scriptrt::String* relationKey = nullptr;
    scriptrt::String* targetRelationKey = nullptr;
    scriptrt::String* sameBlocKey = nullptr;
    scriptrt::String* targetKey = nullptr;
    scriptrt::String* lobbyKey = nullptr;
    scriptrt::String* itemKey = nullptr;

    // The key of the term: the labels' own when set, else the term's default (also without labels).
    static scriptrt::String* KeyOf(const VoteReasonLabels* labels, VoteReasonTerm term);

    scriptrt::String* GetAttitudeKey() const { return KeyOf(this, VoteReasonTerm::Attitude); }
    scriptrt::String* GetAffinityKey() const { return KeyOf(this, VoteReasonTerm::Affinity); }
    scriptrt::String* GetRelationKey() const { return KeyOf(this, VoteReasonTerm::Relation); }
    scriptrt::String* GetTargetRelationKey() const { return KeyOf(this, VoteReasonTerm::TargetRelation); }
    scriptrt::String* GetSameBlocKey() const { return KeyOf(this, VoteReasonTerm::SameBloc); }
    scriptrt::String* GetTargetKey() const { return KeyOf(this, VoteReasonTerm::Target); }
    scriptrt::String* GetLobbyKey() const { return KeyOf(this, VoteReasonTerm::Lobby); }
    scriptrt::String* GetItemKey() const { return KeyOf(this, VoteReasonTerm::Item); }
};
} // namespace Game
