#pragma once

// The parts each figure's breakdown tooltip explains, by kind, with their captions' text keys: scene data
// the builders give the tooltips of the Budget screen and of the HUD's figure bar. The kinds are the
// lines the modules write (see the tooltips' classes); the order is the order shown.

#include <cstdint>

namespace Game::Authoring
{
struct BreakdownPart
{
    int32_t kind;
    const char* captionKey;
};

inline constexpr const char* kCashHeaderKey = "breakdown.cash.header";
inline constexpr BreakdownPart kCashParts[] = {
    {0, "breakdown.cash.policy"}, {1, "breakdown.cash.leadership"}, {2, "breakdown.cash.members"},
    {4, "breakdown.cash.debt"},   {5, "breakdown.cash.bloc"},       {6, "breakdown.cash.upkeep"},
    {7, "breakdown.cash.stock"},  {8, "breakdown.cash.army"},
};
inline constexpr const char* kFreeBudgetHeaderKey = "breakdown.free.header";
inline constexpr BreakdownPart kFreeBudgetParts[] = {
    {0, "breakdown.free.base"},   {2, "breakdown.free.fixed"},   {6, "breakdown.free.members"},
    {7, "breakdown.free.leader"}, {3, "breakdown.free.host"},    {4, "breakdown.free.items"},
    {5, "breakdown.free.army"},   {8, "breakdown.free.actions"},
};
inline constexpr const char* kPointsHeaderKey = "breakdown.points.header";
inline constexpr BreakdownPart kPointsParts[] = {
    {0, "breakdown.points.provinces"}, {1, "breakdown.points.level"},      {2, "breakdown.points.curve"},
    {6, "breakdown.points.fixed"},     {7, "breakdown.points.extra"},      {3, "breakdown.points.units"},
    {4, "breakdown.points.fee"},       {5, "breakdown.points.leadership"},
};
inline constexpr const char* kGrowthHeaderKey = "breakdown.growth.header";
inline constexpr BreakdownPart kGrowthParts[] = {
    {0, "breakdown.growth.base"},  {1, "breakdown.growth.policy"},   {2, "breakdown.growth.global"},
    {3, "breakdown.growth.drift"}, {4, "breakdown.growth.bloc"},     {5, "breakdown.growth.tier"},
    {6, "breakdown.growth.level"}, {7, "breakdown.growth.modifier"}, {8, "breakdown.growth.second"},
};
inline constexpr const char* kScoreHeaderKey = "breakdown.score.header";
inline constexpr BreakdownPart kScoreParts[] = {
    {6, "breakdown.score.sofar"},   {0, "breakdown.score.provinces"}, {1, "breakdown.score.leadership"},
    {2, "breakdown.score.tribute"}, {3, "breakdown.score.members"},   {4, "breakdown.score.growth"},
    {5, "breakdown.score.ranking"},
};
} // namespace Game::Authoring
