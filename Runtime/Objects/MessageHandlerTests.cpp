/*
 * Checks how messages are numbered, registered, resolved and delivered, using a private type
 * registry and receivers that are plain structs rather than real objects. TestTypes builds the
 * registry, a handler numbers the message identifiers against it, and the MessageDispatch fixture
 * repeats that before each of its tests. A dispatch test registers callbacks, calls
 * ResolveCallbacks, sends, and then compares the strings that the callbacks appended to s_Calls.
 * The order matters: support bits exist only after resolution, and the IDs in the expected strings
 * come from the numbering. Handlers that need more than their arguments reach it through
 * file-level or static variables, because callbacks are plain function pointers.
 */
#include "Runtime/Objects/MessageHandler.h"

#include <gtest/gtest.h>

#include "Runtime/Core/Log/LogAssert.h"

#include <string>
#include <vector>

#include "Runtime/Objects/MessageIdentifiers.h"
#include "Runtime/Objects/MessageParameterTypes.h"
#include "Runtime/Objects/TypeRegistry.h"
#include "Testing/LogCapture.h"

namespace
{
// Registers one class under the given base. The registry receives the address of `record`, and
// tests later compare such addresses and read the runtime index from them, so the record has to
// stay in place for as long as the registry is used.
void RegisterTestType(TypeRegistry& registry, TypeRecord& record, const TypeRecord* base, const char* name,
                      int32_t persistentTypeID, const char* nameSpace = "")
{
    TypeRegistrationDesc desc = {};
    // The initializer is positional, so a change to the member order of TypeRecord has to be
    // repeated here. The runtime index starts as unset, and tests read it only after
    // InitializeAllTypes has run.
    desc.init = TypeRecord{base,  nullptr, name, nameSpace, persistentTypeID, 8, kRuntimeTypeIndexUnset, 0, false,
                           false, false,   0,    false};
    desc.type = &record;
    registry.RegisterType(desc);
}

// The position in this array is the offset from kIntMessageParameterTypeID, so the order has to
// follow the type IDs: entry 0 is "int" and entry 2, "float", is what kFloatMessageParameterTypeID
// selects. Inserting a name in the middle would shift the types behind it to wrong IDs.
constexpr const char* kPseudoTypeNames[] = {"int",
                                            "bool",
                                            "float",
                                            "NovaObject",
                                            "Collision",
                                            "Vector3f",
                                            "RootMotionData",
                                            "Collision2D",
                                            "AudioMixerLiveUpdateFloat",
                                            "AudioMixerLiveUpdateBool",
                                            "Polygon2D",
                                            "void"};

// A registry of its own with stand-ins for the classes that travel as message data and a
// few test classes below the component class, so the process-wide records stay untouched.
struct TestTypes
{
    TypeRegistry registry;
    // Records for the classes that engine messages carry as data or derive from; message
    // definitions name their parameter by persistent type ID, so the IDs given in the constructor
    // must match those definitions.
    TypeRecord object{}, gameObject{}, component{}, mesh{}, collider{}, collider2D{};
    // `base`, `derived` and `grandDerived` form one inheritance chain for testing inherited
    // callbacks; `scripted` and `remover` hang directly below `component`, so they inherit nothing
    // from that chain.
    TypeRecord base{}, derived{}, grandDerived{}, scripted{}, remover{};
    // One record for each entry of kPseudoTypeNames; the size here, the length of that array and
    // the loop bound in the constructor have to agree.
    TypeRecord pseudo[12]{};

    // Registers each base before the classes below it and initializes the registry last, once both
    // the classes and the pseudo types are known. A handler is initialized only against the
    // finished registry, since it looks up parameter types and class indices there.
    TestTypes()
    {
        RegisterTestType(registry, object, nullptr, "Object", 0);
        RegisterTestType(registry, gameObject, &object, "GameObject", 1);
        RegisterTestType(registry, component, &object, "Component", 2, "Vanto");
        RegisterTestType(registry, mesh, &object, "Mesh", 43);
        RegisterTestType(registry, collider2D, &component, "Collider2D", 53);
        RegisterTestType(registry, collider, &component, "Collider", 56);
        RegisterTestType(registry, base, &component, "TestBase", 1001);
        RegisterTestType(registry, derived, &base, "TestDerived", 1002);
        RegisterTestType(registry, grandDerived, &derived, "TestGrandDerived", 1003);
        RegisterTestType(registry, scripted, &component, "TestScripted", 1004);
        RegisterTestType(registry, remover, &component, "TestRemover", 1005);
        for (int i = 0; i < 12; ++i)
            registry.RegisterPseudoType(kIntMessageParameterTypeID + i, pseudo[i], kPseudoTypeNames[i], "");
        registry.InitializeAllTypes();
    }

