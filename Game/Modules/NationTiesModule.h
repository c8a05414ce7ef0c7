#pragma once

// A nation's ties to the other nations, held by its state set. Scenario events flag a tie; a flagged
// tie closes the kind-7 item entries toward that nation.

#include "Game/Model/Base/GameList.h"
#include "Game/Modules/NationModule.h"

namespace Game
{
class NationTiesModule : public NationModule
{
    SCRIPTRT_MANAGED_CLASS(NationTiesModule)
public:
    // Bound to the owner without joining its module list (the state set holds it).
    static NationTiesModule* New(Nation* owner);

    // Nothing for a missing nation or the owner itself.
    void SetTieFlag(const Nation* nation, bool value);
    // False for a missing nation, the owner itself and a nation without a tie.
    bool HasTieFlag(const Nation* nation) const;
    // A scenario event naming a nation (surrounding white space ignored): a positive amount flags the
    // owner's tie with it, a negative one clears it, 0 and an unknown name change nothing.
    void OnFlagEvent(const scriptrt::String* nationName, float amount);

private:
    GameList<const Nation*> flagged; // the nations of the flagged ties
};
} // namespace Game
