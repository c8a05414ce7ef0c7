#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Platform/KeyboardOnScreen.h"
#include "Runtime/Platform/ScreenManager.h"
#include "Runtime/Scripting/NativeBindings.h"
#include "Shims/ScriptRuntime/CoreLibrary.h"
#include "Shims/ScriptRuntime/ScannedTestFixture.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace keyboardbindingtests
{
// The managed TouchScreenKeyboard: its native keyboard right after the header.
class ManagedKeyboard : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(ManagedKeyboard)
public:
    // Registered below as m_Ptr. The natives store the KeyboardOnScreen here and Destroy sets it
    // back to null, so the tests read it directly to see whether a native keyboard exists.
    void* keyboard = nullptr;
};
// The managed construction arguments.
struct KeyboardArguments
{
    // The native side reads this memory as its own struct of five 32-bit integers, so the fields
    // must keep the same order.
    SCRIPTRT_MANAGED_CLASS(KeyboardArguments)
    int32_t keyboardType = 0;
    int32_t autocorrection = 0;
    int32_t multiline = 0;
    int32_t secure = 0;
    int32_t alert = 0;
};
} // namespace keyboardbindingtests
using keyboardbindingtests::KeyboardArguments;
using keyboardbindingtests::ManagedKeyboard;

// The type name given here has to agree with the one spelled in the constructor helper's signature
// below.
SCRIPTRT_VALUE_TYPE(KeyboardArguments, "PlatformTests.dll", "VantoEngine",
                    "TouchScreenKeyboard_InternalConstructorHelperArguments")
{
    c.AddField("keyboardType", &KeyboardArguments::keyboardType);
    c.AddField("autocorrection", &KeyboardArguments::autocorrection);
    c.AddField("multiline", &KeyboardArguments::multiline);
    c.AddField("secure", &KeyboardArguments::secure);
    c.AddField("alert", &KeyboardArguments::alert);
}

SCRIPTRT_CLASS(ManagedKeyboard, "PlatformTests.dll", "VantoEngine", "TouchScreenKeyboard", ManagedObject)
{
    using scriptrt::ManagedObject;
    using scriptrt::String;
    // Marks the natives that take no managed object; the tests call these with `self` false so
    // that no extra first argument is passed.
    constexpr uint32_t kStatic = scriptrt::kMethodPublic | scriptrt::kMethodStatic;
    const std::string prefix = "VantoEngine.TouchScreenKeyboard::";
    c.AddField("m_Ptr", &ManagedKeyboard::keyboard, scriptrt::kFieldPrivate);
    c.AddInternalCall<void (*)(ManagedObject*, KeyboardArguments*, ICallString, ICallString)>(
        "TouchScreenKeyboard_InternalConstructorHelper",
        (prefix + "TouchScreenKeyboard_InternalConstructorHelper(VantoEngine."
                  "TouchScreenKeyboard_InternalConstructorHelperArguments&,System.String,System.String)")
            .c_str());
    c.AddInternalCall<void (*)(ManagedObject*)>("Destroy", (prefix + "Destroy()").c_str());
    c.AddInternalCall<String* (*)(ManagedObject*)>("get_text", (prefix + "get_text()").c_str());
    c.AddInternalCall<void (*)(ManagedObject*, ICallString)>("set_text", (prefix + "set_text(System.String)").c_str());
    c.AddInternalCall<void (*)(bool)>("set_hideInput", (prefix + "set_hideInput(System.Boolean)").c_str(), kStatic);
    c.AddInternalCall<bool (*)(ManagedObject*)>("get_active", (prefix + "get_active()").c_str());
    c.AddInternalCall<void (*)(ManagedObject*, bool)>("set_active", (prefix + "set_active(System.Boolean)").c_str());
    c.AddInternalCall<bool (*)(ManagedObject*)>("get_done", (prefix + "get_done()").c_str());
    c.AddInternalCall<bool (*)(ManagedObject*)>("get_wasCanceled", (prefix + "get_wasCanceled()").c_str());
    c.AddInternalCall<bool (*)()>("get_canGetSelection", (prefix + "get_canGetSelection()").c_str(), kStatic);
}

