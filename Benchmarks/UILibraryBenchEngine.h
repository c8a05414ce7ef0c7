#pragma once

// The engine as the UI library's benchmarks run it: the device, the canvas classes, the scripting
// manager over the API and the UI library, and a headless screen of the size; and its teardown, once
// the benchmark has destroyed what it made.

#include <cstdint>

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Platform/ShellScreenManager.h"
#include "Runtime/Scripting/NativeBindings.h"
#include "Runtime/Scripting/NovaBehaviour.h"
#include "Runtime/Scripting/ScriptingAssemblies.h"
#include "Runtime/Scripting/ScriptingManager.h"
#include "Runtime/UI/CanvasClassesForTests.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "UILibrary/UIAssembly.h"

inline NovaManager* StartUILibraryBenchEngine(GfxDevice& device, ShellScreenManager& screen, int32_t width,
                                              int32_t height)
{
    SetGfxDevice(&device);
    SetRealGfxDevice(&device);
    InitializeCanvasClassesForTests();
    scriptrt::Initialize();
    NovaBehaviour::InitializeClass();
    GetMessageHandler().ResolveCallbacks();
    RegisterAllInternalCalls();
    auto* manager =
        static_cast<NovaManager*>(Object::Produce(&TypeOf::NovaManager, 0, kMemDefault, kCreateObjectDefault));
    manager->GetAssemblyNames() = {EngineString("VantoEngine.dll"), EngineString(VantoEngine::UI::kUIAssembly)};
    manager->AwakeFromLoad(0);
    screen.SetScreenSize(width, height);
    SetScreenManager(&screen);
    return manager;
}

inline void StopUILibraryBenchEngine(NovaManager* manager)
{
    DestroyAndFreeObject(manager);
    scriptrt::CollectFull();
    ClearLoadedScriptingAssemblies();
    SetScreenManager(nullptr);
    SetGfxDevice(nullptr);
    SetRealGfxDevice(nullptr);
    GetMessageHandler().Cleanup();
}
