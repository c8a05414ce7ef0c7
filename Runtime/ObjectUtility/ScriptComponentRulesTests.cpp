/*
 * Tests adding script components to a game object, by class, by class name and through the
 * script-facing entry point. A small managed class library is registered for the purpose, with an
 * attribute helper that answers which classes exclude each other or need others. For each test the
 * fixture installs its own NovaManager and camera factory and makes script assets for most script
 * classes; the test then adds a class and compares the component list, the error or log text and
 * the recorded Awake and OnEnable calls. The call list, factory and manager are process-wide, so
 * they have to be reset or put back around each test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/ObjectUtility/GameObjectUtility.h"
#include "Runtime/ObjectUtility/ObjectCloning.h"
#include "Runtime/Objects/GameObjectTestSupport.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Scripting/BehaviourTestSupport.h"
#include "Runtime/Scripting/CommonScriptingClasses.h"
#include "Runtime/Scripting/NovaBehaviour.h"
#include "Runtime/Scripting/NovaScript.h"
#include "Runtime/Scripting/NovaScriptCache.h"
#include "Runtime/Scripting/ScriptingAssemblies.h"
#include "Runtime/Scripting/ScriptingManager.h"
#include "Runtime/Scripting/ScriptingReloadCallbacks.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "Testing/LogCapture.h"

// Script components under the adding rules: the script asset's checks, the attributes "only one of
// a kind" and "required components", and the script bound and awoken once added.
namespace scriptcomponentrules
{
using scriptrt::ManagedObject;
// Registrations, the fixture's base class and the script assets all use this one name. If they
// differed, a script asset would name a class in an assembly that does not hold it.
constexpr const char* kAssembly = "ScriptComponentRulesTests.dll";

// All recording scripts append here, so the list shows the order of calls across objects and not
// just within one. Tests that add several times clear it between cases.
std::vector<std::string> s_Calls;

class EngineObject : public ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(EngineObject)
public:
    // The managed side's link to the native object, registered below under the field name
    // "m_CachedPtr".
    void* cachedPtr = nullptr;
    // The cast is unchecked, so this may be called only on an instance whose native object is a
    // NovaBehaviour. Destroyer is the one class that uses it.
    NovaBehaviour* Native() { return static_cast<NovaBehaviour*>(ScriptingObjectToNativePtr(this)); }
};

// Declares a managed class with no members of its own, so the classes made with it differ only in
// identity and base. Each also needs a SCRIPTRT_CLASS registration below that names the same base.
#define RULES_CLASS(Type, Base)                                                                                        \
    class Type : public Base                                                                                           \
    {                                                                                                                  \
        SCRIPTRT_MANAGED_CLASS(Type)                                                                                   \
    }

RULES_CLASS(EngineComponent, EngineObject);
RULES_CLASS(EngineTransform, EngineComponent);
RULES_CLASS(EngineCamera, EngineComponent);
RULES_CLASS(EngineAudioBehaviour, EngineComponent);
// Derives from EngineObject and not from EngineComponent, which is what the refusal "is not
// derived from Component" is tested with.
RULES_CLASS(EngineGameObject, EngineObject);
RULES_CLASS(EngineNovaBehaviour, EngineComponent);
// A component class that is neither a NovaBehaviour nor paired with an engine type in the fixture,
// so there is nothing native to create for it.
RULES_CLASS(Unknown, EngineComponent);

// Logs its calls under its class name; the base of the scripts below.
class Recorder : public EngineNovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(Recorder)
public:
    void Awake() { s_Calls.push_back(Name() + ".Awake"); }
    void OnEnable() { s_Calls.push_back(Name() + ".OnEnable"); }
    // Asks for the class of the running instance, so a derived script that merely inherits Awake
    // still logs under its own name, for example "Logger.Awake".
    std::string Name() { return ScriptingClassGetName(ScriptingObjectGetClass(this)); }
};
RULES_CLASS(Logger, Recorder);
RULES_CLASS(NeedsCamera, Recorder);
RULES_CLASS(NeedsLogger, Recorder);
RULES_CLASS(NeedsAudio, Recorder);
RULES_CLASS(NeedsUnscripted, Recorder);
RULES_CLASS(NeedsItself, Recorder);
RULES_CLASS(Unscripted, Recorder); // no script asset
RULES_CLASS(Single, Recorder);
// Only one component of this family may sit on a game object: the attribute helper answers
// SingleBase for both derived classes, so they exclude each other as well as themselves.
RULES_CLASS(SingleBase, Recorder);
RULES_CLASS(SingleA, SingleBase);
RULES_CLASS(SingleB, SingleBase);
RULES_CLASS(Troubled, Recorder); // its script asset is given each problem in turn
RULES_CLASS(Tool, Recorder);     // an editor script

// Destroys its own game object in Awake.
class Destroyer : public EngineNovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(Destroyer)
public:
    void Awake()
    {
        // Logged before the destruction, because this script goes away together with its game
        // object.
        s_Calls.push_back("Destroyer.Awake");
        DestroyObjectWithChecks(&Native()->GetGameObject());
    }
};
RULES_CLASS(NeedsDestroyer, Recorder);
#undef RULES_CLASS

// Gives the managed type object that the attribute helper and AddComponentFromScript work with. It
// does not check for null; callers that may have no class test for that first.
ManagedObject* SystemTypeOf(scriptrt::Class* klass)
{
    return scriptrt::TypeGetSystemType(scriptrt::ClassGetType(klass));
}

// The engine's attribute helper, answering for the classes above.
class AttributeHelperEngine : public ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(AttributeHelperEngine)
public:
    // The answer is the type that may occur only once. A class answers with itself, with the base
    // it shares the limit with, or with null when it may be added any number of times.
    static ManagedObject* GetParentTypeDisallowingMultipleInclusion(ManagedObject* type)
    {
        scriptrt::Class* klass = scriptrt::ClassFromSystemType(type);
        if (klass == Single::StaticClass())
            return type;
        // SingleB, for example, answers SingleBase. A SingleA already on the object derives from
        // that type too, so the second add is refused although the two classes differ.
        if (scriptrt::ClassIsSubclassOf(klass, SingleBase::StaticClass(), false))
            return SystemTypeOf(SingleBase::StaticClass());
        return nullptr;
    }
    // Null means that the class has no requirements. Classes are compared exactly, so a class
    // derived from one of these would not take over its list.
    static scriptrt::Array* GetRequiredComponents(ManagedObject* type)
    {
        const scriptrt::Class* klass = scriptrt::ClassFromSystemType(type);
        std::vector<scriptrt::Class*> required;
        if (klass == NeedsCamera::StaticClass())
            required = {nullptr, EngineCamera::StaticClass()};
        else if (klass == NeedsLogger::StaticClass())
            required = {Logger::StaticClass()};
        else if (klass == NeedsAudio::StaticClass())
            required = {EngineAudioBehaviour::StaticClass()};
        else if (klass == NeedsUnscripted::StaticClass())
            required = {Unscripted::StaticClass()};
        else if (klass == NeedsItself::StaticClass())
            required = {NeedsItself::StaticClass()};
        else if (klass == NeedsDestroyer::StaticClass())
            required = {Destroyer::StaticClass(), EngineCamera::StaticClass()};
        else
            return nullptr;
        // The array keeps the length and order of the list, null entries included: NeedsCamera
        // yields two elements, null and then Camera. The order matters for NeedsDestroyer, whose
        // Camera must come after the script that destroys the object.
        auto* array = scriptrt::NewArray<ManagedObject*>(required.size());
        for (size_t i = 0; i < required.size(); ++i)
            (*array)[i] = required[i] != nullptr ? SystemTypeOf(required[i]) : nullptr;
        return array;
    }
};

SCRIPTRT_CLASS(EngineObject, kAssembly, "VantoEngine", "Object", ManagedObject)
{
    // Lookups by name see this string, not the C++ member's name.
    c.AddField("m_CachedPtr", &EngineObject::cachedPtr, scriptrt::kFieldPrivate);
}
// The managed names drop the C++ prefix: EngineComponent is "VantoEngine.Component" to the engine.
// The last argument has to repeat the C++ base class, as the subclass checks depend on it.
SCRIPTRT_CLASS(EngineComponent, kAssembly, "VantoEngine", "Component", EngineObject) {}
SCRIPTRT_CLASS(EngineTransform, kAssembly, "VantoEngine", "Transform", EngineComponent) {}
SCRIPTRT_CLASS(EngineCamera, kAssembly, "VantoEngine", "Camera", EngineComponent) {}
SCRIPTRT_CLASS(EngineAudioBehaviour, kAssembly, "VantoEngine", "AudioBehaviour", EngineComponent) {}
SCRIPTRT_CLASS(EngineGameObject, kAssembly, "VantoEngine", "GameObject", EngineObject) {}
SCRIPTRT_CLASS(EngineNovaBehaviour, kAssembly, "VantoEngine", "NovaBehaviour", EngineComponent) {}
SCRIPTRT_CLASS(Unknown, kAssembly, "Game", "Unknown", EngineComponent) {}
SCRIPTRT_CLASS(Recorder, kAssembly, "Game", "Recorder", EngineNovaBehaviour)
{
    // Registered once on the base; the derived scripts register no methods and are reached through
    // inheritance.
    c.AddMethod<&Recorder::Awake>("Awake");
    c.AddMethod<&Recorder::OnEnable>("OnEnable");
}
SCRIPTRT_CLASS(Logger, kAssembly, "Game", "Logger", Recorder) {}
SCRIPTRT_CLASS(NeedsCamera, kAssembly, "Game", "NeedsCamera", Recorder) {}
SCRIPTRT_CLASS(NeedsLogger, kAssembly, "Game", "NeedsLogger", Recorder) {}
SCRIPTRT_CLASS(NeedsAudio, kAssembly, "Game", "NeedsAudio", Recorder) {}
SCRIPTRT_CLASS(NeedsUnscripted, kAssembly, "Game", "NeedsUnscripted", Recorder) {}
SCRIPTRT_CLASS(NeedsItself, kAssembly, "Game", "NeedsItself", Recorder) {}
SCRIPTRT_CLASS(Unscripted, kAssembly, "Game", "Unscripted", Recorder) {}
SCRIPTRT_CLASS(Single, kAssembly, "Game", "Single", Recorder) {}
SCRIPTRT_CLASS(SingleBase, kAssembly, "Game", "SingleBase", Recorder) {}
SCRIPTRT_CLASS(SingleA, kAssembly, "Game", "SingleA", SingleBase) {}
SCRIPTRT_CLASS(SingleB, kAssembly, "Game", "SingleB", SingleBase) {}
SCRIPTRT_CLASS(Troubled, kAssembly, "Game", "Troubled", Recorder) {}
SCRIPTRT_CLASS(Tool, kAssembly, "Game", "Tool", Recorder) {}
SCRIPTRT_CLASS(Destroyer, kAssembly, "Game", "Destroyer", EngineNovaBehaviour)
{
    // Destroyer does not derive from Recorder and has no OnEnable, so "Destroyer.Awake" is the
    // only entry it can leave in the call list.
    c.AddMethod<&Destroyer::Awake>("Awake");
}
SCRIPTRT_CLASS(NeedsDestroyer, kAssembly, "Game", "NeedsDestroyer", Recorder) {}
SCRIPTRT_CLASS(AttributeHelperEngine, kAssembly, "VantoEngine", "AttributeHelperEngine", ManagedObject)
{
    // Nothing here calls these two methods directly. They are reached by their registered names,
    // so the strings must stay exactly as they are.
    c.AddMethod<&AttributeHelperEngine::GetParentTypeDisallowingMultipleInclusion>(
        "GetParentTypeDisallowingMultipleInclusion");
    c.AddMethod<&AttributeHelperEngine::GetRequiredComponents>("GetRequiredComponents");
}

namespace
{
// Passed to AddComponent whenever the managed class decides what is added. An engine component is
// added with its own type's ID and a null class instead.
constexpr int32_t kScriptClassID = 114;

// The engine has no camera unit yet.
class ScriptComponentRulesCamera : public Vanto::Component
{
public:
    explicit ScriptComponentRulesCamera(MemLabelIdentifier label) : Component(label) {}
    // Type queries and ComponentNames go by this answer, so the object counts as a Camera
    // everywhere in these tests.
    const TypeRecord* GetType() const override { return &TypeOf::Camera; }
    // Has the signature of a type's factory function, so that SetUp can install it. The creation
    // mode is not used.
    static Object* Produce(MemLabelIdentifier label, ObjectCreationMode)
    {
        return VANTO_NEW(ScriptComponentRulesCamera, label)(label);
    }
};

class ScriptComponentRulesTest : public behaviourtestsupport::BehaviourWorldTest
{
protected:
    // Pairs native types with the managed classes that represent them. The functions are passed,
    // not their results, so no class is fetched at this point. GameObject, AudioBehaviour and
    // Unknown are left out of the list.
    ScriptComponentRulesTest()
        : BehaviourWorldTest(kAssembly, behaviourtestsupport::kBehaviourWorldMessages,
                             {{&TypeOf::Object, &EngineObject::StaticClass},
                              {&TypeOf::Component, &EngineComponent::StaticClass},
                              {&TypeOf::Transform, &EngineTransform::StaticClass},
                              {&TypeOf::Camera, &EngineCamera::StaticClass},
                              {&TypeOf::NovaBehaviour, &EngineNovaBehaviour::StaticClass}})
    {
    }

    void SetUp() override
    {
        BehaviourWorldTest::SetUp();
        // A fatal assertion in the base SetUp only leaves that function, so the failure has to be
        // checked here before going on.
        if (HasFatalFailure())
            return;
        // The test assembly holds only what adding uses: the other lookups fail unseen.
        MakeCommonClassesQuietly()->novaBehaviour = EngineNovaBehaviour::StaticClass();
        m_PreviousCameraFactory = TypeOf::Camera.factory;
        TypeOf::Camera.factory = &ScriptComponentRulesCamera::Produce;
        // Read before the new manager is produced: producing one makes it the current manager, as
        // the assertion below confirms, and the old pointer could no longer be fetched.
        m_PreviousManager = GetManagerByIndex(ManagerContext::kNovaManager);
        m_Manager = static_cast<NovaManager*>(Object::Produce(&TypeOf::NovaManager, 0, kMemTest, kCreateObjectDefault));
        ASSERT_EQ(m_Manager, GetNovaManagerPtr());
        // The manager must exist by now, because each script asset is entered in its list.
        // Unscripted and the plain base Recorder get no asset.
        for (scriptrt::Class* klass :
             {Logger::StaticClass(), NeedsCamera::StaticClass(), NeedsLogger::StaticClass(), NeedsAudio::StaticClass(),
              NeedsUnscripted::StaticClass(), NeedsItself::StaticClass(), Single::StaticClass(),
              SingleBase::StaticClass(), SingleA::StaticClass(), SingleB::StaticClass(), Troubled::StaticClass(),
              Destroyer::StaticClass(), NeedsDestroyer::StaticClass()})
            MakeScript(klass, false);
        MakeScript(Tool::StaticClass(), true);
        // The list is static and still holds whatever the previous test recorded.
        s_Calls.clear();
        m_GameObject = &CreateGameObject("Target", {"Transform"});
        // Kept beside the pointer because a test may destroy the object. The pointer is then
        // invalid, while the ID can still be looked up and simply finds nothing.
        m_GameObjectID = m_GameObject->GetInstanceID();
    }

    void TearDown() override
    {
        // The target last, after the holders the test made.
        m_GameObjects.push_back(m_GameObjectID);
        DestroyGameObjects();
        // Scripts of the list, those made while adding included.
        if (m_Manager != nullptr)
        {
            // A copy, so the loop does not walk the manager's own list while the scripts in it are
            // being destroyed.
            const ScriptList scripts = m_Manager->GetScripts();
            for (int32_t id : scripts)
            {
                // An ID in the list may no longer belong to a living object, so each one is looked
                // up before it is destroyed.
                if (Object* script = FindObjectInRegistry(id))
                    DestroyAndFreeObject(script);
            }
            // Goes after its scripts, whose IDs were read from it.
            DestroyAndFreeObject(m_Manager);
        }
        // Done once the test's own manager is gone, so the slot does not keep pointing to a freed
        // object.
        SetManagerByIndex(ManagerContext::kNovaManager, m_PreviousManager);
        TypeOf::Camera.factory = m_PreviousCameraFactory;
        BehaviourWorldTest::TearDown();
    }

    // A script asset named after its class, in the manager's list.
    NovaScript& MakeScript(scriptrt::Class* klass, bool editorScript)
    {
        auto* script =
            static_cast<NovaScript*>(Object::Produce(&TypeOf::NovaScript, 0, kMemTest, kCreateObjectDefault));
        // The names are filled in before AfterDataRead, so that call finds a complete record from
        // which the class can be resolved.
        script->SetName(klass->name.c_str());
        script->Init(EngineString(), klass->name.c_str(), klass->nameSpace.c_str(), kAssembly, editorScript);
        script->AfterDataRead();
        return *script;
    }

    // Meant for classes that SetUp made an asset for. Unscripted has none at the start of a test,
    // so it must not be looked up through this.
    static NovaScript& ScriptOf(scriptrt::Class* klass)
    {
        NovaScript* script = FindScriptWithClass(GetNovaManagerPtr()->GetScripts(), klass);
        EXPECT_NE(nullptr, script);
        return *script;
    }

    // Adds to the test's target object. The error may be left null by callers that only look at
    // the returned component.
    Vanto::Component* Add(scriptrt::Class* klass, EngineString* error = nullptr)
    {
        return AddComponent(*m_GameObject, kScriptClassID, klass, error);
    }

    // "Transform", "Camera", script components by their class.
    static std::vector<std::string> ComponentNames(const GameObject& gameObject)
    {
        // The names come in component order, which is the order of adding. The expectations below
        // rely on that to show that requirements precede the script that needs them.
        std::vector<std::string> names;
        for (size_t i = 0; i < gameObject.GetComponentCount(); ++i)
        {
            const Vanto::Component& component = gameObject.GetComponentAtIndex(i);
            if (component.GetType() == &TypeOf::NovaBehaviour)
            {
                const ScriptingClass* klass = static_cast<const NovaBehaviour&>(component).GetClass();
                names.push_back(klass != nullptr ? klass->name : "<none>");
            }
            else
                names.push_back(component.GetType()->className);
        }
        return names;
    }

    GameObject& MakeHolder()
    {
        GameObject& holder = CreateGameObject("Holder", {"Transform"});
        // Registers the holder for destruction in TearDown, so tests need not clean it up
        // themselves.
        Track(holder);
        return holder;
    }

    GameObject* m_GameObject = nullptr;
    int32_t m_GameObjectID = 0;
    NovaManager* m_Manager = nullptr;
    Object* m_PreviousManager = nullptr;
    ObjectFactoryFunction m_PreviousCameraFactory = nullptr;
};

using Names = std::vector<std::string>;

TEST_F(ScriptComponentRulesTest, AddedScriptHasItsScriptBoundAndAwakes)
{
    // Starts before the add, so that a message logged at any step of it would be counted below.
    LogCapture capture;
    EngineString error;
    auto* behaviour = static_cast<NovaBehaviour*>(Add(Logger::StaticClass(), &error));
    ASSERT_NE(nullptr, behaviour) << error.c_str();
    EXPECT_TRUE(error.empty());
    EXPECT_EQ(ScriptOf(Logger::StaticClass()).GetInstanceID(), behaviour->GetScriptInstanceID());
    EXPECT_EQ(Logger::StaticClass(), behaviour->GetClass());
    ASSERT_NE(nullptr, behaviour->GetInstance());
    EXPECT_EQ(Logger::StaticClass(), ScriptingObjectGetClass(behaviour->GetInstance()));
    // Both calls have happened by the time the add returns, Awake before OnEnable.
    EXPECT_EQ((Names{"Logger.Awake", "Logger.OnEnable"}), s_Calls);
    EXPECT_TRUE(behaviour->IsAwakeCalled());
    EXPECT_EQ(0u, capture.Count());

    // Scripts may be added more than once unless their class says otherwise.
    ASSERT_NE(nullptr, Add(Logger::StaticClass()));
    EXPECT_EQ((Names{"Transform", "Logger", "Logger"}), ComponentNames(*m_GameObject));
}

TEST_F(ScriptComponentRulesTest, ClassWithoutScriptAssetIsBoundByClass)
{
    auto* behaviour = static_cast<NovaBehaviour*>(Add(Unscripted::StaticClass()));
    ASSERT_NE(nullptr, behaviour);
    // No asset means no script ID, yet the class is bound and its messages run. Adding through
    // AddComponentFromScript differs here: it creates a script record first.
    EXPECT_EQ(0, behaviour->GetScriptInstanceID());
    EXPECT_EQ(Unscripted::StaticClass(), behaviour->GetClass());
    EXPECT_EQ((Names{"Unscripted.Awake", "Unscripted.OnEnable"}), s_Calls);
}

// The clone's data names only the script: a behaviour added by its class alone gives its clone that
// class and an instance of it, and one added by script gives its clone the same script.
TEST_F(ScriptComponentRulesTest, ACloneTakesTheScriptOrTheClassItsBehaviourWasAddedBy)
{
    auto* byClass = static_cast<NovaBehaviour*>(Add(Unscripted::StaticClass()));
    auto* byScript = static_cast<NovaBehaviour*>(Add(Logger::StaticClass()));
    ASSERT_NE(nullptr, byClass);
    ASSERT_NE(nullptr, byScript);
    GameObject& copy = *static_cast<GameObject*>(CloneObject(*m_GameObject));
    Track(copy);
    ASSERT_EQ((Names{"Transform", "Unscripted", "Logger"}), ComponentNames(copy));
    // The transform takes index 0 and the clone keeps the order of the original. The name check
    // just above also makes the casts valid, since these names are reported only for
    // NovaBehaviours.
    auto& clonedByClass = static_cast<NovaBehaviour&>(copy.GetComponentAtIndex(1));
    auto& clonedByScript = static_cast<NovaBehaviour&>(copy.GetComponentAtIndex(2));
    EXPECT_EQ(0, clonedByClass.GetScriptInstanceID());
    EXPECT_EQ(Unscripted::StaticClass(), clonedByClass.GetClass());
    ASSERT_NE(nullptr, clonedByClass.GetInstance());
    EXPECT_EQ(Unscripted::StaticClass(), ScriptingObjectGetClass(clonedByClass.GetInstance()));
    EXPECT_EQ(byScript->GetScriptInstanceID(), clonedByScript.GetScriptInstanceID());
    EXPECT_EQ(Logger::StaticClass(), clonedByScript.GetClass());
    ASSERT_NE(nullptr, clonedByScript.GetInstance());
}

TEST_F(ScriptComponentRulesTest, RequiredComponentsAreAddedFirst)
{
    const struct
    {
        scriptrt::Class* added;
        Names components;
        // For NeedsLogger the four calls show that the required script is awake and enabled before
        // the dependent script's Awake runs, so the dependent may use it there.
        Names calls;
    } cases[] = {
        // A null entry in the attribute's list is passed over.
        {NeedsCamera::StaticClass(),
         {"Transform", "Camera", "NeedsCamera"},
         {"NeedsCamera.Awake", "NeedsCamera.OnEnable"}},
        {NeedsLogger::StaticClass(),
         {"Transform", "Logger", "NeedsLogger"},
         {"Logger.Awake", "Logger.OnEnable", "NeedsLogger.Awake", "NeedsLogger.OnEnable"}},
        // A required type with neither an engine class nor a script asset is skipped.
        {NeedsUnscripted::StaticClass(),
         {"Transform", "NeedsUnscripted"},
         {"NeedsUnscripted.Awake", "NeedsUnscripted.OnEnable"}},
        // The plan already provides a class that requires itself.
        {NeedsItself::StaticClass(), {"Transform", "NeedsItself"}, {"NeedsItself.Awake", "NeedsItself.OnEnable"}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.added->name);
        // A fresh object for each case, since components left by one case would satisfy or block
        // the requirements of the next.
        GameObject& holder = MakeHolder();
        s_Calls.clear();
        EngineString error;
        Vanto::Component* added = AddComponent(holder, kScriptClassID, c.added, &error);
        ASSERT_NE(nullptr, added) << error.c_str();
        EXPECT_EQ(c.added, static_cast<NovaBehaviour*>(added)->GetClass());
        // The caller gets the component it asked for, not one of the requirements, and it stands
        // last because those were added before it.
        EXPECT_EQ(&holder.GetComponentAtIndex(holder.GetComponentCount() - 1), added);
        EXPECT_EQ(c.components, ComponentNames(holder));
        EXPECT_EQ(c.calls, s_Calls);
    }
}

TEST_F(ScriptComponentRulesTest, RequirementAlreadyPresentIsNotAddedAgain)
{
    // The engine component is added by type ID with no managed class, and must still be recognised
    // later as the Camera that NeedsCamera asks for.
    ASSERT_NE(nullptr, AddComponent(*m_GameObject, TypeOf::Camera.persistentTypeID, nullptr, nullptr));
    ASSERT_NE(nullptr, Add(Logger::StaticClass()));
    ASSERT_NE(nullptr, Add(NeedsCamera::StaticClass()));
    ASSERT_NE(nullptr, Add(NeedsLogger::StaticClass()));
    // Five components from four adds and the transform: neither the Camera nor the Logger was
    // added a second time.
    EXPECT_EQ((Names{"Transform", "Camera", "Logger", "NeedsCamera", "NeedsLogger"}), ComponentNames(*m_GameObject));
}

TEST_F(ScriptComponentRulesTest, AbstractRequirementIsRefusedBeforeAnythingIsAdded)
{
    EngineString error;
    // AudioBehaviour cannot be created itself, so the caller is told which concrete types would
    // satisfy the requirement.
    EXPECT_EQ(nullptr, Add(NeedsAudio::StaticClass(), &error));
    EXPECT_STREQ("Adding component failed. Add required component of type 'AudioListener' or 'AudioSource' to the "
                 "game object 'Target' first.",
                 error.c_str());
    EXPECT_EQ((Names{"Transform"}), ComponentNames(*m_GameObject));
    // The refusal comes while the request is still being planned, so not even the requesting
    // script was created and awoken.
    EXPECT_TRUE(s_Calls.empty());
}

TEST_F(ScriptComponentRulesTest, OnlyOneOfAKind)
{
    const struct
    {
        // The first class is already on the object when the second is tried. The message names the
        // class that is present; the extra sentence about the exclusive type appears only when
        // that type is a different one, as with SingleA under SingleBase.
        scriptrt::Class* first;
        scriptrt::Class* second;
        const char* expected;
    } cases[] = {
        {Single::StaticClass(), Single::StaticClass(),
         "Can't add 'Single' to Target because a 'Single' is already added to the game object!"},
        {SingleBase::StaticClass(), SingleA::StaticClass(),
         "Can't add 'SingleA' to Target because a 'SingleBase' is already added to the game object!"},
        {SingleA::StaticClass(), SingleB::StaticClass(),
         "Can't add 'SingleB' to Target because a 'SingleA' is already added to the game object!\nA GameObject can "
         "only contain one 'SingleBase' component."},
        {SingleA::StaticClass(), SingleA::StaticClass(),
         "Can't add 'SingleA' to Target because a 'SingleA' is already added to the game object!\nA GameObject can "
         "only contain one 'SingleBase' component."},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.expected);
        Vanto::Component* first = Add(c.first);
        ASSERT_NE(nullptr, first);
        // Taken after the first add, so an equal count afterwards proves that the refused add left
        // nothing behind.
        const size_t count = m_GameObject->GetComponentCount();
        EngineString error;
        EXPECT_EQ(nullptr, Add(c.second, &error));
        EXPECT_EQ(c.expected, std::string(error.c_str()));
        EXPECT_EQ(count, m_GameObject->GetComponentCount());
        // Frees the place for the next case, which works on the same game object.
        DestroyObjectWithChecks(first);
    }
    // Scripts of other classes are not concerned.
    ASSERT_NE(nullptr, Add(Single::StaticClass()));
    // Single and the SingleBase family have separate limits, so one of each can sit side by side.
    EXPECT_NE(nullptr, Add(SingleA::StaticClass()));
    EXPECT_NE(nullptr, Add(Logger::StaticClass()));
}

TEST_F(ScriptComponentRulesTest, ScriptAssetProblemsRefuseTheScript)
{
    NovaScript& script = ScriptOf(Troubled::StaticClass());
    NovaScriptCache* cache = script.GetScriptCache();
    ASSERT_NE(nullptr, cache);
    // Remembered and checked first: the asset is valid as made, so each refusal below comes from
    // the altered value alone.
    const int32_t valid = cache->scriptType;
    ASSERT_EQ(kScriptTypeNovaBehaviourDerived, valid);
    const struct
    {
        int32_t scriptType;
        const char* expected;
    } cases[] = {
        {kScriptTypeClassNotFound, "Can't add script behaviour Troubled. The scripts file name does not match the name "
                                   "of the class defined in the script!"},
        {kScriptTypeClassIsInterface, "Can't add script behaviour Troubled. The script can't be an interface!"},
        {kScriptTypeClassIsAbstract, "Can't add script behaviour Troubled. The script class can't be abstract!"},
        {kScriptTypeNotInitialized, "Script Troubled has not finished compilation yet. Please wait until compilation "
                                    "of the script has finished and try again."},
        {kScriptTypeClassIsGeneric, "Can't add script behaviour Troubled. Generic NovaBehaviours are not supported!"},
        {kScriptTypeScriptableObjectDerived,
         "Can't add script behaviour Troubled. The script needs to derive from NovaBehaviour!"},
        {kScriptTypeNotInherited,
         "Can't add script behaviour Troubled. The script needs to derive from NovaBehaviour!"},
    };
    for (const auto& c : cases)
    {
        // Changing the cached result in place gives one asset every problem in turn, with no need
        // for a class that really is an interface, abstract or generic.
        cache->scriptType = c.scriptType;
        EngineString error;
        EXPECT_EQ(nullptr, Add(Troubled::StaticClass(), &error));
        EXPECT_EQ(c.expected, std::string(error.c_str()));
    }
    // Needed for the last add of this test, which expects the same asset to be accepted again.
    cache->scriptType = valid;

    // An editor script is refused whatever its class; the file name check comes first.
    EngineString error;
    EXPECT_EQ(nullptr, Add(Tool::StaticClass(), &error));
    EXPECT_STREQ("Can't add script behaviour Tool because it is an editor script. To attach a script it needs to be "
                 "outside the 'Editor' folder.",
                 error.c_str());
    NovaScriptCache* toolCache = ScriptOf(Tool::StaticClass()).GetScriptCache();
    // The asset now has two problems at once, being an editor script and naming no class; the
    // message about the class wins.
    toolCache->scriptType = kScriptTypeClassNotFound;
    // Emptied so that the text compared next can only come from the second attempt.
    error.clear();
    EXPECT_EQ(nullptr, Add(Tool::StaticClass(), &error));
    EXPECT_STREQ("Can't add script behaviour Tool. The scripts file name does not match the name of the class defined "
                 "in the script!",
                 error.c_str());
    toolCache->scriptType = kScriptTypeNovaBehaviourDerived;

    // After nine refusals, seven of Troubled and two of Tool, the object still holds only its
    // transform.
    EXPECT_EQ((Names{"Transform"}), ComponentNames(*m_GameObject));
    EXPECT_TRUE(s_Calls.empty());
    EXPECT_NE(nullptr, Add(Troubled::StaticClass()));
}

TEST_F(ScriptComponentRulesTest, ProblemOfARequiredScriptEndsTheWholeRequest)
{
    NovaScriptCache* cache = ScriptOf(Logger::StaticClass()).GetScriptCache();
    cache->scriptType = kScriptTypeClassIsAbstract;
    EngineString error;
    EXPECT_EQ(nullptr, Add(NeedsLogger::StaticClass(), &error));
    // Put back before the checks, so the asset is valid again whatever they find.
    cache->scriptType = kScriptTypeNovaBehaviourDerived;
    // The text names Logger, the script with the problem, although the caller asked for
    // NeedsLogger, which has nothing wrong with it.
    EXPECT_STREQ("Can't add script behaviour Logger. The script class can't be abstract!", error.c_str());
    EXPECT_EQ((Names{"Transform"}), ComponentNames(*m_GameObject));
}

TEST_F(ScriptComponentRulesTest, ScriptThatDestroysItsGameObjectEndsTheAdd)
{
    EngineString error;
    // The requirements are Destroyer and then Camera. Destroyer's Awake removes the game object in
    // the middle of the request, so the Camera and NeedsDestroyer itself must no longer be added.
    EXPECT_EQ(nullptr, Add(NeedsDestroyer::StaticClass(), &error));
    // Looked up by ID, because m_GameObject points to a destroyed object from here on.
    EXPECT_EQ(nullptr, FindObjectInRegistry(m_GameObjectID));
    // Nothing was added to the game object after it was gone.
    EXPECT_EQ((Names{"Destroyer.Awake"}), s_Calls);
    // A null result can therefore come without any error text, and callers must not take an empty
    // error for success.
    EXPECT_TRUE(error.empty());
}

TEST_F(ScriptComponentRulesTest, ComponentRequiredOnlyByAScriptAttributeCanBeRemoved)
{
    ASSERT_NE(nullptr, Add(NeedsCamera::StaticClass()));
    Vanto::Component* camera = m_GameObject->QueryComponentByType(&TypeOf::Camera);
    ASSERT_NE(nullptr, camera);
    EngineString error;
    // The attribute takes effect when a component is added; it does not hold the Camera in place
    // afterwards, even with NeedsCamera still present.
    EXPECT_TRUE(CanRemoveComponent(*camera, error));
    LogCapture capture;
    DestroyObjectWithChecks(camera);
    EXPECT_EQ(0u, capture.Count());
    EXPECT_EQ((Names{"Transform", "NeedsCamera"}), ComponentNames(*m_GameObject));
}

TEST_F(ScriptComponentRulesTest, ByClassNameFindsScriptAssets)
{
    EngineString error;
    // The bare class name is enough, without its "Game" namespace, and the requirements apply just
    // as they do when adding by class.
    auto* behaviour = static_cast<NovaBehaviour*>(AddComponentByClassName(*m_GameObject, "NeedsLogger", &error));
    ASSERT_NE(nullptr, behaviour) << error.c_str();
    EXPECT_EQ(NeedsLogger::StaticClass(), behaviour->GetClass());
    EXPECT_EQ((Names{"Transform", "Logger", "NeedsLogger"}), ComponentNames(*m_GameObject));

    // A class without a script asset is not found by name.
    EXPECT_EQ(nullptr, AddComponentByClassName(*m_GameObject, "Unscripted", &error));
    EXPECT_STREQ("Can't add component because class 'Unscripted' doesn't exist!", error.c_str());
}

// ---- GameObject::AddComponentFromScript ------------------------------------------------------------------------

TEST_F(ScriptComponentRulesTest, FromScriptAddsEngineClassesAndScripts)
{
    LogCapture capture;
    ScriptingObject* camera =
        GameObject::AddComponentFromScript(*m_GameObject, SystemTypeOf(EngineCamera::StaticClass()));
    ASSERT_NE(nullptr, camera);
    EXPECT_EQ(EngineCamera::StaticClass(), ScriptingObjectGetClass(camera));
    // The call returns the managed object, whose native pointer must lead back to the very
    // component that was added, here the one after the transform.
    EXPECT_EQ(&m_GameObject->GetComponentAtIndex(1), ScriptingObjectToNativePtr(camera));

    ScriptingObject* logger =
        GameObject::AddComponentFromScript(*m_GameObject, SystemTypeOf(NeedsLogger::StaticClass()));
    ASSERT_NE(nullptr, logger);
    EXPECT_EQ(NeedsLogger::StaticClass(), ScriptingObjectGetClass(logger));
    // Index 3, because the required Logger went in first and took index 2.
    EXPECT_EQ(&m_GameObject->GetComponentAtIndex(3), ScriptingObjectToNativePtr(logger));
    EXPECT_EQ((Names{"Transform", "Camera", "Logger", "NeedsLogger"}), ComponentNames(*m_GameObject));
    EXPECT_EQ(0u, capture.Count());
}

TEST_F(ScriptComponentRulesTest, FromScriptMakesTheScriptRecordOfAClassWithoutOne)
{
    // Makes sure the record found further down was created by the add and was not there before.
    ASSERT_EQ(nullptr, FindScriptWithClass(m_Manager->GetScripts(), Unscripted::StaticClass()));
    ScriptingObject* added = GameObject::AddComponentFromScript(*m_GameObject, SystemTypeOf(Unscripted::StaticClass()));
    ASSERT_NE(nullptr, added);
    const NovaScript* script = FindScriptWithClass(m_Manager->GetScripts(), Unscripted::StaticClass());
    ASSERT_NE(nullptr, script);
    auto* behaviour = static_cast<NovaBehaviour*>(ScriptingObjectToNativePtr(added));
    // The behaviour is bound to the new record, whereas a plain AddComponent of this class leaves
    // the ID at 0. The record is in the manager's list, so TearDown destroys it with the others.
    EXPECT_EQ(script->GetInstanceID(), behaviour->GetScriptInstanceID());
    EXPECT_EQ((Names{"Unscripted.Awake", "Unscripted.OnEnable"}), s_Calls);
}

TEST_F(ScriptComponentRulesTest, FromScriptRefusals)
{
    const struct
    {
        scriptrt::Class* klass; // null: no type
        const char* expected;
        int mode;
        // Whether the message is tied to the game object. The NovaBehaviour refusal is not, and is
        // expected to carry 0.
        bool withInstanceID;
    } cases[] = {
        {nullptr, "AddComponent asking for invalid type", kLogModeWarning, true},
        {EngineNovaBehaviour::StaticClass(),
         "AddComponent with NovaBehaviour is not allowed. Create a class that derives from NovaBehaviour and add it "
         "instead.",
         kLogModeError, false},
        {Unknown::StaticClass(), "AddComponent asking for \"Unknown\" which is not a Vanto engine type.",
         kLogModeWarning, true},
        // The rules' refusal text arrives as a plain log line.
        {EngineGameObject::StaticClass(), "Can't add component because 'GameObject' is not derived from Component.",
         kLogModeLog, true},
    };
    for (const auto& c : cases)
    {
        // Created anew for each case, so exactly one message is expected every time.
        LogCapture capture;
        EXPECT_EQ(nullptr, GameObject::AddComponentFromScript(*m_GameObject,
                                                              c.klass != nullptr ? SystemTypeOf(c.klass) : nullptr));
        const auto messages = capture.Messages();
        // Fatal on purpose, since the checks below read the first message.
        ASSERT_EQ(1u, messages.size()) << c.expected;
        EXPECT_EQ(c.expected, messages[0].text);
        // Only the low 16 bits are compared; any higher bits set in the mode are ignored.
        EXPECT_EQ(c.mode, messages[0].mode & 0xFFFF) << c.expected;
        EXPECT_EQ(c.withInstanceID ? m_GameObjectID : 0, messages[0].instanceID) << c.expected;
    }
    // Just the transform: none of the four refusals added anything.
    EXPECT_EQ(1u, m_GameObject->GetComponentCount());

    // The rules hold for engine classes and scripts alike.
    ASSERT_NE(nullptr, GameObject::AddComponentFromScript(*m_GameObject, SystemTypeOf(EngineCamera::StaticClass())));
    ASSERT_NE(nullptr, GameObject::AddComponentFromScript(*m_GameObject, SystemTypeOf(Single::StaticClass())));
    // Starts after the two successful adds, so it holds only what the repeated ones log.
    LogCapture capture;
    EXPECT_EQ(nullptr, GameObject::AddComponentFromScript(*m_GameObject, SystemTypeOf(EngineCamera::StaticClass())));
    EXPECT_EQ(nullptr, GameObject::AddComponentFromScript(*m_GameObject, SystemTypeOf(Single::StaticClass())));
    const auto messages = capture.Messages();
    // One message for each refused add, in the order of the calls: the engine class first, then
    // the script.
    ASSERT_EQ(2u, messages.size());
    EXPECT_EQ("Can't add component 'Camera' to Target because such a component is already added to the game object!",
              messages[0].text);
    EXPECT_EQ("Can't add 'Single' to Target because a 'Single' is already added to the game object!", messages[1].text);
}
} // namespace
} // namespace scriptcomponentrules
