#pragma once

// What the UI library's tests share: the scripting API's engine fixture (the engine's natives, the
// message dispatch, frames on a test clock) with rectangle transforms, and UI objects made through the
// API and destroyed after the test.

#include <gtest/gtest.h>

#include "Runtime/ObjectUtility/GameObjectUtility.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Scripting/ScriptingObject.h"
#include "Runtime/UI/Canvas.h"
#include "Runtime/UI/CanvasModule.h"
#include "Runtime/UI/CanvasRenderer.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/ScriptingApiEngineTestSupport.h"
#include "ScriptingAPI/ScriptingApiTestSupport.h"
#include "ScriptingAPI/UI/Canvas.h"
#include "UILibrary/Core/CanvasRebuildRegistry.h"
#include "UILibrary/Graphics/Image.h"
#include "UILibrary/Masking/StencilMaterialCache.h"

namespace uilibrarytests
{
using scriptingapitests::Raised;

class UIEngineTest : public scriptingapitests::RectTransformEngineTest
{
protected:
    // `assembly` holds the test's classes; a game's tests name the game assembly and the library's.
    explicit UIEngineTest(const char* assembly, const char* libraryAssembly = nullptr)
        : RectTransformEngineTest(assembly, libraryAssembly)
    {
    }

    // Every test starts and ends with empty rebuild queues: nothing another test left queued (a failed
    // one, or one that never ran a frame) reaches it.
    void SetUp() override
    {
        RectTransformEngineTest::SetUp();
        ClearRebuildQueues();
    }
    void TearDown() override
    {
        ClearRebuildQueues();
        RectTransformEngineTest::TearDown();
    }
    static void ClearRebuildQueues()
    {
        if (VantoEngine::UI::CanvasRebuildRegistry* registry = VantoEngine::UI::CanvasRebuildRegistry::s_Instance)
        {
            registry->m_LayoutQueue->Clear();
            registry->m_GraphicQueue->Clear();
        }
    }

    // An active game object with a rectangle transform, a child of `parent` when one is given.
    VantoEngine::GameObject* MakeRectObject(const char* name, VantoEngine::GameObject* parent = nullptr)
    {
        ::GameObject& native = CreateGameObjectWithHideFlags(name, true, 0, {"RectTransform"});
        Track(native);
        auto* gameObject = static_cast<VantoEngine::GameObject*>(GetOrCreateScriptingWrapper(&native));
        if (parent != nullptr)
            gameObject->get_transform()->SetParent(parent->get_transform(), false);
        return gameObject;
    }
    // A behaviour of the script class T added through the API (its Awake and OnEnable have run when
    // the object is active).
    template <class T> T* AddBehaviour(VantoEngine::GameObject* gameObject) { return gameObject->AddComponent<T>(); }
    static ::GameObject& NativeOf(VantoEngine::GameObject* gameObject)
    {
        return *static_cast<::GameObject*>(gameObject->GetNativePtr());
    }
};

// The same with the engine's canvases, canvas renderers and canvas groups, and the canvas module that
// batches and draws them.
class UICanvasEngineTest : public UIEngineTest
{
protected:
    explicit UICanvasEngineTest(const char* assembly, const char* libraryAssembly = nullptr)
        : UIEngineTest(assembly, libraryAssembly)
    {
    }

    void SetUp() override
    {
        UIEngineTest::SetUp();
        ::UI::Canvas::InitializeClass();
        ::UI::CanvasRenderer::InitializeClass();
        ::UI::CanvasGroup::InitializeClass();
        GetMessageHandler().ResolveCallbacks();
        ::UI::RegisterCanvasModule();
    }
    void TearDown() override
    {
        ReleaseSharedGraphicObjects();
        UIEngineTest::TearDown();
        ::UI::UnregisterCanvasModule();
        ::UI::Canvas::CleanupClass();
    }

    // A screen-overlay canvas on a new object, under `parent` when one is given.
    VantoEngine::Canvas* MakeCanvas(const char* name, VantoEngine::GameObject* parent = nullptr)
    {
        ::GameObject& native = CreateGameObjectWithHideFlags(name, false, 0, {"RectTransform"});
        Track(native);
        if (parent != nullptr)
        {
            EXPECT_TRUE(native.QueryTransform()->SetParent(NativeOf(parent).QueryTransform(), kLocalPositionStays));
        }
        auto* canvas = static_cast<::UI::Canvas*>(AddComponent(native, 223, nullptr, nullptr));
        canvas->SetStoredRenderMode(::UI::kScreenSpaceOverlay);
        native.Activate();
        canvas->AwakeFromLoad(0x4);
        return static_cast<VantoEngine::Canvas*>(GetOrCreateScriptingWrapper(canvas));
    }
    static ::UI::Canvas& NativeOf(VantoEngine::Canvas* canvas)
    {
        return *static_cast<::UI::Canvas*>(canvas->GetNativePtr());
    }
    using UIEngineTest::NativeOf;
    // What graphics make once and keep for the program (the worker mesh, the default materials, the
    // stencil materials) goes with the test, so that no test leaves engine objects behind.
    static void ReleaseSharedGraphicObjects()
    {
        VantoEngine::UI::StencilMaterialCache::ClearAll();
        for (VantoEngine::Object* made :
             {static_cast<VantoEngine::Object*>(VantoEngine::UI::Graphic::s_WorkerMesh),
              static_cast<VantoEngine::Object*>(VantoEngine::UI::Graphic::s_DefaultUIMaterial),
              static_cast<VantoEngine::Object*>(VantoEngine::UI::Image::s_AlphaSplitMaterial)})
            if (VantoEngine::IsAlive(made))
                VantoEngine::Object::DestroyImmediate(made);
    }
    // One frame's rebuild, raised as the engine raises it.
    static void RunCanvasRebuild() { VantoEngine::Canvas::SendWillRenderCanvases(); }
};
} // namespace uilibrarytests
