/*
 * Exposes the display natives as static calls and registers Screen, Resolution and
 * ScreenOrientation with the script runtime. Screen keeps no state: a getter asks the engine on
 * each call, and a setter passes its argument on unchecked. Resolution is a plain record that the
 * natives hand back, singly or as array elements, and formatting it as text is its only work in
 * these lines. The shorter SetResolution goes through the longer one, so a single native serves
 * both.
 */
#include "ScriptingAPI/Settings/Screen.h"

#include "ScriptingAPI/Binding/InternalCall.h"
#include "ScriptingAPI/Core/InternalUtilities.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace VantoEngine
{
namespace
{
const Binding::InternalCall<int32_t()> s_ScreenWidth("VantoEngine.Screen::get_width()");
const Binding::InternalCall<int32_t()> s_ScreenHeight("VantoEngine.Screen::get_height()");
const Binding::InternalCall<float()> s_ScreenDpi("VantoEngine.Screen::get_dpi()");
const Binding::InternalCall<bool()> s_ScreenFullScreen("VantoEngine.Screen::get_fullScreen()");
const Binding::InternalCall<void(bool)> s_ScreenSetFullScreen("VantoEngine.Screen::set_fullScreen(System.Boolean)");
const Binding::InternalCall<ScreenOrientation()> s_ScreenOrientation("VantoEngine.Screen::get_orientation()");
const Binding::InternalCall<void(int32_t)>
    s_ScreenSetSleepTimeout("VantoEngine.Screen::set_sleepTimeout(System.Int32)");
// The elements are Resolution records laid side by side, so the 12-byte layout fixed in the header
// matters here too: element 2 starts 24 bytes into the data.
const Binding::InternalCall<scriptrt::TypedArray<Resolution>*()>
    s_ScreenResolutions("VantoEngine.Screen::get_resolutions()");
// The one native that returns its record by value (no by-reference step).
const Binding::InternalCall<Resolution()> s_ScreenCurrentResolution("VantoEngine.Screen::get_currentResolution()");
const Binding::InternalCall<void(int32_t, int32_t, bool, int32_t)>
    s_ScreenSetResolution("VantoEngine.Screen::SetResolution(System.Int32,System.Int32,System.Boolean,System.Int32)");
} // namespace

// Formats through the managed text formatter rather than a C++ one, so the result is a managed
// string that script can use directly.
scriptrt::String* Resolution::ToString() const
{
    // The formatter takes object references, so each integer is boxed into its own slot. A null
    // array is turned into an OutOfMemoryException before the first slot is written.
    ObjectArray* args = scriptrt::NewArray<scriptrt::ManagedObject*>(3);
    if (args == nullptr)
        scriptrt::RaiseCoreException("OutOfMemoryException", "Out of memory formatting a resolution.");
    (*args)[0] = scriptrt::ValueBox(scriptrt::ClassFor<int32_t>(), &m_Width);
    (*args)[1] = scriptrt::ValueBox(scriptrt::ClassFor<int32_t>(), &m_Height);
    (*args)[2] = scriptrt::ValueBox(scriptrt::ClassFor<int32_t>(), &m_RefreshRate);
    // Placeholders pick their slot by number, so the slots filled above must keep this order:
    // 1920, 1080 and 60 give 1920 x 1080 @ 60Hz.
    return TextFormatting::Format(scriptrt::StringNew("{0} x {1} @ {2}Hz"), args);
}

int32_t Screen::get_width()
{
    return s_ScreenWidth();
}

int32_t Screen::get_height()
{
    return s_ScreenHeight();
}

float Screen::get_dpi()
{
    return s_ScreenDpi();
}

bool Screen::get_fullScreen()
{
    return s_ScreenFullScreen();
}

void Screen::set_fullScreen(bool value)
{
    s_ScreenSetFullScreen(value);
}

ScreenOrientation Screen::get_orientation()
{
    return s_ScreenOrientation();
}

void Screen::set_sleepTimeout(int32_t value)
{
    s_ScreenSetSleepTimeout(value);
}

scriptrt::TypedArray<Resolution>* Screen::get_resolutions()
{
    return s_ScreenResolutions();
}

Resolution Screen::get_currentResolution()
{
    return s_ScreenCurrentResolution();
}

void Screen::SetResolution(int32_t width, int32_t height, bool fullscreen)
{
    // Callers that name no refresh rate send 0 as the preferred one.
    SetResolution(width, height, fullscreen, 0);
}

void Screen::SetResolution(int32_t width, int32_t height, bool fullscreen, int32_t preferredRefreshRate)
{
    s_ScreenSetResolution(width, height, fullscreen, preferredRefreshRate);
}

// Registered as a value type, so script holds the three integers themselves and not a reference to
// an object.
SCRIPTRT_VALUE_TYPE(Resolution, "VantoEngine.dll", "VantoEngine", "Resolution")
{
    // The fields are private to script, which reaches them through the accessors below, but they
    // still need registering because they make up the record's layout.
    c.AddField("m_Width", &Resolution::m_Width, scriptrt::kFieldPrivate);
    c.AddField("m_Height", &Resolution::m_Height, scriptrt::kFieldPrivate);
    c.AddField("m_RefreshRate", &Resolution::m_RefreshRate, scriptrt::kFieldPrivate);
    c.AddMethod<&Resolution::get_width>("get_width");
    c.AddMethod<&Resolution::set_width>("set_width");
    c.AddMethod<&Resolution::get_height>("get_height");
    c.AddMethod<&Resolution::set_height>("set_height");
    c.AddMethod<&Resolution::get_refreshRate>("get_refreshRate");
    c.AddMethod<&Resolution::set_refreshRate>("set_refreshRate");
    // Marked virtual so that it takes part in overriding the base ToString, which lets a call
    // through a plain object reference reach this text.
    c.AddMethod<&Resolution::ToString>("ToString", scriptrt::kMethodPublic | scriptrt::kMethodVirtual);
}

SCRIPTRT_CLASS(Screen, "VantoEngine.dll", "VantoEngine", "Screen", scriptrt::ManagedObject)
{
    // Sealed and abstract together is how the runtime's metadata describes a static class: it can
    // be neither derived from nor instantiated.
    c.Sealed().Abstract();
    c.AddMethod<&Screen::get_width>("get_width");
    c.AddMethod<&Screen::get_height>("get_height");
    c.AddMethod<&Screen::get_dpi>("get_dpi");
    c.AddMethod<&Screen::get_fullScreen>("get_fullScreen");
    c.AddMethod<&Screen::set_fullScreen>("set_fullScreen");
    c.AddMethod<&Screen::get_orientation>("get_orientation");
    c.AddMethod<&Screen::set_sleepTimeout>("set_sleepTimeout");
    c.AddMethod<&Screen::get_resolutions>("get_resolutions");
    c.AddMethod<&Screen::get_currentResolution>("get_currentResolution");
    // The casts tell the overloads apart by parameter list; script sees both as SetResolution.
    c.AddMethod<static_cast<void (*)(int32_t, int32_t, bool)>(&Screen::SetResolution)>("SetResolution");
    c.AddMethod<static_cast<void (*)(int32_t, int32_t, bool, int32_t)>(&Screen::SetResolution)>("SetResolution");
}
} // namespace VantoEngine

// No names are registered because the C++ enum declares none; values still pass through as 32-bit
// integers.
SCRIPTRT_ENUM(VantoEngine::ScreenOrientation, ScreenOrientation, "VantoEngine.dll", "VantoEngine", "ScreenOrientation")
{
}
