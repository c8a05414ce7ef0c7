#pragma once

// The kind-12 module of a nation's state set: the nation's capability, a base from its economic tier
// plus a bonus that actions and saves set. Its total decides whether the nation meets the requirement
// of its current level. (also called the secondary module)

#include "Game/Modules/NationModule.h"

namespace Game
{
class KeyedEntry;

class CapabilityModule : public NationModule
{
    SCRIPTRT_MANAGED_CLASS(CapabilityModule)
public:
    static constexpr int32_t kKind = 12;

    static CapabilityModule* New(int32_t kind, Nation* owner);
    // The module as this class; null for null and for a module of another class.
    static CapabilityModule* Of(NationModule* module) { return NationModule::As<CapabilityModule>(module); }

    int32_t base = 0;
    int32_t bonus = 0;
    float blocFactor = 0.0f; // the bloc leader's share factor; 0: no share
    int32_t blocShare = 0;

    // max(base + bonus + bloc share, 0), summed without overflow.
    int32_t GetTotal() const;
    int32_t GetBlocShare() const { return blocFactor != 0.0f ? blocShare : 0; }
    // The base, shown in the stat.
    void SetBase(int32_t value);
    void SetBlocFactor(float factor);
    // 0 until blocs exist: no nation leads a bloc.
    // For the bloc's leader: RoundToInt(factor x the sum, over members whose refreshed total exceeds
    // base + bonus, of (member's growth value / own growth value) x the excess); 0 otherwise and for a
    // leader without growth value.
    int32_t ComputeBlocShare(float factor) const;
    void RecalculateBlocShare();
    // The entry's requirement is at most the total; false without an entry.
    bool MeetsEntry(const KeyedEntry* entry) const;
    bool MeetsOwnEntry() const;

    // The base from the owner's tier record (0 without one).
    void OnDay() override;
    // The state set's daily test: the current level entry is met.
    bool IsSatisfied() override { return MeetsOwnEntry(); }
    float GetResultingValue(const scriptrt::String* fieldName, float amount) override;
    bool IsAvailable(const NationActionDefinition* definition) override;
    std::span<const char* const> GetStatNamesType() const override;
    void WriteBinary(BinaryWriter& writer) override;
    void ReadBinary(BinaryReader& reader) override;
    void AddToStateHash(StateHash& hash) const override;
    const ModuleMemberTable& GetMemberTable() const override;
};
} // namespace Game
