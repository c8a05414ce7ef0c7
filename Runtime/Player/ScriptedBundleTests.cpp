// The data tool's script behaviours read back by the player's own start-up: classes registered here
// stand for the scripting API and a game assembly. Start-up runs once per process, so each case runs
// in a child process (a death test expected to exit with 0) and reports what it found wrong on stderr.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <string>

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceTestSupport.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Loading/PreloadManager.h"
#include "Runtime/Loading/Scene.h"
#include "Runtime/Loading/SceneManager.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/Object.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Player/EngineEntryPoints.h"
#include "Runtime/Player/PlayerStartup.h"
#include "Runtime/Player/StartupChildFindings.h"
#include "Runtime/Resources/ResourceManager.h"
#include "Runtime/Scripting/AsyncOperation.h"
#include "Runtime/Scripting/NativeBindings.h"
#include "Runtime/Scripting/NovaBehaviour.h"
#include "Runtime/Scripting/ScriptingDestruction.h"
#include "Runtime/Scripting/ScriptingManager.h"
#include "Runtime/Scripting/ScriptingStrings.h"
#include "Shims/ScriptRuntime/CoreLibrary.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "Testing/TemporaryFolder.h"
#include "Tools/DataTool/BundleWriter.h"

namespace scriptedbundle
{
// This test program links no scripting API, so the engine classes here are the only ones of that name.
constexpr const char* kScriptedBundleEngine = "VantoEngine.dll";
// ScriptedBundleDescription spells this name out again in its "assemblies" list; the two must stay
// equal, or the description's scripts would not be looked up among the classes registered under
// it.
constexpr const char* kScriptedBundleGame = "ScriptedBundleGame.dll";

class ScriptedBundleObject : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(ScriptedBundleObject)
public:
    // Leads from the script instance to its native object. The tests follow it to compare a
    // deserialised reference with the native object it should stand for.
    void* cachedPtr = nullptr;
};
class ScriptedBundleGameObject : public ScriptedBundleObject
{
    SCRIPTRT_MANAGED_CLASS(ScriptedBundleGameObject)
};
class ScriptedBundleComponent : public ScriptedBundleObject
{
    SCRIPTRT_MANAGED_CLASS(ScriptedBundleComponent)
};
class ScriptedBundleTransform : public ScriptedBundleComponent
{
    SCRIPTRT_MANAGED_CLASS(ScriptedBundleTransform)
};
class ScriptedBundleBehaviour : public ScriptedBundleComponent
{
    SCRIPTRT_MANAGED_CLASS(ScriptedBundleBehaviour)
};
class ScriptedBundleNovaBehaviour : public ScriptedBundleBehaviour
{
    SCRIPTRT_MANAGED_CLASS(ScriptedBundleNovaBehaviour)
};
class ScriptedBundleReceiver : public ScriptedBundleNovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(ScriptedBundleReceiver)
public:
    // The written value is 11, so the default of 0 cannot pass for a field that was read.
    int32_t volume = 0;
};
class ScriptedBundleMover : public ScriptedBundleNovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(ScriptedBundleMover)
public:
    // One field for each kind of value under test: numbers, a flag, a string, a list, and
    // references to a game object, a transform and a script component. The defaults differ from
    // the values the test writes (2.5, -3, true), so a field that was skipped is noticed.
    float speed = 1.0f;
    int32_t count = 0;
    bool flag = false;
    scriptrt::String* label = nullptr;
    scriptrt::List<int32_t>* values = nullptr;
    ScriptedBundleGameObject* target = nullptr;
    ScriptedBundleTransform* targetTransform = nullptr;
    ScriptedBundleReceiver* receiver = nullptr;
};
// Asks the application to quit from its Awake, as a game's Application.Quit there does.
class ScriptedBundleQuitter : public ScriptedBundleNovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(ScriptedBundleQuitter)
public:
    // Static because the test has no instance at hand when it checks. It is not reset anywhere;
    // each case has a child process of its own and so starts from 0.
    static inline int s_Awakes = 0;
    void Awake()
    {
        ++s_Awakes;
        // Without an input manager the call is still counted but asks for nothing. Both flags are
        // set here, and the player loop step that follows the load acts on them.
        if (InputManager* input = GetInputManagerPtr())
        {
            input->SetQuitRequested(true);
            input->SetUnloadRequested(true);
        }
    }
};
class ScriptedBundleScriptableObject : public ScriptedBundleObject
{
    SCRIPTRT_MANAGED_CLASS(ScriptedBundleScriptableObject)
};
// A data asset the bundle lists under a resource path.
class ScriptedBundleTable : public ScriptedBundleScriptableObject
{
    SCRIPTRT_MANAGED_CLASS(ScriptedBundleTable)
public:
    // A table listed without "fields" is expected to show 0 here after loading.
    int32_t slots = 0;
    scriptrt::String* title = nullptr;
    scriptrt::List<int32_t>* costs = nullptr;
    // A reference to a scene object, used to show that a resource naming one is refused.
    ScriptedBundleGameObject* owner = nullptr;
};
// Not a behaviour at all.
class ScriptedBundlePlain : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(ScriptedBundlePlain)
};

