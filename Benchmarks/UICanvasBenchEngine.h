#pragma once

// The engine as the player runs the UI library, for benchmarks: a canvas bench device, the canvas classes,
// the scripting manager over the API and the library, a 1920 x 1080 screen, the canvas module, the job
// workers, and one screen-overlay canvas on its own root object. What a benchmark puts under the root goes
// with it; what else it made goes in its own destructor (after DestroyCanvas when the canvas uses it).

#include "Benchmarks/CanvasBenchDevice.h"
#include "Benchmarks/UILibraryBenchEngine.h"
#include "Runtime/Core/Jobs/JobSystem.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/ObjectUtility/GameObjectUtility.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/GameObjectTestSupport.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Platform/ShellScreenManager.h"
#include "Runtime/Scripting/NativeBindings.h"
#include "Runtime/Scripting/NovaBehaviour.h"
#include "Runtime/Scripting/ScriptingAssemblies.h"
#include "Runtime/Scripting/ScriptingManager.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/UI/Canvas.h"
#include "Runtime/UI/CanvasClassesForTests.h"
#include "Runtime/UI/CanvasMaterials.h"
#include "Runtime/UI/CanvasModule.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "UILibrary/UIAssembly.h"

struct UICanvasBenchEngine
{
    UICanvasBenchEngine()
    {
        manager = StartUILibraryBenchEngine(device, screen, 1920, 1080);
        UI::RegisterCanvasModule();
        if (!HasJobQueue())
            CreateWorkerJobQueue("Bench Jobs", "Worker Thread", -1);

        root = &CreateGameObjectWithHideFlags("Canvas", false, 0, {"RectTransform"});
        canvas = static_cast<UI::Canvas*>(AddComponent(*root, 223, nullptr, nullptr));
        canvas->SetStoredRenderMode(UI::kScreenSpaceOverlay);
        root->Activate();
        canvas->AwakeFromLoad(0x4);
    }
    ~UICanvasBenchEngine()
    {
        DestroyCanvas();
        if (Material* made = UI::GetDefaultCanvasMaterial())
            DestroyAndFreeObject(made);
        UI::UnregisterCanvasModule();
        StopUILibraryBenchEngine(manager);
        DestroyJobSystem();
    }
    // The canvas and everything under it, ahead of the rest (once).
    void DestroyCanvas()
    {
        if (root != nullptr)
            DestroyGameObjectHierarchy(*root);
        root = nullptr;
        canvas = nullptr;
    }
    UICanvasBenchEngine(const UICanvasBenchEngine&) = delete;
    UICanvasBenchEngine& operator=(const UICanvasBenchEngine&) = delete;

    CanvasBenchDevice device;
    ShellScreenManager screen;
    NovaManager* manager = nullptr;
    GameObject* root = nullptr;
    UI::Canvas* canvas = nullptr;
};
