#pragma once

// Offers the programs' objectives to the player: whether an objective may be offered now, the offers
// waiting for an answer (one per program), the programs waiting for their next objective, and the answer
// to an offer. Main thread only.

#include "Game/Model/Base/GameList.h"
#include "Shims/ScriptRuntime/CoreLibrary.h"

namespace Game
{
class NationalProgram;
class ScenarioObjective;

class ProgramObjectiveManager : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(ProgramObjectiveManager)
public:
    static ProgramObjectiveManager* New();
    // Null when the game has none.
    static ProgramObjectiveManager* GetCurrent();
    static void SetCurrent(ProgramObjectiveManager* manager);

    // For the player's nation: not bound to another nation, not in use, its first day has come, its
    // target resolved, it can start and, with its completion conditions prepared, is not complete yet.
    static bool CanOffer(ScenarioObjective* objective);
    bool HasOfferFor(const scriptrt::String* programKey) const;
    // The program's pending objective with the key (any offerable one for an empty key) is offered and
    // in use; false when none can be offered.
    bool Offer(NationalProgram* program, const scriptrt::String* objectiveKey, bool flag);
    // The answer: the objective is free again; declined, the program falls by the penalty and waits
    // for its next objective after the failure interval; in every case its offer is gone.
    void Answer(ScenarioObjective* objective, bool accepted, NationalProgram* program);

    const GameList<NationalProgram*>& GetWaiting() const { return waiting; }
    ScenarioObjective* GetOffer(const NationalProgram* program) const;

private:
    struct OfferEntry
    {
        NationalProgram* program;
        ScenarioObjective* objective;
    };
    GameList<OfferEntry> offers;
    GameList<NationalProgram*> waiting;
};
} // namespace Game
