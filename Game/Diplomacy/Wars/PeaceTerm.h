#pragma once

// One peace term of the war manager's list: designer data with its texts, its type (the effect), a fixed
// value, the points each side earns and two cost curves by economic size, and the rules that apply it to
// a winner and a loser. Types: 0 the loser takes the winner's system, 1 the loser is disarmed for a
// time, 2 provinces are ceded to the winner, 3 provinces become new nations, 4 and 5 the loser gives up
// the items of the bloc-scoring list or of the nation-object entry. Main thread only.

#include <cstdint>
#include <string>

#include "Game/Model/Base/GameList.h"
#include "Shims/ScriptRuntime/CoreLibrary.h"

namespace VantoEngine
{
class AnimationCurve;
}

namespace Game
{
class Nation;
class Province;
class WarManager;

class PeaceTerm : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(PeaceTerm)
public:
    static constexpr int32_t kSystem = 0;
    static constexpr int32_t kDisarm = 1;
    static constexpr int32_t kCession = 2;
    static constexpr int32_t kRelease = 3;
    static constexpr int32_t kBlocItems = 4;
    static constexpr int32_t kObjectItems = 5;

    // Both curves empty.
    static PeaceTerm* New(const char* identifier, const char* nameKey, bool isDefault);
    static PeaceTerm* New(int32_t type, int32_t value);

    // The name (the title) is the text of the name key, the empty text when no table holds the key. The
    // description texts take their keys' texts when those are not empty; the alternative title is the
    // title without a key of its own.
    void Localise();
    // The fixed value; 0 for the province terms, whose worth is the provinces'.
    int32_t GetValue() const;
    // The pattern's "{0}" and "{1}" filled; a disarm term's also "{2}" (the share in percent) and "{3}"
    // (the days).
    // The war manager's settings are read from `manager`, the session's when null.
    scriptrt::String* FormatDescription(const scriptrt::String* pattern, const std::string& first,
                                        const std::string& second, const WarManager* manager = nullptr) const;
    // The value of the nation's economy module, at which the cost curves are read; 0 without one.
    static float EconomicSize(const Nation* nation);
    // The winner's (or loser's) cost curve at the nation's economic size, rounded up; 0 without a curve.
    int32_t GetCost(const Nation* nation, bool winnerSide) const;
    // The amount a side of a negotiation gets: the giver's curve is the loser's, the receiver's the
    // winner's.
    int32_t GetAmountFor(const Nation* nation, bool giverCurve) const { return GetCost(nation, !giverCurve); }
    // The effect of the type on the two nations; false for the system term, true for every other type
    // (also those above 5, which do nothing).
    bool Apply(int32_t effect, Nation* winner, Nation* loser, const GameList<Province*>& cessions,
               const GameList<Province*>& releases, const WarManager* manager = nullptr) const;

    // The first nation of the list whose provinces hold the province; null when none.
    static Nation* FindProvinceHolder(const GameList<Nation*>& nations, const Province* province);
    // The loser's preparing orders of the items under the keys are cancelled.
    static void CancelItems(Nation* loser, scriptrt::List<scriptrt::String*>* keys);

    scriptrt::String* identifier = nullptr;
    scriptrt::String* nameKey = nullptr;
    scriptrt::String* name = nullptr; // the title; not saved
    bool isDefault = false;
    scriptrt::List<scriptrt::ManagedObject*>* objects = nullptr;
    scriptrt::String* alternativeTitle = nullptr; // not saved
    scriptrt::String* alternativeTitleKey = nullptr;
    scriptrt::String* description = nullptr; // not saved
    scriptrt::String* descriptionKey = nullptr;
    scriptrt::String* alternativeDescription = nullptr; // not saved
    scriptrt::String* alternativeDescriptionKey = nullptr;
    int32_t type = kSystem;
    int32_t value = 0;
    int32_t receiverPoints = 0;
    int32_t giverPoints = 0;
    VantoEngine::AnimationCurve* winnerCostCurve = nullptr;
    VantoEngine::AnimationCurve* loserCostCurve = nullptr;

private:
    static void ApplySystem(Nation* winner, Nation* loser);
    static void ApplyDisarm(Nation* loser, const WarManager* manager);
    static void ApplyCessions(Nation* winner, Nation* loser, const GameList<Province*>& cessions,
                              const WarManager* manager);
    static void ApplyReleases(Nation* winner, Nation* loser, const GameList<Province*>& releases,
                              const WarManager* manager);
};
} // namespace Game