SCRIPTRT_CLASS(ScriptedBundleObject, kScriptedBundleEngine, "VantoEngine", "Object", scriptrt::ManagedObject)
{
    // Native code finds the field by this registered name, which differs from the C++ member's.
    c.AddField("m_CachedPtr", &ScriptedBundleObject::cachedPtr, scriptrt::kFieldPrivate);
}
// The last argument repeats the C++ base class and has to agree with it. This registered chain
// decides whether a script is accepted: Game.Mover reaches VantoEngine.NovaBehaviour through it,
// while Game.Plain does not and is refused.
SCRIPTRT_CLASS(ScriptedBundleGameObject, kScriptedBundleEngine, "VantoEngine", "GameObject", ScriptedBundleObject) {}
SCRIPTRT_CLASS(ScriptedBundleComponent, kScriptedBundleEngine, "VantoEngine", "Component", ScriptedBundleObject) {}
SCRIPTRT_CLASS(ScriptedBundleTransform, kScriptedBundleEngine, "VantoEngine", "Transform", ScriptedBundleComponent) {}
SCRIPTRT_CLASS(ScriptedBundleBehaviour, kScriptedBundleEngine, "VantoEngine", "Behaviour", ScriptedBundleComponent) {}
SCRIPTRT_CLASS(ScriptedBundleNovaBehaviour, kScriptedBundleEngine, "VantoEngine", "NovaBehaviour",
               ScriptedBundleBehaviour)
{
}
SCRIPTRT_CLASS(ScriptedBundleReceiver, kScriptedBundleGame, "Game", "Receiver", ScriptedBundleNovaBehaviour)
{
    // The string is the key a description uses under "fields"; a key that is not registered, such
    // as "sped" for Game.Mover, is refused as an unknown field.
    c.AddField("volume", &ScriptedBundleReceiver::volume);
}
// "target" is registered after the references declared behind it: each field keeps its own value
// through the write and the start-up's read whatever the registration order.
SCRIPTRT_CLASS(ScriptedBundleMover, kScriptedBundleGame, "Game", "Mover", ScriptedBundleNovaBehaviour)
{
    c.AddField("speed", &ScriptedBundleMover::speed);
    c.AddField("count", &ScriptedBundleMover::count);
    c.AddField("flag", &ScriptedBundleMover::flag);
    c.AddField("label", &ScriptedBundleMover::label);
    c.AddField("values", &ScriptedBundleMover::values);
    c.AddField("targetTransform", &ScriptedBundleMover::targetTransform);
    c.AddField("receiver", &ScriptedBundleMover::receiver);
    c.AddField("target", &ScriptedBundleMover::target);
}
SCRIPTRT_CLASS(ScriptedBundleQuitter, kScriptedBundleGame, "Game", "Quitter", ScriptedBundleNovaBehaviour)
{
    // Registered by name so that the engine can find and call it; without this line the class
    // would have no Awake and nothing would ask to quit.
    c.AddMethod<&ScriptedBundleQuitter::Awake>("Awake");
}
SCRIPTRT_CLASS(ScriptedBundleScriptableObject, kScriptedBundleEngine, "VantoEngine", "ScriptableObject",
               ScriptedBundleObject)
{
}
SCRIPTRT_CLASS(ScriptedBundleTable, kScriptedBundleGame, "Game", "Table", ScriptedBundleScriptableObject)
{
    c.AddField("slots", &ScriptedBundleTable::slots);
    c.AddField("title", &ScriptedBundleTable::title);
    c.AddField("costs", &ScriptedBundleTable::costs);
    c.AddField("owner", &ScriptedBundleTable::owner);
}
// Can be found in the assembly but lies outside the behaviour chain, so it brings out the "does
// not derive" message and not the "no such class" one.
SCRIPTRT_CLASS(ScriptedBundlePlain, kScriptedBundleGame, "Game", "Plain", scriptrt::ManagedObject) {}
} // namespace scriptedbundle