    // Maps a message parameter type ID back to its record by subtracting the first ID. It does no
    // range check, so it is valid only for the twelve pseudo type IDs, not for class IDs such as
    // that of Mesh.
    const TypeRecord& Pseudo(int32_t persistentTypeID) const
    {
        return pseudo[persistentTypeID - kIntMessageParameterTypeID];
    }
};

// One expected line of the numbering: the identifier as defined by the engine and what Initialize
// should make of it. A `messageID` of -1 stands for a message that gets no record.
struct MessageTableRow
{
    const MessageIdentifier* identifier;
    int messageID;
    const char* parameterTypeName; // null for no data
    const char* scriptParameterClassName;
    int options;
};

// Rows are grouped by topic, but the IDs follow the names in byte order over the whole set:
// "OnTriggerEnter" is 63, "OnTriggerEnter2D" 64 and "OnTriggerExit" 65, since a prefix sorts
// before the longer name and 'n' before 'x'. Adding a message therefore raises the ID of each one
// that sorts after it, here and in the call strings that later tests expect.
const MessageTableRow kEngineMessages[] = {
    {&kOnTriggerEnter, 63, "Collider", nullptr, 1},
    {&kOnTriggerExit, 65, "Collider", nullptr, 1},
    {&kOnTriggerStay, 67, "Collider", nullptr, 1},
    {&kOnCollisionEnter, 17, "Collision", nullptr, 1},
    {&kOnCollisionExit, 19, "Collision", nullptr, 1},
    {&kOnCollisionStay, 21, "Collision", nullptr, 1},
    {&kOnCollisionEnter2D, 18, "Collision2D", nullptr, 1},
    {&kOnCollisionExit2D, 20, "Collision2D", nullptr, 1},
    {&kOnCollisionStay2D, 22, "Collision2D", nullptr, 1},
    {&kOnTriggerEnter2D, 64, "Collider2D", nullptr, 1},
    {&kOnTriggerExit2D, 66, "Collider2D", nullptr, 1},
    {&kOnTriggerStay2D, 68, "Collider2D", nullptr, 1},
    {&kOnJointBreak2D, 42, "[UNREGISTERED]", nullptr, 1},
    {&kOnJointBreak, 41, "float", nullptr, 1},
    {&kOnTransformChanged, 60, "int", nullptr, 0},
    {&kOnBeforeTransformParentChanged, 9, nullptr, nullptr, 1},
    {&kOnTransformParentChanged, 62, nullptr, nullptr, 1},
    {&kOnTransformChildrenChanged, 61, nullptr, nullptr, 1},
    {&kOnParticleCollision, 48, "GameObject", nullptr, 1},
    {&kOnParticleTrigger, 49, nullptr, nullptr, 1},
    {&kOnDidModifyMeshValidity, 33, nullptr, nullptr, 0},
    {&kOnDidModifyMeshDelete, 32, "Mesh", nullptr, 0},
    {&kOnDidModifyMeshBounds, 31, nullptr, nullptr, 0},
    {&kOnDidModifyMesh, 30, nullptr, nullptr, 0},
    {&kOnLayersChanged, 43, nullptr, nullptr, 0},
    {&kOnDestroyedComponent, -1, nullptr, nullptr, 2},
    {&kOnDidAddComponent, 25, "Component", nullptr, 0},
    {&kOnDidRemoveComponent, 35, "Component", nullptr, 0},
    {&kOnBecameVisible, 8, nullptr, nullptr, 1},
    {&kOnBecameInvisible, 7, nullptr, nullptr, 1},
    {&kOnWillRenderObject, 69, nullptr, nullptr, 5},
    {&kOnPreCull, 53, nullptr, nullptr, 5},
    {&kOnPostRender, 52, nullptr, nullptr, 5},
    {&kOnPreRender, 54, nullptr, nullptr, 5},
    {&kOnControllerColliderHit, 24, "NovaObject", nullptr, 1},
    {&kOnAnimatorMove, 2, nullptr, nullptr, 5},
    {&kOnAnimatorMoveBuiltin, 3, "RootMotionData", nullptr, 0},
    {&kOnAnimatorIK, 1, "int", nullptr, 5},
    {&kForceRecreateCollider, 0, nullptr, nullptr, 0},
    {&kOnServerInitialized, 57, "int", "NetworkPlayer", 1},
    {&kOnPlayerConnected, 50, "int", "NetworkPlayer", 1},
    {&kOnConnectedToServer, 23, nullptr, nullptr, 1},
    {&kOnPlayerDisconnected, 51, "int", "NetworkPlayer", 1},
    {&kOnDisconnectedFromServer, 38, "int", "NetworkDisconnection", 1},
    {&kOnFailedToConnect, 39, "int", "NetworkConnectionError", 1},
    {&kOnFailedToConnectToMasterServer, 40, "int", "NetworkConnectionError", 1},
    {&kOnDisconnectedFromMasterServer, 37, "int", "NetworkDisconnection", 1},
    {&kOnMasterServerEvent, 45, "int", "MasterServerEvent", 1},
    {&kOnLevelWasLoaded, 44, "int", nullptr, 1},
    {&kOnApplicationPause, 5, "bool", nullptr, 1},
    {&kOnApplicationFocus, 4, "bool", nullptr, 1},
    {&kOnApplicationQuit, 6, nullptr, nullptr, 1},
    {&kOnTerrainChanged, 59, "int", "TerrainChangedFlags", 1},
    {&kOnDidModifyAnimatorController, 27, nullptr, nullptr, 0},
    {&kOnDidModifyMotion, 34, nullptr, nullptr, 0},
    {&kOnDidDeleteMotion, 26, nullptr, nullptr, 0},
    {&kOnDidVelocityChange, 36, "Vector3f", nullptr, 4},
    {&kOnDidModifyAvatar, 29, nullptr, nullptr, 0},
    {&kOnRectTransformRemoved, 56, nullptr, nullptr, 1},
    {&kOnDidModifyAudioMixer, 28, nullptr, nullptr, 0},
    {&kOnChangeAudioMixerFloat, 14, "AudioMixerLiveUpdateFloat", nullptr, 0},
    {&kOnChangeAudioMixerMute, 15, "AudioMixerLiveUpdateBool", nullptr, 0},
    {&kOnChangeAudioMixerSolo, 16, "AudioMixerLiveUpdateBool", nullptr, 0},
    {&kOnChangeAudioMixerBypassGroupEffects, 12, "AudioMixerLiveUpdateBool", nullptr, 0},
    {&kOnChangeAudioMixerBypassSingleEffect, 13, "AudioMixerLiveUpdateBool", nullptr, 0},
    {&kOnRectTransformDimensionsChange, 55, nullptr, nullptr, 1},
    {&kOnMovieEvent, 47, "int", nullptr, 1},
    {&kOnCanvasGroupChanged, 10, nullptr, nullptr, 1},
    {&kOnCanvasHierarchyChanged, 11, nullptr, nullptr, 1},
    {&kOnSetPolygon2D, 58, "Polygon2D", nullptr, 0},
    {&kOnMeshFilterChanged, 46, nullptr, nullptr, 0},
};

// Initializes from the process-wide identifier list and checks both results of numbering: the ID
// written back into each identifier and the record stored in the handler under that ID.
TEST(MessageHandler, NumbersEveryEngineMessageByNameWithItsDefinition)
{
    TestTypes types;
    LogCapture log;
    MessageHandler handler;
    handler.Initialize(types.registry, &types.object);

    // An empty log shows that no two engine definitions of the same name disagree, as conflicts
    // are reported as errors during Initialize.
    EXPECT_EQ(log.Count(), 0u);
    // The table has 71 rows, one of them unnumbered, which leaves the IDs 0 to 69 without a gap.
    EXPECT_EQ(handler.GetMessageCount(), 70);
    for (const MessageTableRow& row : kEngineMessages)
    {
        SCOPED_TRACE(row.identifier->name);
        EXPECT_EQ(row.identifier->messageID, row.messageID);
        EXPECT_EQ(row.identifier->options, row.options);
        EXPECT_EQ(handler.FindMessageID(row.identifier->name), row.messageID);
        // The unnumbered row has been checked as far as it can be: FindMessageID gave -1 as well.
        // The record getters index the message vector without a range check, so -1 must not reach
        // them.
        if (row.messageID < 0)
            continue;
        const MessageRecord& record = handler.GetMessageRecord(row.messageID);
        EXPECT_STREQ(handler.GetMessageName(row.messageID), row.identifier->name);
        EXPECT_EQ(record.messageID, row.messageID);
        EXPECT_EQ(record.options, row.options);
        if (row.scriptParameterClassName == nullptr)
        {
            EXPECT_EQ(record.scriptParameterClassName, nullptr);
        }
        else
        {
            EXPECT_STREQ(record.scriptParameterClassName, row.scriptParameterClassName);
        }
        const TypeRecord* type = handler.GetMessageParameterType(row.messageID);
        EXPECT_EQ(record.parameterType, type);
        if (row.parameterTypeName == nullptr)
        {
            EXPECT_EQ(type, nullptr);
        }
        else
        {
            // A fatal assertion, because the next line dereferences the pointer. The name goes
            // into the failure text to show which type was not found.
            ASSERT_NE(type, nullptr) << row.parameterTypeName;
            EXPECT_STREQ(type->className, row.parameterTypeName);
        }
    }
    // Names alone could match a different record, so these two compare addresses: the parameter
    // types must be the records of this test's registry, both for a pseudo type and for a class.
    EXPECT_EQ(handler.GetMessageParameterType(kOnAnimatorIK.messageID), &types.Pseudo(kIntMessageParameterTypeID));
    EXPECT_EQ(handler.GetMessageParameterType(kOnDidAddComponent.messageID), &types.component);
    // TestTypes registers nothing for this message's parameter type. The handler still stores a
    // non-null record, recognizable by the name "[UNREGISTERED]" and the size -1, so null keeps
    // its single meaning of a message without data.
    EXPECT_EQ(handler.GetMessageParameterType(kOnJointBreak2D.messageID)->size, -1);
}

// A second definition of "OnTest" and the errors expected when it meets the first one, which is
// the same in every case: int, script class "NetworkPlayer", options 1.
struct ConflictCase
{
    const char* description;
    int32_t secondTypeID;
    const char* secondScriptClass;
    int32_t secondOptions;
    std::vector<std::string> reports;
};

// Each case defines "OnTest" twice. Whatever the second definition says, the record must keep the
// values of the first, and both identifiers must share one ID.
TEST(MessageHandler, ReportsConflictingDuplicatesAndKeepsTheFirstDefinition)
{
    const std::string definitions = "There are conflicting definitions of the message: OnTest. The parameter of one "
                                    "message has to be the same across all definitions of that message.";
    const std::string options = "There are conflicting options of the message: OnTest";
    // Parameter type, script class and options are compared separately and each difference gives
    // its own report, so differing in type and script class yields the definitions text twice. A
    // null script class also counts as different from a named one. The vectors are compared in
    // order, with the options report last.
    const ConflictCase cases[] = {
        {"same definition", kIntMessageParameterTypeID, "NetworkPlayer", 1, {}},
        {"other parameter type", kFloatMessageParameterTypeID, "NetworkPlayer", 1, {definitions}},
        {"other script class", kIntMessageParameterTypeID, nullptr, 1, {definitions}},
        {"other type and script class",
         kBoolMessageParameterTypeID,
         "MasterServerEvent",
         1,
         {definitions, definitions}},
        {"other options", kIntMessageParameterTypeID, "NetworkPlayer", 5, {options}},
        {"all different", kNoMessageParameterType, nullptr, 0, {definitions, definitions, options}},
    };
    TestTypes types;
    for (const ConflictCase& test : cases)
    {
        SCOPED_TRACE(test.description);
        // The list and the identifiers are new for each case, so definitions from one case cannot
        // conflict with those of the next. The list is declared first because the identifiers are
        // given its address.
        MessageIdentifierList list;
        MessageIdentifier first("OnTest", kIntMessageParameterTypeID, 1, "NetworkPlayer", &list);
        MessageIdentifier other("OnOther", kNoMessageParameterType, 0, nullptr, &list);
        MessageIdentifier second("OnTest", test.secondTypeID, test.secondOptions, test.secondScriptClass, &list);
        // Has the same name but a float parameter and the unnumbered option. It must cause no
        // report, as the case "same definition" expects an empty log, yet it still receives the ID
        // of the numbered message with its name.
        MessageIdentifier unnumbered("OnTest", kFloatMessageParameterTypeID, kMessageNotNumbered, nullptr, &list);

        // Has to exist before Initialize runs, since that is where the conflicts are reported.
        LogCapture log;
        MessageHandler handler;
        handler.Initialize(types.registry, &types.object, list);

        std::vector<std::string> reports;
        for (const LogCapture::Message& message : log.Messages())
        {
            reports.push_back(message.text);
            EXPECT_EQ(message.mode, kLogModeError);
        }
        EXPECT_EQ(reports, test.reports);
        // Two names are numbered although four identifiers are in the list: "OnOther" gets 0 and
        // "OnTest" gets 1. The assertion is fatal because the record at index 1 is read below.
        ASSERT_EQ(handler.GetMessageCount(), 2);
        EXPECT_EQ(first.messageID, 1);
        EXPECT_EQ(second.messageID, 1);
        EXPECT_EQ(unnumbered.messageID, 1);
        EXPECT_EQ(other.messageID, 0);
        const MessageRecord& record = handler.GetMessageRecord(1);
        EXPECT_EQ(record.parameterType, &types.Pseudo(kIntMessageParameterTypeID));
        EXPECT_STREQ(record.scriptParameterClassName, "NetworkPlayer");
        EXPECT_EQ(record.options, 1);
    }
}

// An unnumbered message with no numbered namesake stays outside the numbering entirely: it adds no
// record, keeps -1 and cannot be found by name.
TEST(MessageHandler, UnnumberedMessagesKeepMinusOne)
{
    TestTypes types;
    MessageIdentifierList list;
    MessageIdentifier only("OnOnly", kNoMessageParameterType, kMessageNotNumbered, nullptr, &list);
    MessageHandler handler;
    handler.Initialize(types.registry, &types.object, list);
    EXPECT_EQ(handler.GetMessageCount(), 0);
    EXPECT_EQ(only.messageID, -1);
    EXPECT_EQ(handler.FindMessageID("OnOnly"), -1);
}

// Receivers stand in for components: the handler only passes them through to the callbacks.
struct TestReceiver
{
    const char* name;
    // The answer DefinesMethod gives for this receiver, which lets two receivers of the same class
    // differ.
    bool definesMethod = true;
};

// Log of the callbacks that ran, in call order. It is shared by all tests here, so the fixture
// clears it before each one.
std::vector<std::string> s_Calls;

// TestReceiver is unrelated to Object, so the pointer must never be used as a real Object; the
// callbacks cast it back to TestReceiver before reading it.
Object* AsObject(TestReceiver* receiver)
{
    return reinterpret_cast<Object*>(receiver);
}

// Appends "receiver:callback:ID"; for example, "grand:base:62" means that BaseCallback ran for the
// receiver named "grand" with message 62.
void Record(Object* receiver, const char* who, int messageID)
{
    s_Calls.push_back(std::string(reinterpret_cast<TestReceiver*>(receiver)->name) + ":" + who + ":" +
                      std::to_string(messageID));
}

void BaseCallback(Object* receiver, int messageID, const MessageData&)
{
    Record(receiver, "base", messageID);
}

void DerivedCallback(Object* receiver, int messageID, const MessageData&)
{
    Record(receiver, "derived", messageID);
}

void GenericHandler(Object* receiver, int messageID, const MessageData&)
{
    Record(receiver, "generic", messageID);
}

// Answers for the single receiver rather than its class. The question is put without message data,
// so the type must be null; a mismatch fails whichever test is running.
bool DefinesMethod(Object* receiver, int, const MessageData& data)
{
    EXPECT_EQ(data.type, nullptr);
    return reinterpret_cast<TestReceiver*>(receiver)->definesMethod;
}

// Has the two members that the handler's list templates read by name. The handler converts
// `typeIndex` to unsigned, so a negative value becomes a huge index, which IsSupported rejects.
struct Entry
{
    int32_t typeIndex;
    Object* component;
};

class MessageDispatch : public ::testing::Test
{
protected:
    void SetUp() override
    {
        s_Calls.clear();
        // Uses the process-wide identifiers, so their IDs are written anew for every test; the
        // result is the same each time because it depends only on the names.
        m_Handler.Initialize(m_Types.registry, &m_Types.object);
    }

