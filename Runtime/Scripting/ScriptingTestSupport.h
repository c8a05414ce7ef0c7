#pragma once

// Test fixtures of the scripting layer: a managed engine class bound to a native test class, and a
// fixture that loads the test assembly "ScriptingTests.dll" as the engine assembly.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Objects/AllTypesForTests.h"
#include "Runtime/Objects/Object.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Scripting/ScriptingAssemblies.h"
#include "Runtime/Scripting/ScriptingExceptionTestSupport.h"
#include "Runtime/Scripting/ScriptingStrings.h"
#include "Shims/ScriptRuntime/CoreLibrary.h"
#include "Shims/ScriptRuntime/ScannedTestFixture.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "Testing/LogCapture.h"

namespace scriptingtests
{
constexpr const char* kTestAssembly = "ScriptingTests.dll";

// Stands for a managed engine class: the native pointer right after the header. Registered as
// VantoEngine.BoundObject of "ScriptingTests.dll" (ScriptingObjectTests.cpp).
class BoundObject : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(BoundObject)
public:
    void* cachedPtr = nullptr; // the engine object (an IntPtr field)
};

// An engine class in TextAsset's place in the class tree.
class NativeTestObject : public EditorExtension
{
public:
    explicit NativeTestObject(MemLabelIdentifier label) : EditorExtension(label) {}
    const TypeRecord* GetType() const override { return Type(); }

    static TypeRecord* Type()
    {
        static TypeRecord s_Type;
        return &s_Type;
    }
    static Object* Produce(MemLabelIdentifier label, ObjectCreationMode)
    {
        return VANTO_NEW(NativeTestObject, label)(label);
    }

    std::string name;
    float position[3] = {};
};

// Scanned by the collector, derived fields too: tests keep managed objects there.
class ScriptingTest : public testing::Test, public scriptrt::ScannedTestFixture
{
protected:
    void SetUp() override
    {
        EnsureAllTypesInitialized();
        scriptrt::Initialize();
        *NativeTestObject::Type() = TypeOf::TextAsset;
        NativeTestObject::Type()->factory = &NativeTestObject::Produce;
        ScriptingImage* image = scriptrt::OpenAssembly(kTestAssembly);
        ASSERT_NE(image, nullptr);
        SetLoadedScriptingImages(&image, 1);
        SetScriptingClassForNativeType(TypeOf::TextAsset, BoundObject::StaticClass());
    }

    void TearDown() override
    {
        for (Object* object : m_Objects)
            DestroyAndFreeObject(object);
        ClearLoadedScriptingAssemblies();
        // Finalisers free the native halves of managed test objects; without a collection here they
        // would outlive the test and read as leaks.
        scriptrt::CollectFull();
    }

    NativeTestObject* MakeObject()
    {
        auto* object = static_cast<NativeTestObject*>(
            Object::Produce(NativeTestObject::Type(), 0, kMemTest, kCreateObjectDefault));
        m_Objects.push_back(object);
        return object;
    }

    void DestroyObject(Object* object)
    {
        std::erase(m_Objects, object);
        DestroyAndFreeObject(object);
    }

    static ScriptingObject* WrapperOf(Object* object) { return GetOrCreateScriptingWrapper(object); }

private:
    std::vector<Object*> m_Objects;
};
} // namespace scriptingtests

namespace scriptingtests
{
// An image of class and method records made by hand, so that a test decides what an assembly holds.
class HandImage
{
public:
    explicit HandImage(const char* name) { m_Image.name = name; }
    HandImage(const HandImage&) = delete;
    HandImage& operator=(const HandImage&) = delete;

    // The class of that name, made on first request.
    scriptrt::Class& Class(const char* nameSpace, const char* name)
    {
        for (scriptrt::Class* klass : m_Image.classes)
            if (klass->nameSpace == nameSpace && klass->name == name)
                return *klass;
        scriptrt::Class* klass = m_Classes.emplace_back(std::make_unique<scriptrt::Class>()).get();
        klass->name = name;
        klass->nameSpace = nameSpace;
        klass->image = &m_Image;
        klass->byValue.klass = klass;
        m_Image.classes.push_back(klass);
        return *klass;
    }
    scriptrt::Method& Method(scriptrt::Class& klass, const char* name)
    {
        scriptrt::Method* method = m_Methods.emplace_back(std::make_unique<scriptrt::Method>()).get();
        method->name = name;
        method->klass = &klass;
        klass.methods.push_back(method);
        return *method;
    }
    scriptrt::Image* Get() { return &m_Image; }

private:
    scriptrt::Image m_Image;
    std::vector<std::unique_ptr<scriptrt::Class>> m_Classes;
    std::vector<std::unique_ptr<scriptrt::Method>> m_Methods;
};
} // namespace scriptingtests
