#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Runtime/Core/Interfaces/IProceduralMaterialSystem.h"
#include "Runtime/Core/Interfaces/ModuleInterfaceSlots.h"
#include "Runtime/Loading/LoadOperation.h"
#include "Runtime/Loading/PreloadManager.h"
#include "Runtime/Objects/AllTypesForTests.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Objects/Object.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Resources/BuiltinResourceManager.h"
#include "Runtime/Resources/ResourceManager.h"
#include "Runtime/Resources/ResourcesBindings.h"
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
    // The field is registered under the name \"m_CachedPtr\", tying the managed field to the C++
    // member that holds the engine object's pointer.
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

// Serves as the factory of a type record, so that Object::Produce can build a Texture; the
// creation mode is ignored.
Object* ProduceTexture(MemLabelIdentifier label, ObjectCreationMode)
{
    return VANTO_NEW(Texture, label)(label);
}

ScriptingObject* SystemTypeOf(scriptrt::Class* klass)
{
    return scriptrt::TypeGetSystemType(scriptrt::ClassGetType(klass));
}

// Gives text such as "System.ArgumentException: Invalid path", so a test can check class and
// message in one comparison. The message is read only after the class is known to derive from
// Exception, because the cast itself checks nothing.
std::string ResourcesBindingRaised(ScriptingObject* exception)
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
        // The bindings go from managed class to engine type through this mapping; without it a
        // request for either class would find no engine type.
        SetScriptingClassForNativeType(TypeOf::Texture2D, TextureWrapper::StaticClass());
        SetScriptingClassForNativeType(TypeOf::Font, FontWrapper::StaticClass());
        m_Manager.InitializeResources();
    }
    void TearDown() override
    {
        // Resources are destroyed while the scripting classes are still loaded, the reverse of the
        // order in SetUp.
        m_Manager.DestroyAllResources();
        ClearLoadedScriptingAssemblies();
    }

    BuiltinResourceManager m_Manager;
};
} // namespace

TEST_F(ResourcesBindingsTest, ReturnsTheResourcesManagedObjectOfTheRequestedType)
{
    // A copy of the record gets the factory, so the shared Texture2D record stays as it was for
    // other tests.
    TypeRecord producer = TypeOf::Texture2D;
    producer.factory = &ProduceTexture;
    // Produced under the identifier the manager already assigns to "Soft.psd", so the lookup by
    // name resolves to this object.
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
    // One message per failed request: the Font request and the Exception request, which has no
    // engine type, both get as far as the manager.
    EXPECT_EQ(log.CountOf("The resource Soft.psd could not be loaded from the resource file!"), 2u);
}

TEST_F(ResourcesBindingsTest, AnEmptyPathRaisesInvalidPath)
{
    // A null string and an empty one both have length zero and must raise the same exception.
    for (scriptrt::String* path : {static_cast<scriptrt::String*>(nullptr), scriptrt::StringNew("")})
    {
        // Stays in place if nothing is thrown, so the comparison then fails with a readable text.
        std::string raised = "nothing raised";
        try
        {
            (void)GetBuiltinResourceForScripting(m_Manager, SystemTypeOf(TextureWrapper::StaticClass()),
                                                 ICallString(path));
        }
        catch (const scriptrt::ManagedException& exception)
        {
            raised = ResourcesBindingRaised(exception.Object());
        }
        EXPECT_EQ(raised, "System.ArgumentException: Invalid path");
    }
}

namespace
{
class ResourcesFont : public EditorExtension
{
public:
    explicit ResourcesFont(MemLabelIdentifier label) : EditorExtension(label) {}
    const TypeRecord* GetType() const override { return &TypeOf::Font; }
};

// The name is resolved at run time and the pointer cast without a check, so the caller has to
// spell out the binding's exact signature.
template <class Function> Function ResourcesNative(const char* name)
{
    return reinterpret_cast<Function>(scriptrt::ResolveInternalCall(name));
}

// A resources table in the manager slot, its objects made here.
class ResourcesLoadTest : public ResourcesBindingsTest
{
protected:
    void SetUp() override
    {
        ResourcesBindingsTest::SetUp();
        // Must precede the first ResourcesNative call, which finds a binding by its registered
        // name.
        RegisterAllInternalCalls();
        m_Resources = VANTO_NEW(ResourceManager, kMemBaseObject)(kMemBaseObject);
        Object::AssignNewInstanceID(m_Resources);
        // GetResourceManager reads this slot, so the bindings under test see this table.
        SetManagerByIndex(ManagerContext::kResourceManager, m_Resources);
    }
    void TearDown() override
    {
        // The slot is emptied before the manager is freed, so GetResourceManager can't hand out a
        // dangling pointer.
        SetManagerByIndex(ManagerContext::kResourceManager, nullptr);
        DestroyAndFreeObject(m_Resources);
        for (Object* object : m_Objects)
            DestroyAndFreeObject(object);
        ResourcesBindingsTest::TearDown();
    }

    // Returns the native object so that a test can compare it with the one behind the wrapper.
    // Calling it twice with one path gives two entries in call order.
    template <class T> Object* Add(const char* path)
    {
        Object* object = VANTO_NEW(T, kMemBaseObject)(kMemBaseObject);
        Object::AssignNewInstanceID(object);
        m_Objects.push_back(object);
        m_Resources->AddResource(path, object->GetInstanceID());
        return object;
    }