    uint32_t IndexOf(const TypeRecord& type) const { return type.runtimeTypeIndex; }

    // Declared before the handler and therefore destroyed after it, as the handler is initialized
    // with a reference to this registry.
    TestTypes m_Types;
    MessageHandler m_Handler;
};

// For `grandDerived`, message 62 is found only on `base`, while 43 is found on both `derived` and
// `base`, where the closer one must win. The support bits must follow inheritance downwards only:
// `component`, above the chain, and `scripted`, beside it, stay unset.
TEST_F(MessageDispatch, SubclassesReceiveThroughTheNearestBaseCallback)
{
    m_Handler.RegisterMessageCallback(&m_Types.base, kOnTransformParentChanged, &BaseCallback, nullptr);
    m_Handler.RegisterMessageCallback(&m_Types.base, kOnLayersChanged, &BaseCallback, nullptr);
    m_Handler.RegisterMessageCallback(&m_Types.derived, kOnLayersChanged, &DerivedCallback, nullptr);
    m_Handler.ResolveCallbacks();

    TestReceiver grand{"grand"};
    m_Handler.InvokeMessage(AsObject(&grand), IndexOf(m_Types.grandDerived), kOnTransformParentChanged.messageID, {});
    m_Handler.InvokeMessage(AsObject(&grand), IndexOf(m_Types.grandDerived), kOnLayersChanged.messageID, {});
    EXPECT_EQ(s_Calls, (std::vector<std::string>{"grand:base:62", "grand:derived:43"}));

    EXPECT_TRUE(m_Handler.IsSupported(IndexOf(m_Types.derived), kOnTransformParentChanged.messageID));
    EXPECT_TRUE(m_Handler.IsSupported(IndexOf(m_Types.grandDerived), kOnTransformParentChanged.messageID));
    EXPECT_FALSE(m_Handler.IsSupported(IndexOf(m_Types.component), kOnTransformParentChanged.messageID));
    EXPECT_FALSE(m_Handler.IsSupported(IndexOf(m_Types.scripted), kOnTransformParentChanged.messageID));
    EXPECT_FALSE(m_Handler.IsSupported(IndexOf(m_Types.grandDerived), kOnBecameVisible.messageID));
    // The handler covers the classes counted by the root type it was initialized with, and this
    // count is the limit for valid class indices.
    EXPECT_EQ(m_Handler.GetClassCount(), m_Types.object.descendantCount);
}

// Each class has its own bit even when its callback is inherited, so silencing `derived` leaves
// `base` listening. Switching the bit leaves the callback itself in place, which is why delivery
// works again as soon as the bit is set.
TEST_F(MessageDispatch, ASupportBitSwitchedOffSilencesTheClassUntilSwitchedOnOrResolvedAgain)
{
    m_Handler.RegisterMessageCallback(&m_Types.base, kOnLayersChanged, &BaseCallback, nullptr);
    m_Handler.ResolveCallbacks();
    const uint32_t derived = IndexOf(m_Types.derived);
    m_Handler.SetSupported(derived, kOnLayersChanged.messageID, false);
    EXPECT_FALSE(m_Handler.IsSupported(derived, kOnLayersChanged.messageID));
    EXPECT_TRUE(m_Handler.IsSupported(IndexOf(m_Types.base), kOnLayersChanged.messageID)) << "only that class";
    TestReceiver receiver{"derived"};
    m_Handler.SendMessageIfSupported(AsObject(&receiver), derived, kOnLayersChanged, {});
    EXPECT_TRUE(s_Calls.empty());
    m_Handler.SetSupported(derived, kOnLayersChanged.messageID, true);
    m_Handler.SendMessageIfSupported(AsObject(&receiver), derived, kOnLayersChanged, {});
    EXPECT_EQ(s_Calls, (std::vector<std::string>{"derived:base:43"}));
    m_Handler.SetSupported(derived, kOnLayersChanged.messageID, false);
    // Resolution derives the bits from the callbacks again, so the manual switch above does not
    // survive it.
    m_Handler.ResolveCallbacks();
    EXPECT_TRUE(m_Handler.IsSupported(derived, kOnLayersChanged.messageID));
    // Out of range: nothing.
    m_Handler.SetSupported(m_Handler.GetClassCount(), kOnLayersChanged.messageID, true);
    // Both calls must leave the bits alone. Without the class check the previous one would reach
    // another class's bit: count + count * 43 equals count * 44, which is class 0 with message 44.
    m_Handler.SetSupported(derived, -1, true);
}

// The check runs during resolution, after inheritance has been merged, so a wrong registration is
// reported once for the class that made it and once for each class that inherits it.
TEST_F(MessageDispatch, WrongParameterTypeIsReportedForEveryClassHoldingItAndNotDelivered)
{
    // Registered before the callbacks of `base` to show that the subclass entry holds regardless
    // of the order of registration.
    m_Handler.RegisterMessageCallback(&m_Types.derived, kOnTransformChanged, &DerivedCallback,
                                      &m_Types.Pseudo(kFloatMessageParameterTypeID));
    m_Handler.RegisterMessageCallback(&m_Types.base, kOnLayersChanged, &BaseCallback, &m_Types.mesh);
    m_Handler.RegisterMessageCallback(&m_Types.base, kOnDidAddComponent, &BaseCallback, &m_Types.component);
    // Message 60 carries an int, but a callback registered with a null type is accepted for it.
    // The reverse is not: Mesh on message 43, which carries nothing, is an error.
    m_Handler.RegisterMessageCallback(&m_Types.base, kOnTransformChanged, &BaseCallback, nullptr);

    // Opened after the registrations, so the expected list contains only what ResolveCallbacks
    // reports.
    LogCapture log;
    m_Handler.ResolveCallbacks();

    auto report = [](const char* message, const TypeRecord& type, const char* classType, const char* messageType)
    {
        return std::string("The message: ") + message +
               " in the class with type index: " + std::to_string(type.runtimeTypeIndex) +
               " uses a parameter type that is different from the message's parameter type: " + classType +
               " != " + messageType + ".";
    };
    std::vector<std::string> reports;
    for (const LogCapture::Message& message : log.Messages())
    {
        reports.push_back(message.text);
        EXPECT_EQ(message.mode, kLogModeError);
    }
    // Class by class, message by message; subclasses inherit the wrong registration.
    const std::vector<std::string> expected = {
        report("OnLayersChanged", m_Types.base, "Mesh", "null"),
        report("OnLayersChanged", m_Types.derived, "Mesh", "null"),
        report("OnTransformChanged", m_Types.derived, "float", "int"),
        report("OnLayersChanged", m_Types.grandDerived, "Mesh", "null"),
        report("OnTransformChanged", m_Types.grandDerived, "float", "int"),
    };
    EXPECT_EQ(reports, expected);

    EXPECT_FALSE(m_Handler.IsSupported(IndexOf(m_Types.base), kOnLayersChanged.messageID));
    // The rejected callback does not give way to the valid one of `base`: the class simply does
    // not receive the message.
    EXPECT_FALSE(m_Handler.IsSupported(IndexOf(m_Types.derived), kOnTransformChanged.messageID));
    EXPECT_TRUE(m_Handler.IsSupported(IndexOf(m_Types.base), kOnTransformChanged.messageID));
    EXPECT_TRUE(m_Handler.IsSupported(IndexOf(m_Types.grandDerived), kOnDidAddComponent.messageID));
}

// A generic handler makes the whole class support the messages whose options admit scripts, even
// those without a native callback. Whether a particular object handles one is then asked through
// `canHandle`.
TEST_F(MessageDispatch, GenericHandlerTakesScriptMessagesTheObjectDefines)
{
    m_Handler.SetGenericMessageHandler(&m_Types.scripted, &GenericHandler, &DefinesMethod);
    m_Handler.RegisterMessageCallback(&m_Types.scripted, kOnTriggerEnter, &DerivedCallback, &m_Types.collider);
    m_Handler.ResolveCallbacks();

    const uint32_t scripted = IndexOf(m_Types.scripted);
    EXPECT_TRUE(m_Handler.IsSupported(scripted, kOnPreRender.messageID));         // options 5
    EXPECT_TRUE(m_Handler.IsSupported(scripted, kOnTriggerExit.messageID));       // options 1
    EXPECT_FALSE(m_Handler.IsSupported(scripted, kOnTransformChanged.messageID)); // options 0: native only
    EXPECT_EQ(m_Handler.GetMessageRecord(kOnPreRender.messageID).options & kMessageDontSendToDisabled,
              kMessageDontSendToDisabled);

    TestReceiver defines{"defines", true};
    TestReceiver lacks{"lacks", false};
    EXPECT_TRUE(m_Handler.HasMessageCallback(scripted, AsObject(&defines), kOnPreRender));
    EXPECT_FALSE(m_Handler.HasMessageCallback(scripted, AsObject(&lacks), kOnPreRender));
    // A native callback settles the question by itself, so the receiver's own answer of false does
    // not count here.
    EXPECT_TRUE(m_Handler.HasMessageCallback(scripted, AsObject(&lacks), kOnTriggerEnter));
    // The receiver would say yes, but the message has options 0, so the generic handler is not
    // considered for it.
    EXPECT_FALSE(m_Handler.HasMessageCallback(scripted, AsObject(&defines), kOnTransformChanged));

    m_Handler.InvokeMessage(AsObject(&defines), scripted, kOnPreRender.messageID, {});
    m_Handler.InvokeMessage(AsObject(&defines), scripted, kOnTriggerEnter.messageID, {});
    // Where a class has both, the native callback takes precedence over the generic handler, as
    // with message 63.
    EXPECT_EQ(s_Calls, (std::vector<std::string>{"defines:generic:54", "defines:derived:63"}));
}

// The middle component's class has no callback and is skipped without ending the walk; the last
// one is reached through the callback inherited from `base`.
TEST_F(MessageDispatch, SendReachesSupportedComponentsInListOrderWithTheData)
{
    // Static so that the lambda can use it without a capture, since only a captureless lambda
    // converts to MessageCallback. It outlives the test, hence the explicit clear.
    static std::vector<int> s_Values;
    s_Values.clear();
    m_Handler.RegisterMessageCallback(
        &m_Types.base, kOnTransformChanged,
        [](Object* receiver, int messageID, const MessageData& data)
        {
            Record(receiver, "base", messageID);
            s_Values.push_back(data.GetData<int>());
        },
        &m_Types.Pseudo(kIntMessageParameterTypeID));
    m_Handler.ResolveCallbacks();

    TestReceiver first{"first"}, plain{"plain"}, last{"last"};
    std::vector<Entry> components = {{static_cast<int32_t>(IndexOf(m_Types.base)), AsObject(&first)},
                                     {static_cast<int32_t>(IndexOf(m_Types.component)), AsObject(&plain)},
                                     {static_cast<int32_t>(IndexOf(m_Types.grandDerived)), AsObject(&last)}};
    const MessageData data(-7, &m_Types.Pseudo(kIntMessageParameterTypeID));
    m_Handler.SendMessageToComponents(components, kOnTransformChanged, data);

    EXPECT_EQ(s_Calls, (std::vector<std::string>{"first:base:60", "last:base:60"}));
    EXPECT_EQ(s_Values, (std::vector<int>{-7, -7}));
    EXPECT_TRUE(m_Handler.WillComponentsHandleMessage(components, kOnTransformChanged));
    EXPECT_FALSE(m_Handler.WillComponentsHandleMessage(components, kOnLayersChanged));
}

// The list being walked, for handlers that change it. Each test points this at a local vector just
// for the send and resets it to null afterwards.
std::vector<Entry>* s_Components;
// The entry that the adding handler appends; it has to be filled in before the send.
Entry s_Added;

// The first handler erases the entry behind its own. The size drops from 2 to 1, so at index 1 the
// walk ends and the second receiver is never called, although its class supports the message.
TEST_F(MessageDispatch, HandlerRemovingTheNextComponentEndsTheWalkInsideTheList)
{
    m_Handler.RegisterMessageCallback(
        &m_Types.remover, kOnLayersChanged,
        [](Object* receiver, int messageID, const MessageData&)
        {
            Record(receiver, "remover", messageID);
            // The bound i + 1 < size ensures that there is a following entry to erase, and unlike
            // size - 1 it cannot wrap around on an empty list.
            for (size_t i = 0; i + 1 < s_Components->size(); ++i)
            {
                if ((*s_Components)[i].component == receiver)
                {
                    s_Components->erase(s_Components->begin() + static_cast<std::ptrdiff_t>(i) + 1);
                    break;
                }
            }
            // Fresh storage: a walk that kept the old count or a reference would read freed memory.
            s_Components->shrink_to_fit();
        },
        nullptr);
    m_Handler.RegisterMessageCallback(&m_Types.base, kOnLayersChanged, &BaseCallback, nullptr);
    m_Handler.ResolveCallbacks();

    TestReceiver remover{"remover"}, removed{"removed"};
    std::vector<Entry> components = {{static_cast<int32_t>(IndexOf(m_Types.remover)), AsObject(&remover)},
                                     {static_cast<int32_t>(IndexOf(m_Types.base)), AsObject(&removed)}};
    s_Components = &components;
    m_Handler.SendMessageToComponents(components, kOnLayersChanged, {});
    s_Components = nullptr;

    EXPECT_EQ(s_Calls, (std::vector<std::string>{"remover:remover:43"}));
    EXPECT_EQ(components.size(), 1u);
}

// The list grows from 1 to 2 during the first call, and the walk reads the size again and goes on
// to index 1. The added entry belongs to `base`, whose callback adds nothing; another entry of the
// adding class would append again on every call and the walk would not end.
TEST_F(MessageDispatch, ComponentAddedByAHandlerIsReached)
{
    m_Handler.RegisterMessageCallback(
        &m_Types.remover, kOnLayersChanged,
        [](Object* receiver, int messageID, const MessageData&)
        {
            Record(receiver, "adder", messageID);
            s_Components->push_back(s_Added);
            s_Components->shrink_to_fit();
        },
        nullptr);
    m_Handler.RegisterMessageCallback(&m_Types.base, kOnLayersChanged, &BaseCallback, nullptr);
    m_Handler.ResolveCallbacks();

    TestReceiver adder{"adder"}, added{"added"};
    std::vector<Entry> components = {{static_cast<int32_t>(IndexOf(m_Types.remover)), AsObject(&adder)}};
    s_Added = {static_cast<int32_t>(IndexOf(m_Types.base)), AsObject(&added)};
    s_Components = &components;
    m_Handler.SendMessageToComponents(components, kOnLayersChanged, {});
    s_Components = nullptr;

    EXPECT_EQ(s_Calls, (std::vector<std::string>{"adder:adder:43", "added:base:43"}));
}

// Puts the ID -1 through registration and every way of sending or asking. The class with a generic
// handler matters most here, because such a handler takes messages for which no callback was
// registered.
TEST_F(MessageDispatch, NegativeMessageIDsAreIgnored)
{
    // The rest of the test means something only while this message is unnumbered, so a different
    // ID stops it here.
    ASSERT_EQ(kOnDestroyedComponent.messageID, -1);
    m_Handler.RegisterMessageCallback(&m_Types.base, kOnDestroyedComponent, &BaseCallback, nullptr);
    m_Handler.SetGenericMessageHandler(&m_Types.scripted, &GenericHandler, nullptr);
    m_Handler.ResolveCallbacks();

    TestReceiver base{"base"}, scripted{"scripted"};
    std::vector<Entry> components = {{static_cast<int32_t>(IndexOf(m_Types.base)), AsObject(&base)},
                                     {static_cast<int32_t>(IndexOf(m_Types.scripted)), AsObject(&scripted)}};
    m_Handler.SendMessageToComponents(components, kOnDestroyedComponent, {});
    m_Handler.SendMessageIfSupported(AsObject(&scripted), IndexOf(m_Types.scripted), kOnDestroyedComponent, {});
    m_Handler.InvokeMessage(AsObject(&scripted), IndexOf(m_Types.scripted), -1, {});
    EXPECT_FALSE(m_Handler.IsSupported(IndexOf(m_Types.scripted), -1));
    EXPECT_FALSE(m_Handler.HasMessageCallback(IndexOf(m_Types.scripted), AsObject(&scripted), kOnDestroyedComponent));
    EXPECT_FALSE(m_Handler.WillComponentsHandleMessage(components, kOnDestroyedComponent));
    EXPECT_TRUE(s_Calls.empty());
}

TEST_F(MessageDispatch, SendIfSupportedTestsTheClassBit)
{
    m_Handler.RegisterMessageCallback(&m_Types.base, kOnBecameVisible, &BaseCallback, nullptr);
    m_Handler.ResolveCallbacks();

    TestReceiver base{"base"}, plain{"plain"};
    m_Handler.SendMessageIfSupported(AsObject(&base), IndexOf(m_Types.base), kOnBecameVisible, {});
    m_Handler.SendMessageIfSupported(AsObject(&plain), IndexOf(m_Types.component), kOnBecameVisible, {});
    // An index equal to the class count is one past the end and must count as unsupported. Without
    // that check, count + count * 8 would read the bit of class 0 for message 9.
    m_Handler.SendMessageIfSupported(AsObject(&plain), m_Handler.GetClassCount(), kOnBecameVisible, {});
    EXPECT_EQ(s_Calls, (std::vector<std::string>{"base:base:8"}));
}

// After Cleanup the class count is 0, so each class index is out of range and IsSupported answers
// false without touching the bits. The fixture then destroys a handler that has already been
// cleaned up.
TEST_F(MessageDispatch, CleanupForgetsEverything)
{
    m_Handler.RegisterMessageCallback(&m_Types.base, kOnBecameVisible, &BaseCallback, nullptr);
    m_Handler.ResolveCallbacks();
    m_Handler.Cleanup();
    EXPECT_EQ(m_Handler.GetMessageCount(), 0);
    EXPECT_EQ(m_Handler.GetClassCount(), 0u);
    EXPECT_EQ(m_Handler.FindMessageID("OnBecameVisible"), -1);
    EXPECT_FALSE(m_Handler.IsSupported(IndexOf(m_Types.base), kOnBecameVisible.messageID));
}

// One MessageData is reused for values of different sizes, and each must read back exactly as
// stored. The type may be null, as it is not needed to store or fetch a value.
TEST(MessageData, ValuesTravelInTheLowBytes)
{
    MessageData data;
    EXPECT_EQ(data.type, nullptr);
    data.SetData(1.5f, nullptr);
    EXPECT_EQ(data.GetData<float>(), 1.5f);
    data.SetData(true, nullptr);
    // Compares the whole value, not just the byte of the bool. The float 1.5 stored before has the
    // bits 0x3FC00000, so writing a single byte over it would leave 0x3FC00001 instead of 1.
    EXPECT_EQ(data.value, 1u);
    int target = 0;
    data.SetData(&target, nullptr);
    EXPECT_EQ(data.GetData<int*>(), &target);
}
} // namespace
