/*
 * Runs NovaBehaviour objects with small managed script classes and checks the calls, flags and
 * module registrations that result. The recording scripts append to one shared call list, fake GUI
 * and audio modules note what the engine asks of them, and a console override collects printed
 * text. The fixture clears the call list and console text and removes both modules before a test
 * starts, so a test that wants a module installs its own fake first. Make leaves a behaviour
 * inactive; activating its game object is what sets off Awake and OnEnable and puts the behaviour
 * on the lists its hooks call for.
 */
#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "Runtime/Core/Interfaces/IAudio.h"
#include "Runtime/Core/Interfaces/IIMGUI.h"
#include "Runtime/Core/Interfaces/ModuleInterfaceSlots.h"
#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Graphics/RenderManager.h"
#include "Runtime/ObjectUtility/GameObjectUtility.h"
#include "Runtime/Objects/AwakeFromLoadMode.h"
#include "Runtime/Objects/BehaviourManager.h"
#include "Runtime/Objects/GameObjectTestSupport.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Scripting/AwakeQueueTable.h"
#include "Runtime/Scripting/BehaviourTestSupport.h"
#include "Runtime/Scripting/NovaBehaviour.h"
#include "Runtime/Scripting/NovaScript.h"
#include "Runtime/Scripting/ScriptingAssemblies.h"
#include "Runtime/Scripting/ScriptingClasses.h"
#include "Runtime/Serialize/AllowNameConversionTable.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

// The scripted behaviour's hooks beside its lifecycle: the event-interest flags and the game
// object's combined flags, OnRenderObject, OnGUI with and without the GUI module, the audio filter
// with and without the audio module, OnDidApplyAnimationProperties and the class initialisation.
namespace novabehaviourhookstests
{
// The class registrations, the fixture and the NovaScript in the last test share this name,
// because the script finds its class by assembly, namespace and class name.
constexpr const char* kAssembly = "NovaBehaviourHooksTests.dll";
using scriptrt::ManagedObject;
using Calls = std::vector<std::string>;

// Global because the managed handlers hold no reference to the fixture. Tests compare the whole
// list, so both the order and the number of calls matter.
Calls s_HooksCalls;

class HooksEngineObject : public ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(HooksEngineObject)
public:
    void* cachedPtr = nullptr;
    // The cast is unchecked, so this may be called only on an object whose native side is a
    // NovaBehaviour, as it is for the scripts below that disable themselves.
    NovaBehaviour* Native() { return static_cast<NovaBehaviour*>(ScriptingObjectToNativePtr(this)); }
};
// Registers no methods, so a script derived from it has just the handlers it registers itself.
class HooksNovaBehaviour : public HooksEngineObject
{
    SCRIPTRT_MANAGED_CLASS(HooksNovaBehaviour)
};
SCRIPTRT_CLASS(HooksEngineObject, kAssembly, "VantoEngine", "Object", ManagedObject)
{
    c.AddField("m_CachedPtr", &HooksEngineObject::cachedPtr, scriptrt::kFieldPrivate);
}
SCRIPTRT_CLASS(HooksNovaBehaviour, kAssembly, "VantoEngine", "NovaBehaviour", HooksEngineObject) {}

