// "EndToEnd.dll": the game assembly of the end-to-end test (EndToEndPlayerTest in HeadlessPlayerTests.cpp). Two
// behaviours log every step the engine drives with the frame it happened in, so that the test can check the order of
// the calls, the fields read from the bundle, the timing of a coroutine and a delayed call, a message
// between objects, and shutdown. A third casts rays into the scene's colliders and logs what they hit; a fourth
// invokes an event whose stored listeners the bundle carries; a fifth copies a hierarchy and logs the behaviours of
// the original and of the copy; a sixth loads another scene of the build settings by name.
#include <cstdio>
#include <string>

#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Physics/Physics.h"

#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/NovaBehaviour.h"
#include "ScriptingAPI/Core/YieldInstructions.h"
#include "ScriptingAPI/Events/CallbackEvent.h"
#include "ScriptingAPI/Logging/Debug.h"
#include "ScriptingAPI/Scenes/SceneManager.h"
#include "ScriptingAPI/Settings/Time.h"
#include "Shims/ScriptRuntime/CoreLibrary.h"
#include "Shims/ScriptRuntime/Coroutine.h"
#include "Shims/ScriptRuntime/Metadata.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace endtoend
{
using VantoEngine::Debug;
using VantoEngine::Time;

// "e2e: <who> <what> at frame N"
void Say(const char* who, const std::string& what)
{
    const std::string text =
        std::string("e2e: ") + who + " " + what + " at frame " + std::to_string(Time::get_frameCount());
    Debug::Log(scriptrt::StringNew(text.c_str()));
}

std::string NameOf(VantoEngine::Object* object)
{
    return object != nullptr && VantoEngine::Object::op_Implicit(object) ? scriptrt::StringToUTF8(object->get_name())
                                                                         : std::string("null");
}

class Listener : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(Listener)
public:
    int32_t volume = 0;
    int32_t updates = 0;
    VantoEngine::Object* resource = nullptr; // an asset the bundle gives it, named at wake when there is one

    void Awake()
    {
        Say("Listener", "Awake volume=" + std::to_string(volume));
        if (resource != nullptr)
            Say("Listener", "holds " + NameOf(resource));
    }
    void OnEnable() { Say("Listener", "OnEnable"); }
    void Start() { Say("Listener", "Start"); }
    void Update()
    {
        if (updates++ == 0)
            Say("Listener", "first Update");
    }
    void Hear(scriptrt::String* text) { Say("Listener", "heard \"" + scriptrt::StringToUTF8(text) + "\""); }
    void Count(int32_t number) { Say("Listener", "counted " + std::to_string(number)); }
    void OnDisable() { Say("Listener", "OnDisable after " + std::to_string(updates) + " updates"); }
    void OnDestroy() { Say("Listener", "OnDestroy"); }
    // Registered as a private method: stored listeners find those too.
    void Whisper() { Say("Listener", "whispered"); }
};

// An event of the game, declared as a control declares its value-changed event.
class CallEvent final : public VantoEngine::CallbackEvent<int32_t>
{
    SCRIPTRT_MANAGED_CLASS(CallEvent)
};

// Invokes its event with 5 in its Start; the listeners are the bundle's.
class Caller : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(Caller)
public:
    void Construct() { onCall = VantoEngine::NewCallbackEvent<CallEvent>(); }
    void Start()
    {
        Say("Caller", "Start");
        onCall->Invoke(5);
    }

    CallEvent* onCall = nullptr;
};

class Walker : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(Walker)
public:
    float speed = 1.0f;
    int32_t steps = 0;
    bool loud = false;
    scriptrt::String* label = nullptr;
    scriptrt::List<int32_t>* waypoints = nullptr;
    VantoEngine::GameObject* partner = nullptr;
    Listener* listener = nullptr;
    int32_t updates = 0;

    void Awake()
    {
        char number[32];
        std::snprintf(number, sizeof(number), "%g", static_cast<double>(speed));
        std::string list;
        for (int32_t i = 0; waypoints != nullptr && i < waypoints->Count(); ++i)
        {
            if (i > 0)
                list += ',';
            list += std::to_string((*waypoints)[i]);
        }
        Say("Walker", std::string("Awake speed=") + number + " steps=" + std::to_string(steps) +
                          " loud=" + (loud ? "true" : "false") + " label=\"" + scriptrt::StringToUTF8(label) +
                          "\" waypoints=" + list + " partner=" + NameOf(partner) + " listener=" + NameOf(listener));
    }
    void OnEnable() { Say("Walker", "OnEnable"); }
    void Start()
    {
        Say("Walker", "Start");
        StartCoroutine(Walk());
        Invoke(scriptrt::StringNew("Ring"), 0.125f);
        if (partner != nullptr)
            partner->SendMessage(scriptrt::StringNew("Hear"), scriptrt::StringNew("hello from Walker"),
                                 VantoEngine::SendMessageOptions::RequireReceiver);
    }
    void Update()
    {
        if (updates++ == 0)
            Say("Walker", "first Update");
    }
    void Ring() { Say("Walker", "Invoke Ring"); }
    void OnDisable() { Say("Walker", "OnDisable after " + std::to_string(updates) + " updates"); }
    void OnDestroy() { Say("Walker", "OnDestroy"); }

    scriptrt::Enumerator Walk()
    {
        Say("Walker", "coroutine begins");
        co_yield nullptr;
        Say("Walker", "coroutine after yield null");
        co_yield VantoEngine::WaitForSeconds::New(0.125f);
        Say("Walker", "coroutine after WaitForSeconds(0.125)");
    }
};

