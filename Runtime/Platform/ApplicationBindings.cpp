// The natives of the scripting API's VantoEngine.Application, SystemInfo, Screen, Cursor and
// Display: each reads one fact from the engine, the platform layer or the shell, or forwards one
// request.
#include "Runtime/Platform/ApplicationBindings.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "Runtime/Core/Callbacks/EngineCallbacks.h"
#include "Runtime/Core/Utilities/EngineVersion.h"
#include "Runtime/Files/ApplicationFolders.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Platform/ApplicationInfo.h"
#include "Runtime/Platform/DeviceInfo.h"
#include "Runtime/Platform/DisplayExtents.h"
#include "Runtime/Platform/PlatformIdentity.h"
#include "Runtime/Platform/PlatformQueries.h"
#include "Runtime/Platform/ScreenManager.h"
#include "Runtime/Player/PlayerPause.h"
#include "Runtime/Scripting/CommonScriptingClasses.h"
#include "Runtime/Scripting/NativeBindings.h"
#include "Runtime/Scripting/ScriptingArrays.h"
#include "Runtime/Settings/BuildSettings.h"
#include "Runtime/Settings/PlayerSettings.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace
{
// The system may not tell: scripts get empty text rather than null.
ScriptingString* NewStringOrEmpty(const char* text)
{
    // Used for the device identifier, name and model, whose sources hand out a plain C string that
    // may be null.
    return CreateScriptingStringFromCString(text != nullptr ? text : "");
}

// Dereferences the manager without a check, so a ScreenManager must be installed before a script
// reaches a Screen or Cursor native. The tests do this with SetScreenManager.
ScreenManager& Screen()
{
    return *GetScreenManagerPtr();
}

// ---- Application ----------------------------------------------------------------------------------

void Application_Quit()
{
    // Quitting only raises two flags; the shutdown itself happens in a later player loop step,
    // which ends by calling the shell's quit handler. The calling script therefore keeps running
    // after this returns. With no input manager the request is dropped.
    if (InputManager* input = GetInputManagerPtr())
    {
        input->SetQuitRequested(true);
        input->SetUnloadRequested(true);
    }
}

bool Application_GetIsPlaying()
{
    return IsWorldPlaying();
}

bool Application_GetIsEditor()
{
    // Constant, because this runtime is a player; scripts use it to skip their editor-only
    // branches.
    return false;
}

int32_t Application_GetPlatform()
{
    return GetRuntimePlatform();
}

void Application_SetRunInBackground(bool runInBackground)
{
    SetRunInBackground(runInBackground);
}

ScriptingString* Application_GetDataPath()
{
    return ScriptingStringNew(GetDataFolderPath());
}

ScriptingString* Application_GetStreamingAssetsPath()
{
    return ScriptingStringNew(GetStreamingAssetsPath());
}

// Reading this property has a side effect: the folder exists afterwards. When it cannot be created
// the script gets empty text, so an empty result means there is nowhere to store files.
ScriptingString* Application_GetPersistentDataPath()
{
    return ScriptingStringNew(GetPersistentDataPath());
}

ScriptingString* Application_GetVantoVersion()
{
    return CreateScriptingStringFromCString(GetEngineVersionText());
}

ScriptingString* Application_GetVersion()
{
    return ScriptingStringNew(GetBundleVersion());
}

ScriptingString* Application_GetCloudProjectId()
{
    const PlayerSettings* settings = GetPlayerSettingsPtr();
    // Without player settings the script still gets an empty string and needs no null check.
    return settings != nullptr ? ScriptingStringNew(settings->cloudProjectId) : CreateScriptingStringFromCString("");
}

void Application_OpenURL(ICallString url)
{
    // The view passed on points into this local UTF-8 copy, so the copy has to outlive the call.
    // The length travels with the view, so nothing here relies on a terminator.
    const EngineString text = url.ToUTF8();
    OpenURL(std::string_view(text.data(), text.size()));
}

// A new rate also reaches the handler set with SetFrameRateChangeHandler: setting 45 calls it once
// with 45.
void Application_SetTargetFrameRate(int32_t framesPerSecond)
{
    SetTargetFrameRate(framesPerSecond);
}

int32_t Application_GetSystemLanguage()
{
    return GetSystemLanguage();
}

// Forwards to the function at the end of this file, which tolerates repeated calls with the same
// value.
void Application_SetLogCallbackDefined(bool defined)
{
    SetLogCallbackDefined(defined);
}

int32_t Application_GetInternetReachability()
{
    return GetInternetReachability();
}

// Each entry pairs a member name with an untyped address. The casts erase the signatures, so
// parameter and return types must agree with the managed declarations by hand: a mismatch compiles
// and only goes wrong when a script makes the call. A property getter is listed as get_ plus its
// name, a setter as set_ plus its name, and a method under its bare name.
const InternalCallEntry kApplicationCalls[] = {
    {"Quit", reinterpret_cast<const void*>(&Application_Quit)},
    {"get_isPlaying", reinterpret_cast<const void*>(&Application_GetIsPlaying)},
    {"get_isEditor", reinterpret_cast<const void*>(&Application_GetIsEditor)},
    {"get_platform", reinterpret_cast<const void*>(&Application_GetPlatform)},
    {"set_runInBackground", reinterpret_cast<const void*>(&Application_SetRunInBackground)},
    {"get_dataPath", reinterpret_cast<const void*>(&Application_GetDataPath)},
    {"get_streamingAssetsPath", reinterpret_cast<const void*>(&Application_GetStreamingAssetsPath)},
    {"get_persistentDataPath", reinterpret_cast<const void*>(&Application_GetPersistentDataPath)},
    {"get_vantoVersion", reinterpret_cast<const void*>(&Application_GetVantoVersion)},
    {"get_version", reinterpret_cast<const void*>(&Application_GetVersion)},
    {"get_cloudProjectId", reinterpret_cast<const void*>(&Application_GetCloudProjectId)},
    {"OpenURL", reinterpret_cast<const void*>(&Application_OpenURL)},
    {"set_targetFrameRate", reinterpret_cast<const void*>(&Application_SetTargetFrameRate)},
    {"get_systemLanguage", reinterpret_cast<const void*>(&Application_GetSystemLanguage)},
    {"SetLogCallbackDefined", reinterpret_cast<const void*>(&Application_SetLogCallbackDefined)},
    {"get_internetReachability", reinterpret_cast<const void*>(&Application_GetInternetReachability)},
};
// A namespace-scope object whose constructor receives the class name and the table during static
// initialization, so no startup code has to name this file. After RegisterAllInternalCalls an
// entry resolves as class, two colons and member, for example VantoEngine.Application::Quit.
const InternalCallRegistrar s_ApplicationCalls("VantoEngine.Application", kApplicationCalls);

// ---- SystemInfo -----------------------------------------------------------------------------------

ScriptingString* SystemInfo_GetOperatingSystem()
{
    return ScriptingStringNew(GetOperatingSystemString());
}

int32_t SystemInfo_GetOperatingSystemFamily()
{
    return GetOperatingSystemFamily();
}

ScriptingString* SystemInfo_GetProcessorType()
{
    return ScriptingStringNew(GetProcessorTypeString());
}

int32_t SystemInfo_GetProcessorCount()
{
    return GetProcessorCount();
}

int32_t SystemInfo_GetSystemMemorySize()
{
    // Scripts read this as a signed 32-bit number of megabytes, hence the cast.
    return static_cast<int32_t>(GetPhysicalMemoryMB());
}

int32_t SystemInfo_GetGraphicsMemorySize()
{
    // The capability can be set from a floating-point number of megabytes; the cast drops any
    // fraction, so 512.0 becomes 512.
    return static_cast<int32_t>(GetGraphicsCaps().videoMemoryMB);
}

ScriptingString* SystemInfo_GetGraphicsDeviceName()
{
    return CreateScriptingStringFromCString(GetGraphicsCaps().rendererString.c_str());
}

ScriptingString* SystemInfo_GetGraphicsDeviceVendor()
{
    return CreateScriptingStringFromCString(GetGraphicsCaps().vendorString.c_str());
}

int32_t SystemInfo_GetGraphicsDeviceID()
{
    // Scripts get a signed integer, so an ID with its top bit set would show as negative there.
    return static_cast<int32_t>(GetGraphicsCaps().rendererID);
}

int32_t SystemInfo_GetGraphicsDeviceVendorID()
{
    return static_cast<int32_t>(GetGraphicsCaps().vendorID);
}

ScriptingString* SystemInfo_GetGraphicsDeviceVersion()
{
    return CreateScriptingStringFromCString(GetGraphicsCaps().versionString.c_str());
}

int32_t SystemInfo_GetGraphicsShaderLevel()
{
    return GetGraphicsCaps().shaderCaps;
}

bool SystemInfo_GetSupportsShadows()
{
    const BuildSettings* build = GetBuildSettingsPtr();
    // All three conditions must hold, tested in this order: build settings are loaded, the build
    // was made with shadows, and the device can draw them. The null test has to come first because
    // the second condition reads through the pointer. Without build settings the answer is false
    // even on a capable device.
    return build != nullptr && build->hasShadows && SupportsShadowsOnDevice(GetGraphicsCaps());
}

bool SystemInfo_GetSupportsRenderTextures()
{
    // Does not consult the capabilities: a device that reports zero supported render textures
    // still answers true here, and only the image effects query below turns false.
    return true;
}

bool SystemInfo_GetSupportsImageEffects()
{
    // The capability is a number rather than a flag; zero means no image effects and a positive
    // value means they are supported.
    return GetGraphicsCaps().supportsRenderTextures > 0;
}

bool SystemInfo_GetSupports3DTextures()
{
    return GetGraphicsCaps().supports3DTextures;
}

bool SystemInfo_GetSupportsComputeShaders()
{
    return GetGraphicsCaps().supportsComputeShaders;
}

bool SystemInfo_SupportsRenderTextureFormat(int32_t format)
{
    // The format indexes the table below, so it is checked at both ends first. Raising throws a
    // managed ArgumentException and the table read is not reached. With 23 formats, 22 is the last
    // one accepted, while 23 and -1 raise.
    if (format < 0 || format >= GraphicsCaps::kRenderTextureFormatCount)
        RaiseArgumentException("Failed SupportsRenderTextureFormat; format is not a valid RenderTextureFormat");
    return GetGraphicsCaps().supportsRenderTextureFormat[format];
}

ScriptingString* SystemInfo_GetDeviceUniqueIdentifier()
{
    return NewStringOrEmpty(GetVendorIdentifierCached());
}

ScriptingString* SystemInfo_GetDeviceName()
{
    return NewStringOrEmpty(GetDeviceName());
}

ScriptingString* SystemInfo_GetDeviceModel()
{
    return NewStringOrEmpty(GetHardwareModel());
}

bool SystemInfo_GetSupportsAccelerometer()
{
    return SystemInfo::SupportsAccelerometer();
}

bool SystemInfo_GetSupportsLocationService()
{
    return SystemInfo::SupportsLocationService();
}

// Only phones vibrate.
bool SystemInfo_GetSupportsVibration()
{
    return IsIPhoneDevice();
}

int32_t SystemInfo_GetDeviceType()
{
    return GetDeviceType();
}

bool SystemInfo_GetIsDesktopStandIn()
{
    // Independent of the device type: on Linux this is true while get_deviceType still reports a
    // handheld, so scripts that care about the real machine have to ask here.
    return IsDesktopStandIn();
}

// SupportsRenderTextureFormat takes an argument and is a method, so it is the one entry without
// the get_ prefix. As in the table above, the signatures must be kept in step with the managed
// class by hand.
const InternalCallEntry kSystemInfoCalls[] = {
    {"get_operatingSystem", reinterpret_cast<const void*>(&SystemInfo_GetOperatingSystem)},
    {"get_operatingSystemFamily", reinterpret_cast<const void*>(&SystemInfo_GetOperatingSystemFamily)},
    {"get_processorType", reinterpret_cast<const void*>(&SystemInfo_GetProcessorType)},
    {"get_processorCount", reinterpret_cast<const void*>(&SystemInfo_GetProcessorCount)},
    {"get_systemMemorySize", reinterpret_cast<const void*>(&SystemInfo_GetSystemMemorySize)},
    {"get_graphicsMemorySize", reinterpret_cast<const void*>(&SystemInfo_GetGraphicsMemorySize)},
    {"get_graphicsDeviceName", reinterpret_cast<const void*>(&SystemInfo_GetGraphicsDeviceName)},
    {"get_graphicsDeviceVendor", reinterpret_cast<const void*>(&SystemInfo_GetGraphicsDeviceVendor)},
    {"get_graphicsDeviceID", reinterpret_cast<const void*>(&SystemInfo_GetGraphicsDeviceID)},
    {"get_graphicsDeviceVendorID", reinterpret_cast<const void*>(&SystemInfo_GetGraphicsDeviceVendorID)},
    {"get_graphicsDeviceVersion", reinterpret_cast<const void*>(&SystemInfo_GetGraphicsDeviceVersion)},
    {"get_graphicsShaderLevel", reinterpret_cast<const void*>(&SystemInfo_GetGraphicsShaderLevel)},
    {"get_supportsShadows", reinterpret_cast<const void*>(&SystemInfo_GetSupportsShadows)},
    {"get_supportsRenderTextures", reinterpret_cast<const void*>(&SystemInfo_GetSupportsRenderTextures)},
    {"get_supportsImageEffects", reinterpret_cast<const void*>(&SystemInfo_GetSupportsImageEffects)},
    {"get_supports3DTextures", reinterpret_cast<const void*>(&SystemInfo_GetSupports3DTextures)},
    {"get_supportsComputeShaders", reinterpret_cast<const void*>(&SystemInfo_GetSupportsComputeShaders)},
    {"SupportsRenderTextureFormat", reinterpret_cast<const void*>(&SystemInfo_SupportsRenderTextureFormat)},
    {"get_deviceUniqueIdentifier", reinterpret_cast<const void*>(&SystemInfo_GetDeviceUniqueIdentifier)},
    {"get_deviceName", reinterpret_cast<const void*>(&SystemInfo_GetDeviceName)},
    {"get_deviceModel", reinterpret_cast<const void*>(&SystemInfo_GetDeviceModel)},
    {"get_supportsAccelerometer", reinterpret_cast<const void*>(&SystemInfo_GetSupportsAccelerometer)},
    {"get_supportsLocationService", reinterpret_cast<const void*>(&SystemInfo_GetSupportsLocationService)},
    {"get_supportsVibration", reinterpret_cast<const void*>(&SystemInfo_GetSupportsVibration)},
    {"get_deviceType", reinterpret_cast<const void*>(&SystemInfo_GetDeviceType)},
    {"get_isDesktopStandIn", reinterpret_cast<const void*>(&SystemInfo_GetIsDesktopStandIn)},
};
const InternalCallRegistrar s_SystemInfoCalls("VantoEngine.SystemInfo", kSystemInfoCalls);

// ---- Screen and Cursor ----------------------------------------------------------------------------

ScriptingArray* Screen_GetResolutions()
{
    // The managed Resolution class supplies the element type of the array, so no array can be
    // built without it.
    ScriptingClass* resolutionClass = GetCommonScriptingClasses()->resolution;
    if (resolutionClass == nullptr)
        return nullptr; // no engine assembly
    // Each element is the three integers of a ScreenResolution.
    const std::vector<ScreenResolution> modes = Screen().GetResolutions();
    // The element size passed here is that of the native struct, because the modes are copied in
    // as raw values. The managed struct must have the same fields in the same order, or scripts
    // would read the numbers in the wrong places.
    ScriptingArray* array = CreateScriptingArray(resolutionClass, sizeof(ScreenResolution), modes.size());
    // A failed allocation is returned to the script as null. An empty mode list is different: it
    // gives an array of length zero with nothing to copy.
    if (array != nullptr && !modes.empty())
        std::copy(modes.begin(), modes.end(), GetScriptingArrayStart<ScreenResolution>(array));
    return array;
}

ScreenResolution Screen_GetCurrentResolution()
{
    // The struct goes back by value, so its layout is part of the contract with managed code, just
    // as for the array elements above.
    return Screen().GetCurrentResolution();
}

void Screen_SetResolution(int32_t width, int32_t height, bool fullScreen, int32_t preferredRefreshRate)
{
    Screen().RequestResolution(width, height, fullScreen, preferredRefreshRate);
}

int32_t Screen_GetWidth()
{
    return Screen().GetWidth();
}

int32_t Screen_GetHeight()
{
    return Screen().GetHeight();
}

float Screen_GetDpi()
{
    return Screen().GetDPI();
}

bool Screen_GetFullScreen()
{
    return Screen().IsFullScreen();
}

void Screen_SetFullScreen(bool fullScreen)
{
    // Setting the value already in effect or already requested records nothing new. Starting
    // windowed, false leaves no request pending, true requests full screen, and a second true
    // changes nothing.
    Screen().SetFullScreenIfChanged(fullScreen);
}

int32_t Screen_GetOrientation()
{
    return Screen().GetScreenOrientation();
}

void Screen_SetSleepTimeout(int32_t timeout)
{
    // Only -1 keeps the device awake; other values, such as -2, 0 or 30, leave the system free to
    // put the screen to sleep.
    Screen().SetSleepTimeout(timeout);
}

// Width and height have getters only, as scripts change them together through SetResolution.
// Orientation can only be read through this table and the sleep timeout can only be set.
const InternalCallEntry kScreenCalls[] = {
    {"get_resolutions", reinterpret_cast<const void*>(&Screen_GetResolutions)},
    {"get_currentResolution", reinterpret_cast<const void*>(&Screen_GetCurrentResolution)},
    {"SetResolution", reinterpret_cast<const void*>(&Screen_SetResolution)},
    {"get_width", reinterpret_cast<const void*>(&Screen_GetWidth)},
    {"get_height", reinterpret_cast<const void*>(&Screen_GetHeight)},
    {"get_dpi", reinterpret_cast<const void*>(&Screen_GetDpi)},
    {"get_fullScreen", reinterpret_cast<const void*>(&Screen_GetFullScreen)},
    {"set_fullScreen", reinterpret_cast<const void*>(&Screen_SetFullScreen)},
    {"get_orientation", reinterpret_cast<const void*>(&Screen_GetOrientation)},
    {"set_sleepTimeout", reinterpret_cast<const void*>(&Screen_SetSleepTimeout)},
};
const InternalCallRegistrar s_ScreenCalls("VantoEngine.Screen", kScreenCalls);

int32_t Cursor_GetLockState()
{
    // The lock state is kept by the screen manager, so this native also needs one installed.
    return Screen().GetCursorLockState();
}

const InternalCallEntry kCursorCalls[] = {
    {"get_lockState", reinterpret_cast<const void*>(&Cursor_GetLockState)},
};
const InternalCallRegistrar s_CursorCalls("VantoEngine.Cursor", kCursorCalls);

// ---- Display --------------------------------------------------------------------------------------

void Display_GetSystemExtImpl(void* nativeDisplay, int32_t* width, int32_t* height)
{
    // The handle is passed on as an opaque pointer, and the size comes back through the two
    // pointers supplied by managed code.
    DisplaySystemExtents(nativeDisplay, width, height);
}

void Display_GetRenderingExtImpl(void* nativeDisplay, int32_t* width, int32_t* height)
{
    DisplayRenderingExtents(nativeDisplay, width, height);
}

int32_t Display_RelativeMouseAtImpl(int32_t x, int32_t y, int32_t* relativeX, int32_t* relativeY)
{
    // The position is widened to float for the platform call. Both the relative position and the
    // return value matter to scripts: for the point 300, 400 the tests get 0 back, with 0, 0
    // written to the outputs.
    return RelativeMouseAt(static_cast<float>(x), static_cast<float>(y), relativeX, relativeY);
}

const InternalCallEntry kDisplayCalls[] = {
    {"GetSystemExtImpl", reinterpret_cast<const void*>(&Display_GetSystemExtImpl)},
    {"GetRenderingExtImpl", reinterpret_cast<const void*>(&Display_GetRenderingExtImpl)},
    {"RelativeMouseAtImpl", reinterpret_cast<const void*>(&Display_RelativeMouseAtImpl)},
};
const InternalCallRegistrar s_DisplayCalls("VantoEngine.Display", kDisplayCalls);

// ---- Log forwarding -------------------------------------------------------------------------------

// The one call into managed code; it moves onto the invocation layer when that exists.
void InvokeManagedLogCallback(const ScriptingMethod& method, const char* message, const char* stackTrace,
                              int32_t logType, bool mainThread)
{
    // The order must follow the parameters of the managed CallLogCallback. Strings are passed as
    // the object pointers themselves, while the integer and the flag are passed by address. Those
    // addresses refer to this function's own parameters, which stay alive until the invocation
    // returns.
    void* arguments[4] = {CreateScriptingStringFromCString(message), CreateScriptingStringFromCString(stackTrace),
                          &logType, &mainThread};
    ScriptingObject* exception = nullptr; // a failing managed handler is not logged again: it would recurse
    // The null second argument is the target object: the managed method is static. Passing the
    // address of exception makes a throw in the handler come back as a value, which is then
    // ignored.
    scriptrt::RuntimeInvoke(method.method, nullptr, arguments, &exception);
}
} // namespace