// One script per engine event: a parameterless handler is enough to ask for it.
#define NOVABEHAVIOURHOOKS_HANDLER(Type, Method)                                                                       \
    class Type : public HooksNovaBehaviour                                                                             \
    {                                                                                                                  \
        SCRIPTRT_MANAGED_CLASS(Type)                                                                                   \
    public:                                                                                                            \
        void Method() {}                                                                                               \
    };                                                                                                                 \
    SCRIPTRT_CLASS(Type, kAssembly, "Game", #Type, HooksNovaBehaviour)                                                 \
    {                                                                                                                  \
        c.AddMethod<&Type::Method>(#Method);                                                                           \
    }

// The second argument becomes both the method and, as a string, its registered name: this line
// registers "OnCollisionStay" on the class "HearsCollisionStay".
NOVABEHAVIOURHOOKS_HANDLER(HearsCollisionStay, OnCollisionStay)
NOVABEHAVIOURHOOKS_HANDLER(HearsCollisionEnter, OnCollisionEnter)
NOVABEHAVIOURHOOKS_HANDLER(HearsCollisionExit, OnCollisionExit)
NOVABEHAVIOURHOOKS_HANDLER(HearsWillRenderObject, OnWillRenderObject)
NOVABEHAVIOURHOOKS_HANDLER(HearsAnimatorMove, OnAnimatorMove)
NOVABEHAVIOURHOOKS_HANDLER(HearsAnimatorIK, OnAnimatorIK)
NOVABEHAVIOURHOOKS_HANDLER(HearsCollisionEnter2D, OnCollisionEnter2D)
NOVABEHAVIOURHOOKS_HANDLER(HearsCollisionExit2D, OnCollisionExit2D)
NOVABEHAVIOURHOOKS_HANDLER(HearsCollisionStay2D, OnCollisionStay2D)
NOVABEHAVIOURHOOKS_HANDLER(HearsTriggerStay, OnTriggerStay)
// Heard through the ordinary message path; no flag stands for it.
NOVABEHAVIOURHOOKS_HANDLER(HearsTriggerEnter, OnTriggerEnter)
#undef NOVABEHAVIOURHOOKS_HANDLER

// Every event at once.
class HearsEverything : public HooksNovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(HearsEverything)
public:
    // One empty body serves for all the events, since only the names it is registered under decide
    // the flags.
    void Handler() {}
};
SCRIPTRT_CLASS(HearsEverything, kAssembly, "Game", "HearsEverything", HooksNovaBehaviour)
{
    // The flags behind these names combine to 0x001 + 0x002 + 0x010 + 0x040 + 0x080 + 0x100 +
    // 0x200 = 0x3D3, the value the flags test expects. OnTriggerEnter adds nothing to it.
    for (const char* name : {"OnCollisionStay", "OnCollisionEnter", "OnCollisionExit", "OnWillRenderObject",
                             "OnAnimatorMove", "OnAnimatorIK", "OnCollisionEnter2D", "OnCollisionExit2D",
                             "OnCollisionStay2D", "OnTriggerStay", "OnTriggerEnter"})
        c.AddMethod<&HearsEverything::Handler>(name);
}

// Records the hooks it is called through.
class Hooked : public HooksNovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(Hooked)
public:
    void Awake() { s_HooksCalls.push_back("Awake"); }
    void OnEnable() { s_HooksCalls.push_back("OnEnable"); }
    void Start() { s_HooksCalls.push_back("Start"); }
    void Update() { s_HooksCalls.push_back("Update"); }
    void OnRenderObject() { s_HooksCalls.push_back("OnRenderObject"); }
    void OnGUI() { s_HooksCalls.push_back("OnGUI"); }
    // Records nothing, unlike its neighbours: having the handler is what earns the behaviour a
    // filter, and the tests look at the fake module's filter instead.
    void OnAudioFilterRead(scriptrt::TypedArray<float>*, int32_t) {}
    void OnDidApplyAnimationProperties() { s_HooksCalls.push_back("OnDidApplyAnimationProperties"); }
    void OnDisable() { s_HooksCalls.push_back("OnDisable"); }
};
SCRIPTRT_CLASS(Hooked, kAssembly, "Game", "Hooked", HooksNovaBehaviour)
{
    c.AddMethod<&Hooked::Awake>("Awake");
    c.AddMethod<&Hooked::OnEnable>("OnEnable");
    c.AddMethod<&Hooked::Start>("Start");
    c.AddMethod<&Hooked::Update>("Update");
    c.AddMethod<&Hooked::OnRenderObject>("OnRenderObject");
    c.AddMethod<&Hooked::OnGUI>("OnGUI");
    c.AddMethod<&Hooked::OnAudioFilterRead>("OnAudioFilterRead");
    c.AddMethod<&Hooked::OnDidApplyAnimationProperties>("OnDidApplyAnimationProperties");
    c.AddMethod<&Hooked::OnDisable>("OnDisable");
}
// Disables itself in Awake, while it is being enabled.
class DisabledInAwake : public Hooked
{
    SCRIPTRT_MANAGED_CLASS(DisabledInAwake)
public:
    // Hides Hooked::Awake, so it has to record the call itself before disabling.
    void Awake()
    {
        s_HooksCalls.push_back("Awake");
        // Runs in the middle of activation, before OnEnable, so the behaviour has to end up on no
        // list even though its activation is still under way.
        Native()->SetEnabled(false);
    }
};
SCRIPTRT_CLASS(DisabledInAwake, kAssembly, "Game", "DisabledInAwake", Hooked)
{
    // Only Awake is registered again. The remaining hooks come from Hooked's registration, which
    // is how OnDisable still gets recorded.
    c.AddMethod<&DisabledInAwake::Awake>("Awake");
}
// Disables itself the first time it draws.
class DrawsOnce : public HooksNovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(DrawsOnce)
public:
    void OnRenderObject()
    {
        // Records the class name and not the hook's name, so that its entry can be told from
        // Hooked's "OnRenderObject" in the same walk.
        s_HooksCalls.push_back("DrawsOnce");
        // Takes the behaviour off the render callback list while that list is being walked.
        Native()->SetEnabled(false);
    }
};
SCRIPTRT_CLASS(DrawsOnce, kAssembly, "Game", "DrawsOnce", HooksNovaBehaviour)
{
    c.AddMethod<&DrawsOnce::OnRenderObject>("OnRenderObject");
}
// A script with none of the hooks.
class Plain : public HooksNovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(Plain)
public:
    // Gives the script an ordinary method, so it is a working script that still has no claim to a
    // flag, a list or a filter.
    void Update() {}
};
SCRIPTRT_CLASS(Plain, kAssembly, "Game", "Plain", HooksNovaBehaviour)
{
    c.AddMethod<&Plain::Update>("Update");
}

