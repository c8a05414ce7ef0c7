#pragma once

// Two labels over figures of the shown nation (the player's, or with the flag off the nation the map
// focuses): its economy's output ratio against its economic tier's threshold, and the date its next
// stage period starts. Main thread only.

#include <cstdint>

#include "Game/UI/Map/MapModeFilter.h"

namespace WidgetKit
{
class KitLabel;
} // namespace WidgetKit

namespace Game
{
class NationFigureLabel : public MapModeFilter
{
    SCRIPTRT_MANAGED_CLASS(NationFigureLabel)
public:
    // The number format is this prefix and the decimals ("F2").
    static constexpr const char* kNumberFormatPrefix = "F";
    // The output ratio, the tier's threshold, the unit.
    static constexpr const char* kLabelFormat = "{0} / {1} {2}";
    static constexpr const char* kUnitKey = "figure.output.unit";

    // Scene data.
    bool usePlayerNation = true;
    int32_t decimals = 2;
    WidgetKit::KitLabel* label = nullptr;

    scriptrt::String* GetNumberFormat() const;
    // Needs the session's shown-nation reader, the shown nation's figures and the label.
    void Refresh();
};

class NationDateLabel : public MapModeFilter
{
    SCRIPTRT_MANAGED_CLASS(NationDateLabel)
public:
    // Scene data.
    bool usePlayerNation = true;
    WidgetKit::KitLabel* label = nullptr;

    // Needs the session's shown-nation reader, the shown nation and the label.
    void Refresh();
};
} // namespace Game
