#pragma once

#include "Runtime/Graphics/MeshRenderer.h"
#include "Runtime/Graphics/Renderer.h"
#include "Runtime/Objects/GameObjectTestSupport.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Objects/TypeRegistry.h"

// The renderer, mesh filter and mesh renderer classes with their message callbacks, as the start registers them,
// for tests and benchmarks that make mesh renderers on game objects.
inline void InitializeMeshRendererClassesForTests()
{
    EnsureGameObjectClassesInitialized();
    MessageHandler& handler = GetMessageHandler();
    handler.Initialize(GetTypeRegistry(), &TypeOf::Object);
    Renderer::InitializeClass();
    MeshFilter::InitializeClass();
    MeshRenderer::InitializeClass();
    handler.ResolveCallbacks();
}
