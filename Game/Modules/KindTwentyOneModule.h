#pragma once

// The state set's kind-21 module: a float with a daily step, and a flag per other nation (clear for
// every nation until set, and always for its owner). Its state stays out of the nation snapshot.

#include "Game/Model/Base/GameList.h"
#include "Game/Modules/FloatValueModule.h"

namespace Game
{
class KindTwentyOneModule : public FloatValueModule
{
    SCRIPTRT_MANAGED_CLASS(KindTwentyOneModule)
public:
    static constexpr int32_t kKind = 21;

    static KindTwentyOneModule* New(int32_t kind, Nation* owner);
    static KindTwentyOneModule* Of(NationModule* module);

    // False for none and for the owner.
    bool HasFlagFor(const Nation* nation) const;
    // The owner and none are never flagged.
    void SetFlagFor(Nation* nation, bool flag);

private:
    GameList<Nation*> flagged;
};
} // namespace Game
