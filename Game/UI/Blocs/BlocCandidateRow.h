#pragma once

// A row of the bloc screens' candidate list, in the form its tooltips need: the candidate record it
// shows and the label formats of the seven score components ("Relation: {0}"), the texts of fixed keys
// looked up when it wakes. The list, its other widgets and its actions come with the candidate list's
// own screen. Main thread only.

#include "Game/UI/Foundation/NationComponent.h"

namespace Game
{
class BlocCandidate;

// also called IntegrationCandidateRow
class BlocCandidateRow : public NationComponent
{
    SCRIPTRT_MANAGED_CLASS(BlocCandidateRow)
public:
    // The seven components, in the order the score tooltip lists their points.
    enum Label : int32_t
    {
        kLeader = 0,
        kRelation = 1,
        kDistance = 2,
        kSameBloc = 3,
        kCivilisation = 4,
        kTotal = 5,
        kLeadership = 6,
        kLabelCount = 7,
    };

    // State.
    BlocCandidate* candidate = nullptr;
    scriptrt::List<scriptrt::String*>* labels = nullptr;

    // The base's start-up, then the seven label texts.
    void SetUp() override;
    BlocCandidate* GetCandidate() const { return candidate; }
    void SetCandidate(BlocCandidate* value) { candidate = value; }
    // The label format of the component; the texts are looked up first when the row has not woken yet.
    scriptrt::String* GetLabel(Label which);

private:
    void LoadLabels();
};
} // namespace Game
