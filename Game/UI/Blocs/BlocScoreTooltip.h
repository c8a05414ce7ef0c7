#pragma once

// The score breakdown of a bloc candidate, component by component, on its row's tooltip: the six
// weights scaled by a multiplier, a separator, then the seven points. Shown only while the bloc scoring
// shows breakdowns. Main thread only.

#include "Game/UI/Foundation/NationComponent.h"

namespace Game
{
class BlocCandidateRow;

// also called IntegrationBreakdownTooltip
class BlocScoreTooltip : public NationComponent
{
    SCRIPTRT_MANAGED_CLASS(BlocScoreTooltip)
public:
    // The separator line, and the number format of the point lines.
    static constexpr const char* kSeparator = "----";
    static constexpr const char* kPointsFormat = "F1";

    // Scene data.
    float decimals = 2.0f;
    float multiplier = 100.0f;
    // State.
    BlocCandidateRow* row = nullptr;

    bool FillTooltip() override;
    // "F<decimals>".
    scriptrt::String* GetNumberFormat() const;
    // The label format filled with value x multiplier in the number format.
    void AddWeightLine(scriptrt::String* labelFormat, float value);
    // The label format filled with the value in the points format.
    void AddPointsLine(scriptrt::String* labelFormat, float value);

    BlocCandidateRow* GetRow() const { return row; }
    void SetRow(BlocCandidateRow* value) { row = value; }
};
} // namespace Game