// A component that records the combined flags its game object tells it about.
class HooksInterestProbe : public Vanto::Component
{
public:
    explicit HooksInterestProbe(MemLabelIdentifier label) : Component(label) {}
    // The probe has no type record of its own and answers with that of FlareLayer.
    const TypeRecord* GetType() const override { return &TypeOf::FlareLayer; }
    // Appends every notification, even one that repeats the last value, so a test can see that an
    // unchanged union sends none.
    void SupportedMessagesDidChange(int32_t flags) override { told.push_back(flags); }
    std::vector<int32_t> told;
};

// The GUI module's side: its list of behaviours with OnGUI and the dispatches it was asked for.
class HooksFakeIMGUI final : public IIMGUI
{
public:
    // Stands in for the module without running the script: it notes the request and returns true,
    // which CallOnGUI passes on to its caller. The method pointer is dereferenced, so it must not
    // be null.
    bool DispatchOnGUI(int32_t stateIndex, ControlIdList& controlIds, int32_t firstValue, int32_t secondValue,
                       const ScriptingMethod* onGUI, const void*, int32_t instanceID) override
    {
        // The state index comes first here but last in CallOnGUI: CallOnGUI(3, 4, 1) is noted as
        // "1 3 4 OnGUI".
        dispatches.push_back(std::to_string(stateIndex) + " " + std::to_string(firstValue) + " " +
                             std::to_string(secondValue) + " " + ScriptingMethodGetName(*onGUI));
        lastRecord = &controlIds;
        lastInstanceID = instanceID;
        return true;
    }
    // Differs from the 1 that a behaviour reports without a module, so a test can tell that the
    // answer came from here.
    int32_t GetGUITargetDisplays(scriptrt::Class*, const ScriptingMethod&) override { return 6; }
    // Links the behaviour's own node. Nothing in this class removes one, yet the tests find the
    // list empty after a disable or destroy, because the behaviour takes its node out itself.
    void AddGUIBehaviour(ListNode<NovaBehaviour>& node) override { behaviours.push_back(node); }

    List<NovaBehaviour> behaviours;
    std::vector<std::string> dispatches;
    ControlIdList* lastRecord = nullptr;
    int32_t lastInstanceID = 0;
};

