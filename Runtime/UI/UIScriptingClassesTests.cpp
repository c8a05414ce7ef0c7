#include "Runtime/UI/UIScriptingClasses.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/ObjectUtility/GameObjectUtility.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/GameObjectTestSupport.h"
#include "Runtime/Player/PlayerLoop.h"
#include "Runtime/Scripting/CommonScriptingClasses.h"
#include "Runtime/Scripting/NativeBindings.h"
#include "Runtime/Scripting/ScriptingAssemblies.h"
#include "Runtime/Scripting/ScriptingClasses.h"
#include "Runtime/Scripting/ScriptingExceptionTestSupport.h"
#include "Runtime/Scripting/ScriptingReloadCallbacks.h"
#include "Runtime/Scripting/ScriptingStrings.h"
#include "Runtime/UI/Canvas.h"
#include "Runtime/UI/CanvasManager.h"
#include "Runtime/UI/CanvasModule.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "Testing/LogCapture.h"

namespace uiclassestests
{
std::vector<std::string>& Calls()
{
    static std::vector<std::string> s_Calls;
    return s_Calls;
}

// The engine assembly as far as these tests need it.
class EngineObject : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(EngineObject)
public:
    void* cachedPtr = nullptr;
};
class EngineComponent : public EngineObject
{
    SCRIPTRT_MANAGED_CLASS(EngineComponent)
};
// Supplies the single method the canvas table looks up. It is static and only records that it was
// called.
class CanvasStandIn : public EngineComponent
{
    SCRIPTRT_MANAGED_CLASS(CanvasStandIn)
public:
    static void SendWillRenderCanvases() { Calls().push_back("SendWillRenderCanvases"); }
};
// The class JSON is read into; the public field receives the number.
class Settings : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(Settings)
public:
    int32_t volume = 0;
};
class AbstractShape : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(AbstractShape)
};
} // namespace uiclassestests

using uiclassestests::AbstractShape;
using uiclassestests::CanvasStandIn;
using uiclassestests::EngineComponent;
using uiclassestests::EngineObject;
using uiclassestests::Settings;

SCRIPTRT_CLASS(EngineObject, "VantoEngine.dll", "VantoEngine", "Object", ManagedObject)
{
    c.AddField("m_CachedPtr", &EngineObject::cachedPtr, scriptrt::kFieldPrivate);
}
SCRIPTRT_CLASS(EngineComponent, "VantoEngine.dll", "VantoEngine", "Component", EngineObject) {}
SCRIPTRT_CLASS(CanvasStandIn, "VantoEngine.dll", "VantoEngine", "Canvas", EngineComponent)
{
    c.AddMethod<&CanvasStandIn::SendWillRenderCanvases>("SendWillRenderCanvases");
}
SCRIPTRT_CLASS(Settings, "VantoEngine.dll", "VantoEngine", "VolumeSettings", ManagedObject)
{
    c.Serializable();
    c.AddField("volume", &Settings::volume);
}
SCRIPTRT_CLASS(AbstractShape, "VantoEngine.dll", "VantoEngine", "AbstractShape", ManagedObject)
{
    // Makes the class one that cannot be instantiated, for the refusal tested with FromJson.
    c.Abstract();
}

namespace
{
using scriptingtests::Raised;
using FromJsonNative = ScriptingObject* (*)(ScriptingString*, ScriptingObject*);

// Sets up and tears down the scripting domain around each test. The order matters: the image has
// to be loaded before classes are looked up in it, and the tables have to go before the assemblies
// they point into.
class UIScriptingClassesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Lives until SetUp returns, so it takes in the messages about missing types that the
        // steps below cause.
        LogCapture missing; // the rest of the engine assembly is not there
        scriptrt::Initialize();
        RegisterAllInternalCalls();
        ScriptingImage* engine = scriptrt::OpenAssembly("VantoEngine.dll");
        ASSERT_NE(engine, nullptr);
        SetLoadedScriptingImages(&engine, 1);
        // Tables an earlier test built against another domain go, as at a reload.
        InvokeScriptingBeforeUnloadCallbacks();
        CommonScriptingClasses::Create();
        uiclassestests::Calls().clear();
    }
    void TearDown() override
    {
        LogCapture quiet;
        // What a domain unload does: every table goes.
        InvokeScriptingBeforeUnloadCallbacks();
        CommonScriptingClasses::Destroy();
        // Taken off the reload list as well, or a reload run by a later test would call these two
        // again on top of that test's own setup.
        UnregisterScriptingReloadCallbacks(&CommonScriptingClasses::Create, &CommonScriptingClasses::Destroy);
        ClearLoadedScriptingAssemblies();
        scriptrt::CollectFull();
    }
    // Fetches the native through its registered name, class and method joined by two colons. The
    // cast is unchecked, so FromJsonNative has to match the native's real signature.
    static FromJsonNative FromJson()
    {
        return reinterpret_cast<FromJsonNative>(scriptrt::ResolveInternalCall("VantoEngine.JsonUtility::FromJson"));
    }
    static ScriptingObject* TypeOf(ScriptingClass* klass) { return ScriptingClassGetSystemType(klass); }
};

