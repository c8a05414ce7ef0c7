#pragma once

// VantoEngine.UI.HorizontalLayoutGroup: a linear group that lays its children out in a row, left to right.

#include "UILibrary/Layout/LinearLayoutGroup.h"

namespace VantoEngine::UI
{
class HorizontalLayoutGroup final : public LinearLayoutGroup
{
    SCRIPTRT_MANAGED_CLASS(HorizontalLayoutGroup)
public:
    void ComputeHorizontalInput() override;
    void ComputeVerticalInput() override { ComputeAlongAxis(1, false); }
    void ApplyHorizontal() override { PlaceAlongAxis(0, false); }
    void ApplyVertical() override { PlaceAlongAxis(1, false); }
};
} // namespace VantoEngine::UI
