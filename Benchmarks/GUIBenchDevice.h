#pragma once

// The software OpenGL ES device the immediate-mode GUI benchmarks draw on: a square screen, the global pass
// context, the engine's built-in textures and the GUI shaders found by name. Made once per program and kept to
// its end: the engine's clean-up after the benchmarks destroys its objects.

#include <benchmark/benchmark.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <utility>

#include "Benchmarks/GLESBenchDevice.h"
#include "Runtime/GfxDevice/GLES/GfxDeviceGLES.h"
#include "Runtime/Graphics/BuiltinTextures.h"
#include "Runtime/Graphics/Mesh/StaticVertexFormat.h"
#include "Runtime/IMGUI/GUIState.h"
#include "Runtime/Objects/AllTypesForTests.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Platform/ShellScreenManager.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderPassContext.h"
#include "Runtime/Shaders/TestData/AuthoredShaderTestSupport.h"
#include "Shims/OS/GLContext.h"

namespace guibench
{
struct GUIBenchDevice
{
    // Each shader by (authored file, name); `ready` stays false when the device or one of them is missing.
    GUIBenchDevice(int size, std::initializer_list<std::pair<const char*, const char*>> shaders)
    {
        if (device == nullptr)
            return;
        SetGfxDevice(device);
        EnsureAllTypesInitialized();
        StaticVertexFormat::ResolveAll(); // what graphics start-up does: the GUI quads' layout
        screen.SetScreenSize(size, size);
        SetScreenManager(&screen);
        if (gShaderPassContext == nullptr)
            ShaderPassContext::CreateGlobal();
        GetBuiltinTextures().Create();
        for (const auto& [file, name] : shaders)
        {
            std::string error;
            Shader* shader = LoadAuthoredShader(file, error);
            if (shader == nullptr || !shader->IsSupported())
                return;
            mapper.GetShaders().Insert(shader->GetInstanceID(), name);
        }
        mapper.GetShaders().RebuildNameIndex();
        SetManagerByIndex(ManagerContext::kScriptMapper, &mapper);
        CreateGUIStates();
        ready = true;
    }

    glesbench::SoftwareDevice gles;
    GfxDeviceGLES* device = gles.device;
    ShellScreenManager screen;
    ScriptMapper mapper{kMemDefault};
    bool ready = false;
};

// False, and the case skipped with what is missing, unless `ready`.
inline bool GUIBenchReady(bool ready, benchmark::State& state, const char* missing)
{
    if (ready)
        return true;
    state.SkipWithError((std::string("no ") + missing + ": " + osshim::LastGLContextError()).c_str());
    return false;
}
} // namespace guibench
