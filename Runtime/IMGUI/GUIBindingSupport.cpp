/*
 * Turns missing GUI state, a bad display number or a null style address into a script exception,
 * so that callers get a reference and need no check of their own.
 */
#include "Runtime/IMGUI/GUIBindingSupport.h"

#include "Runtime/Scripting/NativeBindings.h"

namespace
{
[[noreturn]] void RaiseGUINotRunning()
{
    RaiseInvalidOperationException("The immediate-mode GUI is not running.");
}
} // namespace

GUIDisplayState& RequireCurrentGUIDisplayState()
{
    GUIDisplayState* state = GetCurrentGUIDisplayState();
    if (state == nullptr)
        RaiseGUINotRunning();
    return *state;
}

GUIDisplayState& RequireGUIDisplayState(int32_t display)
{
    // Tested first, so a stopped GUI is not reported as a bad display number.
    if (GetGUISharedState() == nullptr)
        RaiseGUINotRunning();
    GUIDisplayState* state = GetGUIDisplayState(display);
    if (state == nullptr)
        RaiseArgumentOutOfRangeException("GUI display %d is outside 0 to %d.", display, kGUIDisplayCount - 1);
    return *state;
}

GUIStyle& RequireGUIStyleAddress(void* address)
{
    if (address == nullptr)
        RaiseNullException("GetRef");
    return *static_cast<GUIStyle*>(address);
}