namespace
{
using namespace scriptedbundle;

// Game objects with the scripts of kScriptedBundleGame; `moverFields` is the Mover's "fields" object.
std::string ScriptedBundleDescription(const std::string& moverFields, const std::string& script = "Game.Mover")
{
    // Both arguments are pasted in unescaped, so moverFields must be a complete JSON object ("{}"
    // for none) and script a bare class name. Player stands before Speaker, which makes the
    // Mover's references point forward to an object described later.
    return R"({
      "scene": "Assets/Scenes/Scripted.vanto",
      "assemblies": [ { "name": "ScriptedBundleGame.dll" } ],
      "gameObjects": [
        { "name": "Player", "components": [ { "script": ")" +
           script + R"(", "fields": )" + moverFields + R"( } ] },
        { "name": "Speaker", "position": [1, 2, 3],
          "components": [ { "script": "Game.Receiver", "enabled": false, "fields": { "volume": 11 } } ] }
      ]
    })";
}

// The description's scene with a resource list inserted.
std::string ScriptedBundleWithResources(const std::string& resources)
{
    std::string description = ScriptedBundleDescription("{}");
    // Inserts in front of the "gameObjects" key. The search text includes both quotes, so a
    // "gameObject" reference would not match it. The key has to be present: find would otherwise
    // give npos, and insert throws on that.
    description.insert(description.find("\"gameObjects\""), "\"resources\": " + resources + ",\n");
    return description;
}

// Brings up the core, then the script runtime, then the engine. The tests call this while the
// bundle folder is still empty and write the bundle afterwards in the same process, where the
// writer can look up the classes registered above.
void ScriptedBundleStartEngine(const std::string& bundle)
{
    EngineCoreInitialize();
    const std::string managed = bundle + "/Data/Managed";
    static_cast<void>(InitializeScriptingRuntime(managed.c_str(), managed.c_str(), 0, nullptr));
    InitializeEngine();
}

bool ScriptedBundleWrite(const std::string& bundle, const std::string& description, std::string& error)
{
    BundleWriter writer;
    // A description that fails to parse is never written, and error then holds the parser's
    // message; otherwise it holds the one from Write, if any. The writer is new on each call, so
    // one description cannot affect the next.
    return writer.ParseDescription(description, error) && writer.Write(bundle, error);
}

// Finds the script instance through the native behaviours, by full class name such as
// "Game.Mover". The first match wins, which is enough because a description uses each script on
// one object only. The cast is unchecked, so T must be the class registered under scriptName. Null
// means no such behaviour, or one without an instance.
template <class T> T* ScriptedBundleInstance(const char* scriptName)
{
    dynamic_array<Object*> behaviours(kMemTempAlloc);
    Object::FindObjectsOfType(&TypeOf::NovaBehaviour, behaviours, false);
    for (Object* object : behaviours)
    {
        auto* behaviour = static_cast<NovaBehaviour*>(object);
        if (behaviour->GetScriptFullClassName() == scriptName)
            return static_cast<T*>(behaviour->GetInstance());
    }
    return nullptr;
}