// The audio module's side: one filter object per behaviour, whose address doubles as its unit.
class HooksFakeAudio final : public IAudio
{
public:
    struct Filter
    {
        // Not owned; kept so that tests can check which behaviour the filter was made for.
        NovaBehaviour* behaviour;
        bool bypass = false;
    };
    void SetPause(bool) override {}
    void Quit() override {}
    AudioCustomFilter* CreateAudioCustomFilter(NovaBehaviour* behaviour) override
    {
        // Each filter is allocated on its own, so the address handed out as a handle stays valid
        // when the vector grows.
        filters.push_back(std::make_unique<Filter>(Filter{behaviour}));
        return reinterpret_cast<AudioCustomFilter*>(filters.back().get());
    }
    void DestroyAudioCustomFilter(AudioCustomFilter* filter) override
    {
        // Null is accepted and leaves no entry in the destroyed list.
        if (filter == nullptr)
            return;
        // Must come before the reset below, which frees the filter this reads from.
        destroyed.push_back(reinterpret_cast<Filter*>(filter)->behaviour);
        for (std::unique_ptr<Filter>& each : filters)
        {
            // The slot is emptied but not erased, so the vector's size goes on counting every
            // filter ever created.
            if (each.get() == reinterpret_cast<Filter*>(filter))
                each.reset();
        }
    }
    // The filter's own address serves as its unit, so this and GetFilterDSP agree, and
    // SetDSPBypass can cast the unit back to its filter.
    AudioDSP* GetOrCreateFilterDSP(AudioCustomFilter* filter) override { return reinterpret_cast<AudioDSP*>(filter); }
    AudioDSP* GetFilterDSP(AudioCustomFilter* filter) override { return reinterpret_cast<AudioDSP*>(filter); }
    int32_t SetDSPBypass(AudioDSP* dsp, bool bypass) override
    {
        reinterpret_cast<Filter*>(dsp)->bypass = bypass;
        return 0;
    }
    std::vector<std::unique_ptr<Filter>> filters;
    // Kept for comparing addresses only; a behaviour listed here is being destroyed and must not
    // be dereferenced later.
    std::vector<NovaBehaviour*> destroyed;
};

std::string s_HooksConsole;

// Appends to the text gathered so far, so a message printed twice would show up twice and fail an
// exact comparison.
bool HooksCaptureConsole(int, const char* format, va_list args)
{
    char text[512];
    // Bounded by the buffer: a message longer than 511 characters is cut off, not written past the
    // end.
    std::vsnprintf(text, sizeof(text), format, args);
    s_HooksConsole += text;
    return false;
}

class NovaBehaviourHooksTest : public behaviourtestsupport::BehaviourWorldTest
{
protected:
    NovaBehaviourHooksTest() : BehaviourWorldTest(kAssembly, behaviourtestsupport::kBehaviourWorldMessages) {}

    // Remembers the installed modules and console override, then removes both modules, so that a
    // test starts from the case without modules whatever was installed before.
    void SetUp() override
    {
        BehaviourWorldTest::SetUp();
        m_PreviousIMGUI = GetIIMGUI();
        m_PreviousAudio = GetIAudio();
        SetIIMGUI(nullptr);
        SetIAudio(nullptr);
        m_PreviousConsole = SetConsolePrintOverride(&HooksCaptureConsole);
        s_HooksConsole.clear();
        s_HooksCalls.clear();
    }
    void TearDown() override
    {
        // Objects go first, while the test's module settings still hold. Restoring the modules
        // earlier would tear behaviours down against modules they never registered with.
        DestroyGameObjects();
        SetConsolePrintOverride(m_PreviousConsole);
        SetIIMGUI(m_PreviousIMGUI);
        SetIAudio(m_PreviousAudio);
        BehaviourWorldTest::TearDown();
    }

    IIMGUI* m_PreviousIMGUI = nullptr;
    IAudio* m_PreviousAudio = nullptr;
    ConsolePrintOverride m_PreviousConsole = nullptr;
};

