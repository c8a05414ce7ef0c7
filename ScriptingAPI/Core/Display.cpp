/*
 * Keeps the script-visible list of displays and answers size, mouse and cursor queries through
 * engine calls. The list getters and RecreateDisplayList first run a one-time initialiser that
 * makes a single default display, so the static fields are filled before use. RecreateDisplayList
 * then swaps in wrappers around the engine's native pointers. It does not notify anyone: listeners
 * hear of a change only through a separate call to FireDisplaysUpdated.
 */
#include "ScriptingAPI/Core/Display.h"

#include <atomic>

#include "Runtime/Core/Math/SaturatingTrunc.h"
#include "ScriptingAPI/Binding/InternalCall.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace VantoEngine
{
namespace
{
// The size calls take the native pointer rather than the Display object and write width and height
// together, so each getter asks for both and returns one.
const Binding::InternalCall<void(void*, int32_t*, int32_t*)>
    s_DisplayRenderingExt("VantoEngine.Display::GetRenderingExtImpl(System.IntPtr,System.Int32&,System.Int32&)");
const Binding::InternalCall<void(void*, int32_t*, int32_t*)>
    s_DisplaySystemExt("VantoEngine.Display::GetSystemExtImpl(System.IntPtr,System.Int32&,System.Int32&)");
const Binding::InternalCall<int32_t(int32_t, int32_t, int32_t*, int32_t*)> s_DisplayRelativeMouseAt(
    "VantoEngine.Display::RelativeMouseAtImpl(System.Int32,System.Int32,System.Int32&,System.Int32&)");
const Binding::InternalCall<int32_t()> s_CursorLockState("VantoEngine.Cursor::get_lockState()");

// The class's static initialiser: one default display, which is also the main one.
void DisplayInitialize()
{
    // A function-local static runs its initialiser once, even with several threads arriving
    // together. If making the display raises, the static stays uninitialised and the next call
    // tries again.
    static const bool initialised = []
    {
        Display::displays = scriptrt::NewArray<Display*>(1);
        (*Display::displays)[0] = Display::New();
        Display::s_MainDisplay = (*Display::displays)[0];
        return true;
    }();
    (void)initialised;
}

} // namespace

scriptrt::TypedArray<Display*>* Display::displays = nullptr;
Display* Display::s_MainDisplay = nullptr;
// Held as the base Delegate type, whose slot the combine and remove helpers update through its
// address. Registration below gives the field its real delegate type.
scriptrt::Delegate* Display::onDisplaysUpdated = nullptr;

Display* Display::New()
{
    // A null native pointer stands for the default display, the one DisplayInitialize makes.
    return New(nullptr);
}

Display* Display::New(void* display)
{
    auto* made = static_cast<Display*>(scriptrt::ObjectNew(StaticClass()));
    if (made == nullptr)
        scriptrt::RaiseCoreException("OutOfMemoryException", "Out of memory making a display.");
    made->Construct(display);
    return made;
}

int32_t Display::get_renderingWidth()
{
    // Both start at 0, so a call that writes nothing yields a size of 0 rather than an
    // indeterminate value.
    int32_t width = 0, height = 0;
    s_DisplayRenderingExt(nativeDisplay, &width, &height);
    return width;
}

int32_t Display::get_renderingHeight()
{
    int32_t width = 0, height = 0;
    s_DisplayRenderingExt(nativeDisplay, &width, &height);
    return height;
}

int32_t Display::get_systemWidth()
{
    int32_t width = 0, height = 0;
    s_DisplaySystemExt(nativeDisplay, &width, &height);
    return width;
}

int32_t Display::get_systemHeight()
{
    int32_t width = 0, height = 0;
    s_DisplaySystemExt(nativeDisplay, &width, &height);
    return height;
}

Vector3 Display::RelativeMouseAt(Vector3 position)
{
    int32_t x = 0, y = 0;
    const int32_t index =
        s_DisplayRelativeMouseAt(SaturatingTruncToInt32(position.x), SaturatingTruncToInt32(position.y), &x, &y);
    // The z component carries the display index, not a depth: x 300 and y 200 on display 1 come
    // back as (300, 200, 1). The incoming z is ignored.
    return Vector3{static_cast<float>(x), static_cast<float>(y), static_cast<float>(index)};
}

scriptrt::TypedArray<Display*>* Display::get_displays()
{
    DisplayInitialize();
    return displays;
}

Display* Display::get_main()
{
    DisplayInitialize();
    return s_MainDisplay;
}

void Display::add_onDisplaysUpdated(DisplaysUpdatedDelegate* value)
{
    scriptrt::DelegateSlotCombine(&onDisplaysUpdated, value);
}

void Display::remove_onDisplaysUpdated(DisplaysUpdatedDelegate* value)
{
    scriptrt::DelegateSlotRemove(&onDisplaysUpdated, value);
}

void Display::RecreateDisplayList(scriptrt::TypedArray<void*>* nativeDisplays)
{
    // Must come first even though the list is about to be replaced. Otherwise the first later
    // get_displays or get_main would run the initialiser and overwrite the rebuilt list with the
    // default display.
    DisplayInitialize();
    if (nativeDisplays == nullptr)
        scriptrt::RaiseCoreException("NullReferenceException", "Object reference not set to an instance of an object");
    // The new list is filled completely before it is published, so a failure while making a
    // display leaves the old list and main display in place. Two native pointers give two
    // wrappers, and the first becomes the main display.
    auto* list = scriptrt::NewArray<Display*>(nativeDisplays->Length());
    if (list == nullptr)
        scriptrt::RaiseCoreException("OutOfMemoryException", "Out of memory making the display list.");
    for (size_t i = 0; i < nativeDisplays->Length(); ++i)
        (*list)[i] = New((*nativeDisplays)[i]);
    displays = list;
    // Tested after the list is published: an empty input leaves displays empty, keeps the previous
    // main display and raises the error.
    if (list->Length() == 0)
        scriptrt::RaiseCoreException("IndexOutOfRangeException", "Index was outside the bounds of the array.");
    s_MainDisplay = (*list)[0];
}

void Display::FireDisplaysUpdated()
{
    // A single load into a local, so the null test and the invoke see the same delegate even if a
    // listener is removed in between.
    scriptrt::Delegate* listeners =
        std::atomic_ref<scriptrt::Delegate*>(onDisplaysUpdated).load(std::memory_order_acquire);
    // The delegate takes no parameters, hence the null argument array.
    if (listeners != nullptr)
        scriptrt::DelegateInvoke(listeners, nullptr);
}

int32_t Cursor::get_lockState()
{
    return s_CursorLockState();
}

using DisplaysUpdatedDelegate = Display::DisplaysUpdatedDelegate;
// Registered on its own and linked as nested by Display: creating it never waits on Display.
SCRIPTRT_CLASS(DisplaysUpdatedDelegate, "VantoEngine.dll", "", "DisplaysUpdatedDelegate", scriptrt::Delegate)
{
    c.Sealed();
    scriptrt::DelegateSignature<void()>::Add(c);
}

SCRIPTRT_CLASS(Display, "VantoEngine.dll", "VantoEngine", "Display", scriptrt::ManagedObject)
{
    c.Nested(DisplaysUpdatedDelegate::StaticClass());
    c.AddField("nativeDisplay", &Display::nativeDisplay, scriptrt::kFieldPrivate);
    c.AddStaticField("displays", &Display::displays);
    c.AddStaticField("_mainDisplay", &Display::s_MainDisplay, scriptrt::kFieldPrivate);
    // The C++ field is typed as the base Delegate, so its script-visible type is set by hand to
    // the nested delegate class.
    c.AddStaticField("onDisplaysUpdated", &Display::onDisplaysUpdated, scriptrt::kFieldPrivate).type =
        &DisplaysUpdatedDelegate::StaticClass()->byValue;
    c.AddMethod<static_cast<void (Display::*)()>(&Display::Construct)>(".ctor");
    c.AddMethod<static_cast<void (Display::*)(void*)>(&Display::Construct)>(".ctor");
    c.AddMethod<&Display::get_renderingWidth>("get_renderingWidth");
    c.AddMethod<&Display::get_renderingHeight>("get_renderingHeight");
    c.AddMethod<&Display::get_systemWidth>("get_systemWidth");
    c.AddMethod<&Display::get_systemHeight>("get_systemHeight");
    c.AddMethod<&Display::RelativeMouseAt>("RelativeMouseAt");
    c.AddMethod<&Display::get_displays>("get_displays");
    c.AddMethod<&Display::get_main>("get_main");
    c.AddMethod<&Display::add_onDisplaysUpdated>("add_onDisplaysUpdated");
    c.AddMethod<&Display::remove_onDisplaysUpdated>("remove_onDisplaysUpdated");
    c.AddMethod<&Display::RecreateDisplayList>("RecreateDisplayList");
    c.AddMethod<&Display::FireDisplaysUpdated>("FireDisplaysUpdated");
}

SCRIPTRT_CLASS(Cursor, "VantoEngine.dll", "VantoEngine", "Cursor", scriptrt::ManagedObject)
{
    // Sealed and abstract together is how the runtime marks a static class: it can be neither
    // instantiated nor derived from.
    c.Sealed().Abstract();
    c.AddMethod<&Cursor::get_lockState>("get_lockState");
}
} // namespace VantoEngine
