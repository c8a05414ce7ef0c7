#pragma once

// A button that pages a stepped panel by a fixed step; a step of 1 (forward) mirrors its arrow, so one
// arrow drawing serves both directions.

#include <cstdint>

#include "Game/UI/Foundation/NationComponent.h"

namespace Game
{
// A panel that shows one page of several and moves by steps, kept within its pages.
class SteppedPanel : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(SteppedPanel)
public:
    // Scene data.
    int32_t pageCount = 1;
    // State.
    int32_t page = 0;

    virtual void Step(int32_t step);
    int32_t GetPage() const { return page; }
};

class StepButton : public NationComponent
{
    SCRIPTRT_MANAGED_CLASS(StepButton)
public:
    // Scene data.
    VantoEngine::Transform* arrow = nullptr;
    int32_t step = 0;
    SteppedPanel* target = nullptr;

    void SetTarget(SteppedPanel* panel, int32_t value);
    void OnClick();

    int32_t GetStep() const { return step; }
    SteppedPanel* GetTarget() const { return target; }
};
} // namespace Game