void WrittenFieldsAreReadBackByTheStartUp()
{
    // Writes a bundle, starts the player on it in the same steps as a real start, loads the first
    // scene and compares the live script instances with the description. A failed check is
    // recorded and the run goes on, so one child can report several findings.
    StartupChildFindings findings;
    TemporaryFolder folder;
    findings.Check(folder.Create("scriptedbundle"), "no temporary folder");
    const std::string bundle = folder.GetPath();
    ScriptedBundleStartEngine(bundle);
    std::string error;
    // The label holds a non-ASCII letter and escaped quotes, which puts both the JSON unescaping
    // and the string encoding to the test.
    const bool written = ScriptedBundleWrite(bundle, ScriptedBundleDescription(R"({
                                         "speed": 2.5, "count": -3, "flag": true, "label": "héllo \"x\"",
                                         "values": [1, 2, 3], "target": { "gameObject": "Speaker" },
                                         "targetTransform": { "gameObject": "Speaker", "component": "Transform" },
                                         "receiver": { "gameObject": "Speaker", "component": "Game.Receiver" } })"),
                                             error);
    findings.Check(written, "bundle not written: " + error);

    const EngineString data((bundle + "/Data").c_str());
    findings.Check(PlayerInitEngineNoGraphics(data, EngineString(bundle.c_str())), "the start without graphics failed");
    // The device is created between the two start-up steps: the first runs without graphics, the
    // second expects a device.
    findings.Check(CreateGfxDeviceForTests() != nullptr, "no graphics device");
    findings.Check(PlayerInitEngineGraphics(), "the graphics step failed");
    const NovaManager* manager = GetNovaManagerPtr();
    // The description names one assembly, yet two are expected here; the engine's own classes come
    // from the other.
    findings.Check(manager != nullptr && manager->GetAssemblyCount() == 2 && manager->GetAssemblyImage(1) != nullptr,
                   "the scripting manager did not open both assemblies");
    // One entry each for Game.Mover and Game.Receiver, the two scripts the scene uses.
    findings.Check(manager != nullptr && manager->GetScripts().size() == 2, "the script assets are not listed");
    static_cast<void>(LoadFirstScene(false));

    auto* mover = ScriptedBundleInstance<ScriptedBundleMover>("Game.Mover");
    auto* receiver = ScriptedBundleInstance<ScriptedBundleReceiver>("Game.Receiver");
    findings.Check(mover != nullptr && receiver != nullptr, "the behaviours have no script instances");
    // Checks do not stop the run, so a missing instance has to be guarded against before its
    // fields are read.
    if (mover != nullptr && receiver != nullptr)
    {
        // 2.5 has an exact binary form, so comparing with == is sound here.
        findings.Check(mover->speed == 2.5f, "speed " + std::to_string(mover->speed));
        findings.Check(mover->count == -3, "count " + std::to_string(mover->count));
        findings.Check(mover->flag, "flag not read");
        findings.Check(mover->label != nullptr &&
                           std::string(ScriptingStringToUTF8(mover->label).c_str()) == "héllo \"x\"",
                       "label not read");
        findings.Check(mover->values != nullptr && mover->values->Count() == 3 && (*mover->values)[0] == 1 &&
                           (*mover->values)[2] == 3,
                       "values not read");
        findings.Check(receiver->volume == 11, "volume " + std::to_string(receiver->volume));
        const auto* receiverNative = static_cast<const NovaBehaviour*>(receiver->cachedPtr);
        // Compares identity, not content: the reference must give the very instance that the
        // native behaviour holds, and not a second object with the same values.
        findings.Check(mover->receiver == receiver, "the component reference does not lead to the receiver");
        findings.Check(receiverNative != nullptr && !receiverNative->GetEnabled(), "the receiver was not disabled");
        // The speaker is reached from the receiver's native side, independently of the Mover's
        // references, so the two checks below compare two separate routes to the same object.
        const GameObject* speaker = receiverNative != nullptr ? receiverNative->GetGameObjectPtr() : nullptr;
        findings.Check(speaker != nullptr && mover->target != nullptr && mover->target->cachedPtr == speaker,
                       "the game object reference does not lead to the speaker");
        findings.Check(speaker != nullptr && mover->targetTransform != nullptr &&
                           mover->targetTransform->cachedPtr == speaker->QueryTransform(),
                       "the transform reference does not lead to the speaker's transform");
    }
    // Player first, then the device, then the core, the reverse of the order in which they were
    // brought up.
    findings.Check(PlayerCleanup(true), "the clean-up failed");
    DestroyGfxDevice();
    EngineCoreShutdown();
    findings.Finish();
}

