#pragma once

// Ranking inputs a test sets by hand: the nations in order, each one's economy and index, installed as
// the world cycle manager's inputs while the object lives.

#include <cstdint>
#include <map>

#include "Game/Rules/Ranking/WorldCycleManager.h"

namespace gametestsupport
{
class RankingTestInputs
{
public:
    RankingTestInputs()
    {
        Clear();
        Game::WorldCycleManager::SetRankingInputs({&ListNations, &EconomyOf, &IndexOf});
    }
    ~RankingTestInputs()
    {
        Game::WorldCycleManager::SetRankingInputs({});
        Clear();
    }
    RankingTestInputs(const RankingTestInputs&) = delete;
    RankingTestInputs& operator=(const RankingTestInputs&) = delete;

    // Adds `nation` last, with its index its place.
    static void Add(Game::Nation* nation, float economy)
    {
        index[nation] = static_cast<int32_t>(nations.size());
        economies[nation] = economy;
        nations.push_back(nation);
    }

    static inline Game::GameList<Game::Nation*> nations;
    static inline std::map<Game::Nation*, float> economies;
    static inline std::map<Game::Nation*, int32_t> index;

private:
    static void Clear()
    {
        nations.clear();
        economies.clear();
        index.clear();
    }
    static const Game::GameList<Game::Nation*>* ListNations() { return &nations; }
    static float EconomyOf(Game::Nation* nation) { return economies[nation]; }
    static int32_t IndexOf(Game::Nation* nation) { return index[nation]; }
};
} // namespace gametestsupport
