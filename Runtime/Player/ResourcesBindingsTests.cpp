#include <gtest/gtest.h>

#include <string>

#include "Runtime/Objects/AllTypesForTests.h"
#include "Runtime/Objects/Object.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Player/BuiltinResourceManager.h"
#include "Runtime/Player/ResourcesBindings.h"
#include "Runtime/Scripting/ScriptingAssemblies.h"
#include "Shims/ScriptRuntime/CoreLibrary.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "Testing/LogCapture.h"

namespace resourcestest
{
// Managed engine classes: the engine object's pointer right after the header.
class TextureWrapper : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(TextureWrapper)
public:
    void* cachedPtr = nullptr;
};

class FontWrapper : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(FontWrapper)
public:
    void* cachedPtr = nullptr;
};
} // namespace resourcestest

using resourcestest::FontWrapper;
using resourcestest::TextureWrapper;

SCRIPTRT_CLASS(TextureWrapper, "ResourcesTests.dll", "Tests", "Texture2D", ::scriptrt::ManagedObject)
{
    c.AddField("m_CachedPtr", &TextureWrapper::cachedPtr, ::scriptrt::kFieldPrivate);
}

SCRIPTRT_CLASS(FontWrapper, "ResourcesTests.dll", "Tests", "Font", ::scriptrt::ManagedObject)
{
    c.AddField("m_CachedPtr", &FontWrapper::cachedPtr, ::scriptrt::kFieldPrivate);
}

namespace
{
class Texture : public EditorExtension
{
public:
    explicit Texture(MemLabelIdentifier label) : EditorExtension(label) {}
    const TypeRecord* GetType() const override { return &TypeOf::Texture2D; }
};

Object* ProduceTexture(MemLabelIdentifier label, ObjectCreationMode)
{
    return VANTO_NEW(Texture, label)(label);
}

ScriptingObject* SystemTypeOf(scriptrt::Class* klass)
{
    return scriptrt::TypeGetSystemType(scriptrt::ClassGetType(klass));
}

std::string Raised(ScriptingObject* exception)
{
    const scriptrt::Class* klass = scriptrt::ObjectGetClass(exception);
    std::string text = klass->nameSpace + "." + klass->name + ": ";
    if (scriptrt::ClassIsSubclassOf(klass, scriptrt::Exception::StaticClass(), false))
        text += ScriptingStringToUTF8(static_cast<scriptrt::Exception*>(exception)->message).c_str();
    return text;
}

class ResourcesBindingsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        EnsureAllTypesInitialized();
        scriptrt::Initialize();
        SetScriptingClassForNativeType(TypeOf::Texture2D, TextureWrapper::StaticClass());
        SetScriptingClassForNativeType(TypeOf::Font, FontWrapper::StaticClass());
        m_Manager.InitializeResources();
    }
    void TearDown() override
    {
        m_Manager.DestroyAllResources();
        ClearLoadedScriptingAssemblies();
    }

    BuiltinResourceManager m_Manager;
};
} // namespace

TEST_F(ResourcesBindingsTest, ReturnsTheResourcesManagedObjectOfTheRequestedType)
{
    TypeRecord producer = TypeOf::Texture2D;
    producer.factory = &ProduceTexture;
    Object* soft = Object::Produce(&producer, m_Manager.FindResourceInstanceID(&TypeOf::Texture2D, "Soft.psd"),
                                   kMemBaseObject, kCreateObjectDefault);
    ASSERT_NE(soft, nullptr);

    ScriptingObject* wrapper = GetBuiltinResourceForScripting(m_Manager, SystemTypeOf(TextureWrapper::StaticClass()),
                                                              ICallString(scriptrt::StringNew("Soft.psd")));
    ASSERT_NE(wrapper, nullptr);
    EXPECT_EQ(ScriptingObjectGetClass(wrapper), TextureWrapper::StaticClass());
    EXPECT_EQ(ScriptingObjectToNativePtr(wrapper), soft);

    // A type whose engine class has no such entry: the resource error and null.
    LogCapture log;
    EXPECT_EQ(GetBuiltinResourceForScripting(m_Manager, SystemTypeOf(FontWrapper::StaticClass()),
                                             ICallString(scriptrt::StringNew("Soft.psd"))),
              nullptr);
    // A managed type that stands for no engine class finds nothing either.
    EXPECT_EQ(GetBuiltinResourceForScripting(m_Manager, SystemTypeOf(scriptrt::Exception::StaticClass()),
                                             ICallString(scriptrt::StringNew("Soft.psd"))),
              nullptr);
    EXPECT_EQ(log.CountOf("The resource Soft.psd could not be loaded from the resource file!"), 2u);
}

TEST_F(ResourcesBindingsTest, AnEmptyPathRaisesInvalidPath)
{
    for (scriptrt::String* path : {static_cast<scriptrt::String*>(nullptr), scriptrt::StringNew("")})
    {
        std::string raised = "nothing raised";
        try
        {
            (void)GetBuiltinResourceForScripting(m_Manager, SystemTypeOf(TextureWrapper::StaticClass()),
                                                 ICallString(path));
        }
        catch (const scriptrt::ManagedException& exception)
        {
            raised = Raised(exception.Object());
        }
        EXPECT_EQ(raised, "System.ArgumentException: Invalid path");
    }
}
