#pragma once

// Test support: a device that writes down every call, and the player's device made the way the shell
// makes it.

#include <algorithm>
#include <any>
#include <cstdio>
#include <cstring>
#include <deque>
#include <map>
#include <string>
#include <type_traits>
#include <vector>

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceCreation.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"

// The device of the OpenGL ES 2 shell API, direct on this thread: the null device until an OpenGL ES
// back end exists.
inline GfxDevice* CreateGfxDeviceForTests()
{
    SetRenderingApiAlias(2);
    return CreateGfxDevice(0);
}

// A test's own device in both device slots. Restore puts back the devices and capabilities that were there
// before; call it once the test's objects are gone, as destroying them may still reach the device.
class GfxDeviceTestSwap
{
public:
    void Install(GfxDevice& device)
    {
        m_Caps = GetGraphicsCaps();
        m_Device = GetUncheckedGfxDevice();
        // An empty real slot answers the current device; putting that answer back would leave the slot
        // naming a device the test may destroy before the next one runs.
        m_RealDevice = GetUncheckedRealGfxDevice();
        if (m_RealDevice == m_Device)
            m_RealDevice = nullptr;
        SetGfxDevice(&device);
        SetRealGfxDevice(&device);
    }
    void Restore()
    {
        GetGraphicsCaps() = m_Caps;
        SetGfxDevice(m_Device);
        SetRealGfxDevice(m_RealDevice);
    }

private:
    GraphicsCaps m_Caps;
    GfxDevice* m_Device = nullptr;
    GfxDevice* m_RealDevice = nullptr;
};

// A test's own device in both slots for the scope; declare it after the device and before the objects the
// device must outlive.
class ScopedGfxDeviceTestSwap
{
public:
    explicit ScopedGfxDeviceTestSwap(GfxDevice& device) { m_Swap.Install(device); }
    ~ScopedGfxDeviceTestSwap() { m_Swap.Restore(); }
    ScopedGfxDeviceTestSwap(const ScopedGfxDeviceTestSwap&) = delete;
    ScopedGfxDeviceTestSwap& operator=(const ScopedGfxDeviceTestSwap&) = delete;

private:
    GfxDeviceTestSwap m_Swap;
};

// One argument of a recorded call as text: numbers and flags as written, pointers as "null" or their
// address, matrices and rectangles by value, descriptors as their bytes in hex.
template <typename T> std::string FormatGfxArgument(const T& value)
{
    using Plain = std::remove_cv_t<T>;
    char text[32];
    if constexpr (std::is_same_v<Plain, bool>)
        return value ? "true" : "false";
    else if constexpr (std::is_enum_v<Plain>)
        return std::to_string(static_cast<std::underlying_type_t<Plain>>(value));
    else if constexpr (std::is_integral_v<Plain>)
        return std::to_string(value);
    else if constexpr (std::is_floating_point_v<Plain>)
    {
        std::snprintf(text, sizeof(text), "%g", static_cast<double>(value));
        return text;
    }
    else if constexpr (std::is_same_v<Plain, const char*> || std::is_same_v<Plain, char*>)
        return value != nullptr ? std::string("\"") + value + "\"" : "null";
    else if constexpr (std::is_pointer_v<Plain> || std::is_member_pointer_v<Plain> ||
                       std::is_function_v<std::remove_pointer_t<Plain>>)
    {
        if (value == nullptr)
            return "null";
        std::snprintf(text, sizeof(text), "%p", reinterpret_cast<const void*>(value));
        return text;
    }
    else if constexpr (std::is_same_v<Plain, Matrix4x4f>)
    {
        std::string out = "[";
        for (int i = 0; i < 16; ++i)
            out += (i == 0 ? "" : " ") + FormatGfxArgument(value[i]);
        return out + "]";
    }
    else if constexpr (std::is_same_v<Plain, RectInt>)
        return "{" + std::to_string(value.x) + "," + std::to_string(value.y) + "," + std::to_string(value.width) + "," +
               std::to_string(value.height) + "}";
    else if constexpr (std::is_same_v<Plain, BlendStateDesc> || std::is_same_v<Plain, DepthStateDesc> ||
                       std::is_same_v<Plain, StencilStateDesc> || std::is_same_v<Plain, RasterStateDesc> ||
                       std::is_same_v<Plain, RenderTargetSetup>)
    {
        unsigned char bytes[sizeof(Plain)];
        std::memcpy(bytes, &value, sizeof(Plain));
        std::string out;
        for (unsigned char byte : bytes)
        {
            std::snprintf(text, sizeof(text), "%02x", byte);
            out += text;
        }
        return out;
    }
    else
        return "&"; // a record the device layer only passes on
}

