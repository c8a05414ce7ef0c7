#pragma once

// The classes a canvas scene needs, initialised once for tests and benchmarks that run without the player's
// start-up.

#include "Runtime/Graphics/Camera.h"
#include "Runtime/Graphics/RectTransform.h"
#include "Runtime/Objects/GameObjectTestSupport.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Objects/TransformChangeDispatch.h"
#include "Runtime/UI/Canvas.h"
#include "Runtime/UI/CanvasRenderer.h"

inline void InitializeCanvasClassesForTests()
{
    EnsureGameObjectClassesInitialized();
    if (TransformChangeDispatch::Get() == nullptr)
        TransformChangeDispatch::InitializeClass();
    MessageHandler& handler = GetMessageHandler();
    handler.Initialize(GetTypeRegistry(), &TypeOf::Object);
    RectTransform::InitializeClass();
    Camera::InitializeClass();
    UI::Canvas::InitializeClass();
    UI::CanvasRenderer::InitializeClass();
    UI::CanvasGroup::InitializeClass();
    handler.ResolveCallbacks();
}
