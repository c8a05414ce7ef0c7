/*
 * Fills the director's entries in the player loop's function table with plain functions that look
 * the scheduler up again on each call, so they do nothing in a frame without one. The slot number
 * is a template argument, which gives each stage its own parameterless function. Stages 2 and 5
 * run even when the world is not playing; stages 0, 1, 3 and 4 and the fixed-time step do not.
 */
#include "Runtime/Player/DirectorLoopSlots.h"

#include "Runtime/Animation/DirectorScheduler.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Player/PlayerLoop.h"

namespace
{
template <uint32_t Slot> void EvaluateDirectorSlot()
{
    if (DirectorScheduler* director = GetDirectorSchedulerPtr())
        director->EvaluateSlot(Slot);
}

template <uint32_t Slot> void EvaluateDirectorSlotWhilePlaying()
{
    if (IsWorldPlayingThisFrame())
        EvaluateDirectorSlot<Slot>();
}

void DirectorBeginFrameHook()
{
    if (DirectorScheduler* director = GetDirectorSchedulerPtr())
        director->BeginFrame();
}

void DirectorFixedTimeHook()
{
    if (DirectorScheduler* director = GetDirectorSchedulerPtr(); director != nullptr && IsWorldPlayingThisFrame())
        director->FixedStepTime();
}

void DirectorRenderStageHook()
{
    // The order of the tests matters: GetGfxDevice is reached only once a device is known to
    // exist.
    if (IsRenderingEnabled() && IsGfxDeviceCreated() && GetGfxDevice().IsInsideFrame())
        EvaluateDirectorSlot<6>();
}
} // namespace

void InstallDirectorLoopSlots()
{
    PlayerLoopFunction* frame = GetPlayerLoopSlots().frame;
    frame[kDirectorBeginFrame] = &DirectorBeginFrameHook;
    frame[kDirectorFixedTime] = &DirectorFixedTimeHook;
    frame[kDirectorFixedStage0] = &EvaluateDirectorSlotWhilePlaying<0>;
    frame[kDirectorFixedStage1] = &EvaluateDirectorSlotWhilePlaying<1>;
    frame[kDirectorStage2] = &EvaluateDirectorSlot<2>;
    frame[kDirectorStage3] = &EvaluateDirectorSlotWhilePlaying<3>;
    frame[kDirectorStage4] = &EvaluateDirectorSlotWhilePlaying<4>;
    frame[kDirectorStage5] = &EvaluateDirectorSlot<5>;
    frame[kDirectorStage6] = &DirectorRenderStageHook;
}
