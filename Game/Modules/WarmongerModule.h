#pragma once

// A nation's warmonger points (kind 4): an integer never below 0 that the monthly step lowers by the
// war manager's decay plus two modifiers.

#include "Game/Modules/IntValueModule.h"

namespace Game
{
class WarmongerModule : public IntValueModule
{
    SCRIPTRT_MANAGED_CLASS(WarmongerModule)
public:
    static constexpr int32_t kKind = 4;

    static WarmongerModule* New(int32_t kind, Nation* owner);
    static WarmongerModule* Of(NationModule* module) { return NationModule::As<WarmongerModule>(module); }

    int32_t modifier1 = 0; // saved
    int32_t modifier2 = 0;

    // max(0, warmonger decay + both modifiers).
    int32_t GetDecay() const;
    // The points lose the decay, never below 0.
    void Update();
    void OnMonth() override { Update(); }
    // The points it holds already change nothing; any other request stores max(0, x), and the
    // relations manager recomputes the attitude terms of the nation's pairs.
    void SetValue(int32_t x) override;
    // How `judge` (its stage record's judgement steps) weighs these points; 0 when its record does not
    // judge.
    float GetWarmongerRelationValue(const Nation* judge) const;
    // An event's war on the nation of the first name, else of the second: the owner attacks. A war
    // between computer-led nations opens its front at once; the player's own declaration makes the
    // front and leaves its start to the player; a war on the player opens no front here. False when
    // neither name gives a target other than the owner, or no war starts.
    bool DeclareWarOnNamed(const scriptrt::String* firstName, const scriptrt::String* secondName);
    // DeclareWarOnNamed as the scenario action "DeclareWarOnNamed" (key text, then second text).
    const ModuleMemberTable& GetMemberTable() const override;

    void WriteBinary(BinaryWriter& writer) override;
    void ReadBinary(BinaryReader& reader) override;
    void AddToStateHash(StateHash& hash) const override;
};
} // namespace Game