// Casts a ray along its transform's forward axis and one backwards, as far as `reach`, in its Start.
class RayProbe : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(RayProbe)
public:
    float reach = 100.0f;

    void Start()
    {
        VantoEngine::Transform* transform = get_transform();
        Cast("forward", transform->get_position(), transform->get_forward());
        Cast("backward", transform->get_position(), -transform->get_forward());
    }

private:
    void Cast(const char* way, VantoEngine::Vector3 origin, VantoEngine::Vector3 direction)
    {
        VantoEngine::RaycastHit hit;
        if (!VantoEngine::Physics::Raycast(origin, direction, &hit, reach))
        {
            Say("RayProbe", std::string(way) + " missed");
            return;
        }
        char distance[32];
        std::snprintf(distance, sizeof(distance), "%.3f", static_cast<double>(hit.get_distance()));
        Say("RayProbe", std::string(way) + " hit " + NameOf(hit.get_collider()) + " at " + distance);
    }
};

// Copies `original` in its Start and logs the classes of the behaviours in both hierarchies, in order.
class Copier : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(Copier)
public:
    VantoEngine::GameObject* original = nullptr;

    void Start()
    {
        auto* copy = static_cast<VantoEngine::GameObject*>(VantoEngine::Object::Instantiate(original));
        Say("Copier", "original holds" + Behaviours(original));
        Say("Copier", "copy holds" + Behaviours(copy));
    }

private:
    static std::string Behaviours(VantoEngine::GameObject* root)
    {
        std::string names;
        scriptrt::TypedArray<VantoEngine::NovaBehaviour*>* found =
            root->GetComponentsInChildren<VantoEngine::NovaBehaviour>(true);
        for (size_t i = 0; i < found->Length(); ++i)
            names += " " + scriptrt::ObjectGetClass((*found)[i])->name;
        return names;
    }
};

// Loads the named scene in its Start.
class SceneLoader : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(SceneLoader)
public:
    scriptrt::String* scene = nullptr;

    void Start()
    {
        Say("SceneLoader", "loads " + scriptrt::StringToUTF8(scene));
        VantoEngine::SceneManagement::SceneManager::LoadScene(scene);
    }
};

SCRIPTRT_CLASS(Listener, "EndToEnd.dll", "EndToEnd", "Listener", VantoEngine::NovaBehaviour)
{
    c.AddField("volume", &Listener::volume);
    c.AddField("updates", &Listener::updates, scriptrt::kFieldPublicNotSerialized);
    c.AddField("resource", &Listener::resource);
    c.AddMethod<&Listener::Awake>("Awake");
    c.AddMethod<&Listener::OnEnable>("OnEnable");
    c.AddMethod<&Listener::Start>("Start");
    c.AddMethod<&Listener::Update>("Update");
    c.AddMethod<&Listener::Hear>("Hear");
    c.AddMethod<&Listener::Count>("Count");
    c.AddMethod<&Listener::Whisper>("Whisper", scriptrt::kMethodPrivate);
    c.AddMethod<&Listener::OnDisable>("OnDisable");
    c.AddMethod<&Listener::OnDestroy>("OnDestroy");
}

SCRIPTRT_CLASS(CallEvent, "EndToEnd.dll", "EndToEnd", "CallEvent", VantoEngine::CallbackEvent<int32_t>)
{
    VantoEngine::DeclaredCallbackEventBody(c);
}

SCRIPTRT_CLASS(Caller, "EndToEnd.dll", "EndToEnd", "Caller", VantoEngine::NovaBehaviour)
{
    c.AddField("onCall", &Caller::onCall);
    c.AddMethod<&Caller::Construct>(".ctor");
    c.AddMethod<&Caller::Start>("Start");
}

SCRIPTRT_CLASS(Walker, "EndToEnd.dll", "EndToEnd", "Walker", VantoEngine::NovaBehaviour)
{
    c.AddField("speed", &Walker::speed);
    c.AddField("steps", &Walker::steps);
    c.AddField("loud", &Walker::loud);
    c.AddField("label", &Walker::label);
    c.AddField("waypoints", &Walker::waypoints);
    c.AddField("partner", &Walker::partner);
    c.AddField("listener", &Walker::listener);
    c.AddField("updates", &Walker::updates, scriptrt::kFieldPublicNotSerialized);
    c.AddMethod<&Walker::Awake>("Awake");
    c.AddMethod<&Walker::OnEnable>("OnEnable");
    c.AddMethod<&Walker::Start>("Start");
    c.AddMethod<&Walker::Update>("Update");
    c.AddMethod<&Walker::Ring>("Ring");
    c.AddMethod<&Walker::OnDisable>("OnDisable");
    c.AddMethod<&Walker::OnDestroy>("OnDestroy");
}

SCRIPTRT_CLASS(RayProbe, "EndToEnd.dll", "EndToEnd", "RayProbe", VantoEngine::NovaBehaviour)
{
    c.AddField("reach", &RayProbe::reach);
    c.AddMethod<&RayProbe::Start>("Start");
}
SCRIPTRT_CLASS(Copier, "EndToEnd.dll", "EndToEnd", "Copier", VantoEngine::NovaBehaviour)
{
    c.AddField("original", &Copier::original);
    c.AddMethod<&Copier::Start>("Start");
}
SCRIPTRT_CLASS(SceneLoader, "EndToEnd.dll", "EndToEnd", "SceneLoader", VantoEngine::NovaBehaviour)
{
    c.AddField("scene", &SceneLoader::scene);
    c.AddMethod<&SceneLoader::Start>("Start");
}
} // namespace endtoend
