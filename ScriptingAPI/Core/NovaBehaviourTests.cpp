// A behaviour written against the API runs through the engine: its calls from the engine (Awake,
// Start, Update, delayed calls, messages, coroutine steps) and its calls into the engine.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ScriptingAPI/Core/Coroutine.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/NovaBehaviour.h"
#include "ScriptingAPI/Core/YieldInstructions.h"
#include "ScriptingAPI/Logging/Debug.h"
#include "ScriptingAPI/ScriptingApiEngineTestSupport.h"
#include "ScriptingAPI/Settings/Time.h"
#include "Shims/ScriptRuntime/Coroutine.h"

namespace novabehaviourapitests
{
constexpr const char* kNovaApiAssembly = "ScriptingApiBehaviourTests.dll";
using scriptrt::StringNew;
using VantoEngine::SendMessageOptions;

std::vector<std::string> s_NovaApiTrace;

// "<what>@<frame>", the frame as the API's Time reports it.
void NovaApiNote(const std::string& what)
{
    s_NovaApiTrace.push_back(what + "@" + std::to_string(VantoEngine::Time::get_frameCount()));
}

class Walker : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(Walker)
public:
    VantoEngine::Coroutine* walking = nullptr;

    void Awake()
    {
        NovaApiNote("Awake");
        VantoEngine::Debug::Log(StringNew("walker awake"), this);
    }
    void Start()
    {
        NovaApiNote("Start");
        walking = StartCoroutine(Walk());
        Invoke(StringNew("Ping"), 0.25f);
        get_gameObject()->SendMessage(StringNew("Hear"), StringNew("hello"), SendMessageOptions::RequireReceiver);
    }
    void Update() { NovaApiNote("Update"); }
    void Ping() { NovaApiNote("Ping"); }
    void Hear(scriptrt::String* what) { NovaApiNote("Hear " + scriptrt::StringToUTF8(what)); }

    static scriptrt::Enumerator Walk()
    {
        NovaApiNote("walk");
        co_yield VantoEngine::WaitForSeconds::New(0.25f);
        NovaApiNote("walked");
    }
};

// Coroutines started by name, stopped, and delayed calls cancelled.
class Stopper : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(Stopper)
public:
    scriptrt::ManagedObject* Count(int32_t limit) { return CountBody(limit); }
    void Tick() { NovaApiNote("Tick"); }

    static scriptrt::Enumerator CountBody(int32_t limit)
    {
        for (int32_t i = 1; i <= limit; ++i)
        {
            NovaApiNote("count " + std::to_string(i));
            co_yield nullptr;
        }
    }
};

SCRIPTRT_CLASS(Walker, kNovaApiAssembly, "Game", "Walker", VantoEngine::NovaBehaviour)
{
    c.AddField("walking", &Walker::walking);
    c.AddMethod<&Walker::Awake>("Awake");
    c.AddMethod<&Walker::Start>("Start");
    c.AddMethod<&Walker::Update>("Update");
    c.AddMethod<&Walker::Ping>("Ping");
    c.AddMethod<&Walker::Hear>("Hear");
}

SCRIPTRT_CLASS(Stopper, kNovaApiAssembly, "Game", "Stopper", VantoEngine::NovaBehaviour)
{
    c.AddMethod<&Stopper::Count>("Count").returnType = &scriptrt::IEnumerator::StaticClass()->byValue;
    c.AddMethod<&Stopper::Tick>("Tick");
}

class NovaBehaviourApiTest : public scriptingapitests::ScriptingApiEngineTest
{
protected:
    NovaBehaviourApiTest() : ScriptingApiEngineTest(kNovaApiAssembly) {}
    void SetUp() override
    {
        ScriptingApiEngineTest::SetUp();
        s_NovaApiTrace.clear();
    }
    template <class T> T* Script(NovaBehaviour& behaviour) { return static_cast<T*>(behaviour.GetInstance()); }
    // Lets go of a coroutine handle now, as its finaliser would once it is collected.
    static void Drop(VantoEngine::Coroutine* handle)
    {
        if (handle != nullptr)
            handle->Finalize();
    }
    int32_t FrameNow() const { return m_Time.GetFrameCount(); }
};