TEST_F(NovaBehaviourHooksTest, EventInterestFlagsFollowTheScriptsHandlers)
{
    struct Case
    {
        ScriptingClass* klass;
        int32_t flags;
    };
    // Several handlers share a bit: collision enter and exit both give 0x002, and the three 2D
    // collision events all give 0x100. The two zero rows are a handler without a flag and a script
    // without any of these handlers.
    const Case cases[] = {
        {HearsCollisionStay::StaticClass(), 0x001},
        {HearsCollisionEnter::StaticClass(), 0x002},
        {HearsCollisionExit::StaticClass(), 0x002},
        {HearsWillRenderObject::StaticClass(), 0x010},
        {HearsAnimatorMove::StaticClass(), 0x040},
        {HearsAnimatorIK::StaticClass(), 0x080},
        {HearsCollisionEnter2D::StaticClass(), 0x100},
        {HearsCollisionExit2D::StaticClass(), 0x100},
        {HearsCollisionStay2D::StaticClass(), 0x100},
        {HearsTriggerStay::StaticClass(), 0x200},
        {HearsTriggerEnter::StaticClass(), 0},
        {HearsEverything::StaticClass(), 0x3D3},
        {Plain::StaticClass(), 0},
    };
    for (const Case& c : cases)
    {
        NovaBehaviour& behaviour = Make(c.klass);
        // Needed because a behaviour without an instance also reports 0, which would let the zero
        // rows pass for the wrong reason.
        ASSERT_NE(nullptr, behaviour.GetInstance()) << ScriptingClassGetName(c.klass);
        EXPECT_EQ(c.flags, behaviour.GetSupportedMessages()) << ScriptingClassGetName(c.klass);
    }

    // Without a managed instance the script asks for nothing.
    NovaBehaviour& empty = Make(nullptr);
    EXPECT_EQ(0, empty.GetSupportedMessages());
}

TEST_F(NovaBehaviourHooksTest, AwakeRecomputesTheGameObjectsFlagsAndTellsEveryComponentOfAChange)
{
    GameObject& gameObject = CreateGameObjectWithHideFlags("Holder", false, 0, {"Transform"});
    Track(gameObject);
    auto* probe = VANTO_NEW(HooksInterestProbe, kMemBaseObject)(kMemBaseObject);
    // The probe is built by hand and not through AddComponentInternal, so it is given its ID here
    // before it is attached.
    Object::AssignNewInstanceID(probe);
    gameObject.AttachComponent(*probe);
    EngineString error;
    auto* behaviour = static_cast<NovaBehaviour*>(AddComponentInternal(gameObject, 114, &error));
    ASSERT_NE(nullptr, behaviour) << error.c_str();
    // The script arrives after the behaviour was attached: nothing is recomputed yet.
    behaviour->SetScriptClass(HearsCollisionStay::StaticClass());
    EXPECT_TRUE(probe->told.empty());
    EXPECT_EQ(0, gameObject.GetSupportedMessages());

    // Its awake recomputes the union and tells every component of the change, once.
    gameObject.Activate();
    EXPECT_EQ(0x001, gameObject.GetSupportedMessages());
    EXPECT_EQ(std::vector<int32_t>{0x001}, probe->told);
    // A further awake leaves the union at 0x001, and since nothing changed the probe must not be
    // told again.
    behaviour->AwakeFromLoad(kDefaultAwakeFromLoad);
    EXPECT_EQ(std::vector<int32_t>{0x001}, probe->told);

    // A second script joins its flags to the union.
    NovaBehaviour* second = static_cast<NovaBehaviour*>(AddComponentInternal(gameObject, 114, &error));
    ASSERT_NE(nullptr, second) << error.c_str();
    second->SetScriptClass(HearsTriggerStay::StaticClass());
    // The game object is already active, so no activation will wake this late arrival; the test
    // drives its awake by hand.
    second->AwakeFromLoad(kActivateAwakeFromLoad);
    // 0x001 from the first script and 0x200 from the second.
    EXPECT_EQ(0x201, gameObject.GetSupportedMessages());
    EXPECT_EQ((std::vector<int32_t>{0x001, 0x201}), probe->told);

    // Removing a behaviour takes its flags away again.
    DestroyObjectWithChecks(behaviour);
    // The union is rebuilt from the behaviours that remain, which leaves only the second script's
    // 0x200.
    EXPECT_EQ(0x200, gameObject.GetSupportedMessages());
    EXPECT_EQ((std::vector<int32_t>{0x001, 0x201, 0x200}), probe->told);
}

