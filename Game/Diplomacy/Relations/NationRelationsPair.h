#pragma once

// The relation record of one unordered pair of nations: the two nations (which may leave play while
// the record stays), the twenty factor values, the day of the pair's last critical event and whether
// the two nations' blocs touch. The relation itself is computed from the factors on demand.

#include <algorithm>
#include <cstdint>

#include "Game/Diplomacy/Relations/RelationFactor.h"
#include "Game/Diplomacy/Relations/RelationPairKey.h"
#include "Shims/ScriptRuntime/CoreLibrary.h"

namespace Game
{
class BinaryReader;
class BinaryWriter;
class Nation;
class StateHash;
class WorldRegistry;

class NationRelationsPair : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(NationRelationsPair)
public:
    // Every factor 0; the indices taken from the nations (-1 for an empty record made for loading).
    static NationRelationsPair* New(Nation* first, Nation* second);
    static NationRelationsPair* NewEmpty() { return New(nullptr, nullptr); }

    float GetFactor(RelationFactor kind) const { return m_Factors[static_cast<int32_t>(kind)]; }
    void SetFactor(RelationFactor kind, float value)
    {
        m_Factors[static_cast<int32_t>(kind)] = value;
        m_SumStale = true;
    }
    void AddToFactor(RelationFactor kind, float amount)
    {
        m_Factors[static_cast<int32_t>(kind)] += amount;
        m_SumStale = true;
    }

    // 50 plus every factor plus, when both nations are present, each nation's relation bonus; 0..100.
    float GetTotal() const;
    // The same for a caller that read both nations' relation bonuses itself, the nations being the
    // record's first and second and both present.
    // Inline: the bloc scoring reads thousands of totals a month.
    float GetTotalWithBonuses(float firstBonus, float secondBonus) const
    {
        float sum = GetFactorSum();
        sum += firstBonus;
        sum += secondBonus;
        return std::clamp(sum, 0.0f, 100.0f);
    }
    // Asks the cache for what a total reads (while the sum is fresh): for a reader of thousands of
    // records, whose misses then overlap.
    void PrefetchTotal() const
    {
        __builtin_prefetch(&first);
        __builtin_prefetch(&m_SumStale);
    }
    // A present nation's relation bonus, as the total adds it.
    static float GetRelationBonusOf(const Nation* nation);
    bool HasBothNations() const;
    const Nation* GetFirstNation() const { return first; }
    const Nation* GetSecondNation() const { return second; }

    // Bits of rebelFlags.
    static constexpr int32_t kFirstIsRebel = 1;
    static constexpr int32_t kSecondIsRebel = 2;

    // The key of the record's two nations, rebel flags included.
    RelationPairKey GetKey() const;
    // The registry's nation of a saved side: a rebel nation's index is looked up among the rebels.
    static Nation* ResolveNation(const WorldRegistry* registry, int32_t index, bool rebel);

    // The saved form: indices, the rebel flags, factor 0, the critical day, twelve factors, the bloc contact, three
    // factors and then the whole list again (the second copy wins on reading). A read binds the nations
    // through the registry's indices (none without a registry).
    void Write(BinaryWriter& writer) const;
    void Read(BinaryReader& reader, const WorldRegistry* registry);
    // The whole factor list in kind order.
    void WriteValues(BinaryWriter& writer) const;
    void ReadValues(BinaryReader& reader);
    // Takes back what a save restores: factor 0, the two bloc effects and the critical day.
    void CopyPersistentFrom(const NationRelationsPair& source);
    // Those values all at their default (0), as a new pair has them: a save leaves such a pair out.
    bool HasDefaultPersistentValues() const;
    void ResetPersistentValues();
    // The saved form of a pair a save holds: indices, rebel flags, factor 0, the critical day and the
    // two bloc effects. A read binds the nations as Read does.
    static constexpr size_t kPersistentBytes = 3 * 4 + 4 + 4 + 2 * 4;
    void WritePersistent(BinaryWriter& writer) const;
    void ReadPersistent(BinaryReader& reader, const WorldRegistry* registry);

private:
    // The start both saved forms share: indices, rebel flags, factor 0 and the critical day.
    void WriteHead(BinaryWriter& writer) const;
    void ReadHead(BinaryReader& reader, const WorldRegistry* registry);
    // 50 plus every factor in kind order, the sum both totals start from.
    float GetFactorSum() const { return m_SumStale ? SumFactors() : m_FactorSum; }
    float SumFactors() const;

public:
    void AddToStateHash(StateHash& hash) const;

    int32_t firstIndex = -1;
    int32_t secondIndex = -1;
    Nation* first = nullptr;
    Nation* second = nullptr;

private:
    // The relation is read far more often than a factor changes (every bloc score reads every member
    // pair), so the sum is kept until a write; the same additions in the same order keep it bit-exact.
    // Beside the nations: a total reads the three, mostly from one cache line (PrefetchTotal).
    mutable float m_FactorSum = 50.0f;
    mutable bool m_SumStale = false;

public:
    // Which of the two indices number rebel nations (kept apart from the main ones); the third int of
    // both saved forms, 0 for two main nations, which is what every earlier save holds there.
    int32_t rebelFlags = 0;
    int32_t lastCriticalDay = 0;
    bool blocsInContact = false;

private:
    float m_Factors[kRelationFactorCount] = {};
};
} // namespace Game
