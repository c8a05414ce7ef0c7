#pragma once

// The computer rule of kind 14: every few days a computer-led nation among the best ranked decides, by
// a chance drawn once per contest, whether to contribute to each running contest.

#include <cstdint>

#include "Game/Model/Base/GameList.h"
#include "Game/Rules/Computer/NationRule.h"

namespace Game
{
class Contest;
class ContestRegistry;
class GameClock;

class ContestAutoJoin : public NationRule
{
    SCRIPTRT_MANAGED_CLASS(ContestAutoJoin)
public:
    static constexpr int32_t kKind = 14;

    ContestAutoJoin();

    // The owner stored, then the session's clock and contest registry cached.
    void Init(NationController* owner) override;
    void Execute() override { OnDay(); }
    ContestAutoJoin* CreateFor(NationController* owner) const override;
    // The chance and the contests seen (by their places among the running ones), so that a loaded game
    // draws no chance the saved one would not have drawn. Restored after the registry's contests.
    void SaveState(NationRuleState& state) const override;
    void RestoreState(const NationRuleState& state) override;

    // On due days, for a nation among the top ones: each running contest seen for the first time draws
    // the chance (bounds clamped to 0..100); each is then joined when a draw of 0..100 does not pass the
    // chance, with one contribution (which fails quietly on cooldown or without the money).
    void OnDay();
    // The nation is among the first `topCount` of the ranking.
    bool IsAmongTopNations() const;

    int32_t GetChance() const { return chance; }

    // Designer data.
    int32_t intervalDays = 10;
    int32_t topCount = 10;
    int32_t minChance = 10;
    int32_t maxChance = 90;

private:
    GameClock* clock = nullptr;
    ContestRegistry* registry = nullptr;
    int32_t chance = 0;
    GameList<Contest*> seenContests;
};
} // namespace Game
