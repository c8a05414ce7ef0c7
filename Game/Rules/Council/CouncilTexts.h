#pragma once

// The text keys of the council's screens and of its vote-score reason lines, as scene data: sixteen keys
// (the window's title, the headings of the votes and of the resolutions in force, the word after a day
// count, the proposer's caption, the propose button, the title of the withdraw and repeal questions, the
// title of the widget-kit council widgets, then one reason line per term of a vote's score, the last a
// format whose {0} is the item's name) and the style of the kit screens' information popup. The council
// reaches it through ResolutionManager::GetTexts; a key left unset (or a council without the object)
// reads its default.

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

class CouncilTexts : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(CouncilTexts)
public:
    // The keys, in field order.
    enum Key : int32_t
    {
        kWindowTitle = 0,
        kUnderVote = 1,
        kInForce = 2,
        kDays = 3,
        kProposer = 4,
        kPropose = 5,
        kConfirm = 6,
        kWidgetTitle = 7,
        kFirstReason = 8, // then one per VoteReasonTerm
        kKeyCount = 16,
    };

    // Scene data.
    scriptrt::String* windowTitleKey = nullptr;
    scriptrt::String* underVoteKey = nullptr;
    scriptrt::String* inForceKey = nullptr;
    scriptrt::String* daysKey = nullptr;
    scriptrt::String* proposerKey = nullptr;
    scriptrt::String* proposeKey = nullptr;
    scriptrt::String* confirmKey = nullptr;
    scriptrt::String* widgetTitleKey = nullptr;
    scriptrt::String* attitudeKey = nullptr;
    scriptrt::String* affinityKey = nullptr;
    scriptrt::String* relationKey = nullptr;
    scriptrt::String* targetRelationKey = nullptr;
    scriptrt::String* sameBlocKey = nullptr;
    scriptrt::String* targetKey = nullptr;
    scriptrt::String* lobbyKey = nullptr;
    scriptrt::String* itemKey = nullptr;
    int32_t infoPopupStyle = 0;

    // The key: the object's own when set, else the default (also without an object).
    static scriptrt::String* KeyOf(const CouncilTexts* texts, Key key);
    static scriptrt::String* ReasonKeyOf(const CouncilTexts* texts, VoteReasonTerm term)
    {
        return KeyOf(texts, static_cast<Key>(kFirstReason + static_cast<int32_t>(term)));
    }
    // The information popup's style; 0 without an object.
    static int32_t InfoPopupStyleOf(const CouncilTexts* texts);

    scriptrt::String* GetConfirmKey() const { return KeyOf(this, kConfirm); }
    scriptrt::String* GetWidgetTitleKey() const { return KeyOf(this, kWidgetTitle); }
    scriptrt::String* GetAttitudeKey() const { return ReasonKeyOf(this, VoteReasonTerm::Attitude); }
    scriptrt::String* GetAffinityKey() const { return ReasonKeyOf(this, VoteReasonTerm::Affinity); }
    scriptrt::String* GetRelationKey() const { return ReasonKeyOf(this, VoteReasonTerm::Relation); }
    scriptrt::String* GetTargetRelationKey() const { return ReasonKeyOf(this, VoteReasonTerm::TargetRelation); }
    scriptrt::String* GetSameBlocKey() const { return ReasonKeyOf(this, VoteReasonTerm::SameBloc); }
    scriptrt::String* GetTargetKey() const { return ReasonKeyOf(this, VoteReasonTerm::Target); }
    scriptrt::String* GetLobbyKey() const { return ReasonKeyOf(this, VoteReasonTerm::Lobby); }
    scriptrt::String* GetItemKey() const { return ReasonKeyOf(this, VoteReasonTerm::Item); }
};
} // namespace Game