// A threadable device that writes down every operation called on it (slot, name and arguments) and
// answers queries from a script: Answer(slot, value) queues an answer, the last one stays. Without
// an answer, an operation the base implements runs the base; a pure one answers as a working device
// would: valid, platform parts made, records of the common size, nothing else.
class LoggingGfxDevice : public GfxThreadableDevice
{
public:
    struct Call
    {
        int slot;
        std::string text; // "Name(argument, argument)"
    };

    template <typename T> void Answer(GfxDeviceSlot slot, T value) { m_Script[slot].push_back(std::any(value)); }

    const std::vector<Call>& GetCalls() const { return m_Calls; }
    void ClearCalls() { m_Calls.clear(); }
    // The recorded calls as text, optionally only those of the given slots.
    std::vector<std::string> CallTexts(const std::vector<int>& slots = {}) const
    {
        std::vector<std::string> texts;
        for (const Call& call : m_Calls)
        {
            if (slots.empty() || std::find(slots.begin(), slots.end(), call.slot) != slots.end())
                texts.push_back(call.text);
        }
        return texts;
    }

#define VANTO_GFX_LOGGING_FALLBACK_PURE(Ret, Name, Args) return PureAnswer<Ret>(slot)
#define VANTO_GFX_LOGGING_FALLBACK_BASE(Ret, Name, Args) return GfxThreadableDevice::Name Args
#define VANTO_GFX_LOGGING_FALLBACK_NOOP(Ret, Name, Args) return GfxThreadableDevice::Name Args
#define VANTO_GFX_LOGGING_OVERRIDE(slotNumber, Name, Ret, Params, Args, Qual, Kind)                                    \
    Ret Name Params Qual override                                                                                      \
    {                                                                                                                  \
        constexpr int slot = slotNumber;                                                                               \
        Recorder{m_Calls, slot, #Name} Args;                                                                           \
        return Respond<Ret>(slot, [&]() -> Ret { VANTO_GFX_LOGGING_FALLBACK_##Kind(Ret, Name, Args); });               \
    }
    VANTO_GFX_DEVICE_SLOTS(VANTO_GFX_LOGGING_OVERRIDE)
    VANTO_GFX_THREADABLE_DEVICE_SLOTS(VANTO_GFX_LOGGING_OVERRIDE)
#undef VANTO_GFX_LOGGING_OVERRIDE
#undef VANTO_GFX_LOGGING_FALLBACK_PURE
#undef VANTO_GFX_LOGGING_FALLBACK_BASE
#undef VANTO_GFX_LOGGING_FALLBACK_NOOP

    void SetRenderer(GfxDeviceRenderer renderer)
    {
        m_Renderer = renderer;
    }

private:
    struct Recorder
    {
        std::vector<Call>& calls;
        int slot;
        const char* name;

        template <typename... Args> void operator()(const Args&... args) const
        {
            std::string text = std::string(name) + "(";
            bool first = true;
            ((text += (first ? "" : ", ") + FormatGfxArgument(args), first = false), ...);
            calls.push_back(Call{slot, text + ")"});
        }
    };

    template <typename Ret, typename Fallback> Ret Respond(int slot, Fallback&& fallback) const
    {
        if constexpr (!std::is_void_v<Ret> && !std::is_reference_v<Ret>)
        {
            auto it = m_Script.find(slot);
            if (it != m_Script.end() && !it->second.empty())
            {
                const Ret answer = std::any_cast<Ret>(it->second.front());
                if (it->second.size() > 1)
                    it->second.pop_front();
                return answer;
            }
        }
        return fallback();
    }

    template <typename Ret> static Ret PureAnswer(int slot)
    {
        if constexpr (std::is_same_v<Ret, bool>)
            return slot == kGfxSlotIsDeviceValid || slot == kGfxSlotIsValidState ||
                   slot == kGfxSlotCreateColorRenderSurfacePlatform ||
                   slot == kGfxSlotCreateDepthRenderSurfacePlatform || slot == kGfxSlotInitBackend;
        else if constexpr (std::is_same_v<Ret, int>)
            return slot == kGfxSlotGetRenderSurfaceStructSize ? static_cast<int>(sizeof(RenderSurfaceBase)) : 0;
        else
            return DefaultGfxResult<Ret>();
    }

    mutable std::vector<Call> m_Calls;
    mutable std::map<int, std::deque<std::any>> m_Script;
};
