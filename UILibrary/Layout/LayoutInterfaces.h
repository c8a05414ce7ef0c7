#pragma once

// The automatic layout's contract: components that have sizes to offer (layout sources), components
// that set rectangles (drivers: groups drive their children's, self drivers their own), and components
// that take their object out of the parent group's layout (exclusions). An implementing class registers
// the interface and members of these names with these parameter classes; the layout calls them through
// the members below, each resolved once per class and reaching a C++ member directly.
//
// A size query answering a negative value has no opinion on that size. Axis 0 is horizontal.

#include <cstdint>

#include "Shims/ScriptRuntime/Metadata.h"

namespace VantoEngine::UI
{
// VantoEngine.UI.ILayoutSource: `ComputeHorizontalInput()`, `ComputeVerticalInput()` (work out the
// sizes along the axis, children already done), `get_minWidth()`, `get_preferredWidth()`,
// `get_flexibleWidth()`, `get_minHeight()`, `get_preferredHeight()`, `get_flexibleHeight()` (floats) and
// `get_priority()` (int: the higher wins where several sources have an opinion).
struct ILayoutSource
{
    SCRIPTRT_MANAGED_CLASS(ILayoutSource)
public:
    static void CallComputeHorizontalInput(scriptrt::ManagedObject* source);
    static void CallComputeVerticalInput(scriptrt::ManagedObject* source);
    static float CallMinWidth(scriptrt::ManagedObject* source);
    static float CallPreferredWidth(scriptrt::ManagedObject* source);
    static float CallFlexibleWidth(scriptrt::ManagedObject* source);
    static float CallMinHeight(scriptrt::ManagedObject* source);
    static float CallPreferredHeight(scriptrt::ManagedObject* source);
    static float CallFlexibleHeight(scriptrt::ManagedObject* source);
    static int32_t CallPriority(scriptrt::ManagedObject* source);
};

// VantoEngine.UI.ILayoutDriver: `ApplyHorizontal()`, `ApplyVertical()` (set the rectangles it drives
// along the axis).
struct ILayoutDriver
{
    SCRIPTRT_MANAGED_CLASS(ILayoutDriver)
public:
    static void CallApplyHorizontal(scriptrt::ManagedObject* driver);
    static void CallApplyVertical(scriptrt::ManagedObject* driver);
};

// VantoEngine.UI.ILayoutGroupDriver: a driver of its children's rectangles; adds nothing to ILayoutDriver.
struct ILayoutGroupDriver
{
    SCRIPTRT_MANAGED_CLASS(ILayoutGroupDriver)
};

// VantoEngine.UI.ILayoutSelfDriver: a driver of its own rectangle; adds nothing to ILayoutDriver.
struct ILayoutSelfDriver
{
    SCRIPTRT_MANAGED_CLASS(ILayoutSelfDriver)
};

// VantoEngine.UI.ILayoutExclusion: `get_ignored()` true takes the object's rectangle out of its parent
// group's layout.
struct ILayoutExclusion
{
    SCRIPTRT_MANAGED_CLASS(ILayoutExclusion)
public:
    static bool CallIgnored(scriptrt::ManagedObject* element);
};
} // namespace VantoEngine::UI