TEST_F(NovaBehaviourHooksTest, WithoutTheGUIModuleOnGUIIsReportedOnceAndNeverCalled)
{
    NovaBehaviour& behaviour = Make(Hooked::StaticClass());
    // Creating the behaviour prints nothing; the message comes with activation.
    EXPECT_TRUE(s_HooksConsole.empty());
    behaviour.GetGameObject().Activate();
    EXPECT_EQ("OnGUI function detected on NovaBehaviour, but not called, because IMGUI module is stripped.\n",
              s_HooksConsole);
    // Returns false without starting the script: the recorded calls checked next contain no
    // "Start".
    EXPECT_FALSE(behaviour.CallOnGUI(1, 2, 0));
    EXPECT_EQ((Calls{"Awake", "OnEnable"}), s_HooksCalls);
    EXPECT_EQ(1, behaviour.GetGUITargetDisplays());

    // A script without OnGUI prints nothing.
    s_HooksConsole.clear();
    Make(Plain::StaticClass()).GetGameObject().Activate();
    EXPECT_TRUE(s_HooksConsole.empty());
}

TEST_F(NovaBehaviourHooksTest, WithTheGUIModuleOnGUIJoinsItsListAndIsDispatchedAfterStart)
{
    HooksFakeIMGUI imgui;
    // Has to be in place before activation, since that is when a behaviour with OnGUI joins the
    // module's list.
    SetIIMGUI(&imgui);
    NovaBehaviour& behaviour = Make(Hooked::StaticClass());
    NovaBehaviour& plain = Make(Plain::StaticClass());
    behaviour.GetGameObject().Activate();
    plain.GetGameObject().Activate();
    EXPECT_TRUE(s_HooksConsole.empty());
    ASSERT_EQ(1u, imgui.behaviours.size_slow());
    EXPECT_EQ(&behaviour, &imgui.behaviours.front());
    EXPECT_EQ(6, behaviour.GetGUITargetDisplays());
    // Even with a module, a script without OnGUI has nothing to dispatch.
    EXPECT_FALSE(plain.CallOnGUI(1, 2, 0));

    s_HooksCalls.clear();
    // The first call runs the pending Start before handing OnGUI to the module. The fake never
    // invokes the method, so "OnGUI" does not appear among the calls.
    EXPECT_TRUE(behaviour.CallOnGUI(3, 4, 1));
    EXPECT_EQ(Calls{"Start"}, s_HooksCalls); // the module calls OnGUI itself
    EXPECT_EQ(std::vector<std::string>{"1 3 4 OnGUI"}, imgui.dispatches);
    EXPECT_EQ(&behaviour.GetOrCreateControlIdList(), imgui.lastRecord);
    EXPECT_EQ(behaviour.GetInstanceID(), imgui.lastInstanceID);

    // Disabling takes it off the module's list; enabling puts it back.
    behaviour.SetEnabled(false);
    EXPECT_TRUE(imgui.behaviours.empty());
    behaviour.SetEnabled(true);
    EXPECT_EQ(1u, imgui.behaviours.size_slow());
    DestroyObjectWithChecks(&behaviour);
    EXPECT_TRUE(imgui.behaviours.empty());
    // The fake is a local, and TearDown still has the plain behaviour to destroy, so the module
    // pointer must be cleared before this scope ends.
    SetIIMGUI(nullptr);
}

TEST_F(NovaBehaviourHooksTest, RenderObjectListCallsStartFirstAndSurvivesMembersLeavingDuringTheWalk)
{
    RenderManager& renderManager = GetRenderManager();
    // The render manager is shared, so a callback left from elsewhere would mix into the walks
    // below.
    ASSERT_FALSE(renderManager.HasOnRenderObjectCallbacks());
    NovaBehaviour& leaving = Make(DrawsOnce::StaticClass());
    NovaBehaviour& hooked = Make(Hooked::StaticClass());
    Make(Plain::StaticClass()).GetGameObject().Activate();
    // Activated before hooked so that it is called first; its removal then happens with another
    // member still to be visited.
    leaving.GetGameObject().Activate();
    hooked.GetGameObject().Activate();

    s_HooksCalls.clear();
    renderManager.InvokeOnRenderObjectCallbacks();
    // DrawsOnce has left the list by the time Hooked is reached, and Hooked must still be called.
    // No update has run, so its Start comes just before its first draw.
    EXPECT_EQ((Calls{"DrawsOnce", "Start", "OnRenderObject"}), s_HooksCalls);
    EXPECT_FALSE(leaving.GetEnabled());

    s_HooksCalls.clear();
    renderManager.InvokeOnRenderObjectCallbacks();
    // The second walk neither reaches the disabled script nor repeats Start.
    EXPECT_EQ(Calls{"OnRenderObject"}, s_HooksCalls);

    DestroyObjectWithChecks(&hooked);
    EXPECT_FALSE(renderManager.HasOnRenderObjectCallbacks());
}

