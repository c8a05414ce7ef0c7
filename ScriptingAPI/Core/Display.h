#pragma once

// VantoEngine.Display: the displays the engine reports (the default one until it first does), and
// VantoEngine.Cursor's lock state. The engine replaces the list with RecreateDisplayList and then tells
// the subscribers of onDisplaysUpdated through FireDisplaysUpdated.

#include <cstdint>

#include "ScriptingAPI/Math/Vector3.h"
#include "Shims/ScriptRuntime/Delegates.h"

namespace VantoEngine
{
class Display final : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(Display)
public:
    // Display.DisplaysUpdatedDelegate(): no parameters, no result.
    class DisplaysUpdatedDelegate final : public scriptrt::Delegate
    {
        SCRIPTRT_MANAGED_CLASS(DisplaysUpdatedDelegate)
    };

    static Display* New();                    // the default display (pointer zero)
    static Display* New(void* nativeDisplay); // one the engine reported
    void Construct() { nativeDisplay = nullptr; }
    void Construct(void* display) { nativeDisplay = display; }

    int32_t get_renderingWidth();
    int32_t get_renderingHeight();
    int32_t get_systemWidth();
    int32_t get_systemHeight();
    // (relative x, relative y, display index) of a screen position; x and y truncate toward zero.
    static Vector3 RelativeMouseAt(Vector3 inputMouseCoordinates);

    static scriptrt::TypedArray<Display*>* get_displays();
    static Display* get_main();
    static void add_onDisplaysUpdated(DisplaysUpdatedDelegate* value);
    static void remove_onDisplaysUpdated(DisplaysUpdatedDelegate* value);

    // Called by the engine. An empty list raises IndexOutOfRangeException after the list was replaced.
    static void RecreateDisplayList(scriptrt::TypedArray<void*>* nativeDisplays);
    static void FireDisplaysUpdated();

    void* nativeDisplay = nullptr;

    // Static fields, made by the class's initialiser on first use (collector roots).
    static scriptrt::TypedArray<Display*>* displays;
    static Display* s_MainDisplay;
    static scriptrt::Delegate* onDisplaysUpdated;
};

class Cursor final : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(Cursor)
public:
    static int32_t get_lockState(); // the engine's 32-bit lock-state value
};
} // namespace VantoEngine
