#pragma once

// The shown nation's stage in figures: the summary panel (the stage's name in the component's own
// label, the free budget and the capability against the stage's needs, two percentages and how far up
// the ladder the nation stands) and the value label of the nation's capability. Main thread only.

#include "Game/UI/Foundation/NationComponent.h"

namespace VantoEngine::UI
{
class Slider;
} // namespace VantoEngine::UI

namespace Game
{
class StageSummaryPanel : public NationComponent
{
    SCRIPTRT_MANAGED_CLASS(StageSummaryPanel)
public:
    // Scene data.
    VantoEngine::UI::Text* poolLabel = nullptr;
    VantoEngine::UI::Text* pointsLabel = nullptr;
    VantoEngine::UI::Text* stateSetPercentLabel = nullptr;
    VantoEngine::UI::Text* nationPercentLabel = nullptr;
    VantoEngine::UI::Slider* progressSlider = nullptr;

    void Refresh() override;
};

class StageValueLabel : public NationComponent
{
    SCRIPTRT_MANAGED_CLASS(StageValueLabel)
public:
    void Refresh() override;
};
} // namespace Game