TEST_F(NovaBehaviourHooksTest, WithoutTheAudioModuleTheFilterAccessorsGiveNothing)
{
    NovaBehaviour& behaviour = Make(Hooked::StaticClass());
    behaviour.GetGameObject().Activate();
    // The behaviour is active and has OnAudioFilterRead, so only the absent module can account for
    // the null.
    EXPECT_EQ(nullptr, behaviour.GetOrCreateAudioFilterDSP());
    EXPECT_EQ(nullptr, behaviour.GetAudioFilterDSP());
    // This call, the disabling and the destruction have no filter to act on; the check is that
    // they complete.
    behaviour.SetAudioFilterBypass(true);
    behaviour.SetEnabled(false);
    DestroyObjectWithChecks(&behaviour);
}

TEST_F(NovaBehaviourHooksTest, WithTheAudioModuleTheFilterIsBypassedWhileDisabledAndDestroyedWithTheBehaviour)
{
    HooksFakeAudio audio;
    SetIAudio(&audio);
    // Inactive: no filter is made.
    NovaBehaviour& behaviour = Make(Hooked::StaticClass());
    EXPECT_EQ(nullptr, behaviour.GetOrCreateAudioFilterDSP());
    EXPECT_TRUE(audio.filters.empty());

    behaviour.GetGameObject().Activate();
    // Activation alone creates the filter; no accessor had to ask for one.
    ASSERT_EQ(1u, audio.filters.size());
    EXPECT_EQ(&behaviour, audio.filters[0]->behaviour);
    EXPECT_FALSE(audio.filters[0]->bypass);
    EXPECT_EQ(reinterpret_cast<AudioDSP*>(audio.filters[0].get()), behaviour.GetAudioFilterDSP());
    behaviour.SetEnabled(false);
    // Disabling keeps the filter and only bypasses it, so the same object is in use again after
    // enabling.
    EXPECT_TRUE(audio.filters[0]->bypass);
    behaviour.SetEnabled(true);
    EXPECT_FALSE(audio.filters[0]->bypass);

    // A script without OnAudioFilterRead gets none.
    NovaBehaviour& plain = Make(Plain::StaticClass());
    plain.GetGameObject().Activate();
    EXPECT_EQ(nullptr, plain.GetOrCreateAudioFilterDSP());
    EXPECT_EQ(1u, audio.filters.size());

    DestroyObjectWithChecks(&behaviour);
    DestroyObjectWithChecks(&plain);
    // Only the behaviour that had a filter is listed. The plain one leaves no entry, as the fake
    // ignores a null filter.
    EXPECT_EQ(std::vector<NovaBehaviour*>{&behaviour}, audio.destroyed);
    SetIAudio(nullptr);
}

TEST_F(NovaBehaviourHooksTest, DisablingItselfInAwakeLeavesEveryListAndKeepsTheFilterBypassed)
{
    HooksFakeAudio audio;
    SetIAudio(&audio);
    HooksFakeIMGUI imgui;
    SetIIMGUI(&imgui);
    NovaBehaviour& behaviour = Make(DisabledInAwake::StaticClass());
    behaviour.GetGameObject().Activate();

    // OnDisable runs although OnEnable never did, since the script turned itself off before that
    // step.
    EXPECT_EQ((Calls{"Awake", "OnDisable"}), s_HooksCalls);
    EXPECT_FALSE(behaviour.GetEnabled());
    EXPECT_FALSE(behaviour.IsAddedToManager());
    EXPECT_TRUE(imgui.behaviours.empty());
    EXPECT_FALSE(GetRenderManager().HasOnRenderObjectCallbacks());
    // A filter is still created for the disabled script, but it ends up bypassed.
    ASSERT_EQ(1u, audio.filters.size());
    EXPECT_TRUE(audio.filters[0]->bypass);

    // Neither update nor drawing reaches it.
    s_HooksCalls.clear();
    GetBehaviourManager().Update();
    GetRenderManager().InvokeOnRenderObjectCallbacks();
    EXPECT_TRUE(s_HooksCalls.empty());

    DestroyObjectWithChecks(&behaviour);
    SetIIMGUI(nullptr);
    SetIAudio(nullptr);
}