void LogForwardingCallback(const char* message, const char* stackTrace, LogType type, bool mainThread)
{
    // The checks run from the outside in: runtime, domain, class table, method. Each one needs the
    // one before it, and a message logged while any of them is absent is not forwarded.
    if (!scriptrt::IsInitialized() || scriptrt::DomainGet() == nullptr)
        return;
    // The method is looked up again for each message rather than remembered here, since the class
    // table can be destroyed and built again while the callback stays registered.
    const CommonScriptingClasses* common = GetCommonScriptingClasses();
    if (common == nullptr || common->applicationCallLogCallback.IsNull())
        return;
    // A missing stack trace becomes empty text, so the managed handler does not have to deal with
    // null there. The log type crosses as a plain integer: a warning arrives as 2 and an error as
    // 0, so renumbering LogType would change what scripts see.
    InvokeManagedLogCallback(common->applicationCallLogCallback, message, stackTrace != nullptr ? stackTrace : "",
                             static_cast<int32_t>(type), mainThread);
}

void SetLogCallbackDefined(bool defined)
{
    // Must be a reference, because registering into a copy would leave the engine's own list
    // unchanged.
    auto& callbacks = GetEngineCallbacks().logMessage;
    // Removal is also asked for when nothing was registered: the test fixture does so after every
    // test, so the false branch has to accept that.
    if (defined)
    {
        // Without this check a second true would add a second entry, and every message would reach
        // managed code twice.
        if (!callbacks.Contains(&LogForwardingCallback))
            callbacks.Register(&LogForwardingCallback);
    }
    else
        callbacks.Unregister(&LogForwardingCallback);
}
