#pragma once

// The nation's score (kind 1): the world ranking orders nations by it first. It also carries the
// tribute a bloc leader collects from its members, which the nation's monthly score adds.

#include "Game/Modules/IntValueModule.h"

namespace Game
{
class ScoreModule : public IntValueModule
{
    SCRIPTRT_MANAGED_CLASS(ScoreModule)
public:
    static constexpr int32_t kKind = 1;

    static ScoreModule* New(int32_t kind, Nation* owner);
    static ScoreModule* Of(NationModule* module) { return NationModule::As<ScoreModule>(module); }

    float rate = 0.0f;      // share of each member's province value total
    float collected = 0.0f; // the tribute, recomputed

    // The base setter; a change of the player's score ranks the world again.
    void SetValue(int32_t x) override;
    // value x (x + 1), rounded down.
    void Grow(float x);
    float GetRate() override { return rate; }
    void SetRate(float x);
    // The tribute from the bloc's members recomputed. (also called BlocValueModule::Recompute)
    void Recalculate();
    // 0 for rate 0; otherwise the tribute times the world scale.
    float GetIncome() const;
    float GetMonthlyScore() override { return GetIncome(); }
    // The tribute of the bloc's members at the rate: 0 for a nation that leads no bloc.
    float ComputeTribute(float tributeRate) const;

    void WriteBinary(BinaryWriter& writer) override;
    void ReadBinary(BinaryReader& reader) override;
    void AddToStateHash(StateHash& hash) const override;
};
} // namespace Game