ScriptingObject* ScriptedBundleLoadResource(const char* path, scriptrt::Class* klass)
{
    using Load = ScriptingObject* (*)(ICallString, ScriptingObject*);
    // Calls the engine's load function the way a script would: resolved by its registered name,
    // with the path as a script string and the class as a type object. The function pointer type
    // must match the native signature, as the cast checks nothing, and RegisterAllInternalCalls
    // must have run before.
    return reinterpret_cast<Load>(scriptrt::ResolveInternalCall("VantoEngine.Resources::Load"))(
        ICallString(CreateScriptingStringFromCString(path)),
        scriptrt::TypeGetSystemType(scriptrt::ClassGetType(klass)));
}

// A listed resource is read from its own file by the player when first loaded, with its fields, whatever the case
// of the path asked; it is read again after it was unloaded.
void ResourcesAreLoadedByPathFromTheBundle()
{
    StartupChildFindings findings;
    TemporaryFolder folder;
    findings.Check(folder.Create("scriptedbundle"), "no temporary folder");
    const std::string bundle = folder.GetPath();
    ScriptedBundleStartEngine(bundle);
    std::string error;
    // The first table has values for its fields, the second has none, so one bundle covers both
    // written values and class defaults.
    findings.Check(ScriptedBundleWrite(bundle, ScriptedBundleWithResources(R"([
                       { "path": "Tables/First", "script": "Game.Table",
                         "fields": { "slots": 4, "title": "Erste", "costs": [5, 8] } },
                       { "path": "Tables/Second", "script": "Game.Table" } ])"),
                                       error),
                   "bundle not written: " + error);
    findings.Check(std::filesystem::is_regular_file(bundle + "/Data/resources.assets"), "no resources file");
    const EngineString data((bundle + "/Data").c_str());
    findings.Check(PlayerInitEngineNoGraphics(data, EngineString(bundle.c_str())), "the start without graphics failed");
    findings.Check(CreateGfxDeviceForTests() != nullptr, "no graphics device");
    findings.Check(PlayerInitEngineGraphics(), "the graphics step failed");
    // ScriptedBundleLoadResource resolves its function by name, which works only after this
    // registration.
    RegisterAllInternalCalls();
    const ResourceManager* table = GetResourceManager();
    // GetAllResources gives a begin and end pair, so the distance between the two is the number of
    // listed paths.
    findings.Check(table != nullptr &&
                       std::distance(table->GetAllResources().first, table->GetAllResources().second) == 2,
                   "the resource table does not list both resources");

    // Listed as "Tables/First"; the different case is deliberate and must still match.
    auto* first = static_cast<ScriptedBundleTable*>(
        ScriptedBundleLoadResource("tables/FIRST", ScriptedBundleTable::StaticClass()));
    findings.Check(first != nullptr, "the first resource is not found");
    if (first != nullptr)
    {
        findings.Check(first->slots == 4, "slots " + std::to_string(first->slots));
        findings.Check(first->title != nullptr && std::string(ScriptingStringToUTF8(first->title).c_str()) == "Erste",
                       "title not read");
        findings.Check(first->costs != nullptr && first->costs->Count() == 2 && (*first->costs)[1] == 8,
                       "costs not read");
        // Taken before the unload, which needs the native object. After the unload the old
        // instance is used only for a pointer comparison and its fields are not read again.
        auto* native = static_cast<Object*>(first->cachedPtr);
        findings.Check(native != nullptr && native->IsPersistent(), "the resource is not an asset of the bundle");
        if (native != nullptr)
        {
            UnloadAssetFromScripting(native);
            auto* again = static_cast<ScriptedBundleTable*>(
                ScriptedBundleLoadResource("Tables/First", ScriptedBundleTable::StaticClass()));
            // A different instance with slots back at 4 shows that the file was read again and the
            // old object was not handed out once more.
            findings.Check(again != nullptr && again != first && again->slots == 4,
                           "the unloaded resource is not read again");
        }
    }
    auto* second = static_cast<ScriptedBundleTable*>(
        ScriptedBundleLoadResource("Tables/Second", ScriptedBundleTable::StaticClass()));
    findings.Check(second != nullptr, "the second resource is not found");
    // The class initialises costs to null, but a loaded table is expected to hold an empty list,
    // so Count() can be called on it.
    findings.Check(second == nullptr || (second->slots == 0 && second->costs->Count() == 0),
                   "the second resource does not keep its class's defaults");
    findings.Check(ScriptedBundleLoadResource("Tables/Third", ScriptedBundleTable::StaticClass()) == nullptr,
                   "a path the table does not list gives a resource");
    // The path is listed and was loaded above, but as a Table; asking for it as a Mover must give
    // null and not an object of the wrong class.
    findings.Check(ScriptedBundleLoadResource("Tables/First", ScriptedBundleMover::StaticClass()) == nullptr,
                   "a resource of another class is given for the asked one");
    findings.Check(PlayerCleanup(true), "the clean-up failed");
    DestroyGfxDevice();
    EngineCoreShutdown();
    findings.Finish();
}