namespace
{
// The registered native of a name (the out-parameter ones are called directly).
const void* KeyboardBindingsNative(const char* name)
{
    // The callback is a plain function without captures, so the wanted name and the result travel
    // through its data pointer. The scan does not stop at a match: a later entry of the same name
    // would replace an earlier one, and no match leaves null.
    struct Search
    {
        const char* name;
        const void* found;
    } search{name, nullptr};
    ForEachQueuedInternalCall(
        [](const char* registered, const void* function, void* data)
        {
            auto* s = static_cast<Search*>(data);
            // Wrapping one side in std::string compares the characters rather than the two
            // pointers.
            if (std::string(registered) == s->name)
                s->found = function;
        },
        &search);
    return search.found;
}

// A shell keyboard that records what the engine asked of it.
struct KeyboardBindingsShell
{
    std::vector<std::string> calls;
    std::string text;
    bool created = false;
    bool active = false;
    bool done = false;
    bool canceled = false;
};
// The shell's entry points are plain function pointers and cannot capture the fixture, so they
// find the running test's shell through this. It must be set before any of them is called.
KeyboardBindingsShell* s_KeyboardBindingsShell = nullptr;

ShellKeyboardFunctions KeyboardBindingsShellFunctions()
{
    ShellKeyboardFunctions f;
    f.setParams = [](int type, int autocorrection, int multiline, int secure, int alert, const char* text,
                     const char* placeholder)
    {
        KeyboardBindingsShell& shell = *s_KeyboardBindingsShell;
        // From here isCreated and isActive answer true, which is how the tests see that
        // construction reached the shell.
        shell.created = true;
        shell.active = true;
        shell.text = text;
        // Type and flags are joined without separators: type 4 with flags 1, 0, 1, 1, text "hi"
        // and placeholder "name" gives "params 41011 hi|name".
        shell.calls.push_back("params " + std::to_string(type) + std::to_string(autocorrection) +
                              std::to_string(multiline) + std::to_string(secure) + std::to_string(alert) + " " + text +
                              "|" + placeholder);
    };
    // Show and hide only log the request; they do not change `active`.
    f.show = [] { s_KeyboardBindingsShell->calls.emplace_back("show"); };
    f.hide = [] { s_KeyboardBindingsShell->calls.emplace_back("hide"); };
    f.setText = [](const char* text) { s_KeyboardBindingsShell->text = text; };
    f.getText = [] { return s_KeyboardBindingsShell->text; };
    f.isActive = [] { return s_KeyboardBindingsShell->active; };
    f.isDone = [] { return s_KeyboardBindingsShell->done; };
    f.wasCanceled = [] { return s_KeyboardBindingsShell->canceled; };
    f.setInputHidden = [](bool hidden)
    { s_KeyboardBindingsShell->calls.push_back(hidden ? "hideInput 1" : "hideInput 0"); };
    f.isCreated = [] { return s_KeyboardBindingsShell->created; };
    // Two different values, so swapping start and length would be noticed.
    f.getSelection = [](int* start, int* length)
    {
        *start = 2;
        *length = 3;
    };
    return f;
}

// Its managed fields are scanned by the collector.
class KeyboardBindingsTest : public testing::Test, public scriptrt::ScannedTestFixture
{
protected:
    void SetUp() override
    {
        scriptrt::Initialize();
        ASSERT_NE(nullptr, scriptrt::OpenAssembly("PlatformTests.dll"));
        RegisterAllInternalCalls();
        // Set before the functions and the handler are connected, since both write through this
        // pointer.
        s_KeyboardBindingsShell = &m_Shell;
        SetShellKeyboardFunctions(KeyboardBindingsShellFunctions());
        SetShowKeyboardHandler([] { s_KeyboardBindingsShell->calls.emplace_back("frame show"); });
        m_Self = static_cast<ManagedKeyboard*>(CreateScriptingObject(ManagedKeyboard::StaticClass()));
    }
    void TearDown() override
    {
        // Frees the native keyboard through the same binding scripts use; a test that already
        // destroyed it has left the pointer null.
        if (m_Self->keyboard != nullptr)
            Call("Destroy", {});
        // A show still pending from this test is carried out now, while the handler and the shell
        // pointer are valid, rather than running into the next test.
        ShowPendingKeyboard();
        SetShowKeyboardHandler(nullptr);
        SetShellKeyboardFunctions(ShellKeyboardFunctions());
        s_KeyboardBindingsShell = nullptr;
    }

    // Instance natives get m_Self first; static ones are called with `self` false.
    ScriptingObject* Call(const char* name, std::vector<void*> args, bool self = true)
    {
        // The object goes in as the first argument, and the invoke's own object parameter stays
        // null.
        if (self)
            args.insert(args.begin(), m_Self);
        const scriptrt::Method* method = scriptrt::ClassGetMethodFromName(ManagedKeyboard::StaticClass(), name, -1);
        EXPECT_NE(method, nullptr) << name;
        ScriptingObject* raised = nullptr;
        // A managed exception comes back through `raised` and fails the test under the native's
        // name.
        ScriptingObject* result = scriptrt::RuntimeInvoke(method, nullptr, args.data(), &raised);
        EXPECT_EQ(raised, nullptr) << name;
        return result;
    }
    bool CallBool(const char* name, bool self = true)
    {
        // The bool result comes back boxed, so it is unboxed before it is read.
        return *static_cast<bool*>(ScriptingObjectUnbox(Call(name, {}, self)));
    }
    std::string CallText(const char* name)
    {
        return ScriptingStringToUTF8(static_cast<ScriptingString*>(Call(name, {}))).c_str();
    }
    void Construct(KeyboardArguments args, const char* text, const char* placeholder)
    {
        // The struct is passed by address, as the & in the registered signature requires, while
        // the strings are passed as the objects themselves.
        Call("TouchScreenKeyboard_InternalConstructorHelper",
             {&args, CreateScriptingStringFromCString(text), CreateScriptingStringFromCString(placeholder)});
    }

