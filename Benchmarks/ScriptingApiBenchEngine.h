/*
 * Construction brings up the native side first (game object classes, transform change dispatch,
 * message handler), then the script runtime, its assembly, the native-to-managed class pairs and
 * the internal calls. MakeRoot then creates native objects and remembers them, and Handle turns a
 * transform into its API object. Destruction goes the other way, with the recorded objects first.
 */
#pragma once

// The engine with the API's classes bound to its game objects and transforms, as the player has it,
// for benchmarks that call the API beside the engine.

#include <vector>

#include "Runtime/ObjectUtility/GameObjectUtility.h"
#include "Runtime/Objects/GameObjectTestSupport.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Objects/TransformChangeDispatch.h"
#include "Runtime/Scripting/NativeBindings.h"
#include "Runtime/Scripting/ScriptingAssemblies.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

class ScriptingApiBoundEngine
{
public:
    ScriptingApiBoundEngine()
    {
        EnsureGameObjectClassesInitialized();
        // The destructor leaves the dispatch in place, so a second engine in the same process
        // finds it set and must not initialize it again.
        if (TransformChangeDispatch::Get() == nullptr)
            TransformChangeDispatch::InitializeClass();
        GetMessageHandler().Initialize(GetTypeRegistry(), &TypeOf::Object);
        GetMessageHandler().ResolveCallbacks();
        scriptrt::Initialize();
        ScriptingImage* image = scriptrt::OpenAssembly("VantoEngine.dll");
        SetLoadedScriptingImages(&image, 1);
        SetScriptingClassForNativeType(TypeOf::Object, VantoEngine::Object::StaticClass());
        SetScriptingClassForNativeType(TypeOf::GameObject, VantoEngine::GameObject::StaticClass());
        SetScriptingClassForNativeType(TypeOf::Component, VantoEngine::Component::StaticClass());
        SetScriptingClassForNativeType(TypeOf::Transform, VantoEngine::Transform::StaticClass());
        RegisterAllInternalCalls();
    }
    ~ScriptingApiBoundEngine()
    {
        // The objects go while the scripting assemblies and the message handler are still set up;
        // the two calls below take those away.
        for (GameObject* made : m_Made)
            DestroyGameObjectHierarchy(*made);
        ClearLoadedScriptingAssemblies();
        GetMessageHandler().Cleanup();
    }
    ScriptingApiBoundEngine(const ScriptingApiBoundEngine&) = delete;
    ScriptingApiBoundEngine& operator=(const ScriptingApiBoundEngine&) = delete;

    // A root game object's transform, destroyed with the engine.
    Transform& MakeRoot()
    {
        // The pointer is kept for the destructor, so a caller must not destroy this object itself.
        GameObject& made = CreateGameObject("Node", {"Transform"});
        m_Made.push_back(&made);
        return *made.QueryTransform();
    }
    static VantoEngine::Transform* Handle(Transform& transform)
    {
        return static_cast<VantoEngine::Transform*>(GetOrCreateScriptingWrapper(&transform));
    }

private:
    std::vector<GameObject*> m_Made;
};