void BadScriptsAndFieldsAreRefused()
{
    StartupChildFindings findings;
    TemporaryFolder folder;
    findings.Check(folder.Create("scriptedbundle"), "no temporary folder");
    const std::string bundle = folder.GetPath();
    // Refusals come from the writer alone, so the engine and script runtime are started here but
    // no player start-up step, device or scene is needed.
    ScriptedBundleStartEngine(bundle);
    struct Case
    {
        std::string description;
        // Start of the expected message; the writer may add more text after it.
        std::string error;
    };
    // Each description has one thing wrong. 1.5 does not fit the integer count, and 4 is no string
    // for label. Player exists but carries only a Mover, so a Receiver on it is not found. "t/A"
    // collides with "T/a" because resource paths are compared without regard to case, just as they
    // are when loading. The resource's owner names Player, which is in the scene, and is refused
    // all the same.
    const Case cases[] = {
        {ScriptedBundleDescription("{}", "Game.Missing"),
         "unknown script \"Game.Missing\": no such class in the assemblies"},
        {ScriptedBundleDescription("{}", "Game.Plain"),
         "script \"Game.Plain\" does not derive from VantoEngine.NovaBehaviour"},
        {ScriptedBundleDescription(R"({"sped": 1})"), "unknown field \"sped\" of script Game.Mover"},
        {ScriptedBundleDescription(R"({"count": 1.5})"),
         "field \"count\" of script Game.Mover has a value of the wrong kind"},
        {ScriptedBundleDescription(R"({"label": 4})"),
         "field \"label\" of script Game.Mover has a value of the wrong kind"},
        {ScriptedBundleDescription(R"({"target": {"gameObject": "Nobody"}})"),
         "field \"target\" of script Game.Mover names no game object \"Nobody\""},
        {ScriptedBundleDescription(R"({"receiver": {"gameObject": "Player", "component": "Game.Receiver"}})"),
         "field \"receiver\" of script Game.Mover names no component \"Game.Receiver\" on \"Player\""},
        {ScriptedBundleDescription(R"({"target": 3})"),
         "field \"target\" of script Game.Mover must be null or {\"gameObject\": NAME} with an optional \"component\""},
        {ScriptedBundleDescription(R"({"target": {"textAsset": "Nothing"}})"),
         "field \"target\" of script Game.Mover names no text asset \"Nothing\""},
        {ScriptedBundleDescription(R"({"target": {"texture": "Nothing"}})"),
         "field \"target\" of script Game.Mover names no texture \"Nothing\""},
        {R"({"textAssets": [{"name": "Table"}]})", "a text asset needs a \"name\" and either a \"file\" or a \"text\""},
        {R"({"textAssets": [{"name": "Table", "file": "a.tsv", "text": "a\tb\n"}]})",
         "a text asset needs a \"name\" and either a \"file\" or a \"text\""},
        {R"({"textAssets": [{"name": "T", "file": "a.tsv"}, {"name": "T", "file": "b.tsv"}]})",
         "two text assets are named \"T\""},
        {R"({"textAssets": [{"name": "Table", "file": "no/such/table.tsv"}]})",
         "cannot read the text asset \"Table\" from no/such/table.tsv"},
        {R"({"assemblies": [{"name": "../Evil.dll", "library": "x.so"}]})",
         "assembly name \"../Evil.dll\" must be a plain file name ending in \".dll\""},
        {R"({"assemblies": [{"name": "Gone.dll", "library": "no/such/library.so"}]})",
         "cannot copy the library of Gone.dll from no/such/library.so"},
        {R"({"assemblies": [{"name": "Unknown.dll"}]})", "cannot open the assembly Unknown.dll"},
        {R"({"gameObjects": [{"components": [{"script": "Game.Mover"}]}]})",
         "script components need the \"assemblies\" that hold their classes"},
        {ScriptedBundleWithResources(R"([{"path": "a", "script": "Game.Mover"}])"),
         "script \"Game.Mover\" does not derive from VantoEngine.ScriptableObject"},
        {ScriptedBundleWithResources(R"([{"path": "", "script": "Game.Table"}])"),
         "a resource needs a \"path\" and a \"script\""},
        {ScriptedBundleWithResources(
             R"([{"path": "T/a", "script": "Game.Table"}, {"path": "t/A", "script": "Game.Table"}])"),
         "two resources have the path \"t/A\""},
        {ScriptedBundleWithResources(R"([{"path": "a", "script": "Game.Table", "fields": {"slot": 1}}])"),
         "unknown field \"slot\" of script Game.Table"},
        {ScriptedBundleWithResources(
             R"([{"path": "a", "script": "Game.Table", "fields": {"owner": {"gameObject": "Player"}}}])"),
         "field \"owner\" of script Game.Table names no game object \"Player\""},
    };
    for (const Case& c : cases)
    {
        std::string error;
        findings.Check(!ScriptedBundleWrite(bundle, c.description, error), "written: " + c.description);
        // A result of 0 means the message begins with the expected text. An empty message gives
        // npos and fails too, since no expected text is empty.
        findings.Check(error.find(c.error) == 0, "expected \"" + c.error + "\", got \"" + error + "\"");
    }
    // The player was never started in this child, so the result of the clean-up says nothing about
    // the case and is dropped.
    static_cast<void>(PlayerCleanup(true));
    EngineCoreShutdown();
    findings.Finish();
}

