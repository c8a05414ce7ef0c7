#pragma once

// VantoEngine.UI.VerticalLayoutGroup: a linear group that lays its children out in a column, top to bottom.

#include "UILibrary/Layout/LinearLayoutGroup.h"

namespace VantoEngine::UI
{
class VerticalLayoutGroup final : public LinearLayoutGroup
{
    SCRIPTRT_MANAGED_CLASS(VerticalLayoutGroup)
public:
    void ComputeHorizontalInput() override;
    void ComputeVerticalInput() override { ComputeAlongAxis(1, true); }
    void ApplyHorizontal() override { PlaceAlongAxis(0, true); }
    void ApplyVertical() override { PlaceAlongAxis(1, true); }
};
} // namespace VantoEngine::UI
