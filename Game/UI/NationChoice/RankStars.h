#pragma once

// A nation's tier in a ranking shown as a row of stars: the first `starCount` star objects active, the
// rest inactive. The two subclasses take the count from the session's rankings: the economic ranking of
// the world cycle, and the war manager's strength tiers.

#include <cstdint>

#include "Game/UI/Foundation/NationComponent.h"
#include "Shims/ScriptRuntime/CoreLibrary.h"

namespace Game
{
class RankStars : public NationComponent
{
    SCRIPTRT_MANAGED_CLASS(RankStars)
public:
    // Scene data.
    scriptrt::List<VantoEngine::GameObject*>* stars = nullptr;
    // State.
    int32_t starCount = 0;

    void Construct();
    void Refresh() override { ShowStars(starCount); }
    // Every star object must be set.
    void ShowStars(int32_t count);
};

class IndexRankStars : public RankStars // the tier of the nation-index ranking
{
    SCRIPTRT_MANAGED_CLASS(IndexRankStars)
public:
    void Refresh() override;
};

class WarRankStars : public RankStars // the tier of the war manager's ranking
{
    SCRIPTRT_MANAGED_CLASS(WarRankStars)
public:
    void Refresh() override;
};
} // namespace Game