// At namespace scope because the callback that raises it captures nothing.
int s_ScriptedBundleShellQuits = 0;

// A script that quits in its Awake, while the first scene is being loaded (at once or on the loading
// thread): the first frame after the load shuts the engine down once and hands the quit to the shell,
// and the lifecycle calls the shell may still make afterwards find nothing to act on.
void QuitFromAwakeDuringTheFirstScene(bool asynchronous)
{
    StartupChildFindings findings;
    TemporaryFolder folder;
    findings.Check(folder.Create("scriptedbundle"), "no temporary folder");
    const std::string bundle = folder.GetPath();
    ScriptedBundleStartEngine(bundle);
    std::string error;
    findings.Check(ScriptedBundleWrite(bundle, ScriptedBundleDescription("{}", "Game.Quitter"), error),
                   "bundle not written: " + error);
    const EngineString data((bundle + "/Data").c_str());
    findings.Check(PlayerInitEngineNoGraphics(data, EngineString(bundle.c_str())), "the start without graphics failed");
    findings.Check(CreateGfxDeviceForTests() != nullptr, "no graphics device");
    findings.Check(PlayerInitEngineGraphics(), "the graphics step failed");
    ShellCallbacks shell;
    // Installed before the scene is loaded, so a quit handed over at any later point is counted.
    shell.quit = [] { ++s_ScriptedBundleShellQuits; };
    SetShellCallbacks(shell);

    AsyncOperation* firstScene = LoadFirstScene(asynchronous);
    // The operation may be null; if there is one, the caller owns a reference to it. Waiting first
    // makes sure the scene is loaded, and with it Awake has run, before the count is checked; the
    // reference is released after that.
    if (firstScene != nullptr)
    {
        GetPreloadManager().WaitForAllOperations();
        firstScene->Release();
    }
    findings.Check(ScriptedBundleQuitter::s_Awakes == 1,
                   "Awake ran " + std::to_string(ScriptedBundleQuitter::s_Awakes) + " times");
    // A single step is enough: it sees the flags set in Awake, shuts the engine down and calls the
    // shell's quit.
    RunPlayerLoopStep(true);
    findings.Check(s_ScriptedBundleShellQuits == 1, "the shell was not told to quit once");
    findings.Check(!IsEngineGraphicsInitialized(), "the engine was not shut down");
    findings.Check(GetRuntimeSceneManager().GetSceneCount() == 0, "the first scene outlived the quit");
    // Pausing, resuming and shutting down again stand for a shell that has not yet noticed the
    // quit. They must neither fail nor raise the quit count above 1.
    SetEnginePaused(1);
    SetEnginePaused(0);
    ShutdownEngine();
    findings.Check(s_ScriptedBundleShellQuits == 1, "the shell was told to quit again");
    // The loop step has already shut the player down, so only the core is left; the other start-up
    // cases call PlayerCleanup themselves.
    EngineCoreShutdown();
    findings.Finish();
}

