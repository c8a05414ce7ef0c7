#pragma once

// A kit label showing one of the two fractions of a nation's ratio figures as a percentage: the economic
// ratio (the default) or, with readsDebtRatio, the debt over the economy. The nation is the player's
// (usePlayer) or the focused-or-player one; nothing shows without the session's shown-nation info. A
// map-mode shortcut like the other HUD figures. Main thread only.

#include <cstdint>

#include "Game/UI/Map/MapModeShortcut.h"

namespace WidgetKit
{
class KitLabel;
} // namespace WidgetKit

namespace Game
{
class Nation;

class NationPercentLabel : public MapModeShortcut
{
    SCRIPTRT_MANAGED_CLASS(NationPercentLabel)
public:
    static constexpr const char* kDefaultPercentSign = "%";

    // Scene data.
    bool usePlayer = true;
    int32_t decimals = 1;
    bool readsDebtRatio = false;
    WidgetKit::KitLabel* label = nullptr;
    scriptrt::String* percentSign = nullptr;

    void Construct();
    // "F" followed by the decimals (a negative count reads as 0).
    scriptrt::String* GetFormat() const;
    // The shown fraction of the nation.
    float ReadFraction(const Nation& nation) const;
    // Nothing without shown-nation info, a nation with a state set, or a label.
    void Refresh();
    void OnEnable() { Refresh(); }
};
} // namespace Game
