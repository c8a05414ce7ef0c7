#pragma once

// What the tests of the object-model natives share: managed stand-ins for the engine classes, a
// fixture that binds them, and calls through the registered natives as game code makes them.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "Runtime/Objects/Behaviour.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Objects/TagManager.h"
#include "Runtime/Objects/TransformTestSupport.h"
#include "Runtime/Scripting/NativeBindings.h"
#include "Runtime/Scripting/ScriptingAssemblies.h"
#include "Runtime/Scripting/ScriptingExceptionTestSupport.h"
#include "Shims/ScriptRuntime/CoreLibrary.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace objbindtests
{
// What a native raises when called on a destroyed or null engine object.
inline constexpr const char* kNullSelf = "System.NullReferenceException: ";

class ManagedEngineObject : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(ManagedEngineObject)
public:
    void* cachedPtr = nullptr;
};
class ManagedGameObject : public ManagedEngineObject
{
    SCRIPTRT_MANAGED_CLASS(ManagedGameObject)
};
class ManagedComponent : public ManagedEngineObject
{
    SCRIPTRT_MANAGED_CLASS(ManagedComponent)
};
class ManagedTransform : public ManagedComponent
{
    SCRIPTRT_MANAGED_CLASS(ManagedTransform)
};
class ManagedBehaviour : public ManagedComponent
{
    SCRIPTRT_MANAGED_CLASS(ManagedBehaviour)
};
class ManagedVantoException : public scriptrt::Exception
{
    SCRIPTRT_MANAGED_CLASS(ManagedVantoException)
};

// A behaviour with no managers of its own.
class PlainBehaviour : public Behaviour
{
public:
    explicit PlainBehaviour(MemLabelIdentifier label) : Behaviour(label) {}
    static PlainBehaviour& Make()
    {
        auto* behaviour = VANTO_NEW(PlainBehaviour, kMemBaseObject)(kMemBaseObject);
        Object::AssignNewInstanceID(behaviour);
        return *behaviour;
    }

protected:
    void AddToManager() override {}
    void RemoveFromManager() override {}
};

// The registered native of that name, typed as the caller declares it.
template <class Signature> Signature* Native(const char* name)
{
    return reinterpret_cast<Signature*>(scriptrt::ResolveInternalCall(name));
}

inline ICallString Text(const char* text)
{
    return ICallString(scriptrt::StringNew(text));
}

using scriptingtests::Raised;

inline ScriptingObject* SystemTypeOf(scriptrt::Class* klass)
{
    return scriptrt::TypeGetSystemType(scriptrt::ClassGetType(klass));
}

class ObjectBindingsTestBase : public TransformTestBase
{
protected:
    void SetUp() override
    {
        TransformTestBase::SetUp();
        scriptrt::Initialize();
        ScriptingImage* image = scriptrt::OpenAssembly("ObjectBindingsTests.dll");
        ASSERT_NE(nullptr, image);
        SetLoadedScriptingImages(&image, 1);
        SetScriptingClassForNativeType(TypeOf::Object, ManagedEngineObject::StaticClass());
        SetScriptingClassForNativeType(TypeOf::GameObject, ManagedGameObject::StaticClass());
        SetScriptingClassForNativeType(TypeOf::Component, ManagedComponent::StaticClass());
        SetScriptingClassForNativeType(TypeOf::Transform, ManagedTransform::StaticClass());
        SetScriptingClassForNativeType(TypeOf::Behaviour, ManagedBehaviour::StaticClass());
        RegisterAllInternalCalls();

        m_Tags = VANTO_NEW(TagManager, kMemBaseObject)(kMemBaseObject);
        Object::AssignNewInstanceID(m_Tags);
        m_PreviousTags = GetManagerByIndex(ManagerContext::kTagManager);
        SetManagerByIndex(ManagerContext::kTagManager, m_Tags);
    }

    void TearDown() override
    {
        SetManagerByIndex(ManagerContext::kTagManager, m_PreviousTags);
        DestroyAndFreeObject(m_Tags);
        for (Object* loose : m_Loose)
            DestroyAndFreeObject(loose);
        TransformTestBase::TearDown();
        ClearLoadedScriptingAssemblies();
    }

    static ScriptingObject* WrapperOf(Object* object) { return GetOrCreateScriptingWrapper(object); }
    static ScriptingObject* WrapperOf(Object& object) { return GetOrCreateScriptingWrapper(&object); }

    // A behaviour attached to nothing, destroyed after the test.
    PlainBehaviour& MakeDetachedBehaviour()
    {
        PlainBehaviour& behaviour = PlainBehaviour::Make();
        m_Loose.push_back(&behaviour);
        return behaviour;
    }

    // A game object whose wrapper outlives it: the wrapper of a destroyed object.
    ScriptingObject* DestroyedGameObjectWrapper()
    {
        GameObject& gameObject = CreateGameObject("Gone", {"Transform"});
        ScriptingObject* wrapper = WrapperOf(gameObject);
        DestroyGameObjectHierarchy(gameObject);
        return wrapper;
    }

    // Adopts a game object made by a native.
    void Track(GameObject& gameObject)
    {
        m_Created.push_back(&gameObject);
        m_CreatedIDs.push_back(gameObject.GetInstanceID());
    }

    TagManager* m_Tags = nullptr;
    Object* m_PreviousTags = nullptr;
    std::vector<Object*> m_Loose;
};
} // namespace objbindtests
