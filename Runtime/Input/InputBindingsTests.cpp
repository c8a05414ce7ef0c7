/*
 * Calls the input natives through the script runtime, as managed code would, so registration names
 * and exceptions are tested along with results. A managed class declares each native as an
 * internal call, and small value types stand for the structs passed by pointer. The fixture puts a
 * fresh InputManager in the manager table, where the natives look for it. Tests set state directly
 * on that manager or on the global touch and sensor state, then invoke a method by name through
 * Call or CallFor.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "Runtime/Input/InputManager.h"
#include "Runtime/Objects/AllTypesForTests.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Platform/SensorInput.h"
#include "Runtime/Platform/TouchTable.h"
#include "Runtime/Scripting/NativeBindings.h"
#include "Shims/ScriptRuntime/CoreLibrary.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace inputbindingtests
{
// The managed methods whose bodies are the natives, declared as the scripting API declares them.
class InputCalls : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(InputCalls)
};
// The managed Touch value: the native record's 68 bytes.
struct Touch
{
    SCRIPTRT_MANAGED_CLASS(Touch)
    int32_t fingerId = 0;
    // Padding that brings the struct to full size: 4 bytes of fingerId plus 64 make 68. A smaller
    // struct would be overrun by the native's copy.
    unsigned char rest[64] = {};
};
struct Vector3
{
    SCRIPTRT_MANAGED_CLASS(Vector3)
    float x = 0;
    float y = 0;
    float z = 0;
};
} // namespace inputbindingtests
using inputbindingtests::InputCalls;
using inputbindingtests::Touch;
using inputbindingtests::Vector3;

// Just the first field is declared to the runtime; the other bytes stay opaque to it.
SCRIPTRT_VALUE_TYPE(Touch, "PlatformTests.dll", "InputBindingTests", "Touch")
{
    c.AddField("m_FingerId", &Touch::fingerId);
}

SCRIPTRT_VALUE_TYPE(Vector3, "PlatformTests.dll", "InputBindingTests", "Vector3")
{
    c.AddField("x", &Vector3::x);
    c.AddField("y", &Vector3::y);
    c.AddField("z", &Vector3::z);
}

// The class lives in a test namespace, but the full names given to AddInternalCall use
// VantoEngine, since those have to match what the registrars registered.
SCRIPTRT_CLASS(InputCalls, "PlatformTests.dll", "InputBindingTests", "Input", ManagedObject)
{
    // The natives take no instance, so each method is declared static.
    constexpr uint32_t kStatic = scriptrt::kMethodPublic | scriptrt::kMethodStatic;
    // These three share one signature, with the enum passed as a 32-bit integer. The joined string
    // is a temporary that lasts until the call returns.
    for (const char* name : {"GetKeyInt", "GetKeyUpInt", "GetKeyDownInt"})
        c.AddInternalCall<bool (*)(int32_t)>(
            name, (std::string("VantoEngine.Input::") + name + "(VantoEngine.KeyCode)").c_str(), kStatic);
    for (const char* name : {"GetMouseButton", "GetMouseButtonDown", "GetMouseButtonUp"})
        c.AddInternalCall<bool (*)(int32_t)>(
            name, (std::string("VantoEngine.Input::") + name + "(System.Int32)").c_str(), kStatic);
    // The & in the managed signature marks a by-reference argument, which reaches the native as a
    // pointer.
    c.AddInternalCall<void (*)(int32_t, Touch*)>(
        "INTERNAL_CALL_GetTouch", "VantoEngine.Input::INTERNAL_CALL_GetTouch(System.Int32,VantoEngine.Touch&)",
        kStatic);
    c.AddInternalCall<int32_t (*)()>("get_touchCount", "VantoEngine.Input::get_touchCount()", kStatic);
    c.AddInternalCall<bool (*)()>("get_touchSupported", "VantoEngine.Input::get_touchSupported()", kStatic);
    c.AddInternalCall<bool (*)()>("get_mousePresent", "VantoEngine.Input::get_mousePresent()", kStatic);
    c.AddInternalCall<void (*)(Vector3*)>(
        "INTERNAL_get_acceleration", "VantoEngine.Input::INTERNAL_get_acceleration(VantoEngine.Vector3&)", kStatic);
    c.AddInternalCall<int32_t (*)(ICallString)>("NameToLayer", "VantoEngine.LayerMask::NameToLayer(System.String)",
                                                kStatic);
}

namespace
{
class InputBindings : public testing::Test
{
protected:
    void SetUp() override
    {
        // Order matters: the key-name table has to exist before the manager is constructed,
        // because its constructor turns names such as "space" into codes, and without the table
        // each would become 0.
        EnsureAllTypesInitialized();
        InputManager::InitializeClass();
        scriptrt::Initialize();
        RegisterAllInternalCalls();
        input = std::make_unique<InputManager>(kMemTest);
        // The natives fetch the manager from this table and assert that it is there, so it is set
        // before any call.
        SetManagerByIndex(ManagerContext::kInputManager, input.get());
        // Touch and sensor state is global and would otherwise carry over from an earlier test.
        ResetTouchTable();
        ResetSensorInput();
    }
    void TearDown() override
    {
        ResetTouchTable();
        // Cleared while the manager is still alive; the unique_ptr frees it later, with the
        // fixture, and the table must not keep a dangling pointer.
        SetManagerByIndex(ManagerContext::kInputManager, nullptr);
    }

    // Invokes the managed method; the raised exception's "Class: message" lands in `exception`.
    static ScriptingObject* Call(const char* name, std::vector<void*> args, std::string* exception = nullptr)
    {
        const scriptrt::Method* method = scriptrt::ClassGetMethodFromName(InputCalls::StaticClass(), name, -1);
        EXPECT_NE(method, nullptr) << name;
        ScriptingObject* raised = nullptr;
        // The null target fits static methods. Each argument is a pointer: to the value for
        // numbers, to the buffer for by-reference structs, to the object for strings.
        ScriptingObject* result = scriptrt::RuntimeInvoke(method, nullptr, args.data(), &raised);
        std::string text;
        if (raised != nullptr)
        {
            const scriptrt::Class* klass = scriptrt::ObjectGetClass(raised);
            text = klass->nameSpace + "." + klass->name + ": " +
                   ScriptingStringToUTF8(static_cast<scriptrt::Exception*>(raised)->message).c_str();
        }
        // A caller that passes no string expects success, so any exception then fails the test.
        // Otherwise the text is handed over, empty when nothing was raised.
        if (exception != nullptr)
            *exception = text;
        else
            EXPECT_EQ(text, "") << name;
        return result;
    }
    // Value results come back boxed; T has to be the native's exact return type, as the unboxed
    // bytes are read as a T.
    template <class T> static T CallFor(const char* name, std::vector<void*> args)
    {
        return *static_cast<T*>(ScriptingObjectUnbox(Call(name, std::move(args))));
    }

    // Owns the manager; the manager table holds a plain pointer to it.
    std::unique_ptr<InputManager> input;
};

TEST_F(InputBindings, KeyCodesAreCheckedAtTheBoundary)
{
    struct Case
    {
        int32_t code;
        const char* exception;
    };
    // Both sides of each limit: 0 is accepted as no key, 569 is the last valid code, 570 and -1
    // are the nearest invalid ones.
    const Case cases[] = {
        {0, ""},
        {1, ""},
        {569, ""},
        {570, "System.ArgumentException: Invalid KeyCode enum."},
        {-1, "System.ArgumentException: Invalid KeyCode enum."},
    };
    for (const Case& c : cases)
    {
        for (const char* name : {"GetKeyInt", "GetKeyUpInt", "GetKeyDownInt"})
        {
            // A mutable copy, because the argument list holds void* and c is const.
            int32_t code = c.code;
            std::string exception;
            ScriptingObject* result = Call(name, {&code}, &exception);
            EXPECT_EQ(exception, c.exception) << name << " " << c.code;
            // The result is unboxed just for calls that raised nothing.
            if (exception.empty())
            {
                EXPECT_FALSE(*static_cast<bool*>(ScriptingObjectUnbox(result)));
            }
        }
    }
}

TEST_F(InputBindings, KeyPressedAndReleasedInOneFrameReadsAsAllThree)
{
    // The release clears the held bit, but the down and up bits both stay until ClearFrameState,
    // which is not called here. GetKey also looks at the down bit, so it still reads true.
    int32_t code = StringToKeyCode("space");
    input->SetKeyState(code, true);
    input->SetKeyState(code, false);
    EXPECT_TRUE(CallFor<bool>("GetKeyInt", {&code}));
    EXPECT_TRUE(CallFor<bool>("GetKeyDownInt", {&code}));
    EXPECT_TRUE(CallFor<bool>("GetKeyUpInt", {&code}));
}

TEST_F(InputBindings, MouseButtonsAreKeyBits)
{
    input->SetKeyState(kMouseButtonKeyCode + 6, true);
    // The nearest indices outside 0 to 6.
    for (int32_t button : {7, -1})
    {
        std::string exception;
        Call("GetMouseButton", {&button}, &exception);
        EXPECT_EQ(exception, "System.ArgumentException: Invalid mouse button index.");
    }
    int32_t last = 6;
    int32_t first = 0;
    EXPECT_TRUE(CallFor<bool>("GetMouseButton", {&last}));
    EXPECT_TRUE(CallFor<bool>("GetMouseButtonDown", {&last}));
    // Button 0 was not pressed, so this shows that button 6 sets its own bit alone.
    EXPECT_FALSE(CallFor<bool>("GetMouseButton", {&first}));
}

TEST_F(InputBindings, GetTouchCopiesTheWholeRecordAndChecksTheIndex)
{
    TouchView view;
    view.size = Vector2f(100.0f, 100.0f);
    std::vector<PlatformTouch> touches(2);
    for (size_t i = 0; i < touches.size(); ++i)
    {
        touches[i].id = i + 1;
        touches[i].view = &view;
        // Gives the touches distinct positions, (10, 20) and (20, 20), so that copying the wrong
        // record would show.
        touches[i].location = Vector2f(10.0f * static_cast<float>(i + 1), 20.0f);
        touches[i].previousLocation = touches[i].location;
        touches[i].tapCount = 3;
    }
    GetTouchTable().ProcessTouches(touches, touches);
    GetTouchTable().EndTouchFrame();
    ASSERT_EQ(CallFor<int32_t>("get_touchCount", {}), 2);

    int32_t index = 1;
    unsigned char managed[sizeof(TouchRecord)];
    // Filled with a pattern so that bytes the native left unwritten would differ from the expected
    // record.
    std::memset(managed, 0xAB, sizeof(managed));
    Call("INTERNAL_CALL_GetTouch", {&index, managed});
    TouchRecord expected;
    ASSERT_TRUE(GetTouchRecord(1, expected));
    EXPECT_EQ(std::memcmp(managed, &expected, sizeof(TouchRecord)), 0);
    // The platform ID of this touch is 2, yet its finger ID is 1: scripts see the table's
    // numbering, not the platform's.
    EXPECT_EQ(expected.fingerId, 1);
    EXPECT_EQ(expected.tapCount, 3);

    // With two touches, 2 is the first index past the end.
    for (int32_t outside : {2, -1})
    {
        std::string exception;
        Call("INTERNAL_CALL_GetTouch", {&outside, managed}, &exception);
        EXPECT_EQ(exception, "System.ArgumentException: Index out of bounds.");
    }
}

TEST_F(InputBindings, PlatformFacts)
{
    EXPECT_TRUE(CallFor<bool>("get_touchSupported", {}));
    EXPECT_FALSE(CallFor<bool>("get_mousePresent", {}));
    // Values that binary floats hold exactly; they should reach the script with order and sign
    // unchanged.
    AddAccelerationSample(0.25f, -1.0f, 0.5f, 3.0);
    Vector3 acceleration;
    Call("INTERNAL_get_acceleration", {&acceleration});
    EXPECT_FLOAT_EQ(acceleration.x, 0.25f);
    EXPECT_FLOAT_EQ(acceleration.y, -1.0f);
    EXPECT_FLOAT_EQ(acceleration.z, 0.5f);
    // An unknown layer gives -1 and not 0, which would look like a layer index.
    ScriptingString* unknown = CreateScriptingStringFromCString("No Such Layer");
    EXPECT_EQ(CallFor<int32_t>("NameToLayer", {unknown}), -1);
}
} // namespace
