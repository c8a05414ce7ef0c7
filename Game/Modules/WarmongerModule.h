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
    static WarmongerModule* Of(NationModule* module);

    int32_t modifier1 = 0; // saved
    int32_t modifier2 = 0;

    // max(0, warmonger decay + both modifiers).
    int32_t GetDecay() const;
    // The points lose the decay, never below 0.
    void Update();
    void OnMonth() override { Update(); }
    // The points it holds already change nothing; any other request stores max(0, x).
    void SetValue(int32_t x) override;

    void WriteBinary(BinaryWriter& writer) override;
    void ReadBinary(BinaryReader& reader) override;
    void AddToStateHash(StateHash& hash) const override;
};
} // namespace Game
