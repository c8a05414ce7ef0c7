#pragma once

// Two percentages of the shown nation side by side: its kind-21 value (held to 0..1) and its economic
// tier's threshold, each times 100 with `decimals` places.

#include <cstdint>

#include "Game/UI/Foundation/ShownNationWidget.h"

namespace Game
{
class PercentPairLabel : public ShownNationWidget
{
    SCRIPTRT_MANAGED_CLASS(PercentPairLabel)
public:
    static constexpr const char* kNumberFormatPrefix = "F";
    // The first value, then the second.
    static constexpr const char* kPairFormat = "{0}% / {1}%";

    // Scene data.
    int32_t decimals = 1;

    // The fixed-point format of `decimals` places ("F1").
    scriptrt::String* GetNumberFormat() const;
    // Nothing without a shown nation; the shown nation's state set and tier record are needed.
    void Refresh() override;
};
} // namespace Game