TEST_F(NovaBehaviourApiTest, BehaviourRunsAwakeStartUpdateWithACoroutineADelayedCallAndAMessage)
{
    LogCapture log;
    NovaBehaviour& native = MakeBehaviour(Walker::StaticClass());
    Walker* walker = Script<Walker>(native);
    ASSERT_NE(nullptr, walker);
    EXPECT_EQ(&native, walker->GetNativePtr());
    EXPECT_EQ(native.GetInstanceID(), walker->GetInstanceID());
    const int32_t start = FrameNow();
    const auto at = [start](const char* what, int32_t frame)
    { return std::string(what) + "@" + std::to_string(start + frame); };

    m_Updated.push_back(&native);
    for (int i = 0; i < 5; ++i)
        Frame();
    // Start runs before the first Update, the coroutine's first step and the message at once; the
    // coroutine resumes 0.25 s after it yielded, in the update pass after the behaviours' Update.
    std::vector<std::string> trace = s_NovaApiTrace;
    const auto ping =
        std::find_if(trace.begin(), trace.end(), [](const std::string& entry) { return entry.starts_with("Ping@"); });
    ASSERT_NE(trace.end(), ping);
    // The delayed call's clock (the fixed steps') is the engine's: it comes due two or three frames on.
    EXPECT_TRUE(*ping == at("Ping", 3) || *ping == at("Ping", 4)) << *ping;
    trace.erase(ping);
    EXPECT_EQ(
        (std::vector<std::string>{at("Awake", 0), at("Start", 1), at("walk", 1), at("Hear hello", 1), at("Update", 1),
                                  at("Update", 2), at("Update", 3), at("Update", 4), at("walked", 4), at("Update", 5)}),
        trace);
    ASSERT_EQ(1u, log.CountOf("walker awake"));
    for (const LogCapture::Message& message : log.Messages())
    {
        if (message.text == "walker awake")
        {
            EXPECT_EQ(native.GetInstanceID(), message.instanceID);
        }
    }

    // The handle the coroutine returned is a Coroutine of the API, bound to the engine's record.
    ASSERT_NE(nullptr, walker->walking);
    EXPECT_EQ(VantoEngine::Coroutine::StaticClass(), scriptrt::ObjectGetClass(walker->walking));
    EXPECT_NE(nullptr, walker->walking->m_Ptr);
    Drop(walker->walking);
    EXPECT_EQ(nullptr, walker->walking->m_Ptr);
    m_Updated.clear();
}

TEST_F(NovaBehaviourApiTest, CoroutinesStartedByNameStopAndDelayedCallsCancel)
{
    NovaBehaviour& native = MakeBehaviour(Stopper::StaticClass());
    Stopper* stopper = Script<Stopper>(native);
    ASSERT_NE(nullptr, stopper);
    const int32_t start = FrameNow();
    const auto at = [start](const std::string& what, int32_t frame)
    { return what + "@" + std::to_string(start + frame); };

    int32_t limit = 10;
    VantoEngine::Coroutine* byName =
        stopper->StartCoroutine(StringNew("Count"), scriptrt::ValueBox(scriptrt::ClassFor<int32_t>(), &limit));
    ASSERT_NE(nullptr, byName);
    stopper->InvokeRepeating(StringNew("Tick"), 0.05f, 0.1f);
    EXPECT_TRUE(stopper->IsInvoking(StringNew("Tick")));
    EXPECT_TRUE(stopper->IsInvoking());
    Frame();
    Frame();
    stopper->StopCoroutine(byName);
    stopper->CancelInvoke(StringNew("Tick"));
    EXPECT_FALSE(stopper->IsInvoking());
    Frame();
    // Delayed calls come due in the fixed steps, before the coroutines of the update.
    EXPECT_EQ(
        (std::vector<std::string>{at("count 1", 0), at("Tick", 1), at("count 2", 1), at("Tick", 2), at("count 3", 2)}),
        s_NovaApiTrace);

    // Started from an enumerator; all stopped at once.
    s_NovaApiTrace.clear();
    VantoEngine::Coroutine* first = stopper->StartCoroutine(Stopper::CountBody(5));
    VantoEngine::Coroutine* second = stopper->StartCoroutine_Auto(Stopper::CountBody(5));
    stopper->StopAllCoroutines();
    Frame();
    EXPECT_EQ((std::vector<std::string>{at("count 1", 3), at("count 1", 3)}), s_NovaApiTrace);
    for (VantoEngine::Coroutine* handle : {byName, first, second})
        Drop(handle);
}
} // namespace novabehaviourapitests