    static ScriptingObject* Load(const char* path, scriptrt::Class* klass)
    {
        return ResourcesNative<ScriptingObject* (*)(ICallString, ScriptingObject*)>("VantoEngine.Resources::Load")(
            ICallString(CreateScriptingStringFromCString(path)), SystemTypeOf(klass));
    }

    ResourceManager* m_Resources = nullptr;
    std::vector<Object*> m_Objects;
};

TEST_F(ResourcesLoadTest, LoadFindsTheEntryOfTheRequestedTypeWhateverTheCase)
{
    Object* texture = Add<Texture>("ui/hero");
    // Added after the texture at the same path, so a request for a font has to pass over a first
    // entry of the wrong type.
    Object* font = Add<ResourcesFont>("ui/hero");

    EXPECT_EQ(ScriptingObjectToNativePtr(Load("UI/Hero", FontWrapper::StaticClass())), font);
    EXPECT_EQ(ScriptingObjectToNativePtr(Load("ui/hero", TextureWrapper::StaticClass())), texture);
    EXPECT_EQ(Load("ui/villain", TextureWrapper::StaticClass()), nullptr);

    // A null type must raise even though the path exists.
    ScriptingObject* raised = nullptr;
    try
    {
        ResourcesNative<ScriptingObject* (*)(ICallString, ScriptingObject*)>("VantoEngine.Resources::Load")(
            ICallString(CreateScriptingStringFromCString("ui/hero")), nullptr);
    }
    catch (const scriptrt::ManagedException& exception)
    {
        raised = exception.Object();
    }
    ASSERT_NE(raised, nullptr);
    EXPECT_EQ(ResourcesBindingRaised(raised), "System.NullReferenceException: (null)");
}

TEST_F(ResourcesLoadTest, LoadAsyncOfALoadedOrAMissingResourceCompletesAtOnce)
{
    Add<Texture>("ui/hero");
    // One path that is loaded, one that isn't in the table and the empty one: none of them may
    // leave work behind in the preload manager.
    for (const char* path : {"ui/hero", "ui/villain", ""})
    {
        SCOPED_TRACE(path);
        LoadResourceOperation* operation = CreateLoadResourceOperation(path);
        ASSERT_NE(nullptr, operation);
        EXPECT_TRUE(operation->IsDone());
        EXPECT_EQ(1.0f, operation->GetProgress());
        EXPECT_FALSE(GetPreloadManager().HasPendingOperations());
        // The test holds the reference that came with the new operation. In the binding the
        // managed request would take it over.
        operation->Release();
    }
}

TEST(ResourcePathMatchesFolder, FolderQueriesMatchThePathAndWhatLiesBelowIt)
{
    // Each row differs from a neighbour in one respect: "ui" selects "ui/button" but not
    // "uikit/button", and the entry "ui" matches the query "ui" but not "ui/".
    const struct
    {
        const char* entry;
        const char* query;
        bool matches;
    } cases[] = {
        {"ui/button", "", true},
        {"ui/button", "ui", true},
        {"ui/button", "UI", true},
        {"ui", "ui", true},
        {"uikit/button", "ui", false},
        {"uikit/button", "ui/", false},
        {"ui/button", "ui/", true},
        {"ui", "ui/", false},
        {"u", "ui", false},
        {"ui/deep/one", "ui/deep", true},
        {"ui/deeper", "ui/deep", false},
        {"ui/button", "ui/button", true},
        {"ux/button", "ui", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ResourcePathMatchesFolder(c.entry, std::strlen(c.entry), c.query, std::strlen(c.query)), c.matches)
            << c.entry << " / " << c.query;
}
} // namespace

namespace
{
// Counts the waits a blocking load asks of the procedural-material module.
class WaitCountingProceduralMaterials final : public IProceduralMaterialSystem
{
public:
    void CountLoad() override {}
    // Never busy, so the count shows that the bindings call WaitForAll without asking first.
    bool IsBusy() override { return false; }
    void Update(bool) override {}
    void WaitForAll() override { ++waits; }

    int waits = 0;
};
} // namespace

TEST_F(ResourcesLoadTest, BlockingLoadsWaitForTheProceduralMaterialsTheyBrought)
{
    Add<Texture>("ui/hero");
    WaitCountingProceduralMaterials materials;
    // The slot now points to a local object, so it has to be cleared before the test returns.
    SetProceduralMaterialSystem(&materials);
    EXPECT_NE(Load("ui/hero", TextureWrapper::StaticClass()), nullptr);
    // One wait per call, made after the search and not once per entry.
    EXPECT_EQ(1, materials.waits);
    ResourcesNative<ScriptingArray* (*)(ICallString, ScriptingObject*)>("VantoEngine.Resources::LoadAll")(
        ICallString(CreateScriptingStringFromCString("ui")), SystemTypeOf(TextureWrapper::StaticClass()));
    // LoadAll adds a single wait of its own, taking the total from 1 to 2.
    EXPECT_EQ(2, materials.waits);
    SetProceduralMaterialSystem(nullptr);
}
