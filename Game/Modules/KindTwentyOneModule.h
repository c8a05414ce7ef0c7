#pragma once

// The state set's kind-21 module: a float with a daily step, and a record per other nation whose flag
// is the module's flag for that nation (clear for every nation until set, and always for its owner).
// Its state stays out of the nation snapshot.

#include <cstdint>

#include "Game/Model/Base/GameList.h"
#include "Game/Modules/FloatValueModule.h"

namespace Game
{
class NationFactorRecord;

class KindTwentyOneModule : public FloatValueModule
{
    SCRIPTRT_MANAGED_CLASS(KindTwentyOneModule)
public:
    static constexpr int32_t kKind = 21;

    static KindTwentyOneModule* New(int32_t kind, Nation* owner);
    static KindTwentyOneModule* Of(NationModule* module) { return NationModule::As<KindTwentyOneModule>(module); }

    // False for none and for the owner.
    bool HasFlagFor(const Nation* nation) const;
    // The owner and none are never flagged.
    void SetFlagFor(Nation* nation, bool flag);

    // The record of the nation; null for none, the owner and a nation without one.
    NationFactorRecord* FindRecord(const Nation* nation) const;
    // The same, made (with the nation and its index) when it is missing; null for none and the owner.
    NationFactorRecord* GetOrAddRecord(Nation* nation);
    const GameList<NationFactorRecord*>& GetRecords() const { return records; }

    // The records are not saved, so a saved state's hash leaves them out.
    void AddToStateHash(StateHash& hash) const override;

private:
    GameList<NationFactorRecord*> records; // in the order the nations first got one
};
} // namespace Game