TEST_F(UIScriptingClassesTest, CanvasTableFindsTheManagedHookAndIsRebuiltAfterAReload)
{
    const CanvasScriptingClasses* first = GetCanvasScriptingClasses();
    ASSERT_NE(nullptr, first);
    EXPECT_FALSE(first->sendWillRenderCanvases.IsNull());
    // The same pointer shows that the second call returned the stored table and did not build
    // another.
    EXPECT_EQ(first, GetCanvasScriptingClasses());

    // Frees the table, so `first` dangles from here on. The test does not compare it with the
    // rebuilt one, whose address could well be the same.
    InvokeScriptingBeforeUnloadCallbacks();
    {
        // The after-load callbacks repeat the lookups of types that are not in the test assembly,
        // which logs messages again.
        LogCapture missing;
        InvokeScriptingAfterLoadCallbacks();
    }
    const CanvasScriptingClasses* rebuilt = GetCanvasScriptingClasses();
    ASSERT_NE(nullptr, rebuilt);
    EXPECT_FALSE(rebuilt->sendWillRenderCanvases.IsNull());
}

TEST_F(UIScriptingClassesTest, MissingEntriesAreReportedAndLeftEmpty)
{
    LogCapture log;
    // The table itself exists even though its classes do not: callers get a valid pointer with
    // empty handles inside.
    const IMGUIScriptingClasses* imgui = GetIMGUIScriptingClasses();
    ASSERT_NE(nullptr, imgui);
    EXPECT_TRUE(imgui->guiUtilityBeginGUI.IsNull());
    EXPECT_EQ(nullptr, imgui->guiSkin);
    EXPECT_TRUE(log.Contains("Unable to find type [VantoEngine.dll]VantoEngine.GUISkin"));
    // Shows the difference between the two lookups: GUISkin is required and leaves a message,
    // while RectOffset is only searched for and must not appear in the log.
    for (const LogCapture::Message& message : log.Messages())
        EXPECT_EQ(std::string::npos, message.text.find("RectOffset")) << "looked up without a message";

    const TextScriptingClasses* text = GetTextScriptingClasses();
    ASSERT_NE(nullptr, text);
    EXPECT_EQ(nullptr, text->uiVertex);
}

TEST_F(UIScriptingClassesTest, FromJsonReadsANewObjectOrRaisesTheTransfersError)
{
    FromJsonNative fromJson = FromJson();
    ASSERT_NE(nullptr, fromJson);
    EXPECT_EQ(nullptr, fromJson(CreateScriptingStringFromCString(""), nullptr)) << "the type is not looked at";
    // A null string gives null without raising, even when the type is a usable one.
    EXPECT_EQ(nullptr, fromJson(nullptr, TypeOf(Settings::StaticClass())));

    // The cast holds because the type passed in is that of Settings, so a non-null result is an
    // instance of it.
    auto* settings = static_cast<Settings*>(
        fromJson(CreateScriptingStringFromCString("{\"volume\":7}"), TypeOf(Settings::StaticClass())));
    ASSERT_NE(nullptr, settings);
    EXPECT_EQ(7, settings->volume);

    struct Case
    {
        const char* json;
        ScriptingClass* klass;
        const char* raised;
    };
    // In turn: no type, an engine component, an abstract class, a document whose root is an array,
    // and an object that is not closed. The first three fail because of the type, though their
    // JSON is well formed; the last two fail because of the text, with a type that worked above.
    const Case cases[] = {
        {"{}", nullptr, "System.ArgumentNullException"},
        {"{}", EngineComponent::StaticClass(),
         "System.ArgumentException: Cannot deserialize JSON to new instances of type 'Component.'"},
        {"{}", AbstractShape::StaticClass(),
         "System.ArgumentException: Cannot deserialize JSON to new instances of type 'AbstractShape.'"},
        {"[1]", Settings::StaticClass(), "System.ArgumentException: JSON must represent an object type."},
        {"{", Settings::StaticClass(), "System.ArgumentException: JSON parse error"},
    };
    for (const Case& c : cases)
    {
        ScriptingObject* type = c.klass != nullptr ? TypeOf(c.klass) : nullptr;
        const std::string raised = Raised([&] { fromJson(CreateScriptingStringFromCString(c.json), type); });
        // A search from the end limited to position 0 is a "starts with" test: it returns 0 on a
        // match. The expected text is thus a prefix, and \"JSON parse error\" may be followed by
        // details of the parser.
        EXPECT_EQ(0u, raised.rfind(c.raised, 0)) << c.json << " -> " << raised;
    }
}

TEST_F(UIScriptingClassesTest, CanvasUpdateCallsTheManagedHookBeforeTheGeometryStage)
{
    // The object below is created from component names, so the native classes have to be set up
    // first, and the canvas module registered.
    EnsureGameObjectClassesInitialized();
    UI::RegisterCanvasModule();
    UI::CanvasGeometryHooks hooks;
    // Replaces the geometry work with an entry in the log, so the test sees when that stage runs
    // without building any geometry.
    hooks.updateCanvas = [](UI::Canvas&, bool) { uiclassestests::Calls().push_back("UpdateCanvas"); };
    UI::SetCanvasGeometryHooks(hooks);
    GameObject& gameObject = CreateGameObject("Screen", {"RectTransform", "Canvas"});

    ASSERT_NE(nullptr, GetPlayerLoopSlots().canvasBeforeRenderA);
    // Calls the player loop's slot directly, in place of running a whole frame.
    GetPlayerLoopSlots().canvasBeforeRenderA();
    // Comparing the whole vector checks the order and also that neither stage ran twice.
    EXPECT_EQ((std::vector<std::string>{"SendWillRenderCanvases", "UpdateCanvas"}), uiclassestests::Calls());

    // The canvas goes first, while its module is still registered. The hooks are global, so they
    // are emptied too, or canvases of later tests would write to this log.
    DestroyGameObjectHierarchy(gameObject);
    UI::SetCanvasGeometryHooks({});
    UI::UnregisterCanvasModule();
}
} // namespace
