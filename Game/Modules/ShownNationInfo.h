#pragma once

// The scene's reader of the shown nation: the player's nation, or the nation the map camera focuses
// (the player's nation again when it focuses none, or when the focused nation was destroyed). The
// screens ask it with their own player flag on every refresh; shownNation is only the slot of the last
// focused-or-player answer, never read instead of asking. Headless, without a map camera, the answer
// is the player's nation. Main thread only; allocates nothing.

#include <cstdint>

#include "Game/Model/Session/SceneSingleton.h"
#include "ScriptingAPI/Core/NovaBehaviour.h"

namespace Game
{
class EconomicTierRecord;
class GameSession;
class Nation;

class ShownNationInfo : public VantoEngine::NovaBehaviour, public SceneSingleton<ShownNationInfo>
{
    SCRIPTRT_MANAGED_CLASS(ShownNationInfo)
public:
    // State.
    GameSession* session = nullptr;
    Nation* shownNation = nullptr;

    void Awake() { CacheSession(); }
    void CacheSession();
    bool HasSession() const;

    // Needs a current session (a null-reference failure otherwise); null when nothing is focused and
    // the session has no player nation yet.
    Nation* GetFocusedOrPlayerNation();
    // usePlayer: the player's nation, shownNation untouched.
    Nation* GetShownNation(bool usePlayer);

    // Figures of the shown nation (also called NationFigures); each needs the shown nation and the
    // modules it reads (a null-reference failure otherwise).
    // The world cycle manager's entry of the nation: the tier record its kind-26 module points at.
    EconomicTierRecord& GetIndexEntry(bool usePlayer);
    // The economy module's output ratio.
    float GetEconomyFigure(bool usePlayer);
    // The rate at which the nation's population (its provinces' second values) grows each month: its
    // province growth module's rate.
    float GetPopulationGrowth(bool usePlayer);
    // The calendar date on which the nation's next stage period starts.
    scriptrt::String* GetDateText(bool usePlayer);
    // The nation's debt, the stock its spending draws on, and its monthly charge; 0 without a debt module.
    int32_t GetSpendingValue(bool usePlayer);
    int32_t GetSpendingEffect(bool usePlayer);
    // The item upkeep the nation pays (its state set's upkeep); 0 without a state set.
    int32_t GetItemUpkeepCharge(bool usePlayer);

private:
    Nation& RequireShownNation(bool usePlayer);
};
} // namespace Game
