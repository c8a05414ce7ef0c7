#pragma once

// Canvases and canvas renderers reached through the API against the engine's natives: the canvas classes and
// module registered for the test, screen-overlay canvases made as a loaded scene holds them, and renderers on
// objects of their own.

#include <gtest/gtest.h>

#include "Runtime/Graphics/RectTransform.h"
#include "Runtime/ObjectUtility/GameObjectUtility.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/UI/Canvas.h"
#include "Runtime/UI/CanvasManager.h"
#include "Runtime/UI/CanvasModule.h"
#include "Runtime/UI/CanvasRenderer.h"
#include "ScriptingAPI/ScriptingApiEngineTestSupport.h"
#include "ScriptingAPI/UI/Canvas.h"
#include "ScriptingAPI/UI/CanvasRenderer.h"

namespace scriptingapitests
{
class CanvasEngineTest : public RectTransformEngineTest
{
protected:
    explicit CanvasEngineTest(const char* gameAssembly) : RectTransformEngineTest(gameAssembly) {}

    void SetUp() override
    {
        RectTransformEngineTest::SetUp();
        UI::Canvas::InitializeClass();
        UI::CanvasRenderer::InitializeClass();
        UI::CanvasGroup::InitializeClass();
        GetMessageHandler().ResolveCallbacks();
        UI::RegisterCanvasModule();
    }
    void TearDown() override
    {
        RectTransformEngineTest::TearDown();
        UI::UnregisterCanvasModule();
        UI::Canvas::CleanupClass();
    }

    // A screen-overlay canvas, under `parent` when one is given.
    VantoEngine::Canvas* MakeCanvas(const char* name, Transform* parent = nullptr)
    {
        GameObject& gameObject = CreateGameObjectWithHideFlags(name, false, 0, {"RectTransform"});
        Track(gameObject);
        if (parent != nullptr)
        {
            EXPECT_TRUE(gameObject.QueryTransform()->SetParent(parent, kLocalPositionStays));
        }
        auto* canvas = static_cast<UI::Canvas*>(AddComponent(gameObject, 223, nullptr, nullptr));
        canvas->SetStoredRenderMode(UI::kScreenSpaceOverlay);
        gameObject.Activate();
        canvas->AwakeFromLoad(0x4);
        return static_cast<VantoEngine::Canvas*>(GetOrCreateScriptingWrapper(canvas));
    }
    static Transform* TransformOf(VantoEngine::Canvas* canvas)
    {
        return static_cast<UI::Canvas*>(canvas->GetNativePtr())->GetGameObject().QueryTransform();
    }
    // A canvas renderer on an object of its own, under no canvas.
    VantoEngine::CanvasRenderer* MakeLooseRenderer(const char* name)
    {
        GameObject& gameObject = CreateGameObject(name, {"RectTransform", "CanvasRenderer"});
        Track(gameObject);
        return static_cast<VantoEngine::CanvasRenderer*>(
            GetOrCreateScriptingWrapper(gameObject.QueryComponentByType(&TypeOf::CanvasRenderer)));
    }
};
} // namespace scriptingapitests
