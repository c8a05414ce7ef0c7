/*
 * Calls the PlayerPrefs natives the way managed code reaches them. A managed class declares them
 * as internal calls, and the fixture invokes them by name through the script runtime, with boxed
 * results and managed strings. Each test works on a preferences file of its own, and results are
 * checked through the managed calls as well as directly through PlayerPrefs.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "Runtime/Platform/PlayerPrefs.h"
#include "Runtime/Scripting/NativeBindings.h"
#include "Shims/OS/UserDefaults.h"
#include "Shims/ScriptRuntime/CoreLibrary.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "Testing/LogCapture.h"
#include "Testing/TemporaryFolder.h"

namespace prefsbindingtests
{
// The managed methods whose bodies are the natives, declared as the scripting API declares them.
class PlayerPrefsCalls : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(PlayerPrefsCalls)
};
} // namespace prefsbindingtests
using prefsbindingtests::PlayerPrefsCalls;

// Each entry pairs the short name the tests look up with the native's full name and signature,
// whose class part matches the name the bindings register under. The C++ function type must agree
// with the native in its parameters and result: the bindings table stores plain const void
// pointers, so the compiler cannot notice a mismatch.
SCRIPTRT_CLASS(PlayerPrefsCalls, "PlatformTests.dll", "PrefsBindingTests", "PlayerPrefs", ManagedObject)
{
    constexpr uint32_t kStatic = scriptrt::kMethodPublic | scriptrt::kMethodStatic;
    c.AddInternalCall<bool (*)(ICallString, int32_t)>(
        "TrySetInt", "VantoEngine.PlayerPrefs::TrySetInt(System.String,System.Int32)", kStatic);
    c.AddInternalCall<bool (*)(ICallString, float)>(
        "TrySetFloat", "VantoEngine.PlayerPrefs::TrySetFloat(System.String,System.Single)", kStatic);
    c.AddInternalCall<bool (*)(ICallString, ICallString)>(
        "TrySetSetString", "VantoEngine.PlayerPrefs::TrySetSetString(System.String,System.String)", kStatic);
    c.AddInternalCall<int32_t (*)(ICallString, int32_t)>(
        "GetInt", "VantoEngine.PlayerPrefs::GetInt(System.String,System.Int32)", kStatic);
    c.AddInternalCall<float (*)(ICallString, float)>(
        "GetFloat", "VantoEngine.PlayerPrefs::GetFloat(System.String,System.Single)", kStatic);
    c.AddInternalCall<scriptrt::String* (*)(ICallString, ICallString)>(
        "GetString", "VantoEngine.PlayerPrefs::GetString(System.String,System.String)", kStatic);
    c.AddInternalCall<bool (*)(ICallString)>("HasKey", "VantoEngine.PlayerPrefs::HasKey(System.String)", kStatic);
    c.AddInternalCall<void (*)(ICallString)>("DeleteKey", "VantoEngine.PlayerPrefs::DeleteKey(System.String)", kStatic);
    c.AddInternalCall<void (*)()>("Save", "VantoEngine.PlayerPrefs::Save()", kStatic);
}

namespace
{
class PlayerPrefsBindings : public testing::Test
{
protected:
    // The runtime is started and the natives are registered before a test invokes anything. Both
    // calls run before each test, so they may be repeated within one process. Choosing the file
    // last also drops values an earlier test left in memory.
    void SetUp() override
    {
        scriptrt::Initialize();
        RegisterAllInternalCalls();
        ASSERT_TRUE(m_Folder.Create("vanto-prefs-bindings"));
        m_Path = m_Folder.GetPath() + "/prefs";
        PlayerPrefs::SetFilePath(m_Path);
    }
    // Goes back to the default file and drops the test's values, saved or not.
    void TearDown() override { PlayerPrefs::SetFilePath(""); }

    // Invokes the managed method as game code would; a raised exception fails the test.
    static ScriptingObject* Call(const char* name, std::vector<void*> args)
    {
        // The lookup goes by name alone: the same -1 is passed for methods with two, one and no
        // parameters, so names in the class must stay unique.
        const scriptrt::Method* method = scriptrt::ClassGetMethodFromName(PlayerPrefsCalls::StaticClass(), name, -1);
        EXPECT_NE(method, nullptr) << name;
        ScriptingObject* raised = nullptr;
        // The methods are static, so no object is passed. A string argument is the object pointer
        // itself and a number is the address of its value, as in {level, &seven}.
        ScriptingObject* result = scriptrt::RuntimeInvoke(method, nullptr, args.data(), &raised);
        EXPECT_EQ(raised, nullptr) << name;
        return result;
    }
    template <class T> static T CallFor(const char* name, std::vector<void*> args)
    {
        // The boxed value is read as T without conversion, so T must be the method's exact result
        // type.
        return *static_cast<T*>(ScriptingObjectUnbox(Call(name, std::move(args))));
    }
    static std::string CallForString(const char* name, std::vector<void*> args)
    {
        ScriptingObject* result = Call(name, std::move(args));
        EXPECT_NE(result, nullptr);
        return ScriptingStringToUTF8(static_cast<ScriptingString*>(result)).c_str();
    }
    static ScriptingString* Managed(const char* text) { return CreateScriptingStringFromCString(text); }

    TemporaryFolder m_Folder;
    std::string m_Path;
};

TEST_F(PlayerPrefsBindings, SetGetHasAndDeleteReachTheStore)
{
    ScriptingString* level = Managed("level");
    ScriptingString* volume = Managed("volume");
    ScriptingString* name = Managed("name");
    ScriptingString* fallback = Managed("fallback");
    // Numbers travel by address, so they need variables that live through the calls.
    int32_t seven = 7;
    float half = 0.5f;
    ScriptingString* ada = Managed("Ada \xc3\xa9\xf0\x9f\x98\x80"); // non-ASCII text survives both conversions

    EXPECT_TRUE(CallFor<bool>("TrySetInt", {level, &seven}));
    EXPECT_TRUE(CallFor<bool>("TrySetFloat", {volume, &half}));
    EXPECT_TRUE(CallFor<bool>("TrySetSetString", {name, ada}));
    // Reading past the managed layer shows that the values reached the store under the expected
    // keys.
    EXPECT_EQ(PlayerPrefs::GetInt("level"), 7);
    EXPECT_EQ(PlayerPrefs::GetFloat("volume"), 0.5f);

    // The defaults differ from the stored values, so a read that missed its entry could not pass.
    int32_t minusOne = -1;
    float minusHalf = -0.5f;
    EXPECT_EQ(CallFor<int32_t>("GetInt", {level, &minusOne}), 7);
    EXPECT_EQ(CallFor<float>("GetFloat", {volume, &minusHalf}), 0.5f);
    EXPECT_EQ(CallForString("GetString", {name, fallback}), "Ada \xc3\xa9\xf0\x9f\x98\x80");
    for (ScriptingString* key : {level, volume, name})
        EXPECT_TRUE(CallFor<bool>("HasKey", {key}));

    // Save must come before the path is set again, which drops the values in memory. Without it
    // the read below would give -1.
    Call("Save", {});
    PlayerPrefs::SetFilePath(m_Path); // read back from the file
    EXPECT_EQ(CallFor<int32_t>("GetInt", {level, &minusOne}), 7);

    Call("DeleteKey", {level});
    EXPECT_FALSE(CallFor<bool>("HasKey", {level}));
    EXPECT_EQ(CallFor<int32_t>("GetInt", {level, &minusOne}), -1);
    Call("DeleteKey", {level}); // a missing key is harmless
}

TEST_F(PlayerPrefsBindings, ReadsOfAnotherKindGiveTheManagedDefault)
{
    ScriptingString* key = Managed("key");
    ScriptingString* fallback = Managed("fallback");
    float half = 0.5f;
    int32_t minusOne = -1;
    int32_t twelve = 12;
    EXPECT_TRUE(CallFor<bool>("TrySetFloat", {key, &half}));
    EXPECT_EQ(CallFor<int32_t>("GetInt", {key, &minusOne}), -1);
    // Replaces the float under the same key with an integer, so the string read that follows again
    // meets another kind.
    EXPECT_TRUE(CallFor<bool>("TrySetInt", {key, &twelve}));
    EXPECT_EQ(CallForString("GetString", {key, fallback}), "fallback");
    EXPECT_TRUE(CallFor<bool>("HasKey", {key}));
}

TEST_F(PlayerPrefsBindings, NullStringsReadAsEmptyText)
{
    int32_t five = 5;
    int32_t zero = 0;
    // A null key names the same entry as an empty one; the native read and the managed read with
    // "" both find the 5.
    EXPECT_TRUE(CallFor<bool>("TrySetInt", {nullptr, &five}));
    EXPECT_EQ(PlayerPrefs::GetInt("", -1), 5);
    EXPECT_EQ(CallFor<int32_t>("GetInt", {Managed(""), &zero}), 5);
    // A null default comes back as an empty string object, not as null, which CallForString would
    // report.
    EXPECT_EQ(CallForString("GetString", {Managed("absent"), nullptr}), "");
    EXPECT_TRUE(CallFor<bool>("TrySetSetString", {Managed("text"), nullptr}));
    // The null value was stored as empty text. The entry exists, so the default "x" is not used.
    EXPECT_EQ(PlayerPrefs::GetString("text", "x"), "");
}

TEST_F(PlayerPrefsBindings, SaveWithNothingChangedIsHarmless)
{
    LogCapture capture;
    Call("Save", {});
    Call("Save", {});
    // Neither call leaves a message, although there was nothing to write.
    EXPECT_EQ(capture.Count(), 0u);
}

TEST_F(PlayerPrefsBindings, RefusedWriteAnswersFalse)
{
    // Fills the store to just below its limit, so that a small managed value no longer fits.
    ASSERT_TRUE(PlayerPrefs::SetString("filler", std::string(osshim::UserDefaults::kMaxFileSize - 100, 'x')));
    // Starts after the filler is stored, so the single message counted below belongs to the
    // refused write.
    LogCapture capture;
    // At most 100 bytes are left, and the value alone takes 200.
    EXPECT_FALSE(CallFor<bool>("TrySetSetString", {Managed("big"), Managed(std::string(200, 'y').c_str())}));
    EXPECT_EQ(capture.Count(), 1u);
    EXPECT_FALSE(PlayerPrefs::HasKey("big"));
    // A refusal does not block the store: one byte still fits into the space that is left.
    EXPECT_TRUE(CallFor<bool>("TrySetSetString", {Managed("small"), Managed("y")}));
}
} // namespace
