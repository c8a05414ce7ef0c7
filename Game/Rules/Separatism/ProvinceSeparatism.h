#pragma once

// The separatism of one province of the player's nation whose culture the nation does not share: its
// level and countdown, its culture conversion, what calming and converting cost, and the two stability
// terms the province reads from it. The province links back to its record. Costs are paid from the
// owner's treasury (money) and primary value.

#include <cstdint>

#include "Shims/ScriptRuntime/CoreLibrary.h"

namespace Game
{
class CultureConversion;
class Nation;
class Province;
class ScenarioEventManager;
class SeparatismLevel;
class SeparatismManager;

class ProvinceSeparatism : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(ProvinceSeparatism)
public:
    // At the level with its whole countdown, a conversion not started, the civilisation tested against
    // the player's nation, and linked to the province.
    static ProvinceSeparatism* New(Province* province, SeparatismLevel* level, SeparatismManager* manager,
                                   ScenarioEventManager* events = nullptr, Nation* player = nullptr);
    // A record read from a saved game: found again by its province key (ResolveAfterLoad).
    static ProvinceSeparatism* NewLoaded(scriptrt::String* provinceKey, SeparatismLevel* level, int32_t daysLeft,
                                         SeparatismManager* manager, ScenarioEventManager* events,
                                         int32_t conversionState, int32_t conversionDaysLeft);

    SeparatismManager* manager = nullptr;
    Province* province = nullptr;
    SeparatismLevel* level = nullptr;
    int32_t daysLeft = 0;
    ScenarioEventManager* eventManager = nullptr;
    CultureConversion* conversion = nullptr;
    scriptrt::String* provinceKey = nullptr; // of a saved record, until it is resolved
    bool differentCivilisation = false;

    // The province by its saved key, linked and its civilisation tested for its owner; none when the
    // key is no longer in the world.
    void ResolveAfterLoad();
    // One day: a countdown run out rises one level (its events, the alert from the threshold on), or in
    // the last level starts again and answers true; then the conversion's day and the countdown.
    bool OnDay();
    // The new level's event, when its pick names one.
    void TriggerLevelEvents();
    // The province's civilisation is not one of the nation's (false without a nation).
    bool IsDifferentCivilisation(const Nation* nation) const;

    // ---- Calming ----
    // The current level's cost (0 at the first level or without one).
    int32_t GetCalmCost() const;
    // The current level's cost and every lower level's, down to the first.
    int32_t GetFullCalmCost() const;
    // The owner's treasury covers the calm cost.
    bool CanCalm() const;
    // Back to the first level, paid unless free (nothing when it cannot be paid); off the alerts below
    // the threshold.
    void Calm(bool free);
    // Back to the first level, the full cost paid without a test (callers test it).
    void CalmFully();
    // The player's calming: back to the first level when the owner's treasury covers the full cost, which
    // it then pays; nothing at the first level or short of money.
    void CalmCompletely();

    // ---- Conversion ----
    int32_t GetConversionMoneyCost() const;
    int32_t GetConversionSecondCost() const;
    // True once started (so that it can be cancelled); otherwise the owner's primary value covers the
    // second cost.
    bool CanConvert() const;
    // Starts a conversion not started that can be paid: both costs are taken.
    void StartConversion();
    // A running conversion stops; nothing is refunded.
    void CancelConversion();
    int32_t GetConversionDuration() const;
    int32_t GetConversionDaysLeft() const;
    float GetConversionProgress() const;

    // The level's province modifier (0 without a level).
    float GetLevelModifier() const;
    // The manager's conversion modifier while the conversion runs, else 0.
    float GetConversionModifier() const;
    Province* GetProvince() const { return province; }
    SeparatismLevel* GetLevel() const { return level; }
    CultureConversion* GetConversion() const { return conversion; }
    bool IsDifferentCivilisation() const { return differentCivilisation; }
    int32_t GetDaysLeft() const { return daysLeft; }
    // Back to the first level of its chain with that level's whole countdown (nothing without a level).
    void ResetToFirstLevel();

private:
    // Back to the first level with its countdown; off the alerts below the threshold.
    void ReturnToFirstLevel();
};
} // namespace Game