TEST_F(NovaBehaviourHooksTest, AnimationWrittenAwakeCallsOnDidApplyAnimationPropertiesOnActiveObjectsOnly)
{
    NovaBehaviour& behaviour = Make(Hooked::StaticClass());
    // The mode alone is not enough: the same call reaches the script only once the object is
    // active, as shown below.
    behaviour.AwakeFromLoad(kAnimationAwakeFromLoad);
    EXPECT_TRUE(s_HooksCalls.empty()); // inactive

    behaviour.GetGameObject().Activate();
    // Drops the Awake and OnEnable recorded by activation, so that only the animation hook can
    // appear next.
    s_HooksCalls.clear();
    behaviour.AwakeFromLoad(kAnimationAwakeFromLoad);
    EXPECT_EQ(Calls{"OnDidApplyAnimationProperties"}, s_HooksCalls);
    s_HooksCalls.clear();
    behaviour.AwakeFromLoad(kDefaultAwakeFromLoad);
    EXPECT_TRUE(s_HooksCalls.empty());
}

TEST_F(NovaBehaviourHooksTest, ClassInitialisationRegistersTheRenamedFields)
{
    struct Case
    {
        const char* typeName;
        const char* oldName;
        const char* newName;
    };
    const Case cases[] = {
        {"GUISkin", "customStyles", "m_CustomStyles"},
        {"NovaBehaviour", "m_EditorClassIdentifier", "m_ScriptingClassIdentifier"},
    };
    for (const Case& c : cases)
    {
        // The lookup goes by type and new name and yields the set of old names accepted for that
        // field.
        const AllowNameConversionTable::OldNames* names = GetAllowNameConversionTable()->Find(c.typeName, c.newName);
        ASSERT_NE(nullptr, names) << c.typeName;
        EXPECT_EQ(1u, names->count(c.oldName)) << c.typeName;
    }
}

TEST_F(NovaBehaviourHooksTest, AwakeOrderOfABehaviourIsItsScriptsExecutionOrder)
{
    auto* script = static_cast<NovaScript*>(Object::Produce(&TypeOf::NovaScript, 0, kMemTest, kCreateObjectDefault));
    // Names the class as Plain was registered: class "Plain" in namespace "Game" of the test
    // assembly.
    script->Init(EngineString(), "Plain", "Game", kAssembly, false);
    script->AfterDataRead();
    script->SetExecutionOrder(-40);
    NovaBehaviour& ordered = Make(nullptr);
    // The behaviour refers to its script by instance ID, and its managed instance is made from the
    // class the script names.
    ordered.SetScript(script->GetInstanceID());
    ASSERT_NE(nullptr, ordered.GetInstance());
    // Has no script at all, and so falls back to order 0.
    NovaBehaviour& unordered = Make(nullptr);

    const AwakeQueueEntry* table = GetAwakeQueueTable();
    EXPECT_EQ(-40, GetExecutionOrder(table, ordered.GetInstanceID(), &TypeOf::NovaBehaviour));
    EXPECT_EQ(0, GetExecutionOrder(table, unordered.GetInstanceID(), &TypeOf::NovaBehaviour));
    // Other objects keep their class's order.
    AwakeQueueEntry& entry = GetAwakeQueueEntry(TypeOf::Transform);
    // Changes the shared table entry for the whole Transform type, so it is set back to 0 below,
    // or later tests would see the 7.
    entry.executionOrder = 7;
    EXPECT_EQ(7, GetExecutionOrder(table, ordered.GetGameObject().GetComponentAtIndex(0).GetInstanceID(),
                                   &TypeOf::Transform));
    entry.executionOrder = 0;

    // The behaviour goes before the script it refers to; the script belongs to no game object and
    // is freed by hand.
    DestroyObjectWithChecks(&ordered);
    DestroyAndFreeObject(script);
}
} // namespace novabehaviourhookstests