TEST(ScriptedBundleTest, WrittenFieldsAreReadBackByTheStartUp)
{
    // The threadsafe style runs the test program anew for the child instead of only forking it, so
    // the engine starts in a fresh process. GoogleTest restores its flags after each test, which
    // is why each test sets this one again.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Passes only if the child exits with 0 and its stderr matches "^$", that is, stays empty; a
    // printed finding therefore fails the test and appears in its output.
    EXPECT_EXIT(WrittenFieldsAreReadBackByTheStartUp(), testing::ExitedWithCode(0), "^$");
}

TEST(ScriptedBundleTest, ResourcesAreLoadedByPathFromTheBundle)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(ResourcesAreLoadedByPathFromTheBundle(), testing::ExitedWithCode(0), "^$");
}

TEST(ScriptedBundleTest, BadScriptsAndFieldsAreRefused)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(BadScriptsAndFieldsAreRefused(), testing::ExitedWithCode(0), "^$");
}

TEST(ScriptedBundleTest, AQuitFromAwakeDuringTheFirstSceneShutsDownOnce)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Each round has a child of its own, so the static Awake and quit counters start at 0 both
    // times, and the trace tells which way of loading failed.
    for (bool asynchronous : {false, true})
    {
        SCOPED_TRACE(asynchronous ? "loaded on the loading thread" : "loaded at once");
        EXPECT_EXIT(QuitFromAwakeDuringTheFirstScene(asynchronous), testing::ExitedWithCode(0), "^$");
    }
}
} // namespace
