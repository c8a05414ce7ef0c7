#pragma once

// A tooltip over a pair of nations (a notice naming two parties, a war row): the war screen describes
// what stands between them. Off while disabled; empty while either nation is missing. Main thread only.

#include "Game/UI/Foundation/NationComponent.h"

namespace Game
{
class Nation;

class WarPairTooltip : public NationComponent
{
    SCRIPTRT_MANAGED_CLASS(WarPairTooltip)
public:
    // State.
    Nation* firstNation = nullptr;
    Nation* secondNation = nullptr;
    bool enabled = true;

    void SetNations(Nation* first, Nation* second);
    bool IsEnabled() const { return enabled; }
    void SetEnabled(bool value) { enabled = value; }
    bool FillTooltip() override;
};
} // namespace Game
