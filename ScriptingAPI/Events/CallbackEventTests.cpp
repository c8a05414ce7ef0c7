// Events against the engine's field serialiser: stored listeners are written and read under their field
// names, and a load marks the event's stored calls for rebuilding.

#include <gtest/gtest.h>

#include <string>

#include "Runtime/Scripting/Serialization/ManagedJSONTransfer.h"
#include "ScriptingAPI/Events/CallbackEvent.h"
#include "ScriptingAPI/ScriptingApiEngineTestSupport.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace callbackeventapitests
{
using VantoEngine::CallbackEvent;
using VantoEngine::ListenerMode;
using VantoEngine::SerializedListener;

// A component's event as game code declares one.
class EventApiHolder final : public scriptrt::ManagedObject
{
    // Supplies the EventApiHolder::StaticClass that the test passes both to ObjectNew and to the
    // JSON reader.
    SCRIPTRT_MANAGED_CLASS(EventApiHolder)
public:
    CallbackEvent<>* onClick = nullptr;
};
SCRIPTRT_CLASS(EventApiHolder, "EventApiTests.dll", "EventApiTests", "EventApiHolder", scriptrt::ManagedObject)
{
    c.Serializable();
    c.AddField("onClick", &EventApiHolder::onClick);
}

class CallbackEventApiTest : public scriptingapitests::ScriptingApiEngineTest
{
protected:
    // The assembly name matches the one EventApiHolder is registered under above.
    CallbackEventApiTest() : ScriptingApiEngineTest("EventApiTests.dll") {}
};

TEST_F(CallbackEventApiTest, StoredListenersRoundTripUnderTheirFieldNames)
{
    auto* holder = static_cast<EventApiHolder*>(scriptrt::ObjectNew(EventApiHolder::StaticClass()));
    holder->onClick = CallbackEvent<>::New();
    SerializedListener* listener = SerializedListener::New();
    listener->methodName = scriptrt::StringNew("Buy");
    listener->mode = ListenerMode::Int;
    // The arguments object is never assigned here, so the test also relies on
    // SerializedListener::New having made one.
    listener->arguments->intArgument = 7;
    listener->arguments->stringArgument = scriptrt::StringNew("gold");
    // Stored with the full assembly-qualified name on purpose: the JSON and the loaded listener
    // are both expected to hold only "Game.Item, Game", without version, culture and key token.
    listener->arguments->objectArgumentTypeName =
        scriptrt::StringNew("Game.Item, Game, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null");
    holder->onClick->listenerGroup->calls->Add(listener);

    const std::string json = SerializeManagedObjectToJSON(holder, false).c_str();
    // Mode Int is expected as the number 3. The callState of 2 was never set above, so it checks
    // the default of a new listener.
    for (const char* stored : {"\"listenerGroup\":{\"calls\":[{", "\"methodName\":\"Buy\"", "\"mode\":3",
                               "\"callState\":2", "\"intArgument\":7", "\"stringArgument\":\"gold\"",
                               "\"objectArgumentTypeName\":\"Game.Item, Game\"", "\"typeName\":"})
        EXPECT_NE(std::string::npos, json.find(stored)) << stored << " in " << json;
    // The stored list appears as "calls":[ while "calls":{ would mean that the event's runtime
    // call object had been written too.
    for (const char* runtimeOnly : {"\"calls\":{", "callsDirty", "invokeArray"})
        EXPECT_EQ(std::string::npos, json.find(runtimeOnly)) << runtimeOnly << " in " << json;

    EngineString error;
    auto* read =
        static_cast<EventApiHolder*>(DeserializeJSONToNewObject(json.c_str(), EventApiHolder::StaticClass(), error, 0));
    // Fatal assertions guard the pointers and the index used below; the plain expectations after
    // them let the remaining checks run.
    ASSERT_NE(nullptr, read) << error.c_str();
    ASSERT_NE(nullptr, read->onClick);
    ASSERT_EQ(1, read->onClick->listenerGroup->calls->Count());
    SerializedListener* loaded = (*read->onClick->listenerGroup->calls)[0];
    EXPECT_EQ("Buy", scriptrt::StringToUTF8(loaded->methodName));
    EXPECT_EQ(ListenerMode::Int, loaded->mode);
    EXPECT_EQ(7, loaded->arguments->intArgument);
    EXPECT_EQ("Game.Item, Game", scriptrt::StringToUTF8(loaded->arguments->objectArgumentTypeName));
    // The flag was just shown to be absent from the JSON, so a true value here has to come from
    // loading and not from stored data.
    EXPECT_TRUE(read->onClick->callsDirty);
    EXPECT_EQ("VantoEngine.CallbackEvent", scriptrt::StringToUTF8(read->onClick->typeName));
}
} // namespace callbackeventapitests