    // googletest builds a new fixture for each test, so the log and the flags start out fresh.
    KeyboardBindingsShell m_Shell;
    ManagedKeyboard* m_Self = nullptr;
};

TEST_F(KeyboardBindingsTest, ConstructionHandsNormalisedFlagsToTheShellAndShowsAtTheNextFrame)
{
    KeyboardArguments args;
    args.keyboardType = 4;
    args.autocorrection = 7; // any non-zero value is on
    args.multiline = 0;
    // A negative value is on as well, because the binding compares with zero and does not test the
    // sign.
    args.secure = -1;
    args.alert = 1;
    Construct(args, "hi", "name");
    ASSERT_NE(m_Self->keyboard, nullptr);
    // The digits are type 4, then 1, 0, 1, 1: both 7 and -1 have become 1. The log holds this
    // single entry, so nothing was shown during construction.
    EXPECT_EQ((std::vector<std::string>{"params 41011 hi|name"}), m_Shell.calls);
    // The deferred show goes through the screen manager's handler, so "frame show" is logged
    // rather than the shell's own "show".
    ShowPendingKeyboard();
    EXPECT_EQ(m_Shell.calls.back(), "frame show");
    EXPECT_EQ(static_cast<KeyboardOnScreen*>(m_Self->keyboard)->GetPlaceholder(), "name");

    EXPECT_EQ(CallText("get_text"), "hi");
    // The native object keeps no copy of the text, so the new value is read back from the shell.
    Call("set_text", {CreateScriptingStringFromCString("typed")});
    EXPECT_EQ(CallText("get_text"), "typed");
    EXPECT_TRUE(CallBool("get_active"));
    m_Shell.done = true;
    m_Shell.canceled = true;
    EXPECT_TRUE(CallBool("get_done"));
    EXPECT_TRUE(CallBool("get_wasCanceled"));
    bool off = false;
    bool on = true;
    Call("set_active", {&off});
    Call("set_active", {&on});
    Call("set_hideInput", {&on}, false);
    // Unlike construction, set_active reaches the shell at once, without ShowPendingKeyboard. Only
    // the last three entries are compared, as the params and frame show entries come before them.
    EXPECT_EQ((std::vector<std::string>{"hide", "show", "hideInput 1"}),
              std::vector<std::string>(m_Shell.calls.end() - 3, m_Shell.calls.end()));
}

TEST_F(KeyboardBindingsTest, ADestroyedKeyboardReadsAsNoKeyboard)
{
    Construct(KeyboardArguments(), "text", "");
    // The shell goes on reporting done, so the false expected from get_done below can only come
    // from the cleared pointer.
    m_Shell.done = true;
    Call("Destroy", {});
    EXPECT_EQ(m_Self->keyboard, nullptr);
    Call("Destroy", {}); // twice is harmless
    EXPECT_EQ(CallText("get_text"), "");
    EXPECT_FALSE(CallBool("get_active"));
    EXPECT_FALSE(CallBool("get_done"));
    EXPECT_FALSE(CallBool("get_wasCanceled"));
    // Emptied so that the check below covers only the calls made after destruction.
    m_Shell.calls.clear();
    bool on = true;
    Call("set_active", {&on});
    Call("set_text", {CreateScriptingStringFromCString("lost")});
    EXPECT_TRUE(m_Shell.calls.empty());
    // Still the text from construction: "lost" was dropped before it reached the shell.
    EXPECT_EQ(m_Shell.text, "text");
}

TEST_F(KeyboardBindingsTest, SelectionIsAvailableOnceTheShellKeyboardExists)
{
    using GetSelection = void (*)(int32_t*, int32_t*);
    // Registration keeps only an untyped pointer, so the cast has to restore the native's exact
    // signature.
    const auto getSelection = reinterpret_cast<GetSelection>(
        const_cast<void*>(KeyboardBindingsNative("VantoEngine.TouchScreenKeyboard::GetSelectionInternal")));
    ASSERT_NE(getSelection, nullptr);
    // Neither -1 is a value the shell or the fallback writes, so an output left untouched would
    // show.
    int32_t start = -1;
    int32_t length = -1;
    EXPECT_FALSE(CallBool("get_canGetSelection", false));
    Construct(KeyboardArguments(), "", "");
    EXPECT_TRUE(CallBool("get_canGetSelection", false));
    getSelection(&start, &length);
    EXPECT_EQ(start, 2);
    EXPECT_EQ(length, 3);

    // Without a shell keyboard connected everything answers zero and false.
    SetShellKeyboardFunctions(ShellKeyboardFunctions());
    // The 2 and 3 from the previous call must be overwritten with zeros, not left standing.
    getSelection(&start, &length);
    EXPECT_EQ(start, 0);
    EXPECT_EQ(length, 0);
    EXPECT_FALSE(CallBool("get_canGetSelection", false));
    // The managed object still holds its native keyboard here, so these answers come from the
    // empty shell table and not from a null pointer.
    EXPECT_FALSE(CallBool("get_active"));
    EXPECT_EQ(CallText("get_text"), "");
}
} // namespace
